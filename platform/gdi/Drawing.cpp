/*
 * Implements the line, shape, pixel and block transfer calls on a device context. Most calls look
 * up the context and check their arguments, then take one of two ways: a context with a recorder
 * gets the call written as a metafile record in logical coordinates, while others have the points
 * converted to device units and drawn through a Canvas. Transfers first copy the source pixels
 * out, then record them or pass them to Blit. The state shared between calls is the context's own:
 * pen, brush, colours, fill mode and the current position that MoveToEx, LineTo and the "To" calls
 * move.
 */
#include "platform/gdi/Drawing.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/DibCodec.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/EnhMetaFile.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

using namespace gdi;

namespace {

// Converts each logical point to device units and joins them with straight lines. No points give
// an empty path.
DevicePath polylinePath(DeviceContext& dc, const POINT* points, size_t count, bool closed)
{
    DevicePath path;
    for (size_t i = 0; i < count; ++i) {
        POINT p = dc.toDevice(points[i].x, points[i].y);
        if (i == 0)
            path.moveTo(p.x, p.y);
        else
            path.lineTo(p.x, p.y);
    }
    if (closed && count > 1)
        path.close();
    return path;
}

// A box in device units with its right and bottom edges pulled in by one
// pixel: the pixels a figure's outline passes through.
struct FigureBox {
    double left, top, right, bottom;
    bool empty;
};

FigureBox figureBox(DeviceContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom, const GdiPen* pen,
                    const Canvas* canvas)
{
    // The box is half-open, so the last pixel is one less than the edge: device edges 10 and 20
    // give an outline from 10 to 19. Emptiness is judged on the box before that pull-in and before
    // the pen inset.
    RECT box = dc.toDeviceRect({left, top, right, bottom});
    FigureBox figure{static_cast<double>(box.left), static_cast<double>(box.top), box.right - 1.0, box.bottom - 1.0,
                     box.right <= box.left || box.bottom <= box.top};
    // An inside-frame pen keeps the whole line inside the box.
    if (canvas && pen && (pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME) {
        // Half the pen's width, rounded down, moves every side inwards: a pen 5 wide gives 2.
        double inset = std::floor(canvas->penWidth(pen) / 2);
        figure.left += inset;
        figure.top += inset;
        figure.right -= inset;
        figure.bottom -= inset;
    }
    return figure;
}

// Fills, then outlines, a closed figure in the context's current objects.
void drawFigure(Canvas& canvas, const DevicePath& fillPath, const DevicePath& outline, bool winding)
{
    DeviceContext& dc = canvas.dc();
    // The outline goes on last so that the fill cannot cover it.
    canvas.fill(fillPath, dc.state.brush, winding);
    canvas.stroke(outline, dc.state.pen);
}

// The angle of the radial through (x, y) from the box's centre, radians
// counter-clockwise on the screen.
double radialAngle(const FigureBox& box, POINT point)
{
    // Dividing by the radii turns the ellipse into a unit circle, and the minus sign is there
    // because device y grows downwards. With the centre at (10, 10) and both radii 5, the point
    // (10, 5) gives atan2(1, 0), a quarter turn, which is the top.
    double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // The tiny minimum avoids a division by zero for a box one pixel wide or high.
    double rx = std::max((box.right - box.left) / 2, 1e-9), ry = std::max((box.bottom - box.top) / 2, 1e-9);
    return std::atan2(-(point.y - cy) / ry, (point.x - cx) / rx);
}

enum class ArcKind { Arc, Pie, Chord };

// Shared body of Arc, Pie and Chord. The start and end points need not lie on the ellipse, because
// only their direction from its centre is used.
BOOL drawArc(HDC handle, ArcKind kind, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
             int32_t yStart, int32_t xEnd, int32_t yEnd)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    if (dc->recorder) {
        DWORD type = kind == ArcKind::Arc ? EMR_ARC : (kind == ArcKind::Pie ? EMR_PIE : EMR_CHORD);
        dc->recorder->arc(*dc, type, {left, top, right, bottom}, {xStart, yStart}, {xEnd, yEnd});
        return TRUE;
    }
    Canvas canvas(*dc);
    // A printer context with no canvas to draw on counts as success; any other kind reports
    // failure. withCanvas keeps the same rule.
    if (!canvas.ready())
        return dc->kind == DcKind::Printer;
    FigureBox box = figureBox(*dc, left, top, right, bottom, dc->state.pen, &canvas);
    if (box.empty)
        return TRUE;
    double start = radialAngle(box, dc->toDevice(xStart, yStart));
    double end = radialAngle(box, dc->toDevice(xEnd, yEnd));
    DevicePath path;
    // A pie starts at the centre, and closing the path later draws the second radius back to it.
    if (kind == ArcKind::Pie)
        path.moveTo((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    path.ellipseArc(box.left, box.top, box.right, box.bottom, start, end, kind == ArcKind::Pie);
    // An arc is an open line: it is stroked without being closed or filled.
    if (kind == ArcKind::Arc) {
        canvas.stroke(path, dc->state.pen);
        return TRUE;
    }
    path.close();
    drawFigure(canvas, path, path, false);
    return TRUE;
}

// Runs draw on a canvas for dc when one is ready. The result tells only whether there was
// something to draw on, not whether draw painted anything.
template <class Draw>
BOOL withCanvas(DeviceContext& dc, Draw draw)
{
    Canvas canvas(dc);
    if (!canvas.ready())
        return dc.kind == DcKind::Printer;
    draw(canvas);
    return TRUE;
}

// The source of a transfer: the device rectangle of the source context's
// logical rectangle, copied out so that source and destination may overlap.
struct CopiedSource {
    std::vector<uint32_t> pixels;
    // Points into pixels, so it holds only as long as that vector is neither resized nor
    // destroyed.
    SourcePixels view;
    LONG width = 0;  // signed: mirrored sources keep their direction
    LONG height = 0;
};

bool copySource(DeviceContext& source, int32_t x, int32_t y, int32_t width, int32_t height, CopiedSource& copy)
{
    // Pixels can be read back only from an image surface; a source with another kind of surface
    // fails the transfer.
    cairo_surface_t* surface = source.surface();
    if (!surface || Cairo().cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    POINT corner = source.toDevice(x, y);
    POINT far = source.toDevice(x + width, y + height);
    // A negative extent is turned into a plain rectangle here, while its sign is kept in
    // copy.width and copy.height. With one device pixel per unit, x = 10 and width = -4 give left
    // 6, columns 4 and copy.width -4.
    LONG left = std::min(corner.x, far.x), top = std::min(corner.y, far.y);
    LONG columns = std::abs(far.x - corner.x), rows = std::abs(far.y - corner.y);
    // The product is taken in 64 bits so that it cannot overflow before it meets the limit of 2^28
    // pixels, which is 1 GiB at four bytes each.
    if (columns == 0 || rows == 0 || static_cast<int64_t>(columns) * rows > (int64_t{1} << 28))
        return false;
    GdiBitmap* bitmap = source.kind == DcKind::Memory ? source.state.bitmap : nullptr;
    if (bitmap)
        bitmap->beginAccess();
    // Cairo requires a flush before its pixel memory is read directly, or pending drawing could be
    // missed.
    Cairo().cairo_surface_flush(surface);
    auto* data = reinterpret_cast<const uint32_t*>(Cairo().cairo_image_surface_get_data(surface));
    // Cairo gives the stride in bytes; the indexing below counts 32-bit pixels.
    int32_t stride = Cairo().cairo_image_surface_get_stride(surface) / 4;
    int32_t surfaceWidth = Cairo().cairo_image_surface_get_width(surface);
    int32_t surfaceHeight = Cairo().cairo_image_surface_get_height(surface);
    // Starting from zero makes the parts of the rectangle that lie outside the surface read as
    // black.
    copy.pixels.assign(static_cast<size_t>(columns) * rows, 0);
    for (LONG row = 0; row < rows; ++row) {
        LONG sy = top + row;
        if (sy < 0 || sy >= surfaceHeight)
            continue;
        for (LONG column = 0; column < columns; ++column) {
            LONG sx = left + column;
            // The mask drops the top byte, leaving 0x00RRGGBB.
            if (sx >= 0 && sx < surfaceWidth)
                copy.pixels[static_cast<size_t>(row) * columns + column] = data[static_cast<ptrdiff_t>(sy) * stride + sx] &
                                                                           0x00FFFFFF;
        }
    }
    if (bitmap)
        bitmap->endAccess(false);
    copy.view = {columns, rows, copy.pixels.data(), columns,
                 bitmap && bitmap->monochrome(), ResolveColor(source, source.state.bkColor)};
    copy.width = far.x - corner.x;
    copy.height = far.y - corner.y;
    return true;
}

// Common body of PatBlt, BitBlt and StretchBlt. stretch only chooses the record type; when
// drawing, scaling follows from the source and destination sizes.
BOOL transfer(HDC destinationHandle, int32_t x, int32_t y, int32_t width, int32_t height, HDC sourceHandle,
              int32_t xSource, int32_t ySource, int32_t sourceWidth, int32_t sourceHeight, DWORD rop, bool stretch)
{
    DeviceContext* dc = FindDC(destinationHandle);
    if (!dc)
        return FALSE;
    CopiedSource copy;
    bool withSource = RopUsesSource(rop);
    // An operation that ignores the source never looks at sourceHandle, so it may be null.
    // Otherwise the source is copied before the destination is touched.
    if (withSource) {
        DeviceContext* source = FindDC(sourceHandle);
        if (!source || !copySource(*source, xSource, ySource, sourceWidth, sourceHeight, copy))
            return FALSE;
    }
    if (dc->recorder) {
        // Stays empty when the operation has no source.
        std::vector<uint8_t> dib;
        if (withSource) {
            // Monochrome sources are kept in the colours they draw with here.
            std::vector<uint32_t> shown = copy.pixels;
            if (copy.view.monochrome) {
                uint32_t text = ResolveColor(*dc, dc->state.textColor), back = ResolveColor(*dc, dc->state.bkColor);
                auto pixelOf = [](COLORREF c) { return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c); };
                for (uint32_t& pixel : shown)
                    pixel = pixel ? pixelOf(back) : pixelOf(text);
            }
            dib = PackDib24(shown.data(), copy.view.width, copy.view.height, copy.view.width);
        }
        // The picture's source is the copied area itself, mirrored as the
        // call's source rectangle is.
        dc->recorder->blit(*dc, stretch ? EMR_STRETCHBLT : EMR_BITBLT, {x, y, x + width, y + height}, rop,
                           copy.width < 0 ? copy.view.width : 0, copy.height < 0 ? copy.view.height : 0, copy.width,
                           copy.height, copy.view.background, dib);
        return TRUE;
    }
    // The extents passed on are signed, so a destination drawn right to left or bottom to top
    // reaches Blit as a negative width or height.
    POINT corner = dc->toDevice(x, y);
    POINT far = dc->toDevice(x + width, y + height);
    // A mirrored source starts at its far edge: with copy.width -4 the start is column 4 of the
    // copy, and the negative width leads back to 0.
    LONG sourceLeft = copy.width < 0 ? copy.view.width : 0;
    LONG sourceTop = copy.height < 0 ? copy.view.height : 0;
    return Blit(*dc, corner.x, corner.y, far.x - corner.x, far.y - corner.y, withSource ? &copy.view : nullptr,
                sourceLeft, sourceTop, copy.width, copy.height, rop)
               ? TRUE
               : FALSE;
}

} // namespace

BOOL MoveToEx(HDC handle, int32_t x, int32_t y, POINT* previous)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    // The position is updated for a recorder too, because later "To" calls read it from the state.
    if (dc->recorder)
        dc->recorder->pair(EMR_MOVETOEX, x, y);
    // Must come before the assignment below, which overwrites the old position.
    if (previous)
        *previous = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int32_t x, int32_t y)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    // The start point is saved before the position moves. The position moves even if no canvas
    // turns out to be ready.
    POINT points[2] = {dc->state.position, {x, y}};
    dc->state.position = {x, y};
    if (dc->recorder) {
        // The recorder is handed the context itself, so the old position is put back for the
        // duration of the call and it sees where the line starts.
        dc->state.position = points[0];
        dc->recorder->lineTo(*dc, x, y);
        dc->state.position = {x, y};
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) { canvas.stroke(polylinePath(*dc, points, 2, false), dc->state.pen); });
}

