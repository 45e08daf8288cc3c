// Numbers, currency amounts, integers and booleans as field texts: one
// table of value type, raw value, options and the expected text, and the
// parts that keep signs and symbols apart from the digits.
#include "formatting/values/NumberText.h"
#include "formatting/values/PFFormattedFieldValue.h"

#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/fieldformats/LocaleFieldFormats.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/nls/Locale.h"
#include "tests/formatting/EveryCalendarOffered.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/objects/formats/fieldformats/NegativeCurrencyForms.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <string>
#include <vector>

namespace {

// A numeric sub-format whose rounding can be set past the decimals it
// shows (the setters keep the two consistent; stored formats need not be).
class RawNumericFormat : public RDNumericFieldFormatInstance {
public:
    // Writes the inherited field directly, so the decimals stay as they are. A case with one
    // decimal and rounding type 9 could not be built otherwise.
    void forceRounding(int32_t type) { m_roundingType = type; }
    // Leaves the rounding untouched, so numberFormat can set the two in either order.
    void forceDecimals(uint16_t decimals) { m_decimalPlaces = decimals; }
};

// A case names just the options it changes, and the remaining members describe a plain number such
// as 1,234.56. Designated initialisers must follow the order of declaration, so moving a member
// breaks the cases that name it.
struct NumberOptions {
    uint16_t decimals = 2;
    // Types count the scale: 9 rounds to two decimals, 11 to the unit, 12 to tens and 17 to
    // millions. A type of 11 minus the decimals rounds at the last decimal shown; 2 and 9 are such
    // a pair.
    int32_t rounding = 9;
    // The cases show 0 as no sign, 1 as a leading minus, 2 as a trailing minus and 3 as brackets.
    int32_t negative = 1;
    uint16_t thousands = 1;
    uint16_t leadingZero = 1;
    // 0 shows no symbol, 1 a fixed symbol in a part of its own, and 2 a floating one beside the
    // digits.
    int32_t symbolType = 0;
    // 0 and 1 put the symbol before the digits, outside and inside the minus ("$-5", "-$5"); 2 and
    // 3 put it behind them, outside and inside a trailing minus ("5-$", "5$-").
    int32_t position = 0;
    // With this default a zero prints as a number, "0.00". Another text replaces the digits,
    // followed by a blank for each decimal: "-" with two decimals gives "-  ".
    const char16_t* zeroText = DefaultFormatName;
    uint16_t reverseSign = 0;
    const char16_t* decimalSymbol = u".";
    const char16_t* thousandSymbol = u",";
    const char16_t* prefix = u"";
    const char16_t* suffix = u"";
};

// Decimals and rounding go in through the force methods so that they reach the format exactly as
// the case gives them; the remaining options use the ordinary setters.
RawNumericFormat numberFormat(const NumberOptions& options)
{
    RawNumericFormat format;
    format.forceDecimals(options.decimals);
    format.forceRounding(options.rounding);
    format.setNegativeType(options.negative);
    format.setUseThousandsSeparators(options.thousands);
    format.setUseLeadingZero(options.leadingZero);
    format.setCurrencySymbolType(options.symbolType);
    format.setCurrencyPositionType(options.position);
    format.setZeroValueString(options.zeroText);
    format.setDisplayReverseSign(options.reverseSign);
    format.setDecimalSymbol(options.decimalSymbol);
    format.setThousandSymbol(options.thousandSymbol);
    // The two extra texts end up outside sign and symbol: "<" and ">" around -500 hundredths give
    // "<$-5>".
    format.setExtraTextA(options.prefix);
    format.setExtraTextB(options.suffix);
    return format;
}

struct NumberCase {
    const char* what;
    double hundredths;
    NumberOptions options;
    const char* expected;
};

// Alignment 2 keeps the parts apart, so the joined text is the text shown.
const NumberCase NumberCases[] = {
    {"groups of three", 123456789.1, {}, "1,234,567.89"},
    {"unit rounding keeps the decimals as zeros", 123456789.1, {.rounding = 11}, "1,234,568.00"},
    // Intended: rounding to hundredths, then cut (not rounded) to one decimal.
    {"a finer rounding than the decimals is cut", 126, {.decimals = 1, .rounding = 9}, "1.2"},
    {"a half goes up", 250, {.decimals = 0, .rounding = 11}, "3"},
    {"a negative half goes down", -250, {.decimals = 0, .rounding = 11}, "-3"},
    {"a tiny negative rounds to an unsigned zero", -0.4, {}, "0.00"},
    {"the zero text with a space per decimal", 0, {.zeroText = u"-"}, "-  "},
    {"the zero text applies after rounding", -0.4, {.zeroText = u"nil"}, "nil  "},
    {"no leading zero", 50, {.leadingZero = 0}, ".50"},
    {"a zero without decimals keeps its digit", 0, {.decimals = 0, .rounding = 11, .leadingZero = 0}, "0"},
    {"exponent form with three exponent digits", 1e19, {}, "1.00e+017"},
    {"exponent form ignores separators", -4.5e21, {.decimals = 1, .rounding = 10}, "-4.5e+019"},
    {"exponent form takes the decimal symbol", 1e19, {.decimalSymbol = u","}, "1,00e+017"},
    {"floating symbol outside the minus", -500, {.decimals = 0, .rounding = 11, .symbolType = 2, .position = 0},
     "$-5"},
    {"floating symbol inside the minus", -500, {.decimals = 0, .rounding = 11, .symbolType = 2, .position = 1},
     "-$5"},
    {"trailing minus, symbol outside", -500,
     {.decimals = 0, .rounding = 11, .negative = 2, .symbolType = 2, .position = 2}, "5-$"},
    {"trailing minus, symbol inside", -500,
     {.decimals = 0, .rounding = 11, .negative = 2, .symbolType = 2, .position = 3}, "5$-"},
    {"brackets around a leading symbol", -500,
     {.decimals = 0, .rounding = 11, .negative = 3, .symbolType = 2, .position = 1}, "($5)"},
    {"fixed symbol inside the minus", -500, {.decimals = 0, .rounding = 11, .symbolType = 1, .position = 1},
     "-$5"},
    {"a positive value shows no sign", 500, {.decimals = 0, .rounding = 11, .negative = 3, .symbolType = 2},
     "$5"},
    {"reverse sign makes positives negative", 500, {.decimals = 0, .rounding = 11, .reverseSign = 1}, "-5"},
    {"reverse sign makes negatives positive", -500, {.decimals = 0, .rounding = 11, .reverseSign = 1}, "5"},
    {"no sign at all", -500, {.decimals = 0, .rounding = 11, .negative = 0}, "5"},
    {"European symbols", 123456789.1, {.decimalSymbol = u",", .thousandSymbol = u"."}, "1.234.567,89"},
    {"the decimal symbol without groups", 123456789.1, {.thousands = 0, .decimalSymbol = u","}, "1234567,89"},
    {"prefix and suffix stand outermost", -500,
     {.decimals = 0, .rounding = 11, .symbolType = 2, .prefix = u"<", .suffix = u">"}, "<$-5>"},
    {"ten-billionths", 12.3456789012, {.decimals = 10, .rounding = 1}, "0.1234567890"},
    {"digits past the fifteenth significant are zeros", 123456789, {.decimals = 10, .rounding = 1},
     "1,234,567.8900000000"},
    {"rounding to thousands", 123450000, {.decimals = 0, .rounding = 14}, "1,235,000"},
    {"three whole digits take no separator", 12345, {}, "123.45"},
    {"four whole digits take one", 123400, {}, "1,234.00"},
    {"symbols of more than one character", 123456789.1, {.decimalSymbol = u"<>", .thousandSymbol = u"::"},
     "1::234::567<>89"},
    {"a long separator without decimals", 123456700, {.decimals = 0, .rounding = 11, .thousandSymbol = u"::"},
     "1::234::567"},
    {"the most three whole digits show", 99999, {}, "999.99"},
    {"the fewest four whole digits show", 100000, {}, "1,000.00"},
    {"a negative of four whole digits", -100000, {}, "-1,000.00"},
    {"a negative of three whole digits", -99999, {}, "-999.99"},
    {"a bracketed negative with groups", -123456789, {.negative = 3}, "(1,234,567.89)"},
    {"a trailing minus with groups", -123456789, {.negative = 2}, "1,234,567.89-"},
    {"no leading zero under one with groups on", 5, {.leadingZero = 0}, ".05"},
    {"no leading zero keeps the digits of a large number", 100000050, {.leadingZero = 0}, "1,000,000.50"},
    {"no leading zero on a zero with decimals", 0, {.leadingZero = 0}, ".00"},
    {"an empty thousands symbol takes no groups", 123456789, {.thousandSymbol = u""}, "1234567.89"},
    {"an empty decimal symbol joins the digits", 123456789, {.decimalSymbol = u""}, "1,234,56789"},
    {"symbols too long for the short text", 123456789012345, {.decimals = 10, .rounding = 1,
     .decimalSymbol = u"<point>", .thousandSymbol = u"<thousand>"},
     "1<thousand>234<thousand>567<thousand>890<thousand>123<point>4500000000"},
    {"a fraction of a hundredth with groups and symbols", 123456789.125, {.decimals = 3, .rounding = 8,
     .decimalSymbol = u"<>", .thousandSymbol = u"::"}, "1::234::567<>891"},
    {"a whole number of hundredths under one with one decimal", 50, {.decimals = 1, .rounding = 10}, "0.5"},
    {"a cut past the fifteenth digit with groups", 123456789012345678.0, {.decimals = 2, .rounding = 9},
     "1,234,567,890,123,460.00"},
};

// The fixture adds the module, which therefore exists before the body runs and is released after
// it.
class NumberTextTable : public ::testing::TestWithParam<NumberCase> {
protected:
    TestModule m_module;
};

TEST_P(NumberTextTable, FormatsAsExpected)
{
    const NumberCase& c = GetParam();
    NumberTextParts parts;
    // The two numbers ask for the currency symbol to be shown and for alignment 2. Another
    // alignment could move a sign into the main text.
    ASSERT_EQ(FormatNumberParts(c.hundredths, numberFormat(c.options), 1, 2, parts), 0u) << c.what;
    EXPECT_EQ(CString(parts.joined()).ToUtf8(), c.expected) << c.what;
}

// The array is read when the tests are registered, and its rows become numbered instances; the
// label in each message tells which case failed.
INSTANTIATE_TEST_SUITE_P(Cases, NumberTextTable, ::testing::ValuesIn(NumberCases));

// A locale's negative currency code gives the amount the form the platform
// publishes for it; a fixed symbol keeps its own part, so the blank of the
// forms 8 to 15 is the room the page leaves, not a character.
TEST(NumberTextCurrencyForms, EveryNegativeCurrencyCodePrintsItsPublishedForm)
{
    TestModule module;
    // The platform defines the codes 0 to 15. Code 0, for example, is the bracketed form with a
    // leading symbol.
    for (int32_t code = 0; code < 16; ++code) {
        std::string form = NegativeCurrencyForms[code];
        std::erase(form, ' ');
        RDNumericFieldFormat currency;
        // The format rounds to one decimal and shows one, so -110 hundredths print the 1.1 of the
        // published forms.
        currency.setRoundingFromDecimals(1);
        currency.setDecimalPlaces(1);
        currency.setCurrencySymbol(CString(u"$"));
        // The code is turned into the sign type and symbol position of this format. The format is
        // created anew for each code, so nothing of the code before can remain.
        ApplyNegativeCurrencyCode(currency, code);
        NumberTextParts parts;
        ASSERT_EQ(FormatNumberParts(-110, currency, 1, 2, parts), 0u) << code;
        EXPECT_EQ(CString(parts.joined()).ToUtf8(), form) << "code " << code;
        // A positive amount carries no sign, so of the whole form just the side of the symbol is
        // left to check.
        ASSERT_EQ(FormatNumberParts(110, currency, 1, 2, parts), 0u) << code;
        EXPECT_EQ(CString(parts.joined()).ToUtf8(), currency.isCurrencyLeading() ? "$1.1" : "1.1$") << "code " << code;
    }
}

// What a user of each locale sees for a negative amount in the locale's
// currency: the sign where the C library's conventions put it.
TEST(NumberTextCurrencyForms, TheLocalesCurrencyPlacesTheSignAsTheLocaleDoes)
{
    TestModule module;
    // Declared outside the loop, so one registry serves all three locales.
    ScratchRegistry registry;
    const struct {
        const char* locale;
        const char* shown;
    } rows[] = {
        {"en_US", "-$1,234.50"},
        {"de_DE", "-1.234,50 \u20ac"},
        {"en_GB", "-\u00a31,234.50"},
    };
    for (const auto& row : rows) {
        // The variable must be set before the formats are read. The object's scope is one pass of
        // the loop, so each locale gets a setting of its own.
        ScopedEnvironment user("LC_ALL", (std::string(row.locale) + ".UTF-8").c_str());
        RDFieldFormat shortDate;
        RDFieldFormat longDate;
        // One call fills both field formats; the amount below uses the currency sub-format of the
        // first.
        ReadLocaleFieldFormats(LocaleFromPosixName(row.locale), shortDate, longDate);
        NumberTextParts parts;
        // -123450 hundredths are -1,234.50. The German row exchanges the two separators and puts a
        // blank and the euro sign behind the digits, while the minus stays in front in all three
        // rows.
        ASSERT_EQ(FormatNumberParts(-123450, shortDate.getCurrencyFormat(), 1, 2, parts), 0u) << row.locale;
        EXPECT_EQ(CString(parts.joined()).ToUtf8(), row.shown) << row.locale;
    }
}

// The host's listings print a summary by FormatPlainNumberText: the digits
// its field shows, without separators, symbols or sign forms. Sums a little
// below a half (as binary doubles of decimal halves are) must round as the
// page rounds the decimal value, where printf of the binary value goes down.
struct PlainNumberCase {
    const char* what;
    // Given as a double on purpose: several cases need the exact binary value next to a decimal
    // half.
    double hundredths;
    NumberOptions options;
    const char* expected;
};

// The double below 2607317.5 is about 2607317.4999999995. Taken to fifteen digits it is
// 2607317.50000000, a half again, which goes up to 2607318 and prints as 26073.18. The rows on
// sign forms, symbols and zero text set options that the plain text must ignore.
const PlainNumberCase PlainNumberCases[] = {
    {"a sum just below its half cent", std::nextafter(2607317.5, 0.0), {}, "26073.18"},
    {"the same sum negative", -std::nextafter(2607317.5, 0.0), {}, "-26073.18"},
    {"a decimal half computed in binary", 26073.175 * 100, {}, "26073.18"},
    {"an exact binary half", 12.5, {}, "0.13"},
    {"an exact binary half negative", -12.5, {}, "-0.13"},
    {"the binary 2.675 lies below its half", 2.675 * 100, {}, "2.68"},
    {"the binary -2.675 lies above its half", -2.675 * 100, {}, "-2.68"},
    {"a large sum just below its half cent", std::nextafter(987654321000.5, 0.0), {}, "9876543210.01"},
    {"a large negative sum", -std::nextafter(987654321000.5, 0.0), {}, "-9876543210.01"},
    {"past fifteen digits the digits are zeros", 123456789012345678.0, {}, "1234567890123460.00"},
    {"beyond the fixed form the exponent form", 1e19, {}, "1.00e+017"},
    {"one decimal rounds its half up", 25, {.decimals = 1, .rounding = 10}, "0.3"},
    {"units with two decimals", std::nextafter(2607350.0, 0.0), {.rounding = 11}, "26074.00"},
    {"no decimals", -2607350, {.decimals = 0, .rounding = 11}, "-26074"},
    {"to thousands", 123450000, {.decimals = 0, .rounding = 14}, "1235000"},
    {"a finer rounding than the decimals is cut", 126, {.decimals = 1, .rounding = 9}, "1.2"},
    {"a tiny negative rounds to an unsigned zero", -0.4, {}, "0.00"},
    {"the field's symbols, sign form and separators stay off", -2607317.5,
     {.negative = 3, .symbolType = 1, .decimalSymbol = u",", .thousandSymbol = u".", .prefix = u"<"}, "-26073.18"},
    {"the zero text stays off", 0.3, {.zeroText = u"none"}, "0.00"},
    {"the reversed sign stays off", 12.5, {.reverseSign = 1}, "0.13"},
    {"the leading zero stays", 50, {.leadingZero = 0}, "0.50"},
};

// Separate from NumberTextTable because the parameter type differs; the module again lives around
// each case.
class PlainNumberTextTable : public ::testing::TestWithParam<PlainNumberCase> {
protected:
    TestModule m_module;
};

// The text the page shows with the case's decimals and rounding and
// otherwise the default format, its thousands separators taken out.
std::string pageDigits(double hundredths, const NumberOptions& options)
{
    // The format takes just two of the options, so symbols, zero text and reversed sign fall back
    // to their defaults, as the plain text leaves them out as well.
    NumberTextParts parts;
    // This function returns a string, and ASSERT macros work only in functions returning void;
    // EXPECT records the failure and goes on.
    EXPECT_EQ(FormatNumberParts(hundredths, numberFormat({.decimals = options.decimals, .rounding = options.rounding}),
        1, 2, parts), 0u);
    std::string text = CString(parts.joined()).ToUtf8();
    // The comma is the default thousand symbol, and the decimal point is a different character, so
    // removing commas cannot damage the number.
    std::erase(text, ',');
    return text;
}

// Checks the text twice: against the literal, and against the page's own formatting of the same
// value. A change in the rounding of one path alone fails the second comparison even if the
// literal is changed with it.
TEST_P(PlainNumberTextTable, RoundsAsThePageShowsTheNumber)
{
    const PlainNumberCase& c = GetParam();
    std::u16string text;
    ASSERT_EQ(FormatPlainNumberText(c.hundredths, numberFormat(c.options), text), 0u) << c.what;
    EXPECT_EQ(CString(text).ToUtf8(), c.expected) << c.what;
    EXPECT_EQ(CString(text).ToUtf8(), pageDigits(c.hundredths, c.options)) << c.what;
}

// Each case runs through both comparisons, so a new row must hold for the page's text too, not
// just for the plain one.
INSTANTIATE_TEST_SUITE_P(Cases, PlainNumberTextTable, ::testing::ValuesIn(PlainNumberCases));

// Integers arrive in whole units and come out without decimals, even where the options ask for
// two.
TEST(PlainIntegerText, RoundsAsThePageButWithoutDecimals)
{
    TestModule module;
    struct Case {
        int64_t value;
        bool isSigned;
        NumberOptions options;
        const char* expected;
    };
    // A signed value stops at 32 bits, so 5000000000 reads as 2147483647, while an unsigned
    // 4294967295 is kept in full. Rounding to tens makes 1235 into 1240 when signed and leaves it
    // alone when unsigned.
    const Case cases[] = {
        {1234, true, {}, "1234"},
        {-1234, true, {}, "-1234"},
        {1235, true, {.decimals = 0, .rounding = 12}, "1240"},
        {-1235, true, {.decimals = 0, .rounding = 12}, "-1240"},
        {1235, false, {.decimals = 0, .rounding = 12}, "1235"},
        {5000000000, true, {}, "2147483647"},
        {4294967295, false, {}, "4294967295"},
        {0, true, {.zeroText = u"none"}, "0"},
        {-1234, true, {.negative = 3, .symbolType = 1}, "-1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::u16string text;
        ASSERT_EQ(FormatPlainIntegerText(c.value, c.isSigned, numberFormat(c.options), text), 0u);
        EXPECT_EQ(CString(text).ToUtf8(), c.expected);
        // The page's text of the same rounding without decimals or separators.
        const int32_t rounding = c.options.rounding > 11 ? c.options.rounding : 11;
        NumberTextParts parts;
        ASSERT_EQ(FormatIntegerParts(c.value, c.isSigned, numberFormat({.decimals = 0, .rounding = rounding}), 1, 2,
            parts), 0u);
        std::string page = CString(parts.joined()).ToUtf8();
        std::erase(page, ',');
        EXPECT_EQ(CString(text).ToUtf8(), page);
    }
}

// The scale is in hundredths: type 9 rounds to 1, type 11 to 100 and type 8 to 0.1. For type 17
// the step is 100,000,000, so -5e7 is exactly half of it and goes to -1e8.
TEST(NumberTextRounding, HalvesGoAwayFromZeroOnEveryScale)
{
    EXPECT_DOUBLE_EQ(RoundValue(12.5, 9), 13);
    EXPECT_DOUBLE_EQ(RoundValue(-12.5, 9), -13);
    EXPECT_DOUBLE_EQ(RoundValue(149, 11), 100);
    EXPECT_DOUBLE_EQ(RoundValue(150, 11), 200);
    EXPECT_DOUBLE_EQ(RoundValue(1.25, 8), 1.3);
    EXPECT_DOUBLE_EQ(RoundValue(-5e7, 17), -1e8);
    // An unknown rounding type only takes the fifteen digits.
    EXPECT_DOUBLE_EQ(RoundValue(1.23456, 0), 1.23456);
}

// The rounding by its definition: the magnitude's fifteen significant
// digits as scientific text read back, then the scale's rounding, the
// scaled value taken to fifteen digits again first.
double roundedThroughText(double hundredths, int32_t roundingType)
{
    // One digit before the point and fourteen after it make fifteen significant digits. This drops
    // the binary noise that would otherwise decide whether a value lies on a half.
    const auto fifteen = [](double x) {
        char text[40];
        const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14);
        double back = x;
        std::from_chars(text, written.ptr, back);
        return back;
    };
    // Indexed by distance from type 9, whose step is one hundredth: type 1 uses 1e8 as a
    // multiplier, type 17 uses 1e8 as a divisor.
    constexpr double Powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Working on the magnitude lets floor(x + 0.5) send halves away from zero; the sign is put
    // back at the end.
    double x = fifteen(std::fabs(hundredths));
    if (roundingType >= 1 && roundingType <= 8) {
        const double m = Powers[9 - roundingType];
        // 1.25 by type 8 becomes 12.5, then 13, then 1.3. The scaled value is cut to fifteen
        // digits again because the multiplication can bring new noise.
        x = std::floor(fifteen(x * m) + 0.5) / m;
    } else if (roundingType >= 9 && roundingType <= 17) {
        const double f = Powers[roundingType - 9];
        // 149 by type 11 becomes 1.49, and adding a half gives 1.99, whose floor is 1, so the
        // result is 100. 150 gives exactly 2 and so 200.
        x = std::floor(fifteen(x / f) + 0.5) * f;
    }
    // A small negative can come out as -0.0 here. It compares equal to 0.0, so the sign of a zero
    // is not covered by this comparison.
    return hundredths < 0 ? -x : x;
}

// Values a few units of the last bit, and fractions of the fifteenth
// digit's unit, from whole numbers of one to fifteen digits, and
// sixteenths beside whole numbers of up to twelve digits: binary noise
// close to a whole number and short binary fractions round as their
// fifteen-digit text does.
TEST(NumberTextRounding, ValuesNearOrBetweenWholeNumbersRoundAsTheirFifteenDigitText)
{
    // The lengths run from one to fifteen digits, with values just below, at and above a power of
    // ten, where the place of the fifteenth digit changes.
    const double wholes[] = {1, 7, 99, 100, 12345, 14175, 999999, 1000000, 123456789, 9999999999, 123456789012,
        99999999999999, 999999999999999};
    std::vector<double> values;
    for (const double whole : wholes) {
        // One over the unit of the fifteenth digit.
        double perUnit = 1e15;
        for (double power = 1; power <= whole; power *= 10)
            perUnit /= 10;
        // The fractions crowd around one half, because 0.49 and 0.51 of the unit must round to
        // different fifteenth digits.
        for (const double fraction : {0.05, 0.39, 0.4, 0.41, 0.45, 0.49, 0.5, 0.51, 0.55, 0.6, 0.9})
            for (const double side : {-1.0, 1.0})
                values.push_back(whole + side * fraction / perUnit);
        double below = whole;
        double above = whole;
        // Walks 64 neighbouring doubles away on each side, starting from the whole number itself,
        // to cover noise of a few units of the last bit and well beyond.
        for (int32_t step = 0; step < 64; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 2 * whole);
            values.push_back(below);
            values.push_back(above);
        }
    }
    for (const double whole : {0.0, 1.0, 99.0, 31492.0, 9999999999.0, 99999999999.0, 123456789012.0})
        for (int32_t sixteenths = 1; sixteenths < 16; ++sixteenths)
            values.push_back(whole + sixteenths / 16.0);
    for (const double value : values)
        for (const double each : {value, -value})
            for (int32_t rounding = 0; rounding <= 18; ++rounding)
                ASSERT_EQ(RoundValue(each, rounding), roundedThroughText(each, rounding))
                    << std::setprecision(17) << each << " by rounding " << rounding;
}

