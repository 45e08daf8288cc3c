/*
 * Turns paths, pens, brushes and raster operations into cairo drawing on a device context's
 * surface, or into direct changes of its pixels. A DevicePath collects segments in order; a Canvas
 * sets up clip and mapping for one context, and its fill and stroke wrap their cairo calls in a
 * callback handed to paint. paint then picks the surface itself, cairo's difference operator, or a
 * temporary layer mixed in through ApplyRop2. Since the callback may receive the layer's cairo_t,
 * it has to draw through its argument and not through m_cr. Cairo and direct access share the same
 * pixel memory, so flush comes before touching pixels and markDirty after.
 */
#include "platform/gdi/Canvas.h"

#include "platform/gdi/CairoLibrary.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

void setColor(cairo_t* cr, COLORREF color)
{
    Cairo().cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Swaps the byte order: a COLORREF keeps red in its low byte, cairo's 32-bit pixels keep blue
// there. RGB(255, 128, 0) is 0x000080FF as a COLORREF and becomes 0x00FF8000. The top byte stays
// zero, so a caller that needs alpha has to add it.
uint32_t pixelOf(COLORREF color)
{
    return (static_cast<uint32_t>(GetRValue(color)) << 16) | (static_cast<uint32_t>(GetGValue(color)) << 8) |
           GetBValue(color);
}

// The 8 x 8 cells of the hatch styles: whether (x, y) is on a line.
bool onHatch(int32_t hatch, int32_t x, int32_t y)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 7;
    case HS_VERTICAL:
        return x == 7;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x == 7 - y;
    case HS_CROSS:
        return x == 7 || y == 7;
    case HS_DIAGCROSS:
        return x == y || x == 7 - y;
    // An unknown hatch has no lines, so its cell is all background.
    default:
        return false;
    }
}

// Dash lengths of the cosmetic styles, in pixels.
std::vector<double> cosmeticDashes(UINT style)
{
    // The lengths alternate between drawn and skipped, starting with drawn: PS_DASHDOT draws 9,
    // skips 6, draws 3, skips 6, and repeats after 24. An empty list stands for an unbroken line,
    // which is also what an unlisted style gets.
    switch (style & PS_STYLE_MASK) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
        return {1, 1};
    default:
        return {};
    }
}

} // namespace

// Appends to whatever path the context already holds, so callers that want this path alone call
// cairo_new_path first. Points pass through the context's current matrix as they are added.
void DevicePath::apply(cairo_t* cr) const
{
    for (const Op& op : m_ops) {
        switch (op.kind) {
        case Kind::Move:
            Cairo().cairo_move_to(cr, op.x[0], op.y[0]);
            break;
        case Kind::Line:
            Cairo().cairo_line_to(cr, op.x[0], op.y[0]);
            break;
        case Kind::Curve:
            Cairo().cairo_curve_to(cr, op.x[0], op.y[0], op.x[1], op.y[1], op.x[2], op.y[2]);
            break;
        case Kind::Close:
            Cairo().cairo_close_path(cr);
            break;
        }
    }
}

void DevicePath::ellipse(double left, double top, double right, double bottom)
{
    // Starting at angle 0 and closing at the end makes the outline a loop, so a stroke gets a join
    // at the right-most point instead of two caps.
    ellipseArc(left, top, right, bottom, 0, 2 * kPi, false);
    close();
}

