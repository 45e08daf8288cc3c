// The formula language's plain formatter: numbers by every option of a
// numeric format (rounding then cutting, leading zeros, the zero-value
// text, the exponent form, separators, the sign's forms around a currency
// symbol), booleans by their output type, and ToText through it once the
// formula language is installed.
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/functions/conversion/FLPlainValueFormatter.h"

#include "formula/services/FormulaLanguageServices.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "tests/formula/functions/datetime/DateTimeCallFixture.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"

namespace {

using namespace datetimetest;

// One numeric format option set apart from the defaults (two decimals,
// rounding to hundredths, leading minus, "," and ".", no currency symbol).
struct NumberCase {
    double value;
    const char* expected;
    // The cases fill these fields by position, so adding or moving one changes the meaning of
    // every longer row below.
    int32_t decimals = 2;
    // 9 rounds to hundredths, 10 to tenths and 11 to whole numbers, so 1234567.891 with two
    // decimals and 11 shows as 1,234,568.00.
    int32_t rounding = 9;
    // 0 writes no sign at all, 1 a leading minus, 2 a trailing minus and 3 brackets.
    int32_t negativeType = 1;
    int32_t symbolType = 0;
    // 0 and 1 put the symbol in front, 2 and 3 behind. With 0 and 2 it stands outside the sign
    // ("$-5", "5-$"), with 1 and 3 inside it ("-$5", "5$-").
    int32_t position = 0;
    uint16_t leadingZero = 1;
    // This marker means there is no special zero text, so zero is written as a number, "0.00".
    const char16_t* zeroText = u"<Default Format>";
    uint16_t reverseSign = 0;
    uint16_t thousands = 1;
};

CString formatted(const NumberCase& c)
{
    RDNumericFieldFormatInstance format;
    format.setDecimalPlaces(static_cast<uint16_t>(c.decimals));
    format.setRoundingType(c.rounding);
    format.setDecimalPlaces(static_cast<uint16_t>(c.decimals));
    format.setNegativeType(c.negativeType);
    format.setCurrencySymbolType(c.symbolType);
    format.setCurrencyPositionType(c.position);
    format.setUseLeadingZero(c.leadingZero);
    format.setZeroValueString(c.zeroText);
    format.setDisplayReverseSign(c.reverseSign);
    format.setUseThousandsSeparators(c.thousands);
    // The formatter takes amounts in hundredths, while the cases give the plain value.
    return FormatPlainNumber(c.value * 100, format);
}

TEST(PlainValueFormatterTest, NumbersByTheirFormat)
{
    // Halves round away from zero (-2.5 is -3), and rounding may carry into a new group (999.999
    // is 1,000.00). What rounds to zero loses its minus. Dropping the leading zero gives ".50",
    // but a zero without decimals keeps its only digit. Very large values switch to the exponent
    // form. The reversed sign puts the minus on 5 and takes it off -5.
    NumberCase cases[] = {
        {1234567.891, "1,234,567.89"},
        {1234567.891, "1,234,568.00", 2, 11},
        // A format never rounds finer than it shows: one decimal rounds to tenths.
        {1.26, "1.3", 1, 9},
        {2.5, "3", 0, 11},
        {-2.5, "-3", 0, 11},
        {-0.004, "0.00"},
        {0.5, ".50", 2, 9, 1, 0, 0, 0},
        {0, "0", 0, 11, 1, 0, 0, 0},
        {1e17, "1.00e+017"},
        {-2e20, "-2.0e+020", 1, 10},
        {1234.5, "1234.50", 2, 9, 1, 0, 0, 1, u"<Default Format>", 0, 0},
        {999.999, "1,000.00"},
        {5, "-5.00", 2, 9, 1, 0, 0, 1, u"<Default Format>", 1},
        {-5, "5.00", 2, 9, 1, 0, 0, 1, u"<Default Format>", 1},
        {-5, "5.00", 2, 9, 0},
        {-5, "5.00-", 2, 9, 2},
        {-5, "(5.00)", 2, 9, 3},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(formatted(c).ToUtf8(), c.expected) << c.value;

    // The zero text does not come back bare: "-" is followed by two blanks.
    NumberCase zero{0, "-  "};
    zero.zeroText = u"-";
    EXPECT_EQ(formatted(zero).ToUtf8(), "-  ");
    // The zero text applies to what rounds to zero, without its sign.
    zero.value = -0.004;
    EXPECT_EQ(formatted(zero).ToUtf8(), "-  ");
    zero.zeroText = u"<Default Format>";
    zero.value = 0;
    EXPECT_EQ(formatted(zero).ToUtf8(), "0.00");
}

TEST(PlainValueFormatterTest, TheSignAroundACurrencySymbol)
{
    struct Case {
        int32_t symbolType;
        int32_t position;
        int32_t negativeType;
        const char* expected;
    };
    const Case cases[] = {
        {2, 0, 1, "$-5"}, {2, 1, 1, "-$5"}, {2, 2, 2, "5-$"}, {2, 3, 2, "5$-"}, {2, 1, 3, "($5)"},
        {2, 0, 3, "$(5)"}, {1, 1, 1, "-$5"}, {1, 0, 1, "$-5"}, {1, 3, 2, "5$-"}, {1, 2, 2, "5-$"},
        {0, 1, 1, "-5"},
    };
    for (const Case& c : cases) {
        // No decimals and whole-number rounding leave a single digit, so the expected text shows
        // nothing but the order of sign, symbol and number.
        NumberCase number{-5, c.expected, 0, 11, c.negativeType, c.symbolType, c.position};
        EXPECT_EQ(formatted(number).ToUtf8(), c.expected)
            << c.symbolType << " " << c.position << " " << c.negativeType;
        // A positive value keeps only the symbol.
        number.value = 5;
        const std::string shown = formatted(number).ToUtf8();
        // With symbol type 0 the position has no effect; otherwise 0 and 1 lead and 2 and 3 trail,
        // and with no sign to place the two of each pair look alike.
        EXPECT_EQ(shown, c.symbolType ? (c.position <= 1 ? "$5" : "5$") : "5");
    }
}

TEST(PlainValueFormatterTest, SeparatorsOfTheFormat)
{
    RDNumericFieldFormatInstance format;
    format.setThousandSymbol(u".");
    format.setDecimalSymbol(u",");
    EXPECT_EQ(FormatPlainNumber(123456789.5 * 100, format), CString(u"123.456.789,50"));
    // Three digits make a single group, so no separator is written.
    EXPECT_EQ(FormatPlainNumber(999 * 100, format), CString(u"999,00"));
    // An empty symbol leaves the digits ungrouped without the separators being switched off.
    format.setThousandSymbol(u"");
    EXPECT_EQ(FormatPlainNumber(1234 * 100, format), CString(u"1234,00"));
    format.setThousandSymbol(u"'");
    format.setDecimalPlaces(0);
    EXPECT_EQ(FormatPlainNumber(-1234567 * 100.0, format), CString(u"-1'234'567"));
}

TEST(PlainValueFormatterTest, BooleansByOutputTypeAndOtherTypes)
{
    FLPlainValueFormatter formatter;
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    FLEvalValue value;
    value.kind = FLEvalKind::Boolean;
    // The row is the output type and the column the boolean's value, so the order of the table is
    // part of the test.
    const char16_t* const texts[][2] = {{u"False", u"True"}, {u"F", u"T"}, {u"No", u"Yes"}, {u"N", u"Y"},
                                        {u"0", u"1"}};
    for (int32_t type = 0; type < 5; ++type) {
        format.getBooleanFormat().setOutputType(type);
        for (uint16_t b = 0; b < 2; ++b) {
            value.boolean = b;
            CString text;
            ASSERT_EQ(formatter.formatValue(value, format, 8, text), Status::Ok);
            EXPECT_EQ(text, CString(texts[type][b]));
        }
    }
    // An integer is not in hundredths: 1234 must show as 1,234.00 and not as 12.34. It goes
    // through the numeric format, asked for by value type 6.
    value.kind = FLEvalKind::Integer;
    value.integer = 1234;
    CString text;
    ASSERT_EQ(formatter.formatValue(value, format, 6, text), Status::Ok);
    EXPECT_EQ(text, CString(u"1,234.00"));
    // Value types the formatter doesn't write are reported by status, with one code for 9 and
    // another for 12.
    EXPECT_EQ(formatter.formatValue(value, format, 9, text), Status::NotImplemented);
    EXPECT_EQ(formatter.formatValue(value, format, 12, text), 30017u);
}

// ToText with the formatter the formula language installs.
class ToTextPlainTest : public DateTimeCallTest {
protected:
    // SetFormulaServices hands back the pointer it replaces. It is kept for TearDown, and
    // installFormulaLanguage starts with no services set.
    void SetUp() override
    {
        DateTimeCallTest::SetUp();
        m_previous = SetFormulaServices(nullptr);
        installFormulaLanguage();
    }
    // Services and formatter are process-wide, so both are put back here. A formatter left
    // installed would break tests that expect ToText to fail without one.
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        SetFLValueFormatter(nullptr);
        DateTimeCallTest::TearDown();
    }
    // Calls ToText with the arguments pushed since the last call, so each test pushes the value
    // first and its options after it.
    std::string toText() { return succeed(ConversionBuiltIns::ToText, FLEvalKind::String).text.ToUtf8(); }

    FormulaServices* m_previous = nullptr;
    // As a member this is built before SetUp and destroyed after TearDown, so installing the
    // language and every call fall within its lifetime.
    const EnglishDefaultFormats m_english;
};

TEST_F(ToTextPlainTest, TheCasesOfToText)
{
    number(1234.5);
    EXPECT_EQ(toText(), "1,234.50");
    number(-1234.5);
    EXPECT_EQ(toText(), "-1,234.50");
    number(1234.567).number(2);
    EXPECT_EQ(toText(), "1,234.57");
    // An empty third argument removes the grouping, and with no decimals the half rounds up to
    // 1235.
    number(1234.5).number(0).text(u"");
    EXPECT_EQ(toText(), "1235");
    number(1234.5).number(1).text(u".").text(u",");
    EXPECT_EQ(toText(), "1.234,5");
    // Ten decimals are accepted and padded with a zero; eleven fail below with 29324.
    number(0.123456789).number(10);
    EXPECT_EQ(toText(), "0.1234567890");
    // An amount in the locale's currency: a US English minus stands before
    // the dollar sign.
    add(FLEvalKind::Currency).amount = 123456;
    EXPECT_EQ(toText(), "$1,234.56");
    // The amount is -5.00 in hundredths. add gives access to the value and not to the chain, so
    // the decimals argument is pushed by a statement of its own.
    add(FLEvalKind::Currency).amount = -500;
    number(0);
    EXPECT_EQ(toText(), "-$5");
    number(1234.5).text(u"#,##0.00");
    EXPECT_EQ(toText(), "1,234.50");
    // The picture sets the least number of digits: 5 by "000" is padded to 005.
    number(5).text(u"000").number(0);
    EXPECT_EQ(toText(), "005");
    boolean(true);
    EXPECT_EQ(toText(), "True");
    boolean(false);
    EXPECT_EQ(toText(), "False");
    add(FLEvalKind::Integer).integer = 7;
    EXPECT_EQ(toText(), "7.00");
    number(1234.5).number(11);
    fail(ConversionBuiltIns::ToText, 29324);
    // A boolean takes no further argument, so a decimals count is refused with 29331.
    boolean(true).number(1);
    fail(ConversionBuiltIns::ToText, 29331);
}

} // namespace