TEST(NumberTextRounding, WholeNumbersKeepTheirDigitsUpToFifteenAndLoseThePastThem)
{
    // Each case gives the value and the result in hundredths, with the rounding type between them.
    struct Case {
        double hundredths;
        int32_t rounding;
        double rounded;
    };
    // Fifteen digits stay as they are, whole or with a fraction; a
    // sixteenth digit is rounded away, whole or not.
    const Case cases[] = {{999999999999999, 0, 999999999999999}, {-999999999999999, 0, -999999999999999},
        {100000000000000, 9, 100000000000000}, {4200, 1, 4200}, {-4200, 8, -4200}, {12345, 10, 12350},
        {1234567890123456, 0, 1234567890123460}, {123456789012345678.0, 0, 123456789012346000.0},
        {-1234567890123456, 0, -1234567890123460}, {12345678901234.56, 0, 12345678901234.6},
        {0.5, 0, 0.5}, {7, 11, 0}, {-4200, 9, -4200}, {999999999999999, 9, 999999999999999},
        {-999999999999999, 9, -999999999999999}, {1234567890123456, 9, 1234567890123460},
        {-1234567890123456, 9, -1234567890123460}, {0.5, 9, 1}, {-0.5, 9, -1}};
    // In the rows, 12345 by type 10 becomes 1234.5, then 1235, then 12350. 7 by type 11 is 0.07 of
    // a unit and falls to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hundredths) + " by " + std::to_string(c.rounding));
        EXPECT_DOUBLE_EQ(RoundValue(c.hundredths, c.rounding), c.rounded);
    }
    // A negative zero rounds to zero, whole or not.
    for (const int32_t rounding : {0, 1, 9, 11, 17})
        EXPECT_FALSE(std::signbit(RoundValue(-0.0, rounding))) << rounding;
}

