/*
 * Wraps a device context as two handles: an output handle that is drawn on, and an attribute
 * handle that answers most questions about state and text. Attach makes them the same; SetOutputDC
 * and SetAttribDC can split them, after which shared settings are applied to both. Two maps link
 * handles to wrappers, so FromHandle finds the attached object or makes a temporary one. An
 * attached context belongs to its wrapper and is deleted with it, while temporary wrappers must
 * have their handles cleared before they are destroyed.
 */
#include "platform/mfc/gdi/CDC.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Printing.h"
#include "platform/gdi/Regions.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// `permanent` points to wrappers owned elsewhere, entered by Attach and removed by Detach.
// `temporary` owns its wrappers but not their contexts.
struct ContextMaps {
    std::unordered_map<HDC, CDC*> permanent;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporary;
};

// Never destroyed: temporary wrappers must not delete their contexts at exit.
ContextMaps& contextMaps()
{
    static auto* instance = new ContextMaps;
    return *instance;
}

// A HIMETRIC unit is 0.01 mm, and an inch is 25.4 mm.
constexpr int kHimetricPerInch = 2540;

} // namespace

CDC::~CDC()
{
    // Detach runs first and takes this object out of the permanent map, so FromHandle cannot find
    // a destroyed wrapper. Only the output handle is deleted; a different attribute handle is just
    // forgotten.
    if (m_hDC)
        ::DeleteDC(Detach());
}

// An attached wrapper is preferred over a temporary one. A temporary result lives only until
// DeleteTempMap runs or the same handle is attached, so callers should not store it.
CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    ContextMaps& all = contextMaps();
    auto permanent = all.permanent.find(dc);
    if (permanent != all.permanent.end())
        return permanent->second;
    // Indexing inserts an empty slot for an unknown handle, which the test below fills; a second
    // call with the same handle returns the same wrapper.
    auto& temporary = all.temporary[dc];
    if (!temporary) {
        temporary = std::make_unique<CDC>();
        temporary->m_hDC = dc;
        temporary->m_hAttribDC = dc;
    }
    return temporary.get();
}

void CDC::DeleteTempMap()
{
    ContextMaps& all = contextMaps();
    // Both handles are cleared before the wrappers are destroyed, because ~CDC would otherwise
    // delete contexts that the map does not own.
    for (auto& entry : all.temporary) {
        entry.second->m_hDC = nullptr;
        entry.second->m_hAttribDC = nullptr;
    }
    all.temporary.clear();
}

// Takes ownership of `dc`. It fails without any change when this object already has an output
// handle or `dc` is null.
BOOL CDC::Attach(HDC dc)
{
    if (m_hDC || !dc)
        return FALSE;
    ContextMaps& all = contextMaps();
    auto temporary = all.temporary.find(dc);
    // A temporary wrapper for this handle gives way to the permanent one. Its handles are cleared
    // first to keep its destructor from deleting the context being attached; pointers FromHandle
    // gave out for it end here.
    if (temporary != all.temporary.end()) {
        temporary->second->m_hDC = nullptr;
        temporary->second->m_hAttribDC = nullptr;
        all.temporary.erase(temporary);
    }
    m_hDC = dc;
    all.permanent[dc] = this;
    SetAttribDC(dc);
    return TRUE;
}

// Gives the context back to the caller undeleted and clears both handles. Returns null when there
// was no output handle.
HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc) {
        auto found = contextMaps().permanent.find(dc);
        // The entry is removed only if it still names this object, since a later Attach of the
        // same handle to another wrapper replaces it.
        if (found != contextMaps().permanent.end() && found->second == this)
            contextMaps().permanent.erase(found);
    }
    ReleaseAttribDC();
    ReleaseOutputDC();
    return dc;
}

void CDC::SetAttribDC(HDC dc)
{
    m_hAttribDC = dc;
}

// Changes the output handle alone and leaves the maps as they are. The destructor and DeleteDC act
// on whatever handle is set here, so a borrowed one has to be released before then.
void CDC::SetOutputDC(HDC dc)
{
    m_hDC = dc;
}

