/*
 * Keeps the settings of one chart together with the engine graph that shows them, and moves
 * settings between the two through the chart bridge. The bridge is reached through the owner's
 * document; without one the settings still work, but nothing is sent to an engine. Changing a
 * setting touches only the members until pushToEngine or one of the apply methods makes the graph
 * current and hands the style over. The graph sits in a counted holder that a copied style shares
 * with its source until cloneGraph. Reading the graph or a font may first make a graph that is
 * still pending.
 */
#include "analysis/chart/RDChartStyle.h"

#include "analysis/chart/ChartGraphHolder.h"
#include "analysis/chart/RDChartLegendAlias.h"
#include "analysis/chart/ChartHighlightingItemList.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/DeviceContext.h"
#include "report/datasources/DSChartInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(RDChartStyle, CSObject)

namespace {

// The font every chart font starts from when no designer option gives one.
LOGFONTW defaultChartFont()
{
    // Height stays zero here; setDefaultFonts sets it for each font, along with weight and italic.
    LOGFONTW font{};
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = 0;
    font.lfPitchAndFamily = 0x22; // variable pitch, Swiss
    const char16_t face[] = u"Arial";
    // std::end lies past the terminating null, so six units are copied and the face name is
    // terminated.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

// One row of the table below, whose index is the font's index in m_fonts. The size is in points
// and becomes pixels in setDefaultFonts.
struct FontDefault {
    int32_t points;
    LONG weight;
    BYTE italic;
};

// Title 14 points bold; subtitle 10; footnote 8 bold italic; the three axis
// titles 8 bold; legend and the three kinds of labels 7.
constexpr FontDefault FontDefaults[RDChartStyle::FontCount] = {
    {14, 700, 0}, {10, 400, 0}, {8, 700, 1}, {8, 700, 0}, {8, 700, 0}, {8, 700, 0},
    {7, 400, 0}, {7, 400, 0}, {7, 400, 0}, {7, 400, 0},
};

} // namespace

// Gives a style with default fonts but no owner, graph or object number, which is enough for a
// temporary holder of settings.
RDChartStyle::RDChartStyle() : m_highlightingItems(std::make_unique<ChartHighlightingItemList>())
{
    setDefaultFonts();
}

RDChartStyle::RDChartStyle(RDReportDefinition* reportDefinition) : RDChartStyle()
{
    // The owner comes first: both the object number and the bridge are reached through the
    // document it sets.
    setOwner(reportDefinition);
    takeObjectNumber();
    // Without a bridge the style simply has no graph yet.
    static_cast<void>(createGraph());
}

// The new style gets no share of the other's reference count. Default fonts are not made, because
// copyFrom overwrites every font.
RDChartStyle::RDChartStyle(const RDChartStyle& other)
    : CSObject(), IChartStyle(), m_highlightingItems(std::make_unique<ChartHighlightingItemList>())
{
    copyFrom(other);
}

RDChartStyle::~RDChartStyle()
{
    // Gives up this style's count on the holder; another style sharing the graph keeps its own
    // count.
    setGraphHolder(nullptr);
    m_legendAliases.clear();
    m_highlightingItems->deleteAll();
}

HRESULT RDChartStyle::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IChartStyle)
        return E_NOINTERFACE;
    *object = static_cast<IChartStyle*>(this);
    AddRef();
    return S_OK;
}

HRESULT RDChartStyle::getGraphType(uint32_t* type)
{
    if (!type)
        return E_POINTER;
    *type = graphType;
    return S_OK;
}

HRESULT RDChartStyle::setGraphType(uint32_t type)
{
    // Only the member changes; the graph takes the new type when applyGraphType runs.
    graphType = type;
    return S_OK;
}

HRESULT RDChartStyle::getGraphSubtype(uint32_t* subtype)
{
    if (!subtype)
        return E_POINTER;
    *subtype = graphSubtype;
    return S_OK;
}

HRESULT RDChartStyle::setGraphSubtype(uint32_t subtype)
{
    graphSubtype = subtype;
    return S_OK;
}

// Succeeds with a handle of 0 when the style has no graph, so callers must check the handle as
// well as the result.
HRESULT RDChartStyle::getGraphHandle(ChartGraphHandle* graph)
{
    if (!graph)
        return E_POINTER;
    *graph = getGraphHandle();
    return S_OK;
}

HRESULT RDChartStyle::getLegendAlias(const char16_t* legendText, IChartLegendAlias** alias)
{
    if (!alias)
        return E_POINTER;
    *alias = findLegendAlias(CString(legendText));
    // The reference added here belongs to the caller. An unknown legend text is no error: the
    // result is S_OK with a null alias.
    if (*alias)
        (*alias)->AddRef();
    return S_OK;
}

