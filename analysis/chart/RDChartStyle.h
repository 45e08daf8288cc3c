#pragma once
// How a chart looks: its family and subtype, the six titles with their
// by-default flags, ten fonts, legend, axis, size, colour and data-point
// settings, the legend aliases, the highlighting items and the series
// colours saved before highlighting. The style owns one engine graph
// through a holder shared with its copies; the graph's bytes are stored
// beside the report definition under the style's object number, which
// changes at every store, copy and adoption.
//
// A style read from a report keeps its stored graph's bytes and makes the
// graph (loading the chart engine) only when something asks for it: its
// handle or holder, a copy, the snapshot form, or a store after a change.
// Stored before that and unchanged, it writes the record and the graph
// back as they were read, under the number they were read with.
//
// Record 289 (version 0x700, four-byte length) holds 100 fields, then an
// empty curve tail (count -1) and the transparent background flag (short);
// a record may end early before several of them (older files), the rest
// keeping the defaults. The snapshot form (writeToArchive) serves the clipboard, the
// designer's snapshots and the chart instances.
//
// Holders (chart definitions, chart instances) count with addReference and
// release; the last release destroys the style. The IChartStyle count never
// does.
#include "foundation/object/CSObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"
#include "report/datasources/DSChartKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CSArchive;
class CSRecordArchive;
class ChartGraphHolder;
class RDChartDefinition;
class DSChartInterface;
class ChartHighlightingItemList;
class HighlightingItemList;
class RDChartLegendAlias;
class RDReportDefinition;
class RDReportDocument;
class RDValueGridDefinitionBase;

class RDChartStyle : public CSObject, public IChartStyle {
    DECLARE_DYNAMIC(RDChartStyle)
public:
    static constexpr uint16_t RecordTag = 289;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t StopTag = 181;
    // "Percentage of", the start of the automatic titles of percentage charts.
    static constexpr uint32_t PercentagePrefixString = 22298;
    // The chart families' names are 22180 + family.
    static constexpr uint32_t FamilyNameBaseString = 22180;
    static constexpr uint32_t NoFamily = 100;
    static constexpr uint32_t KeepEngineGraph = 50;
    static constexpr uint32_t NoSubtype = 1000;
    static constexpr int32_t SeriesColourCount = 17;
    // Record counts read are outside input: bounded before anything is made.
    static constexpr uint32_t MostLegendAliases = 65535;
    static constexpr uint32_t MostHighlightingItems = 65535;
    static constexpr uint32_t MostSavedColours = 1024;
    static constexpr uint32_t MostLegacyEntries = 65535;
    static constexpr uint32_t MostGraphBytes = 64u * 1024u * 1024u;

    enum Font {
        TitleFont, SubTitleFont, FootnoteFont, GroupTitleFont, DataTitleFont, SeriesTitleFont, LegendFont,
        GroupLabelFont, DataLabelFont, SeriesLabelFont, FontCount
    };
    enum Title { TitleText, SubTitleText, FootnoteText, GroupsTitleText, DataTitleText, SeriesTitleText, TitleCount };

    // The defaults, a new object number of the report's document, a new
    // engine graph and the default fonts.
    explicit RDChartStyle(RDReportDefinition* reportDefinition);
    // The defaults without a report: no object number and no graph until
    // setOwner and createGraph.
    RDChartStyle();
    // An empty style, then copyFrom(other).
    explicit RDChartStyle(const RDChartStyle& other);
    RDChartStyle& operator=(const RDChartStyle&) = delete;
    ~RDChartStyle() override;

