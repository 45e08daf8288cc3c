/*
 * Keeps enhanced metafiles in memory as plain byte vectors, and records, reads, writes, queries
 * and plays them. A handle is the address of a picture held in one shared set, and entry points
 * look it up there before using it. Recording begins with a metafile context that owns an
 * EmfRecorder; closing that context turns the recorder's bytes into a picture. Bytes given by the
 * caller or read from a file are first walked record by record up to the end record. Playback maps
 * the picture's frame onto the target rectangle, resets the context, then sends each record
 * through Player until the end record.
 */
#include "platform/gdi/EnhMetaFile.h"

#include "platform/base/BesideFiles.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/DibCodec.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/EnhMetaFilePicture.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/MetafileRecordPlayer.h"
#include "platform/gdi/Regions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <unordered_set>

namespace gdi {

namespace {

// Handles of the pictures that exist now. The set is allocated once and not destroyed, so lookups
// still work while other static objects are being torn down at exit.
std::unordered_set<HENHMETAFILE__*>& pictures()
{
    static auto* live = new std::unordered_set<HENHMETAFILE__*>;
    return *live;
}

// Little-endian fields of one record, every read checked against its size.
class RecordReader {
public:
    // Holds a pointer into the caller's bytes and copies nothing, so those bytes must outlive the
    // reader.
    RecordReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // Compares by subtraction because at + bytes could wrap around. With 100 bytes, at 96 and 4
    // bytes fits, while at 97 and 4 does not, since only 3 remain. This check by itself does not
    // clear m_ok.
    bool has(size_t at, size_t bytes) const { return at <= m_size && bytes <= m_size - at; }
    // A read past the end gives 0 and clears m_ok, so callers can read a run of fields first and
    // test ok() once afterwards.
    uint32_t u32(size_t at)
    {
        if (!has(at, 4)) {
            m_ok = false;
            return 0;
        }
        return uint32_t{m_data[at]} | (uint32_t{m_data[at + 1]} << 8) | (uint32_t{m_data[at + 2]} << 16) |
               (uint32_t{m_data[at + 3]} << 24);
    }
    int32_t i32(size_t at) { return static_cast<int32_t>(u32(at)); }
    uint16_t u16(size_t at)
    {
        if (!has(at, 2)) {
            m_ok = false;
            return 0;
        }
        return static_cast<uint16_t>(m_data[at] | (m_data[at + 1] << 8));
    }
    int16_t i16(size_t at) { return static_cast<int16_t>(u16(at)); }
    // The bits are copied with memcpy because reading an integer through a float pointer would
    // break the aliasing rules. The value may be infinite or not a number, so callers must test
    // it.
    float f32(size_t at)
    {
        uint32_t bits = u32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    RECT rect(size_t at) { return {i32(at), i32(at + 4), i32(at + 8), i32(at + 12)}; }
    POINT point(size_t at) { return {i32(at), i32(at + 4)}; }
    // The pointer leads into the record itself and may be unaligned, so copy the data before
    // treating it as a structure. A range that does not fit gives null and clears m_ok.
    const uint8_t* bytes(size_t at, size_t count)
    {
        if (!has(at, count)) {
            m_ok = false;
            return nullptr;
        }
        return m_data + at;
    }
    size_t size() const { return m_size; }
    bool ok() const { return m_ok; }

private:
    const uint8_t* m_data;
    size_t m_size;
    // Once false it stays false for the life of the reader; playback therefore makes a new reader
    // for each record.
    bool m_ok = true;
};

// The picture goes into a new file made beside `name` and written through
// the descriptor it was made with, which takes the name once it is whole.
bool writeFileAtomically(const std::u16string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = ToUtf8(name);
    std::string beside;
    int descriptor = -1;
    if (CreateFileBeside(path, 0666, beside, descriptor) != 0)
        return false;
    // The replacement is tried only after every byte was written, so a failed write never reaches
    // the step that takes over the name.
    const bool ok = WriteIntoFileMade(descriptor, bytes.data(), bytes.size()) == 0 &&
                    ReplaceWithFileMade(descriptor, beside, path) == 0;
    if (!ok)
        RemoveFileMade(descriptor, beside.c_str());
    ::close(descriptor);
    return ok;
}

// False only when the file cannot be opened. An empty file gives true with no bytes, and the size
// check in validPictureSize turns it away later.
bool readFile(const std::u16string& name, std::vector<uint8_t>& bytes)
{
    std::ifstream in(ToUtf8(name), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Where a well-formed picture's records end: after its end record.
size_t validPictureSize(const uint8_t* data, size_t size)
{
    // 88 bytes is the shortest header accepted: it ends after the device size in millimetres at
    // offset 80. A result of 0 means the data is not a usable picture.
    if (!data || size < 88)
        return 0;
    RecordReader header(data, size);
    uint32_t headerSize = header.u32(4);
    if (header.u32(0) != EMR_HEADER || headerSize < 88 || headerSize > size || headerSize % 4 ||
        header.u32(40) != ENHMETA_SIGNATURE)
        return 0;
    size_t at = headerSize;
    // A type and a size take 8 bytes, so fewer than that left over cannot start a record.
    while (at + 8 <= size) {
        RecordReader record(data + at, size - at);
        uint32_t type = record.u32(0);
        uint32_t recordSize = record.u32(4);
        // The minimum of 8 also guarantees that the walk moves forward; a size of 0 would
        // otherwise loop for ever.
        if (recordSize < 8 || recordSize % 4 || recordSize > size - at)
            return 0;
        at += recordSize;
        // Whatever follows the end record is left out of the result. A 108-byte header and a
        // 20-byte end record in a 200-byte buffer give 128.
        if (type == EMR_EOF)
            return at;
    }
    // The records ran out without an end record, so the picture is refused as a whole.
    return 0;
}

// A scale-and-offset transform, applied as outer(inner(p)).
struct Affine {
    double sx = 1, sy = 1, tx = 0, ty = 0;
    // Order matters. With outer scale 2, offset 10 and inner scale 3, offset 5, the result is
    // scale 6, offset 2 * 5 + 10 = 20: the point 1 goes to 8 and then to 26, which is also 6 * 1 +
    // 20.
    static Affine compose(const Affine& outer, const Affine& inner)
    {
        return {outer.sx * inner.sx, outer.sy * inner.sy, outer.sx * inner.tx + outer.tx,
                outer.sy * inner.ty + outer.ty};
    }
    // Divides by both scales, so neither may be zero.
    Affine inverse() const { return {1 / sx, 1 / sy, -tx / sx, -ty / sy}; }
};

// The numbers in the state count only while transformed is set; otherwise the transform is the
// identity, whatever they hold.
Affine stateTransform(const DcState& state)
{
    return state.transformed ? Affine{state.sx, state.sy, state.tx, state.ty} : Affine{};
}

// An identity transform clears the flag, so the state then counts as untransformed.
void setStateTransform(DeviceContext& dc, const Affine& transform)
{
    dc.state.transformed = transform.sx != 1 || transform.sy != 1 || transform.tx != 0 || transform.ty != 0;
    dc.state.sx = transform.sx;
    dc.state.sy = transform.sy;
    dc.state.tx = transform.tx;
    dc.state.ty = transform.ty;
}

// Where a record carries its values they stand in the call's order, one
// 32-bit value each from byte 8.
constexpr RecordedCallEntry EnhancedCalls[] = {
    {EMR_SETMAPMODE, RecordedCall::SetMapMode},
    {EMR_SETBKMODE, RecordedCall::SetBkMode},
    {EMR_SETPOLYFILLMODE, RecordedCall::SetPolyFillMode},
    {EMR_SETROP2, RecordedCall::SetROP2},
    {EMR_SETSTRETCHBLTMODE, RecordedCall::SetStretchBltMode},
    {EMR_SETTEXTALIGN, RecordedCall::SetTextAlign},
    {EMR_SETTEXTCOLOR, RecordedCall::SetTextColor},
    {EMR_SETBKCOLOR, RecordedCall::SetBkColor},
    {EMR_SETMAPPERFLAGS, RecordedCall::SetMapperFlags},
    {EMR_SETWINDOWEXTEX, RecordedCall::SetWindowExt},
    {EMR_SETWINDOWORGEX, RecordedCall::SetWindowOrg},
    {EMR_SETVIEWPORTEXTEX, RecordedCall::SetViewportExt},
    {EMR_SETVIEWPORTORGEX, RecordedCall::SetViewportOrg},
    {EMR_SCALEVIEWPORTEXTEX, RecordedCall::ScaleViewportExt},
    {EMR_SCALEWINDOWEXTEX, RecordedCall::ScaleWindowExt},
    {EMR_SETBRUSHORGEX, RecordedCall::SetBrushOrg},
    {EMR_SETTEXTJUSTIFICATION, RecordedCall::SetTextJustification},
    {EMR_REALIZEPALETTE, RecordedCall::RealizePalette},
    {EMR_MOVETOEX, RecordedCall::MoveTo},
    {EMR_LINETO, RecordedCall::LineTo},
    {EMR_SETPIXELV, RecordedCall::SetPixel},
    {EMR_RECTANGLE, RecordedCall::Rectangle},
    {EMR_ELLIPSE, RecordedCall::Ellipse},
    {EMR_ROUNDRECT, RecordedCall::RoundRect},
    {EMR_ARC, RecordedCall::Arc, true},
    {EMR_CHORD, RecordedCall::Chord, true},
    {EMR_PIE, RecordedCall::Pie, true},
    {EMR_INTERSECTCLIPRECT, RecordedCall::IntersectClipRect, true},
    {EMR_EXCLUDECLIPRECT, RecordedCall::ExcludeClipRect, true},
    {EMR_OFFSETCLIPRGN, RecordedCall::OffsetClipRgn},
};

class Player : public MetafileRecordPlayer {
public:
    // The base maps the picture's own coordinates to the target and stays fixed during playback.
    // The context's transform must equal it before the first record is played, because world
    // transforms are worked out relative to it.
    Player(HDC target, DeviceContext& dc, const Affine& base) : MetafileRecordPlayer(target), m_dc(dc), m_base(base) {}

    // False when a record is damaged; drawing stops there.
    bool play(RecordReader& record, uint32_t type);

private:
    // The high bit marks a stock object, with its number in the remaining bits: 0x80000005 asks
    // for stock object 5. Any other index refers to the picture's own handle table.
    HGDIOBJ object(uint32_t index)
    {
        if (index & 0x80000000)
            return GetStockObject(static_cast<int>(index & 0x7FFFFFFF));
        return objectAt(index);
    }
    // Takes ownership of the created object: it is either stored in the table or deleted here.
    // Index 0 is refused, and the upper limit keeps a damaged index from growing the table past
    // 65536 entries.
    void keep(uint32_t index, HGDIOBJ created)
    {
        if (index == 0 || index > 0xFFFF || !created) {
            if (created)
                DeleteObject(created);
            return;
        }
        if (index >= m_objects.size())
            m_objects.resize(index + 1, nullptr);
        // A record may reuse an index without deleting it first; the earlier object is deleted so
        // that it does not leak.
        if (m_objects[index])
            DeleteObject(m_objects[index]);
        m_objects[index] = created;
    }
    // Gives an empty list when the points do not fit, so callers compare the list's size with the
    // count. The test comes before reserve, which keeps a damaged count from asking for a huge
    // allocation. It leaves m_ok alone, so such a record is skipped without making playback fail.
    std::vector<POINT> points(RecordReader& record, size_t at, uint32_t count, bool small)
    {
        std::vector<POINT> list;
        if (!record.has(at, static_cast<size_t>(count) * (small ? 4 : 8)))
            return list;
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            list.push_back(small ? POINT{record.i16(at + i * 4), record.i16(at + i * 4 + 2)}
                                 : POINT{record.i32(at + i * 8), record.i32(at + i * 8 + 4)});
        return list;
    }
    // Reads region data: a header of at least 32 bytes with the rectangle count at offset 8, then
    // 16 bytes for each rectangle. With 64 bytes and a 32-byte header the count may be at most 2.
    // Data that does not add up gives an empty list.
    std::vector<RECT> regionRects(RecordReader& record, size_t at, uint32_t bytes)
    {
        std::vector<RECT> rects;
        if (bytes < 32 || !record.has(at, bytes))
            return rects;
        uint32_t headerSize = record.u32(at);
        uint32_t count = record.u32(at + 8);
        if (headerSize < 32 || headerSize > bytes || count > (bytes - headerSize) / 16)
            return rects;
        for (uint32_t i = 0; i < count; ++i)
            rects.push_back(record.rect(at + headerSize + i * 16));
        return rects;
    }
    // A DIB carried by a record, copied into aligned memory; false when its
    // header or bits do not fit the record.
    bool dib(RecordReader& record, uint32_t offInfo, uint32_t infoSize, uint32_t offBits, uint32_t bitsSize, UINT usage,
             std::vector<uint32_t>& info, std::vector<uint32_t>& bits)
    {
        // Ranges outside the record clear m_ok here, so play reports them as damage. A header that
        // ReadRecordedDib refuses only makes this method return false, and the record is passed
        // over.
        const uint8_t* infoBytes = record.bytes(offInfo, infoSize);
        const uint8_t* bitsBytes = record.bytes(offBits, bitsSize);
        if (!infoBytes || !bitsBytes || infoSize < sizeof(BITMAPINFOHEADER))
            return false;
        // The offsets come from the record and need not be aligned, hence the copy into 32-bit
        // words before the bytes are read as a BITMAPINFO.
        CopyAligned(infoBytes, infoSize, info);
        DibLayout layout;
        size_t needed = 0;
        if (!ReadRecordedDib(reinterpret_cast<const BITMAPINFO*>(info.data()), infoSize, usage, layout, needed) ||
            bitsSize < needed)
            return false;
        CopyAligned(bitsBytes, bitsSize, bits);
        return true;
    }

    DeviceContext& m_dc;
    Affine m_base;
};

// Looks in the table of simple calls first, then in the switch for records that need their own
// decoding. A false result means that some read went past the record's end; records skipped for
// other reasons still give true.
bool Player::play(RecordReader& r, uint32_t type)
{
    HDC dc = m_target;
    if (const RecordedCallEntry* entry = FindRecordedCall(EnhancedCalls, type)) {
        // Starts at zero, so values the call does not use are defined.
        int32_t values[MostRecordedValues] = {};
        for (int i = 0; i < RecordedCallValues(entry->call); ++i)
            values[i] = r.i32(8 + static_cast<size_t>(i) * 4);
        // Entries marked whole are played only if every value could be read. Others are played
        // with zeros for the missing values, and the result is false in both cases.
        if (!entry->whole || r.ok())
            PlayRecordedCall(dc, entry->call, values);
        return r.ok();
    }
    switch (type) {
    case EMR_HEADER:
    case EMR_EOF:
    case EMR_GDICOMMENT:
    case EMR_SETICMMODE:
        break;
    case EMR_SAVEDC:
        saveState();
        break;
    case EMR_RESTOREDC:
        restoreState(r.i32(8));
        break;
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        // Affine has room for scale and offset only, so the two cross terms of the recorded
        // matrix, at 12 and 16, are not read.
        Affine given{r.f32(8), r.f32(20), r.f32(24), r.f32(28)};
        // A zero scale could not be inverted, and an infinite one would spoil every later
        // coordinate, so the current transform stays in place.
        if (!r.ok() || given.sx == 0 || given.sy == 0 || !std::isfinite(given.sx) || !std::isfinite(given.sy))
            break;
        Affine current = stateTransform(m_dc.state);
        // The context holds base and world combined, so undoing the base recovers the world
        // transform. With base scale 2, offset 10 and current scale 6, offset 20, the world is
        // scale 3, offset 0.5 * 20 - 5 = 5.
        Affine world = Affine::compose(m_base.inverse(), current);
        // Only the modifying record has a mode. Reading offset 32 in a 32-byte set record would
        // clear m_ok and report damage where there is none.
        uint32_t mode = type == EMR_SETWORLDTRANSFORM ? 0 : r.u32(32);
        // Left multiplication applies the given transform before the present one, right
        // multiplication after it. An unknown mode leaves the world as it was.
        if (type == EMR_SETWORLDTRANSFORM)
            world = given;
        else if (mode == MWT_IDENTITY)
            world = Affine{};
        else if (mode == MWT_LEFTMULTIPLY)
            world = Affine::compose(world, given);
        else if (mode == MWT_RIGHTMULTIPLY)
            world = Affine::compose(given, world);
        Affine composed = Affine::compose(m_base, world);
        if (m_dc.recorder)
            m_dc.recorder->transform(EMR_SETWORLDTRANSFORM, world.sx, world.sy, world.tx, world.ty, 0);
        setStateTransform(m_dc, composed);
        break;
    }
    case EMR_SELECTOBJECT:
        SelectObject(dc, object(r.u32(8)));
        break;
    case EMR_DELETEOBJECT:
        deleteObjectAt(r.u32(8));
        break;
    case EMR_CREATEPEN: {
        // The width is a POINT, as in LOGPEN, so the colour comes after both of its coordinates,
        // at 24.
        LOGPEN pen{r.u32(12), {r.i32(16), r.i32(20)}, r.u32(24)};
        if (r.ok())
            keep(r.u32(8), CreatePenIndirect(&pen));
        break;
    }
    case EMR_EXTCREATEPEN: {
        uint32_t count = r.u32(48);
        // The cap of 16 dash lengths is tested before the multiplication, which therefore cannot
        // wrap.
        if (!r.ok() || count > 16 || !r.has(52, count * 4u))
            break;
        std::vector<DWORD> styles;
        for (uint32_t i = 0; i < count; ++i)
            styles.push_back(r.u32(52 + i * 4));
        LOGBRUSH brush{r.u32(32), r.u32(36), r.u32(40)};
        // The pattern's bitmap is not read from the record, so a pattern pen falls back to a solid
        // one in the brush's colour.
        if (brush.lbStyle == BS_PATTERN || brush.lbStyle == BS_DIBPATTERNPT)
            brush = {BS_SOLID, brush.lbColor, 0};
        keep(r.u32(8), ExtCreatePen(r.u32(24), r.u32(28), &brush, count, styles.empty() ? nullptr : styles.data()));
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush{r.u32(12), r.u32(16), r.u32(20)};
        if (r.ok() && IsPlainBrushStyle(brush.lbStyle))
            keep(r.u32(8), CreateBrushIndirect(&brush));
        break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH: {
        std::vector<uint32_t> info, bits;
        UINT usage = r.u32(12);
        if (!dib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), usage, info, bits))
            break;
        uint32_t infoSize = r.u32(20), bitsSize = r.u32(28);
        // A packed DIB has its bits directly behind the header and colours, so both parts are
        // joined in one word-aligned buffer. The size is rounded up to whole words plus one: 48 +
        // 32 bytes take 21 words.
        std::vector<uint32_t> packed((infoSize + bitsSize + 3) / 4 + 1, 0);
        std::memcpy(packed.data(), info.data(), infoSize);
        std::memcpy(reinterpret_cast<uint8_t*>(packed.data()) + infoSize, bits.data(), bitsSize);
        keep(r.u32(8), CreateDIBPatternBrushPt(packed.data(), usage == DIB_PAL_COLORS ? DIB_RGB_COLORS : usage));
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        // Covers a whole LOGFONTW, 12 to 104, so none of the reads below can fail. A shorter
        // record creates no font but does not count as damage.
        if (!r.has(12, 92))
            break;
        LOGFONTW font{};
        font.lfHeight = r.i32(12);
        font.lfWidth = r.i32(16);
        font.lfEscapement = r.i32(20);
        font.lfOrientation = r.i32(24);
        font.lfWeight = r.i32(28);
        ReadRecordedFontFlags(r.bytes(32, 8), font);
        for (int i = 0; i < LF_FACESIZE; ++i)
            font.lfFaceName[i] = r.u16(40 + static_cast<size_t>(i) * 2);
        keep(r.u32(8), CreateFontIndirectW(&font));
        break;
    }
    case EMR_CREATEPALETTE: {
        // The entry count follows the 16-bit version at 12, and the entries of 4 bytes each start
        // at 16. An empty palette is not created.
        uint16_t count = r.u16(14);
        if (!r.has(16, count * 4u) || count == 0)
            break;
        keep(r.u32(8), CreateRecordedPalette(r.bytes(16, count * 4u), count));
        break;
    }
    case EMR_SELECTPALETTE:
        SelectPalette(dc, static_cast<HPALETTE>(object(r.u32(8))), FALSE);
        break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
    case EMR_POLYGON:
    case EMR_POLYGON16:
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16: {
        // Among the types of this case, the 16-bit forms are all numbered from EMR_POLYBEZIER16
        // upwards and the 32-bit forms below it. A type added to the case must fit that order.
        bool small = type >= EMR_POLYBEZIER16;
        uint32_t count = r.u32(24);
        std::vector<POINT> list = points(r, 28, count, small);
        // A size that differs from the count means that the points did not fit the record.
        if (list.size() != count || count == 0)
            break;
        auto n = static_cast<int32_t>(count);
        if (type == EMR_POLYLINE || type == EMR_POLYLINE16)
            Polyline(dc, list.data(), n);
        else if (type == EMR_POLYGON || type == EMR_POLYGON16)
            Polygon(dc, list.data(), n);
        else if (type == EMR_POLYBEZIER || type == EMR_POLYBEZIER16)
            PolyBezier(dc, list.data(), count);
        else if (type == EMR_POLYBEZIERTO || type == EMR_POLYBEZIERTO16)
            PolyBezierTo(dc, list.data(), count);
        else
            PolylineTo(dc, list.data(), count);
        break;
    }
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: {
        bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
        uint32_t polygons = r.u32(24), total = r.u32(28);
        // Comparing with the record's size first keeps polygons * 4u from wrapping in 32 bits
        // before has() sees it.
        if (!r.ok() || polygons == 0 || polygons > r.size() / 4 || !r.has(32, polygons * 4u))
            break;
        std::vector<DWORD> counts;
        // Summed in 64 bits so that large counts cannot wrap to a matching total: 0xFFFFFFFF and 5
        // give 0x100000004, not 4. The drawing calls step through the points by these counts, so
        // the sum must equal the number of points read.
        uint64_t sum = 0;
        for (uint32_t i = 0; i < polygons; ++i) {
            counts.push_back(r.u32(32 + i * 4));
            sum += counts.back();
        }
        if (sum != total)
            break;
        std::vector<POINT> list = points(r, 32 + polygons * 4u, total, small);
        if (list.size() != total)
            break;
        if (type == EMR_POLYPOLYLINE || type == EMR_POLYPOLYLINE16) {
            PolyPolyline(dc, list.data(), counts.data(), polygons);
        } else {
            // PolyPolygon takes signed counts and PolyPolyline unsigned ones, hence the second
            // list.
            std::vector<INT> sizes(counts.begin(), counts.end());
            PolyPolygon(dc, list.data(), sizes.data(), static_cast<int32_t>(polygons));
        }
        break;
    }
    case EMR_SETMETARGN:
        // The picture's meta region would loosen the outer clip; keep it.
        break;
    case EMR_EXTSELECTCLIPRGN: {
        uint32_t bytes = r.u32(8);
        int32_t mode = r.i32(12);
        // No region data means a null region, which under RGN_COPY removes the clip instead of
        // making it empty.
        if (bytes == 0) {
            ExtSelectClipRgn(dc, nullptr, mode);
            break;
        }
        HRGN region = NewRegion(RegionRects::fromRects(regionRects(r, 16, bytes)));
        ExtSelectClipRgn(dc, region, mode);
        // Selecting a clip region copies it, so this handle is still ours to delete.
        DeleteObject(region);
        break;
    }
    case EMR_FILLRGN:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: {
        uint32_t bytes = r.u32(24);
        // The region data starts after the fields peculiar to each type: a fill has a brush index
        // at 28, a frame has that and its width and height up to 40, and the other two have
        // nothing extra.
        size_t at = type == EMR_FILLRGN ? 32 : (type == EMR_FRAMERGN ? 40 : 28);
        std::vector<RECT> rects = regionRects(r, at, bytes);
        HRGN region = NewRegion(RegionRects::fromRects(rects));
        if (type == EMR_FILLRGN)
            FillRgn(dc, region, static_cast<HBRUSH>(object(r.u32(28))));
        else if (type == EMR_FRAMERGN)
            FrameRgn(dc, region, static_cast<HBRUSH>(object(r.u32(28))), r.i32(32), r.i32(36));
        else if (type == EMR_INVERTRGN)
            InvertRgn(dc, region);
        else
            PaintRgn(dc, region);
        DeleteObject(region);
        break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
        int32_t x = r.i32(24), y = r.i32(28), width = r.i32(32), height = r.i32(36);
        DWORD rop = r.u32(40);
        int32_t xSource = r.i32(44), ySource = r.i32(48);
        UINT usage = r.u32(80);
        uint32_t offInfo = r.u32(84), infoSize = r.u32(88), offBits = r.u32(92), bitsSize = r.u32(96);
        // Only the stretching record has a source size of its own. For a plain BITBLT the source
        // is as large as the destination, and reading at 100 could run past its end.
        int32_t sourceWidth = type == EMR_STRETCHBLT ? r.i32(100) : width;
        int32_t sourceHeight = type == EMR_STRETCHBLT ? r.i32(104) : height;
        if (!r.ok())
            break;
        // Without a header there is no source picture, so the raster operation works on the brush
        // and the destination alone.
        if (infoSize == 0) {
            PatBlt(dc, x, y, width, height, rop);
            break;
        }
        std::vector<uint32_t> info, bits;
        if (!dib(r, offInfo, infoSize, offBits, bitsSize, usage, info, bits))
            break;
        const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
        // The source row is converted using the DIB's header before it reaches StretchDIBits,
        // unlike in EMR_STRETCHDIBITS below, where it is passed on as recorded.
        int32_t dibY = DibSourceRow(*header, ySource, sourceHeight);
        StretchDIBits(dc, x, y, width, height, xSource, dibY, sourceWidth, sourceHeight, bits.data(), header, usage,
                      rop);
        break;
    }
    case EMR_STRETCHDIBITS: {
        int32_t x = r.i32(24), y = r.i32(28), xSource = r.i32(32), ySource = r.i32(36);
        int32_t sourceWidth = r.i32(40), sourceHeight = r.i32(44);
        uint32_t offInfo = r.u32(48), infoSize = r.u32(52), offBits = r.u32(56), bitsSize = r.u32(60);
        UINT usage = r.u32(64);
        DWORD rop = r.u32(68);
        int32_t width = r.i32(72), height = r.i32(76);
        std::vector<uint32_t> info, bits;
        if (!r.ok() || !dib(r, offInfo, infoSize, offBits, bitsSize, usage, info, bits))
            break;
        StretchDIBits(dc, x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, bits.data(),
                      reinterpret_cast<const BITMAPINFO*>(info.data()), usage, rop);
        break;
    }
    case EMR_SETDIBITSTODEVICE: {
        int32_t x = r.i32(24), y = r.i32(28), xSource = r.i32(32), ySource = r.i32(36);
        int32_t width = r.i32(40), height = r.i32(44);
        uint32_t offInfo = r.u32(48), infoSize = r.u32(52), offBits = r.u32(56), bitsSize = r.u32(60);
        UINT usage = r.u32(64), startScan = r.u32(68), scanLines = r.u32(72);
        // Both sizes are cast to unsigned below, where -1 would turn into 4294967295.
        if (!r.ok() || width < 0 || height < 0)
            break;
        std::vector<uint32_t> info, bitsBuffer;
        const uint8_t* infoBytes = r.bytes(offInfo, infoSize);
        const uint8_t* bitsBytes = r.bytes(offBits, bitsSize);
        if (!infoBytes || !bitsBytes || infoSize < sizeof(BITMAPINFOHEADER))
            break;
        CopyAligned(infoBytes, infoSize, info);
        DibLayout layout;
        // This record may carry just a band of the bitmap, so the bits are measured against
        // scanLines and not the full height, which is why dib() is not used. With 400 bytes a row,
        // 10 scan lines need 4000 bytes even if the header's height is 100. The product is 64-bit
        // so that it cannot wrap.
        if (!ReadDibLayout(reinterpret_cast<const BITMAPINFO*>(info.data()), infoSize, usage, layout) ||
            static_cast<uint64_t>(layout.rowBytes) * scanLines > bitsSize)
            break;
        CopyAligned(bitsBytes, bitsSize, bitsBuffer);
        SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), xSource, ySource,
                          startScan, scanLines, bitsBuffer.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                          usage);
        break;
    }
    case EMR_EXTTEXTOUTW: {
        POINT reference = r.point(36);
        uint32_t count = r.u32(44), offString = r.u32(48), options = r.u32(52);
        RECT rect = r.rect(56);
        uint32_t offDx = r.u32(72);
        // The limit on count also keeps the 32-bit products here and for the spacing below from
        // wrapping: 0x100000 * 8 is 0x800000.
        if (!r.ok() || count > 0x100000 || !r.has(offString, count * 2u))
            break;
        std::u16string text;
        for (uint32_t i = 0; i < count; ++i)
            text.push_back(static_cast<char16_t>(r.u16(offString + i * 2)));
        std::vector<INT> dx;
        // With this option the spacing holds two values per character, across and down, so 3
        // characters need 6 values.
        size_t step = (options & 0x2000) ? 2 : 1;
        // Spacing that is absent or does not fit is left out, and the text is still drawn with the
        // font's own advances.
        if (offDx && r.has(offDx, count * 4u * step))
            for (uint32_t i = 0; i < count * step; ++i)
                dx.push_back(r.i32(offDx + i * 4));
        bool withRect = (options & 0x0006) != 0;
        // Without spacing values the pair option is cleared too, since there are no pairs for it
        // to describe.
        ExtTextOutW(dc, reference.x, reference.y, dx.empty() ? options & ~0x2000u : options,
                    withRect ? &rect : nullptr, text.data(), count, dx.empty() ? nullptr : dx.data());
        break;
    }
    // Unknown record types are passed over and do not make playback fail.
    default:
        break;
    }
    return r.ok();
}

} // namespace