// The document is looked up once and kept, so the style must be given its owner again if that
// changes. A null owner clears both, and getBridge then returns null.
void RDChartStyle::setOwner(RDReportDefinition* reportDefinition)
{
    m_reportDefinition = reportDefinition;
    m_document = reportDefinition ? reportDefinition->getDocument() : nullptr;
}

DSChartInterface* RDChartStyle::getBridge() const
{
    return m_document ? m_document->getChartInterface() : nullptr;
}

void RDChartStyle::takeObjectNumber()
{
    // Without a document the number stays as it was.
    if (m_document)
        m_objectNumber = m_document->nextObjectNumber();
}

uint32_t RDChartStyle::createGraph()
{
    DSChartInterface* bridge = m_reportDefinition ? getBridge() : nullptr;
    if (!bridge)
        return Status::NotSupported;
    auto* holder = new (std::nothrow) ChartGraphHolder(bridge->allocateGraph(), bridge);
    if (!holder)
        return ReportError(Status::MemoryFull);
    // Counts the new holder for this style and drops the count on the one it replaces.
    setGraphHolder(holder);
    return 0;
}

// Gives the style a graph of its own, for instance after copyFrom left it sharing one. Without a
// bridge or enough memory the shared graph stays in place.
void RDChartStyle::cloneGraph()
{
    DSChartInterface* bridge = getBridge();
    if (!bridge)
        return;
    if (auto* holder = new (std::nothrow) ChartGraphHolder(bridge->cloneGraph(getGraphHandle()), bridge))
        setGraphHolder(holder);
}

// The one place where the holder changes: a style owns one count on the holder it points at.
// Setting the same holder again must leave the count alone, hence the early return.
void RDChartStyle::setGraphHolder(ChartGraphHolder* holder)
{
    if (holder == m_graphHolder)
        return;
    if (holder)
        holder->addCount();
    // The member already points at the new holder when the old one is dropped, so it never refers
    // to a holder this style has given up.
    ChartGraphHolder* old = m_graphHolder;
    m_graphHolder = holder;
    if (old)
        old->dropCount();
}

ChartGraphHolder* RDChartStyle::getGraphHolder() const
{
    // Making the graph is the style's own business: asking for it changes
    // nothing a caller sees but the engine's state.
    if (m_graphPending)
        const_cast<RDChartStyle*>(this)->makeKeptGraph();
    return m_graphHolder;
}

// Making a pending graph can change the fonts kept here, so it is made before the font is read.
const LOGFONTW& RDChartStyle::getFont(Font which) const
{
    (void)getGraphHolder();
    return m_fonts[which];
}

ChartGraphHandle RDChartStyle::getGraphHandle() const
{
    ChartGraphHolder* holder = getGraphHolder();
    return holder ? holder->graph() : 0;
}

// Deletes the style when the count reaches zero, and also when it was zero already: a style nobody
// has counted goes with a single call. It must therefore not be called on a style living on the
// stack, such as the temporary in applyGraphTypeKeepingSettings.
void RDChartStyle::release()
{
    if (m_referenceCount > 0)
        --m_referenceCount;
    if (m_referenceCount == 0)
        delete this;
}

int32_t RDChartStyle::screenResolution()
{
    // Asked without a display context: every style read makes its default
    // fonts, and a context would open cairo for a report only listed.
    const auto resolution = static_cast<int32_t>(GetDpiForSystem());
    // Falls back to 96 so that fonts never get a zero height from a failed query.
    return resolution > 0 ? resolution : 96;
}

void RDChartStyle::setDefaultFonts()
{
    const LOGFONTW base = defaultChartFont();
    const int32_t resolution = screenResolution();
    for (int32_t n = 0; n < FontCount; ++n) {
        m_fonts[n] = base;
        // A negative height asks GDI for the character height without internal leading. The
        // division truncates toward zero: 14 points at 96 dpi is -1344 / 72, giving -18, and 8
        // points gives -10.
        m_fonts[n].lfHeight = -(FontDefaults[n].points * resolution) / 72;
        m_fonts[n].lfWeight = FontDefaults[n].weight;
        m_fonts[n].lfItalic = FontDefaults[n].italic;
    }
}

void RDChartStyle::setPieSize(uint32_t size)
{
    m_pieSize = size;
    // The second form keeps only the low 16 bits; both are set here so that they change together.
    m_pieSizeWord = static_cast<uint16_t>(size);
}

