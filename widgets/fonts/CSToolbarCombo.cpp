/*
 * Makes a native combo box, attaches the object to it and keeps its text and selection in step.
 * Reading and selecting both treat the list as the first source and the edit field as the
 * fallback, so a text that is in no item can be set and read back.
 */
#include "widgets/fonts/CSToolbarCombo.h"

#include "foundation/drawing/CSGdiCache.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(CSToolbarCombo, CSComboBox)

void CSToolbarCombo::getText(CString& text) const
{
    const int selected = GetCurSel();
    if (selected == CB_ERR || GetLBText(selected, text) == CB_ERR)
        text = GetWindowText();
}

void CSToolbarCombo::selectString(LPCWSTR text, BOOL exact)
{
    // The exact search only returns an index, while CB_SELECTSTRING also selects what it finds;
    // hence SetCurSel below runs for the exact case alone. Starting at -1 searches from the first
    // item.
    const int found = exact ? FindStringExact(-1, text) : static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                                                                         reinterpret_cast<LPARAM>(text)));
    if (found == CB_ERR) {
        // Dropping the selection also clears the edit field, so the text has to be set after it.
        SetCurSel(-1);
        SetWindowText(text);
        return;
    }
    if (exact)
        SetCurSel(found);
}

BOOL CSToolbarCombo::setTextLimit(int limit)
{
    if (!LimitText(limit))
        return FALSE;
    m_nTextLimit = limit;
    return TRUE;
}

BOOL CSToolbarCombo::create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    HWND window = CreateWindowExW(0, u"ComboBox", u"", style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!window)
        return FALSE;
    // Without an attached object the new window would have no owner, so it is destroyed again.
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    SetFont(&CSGdiCache::instance().getGuiFont(), FALSE);
    return TRUE;
}

BOOL CSToolbarCombo::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A zero wParam means the combo is being disabled: it then shows no selection. The base class
    // still gets the message.
    if (message == WM_ENABLE && !wParam)
        SetCurSel(-1);
    return CSComboBox::OnWndMsg(message, wParam, lParam, result);
}
