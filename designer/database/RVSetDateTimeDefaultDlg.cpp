/*
 * Picks, shows and checks date, time and date-time default values through three rows of paired
 * pickers: the entry, the start limit and the end limit. readRow and showRow translate between a
 * row and a moment of day and seconds. m_limits is the working copy of the request's limits:
 * controlsToLimits refreshes it from the pickers, the checks read it, and writeBackRequest copies
 * it back to the request.
 */
#include "designer/database/RVSetDateTimeDefaultDlg.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RVSetDateTimeDefaultDlg, RVSetNonBoolDefaultDlg)

namespace {

constexpr UINT dateTimeRangeBox = 17246;
constexpr COLORREF dateTimeTitleBackground = 0xC0C0C0;

CString dateTimeText(UINT id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

} // namespace

RVSetDateTimeDefaultDlg::RVSetDateTimeDefaultDlg(CWnd* parent, RVDefaultValueRequest& request)
    : RVSetNonBoolDefaultDlg(parent, request), m_limits(request.valueType, request.rangeLimit, request.limits)
{
}

bool RVSetDateTimeDefaultDlg::isDate() const
{
    return m_limits.m_valueType == RDFieldDefinitionInterface::DateType;
}

bool RVSetDateTimeDefaultDlg::isTime() const
{
    return m_limits.m_valueType == RDFieldDefinitionInterface::TimeType;
}

void RVSetDateTimeDefaultDlg::initControls()
{
    // The third member of SYSTEMTIME is the day of the week, left 0 here, so the fourth is the day
    // of the month: 1 January 1753 to 31 December 9999.
    const SYSTEMTIME range[2] = {{1753, 1, 0, 1, 0, 0, 0, 0}, {9999, 12, 0, 31, 23, 59, 59, 0}};
    // All six pickers start hidden; showTypeControls brings back those that fit the value type.
    for (const int id : {EntryDate, EntryTime, StartDate, StartTime, EndDate, EndTime}) {
        HWND picker = GetDlgItem(id);
        ::SendMessageW(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
        ::SendMessageW(picker, DTM_SETMCCOLOR, MCSC_TITLEBK, static_cast<LPARAM>(dateTimeTitleBackground));
        ::SendMessageW(picker, DTM_SETMCCOLOR, MCSC_TITLETEXT, 0);
        ::ShowWindow(picker, SW_HIDE);
    }
    for (const int id : {17509, 16990, 16992, 17296, 16991})
        ::ShowWindow(GetDlgItem(id), SW_HIDE);
    // The start and end labels are neighbouring string ids, so first + 1 is the end label: 17247
    // and 17248 for a date.
    const UINT first = isDate() ? 17247 : isTime() ? 17250 : 17253;
    ::SetWindowTextW(GetDlgItem(LimitCheck), dateTimeText(dateTimeRangeBox).GetString());
    ::SetWindowTextW(GetDlgItem(MinimumLabel), dateTimeText(first).GetString());
    ::SetWindowTextW(GetDlgItem(MaximumLabel), dateTimeText(first + 1).GetString());
    // The pickers take the request's limits before the base sets up its part, so that a
    // controlsToLimits from then on reads these limits and not the pickers' initial moment.
    limitsToControls();
    RVSetNonBoolDefaultDlg::initControls();
}

// The two pickers are read separately and joined: the day comes from the date picker, the seconds
// from the time picker. A time gets the fixed day of timeDay and a date gets 0 seconds, so that
// two values of one type differ only in the part the user can see.
RVDateTimeLimits::Moment RVSetDateTimeDefaultDlg::readRow(int datePicker, int timePicker) const
{
    SYSTEMTIME date{};
    SYSTEMTIME time{};
    ::SendMessageW(GetDlgItem(datePicker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    ::SendMessageW(GetDlgItem(timePicker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    const int32_t seconds = TimeToSeconds(time.wHour, time.wMinute, time.wSecond);
    if (isTime())
        return {RVDateTimeLimits::timeDay(), seconds};
    const int32_t day = DateToDayNumber(static_cast<int16_t>(date.wYear), date.wMonth, date.wDay);
    return {day, isDate() ? 0 : seconds};
}

// Both pickers get the full moment, even the hidden one of a date or time row. An invalid moment
// leaves the row as it was.
void RVSetDateTimeDefaultDlg::showRow(int datePicker, int timePicker, RVDateTimeLimits::Moment moment)
{
    if (!moment.valid())
        return;
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DayNumberToDate(moment.day, year, month, day);
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    SplitSecondsToHMS(moment.seconds, hours, minutes, seconds);
    SYSTEMTIME value{};
    value.wYear = static_cast<WORD>(year);
    value.wMonth = month;
    value.wDay = day;
    value.wHour = static_cast<WORD>(hours);
    value.wMinute = static_cast<WORD>(minutes);
    value.wSecond = static_cast<WORD>(seconds);
    for (const int id : {datePicker, timePicker})
        ::SendMessageW(GetDlgItem(id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

void RVSetDateTimeDefaultDlg::limitsToControls()
{
    const RVDateTimeLimits::Moment start = m_limits.start();
    if (!start.valid())
        return;
    showRow(StartDate, StartTime, start);
    // A start without an end shows the start in both rows.
    showRow(EndDate, EndTime, m_limits.end().valid() ? m_limits.end() : start);
}

// Overwrites m_limits with what the dialog shows. With the box unchecked all words go to Unset, so
// the moments still standing in the pickers do not count.
void RVSetDateTimeDefaultDlg::controlsToLimits()
{
    m_limits.m_rangeLimit = limitChecked() ? 1 : 0;
    if (!m_limits.m_rangeLimit) {
        for (int32_t& word : m_limits.m_words)
            word = RVDateTimeLimits::Unset;
        return;
    }
    m_limits.setStart(readRow(StartDate, StartTime));
    m_limits.setEnd(readRow(EndDate, EndTime));
}

bool RVSetDateTimeDefaultDlg::validateLimits()
{
    controlsToLimits();
    // The focus moves after the message box has closed, and to a picker that is visible for the
    // type; a date-time row uses its date picker.
    if (const UINT message = m_limits.validate()) {
        (void)ask(message, MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(GetDlgItem(isTime() ? StartTime : StartDate));
        return false;
    }
    return true;
}

// Tests against m_limits as last read and drops the two limit texts, so it shows no message. The
// base calls it for the listed values at start-up; isValueAllowed is the variant that reads the
// pickers first.
bool RVSetDateTimeDefaultDlg::isWithinLimits(const CPromptValueData& value)
{
    CString first;
    CString last;
    return m_limits.checkValue(value, first, last) == 0;
}

bool RVSetDateTimeDefaultDlg::isValueAllowed(const CPromptValueData& value)
{
    controlsToLimits();
    return isWithinLimits(value);
}

// Null means that no value could be made or that it lies outside the limits; in the second case
// the user has already been told, with both limit texts in the message. The limit pickers are not
// read here, so the check uses m_limits as it stands.
std::unique_ptr<CPromptValueData> RVSetDateTimeDefaultDlg::entryValue()
{
    std::unique_ptr<CPromptValueData> value
        = RVDateTimeLimits::makeValue(m_limits.m_valueType, readRow(EntryDate, EntryTime), CString());
    if (!value)
        return nullptr;
    CString first;
    CString last;
    if (const UINT message = m_limits.checkValue(*value, first, last)) {
        (void)ask(message, MB_OK | MB_ICONEXCLAMATION, first, last);
        return nullptr;
    }
    return value;
}

void RVSetDateTimeDefaultDlg::showTypeControls()
{
    if (isDate()) {
        for (const int id : {EntryDate, StartDate, EndDate})
            ::ShowWindow(GetDlgItem(id), SW_SHOW);
        return;
    }
    if (isTime()) {
        for (const int id : {EntryTime, StartTime, EndTime})
            ::ShowWindow(GetDlgItem(id), SW_SHOW);
        return;
    }
    // Each row's place is shared: the date on the left, the time after it.
    for (const auto& [datePicker, timePicker] : {std::pair{EntryDate, EntryTime}, std::pair{StartDate, StartTime},
             std::pair{EndDate, EndTime}}) {
        // GetWindowRect answers in screen coordinates while MoveWindow takes the dialog's client
        // coordinates, hence the mapping. The date picker must still have its full width here: a
        // second call would split the narrowed one again.
        RECT area{};
        ::GetWindowRect(GetDlgItem(datePicker), &area);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        // A row 200 wide gives a split of 101: the date takes 0 to 99 and the time 101 to 200,
        // with a gap of 2 between them.
        const LONG split = (area.right - area.left) / 2 + 1;
        ::MoveWindow(GetDlgItem(datePicker), area.left, area.top, area.right - split - area.left,
            area.bottom - area.top, TRUE);
        ::MoveWindow(GetDlgItem(timePicker), area.left + split, area.top, area.right - area.left - split,
            area.bottom - area.top, TRUE);
        ::ShowWindow(GetDlgItem(datePicker), SW_SHOW);
        ::ShowWindow(GetDlgItem(timePicker), SW_SHOW);
    }
}

// A request to enable counts only in an editable dialog, so it cannot undo lockIfNotEditable.
void RVSetDateTimeDefaultDlg::enableLimitControls(bool on)
{
    for (const int id : {StartDate, StartTime, EndDate, EndTime, MinimumLabel, MaximumLabel})
        enable(id, on && m_model.isEditable());
}

void RVSetDateTimeDefaultDlg::showBrowseValue(const CPromptValueData* value)
{
    if (value)
        showRow(EntryDate, EntryTime, RVDateTimeLimits::momentOf(*value));
}

void RVSetDateTimeDefaultDlg::lockIfNotEditable()
{
    RVSetNonBoolDefaultDlg::lockIfNotEditable();
    if (m_model.isEditable())
        return;
    for (const int id : {EntryDate, EntryTime, StartDate, StartTime, EndDate, EndTime})
        enable(id, false);
}

void RVSetDateTimeDefaultDlg::writeBackRequest()
{
    m_request.rangeLimit = m_limits.m_rangeLimit;
    // The copy runs for the length of m_words, which must not exceed the eight words of the
    // request.
    std::copy(std::begin(m_limits.m_words), std::end(m_limits.m_words), std::begin(m_request.limits));
}

BOOL RVSetDateTimeDefaultDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    if (header && header->code == DTN_DATETIMECHANGE && m_limits.m_valueType == RDFieldDefinitionInterface::DateTimeType) {
        // Both pickers of a date-time row hold the whole moment.
        const auto id = static_cast<int>(header->idFrom);
        if (id >= EntryDate && id <= EndTime) {
            // The pairing rests on the ids being consecutive with the date first: 1104 is at the
            // even offset 2 and pairs with 1105, while 1105 is at 3 and pairs with 1104.
            const int other = (id - EntryDate) % 2 == 0 ? id + 1 : id - 1;
            SYSTEMTIME value{};
            ::SendMessageW(GetDlgItem(id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value));
            ::SendMessageW(GetDlgItem(other), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
        }
    }
    // The notification still goes on to the base after the other picker has followed.
    return RVSetNonBoolDefaultDlg::OnWndMsg(message, wParam, lParam, result);
}
