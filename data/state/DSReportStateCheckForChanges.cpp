// The check for changes between the report and what its saved data was
// made for: the steps in their order, each raising the change flags of what
// it finds, the rebuilt database layout, and the two facts the reading
// passes need (two passes, and how far ahead the report is formatted).
#include "data/info/DSAnalysisObjectCatalog.h"
#include "data/info/DSAnalysisObjectInfoItem.h"
#include "data/definition/DSReportDefinitionInterface.h"
#include "data/state/DSCheckCaller.h"
#include "data/state/DSCheckServices.h"
#include "data/state/DSOldStateReader.h"
#include "data/state/DSReportState.h"
#include "data/state/DSReportStateSupport.h"
#include "data/state/DSStateChange.h"
#include "data/state/FormulaDependencyFlags.h"
#include "data/state/ReportStateStatus.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/formulas/FormulaVariableUse.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>
#include <unordered_set>

// The position is the link: text i belongs to entry i of flagsInReasonOrder, so entry 14,
// "Linking", goes with linkingChanged. A new reason needs its text and its flag at the same
// position, and ReasonCount raised.
const std::array<const char16_t*, DSReportState::ReasonCount> DSReportState::ReasonTexts{
    u"Database fields changed",
    u"Constant DB fields changed",
    u"Summary fields changed",
    u"Running total fields changed",
    u"Record Selection",
    u"Group Selection",
    u"Grouping",
    u"Grouping requires refilter",
    u"Grouping requires refresh",
    u"CrossTabGrouping",
    u"Constant Formula fields changed",
    u"Recurring Formula fields changed",
    u"Print Time Formula fields changed",
    u"Print Time Formula order",
    u"Linking",
    u"Sorting",
    u"GroupSorting",
    u"TopN",
    u"Dict View Row Restriction Formula",
    u"View Time Record Selection",
    u"Group Name Formula",
    u"First Pass Analysis Object",
};

namespace {

// The largest 16-bit value stands for no limit at all. decideLookAhead starts from it and lowers
// it, and the trace writes a level only when it lies below.
constexpr uint16_t NoLookAheadLimit = 0xFFFF;
// The room a memo or blob takes in a database record, whatever the length of its value.
constexpr uint32_t MemoBlobWidth = 4;
// The most bytes one value takes in the recurring record; a length of 600 is laid out as 512.
constexpr uint32_t MaxRecordStringWidth = 512;
// Variables of this scope are left out when formulas are tested for shared variables.
constexpr uint32_t LocalVariableScope = 2;
// The bytes after the values of a database record.
constexpr uint32_t TrailingRecordBytes = 4;

// The flags in the order of their reasons.
std::array<uint16_t, DSReportState::ReasonCount> flagsInReasonOrder(const DSReportStateChangeFlags& f)
{
    // Has to follow the order of ReasonTexts. A flag left out at the end would not stop the build:
    // the array fills the missing entry with zero and that reason would not be reported.
    return {f.databaseFieldsChanged, f.constantDatabaseFieldsChanged, f.summaryFieldsChanged,
        f.runningTotalFieldsChanged, f.recordSelectionChanged, f.groupSelectionChanged, f.groupingChanged,
        f.groupingRequiresRefilter, f.groupingRequiresRefresh, f.crossTabGroupingChanged, f.constantFormulasChanged,
        f.recurringFormulasChanged, f.printTimeFormulasChanged, f.printTimeFormulaOrderChanged, f.linkingChanged,
        f.sortingChanged, f.groupSortingChanged, f.topNChanged, f.rowRestrictionChanged,
        f.viewTimeRecordSelectionChanged, f.groupNameFormulaChanged, f.firstPassAnalysisObjectChanged};
}

// Gives null for a null field and for a field that is no formula, so callers can test the result
// alone.
const RDFormulaFieldDefinitionBase* formulaBase(const RDFieldDefinitionInterface* field)
{
    return field ? dynamic_cast<const RDFormulaFieldDefinitionBase*>(field->asFieldDefinition()) : nullptr;
}

// Asks the field itself for its evaluation time, while the formula steps ask the state's
// getEvaluationTime.
bool isConstantField(const RDFieldDefinitionInterface* field)
{
    return field && field->getEvaluationTime() == DSReportState::BeforeReading;
}

// Such fields are laid out in the recurring record even when they are constant, which is why the
// layout code tests for them beside isConstantField.
bool isMemoOrBlob(const RDFieldDefinitionInterface* field)
{
    return field && (field->isMemoField() || field->isBlobField());
}

// A failed step: the step's status under the check's code, unless it
// carries its own.
uint32_t stepFailure(uint32_t status)
{
    // The codes listed come from steps that have already reported the failure under a code of
    // their own, so they go on unchanged. Any other status, such as a plain memory failure from
    // compareTableNames, is wrapped in CheckFailed.
    switch (status) {
    case ReportStateStatus::FormulaListsFailed:
    case ReportStateStatus::GroupSelectionFailed:
    case 29714:
    case ReportStateStatus::DatabaseItemsFailed:
    case ReportStateStatus::SpecialVariableMissing:
    case ReportStateStatus::RunningTotalItemsFailed:
    case ReportStateStatus::CustomFunctionCheckFailed:
    case ReportStateStatus::GroupWithoutConditionField:
        return status;
    default:
        return ReportError(ReportStateStatus::CheckFailed, status);
    }
}

// The fields an area uses, each once.
class AreaFieldCollector : public RDFieldReferenceVisitor {
public:
    // The set answers whether a field was met before; the vector keeps the order of the first
    // visits, so that the walk over the fields does not depend on hashing.
    void visitField(RDFieldDefinitionInterface* field) override
    {
        if (field && seen.insert(field).second)
            fields.push_back(field);
    }
    std::unordered_set<const RDFieldDefinitionInterface*> seen;
    std::vector<RDFieldDefinitionInterface*> fields;
};

} // namespace

// ---- the selection tests ----

uint32_t DSReportState::recordSelectionTest(bool& outChanged)
{
    // The comparison runs with the option at zero, whatever check is under way. The option is put
    // back before the status is returned, so a failed test restores it too.
    const uint16_t option = m_checkOption;
    m_checkOption = 0;
    RDFieldDefinitionInterface* selection
        = m_definition ? m_definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection) : nullptr;
    const uint32_t status = checkConditionFormula(selection, m_recordSelectionItem, outChanged);
    m_checkOption = option;
    return status;
}

// Unlike recordSelectionTest this runs under the check's own option and sets its flag itself. The
// result of the record selection reaches checkForChanges as an argument instead.
uint32_t DSReportState::groupSelectionTest()
{
    RDFieldDefinitionInterface* selection
        = m_definition ? m_definition->getSelectionFormula(RDFieldDefinitionInterface::GroupSelection) : nullptr;
    bool changed = false;
    const uint32_t status = checkConditionFormula(selection, m_groupSelectionItem, changed);
    if (status != Status::Ok)
        return ReportError(ReportStateStatus::GroupSelectionFailed, status);
    m_changeFlags.groupSelectionChanged = changed ? 1 : 0;
    return Status::Ok;
}

// ---- the check ----

