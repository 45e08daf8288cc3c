#include "platform/nls/SystemCalendars.h"

#include "platform/nls/Locale.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

std::vector<CALID> gathered;

BOOL collect(LPWSTR, CALID calendar)
{
    if (calendar >= CAL_GREGORIAN && calendar <= CAL_GREGORIAN_XLIT_FRENCH)
        gathered.push_back(calendar);
    return TRUE;
}

// The list of the user's current locale.
const std::vector<CALID>& userCalendars()
{
    static std::mutex lock;
    static std::map<LCID, std::vector<CALID>> lists;
    const std::lock_guard<std::mutex> guard(lock);
    const LCID locale = GetUserDefaultLCID();
    auto found = lists.find(locale);
    if (found == lists.end()) {
        gathered.clear();
        (void)EnumCalendarInfoExW(collect, locale, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE);
        found = lists.emplace(locale, gathered).first;
    }
    return found->second;
}

} // namespace

bool IsSystemCalendar(CALID calendar)
{
    const std::vector<CALID>& calendars = userCalendars();
    return std::find(calendars.begin(), calendars.end(), calendar) != calendars.end();
}

int32_t GetSystemCalendarCount()
{
    return static_cast<int32_t>(userCalendars().size());
}
