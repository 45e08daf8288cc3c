/*
 * Adds an arrow part to the image button. The arrow bitmap is loaded before the base class
 * attaches to the window, because attaching runs the virtual recalcLayout, which needs the arrow's
 * size. The rectangle worked out there serves both the drawing and the test of where a press fell.
 * A press on the arrow or the Down key opens the menu; its choice and main-part clicks leave
 * through notify.
 */
#include "widgets/buttons/CSDropDownButton.h"

#include "foundation/strings/CSString.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CSDropDownButton, CSImageButton)

namespace {

// The string of the report of a bitmap that cannot be had.
constexpr UINT dropDownButtonCouldNotLoadId = 31950;
// The arrow's distance from the right edge beside a caption.
constexpr LONG dropDownButtonArrowInset = 3;

void dropDownButtonReport(HWND window, const CString& name)
{
    CSString caption;
    (void)caption.loadStringSafe(dropDownButtonCouldNotLoadId);
    MessageBoxW(window, name, caption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CSDropDownButton::CSDropDownButton(UINT menuId, const CString& arrowBitmapName)
    : CSImageButton(0x401, nullptr), m_menuId(menuId), m_arrowBitmapName(arrowBitmapName)
{
    m_menu.LoadMenu(menuId);
}

CSDropDownButton::~CSDropDownButton()
{
    if (m_arrowBitmap)
        DeleteObject(m_arrowBitmap);
    m_menu.DestroyMenu();
}

void CSDropDownButton::removeMenuItem(UINT id)
{
    if (HMENU popup = m_menu.GetSubMenu(0))
        RemoveMenu(popup, id, MF_BYCOMMAND);
}

BOOL CSDropDownButton::subclassDlgItem(UINT id, CWnd* parent)
{
    if (m_arrowBitmap)
        DeleteObject(m_arrowBitmap);
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, m_arrowBitmapName, RT_BITMAP);
    m_arrowBitmap = found ? AfxLoadSysColorBitmap(module, found) : nullptr;
    if (!m_arrowBitmap) {
        // Told through the host, as every bitmap the buttons miss is; the
        // button is then a plain image button, all of it the main part.
        dropDownButtonReport(parent ? parent->m_hWnd : nullptr, m_arrowBitmapName);
        // An empty rectangle makes the arrow's width 0, so recalcLayout, run by the base call
        // below, reserves no room for it.
        m_arrowRect = RECT{};
        CSImageButton::subclassDlgItem(id, parent);
        return FALSE;
    }
    BITMAP facts{};
    GetObjectW(m_arrowBitmap, sizeof facts, &facts);
    m_arrowRect = RECT{0, 0, facts.bmWidth, facts.bmHeight};
    return CSImageButton::subclassDlgItem(id, parent);
}

void CSDropDownButton::recalcLayout()
{
    const LONG arrowWidth = m_arrowRect.right - m_arrowRect.left;
    const LONG arrowHeight = m_arrowRect.bottom - m_arrowRect.top;
    // The image button lays out the image with the arrow as one picture.
    m_imageRect.right += arrowWidth;
    CSImageButton::recalcLayout();
    // Taking the width off again leaves the picture's own size, so repeated layouts do not widen
    // it. With a picture 16 wide and an arrow 9 wide the base places 25; the picture keeps the
    // first 16 and the arrow gets the last 9.
    m_imageRect.right -= arrowWidth;
    if (getCaption().IsEmpty()) {
        m_arrowRect = RECT{m_imageRect.right, m_imageRect.top, m_imageRect.right + arrowWidth,
                           m_imageRect.top + arrowHeight};
        return;
    }
    RECT client{};
    if (m_hWnd)
        GetClientRect(&client);
    // In a client area of 100 by 24 an arrow of 9 by 5 runs from x 88 to 97 and from y 9 to 14.
    const LONG top = client.top + (client.bottom - client.top - arrowHeight) / 2;
    m_arrowRect = RECT{client.right - dropDownButtonArrowInset - arrowWidth, top,
                       client.right - dropDownButtonArrowInset, top + arrowHeight};
}

void CSDropDownButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CSImageButton::DrawItem(item);
    if (!item || !m_arrowBitmap)
        return;
    // This CDC16 stays in mode 0, so the arrow is drawn whole even when the button's own picture
    // is one cell of a grid.
    CDC16 drawing(CDC::FromHandle(item->hDC), m_colours);
    POINT at{m_arrowRect.left + item->rcItem.left, m_arrowRect.top + item->rcItem.top};
    const bool plain = (getStyle() & CSImageButtonPlain) != 0;
    UINT kind = m_mapColours ? CDC16BitmapMapped : CDC16BitmapUnchanged;
    if ((item->itemState & ODS_DISABLED) && !plain)
        kind = CDC16BitmapMapped | CDC16Embossed;
    drawing.drawImage(&at, m_arrowBitmap, kind);
}

BOOL CSDropDownButton::PreTranslateMessage(MSG* msg)
{
    // Caught before the dialog's keyboard handling, which would use the Down key to move the
    // focus.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_DOWN && msg->hwnd == m_hWnd &&
        ::GetFocus() == m_hWnd) {
        openMenu();
        return TRUE;
    }
    return CSImageButton::PreTranslateMessage(msg);
}