// With no attribute handle, settings still reach the output handle and return its answer.
void CDC::ReleaseAttribDC()
{
    m_hAttribDC = nullptr;
}

void CDC::ReleaseOutputDC()
{
    m_hDC = nullptr;
}

// The new context is owned by this object, which must be empty beforehand because Attach refuses a
// second handle.
BOOL CDC::CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* initData)
{
    HDC dc = ::CreateDCW(driver, device, output, initData);
    return dc && Attach(dc);
}

BOOL CDC::CreateIC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* initData)
{
    HDC dc = ::CreateICW(driver, device, output, initData);
    return dc && Attach(dc);
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    // A null `dc` asks for a memory context compatible with the screen.
    HDC made = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    return made && Attach(made);
}

// Deletes the context now instead of at destruction. Detach empties the object first, so a second
// call returns FALSE and the destructor finds nothing left to delete.
BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::ResetDC(const DEVMODEW* devmode)
{
    return ::ResetDCW(m_hAttribDC, devmode) != nullptr;
}

// With one handle this returns the level GDI gave. With two, the levels may differ, say 3 on the
// output and 1 on the attribute handle, so no single level would suit both; -1 tells RestoreDC to
// go back to the latest state of each.
int CDC::SaveDC()
{
    int saved = 0;
    if (m_hAttribDC)
        saved = ::SaveDC(m_hAttribDC);
    // With two handles only the latest state can be restored.
    if (m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
        saved = -1;
    return saved;
}

BOOL CDC::RestoreDC(int savedDC)
{
    BOOL restored = TRUE;
    if (m_hDC != m_hAttribDC)
        restored = ::RestoreDC(m_hDC, savedDC);
    // The attribute handle is restored only if the output handle was, because the && stops at the
    // first failure.
    if (m_hAttribDC)
        restored = restored && ::RestoreDC(m_hAttribDC, savedDC);
    return restored;
}

int CDC::GetDeviceCaps(int index) const
{
    return ::GetDeviceCaps(m_hAttribDC, index);
}

// Selects the object on each distinct handle, so that text measured on the attribute handle uses
// the font the output handle draws with. The previous object comes from the output handle when the
// two differ and it gave one, otherwise from the attribute handle.
HGDIOBJ CDC::selectHandle(HGDIOBJ object)
{
    HGDIOBJ previous = nullptr;
    if (m_hDC != m_hAttribDC)
        previous = ::SelectObject(m_hDC, object);
    if (m_hAttribDC) {
        HGDIOBJ attribute = ::SelectObject(m_hAttribDC, object);
        if (!previous)
            previous = attribute;
    }
    return previous;
}

CPen* CDC::SelectObject(CPen* pen)
{
    // GDI returns the replaced object of the same kind as the one selected, which is what makes
    // the cast to HPEN valid; the brush and font overloads rely on the same rule.
    return CPen::FromHandle(static_cast<HPEN>(selectHandle(pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(selectHandle(brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(selectHandle(font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Only the output handle is used, because GDI lets a bitmap be selected into just one context
    // at a time.
    HGDIOBJ previous = m_hDC ? ::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr) : nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(previous));
}

int CDC::SelectObject(CRgn* region)
{
    // A region becomes the clip region, so the answer is a region kind code and not a previous
    // object.
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(selectHandle(object ? object->m_hObject : nullptr));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    return selectHandle(object);
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(selectHandle(::GetStockObject(index)));
}

// Palettes are selected on the output handle only, which is also the one RealizePalette works on.
// The selection has to come first for its colours to be realized.
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    return CPalette::FromHandle(::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(*palette) : nullptr,
                                                forceBackground));
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

// The GetCurrent functions read the output handle, unlike the colour and mode getters, which read
// the attribute handle.
CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPalette* CDC::GetCurrentPalette() const
{
    return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

namespace {

// Sets a value on the output handle and the attribute handle; the answer
// is the attribute handle's.
template <class Result, class Setter>
Result onBoth(HDC output, HDC attribute, Result failure, Setter set)
{
    // `failure` is what the caller sees when neither handle is set.
    Result result = failure;
    // Equal handles must be set only once. A second call would return the value just set instead
    // of the earlier one, and would apply an offset or a scale twice. With different handles the
    // output goes first, so that the attribute handle's answer is the one kept.
    if (output != attribute && output)
        result = set(output);
    if (attribute)
        result = set(attribute);
    return result;
}

} // namespace

COLORREF CDC::SetBkColor(COLORREF color)
{
    // CLR_INVALID stands for failure because 0 is a real colour, black.
    return onBoth(m_hDC, m_hAttribDC, CLR_INVALID, [&](HDC dc) { return ::SetBkColor(dc, color); });
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hAttribDC);
}

int CDC::SetBkMode(int mode)
{
    return onBoth(m_hDC, m_hAttribDC, 0, [&](HDC dc) { return ::SetBkMode(dc, mode); });
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return onBoth(m_hDC, m_hAttribDC, CLR_INVALID, [&](HDC dc) { return ::SetTextColor(dc, color); });
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hAttribDC);
}

int CDC::SetROP2(int mode)
{
    return onBoth(m_hDC, m_hAttribDC, 0, [&](HDC dc) { return ::SetROP2(dc, mode); });
}

int CDC::GetROP2() const
{
    return ::GetROP2(m_hAttribDC);
}

int CDC::SetPolyFillMode(int mode)
{
    return onBoth(m_hDC, m_hAttribDC, 0, [&](HDC dc) { return ::SetPolyFillMode(dc, mode); });
}

int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::SetStretchBltMode(int mode)
{
    return onBoth(m_hDC, m_hAttribDC, 0, [&](HDC dc) { return ::SetStretchBltMode(dc, mode); });
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT flags)
{
    return onBoth(m_hDC, m_hAttribDC, GDI_ERROR, [&](HDC dc) { return ::SetTextAlign(dc, flags); });
}

UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hAttribDC);
}

int CDC::SetTextCharacterExtra(int extra)
{
    // Zero is an ordinary earlier spacing, so failure has its own value, the one GDI itself uses.
    return onBoth(m_hDC, m_hAttribDC, static_cast<int>(0x80000000),
                  [&](HDC dc) { return ::SetTextCharacterExtra(dc, extra); });
}

int CDC::GetTextCharacterExtra() const
{
    return ::GetTextCharacterExtra(m_hAttribDC);
}

BOOL CDC::SetTextJustification(int breakExtra, int breakCount)
{
    // Both handles need the setting: one spreads the extra space when drawing, the other counts it
    // when measuring.
    return onBoth(m_hDC, m_hAttribDC, FALSE,
                  [&](HDC dc) { return ::SetTextJustification(dc, breakExtra, breakCount); });
}

DWORD CDC::SetMapperFlags(DWORD flags)
{
    return onBoth(m_hDC, m_hAttribDC, GDI_ERROR, [&](HDC dc) { return ::SetMapperFlags(dc, flags); });
}

// The brush origin only matters where patterns are painted, so it is set and read on the output
// handle. A failed call leaves the answer at (0, 0).
POINT CDC::SetBrushOrg(int x, int y)
{
    POINT previous{};
    ::SetBrushOrgEx(m_hDC, x, y, &previous);
    return previous;
}

POINT CDC::GetBrushOrg() const
{
    POINT origin{};
    ::GetBrushOrgEx(m_hDC, &origin);
    return origin;
}

int CDC::SetMapMode(int mode)
{
    return onBoth(m_hDC, m_hAttribDC, 0, [&](HDC dc) { return ::SetMapMode(dc, mode); });
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}

POINT CDC::SetViewportOrg(int x, int y)
{
    POINT previous{};
    // Each call writes `previous`, so with two handles the attribute handle's old origin, written
    // last, is returned. The other origin and extent setters work the same way, and return zeros
    // if no call succeeds.
    onBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC dc) { return ::SetViewportOrgEx(dc, x, y, &previous); });
    return previous;
}

