/*
 * Implements region handles and the clip of device contexts on top of RegionRects. Creation
 * functions build a shape and wrap it with NewRegion; the others look their handles up first and
 * fail when one is unknown. Drawing functions on a context with a recorder write a record and
 * stop, while clip functions write the record and still update the clip in dc->state, so later
 * queries on that context see it. Painting takes regions in logical units and converts them when
 * drawing, whereas clip regions are in device units and only rectangles, points and offsets are
 * converted.
 */
#include "platform/gdi/Regions.h"

#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/EnhMetaFile.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace gdi;

namespace {

// Accepts spans in any order, including empty ones, because fromSpans sorts, merges and drops
// them.
HRGN regionOfSpans(std::vector<RegionRects::Span> spans)
{
    return NewRegion(RegionRects::fromSpans(std::move(spans)));
}

// The pixels whose centres lie inside polygons, with the fill rule.
HRGN polygonRegion(const POINT* points, const INT* counts, int32_t polygons, int32_t fillMode)
{
    // One non-horizontal side of a polygon; direction is 1 when it runs towards larger y and -1
    // otherwise, which is what the WINDING rule adds up.
    struct Edge {
        double x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    // Start values that leave the row loop below without a single pass when there are no points.
    LONG top = INT32_MAX, bottom = INT32_MIN;
    const POINT* at = points;
    for (int32_t p = 0; p < polygons; ++p) {
        INT count = counts[p];
        for (INT i = 0; i < count; ++i) {
            // The modulo joins the last point to the first, so each polygon is closed even if the
            // caller did not repeat the starting point.
            POINT a = at[i], b = at[(i + 1) % count];
            top = std::min(top, a.y);
            bottom = std::max(bottom, a.y);
            // Horizontal sides never cross a row's centre line, and the crossing formula below
            // would divide by zero for them.
            if (a.y == b.y)
                continue;
            edges.push_back({static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
                             static_cast<double>(b.y), a.y < b.y ? 1 : -1});
        }
        at += count;
    }
    std::vector<RegionRects::Span> spans;
    for (LONG y = top; y < bottom; ++y) {
        // Rows are sampled through pixel centres. Vertices have whole coordinates, so a sample
        // line never hits one and no corner is counted twice.
        double sampleY = y + 0.5;
        std::vector<std::pair<double, int>> crossings;
        for (const Edge& edge : edges) {
            double lo = std::min(edge.y0, edge.y1), hi = std::max(edge.y0, edge.y1);
            if (sampleY < lo || sampleY >= hi)
                continue;
            double x = edge.x0 + (sampleY - edge.y0) * (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
            crossings.emplace_back(x, edge.direction);
        }
        // Crossings of all polygons are sorted together, so shapes that overlap act on each other
        // through the fill rule: under ALTERNATE a shape inside another cuts a hole.
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // After this step winding describes the stretch between crossing i and the next one.
            // WINDING sums directions and fills where the sum is not zero; ALTERNATE counts
            // crossings and fills after an odd number.
            winding += fillMode == WINDING ? crossings[i].second : 1;
            bool inside = fillMode == WINDING ? winding != 0 : (winding % 2) == 1;
            if (!inside)
                continue;
            // Picks the first pixel whose centre is at or right of the crossing; the same rounding
            // for the end makes it exclusive. Sides at x = 0 and x = 4 give ceil(-0.5) = 0 and
            // ceil(3.5) = 4, thus pixels 0 to 3. If no centre lies between the crossings, both
            // values are equal and the span is dropped later.
            auto from = static_cast<LONG>(std::ceil(crossings[i].first - 0.5));
            auto to = static_cast<LONG>(std::ceil(crossings[i + 1].first - 0.5));
            spans.push_back({y, from, to});
        }
    }
    return regionOfSpans(std::move(spans));
}

// Rows of a rounded rectangle (an ellipse when the corners take the box).
HRGN roundedRegion(int32_t left, int32_t top, int32_t right, int32_t bottom, double cornerWidth, double cornerHeight)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Corner sizes are full ellipse diameters, limited to the box and halved to radii. Passing the
    // box size itself therefore yields an ellipse.
    double rx = std::min(cornerWidth, static_cast<double>(right - left)) / 2;
    double ry = std::min(cornerHeight, static_cast<double>(bottom - top)) / 2;
    std::vector<RegionRects::Span> spans;
    for (LONG y = top; y < bottom; ++y) {
        double sampleY = y + 0.5;
        double inset = 0;
        // A corner height of zero skips the curve, and with it the division by ry, leaving a plain
        // rectangle.
        if (ry > 0) {
            double dy = 0;
            if (sampleY < top + ry)
                dy = top + ry - sampleY;
            else if (sampleY > bottom - ry)
                dy = sampleY - (bottom - ry);
            if (dy > ry)
                continue;
            // How far the ellipse edge lies inside the box at this row, with dy the distance from
            // the nearer corner centre line. In a 4 by 4 ellipse row 0 has dy = 1.5 and an inset
            // of about 0.68, giving columns [1, 3); row 1 has dy = 0.5, an inset of about 0.06 and
            // columns [0, 4). The max keeps rounding noise from reaching the square root as a
            // negative number.
            inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
        }
        auto from = static_cast<LONG>(std::ceil(left + inset - 0.5));
        auto to = static_cast<LONG>(std::ceil(right - inset - 0.5));
        spans.push_back({y, from, to});
    }
    return regionOfSpans(std::move(spans));
}

// Left operand for clip changes that combine with what is already there; it also serves contexts
// whose hasClip is false.
RegionRects clipBase(const DeviceContext& dc)
{
    return dc.clipOrDevice();
}

// Sets hasClip even for an empty shape: an empty clip hides everything, while no clip at all is a
// separate state marked by hasClip being false.
int32_t setClip(DeviceContext& dc, RegionRects shape)
{
    dc.state.hasClip = true;
    dc.state.clip = std::move(shape);
    return dc.state.clip.complexity();
}

// Converts each rectangle on its own, so the result is a plain list for drawing and need not be in
// banded form.
std::vector<RECT> deviceRects(DeviceContext& dc, const RegionRects& logical)
{
    std::vector<RECT> rects;
    for (const RECT& rect : logical.rects())
        rects.push_back(dc.toDeviceRect(rect));
    return rects;
}

// A memory context takes its extent from the selected bitmap; without one, and for the other
// kinds, the device size applies.
RegionRects deviceBounds(DeviceContext& dc)
{
    RECT box{0, 0, dc.deviceWidth, dc.deviceHeight};
    if (dc.kind == DcKind::Memory && dc.state.bitmap)
        box = {0, 0, dc.state.bitmap->width, dc.state.bitmap->height};
    return RegionRects(box);
}

} // namespace

