/*
 * Builds an enhanced metafile in memory while a device context is drawn on. The drawing methods
 * append one record each to a shared byte buffer, framed by begin and end, and most also widen a
 * running device-space bounding box. Pens, brushes, fonts and palettes get a table index the first
 * time they are used, which writes their creation record just ahead of the record that refers to
 * them. A hook on object deletion reaches the live recorders, so that an index is released when
 * its object goes. finish comes last: it adds the end record, then builds the header from the
 * totals gathered so far and puts it in front.
 */
#include "platform/gdi/EmfRecorder.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/EnhMetaFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

namespace {

// Marks an index as a stock object rather than a slot of the metafile's own table: stock object 4
// is written as 0x80000004 and needs no creation record.
constexpr uint32_t kStockFlag = 0x80000000;

// A metafile's coordinates are outside input: bounds saturate at the
// limits of 32 bits instead of overflowing.
LONG widened(LONG value, LONG by)
{
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{value} + by, INT32_MIN, INT32_MAX));
}

// Expects a value already taken to a whole number by floor or ceil, since the cast itself only
// truncates. The clamp comes before the cast because converting an out-of-range double to an
// integer is undefined.
LONG rounded(double value)
{
    return static_cast<LONG>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

// Recorders between construction and destruction, as pointers that are not owned. The vector is
// allocated once and not freed, so it is still there for a recorder or an object destroyed during
// program exit.
std::vector<EmfRecorder*>& recorders()
{
    static auto* live = new std::vector<EmfRecorder*>;
    return *live;
}

// A plain function, as the hook carries no recorder of its own; it tells the live recorders, and
// those that never used the object ignore the call.
void objectGone(GdiObject* object)
{
    for (EmfRecorder* recorder : recorders())
        recorder->objectDeleted(object);
}

// Compares by identity, so an ordinary object that merely looks like a stock one gives -1 and is
// recorded as a table object.
int stockIndexOf(GdiObject* object)
{
    for (int i = 0; i <= DC_PEN; ++i)
        if (StockObject(i) == object)
            return i;
    return -1;
}

// Decides between the 16-bit and 32-bit forms of the point records; both limits are inclusive, so
// 32767 still fits and 32768 does not.
bool fits16(const POINT& point)
{
    return point.x >= -32768 && point.x <= 32767 && point.y >= -32768 && point.y <= 32767;
}

} // namespace

// A frame given here is kept as it is and wins over the one finish would derive from the drawn
// bounds.
EmfRecorder::EmfRecorder(const RECT* frame, std::u16string description, std::u16string fileName)
    : m_description(std::move(description)), m_fileName(std::move(fileName))
{
    if (frame) {
        m_hasFrame = true;
        m_frame = *frame;
    }
    AddObjectDeletedHook(objectGone);
    recorders().push_back(this);
}

// Leaves the list so that objectGone does not call into a destroyed recorder.
EmfRecorder::~EmfRecorder()
{
    auto& live = recorders();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Opens a record and returns its offset, not a pointer, because the buffer may move as it grows.
// Records cannot nest: whatever may write a record of its own, such as objectIndex, has to run
// before begin.
size_t EmfRecorder::begin(DWORD type)
{
    size_t start = m_records.size();
    put32(type);
    // Holds the place of the record's size until end knows it.
    put32(0);
    return start;
}

// Closes the record opened at start. The padding is added before the size is taken, so the size
// includes it and the next record starts on a multiple of four: 8 bytes of type and size plus 6 of
// data are padded to 16.
void EmfRecorder::end(size_t start)
{
    while (m_records.size() % 4)
        m_records.push_back(0);
    auto size = static_cast<uint32_t>(m_records.size() - start);
    std::memcpy(m_records.data() + start + 4, &size, sizeof size);
    ++m_recordCount;
}

// Writes the low byte first whatever the host's byte order, as the metafile format is
// little-endian.
void EmfRecorder::put32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_records.push_back(static_cast<uint8_t>(value >> shift));
}

void EmfRecorder::put16(uint16_t value)
{
    m_records.push_back(static_cast<uint8_t>(value));
    m_records.push_back(static_cast<uint8_t>(value >> 8));
}

