/*
 * Connects the date and time controls to a model that holds the value and the choice. Showing goes
 * from the model to the controls through showModel and showPicker; user input goes the other way,
 * radio clicks through OnCmdMsg and picker changes through OnWndMsg. The m_showing flag separates
 * the two directions, so that values set by the dialog do not come back as edits. OK is passed to
 * the model before the window closes.
 */
#include "designer/formula/VSetReportDateDialog.h"

#include "automation/designer/VSetReportDateDialogModel.h"
#include "formatting/dates/DatePatterns.h"
#include "platform/com/OleDates.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VSetReportDateDialog, CSDialog)

VSetReportDateDialog::VSetReportDateDialog(VSetReportDateDialogModel& model, CWnd* parent)
    : CSDialog(TemplateId, parent), m_model(model)
{
}

BOOL VSetReportDateDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    const HWND date = GetDlgItem(VSetReportDateDialogModel::DatePickerControl);
    const HWND time = GetDlgItem(VSetReportDateDialogModel::TimePickerControl);
    ::SendMessageW(date, DTM_SETMCCOLOR, MCSC_TITLEBK, static_cast<LPARAM>(CalendarTitleBack));
    ::SendMessageW(date, DTM_SETMCCOLOR, MCSC_TITLETEXT, static_cast<LPARAM>(CalendarTitleText));
    CString datePicture;
    BuildDefaultDatePattern(datePicture);
    CString timePicture;
    BuildTimeFormatPattern(timePicture, 1, 0, 0);
    ::SendMessageW(date, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(datePicture.GetString()));
    ::SendMessageW(time, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(timePicture.GetString()));
    // Entry 0 is the earliest moment and entry 1 the latest. The end runs to 23:59:59 because with
    // a zero time any hour after midnight on the last day would fall outside.
    SYSTEMTIME range[2]{};
    range[0].wYear = VSetReportDateDialogModel::FirstYear;
    range[0].wMonth = 1;
    range[0].wDay = 1;
    range[1].wYear = VSetReportDateDialogModel::LastYear;
    range[1].wMonth = 12;
    range[1].wDay = 31;
    range[1].wHour = 23;
    range[1].wMinute = 59;
    range[1].wSecond = 59;
    // The time picker gets the range too, since its value is a full SYSTEMTIME with a date in it.
    for (HWND picker : {date, time})
        ::SendMessageW(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    // The first values go in once formats and range are set, so the pickers take them under the
    // final limits.
    showModel();
    return TRUE;
}

void VSetReportDateDialog::showPicker(int id)
{
    const VSetReportDateDialogModel::Picker& picker = id == VSetReportDateDialogModel::DatePickerControl
        ? m_model.getDatePicker()
        : m_model.getTimePicker();
    const HWND window = GetDlgItem(id);
    SYSTEMTIME value{};
    // The value is an OLE date: whole days from 30 December 1899 plus a fraction of a day, so 2.75
    // is 1 January 1900 at 18:00. When it cannot be converted the picker keeps what it shows, but
    // its enabling still follows the model.
    if (VariantTimeToSystemTime(picker.value, &value))
        ::SendMessageW(window, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
    ::EnableWindow(window, picker.enabled ? TRUE : FALSE);
}

void VSetReportDateDialog::showModel()
{
    m_showing = true;
    const int checked = m_model.getCheckedChoiceControl();
    // Both radios are set each time, so the one not chosen loses its mark.
    for (int radio : {VSetReportDateDialogModel::CurrentDateControl, VSetReportDateDialogModel::FixedDateControl})
        ::SendMessageW(GetDlgItem(radio), BM_SETCHECK, radio == checked ? BST_CHECKED : 0, 0);
    showPicker(VSetReportDateDialogModel::DatePickerControl);
    showPicker(VSetReportDateDialogModel::TimePickerControl);
    m_showing = false;
}

BOOL VSetReportDateDialog::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED
        && (id == VSetReportDateDialogModel::CurrentDateControl || id == VSetReportDateDialogModel::FixedDateControl)) {
        // The model takes the click first; everything is then shown again, because the choice may
        // change the pickers' values and enabling as well as the radios.
        m_model.clickControl(static_cast<int>(id));
        showModel();
        return TRUE;
    }
    if (code == BN_CLICKED && id == static_cast<UINT>(ID_HELP)) {
        SendMessage(WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL VSetReportDateDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam && !m_showing) {
        // Other notifications carry other structures after the common header, so only nmhdr may be
        // read until the code is known to be DTN_DATETIMECHANGE.
        const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
        const auto id = static_cast<int>(change->nmhdr.idFrom);
        if (change->nmhdr.code == DTN_DATETIMECHANGE
            && (id == VSetReportDateDialogModel::DatePickerControl || id == VSetReportDateDialogModel::TimePickerControl)) {
            // Each picker reports only its own part: a change to 14:30:00 passes 14, 30 and 0, and
            // the date that comes with it is ignored.
            const SYSTEMTIME& value = change->st;
            if (id == VSetReportDateDialogModel::DatePickerControl)
                (void)m_model.changeDate(static_cast<int16_t>(value.wYear), value.wMonth, value.wDay);
            else
                (void)m_model.changeTime(value.wHour, value.wMinute, value.wSecond);
            // The other picker shows the new value; the changed one keeps what the user made.
            m_showing = true;
            showPicker(id == VSetReportDateDialogModel::DatePickerControl ? VSetReportDateDialogModel::TimePickerControl
                                                                          : VSetReportDateDialogModel::DatePickerControl);
            m_showing = false;
            *result = 0;
            return TRUE;
        }
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

void VSetReportDateDialog::OnOK()
{
    // The model must hear of OK first, as the base class ends the dialog.
    m_model.onOK();
    CSDialog::OnOK();
}
