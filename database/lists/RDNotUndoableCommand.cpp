#include "database/lists/RDNotUndoableCommand.h"

IMPLEMENT_DYNAMIC(RDNotUndoableCommand, CSCommand)
