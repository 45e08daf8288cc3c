#pragma once
// The editing grid's column widths, apart from its window: the even split
// of a new grid's width, and the automatic sizing, in which every column
// first takes its widest text and then, when all columns are sized and
// they are together wider than the client area, the columns wider than an
// even share give up width from the left until they fit. Narrower totals
// are never stretched.
#include <cstdint>
#include <vector>

// The widths of `count` new columns in a window `width` wide: each but the
// last width / count - 1, the last the rest less 4.
std::vector<int32_t> SplitGridColumnWidths(int32_t width, int32_t count);

// `widths` hold each sized column's widest text (with its margin); with
// `allColumns`, and wider than `clientWidth` together, the leftmost columns
// wider than clientWidth / `columnCount` give up the excess, none below
// that share.
void FitGridColumnWidths(std::vector<int32_t>& widths, int32_t clientWidth, int32_t columnCount, bool allColumns);
