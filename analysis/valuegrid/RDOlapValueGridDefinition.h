#pragma once
// The value grid of a chart that plots the cube behind an OLAP grid object
// of the report: which one or two dimensions are charted (names and
// levels), the member that stands for every other dimension (qualifying
// conditions and their texts), and the OLAP server's query once one is
// made. The grid finds its OLAP grid object again after reading among the
// report's OLAP grids. Storing writes the state as it is: no OLAP server is
// asked.
//
// Record 292: the grid's number (byte), layout and option (packed),
// secondDimension (short), the condition texts (word count, strings), the
// condition count (word); optional on reading: hasGridObject (short), the
// levels (word count, dwords), the names (word count, strings), keepQuery
// (short), chartOffEntireGrid (short; files written before it was kept read
// it as 0). Each condition's record 228 follows, then the empty 293.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/valuegrid/RDGridObjectValueGridDefinition.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDGridObject;
class RDFieldManager;
class RDOlapCubeInfo;
class RDOlapDimensionFieldDefinition;
struct IOlapView;
struct IUnknown;

// Chooses the charted dimensions of an OLAP grid: two names and two
// numbers from the layout kind, the second-dimension flag, the number mode
// and the names and numbers kept before. The OLAP view layer installs it
// with SetOlapChartDimensionChooser; without one the kept ones stay.
using RDOlapChartDimensionChooser = void (*)(uint32_t layoutKind, const RDGridObject& grid,
    uint16_t secondDimension, uint32_t numberMode, const std::vector<CString>& previousNames,
    const std::vector<uint32_t>& previousNumbers, std::vector<uint32_t>& numbers, std::vector<CString>& names);
// Installs `chooser` (null: none) and returns the previous one.
RDOlapChartDimensionChooser SetOlapChartDimensionChooser(RDOlapChartDimensionChooser chooser);

class RDOlapValueGridDefinition : public RDGridObjectValueGridDefinition {
    DECLARE_DYNAMIC(RDOlapValueGridDefinition)
public:
    static constexpr uint16_t RecordTag = 292;
    static constexpr uint16_t EndTag = 293;
    // Hints of an OLAP grid that changed.
    static constexpr int32_t GridChangedHint = 13;
    static constexpr int32_t GridRefreshedHint = 1071;
    // Stored counts beyond this are damage.
    static constexpr uint16_t MaxConditions = 4096;

