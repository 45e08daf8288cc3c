#pragma once
// What the Group Sort Expert edits, group by group (a report's groups, or
// a cross-tab's row groupings): the kind of sort and cut (no sort, all
// groups sorted by one or more summaries, the top or bottom N, the top or
// bottom percentage), the summaries it is based on, N or the percentage,
// the "others" bucket and ties. The working values belong to the group
// shown; saving writes them into the caller's records, which the model
// never deletes. The caller makes the command after OK.
#include "automation/designer/GroupWizardInfo.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CrossTabDescription;
class RDGroupOptions;
class RDReportDefinition;

// A summary's name in the lists: 22155 + operation, with the parameter
// for the operations that take one and the second field for those of two
// fields.
CString TopNSummaryName(const RDFieldDefinition* field, int32_t operation, int32_t parameter,
    const RDFieldDefinition* secondField);

// The report's groups that have summaries in use, in group order, each
// with its summaries: the group sort fields' summaries first with their
// directions, then the rest not sorted on. The group holding
// `focusSummary` (none allowed) is the initial one, and that summary
// becomes a top key when it was none. Always 0.
uint32_t BuildGroupSortInfos(RDReportDefinition& definition, const RDFieldDefinition* focusSummary,
    int32_t& initialGroup, GroupWizardInfoList& groups);

class VTopNDlgModel {
public:
    enum Kind : int32_t { NoSort, AllGroups, TopN, BottomN, TopPercentage, BottomPercentage };
    // The kind list's first text; the kinds follow in order.
    static constexpr UINT FirstKindText = 21600;
    static constexpr UINT IntegerRangeText = 61716;
    static constexpr UINT NumberRangeText = 61715;
    static constexpr UINT OthersText = 16882;
    static constexpr int32_t MaxN = 32767;
    static constexpr int32_t DefaultN = 5;
    static constexpr double DefaultPercentage = 50.0;
    static constexpr int MaxOthersNameLength = 255;

    virtual ~VTopNDlgModel() = default;

    virtual int32_t groupCount() const = 0;
    // The tab of a group: the formula name of the field grouped on.
    virtual CString groupLabel(int32_t group) const = 0;
    int32_t getCurrentGroup() const { return m_current; }
    // Makes the group current: its kind, lists and values.
    void selectGroup(int32_t group);

    // The kind list: four kinds, six when the group has a percentage summary.
    std::vector<CString> kindTexts() const;
    int32_t getKind() const { return m_kind; }
    void chooseKind(int32_t kind);

    // "based on": the group's summaries (only the percentage ones for the
    // percentage kinds).
    const std::vector<CString>& getBasedOn() const { return m_basedOn; }
    int32_t getBasedOnSelection() const { return m_basedOnSelection; }
    // Picks an entry: for "All" it becomes a sort key (the selection is then
    // cleared), for the other kinds the summary compared.
    void pickBasedOn(int32_t index);

    // The sort keys of "All", in priority order.
    const std::vector<CString>& getSortKeys() const { return m_sortKeys; }
    int32_t getSortSelection() const { return m_sortSelection; }
    void selectSortKey(int32_t index);
    void removeSortKey();
    bool canRemove() const { return m_sortSelection >= 0 && m_sortKeys.size() > 1; }
    // 0 ascending, 1 descending: of the selected key.
    int32_t getDirection() const { return m_direction; }
    void setDirection(int32_t direction);

    bool showsN() const { return m_kind == TopN || m_kind == BottomN; }
    bool showsPercentage() const { return m_kind == TopPercentage || m_kind == BottomPercentage; }
    bool showsOthers() const { return m_kind >= TopN; }
    bool showsSortKeys() const { return m_kind == AllGroups; }

    // The edits' texts and the two boxes.
    CString nText;
    CString percentageText;
    bool includeOthers = false;
    CString othersName;
    bool includeTies = false;

