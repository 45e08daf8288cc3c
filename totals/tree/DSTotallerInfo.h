#pragma once
// The description of one totaller tree, built once before a data pass and
// shared by use count between the totaller, its subtotallers and the
// spilled totaller, which read it but never change it: which levels exist
// (0 the report, L the L-th group), what each level's groups compute and
// from what (DSSubtotalInfo.h), the record sort fields, the string
// comparison every summary uses, and the percentage completion table.
//
// Each summary of a level is computed in one of four ways (its derivation
// kind): 0 from each record's value of the summarized field; 1 from each
// record's value of the summary itself; 2 not at all (the level lies above
// the first summarised level); 3 from the results of the same summary at a
// deeper level, when derive-from-deeper is set and a deeper level has one.
// A percentage summary whose base lies at an outer level gives that level
// a copy of its info, which accumulates the base.
#include "data/values/CompareDataValues.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DSGroupSubtotalInfo;
class DSReportSubtotalInfo;
class DSSubtotalInfo;
class DSSummaryInfoList;
class DSTotallerInfoSource;
class RDFieldDefinition;
class RDReportObject;
class RDSortField;
class RDSummaryFieldDefinition;

class DSTotallerInfo : public CSObject {
public:
    // Makes the info for the report `source` describes and takes its first
    // use: `strict` refuses (14596) an outer summary without an equivalent
    // deeper one and reads the innermost level from the summaries' own
    // values; `deriveFromDeeper` derives outer summaries from deeper ones;
    // summaries above `firstSummarisedLevel` are not computed. A summary of
    // a value known only while pages are printed is not computed either,
    // and the host is warned with its name. 14594 when memory is short;
    // nothing is made on failure.
    [[nodiscard]] static uint32_t create(DSTotallerInfo*& made, const DSTotallerInfoSource& source, bool strict,
        bool deriveFromDeeper, uint16_t firstSummarisedLevel);

    DSTotallerInfo(const DSTotallerInfo&) = delete;
    DSTotallerInfo& operator=(const DSTotallerInfo&) = delete;

    void addRef() { ++m_useCount; }
    // One use less; the last deletes the info.
    void release();
    uint32_t getUseCount() const { return m_useCount; }

    virtual bool isDetailTotallerInfo() const { return false; }

    // 0 the report level, 1 to n the groups, none past them.
    DSSubtotalInfo* getSubtotalInfo(uint16_t level) const;
    DSGroupSubtotalInfo* getGroupSubtotalInfo(uint16_t level) const;
    uint16_t getGroupCount() const { return static_cast<uint16_t>(m_groups.size()); }
    bool isStrict() const { return m_strict != 0; }
    bool derivesFromDeeper() const { return m_deriveFromDeeper != 0; }
    uint16_t getFirstSummarisedLevel() const { return m_firstSummarisedLevel; }
    DSStringCompareRoutine getCompareRoutine() const { return m_compareRoutine; }
    uintptr_t getCompareContext() const { return m_compareContext; }
    const std::vector<std::unique_ptr<RDSortField>>& getRecordSortFields() const { return m_recordSortFields; }
    // The report's summaries of `level`.
    const std::vector<RDSummaryFieldDefinition*>& getSummaries(uint16_t level) const;
    // Entry L: when a group of level L closes, the percentages of the
    // levels from L down to the entry can be completed; 0 for none.
    const std::vector<uint16_t>& getPercentageCompletionTable() const { return m_percentageCompletion; }

    // Groups must be sorted after the pass: the report sorts its records,
    // or a hierarchical group has two different hierarchy fields.
    bool needsGroupSort() const;
    // The tree may be spilled as groups close: no group sort, no group
    // sorted by its summaries, kept in original order or hierarchical.
    bool canSpill() const;
    // Some group level sorts its groups by their summaries or keeps only
    // some of them: the tree's output order is not its records' order.
    bool sortsGroupsBySummaries() const;
    uint16_t getCrossTabCount() const;
    bool hasCrossTabs() const { return getCrossTabCount() != 0; }
    uint16_t getLevelCountForWriting() const;
    // Some level computes a summary that nothing uses.
    bool hasUnusedSummary() const;
    // The summary infos of the cross-tab `object`'s grand total, of a
    // level's cross-tab or of one the pass leaves to its printings; none.
    DSSummaryInfoList* getCrossTabSummaryInfos(const RDReportObject* object) const;
    // The level whose groups total the cross-tab `object`; false when no
    // level does.
    bool findCrossTabLevel(const RDReportObject* object, uint16_t& level) const;
    // Places a cross-tab's totaller at `level`, after those placed before;
    // 14596 past the levels.
    [[nodiscard]] uint32_t addCrossTab(uint16_t level, std::unique_ptr<class DSCrossTabTotallerInfo> crossTab);
    // Places a detail-data grid's totaller at `level` with a use of it;
    // 14596 past the levels or for an info that is not a detail one.
    [[nodiscard]] uint32_t addDetail(uint16_t level, DSTotallerInfo* detail);

    // A text of every level, its infos' derivation kinds and overrides, the
    // index lists and the percentage completion table, for tests and
    // diagnostics.
    std::string describe() const;

protected:
    DSTotallerInfo(bool strict, bool deriveFromDeeper, uint16_t firstSummarisedLevel);
    ~DSTotallerInfo() override;
    [[nodiscard]] uint32_t build(const DSTotallerInfoSource& source);

private:
    [[nodiscard]] uint32_t buildLevel(DSSubtotalInfo& level, uint16_t levelNumber);
    // The cross-tabs among the level's section objects, in their order.
    [[nodiscard]] uint32_t listCrossTabs(const DSTotallerInfoSource& source, uint16_t level);
    [[nodiscard]] uint32_t listSecondPassCrossTabs(const DSTotallerInfoSource& source);
    [[nodiscard]] uint32_t addPercentageBaseCopy(const class DSSummaryInfo& info, uint16_t baseLevel,
        uint16_t ownLevel);
    // The first level from `from` to `to` with a summary like `summary`
    // (same field, operation, parameter and second field, taken at a
    // group), and its index there; false for none.
    bool findEquivalent(const RDSummaryFieldDefinition& summary, uint16_t from, uint16_t to, uint16_t& level,
        uint16_t& index) const;
    void computePercentageCompletion();

    std::unique_ptr<DSReportSubtotalInfo> m_report;
    std::vector<std::unique_ptr<DSGroupSubtotalInfo>> m_groups;
    std::vector<std::unique_ptr<RDSortField>> m_recordSortFields;
    // Copies of the report's sorts of groups by their summaries.
    std::vector<std::unique_ptr<RDSortField>> m_groupSortFields;
    // The report's cross-tabs no level totals (those of page and details
    // sections): their grids are totalled for each printing from its
    // records, and these give the saved grids their summary infos.
    std::vector<std::unique_ptr<class DSCrossTabTotallerInfo>> m_secondPassCrossTabs;
    uint16_t m_strict;
    uint16_t m_deriveFromDeeper;
    uint16_t m_firstSummarisedLevel;
    std::vector<std::vector<RDSummaryFieldDefinition*>> m_summariesByLevel;
    DSStringCompareRoutine m_compareRoutine = nullptr;
    uintptr_t m_compareContext = 0;
    uint16_t m_spillLevelCount = 0;
    uint32_t m_useCount = 0;
    std::vector<uint16_t> m_percentageCompletion;
};
