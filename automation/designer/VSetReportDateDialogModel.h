#pragma once
// What the set-report-date dialog ("Set Print Date and Time") edits apart
// from its window (designer/formula's VSetReportDateDialog): a choice between
// the current date and time and a fixed one, and a date picker and a time
// picker that show the date part and the time part of one value. The
// dialog keeps its controls' state itself, so that whoever shows it (the
// designer, a headless host, a test) drives it through the same handlers:
// a click on a choice, a change in a picker, OK.
//
// The caller gives the report's print date and time (day number and
// seconds, -1 each when not fixed), today and now, and whether the report
// prints the current date; after OK it reads the choice and the value.
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"

#include <cstdint>

class VSetReportDateDialogModel {
public:
    // The radio group of the choice starts at the first of these.
    static constexpr int CurrentDateControl = 17137;
    static constexpr int FixedDateControl = 17139;
    static constexpr int DatePickerControl = 1097;
    static constexpr int TimePickerControl = 1099;
    // The dates both pickers offer: 1 January 1753 to 31 December 9999.
    static constexpr int16_t FirstYear = 1753;
    static constexpr int16_t LastYear = 9999;
    // The notification a picker sends when its value changes.
    static constexpr int DateTimeChangeNotification = -759;
    // The choice: the report prints today's date and time, or the value.
    static constexpr int32_t CurrentDateChoice = 0;
    static constexpr int32_t FixedDateChoice = 1;

    // A date-time picker: the value it holds (a whole date and time, of
    // which the date picker shows the date and the time picker the time)
    // and whether the user can change it.
    struct Picker {
        DATE value = 0;
        bool enabled = true;
    };

    // `printDate` and `printTime` are -1 when the report has none fixed;
    // the dialog then starts from `today` and `now`.
    VSetReportDateDialogModel(int32_t printDate, int32_t printTime, int32_t today, int32_t now, bool usesCurrentDate);

    // The dialog's first showing: the radio group from the choice, then the
    // pickers.
    void onInitDialog();
    // With the current date the controls are refreshed from the data and
    // both pickers disabled; with a fixed one both are enabled. Then both
    // pickers take the value.
    void updateDateControls();
    // The click handlers of the two choices.
    void onCurrentDate();
    void onFixedDate();
    // A picker's change notification: its value becomes the dialog's, and
    // the other picker takes it.
    void onDateTimeChange(int controlId, int code);
    // OK: the choice is read back from the radio group.
    void onOK();

    // What a person does: clicks a control (a choice; a click on anything
    // else, or on a disabled control, does nothing), or changes the date
    // part or the time part of a picker (a disabled picker takes no input;
    // false then, and for a date or time out of range, a date before 1753
    // or after 9999 included).
    void clickControl(int controlId);
    bool changeDate(int16_t year, uint16_t month, uint16_t day);
    bool changeTime(uint16_t hours, uint16_t minutes, uint16_t seconds);

    int32_t getChoice() const { return m_choice; }
    int32_t getInitialChoice() const { return m_initialChoice; }
    // The checked button of the radio group.
    int getCheckedChoiceControl() const { return m_checkedControl; }
    const Picker& getDatePicker() const { return m_datePicker; }
    const Picker& getTimePicker() const { return m_timePicker; }
    // The value as a day number and seconds of the day; false while the
    // value is not a valid date and time.
    bool getValue(int32_t& date, int32_t& time) const;
    DATE getValueDate() const { return m_value; }
    // Whether the date or the time differs from the value the dialog was
    // given.
    bool valueChanged() const;

    // The date-time value of a day number and seconds of the day; false
    // when they lie outside the years 100 to 9999.
    static bool toDate(int32_t dayNumber, int32_t seconds, DATE& value);
    static bool fromDate(DATE value, int32_t& dayNumber, int32_t& seconds);

private:
    // MFC's UpdateData: FALSE writes the data into the controls, TRUE reads
    // them back.
    void updateData(bool save);

    int32_t m_choice = CurrentDateChoice;
    int32_t m_initialChoice = CurrentDateChoice;
    DATE m_value = 0;
    DATE m_initialValue = 0;
    bool m_valueValid = false;
    int m_checkedControl = CurrentDateControl;
    Picker m_datePicker;
    Picker m_timePicker;
};