    // Checks N or the percentage and writes the group shown into the
    // caller's record; false with the refusal (the dialog stays, or the tab
    // does not change).
    bool saveCurrentGroup(CString& message);

protected:
    // The group shown: its options, its summaries.
    virtual RDGroupOptions& currentOptions() = 0;
    virtual int32_t summaryCount() const = 0;
    virtual CString summaryName(int32_t summary) const = 0;
    virtual bool isPercentageSummary(int32_t summary) const = 0;
    // The kind of the group as stored.
    virtual int32_t computeSortKind() = 0;
    // The kind moves between families: the group forgets its keys.
    virtual void resetSortKeys() = 0;
    // The summaries of the sort keys, in order, with their directions.
    virtual std::vector<std::pair<int32_t, int32_t>> storedKeys() const = 0;
    // The summary compared by the kinds 2 to 5; -1 for none.
    virtual int32_t comparedSummary() const = 0;
    // A summary becomes a key (ascending) or keeps its place; false when it
    // is one already.
    virtual bool addSortSummary(int32_t summary) = 0;
    virtual void removeSortSummary(int32_t position) = 0;
    virtual void setKeyDirection(int32_t position, int32_t direction) = 0;
    // Writes the kind's settings into the record.
    virtual void saveGroup(int32_t comparedSummary, int32_t n, double percentage) = 0;

    bool hasPercentageSummary() const;
    int32_t summaryOfEntry(int32_t entry) const;
    int32_t entryOfSummary(int32_t summary) const;
    // A percentage summary: Sum, Count or Distinct count with flag word 0.
    static bool qualifiesForPercentage(int32_t operation, int32_t flagWord);

private:
    void fillSummaryList();
    void updateValues();

    int32_t m_current = -1;
    int32_t m_kind = NoSort;
    std::vector<CString> m_basedOn;
    std::vector<int32_t> m_summaryIndexMap;
    int32_t m_basedOnSelection = -1;
    std::vector<CString> m_sortKeys;
    int32_t m_sortSelection = -1;
    int32_t m_direction = 0;
};

// The report groups' variant: one record per group that has summaries.
class VTopNOptionsModel : public VTopNDlgModel {
public:
    // `groups` stays the caller's; `initialGroup` is opened first.
    VTopNOptionsModel(GroupWizardInfoList& groups, int32_t initialGroup);
    int32_t getInitialGroup() const { return m_initialGroup; }

    int32_t groupCount() const override { return static_cast<int32_t>(m_groups.size()); }
    CString groupLabel(int32_t group) const override;

protected:
    RDGroupOptions& currentOptions() override;
    int32_t summaryCount() const override;
    CString summaryName(int32_t summary) const override;
    bool isPercentageSummary(int32_t summary) const override;
    int32_t computeSortKind() override;
    void resetSortKeys() override;
    std::vector<std::pair<int32_t, int32_t>> storedKeys() const override;
    int32_t comparedSummary() const override;
    bool addSortSummary(int32_t summary) override;
    void removeSortSummary(int32_t position) override;
    void setKeyDirection(int32_t position, int32_t direction) override;
    void saveGroup(int32_t comparedSummary, int32_t n, double percentage) override;

private:
    std::vector<SummaryWizardInfo>& summaries();
    const std::vector<SummaryWizardInfo>& summaries() const;

    GroupWizardInfoList& m_groups;
    int32_t m_initialGroup;
    // The summaries of "All" in key order, while the group is shown.
    std::vector<int32_t> m_keyOrder;
};

// The cross-tab's variant: the description's row groupings, edited in
// place; the keys are (direction, summarized field) pairs on each row.
class VCTTopNOptionsModel : public VTopNDlgModel {
public:
    explicit VCTTopNOptionsModel(CrossTabDescription& description);

    int32_t groupCount() const override;
    CString groupLabel(int32_t group) const override;

protected:
    RDGroupOptions& currentOptions() override;
    int32_t summaryCount() const override;
    CString summaryName(int32_t summary) const override;
    bool isPercentageSummary(int32_t summary) const override;
    int32_t computeSortKind() override;
    void resetSortKeys() override {}
    std::vector<std::pair<int32_t, int32_t>> storedKeys() const override;
    int32_t comparedSummary() const override;
    bool addSortSummary(int32_t summary) override;
    void removeSortSummary(int32_t position) override;
    void setKeyDirection(int32_t position, int32_t direction) override;
    void saveGroup(int32_t comparedSummary, int32_t n, double percentage) override;

private:
    CrossTabDescription& m_description;
    // The pairs of the row shown: (direction, summary index).
    std::vector<std::pair<int32_t, int32_t>> m_pairs;
};
