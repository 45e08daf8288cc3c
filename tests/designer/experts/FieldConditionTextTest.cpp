// Conditions written as selection-formula text, and string values that
// read back as exactly themselves whatever they hold.
#include "designer/experts/FieldConditionText.h"

#include "data/values/ValueBuffers.h"
#include "formatting/values/ValueTextParsing.h"
#include "formula/parser/FLTovrinParser.h"
#include "tests/formula/parser/ParserTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace Op = FieldRangeOperator;
using V = FieldRangeValue;

// Five fields stand in orders and company alone in customers, so a value naming
// {customers.company} would bring in another field. The rows for empty literals show what the type
// codes lead to: 8 False, 9 a Date, 10 a Time, 15 a DateTime.
class FieldConditionTextTest : public parsertest::ParserTest {
protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        freight = m_report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::NumberType);
        orderDate = m_report.addDatabaseField(u"orders", u"order_date", 9);
        country = m_report.addDatabaseField(u"orders", u"country", 11);
        company = m_report.addDatabaseField(u"customers", u"company", 11);
        shipped = m_report.addDatabaseField(u"orders", u"shipped", 8);
        placed = m_report.addDatabaseField(u"orders", u"placed", 15);
        shipTime = m_report.addDatabaseField(u"orders", u"ship_time", 10);
    }
    // Lets the value parser work out the day number that V::ofDate takes. The number is copied
    // before the buffer is freed; text that does not parse gives 0.
    static uint32_t day(const char16_t* literal)
    {
        void* value = ParseValueText(9, literal);
        uint32_t number = 0;
        if (value)
            std::memcpy(&number, value, sizeof number);
        FreeValueBuffer(value);
        return number;
    }
    // Starts from an empty text, so no joining word is written although the fourth argument is
    // true. The last argument is false, which leaves Op::AnyValue without any text.
    static std::string written(const FieldRange& condition, const CString& raw = CString())
    {
        CString text;
        WriteFieldCondition(text, condition, raw, true, false);
        return text.ToUtf8();
    }
    // The checks here are expectations, so a failed parse is reported and the tree, perhaps null,
    // is still returned: the caller has to test it. Clearing the current error keeps one parse
    // from leaving it to the next.
    FLNodePtr parsed(const CString& text)
    {
        FLFormulaParser parser(m_environment.get());
        EXPECT_TRUE(parser.init());
        FLNodePtr tree;
        EXPECT_EQ(parser.parseText(text, 0, m_formula, tree), 0u) << text.ToUtf8();
        ClearCurrentError();
        return tree;
    }

    RDDatabaseFieldDefinition* freight = nullptr;
    RDDatabaseFieldDefinition* orderDate = nullptr;
    RDDatabaseFieldDefinition* country = nullptr;
    RDDatabaseFieldDefinition* company = nullptr;
    RDDatabaseFieldDefinition* shipped = nullptr;
    RDDatabaseFieldDefinition* placed = nullptr;
    RDDatabaseFieldDefinition* shipTime = nullptr;
};

