#pragma once
// What the map control's files share: status codes, the control's theme
// types and chart sizes, and the unit conversions of its pictures.
#include "platform/com/Bstr.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/core/CString.h"
#include "report/datasources/IDSValueGrid.h"

#include <cmath>
#include <cstdint>

namespace dsmap {

constexpr uint32_t MemoryFull = 14594;
constexpr uint32_t NotSupported = 14596;
constexpr int32_t SampleInset = 3;
constexpr int16_t RangesTheme = 0;
constexpr int16_t BarChartTheme = 1;
constexpr int16_t PieChartTheme = 2;
constexpr int16_t GraduatedSymbolsTheme = 3;
constexpr int16_t DotDensityTheme = 4;
// The theme's first and second chart sizes.
constexpr DISPID ThemeFirstSize = 11;
constexpr DISPID ThemeSecondSize = 12;
constexpr int32_t TwipsPerInch = 1440;
constexpr int32_t HimetricPerInch = 2540;

inline int32_t twipsToHimetric(int32_t twips)
{
    return static_cast<int32_t>(static_cast<int64_t>(twips) * HimetricPerInch / TwipsPerInch);
}

// Hundredths of a millimetre in the context's logical units.
inline int32_t himetricToUnits(HDC dc, int32_t value, int index)
{
    const int32_t dpi = dc ? GetDeviceCaps(dc, index) : 96;
    return static_cast<int32_t>(std::lround(value * static_cast<double>(dpi > 0 ? dpi : 96) / HimetricPerInch));
}

// A value grid's row or column count, and a row's or column's label
// (0 and empty for what the grid does not answer).
inline int32_t gridCount(IDSValueGrid* grid, bool rows)
{
    int32_t count = 0;
    if (!grid)
        return 0;
    const HRESULT result = rows ? grid->getNumberOfRows(&count) : grid->getNumberOfColumns(&count);
    return result == S_OK ? count : 0;
}

inline CString gridLabel(IDSValueGrid* grid, int32_t index, bool row)
{
    BSTR label = nullptr;
    if (!grid)
        return CString();
    const HRESULT result = row ? grid->getRowLabel(index, &label) : grid->getColumnLabel(index, &label);
    CString text(result == S_OK && label ? label : u"");
    SysFreeString(label);
    return text;
}

} // namespace dsmap