// Pairs a rounding with the decimals of the format and says how many of these come from fixed
// notation. Whatever the format shows beyond that is filled with zeros.
struct DigitScale {
    int32_t rounding;
    uint16_t decimals;
    // Must not exceed the decimals: the tests convert the difference to an unsigned count of
    // zeros, and a negative one would become huge.
    int32_t digitsWritten;
};

// The entry {9, 4, 2} rounds to two decimals but shows four, so 1.23 is expected as 1.2300. In
// {11, 3, 3} fixed notation itself writes the zeros of a whole unit.
const DigitScale DigitScales[] = {{9, 2, 2}, {10, 1, 1}, {11, 0, 0}, {11, 3, 3}, {9, 4, 2}, {12, 0, 0}, {8, 3, 3},
    {5, 6, 6}};

std::vector<double> digitSweepValues()
{
    // Fixed values for the edges: around one hundred hundredths, either side of 1,000.00, below a
    // single hundredth, and large whole numbers near the limit of fifteen digits.
    std::vector<double> values = {0, 1, 5, 10, 99, 100, 101, 125, 150, 250, 999, 1000, 8280, 11400, 38280, 12.5,
        0.4, 0.5, 99999, 100000, 123456789, 1e12 + 7, 9007199254740, 99999999999999, 4503599627370497};
    for (int k = 1; k < 1000; ++k) {
        // The multiplication by 7919 and the remainder scatter the whole values below 1000003. The
        // product stays under eight million, well within an int.
        values.push_back(static_cast<double>((k * 7919) % 1000003));
        // Gives fractions of a hundredth that binary cannot hold exactly; the line after it gives
        // whole values up to about 3.3e13.
        values.push_back(k * 0.37);
        values.push_back(static_cast<double>(k) * 3.3e10);
    }
    return values;
}

