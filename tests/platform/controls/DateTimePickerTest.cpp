/*
 * Drives a date picker and a time picker with the input driver and with messages, then checks the
 * text they show, the value they report and the changes their parent is told of. Driver input
 * waits in the queue until pump dispatches it, so each test pumps before it reads results of
 * clicks or keys. The parent's window procedure records changes in a list at file scope, which
 * SetUp empties so that counts start from nothing. Values given through set are messages, which
 * must leave that list untouched.
 */
#include "platform/controls/DateTimePicker.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At file scope because a window procedure is a plain function and can't reach the fixture's
// fields.
std::vector<NMDATETIMECHANGE> dateTimePickerChanges;

LRESULT dateTimePickerParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        // A notification starts with an NMHDR, so the code is read through that alone. Only
        // DTN_DATETIMECHANGE shows that lParam points at the longer NMDATETIMECHANGE, which is
        // copied because the sender's structure need not outlive the call.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == DTN_DATETIMECHANGE)
            dateTimePickerChanges.push_back(*reinterpret_cast<const NMDATETIMECHANGE*>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

SYSTEMTIME dateTimePickerValue(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return time;
}

// A date picker (id 40) and a time picker (id 41) in a parent that records their change notifications.
class DateTimePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        // The earlier source is kept for TearDown, which puts it back before the driver goes away
        // with the fixture.
        previous = SetEventSource(&driver);
        dateTimePickerChanges.clear();
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = dateTimePickerParentProcedure;
        parentClass.lpszClassName = u"LumoraDateTimePickerTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraDateTimePickerTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        date = CreateWindowExW(0, WC_DATETIMEPICKW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20, parent,
                               reinterpret_cast<HMENU>(40), nullptr, nullptr);
        time = CreateWindowExW(0, WC_DATETIMEPICKW, u"", WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, 140, 10, 80, 20,
                               parent, reinterpret_cast<HMENU>(41), nullptr, nullptr);
    }
    void TearDown() override
    {
        SetEventSource(previous);
        // Destroying the parent takes both child pickers with it. It comes before
        // UnregisterClassW, which fails while a window of the class still exists.
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraDateTimePickerTestParent", nullptr));
    }
    void pump()
    {
        MSG msg;
        // PeekMessageW returns at once on an empty queue, where GetMessageW would wait, so the
        // loop ends when there is nothing left to dispatch.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    static SYSTEMTIME valueOf(HWND picker)
    {
        SYSTEMTIME value;
        // Zero is GDT_VALID: the picker holds a value rather than none.
        EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value)), 0);
        // Expected values name no weekday or milliseconds, so both are zeroed before whole
        // structures are compared.
        value.wDayOfWeek = 0;
        value.wMilliseconds = 0;
        return value;
    }
    static bool set(HWND picker, SYSTEMTIME value)
    {
        // The answer is the picker's own, so false means the value was refused; the range test
        // depends on that.
        return SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value)) != 0;
    }
    InputDriver driver;
    EventSource* previous = nullptr;
    HWND parent = nullptr;
    HWND date = nullptr;
    HWND time = nullptr;
};

TEST_F(DateTimePickerTest, KeysStepTheChosenFieldAndTellTheParentEachChange)
{
    // The 31st is chosen because stepping the month from January then meets a day February lacks:
    // 2025-01-31 has to become 2025-02-28.
    ASSERT_TRUE(set(date, dateTimePickerValue(2024, 1, 31)));
    EXPECT_EQ(ControlText(date), u"2024-01-31");
    EXPECT_TRUE(dateTimePickerChanges.empty()); // a value set by a message is not told
    // Each row starts from the value and chosen field the row before left, so rows can't be
    // reordered or dropped alone. For instance, End gives month 12 only because Left has just gone
    // back from the day to the month.
    struct Case {
        int key;
        std::u16string shown;
    };
    // The year field is chosen first; Right moves to the month, then to the day.
    const Case cases[] = {
        {VK_UP, u"2025-01-31"},    {VK_RIGHT, u"2025-01-31"}, {VK_UP, u"2025-02-28"}, // the day kept in February
        {VK_RIGHT, u"2025-02-28"}, {VK_UP, u"2025-02-01"},    // past the month's end wraps to its first
        {VK_DOWN, u"2025-02-28"},  {VK_HOME, u"2025-02-01"},  {VK_LEFT, u"2025-02-01"},
        {VK_END, u"2025-12-01"},
    };
    driver.click(40);
    pump();
    ASSERT_EQ(GetFocus(), date);
    size_t told = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        driver.key(c.key);
        pump();
        EXPECT_EQ(ControlText(date), c.shown);
        // Left and Right only choose a field and must add no notification. Each other key in the
        // table alters the value and must add exactly one, so six of the nine rows raise the
        // count.
        const bool changed = c.key != VK_LEFT && c.key != VK_RIGHT;
        if (changed) {
            ++told;
            // An assertion that stops the test, because back() on an empty vector is undefined.
            ASSERT_EQ(dateTimePickerChanges.size(), told);
            EXPECT_EQ(dateTimePickerChanges.back().nmhdr.idFrom, 40u);
            EXPECT_EQ(dateTimePickerChanges.back().nmhdr.hwndFrom, date);
            EXPECT_EQ(FormatDateTimePicture(dateTimePickerChanges.back().st, u"yyyy-MM-dd"), c.shown);
        }
        EXPECT_EQ(dateTimePickerChanges.size(), told);
    }
    EXPECT_EQ(valueOf(date), dateTimePickerValue(2025, 12, 1));
}

