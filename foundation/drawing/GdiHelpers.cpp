/*
 * Converts between twips and display pixels, draws and measures text through Uniscribe, and wraps
 * a few GDI and registry calls. A conversion makes a short-lived information context in the twips
 * mapping, lets GDI do the arithmetic and deletes the context again; counts of one to five pixels
 * are answered from a table instead. The string helpers share one analysis step, and whoever gets
 * an analysis must free it before returning.
 */
#include "foundation/drawing/GdiHelpers.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/registry/Registry.h"
#include "platform/uniscribe/ScriptString.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr DWORD TextAnalyseFlags = SSA_FALLBACK | SSA_GLYPHS | SSA_LINK;
constexpr uint32_t PlaceableHeaderBytes = 22;
constexpr uint32_t PlaceableSignature = 0x9AC6CDD7;

// Display pixels to twips with 32-bit inputs, never negative; the input
// unchanged without a display context.
POINT pixelsToTwips(int32_t x, int32_t y)
{
    POINT point{x, y};
    HDC dc = createDisplayTwipsIC();
    if (!dc)
        return point;
    // Device units are pixels here and logical units are twips, so at 96 dpi one pixel becomes
    // 1440 / 96 = 15.
    DPtoLP(dc, &point, 1);
    DeleteDC(dc);
    return {std::max<LONG>(point.x, 0), std::max<LONG>(point.y, 0)};
}

struct PixelTwipsTables {
    std::array<int32_t, 5> x{};
    std::array<int32_t, 5> y{};
};

const PixelTwipsTables& pixelTwipsTables()
{
    // Filled once, on the first call, even when several threads arrive together. The ten
    // conversions each need a context, which is the cost the table saves later callers.
    static const PixelTwipsTables tables = [] {
        PixelTwipsTables filled;
        for (int32_t n = 1; n <= 5; ++n) {
            filled.x[static_cast<size_t>(n - 1)] = std::max<int32_t>(pixelsToTwips(n, 1).x, 1);
            filled.y[static_cast<size_t>(n - 1)] = std::max<int32_t>(pixelsToTwips(1, n).y, 1);
        }
        return filled;
    }();
    return tables;
}

// The analysis every helper here makes: the context's font with fallback
// and linked faces, no digit substitution.
SCRIPT_STRING_ANALYSIS analyse(HDC dc, const char16_t* text, int32_t length, DWORD flags, SCRIPT_TABDEF* tabs)
{
    if (!dc || !text || length <= 0 || length > 0x3FFFFFFF)
        return nullptr;
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    // Multiplied in 64 bits because three times the largest length does not fit in 32; the final
    // hint, at most 1610612735, does. Ten characters give 10 * 3 / 2 + 1 = 16.
    auto glyphHint = static_cast<int32_t>(int64_t{length} * 3 / 2 + 1);
    // A character set of -1 tells Uniscribe that the text is Unicode.
    if (FAILED(ScriptStringAnalyse(dc, text, length, glyphHint, -1, flags, 0, &control, &state, nullptr, tabs, nullptr,
                                   &analysis)))
        return nullptr;
    return analysis;
}

// Keeps the caller's pointer and not a copy, so the stops must stay valid while the analysis is
// made. A null array forces the count to 0, whatever tabCount says.
SCRIPT_TABDEF tabDefinition(int32_t tabCount, const int32_t* tabStops)
{
    // Scale 4: the stops are device units already.
    return {tabStops ? tabCount : 0, 4, const_cast<int32_t*>(tabStops), 0};
}

// Puts the word together low byte first, so bytes needs no alignment.
uint16_t readWord(const BYTE* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t readDword(const BYTE* bytes)
{
    return static_cast<uint32_t>(readWord(bytes)) | (static_cast<uint32_t>(readWord(bytes + 2)) << 16);
}

} // namespace

void setTwipsMapping(HDC dc, int32_t zoomPercent)
{
    // The mode has to come first: GDI ignores extent changes while a fixed mapping mode is
    // selected.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1440, 1440, nullptr);
    // At 96 dpi and 150 % the viewport is 144 pixels for 1440 logical units, ten twips to a pixel.
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX) * zoomPercent / 100,
                     GetDeviceCaps(dc, LOGPIXELSY) * zoomPercent / 100, nullptr);
}

HDC createDisplayTwipsIC()
{
    HDC dc = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
    if (dc)
        setTwipsMapping(dc, 100);
    return dc;
}

POINT twipsToScreenPixels(POINT point)
{
    HDC dc = createDisplayTwipsIC();
    if (!dc)
        return point;
    LPtoDP(dc, &point, 1);
    DeleteDC(dc);
    return point;
}

POINT screenPixelsToTwips(int16_t x, int16_t y)
{
    return pixelsToTwips(x, y);
}

int32_t twipsOfPixelsX(uint16_t n)
{
    if (n == 0)
        return 0;
    // Zero has been answered above, so the index stays within 0..4. Larger counts create a context
    // on each call.
    if (n <= 5)
        return pixelTwipsTables().x[n - 1];
    return std::max<int32_t>(pixelsToTwips(n, 1).x, 1);
}

