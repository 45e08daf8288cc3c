// Dates, times and date-times as field texts: the table of the formats'
// options, the calendars the system writes, and the options outside
// their tables.
#include "formatting/dates/DateText.h"

#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/calendar/DayNumbers.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/mfc/core/CString.h"
#include "platform/nls/Locale.h"
#include "platform/nls/LocaleInfo.h"
#include "tests/formatting/EveryCalendarOffered.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;

constexpr LCID English = 1033;
constexpr LCID German = 1031;
// Stands for a locale without names: dates that show a month or weekday by name must fail in it.
constexpr LCID UnknownLocale = 0x7F7F;

// The year is a signed 16-bit number, so 32767 is the last year these tests can ask for.
uint32_t day(int16_t year, uint16_t month, uint16_t dayOfMonth)
{
    return static_cast<uint32_t>(DateToDayNumber(year, month, dayOfMonth));
}

// Plain arithmetic without a limit at midnight: 24 hours give 86400, one past the last second of a
// day, 86399.
uint32_t seconds(uint32_t hours, uint32_t minutes, uint32_t secondsOfMinute)
{
    return hours * 3600 + minutes * 60 + secondsOfMinute;
}

// Refusing everything but calendar 1 forces the fallback, in which era settings no longer count
// and names come from the user's locale.
bool offersGregorianOnly(DWORD calendar)
{
    return calendar == 1;
}

std::string utf8(const std::u16string& text)
{
    return CString(text).ToUtf8();
}

// A locale and a calendar check make up the system a date is written for. Tests that need another
// user or a refusal build their own instead.
const DateTextSystem EnglishUser{English, &offersEveryCalendar};

