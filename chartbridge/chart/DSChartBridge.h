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

struct ChartFillRecord;
class CSDoc;
class CSMemFile;
class CSPort;
class CString;
class TLVDescriptor;
class RDChartStyle;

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

    // Loads nothing: engineAvailable loads the engine when first asked.
    [[nodiscard]] uint32_t init() override;
    // Loads the engine; without it, reports "Chart Error" to the error chain
    // and to the host, and leaves the bridge without an engine.
    void initEngine();

    // A new graph with a 20 by 20 data sheet, made the current one; 0 without an engine.
    ChartWord newGraph();
    ChartWord cloneGraph(ChartWord graph) override;
    // The report model's drawing (ChartDrawing.cpp): the attached chart's
    // data pushed; the port's rectangle drawn; the data axis title placed.
    bool drawChart() override;
    void paintChart(CSPort& port, const RECT& rectangle) override;
    void fixAxisTitleLocation(CSPort& port, const RECT& rectangle, RDChartStyle& style) override;
    bool tooltipAt(CSPort& port, POINT point, const RECT& rectangle, CString& text) override;
    bool drillDownAt(CSPort& port, POINT point, const RECT& rectangle, int32_t& group, int32_t& series) override;
    // Attaches the key, pushes its data and lays out as the flags ask: 4 the
    // data axis title, 1 the legend attribute, 0x1000 the default elements,
    // 8 the engine's placement of titles and legend. Flags 0 do nothing.
    void layoutChart(IChartKey* key, int32_t width, int32_t height, uint32_t flags) override;
    // The report model's graph streams and images (ChartGraphFiles.cpp).
    bool saveGraphStream(RDReportDocument* document, uint32_t objectNumber, const uint8_t* initialVector) override;
    bool loadGraphStream(RDReportDocument* document, uint32_t objectNumber, int32_t currentForm, uint16_t enciphered,
        const uint8_t* initialVector) override;
    bool readGraphStreamBytes(RDReportDocument* document, uint32_t objectNumber, uint16_t enciphered,
        const uint8_t* initialVector, std::vector<uint8_t>& bytes) override;
    bool saveGraphStreamBytes(RDReportDocument* document, uint32_t objectNumber, const uint8_t* initialVector,
        const std::vector<uint8_t>& bytes) override;
    bool loadGraphBytes(const uint8_t* bytes, uint32_t size) override;
    bool saveGraphToMemory(std::vector<uint8_t>& bytes) override;
    bool loadGraphFromMemory(const uint8_t* bytes, uint32_t size) override;
    // applyGraphType with the family, code and colour mode.
    bool loadTemplateForType(uint32_t type, uint32_t subtype, uint32_t colour) override;

    // The report model's operations on the current graph
    // (ChartReportStyleTransfer.cpp); without an engine they do nothing.
    void setCurrentGraph(ChartGraphHandle graph) override;
    ChartGraphHandle allocateGraph() override;
    void releaseGraph(ChartGraphHandle graph) override;
    void applyStyle(RDChartStyle& style) override;
    void readStyle(RDChartStyle& style) override;
    CString getSubTitle() override;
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
    // After OK the attached chart's style reads that graph back.
    HRESULT showChartDialog(int16_t kind, HWND parent, ChartWord* graph, int32_t* result) override;
    // Loads the dialog module and sets its help file; 1 when loaded.
    int16_t loadChartDialogs();
    // The graph read back into the attached key's style, when it is the
    // report model's: after a dialog ended with OK.
    void readAttachedStyle();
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

    // Data feeding (ChartDataFeeding.cpp).
    static constexpr COLORREF NoColour = 0xFF000000;
    // The highest row or group index the engine addresses.
    static constexpr int32_t HighestIndex = 65535;
    static constexpr int16_t DataObject = 8;
    static constexpr int16_t SliceObject = 341;
    static constexpr int16_t SliceDetachAttribute = chartengine::attr::SliceDetach;
    // The most rows and groups pushed (numeric-axis charts half of it); one
    // value for the process.
    static int32_t& processPointLimit();
    // The report model's style behind a key's style face, or none.
    static RDChartStyle* reportStyleOf(IChartStyle* style);
    // 1 when it pushed; 0 without a value grid, key, graph or engine.
    int16_t pushData();
    void clampDataRange(int32_t& firstRow, int32_t& firstGroup, int32_t& lastRow, int32_t& lastGroup,
        bool numericAxis);
    void setDataSize(int32_t rows, int32_t groups);
    // The titles with the key's subtitle, then the title attributes; a
    // style that is not the report model's gives empty texts.
    void pushTitles(const RDChartStyle* style);
    // The titles with the style's own subtitle (older reports).
    void applyTitles(const RDChartStyle& style);
    void pushSeriesLabels(const RDChartStyle* style, int32_t firstRow, int32_t lastRow);
    void pushGroupLabels(const RDChartStyle* style, int32_t firstGroup, int32_t lastGroup);
    void pushNumericAxisGroupLabels(const RDChartStyle* style, const std::vector<int32_t>& groups);
    void pushValues(int32_t firstRow, int32_t firstGroup, int32_t lastRow, int32_t lastGroup);
    void pushTwoRows(int32_t firstRow, int32_t firstGroup, int32_t lastRow, int32_t lastGroup);
    // The grid columns a numeric-axis chart pushes: a heading holding no
    // value drops its column.
    std::vector<int32_t> pushedNumericGroups(int32_t firstGroup, int32_t lastGroup);
    void pushXYValues(int32_t firstRow, int32_t lastRow, const std::vector<int32_t>& groups);
    // Exactly one index is -1.
    void setSeriesOrGroupColour(int32_t series, int32_t group, COLORREF colour);
    // 1 detaches the smallest slice, 2 the largest.
    void detachSlice(uint32_t setting);

    // Templates, chart streams and memory images (ChartGraphFiles.cpp).
    static constexpr int16_t PaletteSize = 17;
    static constexpr uint16_t OlderChartRecordTag = 4156;
    static constexpr const char16_t* ChartStreamPrefix = u"CHART";
    // The template a family starts from (colour mode 1: black and white).
    static const char16_t* templateName(int32_t family, int32_t colourMode);
    static COLORREF defaultPaletteColour(int32_t index);
    // 0, or 14596 on any failure.
    uint32_t loadGraphFromBuffer(const uint8_t* bytes, uint32_t length);
    // The caller frees the RAM file (FreeRamFile) once done with the bytes.
    uint32_t saveGraphToRamFile(ChartWord& ramFile, const uint8_t*& bytes, uint32_t& length);
    // 1 when the template resource was found and loaded.
    int16_t loadTemplate(const char16_t* name);
    void applyGraphType(int32_t family, int32_t code, int32_t colourMode);
    void applyDefaultPalette();
    // The date number format record of new numeric-axis and family-13 charts.
    static std::vector<uint8_t> dateFormatRecord();
    void capturePalette(RDChartStyle& style);
    // The graph as the stream "CHART <number>l": zlib with the cipher on.
    int16_t writeChartStream(CSDoc& document, uint32_t number, const uint8_t* initialVector);
    // A graph file's bytes as that stream; 1 when written.
    int16_t writeGraphBytes(CSDoc& document, uint32_t number, const uint8_t* initialVector, const uint8_t* bytes,
        uint32_t length);
    // 1 when read; older reports (current form false) hold the stream imploded.
    int16_t readChartStream(CSDoc& document, uint32_t number, bool currentForm, bool enciphered,
        const uint8_t* initialVector);
    // The stream's graph file into `inflated`, without the engine; 1 when read.
    int16_t inflateChartStream(CSDoc& document, uint32_t number, bool currentForm, bool enciphered,
        const uint8_t* initialVector, CSMemFile& inflated);
    // A stream's graph file into the current graph, its reset words cleared; 1 when loaded.
    int16_t loadStreamGraph(const uint8_t* bytes, uint32_t length);
    uint32_t copyGraphToMemory(std::vector<uint8_t>& image);
    uint32_t loadGraphFromMemoryImage(const uint8_t* image, uint32_t length);
    // The imploded record 4156 of an older report's tagged record file.
    uint32_t loadOlderChartRecord(uint32_t length, TLVDescriptor& reader, RDReportDefinition* definition);

    // Elements, selection and dragging (ChartSelection.cpp).
    static constexpr UINT ChartTooltipString = 17072;
    static constexpr uint16_t MoveCursorResource = 30987;
    // The system's sizing cursors a handle under the mouse shows.
    static constexpr uint16_t SizeNwSeCursor = 32642;
    static constexpr uint16_t SizeNeSwCursor = 32643;
    static constexpr uint16_t SizeWeCursor = 32644;
    static constexpr uint16_t SizeNsCursor = 32645;
    // Points this close to where a drag began (in both directions) do not move it.
    static constexpr int32_t DragThreshold = 4;
    static bool isPlaceable(int16_t object);
    bool isMovable(int16_t object);
    // The element under a device point, (1, -3, -3) for none.
    ChartElement hitElement(int32_t x, int32_t y);
    // The selected item whose handle lies under a device point, and the
    // handle's index; none when no handle is there.
    const chartengine::SelectionItem* handleAt(int32_t x, int32_t y, int16_t& handle);
    // A data element's series and group as the grid's row and column.
    ChartElement mapElementToGrid(const ChartElement& element);
    // 1 with the summary name of the element's series.
    int16_t getElementSummaryName(int16_t object, int16_t series, int16_t group, CString& name);
    // The grid cell a page's click hits, when the key drills down there:
    // its row as the group, its column as the series.
    int16_t hitDrillDown(CSPort& port, POINT point, const RECT& rectangle, int32_t& group, int32_t& series);
    std::vector<const chartengine::SelectionItem*> selectedItems() const;
    const std::vector<RECT>& dragRects() const { return m_dragRects; }
    bool dragTracking() const { return m_dragTracking != 0; }
    bool dragMoved() const { return m_dragMoved != 0; }

    // The fills of an element (ChartElementFormats.cpp).
    std::vector<ChartFillRecord> readFills(const ChartElement& element);
    // Switches every fill off, then writes the records in order.
    void writeFills(const ChartElement& element, const std::vector<ChartFillRecord>& fills);

    // Drawing and layout (ChartDrawing.cpp).
    static constexpr UINT TooManyPointsString = 46656;
    static std::u16string tooManyPointsMessage(int32_t pointLimit, int32_t truncatedPoints);
    void layoutOnce(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, bool recalculateLegend);
    // Through a draw environment of its own; 0 when none could be had.
    int16_t drawChartClipped(HDC dc, const RECT& rectangle);
    void fixLegendAttribute();
    void fixDataAxisTitle(const RECT& rectangle, const CString& dataTitle);
    void drawTooManyPointsBox(HDC dc, const RECT& rectangle);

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

    // Style transfer (ChartStyleTransfer.cpp): the report model's chart
    // style written into the current graph, and read back from it after an
    // engine dialog or a template changed the graph.
    void applyChartStyle(const RDChartStyle& style);
    void readChartStyle(RDChartStyle& style);
    void setObjectFont(int16_t object, const LOGFONTW& font);
    // False, `font` untouched, when the engine cannot give the size.
    bool getObjectFont(int16_t object, LOGFONTW& font);
    void applyStyleFonts(const RDChartStyle& style);
    void readStyleFonts(RDChartStyle& style);
    bool formatSample(int32_t index, char16_t* buffer, int32_t units);
    void setMarkerSize(int16_t size) override;
    int16_t getMarkerSize();
    void setMarkerShape(int16_t shape) override;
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
    // Loads the engine module on the first call; false when it cannot be.
    bool engineAvailable();
    int32_t pointLimit() const { return m_pointLimit; }
    int32_t truncatedPoints() const { return m_truncatedPoints; }
    const ChartElement& dragElement() const { return m_dragElement; }
    ChartWord drawEnvironment() const { return m_drawEnvironment; }

private:
    bool threeDChartOrPie(bool& threeD, bool& pieOrFunnel);
    void writeDataLabels(int32_t dataPoint, int32_t format);
    void readDataLabels(RDChartStyle& style);
    void writeGridlines(const RDChartStyle& style);
    void readGridlines(RDChartStyle& style);
    void writeScales(const RDChartStyle& style);
    void readScales(RDChartStyle& style);
    void writeDivisions(const RDChartStyle& style);
    void readDivisions(RDChartStyle& style);
    void readTitles(RDChartStyle& style);
    void setLayoutRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void drawDragOutlines(HDC dc);
    void setTitleTexts(const RDChartStyle* style, const CString& subtitle);
    CString seriesSummaryName(int32_t row);
    COLORREF labelColour(const RDChartStyle* style, int32_t index, int32_t kind);
    bool cellValue(int32_t row, int32_t group, double& value);
    bool columnHeading(int32_t column, bool& present, VARIANT& value);

    ULONG m_references = 0;
    IChartKey* m_key = nullptr;
    IDSValueGrid* m_valueGrid = nullptr;
    int16_t m_engineAvailable = 0;
    int16_t m_engineTried = 0;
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