    explicit RDOlapValueGridDefinition(RDReportDefinition* definition);
    // Stops watching the grid object, destroys the conditions and releases
    // the query.
    ~RDOlapValueGridDefinition() override;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    bool hasSingleSeries() const override { return !m_secondDimension; }
    uint32_t getKind() const override { return OlapKind; }
    int32_t getDimensionCount() const override { return m_secondDimension ? 2 : 1; }
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t length) override;

    // Holds the query with a reference of its own; the earlier one is
    // released.
    void setQuery(IUnknown* query);
    IUnknown* peekQuery() const { return m_query; }
    // The changed flag, cleared.
    bool testAndClearChanged();
    // The charted names and levels checked against the OLAP grid object's
    // row, then column dimensions: a level deeper than its dimension has
    // is cut; a first dimension the grid lacks falls back to the grid's
    // first row dimension with all its levels and no second; a second
    // dimension the grid lacks, or equal to the first at the same level,
    // is dropped.
    void validateDimensions();
    // On the query's rows (axis 2) and columns (axis 1): a second row
    // dimension moves to the columns at position 2, a second column
    // dimension to the end of the slicer (axis 3), each as the axes were
    // laid out before; then the first dimensions of rows and columns swap
    // unless the columns' first is the first charted dimension. 31779 when
    // the server fails, 14596 without a query.
    [[nodiscard]] uint32_t arrangeQueryAxes();
    // For charted dimension `index` (0 or 1): the OLAP grid object's row,
    // then column dimension of that name, and its number of levels there;
    // none when the grid shows no such dimension or the name is empty.
    // 14596 for another index or without an OLAP grid object, 31779 when a
    // grouping of the grid names no dimension.
    // Every condition given the member of its dimension in the query's view
    // that its member name names. 14596 for an empty entry, 31779 when the
    // query is no view, the server fails or the member is not there.
    [[nodiscard]] uint32_t applyConditions(IUnknown* query);
    // With keepQuery the stored conditions and texts stay. Otherwise the
    // conditions are made again for every row and column dimension of the
    // query's view that is not charted (a dimension that had one keeps a
    // copy, the others get their first member), each with the caption of
    // its member object as its text (empty without one). On failure no
    // condition is left.
    // The query, made first when there is none (createQuery); the caller
    // gets a reference of its own (none when the grid's cube is not open).
    [[nodiscard]] uint32_t getQuery(IUnknown*& query);
    // A new query view over the OLAP grid object's opened cube, kept: its
    // rows' and columns' selections reset, the conditions applied and,
    // unless keepQuery, each charted dimension opened to its level on the
    // axes and each uncharted one moved to the slicer (standing at its
    // condition's member object when it has one), then the axes arranged. No query (status 0)
    // when the cube is not open; 14596 without an OLAP grid object, 31776
    // when no view can be made, 31779 when the server fails.
    [[nodiscard]] uint32_t createQuery();
    [[nodiscard]] uint32_t rebuildConditions(RDFieldManager& manager, RDOlapCubeInfo* cubeInfo, IUnknown* query);
    [[nodiscard]] uint32_t findChartedDimension(int32_t index, const RDOlapDimensionFieldDefinition*& dimension,
        uint32_t& levelCount) const;
    // In step with the OLAP grid object: the query dropped (made again at
    // the next fill); with the grid's viewpoint the conditions given their
    // members, the charted dimensions checked (validateDimensions) and the
    // conditions rebuilt; without one only the check. 14596 without an
    // OLAP grid object or a field manager.
    [[nodiscard]] uint32_t followGrid();
    // Marks the dimensions as taken again from the grid, and takes them
    // through the installed chooser: the layout kind, the option as the
    // number mode.
    void recomputeDimensions();
    // Copies of the two charted names; an empty name leaves its output as
    // it was.
    void getDimensionNames(CString& first, CString& second) const;
    // Two entries each; missing ones become 0 and empty.
    void setDimensionLevels(const std::vector<uint32_t>& levels);
    void setDimensionNames(const std::vector<CString>& names);
    const std::vector<uint32_t>& getDimensionLevels() const { return m_dimensionLevels; }
    const std::vector<CString>& getDimensionNamesList() const { return m_dimensionNames; }
    // Takes ownership of the condition; its text goes with it.
    bool addCondition(RDOlapGridQualifyDimCondition* condition, const CString& text);
    const RDOlapGridQualifyDimConditionList& getConditions() const { return m_conditions; }
    const std::vector<CString>& getConditionTexts() const { return m_conditionTexts; }
    uint32_t getOption() const { return m_option; }
    void setOption(uint32_t option) { m_option = option; }
    uint16_t getSecondDimension() const { return m_secondDimension; }
    void setSecondDimension(uint16_t on) { m_secondDimension = on ? 1 : 0; }
    uint16_t getKeepQuery() const { return m_keepQuery; }
    void setKeepQuery(uint16_t keep) { m_keepQuery = keep ? 1 : 0; }
    // The chart plots the whole grid rather than on change of a dimension;
    // the chart expert's choice, not part of the record.
    uint16_t getChartOffEntireGrid() const { return m_chartOffEntireGrid; }
    void setChartOffEntireGrid(uint16_t on) { m_chartOffEntireGrid = on ? 1 : 0; }

protected:
    int32_t getReportGridObjectCount(const RDReportDefinition& report) const override;
    RDReportObject* getReportGridObjectAt(const RDReportDefinition& report, int32_t index) const override;
    const char16_t* getGridObjectKindName() const override { return u"OLAP grid"; }
    void gridObjectFound() override { recomputeDimensions(); }
    // Hints 13 and 1071 take the grid's dimensions again
    // (recomputeDimensions) and follow it (followGrid).
    void gridObjectChanged(int32_t hint, void* data) override;

private:
    // Each charted dimension opened to its level (and brought onto the axes
    // when off them); each other one off the axes, standing at its
    // condition's member when it has one.
    [[nodiscard]] uint32_t buildQueryLayout(IOlapView& view);
    void resetDimensions();
    [[nodiscard]] uint32_t readConditionTexts(CSRecordArchive& archive);

    RDOlapGridQualifyDimConditionList m_conditions;
    std::vector<CString> m_conditionTexts;
    uint32_t m_option = 0;
    uint16_t m_secondDimension = 0;
    uint16_t m_changed = 0;
    std::vector<uint32_t> m_dimensionLevels;
    std::vector<CString> m_dimensionNames;
    IUnknown* m_query = nullptr;
    uint16_t m_keepQuery = 0;
    uint16_t m_chartOffEntireGrid = 0;
};
