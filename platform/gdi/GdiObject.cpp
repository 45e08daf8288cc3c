/*
 * Owns the drawing objects in one table keyed by handle, and creates, selects, describes and
 * deletes them through it. The creating functions register a default object first and then fill in
 * its fields; later calls turn the handle back into the object with FindObject, which hides
 * deleted ones. Use counts link selection and deletion: DeleteObject erases an unused object at
 * once, but only marks one in use, which ReleaseObject erases when the count runs out. Stock
 * objects live in the same table, are made on first request and are never erased by DeleteObject.
 */
#include "platform/gdi/GdiObject.h"

#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/Regions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace gdi {

namespace {

struct ObjectTable {
    // The key is what handle() returns. Handle and GdiObject are separate bases of the concrete
    // type, so go through handle() rather than casting one pointer to the other.
    std::unordered_map<HGDIOBJ__*, std::unique_ptr<GdiObject>> objects;
    std::vector<ObjectDeletedHook> hooks;
};

// Never destroyed: objects may still be released by other static
// destructors at exit.
ObjectTable& table()
{
    static auto* instance = new ObjectTable;
    return *instance;
}

// The table holds the owning pointer, so this destroys the object; the argument must not be used
// afterwards.
void erase(GdiObject* object)
{
    table().objects.erase(object->handle());
}

LOGFONTW stockLogFont(LONG height, LONG weight, BYTE pitchAndFamily, const char16_t* face)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = pitchAndFamily;
    // Copies at most 31 characters, so the last element keeps its zero from the initialiser and
    // the name stays terminated.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

// Builds and registers the object for one index; StockObject caches the result. An index without
// an object, such as the gap at 9, gives null.
GdiObject* makeStock(int index)
{
    auto pen = [](UINT style, COLORREF color) {
        auto object = std::make_unique<GdiPen>();
        object->style = style;
        object->color = color;
        return std::unique_ptr<GdiObject>(std::move(object));
    };
    auto brush = [](UINT style, COLORREF color) {
        auto object = std::make_unique<GdiBrush>();
        object->style = style;
        object->color = color;
        return std::unique_ptr<GdiObject>(std::move(object));
    };
    auto font = [](const LOGFONTW& logFont) {
        auto object = std::make_unique<GdiFont>();
        object->logFont = logFont;
        return std::unique_ptr<GdiObject>(std::move(object));
    };
    constexpr BYTE swiss = FF_SWISS | VARIABLE_PITCH;
    constexpr BYTE modern = FF_MODERN | FIXED_PITCH;
    std::unique_ptr<GdiObject> object;
    switch (index) {
    case WHITE_BRUSH:
        object = brush(BS_SOLID, RGB(255, 255, 255));
        break;
    case LTGRAY_BRUSH:
        object = brush(BS_SOLID, RGB(192, 192, 192));
        break;
    case GRAY_BRUSH:
        object = brush(BS_SOLID, RGB(128, 128, 128));
        break;
    case DKGRAY_BRUSH:
        object = brush(BS_SOLID, RGB(64, 64, 64));
        break;
    case BLACK_BRUSH:
        object = brush(BS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_BRUSH:
        object = brush(BS_NULL, 0);
        break;
    case DC_BRUSH:
        object = brush(BS_SOLID, RGB(255, 255, 255));
        static_cast<GdiBrush*>(object.get())->dcBrush = true;
        break;
    case WHITE_PEN:
        object = pen(PS_SOLID, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        object = pen(PS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_PEN:
        object = pen(PS_NULL, 0);
        break;
    case DC_PEN:
        object = pen(PS_SOLID, 0);
        static_cast<GdiPen*>(object.get())->dcPen = true;
        break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        object = font(stockLogFont(16, FW_BOLD, swiss, u"Liberation Sans"));
        break;
    case DEFAULT_GUI_FONT:
        // A negative height asks for the character height, a positive one, as in the other stock
        // fonts, for the cell height.
        object = font(stockLogFont(-11, FW_NORMAL, swiss, u"Liberation Sans"));
        break;
    case ANSI_VAR_FONT:
        object = font(stockLogFont(12, FW_NORMAL, swiss, u"Liberation Sans"));
        break;
    case ANSI_FIXED_FONT:
    case OEM_FIXED_FONT:
        object = font(stockLogFont(12, FW_NORMAL, modern, u"Liberation Mono"));
        break;
    case SYSTEM_FIXED_FONT:
        object = font(stockLogFont(16, FW_NORMAL, modern, u"Liberation Mono"));
        break;
    case DEFAULT_PALETTE: {
        // The twenty colours every palette device reserves.
        static constexpr COLORREF colors[20] = {
            RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
            RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
            RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
            RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
        auto palette = std::make_unique<GdiPalette>();
        for (COLORREF color : colors)
            palette->entries.push_back({GetRValue(color), GetGValue(color), GetBValue(color), 0});
        object = std::move(palette);
        break;
    }
    default:
        return nullptr;
    }
    // Must be set, as DeleteObject would otherwise erase the object and leave StockObject's cached
    // pointer dangling.
    object->stock = true;
    return RegisterObject(std::move(object));
}

} // namespace

GdiObject* RegisterObject(std::unique_ptr<GdiObject> object)
{
    // Taken before the move, which leaves the parameter empty. The object must not be null, since
    // its handle() supplies the key.
    GdiObject* raw = object.get();
    table().objects.emplace(raw->handle(), std::move(object));
    return raw;
}

// Uses the handle as a lookup key and does not read through it, so a value that names no object
// simply yields null. The deleted check is needed because a deleted object that is still selected
// stays in the table.
GdiObject* FindObject(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    auto found = table().objects.find(handle);
    if (found == table().objects.end() || found->second->deleted)
        return nullptr;
    return found->second.get();
}

void UseObject(GdiObject* object)
{
    if (object)
        ++object->uses;
}

// Ends one use counted by UseObject. With two selections, DeleteObject only marks the object; the
// first release takes the count from 2 to 1, the second to 0 and frees it. An object that was not
// deleted stays in the table at 0. The pointer may be dangling after this call.
void ReleaseObject(GdiObject* object)
{
    if (!object)
        return;
    if (--object->uses <= 0 && object->deleted)
        erase(object);
}

GdiObject* StockObject(int index)
{
    // One slot for each index from 0 to 19. The slots hold plain pointers, as the table owns the
    // objects.
    constexpr int count = DC_PEN + 1;
    static std::array<GdiObject*, count> stock{};
    if (index < 0 || index >= count)
        return nullptr;
    if (!stock[static_cast<size_t>(index)])
        stock[static_cast<size_t>(index)] = makeStock(index);
    return stock[static_cast<size_t>(index)];
}

GdiBitmap* StockBitmap()
{
    static GdiBitmap* bitmap = [] {
        GdiBitmap* made = GdiBitmap::createDevice(1, 1, 1);
        made->stock = true;
        return made;
    }();
    return bitmap;
}

// Adding the same hook again has no effect, so it runs once for each deletion.
void AddObjectDeletedHook(ObjectDeletedHook hook)
{
    auto& hooks = table().hooks;
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

// The result points into the region object, so it must not be kept beyond the region's life.
const RegionRects* RegionShape(HRGN region)
{
    GdiRegion* object = FindRegion(region);
    return object ? &object->shape : nullptr;
}

// The caller ends the region's life with DeleteObject.
HRGN NewRegion(RegionRects shape)
{
    GdiRegion* region = NewObject<GdiRegion>();
    region->shape = std::move(shape);
    return region;
}

} // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index)
{
    GdiObject* object = StockObject(index);
    return object ? object->handle() : nullptr;
}

bool IsGdiObject(HGDIOBJ object)
{
    return FindObject(object) != nullptr;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle)
{
    DeviceContext* dc = FindDC(handle);
    GdiObject* object = FindObject(objectHandle);
    if (!dc || !object)
        return nullptr;
    // Regions go to the clip instead of into a selected slot. The complexity itself becomes the
    // handle value, for example 2 for SIMPLEREGION, so it must not be used as an object. ERROR is
    // 0 and would look like null, hence the separate HGDI_ERROR.
    if (object->kind() == ObjectKind::Region) {
        int complexity = SelectClipRgn(handle, static_cast<HRGN>(objectHandle));
        return complexity == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(complexity));
    }
    // Palettes are selected with SelectPalette instead.
    if (object->kind() == ObjectKind::Palette)
        return nullptr;
    if (object->kind() == ObjectKind::Bitmap) {
        auto* bitmap = static_cast<GdiBitmap*>(object);
        // Selecting a bitmap again into the context that already holds it is allowed; another
        // context or one that is not a memory context is refused.
        if (dc->kind != DcKind::Memory || (bitmap->selectedInto && bitmap->selectedInto != dc))
            return nullptr;
    }
    // Comes after every check, so a refused selection is not recorded, and before the switch, so
    // the recorder still sees the context's old state.
    if (dc->recorder)
        dc->recorder->selectObject(*dc, object);
    // Each case reads the old handle before selecting, because the old object may have been
    // deleted already and is then freed when its last selection ends.
    HGDIOBJ previous = nullptr;
    switch (object->kind()) {
    case ObjectKind::Pen:
        previous = dc->state.pen->handle();
        dc->selectPen(static_cast<GdiPen*>(object));
        break;
    case ObjectKind::Brush:
        previous = dc->state.brush->handle();
        dc->selectBrush(static_cast<GdiBrush*>(object));
        break;
    case ObjectKind::Font:
        previous = dc->state.font->handle();
        dc->selectFont(static_cast<GdiFont*>(object));
        break;
    case ObjectKind::Bitmap:
        previous = dc->state.bitmap->handle();
        dc->selectBitmap(static_cast<GdiBitmap*>(object));
        break;
    default:
        break;
    }
    return previous;
}

// A second call with the same handle returns FALSE, as FindObject no longer finds the object, even
// while a context still uses it.
BOOL DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = FindObject(handle);
    if (!object)
        return FALSE;
    if (object->stock)
        return TRUE;
    // Hooks run while the object is still intact and its handle still resolves. For an object in
    // use that is now, not at the later release. A hook must not add new hooks, since growing the
    // vector would invalidate this loop.
    for (ObjectDeletedHook hook : table().hooks)
        hook(object);
    if (object->uses > 0)
        object->deleted = true;
    else
        erase(object);
    return TRUE;
}

namespace {

// A null buffer asks for the full size and ignores size. Otherwise the copy is cut to the buffer:
// a 92-byte LOGFONTW with size 60 gives 60 bytes and returns 60.
int32_t copyOut(const void* source, int32_t sourceSize, int32_t size, void* buffer)
{
    if (!buffer)
        return sourceSize;
    if (size <= 0)
        return 0;
    int32_t copied = std::min(size, sourceSize);
    std::memcpy(buffer, source, static_cast<size_t>(copied));
    return copied;
}

} // namespace

int32_t GetObjectW(HGDIOBJ handle, int32_t size, void* buffer)
{
    GdiObject* object = FindObject(handle);
    if (!object)
        return 0;
    switch (object->kind()) {
    case ObjectKind::Pen: {
        auto* pen = static_cast<GdiPen*>(object);
        if (!pen->extended) {
            LOGPEN logPen{pen->style, {pen->width, 0}, pen->color};
            return copyOut(&logPen, sizeof logPen, size, buffer);
        }
        size_t entries = pen->userStyle.size();
        // EXTLOGPEN already contains one style entry, so zero entries take as much room as one.
        // With 8-byte pointers the entries start at offset 28: none or one gives 32 bytes, three
        // give 40.
        size_t bytes = offsetof(EXTLOGPEN, elpStyleEntry) + std::max<size_t>(entries, 1) * sizeof(DWORD);
        std::vector<uint8_t> block(bytes);
        auto* extPen = reinterpret_cast<EXTLOGPEN*>(block.data());
        extPen->elpPenStyle = pen->style;
        extPen->elpWidth = static_cast<DWORD>(pen->width);
        extPen->elpBrushStyle = pen->brush.lbStyle;
        extPen->elpColor = pen->color;
        extPen->elpHatch = pen->brush.lbHatch;
        extPen->elpNumEntries = static_cast<DWORD>(entries);
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (entries)
            std::memcpy(block.data() + offsetof(EXTLOGPEN, elpStyleEntry), pen->userStyle.data(),
                        entries * sizeof(DWORD));
        return copyOut(block.data(), static_cast<int32_t>(bytes), size, buffer);
    }
    case ObjectKind::Brush: {
        auto* brush = static_cast<GdiBrush*>(object);
        LOGBRUSH logBrush{brush->style, brush->color, static_cast<uintptr_t>(brush->hatch)};
        // For a pattern brush this field carries the bitmap's handle instead of a hatch style.
        if (brush->style == BS_PATTERN)
            logBrush.lbHatch = reinterpret_cast<uintptr_t>(brush->patternBitmap);
        return copyOut(&logBrush, sizeof logBrush, size, buffer);
    }
    case ObjectKind::Font: {
        auto* font = static_cast<GdiFont*>(object);
        return copyOut(&font->logFont, sizeof font->logFont, size, buffer);
    }
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<GdiBitmap*>(object);
        // The fields are read between beginAccess and endAccess; the false passed at the end says
        // that nothing was changed.
        bitmap->beginAccess();
        DIBSECTION section{};
        section.dsBm.bmWidth = bitmap->width;
        section.dsBm.bmHeight = bitmap->height;
        section.dsBm.bmPlanes = 1;
        section.dsBm.bmBitsPixel = static_cast<WORD>(bitmap->bitsPixel);
        if (bitmap->section) {
            section.dsBm.bmWidthBytes = static_cast<LONG>(bitmap->rowBytes());
            section.dsBm.bmBits = bitmap->bits;
            section.dsBmih = bitmap->header;
            std::memcpy(section.dsBitfields, bitmap->masks, sizeof section.dsBitfields);
        } else {
            // Rows of a device bitmap are reported as rounded up to 16 bits: 17 pixels of one bit
            // give (17 + 15) / 16 = 2 words, so 4 bytes.
            section.dsBm.bmWidthBytes = ((bitmap->width * bitmap->bitsPixel + 15) / 16) * 2;
        }
        bitmap->endAccess(false);
        // A section gives the long structure for a size query or a buffer that can hold all of it.
        // A smaller buffer, such as one sized for BITMAP, gets just the BITMAP part, with the
        // section's bits pointer in it.
        if (bitmap->section && (!buffer || size >= static_cast<int32_t>(sizeof(DIBSECTION))))
            return copyOut(&section, sizeof section, size, buffer);
        return copyOut(&section.dsBm, sizeof section.dsBm, size, buffer);
    }
    case ObjectKind::Palette: {
        // CreatePalette takes its count from a WORD, so such a palette's size fits here.
        auto count = static_cast<WORD>(static_cast<GdiPalette*>(object)->entries.size());
        return copyOut(&count, sizeof count, size, buffer);
    }
    case ObjectKind::Region:
        return 0;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    GdiObject* object = FindObject(handle);
    if (!object)
        return 0;
    switch (object->kind()) {
    case ObjectKind::Pen:
        return static_cast<GdiPen*>(object)->extended ? OBJ_EXTPEN : OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Palette:
        return OBJ_PAL;
    }
    return 0;
}

DWORD GetObjectType(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return 0;
    switch (dc->kind) {
    case DcKind::Memory:
        return OBJ_MEMDC;
    case DcKind::Metafile:
        return OBJ_ENHMETADC;
    default:
        return OBJ_DC;
    }
}

HPEN CreatePen(int32_t style, int32_t width, COLORREF color)
{
    // Keeps the low four bits and drops the rest: 0x00010002 becomes PS_DOT. User-defined and
    // alternate styles, 7 and 8, are refused here and need ExtCreatePen. A negative width becomes
    // 0, the one-pixel pen.
    UINT kind = static_cast<UINT>(style) & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME)
        return nullptr;
    GdiPen* pen = NewObject<GdiPen>();
    pen->style = kind;
    pen->width = std::max(width, 0);
    pen->color = color;
    return pen;
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen)
        return nullptr;
    return CreatePen(static_cast<int32_t>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    if (!brush)
        return nullptr;
    DWORD kind = style & PS_STYLE_MASK;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A pen that is not geometric must have width 1. Dash lengths and PS_USERSTYLE require each
    // other: PS_DASH with two lengths fails, and so does PS_USERSTYLE with none. At most 16
    // lengths are taken.
    if (kind > PS_ALTERNATE || (!geometric && width != 1) || (kind == PS_USERSTYLE) != (styleCount > 0) ||
        styleCount > 16 || (styleCount && !styles))
        return nullptr;
    GdiPen* pen = NewObject<GdiPen>();
    pen->style = style;
    // Clamped before the cast, so 0xFFFFFFFF becomes the largest positive width and not -1.
    pen->width = static_cast<int32_t>(std::min<DWORD>(width, 0x7FFFFFFF));
    pen->color = brush->lbColor;
    pen->extended = true;
    pen->brush = *brush;
    // A null brush turns the pen into a null pen but keeps its cap, join and type bits: 0x00010201
    // becomes 0x00010205.
    if (brush->lbStyle == BS_NULL)
        pen->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    // With a count of 0 styles may be null; the range is then empty.
    pen->userStyle.assign(styles, styles + styleCount);
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    GdiBrush* brush = NewObject<GdiBrush>();
    brush->color = color;
    return brush;
}

HBRUSH CreateHatchBrush(int32_t hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    GdiBrush* brush = NewObject<GdiBrush>();
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->color = color;
    return brush;
}

// lbHatch changes meaning with the style: a hatch number, a bitmap handle or the address of a
// packed DIB. For the DIB, the low word of lbColor carries the colour usage. Styles without a
// case, BS_DIBPATTERN among them, give null.
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return nullptr;
    switch (logBrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: {
        GdiBrush* brush = NewObject<GdiBrush>();
        brush->style = BS_NULL;
        return brush;
    }
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int32_t>(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    case BS_DIBPATTERNPT:
        return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(logBrush->lbHatch),
                                       static_cast<UINT>(logBrush->lbColor & 0xFFFF));
    default:
        return nullptr;
    }
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette || logPalette->palNumEntries == 0 || logPalette->palVersion != 0x300)
        return nullptr;
    GdiPalette* palette = NewObject<GdiPalette>();
    // palPalEntry is declared with one element, but the caller's block must hold palNumEntries of
    // them in a row.
    palette->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return palette;
}