// The rows cover dates made of digits alone as well as dates with names, eras or other calendars.
// All must return status 0, so a row whose options are rejected fails even if its text happens to
// match.
TEST(DateTextTest, TheDateOptions)
{
    const uint32_t march1 = day(1999, 3, 1);
    const struct {
        const char* name;
        void (*set)(Date&);
        uint32_t date;
        const char* text;
    } cases[] = {
        {"the defaults: short year, month and day with leading zeros", [](Date&) {}, march1, "99-03-01"},
        {"long day of week before a day-month-year date",
         [](Date& f) {
             f.setDateOrder(Date::DayMonthYear);
             f.setYearType(Date::LongYear);
             f.setFirstSeparator(u"/");
             f.setSecondSeparator(u"/");
             f.setDayOfWeekType(Date::LongDayOfWeek);
             f.setDayOfWeekEnclosure(1);
             f.setDayOfWeekSeparator(u" ");
         },
         march1, "(Monday) 01/03/1999"},
        {"no month: the first separator stands, the second does not",
         [](Date& f) {
             // The separators belong to positions, not to parts: the first follows whatever comes
             // first in the order, here the year, even if the next part shown is the third.
             f.setYearType(Date::LongYear);
             f.setMonthType(Date::NoMonth);
         },
         march1, "1999-01"},
        {"no day: no second separator",
         [](Date& f) {
             f.setDayType(Date::NoDay);
             f.setMonthType(Date::ShortMonth);
         },
         march1, "99-Mar"},
        {"the year alone has no separators",
         [](Date& f) {
             f.setYearType(Date::LongYear);
             f.setMonthType(Date::NoMonth);
             f.setDayType(Date::NoDay);
         },
         march1, "1999"},
        {"no year in month-day-year",
         [](Date& f) {
             f.setDateOrder(Date::MonthDayYear);
             f.setYearType(Date::NoYear);
             f.setMonthType(Date::NumericMonth);
             f.setDayType(Date::NumericDay);
             f.setFirstSeparator(u"/");
         },
         march1, "3/1"},
        {"long month name and numeric day",
         [](Date& f) {
             f.setDateOrder(Date::DayMonthYear);
             f.setYearType(Date::LongYear);
             f.setMonthType(Date::LongMonth);
             f.setDayType(Date::NumericDay);
             f.setFirstSeparator(u" ");
             f.setSecondSeparator(u" ");
         },
         day(2005, 12, 9), "9 December 2005"},
        {"short day of week after, full-width brackets, prefix and suffix",
         [](Date& f) {
             f.setDayOfWeekType(Date::ShortDayOfWeek);
             // With the day of week after the date, its separator stands in front of it instead of
             // behind.
             f.setDayOfWeekPosition(Date::DayOfWeekAfter);
             f.setDayOfWeekEnclosure(4);
             f.setDayOfWeekSeparator(u" ");
             f.setPrefixSeparator(u"<");
             f.setSuffixSeparator(u">");
         },
         march1, "<99-03-01> ［Mon］"},
        {"Sunday in square brackets before, no separator",
         [](Date& f) {
             f.setDayOfWeekType(Date::ShortDayOfWeek);
             f.setDayOfWeekEnclosure(3);
         },
         day(1999, 2, 28), "[Sun]99-02-28"},
        {"the null date", [](Date& f) { f.setPrefixSeparator(u"<"); }, NullDateTimeWord, ""},
        {"the short year of a year past 2000", [](Date&) {}, day(2005, 1, 31), "05-01-31"},
        {"a long year of one digit is not padded", [](Date& f) { f.setYearType(Date::LongYear); }, day(7, 2, 3),
         "7-02-03"},
        {"a long year of two digits", [](Date& f) { f.setYearType(Date::LongYear); }, day(50, 1, 1), "50-01-01"},
        {"a long year of three digits", [](Date& f) { f.setYearType(Date::LongYear); }, day(105, 6, 7),
         "105-06-07"},
        {"a long year of four digits with a zero inside", [](Date& f) { f.setYearType(Date::LongYear); },
         day(2008, 10, 20), "2008-10-20"},
        {"a long year of five digits, numeric month and day",
         [](Date& f) {
             // The largest year together with two-digit month and day gives the longest run of
             // digits a date can have here, nine.
             f.setYearType(Date::LongYear);
             f.setMonthType(Date::NumericMonth);
             f.setDayType(Date::NumericDay);
         },
         day(32767, 12, 31), "32767-12-31"},
        {"a day of two digits without leading zeros, day-month-year",
         [](Date& f) {
             // The year type keeps its default, so 2010 ends the text as 10, while numeric day and
             // month need no padding at two digits.
             f.setDateOrder(Date::DayMonthYear);
             f.setMonthType(Date::NumericMonth);
             f.setDayType(Date::NumericDay);
             f.setFirstSeparator(u".");
             f.setSecondSeparator(u".");
         },
         day(2010, 11, 29), "29.11.10"},
        {"the day and year without a month, day-month-year", [](Date& f) {
             // The second separator is a bar so that a wrong choice would show: day and year must
             // be joined by the slash, giving 01/99.
             f.setDateOrder(Date::DayMonthYear);
             f.setMonthType(Date::NoMonth);
             f.setFirstSeparator(u"/");
             f.setSecondSeparator(u"|");
         },
         march1, "01/99"},
        {"no part shown leaves the prefix and suffix", [](Date& f) {
             // A date with no parts is not a null date. Its prefix and suffix are still written,
             // whereas the null date gives an empty text.
             f.setYearType(Date::NoYear);
             f.setMonthType(Date::NoMonth);
             f.setDayType(Date::NoDay);
             f.setPrefixSeparator(u"<");
             f.setSuffixSeparator(u">");
         },
         march1, "<>"},
        // Separators of 55 characters together still fit the room a
        // digits-only date is written in; one more takes the parts' way.
        {"separators that just fit beside the longest digits", [](Date& f) {
             // The prefix has 52 characters, the suffix one, and the two default hyphens make 55.
             // With the nine digits of 32767-12-31 the text is 64 characters long.
             f.setYearType(Date::LongYear);
             f.setPrefixSeparator(u"0123456789012345678901234567890123456789012345678901");
             f.setSuffixSeparator(u"!");
         },
         day(32767, 12, 31), "012345678901234567890123456789012345678901234567890132767-12-31!"},
        {"separators one longer", [](Date& f) {
             f.setYearType(Date::LongYear);
             f.setPrefixSeparator(u"0123456789012345678901234567890123456789012345678901");
             // The extra character makes the separators 56 and the text 65 characters long. The
             // result must differ from the row before by that character alone, whichever way the
             // date is put together.
             f.setSuffixSeparator(u"!?");
         },
         day(32767, 12, 31), "012345678901234567890123456789012345678901234567890132767-12-31!?"},
        {"a day of week the position hides is still a named date", [](Date& f) {
             f.setDayOfWeekType(Date::ShortDayOfWeek);
             // Position 2 is neither before nor after. It is not rejected like an out-of-range
             // type but leaves the day of week out, without its separator.
             f.setDayOfWeekPosition(2);
         },
         march1, "99-03-01"},
        {"the short month by name beside digits", [](Date& f) {
             f.setDateOrder(Date::MonthDayYear);
             f.setMonthType(Date::ShortMonth);
             f.setFirstSeparator(u" ");
             f.setSecondSeparator(u", ");
             f.setYearType(Date::LongYear);
         },
         day(2024, 2, 29), "Feb 29, 2024"},
        {"Japanese short era: its first character and the year",
         [](Date& f) {
             // Only the era name is shortened; the year, 11, is the same under the short and the
             // long era type.
             f.setCalendarType(3);
             f.setEraType(Date::ShortEra);
         },
         march1, "平 11-03-01"},
        {"Japanese long era and long year",
         [](Date& f) {
             f.setCalendarType(3);
             f.setEraType(Date::LongEra);
             f.setYearType(Date::LongYear);
         },
         march1, "平成 11-03-01"},
        {"Japanese long month by the system",
         [](Date& f) {
             f.setCalendarType(3);
             f.setEraType(Date::LongEra);
             f.setMonthType(Date::LongMonth);
             f.setDayOfWeekType(Date::LongDayOfWeek);
         },
         march1, "月曜日平成 11-3月-01"},
        {"Taiwanese short era keeps its whole name",
         [](Date& f) {
             // The year counts from 1912 as year 1, so 1999 is 88.
             f.setCalendarType(4);
             f.setEraType(Date::ShortEra);
         },
         march1, "民國 88-03-01"},
        {"Thai long year", [](Date& f) {
             f.setCalendarType(7);
             f.setYearType(Date::LongYear);
         },
         march1, "2542-03-01"},
        {"Korean Tangun year, Gregorian month and day", [](Date& f) {
             f.setCalendarType(5);
             f.setYearType(Date::LongYear);
         },
         march1, "4332-03-01"},
        {"Hebrew year, month and day", [](Date& f) {
             // In this calendar the month and day numbers change with the year, so they cannot be
             // taken from the Gregorian date as in the Thai and Korean rows.
             f.setCalendarType(8);
             f.setYearType(Date::LongYear);
             f.setMonthType(Date::NumericMonth);
             f.setDayType(Date::NumericDay);
         },
         march1, "5759-6-13"},
        {"US English names", [](Date& f) {
             f.setCalendarType(2);
             f.setMonthType(Date::LongMonth);
         },
         march1, "99-March-01"},
        {"Middle East French names", [](Date& f) {
             f.setCalendarType(9);
             f.setMonthType(Date::LongMonth);
         },
         march1, "99-mars-01"},
        {"a calendar beyond the list is the user's", [](Date& f) {
             // An unknown calendar type is not an error, in contrast to the other option tables;
             // the date is written as for calendar 1.
             f.setCalendarType(13);
             f.setMonthType(Date::ShortMonth);
         },
         march1, "99-Mar-01"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Date format;
        each.set(format);
        // Leftover text would show up in the comparison if the call appended to it or returned
        // early without clearing it.
        std::u16string text = u"left over";
        EXPECT_EQ(FormatDateText(each.date, format, EnglishUser, text), 0u);
        EXPECT_EQ(utf8(text), each.text);
    }
}

TEST(DateTextTest, CalendarOneTakesTheUsersLocaleAndAnUnofferedCalendarIsCalendarOne)
{
    Date format;
    format.setMonthType(Date::LongMonth);
    std::u16string text;
    EXPECT_EQ(FormatDateText(day(1999, 3, 1), format, DateTextSystem{German, &offersGregorianOnly}, text), 0u);
    EXPECT_EQ(utf8(text), "99-März-01");
    // The same format object is reused, so the long month stays set and only the calendar and era
    // change between the calls.
    format.setCalendarType(3);
    format.setEraType(Date::LongEra);
    EXPECT_EQ(FormatDateText(day(1999, 3, 1), format, DateTextSystem{German, &offersGregorianOnly}, text), 0u);
    EXPECT_EQ(utf8(text), "99-März-01");
    EXPECT_EQ(FormatDateText(day(1999, 3, 1), format, DateTextSystem{German, nullptr}, text), 0u);
    EXPECT_EQ(utf8(text), "99-März-01");
}

// Values are tried just past the end of the tables and, for several options, at -1. Each must
// yield DatePartNotMade rather than be clamped to the nearest valid choice.
TEST(DateTextTest, OptionsOutsideTheirTablesAndMissingNamesAreStatus30018)
{
    const struct {
        const char* name;
        void (*set)(Date&);
        LCID locale;
    } cases[] = {
        {"date order 3", [](Date& f) { f.setDateOrder(3); }, English},
        {"year type 3", [](Date& f) { f.setYearType(3); }, English},
        {"month type 5", [](Date& f) { f.setMonthType(5); }, English},
        {"month type -1", [](Date& f) { f.setMonthType(-1); }, English},
        {"day type 3", [](Date& f) { f.setDayType(3); }, English},
        {"day-of-week type 3", [](Date& f) { f.setDayOfWeekType(3); }, English},
        {"enclosure 5", [](Date& f) {
             // The enclosure is checked even when no day of week is shown, as the two rows after
             // this one require, so the range check cannot depend on the brackets being written.
             f.setDayOfWeekType(Date::ShortDayOfWeek);
             f.setDayOfWeekEnclosure(5);
         }, English},
        {"enclosure 5 without a day of week", [](Date& f) { f.setDayOfWeekEnclosure(5); }, English},
        {"enclosure -1 without a day of week", [](Date& f) { f.setDayOfWeekEnclosure(-1); }, English},
        {"date order -1", [](Date& f) { f.setDateOrder(-1); }, English},
        {"year type -1", [](Date& f) { f.setYearType(-1); }, English},
        {"day type -1", [](Date& f) { f.setDayType(-1); }, English},
        {"era type 3 in an era calendar", [](Date& f) {
             f.setCalendarType(3);
             f.setEraType(3);
         }, English},
        {"a month name the locale does not have", [](Date& f) { f.setMonthType(Date::LongMonth); }, UnknownLocale},
        {"a day name the locale does not have", [](Date& f) { f.setDayOfWeekType(Date::ShortDayOfWeek); },
         UnknownLocale},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Date format;
        each.set(format);
        std::u16string text;
        EXPECT_EQ(FormatDateText(day(1999, 3, 1), format, DateTextSystem{each.locale, &offersEveryCalendar}, text),
                  FormattingStatus::DatePartNotMade);
    }
    // The era type is not read where there are no eras.
    Date format;
    format.setEraType(3);
    std::u16string text;
    EXPECT_EQ(FormatDateText(day(1999, 3, 1), format, EnglishUser, text), 0u);
    EXPECT_EQ(utf8(text), "99-03-01");
}

// Month and day names are kept per locale once read: dates in one locale,
// another, a locale without names and the first again each show their own
// locale's names, as the system gives them, and the user's locale follows
// a change of the environment between two dates.
TEST(DateTextTest, NamesComeFromTheLocaleOfEachDateAsTheSystemGivesThem)
{
    // A format that shows both kinds of name, as in Monday 21-Mar-01, so one text checks the
    // weekday and the month together.
    Date format;
    format.setMonthType(Date::ShortMonth);
    format.setDayOfWeekType(Date::LongDayOfWeek);
    format.setDayOfWeekPosition(Date::DayOfWeekBefore);
    format.setDayOfWeekSeparator(u" ");
    // GetLocaleInfoW returns 0 when it has no such item. The visible word (none) then stands in
    // the expected text, so a missing name cannot pass as an empty one.
    const auto systemName = [](LCID locale, LCTYPE item) {
        char16_t buffer[100] = {};
        return GetLocaleInfoW(locale, item, buffer, 100) > 0 ? utf8(buffer) : std::string("(none)");
    };
    // A failure is turned into text carrying its status, so success and failure go through the
    // same comparison.
    const auto shown = [&format](LCID locale, uint32_t date) {
        std::u16string text;
        const uint32_t status = FormatDateText(date, format, DateTextSystem{locale, &offersGregorianOnly}, text);
        return status == 0 ? utf8(text) : "status " + std::to_string(status);
    };
    // The order matters for names that are kept: a change of locale, a failing locale in between,
    // a return to each earlier locale, and one locale twice in a row.
    const LCID locales[] = {English, German, UnknownLocale, English, German, German, English};
    for (const LCID locale : locales) {
        SCOPED_TRACE(locale);
        for (uint16_t month = 1; month <= 12; ++month) {
            const uint32_t date = day(2021, month, 1);
            // MondayFirstWeekday gives 1 for Monday, and LOCALE_SDAYNAME1 is Monday's name, so the
            // weekday less 1 is the offset from it. 1 March 2021 is a Monday and takes offset 0.
            const int32_t weekday = MondayFirstWeekday(DayOfWeek(static_cast<int32_t>(date)));
            const std::string expected = locale == UnknownLocale
                ? "status " + std::to_string(FormattingStatus::DatePartNotMade)
                : systemName(locale, LOCALE_SDAYNAME1 + static_cast<LCTYPE>(weekday) - 1) + " 21-"
                    + systemName(locale, LOCALE_SABBREVMONTHNAME1 + month - 1) + "-01";
            EXPECT_EQ(shown(locale, date), expected) << "month " << month;
        }
    }
    // Fixed texts beside the computed ones: if the system's names were wrong, the loop above would
    // still agree with itself, but these would not.
    EXPECT_EQ(shown(English, day(2021, 3, 1)), "Monday 21-Mar-01");
    EXPECT_EQ(shown(German, day(2021, 3, 1)), "Montag 21-Mär-01");

    const char* saved = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer getenv returned. After this,
    // the pointer serves just to tell whether the variable was set.
    const std::string before = saved ? saved : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The user's locale has to be looked up again for each date; names or a locale id kept from
    // the first call would give German text twice.
    const std::string userGerman = shown(LOCALE_USER_DEFAULT, day(2021, 3, 1));
    setenv("LC_ALL", "en_US.UTF-8", 1);
    const std::string userEnglish = shown(LOCALE_USER_DEFAULT, day(2021, 3, 1));
    // A variable that was not set is removed again, not set to an empty text. The comparisons wait
    // until the environment is restored for the tests that follow.
    if (saved)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(userGerman, "Montag 21-Mär-01");
    EXPECT_EQ(userEnglish, "Monday 21-Mar-01");
}

// The rows go through the two edges of the 12-hour clock, midnight and noon, then through missing
// parts, and end with hour 24 and the null time.
TEST(DateTextTest, TheTimeOptions)
{
    const struct {
        const char* name;
        void (*set)(Time&);
        uint32_t time;
        const char* text;
    } cases[] = {
        {"midnight on the 12-hour clock", [](Time&) {}, 0, "12:00:00 AM"},
        {"an afternoon time", [](Time&) {}, seconds(13, 5, 9), "01:05:09 PM"},
        {"noon", [](Time&) {}, seconds(12, 0, 0), "12:00:00 PM"},
        {"the last second", [](Time&) {}, seconds(23, 59, 59), "11:59:59 PM"},
        {"an hour without leading zero is padded with a space",
         [](Time& f) { f.setHourType(Time::NumericNoLeadingZero); }, seconds(13, 5, 9), " 1:05:09 PM"},
        {"the 24-hour clock has no marker", [](Time& f) { f.setTimeBase(Time::TwentyFourHour); },
         seconds(13, 5, 9), "13:05:09"},
        {"the marker before the time",
         [](Time& f) {
             // The afternoon marker is not set because 09:05 needs the morning one.
             f.setAmPmType(Time::AmPmBefore);
             f.setAmString(u"午前");
         },
         seconds(9, 5, 0), "午前09:05:00"},
        {"no minutes: hour and second with one separator", [](Time& f) { f.setMinuteType(Time::NoPart); },
         seconds(13, 5, 9), "01:09 PM"},
        {"no hour", [](Time& f) { f.setHourType(Time::NoPart); }, seconds(13, 5, 9), "05:09 PM"},
        {"no seconds, other separators",
         [](Time& f) {
             // The separator between minutes and seconds goes with the seconds, so the marker
             // follows the minutes directly: 01h05 PM.
             f.setSecondType(Time::NoPart);
             f.setHourMinuteSeparator(u"h");
         },
         seconds(13, 5, 9), "01h05 PM"},
        {"nothing but the marker",
         [](Time& f) {
             f.setHourType(Time::NoPart);
             f.setMinuteType(Time::NoPart);
             f.setSecondType(Time::NoPart);
         },
         seconds(13, 5, 9), " PM"},
        {"hour 24 is in the morning", [](Time&) {}, seconds(24, 0, 0), "00:00:00 AM"},
        {"the null time", [](Time&) {}, NullDateTimeWord, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Time format;
        each.set(format);
        EXPECT_EQ(utf8(FormatTimeText(each.time, format)), each.text);
    }
}

// Both formats stay at their defaults while order, separator and null halves vary, so each
// expected text is built from 99-03-01 and 01:05:09 PM.
TEST(DateTextTest, TheDateTimeOrders)
{
    const uint32_t march1 = day(1999, 3, 1);
    const uint32_t afternoon = seconds(13, 5, 9);
    const struct {
        int32_t order;
        const char16_t* separator;
        uint32_t date;
        uint32_t time;
        const char* text;
    } cases[] = {
        {0, u"  ", march1, afternoon, "99-03-01  01:05:09 PM"},
        {0, u"  ", NullDateTimeWord, afternoon, "01:05:09 PM"},
        {0, u"  ", march1, NullDateTimeWord, "99-03-01"},
        {0, u"  ", NullDateTimeWord, NullDateTimeWord, ""},
        {1, u" on ", march1, afternoon, "01:05:09 PM on 99-03-01"},
        {1, u" on ", march1, NullDateTimeWord, "99-03-01"},
        {2, u"  ", march1, afternoon, "99-03-01"},
        {3, u"  ", march1, afternoon, "01:05:09 PM"},
        {4, u"  ", march1, afternoon, ""},
    };
    const Date date;
    const Time time;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        RDDateTimeFieldFormatInstance dateTime;
        // Order 4 lies past the orders used here and yields an empty text with status 0, while a
        // date order outside its table is an error.
        dateTime.setDateTimeOrder(each.order);
        dateTime.setDateTimeSeparator(each.separator);
        std::u16string text;
        EXPECT_EQ(FormatDateTimeText(each.date, each.time, date, time, dateTime, EnglishUser, text), 0u);
        EXPECT_EQ(utf8(text), each.text);
    }
    // Day type 7 makes formatting the date fail, so the status tells whether a given order touches
    // the date.
    Date bad;
    bad.setDayType(7);
    std::u16string text;
    RDDateTimeFieldFormatInstance timeOnly;
    timeOnly.setDateTimeOrder(RDDateTimeFieldFormatInstance::TimeOnly);
    EXPECT_EQ(FormatDateTimeText(march1, afternoon, bad, time, timeOnly, EnglishUser, text), 0u);
    EXPECT_EQ(utf8(text), "01:05:09 PM");
    EXPECT_EQ(FormatDateTimeText(march1, afternoon, bad, time, RDDateTimeFieldFormatInstance(), EnglishUser, text),
              FormattingStatus::DatePartNotMade);
}

} // namespace

