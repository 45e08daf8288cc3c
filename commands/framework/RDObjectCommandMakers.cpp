/*
 * Keeps one shared table of maker functions in a function-local static, built empty on first use
 * and replaced as a whole.
 */
#include "commands/framework/RDObjectCommandMakers.h"

namespace {

RDObjectCommandMakers& installedMakers()
{
    static RDObjectCommandMakers makers;
    return makers;
}

} // namespace

const RDObjectCommandMakers& GetObjectCommandMakers()
{
    return installedMakers();
}

RDObjectCommandMakers SetObjectCommandMakers(const RDObjectCommandMakers& makers)
{
    RDObjectCommandMakers previous = installedMakers();
    installedMakers() = makers;
    return previous;
}