// The fixed notation of `magnitude` with `decimals` decimals, then `zeros`
// zeros, its whole digits grouped by three with `thousands` (none when
// empty) and its point made `decimal`.
std::string groupedFixedText(double magnitude, int32_t decimals, int32_t zeros, const std::string& thousands,
                             const std::string& decimal)
{
    char buffer[64];
    // The buffer is ample, since callers skip magnitudes with more than fifteen digits in all.
    // to_chars ignores the locale, so the point is always a full stop here.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
    const std::string text(buffer, end.ptr);
    // Without decimals there is no point and find gives npos; the minimum then makes the whole
    // text count as whole digits.
    const size_t point = std::min(text.find('.'), text.size());
    std::string grouped;
    for (size_t i = 0; i < point; ++i) {
        // A separator goes before a digit when the digits left to the point are a multiple of
        // three. In 1234567 that holds at index 1 with six left and at index 4 with three; index 0
        // is excluded so that 123456 gets none in front.
        if (i != 0 && (point - i) % 3 == 0)
            grouped += thousands;
        grouped += text[i];
    }
    if (point < text.size())
        grouped += decimal + text.substr(point + 1);
    // The zeros follow the digits directly and bring no point of their own. In DigitScales,
    // entries without written decimals ask for no zeros either, so none can end up behind a whole
    // number.
    grouped.append(static_cast<size_t>(zeros), '0');
    return grouped;
}

// The digits of a number are those fixed notation gives for the rounded
// value's double at the decimals shown, whole hundredths or not: a sweep
// of values under each rounding the decimals keep, with at most fifteen
// digits in all (so that every decimal is written).
TEST(NumberTextDigits, TheDigitsAreTheFixedNotationOfTheRoundedValue)
{
    TestModule module;
    const std::vector<double> values = digitSweepValues();
    for (const DigitScale& scale : DigitScales) {
        // Separators are off, so the main text is bare digits and a point and can be compared with
        // fixed notation as it stands.
        const RawNumericFormat format
            = numberFormat({.decimals = scale.decimals, .rounding = scale.rounding, .thousands = 0});
        for (double value : values) {
            for (double hundredths : {value, -value}) {
                const double rounded = RoundValue(hundredths, scale.rounding);
                // With two decimals written, values from 10^13 upwards are left out: they have
                // more than fifteen digits in all, and digits past the fifteenth are shown as
                // zeros instead of fixed notation's digits.
                if (std::fabs(rounded) / 100 >= std::pow(10.0, 15 - scale.digitsWritten))
                    continue;
                char buffer[64];
                const auto end = std::to_chars(
                    buffer, buffer + sizeof buffer, std::fabs(rounded / 100), std::chars_format::fixed,
                    scale.digitsWritten);
                std::string expected(buffer, end.ptr);
                // Fills up to the format's decimals: with four decimals and two written, "1.23"
                // becomes "1.2300".
                expected.append(static_cast<size_t>(scale.decimals - scale.digitsWritten), '0');
                NumberTextParts parts;
                ASSERT_EQ(FormatNumberParts(hundredths, format, 1, 2, parts), 0u);
                // The main text is compared, not the joined one. At alignment 2 the minus has a
                // part of its own, so a value and its negative share the same expected digits.
                ASSERT_EQ(CString(parts.mainText).ToUtf8(), expected)
                    << hundredths << " by rounding " << scale.rounding << " with " << scale.decimals << " decimals";
            }
        }
    }
}

// The same sweep with separators: the groups of three and both symbols
// stand where the fixed notation's whole digits and point put them, for
// one-character and longer symbols, with and without the leading zero.
TEST(NumberTextDigits, GroupsAndSymbolsStandWhereTheFixedNotationPutsThem)
{
    TestModule module;
    // One set of symbols together with the leading zero option, so that each set is tried with one
    // setting of it.
    struct Symbols {
        const char16_t* thousands;
        const char16_t* decimal;
        uint16_t leadingZero;
    };
    // One-character and longer symbols each appear with and without the leading zero. The pair
    // with the comma as decimal symbol shows that the two symbols are not mixed up.
    const Symbols symbols[] = {{u",", u".", 1}, {u".", u",", 0}, {u"::", u"<>", 1}, {u"<thousand>", u"<point>", 0}};
    const std::vector<double> values = digitSweepValues();
    for (const Symbols& symbol : symbols) {
        const std::string thousands = CString(symbol.thousands).ToUtf8();
        const std::string decimal = CString(symbol.decimal).ToUtf8();
        for (const DigitScale& scale : DigitScales) {
            const RawNumericFormat format = numberFormat({.decimals = scale.decimals, .rounding = scale.rounding,
                .leadingZero = symbol.leadingZero, .decimalSymbol = symbol.decimal,
                .thousandSymbol = symbol.thousands});
            for (double value : values) {
                for (double hundredths : {value, -value}) {
                    const double rounded = RoundValue(hundredths, scale.rounding);
                    // The same limit as in the sweep without separators, and for the same reason:
                    // beyond fifteen digits in all, fixed notation no longer predicts the text.
                    if (std::fabs(rounded) / 100 >= std::pow(10.0, 15 - scale.digitsWritten))
                        continue;
                    // The magnitude is passed in and the sign is added further down, so that
                    // grouping never counts the minus as a digit.
                    std::string expected = groupedFixedText(std::fabs(rounded / 100), scale.digitsWritten,
                        scale.decimals - scale.digitsWritten, thousands, decimal);
                    // Without the leading zero "0.05" becomes ".05". A zero shown without decimals
                    // keeps its digit, as nothing would be left otherwise.
                    if (symbol.leadingZero == 0 && expected[0] == '0' && !(scale.decimals == 0 && rounded == 0))
                        expected.erase(0, 1);
                    // Tests the rounded value, not the original: -0.4 rounds to zero and must not
                    // carry a minus.
                    if (rounded < 0)
                        expected.insert(0, "-");
                    NumberTextParts parts;
                    ASSERT_EQ(FormatNumberParts(hundredths, format, 1, 2, parts), 0u);
                    // The joined text is compared here, so the sign part is covered along with the
                    // digits and symbols.
                    ASSERT_EQ(CString(parts.joined()).ToUtf8(), expected)
                        << hundredths << " by rounding " << scale.rounding << " with " << scale.decimals
                        << " decimals and " << thousands;
                }
            }
        }
    }
}

TEST(NumberTextParts, ReservesHoldTheSignAndSymbolOfANegativeValue)
{
    TestModule module;
    NumberTextParts parts;
    // A fixed symbol inside a leading minus. These options are changed further down and turned
    // into a new format for the second half of the test.
    NumberOptions options{.decimals = 0, .rounding = 11, .symbolType = 1, .position = 1};
    ASSERT_EQ(FormatNumberParts(500, numberFormat(options), 1, 2, parts), 0u);
    // The reserve holds what a negative amount would need, "-$", although the value is positive
    // and shows just "$". Positive and negative amounts can thus keep the same room.
    EXPECT_EQ(CString(parts.fixedLeadingReserve).ToUtf8(), "-$");
    EXPECT_EQ(CString(parts.fixedLeadingText).ToUtf8(), "$");
    // 0 says that the symbol stands inside the sign, which follows from position 1.
    EXPECT_EQ(parts.fixedLeadingOutsideSign, 0);
    EXPECT_EQ(CString(parts.mainText).ToUtf8(), "5");

    // Position 2 moves the symbol behind the digits and outside the sign, while the sign type is
    // still a leading minus. Symbol and sign are then on different sides, so the minus goes into
    // the floating part on the left and the fixed part reserves "$" alone.
    options.position = 2;
    ASSERT_EQ(FormatNumberParts(-500, numberFormat(options), 1, 2, parts), 0u);
    EXPECT_EQ(CString(parts.fixedTrailingReserve).ToUtf8(), "$");
    EXPECT_EQ(parts.fixedTrailingOutsideSign, 1);
    EXPECT_EQ(CString(parts.floatingLeadingText).ToUtf8(), "-");
}

