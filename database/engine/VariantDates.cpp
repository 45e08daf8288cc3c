#include "database/engine/VariantDates.h"

#include "database/engine/DBRegistryText.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/com/OleDates.h"

#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

namespace {

constexpr int32_t VariantDateSecondsPerDay = 86400;
// The registry text holds at most 200 bytes.
constexpr int YearShiftTextLength = 99;
// Every OLE date above this and up to NoVariantDate is no date.
constexpr DATE NoVariantDateFloor = -656601.0;

struct YearShiftSetting {
    std::mutex lock;
    // Set, after `years`, once the setting is read: every date read asks
    // for the shift, so a read setting is answered without the lock.
    std::atomic<bool> read{false};
    std::atomic<int32_t> years{0};
};

YearShiftSetting& yearShiftSetting()
{
    static YearShiftSetting setting;
    return setting;
}

// The decimal integer at the start of `text` (blanks, a sign, digits), as
// the C library's atoi reads it; 0 without digits or beyond MaxYearShift.
int32_t yearShiftOfText(const CString& text)
{
    int index = 0;
    const int length = text.GetLength();
    while (index < length && (text[index] == u' ' || text[index] == u'\t'))
        ++index;
    bool negative = false;
    if (index < length && (text[index] == u'-' || text[index] == u'+'))
        negative = text[index++] == u'-';
    int64_t value = 0;
    for (; index < length && text[index] >= u'0' && text[index] <= u'9'; ++index) {
        value = value * 10 + (text[index] - u'0');
        if (value > MaxYearShift)
            return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

bool isNoVariantDate(DATE date)
{
    return date > NoVariantDateFloor && date <= NoVariantDate;
}

// A day number of the engine's calendar within 0 to the 32-bit end, -1
// outside.
int32_t variantDayOrNone(int64_t day)
{
    return day < 0 || day > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(day);
}

// The day number of the whole-day part of an OLE date, before the shift.
int32_t calendarDayOfVariantDate(DATE date)
{
    const DATE whole = std::trunc(date);
    if (whole >= 0) {
        // Dates past the year 9999 are still days: a date moved on by the
        // year shift comes back through them.
        if (whole > static_cast<DATE>(std::numeric_limits<int32_t>::max() - VariantDateDayZero))
            return -1;
        return static_cast<int32_t>(whole) + VariantDateDayZero;
    }
    // Before 30 December 1899 the calendar date is kept: the OLE day is a
    // proleptic Gregorian date, the day number reads it in the engine's
    // calendar. Midnight of the day is converted, so that no rounding of
    // the time moves the date.
    SYSTEMTIME parts;
    if (!VariantTimeToSystemTime(whole, &parts))
        return -1;
    return DateToDayNumber(static_cast<int16_t>(parts.wYear), parts.wMonth, parts.wDay);
}

} // namespace

int32_t GetYearShift()
{
    YearShiftSetting& setting = yearShiftSetting();
    if (setting.read.load(std::memory_order_acquire))
        return setting.years.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(setting.lock);
    if (!setting.read.load(std::memory_order_relaxed)) {
        CString text;
        setting.years.store(ReadRegistryString(DBProductKey, u"Database", u"NumberOfYearToShift", text,
                                YearShiftTextLength)
                ? yearShiftOfText(text)
                : 0,
            std::memory_order_relaxed);
        // Marked as read whether or not the value is there.
        setting.read.store(true, std::memory_order_release);
    }
    return setting.years.load(std::memory_order_relaxed);
}

void ForgetYearShift()
{
    YearShiftSetting& setting = yearShiftSetting();
    std::lock_guard<std::mutex> guard(setting.lock);
    setting.read.store(false, std::memory_order_release);
    setting.years.store(0, std::memory_order_relaxed);
}

int32_t YearShiftDays()
{
    // Whole days both ways: a quarter day per year would otherwise be cut
    // one way on the way out and the other on the way back.
    return static_cast<int32_t>(std::trunc(GetYearShift() * 365.25));
}

void VariantDateToDayTime(DATE date, DateTimePair& dayTime, int32_t& milliseconds)
{
    dayTime = DateTimePair{};
    milliseconds = 0;
    // Neither a NaN nor an infinity is a day or a time (an infinity's
    // fraction of a day would be a NaN).
    if (!std::isfinite(date))
        return;
    int32_t day = -1;
    if (!isNoVariantDate(date)) {
        day = calendarDayOfVariantDate(date);
        if (day != -1)
            day = variantDayOrNone(static_cast<int64_t>(day) - YearShiftDays());
    }
    const double fraction = std::fabs(date - std::trunc(date));
    // The nudge of one unit in the last place keeps a time such as 0.25 of
    // a day from falling a hair short of its second.
    const double seconds = (fraction + std::ldexp(1.0, -53)) * VariantDateSecondsPerDay;
    auto whole = static_cast<int32_t>(seconds);
    auto thousandths = static_cast<int32_t>(std::floor((seconds - whole) * 1000.0 + 0.5));
    if (thousandths >= 1000) {
        thousandths %= 1000;
        ++whole;
        if (whole >= VariantDateSecondsPerDay) {
            whole %= VariantDateSecondsPerDay;
            if (day != -1)
                day = variantDayOrNone(static_cast<int64_t>(day) + 1);
        }
    }
    dayTime.date = day;
    dayTime.time = whole;
    milliseconds = thousandths;
}

void VariantDateToDaySeconds(DATE date, DateTimePair& dayTime)
{
    int32_t milliseconds = 0;
    VariantDateToDayTime(date, dayTime, milliseconds);
}

int32_t VariantDateToDayNumber(DATE date)
{
    DateTimePair dayTime;
    VariantDateToDaySeconds(date, dayTime);
    return dayTime.date;
}

int32_t VariantDateToSeconds(DATE date)
{
    DateTimePair dayTime;
    VariantDateToDaySeconds(date, dayTime);
    return dayTime.time;
}

DATE DayNumberToVariantDate(int32_t dayNumber)
{
    if (dayNumber < 0)
        return NoVariantDate;
    const int64_t shifted = static_cast<int64_t>(dayNumber) + YearShiftDays();
    if (shifted >= VariantDateDayZero)
        return static_cast<DATE>(shifted - VariantDateDayZero);
    if (shifted < 0)
        return 0.0;
    SYSTEMTIME parts;
    int16_t year = 0;
    DayNumberToDate(static_cast<int32_t>(shifted), year, parts.wMonth, parts.wDay);
    if (year < 100)
        return 0.0;
    parts.wYear = static_cast<WORD>(year);
    DATE date = 0.0;
    return SystemTimeToVariantTime(&parts, &date) ? date : 0.0;
}

DATE DayTimeToVariantDate(int32_t dayNumber, int32_t seconds)
{
    const DATE day = DayNumberToVariantDate(dayNumber);
    const double time = SecondsToDayFraction(seconds);
    // Before 30 December 1899 (and for no date) the fraction counts the
    // time forward from a midnight that lies above the date.
    return day < 0 ? day - time : day + time;
}

CString FormatVariantDate(DATE date)
{
    DateTimePair dayTime;
    int32_t milliseconds = 0;
    VariantDateToDayTime(date, dayTime, milliseconds);
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DayNumberToDate(dayTime.date, year, month, day);
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    SplitSecondsToHMS(dayTime.time, hours, minutes, seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u %02" PRId32 ":%02" PRId32 ":%02" PRId32 ".%02" PRId32,
        static_cast<int>(year), static_cast<unsigned>(month), static_cast<unsigned>(day), hours, minutes, seconds,
        milliseconds / 10);
    CString result;
    for (const char* at = text; *at; ++at)
        result += static_cast<char16_t>(*at);
    return result;
}
