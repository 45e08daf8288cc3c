#include "platform/controls/StandardControls.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/WrappedText.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A wrapped line below the control's last shown row would hide its words:
// the last row keeps the rest of its paragraph on one line instead, cut at
// the edge as an unwrapped static's text is (a label made a little narrow
// for its font still shows its start). A row counts as shown when no more
// than its descent falls below the bottom.
void keepWrappedTextShown(std::u16string_view text, std::vector<WrappedLine>& lines, int height)
{
    const size_t rows = static_cast<size_t>(std::max(1, (height + 4) / ControlLineHeight));
    if (lines.size() <= rows)
        return;
    WrappedLine& last = lines[rows - 1];
    size_t end = last.start + last.length;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    last.length = end - last.start;
    lines.resize(rows);
}

} // namespace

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
        const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        const DWORD type = style & SS_TYPEMASK;
        ControlPaintOptions options;
        options.colourMessage = WM_CTLCOLORSTATIC;
        options.alignment = type == SS_CENTER ? ControlLineAlignment::Centre
            : type == SS_RIGHT                ? ControlLineAlignment::Right
                                              : ControlLineAlignment::Left;
        std::u16string text = ControlText(window);
        int mnemonic = -1;
        if (!(style & SS_NOPREFIX)) {
            MnemonicText shown = StripMnemonicPrefix(text);
            text = shown.shown;
            mnemonic = shown.mnemonic;
        }
        // The aligned kinds wrap at words within the control; the others
        // break only where the text does.
        const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        RECT client{};
        GetClientRect(window, &client);
        const int width = wraps ? std::max(0, static_cast<int>(client.right - client.left) - 2 * ControlTextInset) : -1;
        HDC dc = CreateControlMeasuringContext(window);
        std::vector<WrappedLine> wrapped = WrapTextLines(dc, text, width);
        if (dc)
            DeleteDC(dc);
        if (wraps)
            keepWrappedTextShown(text, wrapped, static_cast<int>(client.bottom - client.top));
        // The mnemonic underlines its character on whichever line shows it.
        for (size_t i = 0; i < wrapped.size(); ++i) {
            if (mnemonic >= 0 && static_cast<size_t>(mnemonic) >= wrapped[i].start &&
                static_cast<size_t>(mnemonic) < wrapped[i].start + wrapped[i].length) {
                options.mnemonic = mnemonic - static_cast<int>(wrapped[i].start);
                options.mnemonicLine = i;
            }
        }
        PaintControl(window, COLOR_3DFACE, WrappedLineTexts(text, wrapped), -1, false, options);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
