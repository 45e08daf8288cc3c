/*
 * Keeps 16-bit metafiles in memory, plays them onto a device context and converts them to enhanced
 * metafiles. SetMetaFileBitsEx checks the header and record sizes through validSize and stores a
 * copy, and PlayMetaFile relies on that check instead of repeating it. Playing cuts the bytes into
 * records and hands each to a MetaFile16Player, which reads the parameters through Params and
 * draws. SetWinMetaFileBits does the same into a recording context. Handles are looked up in one
 * process-wide set of live metafiles.
 */
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/DibCodec.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/MetafileRecordPlayer.h"
#include "platform/gdi/Regions.h"
#include "platform/nls/CodePages.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// A 16-bit metafile: an 18-byte header, then records of 16-bit words.
struct MetaFile16 : HMETAFILE__ {
    // Runs from the header to the end record and has passed validSize, so it holds at least the 18
    // header bytes.
    std::vector<uint8_t> bytes;
};

// The set is allocated once and not freed, so handles can still be looked up while static objects
// are destroyed at exit.
std::unordered_set<HMETAFILE__*>& metafiles()
{
    static auto* live = new std::unordered_set<HMETAFILE__*>;
    return *live;
}

// Asks the set before touching the handle, so a null or unknown one gives null. The cast holds
// because SetMetaFileBitsEx inserts only MetaFile16 objects.
MetaFile16* findMetaFile(HMETAFILE handle)
{
    if (!handle || !metafiles().count(handle))
        return nullptr;
    return static_cast<MetaFile16*>(handle);
}

// Record numbers of the 16-bit format, compared as whole words. A number found neither in
// MetaFile16Calls nor in the switch of play is passed over without counting as damage.
constexpr uint16_t META_EOF = 0x0000;
constexpr uint16_t META_SAVEDC = 0x001E;
constexpr uint16_t META_REALIZEPALETTE = 0x0035;
constexpr uint16_t META_CREATEPALETTE = 0x00F7;
constexpr uint16_t META_SETBKMODE = 0x0102;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETROP2 = 0x0104;
constexpr uint16_t META_SETPOLYFILLMODE = 0x0106;
constexpr uint16_t META_SETSTRETCHBLTMODE = 0x0107;
constexpr uint16_t META_SETTEXTCHAREXTRA = 0x0108;
constexpr uint16_t META_RESTOREDC = 0x0127;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_SETTEXTALIGN = 0x012E;
constexpr uint16_t META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_SETBKCOLOR = 0x0201;
constexpr uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_SETVIEWPORTORG = 0x020D;
constexpr uint16_t META_SETVIEWPORTEXT = 0x020E;
constexpr uint16_t META_OFFSETWINDOWORG = 0x020F;
constexpr uint16_t META_OFFSETVIEWPORTORG = 0x0211;
constexpr uint16_t META_LINETO = 0x0213;
constexpr uint16_t META_MOVETO = 0x0214;
constexpr uint16_t META_OFFSETCLIPRGN = 0x0220;
constexpr uint16_t META_SELECTPALETTE = 0x0234;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_POLYGON = 0x0324;
constexpr uint16_t META_POLYLINE = 0x0325;
constexpr uint16_t META_SCALEWINDOWEXT = 0x0410;
constexpr uint16_t META_SCALEVIEWPORTEXT = 0x0412;
constexpr uint16_t META_EXCLUDECLIPRECT = 0x0415;
constexpr uint16_t META_INTERSECTCLIPRECT = 0x0416;
constexpr uint16_t META_ELLIPSE = 0x0418;
constexpr uint16_t META_RECTANGLE = 0x041B;
constexpr uint16_t META_SETPIXEL = 0x041F;
constexpr uint16_t META_TEXTOUT = 0x0521;
constexpr uint16_t META_POLYPOLYGON = 0x0538;
constexpr uint16_t META_ROUNDRECT = 0x061C;
constexpr uint16_t META_PATBLT = 0x061D;
constexpr uint16_t META_ARC = 0x0817;
constexpr uint16_t META_PIE = 0x081A;
constexpr uint16_t META_CHORD = 0x0830;
constexpr uint16_t META_DIBBITBLT = 0x0940;
constexpr uint16_t META_EXTTEXTOUT = 0x0A32;
constexpr uint16_t META_DIBSTRETCHBLT = 0x0B41;
constexpr uint16_t META_SETDIBTODEV = 0x0D33;
constexpr uint16_t META_STRETCHDIB = 0x0F43;