void EmfRecorder::putRect(const RECT& rect)
{
    put32(static_cast<uint32_t>(rect.left));
    put32(static_cast<uint32_t>(rect.top));
    put32(static_cast<uint32_t>(rect.right));
    put32(static_cast<uint32_t>(rect.bottom));
}

// Copies the bytes as they lie in memory, without padding; end pads the record as a whole. A size
// of zero adds nothing.
void EmfRecorder::putBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_records.insert(m_records.end(), bytes, bytes + size);
}

// Grows the picture's bounds, in device pixels with right and bottom excluded. Empty rectangles
// are dropped, so a record without points does not pull the bounds to the origin.
void EmfRecorder::addBounds(const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The first box is taken as it is; a union with the unset rectangle would bring in coordinates
    // that were never drawn.
    if (!m_hasBounds) {
        m_bounds = rect;
        m_hasBounds = true;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, rect.left);
    m_bounds.top = std::min(m_bounds.top, rect.top);
    m_bounds.right = std::max(m_bounds.right, rect.right);
    m_bounds.bottom = std::max(m_bounds.bottom, rect.bottom);
}

// Returns the device box of logical points, right and bottom excluded, widened for the selected
// pen. With a pen 5 pixels wide, half is 5 / 2 + 1 = 3, so the single point (10, 20) gives 7, 17,
// 13, 23. Since half is at least 1, a horizontal or vertical line still has a box that addBounds
// accepts.
RECT EmfRecorder::boundsOf(DeviceContext& dc, const POINT* points, size_t count)
{
    // Starts inside out, so that the first point sets all four sides.
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t i = 0; i < count; ++i) {
        POINT p = dc.toDevice(points[i].x, points[i].y);
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    // Without points the box is still inside out and must not reach the arithmetic below.
    if (count == 0)
        return {};
    // The pen's half width on every side, and the last pixel itself.
    LONG half = dc.state.pen ? std::max<LONG>(1, dc.deviceLengthX(dc.state.pen->width)) / 2 + 1 : 1;
    box = {widened(box.left, -half), widened(box.top, -half), widened(box.right, half), widened(box.bottom, half)};
    // The world transform is applied after the pen margin, so the margin is scaled too. A negative
    // scale swaps the sides, hence the min and max, and rounding goes outwards so that partly
    // covered pixels stay inside.
    if (dc.state.transformed) {
        double x0 = box.left * dc.state.sx + dc.state.tx, x1 = box.right * dc.state.sx + dc.state.tx;
        double y0 = box.top * dc.state.sy + dc.state.ty, y1 = box.bottom * dc.state.sy + dc.state.ty;
        box = {rounded(std::floor(std::min(x0, x1))), rounded(std::floor(std::min(y0, y1))),
               rounded(std::ceil(std::max(x0, x1))), rounded(std::ceil(std::max(y0, y1)))};
    }
    return box;
}

// Writes the bounds field of a record that is already open. Records store the last pixel included,
// whereas boundsOf excludes it, hence the subtraction: 7 to 13 is written as 7 to 12.
void EmfRecorder::putBoundsOf(DeviceContext& dc, const POINT* points, size_t count)
{
    RECT box = boundsOf(dc, points, count);
    addBounds(box);
    putRect({box.left, box.top, box.right - 1, box.bottom - 1});
}

void EmfRecorder::value(DWORD type, uint32_t value)
{
    size_t start = begin(type);
    put32(value);
    end(start);
}

void EmfRecorder::pair(DWORD type, int32_t first, int32_t second)
{
    size_t start = begin(type);
    put32(static_cast<uint32_t>(first));
    put32(static_cast<uint32_t>(second));
    end(start);
}

void EmfRecorder::quad(DWORD type, int32_t a, int32_t b, int32_t c, int32_t d)
{
    size_t start = begin(type);
    putRect({a, b, c, d});
    end(start);
}

// A record of type and size alone, 8 bytes long.
void EmfRecorder::bare(DWORD type)
{
    end(begin(type));
}