    // ---- IChartStyle ----
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_comReferenceCount; }
    ULONG Release() override { return m_comReferenceCount ? --m_comReferenceCount : 0; }
    HRESULT getGraphType(uint32_t* type) override;
    HRESULT setGraphType(uint32_t type) override;
    HRESULT getGraphSubtype(uint32_t* subtype) override;
    HRESULT setGraphSubtype(uint32_t subtype) override;
    HRESULT getGraphHandle(ChartGraphHandle* graph) override;
    HRESULT getLegendAlias(const char16_t* legendText, IChartLegendAlias** alias) override;

    // ---- ownership ----
    void setOwner(RDReportDefinition* reportDefinition);
    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    RDReportDocument* getDocument() const { return m_document; }
    // The document's chart bridge; none without a document.
    DSChartInterface* getBridge() const;
    // A new engine graph in a new holder; 14596 without a report or bridge.
    [[nodiscard]] uint32_t createGraph();
    // A copy of the held graph in a new holder; nothing without a bridge.
    void cloneGraph();
    void setGraphHolder(ChartGraphHolder* holder);
    // Both make a read style's graph first.
    ChartGraphHolder* getGraphHolder() const;
    ChartGraphHandle getGraphHandle() const;
    // A read style whose graph is not made yet.
    bool isGraphPending() const { return m_graphPending; }
    // The chart whose key lays the graph out once it is made (its
    // pendingLayout flags); none forgets it.
    void deferLayout(IChartKey* key, int32_t width, int32_t height)
    {
        m_layoutKey = key;
        m_layoutWidth = width;
        m_layoutHeight = height;
    }
    uint16_t getReferenceCount() const { return m_referenceCount; }
    void addReference() { ++m_referenceCount; }
    // Destroys the style at 0.
    void release();
    uint32_t getObjectNumber() const { return m_objectNumber; }
    // The number an old file stored the graph under.
    void setObjectNumber(uint32_t number) { m_objectNumber = number; }
    uint32_t getComReferenceCount() const { return m_comReferenceCount; }

    // ---- titles and fonts ----
    const CString& getTitle(Title which) const { return m_titles[which]; }
    uint16_t isTitleByDefault(Title which) const { return m_titleByDefault[which]; }
    void setTitleByDefault(Title which, uint16_t flag) { m_titleByDefault[which] = flag; }
    void setTitle(const CString& text) { m_titles[TitleText] = text; }
    void setSubTitle(const CString& text) { m_titles[SubTitleText] = text; }
    void setFootnote(const CString& text) { m_titles[FootnoteText] = text; }
    void setGroupsTitle(const CString& text) { m_titles[GroupsTitleText] = text; }
    void setDataTitle(const CString& text) { m_titles[DataTitleText] = text; }
    void setSeriesTitle(const CString& text) { m_titles[SeriesTitleText] = text; }
    // The slot's automatic text, worked out from what `definition` charts
    // (its kind, conditions and summaries) and stored; the by-default flag
    // is the caller's (RDChartStyleDefaultTitles.cpp).
    void setDefaultTitle(RDChartDefinition& definition);
    void setDefaultSubTitle(RDChartDefinition& definition);
    void setDefaultFootnote(RDChartDefinition& definition);
    void setDefaultGroupsTitle(RDChartDefinition& definition);
    void setDefaultDataTitle(RDChartDefinition& definition);
    void setDefaultSeriesTitle(RDChartDefinition& definition);
    // The sizes are the graph's own: a read style makes its graph first.
    const LOGFONTW& getFont(Font which) const;
    void setFont(Font which, const LOGFONTW& font) { m_fonts[which] = font; }
    // The screen's vertical resolution the default font heights are worked
    // out for (a screen device context's LOGPIXELSY).
    static int32_t screenResolution();

    // ---- paired setters ----
    void setPieSize(uint32_t size);
    void setBarSizePercent(uint16_t percent);
    void setBarSize(uint32_t level);
    void setMarkerSizeValue(uint16_t value);
    void setMarkerSize(uint32_t level);
    void setGraphColour(uint32_t colour) { graphColour = colour; }
    void setSliceDetachment(uint32_t detachment) { sliceDetachment = detachment; }
    uint32_t getPieSize() const { return m_pieSize; }
    uint16_t getPieSizeWord() const { return m_pieSizeWord; }
    uint32_t getBarSize() const { return m_barSize; }
    uint16_t getBarSizePercent() const { return m_barSizePercent; }
    uint32_t getMarkerSize() const { return m_markerSize; }
    uint16_t getMarkerSizeValue() const { return m_markerSizeValue; }

    // ---- family tests ----
    bool isGraphTypeCode3or4() const { return graphType == 3 || graphType == 4; }
    bool isGraphTypeCode5or6() const { return graphType == 5 || graphType == 6; }
    bool isNotThreeDType() const { return !isGraphTypeCode5or6(); }
    bool isBarOrLineType() const { return graphType == 0 || graphType == 1; }
    bool isBubbleType() const { return graphType == 9; }
    bool isGaugeType() const { return graphType == 12; }
    bool isFunnelType() const { return graphType == 14; }
    bool hasGroupAndDataAxes() const;
    bool isMultiplePieType() const;
    bool isSinglePieType() const { return isGraphTypeCode3or4() && !isMultiplePieType(); }
    bool isUnknownBarOrLineType() const { return graphSubtype == NoSubtype && isBarOrLineType(); }
    bool isBarOrRiserType() const { return graphType == 0 || (graphType == 5 && graphSubtype != NoSubtype); }
    bool isThreeDOrUnknownBarLineType() const { return isGraphTypeCode5or6() || isUnknownBarOrLineType(); }

    // ---- the type rules (ChartTypeRules.cpp) ----
    // Whether the family and subtype suit G groups and S summaries, with
    // what they need; see the table in the source.
    bool checkSummaryCountForType(int32_t conditionCount, int32_t summaryCount, int32_t mode,
        int32_t& neededConditions, int32_t& neededSummaries, int32_t& axisFlag) const;
    // Moves the family and subtype to one that suits the data.
    void adjustTypeToData(int32_t conditionCount, int32_t& summaryCount);
    // Whether the data fits the type (the rules above); when it does not,
    // the 'On change of' and value counts it needs and whether one 'On
    // change of' field with several values is the alternative.
    bool checkDataForType(int32_t onChangeCount, int32_t valueCount, int32_t mode, int32_t& neededOnChange,
        int32_t& neededValues, int32_t& eitherOr) const
    {
        return checkSummaryCountForType(onChangeCount, valueCount, mode, neededOnChange, neededValues, eitherOr);
    }
    // A type that fits the data; the value count may be lowered.
    void chooseTypeForData(int32_t onChangeCount, int32_t& valueCount) { adjustTypeToData(onChangeCount, valueCount); }
    // The options the automatic mode sets for the current type: the type's
    // starting settings.
    void applyAutomaticOptions() { applyTypeDefaults(); }
    // The settings the chart expert starts a family with.
    void applyTypeDefaults();
    // The family and subtype of an old file's graph code; 14596 for a code
    // outside the table.
    [[nodiscard]] static uint32_t mapLegacyGraphType(int32_t code, uint32_t& type, uint32_t& subtype);

    // ---- legend aliases ----
    // The alias stored under the text, or none.
    RDChartLegendAlias* findLegendAlias(const CString& legendText) const;
    // Stores the alias under its legend text, replacing one stored there.
    void addLegendAlias(std::unique_ptr<RDChartLegendAlias> alias);
    size_t getLegendAliasCount() const { return m_legendAliases.size(); }

    // ---- highlighting ----
    ChartHighlightingItemList& getHighlightingItems() const { return *m_highlightingItems; }
    int32_t getHighlightingItemCount() const;
    // Copies of the list's items replace the held ones (the series colours
    // are saved first, once); none or an empty list drops them all.
    void setHighlightingItems(const HighlightingItemList* list);
    // Items that refer to no field take the value grid's first summary.
    void bindHighlightingItems(RDValueGridDefinitionBase* valueGrid);
    // Drops every item when one cannot be evaluated on the value grid.
    void validateHighlighting(RDValueGridDefinitionBase* valueGrid);
    const std::vector<uint32_t>& getSavedSeriesColours() const { return m_savedSeriesColours; }
    std::vector<uint32_t>& savedSeriesColours() { return m_savedSeriesColours; }

    // ---- copying ----
    void copyFrom(const RDChartStyle& other);
    void adoptSettings(const RDChartStyle& source);

    // ---- the engine ----
    void pushToEngine();
    // The family's template loaded into the graph; its look (fonts, legend,
    // markers, axes) becomes the style's, the titles stay the style's own.
    void applyGraphType();
    // As applyGraphType, then every setting the style held pushed back over
    // the template's look: the choices an editor made outlast the template.
    void applyGraphTypeKeepingSettings();
    void applySeriesLayout(RDValueGridDefinitionBase* valueGrid);
    void pushDataPointSetting();

    // ---- records (RDChartStyleRecord.cpp) ----
    // Record 289 and the graph stream; 14596 without a chart bridge. The
    // copy written has the "Percentage of" prefix of automatic titles cut;
    // the style keeps its texts. A graph that cannot be saved fails the store.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // A new style owned by the archive's report, with its graph, read from
    // record 289; none with the status on failure.
    [[nodiscard]] static uint32_t loadStyleRecord(CSRecordArchive& archive, RDChartStyle*& style);
    // The snapshot form (RDChartStyleSnapshot.cpp).
    [[nodiscard]] uint32_t writeToArchive(CSArchive& archive);
    [[nodiscard]] uint32_t readFromArchive(CSArchive& archive);

    // ---- plain settings ----
    uint16_t reserved72 = 0;
    // The chart expert sets the options for the type by itself ("Automatically
    // set chart options"); a new chart starts with it on.
    uint16_t autoOptions = 0;
    uint32_t graphType = NoFamily;
    uint32_t graphSubtype = NoSubtype;
    uint32_t pendingLayout = 0;
    uint16_t enableShowLegend = 1;
    uint32_t legendPosition = 0;
    uint16_t graphDirection = 1;
    uint32_t sliceDetachment = 0;
    uint32_t legendLayout = 0;
    uint32_t markerShape = 1;
    uint32_t groupAxisGridline = 0, seriesAxisGridline = 0, dataAxisGridline = 0, data2AxisGridline = 0;
    double minDataAxisValue = 0, maxDataAxisValue = 0, minData2AxisValue = 0, maxData2AxisValue = 0;
    double minSeriesAxisValue = 0, maxSeriesAxisValue = 0;
    uint32_t dataAxisNumberFormat = 0, data2AxisNumberFormat = 0, seriesAxisNumberFormat = 0;
    uint16_t autoRangeDataAxis = 1, autoRangeData2Axis = 1, autoRangeSeriesAxis = 1;
    uint16_t enableAutoScaleDataAxis = 0, enableAutoScaleData2Axis = 0, enableAutoScaleSeriesAxis = 0;
    uint32_t dataAxisDivisionMethod = 0, data2AxisDivisionMethod = 0, seriesAxisDivisionMethod = 0;
    uint32_t dataAxisDivisionNumber = 1, data2AxisDivisionNumber = 1, seriesAxisDivisionNumber = 1;
    uint32_t graphColour = 0;
    uint32_t dataPoint = 0;
    uint32_t dataValueNumberFormat = 0;
    uint32_t viewingAngle = 1;
    // A graph-wide engine option the chart bridge writes into the graph with
    // the style and reads back from it (the engine's attribute 563).
    uint16_t engineOptionWord = 0;
    uint16_t engineStateWord = 0;
    // Each printing of a group's chart is titled "For " and the group's
    // name; kept in the by-default word after the footnote's, which older
    // files write 0.
    uint16_t appendGroupName = 0;
    uint16_t transparentBackground = 0;
    // The data points show labels (any data-point setting but none).
    bool showsDataLabels() const { return dataPoint != 0; }