POINT CDC::GetViewportOrg() const
{
    POINT origin{};
    ::GetViewportOrgEx(m_hAttribDC, &origin);
    return origin;
}

POINT CDC::OffsetViewportOrg(int width, int height)
{
    POINT previous{};
    // The offset adds to the current origin: (10, 10) moved by (5, 0) becomes (15, 10), and (10,
    // 10) is returned.
    onBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC dc) { return ::OffsetViewportOrgEx(dc, width, height, &previous); });
    return previous;
}

SIZE CDC::SetViewportExt(int x, int y)
{
    SIZE previous{};
    onBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC dc) { return ::SetViewportExtEx(dc, x, y, &previous); });
    return previous;
}

SIZE CDC::GetViewportExt() const
{
    SIZE extent{};
    ::GetViewportExtEx(m_hAttribDC, &extent);
    return extent;
}

// Each extent is multiplied by its numerator and then divided by its denominator: 100 with 3 over
// 2 becomes 150. Neither denominator may be zero.
SIZE CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE previous{};
    onBoth(m_hDC, m_hAttribDC, FALSE,
           [&](HDC dc) { return ::ScaleViewportExtEx(dc, xNum, xDenom, yNum, yDenom, &previous); });
    return previous;
}

POINT CDC::SetWindowOrg(int x, int y)
{
    POINT previous{};
    onBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC dc) { return ::SetWindowOrgEx(dc, x, y, &previous); });
    return previous;
}

