#pragma once
// A composite for one grid object (a cross-tab or an OLAP grid): child 0
// changes the grid's definition, and the further children, which depend on
// the grid as child 0 leaves it, are made (addFollowUpCommands) only after
// child 0 has been performed. Once they have run, the grid lays itself out
// again when there were any.
//
// How a subclass is written: build the composite with child 0 appended;
// getGridObject finds the grid again (through a location, never a kept
// pointer); addFollowUpCommands appends the children made from the grid's
// new state. setup sets up child 0; a subclass that must set up more
// replaces it.
#include "commands/framework/RDMultipleCommandCommand.h"

class RDGridObject;

class RDChangeGridMultipleCommand : public RDMultipleCommandReverseUndoCommand {
    DECLARE_DYNAMIC(RDChangeGridMultipleCommand)
public:
    RDChangeGridMultipleCommand(RDReportDocument* document, int32_t nameId);

    // Child 0's perform, addFollowUpCommands, then each further child's
    // setup and perform; with two or more children the grid recomputes its
    // layout and size (changed). A failure takes back what ran, child 0
    // included.
    [[nodiscard]] uint32_t perform() override;

    // The grid the command changes; none when it is gone.
    virtual RDGridObject* getGridObject() = 0;
    // Appends the children that follow child 0; a status.
    [[nodiscard]] virtual uint32_t addFollowUpCommands() = 0;
};
