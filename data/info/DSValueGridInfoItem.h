#pragma once
// What the value grid of an analysis object was computed from, one class
// per kind of grid definition: the base (kind 1, nothing), the standard
// grid (2: a group info per grouping condition and a summary item per
// summarized field), the group grid (3), the detail grid (4: also its sort
// fields, option, values, flag and detail field), the cross-tab grid (5:
// its option, the cross-tab's grouping info and the summary it shows) and
// the OLAP grid (6: the grid, its option values, value list and strings,
// and a summary item per OLAP summary).
//
// Every kind writes marker 82 and marker 83, then its own records:
// standard 84 (group count), the group infos, 85; group kind then 88
// (summary count), the summary items, 89; detail kind then 86 (option, a
// zero word, the summary and value counts, the values, the flag, the
// detail field and the sizes of both sort lists), the summary items
// without their field reference, the sort fields, 87; cross-tab 90
// (option, cross-tab option), the summary item, the cross-tab info, 91;
// OLAP 92 (option, both values, the grid's index, the value list, the
// strings, the summary items), 93.
#include "data/state/DSFieldOffsetLists.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "report/fields/RDSortField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSObArray;
class CSRecordArchive;
class DSCrossTabGroupInfoItem;
class DSSummaryFieldOffsetItem;
class DSValueGridDefinition;

class DSValueGridInfoItemBase : public CSObject {
    DECLARE_DYNAMIC(DSValueGridInfoItemBase)
public:
    static constexpr uint16_t BeginTag = 82;
    static constexpr uint16_t EndTag = 83;
    static constexpr uint16_t RecordVersion = 0x0701;
    static constexpr uint16_t StopTag = 2;
    static constexpr uint32_t BaseKind = 1;
    static constexpr uint32_t StandardKind = 2;
    static constexpr uint32_t GroupKind = 3;
    static constexpr uint32_t DetailKind = 4;
    static constexpr uint32_t CrossTabKind = 5;
    static constexpr uint32_t OlapKind = 6;

    DSValueGridInfoItemBase() = default;
    DSValueGridInfoItemBase(const DSValueGridInfoItemBase&) = delete;
    DSValueGridInfoItemBase& operator=(const DSValueGridInfoItemBase&) = delete;

    // A new info of kind code `kind` (1 to 6); none for another code or
    // when memory runs out.
    static DSValueGridInfoItemBase* createOfKind(uint32_t kind);
    // The kind code that describes a grid definition of `definitionKind`.
    static uint32_t kindForDefinition(uint32_t definitionKind);

    // Takes what the definition holds; `outHasStringGroup` is set when a
    // grouping condition groups on a string. 14594 when memory runs out.
    [[nodiscard]] virtual uint32_t initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup);
    // Whether the grid's values, respectively its grouping, would differ.
    virtual bool hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields);
    virtual bool hasGroupingChanged(DSValueGridDefinition& definition, const CSObArray& changedFields);
    virtual uint32_t getKind() const { return BaseKind; }
    virtual bool canComputeWhileReading() const { return false; }

    // Markers 82 and 83, then the kind's records.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

protected:
    [[nodiscard]] virtual uint32_t storeKind(CSRecordArchive&) { return 0; }
    [[nodiscard]] virtual uint32_t loadKind(CSRecordArchive&) { return 0; }
    // Helpers of the kinds: a marker record, and finding and closing one.
    [[nodiscard]] static uint32_t writeMarker(CSRecordArchive& archive, uint16_t tag);
    [[nodiscard]] static uint32_t readMarker(CSRecordArchive& archive, uint16_t tag);
    // Summary items of the fields `count` and `fieldAt` give, appended.
    template <typename FieldAt>
    [[nodiscard]] static uint32_t addSummaryItems(DSSummaryFieldOffsets& list, int32_t count, FieldAt fieldAt);
    [[nodiscard]] static uint32_t loadSummaryItems(CSRecordArchive& archive, uint16_t count,
        DSSummaryFieldOffsets& list);
    static bool summariesChanged(const DSSummaryFieldOffsets& items, int32_t count,
        const std::function<RDFieldDefinition*(int32_t)>& fieldAt, const CSObArray& changedFields);
};

class DSStandardValueGridInfoItem : public DSValueGridInfoItemBase {
    DECLARE_DYNAMIC(DSStandardValueGridInfoItem)
public:
    static constexpr uint16_t GroupsTag = 84;
    static constexpr uint16_t GroupsEndTag = 85;

    const DSGroupingInfo& getGroups() const { return m_groups; }
    const DSSummaryFieldOffsets& getSummaries() const { return m_summaries; }

    [[nodiscard]] uint32_t initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup) override;
    bool hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields) override;
    bool hasGroupingChanged(DSValueGridDefinition& definition, const CSObArray& changedFields) override;
    uint32_t getKind() const override { return StandardKind; }
    bool canComputeWhileReading() const override { return true; }

protected:
    [[nodiscard]] uint32_t storeKind(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadKind(CSRecordArchive& archive) override;

    DSGroupingInfo m_groups;
    DSSummaryFieldOffsets m_summaries;
};