POINT CDC::GetWindowOrg() const
{
    POINT origin{};
    ::GetWindowOrgEx(m_hAttribDC, &origin);
    return origin;
}

POINT CDC::OffsetWindowOrg(int width, int height)
{
    POINT previous{};
    onBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC dc) { return ::OffsetWindowOrgEx(dc, width, height, &previous); });
    return previous;
}

// Window extents are in logical units and viewport extents in device units; their ratio is the
// scale. GDI ignores new extents in the fixed mapping modes, so MM_ISOTROPIC or MM_ANISOTROPIC has
// to be set first.
SIZE CDC::SetWindowExt(int x, int y)
{
    SIZE previous{};
    onBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC dc) { return ::SetWindowExtEx(dc, x, y, &previous); });
    return previous;
}

SIZE CDC::GetWindowExt() const
{
    SIZE extent{};
    ::GetWindowExtEx(m_hAttribDC, &extent);
    return extent;
}

SIZE CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE previous{};
    onBoth(m_hDC, m_hAttribDC, FALSE,
           [&](HDC dc) { return ::ScaleWindowExtEx(dc, xNum, xDenom, yNum, yDenom, &previous); });
    return previous;
}

void CDC::DPtoLP(POINT* points, int count) const
{
    ::DPtoLP(m_hAttribDC, points, count);
}

// A RECT is laid out as two points, (left, top) and (right, bottom), which are converted one by
// one. Where the mapping flips an axis, top can come out greater than bottom.
void CDC::DPtoLP(RECT* rect) const
{
    ::DPtoLP(m_hAttribDC, reinterpret_cast<POINT*>(rect), 2);
}

void CDC::DPtoLP(SIZE* size) const
{
    // Sizes scale by the extents' magnitudes: they keep their sign.
    SIZE window = GetWindowExt(), viewport = GetViewportExt();
    // With a window extent of 1000 over a viewport extent of 200, 50 device units give 50 * 1000 /
    // 200 = 250 logical units. Origins play no part, since a size has no position.
    size->cx = ::MulDiv(size->cx, std::abs(window.cx), std::abs(viewport.cx));
    size->cy = ::MulDiv(size->cy, std::abs(window.cy), std::abs(viewport.cy));
}

void CDC::LPtoDP(POINT* points, int count) const
{
    ::LPtoDP(m_hAttribDC, points, count);
}

void CDC::LPtoDP(RECT* rect) const
{
    ::LPtoDP(m_hAttribDC, reinterpret_cast<POINT*>(rect), 2);
}

// The inverse of DPtoLP for sizes: under the same extents, 250 logical units give 250 * 200 / 1000
// = 50.
void CDC::LPtoDP(SIZE* size) const
{
    SIZE window = GetWindowExt(), viewport = GetViewportExt();
    size->cx = ::MulDiv(size->cx, std::abs(viewport.cx), std::abs(window.cx));
    size->cy = ::MulDiv(size->cy, std::abs(viewport.cy), std::abs(window.cy));
}

