#pragma once
// The command an automation change, or a format sheet that changed the
// report directly, runs through the history: it does nothing and cannot be
// undone, so running it empties the top-level document's undo and redo
// history. It asks no confirmation, as the change is made already.
#include "foundation/commands/CSCommand.h"

class RDCleanUndoStackCommand final : public CSCommand {
    DECLARE_DYNAMIC(RDCleanUndoStackCommand)
public:
    explicit RDCleanUndoStackCommand(CSDoc* document) : CSCommand(document) {}
    BOOL isNotUndoable() const override { return FALSE; }

    [[nodiscard]] uint32_t perform() override;
};
