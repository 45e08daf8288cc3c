/*
 * Checks which calendars a locale offers, how they are enumerated through callbacks, and what can
 * be asked of a single calendar. The callbacks append to globals that the tests then compare,
 * because no context pointer can be passed to them. The fixture empties these globals before a
 * test, and a test that enumerates again clears the list itself. Enumeration is tied to the
 * calendars a locale offers, while a query for one calendar is not.
 */
#include "platform/nls/Calendars.h"

#include "platform/nls/NlsErrors.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The enumeration callbacks carry no context, as on the platform.
std::vector<std::u16string> reported;
std::vector<CALID> reportedIds;
// The number of reports after which collect ends the enumeration; 0 means no limit.
size_t stopAfter = 0;

BOOL collect(LPWSTR text)
{
    reported.emplace_back(text);
    // The report is stored before the count is compared, so with stopAfter at 1 the first call
    // already returns FALSE.
    return stopAfter == 0 || reported.size() < stopAfter ? TRUE : FALSE;
}

BOOL collectWithId(LPWSTR text, CALID id)
{
    reported.emplace_back(text);
    reportedIds.push_back(id);
    return TRUE;
}

class CalendarsTest : public testing::Test {
protected:
    void SetUp() override
    {
        reported.clear();
        reportedIds.clear();
        stopAfter = 0;
    }
};

// The order counts as well as the content, since the vectors are compared whole: Thai and Arabic
// start with a calendar other than the Gregorian. An unknown locale gives an empty list.
TEST_F(CalendarsTest, CalendarsOfferedByLocale)
{
    struct Case {
        LCID locale;
        std::vector<CALID> calendars;
    };
    const Case cases[] = {
        {0x0409, {CAL_GREGORIAN, CAL_GREGORIAN_US}},
        {0x0407, {CAL_GREGORIAN}},
        {0x040C, {CAL_GREGORIAN}},
        {0x0809, {CAL_GREGORIAN}},
        {0x0411, {CAL_GREGORIAN, CAL_JAPAN}},
        {0x0404, {CAL_GREGORIAN, CAL_TAIWAN}},
        {0x041E, {CAL_THAI, CAL_GREGORIAN}},
        {0x0401, {CAL_UMALQURA, CAL_GREGORIAN, CAL_HIJRI}},
        {0x0412, {CAL_GREGORIAN, CAL_KOREA}},
        {0x040D, {CAL_GREGORIAN, CAL_HEBREW, CAL_HIJRI}},
        {0x0804, {CAL_GREGORIAN}},
        {0x7777, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleCalendars(c.locale), c.calendars) << std::hex << c.locale;
}

TEST_F(CalendarsTest, EnumeratesIdsAndNames)
{
    // Numbers reach the callback as decimal text, in the order of the locale's list.
    ASSERT_TRUE(EnumCalendarInfoW(collect, 0x0411, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE));
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"1", u"3"}));
    reported.clear();
    ASSERT_TRUE(EnumCalendarInfoW(collect, 0x0411, ENUM_ALL_CALENDARS, CAL_SCALNAME | CAL_NOUSEROVERRIDE));
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"Gregorian Calendar", u"Japanese Emperor Era"}));
    reported.clear();
    ASSERT_TRUE(EnumCalendarInfoW(collect, 0x0401, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE));
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"23", u"1", u"6"}));
}

TEST_F(CalendarsTest, UserDefaultLocale)
{
    // 0x0400 stands for the user's default locale, which is taken from the environment, so the
    // variable must be set before the call.
    ScopedEnvironment all("LC_ALL", "th_TH.UTF-8");
    ASSERT_TRUE(EnumCalendarInfoExW(collectWithId, 0x0400, ENUM_ALL_CALENDARS, CAL_SCALNAME));
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"Thai Buddhist Calendar", u"Gregorian Calendar"}));
    EXPECT_EQ(reportedIds, (std::vector<CALID>{CAL_THAI, CAL_GREGORIAN}));
}

TEST_F(CalendarsTest, OneCalendarAndAnEarlyStop)
{
    ASSERT_TRUE(EnumCalendarInfoW(collect, 0x0404, CAL_TAIWAN, CAL_SCALNAME));
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"Taiwan Calendar"}));
    reported.clear();
    stopAfter = 1;
    // Being stopped by the callback still counts as success; one of the three Arabic calendars has
    // been reported.
    ASSERT_TRUE(EnumCalendarInfoW(collect, 0x0401, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE));
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"23"}));
}

TEST_F(CalendarsTest, EnumerationFailures)
{
    SetLastError(0);
    EXPECT_FALSE(EnumCalendarInfoW(collect, 0x0409, ENUM_ALL_CALENDARS, 0x0003));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    EXPECT_FALSE(EnumCalendarInfoW(nullptr, 0x0409, ENUM_ALL_CALENDARS, CAL_SCALNAME));
    EXPECT_EQ(GetLastError(), 87u);
    EXPECT_FALSE(EnumCalendarInfoW(collect, 0x0407, CAL_JAPAN, CAL_SCALNAME)) << "not offered in German";
    EXPECT_FALSE(EnumCalendarInfoW(collect, 0x7777, ENUM_ALL_CALENDARS, CAL_SCALNAME));
    // Checked after the last failure: none of the refused calls may have reached the callback.
    EXPECT_TRUE(reported.empty());
}

TEST_F(CalendarsTest, CalendarInfoOfOneCalendar)
{
    // With no buffer the call returns the size needed, terminator included: 15 characters and 1
    // make 16. The locale need not offer the calendar, unlike in the enumeration.
    EXPECT_EQ(GetCalendarInfoW(0x0409, CAL_HEBREW, CAL_SCALNAME, nullptr, 0, nullptr), 16);
    char16_t name[40];
    EXPECT_EQ(GetCalendarInfoW(0x0409, CAL_HEBREW, CAL_SCALNAME, name, 40, nullptr), 16);
    EXPECT_EQ(std::u16string(name), u"Hebrew Calendar");
    EXPECT_EQ(GetCalendarInfoW(0x0409, CAL_KOREA, CAL_ICALINTVALUE, name, 40, nullptr), 2);
    EXPECT_EQ(std::u16string(name), u"5");
    DWORD value = 0;
    // The number goes to value instead of the text buffer, and the result is 2, the count of
    // 16-bit units a DWORD fills.
    EXPECT_EQ(GetCalendarInfoW(0x0409, CAL_UMALQURA, CAL_ICALINTVALUE | CAL_RETURN_NUMBER, nullptr, 0, &value), 2);
    EXPECT_EQ(value, CAL_UMALQURA);

    SetLastError(0);
    // One unit short of the 16 needed.
    EXPECT_EQ(GetCalendarInfoW(0x0409, CAL_HEBREW, CAL_SCALNAME, name, 15, nullptr), 0);
    EXPECT_EQ(GetLastError(), 122u);
    EXPECT_EQ(GetCalendarInfoW(0x0409, 13, CAL_SCALNAME, name, 40, nullptr), 0);
    EXPECT_EQ(GetLastError(), 87u);
    // A name cannot be returned as a number, so this pair of flags is refused.
    EXPECT_EQ(GetCalendarInfoW(0x0409, CAL_HEBREW, CAL_SCALNAME | CAL_RETURN_NUMBER, nullptr, 0, &value), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

} // namespace