BOOL Polyline(HDC handle, const POINT* points, int32_t count)
{
    DeviceContext* dc = FindDC(handle);
    // Polyline neither reads nor moves the current position, so it needs two points of its own;
    // PolylineTo manages with one.
    if (!dc || !points || count < 2)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->points(*dc, EMR_POLYLINE16, EMR_POLYLINE, points, static_cast<DWORD>(count));
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        canvas.stroke(polylinePath(*dc, points, static_cast<size_t>(count), false), dc->state.pen);
    });
}

BOOL PolylineTo(HDC handle, const POINT* points, DWORD count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points || count < 1)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->points(*dc, EMR_POLYLINETO16, EMR_POLYLINETO, points, count);
        // Set only after recording, so that the recorder still finds the starting position in the
        // context.
        dc->state.position = points[count - 1];
        return TRUE;
    }
    // The current position becomes the first point, so one given point already makes a line.
    std::vector<POINT> all{dc->state.position};
    all.insert(all.end(), points, points + count);
    dc->state.position = points[count - 1];
    return withCanvas(*dc, [&](Canvas& canvas) {
        canvas.stroke(polylinePath(*dc, all.data(), all.size(), false), dc->state.pen);
    });
}

BOOL PolyPolyline(HDC handle, const POINT* points, const DWORD* counts, DWORD polylines)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points || !counts || polylines == 0)
        return FALSE;
    // All counts are checked before anything is recorded or drawn, so a bad one leaves no partial
    // picture.
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2)
            return FALSE;
    if (dc->recorder) {
        dc->recorder->polyPoints(*dc, EMR_POLYPOLYLINE16, EMR_POLYPOLYLINE, points, counts, polylines);
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        const POINT* at = points;
        // at moves on by the current count before i is incremented; the other order would skip by
        // the next line's length.
        for (DWORD i = 0; i < polylines; at += counts[i], ++i)
            canvas.stroke(polylinePath(*dc, at, counts[i], false), dc->state.pen);
    });
}

