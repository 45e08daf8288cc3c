#pragma once
// The computed content of one cross-tab or OLAP grid object for one
// printing: rows and columns (headers of grouping levels, level 0 the grand
// total) in list order, their trees, the display order that puts every
// total before its members, and the cells at their crossings. The grid is
// shared by use count and tells its dependants (hint 2) when it goes.
#include "foundation/containers/CSObjectWithDependencies.h"
#include "totals/valuegrids/DSGridGroup.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSDWordPairArray;
class DSCrossTabGridSource;
class DSGridCell;
class DSGridObjectView;
class DSSummaryUnion;
class DSSummaryInfoList;
class DSCachedDataValue;

class DSValueGrid : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(DSValueGrid)
public:
    // The level table of linkGroups: grid objects of more levels are
    // refused.
    static constexpr int32_t MaxLevels = 100;

    // `gridObject` (may be none) must outlive the grid.
    explicit DSValueGrid(const DSGridObjectView* gridObject);
    ~DSValueGrid() override;
    DSValueGrid(const DSValueGrid&) = delete;
    DSValueGrid& operator=(const DSValueGrid&) = delete;

    void addRef() { ++m_useCount; }
    // One use less; the last deletes the grid.
    void release();
    uint32_t getUseCount() const { return m_useCount; }

    // Links every header under its enclosing one, then builds the display
    // order. 14594 when memory is short, 14596 for a grid object of more
    // than MaxLevels levels.
    [[nodiscard]] virtual uint32_t linkGroups();
    virtual bool skipsParentAtLevel(int32_t level) const { (void)level; return false; }
    [[nodiscard]] virtual uint32_t buildDisplayOrder();
    [[nodiscard]] virtual uint32_t addRowInDisplayOrder(DSGridGroup* row, int32_t& counter);
    [[nodiscard]] virtual uint32_t addColumnInDisplayOrder(DSGridGroup* column, int32_t& counter);
    // A new cell of the grid's kind, or none.
    virtual DSGridCell* createCell(DSGridRow* row, uint16_t columnIndex) = 0;

    const DSGridObjectView* getGridObject() const { return m_gridObject; }
    int32_t getRowCount() const { return m_rows.getSize(); }
    int32_t getColumnCount() const { return m_columns.getSize(); }
    // The display order when asked for, the totals-first option is set and
    // the display list holds `index`; else list order.
    DSGridRow* getRow(int32_t index, bool useDisplayOrder) const;
    DSGridColumn* getColumn(int32_t index, bool useDisplayOrder) const;
    // The stored cell of the crossing in display positions, else the
    // scratch cell set to it (none when it cannot be made).
    DSGridCell* getCell(int32_t rowPosition, int32_t columnPosition);
    DSGridCell* getScratchCell() const { return m_scratchCell.get(); }
    // The scratch cell made when missing; false when it cannot be.
    bool ensureScratchCell();
    int32_t countVisibleRows() const;
    int32_t countVisibleColumns() const;
    const DSGridRowList& getRows() const { return m_rows; }
    const DSGridColumnList& getColumns() const { return m_columns; }
    const DSGridGroupList* getTopRows() const { return m_topRows.get(); }
    const DSGridGroupList* getTopColumns() const { return m_topColumns.get(); }
    const DSGridGroupList* getDisplayRows() const { return m_displayRows.get(); }
    const DSGridGroupList* getDisplayColumns() const { return m_displayColumns.get(); }

    // Both lists at the sizes with null entries (the headers there are
    // deleted); 14594 when either cannot grow.
    [[nodiscard]] uint32_t setSize(int32_t rowCount, int32_t columnCount);
    [[nodiscard]] uint32_t setRowAt(uint16_t level, DSDataValue* value1, DSDataValue* value2,
        DSDataValue* value3, uint16_t index, bool hidden, const CString& text1, const CString& text2,
        const CString& text3);
    [[nodiscard]] uint32_t setColumnAt(uint16_t level, DSDataValue* value1, DSDataValue* value2,
        DSDataValue* value3, uint16_t index, bool hidden, const CString& text1, const CString& text2,
        const CString& text3);
    [[nodiscard]] uint32_t addRow(uint16_t level, DSDataValue* value1, DSDataValue* value2,
        DSDataValue* value3, bool hidden, const CString& text1, const CString& text2, const CString& text3);
    [[nodiscard]] uint32_t addColumn(uint16_t level, DSDataValue* value1, DSDataValue* value2,
        DSDataValue* value3, bool hidden, const CString& text1, const CString& text2, const CString& text3);
    [[nodiscard]] uint32_t compactCells();

