#include "widgets/toolbars/CSToolBar.h"

#include "platform/controls/ToolbarControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CSToolBar, CWnd)

namespace {

constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT SPI_SETNONCLIENTMETRICS = 0x002A;
constexpr UINT SPI_SETWORKAREA = 0x002F;

bool toolbarIntersect(RECT& out, const RECT& a, const RECT& b)
{
    out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    return out.left < out.right && out.top < out.bottom;
}

} // namespace

BOOL CSToolBar::create(CWnd* parent, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    // The bar style's own bits are the bar's; the control gets the window bits and the flat look.
    const DWORD style = (m_dwStyle & (WS_CHILD | WS_VISIBLE)) | TBSTYLE_FLAT;
    HWND window = CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", style, 0, 0, 0, 0, parent->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!window)
        return FALSE;
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(GetWindowLongW(window, GWL_STYLE) & ~CCS_ADJUSTABLE));
    SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    return TRUE;
}

BOOL CSToolBar::setButtons(const UINT* ids, int count)
{
    if (!m_hWnd || (!ids && count > 0))
        return FALSE;
    std::vector<TBBUTTON> buttons(static_cast<size_t>(std::max(0, count)));
    int image = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].idCommand = static_cast<int>(ids[i]);
        buttons[i].fsStyle = ids[i] ? TBSTYLE_BUTTON : TBSTYLE_SEP;
        // No text until setButtonText gives one.
        buttons[i].iString = -1;
        if (ids[i])
            buttons[i].iBitmap = image++;
    }
    return SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) != 0;
}

BOOL CSToolBar::loadBitmap(UINT id)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = m_hWnd ? FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_BITMAP) : nullptr;
    HBITMAP bitmap = found ? AfxLoadSysColorBitmap(module, found) : nullptr;
    if (!bitmap)
        return FALSE;
    TBADDBITMAP added;
    added.nID = reinterpret_cast<UINT_PTR>(bitmap);
    // The control keeps a copy of the images.
    const bool addedImages = SendMessage(TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&added)) >= 0;
    DeleteObject(bitmap);
    return addedImages ? TRUE : FALSE;
}

void CSToolBar::setButtonText(UINT id, LPCWSTR text)
{
    if (!m_hWnd)
        return;
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(GetWindowLongW(m_hWnd, GWL_STYLE) | TBSTYLE_LIST));
    TBBUTTONINFOW info;
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<LPWSTR>(text);
    SendMessage(TB_SETBUTTONINFOW, id, reinterpret_cast<LPARAM>(&info));
}

void CSToolBar::setDropDown(UINT id)
{
    TBBUTTONINFOW info;
    info.dwMask = TBIF_STYLE;
    if (SendMessage(TB_GETBUTTONINFOW, id, reinterpret_cast<LPARAM>(&info)) < 0)
        return;
    info.fsStyle |= TBSTYLE_DROPDOWN;
    SendMessage(TB_SETBUTTONINFOW, id, reinterpret_cast<LPARAM>(&info));
}

BOOL CSToolBar::getButton(int index, UINT& id, BYTE& style, RECT& rect) const
{
    TBBUTTON button;
    if (index < 0 || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) ||
        !SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        return FALSE;
    id = static_cast<UINT>(button.idCommand);
    style = button.fsStyle;
    return TRUE;
}

void CSToolBar::setButtonInfo(int index, UINT id, BYTE style, int width)
{
    UINT current = 0;
    BYTE currentStyle = 0;
    RECT rect{};
    if (!getButton(index, current, currentStyle, rect))
        return;
    TBBUTTONINFOW info;
    info.dwMask = TBIF_COMMAND | TBIF_STYLE | (width > 0 ? TBIF_SIZE : 0);
    info.idCommand = static_cast<int>(id);
    info.fsStyle = style;
    info.cx = static_cast<WORD>(std::max(0, width));
    SendMessage(TB_SETBUTTONINFOW, current, reinterpret_cast<LPARAM>(&info));
}

CBrush* CSToolBar::getBackgroundBrush()
{
    return CBrush::FromHandle(ToolbarClassBrush());
}

void CSToolBar::fillButtonBackgrounds(CDC* dc)
{
    CBrush* brush = getBackgroundBrush();
    if (!dc || !brush)
        return;
    RECT clip{};
    GetClipBox(dc->GetSafeHdc(), &clip);
    const auto buttons = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT place{};
        ::GetWindowRect(child, &place);
        POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
        MapWindowPoints(nullptr, m_hWnd, corners, 2);
        place = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        for (int index = 0; index < buttons; ++index) {
            RECT button{};
            RECT shared{};
            RECT shown{};
            if (SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) &&
                toolbarIntersect(shared, place, button) && toolbarIntersect(shown, shared, clip))
                FillRect(dc->GetSafeHdc(), &shown, static_cast<HBRUSH>(brush->GetSafeHandle()));
        }
    }
}

BOOL CSToolBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETNONCLIENTMETRICS || wParam == SPI_SETWORKAREA)
            break;
        SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(SendMessage(TB_GETEXTENDEDSTYLE) & ~TBSTYLE_EX_DRAWDDARROWS));
        *result = Default();
        SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(SendMessage(TB_GETEXTENDEDSTYLE) | TBSTYLE_EX_DRAWDDARROWS));
        return TRUE;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(&client);
        if (CBrush* brush = getBackgroundBrush())
            FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(brush->GetSafeHandle()));
        *result = Default();
        return TRUE;
    }
    case WM_PAINT: {
        *result = Default();
        CDC dc;
        if (dc.Attach(GetDC(m_hWnd))) {
            fillButtonBackgrounds(&dc);
            ReleaseDC(m_hWnd, dc.Detach());
        }
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSToolBar::OnCmdMsg(UINT id, int code)
{
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    HWND parent = ::GetParent(m_hWnd);
    if (code == 0 || code == 1 || !control || !parent)
        return FALSE;
    ::SendMessageW(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(id), static_cast<WORD>(code)),
        reinterpret_cast<LPARAM>(control));
    return TRUE;
}
