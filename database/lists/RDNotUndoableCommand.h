#pragma once
// The command run after a change that cannot be undone (tables added,
// removed or re-pointed; report options changed): running it through the
// document's history empties the undo history.
#include "foundation/commands/CSCommand.h"

class RDNotUndoableCommand : public CSCommand {
    DECLARE_DYNAMIC(RDNotUndoableCommand)
public:
    explicit RDNotUndoableCommand(CSDoc* document) : CSCommand(document) {}
    BOOL isUndoable() const override { return FALSE; }
    // Nothing to do: the change has been made.
    [[nodiscard]] uint32_t perform() override { return 0; }
};
