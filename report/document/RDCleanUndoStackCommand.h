#pragma once
// The command an automation change runs through the history: it does
// nothing and cannot be undone, so running it empties the top-level
// document's undo and redo history.
#include "foundation/commands/CSCommand.h"

class RDCleanUndoStackCommand final : public CSCommand {
    DECLARE_DYNAMIC(RDCleanUndoStackCommand)
public:
    explicit RDCleanUndoStackCommand(CSDoc* document) : CSCommand(document) {}

    [[nodiscard]] uint32_t perform() override;
};
