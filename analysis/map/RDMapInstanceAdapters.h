#pragma once
// What a map instance reads of its report map: the map style's theme and
// legend settings and the map definition's grid, summary and named groups,
// made for the instance by the maker this installs.
#include "totals/instances/DSMapInstance.h"

class DSDataContext;
class RDMapDefinition;
class RDMapObject;
class RDMapStyle;

class RDMapInstanceStyle : public DSMapInstanceStyle {
public:
    // Takes a use of the style.
    explicit RDMapInstanceStyle(RDMapStyle& style);
    ~RDMapInstanceStyle() override;
    RDMapInstanceStyle(const RDMapInstanceStyle&) = delete;
    RDMapInstanceStyle& operator=(const RDMapInstanceStyle&) = delete;

    void addReference() override { ++m_references; }
    void release() override;
    bool showsBand() const override;
    CString getTitle() const override;
    DSMapThemeSettings getThemeSettings() const override;
    void setThemeCode(int16_t code) override;
    IMapStyle* takeInterface() override;
    void applySettingsChange(int32_t) override {}
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) override;

private:
    RDMapStyle& m_style;
    int32_t m_references = 1;
};

class RDMapInstanceDefinition : public DSMapInstanceDefinition {
public:
    explicit RDMapInstanceDefinition(RDMapDefinition& definition);
    ~RDMapInstanceDefinition() override;
    RDMapInstanceDefinition(const RDMapInstanceDefinition&) = delete;
    RDMapInstanceDefinition& operator=(const RDMapInstanceDefinition&) = delete;

    uint16_t getGroupLevel() const override { return 0; }
    bool usesGroupCondition() const override;
    bool isOlapKind() const override { return getGridKind() == 3; }
    int16_t getGridKind() const override;
    int32_t getConditionCount() const override;
    bool getSummaryField(CString& displayName, bool& average) const override;
    CString getRowSourceName() const override;
    bool firstConditionIsSpecified() const override;
    std::vector<std::pair<CString, CString>> getNamedGroups() const override;
    // A map on an OLAP grid: the levels its grid shows of the charted
    // dimension below the charted level; the value grid's option as the
    // level-search setting; whether the grid's cube is open. Other maps:
    // none, 1, false.
    int32_t getLevelsBelowRows() const override;
    int32_t getLevelSearchSetting() const override;
    bool reachesCube() const override;
    // The captions of the members `level` levels below the charted level
    // that lie at or below `member`, from the map's query (the OLAP grid
    // manager's map members); nothing for another map. The query's and the
    // server's failures.
    [[nodiscard]] uint32_t getDescendants(const CString& member, int32_t level, void* dataContext,
        std::vector<CString>& names) const override;
    DSMapInstanceStyle* getStyle() override { return m_style; }
    void setStyle(DSMapInstanceStyle* style) override;
    [[nodiscard]] uint32_t loadStyleFromArchive(CSArchive& archive, DSMapInstanceStyle*& style) override;

private:
    RDMapDefinition& m_definition;
    DSMapInstanceStyle* m_style = nullptr;
};

// The instance definition of a map object; none for another object.
std::unique_ptr<DSMapInstanceDefinition> MakeMapInstanceDefinition(const CSObject& object);
// Installs the maker of map instances' definitions (and styles).
void InstallMapInstanceAdapters();

// The map instance of the printing the record context stands on, with its
// value grid attached; none without data, a manager or grid rows. The
// document's managers keep it alive.
DSMapInstance* FindMapInstance(RDMapObject& map, DSDataContext* records);
