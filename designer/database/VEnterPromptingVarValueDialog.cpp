/*
 * Runs the parameter prompt window as a thin layer over the model: notices from the controls go
 * into the value panel, and the controls are then rewritten from it. OnCmdMsg and OnWndMsg take
 * the user's input and finish with showPanel, or with showEnabling alone while text is being
 * typed. m_showing guards the rewrite, so notices raised by the dialog's own writes do not come
 * back as input. A commit can be refused, and refuse then reports the failure and moves the focus.
 * OnInitDialog has to attach the edits before the first showPanel, which writes through them.
 */
#include "designer/database/VEnterPromptingVarValueDialog.h"

#include "foundation/calendar/DayNumbers.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/Painting.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VEnterPromptingVarValueDialog, CSDialog)

namespace {

constexpr int enterPromptSecondsPerDay = 86400;

// Splits a day number and the seconds since midnight into the fields a picker takes. For 45296
// seconds: 45296 / 3600 = 12 hours, 754 % 60 = 34 minutes, 45296 % 60 = 56 seconds.
SYSTEMTIME enterPromptSystemTime(int32_t date, int32_t seconds)
{
    int16_t year = 0;
    uint16_t month = 0, day = 0;
    DayNumberToDate(date, year, month, day);
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = month;
    time.wDay = day;
    time.wHour = static_cast<WORD>(seconds / 3600);
    time.wMinute = static_cast<WORD>(seconds / 60 % 60);
    time.wSecond = static_cast<WORD>(seconds % 60);
    return time;
}

} // namespace

VEnterPromptingVarValueDialog::VEnterPromptingVarValueDialog(CWnd* parent, VEnterPromptingVarValueModel& model)
    : CSDialog(TemplateId, parent), m_model(model)
{
}

bool VEnterPromptingVarValueDialog::checked(int id) const
{
    return ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK raises no BN_CLICKED, so a box can be set from inside OnCmdMsg without m_showing and
// without being handled as a click.
void VEnterPromptingVarValueDialog::check(int id, bool on)
{
    ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void VEnterPromptingVarValueDialog::show(int id, bool shown)
{
    ::ShowWindow(::GetDlgItem(m_hWnd, id), shown ? SW_SHOW : SW_HIDE);
}

void VEnterPromptingVarValueDialog::enable(int id, bool enabled)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled);
}

// The id arrays share one index, so a position found in one picks the matching control in the
// others: 17807 gives 1 in Edits, and DropDowns[1], DatePickers[1] and TimePickers[1] belong to
// the same entry.
int32_t VEnterPromptingVarValueDialog::positionOf(const std::array<int, 3>& ids, UINT id)
{
    for (size_t i = 0; i < ids.size(); ++i)
        if (static_cast<UINT>(ids[i]) == id)
            return static_cast<int32_t>(i);
    return -1;
}

BOOL VEnterPromptingVarValueDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    // showPanel sets masks and texts through these CMaskEdit objects, so they must be attached to
    // their windows before it runs.
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i].SubclassDlgItem(static_cast<UINT>(Edits[i]), this);
    // The drop-down calendars get a light grey title bar here and black title text in the next
    // loop.
    for (const int id : DatePickers)
        ::SendMessageW(::GetDlgItem(m_hWnd, id), DTM_SETMCCOLOR, MCSC_TITLEBK, 0x00C0C0C0);
    for (const int id : DatePickers)
        ::SendMessageW(::GetDlgItem(m_hWnd, id), DTM_SETMCCOLOR, MCSC_TITLETEXT, 0);
    // One tab stop at six tenths of the values list, in dialog units.
    RECT client{};
    ::GetClientRect(::GetDlgItem(m_hWnd, ValuesList), &client);
    // The lower limit of 1 keeps the division below from dividing by zero.
    const int baseUnit = std::max<int>(GetDialogBaseUnitsOf(m_hWnd).cx, 1);
    // A horizontal dialog unit is a quarter of the base unit, hence the factor 4. A list 300
    // pixels wide with a base unit of 8 gives 300 * 6 / 10 = 180 pixels, then 180 * 4 / 8 = 90
    // units.
    INT stop = (client.right - client.left) * 6 / 10 * 4 / baseUnit;
    ::SendMessageW(::GetDlgItem(m_hWnd, ValuesList), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    m_model.panel().setTabStop(stop);
    // The list is filled once, here; afterwards only its selection moves. A selection of -1, the
    // state without entries to edit, still highlights row 0, which is then the placeholder.
    HWND list = ::GetDlgItem(m_hWnd, ParameterList);
    for (const CString& entry : m_model.entries())
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::max(m_model.getSelection(), 0)), 0);
    showPanel();
    return TRUE;
}