uint32_t DSReportState::checkForChanges(DSCheckCaller* caller, DSStateChange& stateChange, uint16_t checkOption,
    bool recordSelectionChanged)
{
    // Default services take the place of missing ones, so the steps below can call them without
    // testing for null.
    static DSCheckServices leastForms;
    DSCheckServices& services = m_services ? *m_services : leastForms;
    DiagnosticLogger trace;
    trace.start(u"Checking for changes", 0);
    // Cleared before the first possible return, so a failed check does not leave the reasons of an
    // earlier one.
    m_changeReasons.clear();

    // Every group needs its field.
    for (int32_t i = 0; m_definition && i < m_definition->getNGroups(); ++i) {
        const RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
        // Tested before the flags and marks are reset: a report with such a group is turned down
        // before any step has altered the stored items.
        if (pair && !pair->getGroupOptions().getConditionField())
            return ReportError(ReportStateStatus::GroupWithoutConditionField, 0, pair->getName());
    }

    // The steps mostly raise flags and do not lower them, so each check has to begin with all of
    // them at zero.
    m_changeFlags = DSReportStateChangeFlags();
    m_marks = DSReportStateMarks();
    m_checkOption = checkOption;
    (void)m_changedFields.setSize(0);
    // The caller has already compared the record selection and passes the outcome in.
    m_changeFlags.recordSelectionChanged = recordSelectionChanged ? 1 : 0;

    // Formulas see one print date from the first check on.
    if (RDReportDocument* document = m_definition ? m_definition->getDocument() : nullptr) {
        // -1 stands for a value not yet set. Date and time are tested separately, so one may be
        // kept while the other is filled in, and the fixed mark is passed back as it was.
        if (document->getPrintDate() == -1)
            document->setPrintDate(GetCurrentDateNumber(), document->isPrintDateFixed());
        if (document->getPrintTime() == -1)
            document->setPrintTime(GetCurrentTimeSeconds(), document->isPrintDateFixed());
    }

    // From here each step runs while the status is still Ok. The first failure passes over the
    // rest and ends at the common exit below.
    uint32_t status = buildPrintTimeFormulaSet();
    if (status == Status::Ok)
        status = checkDatabaseFields();

    // The string comparison mode the saved data was sorted and grouped by.
    const uint32_t mode = m_definition ? static_cast<uint32_t>(m_definition->getStringCompareMode()) : 0;
    // Has to come before the group sorting, the analysis objects and the running totals, which
    // treat string values as changed when the mark is up. The mark is lowered at the end of a
    // successful check, so a failure in between leaves it up for the next one.
    if (status == Status::Ok && mode != m_comparisonMode) {
        m_comparisonMode = mode;
        m_comparisonModeChanged = 1;
        services.stringComparisonChanged();
    }

    // Custom functions: the changed ones join the changed fields.
    if (status == Status::Ok) {
        const RDFieldManagerInterface* manager = fieldManager();
        // Without a manager the count is zero, so the loops below do not touch the null pointer.
        const int32_t functions = manager ? manager->getNFields(RDFieldDefinitionInterface::CustomFunctionKind) : 0;
        // The list only grows in the loop, so a different size afterwards means that at least one
        // function has changed.
        const int32_t changedBefore = m_changedFields.getSize();
        for (int32_t i = 0; status == Status::Ok && i < functions; ++i)
            status = checkCustomFunction(manager->getField(RDFieldDefinitionInterface::CustomFunctionKind, i),
                m_changedFields);
        if (status == Status::Ok && m_changedFields.getSize() != changedBefore) {
            // One changed function renews the items of all of them. Functions no longer in use get
            // no new item and so leave the state here.
            m_customFunctions.deleteItems();
            for (int32_t i = 0; status == Status::Ok && i < functions; ++i) {
                RDFieldDefinitionInterface* function = manager->getField(RDFieldDefinitionInterface::CustomFunctionKind, i);
                if (function && function->getUseCount() > 0)
                    status = addCustomFunctionItem(function);
            }
            if (status != Status::Ok)
                status = ReportError(ReportStateStatus::CustomFunctionCheckFailed, status);
        }
    }

    // Comes before the summaries, analysis objects and running totals because it adds the changed
    // formulas to m_changedFields, which the latter two compare against.
    if (status == Status::Ok)
        status = checkFormulas(caller);
    if (status == Status::Ok)
        status = checkGroupSorting();
    // Deleted summaries free their place in the record, so they call for a new layout below even
    // when no flag tells of them.
    bool summariesDeleted = false;
    if (status == Status::Ok)
        status = compareSummaries(summariesDeleted);
    if (status == Status::Ok)
        status = groupSelectionTest();
    if (status == Status::Ok)
        status = compareTableNames();
    if (status == Status::Ok)
        status = compareGroups();
    if (status == Status::Ok)
        status = compareCrossTabGroupings();
    if (status == Status::Ok)
        status = compareSortFields();
    // Needs the result of compareSortFields, which is the step just before.
    if (status == Status::Ok && m_changeFlags.sortingChanged)
        services.removeDetailFlaggedGrids();
    if (status == Status::Ok)
        status = checkAnalysisObjects();

    // Regrouping from the database: the order formulas of groups the report
    // no longer has go.
    if (status == Status::Ok && m_changeFlags.groupingRequiresRefresh) {
        // Runs backwards because deleting an item moves the later ones down. An item without a
        // field definition is one whose field is gone, and its placing is forgotten before the
        // item itself is deleted.
        for (int32_t i = m_recurringFormulas.getSize() - 1; i >= 0; --i) {
            const DSFormulaFieldOffsetItem* item = m_recurringFormulas.item(i);
            if (!item->getFieldDefinition()) {
                forgetPlacedItem(item);
                m_recurringFormulas.deleteItemAt(i);
            }
        }
    }

    // A reference and not a copy, so flags raised by later steps are seen through it as well.
    const DSReportStateChangeFlags& flags = m_changeFlags;
    // Regrouping counts here too: above the details the database record holds the totals of the
    // last group level, so its contents depend on the grouping. SQL expressions need no test of
    // their own, as they raise the same two field flags.
    if (status == Status::Ok
        && (flags.databaseFieldsChanged || flags.constantDatabaseFieldsChanged || flags.linkingChanged
            || flags.groupingRequiresRefresh))
        status = rebuildDatabaseItems();

    // Special variables: stored states hold 14 when nothing changed since
    // they were made; any other number, as the 16 of a state read back,
    // rebuilds them.
    bool specialVariablesRebuilt = false;
    if (status == Status::Ok
        && (m_specialVariables.getSize() == 0 || m_specialVariables.getSize() != 14
            || flags.constantDatabaseFieldsChanged)) {
        // Renewed items have no place in the record yet, so the mark set here forces the layout to
        // be filled again below.
        status = rebuildSpecialVariables();
        specialVariablesRebuilt = true;
        if (status != Status::Ok)
            status = ReportError(ReportStateStatus::SpecialVariableMissing, status);
    }
    // Whatever an earlier step left in this flag does not count.
    m_changeFlags.rowRestrictionChanged = 0;

    if (status == Status::Ok) {
        // The formula is compared by its text alone. A missing formula counts as empty text, so
        // adding one with text or removing it is seen as a change.
        const RDFieldDefinitionInterface* viewTime
            = m_definition ? m_definition->getSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection) : nullptr;
        const CString text = viewTime ? viewTime->getFormulaText() : CString();
        if (text != m_viewTimeSelectionText) {
            m_changeFlags.viewTimeRecordSelectionChanged = 1;
            m_viewTimeSelectionText = text;
        }
    }
    if (status == Status::Ok)
        status = applyPlatformChange(caller);
    if (status == Status::Ok)
        status = checkRunningTotals();

    // rebuildDatabaseItems has filled a layout already, but before the special variables were
    // renewed, so it may have to be filled once more. Without any layout, as before the first
    // fill, this runs whatever the flags say.
    if (status == Status::Ok
        && (flags.constantFormulasChanged || flags.recurringFormulasChanged || flags.printTimeFormulasChanged
            || flags.summaryFieldsChanged || flags.constantDatabaseFieldsChanged || flags.groupingChanged
            || summariesDeleted || specialVariablesRebuilt || !m_layout))
        status = fillRecordLayout();
    // Has to follow the layout, since the sort keys copy the offsets of the placed items.
    if (status == Status::Ok)
        status = buildSortInfo();
    if (status == Status::Ok)
        status = collectObjectPrintTimeFormulas();
    // On failure the caller's stateChange is not filled and the state is not marked up to date;
    // the flags raised so far stay until the next check resets them.
    if (status != Status::Ok) {
        trace.stop(u"failed");
        return stepFailure(status);
    }

    // Taken once all steps are through, so the caller gets the flags in their final form.
    getStateChange(stateChange);
    const std::array<uint16_t, ReasonCount> raised = flagsInReasonOrder(m_changeFlags);
    // Turns the raised flags into texts by their shared position, for the state and for the trace.
    for (size_t i = 0; i < ReasonCount; ++i) {
        if (!raised[i])
            continue;
        m_changeReasons.push_back(ReasonTexts[i]);
        trace.writeEntry(u"Reason", ReasonTexts[i]);
    }

    // Least lengths, so that a report without any database field still has a record of some size.
    // Larger values stay as they are.
    m_lengths.databaseRecord = std::max<uint32_t>(m_lengths.databaseRecord, 4);
    m_lengths.constantDatabase = std::max<uint32_t>(m_lengths.constantDatabase, 1);

    // The two decisions read the evaluation times, shared variables and selection items that the
    // steps above brought up to date. They return no status, so nothing can fail from here on.
    decideTwoPasses();
    trace.writeBoolEntry(u"Two passes needed", m_twoPassesNeeded);
    decideLookAhead();
    if (m_lookAheadLevel < NoLookAheadLimit)
        trace.writeWordEntry(u"Look ahead level", m_lookAheadLevel);
    if (m_lookAheadLevelWithPlaceholders < NoLookAheadLimit)
        trace.writeWordEntry(u"Look ahead level with placeholders", m_lookAheadLevelWithPlaceholders);

    (void)m_changedFields.setSize(0);
    // The changes have now been taken in by every step that asks for them, so the next check
    // starts without them.
    m_comparisonModeChanged = 0;
    m_upToDate = 1;
    return Status::Ok;
}

