/*
 * Answers which calendars the user's locale has, from a process-wide list that the first query
 * fills. The query methods go through ensureFilled, which runs two platform enumerations under the
 * lock, pairs ids with names by position and drops ids outside 1 to 12. The lists are read after
 * the lock is released, which works because nothing changes them once they are marked filled.
 */
#include "foundation/calendar/CalendarList.h"

#include "foundation/strings/NumberText.h"
#include "platform/nls/Calendars.h"
#include "platform/nls/Locale.h"

#include <algorithm>

namespace {

constexpr DWORD lastKnownCalendar = 12;

// The enumeration reports to a plain callback; the list being filled is the
// one this thread holds the lock of.
thread_local CSDWordArray* idsBeingFilled = nullptr;
// Set only while ensureFilled enumerates; the callbacks use these pointers without a null check.
thread_local CSStringArray* namesBeingFilled = nullptr;

BOOL addCalendarId(LPWSTR text)
{
    idsBeingFilled->add(static_cast<DWORD>(StringToInt(text)));
    // TRUE asks for the next calendar; FALSE would end the enumeration early.
    return TRUE;
}

BOOL addCalendarName(LPWSTR text)
{
    namesBeingFilled->add(CString(text));
    return TRUE;
}

} // namespace

CalendarList::CalendarList()
{
    InitializeCriticalSection(&m_lock);
}

CalendarList::~CalendarList()
{
    DeleteCriticalSection(&m_lock);
}

CalendarList& CalendarList::process()
{
    // A function-local static is built once even when several threads arrive together, so the lock
    // exists before ensureFilled enters it.
    static CalendarList list;
    return list;
}

void CalendarList::ensureFilled()
{
    EnterCriticalSection(&m_lock);
    if (!m_filled) {
        idsBeingFilled = &m_ids;
        namesBeingFilled = &m_names;
        EnumCalendarInfoW(addCalendarId, LOCALE_USER_DEFAULT, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE);
        EnumCalendarInfoW(addCalendarName, LOCALE_USER_DEFAULT, ENUM_ALL_CALENDARS, CAL_SCALNAME);
        idsBeingFilled = nullptr;
        namesBeingFilled = nullptr;
        // Both lists come from one enumeration order; should they ever
        // differ in length, only the entries both have are kept.
        int32_t common = std::min(m_ids.getSize(), m_names.getSize());
        while (m_ids.getSize() > common)
            m_ids.removeAt(m_ids.getSize() - 1);
        while (m_names.getSize() > common)
            m_names.removeAt(m_names.getSize() - 1);
        // Going backwards keeps the indexes still to be visited valid: of the ids 1, 23, 2 the
        // middle one goes, 2 moves into its place, and index 0 comes next. Both lists lose the
        // same index, so the pairs stay together.
        for (int32_t index = common - 1; index >= 0; --index) {
            DWORD id = m_ids.getAt(index);
            // With id 0 removed, a 0 from idAt can only mean an index outside the list.
            if (id == 0 || id > lastKnownCalendar) {
                m_ids.removeAt(index);
                m_names.removeAt(index);
            }
        }
        m_filled = true;
    }
    LeaveCriticalSection(&m_lock);
}

uint16_t CalendarList::count()
{
    ensureFilled();
    return static_cast<uint16_t>(m_ids.getSize());
}

DWORD CalendarList::idAt(int32_t index)
{
    ensureFilled();
    if (index < 0 || index >= m_ids.getSize())
        return 0;
    return m_ids.getAt(index);
}

void CalendarList::nameAt(CSString& out, int32_t index)
{
    ensureFilled();
    if (index < 0 || index >= m_names.getSize()) {
        out.Empty();
        return;
    }
    out = m_names.getAt(index);
}

bool CalendarList::contains(DWORD id)
{
    ensureFilled();
    return m_ids.contains(id);
}

uint16_t GetCalendarCount()
{
    return CalendarList::process().count();
}

DWORD GetCalendarId(int32_t index)
{
    return CalendarList::process().idAt(index);
}

void GetCalendarName(CSString& out, int32_t index)
{
    CalendarList::process().nameAt(out, index);
}

bool IsCalendarAvailable(DWORD id)
{
    return CalendarList::process().contains(id);
}

bool IsEraCalendar(DWORD id)
{
    return id == 3 || id == 4;
}