// The 16-bit parameter words of one record, each read checked.
class Params {
public:
    // Keeps only the pointer, so the record's bytes must outlive the reader. The length is in
    // words, half the number of bytes.
    Params(const uint8_t* data, size_t words) : m_data(data), m_words(words) {}
    size_t count() const { return m_words; }
    // A read past the end gives 0 and clears m_ok for good, so a caller can read a group of words
    // and ask ok() once afterwards. The low byte comes first on every machine: 0x34 0x12 gives
    // 0x1234.
    uint16_t u(size_t index)
    {
        if (index >= m_words) {
            m_ok = false;
            return 0;
        }
        return static_cast<uint16_t>(m_data[index * 2] | (m_data[index * 2 + 1] << 8));
    }
    int16_t s(size_t index) { return static_cast<int16_t>(u(index)); }
    // The low word comes first: 0x5678, 0x1234 gives 0x12345678.
    uint32_t u32(size_t index) { return u(index) | (static_cast<uint32_t>(u(index + 1)) << 16); }
    const uint8_t* bytes(size_t index, size_t bytes)
    {
        // Subtracting from the known count keeps a large request from wrapping. With 10 words,
        // index 8 leaves 4 bytes, so a request for 5 fails. An index equal to the count passes
        // when 0 bytes are asked for.
        if (index > m_words || bytes > (m_words - index) * 2) {
            m_ok = false;
            return nullptr;
        }
        return m_data + index * 2;
    }
    bool ok() const { return m_ok; }

private:
    const uint8_t* m_data;
    size_t m_words;
    bool m_ok = true;
};

using gdi::RecordedCall;

// Records whose parameters are plain numbers. play looks here first, so a record listed here never
// reaches its switch.
constexpr gdi::RecordedCallEntry MetaFile16Calls[] = {
    {META_SETBKMODE, RecordedCall::SetBkMode},
    {META_SETMAPMODE, RecordedCall::SetMapMode},
    {META_SETROP2, RecordedCall::SetROP2},
    {META_SETPOLYFILLMODE, RecordedCall::SetPolyFillMode},
    {META_SETSTRETCHBLTMODE, RecordedCall::SetStretchBltMode},
    {META_SETTEXTCHAREXTRA, RecordedCall::SetTextCharacterExtra},
    {META_SETTEXTALIGN, RecordedCall::SetTextAlign},
    {META_SETBKCOLOR, RecordedCall::SetBkColor},
    {META_SETTEXTCOLOR, RecordedCall::SetTextColor},
    {META_SETWINDOWORG, RecordedCall::SetWindowOrg},
    {META_SETWINDOWEXT, RecordedCall::SetWindowExt},
    {META_SETVIEWPORTORG, RecordedCall::SetViewportOrg},
    {META_SETVIEWPORTEXT, RecordedCall::SetViewportExt},
    {META_OFFSETWINDOWORG, RecordedCall::OffsetWindowOrg},
    {META_OFFSETVIEWPORTORG, RecordedCall::OffsetViewportOrg},
    {META_SCALEWINDOWEXT, RecordedCall::ScaleWindowExt},
    {META_SCALEVIEWPORTEXT, RecordedCall::ScaleViewportExt},
    {META_MOVETO, RecordedCall::MoveTo},
    {META_LINETO, RecordedCall::LineTo},
    {META_EXCLUDECLIPRECT, RecordedCall::ExcludeClipRect},
    {META_INTERSECTCLIPRECT, RecordedCall::IntersectClipRect},
    {META_OFFSETCLIPRGN, RecordedCall::OffsetClipRgn},
    {META_ARC, RecordedCall::Arc},
    {META_PIE, RecordedCall::Pie},
    {META_CHORD, RecordedCall::Chord},
    {META_ELLIPSE, RecordedCall::Ellipse},
    {META_RECTANGLE, RecordedCall::Rectangle},
    {META_ROUNDRECT, RecordedCall::RoundRect},
    {META_REALIZEPALETTE, RecordedCall::RealizePalette},
};