void VEnterPromptingVarValueDialog::showPickers(int32_t position)
{
    const VParameterValuePanel& panel = m_model.panel();
    const auto at = static_cast<size_t>(position);
    // Both pickers of a position receive the same full date and time, not just the part they
    // display; pickerChanged relies on this when it reads a single picker for both parts.
    const SYSTEMTIME time = enterPromptSystemTime(panel.m_pickerDate[at], panel.m_pickerTime[at]);
    for (const int id : {DatePickers[at], TimePickers[at]})
        ::SendMessageW(::GetDlgItem(m_hWnd, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// Rewrites the controls wholesale instead of tracking differences, so one call is enough after any
// change to the panel. The price is that entry texts are replaced too, which is why the typing
// handlers do not call it.
void VEnterPromptingVarValueDialog::showPanel()
{
    // Setting an edit's text raises EN_CHANGE before the call returns. With the flag up, OnCmdMsg
    // passes that notice to the base class instead of storing it as typed text.
    m_showing = true;
    const VParameterValuePanel& panel = m_model.panel();
    const VParameterValuePanel::Layout layout = panel.layout();
    ::SetWindowTextW(::GetDlgItem(m_hWnd, PromptText), panel.promptText().GetString());
    ::SetWindowTextW(::GetDlgItem(m_hWnd, DiscreteLabel), panel.discreteLabel().GetString());
    ::SetWindowTextW(::GetDlgItem(m_hWnd, ValuesHeader), panel.valuesHeader().GetString());
    // Pickers win over the text controls: if the layout has either one, the drop-down and the edit
    // stay hidden whatever dropDownMode says.
    const bool pickers = layout.datePicker || layout.timePicker;
    for (int32_t position = 0; position < VParameterValuePanel::PositionCount; ++position) {
        const auto at = static_cast<size_t>(position);
        // Position 0 is the single-value entry; positions 1 and 2 are the two ends of a range and
        // appear or disappear together.
        const bool shown = position == 0 ? layout.discrete : layout.range;
        HWND combo = ::GetDlgItem(m_hWnd, DropDowns[at]);
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        // A row's index is later handed to chooseDropItem, so the rows have to keep the order of
        // dropItems. The text is written after the selection because CB_SETCURSEL replaces what
        // the edit part shows.
        for (const VParameterValuePanel::DropItem& item : panel.dropItems())
            ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.shown.GetString()));
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(panel.m_dropSelection[at]), 0);
        ::SetWindowTextW(combo, panel.m_text[at].GetString());
        // The mask is set before the text, so the text meets the current parameter's mask and not
        // the one left from the previous parameter.
        ConfigureMaskFromParameter(m_edits[at], *panel.field());
        m_edits[at].SetWindowText(panel.m_text[at].GetString());
        show(DropDowns[at], shown && layout.dropDownMode && !pickers);
        show(Edits[at], shown && !layout.dropDownMode && !pickers);
        show(DatePickers[at], shown && layout.datePicker);
        show(TimePickers[at], shown && layout.timePicker);
        if (pickers)
            showPickers(position);
    }
    // A date-time's date picker leaves the time picker the right-hand part of the entry.
    for (size_t at = 0; at < DatePickers.size(); ++at) {
        // The edit's rectangle serves as the frame for the date picker, even while the edit is
        // hidden. GetWindowRect answers in screen coordinates and MoveWindow expects the parent's
        // client coordinates, so both corners are mapped.
        HWND date = ::GetDlgItem(m_hWnd, DatePickers[at]);
        RECT entry{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, Edits[at]), &entry);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&entry), 2);
        RECT timeRect{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, TimePickers[at]), &timeRect);
        // With an entry 200 pixels wide and a time picker of 80, the date picker gets 120; without
        // a time picker it takes all 200.
        const int width = entry.right - entry.left - (layout.timePicker ? timeRect.right - timeRect.left : 0);
        ::MoveWindow(date, entry.left, entry.top, width, entry.bottom - entry.top, TRUE);
    }
    show(AddDiscreteButton, layout.addDiscrete);
    for (const int id : {StartLabel, EndLabel, StartIncludedBox, EndIncludedBox, NoLowerBoundBox, NoUpperBoundBox})
        show(id, layout.range);
    show(AddRangeButton, layout.addRange);
    for (const int id : {ValuesHeader, ValuesList, RemoveButton, ValuesSeparator})
        show(id, layout.values);
    show(RangeSeparator, layout.separator);
    show(DiscreteLabel, layout.discrete);
    show(SetNullBox, layout.setNull);
    show(PickFromDefaultsBox, layout.pickFromDefaults);
    check(SetNullBox, panel.m_setNull);
    check(PickFromDefaultsBox, panel.m_pickFromDefaults);
    check(StartIncludedBox, panel.m_startIncluded);
    check(EndIncludedBox, panel.m_endIncluded);
    check(NoLowerBoundBox, panel.m_noLowerBound);
    check(NoUpperBoundBox, panel.m_noUpperBound);
    // Rows follow the order of panel.values(), because the row index is what m_valueSelection
    // holds in both directions.
    HWND values = ::GetDlgItem(m_hWnd, ValuesList);
    ::SendMessageW(values, LB_RESETCONTENT, 0, 0);
    for (const VParameterValuePanel::ValueItem& item : panel.values())
        ::SendMessageW(values, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.GetString()));
    ::SendMessageW(values, LB_SETCURSEL, static_cast<WPARAM>(panel.m_valueSelection), 0);
    m_showing = false;
    showEnabling();
}