void EmfRecorder::transform(DWORD type, double sx, double sy, double tx, double ty, uint32_t mode)
{
    size_t start = begin(type);
    // The order is that of XFORM: the two zeros are the rotation and shear terms, as only scaling
    // and translation are recorded.
    float values[6] = {static_cast<float>(sx), 0, 0, static_cast<float>(sy), static_cast<float>(tx),
                       static_cast<float>(ty)};
    putBytes(values, sizeof values);
    // Only the modifying record has a mode field; for the other type the argument is ignored.
    if (type == EMR_MODIFYWORLDTRANSFORM)
        put32(mode);
    end(start);
}

// Writes the creation record for the object's kind and remembers its index. The object must not be
// a stock object or already in the table; objectIndex checks both first.
uint32_t EmfRecorder::createObject(DeviceContext& dc, GdiObject* object)
{
    uint32_t index;
    // Indexes of deleted objects are used again, the latest first, which keeps the handle table
    // small: after objects 2 and 3 are deleted in that order, the next one gets 3.
    if (!m_freeIndexes.empty()) {
        index = m_freeIndexes.back();
        m_freeIndexes.pop_back();
    } else {
        index = m_nextIndex++;
    }
    switch (object->kind()) {
    case ObjectKind::Pen: {
        auto* pen = static_cast<GdiPen*>(object);
        // A pen that follows the context's pen color is written with the color set at this moment.
        COLORREF color = pen->dcPen ? dc.state.dcPenColor : pen->color;
        if (!pen->extended) {
            size_t start = begin(EMR_CREATEPEN);
            put32(index);
            put32(pen->style);
            put32(static_cast<uint32_t>(pen->width));
            // The width is stored as a point, of which only x is used; this is its y.
            put32(0);
            put32(color);
            end(start);
        } else {
            size_t start = begin(EMR_EXTCREATEPEN);
            put32(index);
            put32(0); // no pattern bitmap
            put32(0);
            put32(0);
            put32(0);
            put32(pen->style);
            put32(static_cast<uint32_t>(pen->width));
            put32(pen->brush.lbStyle);
            put32(color);
            put32(static_cast<uint32_t>(pen->brush.lbHatch));
            // The number of dash lengths must precede them, and is zero for a pen without its own
            // pattern.
            put32(static_cast<uint32_t>(pen->userStyle.size()));
            for (DWORD length : pen->userStyle)
                put32(length);
            end(start);
        }
        break;
    }
    case ObjectKind::Brush: {
        auto* brush = static_cast<GdiBrush*>(object);
        // Pattern brushes carry their bitmap, packed as header, color table and pixels in one
        // block.
        if (brush->style == BS_PATTERN || brush->style == BS_DIBPATTERNPT || brush->style == BS_DIBPATTERN) {
            size_t start = begin(EMR_CREATEDIBPATTERNBRUSHPT);
            put32(index);
            put32(DIB_RGB_COLORS);
            BITMAPINFOHEADER header;
            // Copied out because the byte buffer promises no alignment for the structure.
            std::memcpy(&header, brush->packedDib.data(), sizeof header);
            // The color table's size is not looked up: whatever the pixel rows do not take is
            // header and table. With 80 bytes in total and 8 rows of 4 bytes, 80 - 32 leaves 48.
            // The height may be negative for a top-down bitmap, hence the abs.
            size_t headerBytes = brush->packedDib.size() - DibRowBytes(header.biWidth, header.biBitCount) *
                                                               static_cast<size_t>(std::abs(header.biHeight));
            // Offset of the bitmap from the start of the record: 8 bytes of type and size, then
            // six fields of 4. The pixels follow the header directly, so their offset is 32 plus
            // headerBytes.
            put32(32);
            put32(static_cast<uint32_t>(headerBytes));
            put32(static_cast<uint32_t>(32 + headerBytes));
            put32(static_cast<uint32_t>(brush->packedDib.size() - headerBytes));
            putBytes(brush->packedDib.data(), brush->packedDib.size());
            end(start);
        } else {
            size_t start = begin(EMR_CREATEBRUSHINDIRECT);
            put32(index);
            put32(brush->style);
            put32(brush->dcBrush ? dc.state.dcBrushColor : brush->color);
            put32(static_cast<uint32_t>(brush->hatch));
            end(start);
        }
        break;
    }
    case ObjectKind::Font: {
        auto* font = static_cast<GdiFont*>(object);
        size_t start = begin(EMR_EXTCREATEFONTINDIRECTW);
        put32(index);
        const LOGFONTW& lf = font->logFont;
        put32(static_cast<uint32_t>(lf.lfHeight));
        put32(static_cast<uint32_t>(lf.lfWidth));
        put32(static_cast<uint32_t>(lf.lfEscapement));
        put32(static_cast<uint32_t>(lf.lfOrientation));
        put32(static_cast<uint32_t>(lf.lfWeight));
        for (BYTE b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                       lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily})
            m_records.push_back(b);
        // The whole fixed-size name array is written, including what follows the terminator,
        // because the record's layout has a fixed length here.
        for (WCHAR c : lf.lfFaceName)
            put16(c);
        end(start);
        break;
    }
    case ObjectKind::Palette: {
        auto* palette = static_cast<GdiPalette*>(object);
        size_t start = begin(EMR_CREATEPALETTE);
        put32(index);
        put16(0x300);
        put16(static_cast<uint16_t>(palette->entries.size()));
        for (const PALETTEENTRY& entry : palette->entries)
            for (BYTE b : {entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags})
                m_records.push_back(b);
        end(start);
        break;
    }
    default:
        break;
    }
    m_objects[object] = index;
    return index;
}