class DSGroupValueGridInfoItem : public DSStandardValueGridInfoItem {
    DECLARE_DYNAMIC(DSGroupValueGridInfoItem)
public:
    static constexpr uint16_t SummariesTag = 88;
    static constexpr uint16_t SummariesEndTag = 89;

    uint32_t getKind() const override { return GroupKind; }

protected:
    [[nodiscard]] uint32_t storeKind(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadKind(CSRecordArchive& archive) override;
};

class DSDetailValueGridInfoItem : public DSStandardValueGridInfoItem {
    DECLARE_DYNAMIC(DSDetailValueGridInfoItem)
public:
    static constexpr uint16_t DetailTag = 86;
    static constexpr uint16_t DetailEndTag = 87;

    ~DSDetailValueGridInfoItem() override;

    int16_t getDetailOption() const { return m_detailOption; }
    const std::vector<uint32_t>& getValues() const { return m_values; }
    int16_t getDetailFlag() const { return m_detailFlag; }
    RDFieldDefinition* getDetailField() const { return m_detailField; }
    const RDSortFieldList& getSortFields(int32_t list) const { return list == 0 ? m_sortFields : m_secondSortFields; }

    [[nodiscard]] uint32_t initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup) override;
    bool hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields) override;
    uint32_t getKind() const override { return DetailKind; }
    // No when a grouping condition's field, a field a summary sums up or
    // the detail field is evaluated while printing, or when a summary has
    // its option flag set.
    bool canComputeWhileReading() const override;

protected:
    [[nodiscard]] uint32_t storeKind(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadKind(CSRecordArchive& archive) override;

private:
    void holdDetailField(RDFieldDefinition* field);
    [[nodiscard]] static uint32_t copySortFields(const RDSortFieldList* from, RDSortFieldList& to);

    RDSortFieldList m_sortFields;
    RDSortFieldList m_secondSortFields;
    int16_t m_detailOption = 0;
    std::vector<uint32_t> m_values;
    int16_t m_detailFlag = 0;
    RDFieldDefinition* m_detailField = nullptr;
};

class DSCrossTabValueGridInfoItem : public DSValueGridInfoItemBase {
    DECLARE_DYNAMIC(DSCrossTabValueGridInfoItem)
public:
    static constexpr uint16_t CrossTabTag = 90;
    static constexpr uint16_t CrossTabEndTag = 91;

    DSCrossTabValueGridInfoItem();
    ~DSCrossTabValueGridInfoItem() override;

    uint32_t getGridOption() const { return m_gridOption; }
    int16_t getCrossTabOption() const { return m_crossTabOption; }
    const DSCrossTabGroupInfoItem* getCrossTabGroups() const { return m_crossTabGroups.get(); }
    const DSSummaryFieldOffsetItem* getCurrentSummary() const { return m_currentSummary.get(); }

    [[nodiscard]] uint32_t initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup) override;
    bool hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields) override;
    bool hasGroupingChanged(DSValueGridDefinition& definition, const CSObArray& changedFields) override;
    uint32_t getKind() const override { return CrossTabKind; }

protected:
    [[nodiscard]] uint32_t storeKind(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadKind(CSRecordArchive& archive) override;

private:
    uint32_t m_gridOption = 0;
    std::unique_ptr<DSCrossTabGroupInfoItem> m_crossTabGroups;
    std::unique_ptr<DSSummaryFieldOffsetItem> m_currentSummary;
    int16_t m_crossTabOption = 0;
};

class DSOlapValueGridInfoItem : public DSValueGridInfoItemBase {
    DECLARE_DYNAMIC(DSOlapValueGridInfoItem)
public:
    static constexpr uint16_t OlapTag = 92;
    static constexpr uint16_t OlapEndTag = 93;

    uint32_t getGridOption() const { return m_gridOption; }
    CSObject* getOlapGrid() const { return m_olapGrid; }
    uint16_t getOlapGridIndex() const { return m_olapGridIndex; }
    uint32_t getFirstValue() const { return m_firstValue; }
    int16_t getSecondValue() const { return m_secondValue; }
    const std::vector<uint32_t>& getValueList() const { return m_valueList; }
    const std::vector<CString>& getStrings() const { return m_strings; }
    const DSSummaryFieldOffsets& getSummaries() const { return m_summaries; }

    [[nodiscard]] uint32_t initFromDefinition(DSValueGridDefinition& definition, bool& outHasStringGroup) override;
    bool hasChanged(DSValueGridDefinition& definition, const CSObArray& changedFields) override;
    bool hasGroupingChanged(DSValueGridDefinition& definition, const CSObArray& changedFields) override;
    uint32_t getKind() const override { return OlapKind; }

protected:
    [[nodiscard]] uint32_t storeKind(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadKind(CSRecordArchive& archive) override;

private:
    uint32_t m_gridOption = 0;
    // Not held: the OLAP grid belongs to the report.
    CSObject* m_olapGrid = nullptr;
    uint16_t m_olapGridIndex = 0xFFFF;
    DSSummaryFieldOffsets m_summaries;
    std::vector<CString> m_strings;
    uint32_t m_firstValue = 0;
    int16_t m_secondValue = 0;
    std::vector<uint32_t> m_valueList;
    std::vector<CString> m_secondStrings;
};
