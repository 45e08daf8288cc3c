/*
 * Turns each choice made in a summary dialog into a consistent set of values, then into a command,
 * a changed summary or a changed cross-tab item. A new field or operation first settles which
 * operations are offered, and from that whether a percentage is possible and which totals it can
 * be of. The base class holds these steps, and the variants override the virtual parts that fetch
 * fields, pick fallbacks and name the totals. The shared pivot is `location`: the percentage list
 * offers the grand total and the levels above it, so it must be settled before that list is
 * filled. Loading a summary or item comes before the checks for change, which compare with the
 * loaded values.
 */
#include "designer/experts/VSummaryDialogModel.h"

#include "commands/groups/RDMultipleSummaryAndGroupsCommand.h"
#include "designer/experts/FieldKindTests.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/VCrossTabSummarizedFieldListItem.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "fields/summaries/RDSummaryOperation.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/MessageFormatter.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// The operation of each position of the full list.
constexpr std::array<int32_t, VSummaryDialogModel::OperationEntryCount> summaryOperationByPosition = {
    0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 13, 17, 15, 16, 18, 14, 7, 8, 12};
// The positions offered for fields neither numeric nor memo: Maximum,
// Minimum, Count, Distinct count, Mode and the three Nth operations.
const std::vector<int32_t> summaryOtherPositions = {4, 5, 6, 7, 11, 12, 13, 14};
// Count and Distinct count, all a chart offers for such fields.
const std::vector<int32_t> summaryChartOtherPositions = {6, 7};
// A position in the full list, not an operation code; the two happen to be equal here, while
// position 7 stands for code 9.
constexpr int32_t summaryCountPosition = 6;

bool summaryIsNumericType(int32_t type)
{
    // The -1 that fillOperations passes when there is no field fails this test and the memo test,
    // so no field gets the list of the other types.
    return type >= 0 && type <= 7;
}

bool summaryIsMemoType(int32_t type)
{
    return type == 12 || type == 13;
}

CString summaryString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString summaryFormatted(UINT id, std::initializer_list<MessageArgument> arguments)
{
    // The loaded buffer is released on return, after its text has been copied into the CString; no
    // buffer gives an empty text.
    const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    return text ? CString(text.get()) : CString();
}

} // namespace

// The cast leaves the manager null when the definition's manager is of another kind; collectFields
// checks for that before using it.
VSummaryDialogModel::VSummaryDialogModel(RDReportDefinition& definition)
    : m_definition(definition), m_fieldManager(dynamic_cast<RDFieldManager*>(definition.getFieldManager()))
{
}

VSummaryDialogModel::~VSummaryDialogModel() = default;

int32_t VSummaryDialogModel::operationAt(int32_t position)
{
    if (position < 0 || position >= OperationEntryCount)
        return -1;
    // Positions and codes part ways after 6: position 8 gives code 10, and position 18 gives code
    // 12.
    return summaryOperationByPosition[static_cast<size_t>(position)];
}

CString VSummaryDialogModel::operationCaption(int32_t position)
{
    if (position < 0 || position >= OperationEntryCount)
        return CString();
    // The caption strings must stay consecutive and in the order of the full list, as position 7
    // reads string 19050 + 7 = 19057.
    return summaryString(FirstOperationCaption + static_cast<UINT>(position));
}

bool VSummaryDialogModel::lacksFooter(const RDAreaPair* pair)
{
    return !pair || !pair->getFooterArea();
}

uint32_t VSummaryDialogModel::buildLists()
{
    // Cleared first so that a second call does not list the groups twice. Groups without a footer
    // are skipped, so an index into m_groups is not a group level; the level has to be asked of
    // the pair.
    m_groups.clear();
    for (int32_t i = 0; i < m_definition.getNGroups(); ++i) {
        RDGroupAreaPair* pair = m_definition.getGroupAreaPair(i);
        if (!lacksFooter(pair))
            m_groups.push_back(pair);
    }
    return fillFieldList();
}