protected:
    DSGridRowList& rowList() { return m_rows; }
    [[nodiscard]] uint32_t linkHeaders(bool backward);
    // The display lists sized to the headers; both dropped and 14594 on a
    // failure.
    [[nodiscard]] uint32_t makeDisplayLists();
    void dropDisplayLists();

private:
    struct HeaderValues {
        uint16_t level;
        DSDataValue* values[3];
        bool hidden;
        const CString* texts[3];
    };
    void fillHeader(DSGridGroup& header, const HeaderValues& values) const;
    [[nodiscard]] uint32_t linkList(const CSObjectArray& headers, int32_t levelCount, bool backward,
        DSGridGroupList& top);
    // The pass of linkList; memory failures of its gathering throw.
    [[nodiscard]] uint32_t linkListAtFront(const CSObjectArray& headers, int32_t levelCount, bool backward,
        DSGridGroupList& top);
    void deleteHeaders();

    uint32_t m_useCount = 1;
    DSGridRowList m_rows;
    DSGridColumnList m_columns;
    std::unique_ptr<DSGridGroupList> m_displayRows;
    std::unique_ptr<DSGridGroupList> m_displayColumns;
    std::unique_ptr<DSGridGroupList> m_topRows;
    std::unique_ptr<DSGridGroupList> m_topColumns;
    std::unique_ptr<DSGridCell> m_scratchCell;
    const DSGridObjectView* m_gridObject;

    friend class DSOLAPGrid;
};

class DSCrossTabGrid : public DSValueGrid {
    DECLARE_DYNAMIC(DSCrossTabGrid)
public:
    explicit DSCrossTabGrid(const DSGridObjectView* gridObject) : DSValueGrid(gridObject) {}
    ~DSCrossTabGrid() override;

    // A header directly under the grand total gets no parent.
    bool skipsParentAtLevel(int32_t level) const override { return level == 0; }
    DSGridCell* createCell(DSGridRow* row, uint16_t columnIndex) override;

    DSSummaryInfoList* getSummaryInfoList() const { return m_summaryInfoList; }
    // Drops the old list's use, adds one to the new.
    void setSummaryInfoList(DSSummaryInfoList* list);
    uint16_t getFillingRow() const { return m_fillingRow; }
    void setFillingRow(uint16_t row) { m_fillingRow = row; }

    // The totaller that fills the grid (none once it is built).
    DSCrossTabGridSource* getSource() const { return m_source; }
    void setSource(DSCrossTabGridSource* source) { m_source = source; }
    // Too many rows or columns.
    static constexpr uint32_t TooManyGroups = 31570;
    static constexpr int32_t MaxGroups = 65535;
    // buildHeaders, finishFilling, applyGroupSorting and linkGroups with
    // the source, which is then forgotten; the first failure.
    [[nodiscard]] uint32_t build(DSCrossTabGridSource& source);
    // The source's headers with the grand-total row and column last; 31570
    // past 65,535 rows or columns, with the limit in its detail text for the
    // host to show.
    [[nodiscard]] uint32_t buildHeaders();
    // The source's cells, then the subtotal cells of the row before the
    // grand total.
    [[nodiscard]] uint32_t finishFilling();
    // Takes `summaryUnion`'s content into a new cell (list positions); none
    // only moves the row being filled. A row past the one being filled
    // fills that one's subtotal cells first.
    [[nodiscard]] uint32_t addCell(uint16_t rowIndex, uint16_t columnIndex, DSSummaryUnion* summaryUnion);
    // Each column of row `rowIndex` without a cell gets the merge of its
    // member rows' cells of that column.
    [[nodiscard]] uint32_t fillSubtotalCells(int32_t rowIndex);
    bool isCurrentRowLast() const;
    // The row groupings' sorts, top N and top percentages; then every cell
    // compacted and finished and the percentages computed.
    [[nodiscard]] uint32_t applyGroupSorting();
    // Rows reordered within each run of level `level` by the sort pairs,
    // member rows carried along, equal rows in their order.
    [[nodiscard]] uint32_t sortRowsAtLevel(uint16_t level, const CSDWordPairArray& pairs);
    [[nodiscard]] uint32_t applyTopN(uint16_t level, const CSDWordPairArray& pairs, uint16_t count, bool discard,
        bool ties);
    [[nodiscard]] uint32_t applyTopPercentage(uint16_t level, const CSDWordPairArray& pairs, double percentage,
        bool discard, bool ties);
    [[nodiscard]] uint32_t computePercentages();
    // Three-way by the pairs in order (direction 1 negates); 0 when equal.
    [[nodiscard]] uint32_t compareCells(DSGridCell* left, DSGridCell* right, const CSDWordPairArray& pairs,
        int32_t& result) const;
    // The row deleted with its cells, the rest renumbered.
    void removeRow(int32_t rowIndex);
    [[nodiscard]] uint32_t mergeRowIntoPrevious(int32_t rowIndex);

private:
    DSGridCell* totalCell(int32_t rowIndex) const;
    uint32_t countLevelRows(uint16_t level) const;
    [[nodiscard]] uint32_t applyTopNPerRun(uint16_t level, const CSDWordPairArray& pairs, uint16_t count,
        bool discard);
    [[nodiscard]] uint32_t extendForTies(uint16_t level, const CSDWordPairArray& pairs, int32_t start,
        uint32_t& count) const;
    int32_t findRunStart(uint16_t level, int32_t runEnd) const;
    [[nodiscard]] uint32_t cutRun(uint16_t level, uint32_t count, int32_t start, bool oneRun, bool discard);
    void markOthersRow(DSGridRow& row);
    [[nodiscard]] uint32_t countForPercentage(uint16_t level, const RDFieldDefinition* summaryField,
        double percentage, int32_t start, bool descending, uint32_t& count) const;
    void renumberRows();