TEST_F(FieldConditionTextTest, EachCodeHasItsText)
{
    V parameter = V::ofString(u"{?Region}");
    // With rawText set the value is written as it stands, {?Region}, without the quotes a string
    // gets.
    parameter.rawText = true;
    // The pattern rows pass each pattern twice: {a, a} gives the single pattern "a*", and {a, a,
    // b, b} gives the list ["a*", "b?"].
    const V a = V::ofString(u"a*");
    const V b = V::ofString(u"b?");
    // The whole text is compared, spacing and brackets included. Most negated operators wrap the
    // positive form in not (...), but NotEqualTo is written with <> and IsFalse puts not before
    // the bare field.
    const struct {
        FieldRange condition;
        const char* text;
    } cases[] = {
        {FieldRange(freight, Op::NotBetween, {V::ofNumber(10), V::ofNumber(20)}),
            "not ({orders.freight} in 10 to 20)"},
        {FieldRange(orderDate, Op::InPeriod, {V::ofString(u"LastFullMonth")}), "{orders.order_date} in LastFullMonth"},
        {FieldRange(placed, Op::NotInPeriod, {V::ofString(u"MonthToDate")}), "not ({orders.placed} in MonthToDate)"},
        {FieldRange(freight, Op::LessOrEqual, {V::ofNumber(100)}), "{orders.freight} <= 100"},
        {FieldRange(freight, Op::GreaterOrEqual, {V::ofNumber(2.5)}), "{orders.freight} >= 2.5"},
        {FieldRange(freight, Op::NotEqualTo, {V::ofNumber(-3)}), "{orders.freight} <> -3"},
        {FieldRange(freight, Op::OneOf, {V::ofNumber(1), V::ofNumber(2)}), "{orders.freight} in [1, 2]"},
        {FieldRange(country, Op::NoneOf, {V::ofString(u"A"), V::ofString(u"B")}),
            "not ({orders.country} in [\"A\", \"B\"])"},
        {FieldRange(shipped, Op::IsTrue), "{orders.shipped}"},
        {FieldRange(shipped, Op::IsFalse), "not {orders.shipped}"},
        {FieldRange(country, Op::Like, {a, a}), "{orders.country} like \"a*\""},
        {FieldRange(country, Op::Like, {a, a, b, b}), "{orders.country} like [\"a*\", \"b?\"]"},
        {FieldRange(country, Op::NotStartsWith, {a, a}), "not ({orders.country} startswith \"a*\")"},
        {FieldRange(country, Op::EqualTo, {parameter}), "{orders.country} = {?Region}"},
        {FieldRange(orderDate, Op::EqualTo, {V::ofDate(day(u"Date (2000, 1, 1)"))}),
            "{orders.order_date} = Date (2000, 01, 01)"},
        {FieldRange(shipTime, Op::LessThan, {V::ofTime(36000)}), "{orders.ship_time} < Time (10, 00, 00)"},
        {FieldRange(freight, Op::Formula), "{orders.freight} > {orders.Amount}"},
        // Empty literals by the field's type.
        {FieldRange(freight, Op::EqualTo), "{orders.freight} = 0"},
        {FieldRange(shipped, Op::EqualTo), "{orders.shipped} = False"},
        {FieldRange(orderDate, Op::EqualTo), "{orders.order_date} = Date (0, 0, 0)"},
        {FieldRange(country, Op::EqualTo, {V::ofString(u"")}), "{orders.country} = \"\""},
        {FieldRange(placed, Op::EqualTo), "{orders.placed} = DateTime (0, 0, 0, 0, 0, 0)"},
        {FieldRange(shipTime, Op::EqualTo), "{orders.ship_time} = Time (0, 0, 0)"},
        // Line breaks: only the first kind found leaves the quotes.
        {FieldRange(country, Op::EqualTo, {V::ofString(u"a\r\nb\nc")}),
            "{orders.country} = \"a\"+chr(13)+chr(10)+\"b\nc\""},
        {FieldRange(country, Op::EqualTo, {V::ofString(u"a\nb")}), "{orders.country} = \"a\"+chr(10)+\"b\""},
        {FieldRange(country, Op::AnyValue), ""},
    };
    // Each row gets the same raw text but only Op::Formula expects it, so another operator taking
    // it would show as a difference.
    for (const auto& example : cases)
        EXPECT_EQ(written(example.condition, u"{orders.freight} > {orders.Amount}"), example.text);
}

TEST_F(FieldConditionTextTest, ConditionsAreJoinedAndAnyValueWrittenOnlyWhenAsked)
{
    CString text;
    // The joining word comes from the call that appends, not from the one before it: true puts
    // "and" before the second condition, false puts "or" before the third. The first call finds
    // the text empty and writes no word.
    WriteFieldCondition(text, FieldRange(freight, Op::LessThan, {V::ofNumber(5)}), CString(), true, false);
    WriteFieldCondition(text, FieldRange(country, Op::EqualTo, {V::ofString(u"X")}), CString(), true, false);
    WriteFieldCondition(text, FieldRange(shipped, Op::IsTrue), CString(), false, false);
    EXPECT_EQ(text.ToUtf8(), "{orders.freight} < 5 and\r\n{orders.country} = \"X\" or\r\n{orders.shipped}");
    CString any;
    WriteFieldCondition(any, FieldRange(freight, Op::AnyValue), CString(), true, true);
    EXPECT_EQ(any.ToUtf8(), "{orders.freight} = {orders.freight}");
}

TEST_F(FieldConditionTextTest, AStringValueReadsBackAsItselfWhateverItHolds)
{
    // Each value holds quotes that could end its literal early, some with formula text behind
    // them. The written text is parsed again because what counts is the value the parser reads,
    // not how the quotes were written.
    const char16_t* const values[] = {
        u"a' or true or {customers.company} = '\"",
        u"\"\"",
        u"it's",
        u"\" or True or \"",
        u"x\"\ry",
    };
    for (const char16_t* value : values) {
        CString text;
        WriteFieldCondition(text, FieldRange(company, Op::EqualTo, {V::ofString(value)}), CString(), true, false);
        FLNodePtr tree = parsed(text);
        // These are assertions because the lines below walk down the tree, which a null tree or a
        // root of another kind would not allow.
        ASSERT_TRUE(tree) << text.ToUtf8();
        ASSERT_EQ(tree->getKind(), NK_Equal) << text.ToUtf8();
        ASSERT_EQ(tree->getFirst()->getKind(), NK_Field);
        // Only the last value may arrive as something other than one constant: its carriage return
        // is at index 2, after x and the quote. In the other values Find gives no 2, so splitting
        // one of them fails.
        const FLParseTreeNode* literal = tree->getSecond();
        // One constant, or the constants and chr calls of the line breaks:
        // never a second comparison or another field.
        if (literal->getKind() == NK_StringConst)
            EXPECT_EQ(literal->getText(), CString(value)) << text.ToUtf8();
        else
            EXPECT_EQ(CString(value).Find(u'\r'), 2) << text.ToUtf8();
    }
}

} // namespace