// ---- database fields ----

uint32_t DSReportState::checkDatabaseFields()
{
    // Without a field manager there is nothing to compare, and the stored items stay.
    const RDFieldManagerInterface* manager = fieldManager();
    if (!manager)
        return Status::Ok;
    DSReportStateChangeFlags& flags = m_changeFlags;
    // The field's present evaluation time picks the flag, not the one its item was made with: a
    // field that turned from recurring to constant raises the constant flag.
    const auto note = [&flags](const RDFieldDefinitionInterface* field) {
        if (isConstantField(field))
            flags.constantDatabaseFieldsChanged = 1;
        else
            flags.databaseFieldsChanged = 1;
    };
    // Stops once both flags are up, as further fields could add nothing. The comparison goes from
    // the report to the state, so a database field that is no longer used raises nothing here.
    for (int32_t i = 0; i < manager->getNFields(RDFieldDefinitionInterface::DatabaseKind)
         && !(flags.databaseFieldsChanged && flags.constantDatabaseFieldsChanged);
         ++i) {
        const RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinitionInterface::DatabaseKind, i);
        if (!field || field->getUseCount() == 0)
            continue;
        const DSDataFieldOffsetItem* item = m_databaseFields.findItem(field->asFieldDefinition());
        // A new field has no item; a known one that moved between the constant and the recurring
        // part needs a new place just the same.
        if (!item || item->isBeforeReading() != isConstantField(field))
            note(field);
    }
    for (int32_t i = 0; i < manager->getNFields(RDFieldDefinitionInterface::SQLExpressionKind)
         && !(flags.databaseFieldsChanged && flags.constantDatabaseFieldsChanged);
         ++i) {
        const RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinitionInterface::SQLExpressionKind, i);
        if (!field || field->getUseCount() == 0)
            continue;
        const DSSQLExpressionFieldOffsetItem* item = m_sqlExpressionFields.findItem(field->asFieldDefinition());
        // An expression keeps its field when it is edited, so its text has to be compared as well.
        if (!item || item->isBeforeReading() != isConstantField(field) || item->getSQLText() != field->getFormulaText())
            note(field);
    }
    // Expressions no longer in use leave the state.
    for (int32_t i = m_sqlExpressionFields.getSize() - 1; i >= 0; --i) {
        DSSQLExpressionFieldOffsetItem* item = m_sqlExpressionFields.item(i);
        const RDFieldDefinition* field = item->getFieldDefinition();
        if (field && field->getUseCount() > 0)
            continue;
        if (m_oldStateReader)
            m_oldStateReader->dropSQLExpressionItem(field);
        // Both lists and the placed items may refer to this item, so it is taken out of them
        // before the line that deletes it.
        m_constantDatabaseItems.remove(item, false);
        m_recurringDatabaseItems.remove(item, false);
        forgetPlacedItem(item);
        m_sqlExpressionFields.deleteItemAt(i);
    }
    return Status::Ok;
}

