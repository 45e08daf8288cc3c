/*
 * Checks the colour popup's geometry and key navigation as plain arithmetic, without making a
 * window. The tests build the same standard layout and ask it for its size and rectangles, the
 * cell at a point, its place beside a picker and the cell a key leads to. Cells are in the popup's
 * own coordinates, while the placing test works in the screen's.
 */
#include "widgets/colours/ColourPopupLayout.h"

#include "platform/user/InputEvents.h"
#include "widgets/colours/StandardColours.h"

#include <gtest/gtest.h>

namespace {

// The popup as the picker makes it: 16 colours, 8 columns, boxes of 18, margin 2, a text 40 by 13.
ColourPopupLayout colourPopupLayoutStandard()
{
    const SIZE text{40, 13};
    return ColourPopupLayout(StandardColourCount, 8, 18, 2, &text);
}

} // namespace

TEST(ColourPopupLayoutTest, TheGridLiesBelowTheMoreButtonAndItsSeparator)
{
    const ColourPopupLayout layout = colourPopupLayoutStandard();
    EXPECT_EQ(layout.rows(), 2);
    // 8 x 18 + 4 wide; 2 x 18 + 4 high, grown by 13 + 8 + 2 + 2.
    EXPECT_EQ(layout.size().cx, 148);
    EXPECT_EQ(layout.size().cy, 40 + 25);
    const RECT more = layout.moreRect();
    EXPECT_EQ(more.left, 2);
    EXPECT_EQ(more.top, 2);
    EXPECT_EQ(more.right, 146);
    EXPECT_EQ(more.bottom, 13 + 6 + 2);
    const RECT first = layout.cellRect(ColourCell{0, 0});
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(first.top, 25 + 2);
    EXPECT_EQ(first.right - first.left, 18);
    EXPECT_EQ(layout.hitTest(POINT{first.left + 1, first.top + 1}), (ColourCell{0, 0}));
    // Column (133 - 2) / 18 = 7 and row (50 - 27) / 18 = 1, both rounded down.
    EXPECT_EQ(layout.hitTest(POINT{2 + 18 * 7 + 5, 27 + 18 + 5}), (ColourCell{1, 7}));
    EXPECT_TRUE(layout.hitTest(POINT{10, 5}).isMore());
    // Height 30 is within the first row, but x = 1 is still in the left margin of 2, so no cell is
    // hit.
    EXPECT_TRUE(layout.hitTest(POINT{1, 30}).isNone());
    // Row 1 x 8 columns + column 7.
    EXPECT_EQ(layout.indexOf(ColourCell{1, 7}), 15);
    // A text wider than the grid widens the popup.
    const SIZE wide{200, 13};
    EXPECT_EQ(ColourPopupLayout(StandardColourCount, 8, 18, 2, &wide).size().cx, 204);
}

TEST(ColourPopupLayoutTest, AtTheBottomOfTheScreenThePopupOpensAbove)
{
    const ColourPopupLayout layout = colourPopupLayoutStandard();
    const RECT screen{0, 0, 1920, 1080};
    struct Case {
        RECT picker;
        POINT place;
    };
    // The popup is 148 by 65. In the second case 1060 + 65 = 1125 passes the screen's 1080, so it
    // ends at the picker's top. In the third 1850 + 148 = 1998 passes 1920, so it moves left to
    // 1772.
    const Case cases[] = {
        {RECT{100, 200, 220, 220}, POINT{100, 220}},
        // No room below: above the picker.
        {RECT{100, 1040, 220, 1060}, POINT{100, 1040 - 65}},
        // Past the right edge: moved left; past the left edge: moved right.
        {RECT{1850, 200, 1910, 220}, POINT{1920 - 148, 220}},
        {RECT{-30, 200, 90, 220}, POINT{0, 220}},
    };
    for (const Case& c : cases) {
        const POINT place = layout.placeBelow(c.picker, screen);
        EXPECT_EQ(place.x, c.place.x);
        EXPECT_EQ(place.y, c.place.y);
    }
}

TEST(ColourPopupLayoutTest, TheArrowKeysFollowTheNavigationTable)
{
    const ColourPopupLayout layout = colourPopupLayoutStandard();
    const ColourCell none = ColourCell::none();
    const ColourCell more = ColourCell::more();
    struct Case {
        ColourCell from;
        int key;
        ColourCell to;
    };
    // Up and Down leave the grid for "More..." at its first and last row, while Left and Right
    // wrap within their own row. Without a hot cell Up starts at the last row's first cell, but
    // Left at its last cell. Home is no navigation key and leaves the cell as it is.
    const Case cases[] = {
        {ColourCell{0, 3}, VK_DOWN, ColourCell{1, 3}},
        {ColourCell{1, 3}, VK_DOWN, more},
        {none, VK_DOWN, ColourCell{0, 0}},
        {more, VK_DOWN, ColourCell{0, 0}},
        {ColourCell{1, 5}, VK_UP, ColourCell{0, 5}},
        {ColourCell{0, 5}, VK_UP, more},
        {none, VK_UP, ColourCell{1, 0}},
        {ColourCell{0, 6}, VK_RIGHT, ColourCell{0, 7}},
        {ColourCell{1, 7}, VK_RIGHT, ColourCell{1, 0}},
        {none, VK_RIGHT, ColourCell{0, 0}},
        {more, VK_RIGHT, ColourCell{0, 0}},
        {ColourCell{0, 1}, VK_LEFT, ColourCell{0, 0}},
        {ColourCell{1, 0}, VK_LEFT, ColourCell{1, 7}},
        {none, VK_LEFT, ColourCell{1, 7}},
        {more, VK_LEFT, ColourCell{1, 7}},
        {ColourCell{0, 2}, VK_HOME, ColourCell{0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.row << "," << c.from.column << " key " << c.key);
        EXPECT_EQ(layout.step(c.from, c.key), c.to);
    }
}
