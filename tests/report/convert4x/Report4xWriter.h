#pragma once
// Writes the item stream of a 4.x report, for the tests and the fuzz seeds:
// a flat run of items (16-bit tag, 16-bit length, the bytes; little-endian),
// texts 8-bit with their NUL. `Report4x` describes a report; `write` lays
// it out in the order the converter reads: header, summary texts, the two
// selection texts, the database item, printer, margins, formulas, sorts and
// the trailing items.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace report4x {

using Bytes = std::vector<uint8_t>;

class ItemWriter {
public:
    ItemWriter& item(uint16_t tag, const Bytes& value)
    {
        word(m_bytes, tag);
        word(m_bytes, static_cast<uint16_t>(value.size()));
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        return *this;
    }
    ItemWriter& text(uint16_t tag, const std::string& value) { return item(tag, textBytes(value)); }
    ItemWriter& words(uint16_t tag, const std::vector<uint16_t>& values)
    {
        Bytes value;
        for (uint16_t each : values)
            word(value, each);
        return item(tag, value);
    }
    ItemWriter& raw(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }

    static void word(Bytes& bytes, uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    static void dword(Bytes& bytes, uint32_t value)
    {
        word(bytes, static_cast<uint16_t>(value));
        word(bytes, static_cast<uint16_t>(value >> 16));
    }
    static Bytes textBytes(const std::string& value)
    {
        Bytes bytes(value.begin(), value.end());
        bytes.push_back(0);
        return bytes;
    }

private:
    Bytes m_bytes;
};

// The header item's fields (offsets in the item as the converter reads them).
struct Header {
    uint16_t length = 65;
    uint16_t major = 4;
    uint16_t minor = 5;
    uint8_t third = 0;
    uint16_t areaCount = 0;
    uint16_t groupCount = 0;
    uint16_t recordSortCount = 0;
    uint16_t groupSortCount = 0;
    uint16_t lineCount = 0;
    uint16_t boxCount = 0;
    uint16_t savedDataPresent = 0;
    uint16_t savedRecordCountWord = 0;
    uint16_t savedLayoutWord = 0;
    uint16_t secondSavedBlockPresent = 0;
    uint8_t savedDataVersionLast = 0;
    uint16_t savedDataParameter1 = 0;
    uint16_t savedDataParameter2 = 0;
    uint32_t savedDataParameter3 = 0;
    uint32_t thirdSavedBlockSize = 0;
    uint16_t firstTrailingCount = 0;
    uint16_t secondTrailingCount = 0;
};

// The header's bytes, cut to its length (longer lengths are zero-filled).
inline Bytes headerBytes(const Header& header)
{
    Bytes bytes = {1, 0, 0, 0, 0};
    ItemWriter::word(bytes, header.major);
    ItemWriter::word(bytes, header.minor);
    bytes.push_back(header.third);
    for (uint16_t each : {header.areaCount, header.groupCount, header.recordSortCount, header.groupSortCount,
             header.lineCount, header.boxCount})
        ItemWriter::word(bytes, each);
    ItemWriter::dword(bytes, 0);
    // Saved data: present, record count word, layout word, second block.
    for (uint16_t each : {header.savedDataPresent, header.savedRecordCountWord, header.savedLayoutWord,
             header.secondSavedBlockPresent})
        ItemWriter::word(bytes, each);
    bytes.insert(bytes.end(), 4, 0);
    bytes.push_back(header.savedDataVersionLast);
    ItemWriter::dword(bytes, 0x12345678);
    ItemWriter::dword(bytes, 3600);
    ItemWriter::word(bytes, header.savedDataParameter1);
    ItemWriter::word(bytes, header.savedDataParameter2);
    ItemWriter::dword(bytes, header.savedDataParameter3);
    ItemWriter::word(bytes, header.firstTrailingCount);
    ItemWriter::word(bytes, header.secondTrailingCount);
    ItemWriter::dword(bytes, header.thirdSavedBlockSize);
    ItemWriter::word(bytes, 0);
    bytes.resize(header.length, 0);
    return bytes;
}

// A parameter item's value type, name, prompt and default value's text.
struct Parameter {
    uint16_t valueType = 11;
    std::string name;
    std::string prompt;
    std::string defaultValue;
    // The item cut to this length when not 0.
    size_t length = 0;
};

inline Bytes parameterBytes(const Parameter& parameter)
{
    Bytes bytes;
    ItemWriter::word(bytes, 0);
    ItemWriter::word(bytes, parameter.valueType);
    bytes.resize(6, 0);
    for (const std::string* text : {&parameter.name, &parameter.prompt}) {
        const size_t start = bytes.size();
        bytes.insert(bytes.end(), text->begin(), text->end());
        bytes.resize(start + 256, 0);
    }
    const Bytes value = ItemWriter::textBytes(parameter.defaultValue);
    bytes.insert(bytes.end(), value.begin(), value.end());
    if (parameter.length)
        bytes.resize(parameter.length);
    return bytes;
}

// What a field reference names: its kind item's tag and content.
struct Reference {
    uint16_t kind = 0x1008;
    // The text of a database field ("table.field"), formula or text kind.
    std::string text;
    // The code of a special field.
    uint16_t code = 0;
    // The reference item's length (2 or 6).
    uint16_t referenceLength = 6;
    // The words of a summary (operation, unused, old area) or group-name
    // kind, and a summary's summarised field.
    std::vector<uint16_t> words = {};
    std::vector<Reference> summarized = {};
    // The parameter of the parameter kind.
    Parameter parameter = {};
    // w1 and w2 of the reference item (they register the field with kept
    // saved data).
    uint16_t word1 = 1;
    uint16_t word2 = 2;
};

inline void writeReference(ItemWriter& out, const Reference& reference)
{
    Bytes words;
    for (uint16_t each : {uint16_t(0), reference.word1, reference.word2})
        ItemWriter::word(words, each);
    words.resize(reference.referenceLength);
    out.item(0x1007, words);
    switch (reference.kind) {
    case 0x1014: out.words(0x1014, {reference.code}); break;
    case 0x1040: out.words(0x1040, reference.words); break;
    case 0x1041: out.item(0x1041, parameterBytes(reference.parameter)); break;
    case 0x1010:
        out.words(0x1010, reference.words);
        for (const Reference& summarized : reference.summarized)
            writeReference(out, summarized);
        break;
    case 0x102C: {
        Bytes value(8, 0);
        const Bytes name = ItemWriter::textBytes(reference.text);
        value.insert(value.end(), name.begin(), name.end());
        out.item(0x102C, value);
        break;
    }
    default: out.text(reference.kind, reference.text); break;
    }
}

struct Formula {
    std::string name;
    std::string text;
    uint16_t useKind = 0;
    // The definition item's length (10, 12 or 14).
    uint16_t definitionLength = 14;
    std::vector<Reference> references;
    // The value type, number of bytes and the first, fourth and second
    // evaluation flags, as the definition item orders them.
    std::vector<uint16_t> result = {11, 8, 1, 0, 0};
};

struct Sort {
    uint16_t direction = 0;
    Reference field;
};

struct Report4x {
    Header header;
    std::optional<std::string> title;
    std::optional<std::string> comments;
    std::string recordSelection;
    std::string groupSelection;
    // The nested items of the database definition.
    Bytes database;
    // Driver, device and port names and a device mode, when given.
    bool printer = false;
    std::optional<std::array<int16_t, 4>> margins;
    std::vector<Formula> formulas;
    // The parameter list's references (normally of the parameter kind).
    std::vector<Reference> parameters;
    std::vector<Sort> recordSorts;
    std::vector<Sort> groupSorts;
    // The areas and groups (the header's counts are the caller's).
    Bytes layout;
    // The saved-data items, after the layout.
    Bytes savedData;
    // The multi-column item's five words and its two texts.
    std::optional<std::vector<uint16_t>> multiColumn;
    std::optional<std::pair<std::string, std::string>> multiColumnTexts;
    std::vector<Reference> firstTrailing;
    // Raw items appended at the end.
    Bytes tail;
};

inline Bytes write(const Report4x& report)
{
    Header header = report.header;
    header.recordSortCount = static_cast<uint16_t>(report.recordSorts.size());
    header.groupSortCount = static_cast<uint16_t>(report.groupSorts.size());
    header.firstTrailingCount = static_cast<uint16_t>(report.firstTrailing.size());
    ItemWriter out;
    out.item(0x1000, headerBytes(header));
    if (report.title)
        out.text(0x1019, *report.title);
    if (report.comments)
        out.text(0x101A, *report.comments);
    out.text(0x100F, report.recordSelection);
    out.text(0x100E, report.groupSelection);
    out.item(0x1001, report.database);
    if (report.printer) {
        // Offsets of the three names after the four words.
        Bytes names;
        for (uint16_t each : {uint16_t(8), uint16_t(12), uint16_t(16), uint16_t(0)})
            ItemWriter::word(names, each);
        for (const char* name : {"drv", "dev", "prt"}) {
            const Bytes text = ItemWriter::textBytes(name);
            names.insert(names.end(), text.begin(), text.end());
        }
        out.item(0x1015, names);
        out.item(0x1016, Bytes(156, 0));
    }
    if (report.margins) {
        std::vector<uint16_t> words;
        for (int16_t each : *report.margins)
            words.push_back(static_cast<uint16_t>(each));
        out.words(0x1022, words);
    }
    out.words(0x100B,
        {static_cast<uint16_t>(report.formulas.size()), static_cast<uint16_t>(report.parameters.size())});
    for (const Formula& formula : report.formulas) {
        std::vector<uint16_t> words = formula.result;
        words.push_back(static_cast<uint16_t>(formula.references.size()));
        words.push_back(formula.useKind);
        words.resize(formula.definitionLength / 2);
        out.words(0x100C, words);
        out.text(0x100D, formula.name);
        out.text(0x100E, formula.text);
        for (const Reference& reference : formula.references)
            writeReference(out, reference);
    }
    for (const Reference& parameter : report.parameters)
        writeReference(out, parameter);
    for (const std::vector<Sort>* sorts : {&report.recordSorts, &report.groupSorts}) {
        for (const Sort& sort : *sorts) {
            out.words(0x1011, {sort.direction});
            writeReference(out, sort.field);
        }
    }
    out.raw(report.layout);
    out.raw(report.savedData);
    if (report.multiColumn)
        out.words(0x1023, *report.multiColumn);
    if (report.multiColumnTexts) {
        Bytes texts = ItemWriter::textBytes(report.multiColumnTexts->first);
        const Bytes second = ItemWriter::textBytes(report.multiColumnTexts->second);
        texts.insert(texts.end(), second.begin(), second.end());
        out.item(0x1027, texts);
    }
    for (const Reference& reference : report.firstTrailing)
        writeReference(out, reference);
    Bytes bytes = out.bytes();
    bytes.insert(bytes.end(), report.tail.begin(), report.tail.end());
    return bytes;
}

// One element of a line: its format item's main words, its border (the
// eleven words of the border item), font, colour and field reference.
struct Element {
    uint16_t left = 0;
    uint16_t width = 1440;
    uint16_t suppressed = 0;
    uint16_t alignment = 0;
    uint8_t decimals = 2;
    uint16_t roundingCode = 0;
    uint16_t symbolType = 0;
    uint16_t wrap = 0;
    uint16_t maxLines = 0;
    // The older 64-byte format item.
    bool older = false;
    std::optional<std::vector<uint16_t>> border;
    std::string face = "Sans";
    uint16_t pointSize = 10;
    std::optional<uint32_t> colour;
    Reference field {0x1018, "text"};
};

// A text run of a line ("\t" is a tab run) in its font and colour.
struct Run {
    Run(const char* text, std::string face = "Sans", uint16_t pointSize = 10, std::optional<uint32_t> colour = {})
        : text(text), face(std::move(face)), pointSize(pointSize), colour(colour)
    {
    }
    std::string text;
    std::string face;
    uint16_t pointSize;
    std::optional<uint32_t> colour;
};

struct Line {
    std::vector<Run> runs;
    std::vector<Element> elements;
    uint16_t fixedHeight = 0;
    uint16_t baseline = 0;
};

// A graphic object: its item's fifteen words (w1 suppressed, w3 and w4
// a BLOB picture's size, w7 to w10 the croppings, w11 to w14 the bounds)
// and its kind item with what follows it.
struct Graphic {
    uint16_t kind = 0x101C;
    std::array<int16_t, 15> words {};
    // A picture's or BLOB picture's bytes, cut into chunks of 32767.
    Bytes bits;
    // When set, the chunk count the kind item declares.
    std::optional<uint16_t> chunkCount;
    // An OLE object's sub-storage or a BLOB picture's field.
    std::string name;
    // A chart's layout words (group marker, old type, data kind), its axis
    // values, its stored graph, its summarised field and its titles (none:
    // no titles item).
    uint16_t groupMarker = 0xFFFF;
    uint16_t oldType = 0;
    uint16_t dataKind = 0;
    std::array<double, 2> axisValues {};
    Bytes graph;
    std::optional<Reference> summarized;
    std::optional<std::vector<std::string>> titles;
    // A chart's layout item cut to this length (28: whole).
    uint16_t layoutLength = 28;
};

// A 32 x 32 bitmap of 24 bits at 72 pixels an inch (640 twips a side):
// its header and rows of colours.
inline Bytes smallBitmap()
{
    constexpr uint32_t side = 32;
    Bytes bits;
    for (uint32_t each : {40u, side, side})
        ItemWriter::dword(bits, each);
    ItemWriter::word(bits, 1);
    ItemWriter::word(bits, 24);
    for (uint32_t each : {0u, side * side * 3, 2835u, 2835u, 0u, 0u})
        ItemWriter::dword(bits, each);
    for (uint32_t i = 0; i < side * side * 3; ++i)
        bits.push_back(static_cast<uint8_t>(i * 7));
    return bits;
}

inline void writeGraphic(ItemWriter& out, const Graphic& graphic)
{
    std::vector<uint16_t> words;
    for (int16_t each : graphic.words)
        words.push_back(static_cast<uint16_t>(each));
    out.words(0x101B, words);
    const auto chunks = static_cast<uint16_t>((graphic.bits.size() + 32766) / 32767);
    Bytes kind;
    ItemWriter::dword(kind, static_cast<uint32_t>(graphic.bits.size()));
    ItemWriter::dword(kind, 0);
    ItemWriter::word(kind, graphic.chunkCount.value_or(chunks));
    const auto writeChunks = [&](uint16_t tag) {
        for (size_t at = 0; at < graphic.bits.size(); at += 32767) {
            const size_t end = std::min(graphic.bits.size(), at + 32767);
            out.item(tag, Bytes(graphic.bits.begin() + static_cast<std::ptrdiff_t>(at),
                              graphic.bits.begin() + static_cast<std::ptrdiff_t>(end)));
        }
    };
    switch (graphic.kind) {
    case 0x101C:
        out.item(0x101C, kind);
        out.text(0x101D, "picture");
        writeChunks(0x101E);
        break;
    case 0x1020:
        out.text(0x1020, graphic.name);
        out.item(0x102B, Bytes(6, 0));
        break;
    case 0x1038:
        ItemWriter::word(kind, 1);
        ItemWriter::word(kind, 2);
        out.item(0x1038, kind);
        out.text(0x1008, graphic.name);
        writeChunks(0x1021);
        break;
    case 0x103A: {
        Bytes layout;
        ItemWriter::dword(layout, static_cast<uint32_t>(graphic.graph.size()));
        for (uint16_t each : {uint16_t(0), graphic.groupMarker, graphic.oldType, graphic.dataKind})
            ItemWriter::word(layout, each);
        for (double value : graphic.axisValues) {
            uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            ItemWriter::dword(layout, static_cast<uint32_t>(bits));
            ItemWriter::dword(layout, static_cast<uint32_t>(bits >> 32));
        }
        layout.resize(graphic.layoutLength);
        out.item(0x103A, layout);
        writeReference(out, graphic.summarized.value_or(Reference {0x7777, "none"}));
        if (!graphic.graph.empty())
            out.item(0x103C, graphic.graph);
        if (graphic.titles) {
            Bytes texts;
            for (const std::string& title : *graphic.titles) {
                const Bytes text = ItemWriter::textBytes(title);
                texts.insert(texts.end(), text.begin(), text.end());
            }
            out.item(0x103B, texts);
        }
        break;
    }
    default:
        out.item(graphic.kind, Bytes(28, 0));
        break;
    }
}

struct Area {
    uint16_t code = 4000;
    // The ten words after the line count, from w1; the item's length.
    uint16_t shown = 1;
    uint16_t newPageBefore = 0;
    uint16_t newPageAfter = 0;
    uint16_t keepTogether = 0;
    uint16_t suppressBlankLines = 0;
    uint16_t resetPageNumberAfter = 0;
    uint16_t printAtBottomOfPage = 0;
    uint16_t length = 20;
    std::vector<Line> lines;
    std::vector<Graphic> graphics = {};
};

inline Bytes fontBytes(const std::string& face, uint16_t pointSize)
{
    Bytes bytes(43, 0);
    std::copy(face.begin(), face.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(face.size(), 31)),
        bytes.begin());
    bytes[38] = static_cast<uint8_t>(pointSize);
    bytes[39] = static_cast<uint8_t>(pointSize >> 8);
    bytes[41] = static_cast<uint8_t>(400 & 0xFF);
    bytes[42] = static_cast<uint8_t>(400 >> 8);
    return bytes;
}

