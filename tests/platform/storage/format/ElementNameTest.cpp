// The directory's name order: shorter names first, then unit by unit in
// upper case, for the scripts whose case the order folds.
#include "platform/storage/format/ElementName.h"

#include <gtest/gtest.h>

namespace {

// Compares pairs of names with CompareElementNames and single units with UpcaseNameUnit. Each pair
// is tried in both directions, and only the sign of the result counts, so the table's -1, 0 and 1
// hold whatever size of number the comparison returns.
struct OrderCase {
    const char16_t* left;
    const char16_t* right;
    int order;
};

class ElementNameOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ElementNameOrderTest, ComparesAsTheDirectoryDoes)
{
    const OrderCase& names = GetParam();
    auto sign = [](int value) { return (value > 0) - (value < 0); };
    EXPECT_EQ(sign(cfb::CompareElementNames(names.left, names.right)), names.order);
    EXPECT_EQ(sign(cfb::CompareElementNames(names.right, names.left)), -names.order);
}

// Folding to upper case shows in "_" against "a": 0x5F lies above "A" (0x41) but below "a" (0x61),
// so folding to lower case would turn the result round.
INSTANTIATE_TEST_SUITE_P(Names, ElementNameOrderTest,
    ::testing::Values(OrderCase{u"Zz", u"aaa", -1}, OrderCase{u"abc", u"ABC", 0}, OrderCase{u"abc", u"ABD", -1},
        OrderCase{u"a", u"B", -1}, OrderCase{u"_", u"a", 1}, OrderCase{u"[", u"a", 1}, OrderCase{u"@", u"a", -1},
        OrderCase{u"\u00e9", u"\u00c9", 0}, OrderCase{u"\u00ff", u"\u0178", 0}, OrderCase{u"\u0101", u"\u0100", 0},
        OrderCase{u"\u03c3", u"\u03a3", 0}, OrderCase{u"\u03c2", u"\u03a3", 0}, OrderCase{u"\u0436", u"\u0416", 0},
        OrderCase{u"\u0451", u"\u0401", 0}, OrderCase{u"\uff41", u"\uff21", 0}, OrderCase{u"\u00f7", u"\u00d7", 1},
        OrderCase{u"Contents", u"CONTENTS", 0}, OrderCase{u"Contents", u"ReportInfo", -1}));

TEST(ElementNameTest, UpperCaseOfSingleUnits)
{
    EXPECT_EQ(cfb::UpcaseNameUnit(u'a'), u'A');
    EXPECT_EQ(cfb::UpcaseNameUnit(u'Z'), u'Z');
    EXPECT_EQ(cfb::UpcaseNameUnit(u'1'), u'1');
    // The division sign has no case, although it sits 0x20 above 0x00D7 just as the letters around
    // it do above their capitals.
    EXPECT_EQ(cfb::UpcaseNameUnit(0x00F7), 0x00F7);
    EXPECT_EQ(cfb::UpcaseNameUnit(0x0100), 0x0100);
    // The dotless i stays as it is, though Unicode's own upper case for it is a plain I.
    EXPECT_EQ(cfb::UpcaseNameUnit(0x0131), 0x0131);
    EXPECT_EQ(cfb::UpcaseNameUnit(0x4E2D), 0x4E2D);
}

} // namespace
