// The report model's operations on the current graph: graphs made, shared
// and freed, the chart style pushed whole or in part (fonts, titles, legend,
// data points) and the series colours saved before highlighting.
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"

using namespace chartengine;

// The handle is held twice, by the base class and in m_graph; setting it anywhere but here would
// let the two differ.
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
    // A freed handle must not stay current: with 0 in its place, the methods that test m_graph
    // leave the engine alone.
    if (graph == m_graph)
        setCurrentGraph(0);
}

void DSChartBridge::applyStyle(RDChartStyle& style)
{
    applyChartStyle(style);
    // The markers too, so that the graph holds every setting readStyle reads.
    if (engineAvailable() && m_graph) {
        setMarkerSize(static_cast<int16_t>(style.getMarkerSizeValue()));
        setMarkerShape(static_cast<int16_t>(style.markerShape));
    }
}

void DSChartBridge::readStyle(RDChartStyle& style)
{
    if (engineAvailable() && m_graph)
        readChartStyle(style);
}

CString DSChartBridge::getSubTitle()
{
    if (!engineAvailable() || !m_graph)
        return CString();
    // Filled with zeros because the engine's result is ignored: if the call writes nothing, the
    // subtitle is simply empty.
    char16_t buffer[300] = {};
    (void)GetGraphSubTitle(m_graph, WordOf(buffer));
    // Ends the text even if the engine filled the whole buffer, so at most 299 characters are
    // returned.
    buffer[299] = 0;
    return CString(buffer);
}

void DSChartBridge::readFontsIntoStyle(RDChartStyle& style)
{
    readStyleFonts(style);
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
    applyStyleFonts(style);
    // The title setters share one signature, graph and text address, so a pointer to the setter is
    // enough. A title that fails is passed over and the next ones are still set.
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
    // The signed locals choose the overload that asks the engine; unsigned ones would make this
    // method call itself. The caller's values are written only after that call succeeds, so on
    // false they are unchanged.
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
    // Emptied first so that a second save replaces the colours instead of adding to them. The
    // position in the list is the series number, and the list has SeriesColourCount entries
    // however many series the graph has.
    colours.clear();
    for (int16_t series = 0; series < RDChartStyle::SeriesColourCount; ++series)
        colours.push_back(elementColour(ChartElement{objects::Riser, series, NoIndex}));
}