inline void writeElement(ItemWriter& out, const Element& element)
{
    Bytes format(element.older ? 64 : 80, 0);
    const auto put = [&](size_t offset, uint16_t value) {
        format[offset] = static_cast<uint8_t>(value);
        format[offset + 1] = static_cast<uint8_t>(value >> 8);
    };
    put(0, element.left);
    put(2, element.width);
    put(6, element.suppressed);
    put(8, element.alignment);
    format[20] = element.decimals;
    put(21, element.roundingCode);
    put(23, element.symbolType);
    if (!element.older) {
        put(76, element.wrap);
        put(78, element.maxLines);
    }
    out.item(0x1006, format);
    if (element.border)
        out.words(0x1017, *element.border);
    out.item(0x100A, fontBytes(element.face, element.pointSize));
    if (element.colour) {
        Bytes colour;
        ItemWriter::dword(colour, *element.colour);
        out.item(0x102A, colour);
    }
    writeReference(out, element.field);
}

inline void writeArea(ItemWriter& out, const Area& area)
{
    std::vector<uint16_t> words = {static_cast<uint16_t>(area.lines.size()), area.code, area.shown,
        area.newPageBefore, area.newPageAfter, area.keepTogether, area.suppressBlankLines,
        area.resetPageNumberAfter, area.printAtBottomOfPage, static_cast<uint16_t>(area.graphics.size())};
    words.resize(area.length / 2);
    out.words(0x1002, words);
    for (const Line& line : area.lines) {
        out.words(0x1003, {static_cast<uint16_t>(line.runs.size()), static_cast<uint16_t>(line.elements.size()),
            line.fixedHeight, line.baseline});
        for (const Run& run : line.runs) {
            if (run.text == "\t")
                out.item(0x1013, {});
            else
                out.words(0x1004, {static_cast<uint16_t>(run.text.size())});
            out.item(0x100A, fontBytes(run.face, run.pointSize));
            if (run.colour) {
                Bytes colour;
                ItemWriter::dword(colour, *run.colour);
                out.item(0x102A, colour);
            }
            if (run.text != "\t")
                out.text(0x1005, run.text);
        }
        for (const Element& element : line.elements)
            writeElement(out, element);
    }
    for (const Graphic& graphic : area.graphics)
        writeGraphic(out, graphic);
}

