// The editing grid's column widths: the even split of a new grid, and the
// automatic sizing that takes width from the wide columns first and never
// stretches narrow ones.
#include "widgets/editgrid/GridColumnSizing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using GridWidths = std::vector<int32_t>;

TEST(GridColumnSizing, ANewGridSplitsItsWidthLeavingTheLastColumnTheRest)
{
    EXPECT_EQ(SplitGridColumnWidths(300, 3), GridWidths({99, 99, 98}));
    EXPECT_EQ(SplitGridColumnWidths(401, 4), GridWidths({99, 99, 99, 100}));
    EXPECT_EQ(SplitGridColumnWidths(100, 1), GridWidths({96}));
    EXPECT_TRUE(SplitGridColumnWidths(100, 0).empty());
}

TEST(GridColumnSizing, WideColumnsGiveUpWidthFirstAndNarrowTotalsAreNotStretched)
{
    struct Case {
        const char* name;
        GridWidths natural;
        int32_t client;
        bool all;
        GridWidths fitted;
    } const cases[] = {
        // Share 100: the first two give up what they have over it, left first.
        {"the leftmost wide column first", {250, 150, 50}, 300, true, {100, 150, 50}},
        {"then the next", {250, 250, 50}, 300, true, {100, 150, 50}},
        {"none below the share", {120, 120, 120, 120}, 400, true, {100, 100, 100, 100}},
        {"narrow columns stay, only the excess goes", {90, 300, 30}, 300, true, {90, 180, 30}},
        {"a narrower total is not stretched", {50, 60, 70}, 300, true, {50, 60, 70}},
        {"exactly the client width", {100, 100, 100}, 300, true, {100, 100, 100}},
        {"one column of several sized alone", {900}, 300, false, {900}},
    };
    for (const Case& c : cases) {
        GridWidths widths = c.natural;
        FitGridColumnWidths(widths, c.client, static_cast<int32_t>(c.all ? c.natural.size() : 3), c.all);
        EXPECT_EQ(widths, c.fitted) << c.name;
    }
}

} // namespace
