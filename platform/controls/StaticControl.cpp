#include "platform/controls/StandardControls.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"

#include <string>
#include <vector>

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
        // A line break (CR LF, or CR or LF alone) starts another line, as
        // the platform's text drawing breaks lines.
        std::vector<std::u16string> lines(1);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                lines.emplace_back();
                continue;
            }
            lines.back() += text[i];
        }
        // The mnemonic is one of the first line's characters, or none.
        if (options.mnemonic >= static_cast<int>(lines.front().size()))
            options.mnemonic = -1;
        PaintControl(window, COLOR_3DFACE, lines, -1, false, options);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