namespace {

// Shared body of PolyBezier and PolyBezierTo. Each curve takes two control points and an end
// point. From the current position the count must be a non-zero multiple of 3; otherwise one start
// point is added, so 4 points make one curve and 7 make two.
BOOL bezier(HDC handle, const POINT* points, DWORD count, bool fromCurrent)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points || (fromCurrent ? count % 3 != 0 || count == 0 : count < 4 || (count - 1) % 3 != 0))
        return FALSE;
    if (dc->recorder) {
        dc->recorder->points(*dc, fromCurrent ? EMR_POLYBEZIERTO16 : EMR_POLYBEZIER16,
                             fromCurrent ? EMR_POLYBEZIERTO : EMR_POLYBEZIER, points, count);
        if (fromCurrent)
            dc->state.position = points[count - 1];
        return TRUE;
    }
    DevicePath path;
    POINT start = dc->toDevice(fromCurrent ? dc->state.position.x : points[0].x,
                               fromCurrent ? dc->state.position.y : points[0].y);
    path.moveTo(start.x, start.y);
    // Index 0 is the start point unless the curve begins at the current position. Each curve
    // starts where the one before it ended.
    for (DWORD i = fromCurrent ? 0 : 1; i + 2 < count; i += 3) {
        POINT a = dc->toDevice(points[i].x, points[i].y);
        POINT b = dc->toDevice(points[i + 1].x, points[i + 1].y);
        POINT c = dc->toDevice(points[i + 2].x, points[i + 2].y);
        path.curveTo(a.x, a.y, b.x, b.y, c.x, c.y);
    }
    // Safe to move only now, since the start of the path was taken from the old position above.
    if (fromCurrent)
        dc->state.position = points[count - 1];
    return withCanvas(*dc, [&](Canvas& canvas) { canvas.stroke(path, dc->state.pen); });
}

} // namespace

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count)
{
    return bezier(dc, points, count, false);
}

BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count)
{
    return bezier(dc, points, count, true);
}

BOOL Polygon(HDC handle, const POINT* points, int32_t count)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points || count < 2)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->points(*dc, EMR_POLYGON16, EMR_POLYGON, points, static_cast<DWORD>(count));
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        DevicePath path = polylinePath(*dc, points, static_cast<size_t>(count), true);
        // The fill mode matters only where the outline crosses itself: WINDING fills such areas by
        // direction, the other mode by alternation.
        drawFigure(canvas, path, path, dc->state.polyFillMode == WINDING);
    });
}

BOOL PolyPolygon(HDC handle, const POINT* points, const INT* counts, int32_t polygons)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE;
    // Holds the counts as DWORD for the recorder, filled as each one is checked, so a count below
    // 2 fails the call before any drawing.
    std::vector<DWORD> sizes;
    for (int32_t i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        sizes.push_back(static_cast<DWORD>(counts[i]));
    }
    if (dc->recorder) {
        dc->recorder->polyPoints(*dc, EMR_POLYPOLYGON16, EMR_POLYPOLYGON, points, sizes.data(),
                                 static_cast<DWORD>(polygons));
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        // All polygons go into a single path, so the fill mode applies across them: in alternate
        // mode a polygon inside another leaves a hole. Filling them one by one would lose that.
        DevicePath path;
        const POINT* at = points;
        for (DWORD size : sizes) {
            for (DWORD i = 0; i < size; ++i) {
                POINT p = dc->toDevice(at[i].x, at[i].y);
                if (i == 0)
                    path.moveTo(p.x, p.y);
                else
                    path.lineTo(p.x, p.y);
            }
            path.close();
            at += size;
        }
        drawFigure(canvas, path, path, dc->state.polyFillMode == WINDING);
    });
}