// Fills the item lists from the reader of older saved data and then adds the fields it did not
// hold. Needs m_oldStateReader, and lists and counts that rebuildDatabaseItems has just emptied.
uint32_t DSReportState::takeOverDatabaseItems()
{
    // Reports the inner status first and then the step's own code around it, which stepFailure
    // lets through.
    const auto failed = [](uint32_t inner) {
        return ReportError(ReportStateStatus::DatabaseItemsFailed, ReportError(inner));
    };
    // The older records keep their lengths; constant values sit two bytes
    // further on in this format.
    m_lengths.databaseRecord = m_oldStateReader->getDatabaseRecordLength() + TrailingRecordBytes;
    m_lengths.constantDatabase = m_oldStateReader->getConstantDatabaseLength();
    // The items now belong to this method until m_databaseFields accepts them.
    std::vector<DSDataFieldOffsetItem*> items = m_oldStateReader->takeDatabaseItems();
    for (size_t i = 0; i < items.size(); ++i) {
        DSDataFieldOffsetItem* item = items[i];
        if (!item)
            continue;
        if (!m_databaseFields.add(item)) {
            // The items before i belong to the list by now; those from i on have no other owner
            // and are deleted here.
            for (size_t j = i; j < items.size(); ++j)
                delete items[j];
            return failed(Status::MemoryFull);
        }
        const RDFieldDefinition* field = item->getFieldDefinition();
        const bool constant = isConstantField(field) && !isMemoOrBlob(field);
        // An older constant value at offset 10 is found at 12 in this format. Recurring values
        // keep their offsets.
        if (constant)
            item->setRecordOffset(item->getRecordOffset() + 2);
        // The second list shares the item with m_databaseFields, so a failure here must not delete
        // it.
        if (!(constant ? m_constantDatabaseItems : m_recurringDatabaseItems).add(item))
            return failed(Status::MemoryFull);
    }
    const RDFieldManagerInterface* manager = fieldManager();
    // Counts the fields the report uses now, not the items taken over, so that the two can be
    // compared below.
    for (int32_t i = 0; manager && i < manager->getNFields(RDFieldDefinitionInterface::DatabaseKind); ++i) {
        const RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinitionInterface::DatabaseKind, i);
        if (!field || field->getUseCount() == 0)
            continue;
        // A constant memo or blob fails the first test and is counted with the memos, in line with
        // the list it is put in.
        if (isConstantField(field) && !isMemoOrBlob(field))
            ++m_counts.constantDatabaseFields;
        else if (isMemoOrBlob(field))
            ++m_counts.memoBlobFields;
        else
            ++m_counts.recurringDatabaseFields;
    }
    // Fields the older records did not hold are read anew after them.
    if (m_counts.memoBlobFields + m_counts.recurringDatabaseFields > m_databaseFields.getSize()) {
        for (int32_t i = 0; manager && i < manager->getNFields(RDFieldDefinitionInterface::DatabaseKind); ++i) {
            RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinitionInterface::DatabaseKind, i);
            if (!field || field->getUseCount() == 0 || m_databaseFields.findItem(field->asFieldDefinition()))
                continue;
            // The new item starts where the record ends so far. With an older length of 100 the
            // record counts 104 bytes, so a missing field of 8 bytes goes to 104 and the length
            // becomes 112.
            auto* item = new (std::nothrow) DSDataFieldOffsetItem(
                const_cast<RDFieldDefinition*>(field->asFieldDefinition()), m_lengths.databaseRecord, 0);
            if (!item || !m_databaseFields.add(item)) {
                delete item;
                return failed(Status::MemoryFull);
            }
            if (!m_recurringDatabaseItems.add(item))
                return failed(Status::MemoryFull);
            // The number is the item's position in the recurring list, known once it has been
            // added.
            item->setFieldNumber(static_cast<uint16_t>(m_recurringDatabaseItems.getSize() - 1));
            m_lengths.databaseRecord += isMemoOrBlob(field) ? MemoBlobWidth
                                                            : std::min(field->getValueLength(), MaxRecordStringWidth);
        }
    }
    return Status::Ok;
}

// Throws away all database items and makes them anew, either from older saved data or from the
// fields in use. Both ways end with the decision on the server's work and a filled layout, so
// callers get offsets they can use.
uint32_t DSReportState::rebuildDatabaseItems()
{
    static DSCheckServices leastForms;
    DSCheckServices& services = m_services ? *m_services : leastForms;
    // The server lists are brought up to date only when the items are made from the report itself.
    if (!m_oldStateReader) {
        if (const uint32_t status = services.refreshServerLists(*this))
            return ReportError(ReportStateStatus::DatabaseItemsFailed, status);
    }
    (void)m_constantDatabaseItems.setSize(0);
    (void)m_recurringDatabaseItems.setSize(0);
    // The placings are forgotten while the items still exist; the deletion below would leave them
    // pointing at freed memory.
    for (int32_t i = 0; i < m_databaseFields.getSize(); ++i)
        forgetPlacedItem(m_databaseFields.item(i));
    for (int32_t i = 0; i < m_sqlExpressionFields.getSize(); ++i)
        forgetPlacedItem(m_sqlExpressionFields.item(i));
    m_databaseFields.deleteItems();
    m_sqlExpressionFields.deleteItems();
    // The counts are added up again one field at a time, so they have to start from zero with the
    // lists.
    m_counts.constantDatabaseFields = m_counts.memoBlobFields = m_counts.recurringDatabaseFields = 0;
    m_counts.sqlExpressionFields = 0;

    const auto failed = [](uint32_t inner) {
        return ReportError(ReportStateStatus::DatabaseItemsFailed, ReportError(inner));
    };
    const RDFieldManagerInterface* manager = fieldManager();
    if (m_oldStateReader) {
        if (const uint32_t status = takeOverDatabaseItems())
            return status;
    } else {
        for (int32_t i = 0; manager && i < manager->getNFields(RDFieldDefinitionInterface::DatabaseKind); ++i) {
            RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinitionInterface::DatabaseKind, i);
            if (!field || field->getUseCount() == 0)
                continue;
            // Offsets stay zero for now. The null bytes at the front depend on the number of
            // items, so nothing can be placed before both lists are complete.
            auto* item = new (std::nothrow)
                DSDataFieldOffsetItem(const_cast<RDFieldDefinition*>(field->asFieldDefinition()), 0, 0);
            if (!item || !m_databaseFields.add(item)) {
                // The item is deleted only while no list owns it; after this point
                // m_databaseFields does, and later failures leave it there.
                delete item;
                return failed(Status::MemoryFull);
            }
            // A constant memo or blob is marked and listed as recurring, so it is read with each
            // record.
            const bool constant = isConstantField(field) && !isMemoOrBlob(field);
            item->setBeforeReading(constant);
            if (!(constant ? m_constantDatabaseItems : m_recurringDatabaseItems).add(item))
                return failed(Status::MemoryFull);
            if (constant)
                ++m_counts.constantDatabaseFields;
            else if (isMemoOrBlob(field))
                ++m_counts.memoBlobFields;
            else
                ++m_counts.recurringDatabaseFields;
        }
        for (int32_t i = 0; manager && i < manager->getNFields(RDFieldDefinitionInterface::SQLExpressionKind); ++i) {
            RDFieldDefinitionInterface* field = manager->getField(RDFieldDefinitionInterface::SQLExpressionKind, i);
            if (!field || field->getUseCount() == 0)
                continue;
            // The item takes the present text along; checkDatabaseFields compares it later to find
            // an edited expression. All expressions go to the recurring list.
            auto* item = new (std::nothrow) DSSQLExpressionFieldOffsetItem(
                const_cast<RDFieldDefinition*>(field->asFieldDefinition()), 0, 0, field->getFormulaText());
            if (!item || !m_sqlExpressionFields.add(item)) {
                delete item;
                return failed(Status::MemoryFull);
            }
            if (!m_recurringDatabaseItems.add(item))
                return failed(Status::MemoryFull);
            ++m_counts.sqlExpressionFields;
        }
        // Above the details the totals of the last group level come with
        // the records, read from the database.
        if (!m_reachesDetails && m_lastGroupLevel >= 1) {
            // The totals stay the property of m_summaryFields and are merely listed here to get a
            // place in the record. With a last group level of 2, only summaries whose area pair
            // has level 2 are added.
            for (int32_t i = 0; i < m_summaryFields.getSize(); ++i) {
                const auto* summary
                    = dynamic_cast<const RDSummaryFieldDefinitionBase*>(m_summaryFields.item(i)->getFieldDefinition());
                const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
                if (pair && pair->getLevel() == m_lastGroupLevel && !m_recurringDatabaseItems.add(m_summaryFields.item(i)))
                    return failed(Status::MemoryFull);
            }
        }

        // The constant part: its null bytes, then each value two bytes further
        // on; the recurring part: its null bytes, each value (strings cut), and
        // four bytes at the end.
        const auto widthOf = [](const RDFieldDefinition* field, bool capStrings) -> uint32_t {
            // An item that has lost its field takes no room, so the values after it move up.
            if (!field)
                return 0;
            if (isMemoOrBlob(field))
                return MemoBlobWidth;
            const uint32_t width = field->getValueLength();
            return capStrings ? std::min(width, MaxRecordStringWidth) : width;
        };
        // One bit per item, rounded to n / 8 + 1 bytes. Two constants of 4 and 8 bytes need one
        // null byte: the first goes to 1 + 2 = 3, the running length becomes 5, the second goes to
        // 7, and the part is 13 bytes long.
        uint32_t running = static_cast<uint32_t>(m_constantDatabaseItems.getSize()) / 8 + 1;
        for (int32_t i = 0; i < m_constantDatabaseItems.getSize(); ++i) {
            DSFieldOffsetItem* item = m_constantDatabaseItems.item(i);
            // Constant items get a value index along with their number; the recurring loop below
            // sets the number alone.
            item->setValueIndex(static_cast<uint16_t>(i));
            item->setFieldNumber(static_cast<uint16_t>(i));
            item->setRecordOffset(running + 2);
            running += widthOf(item->getFieldDefinition(), false);
        }
        m_lengths.constantDatabase = running;
        // Here there is no shift by two. A value of 8 bytes and a string of 600 start at 1 and 9;
        // the string is cut to 512, so the values end at 521 and the record, with its trailing
        // bytes, has 525.
        running = static_cast<uint32_t>(m_recurringDatabaseItems.getSize()) / 8 + 1;
        for (int32_t i = 0; i < m_recurringDatabaseItems.getSize(); ++i) {
            DSFieldOffsetItem* item = m_recurringDatabaseItems.item(i);
            item->setFieldNumber(static_cast<uint16_t>(i));
            item->setRecordOffset(running);
            running += widthOf(item->getFieldDefinition(), true);
        }
        m_lengths.databaseRecord = running + TrailingRecordBytes;
    }

    // Gets the whole state, so it has to run when the items and lengths are in place, and before
    // the layout is filled from them.
    if (const uint32_t status = services.decideServerWork(*this))
        return ReportError(ReportStateStatus::DatabaseItemsFailed, status);
    // A layout failure is reported under two codes, the inner one telling that it happened while
    // the database part was being set up.
    if (const uint32_t status = fillRecordLayout())
        return ReportError(ReportStateStatus::DatabaseItemsFailed,
            ReportError(ReportStateStatus::DatabaseOpenFailed, status));
    return Status::Ok;
}

