// Dates, times and date-times as field texts: the table of the formats'
// options, the calendars the system writes, and the options outside
// their tables.
#include "formatting/dates/DateText.h"

#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/calendar/DayNumbers.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/mfc/CString.h"
#include "tests/formatting/EveryCalendarOffered.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;

constexpr LCID English = 1033;
constexpr LCID German = 1031;
// The tests expect no month or day names under this id, so a date that has to show one ends in
// DatePartNotMade.
constexpr LCID UnknownLocale = 0x7F7F;

// The formatter takes a date as an unsigned word holding the day number, while the foundation
// counts in signed numbers, hence the cast.
uint32_t day(int16_t year, uint16_t month, uint16_t dayOfMonth)
{
    return static_cast<uint32_t>(DateToDayNumber(year, month, dayOfMonth));
}

// Seconds since midnight, the unit of a time word: 13:05:09 is 46800 + 300 + 9 = 47109. Nothing is
// range-checked, which lets a case below ask for hour 24 as 86400.
uint32_t seconds(uint32_t hours, uint32_t minutes, uint32_t secondsOfMinute)
{
    return hours * 3600 + minutes * 60 + secondsOfMinute;
}

// Accepts calendar 1 and refuses the rest, so a format that asks for another calendar has to fall
// back.
bool offersGregorianOnly(DWORD calendar)
{
    return calendar == 1;
}

// Narrow UTF-8 text can be compared with the plain string literals of the tables and is readable
// in a failure message.
std::string utf8(const std::u16string& text)
{
    return CString(text).ToUtf8();
}

// An English user to whom each calendar is offered, so in the tests that use it the calendar type
// of the format alone decides which calendar is written.
const DateTextSystem EnglishUser{English, &offersEveryCalendar};

