/*
 * Turns the bytes of one page into an EpfPage by walking its records. read() checks the opening
 * record, then readRecords() takes headers in turn and hands each record to readRecord(), which
 * picks a handler by tag; handlers of records that hold others call readRecords() again. State
 * carries what earlier records set up, such as definitions, section corner, open text layout and
 * current page, so the order of records matters. The first error is kept and ends the walk.
 * Pictures are joined to their images last, by report and slot.
 */
#include "engines/exportlibs/pdf/EpfPageReader.h"

#include "engines/exportlibs/ExportPageLayout.h"
#include "engines/exportlibs/pdf/EpfDibDecoder.h"
#include "engines/exportlibs/pdf/EpfMetafileRecords.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>
#include <utility>

namespace lmxfpdf {

namespace {

// Record codes of a page this reader takes; every other record is skipped
// whole by its length.
namespace Tag {
constexpr uint16_t EndOfPage = 0;
constexpr uint16_t SubreportRun = 5;
constexpr uint16_t SubreportRunEnd = 6;
constexpr uint16_t Definitions = 7;
constexpr uint16_t DefinitionsEnd = 8;
constexpr uint16_t Geometry = 9;
constexpr uint16_t NestedPage = 11;
constexpr uint16_t NestedPageEnd = 12;
constexpr uint16_t FontColour = 13;
constexpr uint16_t ObjectFormat = 14;
constexpr uint16_t Adornment = 15;
constexpr uint16_t FieldDefinition = 26;
constexpr uint16_t TextDefinition = 28;
constexpr uint16_t TextDefinitionEnd = 29;
constexpr uint16_t Section = 46;
constexpr uint16_t SectionEnd = 47;
constexpr uint16_t Field = 48;
constexpr uint16_t FieldInGrid = 58;
constexpr uint16_t GridLineType = 87;
constexpr uint16_t GridLine = 88;
constexpr uint16_t LaidOutText = 49;
constexpr uint16_t LaidOutTextEnd = 50;
constexpr uint16_t PlainText = 51;
constexpr uint16_t GridCellText = 59;
constexpr uint16_t GridCellTextEnd = 60;
constexpr uint16_t Graphic = 62;
constexpr uint16_t Chart = 63;
constexpr uint16_t BlobField = 64;
constexpr uint16_t InPlaceSubreport = 66;
constexpr uint16_t OleObject = 69;
constexpr uint16_t ImageGroup = 70;
constexpr uint16_t ImageGroupEnd = 71;
constexpr uint16_t Bitmap = 72;
constexpr uint16_t Map = 79;
constexpr uint16_t Line = 67;
constexpr uint16_t Box = 68;
constexpr uint16_t OnDemandCaption = 96;
constexpr uint16_t OnDemandSubreport = 80;
constexpr uint16_t Metafile = 106;
} // namespace Tag

// Definition records: the report object part opens each of them.
bool isDefinition(uint16_t tag)
{
    // Kinds that are not drawn are listed too, since objects name a definition by its place in the
    // list. Leaving one out would shift the index of the definitions after it.
    switch (tag) {
    case 26: case 27: case 28: case 38: case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 78:
    case 84:
        return true;
    default:
        return false;
    }
}

// The text layout records, of set 0 (texts and fields) and of set 1
// (on-demand subreport captions), by their role.
enum class LayoutRole { None, Paragraph, ParagraphEnd, Line, LineEnd, TextRun, TabRun, TabUnit, EmptyLineFont };

LayoutRole layoutRole(uint16_t tag)
{
    switch (tag) {
    case 30: case 97: return LayoutRole::Paragraph;
    case 31: case 98: return LayoutRole::ParagraphEnd;
    case 32: case 99: return LayoutRole::Line;
    case 33: case 100: return LayoutRole::LineEnd;
    case 35: case 103: return LayoutRole::TextRun;
    case 36: case 104: return LayoutRole::TabRun;
    case 95: case 101: return LayoutRole::TabUnit;
    case 37: case 108: return LayoutRole::EmptyLineFont;
    default: return LayoutRole::None;
    }
}

constexpr uint16_t StringValueType = 11;
constexpr int32_t MaxCoordinate = exportlibs::MaxPageCoordinate;
// A paragraph's line spacing kind that gives the lines' height itself.
constexpr uint16_t ExactSpacing = 1;

using LayoutLine = exportlibs::EpfLayoutLine;

// `frame` is relative to the section that shows the object; frameOf adds the section's corner.
// `valueType` is read for field definitions only, and its start value never equals
// StringValueType. `layout` is filled for text definitions, from which plain text records take
// their lines.
struct Definition {
    uint16_t tag = 0;
    EpfRectangle frame;
    uint16_t valueType = 0xFFFF;
    std::vector<LayoutLine> layout;
};

// A cursor over the bytes of one record's content.
class Cursor {
public:
    // `error` is the reader's shared error, held by reference. Once it is set, reads through a
    // cursor give 0 or an empty string, so a handler can read a run of fields and test ok() once
    // before it uses them.
    Cursor(const uint8_t* bytes, size_t begin, size_t end, bool prefixed, std::string& error, size_t maxString)
        : m_bytes(bytes), m_pos(begin), m_end(end), m_prefixed(prefixed), m_error(error), m_maxString(maxString)
    {
    }
    bool ok() const { return m_error.empty(); }
    bool atEnd() const { return m_pos >= m_end; }
    size_t position() const { return m_pos; }

