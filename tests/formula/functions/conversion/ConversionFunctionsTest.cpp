// The numeric text grammar of ToNumber, CCur and IsNumeric with the default
// formats' symbols and with others, Val's scan, and the five conversion
// functions as built-in calls.
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/functions/conversion/NumericText.h"

#include "tests/formula/functions/datetime/DateTimeCallFixture.h"
#include "tests/support/AsciiText.h"

#include <cmath>
#include <string>

namespace {

using namespace datetimetest;
using namespace ConversionBuiltIns;

// A default-constructed NumericTextSymbols reads "," as the thousands mark, "." as the decimal
// mark and "$" as the currency symbol, and the whole table rests on those three.
TEST(NumericTextTest, TheGrammarWithUsSymbols)
{
    struct Case {
        const char16_t* text;
        bool numeric;
        double value;
    };
    // Thousands marks are dropped without checking groups of three, so "1,2,,3" is 123, but one
    // may not lead (",5") or follow the decimal mark ("1.5,0"). The sign may be brackets or a
    // minus on either side, and the symbol may stand on either side of the minus, but each may
    // appear once.
    const Case cases[] = {
        {u"1,234.50", true, 1234.5},   {u"(12)", true, -12},      {u"12-", true, -12},
        {u"-12", true, -12},           {u"  42 ", true, 42},      {u"$5", true, 5},
        {u"5 $", true, 5},             {u"-$5", true, -5},        {u"($5.25)", true, -5.25},
        {u"$ -5", true, -5},           {u"1,2,,3", true, 123},    {u"12,", true, 12},
        {u".5", true, 0.5},            {u"5.", true, 5},          {u"007", true, 7},
        {u"1e3", false, 0},            {u"", false, 0},           {u"-", false, 0},
        {u",5", false, 0},             {u"1.2.3", false, 0},      {u"--5", false, 0},
        {u"5 5", false, 0},            {u"(5", false, 0},         {u"$$5", false, 0},
        {u".", false, 0},              {u"1.5,0", false, 0},      {u"\u00A012\u00A0", true, 12},
    };
    const NumericTextSymbols symbols;
    for (const Case& c : cases) {
        // No case expects -99, so a read that reports success without storing a value is caught.
        double value = -99;
        EXPECT_EQ(ReadNumericText(c.text, symbols, value), c.numeric) << asciiOf(c.text);
        if (c.numeric) {
            EXPECT_EQ(value, c.value) << asciiOf(c.text);
        }
    }
}

TEST(NumericTextTest, CurrencyTextsTakeTheCurrencySeparators)
{
    // The two pairs of separators differ, so each text shows which pair was used. Without a symbol
    // "1.234,5" takes the number pair; with "eur", matched in either case, the blank becomes the
    // thousands mark and the point is refused.
    NumericTextSymbols euro;
    euro.currencySymbol = u"EUR";
    euro.numberThousands = u".";
    euro.numberDecimal = u",";
    euro.currencyThousands = u" ";
    euro.currencyDecimal = u",";
    double value = 0;
    ASSERT_TRUE(ReadNumericText(u"1.234,5", euro, value));
    EXPECT_EQ(value, 1234.5);
    ASSERT_TRUE(ReadNumericText(u"1 234,5 eur", euro, value));
    EXPECT_EQ(value, 1234.5);
    EXPECT_FALSE(ReadNumericText(u"1.234,5 EUR", euro, value));
    // An empty or blank currency decimal symbol falls back to the number's.
    euro.currencyDecimal = u" ";
    ASSERT_TRUE(ReadNumericText(u"EUR 3,25", euro, value));
    EXPECT_EQ(value, 3.25);
    // With no thousands mark and "," as the decimal mark, the point means nothing here, so the
    // text is refused and not read as 1.234.
    euro.numberThousands.clear();
    EXPECT_FALSE(ReadNumericText(u"1.234", euro, value));
}

TEST(NumericTextTest, ValScansWhatItCan)
{
    struct Case {
        const char16_t* text;
        double value;
    };
    // Val has no failure: it stops at the first character it can't use and answers what it has, or
    // 0. Blanks are skipped even between digits. A minus after digits negates the whole number, so
    // "1-2" is -12, while a second minus ends the scan, so "1--2" is -1.
    const Case cases[] = {
        {u" 12 34abc", 1234}, {u"-1.5.3", -1.5}, {u"abc", 0},   {u"", 0},      {u"1-2", -12},
        {u"1--2", -1},        {u".25", 0.25},    {u"  -  7", -7}, {u".", 0},    {u"3e5", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadValText(c.text), c.value) << asciiOf(c.text);
}

class ConversionFunctionsTest : public DateTimeCallTest {};

TEST_F(ConversionFunctionsTest, ToNumberAndCCurReadEveryKindTheyTake)
{
    // Amounts are held in hundredths, so 1,234.50 comes back as 123450.
    text(u"1,234.50");
    EXPECT_EQ(succeed(ToNumber, FLEvalKind::Number).amount, 123450);
    text(u"($12)");
    EXPECT_EQ(succeed(CCur, FLEvalKind::Currency).amount, -1200);
    boolean(true);
    EXPECT_EQ(succeed(ToNumber, FLEvalKind::Number).amount, 100);
    boolean(false);
    EXPECT_EQ(succeed(CCur, FLEvalKind::Currency).amount, 0);
    number(2.5);
    EXPECT_EQ(succeed(CCur, FLEvalKind::Currency).amount, 250);
    // An integer operand is stored unscaled, so the conversion has to multiply it: 7 becomes 700.
    add(FLEvalKind::Integer).integer = 7;
    EXPECT_EQ(succeed(ToNumber, FLEvalKind::Number).amount, 700);
    // Text outside the grammar and an argument of a kind the function doesn't take fail with
    // different codes, 29325 and 29331.
    text(u"1e3");
    fail(ToNumber, 29325);
    date(dateWordOf(2000, 1, 1));
    fail(ToNumber, 29331);
}

TEST_F(ConversionFunctionsTest, IsNumericCBoolAndVal)
{
    // Text that isn't a number is an answer of false, not an error; only an argument that isn't
    // text fails.
    text(u"");
    EXPECT_EQ(succeed(IsNumeric, FLEvalKind::Boolean).boolean, 0);
    text(u"  42 ");
    EXPECT_EQ(succeed(IsNumeric, FLEvalKind::Boolean).boolean, 1);
    number(4);
    fail(IsNumeric, 29331);
    // A value too small for two decimals still counts as true, so CBool must not round before
    // comparing with zero.
    number(0.001);
    EXPECT_EQ(succeed(CBool, FLEvalKind::Boolean).boolean, 1);
    number(0);
    EXPECT_EQ(succeed(CBool, FLEvalKind::Boolean).boolean, 0);
    text(u" 12 34abc");
    EXPECT_EQ(succeed(Val, FLEvalKind::Number).amount, 123400);
    text(u"-1.5.3");
    EXPECT_EQ(succeed(Val, FLEvalKind::Number).amount, -150);
}

TEST(FLConversionFunctionsTest, FoundByTheirIds)
{
    EXPECT_EQ(FindConversionFunction(158), IsNumeric);
    EXPECT_EQ(FindConversionFunction(159), ToNumber);
    EXPECT_EQ(FindConversionFunction(160), CCur);
    EXPECT_EQ(FindConversionFunction(162), CBool);
    EXPECT_EQ(FindConversionFunction(179), Val);
    EXPECT_EQ(FindConversionFunction(161), ToText);
    EXPECT_EQ(FindConversionFunction(163), ToWords);
    // Ids next to the known ones, and ones far from them, must give null and not a neighbour's
    // function.
    for (uint16_t id : {157, 178, 180, 0, 400})
        EXPECT_EQ(FindConversionFunction(id), nullptr) << id;
}

} // namespace
