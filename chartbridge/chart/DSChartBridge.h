#pragma once
// The one object through which the report engine drives the chart engine:
// one per report document, made on first request (DSChartInterface::create,
// installed by InstallChartBridge) and shared by every chart of the
// document. A caller attaches a chart (setChartKey) or sets a graph, then
// asks for an operation on it. The bridge keeps no chart of its own between
// calls: graphs belong to their chart styles; the bridge owns only the draw
// environment and the selection list that all charts of the document share.
// Every engine call goes through the exported forwarders; a 16-bit engine
// result of 0 or 2 counts as failure. Methods return S_OK even when the
// engine failed; the effects are then simply absent.
#include "chartbridge/chart/ChartInterfaces.h"
#include "report/datasources/DSChartInterface.h"

#include <string>
#include <vector>

class ChartBridgeStyle;

// One row of the type table: the report model's graph family and code, and
// the engine's major type, minor type and variant.
struct ChartTypeRow {
    int16_t family;
    int16_t code;
    int16_t major;
    int16_t minor;
    int16_t variant;
};
constexpr int32_t ChartTypeRowCount = 45;
extern const ChartTypeRow ChartTypeTable[ChartTypeRowCount];

// A chart element: object id, series index, group index (-3: none).
struct ChartElement {
    int16_t object = 1;
    int16_t series = chartengine::NoIndex;
    int16_t group = chartengine::NoIndex;
};

class DSChartBridge : public DSChartInterface, public IChartInterface {
public:
    explicit DSChartBridge(RDReportDefinition* definition);
    ~DSChartBridge() override;

    // Runs initEngine; the bridge is kept whether or not the engine loaded.
    [[nodiscard]] uint32_t init() override;
    // Loads the engine; without it, reports "Chart Error" to the error chain
    // and to the host, and leaves the bridge without an engine.
    void initEngine();

    // A new graph with a 20 by 20 data sheet, made the current one; 0 without an engine.
    ChartWord newGraph();
    ChartWord cloneGraph(ChartWord graph) override;
    // Drawing from the report model is not joined to the engine yet.
    using DSChartInterface::drawChart;

    // The report model's operations on the current graph
    // (ChartReportStyleTransfer.cpp); without an engine they do nothing.
    void setCurrentGraph(ChartGraphHandle graph) override;
    ChartGraphHandle allocateGraph() override;
    void releaseGraph(ChartGraphHandle graph) override;
    void applyStyle(RDChartStyle& style) override;
    void readFontsIntoStyle(RDChartStyle& style) override;
    void applyLegendFont(RDChartStyle& style) override;
    void pushFontsAndTitles(RDChartStyle& style) override;
    void setLegendShown(bool shown) override;
    bool readGraphType(uint32_t& family, uint32_t& code) override;
    void applyDataPointSetting(uint32_t dataPoint, uint32_t format) override;
    // The colours of series 0 to 16, replacing the style's saved ones.
    void saveSeriesColours(RDChartStyle& style) override;