    uint8_t byte()
    {
        if (!take(1))
            return 0;
        return m_bytes[m_pos - 1];
    }
    uint16_t word()
    {
        if (!take(2))
            return 0;
        // Numbers of the page are big-endian, unlike those inside the bitmaps and metafiles it
        // carries.
        return static_cast<uint16_t>(m_bytes[m_pos - 2] << 8 | m_bytes[m_pos - 1]);
    }
    uint32_t dword()
    {
        if (!take(4))
            return 0;
        const uint8_t* p = m_bytes + m_pos - 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    // One byte for values up to 127, otherwise two with the top bit as a mark: 05 is 5, and 81 2C
    // is 1 * 256 + 44 = 300. The largest value is 32767.
    uint16_t packedWord()
    {
        const uint8_t first = byte();
        if ((first & 0x80) == 0)
            return first;
        return static_cast<uint16_t>((first & 0x7F) << 8 | byte());
    }
    int32_t packedValue()
    {
        // The first byte is looked at before it is taken, to choose between two and four bytes, so
        // the bounds are tested here and not left to take(). 12 34 is 4660 and 80 01 00 00 is
        // 65536. The mark bit is removed, so the result is never negative.
        if (!ok() || m_pos >= m_end)
            return fail("a number runs past its record"), 0;
        if ((m_bytes[m_pos] & 0x80) == 0)
            return word();
        return static_cast<int32_t>(dword() & 0x7FFFFFFF);
    }
    // The page's line, row and column numbers come in one of two encodings. The records do not say
    // which, so the caller of the reader does, through `wideNumbers`.
    int32_t number(bool wide) { return wide ? packedValue() : packedWord(); }
    // A position, size or font height in twips: no page is wider than
    // MaxCoordinate, so sums of a few never overflow.
    int32_t coordinate()
    {
        const int32_t value = packedValue();
        // Only the upper bound needs a test, because packedValue gives no negative numbers.
        if (value > MaxCoordinate)
            return fail("a position or size lies beyond any page"), 0;
        return value;
    }
    // The record's header decides the form: a four-byte length that counts the closing zero, or
    // plain bytes up to a zero. A prefixed "abc" has length 4 and gives three characters; length 0
    // is an empty string with nothing after the prefix. Below this choice the length is at least
    // 1, so `length - 1` cannot wrap.
    std::string string()
    {
        if (!ok())
            return {};
        size_t length = 0;
        if (m_prefixed) {
            length = dword();
            if (!ok() || length == 0)
                return {};
            if (length > m_end - m_pos)
                return fail("a string runs past its record"), std::string();
        } else {
            const uint8_t* start = m_bytes + m_pos;
            const uint8_t* zero = std::find(start, m_bytes + m_end, uint8_t(0));
            if (zero == m_bytes + m_end)
                return fail("a string has no end in its record"), std::string();
            length = static_cast<size_t>(zero - start) + 1;
        }
        if (length - 1 > m_maxString)
            return fail("a string is longer than a page allows"), std::string();
        std::string text(reinterpret_cast<const char*>(m_bytes + m_pos), length - 1);
        m_pos += length;
        // A prefixed string ends in its zero byte too; text stops there.
        if (const size_t zero = text.find('\0'); zero != std::string::npos)
            text.resize(zero);
        return text;
    }
    void fail(const char* why)
    {
        // The first reason stays, since later failures mostly follow from it.
        if (m_error.empty())
            m_error = why;
    }

private:
    bool take(size_t count)
    {
        if (!ok())
            return false;
        // Written as a subtraction because m_pos never passes m_end, whereas adding `count` to the
        // position could overflow. On failure the position does not move.
        if (count > m_end - m_pos) {
            fail("a field runs past its record");
            return false;
        }
        m_pos += count;
        return true;
    }

    const uint8_t* m_bytes;
    size_t m_pos;
    size_t m_end;
    bool m_prefixed;
    std::string& m_error;
    size_t m_maxString;
};

// The content is the half-open range from `contentBegin` to `contentEnd`, as offsets into the
// whole page. `prefixed` says which string form the content uses.
struct RecordHeader {
    uint16_t tag = 0;
    size_t contentBegin = 0;
    size_t contentEnd = 0;
    bool prefixed = false;
};

} // namespace

// Lives for one read() call, so nothing carries over from one page to the next.
struct EpfPageReader::State {
    const uint8_t* bytes = nullptr;
    bool wide = true;
    EpfReadLimits limits;
    std::string error;
    EpfPage* page = nullptr;
    // One count for the whole page, with definitions, layout pieces, sub-pages and discarded
    // content included, so maxItems limits the work of a page however its items are spread.
    size_t items = 0;
    uint64_t pagePixels = 0;
    // Where the items of a subreport instance without a frame go.
    EpfPage discarded;

    // Each report's object definitions (records 7 … 8), by report: the
    // objects of a report refer to its own.
    std::map<uint32_t, std::vector<Definition>> definitionsByReport;
    std::vector<uint16_t> formatAlignments;
    // The page's grid line types (records 87): colour and width.
    std::vector<std::pair<uint32_t, int32_t>> gridLineTypes;
    bool inDefinitions = false;
    // Set by the end record of the outermost level; it stops readRecords before the bytes that
    // follow.
    bool ended = false;
    // The main page, and the page being read: the main page or the
    // sub-page of the embedded subreport being read.
    EpfPage* mainPage = nullptr;
    // The report whose objects are read: 0 the main report, then each run
    // of embedded subreport instances; its next image slot (pictures take
    // them in page order, as the image records number them).
    uint32_t report = 0;
    std::map<uint32_t, uint32_t> nextImageSlot;
    // In-place subreports by instance index: their frames on the page.
    std::map<uint32_t, EpfRectangle> subreportFrames;
    // What closeNestedPage restores: the page that was being filled and its origin. The section's
    // corner is not kept.
    struct Outer {
        EpfPage* page;
        int32_t originX, originY;
    };
    std::vector<Outer> outerPages;
    // The image group being read, and the images by (report, slot).
    bool inImageGroup = false;
    uint32_t imageReport = 0;
    // Maps a report and slot to an index into the main page's images. Bitmaps and metafiles have
    // separate maps, so one slot may have both.
    std::map<std::pair<uint32_t, uint32_t>, size_t> imagesBySlot;
    std::map<std::pair<uint32_t, uint32_t>, size_t> metafilesBySlot;
    // The first caption line of the on-demand subreport whose record 80
    // comes next (record 96 names it).
    int32_t captionStart = 0;
    // The page's origin: the printable area's top left corner.
    int32_t originX = 0, originY = 0;
    // The section being read, in page coordinates.
    int32_t sectionX = 0, sectionY = 0;
    // Where layout records go: a definition's text, or the object just
    // read; with the object's frame and the top of its first line.
    std::vector<LayoutLine>* layout = nullptr;
    std::vector<LayoutLine> objectLayout;
    // Tells an object's layout from a definition's, since `layout` is set for both. Only an
    // object's lines are placed on the page when the layout closes.
    bool objectLayoutOpen = false;
    EpfRectangle layoutFrame;
    int32_t layoutTop = 0;
    uint16_t layoutObjectAlignment = EpfAlign::Default;
    uint16_t paragraphAlignment = EpfAlign::Default;
    int32_t paragraphIndent = 0;
    bool paragraphExactSpacing = false;
    uint32_t paragraphSpacing = exportlibs::SingleLineSpacing;

