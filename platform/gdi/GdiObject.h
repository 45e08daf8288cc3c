#pragma once
// The layer's drawing objects behind the handles, and the table of live
// handles that every call checks a handle against.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/RegionRects.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gdi {

class DeviceContext;

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind() const { return m_kind; }
    virtual HGDIOBJ handle() = 0;

    bool stock = false;
    // Selections into contexts, saved states included; a deleted object is
    // freed when the last one ends.
    int32_t uses = 0;
    bool deleted = false;

private:
    ObjectKind m_kind;
};

struct GdiPen final : HPEN__, GdiObject {
    GdiPen() : GdiObject(ObjectKind::Pen) {}
    HGDIOBJ handle() override { return this; }
    UINT style = PS_SOLID; // style, end cap, join and type bits
    int32_t width = 0;     // logical units; 0 is one pixel
    COLORREF color = 0;
    bool extended = false; // made by ExtCreatePen
    LOGBRUSH brush{};
    std::vector<DWORD> userStyle;
    bool dcPen = false; // draws in the context's DC pen colour
};

struct GdiBrush final : HBRUSH__, GdiObject {
    GdiBrush() : GdiObject(ObjectKind::Brush) {}
    HGDIOBJ handle() override { return this; }
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int32_t hatch = 0;
    // Pattern brushes: pixels as 0x00RRGGBB, top row first; a monochrome
    // pattern holds 0 and 1 and draws in the text and background colours.
    int32_t patternWidth = 0;
    int32_t patternHeight = 0;
    std::vector<uint32_t> pattern;
    bool monochromePattern = false;
    HBITMAP patternBitmap = nullptr;  // reported by GetObjectW
    std::vector<uint8_t> packedDib;   // the DIB of a DIB pattern brush
    bool dcBrush = false;             // draws in the context's DC brush colour
};

struct GdiFont final : HFONT__, GdiObject {
    GdiFont() : GdiObject(ObjectKind::Font) {}
    HGDIOBJ handle() override { return this; }
    LOGFONTW logFont{};
};

struct GdiBitmap final : HBITMAP__, GdiObject {
    GdiBitmap() : GdiObject(ObjectKind::Bitmap) {}
    ~GdiBitmap() override;
    HGDIOBJ handle() override { return this; }

    // A device bitmap (1 or 32 bits) or a DIB section of any depth; null on
    // failure, when cairo is missing included.
    static GdiBitmap* createDevice(int32_t width, int32_t height, int32_t bitsPixel);
    static GdiBitmap* createSection(const BITMAPINFO* info, UINT usage, const PALETTEENTRY* palette,
                                    uint32_t paletteSize);

    // The surface is the truth while drawing; a section whose memory is not
    // the surface's is copied in before and out after every drawing call.
    void beginAccess();
    void endAccess(bool changed);
    uint32_t rowBytes() const;
    // Drawn and read as black and white: a device bitmap of one bit, or a
    // one-bit section whose two colours are black and white.
    bool monochrome() const;

    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPixel = 32;
    bool section = false;
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    DWORD masks[3]{};
    uint8_t* bits = nullptr;
    size_t bitsSize = 0;
    bool wrapsBits = false;
    cairo_surface_t* surface = nullptr; // RGB24
    DeviceContext* selectedInto = nullptr;
    SIZE dimension{};
};

struct GdiRegion final : HRGN__, GdiObject {
    GdiRegion() : GdiObject(ObjectKind::Region) {}
    HGDIOBJ handle() override { return this; }
    RegionRects shape;
};

struct GdiPalette final : HPALETTE__, GdiObject {
    GdiPalette() : GdiObject(ObjectKind::Palette) {}
    HGDIOBJ handle() override { return this; }
    std::vector<PALETTEENTRY> entries;
};

// Enters a new object into the handle table, which owns it from now on.
GdiObject* RegisterObject(std::unique_ptr<GdiObject> object);
template <class T>
T* NewObject()
{
    return static_cast<T*>(RegisterObject(std::make_unique<T>()));
}

// The live, not deleted object of the handle; null for anything else.
GdiObject* FindObject(HGDIOBJ handle);
template <class T>
T* FindObjectOf(HGDIOBJ handle, ObjectKind kind)
{
    GdiObject* object = FindObject(handle);
    return object && object->kind() == kind ? static_cast<T*>(object) : nullptr;
}
inline GdiPen* FindPen(HGDIOBJ handle) { return FindObjectOf<GdiPen>(handle, ObjectKind::Pen); }
inline GdiBrush* FindBrush(HGDIOBJ handle) { return FindObjectOf<GdiBrush>(handle, ObjectKind::Brush); }
inline GdiFont* FindFont(HGDIOBJ handle) { return FindObjectOf<GdiFont>(handle, ObjectKind::Font); }
inline GdiBitmap* FindBitmap(HGDIOBJ handle) { return FindObjectOf<GdiBitmap>(handle, ObjectKind::Bitmap); }
inline GdiRegion* FindRegion(HGDIOBJ handle) { return FindObjectOf<GdiRegion>(handle, ObjectKind::Region); }
inline GdiPalette* FindPalette(HGDIOBJ handle) { return FindObjectOf<GdiPalette>(handle, ObjectKind::Palette); }

// Counted uses by contexts.
void UseObject(GdiObject* object);
void ReleaseObject(GdiObject* object);

// The stock object of an index (never null for a valid index).
GdiObject* StockObject(int index);
// The 1x1 monochrome bitmap of fresh memory contexts.
GdiBitmap* StockBitmap();

// Hooks for recording contexts, told when an object goes away.
using ObjectDeletedHook = void (*)(GdiObject* object);
void AddObjectDeletedHook(ObjectDeletedHook hook);

// A region of device pixels from a handle, for layers that pass regions.
const RegionRects* RegionShape(HRGN region);
HRGN NewRegion(RegionRects shape);

} // namespace gdi