// Each row changes a new default format through its set function and names the exact text
// expected. Options a row leaves alone keep their defaults, so the defaults are part of what each
// row checks.
TEST(DateTextTest, TheDateOptions)
{
    const uint32_t march1 = day(1999, 3, 1);
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; whatever varies
        // besides the format, such as the date, needs a field of its own.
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
             // Enclosure 1 is a pair of round brackets. They hug the name, and the day-of-week
             // separator comes after the closing one. Day and month keep their default leading
             // zeros, which gives 01/03.
             f.setDayOfWeekEnclosure(1);
             f.setDayOfWeekSeparator(u" ");
         },
         march1, "(Monday) 01/03/1999"},
        {"no month: the first separator stands, the second does not",
         [](Date& f) {
             // With the middle part gone, the first separator joins the year and the day: 1999, a
             // hyphen, 01. The second has nothing left to separate.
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
             // The year would be last in this order, so dropping it also drops the second
             // separator, which the row leaves at its default: 3, a slash, 1.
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
             // Prefix and suffix wrap the date alone. The day of week stands outside them, joined
             // by its own separator, so the closing > comes before the space and the bracketed
             // name.
             f.setDayOfWeekType(Date::ShortDayOfWeek);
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
        {"Japanese short era: its first character and the year",
         [](Date& f) {
             // 1999 is year 11 of the era that began in 1989 (1999 - 1988). The era stands before
             // the year with a space between them, and the short type cuts 平成 to 平.
             f.setCalendarType(3);
             f.setEraType(Date::ShortEra);
         },
         march1, "平 11-03-01"},
        {"Japanese long era and long year",
         [](Date& f) {
             // The long year type does not widen an era year: 11 stays two digits, as with the
             // short type.
             f.setCalendarType(3);
             f.setEraType(Date::LongEra);
             f.setYearType(Date::LongYear);
         },
         march1, "平成 11-03-01"},
        {"Japanese long month by the system",
         [](Date& f) {
             // The long month is written as the number with 月, and the weekday is Japanese too
             // although the user is English. No day-of-week separator is set, so the weekday runs
             // straight into the era.
             f.setCalendarType(3);
             f.setEraType(Date::LongEra);
             f.setMonthType(Date::LongMonth);
             f.setDayOfWeekType(Date::LongDayOfWeek);
         },
         march1, "月曜日平成 11-3月-01"},
        {"Taiwanese short era keeps its whole name",
         [](Date& f) {
             // 1999 - 1911 = 88. Unlike calendar 3, the short era is not cut to one character
             // here.
             f.setCalendarType(4);
             f.setEraType(Date::ShortEra);
         },
         march1, "民國 88-03-01"},
        {"Thai long year", [](Date& f) {
             // The year is 1999 + 543 = 2542; month and day stay Gregorian.
             f.setCalendarType(7);
             f.setYearType(Date::LongYear);
         },
         march1, "2542-03-01"},
        {"Korean Tangun year, Gregorian month and day", [](Date& f) {
             // The year is 1999 + 2333 = 4332.
             f.setCalendarType(5);
             f.setYearType(Date::LongYear);
         },
         march1, "4332-03-01"},
        {"Hebrew year, month and day", [](Date& f) {
             // All three parts are converted here, not just the year: 1 March 1999 is 13 Adar
             // 5759, and Adar is the sixth month counted from Tishri in a year that is not a leap
             // year.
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
             // The month name follows the calendar's language, not the English user's.
             f.setCalendarType(9);
             f.setMonthType(Date::LongMonth);
         },
         march1, "99-mars-01"},
        {"a calendar beyond the list is the user's", [](Date& f) {
             f.setCalendarType(13);
             f.setMonthType(Date::ShortMonth);
         },
         march1, "99-Mar-01"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Date format;
        each.set(format);
        // The text starts out filled to show that the call replaces it rather than appending. The
        // null date row depends on this: its result must be empty, without even the prefix.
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
    // Calendar 3 is refused by the check, so the date is written as in calendar 1: no era, the
    // Gregorian year, and the month name in the user's German.
    format.setCalendarType(3);
    format.setEraType(Date::LongEra);
    EXPECT_EQ(FormatDateText(day(1999, 3, 1), format, DateTextSystem{German, &offersGregorianOnly}, text), 0u);
    EXPECT_EQ(utf8(text), "99-März-01");
    // Without a check function calendar 3 counts as not offered, and the text is the same as after
    // a refusal.
    EXPECT_EQ(FormatDateText(day(1999, 3, 1), format, DateTextSystem{German, nullptr}, text), 0u);
    EXPECT_EQ(utf8(text), "99-März-01");
}

// An option outside its table and a name that cannot be found end in the same status; no row falls
// back to a default or leaves the part out.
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
             f.setDayOfWeekType(Date::ShortDayOfWeek);
             f.setDayOfWeekEnclosure(5);
         }, English},
        {"era type 3 in an era calendar", [](Date& f) {
             // The era type is read only in a calendar with eras, so the row has to choose one
             // before the value 3 can fail.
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

// On the 12-hour clock 13:05:09 shows 13 - 12 = 1 as its hour, while hours 0 and 12 both show 12
// and differ in the marker. Hour 24 is its own case: it shows 00 with the morning marker.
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
             // A marker in front follows the same morning rule but gets no space: 午前 touches the
             // 09.
             f.setAmPmType(Time::AmPmBefore);
             f.setAmString(u"午前");
         },
         seconds(9, 5, 0), "午前09:05:00"},
        {"no minutes: hour and second with one separator", [](Time& f) { f.setMinuteType(Time::NoPart); },
         seconds(13, 5, 9), "01:09 PM"},
        {"no hour", [](Time& f) { f.setHourType(Time::NoPart); }, seconds(13, 5, 9), "05:09 PM"},
        {"no seconds, other separators",
         [](Time& f) {
             f.setSecondType(Time::NoPart);
             f.setHourMinuteSeparator(u"h");
         },
         seconds(13, 5, 9), "01h05 PM"},
        {"nothing but the marker",
         [](Time& f) {
             // The space in front of the marker stays even when no part of the time precedes it.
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
        // A time text is returned directly, without a status; the null time shows as an empty
        // text.
        EXPECT_EQ(utf8(FormatTimeText(each.time, format)), each.text);
    }
}

// Order 0 is date then time, 1 time then date, 2 the date, 3 the time. Order 4 gives an empty text
// with status 0, not an error. The separator appears only when both halves have text, so a null
// half takes it along.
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
        dateTime.setDateTimeOrder(each.order);
        dateTime.setDateTimeSeparator(each.separator);
        std::u16string text;
        EXPECT_EQ(FormatDateTimeText(each.date, each.time, date, time, dateTime, EnglishUser, text), 0u);
        EXPECT_EQ(utf8(text), each.text);
    }
    // A date format that cannot succeed shows whether the date is formatted at all: the time-only
    // order never meets the bad day type and returns 0, while the default order reports it.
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
        // The foundation counts Sunday as 1 and Monday as 2, so the seven days from Monday 1 March
        // must come out as 1 to 7, equal to the day of the month.
        const int32_t foundation = DayOfWeek(DateToDayNumber(1999, 3, d));
        EXPECT_EQ(MondayFirstWeekday(foundation), d) << d;
    }
    EXPECT_EQ(MondayFirstWeekday(1), 7);
    EXPECT_EQ(MondayFirstWeekday(2), 1);
    // Values on either side of 1 to 7 are no weekday and give 0.
    EXPECT_EQ(MondayFirstWeekday(0), 0);
    EXPECT_EQ(MondayFirstWeekday(8), 0);
}

} // namespace
