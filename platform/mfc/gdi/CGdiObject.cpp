/*
 * Wraps drawing handles in typed objects and keeps track of which wrapper stands for which handle.
 * The creating methods make a handle through the drawing layer and pass it to take, which attaches
 * it to the object and enters it in the permanent map. Lookups by handle consult that map first
 * and otherwise make a temporary wrapper, which lasts until it is replaced, an owner attaches the
 * handle, or DeleteTempMap runs. Since the destructor deletes whatever handle is still held, a
 * temporary wrapper must have its handle cleared before it is destroyed. The remaining methods
 * pass the held handle on to the drawing layer.
 */
#include "platform/mfc/gdi/CGdiObject.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Regions.h"
#include "platform/mfc/gdi/CDC.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

// The run-time classes defined here are what FromHandle compares to decide whether a temporary
// wrapper still fits its handle.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CPalette, CGdiObject)

namespace {

// Wrappers by handle: the ones attached by their owners, and temporary ones
// made for handles nobody wrapped.
struct HandleMaps {
    // Plain pointers: the map does not own these wrappers, so each must take its entry out before
    // it dies, which the destructor does through Detach.
    std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
    // Owns the wrappers but not their handles. A handle is never in both maps: Attach drops the
    // temporary entry, and temporaries are made only when no permanent one exists.
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> temporary;
};

// Never destroyed: temporary wrappers must not delete their handles at exit.
HandleMaps& objectMaps()
{
    static auto* instance = new HandleMaps;
    return *instance;
}

// Makes an empty wrapper of the class that suits the handle's kind; the caller fills in the
// handle. Both pen kinds share CPen, and a handle whose kind is unknown or no longer reported gets
// the plain base class.
std::unique_ptr<CGdiObject> wrapperFor(HGDIOBJ object)
{
    switch (::GetObjectType(object)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return std::make_unique<CPen>();
    case OBJ_BRUSH:
        return std::make_unique<CBrush>();
    case OBJ_FONT:
        return std::make_unique<CFont>();
    case OBJ_BITMAP:
        return std::make_unique<CBitmap>();
    case OBJ_REGION:
        return std::make_unique<CRgn>();
    case OBJ_PAL:
        return std::make_unique<CPalette>();
    default:
        return std::make_unique<CGdiObject>();
    }
}

// Takes a newly made handle into the wrapper.
BOOL take(CGdiObject& wrapper, HGDIOBJ object)
{
    // A failed creation arrives as null and gives FALSE, leaving the wrapper as it was.
    return object ? wrapper.Attach(object) : FALSE;
}

// The wrapper of a handle its caller knows the kind of. A context can still
// hold an object its owner deleted (a restored state keeps what it held),
// and such a handle no longer says its kind, so the caller's kind is used.
template <typename Wrapper> Wrapper* typedFromHandle(HGDIOBJ object)
{
    CGdiObject* found = CGdiObject::FromHandle(object);
    if (!found)
        return nullptr;
    // A live handle of the expected kind ends here, whether its wrapper is permanent or temporary.
    if (auto* typed = dynamic_cast<Wrapper*>(found))
        return typed;
    HandleMaps& all = objectMaps();
    // The owner's wrapper has another class and cannot be replaced, so the caller gets null
    // instead of a wrongly typed pointer.
    if (all.permanent.count(object))
        return nullptr;
    auto wrapper = std::make_unique<Wrapper>();
    wrapper->m_hObject = object;
    Wrapper* made = wrapper.get();
    // FromHandle has just left a plain wrapper in this slot. Its handle is cleared before the new
    // wrapper takes its place, or its destructor would delete the object; pointers to the old
    // wrapper end here.
    std::unique_ptr<CGdiObject>& temporary = all.temporary[object];
    if (temporary)
        temporary->m_hObject = nullptr;
    temporary = std::move(wrapper);
    return made;
}

} // namespace

// Detach, called inside DeleteObject, also removes the map entry, so no later lookup can return
// this dead wrapper.
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    HandleMaps& all = objectMaps();
    auto permanent = all.permanent.find(object);
    if (permanent != all.permanent.end())
        return permanent->second;
    // A handle value may come back for an object of another kind.
    auto& temporary = all.temporary[object];
    // Made on each lookup just to learn the class that fits now. If the existing wrapper already
    // has that class, this one is dropped, harmlessly because it holds no handle yet.
    std::unique_ptr<CGdiObject> fitting = wrapperFor(object);
    if (!temporary || temporary->GetRuntimeClass() != fitting->GetRuntimeClass()) {
        if (temporary)
            temporary->m_hObject = nullptr;
        temporary = std::move(fitting);
        // Set directly and not through Attach, which would find this very entry in the temporary
        // map, erase it, and register the wrapper as an owner.
        temporary->m_hObject = object;
    }
    return temporary.get();
}

