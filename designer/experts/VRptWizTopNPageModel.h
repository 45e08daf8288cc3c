#pragma once
// What the report wizard's "Group Sorting" page edits, group by group: no
// group sort, the top 5 or the bottom 5 groups compared by one of the
// group's summaries. The choice is kept as the group sort expert keeps it:
// the summaries' sort states and the group options' N.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class GroupWizardInfo;
struct ReportWizardInfo;

class VRptWizTopNPageModel {
public:
    static constexpr int32_t NoSort = 0;
    static constexpr int32_t TopGroups = 1;
    static constexpr int32_t BottomGroups = 2;
    // The number of groups the page keeps.
    static constexpr int16_t GroupsKept = 5;

    explicit VRptWizTopNPageModel(ReportWizardInfo& info) : m_info(info) {}

    // Coming to front: the groups with a summary and a field listed, the
    // position kept within them, each group's summary choice read from its
    // first sort key.
    void activate();
    // The groups listed, by index into the wizard's groups.
    const std::vector<int32_t>& groupEntries() const { return m_entries; }
    // The listed group's field by formula name.
    CString groupText(int32_t entry) const;
    int32_t getGroupPosition() const { return m_position; }
    // Stores the group shown, then shows the one at `position`.
    void chooseGroup(int32_t position);

    int32_t getSortKind() const { return m_kind; }
    void setSortKind(int32_t kind);
    // A group's kind as its options and summaries hold it.
    static int32_t sortKindOf(const GroupWizardInfo& group);

    // The shown group's summaries by display name.
    std::vector<CString> summaryTexts() const;
    // The shown group's summary choice; -1 when the list shows none (kind 0).
    int32_t getShownSummary() const;
    bool isSummaryListEnabled() const { return m_kind != NoSort; }
    void chooseSummary(int32_t summary);

    // Writes the shown group's kind and summary into the wizard's group.
    void store();

private:
    GroupWizardInfo* shownGroup() const;

    ReportWizardInfo& m_info;
    std::vector<int32_t> m_entries;
    int32_t m_position = 0;
    int32_t m_kind = NoSort;
    // One per wizard group.
    std::vector<int16_t> m_summaryChoices;
};
