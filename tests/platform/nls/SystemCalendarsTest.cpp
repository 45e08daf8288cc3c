/*
 * Sets LC_ALL to one locale at a time and checks which calendars IsSystemCalendar accepts and how
 * many GetSystemCalendarCount reports.
 */
#include "platform/nls/SystemCalendars.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemCalendarsTest, TheUsersLocaleGivesTheCalendarsOnOffer)
{
    // count covers the whole offer: the German row has only the Gregorian calendar and expects 1,
    // the others add one of their own and expect 2.
    struct LocaleCase {
        const char* locale;
        CALID offered;
        CALID notOffered;
        int32_t count;
    };
    const LocaleCase cases[] = {
        {"en_US.UTF-8", CAL_GREGORIAN_US, CAL_JAPAN, 2},
        {"ja_JP.UTF-8", CAL_JAPAN, CAL_THAI, 2},
        {"th_TH.UTF-8", CAL_THAI, CAL_GREGORIAN_US, 2},
        {"de_DE.UTF-8", CAL_GREGORIAN, CAL_TAIWAN, 1},
        {"ar_SA.UTF-8", CAL_HIJRI, CAL_JAPAN, 2},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedEnvironment locale("LC_ALL", c.locale);
        EXPECT_TRUE(IsSystemCalendar(CAL_GREGORIAN));
        EXPECT_TRUE(IsSystemCalendar(c.offered));
        EXPECT_FALSE(IsSystemCalendar(c.notOffered));
        EXPECT_FALSE(IsSystemCalendar(0));
        // CAL_UMALQURA is 23, so it is refused even under ar_SA.
        EXPECT_FALSE(IsSystemCalendar(CAL_UMALQURA)) << "only the ids 1 to 12 are kept";
        EXPECT_EQ(GetSystemCalendarCount(), c.count);
    }
}

} // namespace
