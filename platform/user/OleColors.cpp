/*
 * Sorts a colour by its high byte, then either passes its low three bytes on or looks up a system
 * colour.
 */
#include "platform/user/OleColors.h"

#include "platform/user/SystemColors.h"

namespace {

constexpr DWORD SystemColourFlag = 0x80000000u;
constexpr DWORD PaletteIndexFlag = 0x01000000u;
constexpr DWORD PaletteRgbFlag = 0x02000000u;

} // namespace

HRESULT OleTranslateColor(OLE_COLOR colour, HPALETTE__* palette, DWORD* result)
{
    (void)palette;
    DWORD translated = 0;
    switch (colour & 0xFF000000u) {
    case 0:
        translated = colour;
        break;
    case SystemColourFlag: {
        const DWORD index = colour & 0x00FFFFFFu;
        // 0x80000005 asks for element 5. An index past the last element fails before the result is
        // written, so the caller's value stays as it was.
        if (index > static_cast<DWORD>(COLOR_MENUBAR))
            return E_INVALIDARG;
        translated = GetSysColor(static_cast<int>(index));
        break;
    }
    case PaletteIndexFlag:
    case PaletteRgbFlag:
        // No palette is realised here: the entry stands for its RGB part.
        translated = colour & 0x00FFFFFFu;
        break;
    default:
        return E_INVALIDARG;
    }
    // With a null result the call only tells whether the colour is valid.
    if (result)
        *result = translated;
    return S_OK;
}
