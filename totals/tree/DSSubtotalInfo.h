#pragma once
// What one level of a totaller tree computes: its summary infos (shared
// with the unions of its groups), which of them are folded from each
// record and which are derived from a deeper level's results, which are
// percentages, and, for a group level, how the level groups, sorts and
// selects its groups (copied from the level's group options). Level 0 is
// the report (or a cross-tab's grand total), level L the L-th group.
#include "foundation/containers/CSDWordArray.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSCrossTabTotallerInfo;
class DSSummaryInfoList;
class DSTotallerInfo;
class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDSortField;

class DSSubtotalInfo : public CSObject {
public:
    DSSubtotalInfo(const DSSubtotalInfo&) = delete;
    DSSubtotalInfo& operator=(const DSSubtotalInfo&) = delete;
    // Releases the info lists.
    ~DSSubtotalInfo() override;

    // 0 for the report and cross-tab levels.
    virtual uint16_t getGroupLevel() const { return 0; }
    // False for a cross-tab's levels.
    virtual bool isReportTreeLevel() const { return true; }
    // Computed: the level has an analysis definition or lies at or below
    // the first summarised level.
    virtual bool isSummarised() const;
    virtual bool isHierarchical() const { return false; }
    // Whether a record is matched only against the last group opened at
    // this level.
    virtual bool matchesLastGroupOnly(bool recordsInGroupOrder) const;

    DSTotallerInfo* getTotallerInfo() const { return m_totallerInfo; }
    CSObject* getAnalysisDefinition() const { return m_analysisDefinition; }
    DSSummaryInfoList* getSummaryInfos() const { return m_summaryInfos; }
    DSSummaryInfoList* getPercentageSummaryInfos() const { return m_percentageInfos; }
    const CSDWordArray& getAccumulatedIndices() const { return m_accumulated; }
    CSDWordArray& getAccumulatedIndices() { return m_accumulated; }
    // The summaries of this level derived from the results of `level`'s
    // (an empty list past the levels).
    const CSDWordArray& getDerivedIndices(uint16_t level) const;
    CSDWordArray* derivedIndices(uint16_t level);
    uint16_t getDerivedLevelCount() const { return static_cast<uint16_t>(m_derived.size()); }
    uint16_t getOutermostDependentLevel() const { return m_outermostDependentLevel; }
    void setOutermostDependentLevel(uint16_t level) { m_outermostDependentLevel = level; }
    const std::vector<std::unique_ptr<DSCrossTabTotallerInfo>>& getCrossTabInfos() const { return m_crossTabs; }
    // The totallers of the detail-data grids placed at the level (one use
    // of each).
    const std::vector<DSTotallerInfo*>& getDetailInfos() const { return m_details; }

    // Made empty, then filled by the totaller info's builder. 14594 when a
    // list cannot be made.
    [[nodiscard]] uint32_t initialize(uint16_t levelCount);

protected:
    // Out of line: the cross-tab infos are incomplete here.
    explicit DSSubtotalInfo(DSTotallerInfo* owner);

private:
    friend class DSTotallerInfo;

    DSTotallerInfo* m_totallerInfo;
    CSObject* m_analysisDefinition = nullptr;
    DSSummaryInfoList* m_summaryInfos = nullptr;
    CSDWordArray m_accumulated;
    std::vector<std::unique_ptr<CSDWordArray>> m_derived;
    uint16_t m_outermostDependentLevel = 0;
    std::vector<std::unique_ptr<DSCrossTabTotallerInfo>> m_crossTabs;
    std::vector<DSTotallerInfo*> m_details;
    DSSummaryInfoList* m_percentageInfos = nullptr;
};

class DSReportSubtotalInfo final : public DSSubtotalInfo {
public:
    explicit DSReportSubtotalInfo(DSTotallerInfo* owner) : DSSubtotalInfo(owner) {}
};

// A cross-tab's grand total: level 0 of its totaller, with the levels
// whose groupings discard the values outside their specified order.
class DSCrossTabSubtotalInfo final : public DSSubtotalInfo {
public:
    explicit DSCrossTabSubtotalInfo(DSTotallerInfo* owner) : DSSubtotalInfo(owner) {}
    bool isReportTreeLevel() const override { return false; }
    // A cross-tab computes its cells whatever the report's first
    // summarised level.
    bool isSummarised() const override { return true; }
    CSDWordArray& getDiscardingLevels() { return m_discardingLevels; }
    const CSDWordArray& getDiscardingLevels() const { return m_discardingLevels; }

private:
    CSDWordArray m_discardingLevels;
};

class DSGroupSubtotalInfo : public DSSubtotalInfo {
public:
    // Group sort kinds: none, else a top-N or a sort of the groups by a
    // summary.
    static constexpr uint16_t NoGroupSort = 0;
    static constexpr uint16_t SummaryGroupSort = 1;