    // A report seen for the first time gets an empty list here, so looking up an object in it
    // finds no definition instead of failing.
    std::vector<Definition>& definitions() { return definitionsByReport[report]; }

    bool fail(const std::string& why)
    {
        if (error.empty())
            error = why;
        return false;
    }
    // Called for each thing that is about to be kept; a false answer has already set the error.
    bool count()
    {
        if (++items > limits.maxItems)
            return fail("the page holds more items than a page allows");
        return true;
    }
    Cursor cursor(const RecordHeader& header)
    {
        return Cursor(bytes, header.contentBegin, header.contentEnd, header.prefixed, error, limits.maxStringBytes);
    }

    // The first byte holds flags and the top two bits of the tag. 0x04 brings a separate 16-bit
    // tag that replaces the short one, 0x20 a version that is skipped, 0x10 marks prefixed
    // strings, and the two highest bits choose a length of 4, 2, 1 or no bytes. 80 30 00 12 is
    // thus tag 48 with 18 bytes of content. `pos` is left at the content, and it must not be
    // beyond `end` on entry, or the subtractions would wrap.
    bool readHeader(size_t& pos, size_t end, RecordHeader& header)
    {
        if (end - pos < 2)
            return fail("a record header runs past the page");
        const uint8_t flags = bytes[pos];
        uint16_t tag = static_cast<uint16_t>((bytes[pos] & 0x03) << 8 | bytes[pos + 1]);
        pos += 2;
        if (flags & 0x08)
            return fail("a record of the page is scrambled");
        if (flags & 0x04) {
            if (end - pos < 2)
                return fail("a record tag runs past the page");
            tag = static_cast<uint16_t>(bytes[pos] << 8 | bytes[pos + 1]);
            pos += 2;
        }
        if (flags & 0x20) {
            if (end - pos < 2)
                return fail("a record version runs past the page");
            pos += 2;
        }
        size_t lengthSize = 0;
        switch (flags & 0xC0) {
        case 0xC0: lengthSize = 4; break;
        case 0x80: lengthSize = 2; break;
        case 0x40: lengthSize = 1; break;
        default: break;
        }
        if (end - pos < lengthSize)
            return fail("a record length runs past the page");
        size_t length = 0;
        for (size_t i = 0; i < lengthSize; ++i)
            length = length << 8 | bytes[pos + i];
        pos += lengthSize;
        // The limit is the end of the enclosing range, not of the page, so a nested record cannot
        // reach outside the record that holds it.
        if (length > end - pos)
            return fail("record " + std::to_string(tag) + " is longer than what holds it");
        header.tag = tag;
        header.contentBegin = pos;
        header.contentEnd = pos + length;
        header.prefixed = (flags & 0x10) != 0;
        return true;
    }

    bool readRecords(size_t begin, size_t end, uint32_t depth)
    {
        // Each level is a real call on the stack, so the limit also bounds how much stack a page
        // can use.
        if (depth > limits.maxDepth)
            return fail("the page's records nest deeper than a page allows");
        size_t pos = begin;
        while (pos < end && !ended) {
            RecordHeader header;
            if (!readHeader(pos, end, header))
                return false;
            if (!readRecord(header, depth))
                return false;
            // Goes on from the header's length and not from where the handler stopped, so a
            // handler may leave trailing fields unread, and an unknown record is passed over
            // whole.
            pos = header.contentEnd;
        }
        return error.empty();
    }

    EpfRectangle frameOf(uint16_t objectIndex, uint8_t flags, Cursor& in)
    {
        EpfRectangle frame;
        // Flag 0x04 means that the record carries its own frame, which must then be read even if
        // it goes unused, as more fields follow it. Otherwise the definition's frame serves, and
        // an unknown index leaves the default frame. Either way the section's corner is added: x
        // 300 in a section at 1440 becomes 1740.
        if (flags & 0x04) {
            frame.x = in.coordinate();
            frame.y = in.coordinate();
            frame.width = in.coordinate();
            frame.height = in.coordinate();
        } else if (objectIndex < definitions().size()) {
            frame = definitions()[objectIndex].frame;
        }
        frame.x += sectionX;
        frame.y += sectionY;
        return frame;
    }

    uint16_t alignmentOf(uint16_t format) const
    {
        // A format number the page has not defined is no error; the text falls back to the default
        // alignment.
        return format < formatAlignments.size() ? formatAlignments[format] : EpfAlign::Default;
    }

    // A new text line of the page; none past the page's items.
    EpfTextLine* nextLine()
    {
        if (!count())
            return nullptr;
        return &page->texts.emplace_back();
    }

