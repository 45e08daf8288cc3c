#pragma once
// Drawing one call's output with cairo onto a context's surface: the
// surface's own scale (printer pages are in points), the playback mapping,
// the clip, and the context's pen, brush and mix mode.
#include "platform/gdi/DeviceContextObject.h"

#include <functional>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace gdi {

// A path in device units.
class DevicePath {
public:
    enum class Kind : uint8_t { Move, Line, Curve, Close };
    struct Op {
        Kind kind;
        double x[3];
        double y[3];
    };
    void moveTo(double x, double y) { m_ops.push_back({Kind::Move, {x, 0, 0}, {y, 0, 0}}); }
    void lineTo(double x, double y) { m_ops.push_back({Kind::Line, {x, 0, 0}, {y, 0, 0}}); }
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        m_ops.push_back({Kind::Curve, {x1, x2, x3}, {y1, y2, y3}});
    }
    void close() { m_ops.push_back({Kind::Close, {0, 0, 0}, {0, 0, 0}}); }
    // An ellipse inside the box, as four curves from the right-most point.
    void ellipse(double left, double top, double right, double bottom);
    // The part of an ellipse from angle start to angle end (radians, counter-
    // clockwise on the screen), joined to the path as it is.
    void ellipseArc(double left, double top, double right, double bottom, double start, double end, bool connect);
    bool empty() const { return m_ops.empty(); }
    const std::vector<Op>& ops() const { return m_ops; }
    void apply(cairo_t* cr) const;

private:
    std::vector<Op> m_ops;
};

// A colour as red, green and blue; palette indexes looked up in the
// context's palette.
COLORREF ResolveColor(const DeviceContext& dc, COLORREF color);
// Black or white, as a monochrome bitmap stores a colour.
bool IsLightColor(COLORREF color);

class Canvas {
public:
    explicit Canvas(DeviceContext& dc);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Whether there is a surface to draw on.
    bool ready() const { return m_cr != nullptr; }
    cairo_t* cr() const { return m_cr; }
    DeviceContext& dc() const { return m_dc; }

    // Shapes with the context's brush or pen and its mix mode (ROP2).
    void fill(const DevicePath& path, const GdiBrush* brush, bool winding);
    void stroke(const DevicePath& path, const GdiPen* pen);
    // Device width of a pen's line.
    double penWidth(const GdiPen* pen) const;
    // Sets a brush as the cairo source (false for a null brush).
    bool setBrushSource(cairo_t* cr, const GdiBrush* brush) const;

    // Draws something, under the mix mode when it is not R2_COPYPEN.
    void paint(const std::function<void(cairo_t*)>& draw, int32_t rop2);

    // Exact pixel access to image surfaces (display and memory contexts).
    bool exact() const { return m_exact; }
    uint32_t* pixels() const { return m_pixels; }
    int32_t stride() const { return m_stride; } // in pixels
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    const RegionRects& drawable() const { return m_drawable; }
    // Surface device units to the surface's pixels (identity but for the
    // playback offset of exact surfaces).
    LONG offsetX() const { return m_offsetX; }
    LONG offsetY() const { return m_offsetY; }
    // Before reading pixels written by cairo, and after writing them.
    void flush();
    void markDirty();
    // The brush's colour at a surface pixel (for pattern raster operations).
    uint32_t brushPixel(const GdiBrush* brush, int32_t x, int32_t y) const;

private:
    DeviceContext& m_dc;
    cairo_t* m_cr = nullptr;
    GdiBitmap* m_bitmap = nullptr;
    bool m_exact = false;
    uint32_t* m_pixels = nullptr;
    int32_t m_stride = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    LONG m_offsetX = 0;
    LONG m_offsetY = 0;
    RegionRects m_drawable;
};

// Applies a two-operand raster operation (R2_*) to pen colour and
// destination bits.
uint32_t ApplyRop2(int32_t rop2, uint32_t pen, uint32_t destination);
// Applies a three-operand raster operation (the high word of a ROP code).
uint32_t ApplyRop3(uint32_t rop3, uint32_t pattern, uint32_t source, uint32_t destination);

} // namespace gdi
