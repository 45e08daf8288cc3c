#pragma once
// The logic behind a chart's OLAP layout: which OLAP grid of the report the
// chart is based on, the level texts of its dimensions offered in the "On
// change of" and "Subdivided by" lists, the member fixed for every other
// dimension, and the OLAP value-grid definition written from the choice.
//
// A level text is a dimension name alone (the whole dimension) or the name,
// ", Level " and a level number; reading one back splits it at its first
// comma. The lists are held here as their entries and selections, which the
// page's drop-down lists show.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDOlapCubeInfo;
class RDOlapGridObject;
class RDOlapValueGridDefinition;
class RDReportDefinition;
class RDReportObject;

class VOlapChartPageImpl {
public:
    // "None", the subdivision list's first entry.
    static constexpr uint32_t NoneString = 16937;
    // The detail of a cube that cannot be opened.
    static constexpr uint32_t NoOlapOptionsString = 17610;
    static constexpr int32_t NoSelection = -1;

    VOlapChartPageImpl();
    VOlapChartPageImpl(const VOlapChartPageImpl&) = delete;
    VOlapChartPageImpl& operator=(const VOlapChartPageImpl&) = delete;
    virtual ~VOlapChartPageImpl();

    void reset();
    void setReportDefinition(RDReportDefinition* report) { m_report = report; }
    // `object` when it is an OLAP grid, else the report's only one; none
    // when the grid lies in the details.
    void setGridObject(RDReportObject* object);
    // The working copy of the grid: its cube and the conditions of the
    // dimensions on neither axis. 31776 when the grid has no cube.
    [[nodiscard]] uint32_t createWorkingCopy();
    // A chart's stored layout restored: the grid, the texts and the
    // working copy with the stored members.
    [[nodiscard]] uint32_t loadDefinitionAndWorkingCopy(const RDOlapValueGridDefinition& definition);
    // The level texts of the grid's column, then row dimensions; false when
    // a grouping of the grid names no dimension.
    bool fillDimensionLists(const RDOlapGridObject& grid);
    // Both lists filled and the stored choice selected.
    void initControls();
    void fillOnChangeCombo();
    void fillSubdividedCombo();
    // A new definition from the choice; none, with the status, on failure.
    [[nodiscard]] uint32_t createDefinition(RDOlapValueGridDefinition*& definition);

    // ---- the lists as the page shows them ----
    const std::vector<CString>& getOnChangeEntries() const { return m_onChangeEntries; }
    const std::vector<CString>& getSubdividedEntries() const { return m_subdividedEntries; }
    int32_t getOnChangeSelection() const { return m_onChangeSelection; }
    int32_t getSubdividedSelection() const { return m_subdividedSelection; }
    // The entries chosen in the lists.
    void selectOnChange(int32_t index);
    void selectSubdivided(int32_t index);

    static CString levelText(const CString& name, int32_t level);
    // A text without comma is a name with level 0.
    static void splitLevelText(const CString& text, CString& name, int32_t& level);
    static CString noneText();

    RDOlapGridObject* getGridObject() const { return m_grid; }
    bool hasWorkingCopy() const { return m_hasWorkingCopy; }
    const std::vector<CString>& getLevelTexts() const { return m_levelTexts; }
    const CString& getOnChangeText() const { return m_onChangeText; }
    const CString& getSubdivisionText() const { return m_subdivisionText; }
    void setOnChangeText(const CString& text) { m_onChangeText = text; }
    void setSubdivisionText(const CString& text) { m_subdivisionText = text; }
    uint16_t getChartOffEntireGrid() const { return m_chartOffEntireGrid; }
    void setChartOffEntireGrid(uint16_t on) { m_chartOffEntireGrid = on ? 1 : 0; }
    const RDOlapGridQualifyDimConditionList& getConditions() const { return m_conditions; }

private:
    [[nodiscard]] uint32_t writeToDefinition(RDOlapValueGridDefinition& definition);
    // Copies of `from` replace the held conditions; 14594 when one fails.
    [[nodiscard]] uint32_t copyConditions(const RDOlapGridQualifyDimConditionList& from);
    int32_t findOnChangeEntry(const CString& text) const;

    RDReportDefinition* m_report = nullptr;
    RDOlapGridObject* m_grid = nullptr;
    RDOlapCubeInfo* m_cubeInfo = nullptr;
    bool m_hasWorkingCopy = false;
    RDOlapGridQualifyDimConditionList m_conditions;
    uint32_t m_valueA = 1;
    uint32_t m_valueB = 0;
    uint16_t m_hasSubdivision = 0;
    std::vector<uint32_t> m_levels;
    std::vector<CString> m_names;
    std::vector<CString> m_columnNames;
    std::vector<int32_t> m_columnLevelCounts;
    std::vector<CString> m_rowNames;
    std::vector<int32_t> m_rowLevelCounts;
    CString m_onChangeText;
    CString m_subdivisionText;
    std::vector<CString> m_levelTexts;
    std::vector<CString> m_onChangeEntries;
    std::vector<CString> m_subdividedEntries;
    int32_t m_onChangeSelection = NoSelection;
    int32_t m_subdividedSelection = NoSelection;
    uint16_t m_chartOffEntireGrid = 0;
};
