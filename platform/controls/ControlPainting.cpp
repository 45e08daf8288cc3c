#include "platform/controls/ControlPainting.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

namespace {

void fillWith(HDC dc, const RECT& rect, int colour, bool frame)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    if (frame)
        FrameRect(dc, &rect, brush);
    else
        FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

void PaintControl(HWND window, int backgroundColour, const std::vector<std::u16string>& lines, int selectedLine,
                  bool framed)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        fillWith(dc, client, backgroundColour, false);
        SetBkMode(dc, TRANSPARENT);
        int textColour = IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        for (size_t i = 0; i < lines.size(); ++i) {
            int top = static_cast<int>(i) * ControlLineHeight;
            bool selected = static_cast<int>(i) == selectedLine;
            if (selected)
                fillWith(dc, RECT{0, top, client.right, top + ControlLineHeight}, COLOR_HIGHLIGHT, false);
            SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : textColour));
            TextOutW(dc, 2, top + 1, lines[i].c_str(), static_cast<int32_t>(lines[i].size()));
        }
        if (framed)
            fillWith(dc, client, COLOR_WINDOWTEXT, true);
    }
    EndPaint(window, &paint);
}
