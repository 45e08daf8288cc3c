#pragma once
// The makers of the object commands' sub-commands as the module installs
// them at start-up, for the life of the object.
#include "commands/framework/RDObjectCommandMakers.h"
#include "commands/installation/RDObjectCommandsInstallation.h"
#include "commands/sections/RDSectionClearCommandMaker.h"

namespace commandstest {

class ObjectCommandMakersInstalled {
public:
    ObjectCommandMakersInstalled()
        : m_previous(GetObjectCommandMakers()), m_previousSectionClear(getSectionClearCommandMaker())
    {
        InstallObjectCommandMakers();
    }
    ~ObjectCommandMakersInstalled()
    {
        setSectionClearCommandMaker(m_previousSectionClear);
        (void)SetObjectCommandMakers(m_previous);
    }
    ObjectCommandMakersInstalled(const ObjectCommandMakersInstalled&) = delete;
    ObjectCommandMakersInstalled& operator=(const ObjectCommandMakersInstalled&) = delete;

private:
    RDObjectCommandMakers m_previous;
    RDSectionClearCommandMaker m_previousSectionClear;
};

} // namespace commandstest