void DevicePath::ellipseArc(double left, double top, double right, double bottom, double start, double end,
                            bool connect)
{
    double cx = (left + right) / 2;
    double cy = (top + bottom) / 2;
    double rx = std::abs(right - left) / 2;
    double ry = std::abs(bottom - top) / 2;
    // Brings end above start by whole turns, so the arc runs counter-clockwise. Equal angles give
    // a full ellipse, not an empty arc.
    while (end <= start)
        end += 2 * kPi;
    // The sine is subtracted because device y grows downwards while the angles count with y up.
    auto pointAt = [&](double angle) { return std::make_pair(cx + rx * std::cos(angle), cy - ry * std::sin(angle)); };
    auto [x0, y0] = pointAt(start);
    // Connecting needs an earlier point to draw from; on an empty path the arc starts its own
    // figure instead.
    if (connect && !m_ops.empty())
        lineTo(x0, y0);
    else
        moveTo(x0, y0);
    // Quarter-turn pieces as cubic curves (angles counter-clockwise with y up).
    int pieces = std::max(1, static_cast<int>(std::ceil((end - start) / (kPi / 2) - 1e-9)));
    // Each piece spans at most a quarter turn: an arc of 135 degrees gives 1.5, rounded up to two
    // pieces of 67.5 degrees. The 1e-9 taken off before rounding keeps a full turn at four pieces
    // when the division lands slightly above 4.
    double step = (end - start) / pieces;
    // Length of the control arms relative to the radius, chosen so that the cubic follows the
    // circle closely. For a quarter turn it is 4/3 * tan(22.5 degrees), about 0.5523.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double a0 = start + step * i;
        double a1 = a0 + step;
        double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        // The control points lie on the tangents at both ends: forward from the start point by k,
        // and back from the end point by k. Neighbouring pieces therefore meet without a corner.
        curveTo(cx + rx * (c0 - k * s0), cy - ry * (s0 + k * c0), cx + rx * (c1 + k * s1), cy - ry * (s1 - k * c1),
                cx + rx * c1, cy - ry * s1);
    }
}

// A top byte of 0x01 marks a palette index in the low 16 bits. An index past the end takes the
// first entry, and an empty palette gives black. Other values lose their top byte and are used as
// plain red, green and blue.
COLORREF ResolveColor(const DeviceContext& dc, COLORREF color)
{
    if ((color >> 24) == 0x01 && dc.state.palette) {
        size_t index = color & 0xFFFF;
        const auto& entries = dc.state.palette->entries;
        if (index < entries.size())
            return RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);
        return entries.empty() ? 0 : RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue);
    }
    return color & 0x00FFFFFF;
}

bool IsLightColor(COLORREF color)
{
    // 384 is three times 128, so the plain average of the channels decides: grey 128 counts as
    // light, grey 127 (sum 381) as dark.
    return GetRValue(color) + GetGValue(color) + GetBValue(color) >= 384;
}

uint32_t ApplyRop2(int32_t rop2, uint32_t pen, uint32_t destination)
{
    // The R2_ codes run from 1 to 16, and one less than the code is its truth table. R2_XORPEN is
    // 7, giving 0110: the result bit is set where exactly one of pen and destination is set.
    // R2_COPYPEN is 13, giving 1100: the pen bit, whatever the destination.
    auto table = static_cast<uint32_t>(rop2 - 1) & 0xF;
    uint32_t result = 0;
    // Bit (P << 1 | D) of the table says what the pixel bit becomes.
    for (uint32_t p = 0; p < 2; ++p)
        for (uint32_t d = 0; d < 2; ++d)
            if ((table >> ((p << 1) | d)) & 1)
                result |= (p ? pen : ~pen) & (d ? destination : ~destination);
    // The complements above set bits in the unused top byte; they are cleared so that the result
    // is a plain colour.
    return result & 0x00FFFFFF;
}

uint32_t ApplyRop3(uint32_t rop3, uint32_t pattern, uint32_t source, uint32_t destination)
{
    // Source copy, pattern copy, black and white need no bit mixing, so they return early. The
    // loop below would give the same values for them.
    switch (rop3) {
    case 0xCC:
        return source & 0x00FFFFFF;
    case 0xF0:
        return pattern & 0x00FFFFFF;
    case 0x00:
        return 0;
    case 0xFF:
        return 0x00FFFFFF;
    default:
        break;
    }
    // Each set bit of rop3 contributes the pixel bits where pattern, source and destination have
    // that combination. 0x5A has bits 1, 3, 4 and 6 set, which are the cases where pattern and
    // destination differ, whatever the source: an exclusive or of the two.
    uint32_t result = 0;
    // Bit (P << 2 | S << 1 | D) of the operation says what the bit becomes.
    for (uint32_t index = 0; index < 8; ++index) {
        if (!((rop3 >> index) & 1))
            continue;
        uint32_t p = (index >> 2) & 1, s = (index >> 1) & 1, d = index & 1;
        result |= (p ? pattern : ~pattern) & (s ? source : ~source) & (d ? destination : ~destination);
    }
    return result & 0x00FFFFFF;
}