    // The lines of a laid-out text placed in its object: baselines are
    // counted from the text's top, `top` is where this page's part begins.
    // Each line stands and is cut as the page's own drawing places it.
    bool placeLayout(const std::vector<LayoutLine>& lines, size_t first, size_t last, const EpfRectangle& frame,
        int32_t top, uint16_t objectAlignment)
    {
        // Takes the half-open range from `first` to `last`, cut to the lines there are, so a range
        // past the end places nothing.
        for (size_t i = first; i < last && i < lines.size(); ++i) {
            EpfTextLine* line = nextLine();
            if (!line)
                return false;
            exportlibs::EpfPlaceLayoutLine(lines[i], frame, top, objectAlignment, *line);
        }
        return true;
    }

    bool readLayoutRecord(LayoutRole role, Cursor in)
    {
        // The fields are not read at all here; the record is passed over by its length, as any
        // other record is.
        if (!layout)
            return true; // layout of an object this reader does not draw
        switch (role) {
        case LayoutRole::Paragraph: {
            // Paragraph settings are kept in State because the lines come as records of their own
            // after this one. Each line copies them when it starts.
            const uint16_t alignment = in.packedWord();
            (void)in.packedValue();
            paragraphIndent = in.coordinate();
            paragraphAlignment = alignment;
            paragraphExactSpacing = false;
            paragraphSpacing = exportlibs::SingleLineSpacing;
            // The right indent, then the spacing; a shorter record spaces
            // its lines singly.
            (void)in.packedValue();
            if (!in.atEnd()) {
                paragraphExactSpacing = in.packedWord() == ExactSpacing;
                paragraphSpacing = in.dword();
                // Only an exact spacing is a height in itself, so only that is limited to the
                // largest coordinate.
                if (paragraphExactSpacing)
                    paragraphSpacing = std::min<uint32_t>(paragraphSpacing, MaxCoordinate);
            }
            break;
        }
        case LayoutRole::Line: {
            if (!count())
                return false;
            LayoutLine line;
            line.baseline = in.coordinate();
            line.ascent = in.coordinate();
            line.descent = in.coordinate();
            line.width = in.coordinate();
            line.alignment = paragraphAlignment;
            line.leftIndent = paragraphIndent;
            line.exactSpacing = paragraphExactSpacing;
            line.spacing = paragraphSpacing;
            // The new line becomes the last in the list, and the runs and tab units that follow
            // attach to it until the next line record.
            layout->push_back(std::move(line));
            break;
        }
        case LayoutRole::TextRun:
        case LayoutRole::TabRun: {
            // Calling back() on an empty list is undefined, so a run without a line has to be
            // refused first.
            if (layout->empty())
                return fail("a text run comes before its line");
            std::vector<EpfTextSegment>& segments = layout->back().segments;
            const uint16_t font = in.packedWord();
            if (role == LayoutRole::TabRun) {
                // A tab run uses up an item only when EpfAddTabRun answers true.
                if (exportlibs::EpfAddTabRun(segments, font) && !count())
                    return false;
                break;
            }
            std::string text = in.string();
            if (!count())
                return false;
            exportlibs::EpfAddTextRun(segments, font, std::move(text));
            break;
        }
        case LayoutRole::TabUnit: {
            if (layout->empty())
                return fail("a tab unit comes before its line");
            const uint16_t mode = in.packedWord();
            const int32_t anchor = in.coordinate();
            if (!count())
                return false;
            exportlibs::EpfAddTabUnit(layout->back().segments, mode, anchor);
            break;
        }
        case LayoutRole::ParagraphEnd:
        case LayoutRole::LineEnd:
        case LayoutRole::EmptyLineFont:
        case LayoutRole::None:
            break;
        }
        return in.ok();
    }

    // Starts collecting the lines of one object. They are held back until the end record, because
    // a line's runs arrive after the line and placing it needs them together. Frame, top and
    // alignment are saved here, since the end record does not bring them. Paragraph alignment and
    // indent are reset so that the last text's settings do not leak in.
    void openObjectLayout(const EpfRectangle& frame, int32_t top, uint16_t alignment)
    {
        objectLayout.clear();
        objectLayoutOpen = true;
        layout = &objectLayout;
        layoutFrame = frame;
        layoutTop = top;
        layoutObjectAlignment = alignment;
        paragraphAlignment = EpfAlign::Default;
        paragraphIndent = 0;
    }

    bool closeObjectLayout()
    {
        // Cleared before the test, so an end record also closes a layout that was not an object's.
        // An end record without an open object places nothing and is no error.
        layout = nullptr;
        if (!objectLayoutOpen)
            return true;
        objectLayoutOpen = false;
        return placeLayout(objectLayout, 0, objectLayout.size(), layoutFrame, layoutTop, layoutObjectAlignment);
    }

    bool readDefinition(const RecordHeader& header, uint32_t depth)
    {
        Cursor in = cursor(header);
        if (!count())
            return false;
        Definition definition;
        definition.tag = header.tag;
        definition.frame.x = in.coordinate();
        definition.frame.y = in.coordinate();
        definition.frame.width = in.coordinate();
        definition.frame.height = in.coordinate();
        // Four values that are not used, read to reach the fields behind them.
        for (int i = 0; i < 4; ++i)
            (void)in.packedValue();
        if (header.tag == Tag::FieldDefinition) {
            (void)in.string();
            definition.valueType = in.packedWord();
        }
        if (!in.ok())
            return false;
        // Added before its lines are read, because `layout` has to point into the stored
        // definition and not into the local copy.
        definitions().push_back(std::move(definition));
        // Adding to the list may move the definitions in memory, so a pointer to an earlier one's
        // layout must be dropped at once.
        layout = nullptr;
        if (header.tag != Tag::TextDefinition)
            return true;
        // The whole text's layout, inside the record or after it up to 29.
        (void)in.string();
        (void)in.string();
        if (!in.ok())
            return false;
        layout = &definitions().back().layout;
        paragraphAlignment = EpfAlign::Default;
        paragraphIndent = 0;
        // Reads lines held inside the record. If there are none, the call ends at once and
        // `layout` stays open for the records that follow, until tag 29 closes it.
        return readRecords(in.position(), header.contentEnd, depth + 1);
    }