void RDChartStyle::setBarSizePercent(uint16_t percent)
{
    m_barSizePercent = percent;
    // The level is the highest step the percentage reaches, while the exact percentage is kept: 60
    // gives level 2 and stays 60, though setBarSize(2) would store 51.
    m_barSize = percent >= 99 ? 4 : percent >= 81 ? 3 : percent >= 51 ? 2 : percent >= 36 ? 1 : 0;
}

void RDChartStyle::setBarSize(uint32_t level)
{
    // These are the lower bounds used by setBarSizePercent, with 11 for level 0, so each
    // percentage here maps back to its own level. A level of 5 or more is stored as given, with 51
    // percent.
    static constexpr uint16_t Percents[] = {11, 36, 51, 81, 99};
    m_barSize = level;
    m_barSizePercent = level < 5 ? Percents[level] : 51;
}

void RDChartStyle::setMarkerSizeValue(uint16_t value)
{
    m_markerSizeValue = value;
    // Only the five exact values have a level of their own; any other counts as level 2, so 600 is
    // kept as 600 but shown as level 2.
    m_markerSize = value == 250 ? 0 : value == 500 ? 1 : value == 750 ? 2 : value == 1000 ? 3 : value == 1250 ? 4 : 2;
}

void RDChartStyle::setMarkerSize(uint32_t level)
{
    m_markerSize = level;
    // Levels 0 to 4 give 250 to 1250 in steps of 250, so level 3 gives 1000. A higher level gets
    // 750, the value of level 2.
    m_markerSizeValue = level < 5 ? static_cast<uint16_t>(250 * (level + 1)) : 750;
}

bool RDChartStyle::hasGroupAndDataAxes() const
{
    switch (graphType) {
    case 0: case 1: case 2: case 7: case 8: case 9: case 10: case 11: case 13:
        return true;
    default:
        return false;
    }
}

// Both conditions are needed: the same subtype number under another graph type does not count.
bool RDChartStyle::isMultiplePieType() const
{
    return isGraphTypeCode3or4()
        && (graphSubtype == 32 || graphSubtype == 33 || graphSubtype == 41 || graphSubtype == 42);
}

// The style keeps ownership. The pointer ends when an alias with the same legend text replaces
// this one or copyFrom clears the map.
RDChartLegendAlias* RDChartStyle::findLegendAlias(const CString& legendText) const
{
    const auto found = m_legendAliases.find(legendText);
    return found == m_legendAliases.end() ? nullptr : found->second.get();
}

void RDChartStyle::addLegendAlias(std::unique_ptr<RDChartLegendAlias> alias)
{
    if (!alias)
        return;
    const CString key = alias->legendText();
    // An alias already kept under the same legend text is replaced and destroyed.
    m_legendAliases[key] = std::move(alias);
}

