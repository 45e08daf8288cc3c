// The selection the saved records were selected by, and whether a changed
// one can be applied to them or reaches records they do not hold.
#include "data/sources/source/DSDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/sources/source/DSSelectionScope.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

CString formulaText(const RDFieldDefinitionInterface* formula)
{
    return formula ? formula->getFormulaText() : CString();
}

} // namespace

void DSDataSource::rememberSavedSelection()
{
    DSReportDefinitionInterface* definition = getDefinition();
    m_savedRecordSelection = formulaText(definition ? definition->getRecordSelectionFormula() : nullptr);
    m_savedViewTimeSelection = formulaText(definition ? definition->getViewTimeSelectionFormula() : nullptr);
    m_savedSelectionKnown = 1;
}

bool DSDataSource::selectionStaysWithinSavedRecords() const
{
    if (!m_savedSelectionKnown)
        return true;
    DSReportDefinitionInterface* definition = getDefinition();
    const CString recordSelection = formulaText(definition ? definition->getRecordSelectionFormula() : nullptr);
    const CString viewTimeSelection = formulaText(definition ? definition->getViewTimeSelectionFormula() : nullptr);
    return SelectionStaysWithin(m_savedRecordSelection, recordSelection)
        && SelectionStaysWithin(m_savedViewTimeSelection, viewTimeSelection);
}