EnhMetaFilePicture* FindPicture(HENHMETAFILE handle)
{
    // The address is looked up before it is cast or followed, so a deleted or foreign handle gives
    // null and its memory is not touched.
    if (!handle || !pictures().count(handle))
        return nullptr;
    return static_cast<EnhMetaFilePicture*>(handle);
}

// The picture belongs to its handle and lives until DeleteEnhMetaFile. The bytes are not checked
// here, so callers must pass a complete picture.
HENHMETAFILE NewPicture(std::vector<uint8_t> bytes)
{
    auto* picture = new EnhMetaFilePicture;
    picture->bytes = std::move(bytes);
    pictures().insert(picture);
    return picture;
}

} // namespace gdi

using namespace gdi;

DWORD GetObjectType(HENHMETAFILE handle)
{
    return FindPicture(handle) ? OBJ_ENHMETAFILE : 0;
}

HDC CreateEnhMetaFileW(HDC reference, LPCWSTR fileName, const RECT* frame, LPCWSTR description)
{
    // A null reference is allowed and leaves the values NewDC has set; a handle that is not a
    // context makes the call fail.
    DeviceContext* referenceDc = nullptr;
    if (reference) {
        referenceDc = FindDC(reference);
        if (!referenceDc)
            return nullptr;
    }
    std::u16string text;
    if (description) {
        // Two texts, each with its terminator, then one more zero.
        const char16_t* at = description;
        // "App" and "Picture" become App, 0, Picture, 0, 0, which is 13 characters. If the first
        // text is followed directly by another zero, the loop stops there, so "App" alone gives 5
        // characters and nothing beyond that zero is read.
        for (int part = 0; part < 2; ++part) {
            while (*at)
                text.push_back(*at++);
            text.push_back(0);
            ++at;
            if (part == 0 && *at == 0)
                break;
        }
        text.push_back(0);
    }
    std::u16string name = fileName ? fileName : u"";
    if (!name.empty()) {
        // The file the picture is written to at its end must be possible.
        std::string probe;
        int descriptor = -1;
        if (CreateFileBeside(ToUtf8(name), 0666, probe, descriptor) != 0)
            return nullptr;
        // The trial file is removed at once; the picture itself is written by CloseEnhMetaFile.
        RemoveFileMade(descriptor, probe.c_str());
        ::close(descriptor);
    }
    DeviceContext* dc = NewDC(DcKind::Metafile);
    if (!dc)
        return nullptr;
    // The finished header describes its reference device from this context, so size, resolution
    // and device details are copied now and the reference may go away during recording.
    if (referenceDc) {
        dc->deviceWidth = referenceDc->deviceWidth;
        dc->deviceHeight = referenceDc->deviceHeight;
        dc->physicalWidth = referenceDc->physicalWidth;
        dc->physicalHeight = referenceDc->physicalHeight;
        dc->offsetX = referenceDc->offsetX;
        dc->offsetY = referenceDc->offsetY;
        dc->dpiX = referenceDc->dpiX;
        dc->dpiY = referenceDc->dpiY;
        dc->technology = referenceDc->technology;
        dc->bitsPixel = referenceDc->bitsPixel;
        dc->deviceName = referenceDc->deviceName;
    }
    dc->recorder = std::make_unique<EmfRecorder>(frame, std::move(text), std::move(name));
    return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || dc->kind != DcKind::Metafile || !dc->recorder)
        return nullptr;
    // The context owns the recorder, so both the bytes and a copy of the name must be taken before
    // DestroyDC.
    std::vector<uint8_t> bytes = dc->recorder->finish(*dc);
    std::u16string name = dc->recorder->fileName();
    DestroyDC(dc);
    // The context is already gone here, so after a failed write the caller has neither a picture
    // nor a context to close again.
    if (!name.empty() && !writeFileAtomically(name, bytes))
        return nullptr;
    return NewPicture(std::move(bytes));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE handle)
{
    EnhMetaFilePicture* picture = FindPicture(handle);
    if (!picture)
        return FALSE;
    // Taken out of the set before the memory is freed, so later lookups of this handle fail.
    pictures().erase(picture);
    delete picture;
    return TRUE;
}

HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE handle, LPCWSTR fileName)
{
    EnhMetaFilePicture* picture = FindPicture(handle);
    if (!picture)
        return nullptr;
    // A null or empty name makes a copy in memory only. With a name, the file must be written
    // before a handle is returned.
    if (fileName && *fileName && !writeFileAtomically(fileName, picture->bytes))
        return nullptr;
    return NewPicture(picture->bytes);
}

HENHMETAFILE GetEnhMetaFileW(LPCWSTR fileName)
{
    std::vector<uint8_t> bytes;
    if (!fileName || !readFile(fileName, bytes))
        return nullptr;
    // The size is clamped because the parameter is 32 bits wide. The contents get the same check
    // as bytes from memory.
    return SetEnhMetaFileBits(static_cast<UINT>(std::min<size_t>(bytes.size(), UINT32_MAX)), bytes.data());
}

UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, ENHMETAHEADER* header)
{
    EnhMetaFilePicture* picture = FindPicture(handle);
    if (!picture)
        return 0;
    RecordReader r(picture->bytes.data(), picture->bytes.size());
    // The smaller of the recorded header and the structure, since older pictures have shorter
    // headers. A null header asks for this size only.
    uint32_t headerSize = std::min<uint32_t>(r.u32(4), sizeof(ENHMETAHEADER));
    if (!header)
        return headerSize;
    if (size < 88)
        return 0;
    // Zeroed first, so fields that a short header does not have read as zero.
    ENHMETAHEADER read{};
    read.iType = r.u32(0);
    read.nSize = r.u32(4);
    read.rclBounds = r.rect(8);
    read.rclFrame = r.rect(24);
    read.dSignature = r.u32(40);
    read.nVersion = r.u32(44);
    read.nBytes = r.u32(48);
    read.nRecords = r.u32(52);
    read.nHandles = r.u16(56);
    read.sReserved = r.u16(58);
    read.nDescription = r.u32(60);
    read.offDescription = r.u32(64);
    read.nPalEntries = r.u32(68);
    read.szlDevice = {r.i32(72), r.i32(76)};
    read.szlMillimeters = {r.i32(80), r.i32(84)};
    // The header grew in steps: the pixel format fields are there from 100 bytes on, the size in
    // micrometres from 108. Without these tests, the bytes of the first record would be taken for
    // header fields.
    if (read.nSize >= 100) {
        read.cbPixelFormat = r.u32(88);
        read.offPixelFormat = r.u32(92);
        read.bOpenGL = r.u32(96);
    }
    if (read.nSize >= 108)
        read.szlMicrometers = {r.i32(100), r.i32(104)};
    // A caller with 108 bytes and a picture with an 88-byte header gets 88; a caller with 100 and
    // a 108-byte header gets 100.
    UINT copied = std::min<UINT>(size, headerSize);
    std::memcpy(header, &read, copied);
    return copied;
}

