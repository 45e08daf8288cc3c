#pragma once
// The command a sheet returns after it changed the report directly: it
// cannot be undone, so executing it empties the document's command history,
// which no longer matches the report; it asks no confirmation, since the
// change is made already.
#include "database/lists/RDNotUndoableCommand.h"

class RDCleanUndoStackCommand : public RDNotUndoableCommand {
    DECLARE_DYNAMIC(RDCleanUndoStackCommand)
public:
    explicit RDCleanUndoStackCommand(CSDoc* document) : RDNotUndoableCommand(document) {}
    BOOL isNotUndoable() const override { return FALSE; }
};
