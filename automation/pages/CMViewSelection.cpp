#include "automation/pages/CMViewSelection.h"

#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <cstdint>

namespace {

// The formula syntax view selections are written in.
constexpr uint32_t ViewSelectionSyntax = 0;

RDFieldDefinitionInterface* viewSelectionFormula(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    return definition ? definition->getSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection) : nullptr;
}

} // namespace

uint32_t InstallViewSelectionText(RDReportDocument& document, const CString& text)
{
    RDFieldDefinitionInterface* formula = viewSelectionFormula(document);
    if (!formula)
        return 0;
    // Written on the formula itself, past the definition's change road: a
    // view's selection is no edit of the report.
    formula->setFormulaText(text, ViewSelectionSyntax);
    if (text.IsEmpty())
        return 0;
    const uint32_t status = formula->compile();
    if (status)
        formula->setFormulaText(CString(), ViewSelectionSyntax);
    return status;
}

uint32_t CheckViewSelectionText(RDReportDocument& document, const CString& text)
{
    const uint32_t status = InstallViewSelectionText(document, text);
    if (!status)
        (void)InstallViewSelectionText(document, CString());
    return status;
}
