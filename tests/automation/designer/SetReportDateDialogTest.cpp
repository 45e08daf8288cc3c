// The set-report-date dialog as a person uses it: the two choices enable
// and disable the pickers, and the date picker and the time picker always
// show the two halves of one value.
#include "automation/designer/VSetReportDateDialogModel.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"

#include <gtest/gtest.h>

namespace {

using Dialog = VSetReportDateDialogModel;

// The fixed value and the current one differ in year, month, day, hour, minute and second, so a
// half taken from the wrong source cannot pass unnoticed.
const int32_t printDay = DateToDayNumber(2024, 2, 29);
const int32_t printSeconds = TimeToSeconds(23, 59, 58);
const int32_t today = DateToDayNumber(2027, 1, 1);
const int32_t now = TimeToSeconds(8, 15, 0);

// Both halves start at -1, so a conversion that writes nothing cannot be mistaken for an expected
// date or time.
struct Shown {
    int32_t date = -1;
    int32_t time = -1;
};

Shown shownBy(const Dialog::Picker& picker)
{
    Shown shown;
    // A picker's value holds a full date and time, whichever half it displays. Both halves are
    // therefore read from the one picker, which lets the tests compare the two pickers with each
    // other.
    EXPECT_TRUE(Dialog::fromDate(picker.value, shown.date, shown.time));
    return shown;
}

TEST(SetReportDateDialog, StartsFromTheFixedDateOrFromTodayWithTheChoiceTheReportHas)
{
    struct Case {
        const char* name;
        int32_t printDate;
        int32_t printTime;
        bool usesCurrentDate;
        int32_t choice;
        int checked;
        bool pickersEnabled;
        int32_t date;
        int32_t time;
    };
    // A -1 stands for a part the report does not have. The third row fills such a gap on its own:
    // the fixed date stays and the missing time comes from now. The pickers hold a value even
    // while the current-date choice keeps them disabled.
    const Case cases[] = {
        {"fixed", printDay, printSeconds, false, Dialog::FixedDateChoice, Dialog::FixedDateControl, true, printDay,
            printSeconds},
        {"current", -1, -1, true, Dialog::CurrentDateChoice, Dialog::CurrentDateControl, false, today, now},
        {"a fixed date without a time", printDay, -1, false, Dialog::FixedDateChoice, Dialog::FixedDateControl, true,
            printDay, now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog(c.printDate, c.printTime, today, now, c.usesCurrentDate);
        dialog.onInitDialog();
        EXPECT_EQ(dialog.getChoice(), c.choice);
        EXPECT_EQ(dialog.getCheckedChoiceControl(), c.checked);
        EXPECT_EQ(dialog.getDatePicker().enabled, c.pickersEnabled);
        EXPECT_EQ(dialog.getTimePicker().enabled, c.pickersEnabled);
        for (const Dialog::Picker* picker : {&dialog.getDatePicker(), &dialog.getTimePicker()}) {
            const Shown shown = shownBy(*picker);
            EXPECT_EQ(shown.date, c.date);
            EXPECT_EQ(shown.time, c.time);
        }
        // Filling the pickers while the dialog opens does not count as a change by the user.
        EXPECT_FALSE(dialog.valueChanged());
    }
}

TEST(SetReportDateDialog, TodayDisablesBothPickersAndOtherEnablesThem)
{
    Dialog dialog(-1, -1, today, now, true);
    dialog.onInitDialog();
    EXPECT_FALSE(dialog.changeTime(9, 0, 0)) << "a disabled picker takes no input";
    dialog.clickControl(Dialog::FixedDateControl);
    EXPECT_EQ(dialog.getChoice(), Dialog::FixedDateChoice);
    EXPECT_TRUE(dialog.getDatePicker().enabled);
    EXPECT_TRUE(dialog.getTimePicker().enabled);
    dialog.clickControl(Dialog::CurrentDateControl);
    EXPECT_EQ(dialog.getChoice(), Dialog::CurrentDateChoice);
    EXPECT_EQ(dialog.getCheckedChoiceControl(), Dialog::CurrentDateControl);
    EXPECT_FALSE(dialog.getDatePicker().enabled);
    EXPECT_FALSE(dialog.getTimePicker().enabled);
    dialog.clickControl(Dialog::DatePickerControl);
    EXPECT_EQ(dialog.getChoice(), Dialog::CurrentDateChoice) << "a click elsewhere changes no choice";
}

TEST(SetReportDateDialog, ChangingTheTimeKeepsTheDateAndChangingTheDateKeepsTheTime)
{
    Dialog dialog(printDay, printSeconds, today, now, false);
    dialog.onInitDialog();
    ASSERT_TRUE(dialog.changeTime(10, 20, 30));
    const int32_t newTime = TimeToSeconds(10, 20, 30);
    // The new time has to reach the date picker too. Otherwise the date change below would start
    // from the old 23:59:58 and bring it back.
    for (const Dialog::Picker* picker : {&dialog.getDatePicker(), &dialog.getTimePicker()}) {
        const Shown shown = shownBy(*picker);
        EXPECT_EQ(shown.date, printDay) << "the date picker still shows the date";
        EXPECT_EQ(shown.time, newTime);
    }
    ASSERT_TRUE(dialog.changeDate(2026, 3, 4));
    const int32_t newDate = DateToDayNumber(2026, 3, 4);
    for (const Dialog::Picker* picker : {&dialog.getDatePicker(), &dialog.getTimePicker()}) {
        const Shown shown = shownBy(*picker);
        EXPECT_EQ(shown.date, newDate);
        EXPECT_EQ(shown.time, newTime) << "the time picker still shows the new time";
    }
    int32_t date = 0;
    int32_t time = 0;
    ASSERT_TRUE(dialog.getValue(date, time));
    EXPECT_EQ(date, newDate);
    EXPECT_EQ(time, newTime);
    EXPECT_TRUE(dialog.valueChanged());
    // Both refusals come from the value and not from a disabled picker: February 2026 has 28 days,
    // and the hours end at 23.
    EXPECT_FALSE(dialog.changeDate(2026, 2, 30)) << "no such day";
    EXPECT_FALSE(dialog.changeTime(24, 0, 0));
    ASSERT_TRUE(dialog.getValue(date, time));
    EXPECT_EQ(date, newDate) << "a refused input leaves the value";
}

TEST(SetReportDateDialog, OkReadsTheChoiceBackFromTheCheckedButtonAndOnlyAPickersOwnChangeCounts)
{
    Dialog dialog(-1, -1, today, now, true);
    dialog.onInitDialog();
    dialog.clickControl(Dialog::FixedDateControl);
    // The first call has a picker's control but another notification code, the second has the
    // right code but an unknown control. A change counts when both match.
    dialog.onDateTimeChange(Dialog::TimePickerControl, 0);
    dialog.onDateTimeChange(4711, Dialog::DateTimeChangeNotification);
    EXPECT_FALSE(dialog.valueChanged()) << "other notifications and controls change nothing";
    // onOK() takes the choice from the button that is checked. The initial choice keeps what the
    // dialog was opened with, so the two can be compared afterwards.
    dialog.onOK();
    EXPECT_EQ(dialog.getChoice(), Dialog::FixedDateChoice);
    EXPECT_EQ(dialog.getInitialChoice(), Dialog::CurrentDateChoice);
}

} // namespace

namespace {

TEST(SetReportDateDialog, ThePickersOfferTheYears1753To9999)
{
    // 1752-12-31 is a real day, so it is the year limit and not the calendar that refuses it. It
    // lies directly before the first day taken, 1753-01-01.
    const struct {
        int16_t year;
        uint16_t month;
        uint16_t day;
        bool taken;
    } cases[] = {
        {1753, 1, 1, true}, {1752, 12, 31, false}, {9999, 12, 31, true}, {1000, 6, 1, false}, {9999, 1, 3, true},
    };
    for (const auto& c : cases) {
        Dialog dialog(printDay, printSeconds, today, now, false);
        dialog.onInitDialog();
        EXPECT_EQ(dialog.changeDate(c.year, c.month, c.day), c.taken) << c.year;
        int32_t date = 0;
        int32_t time = 0;
        ASSERT_TRUE(dialog.getValue(date, time));
        // A refused date leaves the earlier one in place, so the dialog still gives printDay. The
        // year is then converted back from the day number, which covers the round trip up to 9999.
        EXPECT_EQ(date, c.taken ? DateToDayNumber(c.year, c.month, c.day) : printDay) << c.year;
        EXPECT_EQ(DatePartsOf(date).year, c.taken ? c.year : DatePartsOf(printDay).year);
    }
}

} // namespace
