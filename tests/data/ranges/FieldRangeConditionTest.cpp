// The selection objects a tree hands to the engine, recorded by a factory
// double: the term types, the engine operators, and the values as one
// VARIANT, an array of VARIANTs (0x200C) or range objects.
#include "data/ranges/FieldRangeTree.h"

#include "tests/data/ranges/RecordingSelectionFactory.h"
#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rangetest::RecordingFactory;
using rangetest::Token;

class FieldRangeConditionTest : public rangetest::RangeTest {
protected:
    // The condition of a selection's database tree; "-" for none.
    std::string conditionOf(const char16_t* selection, RecordingFactory& factory, uint32_t expectedStatus = 0)
    {
        FLNodePtr parsed = parse(selection);
        DatabaseFieldRangeTree tree;
        bool fully = false;
        EXPECT_EQ(tree.buildFromParseTree(parsed.get(), fully), 0u);
        IDispatch* condition = nullptr;
        EXPECT_EQ(tree.buildCondition(factory, condition), expectedStatus) << CString(selection).ToUtf8();
        ClearCurrentError();
        if (!condition)
            return "-";
        std::string text = static_cast<Token*>(condition)->text;
        condition->Release();
        return text;
    }
};

TEST_F(FieldRangeConditionTest, EachTreeBecomesItsSelectionTerms)
{
    const struct {
        const char16_t* selection;
        const char* condition;
    } cases[] = {
        {u"{orders.a} = 4", "{a} #1 4"},
        {u"{orders.a} in [3, 1, 2, 1]", "{a} #1 array:0x200C[3, 1, 2]"},
        {u"{orders.a} <> 4", "{a} #2 4"},
        {u"{orders.a} > 4", "{a} #5 4"},
        {u"{orders.a} >= 4", "{a} #6 4"},
        {u"{orders.a} < 4", "{a} #3 4"},
        {u"{orders.a} <= 4", "{a} #4 4"},
        {u"{orders.a} in 2 to 5", "{a} #1 range[2..5]"},
        {u"{orders.a} in 2 _to_ 5", "{a} #1 range(2..5)"},
        {u"{orders.a} in 5 to 5", "{a} #1 5"},
        {u"{orders.a} in [1 to 2, 4 to 5]", "{a} #1 array:0x200C[range[1..2], range[4..5]]"},
        {u"not ({orders.a} in 1 to 2)", "{a} #2 range[1..2]"},
        {u"{orders.a} = {orders.b}", "{a} #1 {b}"},
        {u"{orders.s} startsWith 'x'", "{s} #7 'x'"},
        {u"{orders.s} startsWith ['x', 'y']", "{s} #7 array:0x200C['x', 'y']"},
        {u"not ({orders.s} like 'a*')", "{s} #10 'a*'"},
        {u"IsNull({orders.a})", "{a} #11 "},
        {u"not IsNull({orders.a})", "{a} #12 "},
        {u"{orders.a} = 1 and ({orders.b} = 2 or {orders.c} = 3)", "and({a} #1 1, or({b} #1 2, {c} #1 3))"},
        // No record passes: the term that selects nothing, never none.
        {u"False and {orders.a} = 1", "none"},
        {u"{orders.a} = 1 and {orders.a} = 2", "none"},
        // Nothing restricted: no term.
        {u"True", "-"},
        {u"Length({orders.s}) > 2", "-"},
    };
    for (const auto& example : cases) {
        RecordingFactory factory;
        EXPECT_EQ(conditionOf(example.selection, factory), example.condition) << CString(example.selection).ToUtf8();
    }
}

TEST_F(FieldRangeConditionTest, ADateTimeColumnComparedWithADayGetsTheDaysSpan)
{
    RecordingFactory factory;
    factory.dateTimeField = a;
    // a is read as a number by the report and as a date-time by the
    // engine: the day becomes its span, its end excluded.
    DatabaseFieldRangeTree tree;
    ASSERT_EQ(tree.addRange(FieldRange(a, FieldRangeOperator::EqualTo, {FieldRangeValue::ofDate(2415020)})), 0u);
    IDispatch* condition = nullptr;
    ASSERT_EQ(tree.buildCondition(factory, condition), 0u);
    ASSERT_TRUE(condition);
    EXPECT_EQ(static_cast<Token*>(condition)->text, "{a} #1 range[date:2..date:3)");
    condition->Release();
}

TEST_F(FieldRangeConditionTest, AFieldTheEngineDoesNotKnowFailsTheBuild)
{
    RecordingFactory factory;
    factory.failingField = b;
    EXPECT_EQ(conditionOf(u"{orders.a} = 1 and {orders.b} = 2", factory, 31811), "-");
}

} // namespace
