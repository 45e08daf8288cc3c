// The summary's times, its thumbnail and the texts the document properties
// show of them.
#include "foundation/propsets/CSSummaryInfo.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "platform/nls/CalendarDateText.h"
#include "platform/nls/Locale.h"
#include "platform/nls/TimePictureText.h"

#include <array>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// File times count 100-ns intervals, so a second is ten million of them.
constexpr uint64_t SummaryTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t SummaryEpochSeconds = 11644473600LL;
constexpr uint64_t SummaryTicksPerMinute = 600000000;
constexpr UINT SummaryMinutesStringId = 4358;

// Joins the two 32-bit halves into one count. The high half is widened before the shift, since
// shifting a 32-bit value by 32 is undefined.
uint64_t fileTimeValue(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The local date and time of a file time; false before 1970 or beyond what
// the system can convert.
bool localTimeOf(uint64_t fileTime, tm& local)
{
    // The division drops the fraction of a second and leaves a value far inside the signed range,
    // so the cast cannot turn it negative.
    const auto seconds = static_cast<int64_t>(fileTime / SummaryTicksPerSecond);
    if (seconds < SummaryEpochSeconds)
        return false;
    // 1970-01-01 00:00 UTC is second 11644473600 of the file time and becomes Unix second 0, the
    // earliest one accepted.
    const auto unixSeconds = static_cast<time_t>(seconds - SummaryEpochSeconds);
    return localtime_r(&unixSeconds, &local) != nullptr;
}

} // namespace

uint64_t CSSummaryInfo::currentFileTime()
{
    EngineClockReading now = EngineClock::now();
    if (now.year < 1601 || now.month < 1 || now.month > 12 || now.day < 1)
        return 0;
    tm local{};
    local.tm_year = now.year - 1900;
    local.tm_mon = now.month - 1;
    local.tm_mday = now.day;
    local.tm_hour = now.hours;
    local.tm_min = now.minutes;
    local.tm_sec = now.seconds;
    // -1 lets mktime decide whether daylight saving time applies to this local time.
    local.tm_isdst = -1;
    const time_t unixSeconds = mktime(&local);
    // mktime answers -1 both for a failure and for the second before 1970, so -1 counts as a
    // failure unless the reading is from 1969.
    if (unixSeconds == static_cast<time_t>(-1) && now.year != 1969)
        return 0;
    const int64_t seconds = static_cast<int64_t>(unixSeconds) + SummaryEpochSeconds;
    // East of UTC the first hours of 1601 fall before the epoch; they become 0 instead of wrapping
    // to a huge unsigned time.
    return seconds < 0 ? 0 : static_cast<uint64_t>(seconds) * SummaryTicksPerSecond;
}

void CSSummaryInfo::startEditTime()
{
    // addEditTime and getEditingTimeText both measure from this moment, so it must be set before
    // either is used.
    m_sessionStart = currentFileTime();
}

bool CSSummaryInfo::addEditTime()
{
    uint64_t total = 0;
    (void)getFileTime(SummaryProperty::EditTime, total);
    const uint64_t now = currentFileTime();
    // A clock set back since the start adds nothing, where the unsigned difference would wrap. The
    // start is not moved: with a start at 10:00, calls at 10:05 and 10:08 add 5 and then 8 minutes
    // unless startEditTime runs in between.
    if (now > m_sessionStart)
        total += now - m_sessionStart;
    return setFileTime(SummaryProperty::EditTime, total);
}

int32_t CSSummaryInfo::getCreationDayNumber() const
{
    uint64_t created = 0;
    tm local{};
    // A stored 0 means no creation time. The order matters, as local is filled in only by the last
    // test.
    if (!getFileTime(SummaryProperty::CreateTime, created) || created == 0 || !localTimeOf(created, local))
        return -1;
    // tm counts years from 1900 and months from 0: 5 March 2024 arrives as 124, 2, 5.
    return DateToDayNumber(static_cast<int16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
        static_cast<uint16_t>(local.tm_mday));
}

