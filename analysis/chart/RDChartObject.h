#pragma once
// The report object that places a chart in a section: an analysis object
// whose definition is a chart definition. It is also a chart key: the chart
// bridge asks it, through IChartKey, for the style, the value grid, the
// data's dimensions and the size while it draws. In the design view there
// are no report data, so it answers from a sample grid of fixed values
// ("BC" ... "WA" by "2000" ... "2002"). The report definition lists every
// chart object; the object joins the list when it is made or read and
// leaves it when it goes. The key's count never governs the object's life.
//
// Record 180 (version 0x700, two-byte length) holds the analysis object's
// record 179 and the natural size; the placement records follow, then the
// definition's records (296 ... 297) and the empty 181.
#include "analysis/object/RDAnalysisObject.h"
#include "report/datasources/DSChartKeys.h"

#include <cstdint>
#include <memory>

class RDChartDefinition;
class RDChartSampleGrid;
class RDChartStyle;

class RDChartObject : public RDAnalysisObject {
    DECLARE_SERIAL(RDChartObject)
public:
    static constexpr uint16_t RecordTag = 180;
    static constexpr uint16_t EndRecordTag = 181;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t LegacyVersion = 0x500;
    static constexpr uint16_t TypeCode = 4;
    static constexpr uint16_t DescriptionTag = 40;
    static constexpr uint16_t DescriptionVersion = 0x550;
    // "Chart", the text of a chart without a format formula text.
    static constexpr uint32_t DescriptiveTextString = 17072;
    // Sample row labels are 20480 + row, column labels 20546 + column.
    static constexpr uint32_t SampleRowLabelBase = 20480;
    static constexpr uint32_t SampleColumnLabelBase = 20546;
    static constexpr int32_t SampleColumnCount = 3;
    static constexpr int32_t DefaultNaturalSize = 1440;

    // For the readers: no definition, no sample grid.
    RDChartObject();
    // Placed in `section`, holding `definition`; builds the sample grid,
    // takes a generated name and joins the report's chart list.
    RDChartObject(RDSection* section, RDChartDefinition* definition);
    // Leaves the report's chart list.
    ~RDChartObject() override;

    RDChartDefinition* getChartDefinition() const;
    // The definition's style; none without a definition.
    RDChartStyle* getStyle() const;
    IChartKey* getKey() { return &m_key; }
    uint32_t getKeyReferenceCount() const { return m_keyReferenceCount; }
    RDChartSampleGrid* getSampleGrid() const { return m_sampleGrid.get(); }
    SIZE getStoredNaturalSize() const { return m_naturalSize; }

    // ---- kind ----
    bool isChartObject() const override { return true; }
    // Reading records feeds the chart.
    bool isDataDependent() const override { return true; }
    uint16_t getObjectTypeCode() const override { return TypeCode; }
    uint16_t getRecordTag() const override { return RecordTag; }
    // The coclass GraphObject.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a chart object's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDChartObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    bool getNaturalSize(SIZE& size) const override;
    void setNaturalSize(const SIZE& size) override { m_naturalSize = size; }
    // The format formula's text, else "Chart".
    CString getDescriptiveText() const;
    void refreshDefaultTexts() override;
    // The style's settings and the series layout of the value grid given to
    // the chart engine, after the definition or its data changed.
    void applyChartSettings();
    // The context's formatted chart; 14594 when it makes none.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;
    // A numeric-axis chart lays itself out its own way.
    bool hasSpecialLayout() const override;

    // ---- records ----
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // The definition's records and the empty 181.
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    // Reads record 180 (its header read by the caller), the placement, the
    // definition and record 181.
    [[nodiscard]] uint32_t loadFromRecords(CSRecordArchive& archive, RDSection* section);
    [[nodiscard]] static uint32_t createFromRecords(CSRecordArchive& archive, RDSection* section,
        RDReportObject*& object);
    // The version-0x500 form (reading only).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // After a version-0x500 report is read: a chart in a page area moves
    // into the report area, the definition resolves its references and
    // the automatic titles are made again.
    [[nodiscard]] uint32_t resolveAfterLoad() override;
    [[nodiscard]] uint32_t refreshFieldFormat();
    // Record 40: the position and size, the value grid's kind bit, the
    // descriptive text and the name.
    [[nodiscard]] uint32_t storeDescriptionRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const override;

    // ---- the clipboard form ----
    // The graphic object's form, the value grid and style snapshot, the
    // natural size, the saved instances and the token of the report.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    // Refuses a chart of another report (message 17315, 14597).
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

