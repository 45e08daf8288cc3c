#include "foundation/drawing/SysColorBitmap.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/DibCodec.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/SystemColors.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t MappedEntries = 16;

RGBQUAD quadOf(COLORREF colour)
{
    return {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

bool sameColour(const RGBQUAD& entry, COLORREF colour)
{
    return entry.rgbRed == GetRValue(colour) && entry.rgbGreen == GetGValue(colour) &&
           entry.rgbBlue == GetBValue(colour);
}

void mapButtonColours(RGBQUAD* table, uint32_t count, bool disabled)
{
    struct Mapping {
        COLORREF from;
        int systemColour;
    };
    static constexpr Mapping mappings[] = {
        {RGB(0, 0, 0), COLOR_BTNTEXT},
        {RGB(128, 128, 128), COLOR_BTNSHADOW},
        {RGB(192, 192, 192), COLOR_BTNFACE},
        {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT},
    };
    for (uint32_t i = 0; i < std::min(count, MappedEntries); ++i) {
        for (const Mapping& mapping : mappings) {
            if (!sameColour(table[i], mapping.from))
                continue;
            if (!disabled)
                table[i] = quadOf(GetSysColor(mapping.systemColour));
            else if (mapping.systemColour != COLOR_BTNTEXT)
                table[i] = quadOf(RGB(255, 255, 255));
            break;
        }
    }
}

HBITMAP loadBitmap(HINSTANCE module, LPCWSTR resource, bool mapColours, bool disabled)
{
    HRSRC found = FindResourceW(module, resource, RT_BITMAP);
    if (!found)
        return nullptr;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    DWORD size = SizeofResource(module, found);
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return nullptr;

    // A copy: the colour table is changed and the header must be aligned.
    std::vector<uint32_t> copy((size + 3) / 4);
    std::memcpy(copy.data(), bytes, size);
    auto* info = reinterpret_cast<BITMAPINFO*>(copy.data());
    gdi::DibLayout layout;
    if (!gdi::ReadDibLayout(info, size, DIB_RGB_COLORS, layout) || layout.headerBytes > size ||
        layout.imageBytes > size - layout.headerBytes)
        return nullptr;
    if (mapColours && layout.bitCount <= 8) {
        auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(copy.data()) + info->bmiHeader.biSize);
        mapButtonColours(table, layout.colorCount, disabled);
    }

    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = screen ? CreateCompatibleBitmap(screen, layout.width, layout.height) : nullptr;
    HDC memory = bitmap ? CreateCompatibleDC(screen) : nullptr;
    bool drawn = false;
    if (memory) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        const BYTE* bits = reinterpret_cast<const BYTE*>(copy.data()) + layout.headerBytes;
        drawn = SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(layout.width), static_cast<DWORD>(layout.height),
                                  0, 0, 0, static_cast<UINT>(layout.height), bits, info, DIB_RGB_COLORS) > 0;
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!drawn && bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

} // namespace

HBITMAP LoadBitmapResource(HINSTANCE module, LPCWSTR resource)
{
    return loadBitmap(module, resource, false, false);
}

HBITMAP LoadSysColorBitmap(HINSTANCE module, LPCWSTR resource, bool disabled)
{
    return loadBitmap(module, resource, true, disabled);
}
