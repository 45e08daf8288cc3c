/*
 * Keeps the wizard's working lists of cross-tab rows, columns and summaries and the rules for
 * editing them. activate loads the lists from the wizard info's cross-tab description, the editing
 * methods change them by list and index, and store drops repeats and writes them back; the edits
 * leave the description alone until then. Rows and columns share one entry type and are reached
 * through groupsOf, whose null result stands for the summaries. A position out of range means the
 * end of a list, while an entry index out of range makes an edit do nothing.
 */
#include "designer/experts/VRptWizCrossTabPageModel.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/WizardSummaryChoices.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace {

// "on any change." ... "on next is no.", "for each day." ... "for each year.", "for each second." ... "for AM/PM."
constexpr UINT booleanConditions = 20512;
constexpr UINT dateConditions = 20500;
constexpr UINT timeConditions = 20508;

// Gives `count` consecutive string ids from `first` on.
std::vector<UINT> crossTabConditionRun(UINT first, UINT count)
{
    std::vector<UINT> texts;
    for (UINT i = 0; i < count; ++i)
        texts.push_back(first + i);
    return texts;
}

// Null when the condition field is unset or isn't an RDFieldDefinition; moveBetween then refuses
// the entry.
RDFieldDefinition* crossTabGroupField(const RDGroupOptions& options)
{
    return dynamic_cast<RDFieldDefinition*>(options.getConditionField());
}

} // namespace

// A text's place in the result is its condition number, so the order must not change. For a
// date-time field the eight date conditions are 0 to 7 and the four time ones 8 to 11, so
// condition 9 is text 20508 + 1 = 20509. Other types get an empty list, which also means they have
// no condition to choose.
std::vector<UINT> VRptWizCrossTabPageModel::conditionTexts(int32_t valueType)
{
    switch (valueType) {
    case RDFieldDefinitionInterface::BooleanType:
        return crossTabConditionRun(booleanConditions, 7);
    case RDFieldDefinitionInterface::DateType:
        return crossTabConditionRun(dateConditions, 8);
    case RDFieldDefinitionInterface::TimeType:
        return crossTabConditionRun(timeConditions, 4);
    case RDFieldDefinitionInterface::DateTimeType: {
        std::vector<UINT> texts = crossTabConditionRun(dateConditions, 8);
        for (UINT text : crossTabConditionRun(timeConditions, 4))
            texts.push_back(text);
        return texts;
    }
    default:
        return {};
    }
}

// A field with conditions may stand twice in one list, since each entry can group it differently,
// say by year and then by month. One without conditions would only repeat itself.
bool VRptWizCrossTabPageModel::mayRepeat(int32_t valueType)
{
    return !conditionTexts(valueType).empty();
}

void VRptWizCrossTabPageModel::seedDescription()
{
    CrossTabDescription& crossTab = m_info.crossTab;
    // Runs only for a description with no groups or summaries, so existing choices are never
    // replaced, and not again once it has succeeded.
    if (m_seeded || !crossTab.rowGroups.empty() || !crossTab.columnGroups.empty() || !crossTab.summarizedFields.empty())
        return;
    RDReportDefinition* definition = m_info.document ? m_info.document->getReportDefinition() : nullptr;
    RDAreaPair* report = definition ? definition->getReportAreaPair() : nullptr;
    RDArea* header = report ? report->getHeaderArea() : nullptr;
    RDSection* section = header && header->getSectionCount() > 0 ? header->getSection(0) : nullptr;
    if (!section)
        return;
    // A new cross-tab's own options; the page fills its lists.
    std::unique_ptr<RDCrossTabObject> made(RDCrossTabObject::createCrossTab(section));
    if (made && made->fillDescription(crossTab) == 0)
        m_seeded = true;
    crossTab.clear();
}

