#pragma once
// The value grids of charts and maps: a small table of numbers with a
// label for every row and column, filled by the totaller while the data
// are read and read by the chart and map engines through IDSValueGrid.
// Cell (0, c + 1) holds the label of column c, cell (r + 1, 0) that of row
// r, and cell (r + 1, c + 1) the values of row r, column c (several per
// cell: one per value number). The grid manager owns the grids: the
// interface's count never deletes one.
#include "data/totals/DSGroupValueGrid.h"
#include "data/values/DSDataValueList.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "totals/valuegrids/DSGridKey.h"
#include "totals/valuegrids/GridValue.h"
#include "report/datasources/DSChartKeys.h"
#include "report/datasources/IDSValueGrid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CSRecordArchive;
class DSFieldDataValue;
class DSGridRecordContext;
class RDFieldDefinition;

class DSGridValueBase : public CSObjectWithDependencies,
                        public IDSValueGrid,
                        public IChartColumnHeadings,
                        public DSGroupValueGrid {
    DECLARE_DYNAMIC(DSGridValueBase)
public:
    static constexpr uint32_t MissingLabelIndex = 0xFF000000;
    static constexpr uint16_t MapTag = 102;
    static constexpr uint16_t MapEndTag = 103;
    static constexpr uint16_t ChartTag = 104;
    static constexpr uint16_t ChartEndTag = 105;
    static constexpr uint16_t SizeTag = 100;
    static constexpr uint16_t CloseTag = 101;
    static constexpr uint16_t CellsTag = 108;
    static constexpr uint16_t KeyTag = 99;
    static constexpr uint16_t RecordVersion = 0x701;
    // A grid read from a record holds at most this many cells (rows times
    // columns times values) and key map entries.
    static constexpr uint64_t MaxCells = 1u << 22;

    explicit DSGridValueBase(const CSObject* analysisObject);
    // Tells the dependants (hint 2), then clears the grid.
    ~DSGridValueBase() override;
    DSGridValueBase(const DSGridValueBase&) = delete;
    DSGridValueBase& operator=(const DSGridValueBase&) = delete;

    // ---- IDSValueGrid ----
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT getNumberOfRows(int32_t* count) override;
    HRESULT getNumberOfColumns(int32_t* count) override;
    HRESULT getRowLabel(int32_t row, BSTR* label) override;
    HRESULT setRowLabel(int32_t row, const OLECHAR* label) override;
    HRESULT getColumnLabel(int32_t column, BSTR* label) override;
    HRESULT getValue(int32_t row, int32_t column, VARIANT* value) override;
    HRESULT getValueAsDouble(int32_t row, int32_t column, double* value) override;
    HRESULT getLabelIndex(uint16_t key, int32_t isRow, uint32_t* index) override;
    HRESULT getLabelText(int32_t row, int32_t column, int32_t labelOnly, BSTR* text) override;
    HRESULT destroy(int32_t flag) override;
    // ---- IChartColumnHeadings ----
    // A column's group value (the grid's column values): present when the
    // column has one; a number as its value, a date, time or date-time as
    // the day serial of the grid's values, another type unconverted
    // (VT_EMPTY), a null value VT_NULL.
    HRESULT getColumnHeading(int32_t column, int16_t* present, VARIANT* value) override;

    const CSObject* getReportObject() const { return m_analysisObject; }
    void setReportObject(const CSObject* object) { m_analysisObject = object; }
    virtual bool insertRow(int32_t row) = 0;
    virtual bool insertColumn(int32_t column) = 0;
    virtual int32_t getNumberOfRows() const { return gridRows() - 1; }
    virtual int32_t getNumberOfColumns() const { return gridColumns() - 1; }
    // Value `valueNumber` of the cell (row + 1, column + 1); 0.0 (none)
    // when there is none. (Named apart from the interface's getValue and
    // getValueAsDouble, which a literal 0 would make ambiguous.)
    double getNumber(int32_t row, int32_t column, int32_t valueNumber) const;
    virtual const double* getNumberPointer(int32_t row, int32_t column, int32_t valueNumber) const;
    virtual void accumulate(int32_t row, int32_t column, int32_t valueNumber, double value) = 0;
    virtual void addVariantValue(int32_t row, int32_t column, int32_t valueNumber, const VARIANT& value);
    // `data` of internal value type `valueType` (null adds 0.0).
    virtual void addFieldValue(int32_t row, int32_t column, int32_t valueNumber, const void* data,
        int32_t valueType);
    virtual CString getRowLabel(int32_t row) const;
    virtual void setRowLabel(int32_t row, const CString& text);
    virtual bool findRowLabel(const CString& text, int32_t& index, bool countOnly) const;
    virtual CString getColumnLabel(int32_t column) const;
    virtual void setColumnLabel(int32_t column, const CString& text);
    virtual bool findColumnLabel(const CString& text, int32_t& index, bool countOnly) const;
    virtual bool isMap() const { return false; }
    // The text of a data point: "column: row : value" with the value's
    // trailing zeros (and a bare decimal point) removed.
    CString getLabelText(int32_t row, int32_t column, bool labelOnly) const;

    // The grid's records: its class record, 100, 108, the key's 99, 101.
    [[nodiscard]] uint32_t storeGrid(CSRecordArchive& archive, const DSGridRecordContext& context) const;
    // A grid of the next record's class (102 map, 104 chart; else 14596).
    [[nodiscard]] static uint32_t loadGrid(CSRecordArchive& archive, const DSGridRecordContext& context,
        std::unique_ptr<DSGridValueBase>& grid);
    uint32_t getLocale() const { return m_locale; }

    // The group values behind the columns and rows (the list holds a use of
    // each): a column value is appended, its index the column count
    // before; a row value equal to one held gives that one's index,
    // else it is appended with the row count before. False when the list
    // cannot grow.
    virtual bool addColumnValue(DSFieldDataValue* value, int32_t& index);
    virtual bool addRowValue(DSFieldDataValue* value, int32_t& index);
    // Appends the value of a row known to differ from the rows held (a
    // group of a totaller tree); false when the list cannot grow.
    bool appendRowValue(DSFieldDataValue* value) { return m_rowValues.add(value); }
    const DSFieldDataValueList& getColumnValues() const { return m_columnValues; }
    const DSFieldDataValueList& getRowValues() const { return m_rowValues; }
    // Column value `index`; none past the end.
    DSFieldDataValue* getColumnGroupValue(int32_t index) const { return m_columnValues.getAt(index); }
    // A chart element's group value is its column's.
    DSFieldDataValue* getGroupValue(int32_t index) const override { return getColumnGroupValue(index); }
    void clearValueLists();
    // Values of the field are charted: the integer, number, currency, date,
    // time and date-time types, unless the object's definition refuses it.
    bool isChartableField(const RDFieldDefinition* field, const DSGridRecordContext& context) const;
    // Makes the labels again from the group values in the current locale
    // when the grid is marked for it; false when it was not.
    bool prepareLabels(const DSGridRecordContext& context);
    bool needsRefresh() const { return m_refresh != 0; }
    void markForRefresh() { m_refresh = 1; }
    bool areLabelsMade() const { return m_labelsMade != 0; }
    // A map whose groups are "in" lists; never a chart.
    virtual bool usesInListGroups(const DSGridRecordContext& context) const { (void)context; return false; }

    DSGridKey* getKey() const { return m_key.get(); }
    void setKey(std::unique_ptr<DSGridKey> key) { m_key = std::move(key); }
    uint16_t getGeneration() const { return m_generation; }
    void setGeneration(uint16_t generation) { m_generation = generation; }
    uint16_t getValueCount() const { return m_valueCount; }
    void setKeyMapEntry(uint16_t key, bool isRow, uint32_t index);
    uint32_t getLabelIndex(uint16_t key, bool isRow) const;
    void clearKeyMaps();
    // Deletes every value, keeps only the label row and column.
    void clear();

    // Stores `value` in grid cell (row, column), growing the grid; false
    // (the caller deletes the value) when it could not be stored.
    bool setCell(std::unique_ptr<GridValue>& value, int32_t row, int32_t column, int32_t valueNumber);
    GridValue* getCellValue(int32_t row, int32_t column, int32_t valueNumber) const;
    int32_t gridRows() const { return static_cast<int32_t>(m_cells.size()); }
    int32_t gridColumns() const { return m_columns; }

protected:
    // The class records around the body.
    [[nodiscard]] virtual uint32_t storeClassRecords(CSRecordArchive& archive) const = 0;
    // The class record's body after its header, and what follows it up to
    // the body.
    [[nodiscard]] virtual uint32_t loadClassRecords(CSRecordArchive& archive) = 0;
    bool insertGridRow(int32_t row);
    bool insertGridColumn(int32_t column);
    // Adds `value` to value `valueNumber` of grid cell (row, column), or
    // stores it there; the sum, or none when nothing was stored.
    const double* addToCell(int32_t row, int32_t column, int32_t valueNumber, double value);

private:
    using Cell = std::unique_ptr<GridValueArray>;
    void setLabelCell(int32_t row, int32_t column, const CString& text, bool isRow);
    [[nodiscard]] uint32_t storeBody(CSRecordArchive& archive, const DSGridRecordContext& context) const;
    [[nodiscard]] uint32_t loadBody(CSRecordArchive& archive, const DSGridRecordContext& context);
    [[nodiscard]] uint32_t storeCells(CSRecordArchive& archive, const DSGridRecordContext& context) const;
    [[nodiscard]] uint32_t loadCells(CSRecordArchive& archive, uint16_t rows, uint16_t columns, uint16_t valueCount,
        const DSGridRecordContext& context);
    [[nodiscard]] uint32_t storeValueList(CSRecordArchive& archive, const DSFieldDataValueList& values,
        const DSGridRecordContext& context) const;
    [[nodiscard]] uint32_t loadValueList(CSRecordArchive& archive, DSFieldDataValueList& values,
        const DSGridRecordContext& context);
    // The labels of one list's values; whether any was made.
    bool makeLabels(const DSFieldDataValueList& values, bool rows, const DSGridRecordContext& context);
    [[nodiscard]] uint32_t storeKey(CSRecordArchive& archive, const DSGridRecordContext& context) const;
    [[nodiscard]] uint32_t loadKey(CSRecordArchive& archive, const DSGridRecordContext& context);

    ULONG m_interfaceCount = 0;
    std::vector<std::vector<Cell>> m_cells;
    int32_t m_columns = 1;
    const CSObject* m_analysisObject;
    std::unique_ptr<DSGridKey> m_key;
    uint16_t m_generation = 0;
    uint16_t m_valueCount = 1;
    std::map<std::u16string, uint16_t> m_columnLabels;
    std::map<std::u16string, uint16_t> m_rowLabels;
    std::map<uint16_t, uint32_t> m_rowKeys;
    std::map<uint16_t, uint32_t> m_columnKeys;
    uint32_t m_locale = 0;
    DSFieldDataValueList m_columnValues;
    DSFieldDataValueList m_rowValues;
    uint16_t m_labelsMade = 0;
    uint16_t m_refresh = 0;
};