private:
    void setDefaultFonts();
    // A new object number from the document's counter (none without one).
    void takeObjectNumber();
    // The settings copyFrom takes, without the holder, the items and the aliases.
    void copySettings(const RDChartStyle& other);
    // The record reader's body after the header of 289 (RDChartStyleRecord.cpp).
    [[nodiscard]] uint32_t readRecordBody(CSRecordArchive& archive, uint32_t length);
    // At the record's end: the settings the stream's graph holds replace
    // the record's, so the style shows the graph that draws.
    void readLoadedGraph();
    // The graph read back into the style, all but the titles and their
    // by-default flags.
    void readGraphLook(DSChartInterface& bridge);
    // The snapshot form, with the graph's bytes or an empty graph.
    [[nodiscard]] uint32_t writeSnapshot(CSArchive& archive, bool withGraph);
    // (RDChartStyleKeptGraph.cpp) The stored graph's bytes kept after field
    // 53, the graph made from them on first need, and the settings' image
    // that tells whether the style changed since it was read.
    [[nodiscard]] uint32_t keepGraphStream(CSRecordArchive& archive);
    void makeKeptGraph();
    void readFontsKeepingRecord(DSChartInterface& bridge);
    std::vector<uint8_t> settingsImage();
    bool isUnchangedSinceRead();

    uint32_t m_comReferenceCount = 0;
    RDReportDefinition* m_reportDefinition = nullptr;
    RDReportDocument* m_document = nullptr;
    ChartGraphHolder* m_graphHolder = nullptr;
    uint32_t m_objectNumber = 0;
    uint16_t m_referenceCount = 0;
    std::map<CString, std::unique_ptr<RDChartLegendAlias>> m_legendAliases;
    CString m_titles[TitleCount];
    uint16_t m_titleByDefault[TitleCount] = {1, 1, 1, 1, 1, 1};
    LOGFONTW m_fonts[FontCount] = {};
    uint32_t m_barSize = 3;
    uint32_t m_pieSize = 16;
    uint32_t m_markerSize = 2;
    std::unique_ptr<ChartHighlightingItemList> m_highlightingItems;
    uint16_t m_pieSizeWord = 16;
    uint16_t m_barSizePercent = 81;
    uint16_t m_markerSizeValue = 750;
    std::vector<uint32_t> m_savedSeriesColours;
    bool m_graphPending = false;
    bool m_keptGraphRead = false;
    std::vector<uint8_t> m_keptGraph;
    std::vector<uint8_t> m_settingsAsRead;
    // How far the record went past the graph: 1 the later faces, character
    // sets and pitches, 2 also the weights and styles (they override the
    // graph's fonts).
    int32_t m_recordFontParts = 0;
    IChartKey* m_layoutKey = nullptr;
    int32_t m_layoutWidth = 0;
    int32_t m_layoutHeight = 0;
};
