// Whether one selection's field-range tree lets through no more records
// than another's: ranges of one field within another's, "and" operands and
// "or" alternatives on either side, the always-false and unrestricted
// trees; where the shapes do not show it the answer is no.
#include "data/ranges/FieldRangeTree.h"
#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FieldRangeImplicationTest : public rangetest::RangeTest {
protected:
    bool implies(const char16_t* first, const char16_t* second)
    {
        DatabaseFieldRangeTree one;
        DatabaseFieldRangeTree other;
        bool fully = false;
        FLNodePtr parsedOne = parse(first);
        FLNodePtr parsedOther = parse(second);
        EXPECT_EQ(one.buildFromParseTree(parsedOne.get(), fully), 0u);
        EXPECT_EQ(other.buildFromParseTree(parsedOther.get(), fully), 0u);
        return one.implies(other);
    }
};

TEST_F(FieldRangeImplicationTest, ATreeImpliesAnotherOnlyWhereItsRecordsAreAmongTheOthers)
{
    const struct {
        const char16_t* first;
        const char16_t* second;
        bool forwards;
        bool backwards;
    } cases[] = {
        {u"{orders.a} = 5", u"{orders.a} > 1", true, false},
        {u"{orders.a} in 2 to 4", u"{orders.a} in 1 to 5", true, false},
        {u"{orders.a} in 2 to 4", u"{orders.a} in 3 to 5", false, false},
        // An open end against an included one.
        {u"{orders.a} > 4", u"{orders.a} >= 4", true, false},
        {u"{orders.a} in [1, 3]", u"{orders.a} < 5", true, false},
        {u"not ({orders.a} in [1, 3])", u"{orders.a} <> 3", true, false},
        {u"{orders.a} = 1", u"{orders.b} = 1", false, false},
        {u"{orders.a} = 1 and {orders.b} = 2", u"{orders.a} = 1", true, false},
        {u"{orders.a} = 1", u"{orders.a} = 1 or {orders.b} = 2", true, false},
        {u"{orders.a} < 3 or {orders.b} > 4", u"{orders.a} < 5 or {orders.b} > 2", true, false},
        {u"{orders.a} < 3 or {orders.b} > 4", u"{orders.a} < 5", false, false},
        // Both operands of the "and" are needed for the "or" of the same two.
        {u"{orders.a} = 1 and {orders.b} = 2", u"{orders.a} = 1 or {orders.b} = 2", true, false},
        // A condition that is no range restricts nothing.
        {u"Length({orders.s}) > 1 and {orders.a} = 2", u"{orders.a} < 3", true, false},
        {u"Length({orders.s}) > 1", u"{orders.a} < 3", false, true},
        {u"Length({orders.s}) > 1", u"True", true, true},
        {u"False", u"{orders.a} = 1", true, false},
        {u"{orders.a} = 1 and {orders.a} = 2", u"{orders.b} = 1", true, false},
        {u"IsNull({orders.a})", u"{orders.a} = 1", false, false},
        {u"{orders.a} = 1", u"not IsNull({orders.a})", true, false},
        {u"{orders.s} startsWith 'ab'", u"{orders.s} startsWith 'ab'", true, true},
        {u"{orders.a} = 1 and ({orders.b} = 2 or {orders.c} = 3)",
            u"({orders.c} = 3 or {orders.b} = 2) and {orders.a} = 1", true, true},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(implies(example.first, example.second), example.forwards)
            << CString(example.first).ToUtf8() << " => " << CString(example.second).ToUtf8();
        EXPECT_EQ(implies(example.second, example.first), example.backwards)
            << CString(example.second).ToUtf8() << " => " << CString(example.first).ToUtf8();
    }
}

} // namespace
