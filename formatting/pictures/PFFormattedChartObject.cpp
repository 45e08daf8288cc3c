/*
 * Formats, draws and hit tests charts on a page. Formatting looks up a chart key through a
 * replaceable finder function; drawing, tooltips and drill-down later pass that key to the chart
 * bridge of the report document. Clicks go from the hyperlink calls through drillDownTarget to the
 * bridge, which gives a group and series, and the section turns these into a group entry. A chart
 * without a key counts as empty, which is a success and not an error.
 */
#include "formatting/pictures/PFFormattedChartObject.h"

#include "analysis/chart/RDChartObject.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "report/datasources/DSChartInterface.h"
#include "report/datasources/DSChartKeys.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "totals/valuegrids/DSGridKey.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <new>

namespace {

// Returned by reference so that the setter can assign through it. The function-local static starts
// as null, which leaves charts without keys until a finder is set.
PFChartKeyFinder& chartKeyFinder()
{
    static PFChartKeyFinder finder = nullptr;
    return finder;
}

RDReportDocument* documentOf(const RDReportObject* object)
{
    const RDReportDefinition* definition = object ? object->getReportDefinition() : nullptr;
    return definition ? definition->getDocument() : nullptr;
}

} // namespace

// Handing back the previous finder lets a caller install its own for a while and then restore the
// old one.
PFChartKeyFinder SetFormattedChartKeyFinder(PFChartKeyFinder finder)
{
    PFChartKeyFinder previous = chartKeyFinder();
    chartKeyFinder() = finder;
    return previous;
}

// ---- the analysis base ----

PFFormattedAnalysisObject::PFFormattedAnalysisObject(RDGraphicObject* object, PFFormattedSection* section)
    : PFFormattedGraphicObject(object, section)
{
}

uint32_t PFFormattedAnalysisObject::draw(CSPort& port, const RECT*, int32_t xOrigin, int32_t yOrigin,
    uint16_t throughImage, uint16_t)
{
    if (!isVisible())
        return Status::Ok;
    // The content rectangle is moved by the origin on both edges, keeping its size: left 100 and
    // right 900 with an origin of 300 become 400 and 1200.
    const RECT content = getContentRect();
    const RECT rectangle{content.left + xOrigin, content.top + yOrigin, content.right + xOrigin,
        content.bottom + yOrigin};
    return prepareAndDraw(port, rectangle, throughImage);
}

uint32_t PFFormattedAnalysisObject::getTooltipAt(CSPort&, POINT, CString&, uint16_t&)
{
    return Status::Ok;
}

uint32_t PFFormattedAnalysisObject::getDrillDownInfo(uint32_t x, uint32_t y, uint32_t& groupLevel, CString& groupPath,
    int32_t)
{
    // The virtual hyperlink lookup does the work, so a derived class need only override that. The
    // level travels in the flag and the path in the third text.
    PFHyperlinkInfo info;
    const uint32_t status = getHyperlinkText(0, x, y, info);
    groupLevel = info.flag;
    groupPath = info.thirdText;
    // No group opened there is no failure here.
    return status == Status::UserCancelled ? Status::Ok : status;
}

bool PFFormattedAnalysisObject::canDrillDown() const
{
    const RDReportObjectFormatInterface* format = reportObject ? reportObject->getObjectFormat() : nullptr;
    if (format && (!format->getHyperlinkText().IsEmpty() || format->getHyperlinkConditionFormula()))
        return false;
    // An object that is no analysis object, or none at all, counts as kind 0 and so does not drill
    // down.
    const auto* analysis = dynamic_cast<const RDAnalysisObject*>(reportObject);
    const uint32_t kind = analysis ? analysis->getValueGridKind() : 0;
    return kind == 1 || kind >= 4;
}

// ---- the chart ----

PFFormattedChartObject::PFFormattedChartObject(RDChartObject* chart, PFFormattedSection* section)
    : PFFormattedAnalysisObject(chart, section), chartObject(chart)
{
}

DSChartInterface* PFFormattedChartObject::bridge() const
{
    RDReportDocument* document = documentOf(chartObject);
    return document ? document->getChartInterface() : nullptr;
}

