#pragma once
// The instance of one printing of a map: its value grid, the map view of
// this printing (the geoset with its layers and labels, the view values,
// value and label lists), a map style of its own, and the printing's
// drawing cached as two metafiles. The map control wrapper reads it
// through IMapKey. The map object and its style live in the analysis
// layer: the instance reaches them through DSMapInstanceDefinition and
// DSMapInstanceStyle, which that layer makes.
#include "platform/gdi/EnhMetaFile.h"
#include "report/datasources/IMapKey.h"
#include "totals/instances/DSGeoset.h"
#include "totals/instances/DSMapThemeSettings.h"
#include "totals/instances/DSAnalysisObjectInstance.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class DSMapValueGrid;

class DSMapInstanceStyle {
public:
    virtual ~DSMapInstanceStyle() = default;
    virtual void addReference() = 0;
    virtual void release() = 0;
    // The style shows a band beside the map.
    virtual bool showsBand() const = 0;
    virtual CString getTitle() const = 0;
    virtual DSMapThemeSettings getThemeSettings() const = 0;
    // A pie or bar map of one grouping shows ranges instead.
    virtual void setThemeCode(int16_t code) = 0;
    // The style's interface with a reference added; none.
    virtual IMapStyle* takeInterface() = 0;
    virtual void applySettingsChange(int32_t change) = 0;
    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t storeToArchive(CSArchive& archive) = 0;
};

class DSMapInstanceDefinition {
public:
    virtual ~DSMapInstanceDefinition() = default;
    virtual uint16_t getGroupLevel() const = 0;
    // The map grid's group-condition test: a group definition whose first
    // condition is of kind 3.
    virtual bool usesGroupCondition() const = 0;
    virtual bool isOlapKind() const = 0;
    // 0 detail, 1 group, 2 cross-tab, 3 OLAP.
    virtual int16_t getGridKind() const = 0;
    // How many grouping conditions the grid's rows have.
    virtual int32_t getConditionCount() const = 0;
    // The summary the map shows: its display name and whether it is an
    // average; false without one.
    virtual bool getSummaryField(CString& displayName, bool& average) const = 0;
    // What the rows group: the first entry field's display name for named
    // groups, the row dimension's name for OLAP grids, else empty.
    virtual CString getRowSourceName() const = 0;
    // Named-group rows: whether the first condition is a specified
    // grouping, and each named group's name and condition text.
    virtual bool firstConditionIsSpecified() const = 0;
    virtual std::vector<std::pair<CString, CString>> getNamedGroups() const = 0;
    // OLAP rows: the levels below the row level, the level-search setting
    // (1: no search), whether the grid object reaches its cube, and the
    // names of a member's descendants `level` levels below the row level.
    virtual int32_t getLevelsBelowRows() const = 0;
    virtual int32_t getLevelSearchSetting() const = 0;
    virtual bool reachesCube() const = 0;
    [[nodiscard]] virtual uint32_t getDescendants(const CString& member, int32_t level, void* dataContext,
        std::vector<CString>& names) const = 0;
    virtual DSMapInstanceStyle* getStyle() = 0;
    virtual void setStyle(DSMapInstanceStyle* style) = 0;
    [[nodiscard]] virtual uint32_t loadStyleFromArchive(CSArchive& archive, DSMapInstanceStyle*& style) = 0;
};

using DSMapInstanceDefinitionMaker = std::unique_ptr<DSMapInstanceDefinition> (*)(const CSObject& map);
DSMapInstanceDefinitionMaker SetDSMapInstanceDefinitionMaker(DSMapInstanceDefinitionMaker maker);
// Reads a map style from its records, one reference for the caller.
using DSMapInstanceStyleReader = uint32_t (*)(CSRecordArchive& archive, DSMapInstanceStyle*& style);
DSMapInstanceStyleReader SetDSMapInstanceStyleReader(DSMapInstanceStyleReader reader);

extern template class DSAnalysisObjectInstance<IMapKey, IID_IMapKey, DSMapInstanceStyle, DSMapInstanceDefinition,
    DSMapValueGrid>;