// Touches enabled states only, never texts or selections, so it can run between two keystrokes.
void VEnterPromptingVarValueDialog::showEnabling()
{
    const VParameterValuePanel::Layout layout = m_model.panel().layout();
    enable(DiscreteLabel, layout.discreteEnabled);
    // Each kind of control of a position is switched, hidden ones included, so nothing here
    // depends on which kind is on screen.
    for (const int id : {DropDowns[0], Edits[0], DatePickers[0], TimePickers[0]})
        enable(id, layout.discreteEnabled);
    enable(AddDiscreteButton, layout.addDiscreteEnabled);
    for (const int id : {DropDowns[1], Edits[1], DatePickers[1], TimePickers[1], StartIncludedBox})
        enable(id, layout.startEnabled);
    for (const int id : {DropDowns[2], Edits[2], DatePickers[2], TimePickers[2], EndIncludedBox})
        enable(id, layout.endEnabled);
    enable(StartLabel, layout.rangeEnabled);
    enable(EndLabel, layout.rangeEnabled);
    enable(NoLowerBoundBox, layout.noLowerEnabled);
    enable(NoUpperBoundBox, layout.noUpperEnabled);
    enable(AddRangeButton, layout.addRangeEnabled);
    enable(ValuesList, layout.valuesEnabled);
    enable(ValuesHeader, layout.valuesEnabled);
    enable(RemoveButton, layout.removeEnabled);
    enable(PickFromDefaultsBox, !m_model.panel().m_setNull);
}