// Clears and reloads the three lists, so edits not yet stored are lost. The description may be
// seeded first, so that has to precede the reading.
void VRptWizCrossTabPageModel::activate()
{
    seedDescription();
    m_rows.clear();
    m_columns.clear();
    m_summaries.clear();
    // The group's alias becomes the entry's name, which freeName keeps distinct and store hands
    // back.
    for (const auto& [from, to] : {std::pair{&m_info.crossTab.rowGroups, &m_rows},
             std::pair{&m_info.crossTab.columnGroups, &m_columns}}) {
        for (const std::unique_ptr<CrossTabDescription::GroupEntry>& entry : *from)
            to->push_back(GroupEntry{entry->options, entry->alias});
    }
    for (const CrossTabDescription::SummaryEntry& entry : m_info.crossTab.summarizedFields) {
        SummaryWizardInfo summary;
        summary.summary = entry.field;
        summary.operation = entry.operation;
        summary.parameter = entry.n;
        summary.secondField = entry.secondField;
        m_summaries.push_back(summary);
    }
}

// Null for the summaries. Callers branch on it to choose between the group entries and
// m_summaries.
std::vector<VRptWizCrossTabPageModel::GroupEntry>* VRptWizCrossTabPageModel::groupsOf(List list)
{
    return list == Rows ? &m_rows : list == Columns ? &m_columns : nullptr;
}

const std::vector<VRptWizCrossTabPageModel::GroupEntry>* VRptWizCrossTabPageModel::groupsOf(List list) const
{
    return list == Rows ? &m_rows : list == Columns ? &m_columns : nullptr;
}

int32_t VRptWizCrossTabPageModel::count(List list) const
{
    const std::vector<GroupEntry>* groups = groupsOf(list);
    return static_cast<int32_t>(groups ? groups->size() : m_summaries.size());
}

CString VRptWizCrossTabPageModel::text(List list, int32_t index) const
{
    if (index < 0 || index >= count(list))
        return CString();
    if (const std::vector<GroupEntry>* groups = groupsOf(list)) {
        const RDFieldDefinitionInterface* field = (*groups)[static_cast<size_t>(index)].options.getConditionField();
        return field ? field->getLongName(false) : CString();
    }
    return WizardSummaryChoices::displayName(m_summaries[static_cast<size_t>(index)]);
}

// Makes a name no row or column has yet, ignoring case, because both lists count as one set of
// names. With "{Orders.Date}" taken it tries "{Orders.Date}1", then "{Orders.Date}2". The taken
// names are finite in number, so the loop ends.
CString VRptWizCrossTabPageModel::freeName(const CString& formulaName) const
{
    std::set<CString> taken;
    for (const std::vector<GroupEntry>* groups : {&m_rows, &m_columns}) {
        for (const GroupEntry& entry : *groups) {
            CString name = entry.name;
            name.MakeLower();
            taken.insert(name);
        }
    }
    CString name = formulaName;
    for (int32_t suffix = 1;; ++suffix) {
        CString lower = name;
        lower.MakeLower();
        if (!taken.count(lower))
            return name;
        name = formulaName + CString::FromUtf8(std::to_string(suffix));
    }
}

// Returns false, with nothing changed, for a null field or a group that may not repeat. Summaries
// are accepted even when repeated; store drops those that end up with the same text.
bool VRptWizCrossTabPageModel::add(List list, RDFieldDefinition* field, int32_t position)
{
    if (!field)
        return false;
    if (list == Summaries) {
        SummaryWizardInfo summary;
        summary.summary = field;
        summary.operation = ReportWizardInfo::defaultOperationForField(field);
        const auto at = position >= 0 && position < count(list) ? position : count(list);
        m_summaries.insert(m_summaries.begin() + at, summary);
        return true;
    }
    std::vector<GroupEntry>& groups = *groupsOf(list);
    // Looks in this list only: the same field may be a row and a column at once.
    const bool present = std::any_of(groups.begin(), groups.end(),
        [field](const GroupEntry& entry) { return entry.options.getConditionField() == field; });
    if (present && !mayRepeat(field->getValueType()))
        return false;
    // -1, or a position at or past the count, appends.
    const auto at = position >= 0 && position < count(list) ? position : count(list);
    // A new group starts with condition 0, the first one offered for fields that have any.
    groups.insert(groups.begin() + at, GroupEntry{RDGroupOptions(field, 0, 0), freeName(field->getFormulaName())});
    return true;
}