BOOL Rectangle(HDC handle, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->box(*dc, EMR_RECTANGLE, {left, top, right, bottom});
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        // The outline's box takes the pen into account, so an inside-frame pen moves it inwards.
        FigureBox box = figureBox(*dc, left, top, right, bottom, dc->state.pen, &canvas);
        if (box.empty)
            return;
        // The interior fills up to the outline's pixels, excluding the right
        // and bottom edges: one pixel smaller than the box with a null pen.
        FigureBox plain = figureBox(*dc, left, top, right, bottom, nullptr, nullptr);
        DevicePath fillPath;
        fillPath.moveTo(plain.left, plain.top);
        fillPath.lineTo(plain.right, plain.top);
        fillPath.lineTo(plain.right, plain.bottom);
        fillPath.lineTo(plain.left, plain.bottom);
        fillPath.close();
        DevicePath outline;
        outline.moveTo(box.left, box.top);
        outline.lineTo(box.right, box.top);
        outline.lineTo(box.right, box.bottom);
        outline.lineTo(box.left, box.bottom);
        outline.close();
        drawFigure(canvas, fillPath, outline, false);
    });
}

BOOL RoundRect(HDC handle, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->roundRect(*dc, {left, top, right, bottom}, width, height);
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        FigureBox box = figureBox(*dc, left, top, right, bottom, dc->state.pen, &canvas);
        if (box.empty)
            return;
        // The corner ellipse can be no larger than the box, and half its size is the radius: a
        // width of 30 on a box 20 wide is cut to 20 and gives rx 10.
        double rx = std::min<double>(dc->deviceLengthX(width), box.right - box.left) / 2;
        double ry = std::min<double>(dc->deviceLengthY(height), box.bottom - box.top) / 2;
        constexpr double half = 3.14159265358979323846 / 2;
        DevicePath path;
        // Four quarter arcs run counter-clockwise from the right edge: top right, top left, bottom
        // left, bottom right. The straight sides come from joining each arc to the one before it
        // and from closing the path.
        path.ellipseArc(box.right - 2 * rx, box.top, box.right, box.top + 2 * ry, 0, half, false);
        path.ellipseArc(box.left, box.top, box.left + 2 * rx, box.top + 2 * ry, half, 2 * half, true);
        path.ellipseArc(box.left, box.bottom - 2 * ry, box.left + 2 * rx, box.bottom, 2 * half, 3 * half, true);
        path.ellipseArc(box.right - 2 * rx, box.bottom - 2 * ry, box.right, box.bottom, 3 * half, 4 * half, true);
        path.close();
        drawFigure(canvas, path, path, false);
    });
}