// A group: its item's eight words, its condition field, specified groups
// and others names, and its two areas.
struct Group {
    std::vector<uint16_t> words {0, 0, 0, 0, 0, 0, 0, 0};
    std::optional<Reference> condition;
    std::vector<std::pair<std::string, std::string>> specified;
    std::optional<std::string> specifiedOthersName;
    Area header {3000};
    Area footer {5000};
};

inline void writeGroup(ItemWriter& out, const Group& group)
{
    out.words(0x1012, group.words);
    if (group.condition)
        writeReference(out, *group.condition);
    for (const auto& [first, second] : group.specified) {
        Bytes texts = ItemWriter::textBytes(first);
        const Bytes more = ItemWriter::textBytes(second);
        texts.insert(texts.end(), more.begin(), more.end());
        out.item(0x103D, texts);
    }
    if (group.specifiedOthersName)
        out.text(0x103E, *group.specifiedOthersName);
    writeArea(out, group.header);
    writeArea(out, group.footer);
}

// A point of a line or box: old section number, line, x, offset.
struct DrawingPoint {
    uint16_t oldSection = 0;
    uint16_t line = 0;
    int16_t x = 0;
    int16_t offset = 0;
};

// A line (28 bytes) or a box (60 bytes, or the older 58) and the item that
// follows it.
struct Drawing {
    bool box = false;
    // 58: the older box without its close-at-page-break word.
    uint16_t length = 0;
    uint16_t suppressed = 0;
    uint16_t style = 1;
    int16_t width = 20;
    uint32_t colour = 0;
    uint16_t dropShadow = 0;
    std::optional<uint32_t> fill;
    uint16_t closeAtPageBreak = 0;
    DrawingPoint start;
    DrawingPoint end;
};

