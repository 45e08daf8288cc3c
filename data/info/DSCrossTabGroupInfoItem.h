#pragma once
// What a cross-tab's saved grid was grouped by: the cross-tab (a dependant
// of it while it lies in a section), the area pair of its section, one
// group info item per row and per column grouping, and the answer of the
// cross-tab's validation when the item was made (0 valid).
//
// Record 32 (the cross-tab's index among the report's analysis objects,
// the area pair's index, the grouping counts, the validation answer and
// the cross-tab's identifier byte), then the row groupings and the column
// groupings, each as record 25 with its count, the items and marker 26,
// then marker 33.
#include "data/info/DSGroupInfoItem.h"
#include "data/state/DSFieldOffsetLists.h"
#include "database/lists/CSAssociationItem.h"

#include <cstdint>

class CSArchive;
class CSObArray;
class CSRecordArchive;
class DSCrossTabSource;
class RDAreaPair;

class DSCrossTabGroupInfoItem : public CSAssociationItem {
    DECLARE_DYNAMIC(DSCrossTabGroupInfoItem)
public:
    static constexpr uint16_t RecordTag = 32;
    static constexpr uint16_t EndTag = 33;
    static constexpr uint16_t GroupingTag = 25;
    static constexpr uint16_t GroupingEndTag = 26;
    static constexpr uint16_t RecordVersion = 0x0701;
    static constexpr uint16_t NewestLegacyVersion = 0x0501;
    static constexpr uint16_t StopTag = 2;

    DSCrossTabGroupInfoItem() = default;
    ~DSCrossTabGroupInfoItem() override;
    DSCrossTabGroupInfoItem(const DSCrossTabGroupInfoItem&) = delete;
    DSCrossTabGroupInfoItem& operator=(const DSCrossTabGroupInfoItem&) = delete;

    // An item for `crossTab` with both groupings and its validation
    // answer; none when memory runs out (the item made so far is gone).
    static DSCrossTabGroupInfoItem* create(DSCrossTabSource* crossTab);

    DSCrossTabSource* getCrossTab() const { return m_crossTab; }
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    const DSGroupingInfo& getRowGroups() const { return m_rowGroups; }
    const DSGroupingInfo& getColumnGroups() const { return m_columnGroups; }
    uint16_t getValidationCode() const { return m_validationCode; }
    // The byte read back; the cross-tab's own once it is known.
    uint8_t getIdentifierByte() const;

    // Whether the cross-tab was moved out of its section or to another one,
    // or its groupings differ in number or in settings, group sort or
    // naming formula.
    bool hasChanged(const DSCrossTabSource* crossTab, const CSObArray& changedFields) const;

    bool matchesKey(const CString& key) const override;
    bool matches(const CSObject* key) const override;
    // The cross-tab's hint 2 lets go of it.
    void update(CSObject* sender, int32_t hint, void* data) override;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The cross-tab is found again through the installed catalog; indices
    // past the report's lists and counts other than the items read are
    // 14563.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
    // The older form: a version up to 0x0501 (14598 above), the cross-tab's
    // index (resolved only with `resolveReferences`), the row and column
    // groupings (a count and the items' older forms each) and the area
    // pair's index. Failures under 31630 (the items' under 31625).
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, bool resolveReferences);

private:
    void holdCrossTab(DSCrossTabSource* crossTab);
    [[nodiscard]] uint32_t buildGroupings();
    [[nodiscard]] static uint32_t storeGrouping(CSRecordArchive& archive, const DSGroupingInfo& groups);
    [[nodiscard]] static uint32_t loadGrouping(CSRecordArchive& archive, uint16_t expected, DSGroupingInfo& groups);
    [[nodiscard]] static uint32_t loadLegacyGrouping(CSArchive& archive, DSGroupingInfo& groups);

    DSCrossTabSource* m_crossTab = nullptr;
    RDAreaPair* m_areaPair = nullptr;
    DSGroupingInfo m_rowGroups;
    DSGroupingInfo m_columnGroups;
    uint16_t m_validationCode = 1;
    uint8_t m_identifierByte = 0;
    uint16_t m_storedCrossTabIndex = 0xFFFF;
};