BOOL Ellipse(HDC handle, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return FALSE;
    if (dc->recorder) {
        dc->recorder->box(*dc, EMR_ELLIPSE, {left, top, right, bottom});
        return TRUE;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        // An empty box draws nothing, yet the call still returns TRUE.
        FigureBox box = figureBox(*dc, left, top, right, bottom, dc->state.pen, &canvas);
        if (box.empty)
            return;
        DevicePath path;
        path.ellipse(box.left, box.top, box.right, box.bottom);
        // The fill samples pixel centres as the outline does.
        DevicePath fillPath;
        fillPath.ellipse(box.left + 0.5, box.top + 0.5, box.right + 0.5, box.bottom + 0.5);
        drawFigure(canvas, fillPath, path, false);
    });
}

BOOL Arc(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart, int32_t xEnd,
         int32_t yEnd)
{
    return drawArc(dc, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Pie(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart, int32_t xEnd,
         int32_t yEnd)
{
    return drawArc(dc, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL Chord(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart, int32_t yStart,
           int32_t xEnd, int32_t yEnd)
{
    return drawArc(dc, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

namespace {

// Device rectangles filled with a brush as they are, whatever the mix mode.
void fillDeviceRects(Canvas& canvas, const std::vector<RECT>& rects, const GdiBrush* brush)
{
    canvas.paint(
        [&](cairo_t* cr) {
            // A brush that yields no source leaves the rectangles unpainted.
            if (!canvas.setBrushSource(cr, brush))
                return;
            // Cairo keeps a path in its context, so an earlier one is cleared rather than filled
            // along with these rectangles.
            Cairo().cairo_new_path(cr);
            for (const RECT& rect : rects)
                Cairo().cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
            Cairo().cairo_fill(cr);
        },
        R2_COPYPEN);
}

} // namespace

int32_t FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    DeviceContext* dc = FindDC(handle);
    GdiBrush* brush = FindBrush(brushHandle);
    if (!dc || !rect || !brush)
        return 0;
    if (dc->recorder) {
        // There is no rectangle fill record in use here; the rectangle is stored as a region of
        // one.
        dc->recorder->region(*dc, EMR_FILLRGN, {*rect}, brush, 0, 0);
        return 1;
    }
    return withCanvas(*dc, [&](Canvas& canvas) { fillDeviceRects(canvas, {dc->toDeviceRect(*rect)}, brush); });
}

int32_t FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    DeviceContext* dc = FindDC(handle);
    GdiBrush* brush = FindBrush(brushHandle);
    if (!dc || !rect || !brush)
        return 0;
    // An empty rectangle has no frame but counts as success, and it is caught before it could be
    // recorded.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    if (dc->recorder) {
        dc->recorder->region(*dc, EMR_FRAMERGN, {*rect}, brush, 1, 1);
        return 1;
    }
    return withCanvas(*dc, [&](Canvas& canvas) {
        RECT box = dc->toDeviceRect(*rect);
        // The frame is one logical unit thick but never thinner than one device pixel, so it does
        // not vanish when the mapping shrinks the drawing.
        LONG w = std::max<LONG>(1, dc->deviceLengthX(1)), h = std::max<LONG>(1, dc->deviceLengthY(1));
        fillDeviceRects(canvas,
                        {{box.left, box.top, box.right, box.top + h},
                         {box.left, box.bottom - h, box.right, box.bottom},
                         {box.left, box.top, box.left + w, box.bottom},
                         {box.right - w, box.top, box.right, box.bottom}},
                        brush);
    });
}

BOOL InvertRect(HDC handle, const RECT* rect)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect)
        return FALSE;
    // DSTINVERT needs neither brush nor source, and a second call on the same rectangle restores
    // the pixels.
    return PatBlt(handle, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC handle, const RECT* rect)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect)
        return FALSE;
    // Inside a metafile the call succeeds but leaves no record.
    if (dc->recorder)
        return TRUE;
    return withCanvas(*dc, [&](Canvas& canvas) {
        // The inversion needs direct access to the pixels; a canvas without it is left as it was,
        // and the call still returns TRUE.
        if (!canvas.exact())
            return;
        // Every other pixel of the outline inverted, so that drawing it twice
        // removes it.
        RECT box = dc->toDeviceRect(*rect);
        // Moves the box from device coordinates to positions in the canvas's pixel array.
        box.left += canvas.offsetX();
        box.right += canvas.offsetX();
        box.top += canvas.offsetY();
        box.bottom += canvas.offsetY();
        // Pending Cairo drawing must reach memory before pixels are changed by hand, and markDirty
        // afterwards tells Cairo that they were.
        canvas.flush();
        auto invertAt = [&](LONG x, LONG y) {
            // Pixel access bypasses Cairo's clipping, so both the array bounds and the drawable
            // region are tested here.
            if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height() || !canvas.drawable().contains(x, y))
                return;
            uint32_t& pixel = canvas.pixels()[static_cast<ptrdiff_t>(y) * canvas.stride() + x];
            // Inverting the low 24 bits twice gives the old value: 0x123456 becomes 0xEDCBA9 and
            // then 0x123456 again.
            pixel = ~pixel & 0x00FFFFFF;
        };
        for (LONG x = box.left; x < box.right; x += 2) {
            invertAt(x, box.top);
            // Without this test a box one pixel high would have its only row inverted twice and
            // show nothing.
            if (box.bottom - 1 > box.top)
                invertAt(x + ((box.bottom - 1 - box.top) % 2), box.bottom - 1);
        }
        for (LONG y = box.top + 2; y < box.bottom - 1; y += 2) {
            invertAt(box.left, y);
            if (box.right - 1 > box.left)
                invertAt(box.right - 1, y + ((box.right - 1 - box.left) % 2));
        }
        canvas.markDirty();
    });
}

