/*
 * Chooses the grid behind an OLAP chart and keeps its two dimension choices consistent. The source
 * is an existing OLAP definition, the report's single grid or the object the expert started from;
 * the layout becomes available only if a working copy opens without an error status and the
 * dimension lists can be filled.
 */
#include "designer/experts/VChartExpertDataOlapOptionsModel.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "report/definition/RDReportDefinition.h"

void VChartExpertDataOlapOptionsModel::initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
    RDReportDefinition* report)
{
    // Earlier state is cleared first, because several paths below return early and would otherwise
    // leave the old availability standing.
    reset();
    setReportDefinition(report);
    m_available = false;
    m_subdivided = 0;
    m_openStatus = 0;
    setOnChangeText(CString());
    setSubdivisionText(CString());
    if (auto* olap = dynamic_cast<RDOlapValueGridDefinition*>(definition)) {
        setChartOffEntireGrid(olap->getChartOffEntireGrid());
        m_openStatus = loadDefinitionAndWorkingCopy(*olap);
        if (!m_openStatus && getGridObject())
            m_available = fillDimensionLists(*getGridObject());
        return;
    }
    if (definition) {
        // A definition of another kind names no grid, so the report's is used only if there is
        // exactly one. With none or with two, the layout stays unavailable.
        setGridObject(report && report->getOlapGridObjectCount() == 1 ? report->getOlapGridObjectAt(0) : nullptr);
    } else {
        setGridObject(object);
    }
    if (!getGridObject())
        return;
    m_openStatus = createWorkingCopy();
    if (m_openStatus)
        return;
    m_available = fillDimensionLists(*getGridObject());
}

uint32_t VChartExpertDataOlapOptionsModel::buildDefinition(RDValueGridDefinitionBase*& definition)
{
    // A reference to a base pointer cannot bind to a derived pointer, hence the local. The
    // caller's pointer is overwritten even when the status reports a failure.
    RDOlapValueGridDefinition* made = nullptr;
    const uint32_t status = createDefinition(made);
    definition = made;
    return status;
}

void VChartExpertDataOlapOptionsModel::setChartOffEntireGridChecked(bool on)
{
    setChartOffEntireGrid(on ? 1 : 0);
}

void VChartExpertDataOlapOptionsModel::chooseOnChange(int32_t index)
{
    // Rejects the -1 of an empty list selection before the cast to size_t.
    if (index < 0 || static_cast<size_t>(index) >= getOnChangeEntries().size())
        return;
    selectOnChange(index);
    fillSubdividedCombo();
    selectSubdivided(0);
    setSubdivisionText(noneText());
    // The 'On change of' count drops back from 2 to 1.
    m_subdivided = 0;
}

void VChartExpertDataOlapOptionsModel::chooseSubdivided(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= getSubdividedEntries().size())
        return;
    selectSubdivided(index);
    // Compares the text and not the index, so the selection must be made first.
    m_subdivided = getSubdivisionText() != noneText() ? 1 : 0;
}
