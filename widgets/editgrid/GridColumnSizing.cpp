/*
 * Pure width arithmetic on integers, without any window access; the grid uses it for new columns
 * and for automatic sizing.
 */
#include "widgets/editgrid/GridColumnSizing.h"

#include <algorithm>

std::vector<int32_t> SplitGridColumnWidths(int32_t width, int32_t count)
{
    std::vector<int32_t> widths;
    if (count <= 0)
        return widths;
    const int32_t each = width / count - 1;
    widths.assign(static_cast<size_t>(count), each);
    // For width 100 and count 3, each is 32 and the last gets 100 - 64 - 4 = 32.
    widths.back() = width - each * (count - 1) - 4;
    return widths;
}

void FitGridColumnWidths(std::vector<int32_t>& widths, int32_t clientWidth, int32_t columnCount, bool allColumns)
{
    if (!allColumns || columnCount <= 0)
        return;
    int64_t total = 0;
    for (const int32_t width : widths)
        total += width;
    int64_t excess = total - clientWidth;
    const int32_t share = clientWidth / columnCount;
    for (int32_t& width : widths) {
        if (excess < 1)
            break;
        // With widths 150, 120 and 90 in a client width of 300, the share is 100 and the excess
        // 60: the first drops to 100, the second to 110, the third stays.
        const int64_t cut = std::min<int64_t>(width - share, excess);
        if (cut > 0) {
            width -= static_cast<int32_t>(cut);
            excess -= cut;
        }
    }
}