// Reversed coordinates are put in order by the RegionRects constructor, and a rectangle without
// area still yields a region, just an empty one.
HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return NewRegion(RegionRects(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return roundedRegion(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height)
{
    return roundedRegion(left, top, right, bottom, std::abs(width), std::abs(height));
}

HRGN CreatePolygonRgn(const POINT* points, int32_t count, int32_t fillMode)
{
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    INT counts[1] = {count};
    return polygonRegion(points, counts, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int32_t polygons, int32_t fillMode)
{
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    // Every count is checked before any point is read, because polygonRegion advances through the
    // shared point array by these counts and takes a remainder by them.
    for (int32_t i = 0; i < polygons; ++i)
        if (counts[i] < 2)
            return nullptr;
    return polygonRegion(points, counts, polygons, fillMode);
}

// Replaces the shape inside the existing object, so the handle stays the same.
BOOL SetRectRgn(HRGN handle, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    GdiRegion* region = FindRegion(handle);
    if (!region)
        return FALSE;
    region->shape = RegionRects(RECT{left, top, right, bottom});
    return TRUE;
}

int32_t CombineRgn(HRGN destination, HRGN first, HRGN second, int32_t op)
{
    GdiRegion* target = FindRegion(destination);
    GdiRegion* a = FindRegion(first);
    // RGN_COPY does not use the second handle, so it may be null or unknown; pointing b at the
    // first region lets the common check below pass.
    GdiRegion* b = op == RGN_COPY ? a : FindRegion(second);
    if (!target || !a || !b || op < RGN_AND || op > RGN_COPY)
        return ERROR;
    // combine returns a new shape before the assignment takes place, which is why the destination
    // may also be a source.
    target->shape = RegionRects::combine(a->shape, b->shape, op);
    return target->shape.complexity();
}

int32_t OffsetRgn(HRGN handle, int32_t dx, int32_t dy)
{
    GdiRegion* region = FindRegion(handle);
    if (!region)
        return ERROR;
    region->shape.offset(dx, dy);
    return region->shape.complexity();
}

int32_t GetRgnBox(HRGN handle, RECT* box)
{
    GdiRegion* region = FindRegion(handle);
    if (!region || !box)
        return ERROR;
    *box = region->shape.box();
    return region->shape.complexity();
}

BOOL PtInRegion(HRGN handle, int32_t x, int32_t y)
{
    GdiRegion* region = FindRegion(handle);
    return region && region->shape.contains(x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect)
{
    GdiRegion* region = FindRegion(handle);
    return region && rect && region->shape.intersects(*rect);
}

BOOL EqualRgn(HRGN first, HRGN second)
{
    GdiRegion* a = FindRegion(first);
    GdiRegion* b = FindRegion(second);
    if (!a || !b)
        return ERROR;
    // Comparing the rectangle lists is enough, since equal pixel sets have one banded form.
    return a->shape == b->shape;
}

DWORD GetRegionData(HRGN handle, DWORD size, RGNDATA* data)
{
    GdiRegion* region = FindRegion(handle);
    if (!region)
        return 0;
    const auto& rects = region->shape.rects();
    // Header plus one RECT per rectangle: with a 32-byte header and 16-byte rectangles, two
    // rectangles need 64 bytes. A null or short buffer is left untouched and the caller learns the
    // size to allocate.
    auto needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    if (!data || size < needed)
        return needed;
    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(rects.size());
    header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    header.rcBound = region->shape.box();
    std::memcpy(static_cast<void*>(data), &header, sizeof header);
    // An empty region is written as a header alone; its list may have no storage to copy from.
    if (!rects.empty())
        std::memcpy(reinterpret_cast<uint8_t*>(data) + sizeof header, rects.data(), rects.size() * sizeof(RECT));
    return needed;
}

HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data)
{
    if (!data || size < sizeof(RGNDATAHEADER))
        return nullptr;
    // The header is copied out of the caller's buffer, which need not be aligned for it.
    RGNDATAHEADER header;
    std::memcpy(static_cast<void*>(&header), data, sizeof header);
    // The rectangles start at header.dwSize, which may exceed the known header size but not the
    // buffer. Dividing the remaining bytes by the RECT size bounds nCount without a multiplication
    // that could overflow.
    if (header.dwSize < sizeof(RGNDATAHEADER) || header.dwSize > size || header.iType != RDH_RECTANGLES ||
        header.nCount > (size - header.dwSize) / sizeof(RECT))
        return nullptr;
    std::vector<RECT> rects(header.nCount);
    if (header.nCount)
        std::memcpy(rects.data(), reinterpret_cast<const uint8_t*>(data) + header.dwSize, header.nCount * sizeof(RECT));
    // The caller's rectangles may overlap or come in any order, so they are banded here; the
    // stored bounds in the header are not used.
    RegionRects shape = RegionRects::fromRects(rects);
    if (transform) {
        // Rotation or shear would turn rectangles into shapes this form cannot hold, so only
        // scaling, mirroring and shifting are accepted.
        if (transform->eM12 != 0 || transform->eM21 != 0)
            return nullptr;
        shape = shape.transformed(transform->eM11, transform->eM22, transform->eDx, transform->eDy);
    }
    return NewRegion(std::move(shape));
}

BOOL FillRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle)
{
    DeviceContext* dc = FindDC(handle);
    GdiRegion* region = FindRegion(regionHandle);
    GdiBrush* brush = FindBrush(brushHandle);
    if (!dc || !region || !brush)
        return FALSE;
    // The recorder receives the logical rectangles as they are, and nothing is drawn.
    if (dc->recorder) {
        dc->recorder->region(*dc, EMR_FILLRGN, region->shape.rects(), brush, 0, 0);
        return TRUE;
    }
    Canvas canvas(*dc);
    // Without a ready canvas a printer context still reports success; other kinds report failure.
    if (!canvas.ready())
        return dc->kind == DcKind::Printer;
    std::vector<RECT> rects = deviceRects(*dc, region->shape);
    canvas.paint(
        [&](cairo_t* cr) {
            if (!canvas.setBrushSource(cr, brush))
                return;
            // All rectangles go into one path and are filled in a single step, with the context's
            // raster operation given to paint.
            Cairo().cairo_new_path(cr);
            for (const RECT& rect : rects)
                Cairo().cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
            Cairo().cairo_fill(cr);
        },
        dc->state.rop2);
    return TRUE;
}

BOOL PaintRgn(HDC handle, HRGN region)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    if (dc->recorder) {
        // PaintRgn has a record of its own without a brush, so it must be written here; going
        // through FillRgn would record EMR_FILLRGN with the current brush.
        if (GdiRegion* shape = FindRegion(region)) {
            dc->recorder->region(*dc, EMR_PAINTRGN, shape->shape.rects(), nullptr, 0, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FillRgn(handle, region, dc->state.brush);
}

BOOL InvertRgn(HDC handle, HRGN regionHandle)
{
    DeviceContext* dc = FindDC(handle);
    GdiRegion* region = FindRegion(regionHandle);
    if (!dc || !region)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->region(*dc, EMR_INVERTRGN, region->shape.rects(), nullptr, 0, 0);
        return TRUE;
    }
    // The rectangles are disjoint, which matters because a pixel inverted twice would return to
    // its old value. They are in logical units, as PatBlt expects.
    for (const RECT& rect : region->shape.rects())
        PatBlt(handle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, DSTINVERT);
    return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN regionHandle, HBRUSH brushHandle, int32_t width, int32_t height)
{
    DeviceContext* dc = FindDC(handle);
    GdiRegion* region = FindRegion(regionHandle);
    GdiBrush* brush = FindBrush(brushHandle);
    if (!dc || !region || !brush || width <= 0 || height <= 0)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->region(*dc, EMR_FRAMERGN, region->shape.rects(), brush, width, height);
        return TRUE;
    }
    // The frame is what the region loses when shrunk by the frame's size.
    RegionRects inner = region->shape;
    // Each copy is shifted from the original shape, and a pixel stays in inner only if it survives
    // all four shifts. For a 10 by 10 square at the origin with width 2 and height 1, inner
    // becomes 2, 1, 8, 9 and the frame is the border around it. A region too thin for the shifts
    // leaves inner empty and is painted whole.
    for (auto [dx, dy] : {std::pair{width, 0}, std::pair{-width, 0}, std::pair{0, height}, std::pair{0, -height}}) {
        RegionRects moved = region->shape;
        moved.offset(dx, dy);
        inner = RegionRects::combine(inner, moved, RGN_AND);
    }
    // FillRgn works on handles, so the frame needs a temporary region, which is deleted again
    // whether or not the drawing succeeded.
    HRGN frame = NewRegion(RegionRects::combine(region->shape, inner, RGN_DIFF));
    BOOL drawn = FillRgn(handle, frame, brushHandle);
    DeleteObject(frame);
    return drawn;
}

int32_t SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int32_t ExtSelectClipRgn(HDC handle, HRGN regionHandle, int32_t mode)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    GdiRegion* region = regionHandle ? FindRegion(regionHandle) : nullptr;
    if (regionHandle && !region)
        return ERROR;
    // A null region means removing the clip, which makes sense only with RGN_COPY. All checks come
    // before the recorder call, so a refused call leaves no record.
    if (!region && mode != RGN_COPY)
        return ERROR;
    if (dc->recorder)
        dc->recorder->selectClipRegion(region ? &region->shape : nullptr, mode);
    if (!region) {
        dc->state.hasClip = false;
        dc->state.clip = RegionRects();
        return SIMPLEREGION;
    }
    // setClip takes the shape by value, so changing or deleting the caller's region later does not
    // affect the clip.
    if (mode == RGN_COPY)
        return setClip(*dc, region->shape);
    return setClip(*dc, RegionRects::combine(clipBase(*dc), region->shape, mode));
}

int32_t IntersectClipRect(HDC handle, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return ERROR;
    // The record keeps the caller's logical rectangle, while the clip below uses its device
    // counterpart.
    if (dc->recorder)
        dc->recorder->quad(EMR_INTERSECTCLIPRECT, left, top, right, bottom);
    RegionRects rect(dc->toDeviceRect({left, top, right, bottom}));
    return setClip(*dc, RegionRects::combine(clipBase(*dc), rect, RGN_AND));
}

int32_t ExcludeClipRect(HDC handle, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return ERROR;
    if (dc->recorder)
        dc->recorder->quad(EMR_EXCLUDECLIPRECT, left, top, right, bottom);
    RegionRects rect(dc->toDeviceRect({left, top, right, bottom}));
    // Subtracting needs a concrete starting area, which clipBase supplies when no clip has been
    // set; afterwards the context has a clip of its own.
    return setClip(*dc, RegionRects::combine(clipBase(*dc), rect, RGN_DIFF));
}

int32_t OffsetClipRgn(HDC handle, int32_t dx, int32_t dy)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return ERROR;
    if (dc->recorder)
        dc->recorder->pair(EMR_OFFSETCLIPRGN, dx, dy);
    if (!dc->state.hasClip)
        return SIMPLEREGION;
    // The offset is a distance, so only the viewport and window extents take part and the origins
    // do not.
    dc->state.clip.offset(ScaleRound(dx, dc->state.viewportExt.cx, dc->state.windowExt.cx),
                          ScaleRound(dy, dc->state.viewportExt.cy, dc->state.windowExt.cy));
    return dc->state.clip.complexity();
}