// Compares nine texts and both flags. Reserves matter as much as shown texts: one left by an
// earlier value would not appear in joined(). The checks do not stop at the first difference, and
// the label tells which case it was.
void expectPartsAsFresh(const NumberTextParts& reused, const NumberTextParts& fresh, const char* what)
{
    // Puts the texts into one vector, so a single comparison covers them and a failure prints both
    // lists in the same order.
    const auto texts = [](const NumberTextParts& parts) {
        return std::vector<std::u16string>{parts.fixedLeadingReserve, parts.fixedLeadingText,
            parts.fixedTrailingReserve, parts.fixedTrailingText, parts.floatingLeadingReserve,
            parts.floatingLeadingText, parts.floatingTrailingReserve, parts.floatingTrailingText, parts.mainText};
    };
    EXPECT_EQ(texts(reused), texts(fresh)) << what;
    EXPECT_EQ(reused.fixedLeadingOutsideSign, fresh.fixedLeadingOutsideSign) << what;
    EXPECT_EQ(reused.fixedTrailingOutsideSign, fresh.fixedTrailingOutsideSign) << what;
}

// A value formatted into the parts of the one before reads as formatted
// into fresh parts: nothing the earlier value left stays.
TEST(NumberTextParts, AValueFormattedOverAnotherLeavesNothingOfIt)
{
    TestModule module;
    // Four formats that fill different parts: none, fixed leading, fixed trailing, and floating
    // with brackets. Going from one to another shows whether each part is rewritten.
    const RawNumericFormat plain = numberFormat({.decimals = 0, .rounding = 11});
    const RawNumericFormat leading = numberFormat({.decimals = 0, .rounding = 11, .symbolType = 1, .position = 1});
    const RawNumericFormat trailing = numberFormat({.decimals = 0, .rounding = 11, .symbolType = 1, .position = 2});
    const RawNumericFormat floating
        = numberFormat({.decimals = 0, .rounding = 11, .negative = 3, .symbolType = 2, .position = 1});
    // The references point at the formats above, which outlive the array.
    struct Case {
        const char* what;
        const RawNumericFormat& before;
        double beforeHundredths;
        const RawNumericFormat& after;
        // In whole units, because the same value also feeds the integer path; the number path
        // multiplies it by 100 to get hundredths.
        int64_t afterValue;
        bool integer;
    };
    const Case cases[] = {
        {"a plain number after a fixed leading symbol", leading, 500, plain, 7, false},
        {"a plain number after a negative trailing symbol", trailing, -500, plain, 7, false},
        {"a plain integer after a floating symbol", floating, -500, plain, 7, true},
        {"a trailing symbol after a leading one", leading, 500, trailing, -3, false},
        {"the default zero text after a floating symbol", floating, -500, plain, 0, true},
    };
    for (const Case& c : cases) {
        NumberTextParts reused;
        // The first value exists just to leave texts and reserves behind in the parts; what it
        // looks like is not checked here.
        ASSERT_EQ(FormatNumberParts(c.beforeHundredths, c.before, 1, 2, reused), 0u) << c.what;
        NumberTextParts fresh;
        if (c.integer) {
            ASSERT_EQ(FormatIntegerParts(c.afterValue, true, c.after, 1, 2, reused), 0u) << c.what;
            ASSERT_EQ(FormatIntegerParts(c.afterValue, true, c.after, 1, 2, fresh), 0u) << c.what;
        } else {
            const double hundredths = static_cast<double>(c.afterValue) * 100;
            ASSERT_EQ(FormatNumberParts(hundredths, c.after, 1, 2, reused), 0u) << c.what;
            ASSERT_EQ(FormatNumberParts(hundredths, c.after, 1, 2, fresh), 0u) << c.what;
        }
        expectPartsAsFresh(reused, fresh, c.what);
    }
    NumberTextParts cleared;
    // Fills the floating parts with a bracketed amount first, since clearing parts that were still
    // empty would prove nothing.
    ASSERT_EQ(FormatNumberParts(-500, floating, 1, 2, cleared), 0u);
    cleared.clear();
    expectPartsAsFresh(cleared, NumberTextParts(), "cleared");
}

TEST(NumberTextParts, OneSymbolPerPageReservesWithoutShowing)
{
    TestModule module;
    // No position is given, so the symbol stands outside the minus, which is where the "$-" of the
    // reserve comes from.
    RawNumericFormat format = numberFormat({.decimals = 0, .rounding = 11, .symbolType = 2});
    format.setUseOneSymbolPerPage(1);
    NumberTextParts parts;
    // The third argument is 0, so the symbol is not to be shown. Its room stays reserved all the
    // same, which keeps the digits in line with amounts that do show it.
    ASSERT_EQ(FormatNumberParts(500, format, 0, 2, parts), 0u);
    EXPECT_EQ(CString(parts.floatingLeadingReserve).ToUtf8(), "$-");
    EXPECT_EQ(CString(parts.joined()).ToUtf8(), "5");
    // Shown once the caller asks for the symbol.
    ASSERT_EQ(FormatNumberParts(500, format, 1, 2, parts), 0u);
    EXPECT_EQ(CString(parts.joined()).ToUtf8(), "$5");
}

TEST(NumberTextParts, AlignmentMergesTheFloatingPartAtTheDigits)
{
    TestModule module;
    const RawNumericFormat format = numberFormat({.decimals = 0, .rounding = 11, .negative = 3, .symbolType = 2, .position = 1});
    NumberTextParts parts;
    // Alignment 3 is right: the leading bracket and symbol move into the main text and their part
    // is emptied, while the closing bracket stays apart.
    ASSERT_EQ(FormatNumberParts(-500, format, 1, 3, parts), 0u);
    EXPECT_EQ(CString(parts.mainText).ToUtf8(), "($5");
    EXPECT_TRUE(parts.floatingLeadingReserve.empty());
    EXPECT_EQ(CString(parts.floatingTrailingText).ToUtf8(), ")");
    // Alignment 1 is the mirror image: the closing bracket joins the digits and the leading part
    // stays apart. The parts are reused from the call before, so the emptied reserve is also
    // checked against old content.
    ASSERT_EQ(FormatNumberParts(-500, format, 1, 1, parts), 0u);
    EXPECT_EQ(CString(parts.mainText).ToUtf8(), "5)");
    EXPECT_EQ(CString(parts.floatingLeadingText).ToUtf8(), "($");
    EXPECT_TRUE(parts.floatingTrailingReserve.empty());
}

// Without a currency symbol, prefix or suffix the sign is the only
// character of its floating part, and an alignment that merges takes a
// shown sign into the main text and empties its part: numbers and signed
// integers alike, in every part; unsigned integers take no sign.
TEST(NumberTextParts, TheSignWithoutSymbolStandsInItsFloatingPartOrMergesByAlignment)
{
    TestModule module;
    // The expected columns run from left to right as the parts stand on the page, each floating
    // side with its reserve and its shown text.
    struct Case {
        int32_t negative;
        int32_t position;
        uint32_t alignment;
        int32_t value;
        const char* leadingReserve;
        const char* leadingText;
        const char* main;
        const char* trailingReserve;
        const char* trailingText;
    };
    // Right alignment takes in a shown sign on the left, left alignment one on the right, and 0
    // and 2 merge nothing. A positive value has no sign to merge and keeps its reserve: negative
    // type 1, alignment 3 and value 5 give the reserve "-" beside the main text "5". Negative
    // types 0 and 4 give no sign at all.
    const Case cases[] = {
        {1, 0, 2, -5, "-", "-", "5", "", ""},
        {1, 0, 3, -5, "", "", "-5", "", ""},
        {1, 0, 3, 5, "-", "", "5", "", ""},
        {1, 0, 1, -5, "-", "-", "5", "", ""},
        {1, 1, 2, -5, "-", "-", "5", "", ""},
        {1, 1, 3, -5, "", "", "-5", "", ""},
        {2, 0, 1, -5, "", "", "5-", "", ""},
        {2, 0, 1, 5, "", "", "5", "-", ""},
        {2, 0, 3, -5, "", "", "5", "-", "-"},
        {2, 3, 2, -5, "", "", "5", "-", "-"},
        {3, 0, 3, -5, "", "", "(5", ")", ")"},
        {3, 0, 3, 5, "(", "", "5", ")", ""},
        {3, 0, 1, -5, "(", "(", "5)", "", ""},
        {3, 2, 0, -5, "(", "(", "5", ")", ")"},
        {0, 0, 3, -5, "", "", "5", "", ""},
        {4, 0, 3, -5, "", "", "5", "", ""},
    };
    for (const Case& c : cases) {
        const std::string what = "negative type " + std::to_string(c.negative) + ", position "
            + std::to_string(c.position) + ", alignment " + std::to_string(c.alignment) + ", value "
            + std::to_string(c.value);
        // The symbol type stays 0, so the position set below must not put any symbol into the
        // parts.
        RawNumericFormat format = numberFormat({.decimals = 0, .rounding = 11});
        format.setNegativeType(c.negative);
        format.setCurrencyPositionType(c.position);
        NumberTextParts number;
        // The number path takes hundredths and the integer path whole units, so the factor of 100
        // gives both the same amount and both can share one set of expectations.
        ASSERT_EQ(FormatNumberParts(c.value * 100.0, format, 1, c.alignment, number), 0u) << what;
        NumberTextParts integer;
        ASSERT_EQ(FormatIntegerParts(c.value, true, format, 1, c.alignment, integer), 0u) << what;
        for (const NumberTextParts* parts : {&number, &integer}) {
            EXPECT_EQ(CString(parts->floatingLeadingReserve).ToUtf8(), c.leadingReserve) << what;
            EXPECT_EQ(CString(parts->floatingLeadingText).ToUtf8(), c.leadingText) << what;
            EXPECT_EQ(CString(parts->mainText).ToUtf8(), c.main) << what;
            EXPECT_EQ(CString(parts->floatingTrailingReserve).ToUtf8(), c.trailingReserve) << what;
            EXPECT_EQ(CString(parts->floatingTrailingText).ToUtf8(), c.trailingText) << what;
            EXPECT_TRUE(parts->fixedLeadingReserve.empty() && parts->fixedLeadingText.empty()
                && parts->fixedTrailingReserve.empty() && parts->fixedTrailingText.empty()) << what;
            // Without a symbol both flags stay 1, even in the rows with positions 1 and 3, which
            // put a symbol inside the sign.
            EXPECT_EQ(parts->fixedLeadingOutsideSign, 1) << what;
            EXPECT_EQ(parts->fixedTrailingOutsideSign, 1) << what;
        }
        // An unsigned value cannot be negative, so not even a reserve for a sign may appear.
        NumberTextParts unsignedParts;
        ASSERT_EQ(FormatIntegerParts(std::abs(c.value), false, format, 1, c.alignment, unsignedParts), 0u) << what;
        // The lambda is called on the spot and returns parts that hold the digit and nothing else,
        // so any reserve or flag that differs from a new object fails.
        expectPartsAsFresh(unsignedParts, [&] {
            NumberTextParts digitsAlone;
            digitsAlone.mainText = u"5";
            return digitsAlone;
        }(), what.c_str());
    }
}

