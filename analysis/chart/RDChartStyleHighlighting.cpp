// The chart style's highlighting items and how they follow the chart's data.
#include "analysis/chart/RDChartStyle.h"

#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "analysis/chart/ChartHighlightingItemList.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/datasources/DSChartInterface.h"

namespace {

// Whether an item comparing `field` can be evaluated on the grid's values:
// K the series condition field, S the one summary plotted (none for
// several).
bool itemFits(const RDFieldDefinitionInterface* field, const RDStandardValueGridDefinition& grid)
{
    const int32_t groups = grid.getGroupCount();
    // With one group the series condition is number 0; with two groups number 0 is passed over and
    // the series is number 1.
    const RDFieldDefinition* series = grid.getGroupConditionField(groups == 1 ? 0 : 1);
    const RDFieldDefinition* summary = grid.getSummaryCount() == 1 ? grid.getSummaryField(0) : nullptr;
    const auto* summarized = dynamic_cast<const RDSummaryFieldDefinition*>(summary);
    const RDFieldDefinitionInterface* summarizedField = summarized ? summarized->getSummarizedField() : nullptr;
    // Without a series the summarized field itself fits, as does a database or running total
    // field. The test for a null field keeps an item bound to nothing from matching a null
    // summarizedField.
    if (!series) {
        return (field && field == summarizedField) || (field && (field->isDatabaseField() || field->isRunningTotalField()));
    }
    if (field == series)
        return true;
    // With two summaries, say, summary stays null, so beside a series only the series field could
    // have fitted.
    if (!summarized)
        return false;
    const auto* other = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    // A different summary object still counts as the plotted one when its summarized field,
    // options and group number all agree.
    if (other && (other == summarized || (other->getSummarizedField() == summarized->getSummarizedField()
                                             && other->hasSameSummaryOptions(*summarized)
                                             && other->getGroupNumber() == summarized->getGroupNumber())))
        return true;
    // A detail chart that plots its one summary's values as they are
    // compares the summarized field itself.
    const auto* detail = dynamic_cast<const RDDetailValueGridDefinition*>(&grid);
    return detail && detail->getSummarizeFlag(0) != 0 && field == summarizedField;
}

} // namespace

int32_t RDChartStyle::getHighlightingItemCount() const
{
    return m_highlightingItems->getSize();
}

void RDChartStyle::setHighlightingItems(const HighlightingItemList* list)
{
    if (list && list->getSize() > 0) {
        // An empty vector means nothing is saved yet. A second call with items keeps the first
        // colours, so colours already changed by highlighting don't replace them.
        if (m_savedSeriesColours.empty()) {
            if (DSChartInterface* bridge = getBridge()) {
                // The bridge works on its current graph, so this style's graph is selected before
                // the colours are read. Asking for the handle makes a graph still pending.
                bridge->setCurrentGraph(getGraphHandle());
                bridge->saveSeriesColours(*this);
            }
        }
        // The list copies first: it may be this style's own.
        static_cast<void>(m_highlightingItems->copyFrom(*list));
        return;
    }
    // Only the items go; the saved series colours stay in m_savedSeriesColours.
    m_highlightingItems->deleteAll();
}

void RDChartStyle::bindHighlightingItems(RDValueGridDefinitionBase* valueGrid)
{
    auto* grid = dynamic_cast<RDStandardValueGridDefinition*>(valueGrid);
    RDFieldDefinition* first = grid ? grid->getSummaryField(0) : nullptr;
    if (!first)
        return;
    for (int32_t n = 0; n < m_highlightingItems->getSize(); ++n) {
        ChartHighlightingItem* item = m_highlightingItems->item(n);
        // Items that already have a field keep it, so binding again changes nothing.
        if (!item->getChartField())
            item->setChartField(first);
    }
}

void RDChartStyle::validateHighlighting(RDValueGridDefinitionBase* valueGrid)
{
    // Without a grid there is nothing to check against, and the items stay.
    if (getHighlightingItemCount() == 0 || !valueGrid)
        return;
    const uint32_t kind = valueGrid->getKind();
    auto* grid = dynamic_cast<RDStandardValueGridDefinition*>(valueGrid);
    if (!grid || kind == RDValueGridDefinitionBase::CrossTabKind || kind == RDValueGridDefinitionBase::OlapKind
        || (kind == RDValueGridDefinitionBase::DetailKind && grid->getForAllRecords())) {
        setHighlightingItems(nullptr);
        return;
    }
    // Binding comes before the check, which would otherwise judge a detail chart's unbound items
    // by a null field.
    if (kind == RDValueGridDefinitionBase::DetailKind)
        bindHighlightingItems(valueGrid);
    for (int32_t n = 0; n < m_highlightingItems->getSize(); ++n) {
        if (!itemFits(m_highlightingItems->item(n)->getChartField(), *grid)) {
            // One unfit item drops the whole list: if the second of three fails, the first goes
            // too.
            setHighlightingItems(nullptr);
            return;
        }
    }
}

void RDChartStyle::applySeriesLayout(RDValueGridDefinitionBase* valueGrid)
{
    DSChartInterface* bridge = getBridge();
    if (!bridge || !valueGrid)
        return;
    bridge->setCurrentGraph(getGraphHandle());
    bridge->applySeriesLayout(valueGrid->hasSingleSeries());
}