int32_t twipsOfPixelsY(uint16_t n)
{
    if (n == 0)
        return 0;
    if (n <= 5)
        return pixelTwipsTables().y[n - 1];
    return std::max<int32_t>(pixelsToTwips(1, n).y, 1);
}

bool drawUniscribeString(HDC dc, int32_t x, int32_t y, const char16_t* text, const RECT* clipRect, UINT options)
{
    if (!text)
        return false;
    // Capped at the longest text analyse() accepts, which also keeps the cast from going negative.
    auto length = static_cast<int32_t>(std::min<size_t>(std::char_traits<char16_t>::length(text), 0x3FFFFFFF));
    SCRIPT_STRING_ANALYSIS analysis = analyse(dc, text, length, TextAnalyseFlags, nullptr);
    if (!analysis)
        return false;
    HRESULT drawn = ScriptStringOut(analysis, x, y, options, clipRect, 0, 0, FALSE);
    static_cast<void>(ScriptStringFree(&analysis));
    return drawn == S_OK;
}

int32_t drawUniscribeStringWithTabs(HDC dc, int32_t x, int32_t y, const char16_t* text, int32_t length,
                                    int32_t tabCount, const int32_t* tabStops, UINT options)
{
    SCRIPT_TABDEF tabs = tabDefinition(tabCount, tabStops);
    SCRIPT_STRING_ANALYSIS analysis = analyse(dc, text, length, TextAnalyseFlags | SSA_TAB, &tabs);
    if (!analysis)
        return 0;
    static_cast<void>(ScriptStringOut(analysis, x, y, options, nullptr, 0, 0, FALSE));
    // The width comes from the analysis and not from the drawing, so it is returned even when the
    // output call fails. It is read before the free because the size belongs to the analysis.
    int32_t width = ScriptString_pSize(analysis)->cx;
    static_cast<void>(ScriptStringFree(&analysis));
    return width;
}

SIZE measureUniscribeStringWithTabs(HDC dc, const char16_t* text, int32_t length, int32_t tabCount,
                                    const int32_t* tabStops)
{
    SCRIPT_TABDEF tabs = tabDefinition(tabCount, tabStops);
    SCRIPT_STRING_ANALYSIS analysis = analyse(dc, text, length, TextAnalyseFlags | SSA_TAB, &tabs);
    if (!analysis)
        return {};
    SIZE size = *ScriptString_pSize(analysis);
    static_cast<void>(ScriptStringFree(&analysis));
    return size;
}

bool createIC(CDC& dc, LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* devmode)
{
    HDC created = CreateICW(driver, device, output, devmode);
    if (!created)
        return false;
    // Attach takes over the handle only when it succeeds; until then it is still ours to delete.
    if (!dc.Attach(created)) {
        DeleteDC(created);
        return false;
    }
    return true;
}

bool loadBitmap(CBitmap& bitmap, LPCWSTR resourceName)
{
    HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), resourceName);
    if (!loaded)
        return false;
    if (!bitmap.Attach(loaded)) {
        DeleteObject(loaded);
        return false;
    }
    return true;
}

HENHMETAFILE createEnhMetafileFromPlaceable(const BYTE* bytes, uint32_t size)
{
    // The size is tested before the signature is read, and at least one byte must follow the
    // header.
    if (!bytes || size <= PlaceableHeaderBytes || readDword(bytes) != PlaceableSignature)
        return nullptr;
    // The box edges are signed: without the cast an edge of -100 would be read as 65436.
    auto left = static_cast<int16_t>(readWord(bytes + 6));
    auto top = static_cast<int16_t>(readWord(bytes + 8));
    auto right = static_cast<int16_t>(readWord(bytes + 10));
    auto bottom = static_cast<int16_t>(readWord(bytes + 12));
    uint16_t unitsPerInch = readWord(bytes + 14);
    // A header without a unit cannot give the picture a size.
    if (unitsPerInch == 0)
        return nullptr;
    // A box 2540 units wide at 2540 units per inch is 1440 twips. The widest difference, 65535,
    // times 1440 still fits in 32 bits.
    int32_t widthTwips = (right - left) * 1440 / unitsPerInch;
    int32_t heightTwips = (bottom - top) * 1440 / unitsPerInch;

    // The extents are wanted in hundredths of a millimetre, and 567 twips make a centimetre, or
    // 1000 of them: 1440 twips become 2540.
    METAFILEPICT picture{MM_ANISOTROPIC, MulDiv(widthTwips, 1000, 567), MulDiv(heightTwips, 1000, 567), nullptr};
    HDC reference = CreateCompatibleDC(nullptr);
    HENHMETAFILE metafile =
        SetWinMetaFileBits(size - PlaceableHeaderBytes, bytes + PlaceableHeaderBytes, reference, &picture);
    if (reference)
        DeleteDC(reference);
    return metafile;
}

bool readRegistryDword(HKEY key, LPCWSTR valueName, DWORD& value)
{
    BYTE data[4] = {};
    DWORD type = 0;
    DWORD size = sizeof(data);
    // The call replaces size with the byte count of the value, so a shorter REG_DWORD is refused
    // too. On failure value is left as it was.
    if (RegQueryValueExW(key, valueName, nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_DWORD ||
        size != sizeof(data))
        return false;
    value = readDword(data);
    return true;
}
