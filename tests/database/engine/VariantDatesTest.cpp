// OLE dates to and from day numbers and seconds: the edges of the day and
// of no date, dates before 30 December 1899, the year shift read from the
// registry (both ways by the same days, so dates come back unchanged), the
// text of a date, and 10,000 dates against Python's datetime.
#include "database/engine/VariantDates.h"

#include "foundation/calendar/DayNumbers.h"
#include "platform/com/OleDates.h"
#include "platform/registry/Registry.h"
#include "tests/support/DateDayNumbers.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// One row of the generated table: the OLE date to convert, followed by the calendar date and time
// Python gives for it.
struct PythonOleDate {
    double days;
    int year;
    int month;
    int day;
    // Counted from midnight of that day, not a fraction of a second.
    int64_t microseconds;
};

const PythonOleDate PythonOleDates[] = {
#include "tests/database/engine/VariantDatesPythonTable.inc"
};

// Days from 1 January 1970 of a proleptic Gregorian date, by the
// era-based count of H. Hinnant's civil calendar algorithms: a count of
// its own, independent of the engine's day numbers.
int64_t civilDaysOfDate(int64_t year, int64_t month, int64_t day)
{
    // January and February are counted to the year before, so that years start in March and a leap
    // day falls at their end.
    year -= month <= 2 ? 1 : 0;
    // Division rounds toward zero in C++, so negative years are first moved down by 399 to get the
    // era below: year -1 gives -400 / 400 = -1, not 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 moves the origin to 1970. For 1 January 1970
    // the year is 1969, the era 4, the year of the era 369 and the day of the year 306; that makes
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void writeYearShift(HKEY root, const char16_t* text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, u"Software\\Orvanta\\10.5\\Lumora Reports\\Database", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The size is in bytes and includes the terminating zero, as a REG_SZ value needs: "-3" takes
    // (2 + 1) * 2 = 6 bytes.
    const auto bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t));
    EXPECT_EQ(RegSetValueExW(key, u"NumberOfYearToShift", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

// Gives each test an empty registry and no remembered year shift. The shift is read once and then
// kept, so swapping the registry alone would not change it.
class VariantDatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_registry = std::make_unique<ScratchRegistry>();
        ForgetYearShift();
    }
    void TearDown() override
    {
        // A shift read from this test's registry must not stay behind for tests that run later.
        ForgetYearShift();
        m_registry.reset();
    }
    // The shift the next conversions use.
    static void shiftBy(const char16_t* years)
    {
        writeYearShift(HKEY_CURRENT_USER, years);
        // Without this the conversions would go on using the shift they read before the write.
        ForgetYearShift();
    }

    std::unique_ptr<ScratchRegistry> m_registry;
};

TEST_F(VariantDatesTest, AnOleDateGivesItsDayAndSeconds)
{
    struct Case {
        const char* what;
        DATE date;
        int32_t day;
        int32_t seconds;
        int32_t milliseconds;
    };
    // The whole part counts days from 30 December 1899, and the fraction counts time forward from
    // midnight whatever the sign: -1.25 is one day earlier at 0.25 * 86400 = 21600 seconds. Times
    // are rounded to milliseconds before the day is settled: 0.99999999537 is about 86399.9996
    // seconds, which rounds to a full day, while 0.999999993 is about 86399.9994 and stays at
    // 86399.999.
    const Case cases[] = {
        {"the zero date", 0.0, 2415018, 0, 0},
        {"noon a day later", 1.5, 2415019, 43200, 0},
        {"six in the morning, a day before", -1.25, dayNumberOf(1899, 12, 29), 21600, 0},
        {"before 1899 the time still counts forward", -0.75, 2415018, 64800, 0},
        {"no date", -656600.0, -1, 0, 0},
        {"no date at noon", -656600.5, -1, 43200, 0},
        {"just above no date is no date", -656600.999, -1, 86313, 600},
        {"just below no date is a date", -656601.0, dayNumberOf(102, 4, 14), 0, 0},
        {"23:59:59.9996 rolls into the next day", 0.99999999537, 2415019, 0, 0},
        {"23:59:59.9994 does not", 0.999999993, 2415018, 86399, 999},
        {"a quarter of a second", 0.5 + 0.25 / 86400, 2415018, 43200, 250},
        {"1 January 2000", 36526.0, dayNumberOf(2000, 1, 1), 0, 0},
        {"before the Gregorian reform the calendar day is kept", -116876.0, dayNumberOf(1580, 1, 1), 0, 0},
        {"beyond the year 9999 still a day", 2958466.5, 2958466 + 2415018, 43200, 0},
        {"beyond the day numbers", 3e9, -1, 0, 0},
        {"before the year 100", -657500.0, -1, 0, 0},
    };
    for (const Case& test : cases) {
        DateTimePair dayTime;
        // Starts at a value no case expects, so that an output left unwritten shows up.
        int32_t milliseconds = -1;
        VariantDateToDayTime(test.date, dayTime, milliseconds);
        EXPECT_EQ(dayTime.date, test.day) << test.what;
        EXPECT_EQ(dayTime.time, test.seconds) << test.what;
        EXPECT_EQ(milliseconds, test.milliseconds) << test.what;
        // The shorter functions must agree with the full conversion, including the roll into the
        // next day.
        EXPECT_EQ(VariantDateToDayNumber(test.date), test.day) << test.what;
        EXPECT_EQ(VariantDateToSeconds(test.date), test.seconds) << test.what;
        DateTimePair withoutMilliseconds;
        VariantDateToDaySeconds(test.date, withoutMilliseconds);
        EXPECT_EQ(withoutMilliseconds.date, test.day) << test.what;
    }
    // These differ from a number that is merely out of range: 3e9 has no day but still a time of
    // 0, whereas here the time is -1 as well.
    for (const double notADate :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        DateTimePair dayTime;
        int32_t milliseconds = 0;
        VariantDateToDayTime(notADate, dayTime, milliseconds);
        EXPECT_EQ(dayTime.date, -1) << notADate;
        EXPECT_EQ(dayTime.time, -1) << notADate << " is neither a date nor a time";
        EXPECT_EQ(milliseconds, 0) << notADate;
    }
}