// ---- formulas ----

bool DSReportState::sharesVariableAtTime(const RDFieldDefinitionInterface* formula, int32_t time) const
{
    // Tells whether another formula in use, evaluated at the given time, uses a variable of the
    // same scope and name. A null field or one that is no formula shares nothing, so callers may
    // pass a missing selection formula.
    const RDFormulaFieldDefinitionBase* base = formulaBase(formula);
    const RDFieldManagerInterface* manager = fieldManager();
    if (!base || !manager)
        return false;
    for (int32_t v = 0; v < base->getNReferencedVariables(); ++v) {
        const FormulaVariableUse& use = base->getReferencedVariable(v);
        // A local variable lives within its own formula, so an equal name elsewhere means another
        // variable.
        if (use.getScope() == LocalVariableScope)
            continue;
        for (int32_t i = 0; i < manager->getNFormulaFields(false); ++i) {
            const RDFieldDefinitionInterface* other = manager->getFormulaField(i, false);
            const RDFormulaFieldDefinitionBase* otherBase = formulaBase(other);
            // The formula itself is passed over, or it would count as sharing every variable it
            // uses.
            if (!otherBase || other == formula || !ReportStateSupport::IsListedFormulaInUse(other)
                || getEvaluationTime(other) != time)
                continue;
            for (int32_t w = 0; w < otherBase->getNReferencedVariables(); ++w) {
                const FormulaVariableUse& otherUse = otherBase->getReferencedVariable(w);
                if (otherUse.getScope() == use.getScope() && otherUse.getName() == use.getName())
                    return true;
            }
        }
    }
    return false;
}

