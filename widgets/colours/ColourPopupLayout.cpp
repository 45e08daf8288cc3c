/*
 * Computes the popup's geometry and arrow-key moves as plain arithmetic, without touching a
 * window. The constructor fixes the sizes and the grid's top, and the const methods derive
 * everything else from them. `indexOf` is the shared bounds check: `cellRect`, `hitTest` and
 * `step` rely on it to reject cells past the last colour.
 */
#include "widgets/colours/ColourPopupLayout.h"

#include "platform/user/InputEvents.h"

#include <algorithm>

// The row count rounds up: 17 colours in 8 columns give (17 + 7) / 8 = 3 rows. At least one column
// is forced so that the division is valid. `boxSize` must be positive, since `hitTest` divides by
// it.
ColourPopupLayout::ColourPopupLayout(int colourCount, int columns, int boxSize, int margin, const SIZE* textSize)
    : m_colourCount(std::max(0, colourCount)),
      m_columns(std::max(1, columns)),
      m_rows((m_colourCount + m_columns - 1) / m_columns),
      m_boxSize(boxSize),
      m_margin(margin),
      m_hasMore(textSize != nullptr)
{
    m_size.cx = m_columns * m_boxSize + 2 * m_margin;
    m_size.cy = m_rows * m_boxSize + 2 * m_margin;
    if (!m_hasMore)
        return;
    // The button takes the text's height and its frame, then a two-line separator.
    const int growth = textSize->cy + 4 * m_margin + 2 + m_margin;
    m_size.cy += growth;
    m_size.cx = std::max<LONG>(m_size.cx, textSize->cx + 2 * m_margin);
    m_moreRect = RECT{m_margin, m_margin, m_size.cx - m_margin, textSize->cy + 3 * m_margin + 2};
    m_gridTop = growth;
}

int ColourPopupLayout::indexOf(ColourCell cell) const
{
    // Without the column check, column 8 of row 0 would pass for index 8, the first cell of the
    // next row.
    if (cell.row < 0 || cell.column < 0 || cell.column >= m_columns)
        return -1;
    const int index = cell.row * m_columns + cell.column;
    return index < m_colourCount ? index : -1;
}

ColourCell ColourPopupLayout::cellOf(int index) const
{
    if (index < 0 || index >= m_colourCount)
        return ColourCell::none();
    return ColourCell{index / m_columns, index % m_columns};
}

RECT ColourPopupLayout::cellRect(ColourCell cell) const
{
    if (cell.isMore())
        return m_hasMore ? m_moreRect : RECT{};
    if (indexOf(cell) < 0)
        return RECT{};
    const int left = m_margin + cell.column * m_boxSize;
    const int top = m_gridTop + m_margin + cell.row * m_boxSize;
    return RECT{left, top, left + m_boxSize, top + m_boxSize};
}

ColourCell ColourPopupLayout::hitTest(POINT point) const
{
    if (m_hasMore && point.x >= m_moreRect.left && point.x < m_moreRect.right && point.y >= m_moreRect.top &&
        point.y < m_moreRect.bottom)
        return ColourCell::more();
    const int x = point.x - m_margin;
    const int y = point.y - m_gridTop - m_margin;
    // Negative offsets are rejected before dividing, because integer division truncates towards
    // zero and -1 / 18 would hit cell 0.
    if (x < 0 || y < 0)
        return ColourCell::none();
    const ColourCell cell{y / m_boxSize, x / m_boxSize};
    return indexOf(cell) < 0 ? ColourCell::none() : cell;
}

POINT ColourPopupLayout::placeBelow(const RECT& picker, const RECT& screen) const
{
    POINT place{picker.left, picker.bottom};
    // The right edge is corrected before the left, so a popup wider than the screen lines up with
    // the left edge. Width 148 at x 1200 on a 1280 screen moves to 1132.
    if (place.x + m_size.cx > screen.right)
        place.x = screen.right - m_size.cx;
    if (place.x < screen.left)
        place.x = screen.left;
    if (place.y + m_size.cy > screen.bottom)
        place.y = picker.top - m_size.cy;
    return place;
}

ColourCell ColourPopupLayout::step(ColourCell hot, int virtualKey) const
{
    if (m_colourCount == 0)
        return hot;
    const bool onCell = indexOf(hot) >= 0;
    const ColourCell first{0, 0};
    const ColourCell last = cellOf(m_colourCount - 1);
    // Without a button, moving down past the last row wraps to the first cell instead.
    const ColourCell more = m_hasMore ? ColourCell::more() : first;
    switch (virtualKey) {
    case VK_DOWN:
        if (!onCell)
            return first;
        if (indexOf(ColourCell{hot.row + 1, hot.column}) < 0)
            return more;
        return ColourCell{hot.row + 1, hot.column};
    case VK_UP:
        // The last row holds at least one colour, so its column 0 exists even when the row is
        // short.
        if (!onCell)
            return ColourCell{m_rows - 1, 0};
        if (hot.row == 0)
            return m_hasMore ? ColourCell::more() : ColourCell{m_rows - 1, 0};
        return ColourCell{hot.row - 1, hot.column};
    case VK_RIGHT: {
        if (!onCell)
            return first;
        const ColourCell next{hot.row, hot.column + 1};
        return indexOf(next) < 0 ? ColourCell{hot.row, 0} : next;
    }
    case VK_LEFT: {
        if (!onCell)
            return last;
        if (hot.column > 0)
            return ColourCell{hot.row, hot.column - 1};
        // The last column of the row, or its last colour when the row is short.
        const ColourCell end{hot.row, m_columns - 1};
        // Just the last row can be short, so its end is the last colour.
        return indexOf(end) < 0 ? last : end;
    }
    default:
        return hot;
    }
}