int32_t GetClipRgn(HDC handle, HRGN regionHandle)
{
    DeviceContext* dc = FindDC(handle);
    GdiRegion* region = FindRegion(regionHandle);
    if (!dc || !region)
        return -1;
    // Without a clip the caller's region keeps its previous shape.
    if (!dc->state.hasClip)
        return 0;
    region->shape = dc->state.clip;
    return 1;
}

int32_t GetClipBox(HDC handle, RECT* box)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !box)
        return ERROR;
    RegionRects visible = RegionRects::combine(dc->clipOrDevice(), deviceBounds(*dc), RGN_AND);
    // Metafile contexts are not cut to the device bounds, so their clip alone counts as visible.
    if (dc->kind == DcKind::Metafile)
        visible = dc->clipOrDevice();
    if (visible.empty()) {
        *box = {};
        return NULLREGION;
    }
    *box = dc->toLogicalRect(visible.box());
    // The box covers the visible part as a whole, so a result of COMPLEXREGION tells the caller
    // that some pixels within the box may be hidden.
    return visible.complexity();
}

BOOL RectVisible(HDC handle, const RECT* rect)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect)
        return FALSE;
    RegionRects visible = dc->kind == DcKind::Metafile
                              ? dc->clipOrDevice()
                              : RegionRects::combine(dc->clipOrDevice(), deviceBounds(*dc), RGN_AND);
    // Partial overlap is enough: the rectangle counts as visible as soon as one visible rectangle
    // shares area with it.
    return visible.intersects(dc->toDeviceRect(*rect));
}

BOOL PtVisible(HDC handle, int32_t x, int32_t y)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    POINT p = dc->toDevice(x, y);
    // A clip may reach beyond the surface, so the device bounds are applied as well; a point past
    // the edge of a selected bitmap is not visible even if the clip contains it.
    RegionRects visible = RegionRects::combine(dc->clipOrDevice(), deviceBounds(*dc), RGN_AND);
    return visible.contains(p.x, p.y);
}

int32_t SetMetaRgn(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return ERROR;
    if (dc->recorder)
        dc->recorder->bare(EMR_SETMETARGN);
    // The drawable region must be read before the clip is reset below, or the current clip would
    // be lost from the result.
    RegionRects combined = dc->drawableRegion();
    dc->playback.hasMetaClip = true;
    dc->playback.metaClip = combined;
    // The meta clip lives in dc->playback, apart from dc->state, so the ordinary clip can start
    // over as unset and later clip calls do not replace the meta clip.
    dc->state.hasClip = false;
    dc->state.clip = RegionRects();
    return combined.complexity();
}