TEST_F(DateTimePickerTest, TheTimeFormatShowsAndStepsTheTimeOfDay)
{
    // The date isn't shown in this format but is still part of the value: 23 stepped up gives hour
    // 0, and the day must stay the 1st rather than become the 2nd.
    ASSERT_TRUE(set(time, dateTimePickerValue(1998, 1, 1, 23, 59, 30)));
    EXPECT_EQ(ControlText(time), u"23:59:30");
    driver.click(41);
    driver.key(VK_UP); // the hour wraps within the day
    driver.key(VK_RIGHT); // to the minutes, past the ":"
    driver.key(VK_DOWN);
    pump();
    EXPECT_EQ(ControlText(time), u"00:58:30");
    EXPECT_EQ(valueOf(time), dateTimePickerValue(1998, 1, 1, 0, 58, 30));
    // Three keys but two notifications, since Right changes no value.
    ASSERT_EQ(dateTimePickerChanges.size(), 2u);
    EXPECT_EQ(dateTimePickerChanges.back().nmhdr.idFrom, 41u);
    // A picture of the caller's, with quoted text and a twelve-hour clock.
    SendMessageW(time, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"h:mm tt 'o''clock'"));
    // Hour 0 reads as 12 AM on the twelve-hour clock.
    EXPECT_EQ(ControlText(time), u"12:58 AM oclock");
}

TEST_F(DateTimePickerTest, TheRangeHoldsTheValueAndRefusesValuesOutsideIt)
{
    // Entry 0 is the first value allowed and entry 1 the last; the flags in wParam say which of
    // the two are given.
    SYSTEMTIME limits[2] = {dateTimePickerValue(2020, 3, 10), dateTimePickerValue(2020, 3, 20, 23, 59, 59)};
    ASSERT_TRUE(SendMessageW(date, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits)));
    EXPECT_EQ(ControlText(date), u"2020-03-10"); // the value moved into the range
    EXPECT_FALSE(set(date, dateTimePickerValue(2020, 3, 21)));
    EXPECT_FALSE(set(date, dateTimePickerValue(2020, 3, 9)));
    EXPECT_TRUE(set(date, dateTimePickerValue(2020, 3, 20)));
    SYSTEMTIME read[2];
    EXPECT_EQ(SendMessageW(date, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(read)),
              static_cast<LRESULT>(GDTR_MIN | GDTR_MAX));
    // The time of day in the limit comes back as well as its date.
    EXPECT_EQ(FormatDateTimePicture(read[1], u"yyyy-MM-dd HH:mm:ss"), u"2020-03-20 23:59:59");
    // Stepping past the range stops at its edge; nothing is told when nothing changed.
    driver.click(40);
    // From the year, two steps right reach the day. The value already stands on the 20th, so both
    // Ups are held there, and neither may send a notification.
    driver.key(VK_RIGHT);
    driver.key(VK_RIGHT);
    driver.key(VK_UP);
    driver.key(VK_UP);
    pump();
    EXPECT_EQ(ControlText(date), u"2020-03-20");
    EXPECT_TRUE(dateTimePickerChanges.empty());
    // A first after the last, and a year before the picker's, are refused.
    SYSTEMTIME reversed[2] = {limits[1], limits[0]};
    EXPECT_FALSE(SendMessageW(date, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(reversed)));
    // Only GDTR_MIN is passed, so the refusal rests on the first entry, in 1752, and not on the
    // order of the two.
    SYSTEMTIME early[2] = {dateTimePickerValue(1752, 12, 31), limits[1]};
    EXPECT_FALSE(SendMessageW(date, DTM_SETRANGE, GDTR_MIN, reinterpret_cast<LPARAM>(early)));
    // The calendar's title colours are kept.
    EXPECT_EQ(SendMessageW(date, DTM_SETMCCOLOR, MCSC_TITLEBK, RGB(192, 192, 192)), LRESULT{RGB(0, 0, 128)});
    // Setting the colour answered with the one it replaced; asking for it answers with the one now
    // kept.
    EXPECT_EQ(SendMessageW(date, DTM_GETMCCOLOR, MCSC_TITLEBK, 0), LRESULT{RGB(192, 192, 192)});
}

} // namespace
