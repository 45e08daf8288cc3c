// RDReportDocument::editFormulaInWorkshop: a formula edited in the designer
// host's formula workshop reaches the report as one undoable command.
#include "report/document/RDReportDocument.h"

#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDFormulaTextCommandMaker.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "typelib/Lumora.h"

HRESULT RDReportDocument::editFormulaInWorkshop(RDFieldDefinitionInterface* field, HWND parent)
{
    if (!field || !m_reportDefinition)
        return E_POINTER;
    const CString oldText = field->getFormulaText();
    const uint32_t oldSyntax = field->getSyntax();
    FormulaWorkshopRequest request;
    request.field = field;
    request.fieldManager = m_reportDefinition->getFieldManager();
    request.parent = parent;
    RDDesignerHostInterface* host = getDesignerHost();
    const FormulaWorkshopOutcome outcome
        = host ? host->RunFormulaWorkshop(request) : FormulaWorkshopOutcome::Cancelled;
    if (outcome == FormulaWorkshopOutcome::Cancelled)
        return S_OK;
    const CString newText = field->getFormulaText();
    const uint32_t newSyntax = field->getSyntax();
    if (newText == oldText && newSyntax == oldSyntax)
        return S_OK;
    // The workshop changed the field itself; the change is made again by
    // the command, so that undo takes it back.
    field->setFormulaText(oldText, oldSyntax);
    CSCommand* command = RDFormulaTextCommandMaker::make(*this, *field, newText, newSyntax);
    if (!command)
        return E_OUTOFMEMORY;
    bool executed = false;
    if (const uint32_t status = executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    return S_OK;
}