// Gives the number by which records refer to an object. It may append a creation record, so call
// it before begin.
uint32_t EmfRecorder::objectIndex(DeviceContext& dc, GdiObject* object)
{
    int stock = stockIndexOf(object);
    if (stock >= 0)
        return kStockFlag | static_cast<uint32_t>(stock);
    auto found = m_objects.find(object);
    if (found != m_objects.end())
        return found->second;
    return createObject(dc, object);
}

// The index is fetched first, so that a new object's creation record comes before the one that
// selects it.
void EmfRecorder::selectObject(DeviceContext& dc, GdiObject* object)
{
    uint32_t index = objectIndex(dc, object);
    value(object->kind() == ObjectKind::Palette ? EMR_SELECTPALETTE : EMR_SELECTOBJECT, index);
}

void EmfRecorder::realizePalette()
{
    bare(EMR_REALIZEPALETTE);
}

// Writes the deletion and frees the index. The entry must go, because the table is keyed by
// address: a later object at the same address would otherwise be taken for this one. Objects never
// recorded, and a second call for the same one, write nothing.
void EmfRecorder::objectDeleted(GdiObject* object)
{
    auto found = m_objects.find(object);
    if (found == m_objects.end())
        return;
    value(EMR_DELETEOBJECT, found->second);
    m_freeIndexes.push_back(found->second);
    m_objects.erase(found);
}

// A null region is written with a data size of zero and the mode alone. Otherwise a 32-byte region
// header and 16 bytes per rectangle follow, so two rectangles give a size of 64. Clipping draws
// nothing, so the bounds stay as they are.
void EmfRecorder::selectClipRegion(const RegionRects* region, int32_t mode)
{
    size_t start = begin(EMR_EXTSELECTCLIPRGN);
    size_t count = region ? region->rects().size() : 0;
    put32(region ? static_cast<uint32_t>(32 + count * 16) : 0);
    put32(static_cast<uint32_t>(mode));
    if (region) {
        put32(32);
        put32(RDH_RECTANGLES);
        put32(static_cast<uint32_t>(count));
        put32(static_cast<uint32_t>(count * 16));
        putRect(region->box());
        for (const RECT& rect : region->rects())
            putRect(rect);
    }
    end(start);
}

// Shared by shapes whose record is just their rectangle. The coordinates are stored logical, as
// given; only the bounds are in device pixels.
void EmfRecorder::box(DeviceContext& dc, DWORD type, const RECT& box)
{
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    addBounds(boundsOf(dc, corners, 2));
    size_t start = begin(type);
    putRect(box);
    end(start);
}

void EmfRecorder::roundRect(DeviceContext& dc, const RECT& box, int32_t width, int32_t height)
{
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    addBounds(boundsOf(dc, corners, 2));
    size_t start = begin(EMR_ROUNDRECT);
    putRect(box);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    end(start);
}

