/*
 * Checks how number and currency patterns are turned into the numeric form codes and grouping
 * texts that Windows locale data uses.
 */
#include "platform/nls/NumberPatterns.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberPatternsTest, CurrencyPlacementAndNegativeForms)
{
    struct Case {
        const char16_t* pattern;
        int placement;
        int negative;
    };
    // A pattern without a second part after the semicolon puts the minus before the positive form:
    // a leading symbol gives 1, a trailing one after a space gives 8. No-break spaces count as
    // spaces, while direction marks and quoted text do not affect the result.
    const Case cases[] = {
        {u"\u00A4#,##0.00", 0, 1},
        {u"#,##0.00\u00A0\u00A4", 3, 8},
        {u"#,##0.00\u00A4", 1, 5},
        {u"\u00A4\u00A0#,##0.00", 2, 9},
        {u"\u00A4#,##0.00;(\u00A4#,##0.00)", 0, 0},
        {u"#,##0.00 \u00A4;(#,##0.00 \u00A4)", 3, 15},
        {u"\u00A4 #,##0.00;\u00A4 -#,##0.00", 2, 12},
        {u"\u00A4#,##0.00;\u00A4-#,##0.00", 0, 2},
        {u"\u200F#,##0.00\u00A0\u00A4;\u200F-#,##0.00\u00A0\u00A4", 3, 8},
        {u"'x'#,##0.00 \u00A4\u00A4", 3, 8},
        {u"\u00A4#,##0.00;[#]", 0, 1}, // an unknown negative form: the minus before the positive one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurrencyPlacement(c.pattern), c.placement) << testing::PrintToString(std::u16string(c.pattern));
        EXPECT_EQ(NegativeCurrencyForm(c.pattern), c.negative) << testing::PrintToString(std::u16string(c.pattern));
    }
}

TEST(NumberPatternsTest, NegativeNumbersAndLeadingZeros)
{
    EXPECT_EQ(NegativeNumberForm(u"#,##0.###"), 1);
    EXPECT_EQ(NegativeNumberForm(u"#,##0.###;(#,##0.###)"), 0);
    EXPECT_EQ(NegativeNumberForm(u"#,##0.###;- #,##0.###"), 2);
    EXPECT_EQ(NegativeNumberForm(u"#,##0.###;#,##0.###-"), 3);
    EXPECT_EQ(NegativeNumberForm(u"#,##0.###;#,##0.### -"), 4);
    EXPECT_EQ(LeadingZero(u"#,##0.###"), 1);
    // The last digit place before the decimal point decides: '#' there gives 0 and '0' gives 1.
    EXPECT_EQ(LeadingZero(u"#,###.00"), 0);
    EXPECT_EQ(LeadingZero(u"0"), 1);
}

TEST(NumberPatternsTest, GroupingTexts)
{
    EXPECT_EQ(GroupingText(3, 0), u"3;0");
    // A second size equal to the first adds nothing, so it is left out. Without a positive first
    // size there is no grouping, whatever the second one says.
    EXPECT_EQ(GroupingText(3, 3), u"3;0");
    EXPECT_EQ(GroupingText(3, 2), u"3;2;0");
    EXPECT_EQ(GroupingText(0, 0), u"0");
    EXPECT_EQ(GroupingText(-1, 2), u"0");
}

} // namespace