bool VRptWizCrossTabPageModel::remove(List list, int32_t index)
{
    if (index < 0 || index >= count(list))
        return false;
    if (std::vector<GroupEntry>* groups = groupsOf(list))
        groups->erase(groups->begin() + index);
    else
        m_summaries.erase(m_summaries.begin() + index);
    return true;
}

int32_t VRptWizCrossTabPageModel::move(List list, int32_t index, int32_t by)
{
    // Only the sign of `by` counts, so an entry moves one place at a time; 0 moves it down. Either
    // end of the list returns -1 without a swap.
    const int32_t target = index + (by < 0 ? -1 : 1);
    if (index < 0 || index >= count(list) || target < 0 || target >= count(list))
        return -1;
    if (std::vector<GroupEntry>* groups = groupsOf(list))
        std::swap((*groups)[static_cast<size_t>(index)], (*groups)[static_cast<size_t>(target)]);
    else
        std::swap(m_summaries[static_cast<size_t>(index)], m_summaries[static_cast<size_t>(target)]);
    return target;
}

// Returns where the entry ended up, so the caller can keep it selected, or -1 for a bad index. A
// position out of range means the last place.
int32_t VRptWizCrossTabPageModel::moveTo(List list, int32_t index, int32_t position)
{
    if (index < 0 || index >= count(list))
        return -1;
    const int32_t target = position >= 0 && position < count(list) ? position : count(list) - 1;
    // Rotating shifts the entries between the two places by one and keeps their order. From A B C
    // D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. With both places equal
    // nothing changes.
    const auto rotate = [index, target](auto& entries) {
        const auto from = entries.begin() + index;
        const auto to = entries.begin() + target;
        if (index < target)
            std::rotate(from, from + 1, to + 1);
        else
            std::rotate(to, from, from + 1);
    };
    if (std::vector<GroupEntry>* groups = groupsOf(list))
        rotate(*groups);
    else
        rotate(m_summaries);
    return target;
}

// The target is checked or filled before the source entry is removed, so a refused move loses
// nothing. Moves within one list are refused here and belong to moveTo.
bool VRptWizCrossTabPageModel::moveBetween(List from, int32_t index, List to, int32_t position)
{
    if (index < 0 || index >= count(from) || from == to)
        return false;
    RDFieldDefinition* field = from == Summaries ? m_summaries[static_cast<size_t>(index)].summary
                                                 : crossTabGroupField((*groupsOf(from))[static_cast<size_t>(index)].options);
    if (from != Summaries && to != Summaries) {
        // The entry keeps its condition and name as it changes sides.
        GroupEntry moved = (*groupsOf(from))[static_cast<size_t>(index)];
        std::vector<GroupEntry>& target = *groupsOf(to);
        const bool present = std::any_of(target.begin(), target.end(),
            [field](const GroupEntry& entry) { return entry.options.getConditionField() == field; });
        // The same repeat rule as in add, which isn't used here because it would reset the
        // condition and make a new name.
        if (!field || (present && !mayRepeat(field->getValueType())))
            return false;
        // The entry was copied above, so it outlives this removal. The lists differ, so `target`
        // and its positions are unaffected.
        remove(from, index);
        const auto at = position >= 0 && position < count(to) ? position : count(to);
        target.insert(target.begin() + at, std::move(moved));
        return true;
    }
    // Between a group and a summary only the field carries over: a new summary gets the field's
    // default operation, a new group condition 0 and a free name.
    if (!add(to, field, position))
        return false;
    remove(from, index);
    return true;
}