namespace {

TEST(DateTextWeekday, TheFoundationsSundayFirstCountBecomesMondayFirst)
{
    // 1 March 1999 was a Monday, 7 March a Sunday.
    for (uint16_t d = 1; d <= 7; ++d) {
        // 1 March 1999 is 2 in the foundation's count and 7 March is 1, so the last turn of the
        // loop covers the wrap from Sunday to 7.
        const int32_t foundation = DayOfWeek(DateToDayNumber(1999, 3, d));
        EXPECT_EQ(MondayFirstWeekday(foundation), d) << d;
    }
    EXPECT_EQ(MondayFirstWeekday(1), 7);
    EXPECT_EQ(MondayFirstWeekday(2), 1);
    // 0 and 8 border the valid range and map to 0, which no real weekday gives.
    EXPECT_EQ(MondayFirstWeekday(0), 0);
    EXPECT_EQ(MondayFirstWeekday(8), 0);
}

} // namespace

namespace {

using GregorianDate = RDDateFieldFormatInstance;

// The day number of 1 January 1970, the first day of the standard clock.
constexpr int32_t ClockEpochDayNumber = 2440587;

// The buffer starts zeroed, so a failed lookup gives an empty string. In civilDateText an empty
// name counts as a part that is not shown.
std::u16string localeName(LCID locale, LCTYPE item)
{
    char16_t buffer[100] = {};
    GetLocaleInfoW(locale, item, buffer, 100);
    return buffer;
}

// Pads on the left up to the width and keeps longer numbers whole: 5 at width 2 gives 05, and
// width 0 adds nothing. The size test comes first because the unsigned subtraction would wrap for
// a number longer than the width.
std::u16string paddedDigits(unsigned value, size_t width, char16_t pad)
{
    std::u16string digits;
    for (char digit : std::to_string(value))
        digits += static_cast<char16_t>(digit);
    return std::u16string(digits.size() < width ? width - digits.size() : 0, pad) + digits;
}

// A Gregorian-kind date as text, made from the standard library's civil
// calendar and the locale's names rather than by the formatter.
std::u16string civilDateText(int32_t dayNumber, const GregorianDate& f, LCID locale)
{
    using namespace std::chrono;
    // Shifts the day number to the clock's count of days from 1 January 1970: 2440587 becomes 0,
    // and the next day 1.
    const sys_days when{days{dayNumber - ClockEpochDayNumber}};
    const year_month_day date{when};
    const auto yearNumber = static_cast<unsigned>(static_cast<int>(date.year()));
    const auto monthNumber = static_cast<unsigned>(date.month());
    const auto dayOfMonth = static_cast<unsigned>(date.day());
    // ISO numbering runs from Monday 1 to Sunday 7, the order of the locale's day name items, so
    // no conversion by the tested MondayFirstWeekday is needed.
    const unsigned fromMonday = weekday{when}.iso_encoding();

    // Each list is indexed by the option's own value, so its order must follow that of the
    // enumerators, with the hidden form last as an empty string. For 1999 the years are 99, 1999
    // and empty.
    const std::u16string years[] = {paddedDigits(yearNumber % 100, 2, u'0'), paddedDigits(yearNumber, 0, u'0'), u""};
    const std::u16string months[] = {paddedDigits(monthNumber, 0, u'0'), paddedDigits(monthNumber, 2, u'0'),
                                     localeName(locale, LOCALE_SABBREVMONTHNAME1 + monthNumber - 1),
                                     localeName(locale, LOCALE_SMONTHNAME1 + monthNumber - 1), u""};
    const std::u16string daysOfMonth[] = {paddedDigits(dayOfMonth, 0, u'0'), paddedDigits(dayOfMonth, 2, u'0'), u""};
    const std::u16string weekdays[] = {localeName(locale, LOCALE_SABBREVDAYNAME1 + fromMonday - 1),
                                       localeName(locale, LOCALE_SDAYNAME1 + fromMonday - 1), u""};
    // Opening and closing brackets share the enclosure number as index: none, round, full-width
    // round, square, full-width square. An entry added to one list needs its partner in the other.
    const std::u16string openings[] = {u"", u"(", u"\uFF08", u"[", u"\uFF3B"};
    const std::u16string closings[] = {u"", u")", u"\uFF09", u"]", u"\uFF3D"};

    // Nothing checks the indexes, so callers must pass options inside their tables; a rejected
    // option cannot be compared with this function.
    const std::u16string& y = years[f.getYearType()];
    const std::u16string& m = months[f.getMonthType()];
    const std::u16string& d = daysOfMonth[f.getDayType()];
    std::u16string shown[3];
    if (f.getDateOrder() == GregorianDate::YearMonthDay)
        shown[0] = y, shown[1] = m, shown[2] = d;
    else if (f.getDateOrder() == GregorianDate::DayMonthYear)
        shown[0] = d, shown[1] = m, shown[2] = y;
    else
        shown[0] = m, shown[1] = d, shown[2] = y;
    // A separator stands between two shown parts only; the first one also
    // when the middle part is missing.
    std::u16string body = shown[0];
    // With the year 99, no month and the day 01, the first separator is written here and the
    // second is skipped below, giving 99-01. If the first part is hidden instead, the remaining
    // two are joined by the second separator.
    if (!shown[0].empty() && !(shown[1] + shown[2]).empty())
        body += f.getFirstSeparator().view();
    body += shown[1];
    if (!shown[1].empty() && !shown[2].empty())
        body += f.getSecondSeparator().view();
    body += shown[2];
    // Added even around an empty body, so a date without parts still shows its prefix and suffix.
    body = std::u16string(f.getPrefixSeparator().view()) + body + std::u16string(f.getSuffixSeparator().view());

    if (f.getDayOfWeekType() == GregorianDate::NoDayOfWeek)
        return body;
    const std::u16string weekday = openings[f.getDayOfWeekEnclosure()] + weekdays[f.getDayOfWeekType()] +
                                   closings[f.getDayOfWeekEnclosure()];
    const std::u16string separator(f.getDayOfWeekSeparator().view());
    if (f.getDayOfWeekPosition() == GregorianDate::DayOfWeekBefore)
        return weekday + separator + body;
    if (f.getDayOfWeekPosition() == GregorianDate::DayOfWeekAfter)
        return body + separator + weekday;
    // A position other than before or after hides the day of week, brackets and separator
    // included.
    return body;
}

// Refuses calendar 1 too. The fallback to it must therefore work without asking the check again.
bool offersNoCalendar(DWORD)
{
    return false;
}

TEST(GregorianDateTextSweep, EveryOptionOfTheGregorianKindsReadsAsTheCivilCalendarWritesIt)
{
    // The expected texts rest on this constant. If the two day counts were shifted against each
    // other, each comparison would be off, so the test stops here first.
    ASSERT_EQ(DateToDayNumber(1970, 1, 1), ClockEpochDayNumber);
    // The Gregorian calendar began on 15 October 1582. The standard library carries its rules back
    // before that day, so an earlier date might be written in two different ways.
    const int32_t firstDay = DateToDayNumber(1582, 10, 15);
    const int32_t lastDay = DateToDayNumber(32767, 12, 31);
    // The calendar asked for, what the system offers, and whose names it
    // takes: the user's for calendar 1 and any calendar that falls back.
    const struct {
        int32_t calendar;
        DateTextSystem system;
        LCID names;
    } calendars[] = {
        {1, {German, &offersEveryCalendar}, German},     {1, {English, nullptr}, English},
        {2, {German, &offersEveryCalendar}, English},    {9, {German, &offersEveryCalendar}, 1036},
        {10, {German, &offersEveryCalendar}, 1025},      {11, {German, &offersEveryCalendar}, English},
        {12, {English, &offersEveryCalendar}, 1036},     {13, {German, &offersEveryCalendar}, German},
        {0, {German, &offersEveryCalendar}, German},     {-5, {German, &offersEveryCalendar}, German},
        {3, {German, &offersGregorianOnly}, German},     {9, {German, &offersNoCalendar}, German},
        {7, {English, nullptr}, English},
    };
    const struct {
        const char16_t* first;
        const char16_t* second;
        const char16_t* prefix;
        const char16_t* suffix;
        const char16_t* dayOfWeek;
    } separators[] = {{u"-", u"/", u"", u"", u" "}, {u"", u" · ", u"«", u"»", u""}, {u". ", u"", u"<", u"", u", "},
        // Texts long enough to pass the room a date is joined in.
        {u" - the first separator, long - ", u" - and the second, just as long - ", u"a prefix of some length: ",
         u" :a suffix of some length", u" - "}};

    // Numbers the formats and picks the options that have no loop of their own: era, position,
    // enclosure and separators. This varies them without multiplying the count of formats, and a
    // failing run can be repeated exactly.
    int32_t stride = 0;
    for (const auto& calendar : calendars)
        for (int32_t order = 0; order <= GregorianDate::MonthDayYear; ++order)
            for (int32_t year = 0; year <= GregorianDate::NoYear; ++year)
                for (int32_t month = 0; month <= GregorianDate::NoMonth; ++month)
                    for (int32_t dayType = 0; dayType <= GregorianDate::NoDay; ++dayType)
                        for (int32_t weekday = 0; weekday <= 3; ++weekday) {
                            ++stride;
                            GregorianDate f;
                            f.setCalendarType(calendar.calendar);
                            // The era type changes from format to format while the expected text
                            // ignores it, so any effect of it on a calendar without eras would be
                            // noticed.
                            f.setEraType(stride % 3);
                            f.setDateOrder(order);
                            f.setYearType(year);
                            f.setMonthType(month);
                            f.setDayType(dayType);
                            // The loop value stands for four cases: 0 and 1 are the day-of-week
                            // types themselves, 2 shows none, and 3 is a short name that the
                            // position set next hides.
                            f.setDayOfWeekType(weekday == 3 ? GregorianDate::ShortDayOfWeek
                                                            : weekday == 2 ? GregorianDate::NoDayOfWeek : weekday);
                            f.setDayOfWeekPosition(weekday == 3 ? 2 : stride % 2);
                            f.setDayOfWeekEnclosure(stride % GregorianDate::EnclosureCount);
                            const auto& with = separators[stride % std::size(separators)];
                            f.setFirstSeparator(with.first);
                            f.setSecondSeparator(with.second);
                            f.setPrefixSeparator(with.prefix);
                            f.setSuffixSeparator(with.suffix);
                            f.setDayOfWeekSeparator(with.dayOfWeek);
                            // A few dates for each format, spread over the whole range with its ends.
                            for (int32_t each = 0; each < 7; ++each) {
                                // The first two turns take the ends of the range. The others
                                // scatter: format 1 at turn 2 lands 7919 + 209458 = 217377 days
                                // after the first day. The remainder keeps the result below the
                                // last day, and the products stay far inside 32 bits.
                                const int32_t dayNumber =
                                    each == 0 ? firstDay
                                    : each == 1 ? lastDay
                                                : firstDay + (stride * 7919 + each * 104729) % (lastDay - firstDay);
                                std::u16string text = u"left over";
                                // An assertion ends the whole sweep at the first difference, so
                                // one mistake does not produce thousands of messages.
                                ASSERT_EQ(FormatDateText(static_cast<uint32_t>(dayNumber), f, calendar.system, text),
                                          0u)
                                    << calendar.calendar << " " << dayNumber;
                                ASSERT_EQ(utf8(text), utf8(civilDateText(dayNumber, f, calendar.names)))
                                    << "calendar " << calendar.calendar << ", order " << order << ", year " << year
                                    << ", month " << month << ", day " << dayType << ", weekday " << weekday
                                    << ", day number " << dayNumber;
                            }
                        }
}

// A month's name with short separators and no day of week, the form most
// named dates take, in each Gregorian kind: the name is the calendar's
// locale's, as the civil calendar's text gives it.
TEST(GregorianDateTextSweep, NamedMonthsOfEachGregorianKindAreTheCalendarsLocales)
{
    // The user's locale mostly differs from the one whose names are expected, which shows where a
    // name came from. In the last row calendar 2 is refused, and the German user's names take
    // over.
    const struct {
        int32_t calendar;
        DateTextSystem system;
        LCID names;
    } calendars[] = {
        {1, {German, &offersEveryCalendar}, German}, {2, {German, &offersEveryCalendar}, English},
        {9, {German, &offersEveryCalendar}, 1036},   {10, {German, &offersEveryCalendar}, 1025},
        {11, {German, &offersEveryCalendar}, English}, {12, {English, &offersEveryCalendar}, 1036},
        {2, {German, &offersGregorianOnly}, German},
    };
    for (const auto& calendar : calendars)
        for (const int32_t monthType : {GregorianDate::ShortMonth, GregorianDate::LongMonth})
            for (int32_t order = 0; order <= GregorianDate::MonthDayYear; ++order)
                for (int16_t month = 1; month <= 12; ++month) {
                    GregorianDate f;
                    f.setCalendarType(calendar.calendar);
                    f.setDateOrder(order);
                    // The long year keeps four digits beside the name; the day type stays at its
                    // default. Calendar 1 in year-month-day order thus gives 2021 März, 15 for the
                    // long March.
                    f.setYearType(GregorianDate::LongYear);
                    f.setMonthType(monthType);
                    f.setFirstSeparator(u" ");
                    f.setSecondSeparator(u", ");
                    const int32_t dayNumber = DateToDayNumber(2021, static_cast<uint16_t>(month), 15);
                    std::u16string text;
                    ASSERT_EQ(FormatDateText(static_cast<uint32_t>(dayNumber), f, calendar.system, text), 0u);
                    EXPECT_EQ(utf8(text), utf8(civilDateText(dayNumber, f, calendar.names)))
                        << "calendar " << calendar.calendar << ", month type " << monthType << ", order " << order;
                }
}

// 1600 and 2000 are divisible by 400 and so are leap years despite ending a century. Each run
// covers 365 + 366 + 365 = 1096 days, with both ends of February and each turn of the year.
TEST(GregorianDateTextSweep, EveryDayOfTwoLeapYearsAndTheirNeighbours)
{
    // This format writes 29 February 2000 as Tuesday, 29 February 2000, so a slip of one day shows
    // in the weekday as well as in the date.
    GregorianDate named;
    named.setYearType(GregorianDate::LongYear);
    named.setMonthType(GregorianDate::LongMonth);
    named.setDayType(GregorianDate::NumericDay);
    named.setDateOrder(GregorianDate::DayMonthYear);
    named.setFirstSeparator(u" ");
    named.setSecondSeparator(u" ");
    named.setDayOfWeekType(GregorianDate::LongDayOfWeek);
    named.setDayOfWeekSeparator(u", ");
    // The default format is digits alone, 00-02-29 for the same day, so names and plain digits are
    // both checked on each date.
    const GregorianDate plain;
    for (const int16_t leapYear : {1600, 2000}) {
        for (int32_t dayNumber = DateToDayNumber(static_cast<int16_t>(leapYear - 1), 1, 1);
             dayNumber <= DateToDayNumber(static_cast<int16_t>(leapYear + 1), 12, 31); ++dayNumber) {
            // Both list entries need the same pointer type for the loop to accept the list;
            // as_const gives the changeable format the const type of the other.
            for (const GregorianDate* f : {&std::as_const(named), &plain}) {
                std::u16string text;
                ASSERT_EQ(FormatDateText(static_cast<uint32_t>(dayNumber), *f, EnglishUser, text), 0u);
                ASSERT_EQ(utf8(text), utf8(civilDateText(dayNumber, *f, English))) << dayNumber;
            }
        }
    }
}

} // namespace