// Finds the formulas that changed, raises the flag of their evaluation time and of later times
// that depend on them, and then rebuilds the marked lists. It has to settle all flags before
// rebuildFormulaLists, which works from them.
uint32_t DSReportState::checkFormulas(DSCheckCaller* caller)
{
    static DSCheckServices leastForms;
    const DSCheckServices& services = m_services ? *m_services : leastForms;
    DSReportStateChangeFlags& flags = m_changeFlags;
    // A caller that wants everything recomputed marks all three lists; the comparison still runs,
    // because it fills m_changedFields.
    if (caller && caller->mustRecomputeFormulas())
        flags.constantFormulasChanged = flags.recurringFormulasChanged = flags.printTimeFormulasChanged = 1;
    // The loop relies on the three times being consecutive numbers and on each having a list,
    // since the pointer is used untested.
    for (int32_t time = BeforeReading; time <= WhilePrinting; ++time) {
        if (const uint32_t status = pruneFormulaList(time, *formulaListOfTime(time)))
            return ReportError(ReportStateStatus::FormulaListsFailed, status);
    }
    markVolatileFormulas();
    // The mark tells the saved records that the reading pass rewrites
    // record values: the record selection or a recurring formula does.
    const RDFieldDefinitionInterface* selection
        = m_definition ? m_definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection) : nullptr;
    // Set afresh from the record selection at every check; the loop below can raise it but does
    // not lower it.
    m_recurringRewriteMark = selection && selection->hasRewriteFlag() ? 1 : 0;

    const RDFieldManagerInterface* manager = fieldManager();
    // A missing manager is an error here, while checkDatabaseFields takes it as nothing to
    // compare.
    if (!manager)
        return ReportError(ReportStateStatus::FormulaListsFailed, ReportError(Status::NotSupported));
    const bool incompatible = services.holdsIncompatibleDataSource();
    bool sharedAcrossTimes = false;
    for (int32_t i = 0; i < manager->getNFormulaFields(false); ++i) {
        RDFieldDefinitionInterface* formula = manager->getFormulaField(i, false);
        if (!ReportStateSupport::IsListedFormulaInUse(formula))
            continue;
        const int32_t time = getEvaluationTime(formula);
        // A formula whose evaluation time has no list is not tracked by the state and is passed
        // over.
        DSFormulaFieldOffsets* list = formulaListOfTime(time);
        if (!list)
            continue;
        // A recurring formula left to the reading pass that rewrites its
        // record's values.
        if (time == WhileReading && formula->hasRewriteFlag())
            m_recurringRewriteMark = 1;
        // One shared variable anywhere is enough, so the costly search over all formulas stops for
        // good once it has found one. The answer is used after the loop.
        for (int32_t other = BeforeReading; other <= WhilePrinting && !sharedAcrossTimes; ++other)
            sharedAcrossTimes = other != time && sharesVariableAtTime(formula, other);
        DSFormulaFieldOffsetItem* item = list->findItem(formula->asFieldDefinition());
        // Saved data of an older format brings its own item.
        if (DSFormulaFieldOffsetItem* old
            = m_oldStateReader ? m_oldStateReader->takeFormulaItem(formula->asFieldDefinition()) : nullptr) {
            // The reader has given the item away, so it is deleted here if the list does not take
            // it.
            if (!list->add(old)) {
                delete old;
                return ReportError(ReportStateStatus::FormulaListsFailed, ReportError(Status::MemoryFull));
            }
            // The value of the older item keeps its room, so the next free offset moves past it: a
            // recurring string of 600 bytes moves it by 512, a constant one by the full 600.
            if (time == BeforeReading)
                m_constantOffset += formula->getValueLength();
            else if (time == WhileReading)
                m_recurringOffset += std::min(formula->getValueLength(), MaxRecordStringWidth);
            item = old;
        }
        const RDFormulaFieldDefinitionBase* base = formulaBase(formula);
        // A longer value matters only together with an incompatible data source; otherwise the
        // growth from 20 to 30, say, is no change in itself.
        const bool grew = base && base->getValueLength() > base->getPreviousValueLength();
        // False just for a formula that has text and should have code but has none. Fields that
        // are no formulas, have no code by nature or have an empty text count as compiled.
        const bool compiled = !base || !base->hasCode() || base->getCode() || base->getFormulaText().IsEmpty();
        // An item read without the program it was made from takes the
        // current one when the text is the same.
        bool snapshotTaken = false;
        // With the snapshot just taken from the current program there is no older one to compare,
        // so the item is not asked below whether its formula changed.
        if (item && base && base->hasCode() && base->getCode() && !item->getCompiledSnapshot()
            && base->getFormulaText() == item->getFormulaText()) {
            if (const uint32_t status = item->refreshSnapshot())
                return ReportError(ReportStateStatus::FormulaListsFailed, status);
            snapshotTaken = true;
        }
        // The missing item is tested first, which keeps the later terms from using a null pointer.
        const bool changed
            = !item || (grew && incompatible) || !compiled || (!snapshotTaken && item->isFormulaChanged());
        if (!changed)
            continue;
        // Analysis objects and running totals compare against this list later in the check.
        if (!m_changedFields.add(formula))
            return ReportError(ReportStateStatus::FormulaListsFailed, ReportError(Status::MemoryFull));
        *formulaChangedFlagOfTime(time) = 1;
        // A change spreads forward in time only: a formula evaluated earlier can alter what later
        // ones read, by reference or through a shared variable. Formulas evaluated while printing
        // have no later time to pass it on to.
        if (time == BeforeReading) {
            if (isReferencedAtTime(formula, WhileReading) || sharesVariableAtTime(formula, WhileReading))
                flags.recurringFormulasChanged = 1;
            if (isReferencedAtTime(formula, WhilePrinting) || sharesVariableAtTime(formula, WhilePrinting))
                flags.printTimeFormulasChanged = 1;
        } else if (time == WhileReading) {
            if (isReferencedAtTime(formula, WhilePrinting) || sharesVariableAtTime(formula, WhilePrinting))
                flags.printTimeFormulasChanged = 1;
        }
    }
    // When the print-time formulas are marked already, their section lists are rebuilt below
    // anyway and need no comparison.
    if (!flags.printTimeFormulasChanged) {
        if (const uint32_t status = compareSectionFormulas())
            return ReportError(ReportStateStatus::FormulaListsFailed, status);
    }
    // The count is still the one from before the rebuild. When there were no constant formulas
    // until now, or when any variable is shared across times, the recurring formulas are renewed
    // together with the constant ones.
    if (flags.constantFormulasChanged && (m_constantFormulaCount == 0 || sharedAcrossTimes))
        flags.recurringFormulasChanged = 1;
    // The lists marked changed are emptied, numbered and placed again; a
    // new number of original-order groups moves every recurring formula.
    if (const uint32_t status = rebuildFormulaLists())
        return status;
    // The word map is filled after the section formulas and only if building them went well.
    if (flags.printTimeFormulasChanged || flags.printTimeFormulaOrderChanged) {
        uint32_t status = buildSectionFormulas();
        if (status == Status::Ok)
            status = fillSectionWordMap();
        if (status != Status::Ok)
            return ReportError(ReportStateStatus::FormulaListsFailed, status);
    }
    return Status::Ok;
}

// ---- group sorting ----

uint32_t DSReportState::checkGroupSorting()
{
    // Compares the number of sort fields first and then each one with the state's copy. The loop
    // goes on after a difference is found, because it also has to set the mark for string fields.
    const int32_t count = m_definition ? m_definition->getNGroupSortFields() : 0;
    bool changed = count != m_groupSortFields.getSize();
    for (int32_t i = 0; i < count; ++i) {
        const RDSortField* field = m_definition->getGroupSortField(i);
        // The stored field at i is asked for only while nothing has changed, which means the
        // counts agree and i is within the list.
        if (!changed && (!field || !field->isEqual(m_groupSortFields.field(i))))
            changed = true;
        const RDFieldDefinitionInterface* sorted = field ? field->getField() : nullptr;
        if (sorted && sorted->getValueType() == RDFieldDefinitionInterface::StringType) {
            m_marks.stringGroupSortMark = 1;
            // Under another string comparison the same sort field can put the groups in a
            // different order.
            if (m_comparisonModeChanged)
                changed = true;
        }
    }
    if (!changed)
        return Status::Ok;
    m_changeFlags.groupSortingChanged = 1;
    return copyGroupSortFields();
}

// ---- first-pass analysis objects ----

