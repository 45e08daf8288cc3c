/*
 * Turns a bitmap resource into a bitmap compatible with the screen. The resource bytes are first
 * copied or decoded into an aligned buffer, then their layout is checked against the buffer's
 * size, and the button greys are recoloured there, so the module's own data is not written to. The
 * result is drawn into a new bitmap through a memory context, and each failure on the way ends in
 * a null handle.
 */
#include "platform/mfc/gdi/AfxSysColorBitmap.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibCodec.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/images/PictureDecoder.h"
#include "platform/user/SystemColors.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t sysColorMappedEntries = 16;
// Bitmap resources are button pictures and strips of them: no larger.
constexpr images::DecodeLimits sysColorResourceLimits{4096, 4096, 64u * 1024 * 1024};

// The colour the grey is drawn in, or `grey` itself when it is none of the four.
COLORREF sysColorMappedColour(COLORREF grey, BitmapResourceColours colours)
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
    for (const Mapping& mapping : mappings) {
        if (grey != mapping.from)
            continue;
        if (colours == BitmapResourceColours::System)
            return GetSysColor(mapping.systemColour);
        return mapping.systemColour == COLOR_BTNTEXT ? grey : RGB(255, 255, 255);
    }
    return grey;
}

void sysColorMapTable(RGBQUAD* table, uint32_t count, BitmapResourceColours colours)
{
    // Entries past the sixteenth keep their colours even when they are one of the greys; in a
    // 256-entry table, 240 are left as they were.
    for (uint32_t i = 0; i < std::min(count, sysColorMappedEntries); ++i) {
        COLORREF colour = sysColorMappedColour(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue), colours);
        // RGBQUAD stores blue first, the reverse of the order RGB() takes.
        table[i] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    }
}

void sysColorMapPixels(BYTE* bits, const gdi::DibLayout& layout, BitmapResourceColours colours)
{
    // 3 bytes a pixel at 24 bits, 4 at 32; the fourth byte is left alone. Other depths must not
    // come here, as the loop reads three colour bytes from each pixel.
    const uint32_t step = layout.bitCount / 8;
    for (int32_t y = 0; y < layout.height; ++y) {
        // Rows are stepped by rowBytes and not by width times step, because DIB rows are padded to
        // four bytes.
        BYTE* row = bits + static_cast<size_t>(y) * layout.rowBytes;
        for (int32_t x = 0; x < layout.width; ++x) {
            BYTE* pixel = row + static_cast<size_t>(x) * step;
            COLORREF colour = sysColorMappedColour(RGB(pixel[2], pixel[1], pixel[0]), colours);
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    }
}

// The packed DIB of the resource, aligned and writable: the bytes
// themselves, or the picture they hold decoded.
bool sysColorPackedDib(const BYTE* bytes, DWORD size, std::vector<uint32_t>& dib, size_t& dibBytes)
{
    if (images::DetectPictureType(bytes, size) == images::PictureType::Png) {
        std::vector<uint8_t> decoded;
        if (images::DecodePicture(bytes, size, decoded, sysColorResourceLimits) != images::DecodeError::None)
            return false;
        dibBytes = decoded.size();
        // Rounds up to whole 32-bit words: 41 bytes take 11 words. dibBytes keeps the exact 41, so
        // later size checks do not count the padding.
        dib.assign((dibBytes + 3) / 4, 0);
        std::memcpy(dib.data(), decoded.data(), dibBytes);
        return true;
    }
    dibBytes = size;
    dib.assign((size + 3) / 4, 0);
    std::memcpy(dib.data(), bytes, size);
    return true;
}

} // namespace

HBITMAP LoadBitmapResourceColours(HINSTANCE module, HRSRC resource, BitmapResourceColours colours)
{
    if (!resource)
        return nullptr;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    DWORD size = SizeofResource(module, resource);
    std::vector<uint32_t> copy;
    size_t dibBytes = 0;
    // The size test comes before any header field is read through `info`.
    if (!bytes || !sysColorPackedDib(bytes, size, copy, dibBytes) || dibBytes < sizeof(BITMAPINFOHEADER))
        return nullptr;
    auto* info = reinterpret_cast<BITMAPINFO*>(copy.data());
    gdi::DibLayout layout;
    // The header size is compared first, so that the subtraction cannot wrap below zero and let an
    // oversized image through.
    if (!gdi::ReadDibLayout(info, dibBytes, DIB_RGB_COLORS, layout) || layout.headerBytes > dibBytes ||
        layout.imageBytes > dibBytes - layout.headerBytes)
        return nullptr;
    // `bits` and `info` both point into `copy`, which must stay unresized until the drawing is
    // done.
    BYTE* bits = reinterpret_cast<BYTE*>(copy.data()) + layout.headerBytes;
    if (colours != BitmapResourceColours::AsStored) {
        // The colour table starts right after the header, whose own biSize gives its length.
        // Deeper pictures are recoloured only when uncompressed with 24 or 32 bits; others, such
        // as 16-bit ones, keep their stored colours.
        if (layout.bitCount <= 8)
            sysColorMapTable(reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(copy.data()) + info->bmiHeader.biSize),
                     layout.colorCount, colours);
        else if (layout.compression == BI_RGB && (layout.bitCount == 24 || layout.bitCount == 32))
            sysColorMapPixels(bits, layout, colours);
    }

    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = screen ? CreateCompatibleBitmap(screen, layout.width, layout.height) : nullptr;
    HDC memory = bitmap ? CreateCompatibleDC(screen) : nullptr;
    bool drawn = false;
    if (memory) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        drawn = SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(layout.width), static_cast<DWORD>(layout.height),
                                  0, 0, 0, static_cast<UINT>(layout.height), bits, info, DIB_RGB_COLORS) > 0;
        // The bitmap is taken out of the context before the context goes, so the caller gets a
        // handle that is selected nowhere.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    // A bitmap into which no scan lines were drawn is deleted rather than returned blank.
    if (!drawn && bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

HBITMAP AfxLoadSysColorBitmap(HINSTANCE instance, HRSRC resource, BOOL mono)
{
    return LoadBitmapResourceColours(instance, resource,
                                     mono ? BitmapResourceColours::Monochrome : BitmapResourceColours::System);
}