uint32_t VSummaryDialogModel::collectFields(const FieldCollectOptions& options)
{
    // The old items go before the manager is checked, so a NotSupported return leaves an empty
    // list and not a stale one.
    m_fieldList.deleteAll();
    if (!m_fieldManager)
        return Status::NotSupported;
    return m_fieldSource.fill(m_definition, *m_fieldManager, options, true, m_fieldList);
}

uint32_t VSummaryDialogModel::collectGridFields()
{
    const uint32_t status = collectFields(FieldCollectOptions());
    // The test runs only after a fill that returned 0; on failure the list stays as the fill left
    // it and the status goes to the caller.
    if (!status)
        dropGridUnsafeFields();
    return status;
}

uint32_t VSummaryDialogModel::fillFieldList()
{
    FieldCollectOptions options;
    options.recurringOnly = 1;
    return collectFields(options);
}

void VSummaryDialogModel::dropGridUnsafeFields()
{
    // Running from the end keeps the indexes still to be visited right after a removal. Items that
    // are not field-like, or have no definition, stay in the list.
    for (int32_t i = m_fieldList.getSize() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<VFieldListItem*>(m_fieldList.getAt(i));
        RDFieldDefinition* itemField = item && item->isFieldLike() ? item->getFieldDefinition(false) : nullptr;
        if (itemField && !PassesGridFieldTest(*itemField)) {
            m_fieldList.removeAt(i);
            // The list deletes only the items it still holds, so one taken out must be deleted
            // here.
            delete item;
        }
    }
}

void VSummaryDialogModel::addOperationEntries(const std::vector<int32_t>& positions)
{
    for (int32_t position : positions)
        m_operations.push_back({operationCaption(position), operationAt(position)});
}

