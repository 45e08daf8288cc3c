#pragma once
// The conditions by which a subreport link selects the subreport's records:
// "{select field} = {?parameter}" among the top-level "and" terms of the
// subreport's record or group selection formula. Taking one out cuts its
// text out of the formula by the term's place in it, so the rest of the
// formula (comments too) reads as it did.
#include "platform/mfc/core/CString.h"

class CSCommand;
class RDFieldDefinitionInterface;
class RDMultipleCommandCommand;
class RDReportDocument;

// "{select field} = {?parameter}".
CString LinkConditionText(const RDFieldDefinitionInterface& selectField, const RDFieldDefinitionInterface& parameter);

// The formula's text without its condition that compares `selectField`
// with `parameter`, in `text`; false (nothing removed) when the formula
// has no such condition or cannot be read.
bool RemoveLinkCondition(RDFieldDefinitionInterface* formula, const RDFieldDefinitionInterface* parameter,
    const RDFieldDefinitionInterface* selectField, CString& text);

// Takes the parameter's link condition on `selectField` out of `formula`:
// the text command is appended to `group` and the formula's text changed at
// once (the caller puts it back before the group runs). Whether the
// formula then leaves the parameter free: no other term mentions it.
bool RemoveLinkConditions(RDReportDocument* subreport, RDFieldDefinitionInterface* formula,
    const RDFieldDefinitionInterface* parameter, const RDFieldDefinitionInterface* selectField,
    RDMultipleCommandCommand& group);

// An RDChangeFormulaTextCommand giving `formula` the text, set up and
// performed now; none (the error shown) when either fails.
CSCommand* MakeFormulaTextCommand(RDReportDocument* subreport, RDFieldDefinitionInterface* formula,
    const CString& text);