// The two points only set the directions in which the arc starts and ends and may lie far outside
// the figure, so they are stored but left out of the bounds.
void EmfRecorder::arc(DeviceContext& dc, DWORD type, const RECT& box, POINT first, POINT last)
{
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    addBounds(boundsOf(dc, corners, 2));
    size_t start = begin(type);
    putRect(box);
    put32(static_cast<uint32_t>(first.x));
    put32(static_cast<uint32_t>(first.y));
    put32(static_cast<uint32_t>(last.x));
    put32(static_cast<uint32_t>(last.y));
    end(start);
}

// Writes the 16-bit record type if all points fit, at 4 bytes a point instead of 8; a single point
// out of range switches the whole record to 32 bits.
void EmfRecorder::points(DeviceContext& dc, DWORD type16, DWORD type32, const POINT* list, DWORD count)
{
    bool small = std::all_of(list, list + count, fits16);
    std::vector<POINT> bounded(list, list + count);
    // These two figures start at the current position, which is not in the list. It counts for the
    // bounds but is not written, so the context's position must still be the old one when this is
    // called.
    if (type32 == EMR_POLYLINETO || type32 == EMR_POLYBEZIERTO)
        bounded.push_back(dc.state.position);
    size_t start = begin(small ? type16 : type32);
    putBoundsOf(dc, bounded.data(), bounded.size());
    put32(count);
    for (DWORD i = 0; i < count; ++i) {
        if (small) {
            put16(static_cast<uint16_t>(list[i].x));
            put16(static_cast<uint16_t>(list[i].y));
        } else {
            put32(static_cast<uint32_t>(list[i].x));
            put32(static_cast<uint32_t>(list[i].y));
        }
    }
    end(start);
}

// The points of all polygons lie one after the other in list, and counts tells where each one
// ends. Counts of 3 and 4 give a total of 7, and both counts are written before the first point.
void EmfRecorder::polyPoints(DeviceContext& dc, DWORD type16, DWORD type32, const POINT* list, const DWORD* counts,
                             DWORD polygons)
{
    size_t total = 0;
    for (DWORD i = 0; i < polygons; ++i)
        total += counts[i];
    bool small = std::all_of(list, list + total, fits16);
    size_t start = begin(small ? type16 : type32);
    putBoundsOf(dc, list, total);
    put32(polygons);
    put32(static_cast<uint32_t>(total));
    for (DWORD i = 0; i < polygons; ++i)
        put32(counts[i]);
    for (size_t i = 0; i < total; ++i) {
        if (small) {
            put16(static_cast<uint16_t>(list[i].x));
            put16(static_cast<uint16_t>(list[i].y));
        } else {
            put32(static_cast<uint32_t>(list[i].x));
            put32(static_cast<uint32_t>(list[i].y));
        }
    }
    end(start);
}

// Only the end point is stored, as playback draws from its own current position. The bounds need
// the start as well, so call this before the context's position moves.
void EmfRecorder::lineTo(DeviceContext& dc, int32_t x, int32_t y)
{
    POINT ends[2] = {dc.state.position, {x, y}};
    addBounds(boundsOf(dc, ends, 2));
    pair(EMR_LINETO, x, y);
}

void EmfRecorder::setPixel(DeviceContext& dc, int32_t x, int32_t y, COLORREF color)
{
    POINT device = dc.toDevice(x, y);
    // One pixel, without a pen margin; widened keeps the excluded edge from overflowing at the
    // largest coordinate.
    addBounds({device.x, device.y, widened(device.x, 1), widened(device.y, 1)});
    size_t start = begin(EMR_SETPIXELV);
    put32(static_cast<uint32_t>(x));
    put32(static_cast<uint32_t>(y));
    put32(color);
    end(start);
}

