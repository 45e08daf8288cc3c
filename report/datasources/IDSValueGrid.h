#pragma once
// The face through which the chart engine bridge and the map control
// wrapper read a chart or map value grid (the totals' grids, and the
// designer's sample grid of a chart). The chart bridge reads slot 8 as the
// colour of a row or column (a grid without one answers 0xFF000000) and
// slot 9 as the text of a cell's tooltip.
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

constexpr IID IID_IDSValueGrid = {0x5214101B, 0x3FB2, 0x4929, {0xBE, 0x9C, 0xCF, 0x26, 0x22, 0x73, 0xAD, 0x16}};

struct IDSValueGrid : IUnknown {
    virtual HRESULT getNumberOfRows(int32_t* count) = 0;
    virtual HRESULT getNumberOfColumns(int32_t* count) = 0;
    virtual HRESULT getRowLabel(int32_t row, BSTR* label) = 0;
    virtual HRESULT setRowLabel(int32_t row, const OLECHAR* label) = 0;
    virtual HRESULT getColumnLabel(int32_t column, BSTR* label) = 0;
    // VT_R8 with value 0 of the cell, else VT_NULL.
    virtual HRESULT getValue(int32_t row, int32_t column, VARIANT* value) = 0;
    virtual HRESULT getValueAsDouble(int32_t row, int32_t column, double* value) = 0;
    // 0xFF000000 for a key never set.
    virtual HRESULT getLabelIndex(uint16_t key, int32_t isRow, uint32_t* index) = 0;
    virtual HRESULT getLabelText(int32_t row, int32_t column, int32_t labelOnly, BSTR* text) = 0;
    virtual HRESULT destroy(int32_t flag) = 0;

protected:
    ~IDSValueGrid() = default;
};
