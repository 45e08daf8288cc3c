/*
 * Checks which calendars a CalendarList takes from the locale in LC_ALL, how it orders and names
 * them, and what it answers for indexes outside the list. The tests of the class set the locale
 * first and then build a list of their own, because a list keeps its first set of calendars. A
 * later test turns to free functions backed by one list for the whole process, where the locale
 * that filled it may have been set elsewhere.
 */
#include "foundation/calendar/CalendarList.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<DWORD> idsOf(CalendarList& list)
{
    std::vector<DWORD> ids;
    for (int32_t index = 0; index < list.count(); ++index)
        ids.push_back(list.idAt(index));
    return ids;
}

TEST(CalendarListTest, TheUserLocaleDecidesTheCalendars)
{
    struct Case {
        const char* locale;
        std::vector<DWORD> ids;
    };
    // The order counts as well as the content, since the vectors are compared element by element:
    // for th_TH, id 7 must come before id 1.
    const Case cases[] = {
        {"en_US.UTF-8", {1, 2}},
        {"ja_JP.UTF-8", {1, 3}},
        {"zh_TW.UTF-8", {1, 4}},
        {"th_TH.UTF-8", {7, 1}},
        {"ar_SA.UTF-8", {1, 6}}, // Umm al-Qura (23) is beyond the known ids and left out
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.locale);
        ScopedEnvironment locale("LC_ALL", each.locale);
        CalendarList list;
        EXPECT_EQ(idsOf(list), each.ids);
        for (int32_t index = 0; index < list.count(); ++index) {
            CSString name;
            list.nameAt(name, index);
            EXPECT_FALSE(name.IsEmpty()) << index;
            EXPECT_TRUE(list.contains(list.idAt(index)));
        }
        EXPECT_FALSE(list.contains(0));
        EXPECT_FALSE(list.contains(23));
    }
}

TEST(CalendarListTest, NamesFollowTheIdsInOrder)
{
    ScopedEnvironment locale("LC_ALL", "ja_JP.UTF-8");
    CalendarList list;
    // Stops the test here on a wrong count, so the names below are read only at indexes known to
    // exist.
    ASSERT_EQ(list.count(), 2);
    CSString gregorian;
    CSString japanese;
    list.nameAt(gregorian, 0);
    list.nameAt(japanese, 1);
    EXPECT_NE(gregorian.Find(u"Gregorian"), -1) << gregorian.ToUtf8();
    EXPECT_NE(japanese.Find(u"Japan"), -1) << japanese.ToUtf8();
}

TEST(CalendarListTest, OutsideTheListThereIsNoCalendar)
{
    ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
    CalendarList list;
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.idAt(-1), 0u);
    EXPECT_EQ(list.idAt(2), 0u);
    // Starts with text in it, so the test passes only if nameAt clears the string for a bad index.
    // Index 2 is the first one past a list of two.
    CSString name(u"stale");
    list.nameAt(name, 2);
    EXPECT_TRUE(name.IsEmpty());
    name = u"stale";
    list.nameAt(name, -1);
    EXPECT_TRUE(name.IsEmpty());
}

TEST(CalendarListTest, IsFilledOnceAndKeptWhenTheLocaleChanges)
{
    std::vector<DWORD> first;
    {
        ScopedEnvironment locale("LC_ALL", "ja_JP.UTF-8");
        CalendarList list;
        // This first reading happens under ja_JP at the latest, so the reading under th_TH below
        // must still give 1, 3 and not 7, 1.
        first = idsOf(list);
        ScopedEnvironment other("LC_ALL", "th_TH.UTF-8");
        EXPECT_EQ(idsOf(list), first);
    }
    EXPECT_EQ(first, (std::vector<DWORD>{1, 3}));
}

TEST(CalendarListTest, ThreadsAskingAtOnceSeeOneList)
{
    ScopedEnvironment locale("LC_ALL", "zh_TW.UTF-8");
    CalendarList list;
    // Sized before any thread starts, because the threads hold references to the elements and
    // growing the vector would invalidate them. Each thread writes only its own element, so the
    // results need no lock.
    std::vector<std::vector<DWORD>> seen(8);
    std::vector<std::thread> threads;
    for (auto& ids : seen)
        threads.emplace_back([&list, &ids] { ids = idsOf(list); });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& ids : seen)
        EXPECT_EQ(ids, (std::vector<DWORD>{1, 4}));
}

std::vector<DWORD> processIds()
{
    std::vector<DWORD> ids;
    for (int32_t index = 0; index < GetCalendarCount(); ++index)
        ids.push_back(GetCalendarId(index));
    return ids;
}

TEST(CalendarListTest, TheProcessListAnswersConsistently)
{
    const std::vector<DWORD> ids = processIds();
    for (int32_t index = 0; index < static_cast<int32_t>(ids.size()); ++index) {
        // Only the range of the ids can be checked, as the locale behind the process list is not
        // fixed by this test.
        EXPECT_GE(ids[index], 1u);
        EXPECT_LE(ids[index], 12u);
        EXPECT_TRUE(IsCalendarAvailable(ids[index]));
        CSString name;
        GetCalendarName(name, index);
        EXPECT_FALSE(name.IsEmpty());
    }
    EXPECT_EQ(GetCalendarId(static_cast<int32_t>(ids.size())), 0u);
    EXPECT_FALSE(IsCalendarAvailable(0));

    // Made once: a locale with other calendars changes nothing afterwards.
    const bool japanese = ids == std::vector<DWORD>{1, 3};
    // Picks a locale whose calendars differ from those already listed; with the same ones, a list
    // that was wrongly refilled would go unnoticed.
    ScopedEnvironment other("LC_ALL", japanese ? "th_TH.UTF-8" : "ja_JP.UTF-8");
    EXPECT_EQ(processIds(), ids);
}

TEST(CalendarListTest, EraCalendars)
{
    // Runs past 12, the highest id the process list may hold, so that larger ids such as 23 are
    // also shown not to be era calendars.
    for (DWORD id = 0; id <= 24; ++id)
        EXPECT_EQ(IsEraCalendar(id), id == 3 || id == 4) << id;
    EXPECT_FALSE(IsEraCalendar(0xFFFFFFFF));
}

} // namespace