// Shared by the region records, which differ only in the fields between the data size and the
// region header. The rectangles are logical here, since boundsOf converts them to device pixels.
void EmfRecorder::region(DeviceContext& dc, DWORD type, const std::vector<RECT>& rects, GdiBrush* brush,
                         int32_t frameWidth, int32_t frameHeight)
{
    // Must come before begin, as a brush used for the first time writes its own creation record.
    uint32_t brushIndex = brush ? objectIndex(dc, brush) : 0;
    std::vector<POINT> corners;
    RECT box{};
    for (const RECT& rect : rects) {
        corners.push_back({rect.left, rect.top});
        corners.push_back({rect.right, rect.bottom});
        // The first rectangle replaces the zero box, which would otherwise stretch the union to
        // the origin.
        if (corners.size() == 2)
            box = rect;
        box = {std::min(box.left, rect.left), std::min(box.top, rect.top), std::max(box.right, rect.right),
               std::max(box.bottom, rect.bottom)};
    }
    size_t start = begin(type);
    RECT bounds = boundsOf(dc, corners.data(), corners.size());
    addBounds(bounds);
    putRect({bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1});
    // Size of the region data: 32 for its header and 16 per rectangle, so three rectangles give
    // 80.
    put32(static_cast<uint32_t>(32 + rects.size() * 16));
    if (type == EMR_FILLRGN || type == EMR_FRAMERGN)
        put32(brushIndex);
    if (type == EMR_FRAMERGN) {
        put32(static_cast<uint32_t>(frameWidth));
        put32(static_cast<uint32_t>(frameHeight));
    }
    put32(32);
    put32(RDH_RECTANGLES);
    put32(static_cast<uint32_t>(rects.size()));
    put32(static_cast<uint32_t>(rects.size() * 16));
    putRect(box);
    for (const RECT& rect : rects)
        putRect(rect);
    end(start);
}

// Records a transfer with or without a source image. An empty dib means there is none, and the
// offsets and sizes of the bitmap are then written as zero.
void EmfRecorder::blit(DeviceContext& dc, DWORD type, const RECT& destination, DWORD rop, int32_t xSource,
                       int32_t ySource, int32_t sourceWidth, int32_t sourceHeight, COLORREF sourceBackground,
                       const std::vector<uint8_t>& dib)
{
    // With an image the stretching record is used even for a plain copy, as it also holds the size
    // of the source.
    if (!dib.empty())
        type = EMR_STRETCHBLT;
    POINT corners[2] = {{destination.left, destination.top}, {destination.right, destination.bottom}};
    RECT bounds = boundsOf(dc, corners, 2);
    addBounds(bounds);
    size_t start = begin(type);
    putRect({bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1});
    put32(static_cast<uint32_t>(destination.left));
    put32(static_cast<uint32_t>(destination.top));
    put32(static_cast<uint32_t>(destination.right - destination.left));
    put32(static_cast<uint32_t>(destination.bottom - destination.top));
    put32(rop);
    put32(static_cast<uint32_t>(xSource));
    put32(static_cast<uint32_t>(ySource));
    float identity[6] = {1, 0, 0, 1, 0, 0};
    putBytes(identity, sizeof identity);
    put32(sourceBackground);
    put32(DIB_RGB_COLORS);
    // Length of the fields before the bitmap, from which its offsets are counted; the stretching
    // record has two more fields of 4 bytes, the source width and height.
    uint32_t fixed = type == EMR_STRETCHBLT ? 108 : 100;
    // The header is taken to be followed directly by the pixels, so the image passed in must have
    // no color table or masks.
    size_t headerBytes = dib.empty() ? 0 : sizeof(BITMAPINFOHEADER);
    put32(dib.empty() ? 0 : fixed);
    put32(static_cast<uint32_t>(headerBytes));
    put32(dib.empty() ? 0 : static_cast<uint32_t>(fixed + headerBytes));
    put32(static_cast<uint32_t>(dib.size() - headerBytes));
    if (type == EMR_STRETCHBLT) {
        put32(static_cast<uint32_t>(sourceWidth));
        put32(static_cast<uint32_t>(sourceHeight));
    }
    putBytes(dib.data(), dib.size());
    end(start);
}

namespace {

// Finds where the pixels of a packed bitmap begin by subtracting their size from the total, which
// covers any color table or masks without working them out. Run-length rows have no fixed length,
// so there biSizeImage gives the size. For the other formats the min keeps the unsigned
// subtraction from wrapping.
size_t packedHeaderBytes(const std::vector<uint8_t>& dib)
{
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    size_t image = DibRowBytes(header.biWidth, header.biBitCount) * static_cast<size_t>(std::abs(header.biHeight));
    bool rle = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    return rle ? dib.size() - header.biSizeImage : dib.size() - std::min(image, dib.size());
}

} // namespace

