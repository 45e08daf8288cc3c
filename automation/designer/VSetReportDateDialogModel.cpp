/*
 * Keeps a date dialog's state in plain fields and changes it through the handlers a window would
 * call. One DATE, m_value, holds the date and time, the pickers carry copies of it, and updateData
 * carries the choice between m_choice and m_checkedControl. The constructor fills only the data,
 * so onInitDialog has to run before the controls are read. Input enters through clickControl,
 * changeDate and changeTime; after onOK, getChoice and getValue give the result.
 */
#include "automation/designer/VSetReportDateDialogModel.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/com/OleDates.h"

VSetReportDateDialogModel::VSetReportDateDialogModel(int32_t printDate, int32_t printTime, int32_t today, int32_t now,
    bool usesCurrentDate)
    : m_choice(usesCurrentDate ? CurrentDateChoice : FixedDateChoice), m_initialChoice(m_choice)
{
    // Each half falls back on its own: a fixed date with a print time of -1 starts as that date at
    // the time `now`.
    const int32_t date = printDate != -1 ? printDate : today;
    const int32_t time = printTime != -1 ? printTime : now;
    m_valueValid = toDate(date, time, m_value);
    m_initialValue = m_value;
}

void VSetReportDateDialogModel::onInitDialog()
{
    updateData(false);
    updateDateControls();
}

void VSetReportDateDialogModel::updateDateControls()
{
    const bool fixed = m_choice == FixedDateChoice;
    if (!fixed)
        updateData(false);
    m_datePicker.enabled = fixed;
    m_timePicker.enabled = fixed;
    // The pickers take the value even while disabled, and switching the choice does not alter it,
    // so going to the current date and back keeps the fixed value.
    m_datePicker.value = m_value;
    m_timePicker.value = m_value;
}

void VSetReportDateDialogModel::onCurrentDate()
{
    m_choice = CurrentDateChoice;
    updateDateControls();
}

void VSetReportDateDialogModel::onFixedDate()
{
    m_choice = FixedDateChoice;
    updateDateControls();
}

void VSetReportDateDialogModel::onDateTimeChange(int controlId, int code)
{
    if (code != DateTimeChangeNotification)
        return;
    if (controlId == DatePickerControl) {
        m_value = m_datePicker.value;
        // The other picker takes the whole value, not just its own part; otherwise its next change
        // would bring back the old date or time.
        m_timePicker.value = m_value;
    } else if (controlId == TimePickerControl) {
        m_value = m_timePicker.value;
        m_datePicker.value = m_value;
    } else {
        return;
    }
    // The numbers are dropped; only whether the value converts is wanted.
    int32_t date = 0;
    int32_t time = 0;
    m_valueValid = fromDate(m_value, date, time);
}

void VSetReportDateDialogModel::onOK()
{
    updateData(true);
}

void VSetReportDateDialogModel::clickControl(int controlId)
{
    if (controlId == CurrentDateControl) {
        m_checkedControl = CurrentDateControl;
        onCurrentDate();
    } else if (controlId == FixedDateControl) {
        // The button is marked before the handler runs: onFixedDate sets only m_choice, and onOK
        // derives the choice from the marked button.
        m_checkedControl = FixedDateControl;
        onFixedDate();
    }
}

bool VSetReportDateDialogModel::changeDate(int16_t year, uint16_t month, uint16_t day)
{
    if (!m_datePicker.enabled)
        return false;
    SYSTEMTIME shown{};
    if (!VariantTimeToSystemTime(m_datePicker.value, &shown))
        return false;
    shown.wYear = static_cast<WORD>(year);
    shown.wMonth = month;
    shown.wDay = day;
    DATE changed = 0;
    // The year is tested as the signed parameter, since the cast to WORD above turns a negative
    // one into a large positive one. 1752 fails here although toDate takes years from 100 on.
    if (year < FirstYear || year > LastYear || !SystemTimeToVariantTime(&shown, &changed))
        return false;
    m_datePicker.value = changed;
    // Going through the handler brings m_value, the other picker and m_valueValid into step, as a
    // real notification would.
    onDateTimeChange(DatePickerControl, DateTimeChangeNotification);
    return true;
}

bool VSetReportDateDialogModel::changeTime(uint16_t hours, uint16_t minutes, uint16_t seconds)
{
    if (!m_timePicker.enabled)
        return false;
    SYSTEMTIME shown{};
    if (!VariantTimeToSystemTime(m_timePicker.value, &shown))
        return false;
    shown.wHour = hours;
    shown.wMinute = minutes;
    shown.wSecond = seconds;
    DATE changed = 0;
    if (!SystemTimeToVariantTime(&shown, &changed))
        return false;
    m_timePicker.value = changed;
    onDateTimeChange(TimePickerControl, DateTimeChangeNotification);
    return true;
}

bool VSetReportDateDialogModel::getValue(int32_t& date, int32_t& time) const
{
    // The flag is needed besides the conversion: a value refused by the constructor can be left at
    // 0, which as a DATE is midnight of 30 December 1899.
    return m_valueValid && fromDate(m_value, date, time);
}

bool VSetReportDateDialogModel::valueChanged() const
{
    int32_t date = 0;
    int32_t time = 0;
    int32_t initialDate = 0;
    int32_t initialTime = 0;
    // Raw DATE values are compared only when one side does not convert. Otherwise whole days and
    // seconds decide, so a rounding difference in the fraction is no change.
    if (!getValue(date, time) || !fromDate(m_initialValue, initialDate, initialTime))
        return m_value != m_initialValue;
    return date != initialDate || time != initialTime;
}

bool VSetReportDateDialogModel::toDate(int32_t dayNumber, int32_t seconds, DATE& value)
{
    const DateParts parts = DatePartsOf(dayNumber);
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t secondsOfMinute = 0;
    SplitSecondsToHMS(seconds, hours, minutes, secondsOfMinute);
    if (parts.year < 100 || hours < 0 || hours > 23 || minutes < 0 || secondsOfMinute < 0)
        return false;
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(parts.year);
    time.wMonth = parts.month;
    time.wDay = parts.day;
    time.wHour = static_cast<WORD>(hours);
    time.wMinute = static_cast<WORD>(minutes);
    time.wSecond = static_cast<WORD>(secondsOfMinute);
    return SystemTimeToVariantTime(&time, &value) != FALSE;
}

bool VSetReportDateDialogModel::fromDate(DATE value, int32_t& dayNumber, int32_t& seconds)
{
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(value, &time))
        return false;
    dayNumber = DateToDayNumber(static_cast<int16_t>(time.wYear), time.wMonth, time.wDay);
    seconds = TimeToSeconds(time.wHour, time.wMinute, time.wSecond);
    // -1 marks a day number or second count that could not be formed; the outputs are then already
    // written, so callers go by the result.
    return dayNumber != -1 && seconds != -1;
}

void VSetReportDateDialogModel::updateData(bool save)
{
    if (save)
        m_choice = m_checkedControl == FixedDateControl ? FixedDateChoice : CurrentDateChoice;
    else
        m_checkedControl = m_choice == FixedDateChoice ? FixedDateControl : CurrentDateControl;
}