    uint16_t m_fillingRow = 0;
    DSSummaryInfoList* m_summaryInfoList = nullptr;
    DSCrossTabGridSource* m_source = nullptr;
};

class DSOLAPGrid : public DSValueGrid {
    DECLARE_DYNAMIC(DSOLAPGrid)
public:
    // The text of the undefined value.
    static constexpr const char16_t* UndefinedText = u"!$$-undefined-$$!";

    // `undefinedField` is the condition field of the definition's row 0
    // (none: the grid has no undefined value).
    DSOLAPGrid(const DSGridObjectView* gridObject, RDFieldDefinition* undefinedField);
    ~DSOLAPGrid() override;

    // Headers from last to first only when the grid object has a column
    // dimension, else from first to last (inserting at the front always).
    [[nodiscard]] uint32_t linkGroups() override;
    // Top lists, nested children and children from last to first.
    [[nodiscard]] uint32_t buildDisplayOrder() override;
    [[nodiscard]] uint32_t addRowInDisplayOrder(DSGridGroup* row, int32_t& counter) override;
    [[nodiscard]] uint32_t addColumnInDisplayOrder(DSGridGroup* column, int32_t& counter) override;
    DSGridCell* createCell(DSGridRow* row, uint16_t columnIndex) override;

    DSCachedDataValue* getUndefinedValue() const { return m_undefinedValue; }

    // What the OLAP grid manager read of the server's axes: per dimension
    // of an axis, the unique name of the member last read and the captions
    // with their positions.
    struct LabelInfo {
        CString label;
        int32_t position = 0;
    };
    using LabelInfoList = std::vector<LabelInfo>;
    std::vector<LabelInfoList>& getLabelInfos(bool row) { return row ? m_rowLabels : m_columnLabels; }
    std::vector<CString>& getDimensionNames(bool row) { return row ? m_rowDimensionNames : m_columnDimensionNames; }
    // Per dimension of an axis (in the order of its names), the smallest
    // and largest index among the dimension's members of the positions
    // read; both -1 before any.
    struct MemberRange {
        int32_t first = -1;
        int32_t last = -1;
    };
    std::vector<MemberRange>& getMemberRanges(bool row) { return row ? m_rowMembers : m_columnMembers; }
    const std::vector<MemberRange>& getMemberRanges(bool row) const { return row ? m_rowMembers : m_columnMembers; }
    // Every row position of the server's axis has been read.
    bool hasAllRows() const { return m_allRows; }
    void setAllRows(bool all) { m_allRows = all; }
    bool hasHeaders() const { return m_headersRead; }
    void setHeadersRead(bool read) { m_headersRead = read; }
    // Every cell deleted.
    void removeAllCells();

private:
    [[nodiscard]] uint32_t addBackward(DSGridGroup* header, int32_t& counter, DSGridGroupList& display);

    DSCachedDataValue* m_undefinedValue = nullptr;
    std::vector<LabelInfoList> m_rowLabels;
    std::vector<LabelInfoList> m_columnLabels;
    std::vector<CString> m_rowDimensionNames;
    std::vector<CString> m_columnDimensionNames;
    std::vector<MemberRange> m_rowMembers;
    std::vector<MemberRange> m_columnMembers;
    bool m_allRows = false;
    bool m_headersRead = false;
};
