/*
 * Turns one group value of a parent data source into the span of days or seconds that a linked
 * source reads. MakeLinkFieldRange picks a helper by value type: datePeriod works on day numbers,
 * timePeriod on seconds of the day, and both give a start and the first unit after the period.
 * Spans that reach midnight are adjusted afterwards, since 86400 is not kept as an end time.
 */
#include "data/sources/subreports/DSLinkFieldRange.h"

#include "data/values/DataValueTypes.h"
#include "foundation/calendar/DayNumbers.h"

namespace {

constexpr int32_t SecondsPerDay = 86400;

// The first day of the period of `day` under date condition `condition`
// (0 day to 7 year) and the first day after it.
bool datePeriod(int32_t day, int32_t condition, int32_t& start, int32_t& end)
{
    const DateParts parts = DatePartsOf(day);
    // Carries a month past December into the next year, because callers pass the month after a
    // period: month 13 of 1999 gives January 1, 2000.
    auto firstOf = [](int16_t year, uint16_t month) {
        while (month > 12) {
            month = static_cast<uint16_t>(month - 12);
            ++year;
        }
        return DateToDayNumber(year, month, 1);
    };
    switch (condition) {
    case 0:
        start = day;
        end = day + 1;
        return true;
    case 1:
    case 2: {
        // Weeks are counted from (day + 2) / 7, as the group break counts
        // them.
        const int32_t length = condition == 1 ? 7 : 14;
        // Day 10 by weeks: 12 / 7 is 1, so the span is 5 up to 12.
        start = ((day + 2) / length) * length - 2;
        end = start + length;
        return true;
    }
    case 3:
        if (parts.day <= 15) {
            start = DateToDayNumber(parts.year, parts.month, 1);
            end = DateToDayNumber(parts.year, parts.month, 16);
        } else {
            start = DateToDayNumber(parts.year, parts.month, 16);
            end = firstOf(parts.year, static_cast<uint16_t>(parts.month + 1));
        }
        return true;
    case 4:
    case 5:
    case 6:
    case 7: {
        const uint16_t months = condition == 4 ? 1 : condition == 5 ? 3 : condition == 6 ? 6 : 12;
        // Month 8 by quarters: 7 / 3 is 2, so the first month is 7 and the end is month 10.
        const auto first = static_cast<uint16_t>(((parts.month - 1) / months) * months + 1);
        start = firstOf(parts.year, first);
        end = firstOf(parts.year, static_cast<uint16_t>(first + months));
        return true;
    }
    default:
        return false;
    }
}

// The first second of the period of `time` under time condition
// `condition` (0 second to 3 half day) and the first second after it.
bool timePeriod(int32_t time, int32_t condition, int32_t& start, int32_t& end)
{
    static constexpr int32_t lengths[] = {1, 60, 3600, 43200};
    if (condition < 0 || condition > 3)
        return false;
    const int32_t length = lengths[condition];
    // Second 5000 by hours gives 3600 up to 7200.
    start = (time / length) * length;
    end = start + length;
    return true;
}

} // namespace

bool MakeLinkFieldRange(const DSLinkGroupValue& value, DSLinkFieldRange& range)
{
    // Cleared first, so that a reused range keeps no dates or bytes of an earlier value. After a
    // false return it is only partly filled.
    range = DSLinkFieldRange();
    range.type = value.type;
    if (value.isNull) {
        range.operatorCode = DSLinkFieldRange::OperatorNull;
        return true;
    }
    range.operatorCode = DSLinkFieldRange::OperatorValue;
    switch (value.type) {
    case DSValueType::Date:
        range.isSpan = true;
        return datePeriod(value.date, value.condition, range.startDate, range.endDate);
    case DSValueType::Time: {
        range.isSpan = true;
        if (!timePeriod(value.time, value.condition, range.startTime, range.endTime))
            return false;
        if (range.endTime == SecondsPerDay) {
            range.endTime = SecondsPerDay - 1;
            range.endInclusive = true;
        }
        return true;
    }
    case DSValueType::DateTime:
        range.isSpan = true;
        // Conditions 0 to 7 are date periods; 8 to 11 are the time conditions 0 to 3 shifted by 8.
        if (value.condition >= 0 && value.condition <= 7) {
            range.startTime = 0;
            range.endTime = 0;
            return datePeriod(value.date, value.condition, range.startDate, range.endDate);
        }
        if (!timePeriod(value.time, value.condition - 8, range.startTime, range.endTime))
            return false;
        range.startDate = value.date;
        range.endDate = value.date;
        // The hour from 82800 on day 100 ends on day 101 at second 0.
        if (range.endTime == SecondsPerDay) {
            range.endDate = value.date + 1;
            range.endTime = 0;
        }
        return true;
    default:
        range.bytes = value.bytes;
        return true;
    }
}