TEST_F(VariantDatesTest, ADayNumberAndATimeGiveTheirOleDate)
{
    EXPECT_EQ(DayNumberToVariantDate(2415018), 0.0);
    EXPECT_EQ(DayNumberToVariantDate(2415019), 1.0);
    EXPECT_EQ(DayNumberToVariantDate(dayNumberOf(1899, 12, 29)), -1.0);
    EXPECT_EQ(DayNumberToVariantDate(-1), NoVariantDate);
    EXPECT_EQ(DayNumberToVariantDate(-5), NoVariantDate);
    // A real day before the OLE range gives the zero date, not NoVariantDate, which is kept for
    // negative day numbers.
    EXPECT_EQ(DayNumberToVariantDate(dayNumberOf(50, 1, 1)), 0.0) << "OLE dates start in the year 100";
    // 1 January 1580 of the Julian calendar is the OLE date of 1 January
    // 1580 of the proleptic Gregorian one.
    SYSTEMTIME newYear;
    newYear.wYear = 1580;
    newYear.wMonth = 1;
    newYear.wDay = 1;
    DATE expected = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&newYear, &expected));
    EXPECT_EQ(DayNumberToVariantDate(dayNumberOf(1580, 1, 1)), expected);

    EXPECT_EQ(DayTimeToVariantDate(2415019, 43200), 1.5);
    // For a negative day the fraction is taken away rather than added: -1 - 0.25. The sum -0.75
    // would mean 18:00 on the day after.
    EXPECT_EQ(DayTimeToVariantDate(dayNumberOf(1899, 12, 29), 21600), -1.25);
    EXPECT_EQ(DayTimeToVariantDate(2415019, -1), 1.0) << "no time is midnight";
    // A time without a day hangs on the no-date value, again with the fraction taken away: -656600
    // - 0.5.
    const DATE timeAlone = DayTimeToVariantDate(-1, 43200);
    EXPECT_EQ(timeAlone, -656600.5);
    DateTimePair back;
    VariantDateToDaySeconds(timeAlone, back);
    EXPECT_EQ(back.date, -1);
    EXPECT_EQ(back.time, 43200) << "a time without a day comes back as the same seconds";
}

TEST_F(VariantDatesTest, DaysAndTimesComeBackAsTheyWent)
{
    // The days lie on both sides of the 1582 calendar change and of the OLE zero date, and include
    // leap days and the end of 9999, which a shift of 4 years pushes beyond that year and must
    // bring back.
    const int32_t days[] = {dayNumberOf(1000, 3, 1), dayNumberOf(1200, 2, 29), dayNumberOf(1582, 10, 4),
        dayNumberOf(1582, 10, 15), dayNumberOf(1899, 12, 29), 2415018, 2415019, dayNumberOf(2024, 2, 29),
        dayNumberOf(9999, 12, 31)};
    for (const char16_t* years : {u"0", u"1", u"-3", u"4"}) {
        shiftBy(years);
        const int32_t shift = GetYearShift();
        for (const int32_t day : days) {
            // Most of these seconds have no exact binary fraction of a day, so equality with 0
            // milliseconds holds only because the conversion rounds.
            for (const int32_t seconds : {0, 1, 21600, 86399}) {
                DateTimePair back;
                int32_t milliseconds = -1;
                VariantDateToDayTime(DayTimeToVariantDate(day, seconds), back, milliseconds);
                EXPECT_EQ(back.date, day) << "shift " << shift << ", day " << day;
                EXPECT_EQ(back.time, seconds) << "shift " << shift << ", day " << day;
                EXPECT_EQ(milliseconds, 0);
            }
        }
    }
}