    // Records 48 and 58; a field inside a grid names its table row and
    // column after its frame.
    bool readField(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        const uint8_t flags = in.byte();
        const uint16_t format = in.packedWord();
        (void)in.packedWord();
        const uint16_t objectIndex = in.packedWord();
        const EpfRectangle frame = frameOf(objectIndex, flags, in);
        if (header.tag == Tag::FieldInGrid) {
            (void)in.number(wide);
            (void)in.number(wide);
        }
        (void)in.packedWord();
        const uint16_t font = in.packedWord();
        const uint16_t pieces = in.word();
        const uint8_t fieldFlags = in.byte();
        // The ten strings are not used, but they stand before the field's text and must be passed
        // to reach it.
        if (fieldFlags & 0x04)
            for (int i = 0; i < 10; ++i)
                (void)in.string();
        const bool shown = (flags & 0x08) != 0;
        const bool isString
            = objectIndex < definitions().size() && definitions()[objectIndex].valueType == StringValueType;
        // A string field's text is one piece, whatever its line count.
        const uint32_t strings = !shown ? 0 : isString ? 1 : pieces;
        uint16_t alignment = alignmentOf(format);
        // A format without an alignment of its own is settled here: right for a field with flag
        // 0x04, left for others.
        if (alignment == EpfAlign::Default)
            alignment = (fieldFlags & 0x04) ? EpfAlign::Right : EpfAlign::Left;
        for (uint32_t i = 0; i < strings && in.ok(); ++i) {
            std::string text = in.string();
            if (!in.ok() || !addStackedLines(text, frame, i, 0, font, alignment))
                break;
        }
        return in.ok() && error.empty();
    }

    // A text's lines, broken at its line ends (a carriage return and line
    // feed end one line together), stacked in `frame` from stack line
    // `number` on; the first `skip` lines are left out (an earlier page
    // showed them).
    bool addStackedLines(const std::string& text, const EpfRectangle& frame, uint32_t number, uint32_t skip,
        uint16_t font, uint16_t alignment)
    {
        return exportlibs::EpfStackTextLines(text, frame, number, skip, font, alignment, [this] { return nextLine(); });
    }

    // Records 49, 59 and 51: the object's header and line numbers (a 59,
    // a grid cell's or heading's text, then its table row and column); the
    // lines of a 49 or 59 follow it, a 51's come from its definition.
    bool readText(const RecordHeader& header, uint32_t depth)
    {
        Cursor in = cursor(header);
        const uint8_t flags = in.byte();
        const uint16_t format = in.packedWord();
        (void)in.packedWord();
        const uint16_t objectIndex = in.packedWord();
        const EpfRectangle frame = frameOf(objectIndex, flags, in);
        // A text object's 59 gives its first and last line as the page's
        // numbers, as its 49 and 51 do; any other 59 (a string field's) its
        // line number and character count as packed words whatever the
        // page's numbers. The table row and column follow them.
        const bool inGrid = header.tag == Tag::GridCellText;
        // Looks at the definition's kind because the record itself does not tell a text object
        // from a string field. The wrong choice would misread the two numbers and so the fields
        // after them.
        const bool textInGrid = inGrid && objectIndex < definitions().size()
            && definitions()[objectIndex].tag == Tag::TextDefinition;
        const bool packed = inGrid && !textInGrid;
        const int32_t first = packed ? in.packedWord() : in.number(wide);
        const int32_t last = packed ? in.packedWord() : in.number(wide);
        const bool laidOut = header.tag == Tag::LaidOutText || inGrid;
        if (inGrid) {
            (void)in.number(wide);
            (void)in.number(wide);
        }
        (void)in.string();
        (void)in.string();
        const int32_t top = in.coordinate();
        const uint8_t textFlags = in.byte();
        if (!in.ok())
            return false;
        const uint16_t alignment = alignmentOf(format);
        if (laidOut) {
            // Opened before any line is read, since the layout records put their lines wherever
            // `layout` points. The end record, tag 50 or 60, places them.
            openObjectLayout(frame, top, alignment);
            // Its lines, inside the record or after it up to 50; a data
            // value in between has the field's own encoding and ends the
            // reading of the record.
            if (textFlags & 0x01)
                return true;
            return readRecords(in.position(), header.contentEnd, depth + 1);
        }
        // Without flag 0x08 the text is not shown. The fields were still read above, so a damaged
        // record fails in either case.
        if (!(flags & 0x08) || objectIndex >= definitions().size())
            return true;
        const std::vector<LayoutLine>& lines = definitions()[objectIndex].layout;
        const size_t from = first > 0 ? static_cast<size_t>(first - 1) : 0;
        const size_t to = last > 0 ? static_cast<size_t>(last) : 0;
        return placeLayout(lines, from, to, frame, top, alignment);
    }

    bool readSection(const RecordHeader& header, uint32_t depth)
    {
        Cursor in = cursor(header);
        EpfRectangle frame;
        frame.x = in.coordinate() + originX;
        frame.y = in.coordinate() + originY;
        frame.width = in.coordinate();
        frame.height = in.coordinate();
        const uint32_t colour = in.dword();
        const uint8_t sectionFlags = in.byte();
        // The optional words must be consumed exactly as the flags say, because records nested in
        // this one are read from the position where these fields end.
        if (sectionFlags & 0x03)
            (void)in.packedWord();
        (void)in.packedWord();
        (void)in.packedWord();
        (void)in.packedWord();
        const uint8_t second = in.byte();
        if (second & 0x01)
            (void)in.packedWord();
        if (!in.ok())
            return false;
        // Set before the nested records are read, as fields, texts, pictures and grid lines add
        // this corner to their own positions.
        sectionX = frame.x;
        sectionY = frame.y;
        // A colour with its top byte set is none; white is the paper.
        if ((colour & 0xFF000000u) == 0 && colour != 0xFFFFFFu) {
            if (!count())
                return false;
            page->fills.push_back({frame, colour});
        }
        // Objects may follow inside the section's own record.
        return readRecords(in.position(), header.contentEnd, depth + 1);
    }

