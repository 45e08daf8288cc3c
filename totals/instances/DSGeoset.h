#pragma once
// What a map instance keeps of the map control's state for one printing:
// the geoset (its name and file, zoom, centre point and view block) with
// its layers, each with its label properties. The map control wrapper
// fills and reads the values; their order and widths are those of the
// records 72 to 75.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSRecordArchive;

class DSMapLabelProperties : public CSObject {
public:
    std::array<uint16_t, 4> values{};
    std::array<double, 2> doubles{};
    bool operator==(const DSMapLabelProperties& other) const
    {
        return values == other.values && doubles == other.doubles;
    }
};

class DSMapLayer : public CSObject {
public:
    static constexpr uint16_t RecordTag = 74;
    // Packed values are kept within 0 to this.
    static constexpr uint16_t MostPackedValue = 32767;

    virtual CString getName() const { return m_name; }
    virtual void setName(const CString& name) { m_name = name; }
    const CString& getKeyText() const { return m_keyText; }
    void setKeyText(const CString& text) { m_keyText = text; }
    uint16_t getPackedValue(int index) const { return m_packed[static_cast<size_t>(index)]; }
    // Clamped to 0 .. 32767.
    void setPackedValue(int index, int32_t value);

    // Record 74 and its reading after the record's header.
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadFromArchive(CSArchive& archive);
    // The stored values equal (the working flag not counted).
    bool sameValues(const DSMapLayer& other) const;

    std::array<uint16_t, 5> values{};
    std::array<int32_t, 4> rect{};
    std::array<double, 2> doubles{};
    DSMapLabelProperties labels;
    // Set by the map wrapper when the key text names the map's data layer.
    uint16_t isDataLayer = 0;

private:
    CString m_keyText;
    CString m_name;
    std::array<uint16_t, 2> m_packed{};
};

// The view values of a geoset, in the five groups of record 75.
struct DSMapViewBlock {
    static constexpr uint16_t RecordTag = 75;
    std::array<double, 6> first{};
    uint16_t firstWord = 0;
    double second = 0;
    std::array<int32_t, 4> secondValues{};
    uint16_t thirdWord = 0;
    std::array<double, 8> third{};
    std::array<double, 8> fourth{};
    std::array<uint16_t, 2> last{};
    bool operator==(const DSMapViewBlock& other) const = default;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadFromArchive(CSArchive& archive);
};

class DSGeoset : public CSObject {
public:
    static constexpr uint16_t RecordTag = 72;
    static constexpr uint16_t EndTag = 73;
    static constexpr uint16_t RecordVersion = 0x701;
    // A geoset read holds at most this many layers.
    static constexpr uint16_t MostLayers = 4096;
    static constexpr uint16_t NotFound = 0xFFFF;

    // A new geoset has no use; holders add and drop theirs, and the last
    // drop deletes it.
    static DSGeoset* create();
    void addUse() { ++m_uses; }
    void releaseUse();
    uint16_t getUseCount() const { return m_uses; }

    // Appends `layer` (taking it); a layer of the same key text that is
    // another one is deleted first. 0, without taking it, when the layer is
    // already held.
    int addLayer(std::unique_ptr<DSMapLayer>& layer);
    // Deletes the layer of the same key text: 1, else 0.
    int removeLayer(const DSMapLayer& layer);
    // The index of the first layer of the same key text, else NotFound.
    uint16_t findLayer(const DSMapLayer& layer) const;
    void removeAllLayers() { m_layers.clear(); }
    size_t getLayerCount() const { return m_layers.size(); }
    DSMapLayer* getLayer(size_t index) const { return index < m_layers.size() ? m_layers[index].get() : nullptr; }

    // Records 72, 74 for each layer, 75 and 73; reading after record 72's
    // header. A layer that cannot be made or read is 14594.
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadFromArchive(CSArchive& archive);

    CString name;
    CString file;
    uint16_t value = 0;
    int32_t pointX = 0;
    int32_t pointY = 0;
    double zoom = 0;
    DSMapViewBlock view;
    std::array<int32_t, 4> working{};

private:
    DSGeoset() = default;
    std::vector<std::unique_ptr<DSMapLayer>> m_layers;
    uint16_t m_uses = 0;
};
