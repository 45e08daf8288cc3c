#pragma once
// The value grid of a combined map: one row per member region, the
// columns of the grid it was made from, each cell the sum over the groups
// that hold the member. The map control owns it while it is current.
#include "platform/mfc/core/CString.h"
#include "report/datasources/IDSValueGrid.h"

#include <cstdint>
#include <vector>

class DSCombinedValueGrid : public IDSValueGrid {
public:
    DSCombinedValueGrid() = default;
    virtual ~DSCombinedValueGrid() = default;
    DSCombinedValueGrid(const DSCombinedValueGrid&) = delete;
    DSCombinedValueGrid& operator=(const DSCombinedValueGrid&) = delete;

    // The row or column of that name, added when there is none.
    int32_t rowOf(const CString& name);
    int32_t columnOf(const CString& name);
    void add(int32_t row, int32_t column, double value);
    double valueAt(int32_t row, int32_t column) const;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    // Counted, but owned by its maker.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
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

private:
    bool holds(int32_t row, int32_t column) const;

    std::vector<CString> m_rows;
    std::vector<CString> m_columns;
    std::vector<std::vector<double>> m_values;
};
