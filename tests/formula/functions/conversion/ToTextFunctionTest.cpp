// ToText's arguments: the format copy it hands the installed formatter
// (decimals, rounding and separators), the number, date and time pictures
// it applies itself, its errors, and the status it fails with while no
// formatter is installed.
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/functions/conversion/FLPlainValueFormatter.h"
#include "formula/functions/conversion/FLValueFormatter.h"
#include "foundation/utilities/ProfileSettings.h"

#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/formula/functions/datetime/DateTimeCallFixture.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"

#include <cmath>
#include <string>

namespace {

using namespace datetimetest;
using namespace ConversionBuiltIns;

// Writes numbers as the numeric format asks (decimals, thousands and
// decimal symbols, a leading minus), anything else as its kind's name, and
// keeps what it was asked.
class RecordingFormatter : public FLValueFormatter {
public:
    // Stands in for the real formatter so that tests can see which format and value type ToText
    // passed. It rounds by the decimals alone and merely records the rounding type.
    uint32_t formatValue(const FLEvalValue& value, const RDFieldFormat& format, int32_t valueType,
                         CString& text) override
    {
        lastValueType = valueType;
        if (valueType != 6 && valueType != 7) {
            text = CString(valueType == 8 ? u"boolean" : u"other");
            return Status::Ok;
        }
        // Value type 7 reads the currency half of the format and 6 the numeric half, so separators
        // set on the wrong half would show in the text.
        const RDNumericFieldFormat& numeric = valueType == 7 ? format.getCurrencyFormat() : format.getNumericFormat();
        decimals = numeric.getDecimalPlaces();
        rounding = numeric.getRoundingType();
        const double scale = std::pow(10.0, decimals);
        // The value is scaled to a whole number so that one rounding serves both parts: 1234.567
        // with two decimals becomes 123457, split into 1234 and 57. The scaled value has to fit a
        // long long.
        const auto scaled = static_cast<long long>(std::llround(std::fabs(value.amount / 100.0) * scale));
        std::string digits = std::to_string(scaled / static_cast<long long>(scale));
        std::u16string out;
        for (size_t i = 0; i < digits.size(); ++i) {
            // A separator goes in where the digits still to come are a multiple of three: in
            // "1234" that is before the 2, giving "1,234".
            if (i > 0 && (digits.size() - i) % 3 == 0)
                out += std::u16string(numeric.getThousandSymbol().GetString());
            out += static_cast<char16_t>(digits[i]);
        }
        if (decimals > 0) {
            std::string fraction = std::to_string(scaled % static_cast<long long>(scale));
            // The remainder loses its leading zeros, so 5.05 leaves "5" and is padded to "05". It
            // is smaller than the scale, so it never has more digits than there are decimals and
            // the subtraction can't wrap.
            fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
            out += std::u16string(numeric.getDecimalSymbol().GetString());
            out.append(fraction.begin(), fraction.end());
        }
        text = CString((value.amount < 0 ? u"-" : u"") + out);
        return Status::Ok;
    }

    // -1 marks a field no call has set yet; a boolean or other value changes the value type alone
    // and leaves the other two as they were.
    int32_t lastValueType = -1;
    int32_t decimals = -1;
    int32_t rounding = -1;
};

class ToTextFunctionTest : public DateTimeCallTest {
protected:
    void SetUp() override
    {
        DateTimeCallTest::SetUp();
        // The formatter is installed by address and belongs to the fixture, so TearDown must clear
        // it before the member is destroyed.
        SetFLValueFormatter(&m_formatter);
    }
    void TearDown() override
    {
        SetFLValueFormatter(nullptr);
        DateTimeCallTest::TearDown();
    }
    CString textResult() { return succeed(ToText, FLEvalKind::String).text; }

