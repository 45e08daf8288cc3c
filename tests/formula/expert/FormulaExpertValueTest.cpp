// The formula expert's values: their formula texts in both syntaxes, their
// display texts, equality and order, the ordering of range bounds, and the
// reading of values from entered text and from literals.
#include "formula/expert/FLFormulaExpertInfo.h"
#include "formula/expert/FormulaExpertRangeValue.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ValuePtr = std::unique_ptr<FormulaExpertValue>;

// Syntax 0 is the default syntax and 1 is Basic. The text is returned as UTF-8 so that it compares
// directly with the narrow literals in the tables.
std::string formulaText(const FormulaExpertValue& value, uint32_t syntax)
{
    CString text;
    value.getFormulaText(text, syntax);
    return text.ToUtf8();
}

std::string displayText(const FormulaExpertValue& value)
{
    CString text;
    value.getDisplayText(text);
    return text.ToUtf8();
}

// Number values are held in hundredths, so number(1.5) builds a value of 150 and number(5) equals
// FormulaExpertNumberValue(500).
ValuePtr number(double amount)
{
    return std::make_unique<FormulaExpertNumberValue>(amount * 100);
}

const int32_t FirstOfMarch = DateToDayNumber(2024, 3, 1);
const int32_t SevenOFive = TimeToSeconds(7, 5, 9);

// Gives both bounds away to the range. Either may be null when the matching NoLower or NoUpper bit
// is set in boundByte.
ValuePtr range(ValuePtr lower, ValuePtr upper, uint8_t boundByte)
{
    return std::make_unique<FormulaExpertRangeValue>(std::move(lower), std::move(upper), boundByte);
}

// Builds an array value in the order given. release() gives up each element's pointer as it is
// passed to append, so this helper no longer owns it from then on.
ValuePtr numbers(std::initializer_list<double> amounts)
{
    auto array = std::make_unique<FormulaExpertArrayValue>(FLType::Number);
    for (double amount : amounts)
        EXPECT_TRUE(array->append(number(amount).release()));
    return array;
}

