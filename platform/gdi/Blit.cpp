/*
 * Block transfers combine a source bitmap, the brush and the destination under a raster operation.
 * Blit settles the trivial and impossible requests, opens a Canvas on the context and hands over
 * to one of two paths. exactBlit computes destination pixels in memory through ApplyRop3, with
 * sampleBlock picking the source colour. vectorBlit expresses the operation with cairo operators
 * instead, painting a converted copy of the source made by sourceSurface. Both paths divide by the
 * destination's size, so they rely on Blit having turned away zero widths and heights.
 */
#include "platform/gdi/Blit.h"

#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gdi {

namespace {

// COLORREF keeps red in the lowest byte while pixels here keep blue there, so the outer channels
// swap: 0x00332211 becomes 0x00112233.
uint32_t toPixel(COLORREF color)
{
    return (static_cast<uint32_t>(GetRValue(color)) << 16) | (static_cast<uint32_t>(GetGValue(color)) << 8) |
           GetBValue(color);
}

// Bits 16 to 23 are the operation's truth table, one result bit per combination of pattern, source
// and destination; SRCCOPY, 0x00CC0020, gives 0xCC.
uint32_t rop3Of(DWORD rop)
{
    return (rop >> 16) & 0xFF;
}

// One source pixel for a destination pixel when shrinking: the block of
// source pixels it covers combined as the stretch mode says.
uint32_t sampleBlock(const SourcePixels& source, LONG x0, LONG x1, LONG y0, LONG y1, int32_t mode)
{
    if (x1 - x0 <= 1 && y1 - y0 <= 1)
        return source.pixels[static_cast<ptrdiff_t>(y0) * source.stride + x0];
    if (mode == COLORONCOLOR)
        return source.pixels[static_cast<ptrdiff_t>(y0) * source.stride + x0];
    // AND starts from all ones and OR from zero, so the first pixel passes through unchanged. Red
    // 0xFF0000 with green 0x00FF00 gives black under BLACKONWHITE and 0xFFFF00 under WHITEONBLACK.
    uint32_t combined = mode == BLACKONWHITE ? 0x00FFFFFF : 0;
    uint64_t r = 0, g = 0, b = 0, count = 0;
    for (LONG y = y0; y < y1; ++y)
        for (LONG x = x0; x < x1; ++x) {
            uint32_t pixel = source.pixels[static_cast<ptrdiff_t>(y) * source.stride + x];
            if (mode == BLACKONWHITE)
                combined &= pixel;
            else if (mode == WHITEONBLACK)
                combined |= pixel;
            r += (pixel >> 16) & 0xFF;
            g += (pixel >> 8) & 0xFF;
            b += pixel & 0xFF;
            ++count;
        }
    // Channels are averaged separately and rounded down, so black beside white gives 0x7F7F7F. The
    // block must not be empty; exactBlit guarantees that by widening both ranges to at least one
    // pixel.
    if (mode == HALFTONE)
        return static_cast<uint32_t>(((r / count) << 16) | ((g / count) << 8) | (b / count));
    return combined & 0x00FFFFFF;
}

// Works backwards from each visible destination pixel to the source block it covers. Pixels whose
// block reaches outside the source are skipped and keep their old value.
bool exactBlit(Canvas& canvas, LONG x, LONG y, LONG width, LONG height, const SourcePixels* source, LONG xSource,
               LONG ySource, LONG sourceWidth, LONG sourceHeight, DWORD rop)
{
    DeviceContext& dc = canvas.dc();
    const DcState& state = dc.state;
    uint32_t rop3 = rop3Of(rop);
    LONG left = std::min(x, x + width), top = std::min(y, y + height);
    LONG columns = std::abs(width), rows = std::abs(height);
    // Only differing signs mirror; two negative widths cancel out and copy straight.
    bool flipX = source && ((width < 0) != (sourceWidth < 0));
    bool flipY = source && ((height < 0) != (sourceHeight < 0));
    LONG sourceLeft = source ? std::min(xSource, xSource + sourceWidth) : 0;
    LONG sourceTop = source ? std::min(ySource, ySource + sourceHeight) : 0;
    LONG sourceColumns = std::abs(sourceWidth), sourceRows = std::abs(sourceHeight);
    bool monochromeTarget = dc.kind == DcKind::Memory && dc.state.bitmap && dc.state.bitmap->monochrome();
    uint32_t text = toPixel(ResolveColor(dc, state.textColor));
    uint32_t background = toPixel(ResolveColor(dc, state.bkColor));
    uint32_t sourceBackground = source ? toPixel(source->background) : 0;
    // Pending drawing must reach the pixel memory before it is accessed directly; markDirty after
    // the loops completes the exchange.
    canvas.flush();
    uint32_t* pixels = canvas.pixels();
    RECT target{left + canvas.offsetX(), top + canvas.offsetY(), left + columns + canvas.offsetX(),
                top + rows + canvas.offsetY()};
    // The result is written over the destination it was computed from, so a pixel lying in two
    // rectangles would be inverted twice by DSTINVERT and end up unchanged.
    for (const RECT& clip : canvas.drawable().rects()) {
        LONG x0 = std::max({clip.left, target.left, LONG{0}}), x1 = std::min({clip.right, target.right, canvas.width()});
        LONG y0 = std::max({clip.top, target.top, LONG{0}}), y1 = std::min({clip.bottom, target.bottom, canvas.height()});
        for (LONG py = y0; py < y1; ++py) {
            LONG dy = py - target.top;
            LONG sy0 = 0, sy1 = 0;
            if (source) {
                LONG v = flipY ? rows - 1 - dy : dy;
                // The product is taken in 64 bits because it can exceed 32. Shrinking 4 rows to 2
                // gives the ranges 0-2 and 2-4; enlarging 2 rows to 4 gives 0-0 for the first,
                // which the max below widens to 0-1.
                sy0 = sourceTop + static_cast<LONG>(static_cast<int64_t>(v) * sourceRows / rows);
                sy1 = sourceTop + static_cast<LONG>(static_cast<int64_t>(v + 1) * sourceRows / rows);
                sy1 = std::max(sy1, sy0 + 1);
                if (sy0 < 0 || sy1 > source->height)
                    continue;
            }
            for (LONG px = x0; px < x1; ++px) {
                uint32_t s = 0;
                if (source) {
                    LONG dx = px - target.left;
                    LONG u = flipX ? columns - 1 - dx : dx;
                    LONG sx0 = sourceLeft + static_cast<LONG>(static_cast<int64_t>(u) * sourceColumns / columns);
                    LONG sx1 = sourceLeft + static_cast<LONG>(static_cast<int64_t>(u + 1) * sourceColumns / columns);
                    sx1 = std::max(sx1, sx0 + 1);
                    if (sx0 < 0 || sx1 > source->width)
                        continue;
                    s = sampleBlock(*source, sx0, sx1, sy0, sy1, state.stretchMode);
                    // Monochrome sources are coloured by the destination context, zero as text and
                    // the rest as background. In the opposite direction only pixels equal to the
                    // source context's background turn white.
                    if (source->monochrome)
                        s = (s & 0x00FFFFFF) ? background : text;
                    else if (monochromeTarget)
                        s = (s & 0x00FFFFFF) == sourceBackground ? 0x00FFFFFF : 0;
                }
                // Subtracting the offset returns to the context's own coordinates, so the brush
                // pattern does not shift with the canvas's position on the surface.
                uint32_t p = RopUsesPattern(rop) ? canvas.brushPixel(state.brush, px - canvas.offsetX(),
                                                                       py - canvas.offsetY())
                                                 : 0;
                uint32_t& d = pixels[static_cast<ptrdiff_t>(py) * canvas.stride() + px];
                d = ApplyRop3(rop3, p, s, d);
            }
        }
    }
    canvas.markDirty();
    return true;
}

// The source as an image surface in the destination's colours.
cairo_surface_t* sourceSurface(const DeviceContext& dc, const SourcePixels& source, LONG left, LONG top, LONG columns,
                               LONG rows, bool invert)
{
    cairo_surface_t* surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, rows);
    auto* data = reinterpret_cast<uint32_t*>(Cairo().cairo_image_surface_get_data(surface));
    int32_t stride = Cairo().cairo_image_surface_get_stride(surface) / 4;
    uint32_t text = toPixel(ResolveColor(dc, dc.state.textColor));
    uint32_t background = toPixel(ResolveColor(dc, dc.state.bkColor));
    for (LONG y = 0; y < rows; ++y)
        for (LONG x = 0; x < columns; ++x) {
            // Coordinates outside the source repeat its nearest edge pixel: with left at -2,
            // columns 0 to 2 all read source column 0. The source needs at least one pixel, as
            // std::clamp requires ordered bounds.
            LONG sx = std::clamp<LONG>(left + x, 0, source.width - 1);
            LONG sy = std::clamp<LONG>(top + y, 0, source.height - 1);
            uint32_t pixel = source.pixels[static_cast<ptrdiff_t>(sy) * source.stride + sx] & 0x00FFFFFF;
            if (source.monochrome)
                pixel = pixel ? background : text;
            data[y * stride + x] = invert ? (~pixel & 0x00FFFFFF) : pixel;
        }
    Cairo().cairo_surface_mark_dirty(surface);
    return surface;
}