class MetaFile16Player : public gdi::MetafileRecordPlayer {
public:
    // The object count comes from the file's header and can be as high as 65535; the slots are
    // capped at 4096.
    MetaFile16Player(HDC dc, size_t objects) : MetafileRecordPlayer(dc, std::min<size_t>(objects, 4096)) {}
    bool play(uint16_t function, Params& p);

private:
    // Takes the lowest free slot, as the records number their objects. An
    // object that could not be made still takes its slot (as a black brush),
    // so that later indexes keep naming the right objects.
    void add(HGDIOBJ object)
    {
        if (!object)
            object = CreateSolidBrush(0);
        // With slots 0 and 2 taken, the new object goes to slot 1. With none free it is deleted at
        // once, since nothing else would hold its handle.
        auto free = std::find(m_objects.begin(), m_objects.end(), nullptr);
        if (free == m_objects.end()) {
            DeleteObject(object);
            return;
        }
        *free = object;
    }
    // Each point is stored x first, unlike the reversed words of the table's records. When the
    // points do not fit, the list is empty and ok() stays as it was, so callers test the list's
    // size.
    std::vector<POINT> points(Params& p, size_t first, size_t count)
    {
        std::vector<POINT> list;
        if (first + count * 2 > p.count())
            return list;
        for (size_t i = 0; i < count; ++i)
            list.push_back({p.s(first + i * 2), p.s(first + i * 2 + 1)});
        return list;
    }
    // Code page 1252 turns each byte into one UTF-16 unit, so count units are room enough.
    // META_EXTTEXTOUT counts on this to match spacing values to characters. A failed conversion
    // gives an empty string.
    std::u16string text(const uint8_t* bytes, size_t count)
    {
        std::u16string wide(count, 0);
        int written = MultiByteToWideChar(1252, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(count),
                                          reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(count));
        wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
        return wide;
    }
    // A DIB carried from parameter word first to the end of the record.
    bool dib(Params& p, size_t first, UINT usage, std::vector<uint32_t>& info, const void*& bits)
    {
        // The min keeps the subtraction from wrapping when the record ends before first: 9 words
        // with first 11 give 0 bytes, and p.bytes then refuses the index.
        size_t bytes = (p.count() - std::min(first, p.count())) * 2;
        const uint8_t* data = p.bytes(first, bytes);
        if (!data || bytes < sizeof(BITMAPINFOHEADER))
            return false;
        // A record is only sure to start on a 16-bit boundary, so the DIB is copied into 32-bit
        // storage before it is read as a BITMAPINFO. bits will point into info, which must
        // therefore live until the drawing call is done.
        gdi::CopyAligned(data, bytes, info);
        gdi::DibLayout layout;
        size_t needed = 0;
        // What is left after the header must cover the pixel bytes the layout needs; otherwise the
        // drawing call would read past the copy.
        if (!gdi::ReadRecordedDib(reinterpret_cast<const BITMAPINFO*>(info.data()), bytes, usage, layout, needed) ||
            bytes - layout.headerBytes < needed)
            return false;
        bits = reinterpret_cast<const uint8_t*>(info.data()) + layout.headerBytes;
        return true;
    }
};