TEST(FormulaExpertValueTest, ValuesWriteTheirFormulaAndDisplayTexts)
{
    using namespace FormulaExpertBound;
    // The row owns its value through a unique_ptr and so cannot be copied; the table is built in
    // place and walked by const reference.
    struct Row {
        const char* name;
        ValuePtr value;
        FLValueType type;
        const char* defaultSyntax;
        const char* basicSyntax;
        const char* display;
    };
    // In these rows the two syntaxes differ only for currency, one-sided ranges and arrays. A
    // whole number is written without decimals and any other with at least two: 5 gives 5, 1.5
    // gives 1.50, and -1.234567 keeps all six. A day number of -1 means no date, written as zeros
    // but displayed as nothing. Two equal, included bounds shrink to the single value 4, and the
    // 99 of "lower bound only" disappears because NoUpper is set.
    Row rows[] = {
        {"whole number", number(5), FLType::Number, "5", "5", "5"},
        {"number", number(1.5), FLType::Number, "1.50", "1.50", "1.50"},
        {"more decimals", number(-1.234567), FLType::Number, "-1.234567", "-1.234567", "-1.234567"},
        {"currency", std::make_unique<FormulaExpertCurrencyValue>(150), FLType::Currency, "$1.50", "CCur (1.50)",
            "$1.50"},
        {"boolean", std::make_unique<FormulaExpertBooleanValue>(1), FLType::Boolean, "True", "True", "True"},
        {"date", std::make_unique<FormulaExpertDateValue>(FirstOfMarch), FLType::Date, "CDate (2024, 03, 01)",
            "CDate (2024, 03, 01)", "2024/03/01"},
        {"no date", std::make_unique<FormulaExpertDateValue>(-1), FLType::Date, "CDate (0, 0, 0)", "CDate (0, 0, 0)",
            ""},
        {"time", std::make_unique<FormulaExpertTimeValue>(SevenOFive), FLType::Time, "CTime (7, 05, 09)",
            "CTime (7, 05, 09)", "07:05:09"},
        {"date-time", std::make_unique<FormulaExpertDateTimeValue>(FirstOfMarch, SevenOFive), FLType::DateTime,
            "CDateTime (2024, 03, 01, 07, 05, 09)", "CDateTime (2024, 03, 01, 07, 05, 09)", "2024/03/01 07:05:09"},
        {"date-time without a date", std::make_unique<FormulaExpertDateTimeValue>(-1, SevenOFive), FLType::DateTime,
            "CDateTime (0, 0, 0, 07, 05, 09)", "CDateTime (0, 0, 0, 07, 05, 09)", "07:05:09"},
        {"string with a quote", std::make_unique<FormulaExpertStringValue>(u"say \"hi\""), FLType::String,
            "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
        {"reversed range", range(number(10), number(1), LowerIncluded | UpperIncluded), FLType::NumberRange,
            "1 To 10", "1 To 10", "1 <= value <= 10"},
        {"upper bound only", range(nullptr, number(10), NoLower | UpperIncluded), FLType::NumberRange, "upTo 10",
            "Is <= 10", "value <= 10"},
        {"excluded upper bound only", range(nullptr, number(10), NoLower), FLType::NumberRange, "upTo_ 10",
            "Is < 10", "value < 10"},
        {"lower bound only", range(number(3), number(99), NoUpper | LowerIncluded), FLType::NumberRange,
            "upFrom 3", "Is >= 3", "value >= 3"},
        {"lower bound excluded", range(number(1), number(5), UpperIncluded), FLType::NumberRange, "1 _To 5",
            "1 _To 5", "1 < value <= 5"},
        {"both bounds excluded", range(number(1), number(5), 0), FLType::NumberRange, "1 _To_ 5", "1 _To_ 5",
            "1 < value < 5"},
        {"single value", range(number(4), number(4), LowerIncluded | UpperIncluded), FLType::NumberRange, "4", "4",
            "4"},
        {"string range", range(std::make_unique<FormulaExpertStringValue>(u"a"),
                             std::make_unique<FormulaExpertStringValue>(u"m"), LowerIncluded | UpperIncluded),
            FLType::StringRange, "\"a\" To \"m\"", "\"a\" To \"m\"", "a <= value <= m"},
        {"array", numbers({1, 2.5}), FLType::NumberArray, "[1, 2.50]", "Array (1, 2.50)", "1 2.50 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value->getValueType(), row.type);
        EXPECT_EQ(formulaText(*row.value, 0), row.defaultSyntax);
        EXPECT_EQ(formulaText(*row.value, 1), row.basicSyntax);
        EXPECT_EQ(displayText(*row.value), row.display);
        // clone() returns a raw pointer, which ValuePtr takes over so that the copy is freed at
        // the end of each pass.
        ValuePtr copy(row.value->clone());
        ASSERT_TRUE(copy);
        // Equality alone would not show a copy that writes itself differently, so the formula text
        // of the copy is compared as well.
        EXPECT_TRUE(copy->isEqual(row.value.get()));
        EXPECT_EQ(formulaText(*copy, 0), row.defaultSyntax);
    }
}

TEST(FormulaExpertValueTest, ReversedBoundsChangePlacesWithTheirInclusion)
{
    using namespace FormulaExpertBound;
    // 10 (included) down to 1 (excluded): 1 excluded up to 10 included.
    FormulaExpertRangeValue reversed(number(10), number(1), LowerIncluded);
    // The inclusion belongs to the value and not to the side. LowerIncluded came with 10, so once
    // the bounds are put in order 10 is the included upper bound and 1 the excluded lower one.
    EXPECT_EQ(formulaText(*reversed.getLower(), 0), "1");
    EXPECT_EQ(formulaText(*reversed.getUpper(), 0), "10");
    EXPECT_FALSE(reversed.includesLowerBound());
    EXPECT_TRUE(reversed.includesUpperBound());
    // A bound the byte marks absent is dropped, and is never included.
    FormulaExpertRangeValue open(number(1), number(5), NoUpper | LowerIncluded | UpperIncluded);
    // The 5 was handed over but NoUpper wins: the bound reads as null, and the UpperIncluded bit
    // that is also set has no effect on includesUpperBound().
    EXPECT_EQ(open.getUpper(), nullptr);
    EXPECT_TRUE(open.includesLowerBound());
    EXPECT_FALSE(open.includesUpperBound());
    // Strings are ordered with or without case as asked.
    FormulaExpertRangeValue cased(std::make_unique<FormulaExpertStringValue>(u"b"),
        std::make_unique<FormulaExpertStringValue>(u"B"), LowerIncluded | UpperIncluded, true);
    // With case, "B" sorts before "b", so the bounds change places.
    EXPECT_EQ(formulaText(cased, 0), "\"B\" To \"b\"");
    FormulaExpertRangeValue uncased(std::make_unique<FormulaExpertStringValue>(u"b"),
        std::make_unique<FormulaExpertStringValue>(u"B"), LowerIncluded | UpperIncluded, false);
    // Without case neither string is greater, so the bounds stay as given. They still differ as
    // texts, and the range is written in full rather than as one value.
    EXPECT_EQ(formulaText(uncased, 0), "\"b\" To \"B\"");
}

// Both questions are answered with false, not with an error, when the two values cannot be
// compared. A caller therefore cannot read a false from isGreaterThan as "less or equal".
TEST(FormulaExpertValueTest, EqualityNeedsTheSameClassAndOrderTheSameType)
{
    FormulaExpertNumberValue five(500);
    FormulaExpertCurrencyValue fiveDollars(500);
    // The temporary made by number(5) lives until the end of the full expression, so the pointer
    // from get() is valid for the whole call.
    EXPECT_TRUE(five.isEqual(number(5).get()));
    EXPECT_FALSE(five.isEqual(&fiveDollars));
    EXPECT_FALSE(five.isEqual(number(6).get()));
    EXPECT_TRUE(number(6)->isGreaterThan(five, false));
    // By amount alone 500 would exceed 100; the answer is false because one is a currency and the
    // other a number.
    EXPECT_FALSE(fiveDollars.isGreaterThan(*number(1), false));
    // Booleans have no order: True is not greater than False.
    EXPECT_FALSE(FormulaExpertBooleanValue(1).isGreaterThan(FormulaExpertBooleanValue(0), false));
    // The dates are equal, so the one second added to the time has to decide.
    FormulaExpertDateTimeValue later(FirstOfMarch, SevenOFive + 1);
    EXPECT_TRUE(later.isGreaterThan(FormulaExpertDateTimeValue(FirstOfMarch, SevenOFive), false));
    // A shared beginning is not enough: [1] and [1, 2] differ in length.
    EXPECT_FALSE(numbers({1})->isEqual(numbers({1, 2}).get()));
    EXPECT_TRUE(numbers({1, 2})->isEqual(numbers({1, 2}).get()));
}

TEST(FormulaExpertValueTest, EnteredTextBecomesAValueOfTheFieldType)
{
    // Each row pairs a text with the type of the field it is entered for. A negative number may be
    // written as (12) or 12-. An exponent needs its sign, so 1.5e+3 gives 1500 while 1.5e3 gives
    // no value, and 1e+400 is beyond the range of a double. A two-digit year and an hour of 25 are
    // refused too. Entered strings are taken as they stand, so their quotes are doubled only in
    // the formula text.
    struct Row {
        const char16_t* text;
        int32_t fieldType;
        const char* written; // empty: no value
    } rows[] = {
        {u"1,234.50", 6, "1234.50"},
        {u"(12)", 6, "-12"},
        {u"12-", 6, "-12"},
        {u"1.5e+3", 6, "1500"},
        {u"1.5e3", 6, ""},
        {u"12abc", 6, ""},
        {u"1e+400", 6, ""},
        {u"$ 5", 7, "$5.00"},
        {u"true", 8, "True"},
        {u"FALSE", 8, "False"},
        {u"maybe", 8, ""},
        {u"2024/03/01", 9, "CDate (2024, 03, 01)"},
        {u"Date (2024, 3, 1)", 9, "CDate (2024, 03, 01)"},
        {u"Date (0, 0, 0)", 9, "CDate (0, 0, 0)"},
        {u"24/03/01", 9, ""},
        {u"7:05", 10, "CTime (7, 05, 00)"},
        {u"CTime (7, 5, 9)", 10, "CTime (7, 05, 09)"},
        {u"25:00", 10, ""},
        {u"2024/03/01 07:05:09", 15, "CDateTime (2024, 03, 01, 07, 05, 09)"},
        {u"DateTime (2024, 3, 1, 7, 5, 9)", 15, "CDateTime (2024, 03, 01, 07, 05, 09)"},
        {u"plain \"text\"", 11, "\"plain \"\"text\"\"\""},
        {u"anything", 12, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        ValuePtr value = MakeFormulaExpertValueFromText(row.text, row.fieldType);
        // Looks at the first character: an empty expected text means that a null value is wanted,
        // and the row ends here before the value is dereferenced.
        if (!*row.written) {
            EXPECT_FALSE(value);
            continue;
        }
        ASSERT_TRUE(value);
        EXPECT_EQ(formulaText(*value, 0), row.written);
        // What a value shows reads back as the same value (no date shows
        // nothing).
        CString shown;
        value->getDisplayText(shown);
        if (shown.IsEmpty())
            continue;
        // The display text serves as input here, so a change to how a type is displayed must keep
        // to a form that the reader accepts for the same field type.
        ValuePtr again = MakeFormulaExpertValueFromText(shown, row.fieldType);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->isEqual(value.get()));
    }
}

TEST(FormulaExpertValueTest, LiteralsAndCurrencyTextsWithoutTheSign)
{
    // The outer quotes are dropped and the doubled inner quote becomes one, leaving a"b.
    ValuePtr quoted = ParseFormulaExpertLiteral(u"\"a\"\"b\"", FLType::String);
    ASSERT_TRUE(quoted);
    EXPECT_EQ(displayText(*quoted), "a\"b");
    ValuePtr date = ParseFormulaExpertLiteral(u"Date (2024, 03, 01)", FLType::Date);
    ASSERT_TRUE(date);
    // The cast is unchecked and relies on a literal read as FLType::Date being a
    // FormulaExpertDateValue.
    EXPECT_EQ(static_cast<FormulaExpertDateValue&>(*date).getValue(), FirstOfMarch);
    // A literal that does not fit the requested type gives null.
    EXPECT_FALSE(ParseFormulaExpertLiteral(u"\"x\"", FLType::NumberRange));
    // The amount is in hundredths, so -250 gives -2.50 with the minus sign kept. A plain number
    // value is accepted as well and is written in the same form.
    EXPECT_EQ(GetCurrencyFormulaTextWithoutSign(FormulaExpertCurrencyValue(-250)).ToUtf8(), "-2.50");
    EXPECT_EQ(GetCurrencyFormulaTextWithoutSign(FormulaExpertNumberValue(250)).ToUtf8(), "2.50");
}

TEST(FormulaExpertValueTest, BoundTestsReadTheFlagBits)
{
    using namespace FormulaExpertBound;
    // An included bit counts only while the bound on its side is present, which is why each No bit
    // is also tried together with the included bit it overrules.
    const struct {
        uint8_t flags;
        bool lower, upper;
    } cases[] = {
        {LowerIncluded, true, false},
        // No lower bound: bit 1 alone does not include it.
        {NoLower | LowerIncluded, false, false},
        {UpperIncluded, false, true},
        {NoUpper | UpperIncluded | LowerIncluded, true, false},
        {0, false, false},
    };
    for (const auto& c : cases) {
        // Cast to int because a uint8_t would be printed as a character in the trace.
        SCOPED_TRACE(static_cast<int>(c.flags));
        // The bounds are already in ascending order, so they do not change places and each flag is
        // read back on the side it was given for.
        const FormulaExpertRangeValue value(number(1), number(5), c.flags);
        EXPECT_EQ(value.includesLowerBound(), c.lower);
        EXPECT_EQ(value.includesUpperBound(), c.upper);
    }
}

} // namespace