// Coordinates go to cairo without the canvas offset. The save and restore pair confines the clip,
// operator and source set here to this one transfer.
bool vectorBlit(Canvas& canvas, LONG x, LONG y, LONG width, LONG height, const SourcePixels* source, LONG xSource,
                LONG ySource, LONG sourceWidth, LONG sourceHeight, DWORD rop)
{
    DeviceContext& dc = canvas.dc();
    cairo_t* cr = canvas.cr();
    uint32_t rop3 = rop3Of(rop);
    LONG left = std::min(x, x + width), top = std::min(y, y + height);
    Cairo().cairo_save(cr);
    Cairo().cairo_rectangle(cr, left, top, std::abs(width), std::abs(height));
    Cairo().cairo_clip(cr);
    switch (rop3) {
    case 0x00:
        Cairo().cairo_set_source_rgb(cr, 0, 0, 0);
        Cairo().cairo_paint(cr);
        break;
    case 0xFF:
        Cairo().cairo_set_source_rgb(cr, 1, 1, 1);
        Cairo().cairo_paint(cr);
        break;
    // Difference against white yields 1 - d in each channel, which is an inversion.
    case 0x55:
        Cairo().cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        Cairo().cairo_set_source_rgb(cr, 1, 1, 1);
        Cairo().cairo_paint(cr);
        break;
    case 0xF0:
    case 0x5A:
        // Difference equals XOR where either channel is 0 or 255 and only approximates it in
        // between: 0x0F with 0x10 gives 0x01, not 0x1F.
        if (rop3 == 0x5A)
            Cairo().cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
        if (canvas.setBrushSource(cr, dc.state.brush))
            Cairo().cairo_paint(cr);
        break;
    default: {
        if (!source)
            break;
        LONG sourceLeft = std::min(xSource, xSource + sourceWidth);
        LONG sourceTop = std::min(ySource, ySource + sourceHeight);
        LONG columns = std::max<LONG>(1, std::abs(sourceWidth)), rows = std::max<LONG>(1, std::abs(sourceHeight));
        bool invert = rop3 == 0x33;
        cairo_surface_t* image = sourceSurface(dc, *source, sourceLeft, sourceTop, columns, rows, invert);
        cairo_pattern_t* pattern = Cairo().cairo_pattern_create_for_surface(image);
        // The pattern holds its own reference to the image, so this one can be dropped at once.
        Cairo().cairo_surface_destroy(image);
        // Pattern space runs from destination to source pixels, mirrored
        // where the two rectangles point different ways.
        double scaleX = static_cast<double>(columns) / std::abs(width);
        double scaleY = static_cast<double>(rows) / std::abs(height);
        bool flipX = (width < 0) != (sourceWidth < 0);
        bool flipY = (height < 0) != (sourceHeight < 0);
        cairo_matrix_t matrix;
        // With left 10, width 20 and 40 source columns the scale is 2: x 10 to 30 maps to 0 to 40
        // with offset -20, or to 40 down to 0 with offset 60 when mirrored.
        Cairo().cairo_matrix_init(&matrix, flipX ? -scaleX : scaleX, 0, 0, flipY ? -scaleY : scaleY,
                          flipX ? columns + left * scaleX : -left * scaleX,
                          flipY ? rows + top * scaleY : -top * scaleY);
        Cairo().cairo_pattern_set_matrix(pattern, &matrix);
        Cairo().cairo_pattern_set_filter(pattern,
                                         dc.state.stretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        Cairo().cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        switch (rop3) {
        case 0x88: // SRCAND
            // Multiplying by white keeps the destination and by black clears it, as AND does;
            // screen below is the counterpart for OR, where black keeps and white sets.
            Cairo().cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            break;
        case 0xEE: // SRCPAINT
            Cairo().cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
            break;
        case 0x66: // SRCINVERT
            Cairo().cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            break;
        default:
            break;
        }
        Cairo().cairo_set_source(cr, pattern);
        Cairo().cairo_paint(cr);
        Cairo().cairo_pattern_destroy(pattern);
        break;
    }
    }
    Cairo().cairo_restore(cr);
    return true;
}

} // namespace

