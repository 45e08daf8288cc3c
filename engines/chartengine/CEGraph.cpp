/*
 * Holds a chart's state in two stores: a sparse map of little-endian attribute records, and a
 * dense row-major sheet whose values are paired with presence flags. Attribute reads go from the
 * exact key through wider keys to the built-in defaults, so a default can be seen without ever
 * being stored. The graph-level word accessors build on that path, while colour lookup searches
 * the map directly and ends at the palette. Sheet access depends on the values, flags and
 * dimensions changing together, which resize takes care of.
 */
#include "engines/chartengine/CEGraph.h"

#include <algorithm>
#include <cstring>

namespace chartengine {

namespace {

// Twelve distinct fills, as 0x00BBGGRR.
constexpr uint32_t Palette[] = {
    0x00B4773F, 0x00307FFF, 0x002CA02C, 0x002827D6, 0x00BD6794, 0x004B568C,
    0x00C277E3, 0x007F7F7F, 0x0022BDBC, 0x00CFBE17, 0x000000FF, 0x00FF0000,
};

// Default for one attribute: `first` goes to byte offset 0 of the record and `second` to offset 2,
// provided the record is long enough for it.
struct WordDefault {
    int16_t code;
    int16_t first;
    int16_t second;
};

// Graph-level defaults: a side-by-side bar chart (type 2, 8), legend shown on
// the right, colours by series, marker size 500, 60 % bars.
constexpr WordDefault WordDefaults[] = {
    {attr::GraphType, 2, 8},       {attr::ShowLegend, 1, 0},   {attr::LegendPosition, 1, 0},
    {attr::ColourBy, 1, 0},        {attr::ColourByCompanion, 1, 0}, {attr::MarkerSize, 500, 0},
    {attr::BarGap, 40, 0},         {attr::ViewingAngle, 1, 0}, {attr::LegendLayout, 5, 0},
};

} // namespace

int16_t ReadWord(const uint8_t* bytes, size_t offset)
{
    // The bytes are joined as unsigned and only then reinterpreted, so FF FF reads as -1 and 00 80
    // as -32768.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

void WriteWord(uint8_t* bytes, size_t offset, int16_t value)
{
    const auto unsignedValue = static_cast<uint16_t>(value);
    bytes[offset] = static_cast<uint8_t>(unsignedValue & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(unsignedValue >> 8);
}

int32_t ReadLong(const uint8_t* bytes, size_t offset)
{
    // Each byte is widened to unsigned before its shift, which keeps the top byte from being
    // shifted into the sign bit of an int.
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

void WriteLong(uint8_t* bytes, size_t offset, int32_t value)
{
    const auto unsignedValue = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(unsignedValue >> (8 * i));
}

double ReadDouble(const uint8_t* bytes, size_t offset)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
    // The bit pattern is copied, not converted, so every value survives a round trip with
    // WriteDouble.
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteDouble(uint8_t* bytes, size_t offset, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < 8; ++i)
        bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

uint32_t PaletteColour(int32_t index)
{
    constexpr int32_t count = static_cast<int32_t>(sizeof Palette / sizeof Palette[0]);
    // C++ remainders keep the sign of the dividend, hence the second step: -1 gives -1, then 11,
    // the last entry, while 12 wraps to 0.
    const int32_t wrapped = ((index % count) + count) % count;
    return Palette[wrapped];
}

std::optional<AttributeBytes> DefaultAttribute(const AttributeKey& key)
{
    // Only the object is tested here; the key's series and group play no part in choosing a
    // default.
    if (key.object != GraphLevelObject)
        return std::nullopt;
    for (const WordDefault& entry : WordDefaults) {
        if (entry.code != key.code)
            continue;
        AttributeBytes bytes(AttributeRecordSize(key.code), 0);
        WriteWord(bytes.data(), 0, entry.first);
        // A two-byte record has no room for the second word, so it is dropped.
        if (bytes.size() >= 4)
            WriteWord(bytes.data(), 2, entry.second);
        return bytes;
    }
    return std::nullopt;
}

// Starts with a 20 by 20 sheet in which every cell is empty.
CEGraph::CEGraph()
{
    (void)resize(20, 20);
}

void CEGraph::setAttribute(const AttributeKey& key, const uint8_t* record)
{
    // The length comes from the code alone, so the caller's buffer must hold at least this many
    // bytes.
    const size_t size = AttributeRecordSize(key.code);
    // A record for every series (-11) replaces the object's per-series ones.
    if (key.series == AllSeries) {
        for (auto it = m_attributes.begin(); it != m_attributes.end();) {
            const AttributeKey& held = it->first;
            // Erases the matching records whatever their group. Records with a negative series,
            // such as those under NoIndex, stay.
            if (held.code == key.code && held.object == key.object && held.series >= 0)
                it = m_attributes.erase(it);
            else
                ++it;
        }
    }
    m_attributes[key] = AttributeBytes(record, record + size);
}

std::optional<AttributeBytes> CEGraph::getAttribute(const AttributeKey& key) const
{
    auto found = m_attributes.find(key);
    if (found != m_attributes.end())
        return found->second;
    // An element attribute set for every series or every group (index -3)
    // holds for each one without a value of its own.
    if (key.object != GraphLevelObject) {
        // The order sets the precedence: a series-wide record beats a group-wide one. For series
        // 2, group 5 the lookups are (2, 5), (2, -3), (-3, 5) and (-3, -3).
        for (const AttributeKey& wider : {AttributeKey{key.code, key.object, key.series, NoIndex},
                 AttributeKey{key.code, key.object, NoIndex, key.group}, AttributeKey{key.code, key.object, NoIndex, NoIndex}}) {
            found = m_attributes.find(wider);
            if (found != m_attributes.end())
                return found->second;
        }
    }
    return DefaultAttribute(key);
}

int16_t CEGraph::graphWord(int16_t code, size_t offset) const
{
    const auto bytes = getAttribute({code, GraphLevelObject, NoIndex, NoIndex});
    // A missing or too short record reads as 0, which callers cannot tell from a stored 0.
    if (!bytes || bytes->size() < offset + 2)
        return 0;
    return ReadWord(bytes->data(), offset);
}

void CEGraph::setGraphWord(int16_t code, int16_t value, size_t offset)
{
    const AttributeKey key{code, GraphLevelObject, NoIndex, NoIndex};
    // Starting from the effective record keeps the words not being written. Setting the major type
    // to 5 on a new graph stores 5 and 8 in a four-byte record, so the default minor type
    // survives.
    AttributeBytes bytes = getAttribute(key).value_or(AttributeBytes(AttributeRecordSize(code), 0));
    if (bytes.size() < offset + 2)
        bytes.resize(offset + 2, 0);
    WriteWord(bytes.data(), offset, value);
    m_attributes[key] = std::move(bytes);
}

bool CEGraph::resize(int32_t rows, int32_t groups)
{
    // Negative sizes must be rejected before the casts below, which would turn them into huge
    // counts. Zero is allowed and gives an empty sheet.
    if (rows < 0 || groups < 0 || rows > MaxSheetSize || groups > MaxSheetSize)
        return false;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(groups);
    std::vector<double> values(cells, 0.0);
    std::vector<uint8_t> present(cells, 0);
    for (int32_t row = 0; row < std::min(rows, m_rows); ++row) {
        for (int32_t group = 0; group < std::min(groups, m_groups); ++group) {
            // The stride is the group count, so a kept cell usually moves: going from 20 groups to
            // 5, row 1 group 0 shifts from index 20 to index 5.
            const size_t from = static_cast<size_t>(row) * static_cast<size_t>(m_groups) + static_cast<size_t>(group);
            const size_t to = static_cast<size_t>(row) * static_cast<size_t>(groups) + static_cast<size_t>(group);
            values[to] = m_values[from];
            present[to] = m_present[from];
        }
    }
    // Nothing in the graph changes until both new vectors are filled, so a failed allocation
    // leaves the old sheet whole.
    m_values = std::move(values);
    m_present = std::move(present);
    m_rows = rows;
    m_groups = groups;
    return true;
}

bool CEGraph::setValue(int32_t row, int32_t group, double value)
{
    if (row < 0 || group < 0 || row >= m_rows || group >= m_groups)
        return false;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_groups) + static_cast<size_t>(group);
    m_values[index] = value;
    // The flag is what separates a stored 0.0 from an empty cell.
    m_present[index] = 1;
    return true;
}

bool CEGraph::clearValue(int32_t row, int32_t group)
{
    if (row < 0 || group < 0 || row >= m_rows || group >= m_groups)
        return false;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_groups) + static_cast<size_t>(group);
    m_values[index] = 0.0;
    m_present[index] = 0;
    return true;
}

std::optional<double> CEGraph::value(int32_t row, int32_t group) const
{
    if (row < 0 || group < 0 || row >= m_rows || group >= m_groups)
        return std::nullopt;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_groups) + static_cast<size_t>(group);
    if (!m_present[index])
        return std::nullopt;
    return m_values[index];
}

std::optional<uint32_t> CEGraph::storedColour(int16_t object, int32_t series, int32_t group) const
{
    const auto clamp = [](int32_t index) { return static_cast<int16_t>(index < 0 ? NoIndex : index); };
    // Tries the exact element, then its series, then its group. Negative indices become NoIndex
    // first.
    for (const AttributeKey& key : {AttributeKey{attr::FillColour, object, clamp(series), clamp(group)},
             AttributeKey{attr::FillColour, object, clamp(series), NoIndex},
             AttributeKey{attr::FillColour, object, NoIndex, clamp(group)}}) {
        auto found = m_attributes.find(key);
        if (found == m_attributes.end())
            continue;
        const uint8_t* record = found->second.data();
        // Channels are 16 bits wide and the high byte is kept. The unsigned cast matters: FF00
        // reads as -256, and shifting that directly would smear the sign over the other channels.
        const uint32_t red = static_cast<uint16_t>(ReadWord(record, 0)) >> 8;
        const uint32_t green = static_cast<uint16_t>(ReadWord(record, 2)) >> 8;
        const uint32_t blue = static_cast<uint16_t>(ReadWord(record, 4)) >> 8;
        return red | (green << 8) | (blue << 16);
    }
    return std::nullopt;
}

uint32_t CEGraph::elementColour(int16_t object, int32_t series, int32_t group) const
{
    if (auto colour = storedColour(object, series, group))
        return *colour;
    const bool byGroup = graphWord(attr::ColourBy) == 2;
    const bool swapped = graphWord(attr::SwapSeriesGroups) != 0;
    // Swapping reverses the choice: colouring by group on a swapped graph picks the series index.
    // With neither set, the series is used.
    const int32_t index = byGroup != swapped ? group : series;
    // The colour of a series (or group) i is kept on the data object, series i, group i.
    if (object != objects::SeriesColours && index >= 0)
        if (auto colour = storedColour(objects::SeriesColours, index, index))
            return *colour;
    // A negative index reaches this point too and wraps, so -3 takes entry 9.
    return PaletteColour(index);
}

bool CEGraph::operator==(const CEGraph& other) const
{
    // Stored records are compared, not effective values: a graph that stores a default explicitly
    // differs from one that merely inherits it.
    if (m_attributes != other.m_attributes || m_rows != other.m_rows || m_groups != other.m_groups
        || m_present != other.m_present || m_seriesLabels != other.m_seriesLabels
        || m_groupLabels != other.m_groupLabels || userWord != other.userWord)
        return false;
    // Dimensions and flags already match here, so one index fits both sheets and one flag speaks
    // for both cells.
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_present[i] && m_values[i] != other.m_values[i])
            return false;
    }
    for (size_t i = 0; i < static_cast<size_t>(TitleKind::Count); ++i) {
        if (m_titles[i] != other.m_titles[i])
            return false;
    }
    return true;
}

} // namespace chartengine
