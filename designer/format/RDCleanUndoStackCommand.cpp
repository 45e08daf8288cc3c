#include "designer/format/RDCleanUndoStackCommand.h"

IMPLEMENT_DYNAMIC(RDCleanUndoStackCommand, RDNotUndoableCommand)
