#pragma once
// The editing commands' column alignment as the report definition's, for
// the life of the object, as the module installs it at start-up.
#include "commands/formats/Alignment.h"
#include "report/definition/RDColumnAlignment.h"

namespace commandstest {

class ColumnAlignmentInstalled {
public:
    ColumnAlignmentInstalled() : m_previous(RDColumnAlignment::install(nullptr)) { installColumnAlignment(); }
    ~ColumnAlignmentInstalled() { RDColumnAlignment::install(m_previous); }
    ColumnAlignmentInstalled(const ColumnAlignmentInstalled&) = delete;
    ColumnAlignmentInstalled& operator=(const ColumnAlignmentInstalled&) = delete;

private:
    RDColumnAlignment::Engine m_previous;
};

} // namespace commandstest