uint32_t PFFormattedChartObject::format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
    uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders)
{
    RDReportDocument* document = documentOf(chartObject);
    // The timer lives until the function returns, so it covers the base formatting and the key
    // search alike.
    RDPerformanceTimer timer(document ? document->getPerformanceCollector() : nullptr,
        RDPerformanceCollector::FormatChart, false, !continuedFromPreviousPage);
    if (uint32_t status = PFFormattedGraphicObject::format(discard, rightEdge, bottomLimit, thisPage, nextPage, context,
            measuringPort, passOn, processingContext, topOfPage, allowPlaceholders))
        return status;
    // Cleared before the early returns below, so that formatting the object again cannot leave it
    // with the key of an earlier printing. The port is kept even for a chart that ends up empty.
    chartKey = nullptr;
    hitPort = measuringPort;
    if (!isVisible() || !chartObject)
        return Status::Ok;
    // A chart of the details area shows no chart data.
    const PFFormattedSection* section = getFormattedSection();
    if (section && section->getAreaKind() == DetailsAreaKind)
        return Status::Ok;
    if (PFChartKeyFinder finder = chartKeyFinder()) {
        // The section's data context tells the finder which records the printing stands on; null
        // is passed when there is no section or it walks none.
        PFFormattingDataContext* walking = section ? section->getFormattingDataContext() : nullptr;
        chartKey = finder(*chartObject, walking ? walking->getRecordDataContext() : nullptr);
    }
    return Status::Ok;
}

uint32_t PFFormattedChartObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo*, PFPageStartInfo*,
    uint16_t mustSplit, CSPort*)
{
    fits = 0;
    if (!mustSplit)
        return Status::Ok;
    fits = 1;
    // The bottom edge lands exactly on the limit: with y at 1200 and a limit of 3000 the height
    // becomes 1800, whatever it was before.
    height = limit.y - y;
    return Status::Ok;
}

uint32_t PFFormattedChartObject::drawContent(CSPort& port, const RECT& rectangle)
{
    // The bridge belongs to the document, not to this chart, so the key is set again before each
    // use. The chart is then drawn from that key before it is painted into the rectangle.
    DSChartInterface* chartBridge = bridge();
    if (!chartBridge)
        return ReportError(Status::NotSupported);
    (void)chartBridge->setChartKey(chartKey);
    (void)chartBridge->drawChart();
    chartBridge->paintChart(port, rectangle);
    return Status::Ok;
}

uint32_t PFFormattedChartObject::prepareAndDraw(CSPort& port, const RECT& rectangle, uint16_t throughImage)
{
    // Tested before the bridge, so an empty chart succeeds even in a document that has no bridge.
    if (!chartKey)
        return Status::Ok;
    if (!bridge())
        return ReportError(Status::NotSupported);
    return throughImage ? drawThroughImage(port, rectangle) : drawContent(port, rectangle);
}

// Bounds are relative to the section, while hit points are given on the page. Bounds from 200 to
// 1200 in a section at 500 become 700 to 1700.
RECT PFFormattedChartObject::pageRectangle() const
{
    const POINT origin = getSectionOrigin();
    const RECT bounds = getBounds();
    return RECT{bounds.left + origin.x, bounds.top + origin.y, bounds.right + origin.x, bounds.bottom + origin.y};
}

uint32_t PFFormattedChartObject::getTooltipAt(CSPort& port, POINT point, CString& text, uint16_t& changed)
{
    if (!chartKey)
        return Status::Ok;
    DSChartInterface* chartBridge = bridge();
    if (!chartBridge)
        return ReportError(Status::NotSupported);
    text.Empty();
    (void)chartBridge->setChartKey(chartKey);
    (void)chartBridge->drawChart();
    // A miss forgets the remembered text, so returning to the same element counts as a change
    // again. Over one element with the text "A", the first call sets changed to 1 and the next to
    // 0; after a miss it is 1 once more.
    if (!chartBridge->tooltipAt(port, point, pageRectangle(), text)) {
        tooltipText.Empty();
        return Status::Ok;
    }
    changed = text == tooltipText ? 0 : 1;
    tooltipText = text;
    return Status::Ok;
}