// Plays one record and returns whether its checked reads stayed inside it. False does not mean
// that nothing was drawn: a table call is made with 0 for missing words before ok() is asked.
bool MetaFile16Player::play(uint16_t function, Params& p)
{
    HDC dc = m_target;
    if (const gdi::RecordedCallEntry* entry = gdi::FindRecordedCall(MetaFile16Calls, function)) {
        // The words stand in the reverse of the call's order; a single
        // value may be unsigned or a colour of two words.
        int32_t values[gdi::MostRecordedValues] = {};
        // A window origin of (5, 7) is stored as the words 7, 5, so values[0] comes from word 1
        // and values[1] from word 0. A lone unsigned value must not be sign-extended: 0xFFFF stays
        // 65535, where s would give -1.
        const int count = gdi::RecordedCallValues(entry->call);
        const gdi::RecordedValue kind = gdi::RecordedCallValue(entry->call);
        if (count == 1 && kind == gdi::RecordedValue::Colour)
            values[0] = static_cast<int32_t>(p.u32(0));
        else if (count == 1 && kind == gdi::RecordedValue::Unsigned)
            values[0] = p.u(0);
        else
            for (int i = 0; i < count; ++i)
                values[i] = p.s(static_cast<size_t>(count - 1 - i));
        gdi::PlayRecordedCall(dc, entry->call, values);
        return p.ok();
    }
    switch (function) {
    case META_PATBLT:
        // Words 0 and 1 hold the raster operation; height, width, y and x follow in that order.
        PatBlt(dc, p.s(5), p.s(4), p.s(3), p.s(2), p.u32(0));
        break;
    case META_SAVEDC:
        saveState();
        break;
    case META_RESTOREDC:
        restoreState(p.s(0));
        break;
    case META_SETPIXEL:
        SetPixelV(dc, p.s(3), p.s(2), p.u32(0));
        break;
    case META_TEXTOUT: {
        uint16_t count = p.u(0);
        const uint8_t* bytes = p.bytes(1, count);
        // The string is padded to whole words, and y and x follow it. With 5 characters it fills
        // words 1 to 3, so y is word 4, x is word 5 and the record needs 6 words.
        size_t after = 1 + (count + 1u) / 2;
        if (!bytes || after + 2 > p.count())
            break;
        std::u16string wide = text(bytes, count);
        TextOutW(dc, p.s(after + 1), p.s(after), wide.data(), static_cast<int32_t>(wide.size()));
        break;
    }
    case META_EXTTEXTOUT: {
        int16_t y = p.s(0), x = p.s(1);
        uint16_t count = p.u(2), options = p.u(3);
        size_t at = 4;
        RECT rect{};
        // The rectangle is in the record only when one of these options is set; otherwise the
        // string starts at word 4 already.
        bool withRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (withRect) {
            rect = {p.s(4), p.s(5), p.s(6), p.s(7)};
            at = 8;
        }
        const uint8_t* bytes = p.bytes(at, count);
        if (!bytes || !p.ok())
            break;
        std::u16string wide = text(bytes, count);
        at += (count + 1u) / 2;
        std::vector<INT> dx;
        // Spacing values are used only when there is one for each character; without them the
        // font's own advances apply. Three characters and no rectangle put the string in words 4
        // and 5 and the spacing in words 6 to 8.
        if (at + count <= p.count() && wide.size() == count)
            for (uint16_t i = 0; i < count; ++i)
                dx.push_back(p.s(at + i));
        // Other option bits are masked off, as some change how the text is read: ETO_GLYPH_INDEX
        // would turn the characters into glyph numbers.
        ExtTextOutW(dc, x, y, options & (ETO_OPAQUE | ETO_CLIPPED), withRect ? &rect : nullptr, wide.data(),
                    static_cast<UINT>(wide.size()), dx.empty() ? nullptr : dx.data());
        break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
        std::vector<POINT> list = points(p, 1, p.u(0));
        if (list.size() < 2)
            break;
        if (function == META_POLYGON)
            Polygon(dc, list.data(), static_cast<int32_t>(list.size()));
        else
            Polyline(dc, list.data(), static_cast<int32_t>(list.size()));
        break;
    }
    case META_POLYPOLYGON: {
        uint16_t polygons = p.u(0);
        if (polygons == 0 || 1u + polygons > p.count())
            break;
        // The point counts of all polygons come first, then all points in one run. Two polygons of
        // 3 and 4 points have their counts in words 1 and 2 and their 7 points from word 3 on. If
        // the points do not all fit, nothing is drawn.
        std::vector<INT> counts;
        size_t total = 0;
        for (uint16_t i = 0; i < polygons; ++i) {
            counts.push_back(p.u(1 + i));
            total += static_cast<size_t>(counts.back());
        }
        std::vector<POINT> list = points(p, 1u + polygons, total);
        if (list.size() == total)
            PolyPolygon(dc, list.data(), counts.data(), polygons);
        break;
    }
    case META_SELECTOBJECT:
        SelectObject(dc, objectAt(p.u(0)));
        break;
    case META_DELETEOBJECT:
        deleteObjectAt(p.u(0));
        break;
    case META_CREATEPENINDIRECT: {
        // The width is stored as a point, of which only x is used; word 2 is skipped and the
        // colour starts at word 3.
        LOGPEN pen{p.u(0), {p.s(1), 0}, p.u32(3)};
        add(p.ok() ? CreatePenIndirect(&pen) : nullptr);
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush{p.u(0), p.u32(1), p.u(3)};
        // In a LOGBRUSH of a pattern style, lbHatch is a handle or pointer, which a word from a
        // file cannot supply, so the style is tested first. A refused brush still takes its slot
        // through add.
        add(p.ok() && gdi::IsPlainBrushStyle(brush.lbStyle) ? CreateBrushIndirect(&brush) : nullptr);
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        std::vector<uint32_t> info;
        const void* bits = nullptr;
        UINT usage = p.u(1);
        // The brush is made only after dib has filled info, which the conditional operator
        // guarantees.
        add(dib(p, 2, usage, info, bits) ? CreateDIBPatternBrushPt(info.data(), usage) : nullptr);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONTW font{};
        font.lfHeight = p.s(0);
        font.lfWidth = p.s(1);
        font.lfEscapement = p.s(2);
        font.lfOrientation = p.s(3);
        font.lfWeight = p.s(4);
        const uint8_t* bytes = p.bytes(5, 8);
        // The flag bytes fill words 5 to 8. A record that ends before them still gives a font from
        // the sizes read so far.
        if (!bytes) {
            add(CreateFontIndirectW(&font));
            break;
        }
        gdi::ReadRecordedFontFlags(bytes, font);
        // The face name starts at word 9 and may be cut off by the record's end or run without a
        // zero. At most 31 bytes are taken, so the zeroed lfFaceName keeps its terminator.
        size_t available = (p.count() - std::min<size_t>(9, p.count())) * 2;
        const uint8_t* name = p.bytes(9, std::min<size_t>(available, LF_FACESIZE - 1));
        size_t length = 0;
        while (name && length < std::min<size_t>(available, LF_FACESIZE - 1) && name[length])
            ++length;
        std::u16string face = name ? text(name, length) : std::u16string();
        std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
        add(CreateFontIndirectW(&font));
        break;
    }
    case META_CREATEPALETTE: {
        uint16_t count = p.u(1);
        // Word 0 is not read. Each entry takes 4 bytes, so 3 colours need 12 bytes, which are
        // words 2 to 7.
        const uint8_t* entries = p.bytes(2, count * 4u);
        if (!entries || count == 0) {
            add(nullptr);
            break;
        }
        add(gdi::CreateRecordedPalette(entries, count));
        break;
    }
    case META_SELECTPALETTE:
        SelectPalette(dc, static_cast<HPALETTE>(objectAt(p.u(0))), FALSE);
        break;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT: {
        bool stretch = function == META_DIBSTRETCHBLT;
        DWORD rop = p.u32(0);
        size_t plain = stretch ? 10 : 8; // parameter words of the form without a bitmap
        // A record of up to 9 words, or 11 when stretching, carries no bitmap and only fills the
        // target. Its size and position then start at word 5 or 7.
        if (p.count() <= plain + 1) {
            size_t base = stretch ? 7 : 5;
            PatBlt(dc, p.s(base + 3), p.s(base + 2), p.s(base + 1), p.s(base), rop);
            break;
        }
        int16_t sourceHeight = stretch ? p.s(2) : 0, sourceWidth = stretch ? p.s(3) : 0;
        size_t at = stretch ? 4 : 2;
        int16_t ySource = p.s(at), xSource = p.s(at + 1);
        int16_t height = p.s(at + 2), width = p.s(at + 3), y = p.s(at + 4), x = p.s(at + 5);
        // The unstretched form stores one size, which serves as both source and target, so
        // StretchDIBits copies at scale 1. Its DIB starts at word 8, that of the stretched form at
        // word 10.
        if (!stretch) {
            sourceWidth = width;
            sourceHeight = height;
        }
        std::vector<uint32_t> info;
        const void* bits = nullptr;
        if (!dib(p, at + 6, DIB_RGB_COLORS, info, bits))
            break;
        const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
        // The source row is converted with the DIB's header and the source height, while
        // META_STRETCHDIB passes its row on as stored.
        int32_t dibY = gdi::DibSourceRow(*header, ySource, sourceHeight);
        StretchDIBits(dc, x, y, width, height, xSource, dibY, sourceWidth, sourceHeight, bits, header, DIB_RGB_COLORS,
                      rop);
        break;
    }
    case META_STRETCHDIB: {
        DWORD rop = p.u32(0);
        UINT usage = p.u(2);
        int16_t sourceHeight = p.s(3), sourceWidth = p.s(4), ySource = p.s(5), xSource = p.s(6);
        int16_t height = p.s(7), width = p.s(8), y = p.s(9), x = p.s(10);
        std::vector<uint32_t> info;
        const void* bits = nullptr;
        if (!p.ok() || !dib(p, 11, usage, info, bits))
            break;
        StretchDIBits(dc, x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, bits,
                      reinterpret_cast<const BITMAPINFO*>(info.data()), usage, rop);
        break;
    }
    case META_SETDIBTODEV: {
        UINT usage = p.u(0), scans = p.u(1), start = p.u(2);
        int16_t ySource = p.s(3), xSource = p.s(4), height = p.s(5), width = p.s(6), y = p.s(7), x = p.s(8);
        std::vector<uint32_t> info;
        const void* bits = nullptr;
        // Negative sizes are refused because the casts below would make them huge: -1 would become
        // 4294967295.
        if (!p.ok() || width < 0 || height < 0 || !dib(p, 9, usage, info, bits))
            break;
        SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), xSource, ySource, start,
                          scans, bits, reinterpret_cast<const BITMAPINFO*>(info.data()), usage);
        break;
    }
    default:
        break;
    }
    return p.ok();
}