HPALETTE SelectPalette(HDC handle, HPALETTE paletteHandle, BOOL)
{
    DeviceContext* dc = FindDC(handle);
    GdiPalette* palette = FindPalette(paletteHandle);
    if (!dc || !palette)
        return nullptr;
    // As in SelectObject, recorded after the checks and before the context changes. The last
    // parameter has no effect.
    if (dc->recorder)
        dc->recorder->selectObject(*dc, palette);
    HPALETTE previous = dc->state.palette;
    dc->selectPalette(palette);
    return previous;
}

UINT RealizePalette(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return GDI_ERROR;
    // Matters to a recording only; the 0 returned below means that no entries were remapped.
    if (dc->recorder)
        dc->recorder->realizePalette();
    return 0;
}

UINT GetPaletteEntries(HPALETTE paletteHandle, UINT start, UINT count, PALETTEENTRY* entries)
{
    GdiPalette* palette = FindPalette(paletteHandle);
    if (!palette)
        return 0;
    auto size = static_cast<UINT>(palette->entries.size());
    // A null buffer asks for the total count, whatever start and count say.
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // The check above keeps this unsigned subtraction from wrapping. Of 20 entries, start 18 and
    // count 5 copy 2.
    UINT copied = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, copied, entries);
    return copied;
}

// Compares squared RGB distances over all entries. In the default palette, RGB(130, 130, 130)
// gives index 12, the grey of 128, at distance 4 + 4 + 4 = 12. An empty palette gives 0.
UINT GetNearestPaletteIndex(HPALETTE paletteHandle, COLORREF color)
{
    GdiPalette* palette = FindPalette(paletteHandle);
    if (!palette)
        return CLR_INVALID;
    UINT best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < palette->entries.size(); ++i) {
        const PALETTEENTRY& entry = palette->entries[i];
        int64_t dr = entry.peRed - GetRValue(color);
        int64_t dg = entry.peGreen - GetGValue(color);
        int64_t db = entry.peBlue - GetBValue(color);
        int64_t distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when entries are equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}

COLORREF GetNearestColor(HDC handle, COLORREF color)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return CLR_INVALID;
    if (dc->kind == DcKind::Memory && dc->state.bitmap && dc->state.bitmap->monochrome()) {
        int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
        // The channels count equally and 384 is 3 * 128: a grey of 128 turns white, one of 127
        // sums to 381 and turns black, and so does pure green with 255.
        return sum >= 384 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    // Clears the high byte, so a PALETTERGB value comes back as its plain RGB colour.
    return color & 0x00FFFFFF;
}
