/*
 * Drives a date picker through CDateTimeCtrl inside a real parent window and reads its value,
 * range, display text and a calendar colour back.
 */
#include "platform/mfc/controls/CDateTimeCtrl.h"

#include "platform/controls/StandardControls.h"

#include <gtest/gtest.h>

namespace {

SYSTEMTIME cDateTimeCtrlTestDay(int year, int month, int day, int hour = 0)
{
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    return time;
}

} // namespace

TEST(CDateTimeCtrlTest, TheMembersSetAndReadThePickersValueRangeAndPicture)
{
    CWnd parent;
    ASSERT_TRUE(parent.SubclassWindow(CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60,
                                                      nullptr, nullptr, nullptr, nullptr)));
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_VISIBLE, RECT{5, 5, 150, 25}, &parent, 77));
    EXPECT_EQ(GetDlgItem(parent.m_hWnd, 77), picker.m_hWnd);
    EXPECT_FALSE(picker.Create(WS_VISIBLE, RECT{5, 5, 150, 25}, &parent, 78)) << "one window per object";

    // The upper limit keeps its hour, which the check of last further down confirms as 23.
    ASSERT_TRUE(picker.SetRange(cDateTimeCtrlTestDay(1998, 1, 1), cDateTimeCtrlTestDay(1998, 12, 31, 23)));
    EXPECT_TRUE(picker.SetTime(cDateTimeCtrlTestDay(1998, 6, 15, 8)));
    EXPECT_FALSE(picker.SetTime(cDateTimeCtrlTestDay(1999, 1, 1))) << "outside the range";
    SYSTEMTIME value;
    // Still 15 June: the refused SetTime left the earlier value in place.
    EXPECT_EQ(picker.GetTime(value), GDT_VALID);
    EXPECT_EQ(FormatDateTimePicture(value, u"yyyy-MM-dd HH"), u"1998-06-15 08");
    SYSTEMTIME first, last;
    // Both flags together say that a lower and an upper limit are set.
    EXPECT_EQ(picker.GetRange(first, last), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(FormatDateTimePicture(last, u"yyyy-MM-dd HH"), u"1998-12-31 23");

    EXPECT_TRUE(picker.SetFormat(u"dd MMM yyyy"));
    EXPECT_EQ(picker.GetWindowText(), CString(u"15 Jun 1998"));
    // A null picture returns to the default one, so the text changes from 15 Jun 1998 to
    // 1998-06-15 for the same date.
    EXPECT_TRUE(picker.SetFormat(nullptr));
    EXPECT_EQ(picker.GetWindowText(), CString(u"1998-06-15"));

    picker.SetMonthCalColor(MCSC_TITLETEXT, RGB(0, 0, 0));
    EXPECT_EQ(picker.GetMonthCalColor(MCSC_TITLETEXT), RGB(0, 0, 0));
    picker.DestroyWindow();
    parent.DestroyWindow();
}
