/*
 * Wraps the system's plain Edit control as an editor with its own accelerators and context menu.
 * Create makes the window, subclasses it and has OnCreate load the accelerators and set the font.
 * Command ids that reach OnCmdMsg become the edit's own messages, while OnUpdateCmdUI and
 * OnContextMenu both derive what is enabled from the selection and the clipboard.
 */
#include "widgets/editor/CSMFCEditCtrl.h"

#include "foundation/fonts/DefaultGuiFont.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/WindowGeometry.h"

IMPLEMENT_DYNAMIC(CSMFCEditCtrl, CEdit)

namespace {

// The editor menu's items the plain edit does without, by position, last
// first: Toggle Bookmark, the two separators, Redo and Undo.
constexpr UINT plainEditDroppedItems[] = {7, 6, 2, 1, 0};
// Where a context menu asked for from the keyboard opens, in client coordinates.
constexpr POINT plainEditKeyboardMenuPoint{5, 5};

// The edit pastes Unicode text; the clipboard makes no other form of it.
bool plainEditClipboardHasText()
{
    return IsClipboardFormatAvailable(CF_UNICODETEXT);
}

} // namespace

CSMFCEditCtrl::~CSMFCEditCtrl()
{
    if (m_hAccel)
        DestroyAcceleratorTable(m_hAccel);
}

BOOL CSMFCEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    HWND window = CreateWindowExW(0, u"Edit", u"", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (!window)
        return FALSE;
    // The window exists before it is subclassed, so its WM_CREATE has already passed and OnCreate
    // is called by hand. If either step fails, the window is destroyed and none is left behind.
    if (!SubclassWindow(window) || OnCreate() == -1) {
        ::DestroyWindow(window);
        return FALSE;
    }
    return TRUE;
}

int CSMFCEditCtrl::OnCreate()
{
    m_hAccel = LoadAcceleratorsW(AfxGetResourceHandle(),
                                 reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(CSMFCEditCtrlAccelerators)));
    if (!m_hAccel)
        return -1;
    SetFont(getDefaultGuiFont(), TRUE);
    return 0;
}

BOOL CSMFCEditCtrl::PreTranslateMessage(MSG* msg)
{
    // Only keys aimed at this edit are translated; TRUE then keeps the message from being
    // dispatched as typing too.
    if (m_hAccel && msg->hwnd == m_hWnd && TranslateAcceleratorW(m_hWnd, m_hAccel, msg))
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

BOOL CSMFCEditCtrl::OnCmdMsg(UINT id, int code)
{
    switch (id) {
    case ID_EDIT_CUT:
        SendMessage(WM_CUT);
        return TRUE;
    case ID_EDIT_COPY:
        SendMessage(WM_COPY);
        return TRUE;
    case ID_EDIT_PASTE:
        SendMessage(WM_PASTE);
        return TRUE;
    case ID_EDIT_CLEAR:
        // The Delete key also removes the character after the caret when nothing is selected,
        // which WM_CLEAR would not.
        SendMessage(WM_KEYDOWN, VK_DELETE);
        SendMessage(WM_KEYUP, VK_DELETE);
        return TRUE;
    case ID_EDIT_UNDO:
        SendMessage(EM_UNDO);
        return TRUE;
    case ID_EDIT_SELECT_ALL:
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET);
        return TRUE;
    default:
        return CEdit::OnCmdMsg(id, code);
    }
}

BOOL CSMFCEditCtrl::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    if (cmdUI->m_nID == ID_EDIT_CUT || cmdUI->m_nID == ID_EDIT_COPY) {
        cmdUI->Enable(hasSelection());
        return TRUE;
    }
    if (cmdUI->m_nID == ID_EDIT_PASTE) {
        cmdUI->Enable(plainEditClipboardHasText());
        return TRUE;
    }
    return FALSE;
}

BOOL CSMFCEditCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_CONTEXTMENU) {
        // The casts keep the sign: 0xFFFF becomes -1, needed for the keyboard case and for screens
        // left of or above the primary one.
        OnContextMenu(POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                            static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))});
        *result = 0;
        return TRUE;
    }
    return CEdit::OnWndMsg(message, wParam, lParam, result);
}

void CSMFCEditCtrl::OnContextMenu(POINT point)
{
    CMenu menu;
    if (!menu.LoadMenu(CSMFCEditCtrlContextMenu))
        return;
    HMENU popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Each deletion moves later items up, so the highest position goes first; deleting 0 first
    // would turn item 1 into item 0.
    for (UINT position : plainEditDroppedItems)
        DeleteMenu(popup, position, MF_BYPOSITION);
    if (!hasSelection()) {
        EnableMenuItem(popup, ID_EDIT_CUT, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem(popup, ID_EDIT_COPY, MF_BYCOMMAND | MF_GRAYED);
    }
    // Paste is also greyed when the clipboard can't be opened, for instance while another window
    // holds it.
    const BOOL opened = OpenClipboard(m_hWnd);
    if (!opened || !plainEditClipboardHasText())
        EnableMenuItem(popup, ID_EDIT_PASTE, MF_BYCOMMAND | MF_GRAYED);
    if (opened)
        CloseClipboard();
    // A menu asked for from the keyboard has no point of its own.
    if (point.x == -1 && point.y == -1) {
        point = plainEditKeyboardMenuPoint;
        ::ClientToScreen(m_hWnd, &point);
    }
    HWND parent = ::GetParent(m_hWnd);
    CMenu shown;
    // A temporary wrapper lets the parent alter the popup before it is shown. It must be detached,
    // as the popup still belongs to `menu`, which has to outlive the tracking below.
    shown.Attach(popup);
    ::SendMessageW(parent, CSMFCEditCtrlContextMenuMessage, reinterpret_cast<WPARAM>(this),
                   reinterpret_cast<LPARAM>(&shown));
    shown.Detach();
    // The parent, not this edit, receives the chosen command.
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, parent, nullptr);
}

BOOL CSMFCEditCtrl::hasSelection() const
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    // Equal offsets are a bare caret: 3 and 3 select nothing, 3 and 7 four characters.
    return start != end;
}