    // IUnknown: Release never deletes the bridge (the document does).
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IChartInterface.
    HRESULT getGraph(ChartWord* graph) override;
    HRESULT setGraph(ChartWord graph) override;
    HRESULT isEngineAvailable(int16_t* available, int32_t* reserved) override;
    HRESULT setChartKey(IChartKey* key) override;
    HRESULT pushChartData() override;
    HRESULT drawChart(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    HRESULT layoutOnce(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    HRESULT hitTest(int32_t x, int32_t y, int16_t* object, int16_t* series, int16_t* group) override;
    HRESULT selectElement(int16_t* object, int16_t* series, int16_t* group) override;
    HRESULT addElementToSelection(int16_t* object, int16_t* series, int16_t* group) override;
    HRESULT drawSelection() override;
    HRESULT clearSelection() override;
    HRESULT getTooltipText(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y,
        BSTR* text, int16_t* found) override;
    HRESULT cloneGraph(ChartWord graph, ChartWord* clone) override;
    HRESULT reserved15() override;
    HRESULT isUnstackedType(int16_t* unstacked) override;
    // Runs one of the chart engine's dialogs (kinds 0 to 8) on the graph the
    // pointer holds; the bridge keeps whatever graph the pointer holds after.
    HRESULT showChartDialog(int16_t kind, HWND parent, ChartWord* graph, int32_t* result) override;
    // Loads the dialog module and sets its help file; 1 when loaded.
    int16_t loadChartDialogs();
    HRESULT freeGraph(ChartWord graph) override;
    HRESULT beginDrag(int32_t x, int32_t y, int16_t* started) override;
    HRESULT drawDragFeedback(HDC dc, int32_t x, int32_t y, int16_t* moved) override;
    HRESULT endDrag() override;
    HRESULT setColourBy(int32_t mode) override;
    HRESULT trackDrag(HDC dc, int32_t x, int32_t y) override;
    HRESULT setPort(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    HRESULT layoutWithDefaults(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    HRESULT getElementLabel(int16_t object, int16_t series, int16_t group, BSTR* label) override;
    HRESULT selectDataRange(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* firstSeries,
        int32_t* firstGroup, int32_t* lastSeries, int32_t* lastGroup, int32_t* result) override;
    HRESULT getCursor(int32_t x, int32_t y, void** cursor) override;
    HRESULT getElementColour(int16_t object, int16_t series, int16_t group, COLORREF* colour) override;
    HRESULT getElementFormats(int16_t object, int16_t series, int16_t group, SAFEARRAY** formats) override;
    HRESULT setElementFormats(int16_t object, int16_t series, int16_t group, SAFEARRAY** formats) override;
    HRESULT drawShifted(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t groupOffset) override;
    HRESULT cloneWithoutSelection(ChartWord* clone) override;
    HRESULT getGroupCount(int32_t* count) override;
    HRESULT reserved35(int32_t word) override;

    // Graph types and element colours.
    // 1 when the type was set or the family is 50 (no type), 0 when no row fits.
    int16_t setGraphType(int32_t family, int32_t code);
    // The graph's type as family and code ((50, 1000) when unreadable);
    // the result is whether attribute 585 could be read.
    bool readGraphType(int32_t& family, int32_t& code);
    static int32_t lookupTypeRow(int32_t family, int32_t code);
    int32_t typeRowOfGraph(int16_t major, int16_t minor);
    bool isAxisChart();
    bool isThreeDChart();
    bool isPieChart();
    bool isFunnelChart();
    bool isBubbleChart();
    bool isXYScatterChart();
    bool isBarLikeChart();
    bool hasSecondDataAxis();
    bool isTextObject(int16_t object, int16_t series, int16_t group);
    void setElementColour(const ChartElement& element, COLORREF colour);
    // 0 when the engine cannot give it.
    COLORREF elementColour(const ChartElement& element);

    // Style transfer.
    void applyChartStyle(ChartBridgeStyle& style);
    void readChartStyle(ChartBridgeStyle& style);
    void setObjectFont(int16_t object, const LOGFONTW& font);
    // False, `font` untouched, when the engine cannot give the size.
    bool getObjectFont(int16_t object, LOGFONTW& font);
    void applyStyleFonts(const ChartBridgeStyle& style);
    void readStyleFonts(ChartBridgeStyle& style);
    bool formatSample(int32_t index, char16_t* buffer, int32_t units);
    void setMarkerSize(int16_t size);
    int16_t getMarkerSize();
    void setMarkerShape(int16_t shape);
    int16_t getMarkerShape();
    void setShowLegendAttribute(int32_t value);
    int16_t getAttribute873();
    void setColourByGroupAttribute();
    std::u16string getGraphSubTitleText();
    // The engine number format record of a format index (false for 8,
    // custom, and for indexes outside 0 to 12), and the index of a record.
    bool numberFormatRecord(int32_t index, uint8_t* record);
    int32_t numberFormatIndex(const uint8_t* record);

    // Engine attributes of the current graph; false when the engine refused.
    bool getGraphAttribute(int16_t code, void* record);
    bool setGraphAttribute(int16_t code, const void* record);
    bool getElementAttribute(const ChartElement& element, int16_t code, void* record);
    bool setElementAttribute(const ChartElement& element, int16_t code, const void* record);
    int16_t graphWord(int16_t code, int16_t fallback = 0);
    void setGraphWord(int16_t code, int16_t value);

    // Fields the callers and tests read.
    IChartKey* key() const { return m_key; }
    IDSValueGrid* valueGrid() const { return m_valueGrid; }
    ChartWord graph() const { return m_graph; }
    bool engineAvailable() const { return m_engineAvailable != 0; }
    int32_t pointLimit() const { return m_pointLimit; }
    int32_t truncatedPoints() const { return m_truncatedPoints; }
    const ChartElement& dragElement() const { return m_dragElement; }
    ChartWord drawEnvironment() const { return m_drawEnvironment; }

private:
    bool threeDChartOrPie(bool& threeD, bool& pieOrFunnel);
    void writeDataLabels(int32_t dataPoint, int32_t format);
    void readDataLabels(ChartBridgeStyle& style);
    void writeGridlines(const ChartBridgeStyle& style);
    void readGridlines(ChartBridgeStyle& style);
    void writeScales(const ChartBridgeStyle& style);
    void readScales(ChartBridgeStyle& style);
    void writeDivisions(const ChartBridgeStyle& style);
    void readDivisions(ChartBridgeStyle& style);
    void readTitles(ChartBridgeStyle& style);
    void setLayoutRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    ULONG m_references = 0;
    IChartKey* m_key = nullptr;
    IDSValueGrid* m_valueGrid = nullptr;
    int16_t m_engineAvailable = 0;
    int16_t m_dialogsLoaded = 0;
    ChartWord m_graph = 0;
    ChartWord m_selection = 0;
    ChartWord m_drawEnvironment = 0;
    int32_t m_truncatedPoints = 0;
    int32_t m_pointLimit = 32000;
    POINT m_dragOrigin{0, 0};
    int16_t m_dragTracking = 0;
    RECT m_dragStartRect{0, 0, 0, 0};
    int16_t m_moveTop = 0, m_moveRight = 0, m_moveBottom = 0, m_moveLeft = 0;
    int16_t m_dragMoved = 0;
    std::vector<RECT> m_dragRects;
    ChartElement m_dragElement;
};

// Installs the bridge as the documents' chart interface and its modules'
// unloading in the engine's shut-down.
void InstallChartBridge();
