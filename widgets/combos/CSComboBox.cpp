/*
 * Extends the combo box in three layers. CSComboBox subclasses the dropped list so that its tip
 * can be switched off on closing, CSCustomWidthComboBox tracks the widest item to set the list's
 * horizontal extent and height, and CSAutoCompleteCombo completes typed text from the items. The
 * layers meet in the virtual `OnCtlColor`, `OnChildNotify` and `onCloseUp`, where a derived class
 * does its part and then calls its base. `m_widest` is the state the width code shares: it must be
 * current before the extent is sent or the list is fitted.
 */
#include "widgets/combos/CSComboBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/Module.h"
#include "platform/user/InputEvents.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "resources/ModuleResources.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CSCustomWidthComboBox, CSComboBox)
IMPLEMENT_DYNAMIC(CSAutoCompleteCombo, CSCustomWidthComboBox)

namespace {

constexpr int comboStringLength = 1024;
constexpr int comboMostRows = 4;

// Empties the combo box and adds the strings of the module's string table; FALSE at the first missing one.
BOOL fillComboWindow(HWND combo, UINT first, int count)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char16_t text[comboStringLength];
        // A failure here leaves the strings added so far in the combo box. Text longer than the
        // buffer is cut to 1023 characters.
        if (LoadStringW(ModuleInstanceHandle(), first + static_cast<UINT>(i), text, comboStringLength) <= 0)
            return FALSE;
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return TRUE;
}

} // namespace

HBRUSH CSComboBox::OnCtlColor(CDC* dc, CWnd* control, UINT colourType)
{
    // The list's colour request hands over its window, which is subclassed once; the handle test
    // skips later requests. Owner-drawn combo boxes are left alone.
    if (colourType == CTLCOLOR_LISTBOX && control && !(GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) &&
        !m_listBox.m_hWnd)
        m_listBox.SubclassWindow(control->m_hWnd);
    return CComboBox::OnCtlColor(dc, control, colourType);
}

BOOL CSComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Reflected notifications still reach the parent afterwards.
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_CLOSEUP)
        onCloseUp();
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

void CSComboBox::onCloseUp()
{
    if (m_listBox.m_hWnd && m_listBox.tipControl().m_hWnd)
        m_listBox.tipControl().Activate(FALSE);
}

uint32_t CSCustomWidthComboBox::stringWidth(const CString& text) const
{
    HDC dc = GetDC(m_hWnd);
    if (!dc)
        return 0;
    // A DC from GetDC does not carry the control's font, so it is selected before measuring.
    if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(m_hWnd, dc);
    // One average character width is added as slack: an extent of 50 with an average of 6 gives
    // 56.
    return static_cast<uint32_t>(std::max<LONG>(0, extent.cx + metrics.tmAveCharWidth));
}

uint32_t CSCustomWidthComboBox::itemWidth(int index)
{
    CString text;
    return GetLBText(index, text) == CB_ERR ? 0 : stringWidth(text);
}

void CSCustomWidthComboBox::measureAllItems()
{
    // Starting from zero lets the maximum shrink after the widest item has gone.
    m_widest = 0;
    for (int index = 0; index < GetCount(); ++index)
        m_widest = std::max(m_widest, itemWidth(index));
}

BOOL CSCustomWidthComboBox::fillFromStringTable(UINT first, int count)
{
    return fillComboWindow(m_hWnd, first, count);
}

BOOL CSCustomWidthComboBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
        // The maximum is raised here, but the extent is not sent until the list asks for its
        // colours in `OnCtlColor`.
        if (!m_manualWidths)
            m_widest = std::max(m_widest, stringWidth(CString(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"")));
        break;
    case CB_DELETESTRING:
        // The item is measured before Default() removes it. A narrower item cannot change the
        // maximum, so a full rescan is needed just when the widths are equal.
        if (itemWidth(static_cast<int>(static_cast<INT_PTR>(wParam))) == m_widest) {
            *result = Default();
            measureAllItems();
            SendMessage(CB_SETHORIZONTALEXTENT, m_widest);
            return TRUE;
        }
        break;
    case CB_RESETCONTENT:
        *result = Default();
        m_widest = 0;
        SendMessage(CB_SETHORIZONTALEXTENT, 0);
        return TRUE;
    default:
        break;
    }
    return CSComboBox::OnWndMsg(message, wParam, lParam, result);
}

