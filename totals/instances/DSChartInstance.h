#pragma once
// The instance of one printing of a chart: the value grid that feeds it, a
// chart style of its own when a viewer user changed this printing only,
// and the window of the grid's rows and columns it shows. The chart
// bridge reads it through IChartKey. The chart object and its style live
// in the analysis layer, above this one: the instance reaches them through
// DSChartInstanceDefinition and DSChartInstanceStyle, which that layer
// makes (SetDSChartInstanceDefinitionMaker).
#include "report/datasources/DSChartKeys.h"
#include "totals/instances/DSAnalysisObjectInstance.h"

#include <cstdint>
#include <memory>

class CSArchive;
class CSRecordArchive;
class DSChartValueGrid;

// A chart style held by counted reference.
class DSChartInstanceStyle {
public:
    virtual ~DSChartInstanceStyle() = default;
    virtual void addReference() = 0;
    virtual void release() = 0;
    virtual uint32_t getGraphType() const = 0;
    virtual uint32_t getGraphSubtype() const = 0;
    // The style's data labels flag.
    virtual bool showsLabels() const = 0;
    // The title takes the group's name.
    virtual bool appendsGroupName() const = 0;
    virtual CString getTitle() const = 0;
    virtual IChartStyle* getInterface() = 0;
    virtual void applySettingsChange(int32_t change) = 0;
    // The style's records, and its legacy form.
    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t storeToArchive(CSArchive& archive) = 0;
};

// The chart object as its instances see it.
class DSChartInstanceDefinition {
public:
    virtual ~DSChartInstanceDefinition() = default;
    // The value grid definition's group level (0: the chart prints once)
    // and kind (0 detail, 1 group).
    virtual uint16_t getGroupLevel() const = 0;
    virtual uint32_t getValueGridKind() const = 0;
    virtual bool hasSingleSeries() const = 0;
    virtual int32_t getConditionFieldCount() const = 0;
    virtual DSChartInstanceStyle* getStyle() = 0;
    // The definition takes `style` as its own (one reference of its own).
    virtual void setStyle(DSChartInstanceStyle* style) = 0;
    // The object's size: its instance size when set, else its design size.
    virtual void getObjectSize(int32_t& width, int32_t& height) const = 0;
    // Ties an own style to the definition's owner.
    virtual void tieStyle(DSChartInstanceStyle& style) = 0;
    // A style read from its legacy form, with one reference for the
    // caller; a status.
    [[nodiscard]] virtual uint32_t loadStyleFromArchive(CSArchive& archive, DSChartInstanceStyle*& style) = 0;
    // After loading an own style: its graph laid out for the object's
    // size, and for a detail chart its unbound highlighting items bound
    // to the first summary.
    virtual void prepareLoadedStyle(DSChartInstanceStyle& style) = 0;
};

using DSChartInstanceDefinitionMaker = std::unique_ptr<DSChartInstanceDefinition> (*)(const CSObject& chart);
// Returns the previous maker.
DSChartInstanceDefinitionMaker SetDSChartInstanceDefinitionMaker(DSChartInstanceDefinitionMaker maker);
// Reads a chart style from its records (the archive at its first), with
// one reference for the caller; a status.
using DSChartInstanceStyleReader = uint32_t (*)(CSRecordArchive& archive, DSChartInstanceStyle*& style);
DSChartInstanceStyleReader SetDSChartInstanceStyleReader(DSChartInstanceStyleReader reader);

// The rows and columns of a value grid a chart shows (0-based, inclusive).
class DSChartDataRange {
public:
    virtual ~DSChartDataRange() = default;
    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive) const;
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive);
    int16_t firstRow = 0;
    int16_t firstColumn = 0;
    int16_t lastRow = 0;
    int16_t lastColumn = 0;
};

extern template class DSAnalysisObjectInstance<IChartKey, IID_IChartKey, DSChartInstanceStyle,
    DSChartInstanceDefinition, DSChartValueGrid>;

class DSChartInstance : public DSAnalysisObjectInstance<IChartKey, IID_IChartKey, DSChartInstanceStyle,
                            DSChartInstanceDefinition, DSChartValueGrid> {
    DECLARE_DYNAMIC(DSChartInstance)
public:
    static constexpr uint16_t InstanceTag = 76;
    static constexpr uint16_t EndTag = 77;
    static constexpr uint16_t RecordVersion = 0x701;
    // "For "
    static constexpr uint32_t ForGroupString = 17545;
    // The most dropped entries record 76 may list.
    static constexpr uint16_t MaxDroppedEntries = 4096;

    DSChartInstance() = default;
    // Detaches the grid and drops the own style.
    ~DSChartInstance() override;
    DSChartInstance(const DSChartInstance&) = delete;
    DSChartInstance& operator=(const DSChartInstance&) = delete;

    // ---- IChartKey ----
    HRESULT getSubTitleText(BSTR* text) override;
    HRESULT hasSingleSeries(int32_t* single) override;
    HRESULT checkDataPoint(int32_t* row, int32_t* column, int16_t* valid) override;
    HRESULT hasDetachedSlice(int16_t* labelled) override;
    HRESULT getDimensions(int32_t* rows, int32_t* columns) override;
    HRESULT getChartStyle(IChartStyle** style) override;
    HRESULT getSize(int32_t* width, int32_t* height) override;
    HRESULT isBarOrLineChart(int16_t* flag) override;
    HRESULT hasDataRange(int16_t* flag) override;
    HRESULT hasOwnChartSettings(int16_t* flag) override;
    HRESULT getDataRange(int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow, int32_t* lastColumn) override;
    HRESULT setDataRange(int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn) override;

    // A new grid ties the own style to the definition's owner.
    void setValueGrid(DSChartValueGrid* grid);
    void setOwnChartStyle(DSChartInstanceStyle* style) { setOwnStyle(style); }
    DSChartInstanceStyle* getOwnChartStyle() const { return m_ownStyle; }
    DSChartInstanceStyle* getChartSettings() const { return getSettings(); }
    void setHasDataRange(bool flag) { m_hasDataRange = flag ? 1 : 0; }
    const DSChartDataRange& getStoredRange() const { return m_range; }
    // The title the chart shows (see getSubTitleText).
    CString getTitle() const;
    // The grid's size as the chart takes it: one column for a pie of one
    // series; for 3-D kinds at most 700 by 700, and 100 by 100 for a grid
    // within that of more than 5,000 points.
    void getDataSize(int32_t& rows, int32_t& columns) const;

    // Record 76 is the kind's record, 77 its end.
    uint16_t getRecordTag() const override { return InstanceTag; }
    // Record 76 alone (then the own style's records), and its reading
    // after the record's header; `ownStyle` says whether a style follows.
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, bool& ownStyle);
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadFromArchive(CSArchive& archive, const CSObject& reportObject,
        DSAnalysisInstanceHost& host) override;

protected:
    [[nodiscard]] uint32_t storeKindRecords(CSRecordArchive& archive) override { return storeRecord(archive); }
    [[nodiscard]] uint32_t loadKindRecords(CSRecordArchive& archive, bool& ownStyle) override
    {
        return loadRecord(archive, ownStyle);
    }
    uint16_t getEndTag() const override { return EndTag; }
    uint16_t getEndRecordVersion() const override { return RecordVersion; }
    StyleReader getStyleReader() const override;
    DefinitionMaker getDefinitionMaker() const override;
    // The loaded style tied to the definition's owner and prepared.
    void ownStyleLoaded() override;

private:
    bool isGraphType0or1() const;
    bool isLabelledPie() const;

    uint16_t m_hasDataRange = 0;
    DSChartDataRange m_range;
};