// Converts device units to hundredths of a millimetre, by the mapping in the fixed metric and inch
// modes and by the device's pixels per inch in the others.
void CDC::DPtoHIMETRIC(SIZE* size) const
{
    int mode = GetMapMode();
    // MM_TEXT and the two modes with free extents are left out: switching the mode would replace
    // the extents the application had set.
    if (mode != MM_TEXT && mode < MM_ISOTROPIC) {
        // Fixed modes measure physical inches: let the context convert.
        const_cast<CDC*>(this)->SetMapMode(MM_HIMETRIC);
        DPtoLP(size);
        // The caller's mode is put back before returning. The object is const to callers, but the
        // context does change for the length of the conversion.
        const_cast<CDC*>(this)->SetMapMode(mode);
        return;
    }
    int perInchX = GetDeviceCaps(LOGPIXELSX), perInchY = GetDeviceCaps(LOGPIXELSY);
    // At 96 pixels per inch, 48 pixels give 48 * 2540 / 96 = 1270, half an inch.
    size->cx = ::MulDiv(size->cx, kHimetricPerInch, perInchX);
    size->cy = ::MulDiv(size->cy, kHimetricPerInch, perInchY);
}

// Picks the method by mapping mode as DPtoHIMETRIC does, in the other direction.
void CDC::HIMETRICtoDP(SIZE* size) const
{
    int mode = GetMapMode();
    if (mode != MM_TEXT && mode < MM_ISOTROPIC) {
        const_cast<CDC*>(this)->SetMapMode(MM_HIMETRIC);
        LPtoDP(size);
        const_cast<CDC*>(this)->SetMapMode(mode);
        return;
    }
    int perInchX = GetDeviceCaps(LOGPIXELSX), perInchY = GetDeviceCaps(LOGPIXELSY);
    // 1270 units at 96 pixels per inch give 1270 * 96 / 2540 = 48 pixels.
    size->cx = ::MulDiv(size->cx, perInchX, kHimetricPerInch);
    size->cy = ::MulDiv(size->cy, perInchY, kHimetricPerInch);
}

void CDC::LPtoHIMETRIC(SIZE* size) const
{
    // Goes through whole device units, so the result is rounded twice and is no finer than a
    // device pixel.
    LPtoDP(size);
    DPtoHIMETRIC(size);
}

void CDC::HIMETRICtoLP(SIZE* size) const
{
    HIMETRICtoDP(size);
    DPtoLP(size);
}

int CDC::GetClipBox(RECT* rect) const
{
    return ::GetClipBox(m_hDC, rect);
}

// A null region removes the clipping. The clip is set on both handles to keep them in step, and
// ERROR is returned if neither is set.
int CDC::SelectClipRgn(CRgn* region)
{
    HRGN handle = region ? static_cast<HRGN>(*region) : nullptr;
    return onBoth(m_hDC, m_hAttribDC, ERROR, [&](HDC dc) { return ::SelectClipRgn(dc, handle); });
}

// `mode` says how the region combines with the current clip; GDI accepts a null region only with
// RGN_COPY.
int CDC::SelectClipRgn(CRgn* region, int mode)
{
    HRGN handle = region ? static_cast<HRGN>(*region) : nullptr;
    return onBoth(m_hDC, m_hAttribDC, ERROR, [&](HDC dc) { return ::ExtSelectClipRgn(dc, handle, mode); });
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return onBoth(m_hDC, m_hAttribDC, ERROR, [&](HDC dc) { return ::ExcludeClipRect(dc, left, top, right, bottom); });
}

int CDC::ExcludeClipRect(const RECT* rect)
{
    return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return onBoth(m_hDC, m_hAttribDC, ERROR,
                  [&](HDC dc) { return ::IntersectClipRect(dc, left, top, right, bottom); });
}

