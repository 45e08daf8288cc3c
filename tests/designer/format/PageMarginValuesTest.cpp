// The page margins dialog's values and rules, without its window.
#include "designer/format/PageMarginValues.h"

#include <gtest/gtest.h>

namespace {

// Checks how unset margins, the two check boxes and the page size act together in the page margins
// values. Margins are in twips, 1440 to the inch, in the order left, right, top, bottom.
constexpr int32_t pageMarginUnset = PageMarginValues::NotSet;
// Four different numbers, so that margins put on the wrong side would be noticed.
constexpr std::array<int32_t, 4> pageMarginDefaults{360, 400, 500, 600};

TEST(PageMarginValuesTest, FourUnsetMarginsOpenOnTheDefaultsWithAdjustAutomaticallyOffAndDisabled)
{
    const PageMarginValues values(true, {pageMarginUnset, pageMarginUnset, pageMarginUnset, pageMarginUnset},
        pageMarginDefaults, 12240, 15840);
    EXPECT_TRUE(values.useDefaultMargins());
    // Constructed as true, but using the defaults overrides it.
    EXPECT_FALSE(values.adjustAutomatically());
    EXPECT_FALSE(values.adjustAutomaticallyEnabled());
    EXPECT_EQ(values.shownMargins(), pageMarginDefaults);
    // The defaults are merely shown: the margins go back as unset and not as the default numbers.
    EXPECT_EQ(values.getMargins(),
        (std::array<int32_t, 4>{pageMarginUnset, pageMarginUnset, pageMarginUnset, pageMarginUnset}));
}

TEST(PageMarginValuesTest, OneSetMarginIsShownBesideTheDefaultsOfTheOthers)
{
    const PageMarginValues values(true, {pageMarginUnset, pageMarginUnset, 1440, pageMarginUnset},
        pageMarginDefaults, 12240, 15840);
    EXPECT_FALSE(values.useDefaultMargins());
    EXPECT_TRUE(values.adjustAutomatically());
    // As soon as one margin is set, the unset ones are returned with their default values.
    EXPECT_EQ(values.getMargins(), (std::array<int32_t, 4>{360, 400, 1440, 600}));
}

TEST(PageMarginValuesTest, EachLimitLeavesAnEighthOfAnInchBesideTheOppositeMargin)
{
    // A page 10 inches wide and 8 high.
    const PageMarginValues values(false, {1440, 720, 2000, 100}, pageMarginDefaults, 14400, 11520);
    // An eighth of an inch is 180 twips: 14400 - 180 = 14220 across and 11520 - 180 = 11340 down.
    // Right and bottom are further reduced by the left and top margins, giving 12780 and 9340.
    EXPECT_EQ(values.maximum(PageMarginValues::Left), 14220) << "9.875 inches";
    EXPECT_EQ(values.maximum(PageMarginValues::Right), 14220 - 1440);
    EXPECT_EQ(values.maximum(PageMarginValues::Top), 11340);
    EXPECT_EQ(values.maximum(PageMarginValues::Bottom), 11340 - 2000);
    // A page smaller than the least printable extent leaves no room at all.
    const PageMarginValues tiny(false, {0, 0, 0, 0}, pageMarginDefaults, 100, 100);
    // 100 - 180 would be negative, so the limit is held at 0.
    EXPECT_EQ(tiny.maximum(PageMarginValues::Left), 0);
}

TEST(PageMarginValuesTest, TickingTakesTheDefaultsBackAndTypingLeavesThem)
{
    PageMarginValues values(true, {1000, 1000, 1000, 1000}, pageMarginDefaults, 12240, 15840);
    values.setUseDefaultMargins(true);
    EXPECT_EQ(values.shownMargins(), pageMarginDefaults);
    EXPECT_FALSE(values.adjustAutomatically());
    // The result tells that the typing unticked the defaults.
    EXPECT_TRUE(values.marginTextChanged());
    EXPECT_FALSE(values.useDefaultMargins());
    EXPECT_TRUE(values.adjustAutomaticallyEnabled());
}

TEST(PageMarginValuesTest, TheDialogsOwnRefreshOfTheEditsDoesNotUntickUseDefaultMargins)
{
    PageMarginValues values(false, {1000, 1000, 1000, 1000}, pageMarginDefaults, 12240, 15840);
    values.setUseDefaultMargins(true);
    // Writing the defaults into the four edits raises the same change calls as typing. Between
    // these two calls they are ignored; otherwise the refresh would untick the box that caused it.
    values.beginRefresh();
    for (int edit = 0; edit < 4; ++edit)
        EXPECT_FALSE(values.marginTextChanged()) << edit;
    values.endRefresh();
    EXPECT_TRUE(values.useDefaultMargins());
    EXPECT_FALSE(values.refreshing());
}

} // namespace
