/*
 * Draws the records of a Windows enhanced metafile onto a cairo context, fitted into a given
 * rectangle. The entry point at the end reads the header to find the picture's frame in reference
 * device pixels, builds the matrix that places those pixels, clips to the rectangle and walks the
 * records through a Player. State records change a DcState or the object table, and drawing
 * records read that state when they arrive, so record order matters. Shapes are built as cairo
 * paths under the combined world, page and placement matrix, then filled and stroked, which also
 * empties the path for the next record. The stack of saved states and cairo's own save stack must
 * stay in step.
 */
#include "engines/exportlibs/pdf/PdfMetafilePlayer.h"

#include "engines/exportlibs/pdf/EpfDibDecoder.h"
#include "engines/exportlibs/pdf/EpfMetafileRecords.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lmxfpdf {

namespace {

// The record types played; every other one is passed by.
namespace Emr {
constexpr uint32_t PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6;
constexpr uint32_t PolyPolyline = 7, PolyPolygon = 8;
constexpr uint32_t SetWindowExt = 9, SetWindowOrg = 10, SetViewportExt = 11, SetViewportOrg = 12;
constexpr uint32_t SetMapMode = 17, SetBkMode = 18, SetPolyFillMode = 19, SetTextAlign = 22;
constexpr uint32_t SetTextColor = 24, SetBkColor = 25, MoveTo = 27, IntersectClipRect = 30;
constexpr uint32_t SaveDC = 33, RestoreDC = 34, SetWorldTransform = 35, ModifyWorldTransform = 36;
constexpr uint32_t SelectObject = 37, CreatePen = 38, CreateBrush = 39, DeleteObject = 40;
constexpr uint32_t Ellipse = 42, Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46, Pie = 47, LineTo = 54;
constexpr uint32_t BitBlt = 76, StretchBlt = 77;
constexpr uint32_t StretchDIBits = 81, CreateFont = 82, ExtTextOut = 84;
constexpr uint32_t PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87, PolyBezierTo16 = 88, PolylineTo16 = 89;
constexpr uint32_t PolyPolyline16 = 90, PolyPolygon16 = 91, ExtCreatePen = 95;
} // namespace Emr

// High bit of a SelectObject index: set, the rest is a stock object number; clear, it is a slot in
// the object table.
constexpr uint32_t StockObject = 0x80000000u;
constexpr uint32_t NullPenStyle = 5;
constexpr uint32_t NullBrushStyle = 1;
constexpr uint32_t Winding = 2;
constexpr uint32_t OpaqueText = 2;
// Both bounds are inclusive and are tested on the mapped font height in text().
constexpr double MinTextPoints = 0.01;
constexpr double MaxTextPoints = 10000;
// Raster operations of a transfer without a source bitmap.
constexpr uint32_t PatternCopy = 0x00F00021, Blackness = 0x00000042, Whiteness = 0x00FF0062;

enum class Kind { None, Pen, Brush, Font };

// One tagged value serves pens, brushes and fonts, so a single table can hold them all. Fields a
// kind doesn't use stay zero.
struct Object {
    Kind kind = Kind::None;
    // A null pen or brush is still selected, but stroke() or paint() skips its part.
    bool null = false;
    // Pen width in logical units; 0 asks for the thinnest line, which stroke() handles apart.
    double width = 0;
    // Red is in the lowest byte, then green, then blue.
    uint32_t colour = 0;
    EpfFont font;
    // Font height in logical units, without sign; 0 means none was given.
    double height = 0;
};

// Everything SaveDC has to bring back, copied by value as a whole. That takes in the current point
// and the selected objects, so a restored state doesn't depend on what the object table holds by
// then.
struct DcState {
    uint32_t mapMode = 1;
    // Extents start at 1 by 1, so the ratio in pageMapping() is 1 until a record sets them.
    double windowX = 0, windowY = 0, windowW = 1, windowH = 1;
    double viewX = 0, viewY = 0, viewW = 1, viewH = 1;
    cairo_matrix_t world{1, 0, 0, 1, 0, 0};
    Object pen{Kind::Pen, false, 0, 0, {}, 0};
    Object brush{Kind::Brush, false, 0, 0xFFFFFF, {}, 0};
    Object font{Kind::Font, false, 0, 0, {}, 0};
    uint32_t textColour = 0;
    uint32_t bkMode = 2;
    uint32_t bkColour = 0xFFFFFF;
    uint32_t textAlign = 0;
    uint32_t fillMode = 1;
    // The current point is kept in logical units, not page units, so a change of mapping between
    // MoveTo and LineTo also moves where the line starts.
    double x = 0, y = 0;
};

void setColour(cairo_t* cr, uint32_t colour)
{
    // For example 0x000080FF gives red 0xFF, green 0x80 and blue 0, an orange; the top byte is
    // ignored.
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

// UTF-16 little-endian code units as UTF-8; unpaired surrogates become
// the replacement character.
std::string utf8Of(const uint8_t* units, size_t count)
{
    // `count` is in code units, so the caller must vouch for 2 * count readable bytes.
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        uint32_t code = units[2 * i] | uint32_t(units[2 * i + 1]) << 8;
        // The test on i + 1 keeps the look at the next unit inside the buffer when a high
        // surrogate comes last.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < count) {
            const uint32_t low = units[2 * i + 2] | uint32_t(units[2 * i + 3]) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second
                // unit is then stepped over so it isn't read again as a lone surrogate.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Joined pairs are at least 0x10000 by now, so whatever is still in this range had no
        // partner.
        if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
        // A zero unit ends the text. Face names sit in a field of fixed length, and the results
        // are handed to cairo as C strings, which would stop there too.
        if (code == 0)
            break;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // For example U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Holds the drawing state between records. The context, the face callback and the limits are
// borrowed, so they must outlive the player, and cairo's matrix is set afresh by the drawing
// methods rather than kept current.
class Player {
public:
    // `outer` is the user space texts are shown in; `placement` maps the
    // reference device's pixels into it.
    Player(cairo_t* cr, const cairo_matrix_t& outer, const cairo_matrix_t& placement, double pixelsPerMmX,
        double pixelsPerMmY, const PdfMetafilePlayer::FaceFor& faceFor, const PdfMetafileLimits& limits)
        : m_cr(cr)
        , m_outer(outer)
        , m_placement(placement)
        , m_pixelsPerMmX(pixelsPerMmX)
        , m_pixelsPerMmY(pixelsPerMmY)
        , m_faceFor(faceFor)
        , m_limits(limits)
    {
    }
    // Metafiles may end with states still saved. Undoing their cairo_save calls here leaves
    // cairo's stack as deep as the constructor found it.
    ~Player()
    {
        for (size_t i = 0; i < m_saved.size(); ++i)
            cairo_restore(m_cr);
    }

    // Offsets count from the start of the record, whose first 8 bytes are its type and size, so
    // parameters begin at 8.
    void play(uint32_t type, const EpfMetafileRecord& r)
    {
        switch (type) {
        case Emr::SetMapMode: m_dc.mapMode = r.u32(8); break;
        case Emr::SetWindowExt:
            // Extents are read as signed: a negative one flips its axis through the ratio in
            // pageMapping().
            m_dc.windowW = r.i32(8);
            m_dc.windowH = r.i32(12);
            break;
        case Emr::SetWindowOrg:
            m_dc.windowX = r.i32(8);
            m_dc.windowY = r.i32(12);
            break;
        case Emr::SetViewportExt:
            m_dc.viewW = r.i32(8);
            m_dc.viewH = r.i32(12);
            break;
        case Emr::SetViewportOrg:
            m_dc.viewX = r.i32(8);
            m_dc.viewY = r.i32(12);
            break;
        case Emr::SetWorldTransform:
        case Emr::ModifyWorldTransform: transform(type, r); break;
        case Emr::SetBkMode: m_dc.bkMode = r.u32(8); break;
        case Emr::SetBkColor: m_dc.bkColour = r.u32(8); break;
        case Emr::SetPolyFillMode: m_dc.fillMode = r.u32(8); break;
        case Emr::SetTextAlign: m_dc.textAlign = r.u32(8); break;
        case Emr::SetTextColor: m_dc.textColour = r.u32(8); break;
        case Emr::SaveDC:
            // At the limit both the push and the cairo_save are skipped. Doing only one of them
            // would break the pairing that restore() and the destructor count on.
            if (m_saved.size() < m_limits.maxSavedStates) {
                m_saved.push_back(m_dc);
                cairo_save(m_cr);
            }
            break;
        case Emr::RestoreDC: restore(r.i32(8)); break;
        case Emr::CreatePen: {
            // Only the low four bits are compared, so other flags in the style word don't hide a
            // null pen.
            Object pen{Kind::Pen, (r.u32(12) & 0x0F) == NullPenStyle, static_cast<double>(r.i32(16)), r.u32(24), {}, 0};
            keep(r.u32(8), pen);
            break;
        }
        case Emr::ExtCreatePen: {
            // The same pen from a longer record: style, width and colour sit further on, and the
            // width is unsigned.
            Object pen{Kind::Pen, (r.u32(28) & 0x0F) == NullPenStyle, static_cast<double>(r.u32(32)), r.u32(40), {}, 0};
            keep(r.u32(8), pen);
            break;
        }
        case Emr::CreateBrush: {
            Object brush{Kind::Brush, r.u32(12) == NullBrushStyle, 0, r.u32(16), {}, 0};
            keep(r.u32(8), brush);
            break;
        }
        case Emr::CreateFont: keep(r.u32(8), font(r)); break;
        case Emr::SelectObject: select(r.u32(8)); break;
        case Emr::DeleteObject:
            // The slot is emptied, not erased, so the other indexes keep their meaning. A deleted
            // object that is still selected goes on working, because select() copied it.
            if (const uint32_t index = r.u32(8); index < m_objects.size())
                m_objects[index] = Object();
            break;
        case Emr::MoveTo:
            m_dc.x = r.i32(8);
            m_dc.y = r.i32(12);
            break;
        case Emr::LineTo:
            useMatrix();
            // Stroking emptied cairo's path after the last record, so the line has to start again
            // from the stored point.
            cairo_move_to(m_cr, m_dc.x, m_dc.y);
            m_dc.x = r.i32(8);
            m_dc.y = r.i32(12);
            cairo_line_to(m_cr, m_dc.x, m_dc.y);
            stroke();
            break;
        case Emr::Rectangle:
        case Emr::Ellipse:
        case Emr::RoundRect: shape(type, r); break;
        case Emr::Arc:
        case Emr::Chord:
        case Emr::Pie: arc(type, r); break;
        case Emr::Polygon:
        case Emr::Polygon16:
        case Emr::Polyline:
        case Emr::Polyline16:
        case Emr::PolyBezier:
        case Emr::PolyBezier16:
        case Emr::PolylineTo:
        case Emr::PolylineTo16:
        case Emr::PolyBezierTo:
        case Emr::PolyBezierTo16: poly(type, r); break;
        case Emr::PolyPolygon:
        case Emr::PolyPolygon16:
        case Emr::PolyPolyline:
        case Emr::PolyPolyline16: polyPoly(type, r); break;
        case Emr::IntersectClipRect: {
            useMatrix();
            // The corners are transformed as the rectangle is added, so resetting the matrix
            // afterwards doesn't move it. cairo_clip intersects with the clip in force and clears
            // the path; a later RestoreDC widens it again through cairo_restore.
            const double left = r.i32(8), top = r.i32(12);
            cairo_rectangle(m_cr, left, top, r.i32(16) - left, r.i32(20) - top);
            cairo_identity_matrix(m_cr);
            cairo_clip(m_cr);
            break;
        }
        case Emr::ExtTextOut: text(r); break;
        case Emr::StretchDIBits:
            // The three groups are the bitmap's place in the record, the source area and the
            // destination. The destination's size is stored at the record's end, apart from its
            // origin.
            bitmap(r, {r.u32(48), r.u32(52), r.u32(56), r.u32(60)},
                {double(r.i32(32)), double(r.i32(36)), double(r.i32(40)), double(r.i32(44))},
                {double(r.i32(24)), double(r.i32(28)), double(r.i32(72)), double(r.i32(76))});
            break;
        case Emr::BitBlt:
        case Emr::StretchBlt: transfer(type, r); break;
        default: break;
        }
    }

private:
    // Logical units to the reference device's pixels.
    cairo_matrix_t pageMapping() const
    {
        double sx = 1, sy = 1;
        switch (m_dc.mapMode) {
        case 7: // isotropic and anisotropic: the extents' ratio
        case 8:
            // A viewport 500 wide over a window 1000 wide gives 0.5. A zero window extent falls
            // back to 1 to avoid the division, while a zero viewport extent gives scale 0, which
            // useMatrix() rejects.
            sx = m_dc.windowW != 0 ? m_dc.viewW / m_dc.windowW : 1;
            sy = m_dc.windowH != 0 ? m_dc.viewH / m_dc.windowH : 1;
            break;
        case 2: sx = 0.1; break;     // 0.1 mm
        case 3: sx = 0.01; break;    // 0.01 mm
        case 4: sx = 0.254; break;   // 0.01 inch
        case 5: sx = 0.0254; break;  // 0.001 inch
        case 6: sx = 25.4 / 1440; break; // twips
        default: break;
        }
        // In these modes sx is still millimetres per unit. At 10 pixels per mm, mode 3 gives sx =
        // 0.1 and sy = -0.1, negative because y counts upwards here. sy has to be worked out
        // before sx is overwritten.
        if (m_dc.mapMode >= 2 && m_dc.mapMode <= 6) {
            sy = -sx * m_pixelsPerMmY;
            sx *= m_pixelsPerMmX;
        }
        cairo_matrix_t page;
        // The offset puts the window origin on the viewport origin: with windowX 100, sx 0.5 and
        // viewX 20 it is 20 - 50 = -30, and logical 100 lands on 50 - 30 = 20.
        cairo_matrix_init(&page, sx, 0, 0, sy, m_dc.viewX - m_dc.windowX * sx, m_dc.viewY - m_dc.windowY * sy);
        return page;
    }

    // cairo_matrix_multiply applies its first argument first, so a point passes through the world
    // transform, then the page mapping, then the placement. Swapping arguments would change the
    // result.
    cairo_matrix_t full() const
    {
        const cairo_matrix_t page = pageMapping();
        cairo_matrix_t worldPage, all;
        cairo_matrix_multiply(&worldPage, &m_dc.world, &page);
        cairo_matrix_multiply(&all, &worldPage, &m_placement);
        return all;
    }

    // Paths are made in logical units; a singular mapping draws nothing.
    bool useMatrix()
    {
        cairo_matrix_t all = full();
        cairo_matrix_t check = all;
        // A matrix without an inverse would put the cairo context into an error state that stops
        // all later drawing, so it is tested on a copy, which the inversion overwrites.
        if (cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS) {
            cairo_new_path(m_cr);
            return false;
        }
        cairo_set_matrix(m_cr, &all);
        return true;
    }

    void transform(uint32_t type, const EpfMetafileRecord& r)
    {
        cairo_matrix_t given;
        cairo_matrix_init(&given, r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
        // One NaN or infinity drops the whole record before the world transform is touched.
        for (double value : {given.xx, given.yx, given.xy, given.yy, given.x0, given.y0})
            if (!std::isfinite(value))
                return;
        if (type == Emr::SetWorldTransform) {
            m_dc.world = given;
            return;
        }
        const cairo_matrix_t world = m_dc.world;
        // Mode 2 applies the given matrix before the current one, mode 3 after it. With a current
        // scale of 2 and a given shift of 10, mode 2 maps x to 2(x + 10) and mode 3 maps it to 2x
        // + 10.
        switch (r.u32(32)) {
        case 1: cairo_matrix_init_identity(&m_dc.world); break;
        case 2: cairo_matrix_multiply(&m_dc.world, &given, &world); break;
        case 3: cairo_matrix_multiply(&m_dc.world, &world, &given); break;
        default: break;
        }
    }

    void restore(int32_t which)
    {
        // Negative: that many states back; positive: the state saved as that one.
        const int64_t depth = static_cast<int64_t>(m_saved.size());
        // The target is the stack depth to go back to. With three states saved, -1 gives 2 and
        // pops one, while 1 gives 0 and pops all three; 0 gives -1 and is refused below.
        const int64_t target = which < 0 ? depth + which : static_cast<int64_t>(which) - 1;
        if (target < 0 || target >= depth)
            return;
        // States are popped one at a time because each has its own cairo_save to undo; the last
        // one popped is the state that stays.
        while (static_cast<int64_t>(m_saved.size()) > target) {
            m_dc = m_saved.back();
            m_saved.pop_back();
            cairo_restore(m_cr);
        }
    }

    void keep(uint32_t index, const Object& object)
    {
        // The index comes from the file, so the limit also bounds how far the table below can be
        // made to grow. Slot 0 is never filled.
        if (index == 0 || index >= m_limits.maxObjects)
            return;
        // Slots skipped over by the resize have Kind::None, which select() ignores.
        if (index >= m_objects.size())
            m_objects.resize(index + 1);
        m_objects[index] = object;
    }

    Object font(const EpfMetafileRecord& r) const
    {
        // The sign of the height is dropped, so -12 and 12 give the same size.
        Object made{Kind::Font, false, 0, 0, {}, std::abs(static_cast<double>(r.i32(12)))};
        // A weight of 0 means none was asked for and becomes the regular 400.
        made.font.weight = r.u32(28) ? std::min<uint32_t>(r.u32(28), 1000) : 400;
        // The italic, underline and strikeout bytes count as set when nonzero and become the flags
        // 2, 4 and 8.
        made.font.effects = (r.u8(32) ? 2u : 0u) | (r.u8(33) ? 4u : 0u) | (r.u8(34) ? 8u : 0u);
        // The name field is 32 UTF-16 units, 64 bytes; when bytes() gives null the face name stays
        // empty.
        if (const uint8_t* face = r.bytes(40, 64))
            made.font.face = utf8Of(face, 32);
        return made;
    }

    void select(uint32_t index)
    {
        if (index & StockObject) {
            // For example 0x80000004 leaves 4, the black brush. Stock 5 and 8 only mark the
            // present brush or pen as null, and numbers outside the cases below change nothing.
            const uint32_t stock = index & ~StockObject;
            static constexpr uint32_t Greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
            if (stock <= 4)
                m_dc.brush = {Kind::Brush, false, 0, Greys[stock], {}, 0};
            else if (stock == 5)
                m_dc.brush.null = true;
            else if (stock == 6 || stock == 7)
                m_dc.pen = {Kind::Pen, false, 0, stock == 6 ? 0xFFFFFFu : 0u, {}, 0};
            else if (stock == 8)
                m_dc.pen.null = true;
            else if (stock >= 10 && stock <= 17)
                m_dc.font = Object{Kind::Font, false, 0, 0, {}, 0};
            return;
        }
        // An index past the table leaves the selection as it was, and so does an empty slot, whose
        // kind matches none of the cases.
        if (index >= m_objects.size())
            return;
        const Object& object = m_objects[index];
        if (object.kind == Kind::Pen)
            m_dc.pen = object;
        else if (object.kind == Kind::Brush)
            m_dc.brush = object;
        else if (object.kind == Kind::Font)
            m_dc.font = object;
    }

    // The path made, filled with the brush when `closed`, then outlined
    // with the pen; a pen of width 0 is one device pixel wide.
    void paint(bool closed)
    {
        if (closed && !m_dc.brush.null) {
            setColour(m_cr, m_dc.brush.colour);
            // Decides how overlapping parts of one path are filled: any mode other than 2 leaves
            // holes where they overlap an even number of times.
            cairo_set_fill_rule(m_cr, m_dc.fillMode == Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            // Keeps the path, which the outline below still needs.
            cairo_fill_preserve(m_cr);
        }
        stroke();
    }

    // Ends the path of every drawing that reaches it. With a null pen the path must be dropped by
    // hand, or it would be joined to the next record's.
    void stroke()
    {
        if (m_dc.pen.null) {
            cairo_new_path(m_cr);
            return;
        }
        setColour(m_cr, m_dc.pen.colour);
        if (m_dc.pen.width > 0) {
            // Set under the logical matrix, so the line widens and narrows with the mapping.
            cairo_set_line_width(m_cr, m_dc.pen.width);
        } else {
            // The path is already stored in transformed form, so changing the matrix now affects
            // the line width alone: one reference device pixel, whatever the logical units are.
            cairo_set_matrix(m_cr, &m_placement);
            cairo_set_line_width(m_cr, 1);
        }
        cairo_stroke(m_cr);
    }

    void shape(uint32_t type, const EpfMetafileRecord& r)
    {
        if (!useMatrix())
            return;
        const double left = r.i32(8), top = r.i32(12), right = r.i32(16), bottom = r.i32(20);
        const double width = right - left, height = bottom - top;
        if (type == Emr::Rectangle) {
            cairo_rectangle(m_cr, left, top, width, height);
        } else if (type == Emr::Ellipse) {
            // An empty box would make the scale below singular.
            if (width == 0 || height == 0)
                return;
            // A unit circle is stretched to the box: 100 by 50 at the origin gives centre (50, 25)
            // and scales 50 and 25. The restore comes before painting so the pen isn't stretched
            // as well; cairo keeps the path across it.
            cairo_save(m_cr);
            cairo_translate(m_cr, left + width / 2, top + height / 2);
            cairo_scale(m_cr, width / 2, height / 2);
            cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(m_cr);
        } else {
            // The record holds the corner ellipse's full size, so it is halved, then capped at
            // half the box: a corner 40 wide in a box 30 wide gets radius 15.
            const double rx = std::min(std::abs(r.i32(24) / 2.0), std::abs(width) / 2);
            const double ry = std::min(std::abs(r.i32(28) / 2.0), std::abs(height) / 2);
            // The corners below rely on x0 <= x1 and y0 <= y1, which the record need not give.
            const double x0 = std::min(left, right), y0 = std::min(top, bottom);
            const double x1 = std::max(left, right), y1 = std::max(top, bottom);
            if (rx <= 0 || ry <= 0) {
                cairo_rectangle(m_cr, x0, y0, x1 - x0, y1 - y0);
            } else {
                cairo_save(m_cr);
                cairo_new_sub_path(m_cr);
                // Each row is a corner's centre and start angle, going round from (x1, y0).
                // cairo_arc draws a line from the current point to its start, which makes the
                // straight sides between the quarter turns.
                const double corners[4][3] = {{x1 - rx, y0 + ry, -M_PI / 2}, {x1 - rx, y1 - ry, 0},
                    {x0 + rx, y1 - ry, M_PI / 2}, {x0 + rx, y0 + ry, M_PI}};
                for (const auto& corner : corners) {
                    cairo_save(m_cr);
                    cairo_translate(m_cr, corner[0], corner[1]);
                    cairo_scale(m_cr, rx, ry);
                    cairo_arc(m_cr, 0, 0, 1, corner[2], corner[2] + M_PI / 2);
                    cairo_restore(m_cr);
                }
                // Adds the last side, the one along y0.
                cairo_close_path(m_cr);
                cairo_restore(m_cr);
            }
        }
        paint(true);
    }

    // Records 45 to 47: the part of the box's ellipse from the radial
    // through the start point to the one through the end point,
    // counterclockwise as the page shows it; a chord closes it, a pie joins
    // it to the centre.
    void arc(uint32_t type, const EpfMetafileRecord& r)
    {
        const double left = r.i32(8), top = r.i32(12), right = r.i32(16), bottom = r.i32(20);
        const double rx = (right - left) / 2, ry = (bottom - top) / 2;
        // Tested before the angles, which divide by both radii.
        if (rx == 0 || ry == 0 || !useMatrix())
            return;
        const double cx = left + rx, cy = top + ry;
        // Dividing by the radii gives angles on the unit circle that is scaled up below. Only a
        // point's direction from the centre counts, not its distance. For a box 200 by 100 at the
        // origin, start (200, 50) gives 0 and end (100, 0) gives -π/2, a quarter turn.
        const double from = std::atan2((r.i32(28) - cy) / ry, (r.i32(24) - cx) / rx);
        double to = std::atan2((r.i32(36) - cy) / ry, (r.i32(32) - cx) / rx);
        // The arc runs towards smaller angles, so the end must lie below the start. Equal angles
        // thus give a full turn rather than nothing.
        if (to >= from)
            to -= 2 * M_PI;
        cairo_save(m_cr);
        cairo_translate(m_cr, cx, cy);
        cairo_scale(m_cr, rx, ry);
        // Starting at the centre makes the arc call add the first radius; closing the path adds
        // the second.
        if (type == Emr::Pie)
            cairo_move_to(m_cr, 0, 0);
        else
            cairo_new_sub_path(m_cr);
        cairo_arc_negative(m_cr, 0, 0, 1, from, to);
        if (type != Emr::Arc)
            cairo_close_path(m_cr);
        cairo_restore(m_cr);
        paint(type != Emr::Arc);
    }

    // `count` points at `at`, in 16-bit or 32-bit pairs; none when they are
    // not all inside the record.
    bool points(const EpfMetafileRecord& r, size_t at, uint32_t count, bool small, std::vector<double>& out) const
    {
        const size_t each = small ? 4 : 8;
        // The count is compared with the record's size first, so the multiplication that follows
        // can't overflow.
        if (count > r.size() / each || !r.has(at, size_t(count) * each))
            return false;
        out.clear();
        out.reserve(size_t(count) * 2);
        for (uint32_t i = 0; i < count; ++i) {
            // x and y alternate in the result: point i is at 2 * i and 2 * i + 1, which the
            // callers index by.
            out.push_back(small ? r.i16(at + i * each) : r.i32(at + i * each));
            out.push_back(small ? r.i16(at + i * each + 2) : r.i32(at + i * each + 4));
        }
        return true;
    }

    // Works because the 16-bit types are numbered without a gap, 85 to 91.
    static bool isSmall(uint32_t type) { return type >= Emr::PolyBezier16 && type <= Emr::PolyPolygon16; }

    void poly(uint32_t type, const EpfMetafileRecord& r)
    {
        std::vector<double> list;
        const uint32_t count = r.u32(24);
        if (!points(r, 28, count, isSmall(type), list) || count == 0 || !useMatrix())
            return;
        const bool fromCurrent = type == Emr::PolylineTo || type == Emr::PolylineTo16 || type == Emr::PolyBezierTo
            || type == Emr::PolyBezierTo16;
        const bool bezier = type == Emr::PolyBezier || type == Emr::PolyBezier16 || type == Emr::PolyBezierTo
            || type == Emr::PolyBezierTo16;
        // Index of the first point not yet used: the first listed point is the start unless the
        // path goes on from the current point.
        size_t i = 0;
        if (fromCurrent) {
            cairo_move_to(m_cr, m_dc.x, m_dc.y);
        } else {
            cairo_move_to(m_cr, list[0], list[1]);
            i = 1;
        }
        if (bezier) {
            // A curve takes three points and starts where the last one ended. PolyBezier with 7
            // points makes two curves, from 1 and 4; one or two points left over are ignored.
            for (; i + 3 <= count; i += 3)
                cairo_curve_to(m_cr, list[2 * i], list[2 * i + 1], list[2 * i + 2], list[2 * i + 3], list[2 * i + 4],
                    list[2 * i + 5]);
        } else {
            for (; i < count; ++i)
                cairo_line_to(m_cr, list[2 * i], list[2 * i + 1]);
        }
        // Only the To variants move the current point; the others neither read nor change it.
        if (fromCurrent) {
            m_dc.x = list[2 * (count - 1)];
            m_dc.y = list[2 * (count - 1) + 1];
        }
        const bool polygon = type == Emr::Polygon || type == Emr::Polygon16;
        if (polygon)
            cairo_close_path(m_cr);
        paint(polygon);
    }

    void polyPoly(uint32_t type, const EpfMetafileRecord& r)
    {
        // The record holds the number of polygons, the total of points, one count per polygon from
        // 32, and then the points of all polygons in a single run.
        const uint32_t polygons = r.u32(24);
        const uint32_t total = r.u32(28);
        if (polygons > r.size() / 4 || !r.has(32, size_t(polygons) * 4))
            return;
        std::vector<double> list;
        if (!points(r, 32 + size_t(polygons) * 4, total, isSmall(type), list) || !useMatrix())
            return;
        const bool closed = type == Emr::PolyPolygon || type == Emr::PolyPolygon16;
        size_t at = 0;
        for (uint32_t p = 0; p < polygons; ++p) {
            const uint32_t count = r.u32(32 + size_t(p) * 4);
            // `at` never passes `total`, so the subtraction can't wrap. With a total of 10 and
            // counts 4 and 7, the second exceeds the 6 left and ends the loop; the first is still
            // painted.
            if (count > total - at)
                break;
            for (uint32_t i = 0; i < count; ++i) {
                if (i == 0)
                    cairo_move_to(m_cr, list[2 * (at + i)], list[2 * (at + i) + 1]);
                else
                    cairo_line_to(m_cr, list[2 * (at + i)], list[2 * (at + i) + 1]);
            }
            if (closed && count)
                cairo_close_path(m_cr);
            at += count;
        }
        // All parts are painted as one path, so the fill rule can turn a polygon inside another
        // into a hole.
        paint(closed);
    }

    void text(const EpfMetafileRecord& r)
    {
        const uint32_t chars = r.u32(44);
        const uint32_t offset = r.u32(48);
        // Testing the character count against half the record's size keeps the doubled length in
        // range; the offset counts from the record's start.
        const uint8_t* units = chars <= r.size() / 2 ? r.bytes(offset, size_t(chars) * 2) : nullptr;
        if (!units || chars == 0 || !useMatrix())
            return;
        const std::string utf8 = utf8Of(units, chars);
        const cairo_matrix_t all = full();
        // The background box is filled while the logical matrix is still set, and before the text
        // so that it lies behind it.
        if (r.u32(52) & OpaqueText) {
            const double left = r.i32(56), top = r.i32(60);
            cairo_rectangle(m_cr, left, top, r.i32(64) - left, r.i32(68) - top);
            setColour(m_cr, m_dc.bkColour);
            cairo_fill(m_cr);
        }
        double x = r.i32(36), y = r.i32(40);
        cairo_matrix_transform_point(&all, &x, &y);
        // The font's height as its vertical extent maps.
        const double scale = std::hypot(all.xy, all.yy);
        const double height = (m_dc.font.height > 0 ? m_dc.font.height : 200 / std::max(scale, 1e-9)) * scale;
        // A text too small to see or larger than any page is left out (cairo
        // gives such sizes no font).
        if (!(height >= MinTextPoints && height <= MaxTextPoints))
            return;
        cairo_set_matrix(m_cr, &m_outer);
        // With no callback or no face, the font face already set on the context stays in use.
        cairo_font_face_t* face = m_faceFor ? m_faceFor(m_dc.font.font) : nullptr;
        if (face)
            cairo_set_font_face(m_cr, face);
        cairo_set_font_size(m_cr, height);
        cairo_font_extents_t metrics;
        cairo_font_extents(m_cr, &metrics);
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr, utf8.c_str(), &extents);
        // With neither bit set the reference point is the top of the text, so the baseline goes
        // one ascent lower; 8 means the bottom. For 24, the baseline, y is right as it stands.
        const uint32_t vertical = m_dc.textAlign & 24;
        if (vertical == 0)
            y += metrics.ascent;
        else if (vertical == 8)
            y -= metrics.descent;
        // Centred text has both bits of 6 set, right-aligned only 2, so centring must be tested
        // first.
        if ((m_dc.textAlign & 6) == 6)
            x -= extents.x_advance / 2;
        else if (m_dc.textAlign & 2)
            x -= extents.x_advance;
        setColour(m_cr, m_dc.textColour);
        cairo_move_to(m_cr, x, y);
        cairo_show_text(m_cr, utf8.c_str());
        // cairo_show_text leaves a current point after the text, which the next record's path
        // shouldn't start with.
        cairo_new_path(m_cr);
    }

    // A source area is in bitmap pixels, a destination in logical units. A negative destination
    // size mirrors the picture through the scale in bitmap().
    struct Area {
        double x, y, width, height;
    };
    // Offsets count from the start of the record; header and pixel data are located separately and
    // need not touch.
    struct Dib {
        uint32_t infoAt, infoSize, bitsAt, bitsSize;
    };

    // Records 76 and 77: a bitmap stretched over the destination, or, with
    // no bitmap, the destination filled by the raster operation.
    void transfer(uint32_t type, const EpfMetafileRecord& r)
    {
        const Area destination{double(r.i32(24)), double(r.i32(28)), double(r.i32(32)), double(r.i32(36))};
        const Dib dib{r.u32(84), r.u32(88), r.u32(92), r.u32(96)};
        if (dib.infoSize == 0) {
            const uint32_t operation = r.u32(40);
            // A pattern copy needs a brush that isn't null, while blackness and whiteness bring
            // their own colour. Other operations draw nothing.
            if ((operation != PatternCopy || m_dc.brush.null) && operation != Blackness && operation != Whiteness)
                return;
            if (!useMatrix())
                return;
            cairo_rectangle(m_cr, destination.x, destination.y, destination.width, destination.height);
            setColour(m_cr, operation == Blackness ? 0 : operation == Whiteness ? 0xFFFFFF : m_dc.brush.colour);
            cairo_fill(m_cr);
            return;
        }
        const bool stretched = type == Emr::StretchBlt;
        // BitBlt has no source size, so the destination's is used and the scale comes out as 1.
        const Area source{double(r.i32(44)), double(r.i32(48)), stretched ? double(r.i32(100)) : destination.width,
            stretched ? double(r.i32(104)) : destination.height};
        bitmap(r, dib, source, destination, true);
    }

    // The part `source` of a bitmap of the record stretched over
    // `destination`. A source y counts from the bottom row of a bottom-up
    // bitmap in a bitmap record (80, 81) and from the top in a transfer.
    void bitmap(const EpfMetafileRecord& r, const Dib& dib, const Area& source, const Area& destination,
        bool fromTop = false)
    {
        const uint8_t* info = r.bytes(dib.infoAt, dib.infoSize);
        const uint8_t* bits = r.bytes(dib.bitsAt, dib.bitsSize);
        // The 40 bytes cover the height read from the header below, and a source size of 0 would
        // be divided by.
        if (!info || !bits || dib.infoSize < 40 || source.width == 0 || source.height == 0)
            return;
        // The decoder takes one block, so the two pieces are copied together, header first.
        std::vector<uint8_t> packed(info, info + dib.infoSize);
        packed.insert(packed.end(), bits, bits + dib.bitsSize);
        EpfDibDecoder decoder(m_limits.maxBitmapPixels);
        EpfImage image;
        if (!decoder.decode(packed.data(), packed.size(), image) || image.width <= 0 || image.height <= 0)
            return;
        // The surface borrows the pixels of `image` without copying them, so `image` must outlive
        // it.
        cairo_surface_t* pixels = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
            CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
        if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS || !useMatrix()) {
            cairo_surface_destroy(pixels);
            return;
        }
        const int32_t headerHeight
            = static_cast<int32_t>(info[8] | info[9] << 8 | info[10] << 16 | uint32_t(info[11]) << 24);
        // In a bottom-up bitmap, with a positive header height, the source y is turned round: 100
        // rows, y 10 and height 20 start at row 70 from the top.
        const double sourceY = headerHeight > 0 && !fromTop ? image.height - source.y - source.height : source.y;
        cairo_save(m_cr);
        // cairo_paint would draw the whole bitmap; the clip keeps what lies outside `source` off
        // the page.
        cairo_rectangle(m_cr, destination.x, destination.y, destination.width, destination.height);
        cairo_clip(m_cr);
        cairo_translate(m_cr, destination.x, destination.y);
        // After this one unit is one source pixel: 50 pixels over a width of 200 gives a scale of
        // 4. The offset below then brings the source's corner to the destination's.
        cairo_scale(m_cr, destination.width / source.width, destination.height / source.height);
        cairo_set_source_surface(m_cr, pixels, -source.x, -sourceY);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
        cairo_surface_destroy(pixels);
    }

    cairo_t* m_cr;
    cairo_matrix_t m_outer;
    cairo_matrix_t m_placement;
    double m_pixelsPerMmX, m_pixelsPerMmY;
    const PdfMetafilePlayer::FaceFor& m_faceFor;
    const PdfMetafileLimits& m_limits;
    DcState m_dc;
    // One entry for each cairo_save that is still open.
    std::vector<DcState> m_saved;
    // Indexed by the number the record gives the object.
    std::vector<Object> m_objects;
};

} // namespace

bool PdfMetafilePlayer::play(cairo_t* cr, const EpfMetafile& metafile, double x, double y, double width,
    double height)
{
    const EpfMetafileRecord header(metafile.bytes.data(), metafile.bytes.size());
    const double frameLeft = header.i32(24), frameTop = header.i32(28);
    const double frameRight = header.i32(32), frameBottom = header.i32(36);
    const double deviceX = header.i32(72), deviceY = header.i32(76);
    double micronsX = header.i32(80) * 1000.0, micronsY = header.i32(84) * 1000.0;
    // Longer headers also give the device size in micrometres, which is finer than the whole
    // millimetres read above.
    if (header.u32(4) >= 108) {
        micronsX = header.i32(100);
        micronsY = header.i32(104);
    }
    // The frame in the reference device's pixels, as the engine's player
    // finds it; without a device size, the bounds.
    double left = 0, top = 0, right = 0, bottom = 0;
    // These stay 0 without a device size, which leaves map modes 2 to 6 with a mapping that can't
    // be inverted.
    double perMmX = 0, perMmY = 0;
    if (deviceX > 0 && deviceY > 0 && micronsX > 0 && micronsY > 0 && frameRight != frameLeft
        && frameBottom != frameTop) {
        // The frame is in hundredths of a millimetre. A device of 1000 pixels over 250 mm has 4
        // pixels per mm, so a frame edge at 5000 is 50 mm, or pixel 200.
        perMmX = deviceX / (micronsX / 1000.0);
        perMmY = deviceY / (micronsY / 1000.0);
        left = std::round(frameLeft * perMmX / 100);
        right = std::round(frameRight * perMmX / 100);
        top = std::round(frameTop * perMmY / 100);
        bottom = std::round(frameBottom * perMmY / 100);
    } else {
        left = header.i32(8);
        top = header.i32(12);
        // The bounds include their last pixel: 0 to 99 is 100 pixels wide.
        right = header.i32(16) + 1.0;
        bottom = header.i32(20) + 1.0;
    }
    // Refused before the context is touched; an empty frame would be divided by below.
    if (right == left || bottom == top || width <= 0 || height <= 0)
        return false;
    cairo_matrix_t outer;
    cairo_get_matrix(cr, &outer);
    cairo_matrix_t fit;
    // With left 10, right 210, x 50 and width 100 the scale is 0.5 and the offset 50 - 5 = 45, so
    // pixel 10 lands on 50 and pixel 210 on 150.
    cairo_matrix_init(&fit, width / (right - left), 0, 0, height / (bottom - top), x - left * width / (right - left),
        y - top * height / (bottom - top));
    cairo_matrix_t placement;
    // The fit comes first and the caller's matrix second, so the result can replace the context's
    // matrix outright.
    cairo_matrix_multiply(&placement, &fit, &outer);

    cairo_save(cr);
    // cairo_save doesn't cover the path, so one the caller had begun is lost here.
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    std::string error;
    {
        // The inner block ends the player before the cairo_restore below. Its destructor first
        // undoes saves left open by the metafile; otherwise that restore would undo one of them
        // instead of the save made here.
        Player player(cr, outer, placement, perMmX, perMmY, m_faceFor, m_limits);
        EpfWalkMetafile(metafile.bytes.data(), metafile.bytes.size(), SIZE_MAX, error,
            [&player](uint32_t type, const EpfMetafileRecord& record) {
                player.play(type, record);
                return true;
            });
    }
    cairo_restore(cr);
    return true;
}

} // namespace lmxfpdf