    RecordingFormatter m_formatter;
    const EnglishDefaultFormats m_english;
};

TEST_F(ToTextFunctionTest, NumbersGoThroughACopyOfTheDefaultFormat)
{
    number(1234.5);
    EXPECT_EQ(textResult(), CString(u"1,234.50"));
    EXPECT_EQ(m_formatter.lastValueType, 6);
    number(1234.567).number(2);
    EXPECT_EQ(textResult(), CString(u"1,234.57"));
    // The text can't reveal a wrong rounding type because the recorder ignores it, so the recorded
    // type is checked: it has to follow the decimals.
    EXPECT_EQ(m_formatter.rounding, RDNumericFieldFormatInstance::roundingForDecimals(2));
    number(1234.5).number(0).text(u"");
    EXPECT_EQ(textResult(), CString(u"1235"));
    number(1234.5).number(1).text(u".").text(u",");
    EXPECT_EQ(textResult(), CString(u"1.234,5"));
    add(FLEvalKind::Currency).amount = 500;
    EXPECT_EQ(textResult(), CString(u"5.00"));
    EXPECT_EQ(m_formatter.lastValueType, 7);
    // The default format itself is left as it was.
    number(1234.5);
    EXPECT_EQ(textResult(), CString(u"1,234.50"));
}

TEST_F(ToTextFunctionTest, NumberPicturesLayOutThePlainText)
{
    number(1234.5).text(u"#,##0.00");
    EXPECT_EQ(textResult(), CString(u"1,234.50"));
    number(5).text(u"000").number(0);
    EXPECT_EQ(textResult(), CString(u"005"));
    // In the picture "," and "." mark places only; the characters written there come from the last
    // two arguments, a blank and a comma.
    number(1234.5).text(u"#,##0.0").number(1).text(u" ").text(u",");
    EXPECT_EQ(textResult(), CString(u"1 234,5"));
    // A second decimal point, or a digit 1 in the picture, is refused with 29337.
    number(1).text(u"#.#.#");
    fail(ToText, 29337);
    number(1).text(u"1#");
    fail(ToText, 29337);
}

// Through the plain formatter, which rounds as the format asks.
TEST_F(ToTextFunctionTest, NumberPicturesRoundToTheirOwnDecimalsAndRepeatTheirGrouping)
{
    // Replaces the recorder SetUp installed; TearDown clears whichever formatter is in place.
    InstallPlainValueFormatter();
    // Means that no decimals argument is pushed at all, which differs from pushing 0.
    constexpr int32_t NoDecimals = -1;
    struct Case {
        double value;
        const char16_t* picture;
        int32_t decimals;
        const char16_t* expected;
    };
    // Unfilled "#" places leave blanks, so 5 by "#,##0.00" has three in front, while "0" places
    // are filled with zeros. A carry may outgrow the picture, as 9.9995 does. When more decimals
    // are asked for than the picture has, the value is rounded only once: 1.2345 with three asked
    // and two shown is 1.23, while rounding 1.235 again would give 1.24.
    const Case cases[] = {
        {1.2345, u"0.000", NoDecimals, u"1.235"},
        {-1.2345, u"0.000", NoDecimals, u"-1.235"},
        {1234.5, u"000000", NoDecimals, u"001235"},
        {9.9995, u"0.000", NoDecimals, u"10.000"},
        {999.995, u"#,##0.00", NoDecimals, u"1,000.00"},
        {1234567.891, u"#,##0.00", NoDecimals, u"1,234,567.89"},
        {-1234567.891, u"#,##0.00", NoDecimals, u"-1,234,567.89"},
        {1234567.891, u"0.00", NoDecimals, u"1234567.89"},
        {1234.5, u"#,##0.00", NoDecimals, u"1,234.50"},
        {5, u"#,##0.00", NoDecimals, u"   5.00"},
        {0, u"0.00", NoDecimals, u"0.00"},
        {-0.001, u"0.00", NoDecimals, u"0.00"},
        {-2.5, u"0", NoDecimals, u"-3"},
        {0.5, u"#", NoDecimals, u"1"},
        {1.5, u"0.000000000000", NoDecimals, u"1.500000000000"},
        // Decimals asked for round first; the picture pads what they leave.
        {1.2345, u"0.000", 1, u"1.200"},
        {1.2345, u"0.00", 3, u"1.23"},
        {1234.5, u"000000", 2, u"001235"},
    };
    for (const Case& c : cases) {
        number(c.value).text(c.picture);
        if (c.decimals != NoDecimals)
            number(c.decimals);
        EXPECT_EQ(textResult(), CString(c.expected)) << c.value << " by " << CString(c.picture).ToUtf8();
    }
    // The amount is -1,234,567.89 in hundredths, and the picture's single decimal rounds it to .9.
    add(FLEvalKind::Currency).amount = -123456789;
    text(u"#,##0.0");
    EXPECT_EQ(textResult(), CString(u"-1,234,567.9"));
}

// The designer's default sign form and currency symbol, read from the
// profile into the process's default formats, and set back when it ends.
class DefaultNumberForms {
public:
    DefaultNumberForms(uint32_t negativeType, uint32_t currencySymbolType)
    {
        EXPECT_TRUE(set(negativeType, currencySymbolType));
    }
    // Restores the fixed pair of leading minus and no symbol, not values saved beforehand, so it
    // suits tests that start from those defaults.
    ~DefaultNumberForms() { EXPECT_TRUE(set(1, 0)); }

private:
    static bool set(uint32_t negativeType, uint32_t currencySymbolType)
    {
        VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
        // Checked before anything is written, so without settings the profile stays untouched.
        if (!settings)
            return false;
        for (const char16_t* section : {u"Field Formats\\Number", u"Field Formats\\Currency"}) {
            if (!WriteProfileNumber(section, u"NegativeType", negativeType) ||
                !WriteProfileNumber(section, u"CurrencySymbolType", currencySymbolType))
                return false;
        }
        // The numbers written above reach the default formats only through this reload, which is
        // why the destructor goes the same way.
        settings->load();
        return true;
    }
};

TEST_F(ToTextFunctionTest, APictureLaysOutTheBareNumberWhateverTheDefaultSignAndSymbol)
{
    InstallPlainValueFormatter();
    // Set before the next line, whose constructor writes to the profile. That object ends with the
    // test body, so its destructor still runs before TearDown.
    m_module.SetRegistryKey(u"Orvanta");
    const DefaultNumberForms bracketsAndSymbol(3, 1);
    number(-5);
    // The number default's symbol stands leading, outside the sign.
    EXPECT_EQ(textResult(), CString(u"$(5.00)")) << "the default format itself is followed";
    // With a picture neither the brackets nor the symbol may come through: the same -5 now has a
    // plain leading minus.
    number(-5).text(u"0.00");
    EXPECT_EQ(textResult(), CString(u"-5.00"));
    add(FLEvalKind::Currency).amount = -1234567;
    text(u"#,##0.0");
    EXPECT_EQ(textResult(), CString(u"-12,345.7"));
}

TEST_F(ToTextFunctionTest, ArgumentErrors)
{
    // Decimals must be a whole number no greater than 10; both 11 and 1.5 give 29324.
    number(1234.5).number(11);
    fail(ToText, 29324);
    number(1234.5).number(1.5);
    fail(ToText, 29324);
    // One argument more than a number can take, value, decimals and two separators, is refused
    // with 29331.
    number(1).number(1).text(u",").text(u".").text(u"x");
    fail(ToText, 29331);
    boolean(true).number(1);
    fail(ToText, 29331);
    text(u"a").text(u"b");
    fail(ToText, 29331);
    // An empty or malformed picture fails with a code for the value's kind: 29338 for a date,
    // 29339 for a time and 29340 for a date with time.
    date(dateWordOf(2004, 1, 2)).text(u"");
    fail(ToText, 29338);
    date(dateWordOf(2004, 1, 2)).text(u"yyy");
    fail(ToText, 29338);
    time(0).text(u"hhh");
    fail(ToText, 29339);
    dateTime(dateWordOf(2004, 1, 2), 0).text(u"");
    fail(ToText, 29340);
    // A time takes a picture and two texts for morning and afternoon; one more is refused.
    time(0).text(u"h").text(u"a").text(u"p").text(u"x");
    fail(ToText, 29331);
}

TEST_F(ToTextFunctionTest, DateAndTimePicturesNeedNoFormatter)
{
    // Clearing the formatter SetUp installed proves that these pictures never reach it.
    SetFLValueFormatter(nullptr);
    date(dateWordOf(2004, 1, 2)).text(u"dd-MMM-yyyy");
    EXPECT_EQ(textResult(), CString(u"02-Jan-2004"));
    // Times are seconds since midnight, so 300 is five past twelve, and "h" writes the hour 0 as
    // 12.
    time(5 * 60).text(u"h:mm tt").text(u"am").text(u"pm");
    EXPECT_EQ(textResult(), CString(u"12:05 am"));
    // Without texts of its own the picture takes the default time format's
    // (" AM", " PM"), with one space where the picture has its own.
    time(13 * 3600).text(u"h:mm tt");
    EXPECT_EQ(textResult(), CString(u"1:00 PM"));
    time(13 * 3600).text(u"h:mm t");
    EXPECT_EQ(textResult(), CString(u"1:00 P"));
    dateTime(dateWordOf(2004, 1, 2), 13 * 3600).text(u"yyyy-MM-dd h:mm tt");
    EXPECT_EQ(textResult(), CString(u"2004-01-02 1:00 PM"));
    // Texts passed as arguments are used exactly as given: the picture's blank and the one in "
    // pm" both stay, unlike with the default texts above.
    time(13 * 3600).text(u"h:mm tt").text(u" am").text(u" pm");
    EXPECT_EQ(textResult(), CString(u"1:00  pm"));
    dateTime(dateWordOf(2004, 1, 2), 13 * 3600).text(u"yyyy-MM-dd HH:mm");
    EXPECT_EQ(textResult(), CString(u"2004-01-02 13:00"));
    // A text argument is returned unchanged and needs no formatter either.
    text(u"same");
    EXPECT_EQ(textResult(), CString(u"same"));
}

TEST_F(ToTextFunctionTest, WithoutAFormatterTheCallFailsWithAStatus)
{
    SetFLValueFormatter(nullptr);
    number(1);
    fail(ToText, 14593);
    // Unlike a date picture, a number picture lays out text the formatter has written, so it fails
    // too.
    number(1).text(u"0.0");
    fail(ToText, 14593);
    boolean(true);
    fail(ToText, 14593);
    // Without a picture, dates and times depend on the formatter as well.
    date(dateWordOf(2004, 1, 2));
    fail(ToText, 14593);
    time(0);
    fail(ToText, 14593);
}

} // namespace