// The value is in whole units and 64 bits wide, which lets a case go past the 32 bits that signed
// values are limited to.
struct IntegerCase {
    const char* what;
    int64_t value;
    bool isSigned;
    NumberOptions options;
    const char* expected;
};

// Signed values are rounded and then held within 32 bits: 2147483647 to tens would be 2147483650
// and stops at 2147483647. 2147483649 to millions fits again as 2,147,000,000. Unsigned values
// take neither step, so the largest 64-bit value prints in full.
const IntegerCase IntegerCases[] = {
    {"groups and decimals", 1234567, true, {}, "1,234,567.00"},
    {"a signed value takes the rounding", 1234, true, {.decimals = 0, .rounding = 12}, "1,230"},
    // Intended: unsigned types print their value whatever the rounding says.
    {"an unsigned value ignores the rounding", 1234, false, {.decimals = 0, .rounding = 12}, "1,234"},
    {"a negative value", -55, true, {.decimals = 0, .rounding = 11}, "-55"},
    {"an unsigned value never shows a sign", 4294967295LL, false, {.decimals = 0, .reverseSign = 1},
     "4,294,967,295"},
    {"the zero text", 0, true, {.zeroText = u"none"}, "none  "},
    {"a currency symbol", -5, true, {.decimals = 0, .rounding = 11, .symbolType = 2, .position = 1}, "-$5"},
    {"a separator of two characters", 4294967295LL, false, {.decimals = 1, .thousandSymbol = u"--"},
     "4--294--967--295.0"},
    {"zero takes its digit and decimals", 0, true, {}, "0.00"},
    {"zero without decimals", 0, true, {.decimals = 0, .rounding = 11}, "0"},
    {"the most three digits", 999, true, {}, "999.00"},
    {"the fewest four digits", 1000, true, {}, "1,000.00"},
    {"a negative of three digits", -999, true, {}, "-999.00"},
    {"a negative of four digits", -1000, true, {}, "-1,000.00"},
    {"a group of zeros", 1000005, true, {.decimals = 0, .rounding = 11}, "1,000,005"},
    {"no separators", -1234567, true, {.thousands = 0}, "-1234567.00"},
    {"an empty thousands symbol", 1234567, true, {.thousandSymbol = u""}, "1234567.00"},
    {"the decimal symbol", 1234567, true, {.decimalSymbol = u","}, "1,234,567,00"},
    {"an integer keeps its leading zero option out", 5, true, {.leadingZero = 0}, "5.00"},
    {"a trailing minus", -1234, true, {.negative = 2}, "1,234.00-"},
    {"brackets", -1234, true, {.negative = 3}, "(1,234.00)"},
    {"no sign", -1234, true, {.negative = 0}, "1,234.00"},
    {"reverse sign on a signed value", 1234, true, {.reverseSign = 1}, "-1,234.00"},
    {"the largest 32-bit value", 2147483647, true, {}, "2,147,483,647.00"},
    {"the smallest 32-bit value", -2147483648LL, true, {}, "-2,147,483,648.00"},
    {"a signed value past 32 bits stops at the largest", INT64_MAX, true, {}, "2,147,483,647.00"},
    {"a signed value below 32 bits stops at the smallest", INT64_MIN, true, {}, "-2,147,483,648.00"},
    {"the largest unsigned value", INT64_MAX, false, {.decimals = 0, .rounding = 11},
     "9,223,372,036,854,775,807"},
    {"a rounding to tens past the largest stops there", 2147483647, true, {.decimals = 0, .rounding = 12},
     "2,147,483,647"},
    {"a rounding to millions of a value past 32 bits", 2147483649LL, true, {.decimals = 0, .rounding = 17},
     "2,147,000,000"},
    {"a negative half rounds away from zero", -1235, true, {.decimals = 0, .rounding = 12}, "-1,240"},
    {"ten-billionths leave a large integer as it is", 2147483642, true, {.decimals = 10, .rounding = 1},
     "2,147,483,642.0000000000"},
    {"a separator too long for the short text", -1234567, true, {.decimals = 10, .rounding = 1,
     .thousandSymbol = u"<thousand>"}, "-1<thousand>234<thousand>567.0000000000"},
    {"the zero text for an unsigned zero", 0, false, {.zeroText = u"none"}, "none  "},
};

// The module is the one thing these cases share; the format and the parts are made anew in the
// body.
class IntegerTextTable : public ::testing::TestWithParam<IntegerCase> {
protected:
    TestModule m_module;
};

TEST_P(IntegerTextTable, FormatsAsExpected)
{
    const IntegerCase& c = GetParam();
    NumberTextParts parts;
    // The flag isSigned chooses the behaviour, not the sign of the value: 1234 by type 12 is 1,230
    // when signed and 1,234 when unsigned.
    ASSERT_EQ(FormatIntegerParts(c.value, c.isSigned, numberFormat(c.options), 1, 2, parts), 0u) << c.what;
    EXPECT_EQ(CString(parts.joined()).ToUtf8(), c.expected) << c.what;
}

// Adds the hand-picked cases with their literal texts; the sweep below computes its expectations
// instead.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerTextTable, ::testing::ValuesIn(IntegerCases));