void EmfRecorder::stretchDib(DeviceContext& dc, const RECT& destination, int32_t xSource, int32_t ySource,
                             int32_t sourceWidth, int32_t sourceHeight, const std::vector<uint8_t>& dib, UINT usage,
                             DWORD rop)
{
    POINT corners[2] = {{destination.left, destination.top}, {destination.right, destination.bottom}};
    RECT bounds = boundsOf(dc, corners, 2);
    addBounds(bounds);
    size_t headerBytes = packedHeaderBytes(dib);
    size_t start = begin(EMR_STRETCHDIBITS);
    putRect({bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1});
    put32(static_cast<uint32_t>(destination.left));
    put32(static_cast<uint32_t>(destination.top));
    put32(static_cast<uint32_t>(xSource));
    put32(static_cast<uint32_t>(ySource));
    put32(static_cast<uint32_t>(sourceWidth));
    put32(static_cast<uint32_t>(sourceHeight));
    // The bitmap follows 80 bytes of fixed fields, two of which, the destination width and height,
    // come after the offsets.
    put32(80);
    put32(static_cast<uint32_t>(headerBytes));
    put32(static_cast<uint32_t>(80 + headerBytes));
    put32(static_cast<uint32_t>(dib.size() - headerBytes));
    put32(usage);
    put32(rop);
    put32(static_cast<uint32_t>(destination.right - destination.left));
    put32(static_cast<uint32_t>(destination.bottom - destination.top));
    putBytes(dib.data(), dib.size());
    end(start);
}

void EmfRecorder::dibToDevice(DeviceContext& dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xSource,
                              int32_t ySource, UINT startScan, UINT scanLines, const std::vector<uint8_t>& dib,
                              UINT usage)
{
    POINT corner = dc.toDevice(x, y);
    // Width and height are added to the device corner unscaled, as this transfer copies pixel for
    // pixel whatever the mapping.
    RECT bounds{corner.x, corner.y, corner.x + width, corner.y + height};
    addBounds(bounds);
    size_t headerBytes = packedHeaderBytes(dib);
    size_t start = begin(EMR_SETDIBITSTODEVICE);
    putRect({bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1});
    put32(static_cast<uint32_t>(x));
    put32(static_cast<uint32_t>(y));
    put32(static_cast<uint32_t>(xSource));
    put32(static_cast<uint32_t>(ySource));
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put32(76);
    put32(static_cast<uint32_t>(headerBytes));
    put32(static_cast<uint32_t>(76 + headerBytes));
    put32(static_cast<uint32_t>(dib.size() - headerBytes));
    put32(usage);
    put32(startScan);
    put32(scanLines);
    putBytes(dib.data(), dib.size());
    end(start);
}

// The caller supplies the bounds already in device pixels, so the context is not needed here.
void EmfRecorder::text(DeviceContext&, int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text,
                       UINT count, const std::vector<INT>& dx, const RECT& deviceBounds)
{
    addBounds(deviceBounds);
    size_t start = begin(EMR_EXTTEXTOUTW);
    putRect({deviceBounds.left, deviceBounds.top, deviceBounds.right - 1, deviceBounds.bottom - 1});
    put32(1); // compatible graphics mode
    float scale = 0;
    putBytes(&scale, sizeof scale);
    putBytes(&scale, sizeof scale);
    put32(static_cast<uint32_t>(x));
    put32(static_cast<uint32_t>(y));
    put32(count);
    uint32_t stringOffset = 76;
    // The distances start at the next multiple of four after the text: 3 characters take 6 bytes,
    // rounded up to 8, which gives 76 + 8 = 84.
    uint32_t dxOffset = stringOffset + ((count * 2 + 3) & ~3u);
    put32(stringOffset);
    put32(options);
    putRect(rect ? *rect : RECT{});
    put32(dxOffset);
    for (UINT i = 0; i < count; ++i)
        put16(text[i]);
    // Fills the gap that dxOffset allowed for; without it the distances would start before the
    // offset written above.
    while ((m_records.size() - start) % 4)
        m_records.push_back(0);
    for (INT value : dx)
        put32(static_cast<uint32_t>(value));
    end(start);
}

