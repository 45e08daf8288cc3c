#pragma once
// The calendars that the user's locale offers, as two lists in the same
// order: the platform's calendar ids (1 to 12) and their names. The list is
// made once, by whichever thread asks first, and does not change after.
#include "foundation/containers/CSDWordArray.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/strings/CSString.h"
#include "platform/kernel/Threads.h"

#include <cstdint>

class CalendarList {
public:
    // An empty list, filled on first use.
    CalendarList();
    ~CalendarList();
    CalendarList(const CalendarList&) = delete;
    CalendarList& operator=(const CalendarList&) = delete;

    // The list of the process.
    static CalendarList& process();

    uint16_t count();
    // The id at `index`; 0 (no calendar) outside the list.
    DWORD idAt(int32_t index);
    // The name at `index`; empty outside the list.
    void nameAt(CSString& out, int32_t index);
    bool contains(DWORD id);

private:
    // Asks the platform for the user default locale's calendars when the
    // list has not been filled yet. An enumeration that reports nothing
    // leaves the list empty for good.
    void ensureFilled();

    CRITICAL_SECTION m_lock;
    bool m_filled = false;
    CSDWordArray m_ids;
    CSStringArray m_names;
};

// The calendars of the process's list.
uint16_t GetCalendarCount();
DWORD GetCalendarId(int32_t index);
void GetCalendarName(CSString& out, int32_t index);
bool IsCalendarAvailable(DWORD id);

// True for the calendars counted in eras: 3 (Japanese) and 4 (Taiwanese).
bool IsEraCalendar(DWORD id);