bool PFFormattedChartObject::drillDownAt(CSPort& port, POINT point, int32_t& group, int32_t& series)
{
    const PFFormattedSection* section = getFormattedSection();
    DSChartInterface* chartBridge = bridge();
    // Only a chart in a report or group area opens groups; the bridge is not asked for others.
    if (!chartKey || !chartBridge || !section || (!section->isReportArea() && !section->isGroupArea()))
        return false;
    (void)chartBridge->setChartKey(chartKey);
    (void)chartBridge->drawChart();
    return chartBridge->drillDownAt(port, point, pageRectangle(), group, series);
}

// The result is borrowed: callers must not release it or keep it longer than the chart key. A grid
// of another class gives null, as does a key without a grid.
DSGridValueBase* PFFormattedChartObject::valueGrid() const
{
    IDSValueGrid* grid = nullptr;
    if (!chartKey || FAILED(chartKey->getValueGrid(&grid)) || !grid)
        return nullptr;
    // The chart data holds the grid for as long as the page holds the key.
    grid->Release();
    return dynamic_cast<DSGridValueBase*>(grid);
}

uint32_t PFFormattedChartObject::drillDownTarget(CSPort& port, POINT point, PFGroupValueEntry& target, bool& found)
{
    target = PFGroupValueEntry();
    found = false;
    const PFFormattedSection* section = getFormattedSection();
    if (!chartKey || !section || (!section->isReportArea() && !section->isGroupArea()))
        return Status::Ok;
    // Checked here because drillDownAt answers only true or false, and a missing bridge would look
    // like a click on nothing.
    if (!bridge())
        return ReportError(Status::NotSupported);
    int32_t group = 0;
    int32_t series = 0;
    if (!drillDownAt(port, point, group, series))
        return Status::Ok;
    const DSGridValueBase* grid = valueGrid();
    if (!grid)
        return Status::Ok;
    // A grid without a key is taken as level 0.
    const uint16_t level = grid->getKey() ? grid->getKey()->getLevel() : 0;
    // The casts keep the bits, so a negative series reaches the section as a large unsigned
    // number; -1 would arrive as 4294967295.
    if (const uint32_t status = section->getChartDrillDownValue(level, grid, static_cast<uint32_t>(group),
            static_cast<uint32_t>(series), target, found))
        return status;
    if (!found)
        return Status::Ok;
    // The row label is preferred. The column label stands in only when the series is a real
    // column: with 3 columns, 0 to 2 qualify, and any other value leaves the text empty.
    CString label = grid->getRowLabel(group);
    if (label.IsEmpty() && series >= 0 && series < grid->getNumberOfColumns())
        label = grid->getColumnLabel(series);
    target.text = label;
    return Status::Ok;
}

uint32_t PFFormattedChartObject::getHyperlinkText(CSPort& port, int32_t x, int32_t y, PFHyperlinkInfo& info)
{
    info.clear();
    PFGroupValueEntry target;
    bool found = false;
    if (const uint32_t status = drillDownTarget(port, POINT{x, y}, target, found))
        return status;
    // Cancelled here means that nothing opens at this point. getDrillDownInfo turns it back into
    // success, while real failures pass through both.
    if (!found)
        return Status::UserCancelled;
    info.kind = PFHyperlinkKind::Drilldown;
    info.flag = target.groupLevel;
    info.secondText = target.text;
    info.thirdText = target.groupPath;
    return Status::Ok;
}

uint32_t PFFormattedChartObject::getHyperlinkText(uint32_t, uint32_t x, uint32_t y, PFHyperlinkInfo& info)
{
    info.clear();
    // No port is known before the chart has been formatted, or when it was formatted without one,
    // so there is nothing to hit test on.
    if (!hitPort)
        return Status::UserCancelled;
    // The casts restore coordinates that were negative before they were passed as unsigned:
    // 4294967291 becomes -5 again.
    return getHyperlinkText(*hitPort, static_cast<int32_t>(x), static_cast<int32_t>(y), info);
}

uint32_t PFFormattedChartObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // Without a registered image there is no index to refer to, so no record is written and the
    // call still succeeds.
    if (imageIndex == UnregisteredImage)
        return Status::Ok;
    return writePictureRecord(archive, ChartRecord, xOffset, yOffset, true, -1);
}

// The copy constructor copies the key, chart and port as plain pointers, so the clone depends on
// the same objects staying alive. The caller owns the clone and gets null when memory runs out.
PFFormattedReportObjectBase* PFFormattedChartObject::clone() const
{
    return new (std::nothrow) PFFormattedChartObject(*this);
}
