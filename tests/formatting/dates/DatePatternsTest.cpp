// The date and time pictures of date and time formats, and of the default
// formats of a US English user.
#include "formatting/dates/DatePatterns.h"

#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;

// The localized pictures come from the module's string table.
class DatePatternsTest : public ::testing::Test {
protected:
    // A new fixture, and with it a new module, is made for each test before its body runs, so the
    // strings can be loaded from the first line on.
    TestModule m_module;
};

TEST_F(DatePatternsTest, TheLocalizedPartsAreTheStringTables)
{
    const struct {
        uint32_t id;
        const char* text;
    } parts[] = {{17584, "yyyy"}, {17585, "MM"}, {17586, "M"}, {17587, "dd"}, {17588, "d"}, {17591, "hh"},
                 {17592, "h"}, {17593, "HH"}, {17594, "H"}, {17595, "mm"}, {17596, "m"}, {17597, "ss"},
                 {17598, "s"}, {17599, "tt"}};
    for (const auto& part : parts) {
        CString text;
        // A string that does not load ends the test here, since comparing its text would say
        // nothing more.
        ASSERT_TRUE(text.LoadString(part.id)) << part.id;
        EXPECT_EQ(text.ToUtf8(), part.text) << part.id;
    }
}

TEST_F(DatePatternsTest, TimePictures)
{
    const struct {
        const char* name;
        void (*set)(Time&);
        // The quoted picture puts separators in single quotes and keeps the case of the letters;
        // the unquoted one drops the quotes and is in capitals throughout, so months and minutes
        // both read MM.
        const char* quoted;
        const char* unquoted;
    } cases[] = {
        {"the default 12-hour time", [](Time&) {}, "hh':'mm':'ss tt", "HH:MM:SS TT"},
        {"24-hour, no leading zeros, no seconds",
         [](Time& f) {
             f.setTimeBase(Time::TwentyFourHour);
             f.setHourType(Time::NumericNoLeadingZero);
             f.setMinuteType(Time::NumericNoLeadingZero);
             f.setSecondType(Time::NoPart);
         },
         "H':'m", "H:M"},
        {"the marker before, other separators",
         [](Time& f) {
             // A marker in front is followed by a space in the picture. In the unquoted form the
             // separator h is capitalized as well, so hour, separator and minutes run together as
             // HHMM.
             f.setAmPmType(Time::AmPmBefore);
             f.setHourType(Time::NumericNoLeadingZero);
             f.setHourMinuteSeparator(u"h");
             f.setMinuteSecondSeparator(u".");
         },
         "tt h'h'mm'.'ss", "TT HHMM.SS"},
        {"no minutes", [](Time& f) { f.setMinuteType(Time::NoPart); }, "hh':'ss tt", "HH:SS TT"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Time format;
        each.set(format);
        // The second argument chooses the quoted form. The third asks for the English resources,
        // which must agree with the localized ones here.
        EXPECT_EQ(TimePatternOf(format, true, false).ToUtf8(), each.quoted);
        EXPECT_EQ(TimePatternOf(format, false, false).ToUtf8(), each.unquoted);
        EXPECT_EQ(TimePatternOf(format, true, true).ToUtf8(), each.quoted) << "the English resources";
    }
}

TEST_F(DatePatternsTest, DatePictures)
{
    const struct {
        const char* name;
        void (*set)(Date&);
        const char* quoted;
        const char* unquoted;
    } cases[] = {
        {"the default date: the year always whole", [](Date&) {}, "yyyy'-'MM'-'dd", "YYYY-MM-DD"},
        {"day-month-year with a month name",
         [](Date& f) {
             // A picture has no form for a month name: the long month appears as MM, like a
             // two-digit month.
             f.setDateOrder(Date::DayMonthYear);
             f.setMonthType(Date::LongMonth);
             f.setDayType(Date::NumericDay);
             f.setFirstSeparator(u" ");
             f.setSecondSeparator(u", ");
         },
         "d' 'MM', 'yyyy", "D MM, YYYY"},
        {"month-day-year, numeric", [](Date& f) {
             // The day type is left alone, so its default leading zero shows as dd beside the
             // single M.
             f.setDateOrder(Date::MonthDayYear);
             f.setMonthType(Date::NumericMonth);
             f.setFirstSeparator(u"/");
             f.setSecondSeparator(u"/");
         },
         "M'/'dd'/'yyyy", "M/DD/YYYY"},
        {"no month", [](Date& f) { f.setMonthType(Date::NoMonth); }, "yyyy'-'dd", "YYYY-DD"},
        {"no day", [](Date& f) { f.setDayType(Date::NoDay); }, "yyyy'-'MM", "YYYY-MM"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Date format;
        each.set(format);
        EXPECT_EQ(DatePatternOf(format, true, false).ToUtf8(), each.quoted);
        EXPECT_EQ(DatePatternOf(format, false, false).ToUtf8(), each.unquoted);
        EXPECT_EQ(DatePatternOf(format, true, true).ToUtf8(), each.quoted) << "the English resources";
    }
}

// These pictures come from the user's locale rather than from a format object, so they hold
// because the test environment sets LC_ALL to US English before the tests run.
TEST_F(DatePatternsTest, TheDefaultFormatsOfAUnitedStatesUser)
{
    CString picture;
    BuildDatePattern(picture, 1, 0, 0, 0);
    EXPECT_EQ(picture.ToUtf8(), "M'/'d'/'yyyy");
    BuildDatePattern(picture, 0, 0, 1, 0);
    EXPECT_EQ(picture.ToUtf8(), "M/D/YYYY");
    // The last argument selects the long date: the day follows the month, with a comma before the
    // year.
    BuildDatePattern(picture, 1, 0, 0, 1);
    EXPECT_EQ(picture.ToUtf8(), "MM' 'd', 'yyyy");
    // The Gregorian long date has no eras: the short date's picture.
    BuildDefaultDatePattern(picture);
    EXPECT_EQ(picture.ToUtf8(), "M'/'d'/'yyyy");
    BuildTimeFormatPattern(picture, 1, 0, 0);
    EXPECT_EQ(picture.ToUtf8(), "h':'mm':'ss tt");
    // The H is a capitalized 12-hour h, not the 24-hour clock, as the TT beside it shows.
    BuildTimeFormatPattern(picture, 0, 1, 1);
    EXPECT_EQ(picture.ToUtf8(), "H:MM:SS TT");
}

} // namespace