// Pointers that FromHandle returned for handles without an owner are invalid after this call, so
// they must not be kept across it.
void CGdiObject::DeleteTempMap()
{
    HandleMaps& all = objectMaps();
    // Without this pass, clearing the map would run destructors that delete handles belonging to
    // others.
    for (auto& entry : all.temporary)
        entry.second->m_hObject = nullptr;
    all.temporary.clear();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    // A wrapper never swaps one handle for another: the old one has to be detached or deleted
    // first.
    if (m_hObject || !object)
        return FALSE;
    m_hObject = object;
    HandleMaps& all = objectMaps();
    // A temporary wrapper of the handle gives way to its owner.
    auto temporary = all.temporary.find(object);
    if (temporary != all.temporary.end()) {
        temporary->second->m_hObject = nullptr;
        all.temporary.erase(temporary);
    }
    all.permanent[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    if (object) {
        auto found = objectMaps().permanent.find(object);
        // Only this wrapper's own entry goes. If two wrappers hold the same stock handle, the map
        // points to the one attached last, and detaching the first must leave that entry alone. A
        // temporary wrapper has no entry here at all.
        if (found != objectMaps().permanent.end() && found->second == this)
            objectMaps().permanent.erase(found);
    }
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs before the deletion, so the map has forgotten the handle by the time its value
    // can be reused for a new object.
    return ::DeleteObject(Detach());
}

// The result is the number of bytes written, zero on failure; the typed getters below pass the
// size of their structure.
int CGdiObject::GetObject(int count, void* buffer) const
{
    return ::GetObjectW(m_hObject, count, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    return take(*this, ::GetStockObject(index));
}

BOOL CGdiObject::UnrealizeObject()
{
    return m_hObject != nullptr;
}

// The result of the creation is dropped, so a failure shows only as a null handle. The CBrush
// constructors work the same way.
CPen::CPen(int style, int width, COLORREF color)
{
    CreatePen(style, width, color);
}

CPen* CPen::FromHandle(HPEN pen)
{
    return typedFromHandle<CPen>(pen);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return take(*this, ::CreatePen(style, width, color));
}

// Makes an extended pen, which reports itself as OBJ_EXTPEN and is described by GetExtLogPen, not
// GetLogPen.
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    return take(*this, ::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                      static_cast<DWORD>(styleCount), styles));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen)
{
    return take(*this, ::CreatePenIndirect(pen));
}

int CPen::GetLogPen(LOGPEN* pen) const
{
    return GetObject(sizeof(LOGPEN), pen);
}

int CPen::GetExtLogPen(EXTLOGPEN* pen) const
{
    return GetObject(sizeof(EXTLOGPEN), pen);
}

CBrush::CBrush(COLORREF color)
{
    CreateSolidBrush(color);
}

CBrush::CBrush(int hatch, COLORREF color)
{
    CreateHatchBrush(hatch, color);
}

CBrush::CBrush(CBitmap* bitmap)
{
    CreatePatternBrush(bitmap);
}

CBrush* CBrush::FromHandle(HBRUSH brush)
{
    return typedFromHandle<CBrush>(brush);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return take(*this, ::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    return take(*this, ::CreateHatchBrush(hatch, color));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush)
{
    return take(*this, ::CreateBrushIndirect(brush));
}

// A null bitmap gives FALSE, so the constructor taking a bitmap then leaves an empty brush.
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? take(*this, ::CreatePatternBrush(*bitmap)) : FALSE;
}

BOOL CBrush::CreateDIBPatternBrush(const void* packedDib, UINT usage)
{
    return take(*this, ::CreateDIBPatternBrushPt(packedDib, usage));
}

int CBrush::GetLogBrush(LOGBRUSH* brush) const
{
    return GetObject(sizeof(LOGBRUSH), brush);
}