class DSMapInstance : public DSAnalysisObjectInstance<IMapKey, IID_IMapKey, DSMapInstanceStyle,
                          DSMapInstanceDefinition, DSMapValueGrid> {
    DECLARE_DYNAMIC(DSMapInstance)
public:
    static constexpr uint16_t InstanceTag = 70;
    static constexpr uint16_t EndTag = 71;
    static constexpr uint16_t RecordVersion = 0x701;
    // The smallest zoom getZoomForRect answers.
    static constexpr double LeastZoom = 0.05;
    // A record lists at most this many values and labels.
    static constexpr uint16_t MostListEntries = 65535;

    // With a new empty geoset.
    DSMapInstance();
    ~DSMapInstance() override;
    DSMapInstance(const DSMapInstance&) = delete;
    DSMapInstance& operator=(const DSMapInstance&) = delete;

    // ---- IMapKey ----
    HRESULT getMapStyle(IMapStyle** style) override;
    HRESULT getViewFactor(double* factor) override;
    HRESULT getBandFraction(double* fraction) override;
    HRESULT getTitle(BSTR* title) override;
    HRESULT getViewTaken(int32_t* taken) override;
    HRESULT getSixthListCount(int32_t* count) override;
    HRESULT getWidthShare(double* share) override;
    HRESULT getWrapperValue(int32_t* value) override;
    HRESULT getSecondViewValue(double* value) override;
    HRESULT getZoom(double* zoom) override;
    HRESULT getPointOffset(HDC dc, const RECT* mapRect, POINT point, POINT* offset) override;
    HRESULT getZoomForRect(HDC dc, const RECT* mapRect, const RECT* target, double* zoom, POINT* centre) override;
    HRESULT usesGroupConditionOrOlap(int32_t* uses) override;
    HRESULT getRelativePoint(double* x, double* y) override;

    // A new grid deletes both cached drawings.
    void setValueGrid(DSMapValueGrid* grid);
    void setFirstMetafile(HENHMETAFILE metafile);
    void setSecondMetafile(HENHMETAFILE metafile);
    HENHMETAFILE getFirstMetafile() const { return m_firstMetafile; }
    HENHMETAFILE getSecondMetafile() const { return m_secondMetafile; }
    // Drops one use of the held geoset, takes one of `geoset`.
    void setGeoset(DSGeoset* geoset);
    DSGeoset* getGeoset() const { return m_geoset; }
    void setOwnMapStyle(DSMapInstanceStyle* style) { setOwnStyle(style); }
    DSMapInstanceStyle* getMapSettings() const { return getSettings(); }
    // The share of the width the map takes beside its band.
    double getWidthShare() const;

    uint32_t getCachedBytes() const override;
    void releaseCache() override;

    // Record 70 and the geoset are the kind's records, 71 its end.
    uint16_t getRecordTag() const override { return InstanceTag; }
    // Record 70 and the geoset's records; their reading after record 70's
    // header (`ownStyle` says whether a style follows the geoset).
    [[nodiscard]] uint32_t storeRecords(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive, bool& ownStyle);
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadFromArchive(CSArchive& archive, const CSObject& reportObject,
        DSAnalysisInstanceHost& host) override;

    // The map control's values: `flags` the map and legend pictures' dirty
    // flags; `wrapperValues` the size in twips the pictures were rendered
    // for; `wrapperText` the preferred layer name; `wrapperWord` the
    // mismatch flag; `viewTaken` the map-valid flag; `lists` two carried
    // name lists, the unmatched names, the alias sources and their
    // replacements, the candidate layers; `viewFactor` the map aspect
    // ratio; `secondValue` the panel's share of the width; `thirdValue` the
    // legend aspect ratio; `bandFraction` the legend width fraction;
    // `storedFactors` the two chart size scales; `lastWord` the combined
    // flag. The map picture is the first metafile, the legend the second.
    std::array<uint16_t, 2> flags{1, 1};
    std::array<int32_t, 2> wrapperValues{};
    RECT viewRect{};
    CString wrapperText;
    uint16_t wrapperWord = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    uint16_t viewTaken = 0;
    std::array<std::vector<CString>, 6> lists;
    double viewFactor = 1.0;
    double secondValue = 0.0;
    double thirdValue = 1.0;
    double bandFraction = 0.25;
    std::array<double, 2> storedFactors{1.0, 1.0};
    uint16_t lastWord = 0;

protected:
    [[nodiscard]] uint32_t storeKindRecords(CSRecordArchive& archive) override { return storeRecords(archive); }
    [[nodiscard]] uint32_t loadKindRecords(CSRecordArchive& archive, bool& ownStyle) override
    {
        return loadRecords(archive, ownStyle);
    }
    uint16_t getEndTag() const override { return EndTag; }
    uint16_t getEndRecordVersion() const override { return RecordVersion; }
    StyleReader getStyleReader() const override;
    DefinitionMaker getDefinitionMaker() const override;

private:
    HENHMETAFILE m_firstMetafile = nullptr;
    HENHMETAFILE m_secondMetafile = nullptr;
    DSGeoset* m_geoset = nullptr;
};