UINT GetEnhMetaFileDescriptionW(HENHMETAFILE handle, UINT count, LPWSTR description)
{
    EnhMetaFilePicture* picture = FindPicture(handle);
    // A bad handle gives GDI_ERROR, so that it differs from 0, which means there is no
    // description.
    if (!picture)
        return GDI_ERROR;
    RecordReader r(picture->bytes.data(), picture->bytes.size());
    uint32_t length = r.u32(60), offset = r.u32(64);
    if (length == 0 || !r.has(offset, length * 2u))
        return 0;
    if (!description)
        return length;
    // Both lengths count characters, not bytes. A short buffer gets the beginning only, and no
    // terminator is added: 5 of 13 characters are copied as they stand.
    UINT copied = std::min(count, length);
    for (UINT i = 0; i < copied; ++i)
        description[i] = r.u16(offset + i * 2);
    return copied;
}

UINT GetEnhMetaFileBits(HENHMETAFILE handle, UINT size, BYTE* buffer)
{
    EnhMetaFilePicture* picture = FindPicture(handle);
    if (!picture)
        return 0;
    auto total = static_cast<UINT>(picture->bytes.size());
    if (!buffer)
        return total;
    // Nothing is copied in part; the caller must provide room for the whole picture, whose size a
    // null buffer asks for.
    if (size < total)
        return 0;
    std::memcpy(buffer, picture->bytes.data(), total);
    return total;
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data)
{
    size_t valid = validPictureSize(data, size);
    if (!valid)
        return nullptr;
    // Only the bytes up to the end record are kept, so a copy read back may be smaller than what
    // was passed in.
    return NewPicture(std::vector<uint8_t>(data, data + valid));
}