int CDC::IntersectClipRect(const RECT* rect)
{
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::OffsetClipRgn(int x, int y)
{
    // Clip offsets accumulate, so this depends on onBoth calling once per distinct handle.
    return onBoth(m_hDC, m_hAttribDC, ERROR, [&](HDC dc) { return ::OffsetClipRgn(dc, x, y); });
}

int CDC::OffsetClipRgn(SIZE size)
{
    return OffsetClipRgn(size.cx, size.cy);
}

// Visibility is asked of the output handle, where the drawing would be clipped.
BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    return ::RectVisible(m_hDC, rect);
}

POINT CDC::GetCurrentPosition() const
{
    POINT position{};
    ::GetCurrentPositionEx(m_hAttribDC, &position);
    return position;
}

// Moves the position on both handles; with two, the attribute handle's old position is returned,
// matching GetCurrentPosition.
POINT CDC::MoveTo(int x, int y)
{
    POINT previous{};
    if (m_hDC != m_hAttribDC)
        ::MoveToEx(m_hDC, x, y, &previous);
    if (m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, &previous);
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    // The output handle's position advances by drawing; a separate attribute handle draws nothing
    // and is moved to the end point by hand. With a single handle this must be skipped, or the
    // line would start at its own end and have no length.
    if (m_hAttribDC && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ::Arc(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL CDC::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ::Chord(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL CDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ::Pie(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    return ::Polyline(m_hDC, points, count);
}

BOOL CDC::PolyBezier(const POINT* points, int count)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. A valid count is
    // one start point plus three for each curve: 4, 7, 10.
    return count > 0 && ::PolyBezier(m_hDC, points, static_cast<DWORD>(count));
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    return ::Polygon(m_hDC, points, count);
}

// `counts` has `polygons` entries, and `points` holds their sum: counts of 3 and 4 use seven
// points.
BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int polygons)
{
    return ::PolyPolygon(m_hDC, points, counts, polygons);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return ::Rectangle(m_hDC, left, top, right, bottom);
}

BOOL CDC::Rectangle(const RECT* rect)
{
    return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    return ::Ellipse(m_hDC, left, top, right, bottom);
}

BOOL CDC::Ellipse(const RECT* rect)
{
    return ::Ellipse(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
}

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    // A null brush draws nothing and is not reported.
    if (brush)
        ::FillRect(m_hDC, rect, *brush);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    if (brush)
        ::FrameRect(m_hDC, rect, *brush);
}

void CDC::InvertRect(const RECT* rect)
{
    ::InvertRect(m_hDC, rect);
}

void CDC::DrawFocusRect(const RECT* rect)
{
    ::DrawFocusRect(m_hDC, rect);
}

// Fills by drawing an empty string with an opaque background, so no brush is needed. The output
// handle keeps `color` as its background colour afterwards.
void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// Draws a one-unit frame inside the rectangle. The top and left edges stop one unit short, leaving
// the top right and bottom left corners to the bottomRight colour.
void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    // The negative width gives a rectangle with its sides swapped: for x 0 and width 10 it runs
    // from 10 back to 9, which is column 9, the last one inside. The bottom edge does the same
    // with its height, so the fill has to accept swapped sides.
    FillSolidRect(x + width, y, -1, height, bottomRight);
    FillSolidRect(x, y + height, width, -1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    // A null region or brush gives FALSE before either is dereferenced.
    return region && brush && ::FillRgn(m_hDC, *region, *brush);
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    return region && brush && ::FrameRgn(m_hDC, *region, *brush, width, height);
}

BOOL CDC::InvertRgn(CRgn* region)
{
    return region && ::InvertRgn(m_hDC, *region);
}

BOOL CDC::PaintRgn(CRgn* region)
{
    // Takes no brush argument: the region is painted with the brush selected on the output handle.
    return region && ::PaintRgn(m_hDC, *region);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    // A null source suits raster operations that use no source pixels. Pixels are read from the
    // source's output handle, not its attribute handle.
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                     int sourceHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource, sourceWidth,
                        sourceHeight, rop);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    return ::SetPixel(m_hDC, x, y, color);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color)
{
    return ::SetPixelV(m_hDC, x, y, color);
}

BOOL CDC::PlayMetaFile(HENHMETAFILE metafile, const RECT* bounds)
{
    return ::PlayEnhMetaFile(m_hDC, metafile, bounds);
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count)
{
    return ::TextOutW(m_hDC, x, y, text, count);
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    // The length is passed along, so the text does not end at an embedded null character.
    return TextOut(x, y, text.GetString(), text.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, const INT* dx)
{
    // When `dx` is given it needs one advance for each character of `text`; null leaves the font's
    // own spacing.
    return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}

// Measures with the attribute handle's font and mapping, whereas GetOutputTextExtent uses the
// output handle's. The two can differ once the handles are split. A failed call returns a zero
// size.
SIZE CDC::GetTextExtent(LPCWSTR text, int count) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hAttribDC, text, count, &size);
    return size;
}

