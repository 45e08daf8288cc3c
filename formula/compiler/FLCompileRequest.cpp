#include "formula/compiler/FLCompileRequest.h"

#include "report/fields/RDFieldDefinitionInterface.h"

FLCompileRequest FLCompileRequest::of(const RDFieldDefinitionInterface& formula)
{
    FLCompileRequest request;
    request.definition = &formula;
    request.text = formula.getFormulaText();
    request.syntax = formula.getSyntax();
    request.customFunction = formula.isCustomFunctionField();
    request.kind = request.customFunction ? RDFieldDefinitionInterface::CustomFunction : formula.getUseKind();
    // The Basic parser names a custom function's result variable so.
    request.name = formula.getShortName();
    request.valueType = formula.getValueType();
    request.valueLength = formula.getValueLength();
    return request;
}

FLCompileRequest FLCompileRequest::ofText(const CString& text, uint32_t syntax)
{
    FLCompileRequest request;
    request.text = text;
    request.syntax = syntax;
    request.kind = RDFieldDefinitionInterface::ReportFormula;
    return request;
}