BOOL PlayEnhMetaFile(HDC handle, HENHMETAFILE metafile, const RECT* rect)
{
    DeviceContext* dc = FindDC(handle);
    EnhMetaFilePicture* picture = FindPicture(metafile);
    if (!dc || !picture || !rect)
        return FALSE;
    const std::vector<uint8_t>& bytes = picture->bytes;
    RecordReader header(bytes.data(), bytes.size());
    RECT frame = header.rect(24);
    RECT bounds = header.rect(8);
    SIZE device{header.i32(72), header.i32(76)};
    // Whole millimetres from the basic header, replaced by the finer micrometre size when the
    // header is long enough to have one.
    SIZE micrometers{header.i32(80) * 1000, header.i32(84) * 1000};
    if (header.u32(4) >= 108)
        micrometers = {header.i32(100), header.i32(104)};
    if (!header.ok())
        return FALSE;
    // The frame in the reference device's pixels, rounded to whole pixels so
    // that a picture played at its own size maps pixel for pixel.
    double sourceLeft, sourceTop, sourceRight, sourceBottom;
    if (device.cx > 0 && device.cy > 0 && micrometers.cx > 0 && micrometers.cy > 0 && frame.right != frame.left &&
        frame.bottom != frame.top) {
        // The frame is in units of 10 micrometres, hence the division by 10. For 1000 pixels
        // across 250000 micrometres the factor is 0.04, so a frame edge at 2540 falls at 101.6 and
        // is rounded to 102.
        double perX = device.cx / (micrometers.cx / 10.0), perY = device.cy / (micrometers.cy / 10.0);
        sourceLeft = std::round(frame.left * perX);
        sourceRight = std::round(frame.right * perX);
        sourceTop = std::round(frame.top * perY);
        sourceBottom = std::round(frame.bottom * perY);
    } else {
        sourceLeft = bounds.left;
        sourceTop = bounds.top;
        // The bounds include their last pixel, so one is added: 0 to 99 is 100 pixels wide.
        sourceRight = bounds.right + 1.0;
        sourceBottom = bounds.bottom + 1.0;
    }
    // An empty source draws nothing and counts as success. Leaving here also keeps the divisions
    // below from dividing by zero.
    if (sourceRight == sourceLeft || sourceBottom == sourceTop)
        return TRUE;
    POINT corner = dc->toDevice(rect->left, rect->top);
    POINT far = dc->toDevice(rect->right, rect->bottom);
    Affine placement;
    // Maps the source rectangle onto the device rectangle. For a source from 20 to 120 and a
    // target from 50 to 250 the scale is 2 and the offset 50 - 20 * 2 = 10, so 20 lands on 50 and
    // 120 on 250.
    placement.sx = (far.x - corner.x) / (sourceRight - sourceLeft);
    placement.sy = (far.y - corner.y) / (sourceBottom - sourceTop);
    placement.tx = corner.x - sourceLeft * placement.sx;
    placement.ty = corner.y - sourceTop * placement.sy;
    // A target without width or height shows nothing, and Player could not invert a zero scale.
    if (placement.sx == 0 || placement.sy == 0)
        return TRUE;

    // The transform, the playback mapping and the drawable region are taken before anything is
    // reset, because the steps below overwrite the state they come from.
    Affine outer = stateTransform(dc->state);
    PlaybackMapping previousMeta = dc->playback;
    RegionRects drawable = dc->drawableRegion();
    int32_t depth = SaveDC(handle);
    if (!depth)
        return FALSE;
    // The records start from a context's first state; only the placement
    // and the caller's clip remain.
    SelectObject(handle, GetStockObject(BLACK_PEN));
    SelectObject(handle, GetStockObject(WHITE_BRUSH));
    SelectObject(handle, GetStockObject(SYSTEM_FONT));
    SetMapMode(handle, MM_TEXT);
    SetWindowOrgEx(handle, 0, 0, nullptr);
    SetViewportOrgEx(handle, 0, 0, nullptr);
    SetTextColor(handle, RGB(0, 0, 0));
    SetBkColor(handle, RGB(255, 255, 255));
    SetBkMode(handle, OPAQUE);
    SetTextAlign(handle, TA_LEFT | TA_TOP);
    SetROP2(handle, R2_COPYPEN);
    SetStretchBltMode(handle, BLACKONWHITE);
    SetPolyFillMode(handle, ALTERNATE);
    MoveToEx(handle, 0, 0, nullptr);
    dc->state.charExtra = 0;
    dc->state.breakExtra = 0;
    dc->state.breakCount = 0;
    if (dc->recorder) {
        dc->recorder->transform(EMR_SETWORLDTRANSFORM, placement.sx, placement.sy, placement.tx, placement.ty, 0);
    } else {
        // The caller's clip moves into the meta clip, so the picture's own clip records can
        // replace the ordinary clip without drawing outside the caller's area. The region was
        // computed above, while that clip was still selected.
        if (dc->state.hasClip)
            SelectClipRgn(handle, nullptr);
        dc->playback.hasMetaClip = true;
        dc->playback.metaClip = drawable;
    }
    Affine base = Affine::compose(outer, placement);
    // Player is given the same base, so the picture starts with an identity world transform.
    setStateTransform(*dc, base);

    bool intact = true;
    {
        Player player(handle, *dc, base);
        // Starts at the first record after the header.
        size_t at = header.u32(4);
        while (at + 8 <= bytes.size()) {
            RecordReader record(bytes.data() + at, bytes.size() - at);
            uint32_t type = record.u32(0);
            uint32_t size = record.u32(4);
            // A size of at least 8 guarantees progress, and a record reaching past the picture
            // ends playback, since the start of the next one cannot be known.
            if (size < 8 || size % 4 || size > bytes.size() - at) {
                intact = false;
                break;
            }
            // Limited to this record's own bytes, so offsets and counts inside it cannot reach
            // into the next one.
            RecordReader body(bytes.data() + at, size);
            // A damaged record makes the final result FALSE, but playback goes on with the next
            // one, whose position is known from the checked size.
            if (!player.play(body, type))
                intact = false;
            if (type == EMR_EOF)
                break;
            at += size;
        }
        // Runs inside the block, so the caller's objects are selected again before player, whose
        // table holds the picture's objects, goes out of scope.
        RestoreDC(handle, depth);
    }
    // The mapping is not part of dc->state, so it is put back by hand.
    dc->playback = previousMeta;
    return intact ? TRUE : FALSE;
}