    DSGroupSubtotalInfo(DSTotallerInfo* owner, uint16_t level) : DSSubtotalInfo(owner), m_level(level) {}

    uint16_t getGroupLevel() const override { return m_level; }
    bool isHierarchical() const override { return m_hierarchical != 0; }
    // In group order, or kept in original order.
    bool matchesLastGroupOnly(bool recordsInGroupOrder) const override;

    // The group fields and options copied from `options`: the first group
    // value is the condition field (the specified-order field in specified
    // order), the second the condition field when a specified order puts
    // the others together; the others flags follow the range list's others
    // option (1 discard, 2 together).
    void takeGroupOptions(const RDGroupOptions& options);

    RDFieldDefinitionInterface* getFirstGroupValueField() const { return m_firstGroupValueField; }
    // The first group value field as a field definition, none when it is
    // no such definition; found once, when the options are taken.
    RDFieldDefinition* getFirstGroupValueDefinition() const { return m_firstGroupValueDefinition; }
    RDFieldDefinitionInterface* getSecondGroupValueField() const { return m_secondGroupValueField; }
    RDFieldDefinitionInterface* getGroupNameField() const { return m_groupNameField; }
    RDFieldDefinitionInterface* getSpecifiedOrderField() const { return m_specifiedOrderField; }
    int32_t getCondition() const { return m_condition; }
    int32_t getSortDirection() const { return m_sortDirection; }
    bool discardsOthers() const { return m_discardOthers != 0; }
    bool putsOthersTogether() const { return m_othersTogether != 0; }
    uint16_t getGroupSortKind() const { return m_groupSortKind; }
    uint16_t getGroupSortN() const { return m_groupSortN; }
    bool includesOthers() const { return m_includeOthers != 0; }
    double getGroupSortPercentage() const { return m_groupSortPercentage; }
    bool hasNoSortFields() const { return m_noSortFields != 0; }
    const std::vector<RDSortField*>& getGroupSortFields() const { return m_groupSortFields; }
    void addGroupSortField(RDSortField* field);
    uint16_t getRecordSlot() const { return m_recordSlot; }
    uint16_t getRecordSlotNullBit() const { return m_recordSlotNullBit; }
    // Where an original-order record keeps the index of its group: the
    // offset of a 32-bit slot in the record's row and the number of its
    // presence bit (bit b mod 8 of the row's byte b div 8). None until set.
    void setRecordSlot(uint16_t slot, uint16_t nullBit);
    bool hasRecordSlot() const { return m_hasRecordSlot; }
    const CString& getOthersName() const { return m_othersName; }
    uint16_t getSectionOption() const { return m_sectionOption; }
    void setSectionOption(uint16_t option) { m_sectionOption = option; }
    const RDGroupOptions& getGroupOptions() const { return m_groupOptions; }
    RDFieldDefinitionInterface* getHierarchyInstanceField() const { return m_hierarchyInstanceField; }
    RDFieldDefinitionInterface* getHierarchyParentField() const { return m_hierarchyParentField; }

private:
    uint16_t m_level;
    RDFieldDefinitionInterface* m_firstGroupValueField = nullptr;
    RDFieldDefinition* m_firstGroupValueDefinition = nullptr;
    RDFieldDefinitionInterface* m_secondGroupValueField = nullptr;
    RDFieldDefinitionInterface* m_groupNameField = nullptr;
    RDFieldDefinitionInterface* m_specifiedOrderField = nullptr;
    int32_t m_condition = 0;
    int32_t m_sortDirection = 0;
    uint16_t m_discardOthers = 0;
    uint16_t m_othersTogether = 0;
    uint16_t m_groupSortKind = 0;
    uint16_t m_groupSortN = 0;
    uint16_t m_includeOthers = 0;
    double m_groupSortPercentage = 0.0;
    uint32_t m_noSortFields = 1;
    std::vector<RDSortField*> m_groupSortFields;
    uint16_t m_recordSlot = 0;
    uint16_t m_recordSlotNullBit = 0;
    bool m_hasRecordSlot = false;
    CString m_othersName;
    uint16_t m_sectionOption = 0;
    RDGroupOptions m_groupOptions;
    RDFieldDefinitionInterface* m_hierarchyInstanceField = nullptr;
    RDFieldDefinitionInterface* m_hierarchyParentField = nullptr;
    uint16_t m_hierarchical = 0;
};

// One row or column grouping of a cross-tab.
class DSCrossTabGroupSubtotalInfo final : public DSGroupSubtotalInfo {
public:
    using DSGroupSubtotalInfo::DSGroupSubtotalInfo;
    bool isReportTreeLevel() const override { return false; }
    bool isSummarised() const override { return true; }
    // Only a grouping kept in original order.
    bool matchesLastGroupOnly(bool recordsInGroupOrder) const override;
};
