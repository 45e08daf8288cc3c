#pragma once
// What an analysis object computed in the first pass was computed from:
// the object (a dependant of it), the area pair of its section and that
// pair's group level, its definition's kind, the info of the value grid it
// is computed into, whether a grouping of the grid is on a string, and
// copies of its layers.
//
// Record 80 (group level, string group, definition kind, the section's
// index, the object's index in it, the area pair's index, the grid info's
// kind and the layer count), the layers' own records, the grid info's
// records, marker 81.
#include "data/info/DSAnalysisObjectCatalog.h"
#include "data/info/DSValueGridInfoItem.h"
#include "database/lists/CSAssociationItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSObArray;
class CSRecordArchive;
class RDAreaPair;

class DSAnalysisObjectInfoItem : public CSAssociationItem {
    DECLARE_DYNAMIC(DSAnalysisObjectInfoItem)
public:
    static constexpr uint16_t RecordTag = 80;
    static constexpr uint16_t EndTag = 81;
    static constexpr uint16_t RecordVersion = 0x0701;
    static constexpr uint16_t StopTag = 2;
    // The group level of an area pair that is no group's.
    static constexpr uint16_t NoGroupLevel = 0xFFFF;

    DSAnalysisObjectInfoItem() = default;
    ~DSAnalysisObjectInfoItem() override;
    DSAnalysisObjectInfoItem(const DSAnalysisObjectInfoItem&) = delete;
    DSAnalysisObjectInfoItem& operator=(const DSAnalysisObjectInfoItem&) = delete;

    // The item of `object` in `outItem`: 14596 when the object lies in no
    // section, 14594 when memory runs out (no item then).
    [[nodiscard]] static uint32_t create(DSAnalysisObjectSource* object, DSAnalysisObjectInfoItem*& outItem);

    DSAnalysisObjectSource* getAnalysisObject() const { return m_object; }
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    uint16_t getGroupLevel() const { return m_groupLevel; }
    uint32_t getDefinitionKind() const { return m_definitionKind; }
    DSValueGridInfoItemBase* getValueGridInfo() const { return m_gridInfo.get(); }
    bool hasStringGroup() const { return m_hasStringGroup != 0; }
    size_t getLayerCount() const { return m_layers.size(); }

    // Both answers changed when the object moved to another area pair or
    // level or its definition is of another kind; else the grid info
    // decides (values changed when either test of it answers changed), and
    // different layers change both.
    void hasChanged(const CSObArray& changedFields, bool& outGroupingChanged, bool& outValuesChanged);

    bool matchesKey(const CString& key) const override;
    bool matches(const CSObject* key) const override;
    void update(CSObject* sender, int32_t hint, void* data) override;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The object is found again through the installed catalog by its
    // section and place there; an area pair index past the report's list
    // and an unknown grid kind are 14563.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

    static uint16_t groupLevelOf(const RDAreaPair* pair);

private:
    void holdObject(DSAnalysisObjectSource* object);
    void clearLayers();

    DSAnalysisObjectSource* m_object = nullptr;
    RDAreaPair* m_areaPair = nullptr;
    uint16_t m_groupLevel = NoGroupLevel;
    uint32_t m_definitionKind = 0;
    std::unique_ptr<DSValueGridInfoItemBase> m_gridInfo;
    uint16_t m_hasStringGroup = 0;
    std::vector<DSAnalysisLayer*> m_layers;
};