TEST_F(VariantDatesTest, TheYearShiftMovesADateByTheSameDaysBothWays)
{
    const int32_t day = dayNumberOf(2004, 6, 15);
    // Taken before any shift is written, as the reference for every case below.
    const DATE unshifted = DayNumberToVariantDate(day);
    const int32_t unshiftedBack = VariantDateToDayNumber(unshifted);
    ASSERT_EQ(unshiftedBack, day);
    struct Case {
        const char16_t* text;
        int32_t years;
        int32_t days;
    };
    // The number at the start of the text counts, after blanks and a sign; text without one gives
    // 0, and 99999 is ignored rather than cut to a limit. The days are whole years of 365 plus a
    // leap day within four: 4 * 365 + 1 = 1461, but 3 * 365 = 1095.
    const Case cases[] = {
        {u"4", 4, 1461},
        {u"1", 1, 365},
        {u"-1", -1, -365},
        {u" 2 years", 2, 730},
        {u"+3", 3, 1095},
        {u"none", 0, 0},
        {u"", 0, 0},
        {u"99999", 0, 0},
    };
    for (const Case& test : cases) {
        shiftBy(test.text);
        EXPECT_EQ(GetYearShift(), test.years) << "\"" << test.years << "\"";
        EXPECT_EQ(YearShiftDays(), test.days) << test.years;
        // Going out adds the days and coming back subtracts the same number, so the two cancel:
        // with 4 years the date moves 1461 days later on the way out and 1461 days earlier on the
        // way back.
        EXPECT_EQ(DayNumberToVariantDate(day) - unshifted, test.days) << "out by " << test.years << " years";
        EXPECT_EQ(VariantDateToDayNumber(unshifted), day - test.days) << "back by " << test.years << " years";
    }
}

TEST_F(VariantDatesTest, TheUsersShiftComesBeforeTheMachinesAndIsReadOnce)
{
    // This read also fixes the answer: finding no value is remembered like a value, so the 2
    // written next stays unseen until ForgetYearShift.
    EXPECT_EQ(GetYearShift(), 0) << "an empty registry shifts nothing";
    writeYearShift(HKEY_LOCAL_MACHINE, u"2");
    EXPECT_EQ(GetYearShift(), 0) << "the value is read once";
    ForgetYearShift();
    EXPECT_EQ(GetYearShift(), 2);
    writeYearShift(HKEY_CURRENT_USER, u"3");
    ForgetYearShift();
    EXPECT_EQ(GetYearShift(), 3);
}

TEST_F(VariantDatesTest, ADateIsWrittenWithItsHundredths)
{
    EXPECT_EQ(FormatVariantDate(1.5), CString(u"1899/12/31 12:00:00.00"));
    // 3723 seconds are 01:02:03. The hundredths are cut, not rounded: .257 is written as .25.
    EXPECT_EQ(FormatVariantDate(36526.0 + (3723.0 + 0.257) / 86400), CString(u"2000/01/01 01:02:03.25"));
    EXPECT_EQ(FormatVariantDate(-1.25), CString(u"1899/12/29 06:00:00.00"));
    EXPECT_EQ(FormatVariantDate(0.99999999537), CString(u"1899/12/31 00:00:00.00"));
}

TEST_F(VariantDatesTest, TenThousandDatesAgreeWithPythonsDatetime)
{
    // Guards against a truncated table, which would otherwise let the test pass on fewer dates.
    ASSERT_EQ(std::size(PythonOleDates), 10000u);
    const int64_t microsecondsPerDay = int64_t{86400} * 1000000;
    // Counts all mismatches, though only the first ten are printed in detail, so a general fault
    // does not flood the log.
    int disagreements = 0;
    for (const PythonOleDate& expected : PythonOleDates) {
        DateTimePair dayTime;
        int32_t milliseconds = 0;
        VariantDateToDayTime(expected.days, dayTime, milliseconds);
        int16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        DayNumberToDate(dayTime.date, year, month, day);
        // Both sides become one count of microseconds through the same calendar function, so a
        // roll over midnight is no mismatch by itself: 23:59:59.999600 in Python and 00:00:00.000
        // of the next day here are 400 apart, within the 500 that rounding to milliseconds can
        // cause.
        const int64_t ours = civilDaysOfDate(year, month, day) * microsecondsPerDay + dayTime.time * int64_t{1000000}
            + milliseconds * int64_t{1000};
        const int64_t python = civilDaysOfDate(expected.year, expected.month, expected.day) * microsecondsPerDay
            + expected.microseconds;
        // Python keeps microseconds, the engine milliseconds.
        if (std::llabs(ours - python) > 500 && ++disagreements <= 10)
            ADD_FAILURE() << std::hexfloat << expected.days << std::defaultfloat << ": " << year << "-" << month
                          << "-" << day << " " << dayTime.time << "s " << milliseconds << "ms, Python "
                          << expected.year << "-" << expected.month << "-" << expected.day << " "
                          << expected.microseconds << "us";
    }
    EXPECT_EQ(disagreements, 0);
}

} // namespace