void VRptWizCrossTabPageModel::setCondition(List list, int32_t index, int32_t condition)
{
    std::vector<GroupEntry>* groups = groupsOf(list);
    if (!groups || index < 0 || index >= count(list))
        return;
    RDGroupOptions& options = (*groups)[static_cast<size_t>(index)].options;
    const RDFieldDefinitionInterface* field = options.getConditionField();
    // The range depends on the field's type: 7 for boolean, 8 for date, 4 for time, 12 for
    // date-time and 0 for the rest, whose condition therefore never changes here. It also stops
    // the -1 a combo box reports when nothing is chosen.
    const auto offered = static_cast<int32_t>(field ? conditionTexts(field->getValueType()).size() : 0);
    if (condition >= 0 && condition < offered)
        options.setCondition(condition);
}

void VRptWizCrossTabPageModel::setOperation(int32_t summary, int32_t operation)
{
    if (summary >= 0 && summary < count(Summaries))
        WizardSummaryChoices::changeOperation(m_summaries[static_cast<size_t>(summary)], operation);
}

void VRptWizCrossTabPageModel::commitParameter(int32_t summary, int32_t typed)
{
    if (summary < 0 || summary >= count(Summaries))
        return;
    SummaryWizardInfo& entry = m_summaries[static_cast<size_t>(summary)];
    // The typed number is ignored for an operation without a parameter; otherwise it is bounded
    // for that operation before it is kept.
    if (WizardSummaryChoices::takesParameter(entry.operation))
        entry.parameter = WizardSummaryChoices::boundedParameter(entry.operation, typed);
}

void VRptWizCrossTabPageModel::setSecondField(int32_t summary, RDFieldDefinition* field)
{
    if (summary < 0 || summary >= count(Summaries))
        return;
    SummaryWizardInfo& entry = m_summaries[static_cast<size_t>(summary)];
    // The field is kept only while the operation uses one, so the operation has to be set first.
    if (WizardSummaryChoices::takesSecondField(entry.operation))
        entry.secondField = field;
}

// Two entries repeat each other when both field and condition match, so a date by month and the
// same date by year both stay. The earliest of the matching entries is kept.
void VRptWizCrossTabPageModel::dropRepeatedGroups(std::vector<GroupEntry>& groups)
{
    for (size_t i = 0; i < groups.size(); ++i) {
        // Walks from the end down to i + 1, so erasing an entry doesn't shift those still to be
        // checked. With three entries and i = 0 it visits 2, then 1.
        for (size_t later = groups.size(); later-- > i + 1;) {
            if (groups[later].options.getConditionField() == groups[i].options.getConditionField()
                && groups[later].options.getCondition() == groups[i].options.getCondition())
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(later));
        }
    }
}

// Changes the working lists as well as the description: the repeats that add, moveBetween and
// setCondition let through are dropped here, so positions held by a caller may no longer fit.
void VRptWizCrossTabPageModel::store()
{
    dropRepeatedGroups(m_rows);
    dropRepeatedGroups(m_columns);
    std::set<CString> names;
    // Summaries with the same shown text count as repeats and the first is kept. After an erase
    // `s` stays, because the next summary has moved into its place.
    for (size_t s = 0; s < m_summaries.size();) {
        if (names.insert(WizardSummaryChoices::displayName(m_summaries[s])).second)
            ++s;
        else
            m_summaries.erase(m_summaries.begin() + static_cast<std::ptrdiff_t>(s));
    }
    CrossTabDescription& crossTab = m_info.crossTab;
    // The old lists are emptied first, since the entries below are added to whatever is there.
    crossTab.columnGroups.clear();
    crossTab.rowGroups.clear();
    crossTab.summarizedFields.clear();
    for (const GroupEntry& entry : m_columns)
        (void)crossTab.addColumnGroup(entry.options, 0xFFFFFFFF, entry.name);
    for (const GroupEntry& entry : m_rows)
        (void)crossTab.addRowGroup(entry.options, 0xFFFFFFFF, entry.name);
    for (const SummaryWizardInfo& summary : m_summaries) {
        CrossTabDescription::SummaryEntry entry;
        entry.field = summary.summary;
        entry.operation = summary.operation;
        entry.n = summary.parameter;
        entry.secondField = summary.secondField;
        (void)crossTab.addSummary(entry);
    }
}