SIZE CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text.GetString(), text.GetLength());
}

SIZE CDC::GetOutputTextExtent(LPCWSTR text, int count) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text, count, &size);
    return size;
}

SIZE CDC::GetOutputTextExtent(const CString& text) const
{
    return GetOutputTextExtent(text.GetString(), text.GetLength());
}

BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const
{
    return ::GetTextMetricsW(m_hAttribDC, metrics);
}

BOOL CDC::GetOutputTextMetrics(TEXTMETRICW* metrics) const
{
    return ::GetTextMetricsW(m_hDC, metrics);
}

int CDC::GetTextFace(int count, LPWSTR faceName) const
{
    return ::GetTextFaceW(m_hAttribDC, count, faceName);
}

int CDC::GetTextFace(CString& faceName) const
{
    // Asked without a buffer, GDI returns the room needed, including the terminator: 6 for
    // "Arial".
    int length = ::GetTextFaceW(m_hAttribDC, 0, nullptr);
    if (length <= 0) {
        faceName = u"";
        return 0;
    }
    int copied = ::GetTextFaceW(m_hAttribDC, length, faceName.GetBuffer(length));
    // Sets the string's length from the terminator, so "Arial" ends up with 5 characters and not
    // the 6 reserved.
    faceName.ReleaseBuffer();
    return copied;
}

// The range includes both ends, so `widths` needs last - first + 1 entries: 26 for A to Z.
// GetCharABCWidths counts the same way.
BOOL CDC::GetCharWidth(UINT first, UINT last, INT* widths) const
{
    return ::GetCharWidth32W(m_hAttribDC, first, last, widths);
}

BOOL CDC::GetCharABCWidths(UINT first, UINT last, ABC* widths) const
{
    return ::GetCharABCWidthsW(m_hAttribDC, first, last, widths);
}

// A null `pairs` asks for the number of pairs, which lets a caller size its array before a second
// call.
DWORD CDC::GetKerningPairs(DWORD count, KERNINGPAIR* pairs) const
{
    return ::GetKerningPairsW(m_hAttribDC, count, pairs);
}

// The metrics end in strings of varying length, so callers ask for the size with null `metrics`
// first and then pass a buffer that large.
UINT CDC::GetOutlineTextMetrics(UINT size, OUTLINETEXTMETRICW* metrics) const
{
    return ::GetOutlineTextMetricsW(m_hAttribDC, size, metrics);
}

int CDC::StartDoc(const DOCINFOW* info)
{
    int job = ::StartDocW(m_hDC, info);
    // Only a positive job number means that the document started, so a failed start leaves the
    // printing flag as it was.
    if (job > 0)
        m_bPrinting = TRUE;
    return job;
}

int CDC::StartDoc(LPCWSTR documentName)
{
    // The null output name sends the job to the context's own device rather than to a file.
    DOCINFOW info{sizeof(DOCINFOW), documentName, nullptr, nullptr, 0};
    return StartDoc(&info);
}

// Pages are printed as StartPage and EndPage pairs between StartDoc and EndDoc.
int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    // Cleared before the call, so the flag is off even when ending the job fails; AbortDoc does
    // the same.
    m_bPrinting = FALSE;
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    m_bPrinting = FALSE;
    return ::AbortDoc(m_hDC);
}

int CDC::Escape(int escape, int count, LPCSTR input, void* output)
{
    return ::Escape(m_hDC, escape, count, input, output);
}