// Copies plain settings only. Owner, object number, graph holder, highlighting items, saved series
// colours and legend aliases stay as they are, which lets applyGraphTypeKeepingSettings use it for
// a round trip. A new setting must be added here, or it is lost on copying and on a change of
// type.
void RDChartStyle::copySettings(const RDChartStyle& other)
{
    reserved72 = other.reserved72;
    autoOptions = other.autoOptions;
    transparentBackground = other.transparentBackground;
    graphType = other.graphType;
    graphSubtype = other.graphSubtype;
    for (int32_t n = 0; n < TitleCount; ++n) {
        m_titles[n] = other.m_titles[n];
        m_titleByDefault[n] = other.m_titleByDefault[n];
    }
    std::copy(std::begin(other.m_fonts), std::end(other.m_fonts), std::begin(m_fonts));
    enableShowLegend = other.enableShowLegend;
    legendPosition = other.legendPosition;
    graphDirection = other.graphDirection;
    m_barSize = other.m_barSize;
    m_pieSize = other.m_pieSize;
    sliceDetachment = other.sliceDetachment;
    legendLayout = other.legendLayout;
    m_markerSize = other.m_markerSize;
    markerShape = other.markerShape;
    groupAxisGridline = other.groupAxisGridline;
    seriesAxisGridline = other.seriesAxisGridline;
    dataAxisGridline = other.dataAxisGridline;
    data2AxisGridline = other.data2AxisGridline;
    minDataAxisValue = other.minDataAxisValue;
    maxDataAxisValue = other.maxDataAxisValue;
    minData2AxisValue = other.minData2AxisValue;
    maxData2AxisValue = other.maxData2AxisValue;
    minSeriesAxisValue = other.minSeriesAxisValue;
    maxSeriesAxisValue = other.maxSeriesAxisValue;
    dataAxisNumberFormat = other.dataAxisNumberFormat;
    data2AxisNumberFormat = other.data2AxisNumberFormat;
    seriesAxisNumberFormat = other.seriesAxisNumberFormat;
    autoRangeDataAxis = other.autoRangeDataAxis;
    autoRangeData2Axis = other.autoRangeData2Axis;
    autoRangeSeriesAxis = other.autoRangeSeriesAxis;
    enableAutoScaleDataAxis = other.enableAutoScaleDataAxis;
    enableAutoScaleData2Axis = other.enableAutoScaleData2Axis;
    enableAutoScaleSeriesAxis = other.enableAutoScaleSeriesAxis;
    dataAxisDivisionMethod = other.dataAxisDivisionMethod;
    data2AxisDivisionMethod = other.data2AxisDivisionMethod;
    seriesAxisDivisionMethod = other.seriesAxisDivisionMethod;
    dataAxisDivisionNumber = other.dataAxisDivisionNumber;
    data2AxisDivisionNumber = other.data2AxisDivisionNumber;
    seriesAxisDivisionNumber = other.seriesAxisDivisionNumber;
    graphColour = other.graphColour;
    dataPoint = other.dataPoint;
    dataValueNumberFormat = other.dataValueNumberFormat;
    viewingAngle = other.viewingAngle;
    appendGroupName = other.appendGroupName;
    // The exact sizes must travel with the levels copied above: a marker value of 600 has level 2,
    // whose own value is 750, so the level alone could not restore it.
    m_pieSizeWord = other.m_pieSizeWord;
    m_barSizePercent = other.m_barSizePercent;
    m_markerSizeValue = other.m_markerSizeValue;
    engineStateWord = other.engineStateWord;
    engineOptionWord = other.engineOptionWord;
    pendingLayout = other.pendingLayout;
}

void RDChartStyle::copyFrom(const RDChartStyle& other)
{
    // Made before its settings are taken: making reads the graph into them.
    ChartGraphHolder* holder = other.getGraphHolder();
    setOwner(other.m_reportDefinition);
    copySettings(other);
    setHighlightingItems(other.m_highlightingItems.get());
    m_savedSeriesColours = other.m_savedSeriesColours;
    // Needs the owner set above: the copy draws a number of its own from the other's document.
    takeObjectNumber();
    // The graph is shared, not cloned: what either style pushes lands in the same graph until
    // cloneGraph is called.
    setGraphHolder(holder);
    m_legendAliases.clear();
    for (const auto& [key, alias] : other.m_legendAliases) {
        // Each alias is copied, so the two styles own theirs separately; one that cannot be
        // allocated is left out.
        if (auto* copy = new (std::nothrow) RDChartLegendAlias(*alias))
            m_legendAliases[key] = std::unique_ptr<RDChartLegendAlias>(copy);
    }
}

