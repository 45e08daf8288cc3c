/*
 * Converts a graph to and from a flat byte stream that has no field tags, so the writing and
 * reading sides must handle the same fields in the same order. The order is magic, version and
 * flags, sheet size, leading and data-info words, attributes, titles, series labels, group labels
 * and filled cells. Saving appends through a growing buffer. Loading moves a bounds-checked
 * cursor, fills a new graph section by section and hands it out only when the input ends exactly
 * after the last cell. A failure on the way discards the partly filled graph and leaves the reason
 * in the status.
 */
#include "engines/chartengine/CEGraphFile.h"

#include <cmath>
#include <cstring>

namespace chartengine {

namespace {

// Builds the larger fields from byte(), low part first, so the output doesn't depend on the
// machine's byte order. The dword 0x12345678 goes out as 78 56 34 12.
class Writer {
public:
    void byte(uint8_t value) { m_bytes.push_back(value); }
    void word(uint16_t value)
    {
        byte(static_cast<uint8_t>(value & 0xFF));
        byte(static_cast<uint8_t>(value >> 8));
    }
    void dword(uint32_t value)
    {
        word(static_cast<uint16_t>(value & 0xFFFF));
        word(static_cast<uint16_t>(value >> 16));
    }
    void real(double value)
    {
        uint8_t bytes[8];
        WriteDouble(bytes, 0, value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + 8);
    }
    // The length prefix counts UTF-16 units, not bytes or characters: "ab" takes 4 + 4 bytes, and
    // a surrogate pair counts as two units.
    void text(const std::u16string& value)
    {
        dword(static_cast<uint32_t>(value.size()));
        for (char16_t unit : value)
            word(static_cast<uint16_t>(unit));
    }
    void bytes(const AttributeBytes& value) { m_bytes.insert(m_bytes.end(), value.begin(), value.end()); }
    // Moves the buffer out, so this has to be the last call on a writer.
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// A cursor over borrowed bytes; the caller must keep them alive while it is in use. Reads test
// remaining() before they touch memory and return false when too little is left.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    // Can't wrap below zero, because m_position moves only after a check that the bytes are there.
    size_t remaining() const { return m_size - m_position; }
    bool byte(uint8_t& value)
    {
        if (remaining() < 1)
            return false;
        value = m_bytes[m_position++];
        return true;
    }
    bool word(uint16_t& value)
    {
        if (remaining() < 2)
            return false;
        value = static_cast<uint16_t>(m_bytes[m_position] | (m_bytes[m_position + 1] << 8));
        m_position += 2;
        return true;
    }
    bool dword(uint32_t& value)
    {
        uint16_t low, high;
        // When only the low word is present, the cursor has already moved two bytes. That does no
        // harm because callers give up at the first false.
        if (!word(low) || !word(high))
            return false;
        // The cast comes before the shift so that a high word of 0x8000 or more doesn't run into
        // the sign bit of int.
        value = low | (static_cast<uint32_t>(high) << 16);
        return true;
    }
    bool real(double& value)
    {
        if (remaining() < 8)
            return false;
        value = ReadDouble(m_bytes, m_position);
        m_position += 8;
        return true;
    }
    // Takes the whole block or nothing; a size of zero succeeds with an empty value.
    bool block(size_t size, AttributeBytes& value)
    {
        if (remaining() < size)
            return false;
        value.assign(m_bytes + m_position, m_bytes + m_position + size);
        m_position += size;
        return true;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_position = 0;
};

// The labels of the sheet's rows (groups) below `bound`: a label kept from
// a larger sheet names nothing, and the reader refuses it, so a graph the
// engine saves always reads back.
void writeLabels(Writer& out, const std::map<int32_t, std::u16string>& labels, int32_t bound)
{
    // The count stands before the entries, so the map is walked twice with the same test. With a
    // bound of 3 and labels at 0, 2 and 5, the count is 2 and label 5 is left out.
    uint32_t count = 0;
    for (const auto& entry : labels)
        count += entry.first >= 0 && entry.first < bound ? 1 : 0;
    out.dword(count);
    for (const auto& [index, text] : labels) {
        if (index < 0 || index >= bound)
            continue;
        out.dword(static_cast<uint32_t>(index));
        out.text(text);
    }
}

} // namespace

std::vector<uint8_t> SaveGraphFile(const CEGraph& graph)
{
    Writer out;
    for (uint8_t letter : GraphFileMagic)
        out.byte(letter);
    out.word(GraphFileVersion);
    // The flags word. The loader refuses a value other than zero here.
    out.word(0);
    out.dword(static_cast<uint32_t>(graph.rows()));
    out.dword(static_cast<uint32_t>(graph.groups()));
    // Signed fields keep their bit pattern through the unsigned cast: -1 is written as 0xFFFFFFFF
    // and the loader's cast turns it back into -1.
    out.dword(static_cast<uint32_t>(graph.leadingWords[0]));
    out.dword(static_cast<uint32_t>(graph.leadingWords[1]));
    out.word(static_cast<uint16_t>(graph.dataInfoBefore));
    out.word(static_cast<uint16_t>(graph.dataInfoAfter));

    out.dword(static_cast<uint32_t>(graph.attributes().size()));
    // Four key words and a length word precede the payload, so an attribute of 8 bytes takes 18 in
    // the file.
    for (const auto& [key, bytes] : graph.attributes()) {
        out.word(static_cast<uint16_t>(key.code));
        out.word(static_cast<uint16_t>(key.object));
        out.word(static_cast<uint16_t>(key.series));
        out.word(static_cast<uint16_t>(key.group));
        out.word(static_cast<uint16_t>(bytes.size()));
        out.bytes(bytes);
    }

    // Titles carry neither a count nor a kind; position alone tells them apart. Empty ones are
    // still written, as a zero length, and a change to the order or number of TitleKind values
    // changes the format.
    for (size_t kind = 0; kind < static_cast<size_t>(TitleKind::Count); ++kind)
        out.text(graph.title(static_cast<TitleKind>(kind)));
    writeLabels(out, graph.seriesLabels(), graph.rows());
    writeLabels(out, graph.groupLabels(), graph.groups());

    // Empty cells are left out, so the filled ones are counted first. Four values in a 2 by 3
    // sheet take 4 + 4 * 16 = 68 bytes.
    uint32_t cells = 0;
    for (int32_t row = 0; row < graph.rows(); ++row)
        for (int32_t group = 0; group < graph.groups(); ++group)
            cells += graph.value(row, group).has_value() ? 1 : 0;
    out.dword(cells);
    for (int32_t row = 0; row < graph.rows(); ++row) {
        for (int32_t group = 0; group < graph.groups(); ++group) {
            // Tests whether a value is present, not its amount, so a stored 0.0 is written too.
            if (auto value = graph.value(row, group)) {
                out.dword(static_cast<uint32_t>(row));
                out.dword(static_cast<uint32_t>(group));
                out.real(*value);
            }
        }
    }
    return out.take();
}

namespace {

GraphFileStatus readText(Reader& in, const GraphFileLimits& limits, std::u16string& text)
{
    uint32_t units;
    if (!in.dword(units))
        return GraphFileStatus::Truncated;
    // The limit and the bytes left are both checked before reserve(), so a false length can't
    // cause a large allocation.
    if (units > limits.maxTextUnits)
        return GraphFileStatus::TooLarge;
    // Dividing what remains avoids an overflow from doubling units. Nine bytes left can hold four
    // units.
    if (in.remaining() / 2 < units)
        return GraphFileStatus::Truncated;
    text.clear();
    text.reserve(units);
    for (uint32_t i = 0; i < units; ++i) {
        uint16_t unit = 0;
        if (!in.word(unit))
            return GraphFileStatus::Truncated;
        text.push_back(static_cast<char16_t>(unit));
    }
    return GraphFileStatus::Ok;
}

GraphFileStatus readLabels(Reader& in, const GraphFileLimits& limits, int32_t bound,
    std::map<int32_t, std::u16string>& labels)
{
    uint32_t count;
    if (!in.dword(count))
        return GraphFileStatus::Truncated;
    if (count > limits.maxLabels)
        return GraphFileStatus::TooLarge;
    // Each label takes at least its index and its length.
    if (in.remaining() / 8 < count)
        return GraphFileStatus::Truncated;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index;
        if (!in.dword(index))
            return GraphFileStatus::Truncated;
        // Compared unsigned, so an index such as 0xFFFFFFFF is refused instead of turning into -1.
        // This relies on bound not being negative.
        if (index >= static_cast<uint32_t>(bound))
            return GraphFileStatus::BadValue;
        std::u16string text;
        if (GraphFileStatus status = readText(in, limits, text); status != GraphFileStatus::Ok)
            return status;
        // A repeated index replaces the earlier text.
        labels[static_cast<int32_t>(index)] = std::move(text);
    }
    return GraphFileStatus::Ok;
}

} // namespace

std::unique_ptr<CEGraph> LoadGraphFile(const uint8_t* bytes, size_t size, GraphFileStatus& status,
    const GraphFileLimits& limits)
{
    // Truncated is the standing answer: a plain return of nullptr below means the input ran out,
    // and other failures set their own status first.
    status = GraphFileStatus::Truncated;
    // A null pointer with size zero passes here and then fails as Truncated when the magic is
    // read.
    if (!bytes && size)
        return nullptr;
    Reader in(bytes, size);
    AttributeBytes magic;
    if (!in.block(4, magic))
        return nullptr;
    if (std::memcmp(magic.data(), GraphFileMagic, 4) != 0) {
        status = GraphFileStatus::BadMagic;
        return nullptr;
    }
    uint16_t version, flags;
    uint32_t rows, groups, leading0, leading1;
    uint16_t before, after;
    if (!in.word(version) || !in.word(flags))
        return nullptr;
    if (version != GraphFileVersion || flags != 0) {
        status = GraphFileStatus::BadVersion;
        return nullptr;
    }
    if (!in.dword(rows) || !in.dword(groups) || !in.dword(leading0) || !in.dword(leading1) || !in.word(before)
        || !in.word(after))
        return nullptr;
    // Must come before the casts to int32_t below, which would make large counts negative.
    if (rows > static_cast<uint32_t>(MaxSheetSize) || groups > static_cast<uint32_t>(MaxSheetSize)) {
        status = GraphFileStatus::BadValue;
        return nullptr;
    }
    // Multiplied in 64 bits, as the product of two 32-bit counts could wrap and slip under the
    // limit.
    if (static_cast<uint64_t>(rows) * groups > limits.maxCells) {
        status = GraphFileStatus::TooLarge;
        return nullptr;
    }
    auto graph = std::make_unique<CEGraph>();
    if (!graph->resize(static_cast<int32_t>(rows), static_cast<int32_t>(groups))) {
        status = GraphFileStatus::BadValue;
        return nullptr;
    }
    graph->leadingWords[0] = static_cast<int32_t>(leading0);
    graph->leadingWords[1] = static_cast<int32_t>(leading1);
    graph->dataInfoBefore = static_cast<int16_t>(before);
    graph->dataInfoAfter = static_cast<int16_t>(after);

    uint32_t attributeCount;
    if (!in.dword(attributeCount))
        return nullptr;
    if (attributeCount > limits.maxAttributes) {
        status = GraphFileStatus::TooLarge;
        return nullptr;
    }
    // Each record takes at least its ten header bytes.
    if (in.remaining() / 10 < attributeCount)
        return nullptr;
    for (uint32_t i = 0; i < attributeCount; ++i) {
        uint16_t code, object, series, group, length;
        if (!in.word(code) || !in.word(object) || !in.word(series) || !in.word(group) || !in.word(length))
            return nullptr;
        const AttributeKey key{static_cast<int16_t>(code), static_cast<int16_t>(object), static_cast<int16_t>(series),
            static_cast<int16_t>(group)};
        // A record must have the size the engine gives its code, so that
        // every later read of it stays inside it.
        if (length != AttributeRecordSize(key.code) || graph->attributes().count(key)) {
            status = GraphFileStatus::BadValue;
            return nullptr;
        }
        AttributeBytes record;
        if (!in.block(length, record))
            return nullptr;
        graph->setRawAttribute(key, std::move(record));
    }

    for (size_t kind = 0; kind < static_cast<size_t>(TitleKind::Count); ++kind) {
        std::u16string text;
        if (GraphFileStatus result = readText(in, limits, text); result != GraphFileStatus::Ok) {
            status = result;
            return nullptr;
        }
        graph->setTitle(static_cast<TitleKind>(kind), std::move(text));
    }
    std::map<int32_t, std::u16string> labels;
    if (GraphFileStatus result = readLabels(in, limits, static_cast<int32_t>(rows), labels); result != GraphFileStatus::Ok) {
        status = result;
        return nullptr;
    }
    for (auto& [index, text] : labels)
        graph->setSeriesLabel(index, std::move(text));
    // Without this the series labels would still be in the map and would be set as group labels
    // too.
    labels.clear();
    if (GraphFileStatus result = readLabels(in, limits, static_cast<int32_t>(groups), labels); result != GraphFileStatus::Ok) {
        status = result;
        return nullptr;
    }
    for (auto& [index, text] : labels)
        graph->setGroupLabel(index, std::move(text));

    uint32_t cells;
    if (!in.dword(cells))
        return nullptr;
    if (cells > static_cast<uint64_t>(rows) * groups) {
        status = GraphFileStatus::BadValue;
        return nullptr;
    }
    // A cell is two dwords and a double, 16 bytes.
    if (in.remaining() / 16 < cells)
        return nullptr;
    for (uint32_t i = 0; i < cells; ++i) {
        uint32_t row = 0;
        uint32_t group = 0;
        double value = 0;
        if (!in.dword(row) || !in.dword(group) || !in.real(value))
            return nullptr;
        // NaN and infinities are refused, and so is a second value for a cell that is already
        // filled, even when the first was zero.
        if (row >= rows || group >= groups || !std::isfinite(value)
            || graph->value(static_cast<int32_t>(row), static_cast<int32_t>(group))) {
            status = GraphFileStatus::BadValue;
            return nullptr;
        }
        (void)graph->setValue(static_cast<int32_t>(row), static_cast<int32_t>(group), value);
    }
    // Bytes after the last cell make the file invalid.
    if (in.remaining() != 0) {
        status = GraphFileStatus::BadValue;
        return nullptr;
    }
    status = GraphFileStatus::Ok;
    return graph;
}

} // namespace chartengine