// Ends the recording and returns the complete metafile. Call it once and last: it empties the
// buffer but keeps the record count and the object table.
std::vector<uint8_t> EmfRecorder::finish(DeviceContext& dc)
{
    // The end record.
    size_t eof = begin(EMR_EOF);
    // No palette entries; the last field repeats the record's own size, 8 + 12 = 20, so that a
    // reader can find this record from the end of the file.
    put32(0);
    put32(16);
    put32(20);
    end(eof);

    // The header, like the records, stores the last pixel included.
    RECT bounds = m_hasBounds ? RECT{m_bounds.left, m_bounds.top, m_bounds.right - 1, m_bounds.bottom - 1} : RECT{};
    RECT frame = m_frame;
    if (!m_hasFrame && m_hasBounds) {
        // The frame is measured in hundredths of a millimeter, 2540 to the inch: at 96 dpi, 96
        // pixels become 2540.
        auto hundredths = [](LONG pixels, int32_t dpi) {
            return static_cast<LONG>(std::lround(pixels * 2540.0 / dpi));
        };
        frame = {hundredths(m_bounds.left, dc.dpiX), hundredths(m_bounds.top, dc.dpiY),
                 hundredths(m_bounds.right, dc.dpiX), hundredths(m_bounds.bottom, dc.dpiY)};
    }
    std::vector<uint8_t> description(m_description.size() * 2);
    for (size_t i = 0; i < m_description.size(); ++i) {
        description[i * 2] = static_cast<uint8_t>(m_description[i]);
        description[i * 2 + 1] = static_cast<uint8_t>(m_description[i] >> 8);
    }
    // Padded before recordSize is taken, so that the record after the header stays aligned: 5
    // characters take 10 bytes, padded to 12, and the header record is then 120 bytes long.
    while (description.size() % 4)
        description.push_back(0);
    constexpr uint32_t headerSize = 108;
    auto recordSize = static_cast<uint32_t>(headerSize + description.size());
    // The finished records are set aside so that the put methods can write the header into an
    // empty buffer. The header cannot be written earlier, as it holds totals known only now.
    std::vector<uint8_t> records = std::move(m_records);
    m_records.clear();
    size_t headerStart = begin(EMR_HEADER);
    putRect(bounds);
    putRect(frame);
    put32(ENHMETA_SIGNATURE);
    put32(0x10000);
    put32(static_cast<uint32_t>(recordSize + records.size()));
    // Adds the header itself, which is opened with begin but not closed with end and so has not
    // been counted.
    put32(m_recordCount + 1);
    // The field has 16 bits, so the number of handles is capped instead of wrapping.
    put16(static_cast<uint16_t>(std::min<uint32_t>(m_nextIndex, 0xFFFF)));
    put16(0);
    put32(static_cast<uint32_t>(m_description.size()));
    put32(m_description.empty() ? 0 : headerSize);
    put32(0);
    put32(static_cast<uint32_t>(dc.deviceWidth));
    put32(static_cast<uint32_t>(dc.deviceHeight));
    // The device size in millimeters; the last two fields repeat it in micrometers. At 96 dpi,
    // 1920 pixels are 508 and 508000.
    put32(static_cast<uint32_t>(std::lround(dc.deviceWidth * 25.4 / dc.dpiX)));
    put32(static_cast<uint32_t>(std::lround(dc.deviceHeight * 25.4 / dc.dpiY)));
    put32(0);
    put32(0);
    put32(0);
    put32(static_cast<uint32_t>(std::lround(dc.deviceWidth * 25400.0 / dc.dpiX)));
    put32(static_cast<uint32_t>(std::lround(dc.deviceHeight * 25400.0 / dc.dpiY)));
    putBytes(description.data(), description.size());
    std::vector<uint8_t> picture = std::move(m_records);
    // Does by hand what end would do. It has to come before the records are appended, while
    // picture holds only the header and its description.
    auto size = static_cast<uint32_t>(picture.size() - headerStart);
    std::memcpy(picture.data() + 4, &size, sizeof size);
    picture.insert(picture.end(), records.begin(), records.end());
    m_records.clear();
    return picture;
}

} // namespace gdi