// Takes over the look of another style while keeping this one's graph type, subtype, owner and
// graph. Settings tied to the type follow only when type and subtype both match, and the result
// goes to the engine at the end.
void RDChartStyle::adoptSettings(const RDChartStyle& source)
{
    for (int32_t n = 0; n < TitleCount; ++n) {
        // A title is taken only where this style has none and its by-default mark is 0. An empty
        // title with the mark set stays empty, and the marks themselves are not taken.
        if (m_titles[n].IsEmpty() && m_titleByDefault[n] == 0)
            m_titles[n] = source.m_titles[n];
    }
    std::copy(std::begin(source.m_fonts), std::end(source.m_fonts), std::begin(m_fonts));
    graphDirection = source.graphDirection;
    m_barSize = source.m_barSize;
    m_barSizePercent = source.m_barSizePercent;
    m_pieSize = source.m_pieSize;
    m_pieSizeWord = source.m_pieSizeWord;
    sliceDetachment = source.sliceDetachment;
    m_markerSize = source.m_markerSize;
    m_markerSizeValue = source.m_markerSizeValue;
    markerShape = source.markerShape;
    groupAxisGridline = source.groupAxisGridline;
    seriesAxisGridline = source.seriesAxisGridline;
    dataAxisGridline = source.dataAxisGridline;
    data2AxisGridline = source.data2AxisGridline;
    dataAxisNumberFormat = source.dataAxisNumberFormat;
    data2AxisNumberFormat = source.data2AxisNumberFormat;
    seriesAxisNumberFormat = source.seriesAxisNumberFormat;
    minDataAxisValue = source.minDataAxisValue;
    maxDataAxisValue = source.maxDataAxisValue;
    minData2AxisValue = source.minData2AxisValue;
    maxData2AxisValue = source.maxData2AxisValue;
    minSeriesAxisValue = source.minSeriesAxisValue;
    maxSeriesAxisValue = source.maxSeriesAxisValue;
    autoRangeDataAxis = source.autoRangeDataAxis;
    autoRangeData2Axis = source.autoRangeData2Axis;
    autoRangeSeriesAxis = source.autoRangeSeriesAxis;
    enableAutoScaleDataAxis = source.enableAutoScaleDataAxis;
    enableAutoScaleData2Axis = source.enableAutoScaleData2Axis;
    enableAutoScaleSeriesAxis = source.enableAutoScaleSeriesAxis;
    dataAxisDivisionMethod = source.dataAxisDivisionMethod;
    data2AxisDivisionMethod = source.data2AxisDivisionMethod;
    seriesAxisDivisionMethod = source.seriesAxisDivisionMethod;
    dataAxisDivisionNumber = source.dataAxisDivisionNumber;
    data2AxisDivisionNumber = source.data2AxisDivisionNumber;
    seriesAxisDivisionNumber = source.seriesAxisDivisionNumber;
    engineStateWord = source.engineStateWord;
    // The legend, colour and data-point settings only suit the same chart type.
    if (graphType == source.graphType && graphSubtype == source.graphSubtype) {
        enableShowLegend = source.enableShowLegend;
        legendPosition = source.legendPosition;
        legendLayout = source.legendLayout;
        graphColour = source.graphColour;
        setHighlightingItems(source.m_highlightingItems.get());
        dataPoint = source.dataPoint;
        dataValueNumberFormat = source.dataValueNumberFormat;
        viewingAngle = source.viewingAngle;
    }
    takeObjectNumber();
    if (DSChartInterface* bridge = getBridge()) {
        bridge->setCurrentGraph(getGraphHandle());
        bridge->applyStyle(*this);
    }
}

void RDChartStyle::pushToEngine()
{
    if (DSChartInterface* bridge = getBridge()) {
        // The graph must be made current first: applyStyle is given only the style, and another
        // chart's graph may have been current until now.
        bridge->setCurrentGraph(getGraphHandle());
        bridge->applyStyle(*this);
    }
}

// Loads the engine's template for the type, subtype and colour into the graph and reads the result
// back, so the style's earlier look gives way to the template's. Use applyGraphTypeKeepingSettings
// where the settings must survive. Does nothing for KeepEngineGraph or without a bridge.
void RDChartStyle::applyGraphType()
{
    DSChartInterface* bridge = getBridge();
    if (!bridge || graphType == KeepEngineGraph)
        return;
    bridge->setCurrentGraph(getGraphHandle());
    bridge->loadTemplateForType(graphType, graphSubtype, graphColour);
    if (getHighlightingItemCount() > 0)
        bridge->saveSeriesColours(*this);
    // Saving writes the whole style into the graph: the template's settings
    // are kept only once the style holds them.
    readGraphLook(*bridge);
}

void RDChartStyle::applyGraphTypeKeepingSettings()
{
    // The settings kept are the made graph's, font sizes included.
    (void)getGraphHolder();
    // A temporary without owner or graph, so neither filling nor destroying it touches the engine.
    RDChartStyle chosen;
    chosen.copySettings(*this);
    applyGraphType();
    // Puts back everything the template's values replaced, the graph type included; the push that
    // follows then brings the graph, which still has the template's look, into line.
    copySettings(chosen);
    pushToEngine();
}

void RDChartStyle::readGraphLook(DSChartInterface& bridge)
{
    // The titles are the chart's own text, not part of a graph's look.
    CString titles[TitleCount];
    uint16_t byDefault[TitleCount] = {};
    for (int32_t n = 0; n < TitleCount; ++n) {
        titles[n] = m_titles[n];
        byDefault[n] = m_titleByDefault[n];
    }
    // Reads from the current graph and may overwrite any setting, so the caller makes the right
    // graph current beforehand, as applyGraphType does.
    bridge.readStyle(*this);
    for (int32_t n = 0; n < TitleCount; ++n) {
        m_titles[n] = titles[n];
        m_titleByDefault[n] = byDefault[n];
    }
}

// Sends just the data-point setting and its number format, without applying the whole style as
// pushToEngine does.
void RDChartStyle::pushDataPointSetting()
{
    if (DSChartInterface* bridge = getBridge()) {
        bridge->setCurrentGraph(getGraphHandle());
        bridge->applyDataPointSetting(dataPoint, dataValueNumberFormat);
    }
}
