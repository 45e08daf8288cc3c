/*
 * Keeps a run of days as a first day number plus one bit per day, so a day is looked up by
 * subtracting the first day and testing that bit. The window must be set by init, initDefault, a
 * copy or a load before a lookup can succeed. One serialize routine both writes and reads the
 * archive form, and the registry methods run it over a memory file whose bytes are the registry
 * value. The holder makes its calendar on the first set call and refills the same object on later
 * ones until it is released.
 */
#include "report/definition/RDBusinessCalendar.h"

#include "foundation/containers/CSDWordArray.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

IMPLEMENT_DYNCREATE(RDBusinessCalendar, CSObject)

namespace {

constexpr UINT RegistryArchiveBuffer = 4096;
constexpr UINT MemoryFileGrowth = 1024;

// The day number of a date, a 29 February the year lacks taken as the 28th.
int32_t dayNumberOrMonthEnd(int16_t year, uint16_t month, uint16_t day)
{
    const uint16_t length = CalendarMonthLength(year, month);
    return DateToDayNumber(year, month, std::min(day, length));
}

CString keyPath(const CString& name1, const CString& name2, const CString& name3)
{
    return CString(u"Software\\") + name1 + u"\\" + name2 + u"\\" + name3;
}

} // namespace

bool RDBusinessCalendar::init(int32_t firstDay, int32_t dayCount)
{
    m_firstDay = firstDay;
    // Emptying the array first drops the old bits, so none carry over into the new window.
    m_days.setSize(0);
    return m_days.setSize(dayCount);
}

bool RDBusinessCalendar::initDefault()
{
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    GetLocalDateParts(year, month, day);
    // Run on 15 June 2024, this gives 16 June 2014 to 15 June 2034, which is 7305 days with both
    // ends counted.
    const int32_t first = dayNumberOrMonthEnd(static_cast<int16_t>(year - 10), month, day) + 1;
    const int32_t last = dayNumberOrMonthEnd(static_cast<int16_t>(year + 10), month, day);
    if (!init(first, last - first + 1))
        return false;
    uint32_t byteCount = 0;
    BYTE* bytes = nullptr;
    m_days.getBytes(byteCount, bytes);
    // Filling whole bytes may also set spare bits past the last day; the lookups stop at the bit
    // count and do not see them.
    if (bytes)
        std::memset(bytes, 0xFF, byteCount);
    return true;
}

bool RDBusinessCalendar::isBusinessDay(int32_t day, bool& isBusiness) const
{
    // Widened to 64 bits because the difference can leave the 32-bit range: day 2147483647 with
    // first day -1 gives 2147483648.
    const int64_t offset = static_cast<int64_t>(day) - m_firstDay;
    if (offset < 0 || offset >= static_cast<int64_t>(m_days.getBitCount()))
        return false;
    isBusiness = m_days.getBit(static_cast<uint32_t>(offset));
    return true;
}

// Walks the bits one day at a time from `day`, which itself counts if it is a business day. With
// first day 100, seven days and only 100 to 104 set, day 104 and count 3 finds just 104 before the
// window ends, while count -3 finds 104, 103, 102. A count of 0 succeeds with nothing found.
bool RDBusinessCalendar::getBusinessDays(int32_t day, int32_t count, CSDWordArray* days, uint32_t* found) const
{
    if (!days || !found)
        return false;
    const int64_t bitCount = m_days.getBitCount();
    const int64_t offset = static_cast<int64_t>(day) - m_firstDay;
    if (offset < 0 || offset >= bitCount) {
        *found = 0;
        days->removeAll();
        return true;
    }
    // No window holds more days than it has bits, so the array never needs
    // more room than that.
    const int64_t wanted = std::min<int64_t>(count < 0 ? -static_cast<int64_t>(count) : count, bitCount);
    // Sized for the largest possible result before the walk, since elementAt writes into existing
    // slots. If this fails, `found` is left untouched.
    if (!days->setSize(static_cast<int32_t>(wanted)))
        return false;
    int32_t collected = 0;
    const int64_t step = count < 0 ? -1 : 1;
    for (int64_t index = offset; index >= 0 && index < bitCount && collected < wanted; index += step) {
        if (m_days.getBit(static_cast<uint32_t>(index)))
            days->elementAt(collected++) = static_cast<DWORD>(m_firstDay + index);
    }
    // The walk may reach the window's edge early, so the unused slots are cut off.
    days->setSize(collected);
    *found = static_cast<uint32_t>(collected);
    return true;
}

bool RDBusinessCalendar::copyFrom(const RDBusinessCalendar& other)
{
    if (&other == this)
        return true;
    uint32_t byteCount = 0;
    BYTE* source = nullptr;
    // The cast only gives access to getBytes; the other calendar's bits are read, not changed.
    const_cast<CSBitArray&>(other.m_days).getBytes(byteCount, source);
    if (!m_days.setSize(static_cast<int32_t>(other.m_days.getBitCount())))
        return false;
    uint32_t ownCount = 0;
    BYTE* target = nullptr;
    m_days.getBytes(ownCount, target);
    if (target && source)
        std::memcpy(target, source, std::min(ownCount, byteCount));
    // Taken over only once the bits have their room, so a failed copy keeps the old tag and first
    // day.
    m_tag = other.m_tag;
    m_firstDay = other.m_firstDay;
    return true;
}

