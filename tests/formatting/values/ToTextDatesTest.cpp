// ToText of dates, times and date-times without a picture, found in the
// function table and formatted by the formatting layer's formatter over
// the plain one, by the default formats of a US English user.
#include "formatting/values/PFValueFormatter.h"

#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/strings/FLDateTimeFormatMeasure.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/calendar/DayNumbers.h"
#include "tests/formula/functions/datetime/DateTimeCallFixture.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"

namespace {

using namespace datetimetest;

constexpr uint16_t ToTextId = 161;

// The formula services and the formatter are installed process-wide, so each test puts its own in
// place and takes them out again.
class ToTextDatesTest : public DateTimeCallTest {
protected:
    void SetUp() override
    {
        DateTimeCallTest::SetUp();
        // The services in place are kept for TearDown, and the slot is emptied before the formula
        // language is installed.
        m_previous = SetFormulaServices(nullptr);
        installFormulaLanguage();
        InstallFormattingValueFormatter();
    }
    void TearDown() override
    {
        // The earlier services come back and the hooks are cleared before the base fixture is torn
        // down, so later tests do not meet this formatter.
        SetFormulaServices(m_previous);
        SetFLValueFormatter(nullptr);
        (void)SetDateTimeFormatMeasure(nullptr);
        DateTimeCallTest::TearDown();
    }
    // The arguments must have been supplied beforehand, as by date() or time(); the call must
    // succeed with a string.
    std::string toText() { return succeed(FindConversionFunction(ToTextId), FLEvalKind::String).text.ToUtf8(); }

    FormulaServices* m_previous = nullptr;
    // Built before SetUp and destroyed after TearDown, so it is there for the whole test.
    const EnglishDefaultFormats m_english;
};

TEST_F(ToTextDatesTest, TheDefaultFormatsOfEachKind)
{
    const uint32_t afternoon = 13 * 3600 + 5 * 60 + 9;
    date(static_cast<uint32_t>(DateToDayNumber(1999, 3, 1)));
    EXPECT_EQ(toText(), "3/1/1999") << "the locale's short date";
    date(NoValue);
    EXPECT_EQ(toText(), "");
    time(afternoon);
    EXPECT_EQ(toText(), " 1:05:09 PM") << "the locale's time picture: an hour without leading zero";
    time(0);
    EXPECT_EQ(toText(), "12:00:00 AM");
    dateTime(static_cast<uint32_t>(DateToDayNumber(2005, 1, 31)), afternoon);
    // The time text brings its own leading space in place of the hour's tens digit, so two of the
    // three spaces are the separator.
    EXPECT_EQ(toText(), "1/31/2005   1:05:09 PM");
    // A null date drops out together with the separator, leaving the same text as the time alone.
    dateTime(NoValue, afternoon);
    EXPECT_EQ(toText(), " 1:05:09 PM");
}

TEST_F(ToTextDatesTest, OtherKindsStayWithThePlainFormatterAndPicturesWithToText)
{
    number(1234.5);
    EXPECT_EQ(toText(), "1,234.50");
    boolean(true);
    EXPECT_EQ(toText(), "True");
    // A second argument supplies the picture, which replaces the default format: the same day
    // reads 3/1/1999 without one.
    date(static_cast<uint32_t>(DateToDayNumber(1999, 3, 1))).text(u"dd MMM yyyy");
    EXPECT_EQ(toText(), "01 Mar 1999");
    time(13 * 3600).text(u"HH:mm");
    EXPECT_EQ(toText(), "13:00");
    date(static_cast<uint32_t>(DateToDayNumber(1999, 3, 1))).text(u"");
    fail(FindConversionFunction(ToTextId), 29338);
}

} // namespace
