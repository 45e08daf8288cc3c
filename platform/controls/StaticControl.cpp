#include "platform/controls/StandardControls.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"

#include <string>

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT answer = 0; StaticBitmapMessage(window, message, wParam, lParam, answer))
        return answer;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_PAINT: {
        ControlPaintOptions options;
        options.colourMessage = WM_CTLCOLORSTATIC;
        options.centreHorizontally = (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK) == SS_CENTER;
        std::u16string text = ControlText(window);
        if (!(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_NOPREFIX)) {
            MnemonicText shown = StripMnemonicPrefix(text);
            text = shown.shown;
            options.mnemonic = shown.mnemonic;
        }
        PaintControl(window, COLOR_3DFACE, {text}, -1, false, options);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
