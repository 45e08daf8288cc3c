/*
 * Makes report formulas for the new and delete commands, which differ in their ids, their hints
 * and the flag passed to the base. Both keep name, text and syntax, from which makeField can build
 * the formula at any time.
 */
#include "commands/formulas/RDFormulaFieldCommands.h"

#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

IMPLEMENT_DYNAMIC(RDFormulaFieldCommand, RDNewOrDeleteFieldCommand)
IMPLEMENT_DYNAMIC(RDNewFormulaCommand, RDFormulaFieldCommand)
IMPLEMENT_DYNAMIC(RDDeleteFormulaCommand, RDFormulaFieldCommand)

uint32_t RDFormulaFieldCommand::makeField(bool again)
{
    RDFieldDefinitionInterface* formula = nullptr;
    // The ReportFormula use kind matters later: findField skips formulas of any other use kind, so
    // the command could not find this one again by name.
    if (uint32_t status = getReportDefinition()->getFieldManager()->createFormulaField(getFieldName(), formula,
            RDFieldDefinitionInterface::ReportFormula))
        return status;
    // The text has to be in place before the compile that follows.
    formula->setFormulaText(getText(), getSyntax());
    return compileMadeField(formula, again);
}

RDNewFormulaCommand::RDNewFormulaCommand(RDReportDocument* document, const CString& name, const CString& text,
    uint32_t syntax)
    : RDFormulaFieldCommand(document, NameId, RDFieldDefinitionInterface::FormulaKind, false, Hint, name, text, syntax)
{
}

RDDeleteFormulaCommand::RDDeleteFormulaCommand(RDReportDocument* document, const CString& name, const CString& text,
    uint32_t syntax)
    : RDFormulaFieldCommand(document, NameId, RDFieldDefinitionInterface::FormulaKind, true, Hint, name, text, syntax)
{
}