// Builds the value as a little-endian size, the format tag and the data. Ten data bytes give a
// size of 14 and a value of 18 bytes, with the data from offset 8.
bool CSSummaryInfo::setThumbnail(const SummaryThumbnail* thumbnail)
{
    if (!thumbnail) {
        removeProperty(FormatId, SummaryProperty::Thumbnail);
        return true;
    }
    // The clipboard data's size counts its format tag and its bytes.
    const uint64_t size = 4 + static_cast<uint64_t>(thumbnail->data.size());
    // Keeps the size field plus the four bytes it does not count within 32 bits.
    if (size > UINT32_MAX - 4)
        return false;
    std::vector<uint8_t> value(static_cast<size_t>(size) + 4);
    for (int i = 0; i < 4; ++i) {
        value[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
        value[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(static_cast<uint32_t>(thumbnail->clipFormat) >> (8 * i));
    }
    // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!thumbnail->data.empty())
        std::memcpy(value.data() + 8, thumbnail->data.data(), thumbnail->data.size());
    // No length is passed with the value, so its leading size field has to agree with the bytes
    // behind it.
    return setProperty(FormatId, SummaryProperty::Thumbnail, value.data(), PropertyType::ClipboardData);
}

bool CSSummaryInfo::getThumbnail(SummaryThumbnail& thumbnail) const
{
    const CSPropertySection* section = getSection(FormatId);
    const CSProperty* property = section ? section->findProperty(SummaryProperty::Thumbnail) : nullptr;
    uint32_t size = 0;
    const auto* bytes = static_cast<const uint8_t*>(property ? property->getValue(size) : nullptr);
    // Eight bytes are the size field and the format tag, the least a value can hold. On false the
    // caller's thumbnail is untouched.
    if (!property || property->getType() != PropertyType::ClipboardData || !bytes || size < 8)
        return false;
    uint32_t format = 0;
    // Bytes 7 down to 4 are the tag, lowest byte first in the value, so the loop starts at the
    // highest.
    for (int i = 3; i >= 0; --i)
        format = (format << 8) | bytes[4 + i];
    thumbnail.clipFormat = static_cast<int32_t>(format);
    thumbnail.data.assign(bytes + 8, bytes + size);
    return true;
}

CString CSSummaryInfo::formatDate(const SYSTEMTIME& time)
{
    std::array<char16_t, 80> picture{};
    std::u16string text;
    // The user's short date picture is fetched first and then filled in; a failure of either step
    // gives an empty text.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture.data(), static_cast<int>(picture.size())) <= 0
        || !GetCalendarDateText(LOCALE_USER_DEFAULT, 0, static_cast<int16_t>(time.wYear), time.wMonth, time.wDay,
            picture.data(), text))
        return {};
    return CString(text.c_str());
}

CString CSSummaryInfo::formatTime(const SYSTEMTIME& time)
{
    std::u16string text;
    if (!GetLocaleTimeText(LOCALE_USER_DEFAULT, time.wHour, time.wMinute, time.wSecond, text))
        return {};
    return CString(text.c_str());
}

CString CSSummaryInfo::formatFileTime(const FILETIME& time)
{
    tm local{};
    if (!localTimeOf(fileTimeValue(time), local))
        return {};
    SYSTEMTIME when;
    when.wYear = static_cast<WORD>(local.tm_year + 1900);
    when.wMonth = static_cast<WORD>(local.tm_mon + 1);
    when.wDay = static_cast<WORD>(local.tm_mday);
    when.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    when.wHour = static_cast<WORD>(local.tm_hour);
    when.wMinute = static_cast<WORD>(local.tm_min);
    when.wSecond = static_cast<WORD>(local.tm_sec);
    return formatDate(when) + u" " + formatTime(when);
}

CString CSSummaryInfo::getEditingTimeText() const
{
    uint64_t total = 0;
    (void)getFileTime(SummaryProperty::EditTime, total);
    const uint64_t now = currentFileTime();
    if (now > m_sessionStart)
        total += now - m_sessionStart;
    CString unit;
    (void)unit.LoadString(SummaryMinutesStringId);
    // The total is in 100-ns ticks and the division rounds down: 95 seconds are 950000000 ticks
    // and show as 1. Nothing is stored, so asking for the text does not change the editing time.
    return CString::FromUtf8(std::to_string(total / SummaryTicksPerMinute)) + u" " + unit;
}
