// Our reading of date and time texts: the acceptance rules written in
// DateTextParser.h, one table row per rule, in day-first and month-first
// locales.
#include "formula/functions/datetime/DateTextParser.h"

#include "foundation/calendar/EngineClock.h"
#include "platform/nls/Locale.h"
#include "tests/support/AsciiText.h"
#include "tests/support/DateDayNumbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds texts straight to the parser with an explicit locale, so no environment setting is
// involved. One table lists texts that must be read, with the day number and seconds expected, and
// the other lists texts that must be refused. The engine clock is held at a fixed moment, because
// a text without a year takes the current one. A text with no date part still yields a day number,
// so hasDate is needed to tell the two cases apart.
constexpr LCID English = 0x0409;
constexpr LCID British = 0x0809;
constexpr LCID German = 0x0407;

int32_t seconds(int32_t hours, int32_t minutes, int32_t secondsOfMinute = 0)
{
    return hours * 3600 + minutes * 60 + secondsOfMinute;
}

class DateTextParserTest : public ::testing::Test {
protected:
    // The current year of a two-number date is the engine clock's.
    void SetUp() override { EngineClock::setFixedTime({2010, 6, 1, 12, 0, 0}); }
    // The clock setting outlives the test object, so it is put back for whatever runs next.
    void TearDown() override { EngineClock::useSystemTime(); }
};

// Day number the parser reports when the text holds only a time; the real date has the same
// number.
constexpr int32_t NoDatePart = 2415018; // 30 December 1899

TEST_F(DateTextParserTest, AcceptedTexts)
{
    struct Case {
        LCID locale;
        const char16_t* text;
        int32_t date;
        int32_t time;
    };
    // Short years split at 30: 29 becomes 2029 and 30 becomes 1930, but 0029 written with four
    // digits is the year 29. A four-digit year in front fixes the order as year, month, day even
    // in British English. A missing day becomes the 1st, and a missing year becomes 2010 from the
    // fixed clock. On the twelve-hour clock 12 AM is hour 0 and 12 PM is hour 12; the marker may
    // also stand first or be a single letter.
    const Case cases[] = {
        {English, u"2/1/2004", dayNumberOf(2004, 2, 1), 0},
        {British, u"2/1/2004", dayNumberOf(2004, 1, 2), 0},
        {German, u"2.1.2004", dayNumberOf(2004, 1, 2), 0},
        {English, u"2004-02-01", dayNumberOf(2004, 2, 1), 0},
        {British, u"1999/12/31", dayNumberOf(1999, 12, 31), 0},
        {English, u"  2 - 1 - 04 ", dayNumberOf(2004, 2, 1), 0},
        {English, u"1/2/30", dayNumberOf(1930, 1, 2), 0},
        {English, u"1/2/29", dayNumberOf(2029, 1, 2), 0},
        {English, u"1/1/0", dayNumberOf(2000, 1, 1), 0},
        {English, u"1/2/0029", dayNumberOf(29, 1, 2), 0},
        {English, u"March 5, 2004", dayNumberOf(2004, 3, 5), 0},
        {English, u"5 mar 2004", dayNumberOf(2004, 3, 5), 0},
        {British, u"2004 5 March", dayNumberOf(2004, 3, 5), 0},
        {English, u"Friday, March 5, 2004", dayNumberOf(2004, 3, 5), 0},
        {German, u"5. M\u00E4rz 2004", dayNumberOf(2004, 3, 5), 0},
        {English, u"March 2004", dayNumberOf(2004, 3, 1), 0},
        {English, u"March 5", dayNumberOf(2010, 3, 5), 0},
        {English, u"3/5", dayNumberOf(2010, 3, 5), 0},
        {British, u"3/5", dayNumberOf(2010, 5, 3), 0},
        {English, u"2004/3", dayNumberOf(2004, 3, 1), 0},
        {English, u"10:30", NoDatePart, seconds(10, 30)},
        {English, u"10:30:15", NoDatePart, seconds(10, 30, 15)},
        {English, u"10:30 pm", NoDatePart, seconds(22, 30)},
        {English, u"12:05 AM", NoDatePart, seconds(0, 5)},
        {English, u"12 PM", NoDatePart, seconds(12, 0)},
        {English, u"5 p", NoDatePart, seconds(17, 0)},
        {English, u"PM 5:30", NoDatePart, seconds(17, 30)},
        {English, u"23:59:59", NoDatePart, seconds(23, 59, 59)},
        {English, u"2/1/2004 13:45", dayNumberOf(2004, 2, 1), seconds(13, 45)},
        {English, u"13:45 2/1/2004", dayNumberOf(2004, 2, 1), seconds(13, 45)},
        {English, u"12/30/1899", dayNumberOf(1899, 12, 30), 0},
        {English, u"1/1/1500", dayNumberOf(1500, 1, 1), 0},
        {English, u"2/29/2000", dayNumberOf(2000, 2, 29), 0},
    };
    for (const Case& c : cases) {
        ParsedDateText parsed;
        ASSERT_TRUE(ParseDateText(c.text, c.locale, parsed)) << asciiOf(c.text);
        EXPECT_EQ(parsed.date, c.date) << asciiOf(c.text);
        EXPECT_EQ(parsed.time, c.time) << asciiOf(c.text);
        // The day number alone cannot decide this, since 12/30/1899 and 10:30 give the same one.
        // The row that spells out 1899 is therefore recognised by its text and must report a date.
        EXPECT_EQ(parsed.hasDate, c.date != NoDatePart || std::u16string_view(c.text).find(u"1899") != std::u16string_view::npos)
            << asciiOf(c.text);
    }
}