// Without a surface the members keep their defaults: ready() is false, and paint, flush, markDirty
// and the destructor do nothing. Otherwise the order of the steps matters, because the clip is
// laid down before the playback mapping is added.
Canvas::Canvas(DeviceContext& dc) : m_dc(dc)
{
    cairo_surface_t* surface = dc.surface();
    if (!surface)
        return;
    // Access to the selected bitmap stays open for the life of the Canvas; the destructor ends it.
    // m_bitmap stays null for other kinds of context.
    if (dc.kind == DcKind::Memory) {
        m_bitmap = dc.state.bitmap;
        m_bitmap->beginAccess();
    }
    m_drawable = dc.drawableRegion();
    m_cr = Cairo().cairo_create(surface);
    if (dc.kind == DcKind::Printer) {
        // Printer device units are dots of the printable area; the page is
        // in points from the sheet's corner.
        Cairo().cairo_scale(m_cr, 72.0 / dc.dpiX, 72.0 / dc.dpiY);
        // Coming after the scale, the offset is in dots: at 600 dpi an offset of 100 dots moves
        // the origin by 12 points.
        Cairo().cairo_translate(m_cr, dc.offsetX, dc.offsetY);
    }
    // The drawable region is in device units, so it becomes the clip before the playback
    // transform; afterwards its rectangles would be scaled and moved as well. An empty region
    // leaves an empty path, and clipping to that blocks all drawing.
    Cairo().cairo_new_path(m_cr);
    for (const RECT& rect : m_drawable.rects())
        Cairo().cairo_rectangle(m_cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    Cairo().cairo_clip(m_cr);
    if (dc.state.transformed) {
        cairo_matrix_t matrix;
        Cairo().cairo_matrix_init(&matrix, dc.state.sx, 0, 0, dc.state.sy, dc.state.tx, dc.state.ty);
        Cairo().cairo_transform(m_cr, &matrix);
    }
    // Exact mode needs both a context that asks for it and an image surface, since only the latter
    // has pixels in memory to address.
    m_exact = dc.exactPixels() && Cairo().cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE;
    if (m_exact) {
        // With antialiasing off a shape covers a pixel wholly or not at all, which the bitwise mix
        // modes rely on.
        Cairo().cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        Cairo().cairo_surface_flush(surface);
        m_pixels = reinterpret_cast<uint32_t*>(Cairo().cairo_image_surface_get_data(surface));
        // Cairo gives the stride in bytes; dividing by 4 turns it into 32-bit pixels, so that a
        // pixel is found at y * m_stride + x. Rows may be padded, so the width can't stand in for
        // it.
        m_stride = Cairo().cairo_image_surface_get_stride(surface) / 4;
        m_width = Cairo().cairo_image_surface_get_width(surface);
        m_height = Cairo().cairo_image_surface_get_height(surface);
        // Keeps the translation alone, with any fraction cut off, for code that addresses pixels
        // directly.
        if (dc.state.transformed) {
            m_offsetX = static_cast<LONG>(dc.state.tx);
            m_offsetY = static_cast<LONG>(dc.state.ty);
        }
    }
}

Canvas::~Canvas()
{
    if (!m_cr)
        return;
    // The target is fetched before the context goes and is flushed after it. cairo_get_target adds
    // no reference, so this relies on the device context still holding the surface.
    cairo_surface_t* surface = Cairo().cairo_get_target(m_cr);
    Cairo().cairo_destroy(m_cr);
    Cairo().cairo_surface_flush(surface);
    // Comes after the flush, so that cairo's pending drawing is in the pixels when access ends.
    if (m_bitmap)
        m_bitmap->endAccess(true);
}

void Canvas::flush()
{
    if (m_cr)
        Cairo().cairo_surface_flush(Cairo().cairo_get_target(m_cr));
}

void Canvas::markDirty()
{
    if (m_cr)
        Cairo().cairo_surface_mark_dirty(Cairo().cairo_get_target(m_cr));
}

uint32_t Canvas::brushPixel(const GdiBrush* brush, int32_t x, int32_t y) const
{
    // Without a brush the pattern operand is white.
    if (!brush || brush->style == BS_NULL)
        return 0x00FFFFFF;
    const DcState& state = m_dc.state;
    int32_t px = x - state.brushOrg.x;
    int32_t py = y - state.brushOrg.y;
    if (brush->style == BS_HATCHED) {
        // The remainder of a negative number is negative in C++, so 8 is added and the remainder
        // taken again: -3 gives -3, then 5. Cells thus repeat evenly on both sides of the brush
        // origin.
        int32_t hx = ((px % 8) + 8) % 8, hy = ((py % 8) + 8) % 8;
        return onHatch(brush->hatch, hx, hy) ? pixelOf(ResolveColor(m_dc, brush->color))
                                             : pixelOf(ResolveColor(m_dc, state.bkColor));
    }
    if ((brush->style == BS_PATTERN || brush->style == BS_DIBPATTERNPT || brush->style == BS_DIBPATTERN) &&
        brush->patternWidth > 0 && brush->patternHeight > 0) {
        int32_t hx = ((px % brush->patternWidth) + brush->patternWidth) % brush->patternWidth;
        int32_t hy = ((py % brush->patternHeight) + brush->patternHeight) % brush->patternHeight;
        uint32_t value = brush->pattern[static_cast<size_t>(hy) * brush->patternWidth + hx];
        // A monochrome pattern holds no colours of its own: non-zero cells take the context's
        // background colour and zero cells its text colour, as they are at the time of drawing.
        if (brush->monochromePattern)
            return pixelOf(ResolveColor(m_dc, value ? state.bkColor : state.textColor));
        return value;
    }
    return pixelOf(ResolveColor(m_dc, brush->dcBrush ? state.dcBrushColor : brush->color));
}

// A solid brush becomes a plain colour; a hatch or pattern is drawn into one tile that cairo
// repeats. When this returns false the source of cr is unchanged, so the caller must not draw.
bool Canvas::setBrushSource(cairo_t* cr, const GdiBrush* brush) const
{
    if (!brush || brush->style == BS_NULL)
        return false;
    const DcState& state = m_dc.state;
    if (brush->style == BS_SOLID) {
        setColor(cr, ResolveColor(m_dc, brush->dcBrush ? state.dcBrushColor : brush->color));
        return true;
    }
    int32_t width = 8, height = 8;
    if (brush->style != BS_HATCHED) {
        if (brush->patternWidth <= 0 || brush->patternHeight <= 0)
            return false;
        width = brush->patternWidth;
        height = brush->patternHeight;
    }
    // In transparent mode the gaps between hatch lines must let the surface show through, which
    // needs a tile with alpha.
    bool transparentHatch = brush->style == BS_HATCHED && state.bkMode == TRANSPARENT;
    cairo_surface_t* tile =
        Cairo().cairo_image_surface_create(transparentHatch ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    auto* data = reinterpret_cast<uint32_t*>(Cairo().cairo_image_surface_get_data(tile));
    int32_t tileStride = Cairo().cairo_image_surface_get_stride(tile) / 4;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Adding the origin cancels the subtraction in brushPixel, so the tile starts at cell
            // (0, 0). The pattern matrix below applies the origin instead.
            uint32_t pixel = brushPixel(brush, x + state.brushOrg.x, y + state.brushOrg.y);
            if (transparentHatch)
                pixel = onHatch(brush->hatch, x, y) ? (0xFF000000u | pixel) : 0;
            data[y * tileStride + x] = pixel;
        }
    Cairo().cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = Cairo().cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference to the tile, so this one can go. The same holds below
    // for the pattern once it is the source.
    Cairo().cairo_surface_destroy(tile);
    Cairo().cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    Cairo().cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t matrix;
    // A pattern matrix maps from drawing coordinates to tile coordinates, hence the minus signs:
    // the point at the brush origin lands on tile pixel (0, 0).
    Cairo().cairo_matrix_init_translate(&matrix, -state.brushOrg.x, -state.brushOrg.y);
    Cairo().cairo_pattern_set_matrix(pattern, &matrix);
    Cairo().cairo_set_source(cr, pattern);
    Cairo().cairo_pattern_destroy(pattern);
    return true;
}

// Cosmetic extended pens are one unit wide whatever their stored width. Other widths go through
// the context's mapping and are raised to at least 1, so a pen of width 0 still draws.
double Canvas::penWidth(const GdiPen* pen) const
{
    if (pen->extended && (pen->style & PS_TYPE_MASK) == PS_COSMETIC)
        return 1;
    return std::max<LONG>(1, m_dc.deviceLengthX(pen->width));
}

void Canvas::paint(const std::function<void(cairo_t*)>& draw, int32_t rop2)
{
    if (!m_cr || rop2 == R2_NOP)
        return;
    // A plain copy needs no mixing and goes straight to the surface, whether exact or not.
    if (rop2 == R2_COPYPEN) {
        draw(m_cr);
        return;
    }
    if (!m_exact) {
        // Vector surfaces mix only in the ways cairo can: inversion by
        // difference, the rest drawn as copies.
        Cairo().cairo_save(m_cr);
        if (rop2 == R2_NOT || rop2 == R2_XORPEN || rop2 == R2_NOTXORPEN)
            Cairo().cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
        draw(m_cr);
        // Takes back the difference operator, which would otherwise apply to later drawing on this
        // context.
        Cairo().cairo_restore(m_cr);
        return;
    }
    // Draw into a layer, then mix each covered pixel bit by bit.
    cairo_surface_t* layer = Cairo().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    // A new ARGB32 surface starts fully transparent, so afterwards the alpha tells which pixels
    // were drawn. Strokes that cross within one call merge in the layer, so an exclusive or hits
    // each pixel once and doesn't cancel itself at the crossing.
    cairo_t* layerCr = Cairo().cairo_create(layer);
    Cairo().cairo_set_antialias(layerCr, CAIRO_ANTIALIAS_NONE);
    Cairo().cairo_new_path(layerCr);
    for (const RECT& rect : m_drawable.rects())
        Cairo().cairo_rectangle(layerCr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Clipped while the layer still has its identity matrix, since the rectangles are in surface
    // pixels. The mapping of m_cr is copied afterwards, so that the drawing falls on the same
    // pixels as it would on the surface.
    Cairo().cairo_clip(layerCr);
    cairo_matrix_t matrix;
    Cairo().cairo_get_matrix(m_cr, &matrix);
    Cairo().cairo_set_matrix(layerCr, &matrix);
    draw(layerCr);
    Cairo().cairo_destroy(layerCr);
    Cairo().cairo_surface_flush(layer);
    // m_pixels is read and written directly below, so cairo's pending work on the real surface has
    // to land first.
    flush();
    auto* source = reinterpret_cast<const uint32_t*>(Cairo().cairo_image_surface_get_data(layer));
    int32_t layerStride = Cairo().cairo_image_surface_get_stride(layer) / 4;
    for (const RECT& rect : m_drawable.rects())
        for (LONG y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, m_height); ++y)
            for (LONG x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, m_width); ++x) {
                uint32_t pixel = source[y * layerStride + x];
                // Half coverage decides: alpha 127 leaves the destination alone, 128 mixes it.
                if ((pixel >> 24) < 128)
                    continue;
                uint32_t& target = m_pixels[y * m_stride + x];
                target = ApplyRop2(rop2, pixel & 0x00FFFFFF, target);
            }
    markDirty();
    Cairo().cairo_surface_destroy(layer);
}