BOOL CSDropDownButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                      static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
    switch (message) {
    case WM_LBUTTONDOWN:
        // Only x is compared, so the strip to the right of the arrow opens the menu as well.
        if (m_arrowBitmap && point.x >= m_arrowRect.left) {
            m_pressedOnButton = FALSE;
            openMenu();
            *result = 0;
            return TRUE;
        }
        // The base returns FALSE unless the button latches; Default then runs the standard
        // button's own tracking. Returning TRUE afterwards keeps that handling from running a
        // second time.
        if (!CSImageButton::OnWndMsg(message, wParam, lParam, result))
            *result = Default();
        m_pressedOnButton = TRUE;
        return TRUE;
    case WM_LBUTTONUP: {
        if (!CSImageButton::OnWndMsg(message, wParam, lParam, result))
            *result = Default();
        RECT client;
        GetClientRect(&client);
        // A main-part click must be pressed there and released inside the client area, the arrow
        // included.
        if (m_pressedOnButton && PtInRect(&client, point))
            notify(CSDropDownButtonMainPart, -1);
        m_pressedOnButton = FALSE;
        return TRUE;
    }
    case WM_KEYUP:
        if (wParam == VK_SPACE || wParam == VK_RETURN)
            notify(CSDropDownButtonMainPart, -1);
        break;
    case WM_COMMAND:
        // The menu's choice, posted to the button that owns the menu.
        notify(CSDropDownButtonMenuCommand, static_cast<int32_t>(LOWORD(static_cast<DWORD>(wParam))));
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CSImageButton::OnWndMsg(message, wParam, lParam, result);
}

void CSDropDownButton::openMenu()
{
    HMENU popup = m_menu.GetSubMenu(0);
    if (!popup)
        return;
    RECT window;
    GetWindowRect(&window);
    // The button is the menu's owner, so the choice arrives in its own OnWndMsg as WM_COMMAND. The
    // position is in screen coordinates, as GetWindowRect gives it.
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, window.left, window.bottom, 0, m_hWnd, nullptr);
}

void CSDropDownButton::notify(uint16_t kind, int32_t value)
{
    HWND parentWindow = ::GetParent(m_hWnd);
    CSDropDownNotification record;
    record.header.hwndFrom = m_hWnd;
    record.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.header.code = CSDropDownButtonNotifyCode;
    record.kind = kind;
    record.value = value;
    // SendMessage returns only after the parent has handled the record, so it can live on the
    // stack; the parent must copy what it wants to keep.
    if (parentWindow)
        ::SendMessageW(parentWindow, WM_NOTIFY, record.header.idFrom, reinterpret_cast<LPARAM>(&record));
}