void CSCustomWidthComboBox::fitDroppedList(HWND list)
{
    if (GetCount() <= 0)
        return;
    const int rows = std::min(GetCount(), comboMostRows);
    RECT client;
    ::GetClientRect(list, &client);
    // A list at least as wide as its widest item needs no horizontal scrolling, so its height is
    // left alone.
    if ((static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)) & LBS_NOINTEGRALHEIGHT) ||
        client.right - client.left >= static_cast<LONG>(m_widest))
        return;
    const auto height = static_cast<int>(SendMessage(CB_GETITEMHEIGHT));
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    const int clientHeight = client.bottom - client.top;
    RECT rect;
    ::GetWindowRect(list, &rect);
    // The list grows by a bar when the client area is no taller than one, and by a single row when
    // the rows do not fit. With 4 rows of 16, a client height of 10 and a bar of 17, the bottom
    // moves down by 33.
    if (rows * height > clientHeight || bar >= clientHeight) {
        if (clientHeight <= bar)
            rect.bottom += bar;
        if (rows * height > clientHeight)
            rect.bottom += height;
    } else {
        // When the height already suffices, the window is shifted down one pixel without resizing.
        // `m_adjusted` limits this to once per drop, until `onCloseUp` clears it.
        if (m_adjusted)
            return;
        m_adjusted = 1;
        rect.top += 1;
        rect.bottom += 1;
    }
    // Moving the list with repaint can make it ask for its colours again; the flag stops
    // `OnCtlColor` from fitting it again inside this call.
    m_moving = 1;
    ::MoveWindow(list, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    m_moving = 0;
}

HBRUSH CSCustomWidthComboBox::OnCtlColor(CDC* dc, CWnd* control, UINT colourType)
{
    if (colourType == CTLCOLOR_LISTBOX && m_autoHeight && !m_moving && control) {
        // With manual widths `m_widest` is taken as it stands; otherwise it is measured afresh on
        // each request.
        if (!m_manualWidths)
            measureAllItems();
        SendMessage(CB_SETHORIZONTALEXTENT, m_widest);
        fitDroppedList(control->m_hWnd);
    }
    return CSComboBox::OnCtlColor(dc, control, colourType);
}

void CSCustomWidthComboBox::onCloseUp()
{
    m_adjusted = 0;
    CSComboBox::onCloseUp();
}

BOOL CSAutoCompleteCombo::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN)
        return CSCustomWidthComboBox::PreTranslateMessage(msg);
    m_complete = 1;
    switch (msg->wParam) {
    case VK_DELETE:
    case VK_BACK:
        // Completing after a deletion would put back the text just removed, so it stays off until
        // the next other key.
        m_complete = 0;
        break;
    case VK_RETURN:
        // A dropped list takes Enter as the choice of its highlighted item.
        if (SendMessage(CB_GETDROPPEDSTATE))
            break;
        // The owner chain is asked from the nearest outwards until one returns nonzero. Enter is
        // consumed even if none does, so it gets no further handling as a dialog key.
        for (CWnd* owner = GetOwner(); owner && owner->m_hWnd; owner = owner->GetOwner())
            if (owner->SendMessage(WM_AUTOCOMPLETE_ENTER, static_cast<WPARAM>(GetDlgCtrlID()), 0))
                break;
        return TRUE;
    case VK_DOWN:
        // Plain Down opens a closed list; with Alt or Ctrl held, or the list already open, the key
        // takes its usual course.
        if ((GetKeyState(VK_MENU) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000))
            break;
        if (!SendMessage(CB_GETDROPPEDSTATE)) {
            SendMessage(CB_SHOWDROPDOWN, TRUE);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CSCustomWidthComboBox::PreTranslateMessage(msg);
}

void CSAutoCompleteCombo::complete()
{
    const CString typed = GetWindowText();
    const int length = typed.GetLength();
    // The search covers all items for one beginning with the typed text. Typing "ab" with an item
    // "abacus" selects that item; without a match the typed text is written back.
    if (SelectString(-1, typed.GetString()) == CB_ERR)
        SetWindowText(typed.GetString());
    // Selecting from the typed length to the end lets the next key replace the completed part:
    // after "ab" that is "acus". Without a match the caret simply lands at the end.
    SetEditSel(length, -1);
}

BOOL CSAutoCompleteCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_EDITUPDATE && m_complete)
        complete();
    return CSCustomWidthComboBox::OnChildNotify(message, wParam, lParam, result);
}

BOOL fillComboFromStringTable(CWnd* dialog, int controlId, UINT first, int count)
{
    HWND combo = dialog ? dialog->GetDlgItem(controlId) : nullptr;
    // Working on the window handle lets this fill any combo box in the dialog, whatever its class;
    // a null dialog or missing control gives FALSE.
    return combo ? fillComboWindow(combo, first, count) : FALSE;
}