// Every integer reads as its decimal digits, grouped and signed as the
// format says: values about the group boundaries, the powers of ten and
// the limits of each width, signed and unsigned, under roundings that keep
// an integer and those that round it to tens ... millions (halves away from
// zero; a signed value stays within 32 bits).
TEST(IntegerTextSweep, EveryIntegerReadsAsItsDigitsGroupedAndSigned)
{
    TestModule module;
    struct Sweep {
        uint16_t decimals;
        int32_t rounding;
        uint16_t thousands;
        const char16_t* thousandSymbol;
        const char16_t* decimalSymbol;
    };
    // The rounding types cover the unit or finer (1, 8, 9, 10, 11) and tens, thousands and
    // millions (12, 14, 17). Separators are tried long, empty and switched off, as each affects
    // the grouping differently.
    const Sweep sweeps[] = {{2, 9, 1, u",", u"."}, {0, 11, 1, u",", u"."}, {0, 12, 1, u",", u"."},
        {0, 14, 1, u".", u","}, {1, 17, 1, u",", u"."}, {10, 1, 1, u"::", u"<>"}, {3, 8, 0, u",", u","},
        {1, 10, 1, u"<thousand>", u"."}, {2, 9, 1, u"", u"."}};
    std::vector<int64_t> values;
    // Covers small values densely, past the point where the first separator appears at 1000 and
    // -1000.
    for (int64_t k = -1100; k <= 1100; ++k)
        values.push_back(k);
    for (int64_t power = 10;; power *= 10) {
        // Around each power the number of digits changes, and five times a power lies on a half
        // for the coarser rounding one step above.
        for (int64_t near : {power - 1, power, power + 1, power * 5 - 1, power * 5})
            values.insert(values.end(), {near, -near});
        // Leaves after 10^18. The next multiplication by ten would overflow, while five times
        // 10^18 still fits into 64 bits.
        if (power > INT64_MAX / 10)
            break;
    }
    // The limits of each width, and values four away from the 32-bit ones, which rounding to tens
    // can push past the limit.
    values.insert(values.end(), {INT8_MIN, INT8_MAX, UINT8_MAX, INT16_MIN, INT16_MAX, UINT16_MAX, INT32_MIN,
        INT32_MAX, UINT32_MAX, INT32_MAX - 4, INT32_MIN + 4, INT64_MIN, INT64_MAX, INT64_MIN + 1});
    for (const Sweep& sweep : sweeps) {
        const RawNumericFormat format = numberFormat({.decimals = sweep.decimals, .rounding = sweep.rounding,
            .thousands = sweep.thousands, .decimalSymbol = sweep.decimalSymbol,
            .thousandSymbol = sweep.thousandSymbol});
        // An empty text stands for no grouping, whether the separators are switched off or the
        // symbol itself is empty.
        const std::string thousands = sweep.thousands != 0 ? CString(sweep.thousandSymbol).ToUtf8() : "";
        const std::string decimal = CString(sweep.decimalSymbol).ToUtf8();
        for (const int64_t value : values) {
            for (const bool isSigned : {true, false}) {
                if (!isSigned && value < 0)
                    continue;
                int64_t shown = value;
                if (isSigned) {
                    // The smallest 64-bit value has no positive counterpart, so it is raised by
                    // one before llabs. Values this far out end at a 32-bit limit whatever the
                    // rounding, so they can skip the arithmetic in doubles.
                    if (std::llabs(std::max<int64_t>(value, -INT64_MAX)) > 4294967296LL) {
                        shown = value < 0 ? INT32_MIN : INT32_MAX;
                    } else {
                        double unit = 1;
                        // Ten for each type above 11: type 12 gives 10, type 14 gives 1000 and
                        // type 17 gives 1000000. Types up to 11 leave the unit at 1.
                        for (int32_t type = 11; type < sweep.rounding; ++type)
                            unit *= 10;
                        // llround sends halves away from zero, so -1235 to tens is -123.5, then
                        // -124, then -1240.
                        shown = std::llround(static_cast<double>(value) / unit) * static_cast<int64_t>(unit);
                        // Held within 32 bits after rounding, because the rounding itself can
                        // cross the limit.
                        shown = std::clamp<int64_t>(shown, INT32_MIN, INT32_MAX);
                    }
                }
                // Subtracting in unsigned arithmetic avoids negating the smallest value, which
                // would overflow.
                const uint64_t magnitude = shown < 0 ? 0 - static_cast<uint64_t>(shown) : static_cast<uint64_t>(shown);
                std::string expected = std::to_string(magnitude);
                // Inserts from the right, so places still to come do not move: 1234567 gets its
                // separators at 4 and then at 1. The loop ends with three digits or fewer, so none
                // is put in front.
                for (size_t at = expected.size(); !thousands.empty() && at > 3; at -= 3)
                    expected.insert(at - 3, thousands);
                // An integer has no fraction, so its decimals are zeros whatever the rounding
                // type.
                if (sweep.decimals > 0)
                    expected += decimal + std::string(sweep.decimals, '0');
                if (shown < 0)
                    expected.insert(0, "-");
                NumberTextParts parts;
                ASSERT_EQ(FormatIntegerParts(value, isSigned, format, 1, 2, parts), 0u);
                ASSERT_EQ(CString(parts.joined()).ToUtf8(), expected)
                    << value << (isSigned ? " signed" : " unsigned") << " by rounding " << sweep.rounding
                    << " with " << sweep.decimals << " decimals";
            }
        }
    }
}

TEST(BooleanText, EveryOutputTypeFromTheResources)
{
    TestModule module;
    // Indexed by output type and then by value, false first.
    const char* expected[5][2] = {{"False", "True"}, {"F", "T"}, {"No", "Yes"}, {"N", "Y"}, {"0", "1"}};
    for (int32_t type = 0; type < 5; ++type) {
        for (int value = 0; value < 2; ++value) {
            CString text;
            ASSERT_EQ(FormatBooleanText(value != 0, type, text), 0u);
            EXPECT_EQ(text.ToUtf8(), expected[type][value]) << type;
        }
    }
    CString text;
    // Five is the first type past the table and gives an error status instead of a text.
    EXPECT_EQ(FormatBooleanText(true, 5, text), 30020u);
}

// The formatted value dispatches by type and keeps the parts apart.
class FormattedValueByType : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // Uses a new value object for each call, so one type cannot influence the next. A failure
    // becomes "status" and its number, which lets the tests compare texts and errors in the same
    // way.
    std::string formatted(int32_t type, const void* data, uint32_t alignment = 2)
    {
        PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
        const uint32_t status = value.format(type, alignment, 0, data, m_format, 1);
        return status == 0 ? value.getText().ToUtf8() : "status " + std::to_string(status);
    }

    // Declared before the format, so the module exists when the format is built and outlives it.
    TestModule m_module;
    RDFieldFormat m_format;
};

TEST_F(FormattedValueByType, EachTypeByItsSubFormat)
{
    // The integer samples are whole units and still show the two default decimals, -55.00. The
    // floating number is in hundredths, so -5555555.56 of them read as -55,555.56.
    const int8_t byte = -55;
    const uint8_t unsignedByte = 201;
    const int16_t word = -5555;
    const int32_t whole = -5555555;
    const double number = -5555555.555555556;
    const int16_t boolean = 1;
    EXPECT_EQ(formatted(0, &byte), "-55.00");
    EXPECT_EQ(formatted(1, &unsignedByte), "201.00");
    EXPECT_EQ(formatted(2, &word), "-5,555.00");
    EXPECT_EQ(formatted(4, &whole), "-5,555,555.00");
    EXPECT_EQ(formatted(6, &number), "-55,555.56");
    EXPECT_EQ(formatted(8, &boolean), "True");
    const char16_t text[] = u"a string";
    EXPECT_EQ(formatted(11, text), "a string");
    EXPECT_EQ(formatted(13, text), "a string");
}

TEST_F(FormattedValueByType, TypesWithoutTextAndMissingDataFail)
{
    const char16_t text[] = u"memo";
    EXPECT_EQ(formatted(12, text), "status 30017");
    EXPECT_EQ(formatted(14, text), "status 30017");
    EXPECT_EQ(formatted(16, text), "status 30017");
    // A number without data is an error at this level, while FormatValueText answers the same case
    // with an empty text.
    EXPECT_EQ(formatted(6, nullptr), "status 30017");
}

TEST_F(FormattedValueByType, AlignmentZeroIsRightForNumbersAndLeftForTheRest)
{
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    const double number = -500;
    // Alignment 0 leaves the choice to the type: a number resolves to 3, right, and the boolean
    // further down to 1, left. getAlignment reports the resolved value, not the 0 passed in.
    ASSERT_EQ(value.format(6, 0, 1, &number, m_format, 1), 0u);
    EXPECT_EQ(value.getAlignment(), 3u);
    // Right alignment merges the sign into the digits.
    EXPECT_EQ(value.getMainText().ToUtf8(), "-5.00");
    const int16_t boolean = 0;
    ASSERT_EQ(value.format(8, 0, 1, &boolean, m_format, 1), 0u);
    EXPECT_EQ(value.getAlignment(), 1u);
    EXPECT_EQ(value.getText().ToUtf8(), "False");
}

TEST_F(FormattedValueByType, ACopyKeepsTheOptionsNotTheTexts)
{
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    const double number = 100;
    // Passes settings that the copy can be checked against: alignment 1, no growing and no
    // currency symbol.
    ASSERT_EQ(value.format(6, 1, 0, &number, m_format, 0), 0u);
    value.setTextRotation(90);
    const PFFormattedFieldValue copy(value);
    // The copied value has a text, the copy has none; it must be formatted before it can be shown.
    EXPECT_TRUE(copy.getText().IsEmpty());
    EXPECT_EQ(copy.getAlignment(), 1u);
    EXPECT_EQ(copy.getCanGrow(), 0);
    EXPECT_EQ(copy.getShowCurrencySymbol(), 0);
    EXPECT_EQ(copy.getTextRotation(), 90);
    // reset clears the options as well as the texts, so alignment and rotation return to 0.
    value.reset();
    EXPECT_TRUE(value.getText().IsEmpty());
    EXPECT_EQ(value.getAlignment(), 0u);
    EXPECT_EQ(value.getTextRotation(), 0);
}

