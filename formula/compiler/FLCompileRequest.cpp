/*
 * Turns a formula definition, or a bare text with its syntax, into the request the compiler works
 * from, and picks the compiler entry for its kind. The values are read once, but the definition is
 * kept by address, so it must outlive every use of the request.
 */
#include "formula/compiler/FLCompileRequest.h"

#include "report/fields/RDFieldDefinitionInterface.h"

FLCompileRequest FLCompileRequest::of(const RDFieldDefinitionInterface& formula)
{
    FLCompileRequest request;
    request.definition = &formula;
    request.text = formula.getFormulaText();
    request.syntax = formula.getSyntax();
    request.customFunction = formula.isCustomFunctionField();
    // The fixed kind spares a custom function the question, and entry gives FreeStanding for it by
    // either of its tests.
    request.kind = request.customFunction ? RDFieldDefinitionInterface::CustomFunction : formula.getUseKind();
    // The Basic parser names a custom function's result variable so.
    request.name = formula.getShortName();
    request.valueType = formula.getValueType();
    request.valueLength = formula.getValueLength();
    return request;
}

FormulaCompileEntry FLCompileRequest::entry() const
{
    if (customFunction)
        return FormulaCompileEntry::FreeStanding;
    switch (kind) {
    case RDFieldDefinitionInterface::ReportFormula:
    case RDFieldDefinitionInterface::GroupOrder:
    case RDFieldDefinitionInterface::RunningTotalCondition:
    case RDFieldDefinitionInterface::CustomFunction:
        return FormulaCompileEntry::FreeStanding;
    case RDFieldDefinitionInterface::FormatFormula:
    case RDFieldDefinitionInterface::GroupNameFormula:
    case RDFieldDefinitionInterface::AlertCondition:
    case RDFieldDefinitionInterface::AlertMessage:
        return FormulaCompileEntry::ExpectedType;
    default:
        // A record or group selection, for example, has no case above and so must give a boolean.
        return FormulaCompileEntry::Condition;
    }
}

FLCompileRequest FLCompileRequest::ofText(const CString& text, uint32_t syntax)
{
    FLCompileRequest request;
    request.text = text;
    request.syntax = syntax;
    // This kind makes entry choose FreeStanding, so a bare text may give any type.
    request.kind = RDFieldDefinitionInterface::ReportFormula;
    return request;
}
