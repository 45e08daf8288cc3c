#include "platform/controls/PopupMenuControl.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SystemParameters.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <string>

namespace {

// The room between a string item's two columns and at its ends.
constexpr int popupMenuColumnGap = 16;
constexpr int popupMenuTextInset = 4;

HFONT popupMenuMakeMenuFont()
{
    NONCLIENTMETRICSW metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMenuFont);
}

// The text before the tab and the text after it.
std::pair<std::u16string, std::u16string> popupMenuColumnsOf(const std::u16string& text)
{
    size_t tab = text.find(u'\t');
    if (tab == std::u16string::npos)
        return {text, std::u16string()};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

int popupMenuTextWidth(HDC dc, const std::u16string& text)
{
    RECT rect{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
    return rect.right;
}

// Lays the items out top to bottom and sizes the window to hold them.
void popupMenuLayOut(HWND window, PopupMenuTracking& tracking)
{
    const int count = std::max(GetMenuItemCount(tracking.menu), 0);
    const int checkWidth = GetSystemMetrics(SM_CXMENUCHECK);
    const int itemHeight = GetSystemMetrics(SM_CYMENU);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = popupMenuMakeMenuFont();
    HGDIOBJ previous = font && dc ? SelectObject(dc, font) : nullptr;
    std::vector<SIZE> sizes;
    int leftColumn = 0;
    int rightColumn = 0;
    int ownerWidth = 0;
    for (int position = 0; position < count; ++position) {
        PopupMenuItem item = PopupMenuItemAt(tracking.menu, position);
        SIZE size{0, itemHeight};
        if (item.type & MFT_OWNERDRAW) {
            MEASUREITEMSTRUCT measure;
            measure.CtlType = ODT_MENU;
            measure.itemID = item.id;
            measure.itemData = item.data;
            SendMessageW(tracking.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            size.cy = static_cast<LONG>(measure.itemHeight);
            ownerWidth = std::max(ownerWidth, static_cast<int>(measure.itemWidth) + checkWidth);
        } else if (item.type & MFT_SEPARATOR) {
            size.cy = itemHeight / 2;
        } else if (dc) {
            auto [left, right] = popupMenuColumnsOf(item.text);
            leftColumn = std::max(leftColumn, popupMenuTextWidth(dc, left));
            rightColumn = std::max(rightColumn, popupMenuTextWidth(dc, right));
        }
        sizes.push_back(size);
    }
    if (previous)
        SelectObject(dc, previous);
    if (font)
        DeleteObject(font);
    if (dc)
        DeleteDC(dc);
    const int stringWidth = checkWidth + 2 * popupMenuTextInset + leftColumn +
        (rightColumn ? popupMenuColumnGap + rightColumn : 0) + checkWidth;
    const int width = std::max(stringWidth, ownerWidth);
    tracking.itemRects.clear();
    int top = PopupMenuBorder;
    for (const SIZE& size : sizes) {
        tracking.itemRects.push_back(RECT{PopupMenuBorder, top, PopupMenuBorder + width, top + size.cy});
        top += size.cy;
    }
    SetWindowPos(window, nullptr, 0, 0, width + 2 * PopupMenuBorder, top + PopupMenuBorder,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void popupMenuFillColour(HDC dc, const RECT& rect, int colour)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void popupMenuLineIn(HDC dc, int colour, int x1, int y1, int x2, int y2)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// The menu's raised frame: light at the left and top, dark at the right and bottom.
void popupMenuDrawFrame(HDC dc, const RECT& client)
{
    popupMenuLineIn(dc, COLOR_3DLIGHT, 0, client.bottom - 1, 0, 0);
    popupMenuLineIn(dc, COLOR_3DLIGHT, 0, 0, client.right - 1, 0);
    popupMenuLineIn(dc, COLOR_3DHIGHLIGHT, 1, client.bottom - 2, 1, 1);
    popupMenuLineIn(dc, COLOR_3DHIGHLIGHT, 1, 1, client.right - 2, 1);
    popupMenuLineIn(dc, COLOR_3DDKSHADOW, client.right - 1, 0, client.right - 1, client.bottom - 1);
    popupMenuLineIn(dc, COLOR_3DDKSHADOW, 0, client.bottom - 1, client.right, client.bottom - 1);
    popupMenuLineIn(dc, COLOR_3DSHADOW, client.right - 2, 1, client.right - 2, client.bottom - 2);
    popupMenuLineIn(dc, COLOR_3DSHADOW, 1, client.bottom - 2, client.right - 1, client.bottom - 2);
}

void popupMenuDrawStringItem(HDC dc, const PopupMenuItem& item, const RECT& rect, bool highlighted)
{
    const bool disabled = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    popupMenuFillColour(dc, rect, highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
    const int textColour = disabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    const int checkWidth = GetSystemMetrics(SM_CXMENUCHECK);
    if (item.state & MF_CHECKED)
        DrawMenuCheckMark(dc, RECT{rect.left, rect.top, rect.left + checkWidth + popupMenuTextInset, rect.bottom},
                      textColour);
    auto [left, right] = popupMenuColumnsOf(item.text);
    RECT text{rect.left + checkWidth + popupMenuTextInset, rect.top, rect.right - checkWidth, rect.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(textColour));
    DrawTextW(dc, left.c_str(), static_cast<int>(left.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawTextW(dc, right.c_str(), static_cast<int>(right.size()), &text,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void popupMenuPaintPopup(HWND window, const PopupMenuTracking& tracking)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        popupMenuFillColour(dc, client, COLOR_MENU);
        popupMenuDrawFrame(dc, client);
        HFONT font = popupMenuMakeMenuFont();
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        for (size_t i = 0; i < tracking.itemRects.size(); ++i) {
            const RECT& rect = tracking.itemRects[i];
            PopupMenuItem item = PopupMenuItemAt(tracking.menu, static_cast<int>(i));
            const bool highlighted = static_cast<int>(i) == tracking.highlighted;
            if (item.type & MFT_OWNERDRAW) {
                DRAWITEMSTRUCT draw;
                draw.CtlType = ODT_MENU;
                draw.itemID = item.id;
                draw.itemAction = ODA_DRAWENTIRE;
                draw.itemState = (highlighted ? ODS_SELECTED : 0) | (item.state & MF_CHECKED ? ODS_CHECKED : 0) |
                    (item.state & MF_GRAYED ? ODS_GRAYED : 0) | (item.state & MF_DISABLED ? ODS_DISABLED : 0);
                draw.hwndItem = reinterpret_cast<HWND>(tracking.menu);
                draw.hDC = dc;
                draw.rcItem = rect;
                draw.itemData = item.data;
                popupMenuFillColour(dc, rect, COLOR_MENU);
                SendMessageW(tracking.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            } else if (item.type & MFT_SEPARATOR) {
                const int middle = (rect.top + rect.bottom) / 2;
                popupMenuLineIn(dc, COLOR_3DSHADOW, rect.left, middle - 1, rect.right, middle - 1);
                popupMenuLineIn(dc, COLOR_3DHIGHLIGHT, rect.left, middle, rect.right, middle);
            } else {
                popupMenuDrawStringItem(dc, item, rect, highlighted);
            }
        }
        if (previous)
            SelectObject(dc, previous);
        if (font)
            DeleteObject(font);
    }
    EndPaint(window, &paint);
}

} // namespace

void DrawMenuCheckMark(HDC dc, const RECT& box, int colour)
{
    const int x = box.left + (box.right - box.left) / 2 - 3;
    const int y = box.top + (box.bottom - box.top) / 2;
    for (int thickness = 0; thickness < 2; ++thickness) {
        popupMenuLineIn(dc, colour, x, y - 1 + thickness, x + 2, y + 1 + thickness);
        popupMenuLineIn(dc, colour, x + 2, y + 1 + thickness, x + 7, y - 4 + thickness);
    }
}

LRESULT PopupMenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PopupMenuTracking* tracking = PopupMenuTrackingOf(window);
    switch (message) {
    case WM_CREATE:
        if (tracking)
            popupMenuLayOut(window, *tracking);
        return 0;
    case WM_PAINT:
        if (tracking) {
            popupMenuPaintPopup(window, *tracking);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void InstallPopupMenuProcedure()
{
    SetPopupMenuProcedure(PopupMenuProcedure);
}
