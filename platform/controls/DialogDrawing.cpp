#include "platform/controls/StandardControls.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>

namespace {

// The fonts of dialog templates, made as the drawing layer makes any font
// (the point size at the display's resolution), and dialog backgrounds.
class StandardDialogDrawing : public DialogDrawingServices {
public:
    HFONT makeFont(std::u16string_view face, WORD pointSize, WORD weight, BYTE italic, BYTE charSet) override
    {
        LOGFONTW font{};
        HDC display = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
        const int resolution = display ? GetDeviceCaps(display, LOGPIXELSY) : 96;
        if (display)
            DeleteDC(display);
        font.lfHeight = -MulDiv(pointSize ? pointSize : 8, resolution, 72);
        font.lfWeight = weight ? weight : 400;
        font.lfItalic = italic ? 1 : 0;
        font.lfCharSet = charSet;
        const size_t length = std::min<size_t>(face.size(), 31);
        std::copy_n(face.data(), length, font.lfFaceName);
        return CreateFontIndirectW(&font);
    }
    void deleteFont(HFONT font) override { DeleteObject(font); }
    void fillRect(HDC dc, const RECT& rect, HBRUSH brush) override { FillRect(dc, &rect, brush); }
};

} // namespace

void InstallDialogDrawing()
{
    static StandardDialogDrawing factory;
    SetDialogDrawing(&factory);
}
