/*
 * Works out named ranges such as month to date from today's day number. Each range function gets
 * its two ends either by moving a number of days from today or from a Sunday, or by taking today's
 * date apart and building new dates, and hands them to setRange. DateRangeTable ties the names to
 * the functions, and FindDateRange turns a name into an index of that table. Both ends belong to
 * the range, and nothing here reads the clock: the caller supplies today.
 */
#include "foundation/calendar/DateRanges.h"

#include "foundation/calendar/DayNumbers.h"

namespace {

int32_t daysFrom(int32_t dayNumber, int64_t days)
{
    // `days` is 64 bits wide, so the sum is too, and a result beyond the 32-bit range stops at its
    // end.
    return ClampToDayNumber(dayNumber + days);
}

// The last Sunday on or before the day.
int32_t sundayOf(int32_t today)
{
    // DayOfWeek counts Sunday as 1, so a Wednesday (4) goes back three days and a Sunday stays
    // where it is.
    return daysFrom(today, -(DayOfWeek(today) - 1));
}

// The upper end of the open-ended ranges; their lower end is day 0, the number that
// DateToDayNumber gives for 1 January of the year -4713.
int32_t lastDayOfAllDates()
{
    return DateToDayNumber(9999, 12, 31);
}

// The year before; there is no year 0, so 1 AD is preceded by 1 BC.
int16_t previousYear(int16_t year)
{
    return static_cast<int16_t>(year == 1 ? -1 : year - 1);
}

// Today's month and day a year earlier, 29 February becoming 28.
int32_t sameDayLastYear(const DateParts& today)
{
    // The year before a leap year has no 29 February, and DateToDayNumber would answer -1 for it.
    // From 29 February 2024 the result is 28 February 2023.
    uint16_t day = today.month == 2 && today.day == 29 ? 28 : today.day;
    return DateToDayNumber(previousYear(today.year), today.month, day);
}

// The constant true lets the range functions end in one return statement while keeping the
// signature that the table needs.
bool setRange(int32_t first, int32_t last, int32_t& firstDay, int32_t& lastDay)
{
    firstDay = first;
    lastDay = last;
    return true;
}

bool relativeRange(int32_t today, int64_t fromDays, int64_t toDays, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(daysFrom(today, fromDays), daysFrom(today, toDays), firstDay, lastDay);
}

// Months from..to of today's year; the last day is the day before the first
// of the month that follows, and for a range ending with December that is
// 31 December.
bool monthsOfThisYear(int32_t today, uint16_t fromMonth, uint16_t toMonth, int32_t& firstDay, int32_t& lastDay)
{
    int16_t year = DatePartsOf(today).year;
    // December needs its own case because month 13 has no days, and DateToDayNumber would return
    // -1 for it. For the other months the day before the next first spares a look at month
    // lengths: months 1 to 3 end on the day before 1 April.
    int32_t last = toMonth == 12 ? DateToDayNumber(year, 12, 31)
                                 : DateToDayNumber(year, static_cast<uint16_t>(toMonth + 1), 1) - 1;
    return setRange(DateToDayNumber(year, fromMonth, 1), last, firstDay, lastDay);
}

bool weekToDateFromSun(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(sundayOf(today), today, firstDay, lastDay);
}

bool monthToDate(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    DateParts parts = DatePartsOf(today);
    return setRange(DateToDayNumber(parts.year, parts.month, 1), today, firstDay, lastDay);
}

bool yearToDate(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(DateToDayNumber(DatePartsOf(today).year, 1, 1), today, firstDay, lastDay);
}

bool last7Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    // Today is one of the seven days, hence -6.
    return relativeRange(today, -6, 0, firstDay, lastDay);
}

bool last4WeeksToSun(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    // Exactly 28 days, from a Monday to the latest Sunday. When today is a Sunday the range ends
    // today; otherwise the days since that Sunday are left out.
    return relativeRange(sundayOf(today), -27, 0, firstDay, lastDay);
}

bool lastFullWeek(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    // The Sunday to Saturday before the current week; on a Sunday that is the week that ended
    // yesterday.
    return relativeRange(sundayOf(today), -7, -1, firstDay, lastDay);
}

bool lastFullMonth(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    DateParts parts = DatePartsOf(today);
    int32_t firstOfThisMonth = DateToDayNumber(parts.year, parts.month, 1);
    // January has to step back into December of the year before: in January 2024 the range is 1 to
    // 31 December 2023. The end is found from the first of this month, so a February needs no leap
    // year test here.
    int16_t year = parts.month == 1 ? previousYear(parts.year) : parts.year;
    auto month = static_cast<uint16_t>(parts.month == 1 ? 12 : parts.month - 1);
    return setRange(DateToDayNumber(year, month, 1), daysFrom(firstOfThisMonth, -1), firstDay, lastDay);
}

bool allDatesToToday(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(0, today, firstDay, lastDay);
}

bool allDatesToYesterday(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(0, daysFrom(today, -1), firstDay, lastDay);
}

