#include "automation/shared/UnboundFieldSource.h"

#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

namespace {

// "The field object is not a blank field."
constexpr uint32_t notBlankFieldString = 31427;

} // namespace

HRESULT SetUnboundFieldSource(RDReportObject& object, const CString& source, REFIID iid)
{
    RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    // Only a plain formula is blank: custom functions and SQL expressions
    // are formulas of other kinds.
    if (!field || field->getFieldKind() != RDFieldDefinitionInterface::FormulaKind)
        return SetAutomationErrorFromStringId(iid, notBlankFieldString);
    RDReportDefinition* definition = object.getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!document)
        return E_POINTER;
    // The history's commands remember the formula as it was.
    if (const HRESULT cleaned = document->getTopLevelReportDocument()->cleanUndoStack(iid); FAILED(cleaned))
        return cleaned;
    if (const uint32_t status = definition->changeFormulaText(field, source, document->getFormulaSyntax()))
        return SetAutomationErrorFromStatus(iid, status);
    return S_OK;
}