TEST_F(FormattedValueByType, StringsAndEmbeddedFields)
{
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    RDReportObjectFormatInstance objectFormat;
    objectFormat.setRotation(90);
    // The last argument is an alignment that comes before the object's own when it is not 0. Here
    // both are 0, so the string falls back to left.
    ASSERT_EQ(value.formatString(CString(u"caption"), objectFormat, m_format, 0), 0u);
    EXPECT_EQ(value.getText().ToUtf8(), "caption");
    EXPECT_EQ(value.getTextRotation(), 90);
    EXPECT_EQ(value.getCanGrow(), 0);
    // Without an alignment of the object's, a string is left-aligned.
    ASSERT_EQ(objectFormat.getHorAlignment(), 0);
    EXPECT_EQ(value.getAlignment(), 1u);
    objectFormat.setHorAlignment(2);
    ASSERT_EQ(value.formatString(CString(u"caption"), objectFormat, m_format, 0), 0u);
    EXPECT_EQ(value.getAlignment(), 2u);
    // The argument 3 wins over the object's alignment 2.
    ASSERT_EQ(value.formatString(CString(u"caption"), objectFormat, m_format, 3), 0u);
    EXPECT_EQ(value.getAlignment(), 3u);
    const double number = -500;
    // The same value object goes on to a number: the text is replaced, and the alignment becomes
    // right instead of staying with the string's.
    ASSERT_EQ(value.formatEmbeddedField(6, &number, m_format, 1), 0u);
    EXPECT_EQ(value.getText().ToUtf8(), "-5.00");
    EXPECT_EQ(value.getAlignment(), 3u);
}

// One value and one text string used for value after value, as the export
// keeps them, read as a fresh value formatting each: longer texts before
// shorter ones, symbols and signs before plain values, numbers before
// strings and dates.
TEST_F(FormattedValueByType, AValueFormattedAgainAndAgainReadsAsAFreshOne)
{
    RDFieldFormat bracketed;
    RDNumericFieldFormat& currency = bracketed.getCurrencyFormat();
    // A fixed symbol with brackets fills reserves and fixed parts that a plain number leaves
    // empty, which makes it a good value to leave remains.
    currency.setCurrencySymbolType(1);
    currency.setCurrencyPositionType(1);
    currency.setNegativeType(3);
    const char16_t longText[] = u"a string longer than any number here";
    const char16_t shortText[] = u"ab";
    const char16_t emptyText[] = u"";
    const double number = -5555555.555555556;
    const double amount = -123456789;
    const double small = 700;
    const int32_t whole = 1234567;
    const uint32_t unsignedWhole = 42;
    const int16_t boolean = 0;
    const uint32_t day = 2459301;
    // Data pointers and format references refer to the locals above; type and data must agree, as
    // nothing checks the width behind the void pointer.
    struct Step {
        const char* what;
        int32_t type;
        const void* data;
        const RDFieldFormat& format;
    };
    const Step steps[] = {
        {"a long string", 11, longText, m_format},
        {"a negative number after it", 6, &number, m_format},
        {"a bracketed amount with a fixed symbol", 7, &amount, bracketed},
        {"a short string after the symbol", 13, shortText, m_format},
        {"a small amount after the string", 7, &small, bracketed},
        {"a date", 9, &day, m_format},
        {"an integer after the date", 4, &whole, m_format},
        {"a boolean", 8, &boolean, m_format},
        {"an unsigned integer", 5, &unsignedWhole, m_format},
        {"an empty string last", 11, emptyText, m_format},
    };
    PFFormattedFieldValue reused{DateTextSystem{1033, &offersEveryCalendar}};
    // Kept across the steps so that a shorter text written over a longer one shows whether the old
    // end is cut off.
    CString kept;
    for (const Step& step : steps) {
        // reset comes before each value here; the test after this one covers use without it.
        reused.reset();
        ASSERT_EQ(reused.formatPlain(step.type, step.data, step.format), 0u) << step.what;
        // This overload writes into an existing string, while getText() returns one; both are
        // compared with the fresh value.
        reused.getText(kept);
        PFFormattedFieldValue fresh{DateTextSystem{1033, &offersEveryCalendar}};
        ASSERT_EQ(fresh.formatPlain(step.type, step.data, step.format), 0u) << step.what;
        EXPECT_EQ(kept.ToUtf8(), fresh.getText().ToUtf8()) << step.what;
        EXPECT_EQ(reused.getText().ToUtf8(), fresh.getText().ToUtf8()) << step.what;
        EXPECT_EQ(reused.getAlignment(), fresh.getAlignment()) << step.what;
        // Equal joined texts could still hide a leftover reserve or flag, so the parts are
        // compared one by one.
        expectPartsAsFresh(reused.getParts(), fresh.getParts(), step.what);
    }
}

// The same value used without a reset between values, after clearTexts,
// after its main text's storage was exchanged for another text, and as a
// copy of it: each value still reads as a fresh one. The amount with the
// fixed symbol leaves its signs' sides and reserves behind for the next.
TEST_F(FormattedValueByType, AValueFormattedAfterAnyOtherUseReadsAsAFreshOne)
{
    RDFieldFormat bracketed;
    RDNumericFieldFormat& currency = bracketed.getCurrencyFormat();
    currency.setCurrencySymbolType(1);
    currency.setCurrencyPositionType(1);
    currency.setNegativeType(3);
    const char16_t text[] = u"a string";
    const double amount = -123456789;
    const double number = 1250;
    const int32_t whole = -1234567;
    const int32_t positive = 1234567;
    const uint8_t small = 7;
    const int16_t boolean = 1;
    const uint32_t day = 2459301;
    // The date word comes first, then 3723 seconds, which is 01:02:03. The time step reuses the
    // second word by its address.
    const uint32_t dateTime[] = {2459301, 3723};
    struct Step {
        const char* what;
        int32_t type;
        const void* data;
        const RDFieldFormat& format;
    };
    // The bracketed amount returns before each kind of value that could inherit from it: dates,
    // integers, strings, unsigned integers and date-times.
    const Step steps[] = {
        {"a bracketed amount with a fixed symbol", 7, &amount, bracketed},
        {"a date after the amount", 9, &day, m_format},
        {"the amount again", 7, &amount, bracketed},
        {"an integer after the amount", 4, &whole, m_format},
        {"a positive integer, its sign reserved", 4, &positive, m_format},
        {"a date after the integer", 9, &day, m_format},
        {"the amount before a string", 7, &amount, bracketed},
        {"a string", 11, text, m_format},
        {"a number after the string", 6, &number, m_format},
        {"the amount before an unsigned integer", 7, &amount, bracketed},
        {"an unsigned integer", 1, &small, m_format},
        {"a boolean", 8, &boolean, m_format},
        {"the amount before a date-time", 7, &amount, bracketed},
        {"a date-time", 15, dateTime, m_format},
        {"a time", 10, &dateTime[1], m_format},
        {"the amount last", 7, &amount, bracketed},
    };
    enum class Between { Nothing, ClearTexts, MainTextExchanged, Copied };
    for (const Between between : {Between::Nothing, Between::ClearTexts, Between::MainTextExchanged, Between::Copied}) {
        // One object per way, used through all the steps, so what the steps leave builds up within
        // a way but not between ways.
        PFFormattedFieldValue reused{DateTextSystem{1033, &offersEveryCalendar}};
        for (const Step& step : steps) {
            const std::string what = std::string(step.what) + " (way " + std::to_string(static_cast<int>(between)) + ")";
            // Exchanged with the main text's storage in one of the ways, so the next value finds a
            // foreign text there and has to overwrite it.
            std::u16string other = u"the text another record left";
            if (between == Between::ClearTexts)
                reused.clearTexts();
            else if (between == Between::MainTextExchanged)
                reused.mainTextStorage().swap(other);
            // Made in each pass from the value as the steps so far left it, and formatted in place
            // of the original in the last way.
            PFFormattedFieldValue copy(reused);
            PFFormattedFieldValue& used = between == Between::Copied ? copy : reused;
            ASSERT_EQ(used.formatPlain(step.type, step.data, step.format), 0u) << what;
            PFFormattedFieldValue fresh{DateTextSystem{1033, &offersEveryCalendar}};
            ASSERT_EQ(fresh.formatPlain(step.type, step.data, step.format), 0u) << what;
            EXPECT_EQ(used.getText().ToUtf8(), fresh.getText().ToUtf8()) << what;
            expectPartsAsFresh(used.getParts(), fresh.getParts(), what.c_str());
            // In this way the copy was formatted and the original was not. Formatting the original
            // as well gives the next copy a value with remains to be made from.
            if (between == Between::Copied) {
                ASSERT_EQ(reused.formatPlain(step.type, step.data, step.format), 0u) << what;
            }
        }
    }
}

TEST_F(FormattedValueByType, TheFontColourIsHeldByUse)
{
    // Lives outside the block below, so its use count can still be read after the value has been
    // destroyed.
    RDFontColour colour;
    {
        PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
        value.setFontColour(&colour);
        EXPECT_EQ(colour.getUseCount(), 1);
        {
            // A copy shares the colour and counts as a user of its own; its destructor gives the
            // use back, which takes the count from 2 to 1.
            const PFFormattedFieldValue copy(value);
            EXPECT_EQ(copy.getFontColour(), &colour);
            EXPECT_EQ(colour.getUseCount(), 2);
        }
        EXPECT_EQ(colour.getUseCount(), 1);
        // reset gives up the colour as well: the pointer becomes null and the count falls to 0.
        // The colour object itself stays usable and is set again below.
        value.reset();
        EXPECT_EQ(value.getFontColour(), nullptr);
        EXPECT_EQ(colour.getUseCount(), 0);
        // Set once more so that the end of the block tests the destructor, which has to release
        // the use without a reset.
        value.setFontColour(&colour);
    }
    EXPECT_EQ(colour.getUseCount(), 0);
}

} // namespace