// The index is into the entries offered now, which is what the combo box shows. Code 17 is at 11
// in the full list but at 4 in the list for other types.
int32_t VSummaryDialogModel::operationPosition() const
{
    for (size_t i = 0; i < m_operations.size(); ++i) {
        if (m_operations[i].operation == operation)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// An operation that the new field still offers is kept; otherwise a fallback replaces it. Going
// from a number field with Sum to a text field finds code 0 missing from the eight entries and
// moves to Maximum. A memo field has a single entry, so Count is set without looking.
void VSummaryDialogModel::fillOperations()
{
    m_operations.clear();
    const int32_t type = field ? field->getValueType() : -1;
    if (summaryIsNumericType(type)) {
        std::vector<int32_t> all(OperationEntryCount);
        for (int32_t i = 0; i < OperationEntryCount; ++i)
            all[static_cast<size_t>(i)] = i;
        addOperationEntries(all);
        if (operationPosition() < 0)
            operation = SumOperation;
    } else if (summaryIsMemoType(type)) {
        addOperationEntries({summaryCountPosition});
        operation = CountOperation;
    } else {
        // The list must be filled before the selection, which searches m_operations. Both steps
        // are virtual so that the chart can offer a shorter list with its own fallback.
        fillOperationsOther();
        selectOperationOther();
    }
}

void VSummaryDialogModel::fillOperationsOther()
{
    addOperationEntries(summaryOtherPositions);
}

void VSummaryDialogModel::selectOperationOther()
{
    if (operationPosition() < 0)
        operation = MaximumOperation;
}

VSummaryDialogModel::ExtraControl VSummaryDialogModel::extraControl() const
{
    switch (operation) {
    case PercentileOperation:
    case NthLargestOperation:
    case NthSmallestOperation:
    case NthMostFrequentOperation:
        return NEditControl;
    // Codes 10 to 12 take a second field. Code 11 has no enumerator of its own, hence the + 1.
    case CorrelationOperation:
    case CorrelationOperation + 1:
    case WeightedAverageOperation:
        return SecondFieldControl;
    default:
        return NoExtraControl;
    }
}

// The order matters: fillOperations may replace the operation, and the percentage rules depend on
// both the field and the final operation. A null field is allowed and leaves no percentage
// entries.
void VSummaryDialogModel::chooseField(RDFieldDefinition* chosen)
{
    field = chosen;
    fillOperations();
    updatePercentage();
}

void VSummaryDialogModel::chooseOperation(int32_t position, RDFieldDefinition* shownSecondField)
{
    // The position counts in the entries offered now, so it is checked against m_operations and
    // not against the 19 of the full list.
    if (position < 0 || position >= static_cast<int32_t>(m_operations.size()))
        return;
    operation = m_operations[static_cast<size_t>(position)].operation;
    // The parameter of the former operation is dropped before the new one gets its start value: 50
    // for a percentile, 1 for the other N operations, and the field already shown for codes 10 to
    // 12.
    nValue = 0;
    secondField = nullptr;
    if (operation >= CorrelationOperation && operation <= WeightedAverageOperation)
        secondField = shownSecondField;
    else if (operation == PercentileOperation)
        nValue = 50;
    else if (extraControl() == NEditControl)
        nValue = 1;
    fillOperations();
    updatePercentage();
}

// Percentile takes 0 to 100, the three Nth operations 1 to 100. For other operations the two
// arguments are left untouched, so callers must look at the result before using them.
bool VSummaryDialogModel::nValueBounds(int32_t& low, int32_t& high) const
{
    if (extraControl() != NEditControl)
        return false;
    low = operation == PercentileOperation ? 0 : 1;
    high = 100;
    return true;
}

bool VSummaryDialogModel::isNValueValid() const
{
    int32_t low = 0;
    int32_t high = 0;
    // An operation without an N passes whatever nValue holds.
    return !nValueBounds(low, high) || (nValue >= low && nValue <= high);
}

CString VSummaryDialogModel::nValueMessage() const
{
    int32_t low = 0;
    int32_t high = 0;
    if (!nValueBounds(low, high))
        return CString();
    const CString lowText = CString::FromUtf8(std::to_string(low));
    const CString highText = CString::FromUtf8(std::to_string(high));
    CString text = summaryString(IntegerRangeText);
    text.Replace(u"%1", lowText.GetString());
    text.Replace(u"%2", highText.GetString());
    return text;
}

bool VSummaryDialogModel::reportHasHierarchicalGroup() const
{
    for (int32_t i = 0; i < m_definition.getNGroups(); ++i) {
        if (const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(i); pair && pair->isHierarchicalSortOn())
            return true;
    }
    return false;
}

bool VSummaryDialogModel::operationAllowsPercentage() const
{
    // A numeric field allows codes 0, 1, 4, 5, 6 and 9; other fields, or none, allow only the two
    // counts.
    if (field && field->isNumericField())
        return operation == SumOperation || operation == AverageOperation || operation == MaximumOperation
            || operation == MinimumOperation || operation == CountOperation || operation == DistinctCountOperation;
    return operation == CountOperation || operation == DistinctCountOperation;
}

bool VSummaryDialogModel::canShowAsPercentage() const
{
    // With a hierarchical group in the report a percentage can't be turned on, but one already on
    // stays allowed so that it can be shown and turned off. Once off, it can't be turned on again
    // while such a group exists.
    if (reportHasHierarchicalGroup() && !showAsPercentage)
        return false;
    return operationAllowsPercentage();
}

// percentageBase is left alone here. The code that writes or compares results puts -1 or 0 in its
// place while showAsPercentage is 0.
void VSummaryDialogModel::resetPercentage()
{
    m_percentageEntries.clear();
    m_percentageSelection = -1;
    m_percentageCheckEnabled = false;
    m_percentageEnabled = false;
    showAsPercentage = 0;
}

void VSummaryDialogModel::updatePercentage()
{
    // The call is virtual, so a variant's extra condition also clears a percentage that was on.
    // When allowed, the entries are filled even with the check box off; isPercentageBaseEnabled
    // then keeps the list disabled.
    if (!canShowAsPercentage()) {
        resetPercentage();
        return;
    }
    m_percentageCheckEnabled = true;
    m_percentageEnabled = true;
    fillPercentageList();
}

void VSummaryDialogModel::onShowAsPercentage(bool checked)
{
    // The flag must be stored first, because canShowAsPercentage, called by the update, reads it.
    showAsPercentage = checked ? 1 : 0;
    updatePercentage();
}

CString VSummaryDialogModel::baseText() const
{
    if (!field)
        return CString();
    if (field->isFormulaField() || field->isRunningTotalField() || field->isSQLExpressionField())
        return field->getFormulaName();
    return field->getName();
}

// Entry 0 is the total and entry i the group at level i, so a position in the list is also the
// value of percentageBase. With location 3 the entries are the total, group 1 and group 2, and a
// base of 5 selects 2, while -1 selects 0. Only the selection is clamped; percentageBase keeps its
// value.
void VSummaryDialogModel::fillPercentageList()
{
    m_percentageEntries.clear();
    m_percentageSelection = -1;
    if (!field || !canShowAsPercentage())
        return;
    const CString second = secondField ? secondField->getName() : CString();
    const CString summaryText = FormatSummaryName(operation, baseText(), second, nValue, false);
    addGroupPercentageEntries(summaryText);
    addTotalPercentageEntry(summaryText);
    if (location < 1)
        m_percentageSelection = 0;
    else
        m_percentageSelection = std::clamp(percentageBase, 0, location - 1);
    // There may be fewer entries than location suggests, as groups past the report's count are not
    // listed: location 5 with two groups gives three entries, so the selection stops at 2.
    m_percentageSelection = std::min(m_percentageSelection, static_cast<int32_t>(m_percentageEntries.size()) - 1);
}

void VSummaryDialogModel::addGroupPercentageEntries(const CString& summaryText)
{
    // Only levels above the summary's own are offered, since a percentage needs a higher total:
    // location 1 adds none.
    for (int32_t level = 1; level < location && level <= m_definition.getNGroups(); ++level)
        m_percentageEntries.push_back(summaryFormatted(GroupTitleText, {level}) + u": " + summaryText);
}

void VSummaryDialogModel::addTotalPercentageEntry(const CString& summaryText)
{
    // Inserted in front although it is added last, so that the group entries keep their level as
    // their index.
    m_percentageEntries.insert(m_percentageEntries.begin(), summaryString(GrandTotalText) + u" " + summaryText);
}

// Disabling also clears the choice, so a hidden setting can't reach the result; enabling leaves it
// as it is.
void VSummaryDialogModel::setAcrossHierarchyEnabled(bool enabled)
{
    m_acrossHierarchyEnabled = enabled;
    if (!enabled)
        acrossHierarchy = 0;
}

// Insert Summary.

VInsertSummaryDialogModel::VInsertSummaryDialogModel(RDReportDefinition& definition)
    : VSummaryDialogModel(definition)
{
}

VInsertSummaryDialogModel::~VInsertSummaryDialogModel()
{
    // addNewGroup takes the options over, and buildCommand passes on plain pointers only, so the
    // model frees them at its end.
    for (RDGroupOptions* options : m_newGroups)
        delete options;
}

uint32_t VInsertSummaryDialogModel::buildLists()
{
    const uint32_t status = VSummaryDialogModel::buildLists();
    m_locations.clear();
    m_reportListed = !lacksFooter(m_definition.getReportAreaPair());
    if (m_reportListed)
        m_locations.push_back({summaryString(ReportFooterText), 0});
    // The entries are built even when the field list reported a failure; that status is still
    // returned at the end.
    for (RDGroupAreaPair* pair : m_groups)
        m_locations.push_back({pair->getName(), pair->getLevel()});
    m_locationSelection = 0;
    location = 0;
    // `location` is a raw list position until mapLocation has run; buildCommand maps it if the
    // user never chose one.
    m_locationMapped = false;
    setAcrossHierarchyEnabled(false);
    return status;
}

// Turns a list position into a group level, where 0 is the report, by adding one for each area
// left out of the list. With the report listed and group 1 without a footer, position 1 becomes 2
// at level 1 and stops at the listed level 2. It must run once on a raw position: a second run on
// that 2 would give 3.
void VInsertSummaryDialogModel::mapLocation()
{
    if (!m_reportListed)
        ++location;
    for (int32_t level = 1; level <= m_definition.getNGroups(); ++level) {
        const bool listed = !lacksFooter(m_definition.getGroupAreaPair(level - 1));
        if (!listed && location >= level)
            ++location;
        else if (listed && location == level)
            break;
    }
    m_locationMapped = true;
}

void VInsertSummaryDialogModel::chooseLocation(int32_t position)
{
    if (position < 0 || position >= static_cast<int32_t>(m_locations.size()))
        return;
    m_locationSelection = position;
    // The raw position is put back before mapping, so earlier choices do not add up.
    location = position;
    mapLocation();
    // Levels count from 1 and pairs from 0. A group inserted in this dialog lies past the report's
    // count and has no pair, so summarizing across a hierarchy is turned off for it.
    const RDGroupAreaPair* pair =
        location >= 1 && location <= m_definition.getNGroups() ? m_definition.getGroupAreaPair(location - 1) : nullptr;
    setAcrossHierarchyEnabled(pair && pair->isHierarchicalSortOn());
    updatePercentage();
}

int32_t VInsertSummaryDialogModel::nextGroupLevel() const
{
    // With two groups in the report and one already inserted here, the next is level 4.
    return m_definition.getNGroups() + getNewGroupCount() + 1;
}

void VInsertSummaryDialogModel::addNewGroup(RDGroupOptions* options, int32_t repeatHeader, int32_t keepTogether)
{
    RDFieldDefinitionInterface* groupField = options ? options->getConditionField() : nullptr;
    if (!groupField) {
        // The options are owned from the call on, so a group without a condition field is deleted
        // and nothing is listed.
        delete options;
        return;
    }
    // The level must be taken before the group is appended, as nextGroupLevel counts m_newGroups.
    const int32_t level = nextGroupLevel();
    m_locations.push_back({summaryFormatted(NewGroupText, {level}) + u": " + groupField->getName(), level});
    m_newGroups.push_back(options);
    // The flags are matched to the groups by index, so both vectors must grow together.
    m_newGroupFlags.emplace_back(repeatHeader, keepTogether);
    // Choosing the last entry maps it to the same level: with two groups, the first lacking a
    // footer, the new entry is at position 2 and the mapping gives 3.
    chooseLocation(static_cast<int32_t>(m_locations.size()) - 1);
}

bool VInsertSummaryDialogModel::canShowAsPercentage() const
{
    // A summary in the report footer has no higher total to be a percentage of.
    return VSummaryDialogModel::canShowAsPercentage() && location != 0;
}

void VInsertSummaryDialogModel::addGroupPercentageEntries(const CString& summaryText)
{
    // Unlike the base class, this is not limited to the report's groups, because groups inserted
    // here count as higher levels too. With two report groups and location 4, level 3 is listed as
    // well.
    for (int32_t level = 1; level < location; ++level)
        m_percentageEntries.push_back(summaryFormatted(GroupNumberText, {level}) + u": " + summaryText);
}

// Returns null without a field, or when the command can't be allocated.
RDMultipleSummaryAndGroupsCommand* VInsertSummaryDialogModel::buildCommand()
{
    if (!field)
        return nullptr;
    if (!m_locationMapped) {
        location = m_locationSelection;
        mapLocation();
    }
    RDSummaryFieldOptions options;
    options.hierarchicalType = static_cast<uint16_t>(acrossHierarchy ? 1 : 0);
    // -1 stands for no percentage, as 0 already means the grand total.
    options.percentageGroup = static_cast<int16_t>(showAsPercentage ? percentageBase : -1);
    options.percentageFlag = static_cast<int16_t>(showAsPercentage ? 1 : 0);
    std::vector<const RDGroupOptions*> groups(m_newGroups.begin(), m_newGroups.end());
    CSDWordPairArray flags;
    for (const auto& [repeatHeader, keepTogether] : m_newGroupFlags)
        (void)flags.addPair(static_cast<DWORD>(repeatHeader), static_cast<DWORD>(keepTogether));
    return new (std::nothrow) RDMultipleSummaryAndGroupsCommand(m_definition.getDocument(), location, field,
        operation, secondField, nValue, options, groups, flags);
}

// Edit Summary.

void VEditSummaryDialogModel::initFromSummary(const RDSummaryFieldDefinition& summary)
{
    field = summary.getSummarizedField();
    operation = summary.getOperation();
    secondField = summary.getSecondField();
    nValue = summary.getOperationParameter();
    percentageBase = summary.getPercentageGroupNumber();
    acrossHierarchy = summary.getHierarchicalSummaryType() != 0 ? 1 : 0;
    showAsPercentage = summary.isPercentageSummary() ? 1 : 0;
    // A negative group number is taken as the report, level 0.
    location = std::max(summary.getGroupNumber(), 0);
    // The base is set to -1 before the snapshot, because isChanged also compares -1 while the
    // percentage is off.
    if (!showAsPercentage)
        percentageBase = -1;
    m_initial = {field, operation, nValue, secondField, showAsPercentage, percentageBase, acrossHierarchy};
}

bool VEditSummaryDialogModel::canShowAsPercentage() const
{
    // A report total can't be made a percentage, but one stored as such stays allowed until it is
    // turned off.
    if (!showAsPercentage && !location)
        return false;
    return VSummaryDialogModel::canShowAsPercentage();
}

// Reads location and the flags, so the summary must have been loaded before.
void VEditSummaryDialogModel::finishInitialisation()
{
    if (!showAsPercentage && !location)
        resetPercentage();
    const RDGroupAreaPair* pair =
        location >= 1 && location <= m_definition.getNGroups() ? m_definition.getGroupAreaPair(location - 1) : nullptr;
    const int32_t kept = acrossHierarchy;
    setAcrossHierarchyEnabled(pair && pair->isHierarchicalSortOn());
    if (m_acrossHierarchyEnabled)
        acrossHierarchy = kept;
}

bool VEditSummaryDialogModel::isChanged() const
{
    // A base picked while the percentage was on does not count once it is off again: both sides
    // are then -1.
    const int32_t base = showAsPercentage ? percentageBase : -1;
    return field != m_initial.field || operation != m_initial.operation || secondField != m_initial.secondField
        || nValue != m_initial.nValue || showAsPercentage != m_initial.showAsPercentage
        || base != m_initial.percentageBase || acrossHierarchy != m_initial.acrossHierarchy;
}

// Chart summaries.

VChartSummaryDialogModel::VChartSummaryDialogModel(RDReportDefinition& definition, bool hasGroupLevel,
    const CString& groupText)
    : VSummaryDialogModel(definition), m_hasGroupLevel(hasGroupLevel ? 1 : 0), m_groupText(groupText)
{
}

void VChartSummaryDialogModel::initFromSummary(const RDSummaryFieldDefinition& summary)
{
    field = summary.getSummarizedField();
    operation = summary.getOperation();
    secondField = summary.getSecondField();
    nValue = summary.getOperationParameter();
    percentageBase = summary.getPercentageGroupNumber();
    acrossHierarchy = summary.getHierarchicalSummaryType() != 0 ? 1 : 0;
    showAsPercentage = summary.isPercentageSummary() ? 1 : 0;
    if (!showAsPercentage)
        percentageBase = -1;
    // Location is no real group level here. It is 2 when the chart has a group text, so that bases
    // 0 and 1 are both selectable, and 1 when only the total can be chosen.
    location = m_groupText.IsEmpty() ? 1 : 2;
}

uint32_t VChartSummaryDialogModel::fillFieldList()
{
    return collectGridFields();
}

void VChartSummaryDialogModel::fillOperationsOther()
{
    addOperationEntries(summaryChartOtherPositions);
}

void VChartSummaryDialogModel::selectOperationOther()
{
    // Maximum, the usual fallback, is not in the chart's short list, so Count takes its place.
    if (operationPosition() < 0)
        operation = CountOperation;
}

void VChartSummaryDialogModel::updatePercentage()
{
    // Without a group level the percentage is cleared whatever the operation, including one loaded
    // from the summary.
    if (!m_hasGroupLevel) {
        resetPercentage();
        return;
    }
    VSummaryDialogModel::updatePercentage();
}

void VChartSummaryDialogModel::addGroupPercentageEntries(const CString& summaryText)
{
    // At most one entry is added, which becomes entry 1 behind the total.
    if (!m_groupText.IsEmpty())
        m_percentageEntries.push_back(m_groupText + u": " + summaryText);
}

// The value type is refreshed last, once the field, operation and parameters it may depend on are
// in place.
void VChartSummaryDialogModel::applyTo(RDSummaryFieldDefinition& summary) const
{
    summary.setSummarizedField(field);
    summary.setSummaryOperation(operation, false);
    summary.setSecondSummarizedField(secondField);
    summary.setOperationParameter(nValue);
    summary.setPercentageGroupNumber(showAsPercentage ? percentageBase : -1);
    summary.setPercentageFlag(static_cast<int16_t>(showAsPercentage ? 1 : 0));
    (void)summary.refreshValueType();
}

// Cross-tab summaries.

VCrossTabSummaryDialogModelBase::VCrossTabSummaryDialogModelBase(RDReportDefinition& definition,
    const CSObArray* rowGroupings, const CSObArray* columnGroupings)
    : VSummaryDialogModel(definition), m_rowGroupings(rowGroupings), m_columnGroupings(columnGroupings)
{
}

uint32_t VCrossTabSummaryDialogModelBase::fillFieldList()
{
    return collectGridFields();
}

int32_t VCrossTabSummaryDialogModelBase::groupingCount(const CSObArray* list) const
{
    // A missing list counts as empty, which leaves the total as the only base.
    return list ? list->getSize() : 0;
}

void VCrossTabSummaryDialogModelBase::startFrom(RDFieldDefinition* summarized, int32_t operationCode, int32_t n,
    RDFieldDefinition* second, int32_t base, int32_t mode)
{
    field = summarized;
    operation = operationCode;
    nValue = n;
    secondField = second;
    // Must be set before location, because chosenGroupings picks the list by it. Without a
    // percentage the direction starts as row.
    isRow = mode != ColumnPercentage ? 1 : 0;
    showAsPercentage = mode != NoPercentage ? 1 : 0;
    // One more than the number of groupings, so that each of them can be a base. Two groupings
    // give location 3, and a stored base of 5 is cut to 2.
    location = groupingCount(chosenGroupings()) + 1;
    percentageBase = showAsPercentage ? std::clamp(base, 0, location - 1) : -1;
}

void VCrossTabSummaryDialogModelBase::chooseRow(bool row)
{
    isRow = row ? 1 : 0;
    location = groupingCount(chosenGroupings()) + 1;
    // With two groupings the base becomes 2, the last entry; with none it becomes 0, the total.
    // The entries are then refilled, as they name the groupings of the other direction.
    percentageBase = location - 1;
    fillPercentageList();
}

int32_t VCrossTabSummaryDialogModelBase::percentageMode() const
{
    if (!showAsPercentage)
        return NoPercentage;
    return isRow ? RowPercentage : ColumnPercentage;
}

void VCrossTabSummaryDialogModelBase::addGroupPercentageEntries(const CString& summaryText)
{
    const CSObArray* list = chosenGroupings();
    for (int32_t i = 0; i < groupingCount(list); ++i) {
        const auto* item = dynamic_cast<const VDialogListItem*>(list->getAt(i));
        // An item of another type still gets an entry, with an empty name, so that the positions
        // after it keep matching percentageBase.
        m_percentageEntries.push_back((item ? item->getText() : CString()) + u": " + summaryText);
    }
}

void VCrossTabSummaryDialogModelBase::addTotalPercentageEntry(const CString& summaryText)
{
    m_percentageEntries.insert(m_percentageEntries.begin(), summaryString(TotalText) + u": " + summaryText);
}

VCrossTabSummaryDialogModel::VCrossTabSummaryDialogModel(RDReportDefinition& definition,
    VCrossTabSummarizedFieldListItem& item, const CSObArray* rowGroupings, const CSObArray* columnGroupings)
    : VCrossTabSummaryDialogModelBase(definition, rowGroupings, columnGroupings), m_item(item)
{
}

void VCrossTabSummaryDialogModel::startFromItem()
{
    startFrom(m_item.getFieldDefinition(true), m_item.getOperation(), m_item.getNValue(), m_item.getSecondField(),
        m_item.getPercentageBase(), m_item.getPercentageMode());
}

void VCrossTabSummaryDialogModel::applyToItem() const
{
    m_item.setField(field);
    m_item.setOperation(operation);
    m_item.setNValue(static_cast<uint16_t>(nValue));
    m_item.setSecondField(secondField);
    const int32_t mode = percentageMode();
    m_item.setPercentageMode(mode);
    // The base is raised to 0 before the cast, since -1 as a uint16_t would be stored as 65535.
    m_item.setPercentageBase(static_cast<uint16_t>(mode != NoPercentage ? std::max(percentageBase, 0) : 0));
}

void VEditCrossTabSummaryDialogModel::initFromSummary(const RDSummaryFieldDefinition& summary)
{
    // A grid stores 1 for a row's level and any other direction for a
    // column's; a percentage stored without one is of the row.
    const uint32_t direction = summary.getCrossTabPercentageDirection();
    int32_t mode = NoPercentage;
    if (summary.isPercentageSummary())
        mode = direction == 0 || direction == RDSummaryGrid::RowDirection ? RowPercentage : ColumnPercentage;
    startFrom(summary.getSummarizedField(), summary.getOperation(), summary.getOperationParameter(),
        summary.getSecondField(), summary.getPercentageGroupNumber(), mode);
    // startFrom does not touch this value, so it is loaded separately.
    acrossHierarchy = summary.getHierarchicalSummaryType() != 0 ? 1 : 0;
}

bool VEditCrossTabSummaryDialogModel::isChanged(const RDSummaryFieldDefinition& summary) const
{
    // The summary is loaded into a second model over the same groupings, so that its values go
    // through the same limits. With two groupings a stored base of 5 becomes 2 on both sides and
    // does not count as a change.
    VEditCrossTabSummaryDialogModel initial(m_definition, m_rowGroupings, m_columnGroupings);
    initial.initFromSummary(summary);
    const int32_t base = showAsPercentage ? percentageBase : -1;
    // percentageMode joins the flag and the direction, so switching between row and column counts
    // only while a percentage is shown.
    return field != initial.field || operation != initial.operation || secondField != initial.secondField
        || nValue != initial.nValue || percentageMode() != initial.percentageMode()
        || base != initial.percentageBase;
}