TEST_F(DateTextParserTest, RefusedTexts)
{
    struct Case {
        LCID locale;
        const char16_t* text;
    };
    // Numbers are not swapped to rescue a date: 13/1/2004 fails in US English although it would be
    // valid with the day first. A weekday or a month name alone is not enough either, as Monday
    // and the German month show.
    const Case cases[] = {
        {English, u""},                 // neither a date nor a time
        {English, u"   "},
        {English, u"Monday"},
        {English, u"2004"},             // one number is no date
        {English, u"1/2/3/4"},          // four numbers
        {English, u"2/30/2004"},        // no such day
        {English, u"13/1/2004"},        // month first in the US
        {English, u"1/1/10000"},
        {English, u"1/1/0000"},         // no year 0
        {English, u"25:00"},
        {English, u"10:60"},
        {English, u"10:30:60"},
        {English, u"10:30:15:01"},
        {English, u"10:"},
        {English, u":30"},
        {English, u"13:00 PM"},         // a marker needs a twelve-hour clock
        {English, u"0:30 AM"},
        {English, u"PM"},               // a marker without a time
        {English, u"5 PM 6 PM"},
        {English, u"10:30 11:30"},      // two times
        {English, u"March April 2004"}, // two month names
        {English, u"Marchy 5 2004"},    // an unknown word
        {English, u"2004#3#5"},
        {English, u"1234567890/1/1"},   // too many digits
        {English, u"111111111911119111011"}, // more digits than a 64-bit number holds
        {German, u"M\u00E4rz"},
    };
    for (const Case& c : cases) {
        ParsedDateText parsed;
        EXPECT_FALSE(ParseDateText(c.text, c.locale, parsed)) << asciiOf(c.text);
    }
    // The limit counts blanks and is inclusive. Full-length padding plus the four characters of
    // 1:00 is four too long, and dropping four blanks brings the text to exactly the maximum,
    // which is read.
    const std::u16string tooLong(DateTextMaximumLength, u' ');
    ParsedDateText parsed;
    EXPECT_FALSE(ParseDateText(tooLong + u"1:00", English, parsed));
    EXPECT_TRUE(ParseDateText(tooLong.substr(4) + u"1:00", English, parsed));
}

} // namespace
