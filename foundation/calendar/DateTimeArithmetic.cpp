/*
 * Adds and subtracts fractional days on pairs of day number and seconds, and converts such pairs
 * to day counts and spreadsheet serial dates. A fractional count is first split by DaysToDateTime;
 * both parts are then applied in 64 bits, and normalizeInto carries whole days over from the
 * seconds.
 */
#include "foundation/calendar/DateTimeArithmetic.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/strings/DecimalRounding.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t secondsPerDay = 86400;

// 64 bits hold any sum of two 32-bit parts, so the carry cannot overflow.
void normalizeInto(DateTimePair& result, int64_t date, int64_t time)
{
    // The division cuts towards zero, so a negative remainder needs one more day taken: time -1
    // gives carry -1 and second 86399.
    int64_t carry = time / secondsPerDay;
    if (time % secondsPerDay < 0)
        --carry;
    result.date = ClampToDayNumber(date + carry);
    result.time = static_cast<int32_t>(time - carry * secondsPerDay);
}

} // namespace

void NormalizeDateTime(DateTimePair& pair)
{
    if (pair.time >= 0 && pair.time < secondsPerDay)
        return;
    normalizeInto(pair, pair.date, pair.time);
}

int32_t SplitSecondsToDays(int32_t& seconds)
{
    // Widened before the sign change, since the smallest 32-bit value has no positive counterpart.
    // -90000 returns 1 and leaves 86400 - 3600 = 82800.
    int64_t magnitude = seconds < 0 ? -static_cast<int64_t>(seconds) : seconds;
    int64_t remainder = magnitude % secondsPerDay;
    if (remainder == 0)
        seconds = 0;
    else
        seconds = static_cast<int32_t>(seconds < 0 ? secondsPerDay - remainder : remainder);
    return static_cast<int32_t>(magnitude / secondsPerDay);
}

void DaysToDateTime(double fractionalDays, int32_t& days, int32_t& seconds)
{
    days = 0;
    seconds = 0;
    if (std::isnan(fractionalDays))
        return;
    double whole = std::trunc(fractionalDays);
    // Converting a double outside the range of int32_t is undefined, so this test comes before the
    // cast; infinities end here too.
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
        days = whole < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        return;
    }
    days = static_cast<int32_t>(whole);
    // The subtraction exposes binary error: 2.3 - 2 is slightly below 0.3 and would be cut to
    // 25919 seconds. Rounded first, it gives 25920.
    double fraction = RoundTo15Digits(fractionalDays - whole);
    seconds = static_cast<int32_t>(std::trunc(fraction * secondsPerDay));
}

double DateTimeToDays(int32_t days, int32_t seconds)
{
    return days + seconds / static_cast<double>(secondsPerDay);
}

void AddDaysToDateTime(DateTimePair& result, const DateTimePair& pair, double fractionalDays)
{
    int32_t days = 0;
    int32_t seconds = 0;
    DaysToDateTime(fractionalDays, days, seconds);
    normalizeInto(result, static_cast<int64_t>(pair.date) + days, static_cast<int64_t>(pair.time) + seconds);
}

void SubtractDaysFromDateTime(DateTimePair& result, const DateTimePair& pair, double fractionalDays)
{
    int32_t days = 0;
    int32_t seconds = 0;
    DaysToDateTime(fractionalDays, days, seconds);
    // Both parts carry the sign of the count, so both are subtracted. (100, 3600) less 0.25 has
    // time -18000 and becomes (99, 68400).
    normalizeInto(result, static_cast<int64_t>(pair.date) - days, static_cast<int64_t>(pair.time) - seconds);
}

double DateTimeDifference(const DateTimePair& a, const DateTimePair& b)
{
    return DateTimeToDays(a.date, a.time) - DateTimeToDays(b.date, b.time);
}

int32_t DayNumberToSerialDate(int32_t dayNumber)
{
    int64_t serial = static_cast<int64_t>(dayNumber) - 2415019;
    if (serial >= 60)
        ++serial;
    return ClampToDayNumber(serial);
}

double DateTimeToSerialDate(int32_t dayNumber, int32_t seconds)
{
    if (dayNumber == -1 && seconds == -1)
        return 1.0;
    double serial = DayNumberToSerialDate(dayNumber);
    double fraction = SecondsToDayFraction(seconds);
    // In a negative serial date the fraction still counts forward within the day: serial -1 at
    // 6:00 is -1.25.
    return serial < 0 ? serial - fraction : serial + fraction;
}

double SecondsToDayFraction(int32_t seconds)
{
    if (seconds == -1)
        return 0.0;
    return seconds / static_cast<double>(secondsPerDay);
}