uint32_t DSReportState::checkAnalysisObjects()
{
    // Without a catalog or a report the stored items are left as they are.
    const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog();
    if (!catalog || !m_definition)
        return Status::Ok;
    DSAnalysisObjectInfo collected;
    uint16_t& changedFlag = m_changeFlags.firstPassAnalysisObjectChanged;
    // Settles the ownership in one place: the item either goes to the collected list or is
    // deleted.
    const auto keep = [&collected](DSAnalysisObjectInfoItem* item) -> uint32_t {
        if (collected.add(item))
            return Status::Ok;
        delete item;
        return ReportError(Status::MemoryFull);
    };
    for (DSAnalysisObjectSource* object : catalog->getAnalysisObjects(m_definition)) {
        int32_t index = -1;
        auto* stored = static_cast<DSAnalysisObjectInfoItem*>(m_analysisObjectInfo.findItem(object, index));
        // A new object has nothing to compare with. It gets its item, and raises the flag only if
        // the first pass has to compute data it does not have yet.
        if (!stored) {
            DSAnalysisObjectInfoItem* made = nullptr;
            if (const uint32_t status = DSAnalysisObjectInfoItem::create(object, made))
                return status;
            if (object->isComputedInFirstPass() && !object->hasUsableData())
                changedFlag = 1;
            if (const uint32_t status = keep(made))
                return status;
            continue;
        }
        // The item is taken out before it is compared, so it now belongs to this method. Whatever
        // remains in the list after the loop was not matched by any object.
        m_analysisObjectInfo.removeAt(index);
        bool grouping = false;
        bool values = false;
        stored->hasChanged(m_changedFields, grouping, values);
        // A first-pass object is computed from the recurring formulas: one
        // of them changed changes its values.
        if (m_changeFlags.recurringFormulasChanged && object->isComputedInFirstPass()) {
            // The changed field must be evaluated while reading; the search ends at the first one
            // found.
            for (int32_t i = 0; i < m_changedFields.getSize() && !values; ++i) {
                const auto* field = static_cast<const RDFieldDefinitionInterface*>(m_changedFields.getAt(i));
                if (field && getEvaluationTime(field) == WhileReading) {
                    values = true;
                    changedFlag = 1;
                }
            }
        }
        // The same groups and values still have to be redone when an object groups by strings and
        // the comparison mode has changed.
        if (!grouping && !values && !(m_comparisonModeChanged && stored->hasStringGroup())) {
            if (const uint32_t status = keep(stored))
                return status;
            continue;
        }
        // New grouping takes precedence over new values. A change of the comparison mode alone
        // goes the way of new values.
        uint32_t status = grouping ? object->resetGrouping() : object->resetValues();
        if (status != Status::Ok) {
            // The item left the list above, so an early return has to delete it.
            delete stored;
            return status;
        }
        if ((object->isComputedInFirstPass() && !object->hasUsableData()) || object->isChanged())
            changedFlag = 1;
        delete stored;
        // The item is made after the reset, so that it describes the object as it is now and the
        // next check compares against that.
        DSAnalysisObjectInfoItem* made = nullptr;
        if ((status = DSAnalysisObjectInfoItem::create(object, made)) != Status::Ok)
            return status;
        if ((status = keep(made)) != Status::Ok)
            return status;
        // Told last, when the new item has been made and kept.
        object->infoReplaced();
    }
    // Looks through the items no object claimed, before they are deleted below.
    for (int32_t i = 0; i < m_analysisObjectInfo.getSize(); ++i) {
        const auto* left = static_cast<const DSAnalysisObjectInfoItem*>(m_analysisObjectInfo.item(i));
        const DSAnalysisObjectSource* object = left->getAnalysisObject();
        if (!left->getAreaPair() && object && object->getKind() == 4 && object->isChanged())
            changedFlag = 1;
    }
    // The old items go first; the collected ones then move over one by one into the emptied list.
    m_analysisObjectInfo.deleteItems();
    for (int32_t i = 0; i < collected.getSize(); ++i) {
        if (!m_analysisObjectInfo.add(collected.getAt(i))) {
            // Items before i already belong to the new list. Those from i on are deleted, and the
            // collected list is emptied so that it holds no pointer to either.
            for (int32_t j = i; j < collected.getSize(); ++j)
                delete collected.getAt(j);
            (void)collected.setSize(0);
            return ReportError(Status::MemoryFull);
        }
    }
    (void)collected.setSize(0);
    return Status::Ok;
}

// ---- running totals ----

uint32_t DSReportState::checkRunningTotals()
{
    // Compares the running totals in use with the stored items and renews all of them if one
    // differs. Runs after the formulas, as the items are compared against m_changedFields.
    const RDFieldManagerInterface* manager = fieldManager();
    const int32_t count = manager ? manager->getNFields(RDFieldDefinitionInterface::RunningTotalKind) : 0;
    std::vector<RDFieldDefinitionInterface*> inUse;
    for (int32_t i = 0; i < count; ++i) {
        RDFieldDefinitionInterface* total = manager->getField(RDFieldDefinitionInterface::RunningTotalKind, i);
        if (total && total->getUseCount() > 0)
            inUse.push_back(total);
    }
    // With equal counts, a stored item for each total in use shows that none was added or dropped.
    bool changed = static_cast<int32_t>(inUse.size()) != m_runningTotals.getSize();
    for (size_t i = 0; !changed && i < inUse.size(); ++i) {
        const DSRunningTotalFieldOffsetItem* item = m_runningTotals.findItem(inUse[i]->asFieldDefinition());
        changed = !item
            || item->hasChanged(dynamic_cast<const RDRunningTotalFieldDefinition*>(inUse[i]->asFieldDefinition()),
                   m_changedFields);
    }
    if (!changed) {
        // The totals are the same, but one over strings depends on the comparison mode, so the
        // mark is set here and tested just below.
        for (int32_t i = 0; i < m_runningTotals.getSize(); ++i) {
            const auto* summary
                = dynamic_cast<const RDSummaryFieldDefinitionBase*>(m_runningTotals.item(i)->getFieldDefinition());
            const RDFieldDefinition* field = summary ? summary->getSummarizedField() : nullptr;
            if (field && field->getValueType() == RDFieldDefinitionInterface::StringType)
                m_marks.stringRunningTotalMark = 1;
        }
        if (m_marks.stringRunningTotalMark && m_comparisonModeChanged)
            m_changeFlags.runningTotalFieldsChanged = 1;
        // The items can stay while the list made from them has to be built, either for the new
        // comparison or because there is none yet.
        if (m_changeFlags.runningTotalFieldsChanged || !m_summaryInfoList)
            return rebuildSummaryInfoList();
        return Status::Ok;
    }
    m_changeFlags.runningTotalFieldsChanged = 1;
    // The placings are forgotten before the items they refer to are deleted.
    for (int32_t i = 0; i < m_runningTotals.getSize(); ++i)
        forgetPlacedItem(m_runningTotals.item(i));
    m_runningTotals.deleteItems();
    for (RDFieldDefinitionInterface* total : inUse) {
        DSRunningTotalFieldOffsetItem* item = nullptr;
        try {
            // This allocation throws, so running out of memory arrives in the handler and not as
            // null; an item the list refuses is deleted below.
            item = new DSRunningTotalFieldOffsetItem(const_cast<RDFieldDefinition*>(total->asFieldDefinition()));
        } catch (const std::bad_alloc&) {
            return ReportError(ReportStateStatus::RunningTotalItemsFailed, ReportError(Status::MemoryFull));
        }
        if (!m_runningTotals.add(item)) {
            delete item;
            return ReportError(ReportStateStatus::RunningTotalItemsFailed, ReportError(Status::MemoryFull));
        }
    }
    return rebuildSummaryInfoList();
}

// ---- two passes and formatting ahead ----

