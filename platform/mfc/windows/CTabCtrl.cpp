/*
 * Wraps a tab control in a CWnd object whose item, selection and layout methods are single
 * messages sent to the control. The control itself holds the tabs; the object keeps no copy, so
 * each answer reflects the control's state at that moment. Create or an inherited subclassing call
 * has to attach a window first. Messages coming in pass through OnWndMsg, which picks out creation
 * and leaves the rest to CWnd.
 */
#include "platform/mfc/windows/CTabCtrl.h"

#include "platform/controls/StandardControls.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // An object that already has a window is refused before anything is created, as SubclassWindow
    // would turn it down afterwards.
    if (!parent || !parent->m_hWnd || m_hWnd)
        return FALSE;
    RegisterTabControlClass();
    HWND window = CreateWindowExW(0, WC_TABCONTROLW, u"", style | WS_CHILD, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    // Attaching comes after creation, so messages sent during CreateWindowExW go to the class's
    // own procedure.
    return window && SubclassWindow(window) ? TRUE : FALSE;
}

LONG CTabCtrl::InsertItem(int index, LPCWSTR text, LPARAM param)
{
    // The item structure takes a writable pointer, so the text is copied; null becomes an empty
    // label. The copy lives until SendMessage returns.
    std::u16string copy = text ? text : u"";
    TCITEMW item;
    // Only the text and parameter are filled in; the mask keeps the control from reading the
    // other, unset fields.
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = copy.data();
    item.lParam = param;
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CTabCtrl::DeleteItem(int index)
{
    return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
}

BOOL CTabCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS));
}

int CTabCtrl::GetItemCount() const
{
    return static_cast<int>(SendMessage(TCM_GETITEMCOUNT));
}

BOOL CTabCtrl::GetItem(int index, TCITEMW* item) const
{
    return static_cast<BOOL>(SendMessage(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL CTabCtrl::SetItem(int index, TCITEMW* item)
{
    return static_cast<BOOL>(SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

int CTabCtrl::GetCurSel() const
{
    return static_cast<int>(SendMessage(TCM_GETCURSEL));
}

int CTabCtrl::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
}

int CTabCtrl::GetCurFocus() const
{
    return static_cast<int>(SendMessage(TCM_GETCURFOCUS));
}

BOOL CTabCtrl::GetItemRect(int index, RECT* rect) const
{
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

int CTabCtrl::GetRowCount() const
{
    return static_cast<int>(SendMessage(TCM_GETROWCOUNT));
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect)
{
    SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}

SIZE CTabCtrl::SetItemSize(SIZE size)
{
    // Width travels in the low word and height in the high one: 96 by 24 is sent as 0x00180060.
    // The previous size comes back packed the same way.
    auto old = static_cast<DWORD>(
        SendMessage(TCM_SETITEMSIZE, 0, MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
    return SIZE{LOWORD(old), HIWORD(old)};
}

int CTabCtrl::HitTest(TCHITTESTINFO* info) const
{
    return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

int CTabCtrl::OnCreate(CREATESTRUCTW* create)
{
    // Only -1 counts as failure; other results become 0, which lets creation go on.
    return DefWindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(create)) == -1 ? -1 : 0;
}

BOOL CTabCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Reported as handled because OnCreate has already run the default procedure; returning FALSE
    // would make WindowProc run it a second time.
    if (message == WM_CREATE) {
        *result = OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