inline void writeDrawing(ItemWriter& out, const Drawing& drawing)
{
    Bytes bytes;
    const auto point = [&](const DrawingPoint& at) {
        for (uint16_t each : {at.oldSection, at.line, static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.offset)})
            ItemWriter::word(bytes, each);
    };
    ItemWriter::word(bytes, drawing.suppressed);
    ItemWriter::word(bytes, drawing.box ? drawing.dropShadow : 0);
    ItemWriter::word(bytes, drawing.style);
    ItemWriter::word(bytes, static_cast<uint16_t>(drawing.width));
    ItemWriter::dword(bytes, drawing.colour);
    if (drawing.box) {
        bytes.resize(36, 0);
        ItemWriter::word(bytes, drawing.fill ? 1 : 0);
        ItemWriter::dword(bytes, drawing.fill.value_or(0));
        if (drawing.length != 58)
            ItemWriter::word(bytes, drawing.closeAtPageBreak);
    }
    point(drawing.start);
    point(drawing.end);
    out.item(drawing.box ? 0x1029 : 0x1028, bytes);
    // The item after each line or box, which the reader drops.
    out.words(0x7001, {0});
}

// A run of layout items as the areas hold them: a 14-byte page footer area,
// a fixed-height line, an older 64-byte format, a border with double left
// and single right lines and a drop shadow, an 80-byte format, and a group
// item with one specified group.
inline Bytes writeLayoutItems()
{
    ItemWriter items;
    items.words(0x1002, {1, 7000, 1, 0, 0, 0, 0});
    items.words(0x1003, {0, 2, 300, 200});
    Bytes older(64, 0);
    older[2] = 0x40;
    older[20] = 2;
    older[35] = '$';
    items.item(0x1006, older);
    items.words(0x1017, {2, 1, 0, 0, 0, 0, 1, 0, 0, 0xFFFF, 0x00FF});
    Bytes format(80, 0);
    format[2] = 0x20;
    format[20] = 3;
    format[76] = 2;
    format[78] = 4;
    items.item(0x1006, format);
    items.words(0x1012, {0, 0, 1, 3, 1, 0, 0, 0});
    const std::string range("Berlin\0Bonn", 12);
    items.item(0x103D, Bytes(range.begin(), range.end()));
    return items.bytes();
}

} // namespace report4x
