#pragma once
// The select expert run on a report document: its two selection formulas
// taken and parsed (a formula that cannot be parsed is offered to the
// formula workshop first; the expert opens without its tree when the
// workshop is cancelled, and not at all when the workshop's text still
// cannot be parsed), the dialog run modally, and then on OK one undoable
// text command per changed formula, on Cancel both formulas as they were.
#include "platform/base/WinTypes.h"

#include <cstdint>

class CWnd;
class RDFieldDefinitionInterface;
class RDReportDocument;

struct SelectExpertResult {
    // IDOK or IDCANCEL.
    INT_PTR result = 0;
    // The commands run through the document's history.
    int commands = 0;
    // The failure shown (a restore or command that failed); 0 otherwise.
    uint32_t status = 0;
    // 1 when the user added a field's tab (New, or a field the edited
    // formula text brought), whatever the result; callers that follow up on
    // a new filter field read it.
    int16_t fieldAdded = 0;
};

// `initialField` (may be none) gets a tab when the dialog opens, with or
// without a condition.
SelectExpertResult RunSelectExpert(RDReportDocument& document, CWnd* parent, RDFieldDefinitionInterface* initialField);
