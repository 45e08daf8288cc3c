#pragma once
// One structure change of a report definition around a database fix-up.
// It begins a change only when none is under way and ends only the one it
// began, so that a table replacement inside a verification leaves the
// formulas to be compiled once, when the outermost change ends.
#include <cstdint>

class RDReportDefinition;

class DBStructureChange {
public:
    // No definition: nothing to change.
    explicit DBStructureChange(RDReportDefinition* definition);
    // Ends the change when end was not called (its status is dropped).
    ~DBStructureChange();
    DBStructureChange(const DBStructureChange&) = delete;
    DBStructureChange& operator=(const DBStructureChange&) = delete;

    // Ends the change this one began, compiling the formulas: the status of
    // that; 0 when it began none or has ended.
    [[nodiscard]] uint32_t end();

private:
    RDReportDefinition* m_definition;
    bool m_began = false;
};
