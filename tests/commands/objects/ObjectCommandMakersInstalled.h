#pragma once
// The makers of the object commands' sub-commands as the module installs
// them at start-up, for the life of the object.
#include "commands/framework/RDObjectCommandMakers.h"
#include "commands/objects/RDObjectCommandsInstallation.h"

namespace commandstest {

class ObjectCommandMakersInstalled {
public:
    ObjectCommandMakersInstalled() : m_previous(GetObjectCommandMakers()) { InstallObjectCommandMakers(); }
    ~ObjectCommandMakersInstalled() { (void)SetObjectCommandMakers(m_previous); }
    ObjectCommandMakersInstalled(const ObjectCommandMakersInstalled&) = delete;
    ObjectCommandMakersInstalled& operator=(const ObjectCommandMakersInstalled&) = delete;

private:
    RDObjectCommandMakers m_previous;
};

} // namespace commandstest