CFont* CFont::FromHandle(HFONT font)
{
    return typedFromHandle<CFont>(font);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* logFont)
{
    return take(*this, ::CreateFontIndirectW(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName)
{
    return take(*this, ::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                     charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc)
{
    LOGFONTW logFont{};
    // The zeroed structure would otherwise ask for the ANSI character set, whose value is 0.
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = pointSize;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed array supplies the terminator. A null
    // name leaves the face empty.
    for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i)
        logFont.lfFaceName[i] = faceName[i];
    return CreatePointFontIndirect(&logFont, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* logFont, CDC* dc)
{
    if (!logFont)
        return FALSE;
    // The attribute handle is the one that measuring asks. A display context obtained here is
    // released below, while the caller's is left alone.
    HDC context = dc ? dc->m_hAttribDC : ::GetDC(nullptr);
    if (!context)
        return FALSE;
    // Tenths of a point to device pixels, then to logical units, as the
    // height of characters.
    LOGFONTW converted = *logFont;
    // 720 is 72 points per inch times ten. At 96 pixels per inch, a height of 120 (12 points)
    // gives 96 * 120 / 720 = 16 pixels.
    POINT height{0, ::MulDiv(::GetDeviceCaps(context, LOGPIXELSY), logFont->lfHeight, 720)};
    // Converting the origin as well cancels any shift of the coordinate origin. With the window
    // origin at y = 100 and one unit per pixel, the two points become 116 and 100, and the
    // difference is still 16.
    POINT origin{0, 0};
    ::DPtoLP(context, &height, 1);
    ::DPtoLP(context, &origin, 1);
    // The absolute value covers mapping modes whose y axis points up; the minus sign makes the
    // font mapper match character height, not cell height.
    converted.lfHeight = -std::abs(height.y - origin.y);
    if (!dc)
        ::ReleaseDC(nullptr, context);
    return CreateFontIndirect(&converted);
}

int CFont::GetLogFont(LOGFONTW* logFont) const
{
    return GetObject(sizeof(LOGFONTW), logFont);
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap)
{
    return typedFromHandle<CBitmap>(bitmap);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return take(*this, ::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(BITMAP* bitmap)
{
    return take(*this, ::CreateBitmapIndirect(bitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // The format follows the output handle, unlike the font sizes above, which use the attribute
    // handle.
    return dc ? take(*this, ::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* dc, int width, int height)
{
    return CreateCompatibleBitmap(dc, width, height);
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    return GetObject(sizeof(BITMAP), bitmap);
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits)
{
    return static_cast<DWORD>(::SetBitmapBits(*this, count, bits));
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const
{
    return static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(count), bits));
}

// Returns the dimension assigned to the bitmap, not its size in pixels, which GetBitmap reports.
// It stays 0 by 0 if the call fails.
SIZE CBitmap::GetBitmapDimension() const
{
    SIZE dimension{};
    ::GetBitmapDimensionEx(*this, &dimension);
    return dimension;
}

CRgn* CRgn::FromHandle(HRGN region)
{
    return typedFromHandle<CRgn>(region);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return take(*this, ::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect)
{
    return take(*this, ::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return take(*this, ::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT* rect)
{
    return take(*this, ::CreateEllipticRgnIndirect(rect));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return take(*this, ::CreatePolygonRgn(points, count, fillMode));
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    return take(*this, ::CreatePolyPolygonRgn(points, counts, polygons, fillMode));
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return take(*this, ::CreateRoundRectRgn(left, top, right, bottom, width, height));
}

// Changes the held region in place and keeps its handle, so a region must have been created first.
void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(*this, left, top, right, bottom);
}

void CRgn::SetRectRgn(const RECT* rect)
{
    if (rect)
        ::SetRectRgn(*this, rect->left, rect->top, rect->right, rect->bottom);
}

// The result goes into the region this object already holds; none is created here. A null second
// operand suits RGN_COPY, which reads only the first.
int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode)
{
    return ::CombineRgn(*this, first ? static_cast<HRGN>(*first) : nullptr,
                        second ? static_cast<HRGN>(*second) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source)
{
    // As with CombineRgn, this object must already hold a region to receive the copy.
    return source ? ::CombineRgn(*this, *source, nullptr, RGN_COPY) : ERROR;
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    return other ? ::EqualRgn(*this, *other) : FALSE;
}

int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn(*this, x, y);
}

int CRgn::OffsetRgn(POINT point)
{
    return ::OffsetRgn(*this, point.x, point.y);
}

int CRgn::GetRgnBox(RECT* rect) const
{
    return ::GetRgnBox(*this, rect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return ::PtInRegion(*this, point.x, point.y);
}

BOOL CRgn::RectInRegion(const RECT* rect) const
{
    return ::RectInRegion(*this, rect);
}

// The count is in bytes. Calling with null data returns the size the buffer needs.
int CRgn::GetRegionData(RGNDATA* data, int count) const
{
    return static_cast<int>(::GetRegionData(*this, static_cast<DWORD>(count), data));
}

CPalette* CPalette::FromHandle(HPALETTE palette)
{
    return typedFromHandle<CPalette>(palette);
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette)
{
    return take(*this, ::CreatePalette(palette));
}

int CPalette::GetEntryCount()
{
    // For a palette the drawing layer writes a 16-bit entry count, hence the WORD.
    WORD count = 0;
    return GetObject(sizeof count, &count) ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    return ::GetPaletteEntries(*this, start, count, entries);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const
{
    return ::GetNearestPaletteIndex(*this, color);
}