// Checks a 16-bit metafile: its header, and records that fit up to the end
// record. Returns the bytes up to and including the end record, 0 when
// damaged.
size_t validSize(const uint8_t* data, size_t size)
{
    if (!data || size < 18)
        return 0;
    auto word = [&](size_t at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); };
    uint16_t type = word(0), headerWords = word(2), version = word(4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return 0;
    // The 9 header words take 18 bytes. Each record then starts with a 32-bit length in words,
    // counting itself, and a 16-bit function number.
    size_t at = 18;
    while (at + 6 <= size) {
        uint32_t words = word(at) | (static_cast<uint32_t>(word(at + 2)) << 16);
        uint16_t function = word(at + 4);
        // Three words are the length and function alone; a smaller value would also let the loop
        // stand still. Dividing the rest instead of doubling the length avoids overflow: with 10
        // bytes left, 5 words fit and 6 do not.
        if (words < 3 || words > (size - at) / 2)
            return 0;
        at += static_cast<size_t>(words) * 2;
        if (function == META_EOF)
            return at;
    }
    // Some writers leave the end record out; the records that fit still play.
    return at == size ? size : 0;
}

} // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data)
{
    // Bytes after the end record are not stored. The data is copied, so the caller may free its
    // own, and the new handle lives until DeleteMetaFile.
    size_t valid = validSize(data, size);
    if (!valid)
        return nullptr;
    auto* metafile = new MetaFile16;
    metafile->bytes.assign(data, data + valid);
    metafiles().insert(metafile);
    return metafile;
}