COLORREF SetPixel(HDC handle, int32_t x, int32_t y, COLORREF color)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF resolved = ResolveColor(*dc, color);
    // A 1-bit bitmap can hold only black and white, so the colour is reduced to one of them, and
    // the caller gets back what was stored rather than what was asked for.
    if (dc->kind == DcKind::Memory && dc->state.bitmap && dc->state.bitmap->monochrome())
        resolved = IsLightColor(resolved) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (dc->recorder) {
        // The record keeps the colour as the caller gave it, while the return value is the
        // resolved one.
        dc->recorder->setPixel(*dc, x, y, color);
        return resolved;
    }
    Canvas canvas(*dc);
    if (!canvas.ready())
        return CLR_INVALID;
    POINT p = dc->toDevice(x, y);
    if (canvas.exact()) {
        LONG px = p.x + canvas.offsetX(), py = p.y + canvas.offsetY();
        // A pixel outside the array or the drawable region is not written, and the caller learns
        // of it through CLR_INVALID.
        if (px < 0 || py < 0 || px >= canvas.width() || py >= canvas.height() || !canvas.drawable().contains(px, py))
            return CLR_INVALID;
        canvas.flush();
        // A COLORREF has red in its low byte and the pixel has it in the third, so the channels
        // are repacked: RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as a pixel.
        canvas.pixels()[static_cast<ptrdiff_t>(py) * canvas.stride() + px] =
            (uint32_t{GetRValue(resolved)} << 16) | (uint32_t{GetGValue(resolved)} << 8) | GetBValue(resolved);
        canvas.markDirty();
        return resolved;
    }
    // Without exact pixels the point is drawn as a filled square of one device unit. Nothing tests
    // the clip on this way, so the colour is returned even if the square falls outside it.
    cairo_t* cr = canvas.cr();
    Cairo().cairo_set_source_rgb(cr, GetRValue(resolved) / 255.0, GetGValue(resolved) / 255.0,
                                 GetBValue(resolved) / 255.0);
    Cairo().cairo_rectangle(cr, p.x, p.y, 1, 1);
    Cairo().cairo_fill(cr);
    return resolved;
}