bool RopUsesSource(DWORD rop)
{
    // Compares the table entries with the source bit set against those with it clear; any
    // difference means the source matters. 0xCC gives 0x33 against 0, while PATCOPY's 0xF0 gives
    // 0x30 on both sides.
    uint32_t rop3 = rop3Of(rop);
    return ((rop3 >> 2) & 0x33) != (rop3 & 0x33);
}

bool RopUsesPattern(DWORD rop)
{
    uint32_t rop3 = rop3Of(rop);
    return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F);
}

bool Blit(DeviceContext& dc, LONG x, LONG y, LONG width, LONG height, const SourcePixels* source, LONG xSource,
          LONG ySource, LONG sourceWidth, LONG sourceHeight, DWORD rop)
{
    if (width == 0 || height == 0)
        return true;
    if (RopUsesSource(rop) && (!source || sourceWidth == 0 || sourceHeight == 0))
        return false;
    // Dropping an unused source keeps exactBlit from skipping pixels that fall outside its bounds.
    if (!RopUsesSource(rop))
        source = nullptr;
    Canvas canvas(dc);
    // A printer context without a ready canvas counts as success with nothing drawn; other kinds
    // report failure.
    if (!canvas.ready())
        return dc.kind == DcKind::Printer;
    if (canvas.exact())
        return exactBlit(canvas, x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight, rop);
    return vectorBlit(canvas, x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight, rop);
}

} // namespace gdi