class DSChartValueGrid : public DSGridValueBase {
    DECLARE_DYNAMIC(DSChartValueGrid)
public:
    using DSGridValueBase::DSGridValueBase;

    bool insertRow(int32_t row) override { return insertGridRow(row + 1); }
    bool insertColumn(int32_t column) override { return insertGridColumn(column + 1); }
    // Into cell (row + 1, column + 1), following the largest value.
    void accumulate(int32_t row, int32_t column, int32_t valueNumber, double value) override;
    double getLargestValue() const { return m_largest; }

protected:
    [[nodiscard]] uint32_t storeClassRecords(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t loadClassRecords(CSRecordArchive& archive) override;

private:
    double m_largest = 0.0;
};

class DSMapValueGrid : public DSGridValueBase {
    DECLARE_DYNAMIC(DSMapValueGrid)
public:
    using DSGridValueBase::DSGridValueBase;
    using DSGridValueBase::getColumnLabel;
    using DSGridValueBase::getNumberOfColumns;
    using DSGridValueBase::getNumberOfRows;
    using DSGridValueBase::getRowLabel;
    using DSGridValueBase::setRowLabel;

    bool insertRow(int32_t) override { return true; }
    bool insertColumn(int32_t) override { return true; }
    // The rows are the regions named in B, the columns the values named in
    // A, so that a reader counts the rows it reads labels of.
    int32_t getNumberOfRows() const override { return static_cast<int32_t>(m_b.size()); }
    int32_t getNumberOfColumns() const override { return static_cast<int32_t>(m_a.size()); }
    // Into cell (a, b) as given, without the largest value.
    void accumulate(int32_t a, int32_t b, int32_t valueNumber, double value) override;
    // The values are kept in cell (column, row), as they are added.
    const double* getNumberPointer(int32_t row, int32_t column, int32_t valueNumber) const override;
    void addVariantValue(int32_t row, int32_t column, int32_t valueNumber, const VARIANT& value) override;
    void addFieldValue(int32_t row, int32_t column, int32_t valueNumber, const void* data,
        int32_t valueType) override;
    CString getRowLabel(int32_t row) const override;
    void setRowLabel(int32_t row, const CString& text) override;
    bool findRowLabel(const CString& text, int32_t& index, bool countOnly) const override;
    CString getColumnLabel(int32_t column) const override;
    void setColumnLabel(int32_t column, const CString& text) override;
    bool findColumnLabel(const CString& text, int32_t& index, bool countOnly) const override;
    bool isMap() const override { return true; }
    // A group-kind definition whose first condition is of kind 3 and whose
    // named groups' texts after their first "}" all begin with "in".
    bool usesInListGroups(const DSGridRecordContext& context) const override;

protected:
    [[nodiscard]] uint32_t storeClassRecords(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t loadClassRecords(CSRecordArchive& archive) override;

private:
    static void setLabel(std::vector<CString>& labels, int32_t index, const CString& text);
    static bool findLabel(const std::vector<CString>& labels, const CString& text, int32_t& index, bool countOnly);

    std::vector<CString> m_a;
    std::vector<CString> m_b;
};

// The chart engine's day serial of a date, time or date-time value (types
// 9, 10 and 15).
double ChartDaySerial(const void* data, int32_t valueType);