BOOL SetPixelV(HDC dc, int32_t x, int32_t y, COLORREF color)
{
    return SetPixel(dc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC handle, int32_t x, int32_t y)
{
    DeviceContext* dc = FindDC(handle);
    // A recording context has no pixels to read back.
    if (!dc || dc->recorder)
        return CLR_INVALID;
    cairo_surface_t* surface = dc->surface();
    if (!surface || Cairo().cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return CLR_INVALID;
    POINT p = dc->toDevice(x, y);
    // The index below has no other bounds check, so the drawable region must lie within the
    // surface.
    if (!dc->drawableRegion().contains(p.x, p.y))
        return CLR_INVALID;
    GdiBitmap* bitmap = dc->kind == DcKind::Memory ? dc->state.bitmap : nullptr;
    if (bitmap)
        bitmap->beginAccess();
    Cairo().cairo_surface_flush(surface);
    auto* data = reinterpret_cast<const uint32_t*>(Cairo().cairo_image_surface_get_data(surface));
    uint32_t pixel = data[static_cast<ptrdiff_t>(p.y) * (Cairo().cairo_image_surface_get_stride(surface) / 4) + p.x];
    if (bitmap)
        bitmap->endAccess(false);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

BOOL PatBlt(HDC handle, int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop)
{
    // PatBlt has no source to offer, so an operation that needs one is refused here.
    if (RopUsesSource(rop))
        return FALSE;
    return transfer(handle, x, y, width, height, nullptr, 0, 0, 0, 0, rop, false);
}

BOOL BitBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t xSource,
            int32_t ySource, DWORD rop)
{
    // Source and destination share one logical size, but each context converts it with its own
    // mapping, so the device sizes can still differ.
    return transfer(destination, x, y, width, height, source, xSource, ySource, width, height, rop, false);
}

BOOL StretchBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t xSource,
                int32_t ySource, int32_t sourceWidth, int32_t sourceHeight, DWORD rop)
{
    return transfer(destination, x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight, rop, true);
}

namespace {

bool writePng(cairo_surface_t* surface, const char* path)
{
    // A null surface or path gives false before Cairo is called.
    return surface && path && Cairo().cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

} // namespace

bool WriteDCToPng(HDC handle, const char* path)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return false;
    // A memory context is written through its bitmap, which brackets the reading with beginAccess
    // and endAccess.
    if (dc->kind == DcKind::Memory)
        return WriteBitmapToPng(dc->state.bitmap, path);
    cairo_surface_t* surface = dc->surface();
    if (!surface || Cairo().cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    return writePng(surface, path);
}

bool WriteBitmapToPng(HBITMAP handle, const char* path)
{
    GdiBitmap* bitmap = FindBitmap(handle);
    if (!bitmap)
        return false;
    bitmap->beginAccess();
    bool written = writePng(bitmap->surface, path);
    // Runs whether or not the file was written, so the access begun above is ended on failure too.
    bitmap->endAccess(false);
    return written;
}