UINT GetMetaFileBitsEx(HMETAFILE handle, UINT size, void* buffer)
{
    MetaFile16* metafile = findMetaFile(handle);
    if (!metafile)
        return 0;
    auto total = static_cast<UINT>(metafile->bytes.size());
    // A null buffer asks for the size only. A buffer that is too small gets nothing, not a part.
    if (!buffer)
        return total;
    if (size < total)
        return 0;
    std::memcpy(buffer, metafile->bytes.data(), total);
    return total;
}

BOOL DeleteMetaFile(HMETAFILE handle)
{
    MetaFile16* metafile = findMetaFile(handle);
    if (!metafile)
        return FALSE;
    // Taken out of the set first, so the handle is no longer found once its memory is gone.
    metafiles().erase(metafile);
    delete metafile;
    return TRUE;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE handle)
{
    MetaFile16* metafile = findMetaFile(handle);
    if (!gdi::FindDC(dc) || !metafile)
        return FALSE;
    const std::vector<uint8_t>& bytes = metafile->bytes;
    auto word = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    // The saved level undoes everything the records change in the context, including saves of
    // their own left open.
    int32_t depth = SaveDC(dc);
    bool intact = true;
    {
        // Byte 10 of the header holds the number of object slots the records use.
        MetaFile16Player player(dc, word(10));
        size_t at = 18;
        while (at + 6 <= bytes.size()) {
            uint32_t words = word(at) | (static_cast<uint32_t>(word(at + 2)) << 16);
            uint16_t function = word(at + 4);
            if (function == META_EOF)
                break;
            // The subtraction cannot wrap, since validSize refused records under 3 words. A record
            // that fails does not stop the playing; it only turns the result to FALSE.
            Params params(bytes.data() + at + 6, words - 3);
            if (!player.play(function, params))
                intact = false;
            at += static_cast<size_t>(words) * 2;
        }
        // Runs while the player still exists, so the context goes back to its earlier objects
        // before the player leaves scope.
        RestoreDC(dc, depth);
    }
    return intact ? TRUE : FALSE;
}

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const METAFILEPICT* picture)
{
    HMETAFILE metafile = SetMetaFileBitsEx(size, data);
    if (!metafile)
        return nullptr;
    gdi::DeviceContext* referenceDc = reference ? gdi::FindDC(reference) : nullptr;
    HDC display = nullptr;
    // Without a usable reference, an information context for the display supplies the resolution
    // for the scaling below.
    if (!referenceDc) {
        display = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
        referenceDc = gdi::FindDC(display);
    }
    RECT frame{};
    const RECT* framePointer = nullptr;
    // In these two modes the picture's extents are a size in 0.01 mm, the unit of an enhanced
    // metafile's frame. Extents of zero or less give no size, so neither frame nor viewport is set
    // from them.
    bool scaled = picture && (picture->mm == MM_ANISOTROPIC || picture->mm == MM_ISOTROPIC) && picture->xExt > 0 &&
                  picture->yExt > 0;
    if (scaled) {
        frame = {0, 0, picture->xExt, picture->yExt};
        framePointer = &frame;
    }
    HDC recording = CreateEnhMetaFileW(reference ? reference : display, nullptr, framePointer, nullptr);
    if (recording) {
        if (picture && picture->mm >= MM_TEXT && picture->mm <= MM_ANISOTROPIC) {
            // The mode must be set first, as viewport extents take effect only in the isotropic
            // and anisotropic modes. With 2540 units of 0.01 mm to the inch, an extent of 5080 at
            // 96 dpi gives 192 pixels.
            SetMapMode(recording, picture->mm);
            if (scaled)
                SetViewportExtEx(recording,
                                 gdi::ScaleRound(picture->xExt, referenceDc->dpiX, 2540),
                                 gdi::ScaleRound(picture->yExt, referenceDc->dpiY, 2540), nullptr);
        }
        PlayMetaFile(recording, metafile);
    }
    // Closing ends the recording context and yields the handle that the caller will own. The
    // 16-bit copy and the display context served only the conversion and are freed on success and
    // failure alike.
    HENHMETAFILE result = recording ? CloseEnhMetaFile(recording) : nullptr;
    DeleteMetaFile(metafile);
    if (display)
        DeleteDC(display);
    return result;
}