std::unique_ptr<RDBusinessCalendar> RDBusinessCalendar::clone() const
{
    std::unique_ptr<RDBusinessCalendar> copy(new (std::nothrow) RDBusinessCalendar);
    if (!copy || !copy->copyFrom(*this))
        return nullptr;
    return copy;
}

uint32_t RDBusinessCalendar::serialize(CArchive& archive)
{
    try {
        if (archive.IsStoring()) {
            archive << static_cast<DWORD>(ArchiveVersion) << static_cast<DWORD>(m_tag)
                    << static_cast<DWORD>(m_firstDay);
            return m_days.serializeBits(archive);
        }
        DWORD version = 0;
        archive >> version;
        // Checked before anything else is read, so a foreign version leaves the calendar as it
        // was.
        if (version != ArchiveVersion)
            return ReportError(Status::BadVersion);
        DWORD tag = 0;
        DWORD firstDay = 0;
        archive >> tag >> firstDay;
        m_tag = tag;
        // A first day of -1 is stored as 0xFFFFFFFF, and this cast brings it back to -1.
        m_firstDay = static_cast<int32_t>(firstDay);
        return m_days.serializeBits(archive);
    } catch (const CException& exception) {
        return ErrorCodeFromException(exception);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

bool RDBusinessCalendar::openRegistryKey(const CString& name1, const CString& name2, const CString& name3,
    bool forReading, HKEY__*& key)
{
    key = nullptr;
    const CString path = keyPath(name1, name2, name3);
    LONG result = forReading
        ? RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key)
        : RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        key = nullptr;
    return key != nullptr;
}

bool RDBusinessCalendar::loadFromRegistry(const CString& name1, const CString& name2, const CString& name3,
    const CString& valueName)
{
    HKEY key = nullptr;
    if (!openRegistryKey(name1, name2, name3, true, key))
        return false;
    bool loaded = false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query passes no buffer and asks only for type and size; a value of another type is
    // not read.
    if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
        std::vector<BYTE> bytes;
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            RegCloseKey(key);
            return false;
        }
        // Fails if the value has grown since its size was asked, and the load then reports false.
        if (RegQueryValueExW(key, valueName, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS) {
            // The file works directly on the vector's memory, so `bytes` must outlive both the
            // file and the archive.
            CMemFile file(bytes.data(), size);
            CArchive archive(&file, CArchive::load, RegistryArchiveBuffer);
            loaded = serialize(archive) == 0;
        }
    }
    RegCloseKey(key);
    return loaded;
}

bool RDBusinessCalendar::saveToRegistry(const CString& name1, const CString& name2, const CString& name3,
    const CString& valueName)
{
    HKEY key = nullptr;
    if (!openRegistryKey(name1, name2, name3, false, key))
        return false;
    bool saved = false;
    try {
        CMemFile file(MemoryFileGrowth);
        uint32_t status = 0;
        {
            CArchive archive(&file, CArchive::store);
            status = serialize(archive);
            // The archive buffers its output, so it must be closed before the file's length and
            // data are taken below.
            if (status == 0)
                archive.Close();
        }
        if (status == 0)
            saved = RegSetValueExW(key, valueName, 0, REG_BINARY, file.data(),
                        static_cast<DWORD>(file.GetLength())) == ERROR_SUCCESS;
    } catch (const CException& exception) {
        // The caller gets only true or false, so the status is dropped and control goes on to
        // close the key.
        static_cast<void>(ErrorCodeFromException(exception));
    } catch (const std::bad_alloc&) {
        static_cast<void>(ReportError(Status::MemoryFull));
    }
    RegCloseKey(key);
    return saved;
}

bool RDBusinessCalendarHolder::ensureCalendar()
{
    if (!m_calendar)
        m_calendar.reset(new (std::nothrow) RDBusinessCalendar);
    return m_calendar != nullptr;
}

bool RDBusinessCalendarHolder::setBusinessCalendar(const RDBusinessCalendar& other)
{
    return ensureCalendar() && m_calendar->copyFrom(other);
}

bool RDBusinessCalendarHolder::setBusinessCalendar(uint32_t tag, int32_t firstDay, int32_t dayCount,
    const uint8_t* bytes, uint32_t byteCount)
{
    if (!ensureCalendar())
        return false;
    // The order matters: init sizes and clears the bits, and only then can getBytes give the room
    // to copy into. Days that `bytes` does not cover stay non-business days, and with null `bytes`
    // the whole window does.
    m_calendar->setTag(tag);
    if (!m_calendar->init(firstDay, dayCount))
        return false;
    uint32_t ownCount = 0;
    BYTE* target = nullptr;
    m_calendar->getDays().getBytes(ownCount, target);
    if (target && bytes)
        std::memcpy(target, bytes, std::min(ownCount, byteCount));
    return true;
}
