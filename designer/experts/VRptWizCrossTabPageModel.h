#pragma once
// What the cross-tab wizard's "Cross-Tab" page edits: the rows, the
// columns and the summarized fields of the wizard's cross-tab. A field is
// a row or column once, unless it is a boolean, date, time or date-time,
// which may be grouped again with another condition under a name of its
// own ("Order Date", "Order Date1"); such a group chooses its condition. A
// summarized field chooses its operation and, where the operation needs
// one, its second field or parameter. Stored into the wizard's cross-tab
// without the repeated entries of each list.
#include "automation/designer/GroupWizardInfo.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDGroupOptions.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;
struct ReportWizardInfo;

class VRptWizCrossTabPageModel {
public:
    enum List { Rows, Columns, Summaries };
    struct GroupEntry {
        RDGroupOptions options;
        CString name;
    };

    explicit VRptWizCrossTabPageModel(ReportWizardInfo& info) : m_info(info) {}

    // The texts a group of a field of `valueType` chooses its condition
    // from (condition = position); none for a field grouped on any change.
    static std::vector<UINT> conditionTexts(int32_t valueType);
    static bool mayRepeat(int32_t valueType);

    // Coming to front: the lists copied from the wizard's cross-tab.
    void activate();
    const std::vector<GroupEntry>& rows() const { return m_rows; }
    const std::vector<GroupEntry>& columns() const { return m_columns; }
    const std::vector<SummaryWizardInfo>& summaries() const { return m_summaries; }
    int32_t count(List list) const;
    // What a list shows: a group's field name, a summary's display name.
    CString text(List list, int32_t index) const;

    // Adds the field at `position` (the end when out of range); false when
    // refused. The entry added is the list's selection.
    bool add(List list, RDFieldDefinition* field, int32_t position = -1);
    bool remove(List list, int32_t index);
    // One place up (-1) or down (1); the moved entry's new index, or -1.
    int32_t move(List list, int32_t index, int32_t by);
    // An entry dragged within its list to `position` (the end when out of
    // range): its new index, or -1.
    int32_t moveTo(List list, int32_t index, int32_t position);
    // A row moved to the columns or back, under the rule of adding; a group
    // turned into a summary of its field and back.
    bool moveBetween(List from, int32_t index, List to, int32_t position = -1);

    void setCondition(List list, int32_t index, int32_t condition);
    void setOperation(int32_t summary, int32_t operation);
    void commitParameter(int32_t summary, int32_t typed);
    void setSecondField(int32_t summary, RDFieldDefinition* field);

    // Next shows only with a summarized field.
    bool canGoNext() const { return !m_summaries.empty(); }
    // Leaving by Next or Back: each list without its repeats, into the wizard's cross-tab.
    void store();

private:
    // A cross-tab the run has not described yet takes a new cross-tab's options.
    void seedDescription();
    std::vector<GroupEntry>* groupsOf(List list);
    const std::vector<GroupEntry>* groupsOf(List list) const;
    CString freeName(const CString& formulaName) const;
    static void dropRepeatedGroups(std::vector<GroupEntry>& groups);

    ReportWizardInfo& m_info;
    std::vector<GroupEntry> m_rows;
    std::vector<GroupEntry> m_columns;
    std::vector<SummaryWizardInfo> m_summaries;
    bool m_seeded = false;
};