void VEnterPromptingVarValueDialog::refuse(const VParameterValuePanel::Failure& failure)
{
    // The box comes before the focus change, since it takes the focus while open and gives it back
    // on closing.
    if (!failure.text.IsEmpty())
        ::MessageBoxW(m_hWnd, failure.text.GetString(), failure.caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
    // A negative position means the failure belongs to no entry, as when the model cannot store a
    // filled-in value; the focus then stays where it was.
    if (failure.position < 0)
        return;
    const auto at = static_cast<size_t>(failure.position);
    const VParameterValuePanel::Layout layout = m_model.panel().layout();
    // This is the order of precedence showPanel uses for visibility, so the focus lands on a
    // control that can be seen. A date-time goes to its date picker.
    const int id = layout.datePicker   ? DatePickers[at]
                   : layout.timePicker ? TimePickers[at]
                   : layout.dropDownMode ? DropDowns[at]
                                         : Edits[at];
    ::SetFocus(::GetDlgItem(m_hWnd, id));
    // Only an edit has a character to mark: an errorPosition of 3 selects from 3 to 4.
    if (id == Edits[at] && failure.errorPosition >= 0)
        m_edits[at].SetSel(failure.errorPosition, failure.errorPosition + 1);
}

void VEnterPromptingVarValueDialog::selectParameter()
{
    HWND list = ::GetDlgItem(m_hWnd, ParameterList);
    // The list has already moved its highlight when this runs, so a refused commit must put it
    // back on the model's selection before the failure is reported. A result of -1 is harmless:
    // select leaves everything as it is and returns true.
    const auto chosen = static_cast<int32_t>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    VParameterValuePanel::Failure failure;
    if (!m_model.select(chosen, failure)) {
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelection()), 0);
        refuse(failure);
        return;
    }
    showPanel();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void VEnterPromptingVarValueDialog::pickerChanged(UINT id)
{
    int32_t position = positionOf(DatePickers, id);
    if (position < 0)
        position = positionOf(TimePickers, id);
    // The date-change notice came from a control that is not one of the entry pickers.
    if (position < 0)
        return;
    const auto at = static_cast<size_t>(position);
    SYSTEMTIME date, time;
    ::SendMessageW(::GetDlgItem(m_hWnd, DatePickers[at]), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    ::SendMessageW(::GetDlgItem(m_hWnd, TimePickers[at]), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    // Both pickers of the position hold the one value: the changed one's part and the other's.
    const SYSTEMTIME& timeSource = static_cast<int>(id) == TimePickers[at] ? time : date;
    // Together with the line above, this makes both references point at the picker that raised the
    // notice, whichever of the two it was.
    const SYSTEMTIME& dateSource = static_cast<int>(id) == DatePickers[at] ? date : time;
    const int32_t day = DateToDayNumber(static_cast<int16_t>(dateSource.wYear), dateSource.wMonth, dateSource.wDay);
    const int32_t seconds = timeSource.wHour * 3600 + timeSource.wMinute * 60 + timeSource.wSecond;
    // For value type 10 the day passed on is fixed at 1 January 1998, whatever date the picker
    // holds.
    const int32_t shownDay = m_model.panel().field()->getValueType() == 10 ? DateToDayNumber(1998, 1, 1) : day;
    // A clock time gives at most 23 * 3600 + 59 * 60 + 59 = 86399 seconds, so the remainder leaves
    // it unchanged.
    m_model.panel().pickerChanged(position, shownDay, seconds % enterPromptSecondsPerDay);
    showPanel();
}

BOOL VEnterPromptingVarValueDialog::OnCmdMsg(UINT id, int code)
{
    VParameterValuePanel& panel = m_model.panel();
    VParameterValuePanel::Failure failure;
    if (m_showing)
        return CSDialog::OnCmdMsg(id, code);
    // Typing refreshes the enabled states and the null box only; a full showPanel would overwrite
    // the text under the caret.
    if (const int32_t position = positionOf(Edits, id); position >= 0 && code == EN_CHANGE) {
        panel.setEntryText(position, m_edits[static_cast<size_t>(position)].GetWindowText());
        showEnabling();
        check(SetNullBox, panel.m_setNull);
        return TRUE;
    }
    if (const int32_t position = positionOf(DropDowns, id); position >= 0) {
        HWND combo = ::GetDlgItem(m_hWnd, DropDowns[static_cast<size_t>(position)]);
        if (code == CBN_SELCHANGE) {
            // CBN_SELCHANGE arrives before the edit part shows the chosen row, so the index is
            // read and not the text.
            panel.chooseDropItem(position, static_cast<int32_t>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)));
            showPanel();
            return TRUE;
        }
        if (code == CBN_EDITCHANGE) {
            panel.setEntryText(position, CString(ControlText(combo).c_str()));
            showEnabling();
            check(SetNullBox, panel.m_setNull);
            return TRUE;
        }
        return CSDialog::OnCmdMsg(id, code);
    }
    if (id == ParameterList && code == LBN_SELCHANGE) {
        selectParameter();
        return TRUE;
    }
    if (id == ValuesList && code == LBN_SELCHANGE) {
        panel.m_valueSelection = static_cast<int32_t>(::SendMessageW(::GetDlgItem(m_hWnd, ValuesList), LB_GETCURSEL, 0, 0));
        showEnabling();
        return TRUE;
    }
    // From here on only button clicks are handled. OK and Cancel have no case below and reach the
    // base class through the default branch.
    if (code != BN_CLICKED)
        return CSDialog::OnCmdMsg(id, code);
    switch (id) {
    case SetNullBox: panel.setNullValue(checked(SetNullBox)); break;
    case PickFromDefaultsBox: panel.setPickFromDefaults(checked(PickFromDefaultsBox)); break;
    case StartIncludedBox: panel.m_startIncluded = checked(StartIncludedBox); break;
    case EndIncludedBox: panel.m_endIncluded = checked(EndIncludedBox); break;
    case NoLowerBoundBox: panel.setNoLowerBound(checked(NoLowerBoundBox)); break;
    case NoUpperBoundBox: panel.setNoUpperBound(checked(NoUpperBoundBox)); break;
    case AddDiscreteButton:
        // Returning early on a refusal skips showPanel, so the entry keeps the focus and the
        // selection that refuse has just set. AddRangeButton works the same way.
        if (!panel.addDiscrete(true, failure)) {
            refuse(failure);
            return TRUE;
        }
        break;
    case AddRangeButton:
        if (!panel.addRange(true, failure)) {
            refuse(failure);
            return TRUE;
        }
        break;
    case RemoveButton: panel.removeValue(); break;
    // Reset goes to the model and not the panel because it covers all the parameters, not just the
    // one shown.
    case ResetButton: m_model.reset(); break;
    default: return CSDialog::OnCmdMsg(id, code);
    }
    showPanel();
    return TRUE;
}

BOOL VEnterPromptingVarValueDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Picker changes arrive as WM_NOTIFY and bypass the test in OnCmdMsg, so m_showing is checked
    // here as well.
    if (message == WM_NOTIFY && lParam && !m_showing) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == DTN_DATETIMECHANGE) {
            pickerChanged(static_cast<UINT>(header->idFrom));
            return TRUE;
        }
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

void VEnterPromptingVarValueDialog::OnOK()
{
    VParameterValuePanel::Failure failure;
    // ok may have switched to another parameter, so the list and the panel are brought up to date
    // before refuse, which picks its control from the current layout. Returning without the base
    // call keeps the dialog open.
    if (!m_model.ok(failure)) {
        ::SendMessageW(::GetDlgItem(m_hWnd, ParameterList), LB_SETCURSEL,
            static_cast<WPARAM>(m_model.getSelection()), 0);
        showPanel();
        refuse(failure);
        return;
    }
    CSDialog::OnOK();
}

void VEnterPromptingVarValueDialog::OnCancel()
{
    m_model.cancel();
    CSDialog::OnCancel();
}