void DSReportState::decideTwoPasses()
{
    static DSCheckServices leastForms;
    const DSCheckServices& services = m_services ? *m_services : leastForms;
    // Each test returns at the first reason found. The order does not change the answer, so the
    // plain settings come first and the search through all formulas last.
    const auto decide = [&]() -> bool {
        if (!m_definition)
            return false;
        if (m_definition->getNGroupSortFields() > 0)
            return true;
        // A top N or percentage cuts the groups only once all are read,
        // with or without a summary to sort them by.
        for (int32_t i = 0; i < m_definition->getNGroups(); ++i) {
            const RDGroupAreaPair* group = m_definition->getGroupAreaPair(i);
            if (group && (group->getGroupOptions().getTopN() > 0 || group->getGroupOptions().getTopNPercent() > 0.0))
                return true;
        }
        for (int32_t i = 0; i < m_definition->getAreaPairCount(); ++i) {
            const RDAreaPair* pair = m_definition->getAreaPair(i);
            if (pair && services.areaPairNeedsTwoPasses(*pair))
                return true;
        }
        // The record selection is tested against the print-time formulas; a missing selection
        // shares nothing.
        if (sharesVariableAtTime(m_definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection),
                WhilePrinting))
            return true;
        const RDFieldManagerInterface* manager = fieldManager();
        for (int32_t i = 0; manager && i < manager->getNFormulaFields(false); ++i) {
            const RDFieldDefinitionInterface* formula = manager->getFormulaField(i, false);
            if (!ReportStateSupport::IsListedFormulaInUse(formula))
                continue;
            // Of the report formulas only those evaluated before printing are tested, against
            // formulas evaluated while printing. A variable shared among print-time formulas alone
            // is no reason.
            if (formula->getUseKind() == RDFieldDefinitionInterface::ReportFormula
                && getEvaluationTime(formula) != WhilePrinting && sharesVariableAtTime(formula, WhilePrinting))
                return true;
            if (const RDFormulaFieldDefinitionBase* base = formulaBase(formula)) {
                for (const uint16_t id : base->getUserFunctionIds()) {
                    if (services.userFunctionNeedsTwoPasses(id))
                        return true;
                }
            }
        }
        return false;
    };
    m_twoPassesNeeded = decide() ? 1 : 0;
}

void DSReportState::decideLookAhead()
{
    static DSCheckServices leastForms;
    const DSCheckServices& services = m_services ? *m_services : leastForms;
    // Works out one level by starting without a limit and taking the smallest one met. Zero is the
    // least possible, so every loop stops there. The value starts at 65535 and can only fall, so
    // the cast back to 16 bits loses nothing.
    const auto levelWith = [&](bool placeholders) -> uint16_t {
        uint32_t level = NoLookAheadLimit;
        if (!m_definition)
            return static_cast<uint16_t>(level);
        const RDSectionList& sections = m_definition->getSections();
        for (int32_t s = 0; s < sections.getSize() && level > 0; ++s) {
            const RDSection* section = sections.section(s);
            // With placeholders an object formatted later only stops the
            // look-ahead when its section may be suppressed as blank.
            const RDSectionOptions& options = section->getDesignOptions();
            const RDFieldDefinitionInterface* suppress = options.getConditionFormula(RDSectionOptions::SuppressBlankFormula);
            // A condition formula counts as soon as it has text, whatever it would yield, since
            // its value is not known at this point.
            const bool mayVanish = options.suppressBlankSection != 0 || (suppress && !suppress->getFormulaText().IsEmpty());
            for (int32_t o = 0; o < section->getObjectCount() && level > 0; ++o) {
                const RDReportObject* object = section->getObject(o);
                // Without placeholders a single object that cannot be formatted ahead gives level
                // 0; with them it does so only in a section that may vanish.
                if (object && !services.objectFormatsAhead(*object) && (!placeholders || mayVanish))
                    level = 0;
            }
        }
        // A formula that looks at records ahead limits the level; false
        // once it allows none.
        const auto limitBy = [&](const RDFieldDefinitionInterface* field) {
            if (!field || !field->isFormulaField() || level == 0)
                return;
            // Kinds 0 and 2 set no limit. For the others a level of 3 lowers 65535 to 3, and a
            // negative level allows no look-ahead and gives 0.
            const uint32_t kind = services.formulaLookAheadKind(*field);
            if (kind == 0 || kind == 2)
                return;
            const int32_t formulaLevel = services.formulaLookAheadLevel(*field);
            level = formulaLevel < 0 ? 0 : std::min<uint32_t>(level, static_cast<uint32_t>(formulaLevel));
        };
        // With placeholders an area that holds them counts, besides its
        // string formulas, only the conditions that decide what is shown.
        CSObjectArray conditions;
        // When the conditions cannot be collected the list is emptied, so that a partly filled one
        // does not decide; string formulas then count alone.
        if (placeholders && m_definitionView && !m_definitionView->collectLookAheadConditions(conditions))
            (void)conditions.setSize(0);
        for (int32_t i = 0; i < m_definition->getAreaPairCount() && level > 0; ++i) {
            const RDAreaPair* pair = m_definition->getAreaPair(i);
            for (const bool header : {true, false}) {
                const RDArea* area = pair ? pair->getArea(header) : nullptr;
                // The level is tested again because the header may have brought it to zero before
                // the footer's turn.
                if (!area || level == 0 || !services.areaExaminesFormulas(*area))
                    continue;
                const bool holdsPlaceholders = placeholders && services.areaHoldsPlaceholders(*area);
                const int32_t areaLevel = services.areaLookAheadLevel(*area);
                // The collector lists a field once per area, so a formula used by several objects
                // is examined a single time there.
                AreaFieldCollector collector;
                area->visitFieldReferences(collector, true);
                for (const RDFieldDefinitionInterface* field : collector.fields) {
                    if (level == 0)
                        break;
                    if (!field || !field->isFormulaField())
                        continue;
                    // This skip also keeps the area's level from counting for such a formula.
                    // Without placeholders the area's level applies to every formula field found.
                    if (placeholders && services.formulaLookAheadKind(*field) == 0)
                        continue;
                    if (holdsPlaceholders && field->getValueType() != RDFieldDefinitionInterface::StringType
                        && conditions.find(field->asFieldDefinition()) < 0)
                        continue;
                    limitBy(field);
                    // A negative level of an area means no limit, unlike that of a formula, which
                    // limitBy turns into zero.
                    if (areaLevel >= 0)
                        level = std::min<uint32_t>(level, static_cast<uint32_t>(areaLevel));
                }
            }
        }
        if (m_groupSelectionItem && level > 0) {
            if (const RDFormulaFieldDefinitionBase* base = formulaBase(m_groupSelectionItem->getFieldDefinition())) {
                // The fields the group selection refers to are examined, not the selection formula
                // itself.
                for (int32_t i = 0; i < base->getNReferencedFields() && level > 0; ++i)
                    limitBy(base->getReferencedField(i));
            }
        }
        // The data set's formulas that are formatted ahead by records.
        CSObjectArray entries;
        // Without a definition view, or when collecting fails, these formulas set no limit.
        if (level > 0 && m_definitionView && m_definitionView->collectLookAheadFormulas(entries)) {
            for (int32_t i = 0; i < entries.getSize() && level > 0; ++i) {
                const auto* formula = static_cast<const RDFieldDefinition*>(entries.getAt(i));
                if (formula && services.formulaEntryLooksAhead(*formula))
                    level = std::min<uint32_t>(level, services.formulaEntryLookAheadLevel(*formula));
            }
        }
        return static_cast<uint16_t>(level);
    };
    // Both levels are worked out at every check, so the formatting can use either without asking
    // again.
    m_lookAheadLevel = levelWith(false);
    m_lookAheadLevelWithPlaceholders = levelWith(true);
}
