#pragma once
// The steps the designer interfaces of formulas and SQL expressions share:
// the answer of a check, the rename through the host's field-name dialog,
// and the delete with the designer's questions (string 24306 before uses
// are removed, 24309 when some remain), each change made by a command run
// through the document, so that the command history decides about undo.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <functional>

class CSCommand;
class CString;
class RDFieldDefinition;
class RDFieldDefinitionProxy;
class RDReportDocument;

// A check's status as hosts read it: 0 gives VARIANT_TRUE and no message;
// a failure FALSE and the message of the innermost record of its chain.
// S_OK either way unless the message cannot be copied. `ok` and `message`
// must be given (E_POINTER).
HRESULT AnswerFieldCheck(uint32_t status, VARIANT_BOOL* ok, BSTR* message);

// Runs `command` (none: E_OUTOFMEMORY) through the document's
// executeCommandWithConfirmation; a failing status as error info for `iid`.
HRESULT RunFieldDefinitionCommand(RDReportDocument& document, CSCommand* command, REFIID iid);

using RenameCommandMaker = std::function<CSCommand*(RDReportDocument* document, const CString& oldName,
    const CString& newName)>;
using DeleteCommandMaker = std::function<CSCommand*(RDReportDocument* document, RDFieldDefinition& field)>;

// The host's field-name dialog over `hWnd` for a field of `fieldKind`
// offering the plain name; a name entered is given to the command `make`
// makes. S_OK when cancelled or done.
HRESULT RenameFieldThroughDialog(RDFieldDefinitionProxy& proxy, int32_t fieldKind, LONG hWnd,
    const RenameCommandMaker& make, REFIID iid);

// A used field is deleted only when the user answers Yes to 24306; its
// uses are then removed by an RDDeleteFieldIfPossibleCommand, which also
// runs for an unused field when `dropUsesWhenUnused`. A field still used
// afterwards is kept and 24309 said; else the command `make` makes deletes
// it. S_OK after every question.
HRESULT DeleteFieldWithQuestions(RDFieldDefinitionProxy& proxy, bool dropUsesWhenUnused,
    const DeleteCommandMaker& make, REFIID iid);