    // ---- the design view ----
    void drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;
    // Rebuilds the sample grid from the definition's value grid.
    void buildSampleGrid();
    // The sample grid, then the engine's first layout of the graph.
    [[nodiscard]] uint32_t finishLoading() override;
    // Out of a page header or footer into the report area (the page footer's
    // chart into the report header, the page header's into the report footer).
    [[nodiscard]] uint32_t moveToReportArea(RDSection* section);

    // ---- IChartKey (the design-time answers) ----
    HRESULT keyQueryInterface(REFIID iid, void** object);
    ULONG keyAddRef() { return ++m_keyReferenceCount; }
    ULONG keyRelease() { return m_keyReferenceCount ? --m_keyReferenceCount : 0; }
    HRESULT isSameKey(IAnalyzerKey* key, int16_t* same);
    HRESULT getSubTitleText(BSTR* text);
    HRESULT hasSingleSeries(int32_t* single);
    HRESULT getDimensions(int32_t* rows, int32_t* columns);
    HRESULT getValueGrid(IDSValueGrid** grid);
    HRESULT getChartStyle(IChartStyle** style);
    HRESULT getKeySize(int32_t* width, int32_t* height);
    HRESULT getDataRange(int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow, int32_t* lastColumn);
    HRESULT getSeriesSummaryName(int32_t row, BSTR* name);

private:
    // The summary names of the chart's series, asked by the bridge.
    class SeriesNames : public IChartSeriesNames {
    public:
        explicit SeriesNames(RDChartObject& owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override { return m_owner.keyQueryInterface(iid, object); }
        ULONG AddRef() override { return m_owner.keyAddRef(); }
        ULONG Release() override { return m_owner.keyRelease(); }
        HRESULT getSeriesSummaryName(int32_t row, BSTR* name) override { return m_owner.getSeriesSummaryName(row, name); }

    private:
        RDChartObject& m_owner;
    };

    // The IChartKey of the object, forwarding to it.
    class ChartKey : public IChartKey {
    public:
        explicit ChartKey(RDChartObject& owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override { return m_owner.keyQueryInterface(iid, object); }
        ULONG AddRef() override { return m_owner.keyAddRef(); }
        ULONG Release() override { return m_owner.keyRelease(); }
        HRESULT isSameKey(IAnalyzerKey* key, int16_t* same) override { return m_owner.isSameKey(key, same); }
        HRESULT getSubTitleText(BSTR* text) override { return m_owner.getSubTitleText(text); }
        HRESULT hasSingleSeries(int32_t* single) override { return m_owner.hasSingleSeries(single); }
        HRESULT checkDataPoint(int32_t* row, int32_t* column, int16_t* valid) override;
        HRESULT hasDetachedSlice(int16_t* detached) override { return zero(detached); }
        HRESULT getDimensions(int32_t* rows, int32_t* columns) override { return m_owner.getDimensions(rows, columns); }
        HRESULT getValueGrid(IDSValueGrid** grid) override { return m_owner.getValueGrid(grid); }
        HRESULT getChartStyle(IChartStyle** style) override { return m_owner.getChartStyle(style); }
        HRESULT getSize(int32_t* width, int32_t* height) override { return m_owner.getKeySize(width, height); }
        HRESULT isBarOrLineChart(int16_t* flag) override { return zero(flag); }
        HRESULT hasDataRange(int16_t* flag) override { return zero(flag); }
        HRESULT hasOwnChartSettings(int16_t* flag) override { return zero(flag); }
        HRESULT getDataRange(int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow, int32_t* lastColumn) override
        {
            return m_owner.getDataRange(firstRow, firstColumn, lastRow, lastColumn);
        }
        HRESULT setDataRange(int32_t, int32_t, int32_t, int32_t) override { return E_FAIL; }

    private:
        static HRESULT zero(int16_t* flag);
        RDChartObject& m_owner;
    };

    // The text a paste compares: the token of the report that holds the chart.
    CString sourceReportText() const;
    void joinChartList();

    ChartKey m_key{*this};
    SeriesNames m_seriesNames{*this};
    SIZE m_naturalSize{DefaultNaturalSize, DefaultNaturalSize};
    std::unique_ptr<RDChartSampleGrid> m_sampleGrid;
    uint32_t m_keyReferenceCount = 0;
    // A version-0x500 chart is put in its place after the report is read,
    // once.
    bool m_readFromLegacy = false;
    bool m_resolvedAfterLoad = false;
};

// Installs the chart object as the kind of record 180.
void installChartObjectKind();
