#include "commands/formulas/RDChangeFormulaTextCommand.h"

#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RDChangeFormulaTextCommand, RDChangeNamedFieldTextCommand)

RDChangeFormulaTextCommand::RDChangeFormulaTextCommand(RDReportDocument* document,
    const RDFieldDefinitionInterface* formula, const CString& text, uint32_t syntax)
    : RDChangeNamedFieldTextCommand(document, NameId, RDFieldDefinitionInterface::FormulaKind, formula, text, syntax)
{
}