void Canvas::fill(const DevicePath& path, const GdiBrush* brush, bool winding)
{
    if (path.empty() || !brush || brush->style == BS_NULL)
        return;
    paint(
        [&](cairo_t* cr) {
            // Set inside the callback because the source belongs to the cairo_t being drawn on,
            // which may be the layer's.
            if (!setBrushSource(cr, brush))
                return;
            Cairo().cairo_new_path(cr);
            path.apply(cr);
            Cairo().cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            Cairo().cairo_fill(cr);
        },
        m_dc.state.rop2);
}

void Canvas::stroke(const DevicePath& path, const GdiPen* pen)
{
    if (path.empty() || !pen || (pen->style & PS_STYLE_MASK) == PS_NULL)
        return;
    const DcState& state = m_dc.state;
    double width = penWidth(pen);
    // Ordinary pens count as geometric once they are wider than one device unit; extended pens say
    // so in their type bits.
    bool geometric = pen->extended ? (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC : width > 1;
    std::vector<double> dashes;
    UINT style = pen->style & PS_STYLE_MASK;
    // User lengths go through the mapping for geometric pens, each at least 1, and are taken as
    // they are for cosmetic ones.
    if (style == PS_USERSTYLE) {
        for (DWORD length : pen->userStyle)
            dashes.push_back(geometric ? std::max<LONG>(1, m_dc.deviceLengthX(static_cast<LONG>(length)))
                                       : static_cast<double>(length));
    } else if (!geometric || pen->extended) {
        // Reached by thin pens and extended pens; a wide ordinary pen gets no dashes and draws
        // solid.
        dashes = cosmeticDashes(pen->style);
        if (geometric)
            for (double& dash : dashes)
                dash *= width / 3;
    }
    COLORREF color = ResolveColor(m_dc, pen->dcPen ? state.dcPenColor : pen->color);
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    // Ordinary wide pens have no cap or join bits and get round ones. Thin lines keep butt caps,
    // so no cap reaches past their ends.
    if (geometric) {
        UINT capBits = pen->extended ? pen->style & PS_ENDCAP_MASK : PS_ENDCAP_ROUND;
        UINT joinBits = pen->extended ? pen->style & PS_JOIN_MASK : PS_JOIN_ROUND;
        cap = capBits == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                          : (capBits == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        join = joinBits == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                         : (joinBits == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    }
    // Odd widths are centred on pixel centres so that a one-pixel line covers
    // exactly the pixels it names.
    bool odd = static_cast<int64_t>(std::lround(width)) % 2 == 1;
    bool thin = width == 1 && m_exact;
    COLORREF background = ResolveColor(m_dc, state.bkColor);
    auto strokeCurrent = [&](cairo_t* cr, double dashOffset) {
        Cairo().cairo_set_line_width(cr, width);
        Cairo().cairo_set_line_cap(cr, cap);
        Cairo().cairo_set_line_join(cr, join);
        // In opaque mode the gaps show the background colour: the whole line is first stroked
        // solid in it, and the path is kept for the dashes drawn on top. Clearing the dash matters
        // when strokeCurrent runs again on the same cr, which still has the earlier pattern set.
        if (!dashes.empty() && state.bkMode == OPAQUE) {
            setColor(cr, background);
            Cairo().cairo_set_dash(cr, nullptr, 0, 0);
            Cairo().cairo_stroke_preserve(cr);
        }
        if (!dashes.empty())
            Cairo().cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), dashOffset);
        setColor(cr, color);
        Cairo().cairo_stroke(cr);
    };
    paint(
        [&](cairo_t* cr) {
            Cairo().cairo_save(cr);
            // At y = 10 a line of width 1 then spans 10 to 11, and one of width 3 spans 9 to 12.
            // Width 2 already spans 9 to 11 without the shift.
            if (odd)
                Cairo().cairo_translate(cr, 0.5, 0.5);
            Cairo().cairo_new_path(cr);
            if (!thin) {
                path.apply(cr);
                strokeCurrent(cr, 0);
                Cairo().cairo_restore(cr);
                return;
            }
            // One-pixel lines cover their first point and stop before their
            // last, whichever way they run: each straight piece is drawn on
            // its own, moved by a pixel where it runs left or up.
            double length = 0;
            double x = 0, y = 0, startX = 0, startY = 0;
            auto segment = [&](double toX, double toY) {
                // A line from x = 2 to 5 covers pixels 2, 3 and 4. Run from 5 to 2 it would cover
                // the same ones and miss its first point; moved by one it covers 5, 4 and 3.
                double shiftX = toX < x ? 1 : 0, shiftY = toY < y ? 1 : 0;
                Cairo().cairo_new_path(cr);
                Cairo().cairo_move_to(cr, x + shiftX, y + shiftY);
                Cairo().cairo_line_to(cr, toX + shiftX, toY + shiftY);
                strokeCurrent(cr, length);
                // The distance drawn so far is the dash offset of the next straight piece, so the
                // pattern runs on round corners instead of starting anew.
                length += std::hypot(toX - x, toY - y);
                x = toX;
                y = toY;
            };
            for (const DevicePath::Op& op : path.ops()) {
                switch (op.kind) {
                case DevicePath::Kind::Move:
                    x = startX = op.x[0];
                    y = startY = op.y[0];
                    break;
                case DevicePath::Kind::Line:
                    segment(op.x[0], op.y[0]);
                    break;
                case DevicePath::Kind::Curve:
                    Cairo().cairo_new_path(cr);
                    Cairo().cairo_move_to(cr, x, y);
                    Cairo().cairo_curve_to(cr, op.x[0], op.y[0], op.x[1], op.y[1], op.x[2], op.y[2]);
                    strokeCurrent(cr, length);
                    x = op.x[2];
                    y = op.y[2];
                    break;
                case DevicePath::Kind::Close:
                    // A figure already back at its start has no closing piece left to draw.
                    if (x != startX || y != startY)
                        segment(startX, startY);
                    break;
                }
            }
            Cairo().cairo_restore(cr);
        },
        state.rop2);
}

} // namespace gdi
