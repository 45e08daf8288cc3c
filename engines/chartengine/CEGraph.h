#pragma once
// A graph of our chart engine: its attribute store, its data sheet (series
// by groups of values, each cell present or empty), its titles and labels.
// Attributes are addressed by code, object, series and group; graph-level
// attributes use GraphLevelObject and NoIndex. A value never set reads as
// the engine's default where it has one (CEDefaults), else as missing.
#include "engines/chartengine/ChartEngineApi.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace chartengine {

struct AttributeKey {
    int16_t code;
    int16_t object;
    int16_t series;
    int16_t group;
    bool operator<(const AttributeKey& other) const
    {
        return std::tie(code, object, series, group) < std::tie(other.code, other.object, other.series, other.group);
    }
    bool operator==(const AttributeKey& other) const = default;
};

using AttributeBytes = std::vector<uint8_t>;

// Title kinds, in the order of the title functions.
enum class TitleKind : uint8_t { Title, SubTitle, FootNote, Series, Groups, Y1Axis, Y2Axis, Count };

class CEGraph {
public:
    CEGraph();

    // Stores `record` (AttributeRecordSize(code) bytes) for the address.
    void setAttribute(const AttributeKey& key, const uint8_t* record);
    // The stored record, else the default, else nothing.
    std::optional<AttributeBytes> getAttribute(const AttributeKey& key) const;
    const std::map<AttributeKey, AttributeBytes>& attributes() const { return m_attributes; }
    void setRawAttribute(const AttributeKey& key, AttributeBytes bytes) { m_attributes[key] = std::move(bytes); }
    void removeAttribute(const AttributeKey& key) { m_attributes.erase(key); }

    // Graph-level 16-bit shortcuts, defaults included.
    int16_t graphWord(int16_t code, size_t offset = 0) const;
    void setGraphWord(int16_t code, int16_t value, size_t offset = 0);
    int16_t majorType() const { return graphWord(attr::GraphType, 0); }
    int16_t minorType() const { return graphWord(attr::GraphType, 2); }

    // The data sheet. Resizing keeps the cells that still fit.
    [[nodiscard]] bool resize(int32_t rows, int32_t groups);
    int32_t rows() const { return m_rows; }
    int32_t groups() const { return m_groups; }
    [[nodiscard]] bool setValue(int32_t row, int32_t group, double value);
    [[nodiscard]] bool clearValue(int32_t row, int32_t group);
    std::optional<double> value(int32_t row, int32_t group) const;

    void setTitle(TitleKind kind, std::u16string text) { m_titles[static_cast<size_t>(kind)] = std::move(text); }
    const std::u16string& title(TitleKind kind) const { return m_titles[static_cast<size_t>(kind)]; }
    void setSeriesLabel(int32_t index, std::u16string text) { m_seriesLabels[index] = std::move(text); }
    void setGroupLabel(int32_t index, std::u16string text) { m_groupLabels[index] = std::move(text); }
    const std::map<int32_t, std::u16string>& seriesLabels() const { return m_seriesLabels; }
    const std::map<int32_t, std::u16string>& groupLabels() const { return m_groupLabels; }

    // The user word and leading words of the data description.
    ChartWord userWord = 0;
    int32_t leadingWords[2] = {0, 0};
    int16_t dataInfoBefore = 1;
    int16_t dataInfoAfter = 1;

    // The fill colour of a data element as the engine draws it: the stored
    // element colour, else the palette by series (or by group when the
    // graph colours by group, attribute 549 = 2), after the colour of that
    // series (or group) on the data object.
    uint32_t elementColour(int16_t object, int32_t series, int32_t group) const;

    bool operator==(const CEGraph& other) const;

private:
    std::optional<uint32_t> storedColour(int16_t object, int32_t series, int32_t group) const;

    std::map<AttributeKey, AttributeBytes> m_attributes;
    int32_t m_rows = 0;
    int32_t m_groups = 0;
    std::vector<double> m_values;
    std::vector<uint8_t> m_present;
    std::u16string m_titles[static_cast<size_t>(TitleKind::Count)];
    std::map<int32_t, std::u16string> m_seriesLabels;
    std::map<int32_t, std::u16string> m_groupLabels;
};

// The engine's defaults for graph-level attributes (a new graph is a
// side-by-side bar chart with its legend on the right).
std::optional<AttributeBytes> DefaultAttribute(const AttributeKey& key);

// Little-endian field access within a record.
int16_t ReadWord(const uint8_t* bytes, size_t offset);
void WriteWord(uint8_t* bytes, size_t offset, int16_t value);
int32_t ReadLong(const uint8_t* bytes, size_t offset);
void WriteLong(uint8_t* bytes, size_t offset, int32_t value);
double ReadDouble(const uint8_t* bytes, size_t offset);
void WriteDouble(uint8_t* bytes, size_t offset, double value);

// The palette entry for an index, as 0x00BBGGRR.
uint32_t PaletteColour(int32_t index);

} // namespace chartengine
