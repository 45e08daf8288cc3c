/*
 * Answers a value grid's questions about an OLAP grid straight from the grid definition, so a view
 * caches nothing and follows later changes to the groupings. The path starts at
 * InstallOlapGridManager, which registers makeViews as the maker of a document's context. That
 * context looks up a grid object by number in the document's report and hands out one view for its
 * definition, which it keeps and owns.
 */
#include "analysis/olap/object/RDOlapGridObjectView.h"

#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "totals/olap/DSOlapValueGridManager.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

RDOlapGenerationFieldDefinition* generationOf(const RDOlapGridDefinition& definition, bool row, int32_t i)
{
    if (row) {
        // The cast gives null for a grouping that is not an OLAP one, so callers must expect a
        // null generation field.
        const auto* group = dynamic_cast<const RDOlapGridRow*>(definition.getRowGrouping(i));
        return group ? group->getGenerationField() : nullptr;
    }
    const auto* group = dynamic_cast<const RDOlapGridColumn*>(definition.getColumnGrouping(i));
    return group ? group->getGenerationField() : nullptr;
}

std::shared_ptr<const DSGridStreamContext> makeViews(RDReportDocument& document)
{
    // A failed allocation of the views yields an empty pointer instead of an exception.
    return std::shared_ptr<const DSGridStreamContext>(new (std::nothrow) RDOlapGridViews(document));
}

} // namespace

int32_t RDOlapGridObjectView::getRowCount() const
{
    return m_definition.getRowGroupingCount();
}

int32_t RDOlapGridObjectView::getColumnCount() const
{
    return m_definition.getColumnGroupingCount();
}

bool RDOlapGridObjectView::hasColumnDimension() const
{
    return m_definition.getColumnDimensionCount() > 0;
}

bool RDOlapGridObjectView::namesMembersInBrackets() const
{
    const RDOlapCubeInfo* cube = m_definition.getCubeInfo();
    return cube && cube->isOleDbForOlap();
}

CString RDOlapGridObjectView::getGroupName(bool row, int32_t level) const
{
    const RDOlapGenerationFieldDefinition* field = generationOf(m_definition, row, level);
    return field ? field->getName() : CString();
}

// Dimensions are numbered by first appearance along the axis, and the result is the lowest
// generation among the groups of the one asked for. With groups A generation 2, A generation 1, B
// generation 3, index 0 gives 1 and index 1 gives 3. The walk ends at the first group without a
// dimension; an index not reached by then gives -1.
int32_t RDOlapGridObjectView::findFirstLevelOfDimension(bool row, int32_t dimensionIndex) const
{
    std::vector<const RDOlapDimensionFieldDefinition*> seen;
    int32_t first = -1;
    const int32_t count = row ? getRowCount() : getColumnCount();
    for (int32_t i = 0; i < count; ++i) {
        const RDOlapGenerationFieldDefinition* generation = generationOf(m_definition, row, i);
        const RDOlapDimensionFieldDefinition* owner = generation ? generation->getDimension() : nullptr;
        if (!owner)
            break;
        auto at = std::find(seen.begin(), seen.end(), owner);
        // insert returns an iterator to the new entry, so the position stays valid even if the
        // vector reallocates.
        if (at == seen.end())
            at = seen.insert(seen.end(), owner);
        if (at - seen.begin() == dimensionIndex && (first < 0 || generation->getGeneration() < first))
            first = generation->getGeneration();
    }
    return first;
}

// A group without a dimension is skipped here and does not end the search. On equal distance the
// earlier group stays: generations 1 and 3 with level 2 give the first. Without a match the result
// is -1 and `field` is null.
int32_t RDOlapGridObjectView::findOlapGroup(bool row, const CString& dimension, int32_t level,
    RDFieldDefinition*& field) const
{
    field = nullptr;
    int32_t found = -1;
    int32_t distance = 0;
    const int32_t count = row ? getRowCount() : getColumnCount();
    for (int32_t i = 0; i < count; ++i) {
        RDOlapGenerationFieldDefinition* generation = generationOf(m_definition, row, i);
        const RDOlapDimensionFieldDefinition* owner = generation ? generation->getDimension() : nullptr;
        if (!owner || owner->getDimensionName() != dimension)
            continue;
        const int32_t away = std::abs(generation->getGeneration() - level);
        if (found < 0 || away < distance) {
            found = i;
            distance = away;
            field = generation;
        }
    }
    return found;
}

bool RDOlapGridViews::referenceOf(const RDFieldDefinition*, uint16_t&, uint16_t&) const
{
    return false;
}

RDFieldDefinition* RDOlapGridViews::fieldOf(uint16_t, uint16_t) const
{
    return nullptr;
}

const DSGridObjectView* RDOlapGridViews::gridObjectOf(uint16_t gridNumber) const
{
    RDReportDefinition* report = m_document.getReportDefinition();
    for (int32_t i = 0; report && i < report->getOlapGridObjectCount(); ++i) {
        auto* object = dynamic_cast<RDOlapGridObject*>(report->getOlapGridObjectAt(i));
        const RDOlapGridDefinition* definition = object ? object->getOlapGridDefinition() : nullptr;
        if (!definition || object->getGridNumber() != gridNumber)
            continue;
        // The first request creates an empty entry that is filled below. If that allocation fails
        // the entry stays empty, and the next request tries again.
        std::unique_ptr<RDOlapGridObjectView>& view = m_views[definition];
        if (!view)
            view.reset(new (std::nothrow) RDOlapGridObjectView(*definition));
        return view.get();
    }
    return nullptr;
}

DSSummaryInfoList* RDOlapGridViews::summaryInfosOf(uint16_t) const
{
    return nullptr;
}

void InstallOlapGridManager()
{
    static_cast<void>(InstallDSOlapGridManager(&makeViews));
}