    // Record 88: a grid line's band in its section, filled in its type's
    // colour; a hairline (width 0) at least a device pixel of 96 dpi.
    bool readGridLine(const RecordHeader& header)
    {
        // A page has 1440 twips to the inch, so a pixel at 96 dpi is 1440 / 96 = 15 twips.
        constexpr int32_t Hairline = 15;
        Cursor in = cursor(header);
        const int32_t x1 = in.coordinate();
        const int32_t y1 = in.coordinate();
        const int32_t x2 = in.coordinate();
        const int32_t y2 = in.coordinate();
        const uint16_t type = in.packedWord();
        if (!in.ok())
            return false;
        // Types are numbered by the order of their records, so a type has to come before the lines
        // that use it.
        if (type >= gridLineTypes.size())
            return fail("a grid line names a line type the page does not hold");
        // The two ends may come in either order. A line from x 1300 to 100 at one height gives a
        // band 1200 wide starting at 100, and its height of 0 is raised to 15 below.
        EpfRectangle band{std::min(x1, x2) + sectionX, std::min(y1, y2) + sectionY, std::abs(x2 - x1),
            std::abs(y2 - y1)};
        band.width = std::max(band.width, Hairline);
        band.height = std::max(band.height, Hairline);
        if (!count())
            return false;
        page->fills.push_back({band, gridLineTypes[type].first});
        return true;
    }

    bool readLineOrBox(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        int32_t values[4] = {};
        for (int32_t& value : values)
            value = in.coordinate();
        (void)in.packedWord();
        (void)in.packedWord();
        const uint16_t border = in.packedWord();
        // A line has no edges byte, so none is read, and the value given here is not used for it.
        const uint8_t edges = header.tag == Tag::Box ? in.byte() : 3;
        if (!in.ok() || !count())
            return false;
        if (header.tag == Tag::Line) {
            // Lines and boxes are placed from the page's origin, not from the section's corner as
            // fields and pictures are.
            page->lines.push_back({values[0] + originX, values[1] + originY, values[2] + originX,
                values[3] + originY, border});
        } else {
            EpfBox box;
            box.frame = {std::min(values[0], values[2]) + originX, std::min(values[1], values[3]) + originY,
                std::abs(values[2] - values[0]), std::abs(values[3] - values[1])};
            box.border = border;
            box.edges = edges;
            page->boxes.push_back(box);
        }
        return true;
    }

    // Records 62, 63, 64, 69 and 79: the frame and, but for a picture object,
    // the image slot; a picture object takes the report's next slot.
    bool readPicture(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        EpfPicture picture;
        picture.frame.x = in.coordinate() + sectionX;
        picture.frame.y = in.coordinate() + sectionY;
        picture.frame.width = in.coordinate();
        picture.frame.height = in.coordinate();
        uint32_t& next = nextImageSlot[report];
        // An object with a stated slot moves the counter on as well: after slot 4 a picture object
        // takes slot 5. The counter is kept for each report, so runs of different reports do not
        // disturb each other's numbering.
        picture.imageIndex = header.tag == Tag::Graphic ? next : in.packedWord();
        next = picture.imageIndex + 1;
        picture.report = report;
        if (!in.ok() || !count())
            return false;
        // A picture without an area is dropped only after the slot counter has moved; otherwise
        // the pictures after it would take the wrong images.
        if (picture.frame.width > 0 && picture.frame.height > 0)
            page->pictures.push_back(picture);
        return true;
    }

    bool readImage(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        const uint32_t index = in.packedWord();
        size_t begin = in.position();
        size_t size = header.contentEnd - begin;
        // With prefixed strings the picture's bytes have a length of their own, which may be less
        // than what is left in the record. Without the prefix the rest of the record is the
        // picture.
        if (header.prefixed) {
            const uint32_t stated = in.dword();
            if (!in.ok())
                return false;
            begin = in.position();
            size = header.contentEnd - begin;
            if (stated > size)
                return fail("a picture's bytes run past their record");
            size = stated;
        }
        if (!in.ok())
            return false;
        if (header.tag == Tag::Metafile)
            return readMetafile(index, begin, size);
        // A second image for the same report and slot is refused before it is decoded, so it can
        // neither replace the first nor cost any memory.
        if (imagesBySlot.count({imageReport, index}))
            return fail("a picture's image is given twice");
        EpfDibDecoder decoder(limits.maxImagePixels);
        EpfImage image;
        if (!decoder.decode(bytes + begin, size, image))
            return fail(decoder.error());
        // The decoder limits a single picture; this sum limits them together, so many pictures of
        // allowed size cannot add up without end.
        pagePixels += image.pixels.size();
        if (pagePixels > limits.maxPagePixels)
            return fail("the page's pictures are larger than a page allows");
        if (!count())
            return false;
        // The size before the push is the index the new image will have. Images of sub-pages go to
        // the main page too, so one list serves all pictures.
        imagesBySlot[{imageReport, index}] = mainPage->images.size();
        mainPage->images.push_back(std::move(image));
        return true;
    }

    // A metafile is kept as its bytes once its records are found whole;
    // the drawer plays them.
    bool readMetafile(uint32_t index, size_t begin, size_t size)
    {
        if (metafilesBySlot.count({imageReport, index}))
            return fail("a picture's metafile is given twice");
        // The walk writes its reason straight into the shared error. The callback accepts any
        // record, so only the structure is checked here.
        if (!EpfWalkMetafile(bytes + begin, size, limits.maxMetafileRecords, error,
                [](uint32_t, const EpfMetafileRecord&) { return true; }))
            return false;
        if (!count())
            return false;
        metafilesBySlot[{imageReport, index}] = mainPage->metafiles.size();
        mainPage->metafiles.push_back({std::vector<uint8_t>(bytes + begin, bytes + begin + size)});
        return true;
    }

