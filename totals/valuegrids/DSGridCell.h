#pragma once
// The cells of a value grid: a cross-tab cell holds the summary results of
// its crossing, an OLAP cell one number.
#include "foundation/object/CSObject.h"
#include "totals/summaries/DSSummaryUnion.h"

#include <cstdint>

class DSDataValue;
class DSGridColumn;
class DSGridRow;
class DSValueGrid;
class RDFieldDefinition;

class DSGridCell : public CSObject {
    DECLARE_DYNAMIC(DSGridCell)
public:
    DSGridCell(DSGridRow* row, uint16_t columnIndex) : m_row(row), m_columnIndex(columnIndex) {}

    [[nodiscard]] virtual uint32_t mergeFrom(DSGridCell* other);
    [[nodiscard]] virtual uint32_t finish();
    // The address of the result for `summaryField`; none here.
    [[nodiscard]] virtual uint32_t getValue(const RDFieldDefinition* summaryField, const void*& value);
    // 0.0 and null here.
    [[nodiscard]] virtual uint32_t getValueAsDouble(const RDFieldDefinition* summaryField, double& value,
        bool& isNull);

    DSGridRow* getRow() const { return m_row; }
    void setRow(DSGridRow* row) { m_row = row; }
    uint16_t getColumnIndex() const { return m_columnIndex; }
    void setColumnIndex(uint16_t columnIndex) { m_columnIndex = columnIndex; }

    DSValueGrid* getGrid() const;
    uint16_t getRowLevel() const;
    uint16_t getRowIndex() const;
    DSDataValue* getRowValue(int32_t which) const;
    bool isOthersRow() const;
    // The grid's column at the cell's column index (list order).
    DSGridColumn* getColumn() const;
    uint16_t getColumnLevel() const;
    DSDataValue* getColumnValue(int32_t which) const;
    bool isScratchCell() const;

private:
    DSGridRow* m_row;
    uint16_t m_columnIndex;
};

class DSCrossTabGridCell : public DSGridCell {
    DECLARE_DYNAMIC(DSCrossTabGridCell)
public:
    using DSGridCell::DSGridCell;

    // The union set up for the grid's summaries when empty, then `other`'s
    // merged into it.
    [[nodiscard]] uint32_t mergeFrom(DSGridCell* other) override;
    [[nodiscard]] uint32_t finish() override;
    // An empty union answers a shared zero for a numeric summary, else
    // nothing.
    [[nodiscard]] uint32_t getValue(const RDFieldDefinition* summaryField, const void*& value) override;
    [[nodiscard]] uint32_t getValueAsDouble(const RDFieldDefinition* summaryField, double& value,
        bool& isNull) override;
    [[nodiscard]] uint32_t attachSummaryUnion(DSSummaryUnion& summaryUnion);
    DSSummaryUnion& getSummaryUnion() { return m_union; }

private:
    DSSummaryUnion m_union;
};

class DSOLAPGridCell : public DSGridCell {
    DECLARE_DYNAMIC(DSOLAPGridCell)
public:
    using DSGridCell::DSGridCell;

    // The address of the number; none for the scratch cell.
    [[nodiscard]] uint32_t getValue(const RDFieldDefinition* summaryField, const void*& value) override;
    double getNumber() const { return m_value; }
    void setNumber(double value) { m_value = value; }

private:
    double m_value = 0.0;
};
