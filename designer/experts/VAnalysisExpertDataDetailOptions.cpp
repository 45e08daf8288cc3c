/*
 * Edits the data choices of a chart over report fields: its values and what they are plotted on.
 * initialize() copies an existing chart's choices into a working definition and member lists, the
 * edits go to those copies, and buildDefinition() hands the result over. m_dontSummarize runs
 * parallel to the working definition's values, m_levelSorts[k] belongs to on-change group k, and
 * sort entries point at the working definition's own summaries. m_mode decides which choices
 * count. Edits redraw the page through showLists() and updateButtons(), and the chart class adds
 * the mode, order and top N commands.
 */
#include "designer/experts/VAnalysisExpertDataDetailOptions.h"

#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "designer/experts/ChartExpertStrings.h"
#include "designer/experts/GroupOptionsSheets.h"
#include "designer/experts/SummaryDialogs.h"
#include "designer/experts/VTopNDlg.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(VAnalysisExpertDataDetailOptions, VAnalysisExpertDataOptionsBase)
IMPLEMENT_DYNAMIC(VChartExpertDataDetailOptions, VAnalysisExpertDataDetailOptions)

namespace {

// The sort order letters "A", "D", "O", "S" of the group options' orders.
constexpr UINT detailOptionsSortLetterBase = 20959;

// A null field gives null, so callers can pass getValueSummary(m_selectedValue) straight in even
// when the selection is -1.
RDSummaryFieldDefinition* detailOptionsSummary(RDFieldDefinition* field)
{
    return dynamic_cast<RDSummaryFieldDefinition*>(field);
}

// A failed allocation comes back as null, and initialize() then leaves that group out.
std::unique_ptr<RDGroupOptions> detailOptionsCopyGroup(const RDGroupOptions& options)
{
    try {
        return std::make_unique<RDGroupOptions>(options);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void detailOptionsFillList(HWND list, const std::vector<CString>& lines)
{
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const CString& line : lines)
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
}

} // namespace

VAnalysisExpertDataDetailOptions::VAnalysisExpertDataDetailOptions(UINT templateId)
    : VAnalysisExpertDataOptionsBase(templateId)
{
}

// Defined here because destroying unique_ptr members needs the complete types, which the includes
// above provide.
VAnalysisExpertDataDetailOptions::~VAnalysisExpertDataDetailOptions() = default;

bool VAnalysisExpertDataDetailOptions::isOffered(const RDFieldDefinition& field) const
{
    if ((field.isSummaryField() || field.isRunningTotalField()) && !field.isNumericField())
        return false;
    // Formulas are exempt from this test. One evaluated before reading records is still offered,
    // and addValues() marks it as not summarized.
    if (!field.isFormulaField() && field.isBeforeReadingRecords())
        return false;
    return !(field.isFormulaField() && field.assignsSharedOrGlobalAtPrintTime());
}

// Decides what can be plotted record by record without a summary. Dates and times pass as well as
// numbers; a string field does not.
bool VAnalysisExpertDataDetailOptions::isChartableRecordValue(const RDFieldDefinition& field)
{
    const int32_t type = field.getValueType();
    return field.isNumericField() || type == RDFieldDefinitionInterface::DateType
        || type == RDFieldDefinitionInterface::TimeType || type == RDFieldDefinitionInterface::DateTimeType;
}

// The order matters: OnInitDialog() fills the field list box from this list, and OnCmdMsg() maps
// line i back to entry i.
void VAnalysisExpertDataDetailOptions::collectOfferedFields()
{
    m_offeredFields.clear();
    if (!m_fieldManager)
        return;
    for (const int32_t kind : {RDFieldDefinition::DatabaseKind, RDFieldDefinition::FormulaKind,
             RDFieldDefinition::SQLExpressionKind, RDFieldDefinition::SpecialVarKind,
             RDFieldDefinition::ParameterKind, RDFieldDefinition::SummaryKind, RDFieldDefinition::RunningTotalKind})
        for (int32_t i = 0; i < m_fieldManager->getNFields(kind); ++i)
            if (RDFieldDefinition* field = m_fieldManager->getField(kind, i); field && isOffered(*field))
                m_offeredFields.push_back(field);
}

void VAnalysisExpertDataDetailOptions::initialize(RDReportObject*, RDValueGridDefinitionBase* definition,
    RDReportDefinition* reportDefinition)
{
    setContext(reportDefinition, definition);
    m_dontSummarize.clear();
    m_onChangeGroups.clear();
    for (auto& sorts : m_levelSorts)
        sorts.clear();
    m_fieldSelection.clear();
    m_recordLabelField = nullptr;
    m_mode = OnChangeMode;
    m_selectedValue = m_selectedOnChange = -1;
    m_fieldManager = reportDefinition ? dynamic_cast<RDFieldManager*>(reportDefinition->getFieldManager()) : nullptr;
    collectOfferedFields();
    m_workingDefinition.reset(new (std::nothrow) RDDetailValueGridDefinition(reportDefinition));
    auto* detail = dynamic_cast<RDDetailValueGridDefinition*>(definition);
    // Without an existing detail chart the page starts with no values, in on-change mode, with the
    // offered fields already collected.
    if (!m_workingDefinition || !detail || detail->getKind() != RDValueGridDefinitionBase::DetailKind)
        return;
    m_placementLevel = detail->getLevel();
    // Each old value's position among the copies, for its sort entries.
    std::vector<RDFieldDefinition*> oldValues;
    for (int32_t i = 0; i < detail->getSummaryCount(); ++i) {
        RDSummaryFieldDefinition* old = detailOptionsSummary(detail->getSummaryField(i));
        if (!old || !old->getSummarizedField())
            continue;
        RDSummaryFieldDefinition* copy = nullptr;
        // Each value is created anew in the working definition from the old one's field and
        // operation. On a failure the loop stops and the values copied so far are kept.
        if (m_workingDefinition->createGridSummary(old->getSummarizedField(), old->getOperation(), copy) != 0)
            break;
        copy->setSecondSummarizedField(old->getSecondField());
        copy->setOperationParameter(old->getOperationParameter());
        m_workingDefinition->addSummaryField(copy);
        // The flag is carried over as it stands: set in the definition means not summarized here,
        // and buildDefinition() writes it back the same way.
        m_dontSummarize.push_back(detail->getSummarizeFlag(i) ? 1 : 0);
        // Pushed together with each copy, so positions here equal positions in the working
        // definition even after a skip. If value 1 of three has no summarized field, value 2 lands
        // at position 1 in both.
        oldValues.push_back(old);
    }
    for (int32_t g = 0; g < detail->getGroupCount() && g < 2; ++g) {
        if (RDGroupOptions* options = detail->getGroupOptions(g))
            if (std::unique_ptr<RDGroupOptions> copy = detailOptionsCopyGroup(*options))
                m_onChangeGroups.push_back(std::move(copy));
    }
    for (int32_t level = 0; level < static_cast<int32_t>(m_onChangeGroups.size()); ++level) {
        const RDSortFieldList& sorts = detail->getSortFields(level);
        for (int32_t s = 0; s < sorts.getSize(); ++s) {
            const RDSortField* sort = sorts.field(s);
            // A null sort searches for nullptr, which oldValues does not hold, so it is skipped
            // before sort is dereferenced. A sort on a value that was not copied is skipped too.
            const auto at = std::find(oldValues.begin(), oldValues.end(), sort ? sort->getField() : nullptr);
            if (at == oldValues.end())
                continue;
            // The new entry must name the copied summary, not the old one, because dropValue() and
            // editTopN() compare by pointer.
            RDFieldDefinition* value = m_workingDefinition->getSummaryField(static_cast<int32_t>(at - oldValues.begin()));
            m_levelSorts[level].push_back(std::make_unique<RDSortField>(value, sort->getDirection()));
        }
    }
    if (detail->getForEachRecord()) {
        m_mode = ForEachRecordMode;
        m_recordLabelField = dynamic_cast<RDFieldDefinition*>(detail->getRecordField());
    }
    // Tested last, so this mode wins if both record flags are set, and the label field is dropped
    // with it.
    if (detail->getForAllRecords()) {
        m_mode = ForAllRecordsMode;
        m_recordLabelField = nullptr;
    }
}

int32_t VAnalysisExpertDataDetailOptions::getValueCount() const
{
    return m_workingDefinition ? m_workingDefinition->getSummaryCount() : 0;
}

// An index out of range, such as the -1 of an empty selection, gives null, as does a page whose
// working definition is gone.
RDFieldDefinition* VAnalysisExpertDataDetailOptions::getValueSummary(int32_t k) const
{
    return k >= 0 && k < getValueCount() ? m_workingDefinition->getSummaryField(k) : nullptr;
}

bool VAnalysisExpertDataDetailOptions::getDontSummarize(int32_t k) const
{
    return k >= 0 && k < static_cast<int32_t>(m_dontSummarize.size()) && m_dontSummarize[static_cast<size_t>(k)];
}

RDGroupOptions* VAnalysisExpertDataDetailOptions::getOnChangeGroup(int32_t k) const
{
    return k >= 0 && k < getOnChangeCount() ? m_onChangeGroups[static_cast<size_t>(k)].get() : nullptr;
}

// Each-record mode needs no label field to be complete; one value is enough. On-change mode needs
// a group as well.
bool VAnalysisExpertDataDetailOptions::isComplete() const
{
    return getValueCount() > 0 && (getOnChangeCount() > 0 || m_mode != OnChangeMode);
}

CString VAnalysisExpertDataDetailOptions::getOnChangeFieldName(int32_t k) const
{
    RDGroupOptions* group = getOnChangeGroup(k);
    auto* field = group ? dynamic_cast<RDFieldDefinition*>(group->getConditionField()) : nullptr;
    return field ? field->getDisplayName() : CString();
}

CString VAnalysisExpertDataDetailOptions::getValueName(int32_t k) const
{
    RDSummaryFieldDefinition* summary = detailOptionsSummary(getValueSummary(k));
    if (!summary)
        return CString();
    // In each-record mode every value is named as unsummarized, whatever its flag says.
    return summary->getSummaryDisplayName(getDontSummarize(k) || m_mode == ForEachRecordMode);
}

std::vector<CString> VAnalysisExpertDataDetailOptions::valueLines() const
{
    std::vector<CString> lines;
    for (int32_t k = 0; k < getValueCount(); ++k) {
        RDSummaryFieldDefinition* summary = detailOptionsSummary(getValueSummary(k));
        RDFieldDefinition* field = summary ? summary->getSummarizedField() : nullptr;
        if (!summary || !field)
            continue;
        // The flag matters in on-change mode: all-records mode ignores it, and each-record mode
        // treats every value as plain.
        if ((getDontSummarize(k) && m_mode != ForAllRecordsMode) || m_mode == ForEachRecordMode) {
            if (summary->isNumericField() && isChartableRecordValue(*field))
                lines.push_back(summary->getSummaryDisplayName(true));
        } else {
            lines.push_back(summary->getDisplayName());
        }
    }
    return lines;
}

std::vector<CString> VAnalysisExpertDataDetailOptions::onChangeLines() const
{
    std::vector<CString> lines;
    // In this mode the list holds the label field instead of groups, so it has at most one line.
    if (m_mode == ForEachRecordMode) {
        if (m_recordLabelField)
            lines.push_back(m_recordLabelField->getDisplayName());
        return lines;
    }
    for (int32_t k = 0; k < getOnChangeCount(); ++k) {
        CString letter;
        // The order is an offset into the letter strings: order 1 loads 20959 + 1 = 20960. An
        // order outside 0 to 3 leaves the letter empty, and the line ends after the dash.
        const int32_t order = m_onChangeGroups[static_cast<size_t>(k)]->getSortDirection();
        if (order >= 0 && order <= 3)
            letter = ChartExpertString(detailOptionsSortLetterBase + static_cast<UINT>(order));
        lines.push_back(getOnChangeFieldName(k) + u" - " + letter);
    }
    return lines;
}

// Picking fields clears the value and on-change selections, so the buttons that act on those two
// go off.
void VAnalysisExpertDataDetailOptions::setFieldSelection(std::vector<RDFieldDefinition*> fields)
{
    m_fieldSelection = std::move(fields);
    m_selectedValue = -1;
    m_selectedOnChange = -1;
    updateButtons();
}

bool VAnalysisExpertDataDetailOptions::canAddOnChange() const
{
    if (m_fieldSelection.empty() || m_mode == ForAllRecordsMode)
        return false;
    // One unsuitable field blocks the whole selection, as addOnChangeFields() takes all of it
    // without checking again.
    for (RDFieldDefinition* field : m_fieldSelection)
        if (!field || field->isSummaryField() || field->isRunningTotalField())
            return false;
    // On-change mode has room for two groups, each-record mode for a single label.
    return m_mode == OnChangeMode ? m_fieldSelection.size() <= 2 : m_fieldSelection.size() == 1;
}

uint32_t VAnalysisExpertDataDetailOptions::addOnChangeFields()
{
    if (!canAddOnChange())
        return 0;
    for (RDFieldDefinition* field : m_fieldSelection) {
        if (m_mode == ForEachRecordMode) {
            m_recordLabelField = field;
            continue;
        }
        std::unique_ptr<RDGroupOptions> group;
        try {
            group = std::make_unique<RDGroupOptions>(field);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        // A field that is already grouped on is skipped, so adding it again has no effect.
        const bool present = std::any_of(m_onChangeGroups.begin(), m_onChangeGroups.end(),
            [&](const std::unique_ptr<RDGroupOptions>& entry) { return entry->getConditionField() == field; });
        if (present)
            continue;
        // With both places taken, the new group replaces the second: A, B plus C becomes A, C.
        // Adding C and D together leaves A, D, because D then replaces C.
        if (m_onChangeGroups.size() < 2)
            m_onChangeGroups.push_back(std::move(group));
        else
            m_onChangeGroups[1] = std::move(group);
    }
    showLists();
    notifySelectionChanged();
    return 0;
}

// Sort entries move with their groups. Removing group 0 makes group 1 the first, so its sorts
// shift to level 0; otherwise the remaining group would be sorted by the removed one's keys. Level
// 1 ends up empty in both cases, since at most one group is left.
void VAnalysisExpertDataDetailOptions::dropOnChange(int32_t index)
{
    if (index < 0 || index >= getOnChangeCount())
        return;
    m_onChangeGroups.erase(m_onChangeGroups.begin() + index);
    if (index == 0)
        m_levelSorts[0] = std::move(m_levelSorts[1]);
    m_levelSorts[1].clear();
}

void VAnalysisExpertDataDetailOptions::removeSelectedOnChange()
{
    if (m_selectedOnChange < 0)
        return;
    // Outside on-change mode the selected line is the label field, so that is what gets removed.
    if (m_mode == OnChangeMode)
        dropOnChange(m_selectedOnChange);
    else
        m_recordLabelField = nullptr;
    m_selectedOnChange = -1;
    showLists();
    notifySelectionChanged();
}

// Every selected field has to pass, since addValues() adds them all. On-change mode accepts
// whatever the field list offered.
bool VAnalysisExpertDataDetailOptions::canAddValues() const
{
    if (m_fieldSelection.empty())
        return false;
    for (RDFieldDefinition* field : m_fieldSelection) {
        if (!field)
            return false;
        if (m_mode == ForEachRecordMode && !isChartableRecordValue(*field))
            return false;
        if (m_mode == ForAllRecordsMode && field->isRunningTotalField())
            return false;
    }
    return true;
}

uint32_t VAnalysisExpertDataDetailOptions::addValues()
{
    if (!canAddValues() || !m_workingDefinition)
        return 0;
    uint32_t status = 0;
    for (RDFieldDefinition* field : m_fieldSelection) {
        // Picking an existing summary adds the same operation on its underlying field, with its
        // second field and parameter, rather than a summary of a summary. Another field gets a sum
        // if it is numeric and a count if not.
        RDSummaryFieldDefinition* source = detailOptionsSummary(field);
        RDFieldDefinition* summarized = source ? source->getSummarizedField() : field;
        const int32_t operation = source ? source->getOperation()
            : field->isNumericField()    ? RDSummaryFieldDefinition::SumOperation
                                         : RDSummaryFieldDefinition::CountOperation;
        RDSummaryFieldDefinition* summary = nullptr;
        status = m_workingDefinition->createGridSummary(summarized, operation, summary);
        // Values added before the failure stay. The lists are still refreshed, and the status goes
        // to the caller.
        if (status)
            break;
        if (source) {
            summary->setSecondSummarizedField(source->getSecondField());
            summary->setOperationParameter(source->getOperationParameter());
        }
        m_workingDefinition->addSummaryField(summary);
        // Running totals, and formulas evaluated before reading or while printing records, start
        // as not summarized. The flag is pushed once per added summary, which keeps
        // m_dontSummarize in step with the values.
        const bool plain = field->isRunningTotalField()
            || (field->isFormulaField() && (field->isBeforeReadingRecords() || field->isWhilePrintingRecords()));
        m_dontSummarize.push_back(plain ? 1 : 0);
    }
    showLists();
    updateButtons();
    notifySelectionChanged();
    return status;
}

void VAnalysisExpertDataDetailOptions::dropValue(int32_t index)
{
    if (index < 0 || index >= getValueCount())
        return;
    // The sort entries that point at this summary are erased first, while the index still finds
    // it. Its flag goes at the same index, so later values keep their own: flags 1, 0, 1 without
    // value 0 become 0, 1.
    RDFieldDefinition* summary = getValueSummary(index);
    for (auto& sorts : m_levelSorts)
        std::erase_if(sorts, [&](const std::unique_ptr<RDSortField>& sort) { return sort->getField() == summary; });
    m_workingDefinition->removeSummaryField(index);
    m_dontSummarize.erase(m_dontSummarize.begin() + index);
}

void VAnalysisExpertDataDetailOptions::removeValue(int32_t index)
{
    dropValue(index);
    // The selection stays if its index still exists. Removing value 1 of three keeps 1, now the
    // former value 2; removing value 2 leaves two values, so the selection becomes -1.
    if (m_selectedValue >= getValueCount())
        m_selectedValue = -1;
    showLists();
    notifySelectionChanged();
}

void VAnalysisExpertDataDetailOptions::removeSelectedValues()
{
    if (m_selectedValue >= 0)
        removeValue(m_selectedValue);
}

void VAnalysisExpertDataDetailOptions::removeAllValues()
{
    for (auto& sorts : m_levelSorts)
        sorts.clear();
    // Dropping from the end means no remaining value or flag has to move. The sorts are already
    // empty, so dropValue() finds none to erase.
    while (getValueCount() > 0)
        dropValue(getValueCount() - 1);
    m_selectedValue = -1;
    showLists();
    notifySelectionChanged();
}

void VAnalysisExpertDataDetailOptions::setMode(int32_t mode)
{
    if (mode == m_mode || mode < OnChangeMode || mode > ForAllRecordsMode)
        return;
    m_mode = mode;
    if (mode != ForEachRecordMode)
        m_recordLabelField = nullptr;
    if (mode != OnChangeMode) {
        // Groups and their sorts belong to on-change mode and are lost on leaving it; switching
        // back starts with none.
        m_onChangeGroups.clear();
        for (auto& sorts : m_levelSorts)
            sorts.clear();
        // Runs backwards because dropValue() closes the gap, and a forward loop would step over
        // the value that moves into k. A value on a string field goes when switching to each
        // record, one on a running total when switching to all records.
        for (int32_t k = getValueCount() - 1; k >= 0; --k) {
            RDSummaryFieldDefinition* summary = detailOptionsSummary(getValueSummary(k));
            RDFieldDefinition* field = summary ? summary->getSummarizedField() : nullptr;
            if (!field || (mode == ForEachRecordMode && !isChartableRecordValue(*field))
                || (mode == ForAllRecordsMode && field->isRunningTotalField()))
                dropValue(k);
        }
    }
    // With the flags cleared, canSetSummaryOperation() allows any selected value in this mode,
    // including one that was plain before.
    if (mode == ForAllRecordsMode)
        std::fill(m_dontSummarize.begin(), m_dontSummarize.end(), int16_t{0});
    m_selectedValue = -1;
    m_selectedOnChange = -1;
    showLists();
    updateButtons();
    notifySelectionChanged();
}

void VAnalysisExpertDataDetailOptions::selectValue(int32_t index)
{
    m_selectedValue = index >= 0 && index < getValueCount() ? index : -1;
    m_selectedOnChange = -1;
    // A single selected field is forgotten here, but a selection of several is kept, so the add
    // buttons can still act on it.
    if (m_fieldSelection.size() <= 1)
        m_fieldSelection.clear();
    // The check box is shared by all values, so it has to be set to the flag of the one just
    // selected.
    if (m_hWnd && m_selectedValue >= 0 && m_mode == OnChangeMode)
        ::SendMessageW(GetDlgItem(DontSummarizeCheck), BM_SETCHECK,
            getDontSummarize(m_selectedValue) ? BST_CHECKED : BST_UNCHECKED, 0);
    updateButtons();
}

void VAnalysisExpertDataDetailOptions::selectOnChange(int32_t index)
{
    const auto lines = static_cast<int32_t>(onChangeLines().size());
    m_selectedOnChange = index >= 0 && index < lines ? index : -1;
    m_selectedValue = -1;
    if (m_fieldSelection.size() <= 1)
        m_fieldSelection.clear();
    updateButtons();
}

// No selection gives a null summary and so false. Database fields and running totals are excluded,
// so for them the flag stays as it was set when the value was added.
bool VAnalysisExpertDataDetailOptions::canSetDontSummarize() const
{
    RDSummaryFieldDefinition* summary = detailOptionsSummary(getValueSummary(m_selectedValue));
    RDFieldDefinition* field = summary ? summary->getSummarizedField() : nullptr;
    return field && m_mode == OnChangeMode && field->isNumericField() && !field->isDatabaseField()
        && !field->isRunningTotalField();
}

void VAnalysisExpertDataDetailOptions::setDontSummarize(bool flag)
{
    if (m_selectedValue < 0 || m_selectedValue >= static_cast<int32_t>(m_dontSummarize.size()))
        return;
    m_dontSummarize[static_cast<size_t>(m_selectedValue)] = flag ? 1 : 0;
    // The line's text depends on the flag, so the list is refilled. That drops the list box's own
    // selection, which is put back by hand below.
    const int32_t selected = m_selectedValue;
    showLists();
    m_selectedValue = selected;
    if (m_hWnd)
        ::SendMessageW(GetDlgItem(ValueList), LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    updateButtons();
}

// A value plotted as it is has no operation to change, which covers each-record mode and values
// flagged as not summarized.
bool VAnalysisExpertDataDetailOptions::canSetSummaryOperation() const
{
    return m_selectedValue >= 0 && m_mode != ForEachRecordMode && !getDontSummarize(m_selectedValue);
}

bool VAnalysisExpertDataDetailOptions::editSummaryOperation()
{
    RDSummaryFieldDefinition* summary = detailOptionsSummary(getValueSummary(m_selectedValue));
    if (!summary || !m_reportDefinition || !canSetSummaryOperation())
        return false;
    // True here means on-change mode with at least one group: canSetSummaryOperation() has already
    // refused each-record mode, and all-records mode is excluded on this line.
    const bool groupLevel = isComplete() && m_mode != ForAllRecordsMode;
    const CString second = getOnChangeCount() == 2 ? getOnChangeFieldName(1) : CString();
    // The summary passed is the working definition's own, so what the dialog sets on it needs no
    // copying back.
    if (!RunChartSummaryDialog(*m_reportDefinition, *summary, groupLevel, second))
        return false;
    const int32_t selected = m_selectedValue;
    showLists();
    m_selectedValue = selected;
    if (m_hWnd)
        ::SendMessageW(GetDlgItem(ValueList), LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    updateButtons();
    return true;
}

// Resolves the field in a fixed order: the selected on-change line, then the selected value's
// summarized field, then the field list if exactly one field is selected there.
RDFieldDefinition* VAnalysisExpertDataDetailOptions::browseField() const
{
    if (m_selectedOnChange >= 0) {
        if (m_mode != OnChangeMode)
            return m_recordLabelField;
        RDGroupOptions* group = getOnChangeGroup(m_selectedOnChange);
        return group ? dynamic_cast<RDFieldDefinition*>(group->getConditionField()) : nullptr;
    }
    if (RDSummaryFieldDefinition* summary = detailOptionsSummary(getValueSummary(m_selectedValue)))
        return summary->getSummarizedField();
    return m_fieldSelection.size() == 1 ? m_fieldSelection.front() : nullptr;
}

bool VAnalysisExpertDataDetailOptions::canBrowse() const
{
    if (m_selectedOnChange >= 0) {
        RDFieldDefinition* field = browseField();
        return field && field->isDatabaseField();
    }
    // With no on-change line selected, the answer depends on the field list alone: exactly one
    // field, and it must be a database field.
    return m_fieldSelection.size() == 1 && m_fieldSelection.front() && m_fieldSelection.front()->isDatabaseField();
}

bool VAnalysisExpertDataDetailOptions::browse()
{
    RDFieldDefinition* field = browseField();
    if (!field || !m_reportDefinition)
        return false;
    FieldValueBrowseRequest request;
    request.owner = this;
    request.definition = m_reportDefinition;
    request.field = field;
    (void)BrowseFieldValuesFor(request);
    return true;
}

// Uses up the page's state. On success the working definition is released to the caller, so
// getValueCount() is 0 afterwards and a second call reports NotSupported until initialize() runs
// again.
uint32_t VAnalysisExpertDataDetailOptions::buildDefinition(RDValueGridDefinitionBase*& out)
{
    out = nullptr;
    if (!m_workingDefinition || getValueCount() == 0 || (m_mode == OnChangeMode && m_onChangeGroups.empty())) {
        m_workingDefinition.reset();
        return ReportError(Status::NotSupported);
    }
    RDDetailValueGridDefinition& grid = *m_workingDefinition;
    grid.setForEachRecord(m_mode == ForEachRecordMode ? 1 : 0);
    // Cleared first, so that a label field reaches the grid in each-record mode and in no other.
    grid.setRecordField(nullptr);
    if (m_mode == OnChangeMode)
        for (const std::unique_ptr<RDGroupOptions>& group : m_onChangeGroups)
            if (const uint32_t status = grid.addGroup(*group))
                return status;
    if (m_mode == ForEachRecordMode)
        grid.setRecordField(m_recordLabelField);
    for (int32_t level = 0; level < 2; ++level) {
        // A sort entry is released only when the grid reports that it took it. A refused one stays
        // owned here and is freed by the clear() below, so nothing leaks or is freed twice.
        for (std::unique_ptr<RDSortField>& sort : m_levelSorts[level])
            if (level == 0 ? grid.addSortField0(sort.get()) : grid.addSortField1(sort.get()))
                (void)sort.release();
        m_levelSorts[level].clear();
    }
    grid.setForAllRecords(m_mode == ForAllRecordsMode ? 1 : 0);
    // Has to come before the release below, because getValueCount() reads the working definition.
    for (int32_t k = 0; k < getValueCount(); ++k)
        grid.setSummarizeFlag(k, getDontSummarize(k) ? 1 : 0);
    out = m_workingDefinition.release();
    m_dontSummarize.clear();
    return 0;
}

// Rebuilds both lists from the current state and refreshes the buttons. Without a window it does
// nothing, so the editing methods can call it at any time.
void VAnalysisExpertDataDetailOptions::showLists()
{
    if (!m_hWnd)
        return;
    detailOptionsFillList(GetDlgItem(ValueList), valueLines());
    detailOptionsFillList(GetDlgItem(OnChangeList), onChangeLines());
    updateButtons();
}

void VAnalysisExpertDataDetailOptions::updateButtons()
{
    if (!m_hWnd)
        return;
    // Each button follows the same test its command relies on, so this has to run after any change
    // of selection, mode or values.
    const auto enable = [this](int id, bool on) { ::EnableWindow(GetDlgItem(id), on ? TRUE : FALSE); };
    enable(DontSummarizeCheck, canSetDontSummarize());
    enable(SummaryOperationButton, canSetSummaryOperation());
    enable(RemoveAllValuesButton, getValueCount() > 0);
    enable(RemoveValueButton, m_selectedValue >= 0);
    enable(AddOnChangeButton, canAddOnChange());
    enable(AddValueButton, canAddValues());
    enable(BrowseButton, canBrowse());
    enable(RemoveOnChangeButton, m_selectedOnChange >= 0);
    const bool oneOnChange = m_selectedOnChange >= 0 && m_mode == OnChangeMode;
    // Top N ranks a group by its values, so it needs a selected group and at least one value;
    // ordering needs the group alone.
    enable(TopNButton, oneOnChange && getValueCount() > 0);
    enable(OrderButton, oneOnChange);
}

BOOL VAnalysisExpertDataDetailOptions::OnInitDialog()
{
    const BOOL focus = VAnalysisExpertDataOptionsBase::OnInitDialog();
    std::vector<CString> names;
    for (RDFieldDefinition* field : m_offeredFields)
        names.push_back(field->getDisplayName());
    detailOptionsFillList(GetDlgItem(FieldList), names);
    ::EnableWindow(GetDlgItem(DontSummarizeCheck), FALSE);
    showLists();
    return focus;
}

BOOL VAnalysisExpertDataDetailOptions::OnCmdMsg(UINT id, int code)
{
    const auto current = [this](int list) {
        return static_cast<int32_t>(::SendMessageW(GetDlgItem(list), LB_GETCURSEL, 0, 0));
    };
    if (code == LBN_SELCHANGE && id == FieldList) {
        std::vector<RDFieldDefinition*> fields;
        for (size_t i = 0; i < m_offeredFields.size(); ++i)
            if (::SendMessageW(GetDlgItem(FieldList), LB_GETSEL, i, 0) > 0)
                fields.push_back(m_offeredFields[i]);
        setFieldSelection(std::move(fields));
        return TRUE;
    }
    if (code == LBN_SELCHANGE && id == ValueList) {
        selectValue(current(ValueList));
        return TRUE;
    }
    if (code == LBN_SELCHANGE && id == OnChangeList) {
        selectOnChange(current(OnChangeList));
        return TRUE;
    }
    // Other notifications, such as the mode combo's selection change, go to onChartCommand() first
    // and then on to the base class.
    if (code != BN_CLICKED) {
        onChartCommand(id, code);
        return VAnalysisExpertDataOptionsBase::OnCmdMsg(id, code);
    }
    switch (id) {
    case AddOnChangeButton:
        (void)addOnChangeFields();
        return TRUE;
    case RemoveOnChangeButton:
        removeSelectedOnChange();
        return TRUE;
    case AddValueButton:
        (void)addValues();
        return TRUE;
    case RemoveValueButton:
        removeSelectedValues();
        return TRUE;
    case RemoveAllValuesButton:
        removeAllValues();
        return TRUE;
    case BrowseButton:
        (void)browse();
        return TRUE;
    case SummaryOperationButton:
        (void)editSummaryOperation();
        return TRUE;
    case DontSummarizeCheck:
        // Reads the box after the click has been handled, so the new state is what gets stored for
        // the selected value.
        setDontSummarize(::SendMessageW(GetDlgItem(DontSummarizeCheck), BM_GETCHECK, 0, 0) == BST_CHECKED);
        return TRUE;
    default:
        onChartCommand(id, code);
        return VAnalysisExpertDataOptionsBase::OnCmdMsg(id, code);
    }
}

bool VChartExpertDataDetailOptions::editOrder()
{
    // Orders apply to groups, so any other mode gives null and ends here, as does an empty
    // selection.
    RDGroupOptions* group = m_mode == OnChangeMode ? getOnChangeGroup(m_selectedOnChange) : nullptr;
    if (!group || !m_reportDefinition || !RunChartGroupSheet(*m_reportDefinition, *group))
        return false;
    const int32_t selected = m_selectedOnChange;
    // The sheet may have changed the sort direction, whose letter is part of the line. Refilling
    // clears the list box's selection, so it is restored afterwards.
    showLists();
    m_selectedOnChange = selected;
    if (m_hWnd)
        ::SendMessageW(GetDlgItem(OnChangeList), LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    updateButtons();
    return true;
}

bool VChartExpertDataDetailOptions::editTopN()
{
    RDGroupOptions* group = m_mode == OnChangeMode ? getOnChangeGroup(m_selectedOnChange) : nullptr;
    if (!group)
        return false;
    std::vector<std::unique_ptr<RDSortField>>& sorts = m_levelSorts[m_selectedOnChange ? 1 : 0];
    // The dialog works on this copy of the options. The group and its sorts are replaced after
    // IDOK, so cancelling leaves both unchanged.
    auto info = std::make_unique<GroupWizardInfo>(*group);
    // The sort keys first, in their order, then the other values.
    std::vector<RDFieldDefinition*> values;
    for (const std::unique_ptr<RDSortField>& sort : sorts)
        values.push_back(dynamic_cast<RDFieldDefinition*>(sort->getField()));
    for (int32_t k = 0; k < getValueCount(); ++k)
        if (std::find(values.begin(), values.end(), getValueSummary(k)) == values.end())
            values.push_back(getValueSummary(k));
    for (size_t v = 0; v < values.size(); ++v) {
        const RDSummaryFieldDefinition* summary = detailOptionsSummary(values[v]);
        if (!summary)
            continue;
        SummaryWizardInfo entry;
        entry.summary = values[v];
        entry.operation = summary->getOperation();
        entry.secondField = summary->getSecondField();
        entry.parameter = summary->getOperationParameter();
        entry.flagWord = summary->getPercentageFlag();
        // Because the sort keys were put first, a position below sorts.size() marks a key. With
        // values A, B, C sorted by C the order is C, A, B: C gets its direction, and A and B get
        // NotSortKey.
        entry.sortState = v < sorts.size() ? sorts[v]->getDirection() : SummaryWizardInfo::NotSortKey;
        info->summaries.push_back(entry);
    }
    if (info->summaries.empty())
        return false;
    GroupWizardInfoList groups;
    groups.push_back(std::move(info));
    VTopNOptionsDlg dialog(this, 0, groups);
    if (dialog.DoModal() != IDOK)
        return false;
    *group = groups.front()->getOptions();
    // The sort list is rebuilt in the order the entries have after the dialog, which makes that
    // order the priority of the keys. Entries marked NotSortKey are left out.
    sorts.clear();
    for (const SummaryWizardInfo& entry : groups.front()->summaries)
        if (entry.sortState != SummaryWizardInfo::NotSortKey)
            sorts.push_back(std::make_unique<RDSortField>(entry.summary, entry.sortState));
    updateButtons();
    return true;
}

BOOL VChartExpertDataDetailOptions::OnInitDialog()
{
    const BOOL focus = VAnalysisExpertDataDetailOptions::OnInitDialog();
    HWND combo = GetDlgItem(ModeCombo);
    // The entries are added in this order because the combo position serves directly as the mode,
    // both when m_mode is selected below and when onChartCommand() reads the choice back.
    for (const UINT text : {OnChangeModeString, ForEachRecordModeString, ForAllRecordsModeString})
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ChartExpertString(text).GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_mode), 0);
    return focus;
}

// Checks the notification code along with the id, since OnCmdMsg() forwards every command it did
// not handle itself.
void VChartExpertDataDetailOptions::onChartCommand(UINT id, int code)
{
    if (id == ModeCombo && code == CBN_SELCHANGE)
        setMode(static_cast<int32_t>(::SendMessageW(GetDlgItem(ModeCombo), CB_GETCURSEL, 0, 0)));
    else if (id == OrderButton && code == BN_CLICKED)
        (void)editOrder();
    else if (id == TopNButton && code == BN_CLICKED)
        (void)editTopN();
}
