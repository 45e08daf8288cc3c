/*
 * Turns the stored limit words into moments of day and seconds, so that dates, times and
 * date-times go through one comparison. The value type picks the words: 0 and 1 for dates, 2 and 3
 * for times, 4 to 7 for the rest. The checks read the limits through start and end and compare
 * them with earlier, which is false when either side is invalid, so an unset limit restricts
 * nothing. Texts come from a temporary value built by makeValue.
 */
#include "designer/database/RVDateTimeLimits.h"

#include "foundation/calendar/DayNumbers.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int32_t dateTimeLimitsDate = RDFieldDefinitionInterface::DateType;
constexpr int32_t dateTimeLimitsTime = RDFieldDefinitionInterface::TimeType;

// Copies the bytes, so the value's buffer needs no particular alignment; the offset counts bytes,
// and 4 reaches the second number.
int32_t dateTimeLimitsInt(const void* value, size_t offset)
{
    int32_t number = 0;
    std::memcpy(&number, static_cast<const uint8_t*>(value) + offset, sizeof number);
    return number;
}

} // namespace

RVDateTimeLimits::RVDateTimeLimits(int32_t valueType, int16_t rangeLimit, const int32_t (&words)[8])
    : m_valueType(valueType), m_rangeLimit(rangeLimit)
{
    // The words are copied: the setters change this object alone, and a caller that wants the new
    // limits must read them back from m_words.
    std::copy(std::begin(words), std::end(words), std::begin(m_words));
}

int32_t RVDateTimeLimits::timeDay()
{
    // Limits and values of time type must share this day, because earlier compares days before
    // seconds.
    return DateToDayNumber(1998, 1, 1);
}

RVDateTimeLimits::Moment RVDateTimeLimits::start() const
{
    if (m_valueType == dateTimeLimitsDate)
        return {m_words[0], m_words[0] == Unset ? Unset : 0};
    if (m_valueType == dateTimeLimitsTime)
        return {m_words[2] == Unset ? Unset : timeDay(), m_words[2]};
    return {m_words[4], m_words[5]};
}

RVDateTimeLimits::Moment RVDateTimeLimits::end() const
{
    if (m_valueType == dateTimeLimitsDate)
        return {m_words[1], m_words[1] == Unset ? Unset : 0};
    if (m_valueType == dateTimeLimitsTime)
        return {m_words[3] == Unset ? Unset : timeDay(), m_words[3]};
    return {m_words[6], m_words[7]};
}

// Keeps just the parts the type has: a date drops the seconds and a time drops the day, and start
// then supplies midnight or the fixed day again.
void RVDateTimeLimits::setStart(Moment moment)
{
    if (m_valueType == dateTimeLimitsDate)
        m_words[0] = moment.day;
    else if (m_valueType == dateTimeLimitsTime)
        m_words[2] = moment.seconds;
    else {
        m_words[4] = moment.day;
        m_words[5] = moment.seconds;
    }
}

void RVDateTimeLimits::setEnd(Moment moment)
{
    if (m_valueType == dateTimeLimitsDate)
        m_words[1] = moment.day;
    else if (m_valueType == dateTimeLimitsTime)
        m_words[3] = moment.seconds;
    else {
        m_words[6] = moment.day;
        m_words[7] = moment.seconds;
    }
}

UINT RVDateTimeLimits::validate() const
{
    // Equal limits pass, as does a pair with one side unset.
    return m_rangeLimit && earlier(end(), start()) ? MinimumAboveMaximumMessage : 0;
}

UINT RVDateTimeLimits::checkValue(const CPromptValueData& value, CString& first, CString& last) const
{
    const UINT message = m_valueType == dateTimeLimitsDate ? DateOutsideMessage
        : m_valueType == dateTimeLimitsTime                ? TimeOutsideMessage
                                                           : DateTimeOutsideMessage;
    const Moment moment = momentOf(value);
    first = formatMoment(m_valueType, start());
    last = formatMoment(m_valueType, end());
    // A missing value is refused even when the limits are switched off.
    if (!moment.valid())
        return message;
    if (!m_rangeLimit)
        return 0;
    // Both limits are inclusive: with dates 10 to 20, the value 20 passes and 21 fails because the
    // end is earlier than it.
    return earlier(moment, start()) || earlier(end(), moment) ? message : 0;
}

RVDateTimeLimits::Moment RVDateTimeLimits::momentOf(const CPromptValueData& value)
{
    const void* bytes = value.getValue();
    if (!bytes)
        return {};
    if (value.getValueType() == static_cast<uint32_t>(dateTimeLimitsDate))
        return {dateTimeLimitsInt(bytes, 0), 0};
    if (value.getValueType() == static_cast<uint32_t>(dateTimeLimitsTime))
        return {timeDay(), dateTimeLimitsInt(bytes, 0)};
    return {dateTimeLimitsInt(bytes, 0), dateTimeLimitsInt(bytes, 4)};
}

std::unique_ptr<CPromptValueData> RVDateTimeLimits::makeValue(int32_t valueType, Moment moment,
    const CString& description)
{
    if (!moment.valid())
        return nullptr;
    int32_t words[2] = {moment.day, moment.seconds};
    // A time's seconds go into the first word, where momentOf reads them back.
    if (valueType == dateTimeLimitsTime)
        words[0] = moment.seconds;
    std::unique_ptr<CPromptValueData> value(
        new (std::nothrow) CPromptValueData(words, description, static_cast<uint32_t>(valueType)));
    // A value object that holds no data counts as a failure, just like a failed allocation.
    return value && value->getValue() ? std::move(value) : nullptr;
}

CString RVDateTimeLimits::formatMoment(int32_t valueType, Moment moment)
{
    std::unique_ptr<CPromptValueData> value = makeValue(valueType, moment, CString());
    return value ? value->getValueText().Left(LongestText) : CString();
}

bool RVDateTimeLimits::earlier(Moment a, Moment b)
{
    if (!a.valid() || !b.valid())
        return false;
    // Seconds matter on the same day only: day 5 at 100 seconds is earlier than day 6 at 0.
    return a.day < b.day || (a.day == b.day && a.seconds < b.seconds);
}

bool RVDateTimeLimits::equal(Moment a, Moment b)
{
    return a.valid() && b.valid() && a.day == b.day && a.seconds == b.seconds;
}
