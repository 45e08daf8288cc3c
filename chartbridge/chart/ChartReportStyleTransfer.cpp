// The report model's chart style (RDChartStyle) to and from the current
// graph: the style is carried over into the bridge's own settings and goes
// through the same transfer as those, so that both forms agree on every
// attribute.
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/ChartBridgeStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"

using namespace chartengine;

namespace {

ChartBridgeStyle bridgeStyleOf(const RDChartStyle& style)
{
    ChartBridgeStyle settings;
    settings.graphFamily = static_cast<int32_t>(style.graphType);
    settings.graphCode = static_cast<int32_t>(style.graphSubtype);
    for (int32_t n = 0; n < RDChartStyle::TitleCount; ++n) {
        const auto which = static_cast<RDChartStyle::Title>(n);
        settings.titles[n] = style.getTitle(which).str();
        settings.titleByDefault[n] = static_cast<int16_t>(style.isTitleByDefault(which));
    }
    for (int32_t n = 0; n < RDChartStyle::FontCount; ++n)
        settings.fonts[n] = style.getFont(static_cast<RDChartStyle::Font>(n));
    settings.enableShowLegend = static_cast<int16_t>(style.enableShowLegend);
    settings.legendPosition = static_cast<int32_t>(style.legendPosition);
    settings.graphDirection = static_cast<int16_t>(style.graphDirection);
    settings.legendLayout = static_cast<int32_t>(style.legendLayout);
    settings.markerShape = static_cast<int32_t>(style.markerShape);
    settings.sliceDetachment = static_cast<int32_t>(style.sliceDetachment);
    settings.groupAxisGridline = static_cast<int32_t>(style.groupAxisGridline);
    settings.seriesAxisGridline = static_cast<int32_t>(style.seriesAxisGridline);
    settings.dataAxisGridline = static_cast<int32_t>(style.dataAxisGridline);
    settings.data2AxisGridline = static_cast<int32_t>(style.data2AxisGridline);
    settings.minDataAxisValue = style.minDataAxisValue;
    settings.maxDataAxisValue = style.maxDataAxisValue;
    settings.minData2AxisValue = style.minData2AxisValue;
    settings.maxData2AxisValue = style.maxData2AxisValue;
    settings.dataAxisNumberFormat = static_cast<int32_t>(style.dataAxisNumberFormat);
    settings.data2AxisNumberFormat = static_cast<int32_t>(style.data2AxisNumberFormat);
    settings.autoRangeDataAxis = static_cast<int16_t>(style.autoRangeDataAxis);
    settings.autoRangeData2Axis = static_cast<int16_t>(style.autoRangeData2Axis);
    settings.enableAutoScaleDataAxis = static_cast<int16_t>(style.enableAutoScaleDataAxis);
    settings.enableAutoScaleData2Axis = static_cast<int16_t>(style.enableAutoScaleData2Axis);
    settings.dataAxisDivisionMethod = static_cast<int32_t>(style.dataAxisDivisionMethod);
    settings.data2AxisDivisionMethod = static_cast<int32_t>(style.data2AxisDivisionMethod);
    settings.dataAxisDivisionNumber = static_cast<int32_t>(style.dataAxisDivisionNumber);
    settings.data2AxisDivisionNumber = static_cast<int32_t>(style.data2AxisDivisionNumber);
    settings.dataPoint = static_cast<int32_t>(style.dataPoint);
    settings.dataValueNumberFormat = static_cast<int32_t>(style.dataValueNumberFormat);
    settings.viewingAngle = static_cast<int32_t>(style.viewingAngle);
    settings.graphColor = static_cast<int32_t>(style.graphColour);
    settings.setBarWidthPercent(static_cast<int16_t>(style.getBarSizePercent()));
    settings.setPieSizePercent(static_cast<int16_t>(style.getPieSizeWord()));
    settings.setMarkerSizeUnits(static_cast<int16_t>(style.getMarkerSizeValue()));
    return settings;
}

} // namespace

void DSChartBridge::setCurrentGraph(ChartGraphHandle graph)
{
    DSChartInterface::setCurrentGraph(graph);
    m_graph = graph;
}

ChartGraphHandle DSChartBridge::allocateGraph()
{
    return newGraph();
}

void DSChartBridge::releaseGraph(ChartGraphHandle graph)
{
    (void)freeGraph(graph);
    if (graph == m_graph)
        setCurrentGraph(0);
}

void DSChartBridge::applyStyle(RDChartStyle& style)
{
    ChartBridgeStyle settings = bridgeStyleOf(style);
    // The report model's style keeps no frame setting: the graph's stays.
    uint8_t frame[2] = {};
    if (getElementAttribute(ChartElement{1, NoIndex, NoIndex}, attr::FrameSetting, frame))
        settings.attribute563 = ReadWordLE(frame, 0);
    applyChartStyle(settings);
}

void DSChartBridge::readFontsIntoStyle(RDChartStyle& style)
{
    ChartBridgeStyle settings = bridgeStyleOf(style);
    readStyleFonts(settings);
    for (int32_t n = 0; n < RDChartStyle::FontCount; ++n)
        style.setFont(static_cast<RDChartStyle::Font>(n), settings.fonts[n]);
}

void DSChartBridge::applyLegendFont(RDChartStyle& style)
{
    if (engineAvailable())
        setObjectFont(objects::Legend, style.getFont(RDChartStyle::LegendFont));
}

void DSChartBridge::pushFontsAndTitles(RDChartStyle& style)
{
    if (!engineAvailable() || !m_graph)
        return;
    applyStyleFonts(bridgeStyleOf(style));
    const auto put = [&](ChartWord (*set)(ChartWord, ChartWord), RDChartStyle::Title which) {
        (void)set(m_graph, WordOf(style.getTitle(which).GetString()));
    };
    put(&SetGraphTitle, RDChartStyle::TitleText);
    put(&SetGraphSubTitle, RDChartStyle::SubTitleText);
    put(&SetGraphFootNote, RDChartStyle::FootnoteText);
    put(&SetGraphGroupsTitle, RDChartStyle::GroupsTitleText);
    put(&SetGraphY1AxisTitle, RDChartStyle::DataTitleText);
    // Where the engine shows the series title, as it is read back.
    if (isThreeDChart())
        put(&SetGraphSeriesTitle, RDChartStyle::SeriesTitleText);
    else if (style.isUnknownBarOrLineType())
        put(&SetGraphY2AxisTitle, RDChartStyle::SeriesTitleText);
}

void DSChartBridge::setLegendShown(bool shown)
{
    if (engineAvailable() && m_graph)
        setShowLegendAttribute(shown ? 1 : 0);
}

bool DSChartBridge::readGraphType(uint32_t& family, uint32_t& code)
{
    if (!engineAvailable() || !m_graph)
        return false;
    int32_t engineFamily = 0;
    int32_t engineCode = 0;
    if (!readGraphType(engineFamily, engineCode))
        return false;
    family = static_cast<uint32_t>(engineFamily);
    code = static_cast<uint32_t>(engineCode);
    return true;
}

void DSChartBridge::applyDataPointSetting(uint32_t dataPoint, uint32_t format)
{
    if (engineAvailable() && m_graph)
        writeDataLabels(static_cast<int32_t>(dataPoint), static_cast<int32_t>(format));
}

void DSChartBridge::saveSeriesColours(RDChartStyle& style)
{
    std::vector<uint32_t>& colours = style.savedSeriesColours();
    colours.clear();
    for (int16_t series = 0; series < RDChartStyle::SeriesColourCount; ++series)
        colours.push_back(elementColour(ChartElement{objects::Riser, series, NoIndex}));
}
