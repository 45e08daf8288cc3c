/*
 * Holds one shared function pointer that starts null; the setter overwrites it, the getter returns
 * it.
 */
#include "commands/sections/RDSectionClearCommandMaker.h"

namespace {
RDSectionClearCommandMaker installedMaker = nullptr;
}

void setSectionClearCommandMaker(RDSectionClearCommandMaker maker)
{
    installedMaker = maker;
}

RDSectionClearCommandMaker getSectionClearCommandMaker()
{
    return installedMaker;
}