    // The object header of records 66 and 80: flags, format, the object's
    // index, and its frame when it was moved from its definition's place.
    EpfRectangle objectFrame(Cursor& in)
    {
        const uint8_t flags = in.byte();
        (void)in.packedWord();
        (void)in.packedWord();
        const uint16_t objectIndex = in.packedWord();
        return frameOf(objectIndex, flags, in);
    }

    // Records 96 then 80: an on-demand subreport shows its caption in its
    // object's frame, in its font, from the line record 96 names on.
    bool readCaptionStart(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        (void)in.packedWord();
        captionStart = in.packedValue();
        return in.ok();
    }

    bool readOnDemandSubreport(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        const EpfRectangle frame = objectFrame(in);
        const uint16_t font = in.packedWord();
        const std::string caption = in.string();
        const uint32_t skip = static_cast<uint32_t>(std::max(0, captionStart));
        // Cleared as soon as it is used, so that the start line applies to this caption and not to
        // later ones. If record 96 named 2, the caption's first two lines are left out.
        captionStart = 0;
        if (!in.ok())
            return false;
        return addStackedLines(caption, frame, 0, skip, font, EpfAlign::Left);
    }

    // Record 66: where the instance's sub-page goes.
    bool readSubreport(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        const EpfRectangle frame = objectFrame(in);
        (void)in.packedWord();
        const uint16_t instance = in.packedWord();
        if (!in.ok() || !count())
            return false;
        // Kept until record 11 opens this instance's page, so the placing record has to come
        // first. A second record for the same instance replaces the frame.
        subreportFrames[instance] = frame;
        return true;
    }

    // Record 11: the instance's page follows, in its object's frame; an
    // instance never placed on this page is read and left out.
    bool openNestedPage(const RecordHeader& header)
    {
        Cursor in = cursor(header);
        const uint16_t instance = in.packedWord();
        if (!in.ok() || !count())
            return false;
        // Nested pages are bracketed by records 11 and 12 and do not nest as calls, so the depth
        // test in readRecords does not see them. This limit also bounds the recursion of
        // placeImages.
        if (outerPages.size() >= limits.maxDepth)
            return fail("the page's subreport pages nest deeper than a page allows");
        outerPages.push_back({page, originX, originY});
        const auto found = subreportFrames.find(instance);
        if (found == subreportFrames.end()) {
            // The content is still parsed as usual, so its end records match up and its errors are
            // found; it just goes to a page that is thrown away.
            page = &discarded;
            originX = sectionX = 0;
            originY = sectionY = 0;
            return true;
        }
        page->subPages.push_back({found->second, EpfPage()});
        page = &page->subPages.back().content;
        // Both origins start at the frame's corner, so objects inside get positions on the outer
        // page and not within the sub-page.
        originX = sectionX = found->second.x;
        originY = sectionY = found->second.y;
        return true;
    }

    bool closeNestedPage()
    {
        if (outerPages.empty())
            return fail("a subreport page ends that did not start");
        page = outerPages.back().page;
        // The section goes back to the page's origin, because the outer section's corner was not
        // saved; the next section record sets a new one.
        originX = sectionX = outerPages.back().originX;
        originY = sectionY = outerPages.back().originY;
        outerPages.pop_back();
        // Emptied only when no nested page is left open, since an enclosing page that is itself
        // discarded still writes into it.
        if (outerPages.empty())
            discarded = EpfPage();
        return true;
    }

    // Pictures of which neither a bitmap nor a metafile was written are
    // left out.
    void placeImages(EpfPage& on)
    {
        // Runs after the records are read, because a picture and its image are joined by report
        // and slot and may come in either order. What is stored in the picture is an index into
        // the main page's lists, for sub-pages as well.
        std::vector<EpfPicture> kept;
        for (EpfPicture& picture : on.pictures) {
            const auto image = imagesBySlot.find({picture.report, picture.imageIndex});
            const auto metafile = metafilesBySlot.find({picture.report, picture.imageIndex});
            if (image != imagesBySlot.end())
                picture.image = image->second;
            if (metafile != metafilesBySlot.end())
                picture.metafile = metafile->second;
            if (picture.image != EpfPicture::None || picture.metafile != EpfPicture::None)
                kept.push_back(picture);
        }
        on.pictures = std::move(kept);
        for (EpfSubPage& sub : on.subPages)
            placeImages(sub.content);
    }

