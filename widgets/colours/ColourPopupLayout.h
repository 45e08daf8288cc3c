#pragma once
// The geometry and keyboard rules of the colour picker's popup, apart from
// its window: where the cells and the "More..." button lie, where the
// popup opens beside its picker, and which cell an arrow key makes hot.
#include "platform/base/WinTypes.h"

#include <cstdint>

// A cell of the grid by row and column; (-1, -1) none, (-2, -2) the "More..." button.
struct ColourCell {
    int row = -1;
    int column = -1;

    static constexpr ColourCell none() { return {-1, -1}; }
    static constexpr ColourCell more() { return {-2, -2}; }
    bool isNone() const { return row == -1 && column == -1; }
    bool isMore() const { return row == -2 && column == -2; }
    bool operator==(const ColourCell&) const = default;
};

class ColourPopupLayout {
public:
    // `colourCount` cells of `boxSize` pixels in `columns` columns, framed by
    // `margin`; with `textSize` (the "More..." text in the popup's font, or
    // none when there is no such button) the button sits above the grid.
    ColourPopupLayout(int colourCount, int columns, int boxSize, int margin, const SIZE* textSize);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The popup's size, its window's client area being the whole of it.
    SIZE size() const { return m_size; }
    bool hasMore() const { return m_hasMore; }
    RECT moreRect() const { return m_moreRect; }
    // The cell's rectangle in the popup's coordinates; empty for no such cell.
    RECT cellRect(ColourCell cell) const;
    // The cell's index in the colour table, -1 for a cell past the colours, none or "More...".
    int indexOf(ColourCell cell) const;
    ColourCell cellOf(int index) const;
    // The cell or the button under the point (popup coordinates); none outside them.
    ColourCell hitTest(POINT point) const;

    // The popup's top-left: at the bottom-left of the picker's window
    // rectangle, moved left or right to stay on `screen`, and above the
    // picker when it would pass the screen's bottom.
    POINT placeBelow(const RECT& picker, const RECT& screen) const;

    // The hot cell after the arrow key (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT) from `hot`.
    ColourCell step(ColourCell hot, int virtualKey) const;

private:
    int m_colourCount;
    int m_columns;
    int m_rows;
    int m_boxSize;
    int m_margin;
    bool m_hasMore;
    // The grid's top in the popup: below the button and its separator.
    int m_gridTop = 0;
    RECT m_moreRect{};
    SIZE m_size{};
};
