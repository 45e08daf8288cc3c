#include "platform/controls/StaticBitmap.h"

#include "platform/controls/ControlStates.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"

namespace {

struct StaticBitmapState {
    HBITMAP bitmap = nullptr;
};

ControlStates<StaticBitmapState>& staticBitmapStates()
{
    static auto* instance = new ControlStates<StaticBitmapState>;
    return *instance;
}

bool showsBitmap(HWND window)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK) == SS_BITMAP;
}

void paintStaticBitmap(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
        FillRect(dc, &client, face);
        DeleteObject(face);
        BITMAP size{};
        HBITMAP bitmap = staticBitmapStates().of(window).bitmap;
        if (bitmap && GetObjectW(bitmap, sizeof size, &size)) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ previous = SelectObject(source, bitmap);
            BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
            SelectObject(source, previous);
            DeleteDC(source);
        }
    }
    EndPaint(window, &paint);
}

} // namespace

bool StaticBitmapMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer)
{
    switch (message) {
    case STM_GETIMAGE:
        answer = wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(staticBitmapStates().of(window).bitmap) : 0;
        return true;
    case STM_SETIMAGE: {
        answer = 0;
        if (wParam != IMAGE_BITMAP)
            return true;
        HBITMAP& shown = staticBitmapStates().of(window).bitmap;
        answer = reinterpret_cast<LRESULT>(shown);
        shown = reinterpret_cast<HBITMAP>(lParam);
        BITMAP size{};
        DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        if (showsBitmap(window) && shown && !(style & (SS_REALSIZECONTROL | SS_CENTERIMAGE)) &&
            GetObjectW(shown, sizeof size, &size))
            SetWindowPos(window, nullptr, 0, 0, size.bmWidth, size.bmHeight, SWP_NOMOVE | SWP_NOZORDER |
                         SWP_NOACTIVATE);
        InvalidateRect(window, nullptr, TRUE);
        return true;
    }
    case WM_PAINT:
        if (!showsBitmap(window))
            return false;
        paintStaticBitmap(window);
        answer = 0;
        return true;
    case WM_NCDESTROY:
        staticBitmapStates().drop(window);
        return false;
    default:
        return false;
    }
}