bool allDatesFromToday(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(today, lastDayOfAllDates(), firstDay, lastDay);
}

bool allDatesFromTomorrow(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(daysFrom(today, 1), lastDayOfAllDates(), firstDay, lastDay);
}

// Together with the next three functions this splits the past without gap or overlap: 0 to 30, 31
// to 60, 61 to 90 and from 91 days ago back to day 0. Changing one limit means changing its
// neighbour.
bool aged0To30Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return relativeRange(today, -30, 0, firstDay, lastDay);
}

bool aged31To60Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return relativeRange(today, -60, -31, firstDay, lastDay);
}

bool aged61To90Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return relativeRange(today, -90, -61, firstDay, lastDay);
}

bool over90Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return setRange(0, daysFrom(today, -91), firstDay, lastDay);
}

// Counts today as well, so it spans 31 days, and today is also in Aged0To30Days. The three ranges
// after it continue at 31, 61 and 91 days ahead, up to 365.
bool next30Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return relativeRange(today, 0, 30, firstDay, lastDay);
}

bool next31To60Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return relativeRange(today, 31, 60, firstDay, lastDay);
}

bool next61To90Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return relativeRange(today, 61, 90, firstDay, lastDay);
}

bool next91To365Days(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return relativeRange(today, 91, 365, firstDay, lastDay);
}

bool calendar1stQtr(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return monthsOfThisYear(today, 1, 3, firstDay, lastDay);
}

bool calendar2ndQtr(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return monthsOfThisYear(today, 4, 6, firstDay, lastDay);
}

bool calendar3rdQtr(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return monthsOfThisYear(today, 7, 9, firstDay, lastDay);
}

bool calendar4thQtr(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return monthsOfThisYear(today, 10, 12, firstDay, lastDay);
}

bool calendar1stHalf(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return monthsOfThisYear(today, 1, 6, firstDay, lastDay);
}

bool calendar2ndHalf(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    return monthsOfThisYear(today, 7, 12, firstDay, lastDay);
}

bool lastYearMTD(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    DateParts parts = DatePartsOf(today);
    // Both ends lie in last year's copy of the current month: on 15 March 2024 the range is 1 to
    // 15 March 2023.
    return setRange(DateToDayNumber(previousYear(parts.year), parts.month, 1), sameDayLastYear(parts), firstDay,
                    lastDay);
}

bool lastYearYTD(int32_t today, int32_t& firstDay, int32_t& lastDay)
{
    DateParts parts = DatePartsOf(today);
    return setRange(DateToDayNumber(previousYear(parts.year), 1, 1), sameDayLastYear(parts), firstDay, lastDay);
}

bool sameLetters(std::u16string_view a, std::u16string_view b)
{
    // Equal lengths are also what keeps b[i] within bounds in the loop below.
    if (a.size() != b.size())
        return false;
    // Only A to Z are folded; any other character has to match exactly, whatever the locale.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

// The position of an entry is the index that FindDateRange returns, so reordering changes what a
// kept index means. DateRangeCount must grow with the table: with too few entries the rest would
// have null names, which the search cannot read.
const DateRangeEntry DateRangeTable[DateRangeCount] = {
    {u"WeekToDateFromSun", weekToDateFromSun},
    {u"MonthToDate", monthToDate},
    {u"YearToDate", yearToDate},
    {u"Last7Days", last7Days},
    {u"Last4WeeksToSun", last4WeeksToSun},
    {u"LastFullWeek", lastFullWeek},
    {u"LastFullMonth", lastFullMonth},
    {u"AllDatesToToday", allDatesToToday},
    {u"AllDatesToYesterday", allDatesToYesterday},
    {u"AllDatesFromToday", allDatesFromToday},
    {u"AllDatesFromTomorrow", allDatesFromTomorrow},
    {u"Aged0To30Days", aged0To30Days},
    {u"Aged31To60Days", aged31To60Days},
    {u"Aged61To90Days", aged61To90Days},
    {u"Over90Days", over90Days},
    {u"Next30Days", next30Days},
    {u"Next31To60Days", next31To60Days},
    {u"Next61To90Days", next61To90Days},
    {u"Next91To365Days", next91To365Days},
    {u"Calendar1stQtr", calendar1stQtr},
    {u"Calendar2ndQtr", calendar2ndQtr},
    {u"Calendar3rdQtr", calendar3rdQtr},
    {u"Calendar4thQtr", calendar4thQtr},
    {u"Calendar1stHalf", calendar1stHalf},
    {u"Calendar2ndHalf", calendar2ndHalf},
    {u"LastYearMTD", lastYearMTD},
    {u"LastYearYTD", lastYearYTD},
};

int32_t FindDateRange(std::u16string_view name)
{
    for (int32_t i = 0; i < DateRangeCount; ++i) {
        // The whole name must match, so an empty name or a mere beginning of one finds nothing.
        if (sameLetters(name, DateRangeTable[i].name))
            return i;
    }
    return -1;
}