    bool readRecord(const RecordHeader& header, uint32_t depth)
    {
        // Layout records are picked out first, by role, because two sets of tags share one
        // handler; the remaining tags are told apart below.
        if (const LayoutRole role = layoutRole(header.tag); role != LayoutRole::None)
            return readLayoutRecord(role, cursor(header));
        if (header.tag == Tag::LaidOutTextEnd || header.tag == Tag::GridCellTextEnd)
            return closeObjectLayout();
        if (header.tag == Tag::TextDefinitionEnd) {
            layout = nullptr;
            return true;
        }
        // These tags count only between records 7 and 8. Outside them they fall through to the
        // default case and are skipped.
        if (inDefinitions && isDefinition(header.tag))
            return readDefinition(header, depth);
        switch (header.tag) {
        case Tag::EndOfPage:
            // Tag 0 inside another record does not end the page; only one at the outermost level
            // does.
            if (depth == 0)
                ended = true;
            return true;
        case Tag::Definitions:
            inDefinitions = true;
            return true;
        case Tag::DefinitionsEnd:
            inDefinitions = false;
            layout = nullptr;
            return true;
        case Tag::NestedPage:
            return openNestedPage(header);
        case Tag::NestedPageEnd:
            return closeNestedPage();
        case Tag::SubreportRun: {
            Cursor in = cursor(header);
            // Switches definitions, slot counter and picture keys to this report at once, as they
            // are all looked up through `report`.
            report = in.packedWord();
            return in.ok();
        }
        case Tag::SubreportRunEnd:
            report = 0;
            return true;
        case Tag::ImageGroup: {
            Cursor in = cursor(header);
            imageReport = in.packedWord();
            inImageGroup = true;
            return in.ok();
        }
        case Tag::ImageGroupEnd:
            inImageGroup = false;
            return true;
        case Tag::Bitmap:
        case Tag::Metafile:
            // An image outside a group has no report to belong to and is skipped without an error.
            return !inImageGroup || readImage(header);
        case Tag::Graphic:
        case Tag::Chart:
        case Tag::BlobField:
        case Tag::OleObject:
        case Tag::Map:
            return readPicture(header);
        case Tag::InPlaceSubreport:
            return readSubreport(header);
        case Tag::FontColour: {
            Cursor in = cursor(header);
            EpfFont font;
            (void)in.dword();
            font.face = in.string();
            (void)in.string();
            (void)in.byte();
            (void)in.byte();
            (void)in.dword();
            font.size = in.coordinate();
            (void)in.packedValue();
            font.effects = in.dword();
            font.weight = in.dword();
            font.colour = in.dword();
            if (!in.ok() || !count())
                return false;
            page->fonts.push_back(std::move(font));
            return true;
        }
        case Tag::ObjectFormat: {
            Cursor in = cursor(header);
            (void)in.byte();
            const uint16_t alignment = in.packedWord();
            if (!in.ok() || !count())
                return false;
            // A format's number is its position in this list, which is how alignmentOf finds it,
            // so one must be added for each format record.
            formatAlignments.push_back(alignment);
            return true;
        }
        case Tag::Adornment: {
            Cursor in = cursor(header);
            EpfBorder border;
            border.left = in.packedWord();
            border.right = in.packedWord();
            border.top = in.packedWord();
            border.bottom = in.packedWord();
            (void)in.byte();
            border.borderColour = in.dword();
            border.backColour = in.dword();
            if (!in.ok() || !count())
                return false;
            page->borders.push_back(border);
            return true;
        }
        case Tag::Geometry: {
            Cursor in = cursor(header);
            (void)in.packedValue();
            (void)in.packedValue();
            page->leftMargin = in.coordinate();
            page->topMargin = in.coordinate();
            page->rightMargin = in.coordinate();
            page->bottomMargin = in.coordinate();
            page->pageNumber = static_cast<uint32_t>(in.packedValue());
            (void)in.packedValue();
            page->lastPage = (in.byte() & 0x01) != 0;
            (void)in.packedWord();
            page->printableWidth = in.coordinate();
            page->printableHeight = in.coordinate();
            // Positions on the page are counted from the printable area, so the margins become the
            // origin. Sections, lines and boxes read after this record add it.
            originX = page->leftMargin;
            originY = page->topMargin;
            return in.ok();
        }
        case Tag::Section:
            return readSection(header, depth);
        case Tag::SectionEnd:
            // An object that comes between two sections is placed from the page's origin and not
            // from the section that has just ended.
            sectionX = originX;
            sectionY = originY;
            return true;
        case Tag::Field:
        case Tag::FieldInGrid:
            return readField(header);
        case Tag::GridLineType: {
            // The width follows the colour; an older record ends before it.
            Cursor in = cursor(header);
            (void)in.packedWord();
            const uint32_t colour = in.dword();
            const int32_t width = in.atEnd() ? 0 : static_cast<int32_t>(in.dword());
            if (!in.ok() || !count())
                return false;
            gridLineTypes.emplace_back(colour, width);
            return true;
        }
        case Tag::GridLine:
            return readGridLine(header);
        case Tag::LaidOutText:
        case Tag::GridCellText:
        case Tag::PlainText:
            return readText(header, depth);
        case Tag::Line:
        case Tag::Box:
            return readLineOrBox(header);
        case Tag::OnDemandCaption:
            return readCaptionStart(header);
        case Tag::OnDemandSubreport:
            return readOnDemandSubreport(header);
        default:
            return true;
        }
    }
};

EpfPageReader::EpfPageReader(bool wideNumbers, EpfReadLimits limits)
    : m_wideNumbers(wideNumbers)
    , m_limits(limits)
{
}

// Empties `page` first and fills it as it goes, so after a false answer it may hold part of a
// page. Use it only when the answer is true; otherwise error text is in m_error.
bool EpfPageReader::read(const uint8_t* bytes, size_t size, EpfPage& page)
{
    m_error.clear();
    page = EpfPage();
    if (!bytes || size == 0) {
        m_error = "the page is empty";
        return false;
    }
    if (size > m_limits.maxPageBytes) {
        m_error = "the page is larger than a page allows";
        return false;
    }
    try {
        State state;
        state.bytes = bytes;
        state.wide = m_wideNumbers;
        state.limits = m_limits;
        state.page = &page;
        state.mainPage = &page;
        // The first record starts the page.
        size_t pos = 0;
        RecordHeader first;
        // The opening record must have tag 1. Its content is not read: the walk starts at its end.
        // A header that cannot be read at all gives its own reason instead of the general one.
        if (!state.readHeader(pos, size, first) || first.tag != 1) {
            m_error = state.error.empty() ? "the bytes are not an encapsulated page" : state.error;
            return false;
        }
        const bool read = state.readRecords(first.contentEnd, size, 0);
        // Tested only when the walk succeeded, as a failed one stops early and has already set its
        // error. Without this test, a page cut off between two records would pass as whole.
        if (read && !state.ended)
            state.fail("the page has no end record");
        if (read && !state.outerPages.empty())
            state.fail("a subreport page has no end");
        state.placeImages(page);
        if (!state.error.empty()) {
            m_error = state.error;
            return false;
        }
        // The printable size comes from the geometry record, and a page is accepted only if both
        // sides are positive.
        if (page.printableWidth <= 0 || page.printableHeight <= 0) {
            m_error = "the page has no size";
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        m_error = "Memory full.";
        return false;
    }
}

} // namespace lmxfpdf
