// The change tests over the report state's lists: summaries, condition
// formulas, custom functions, volatile formulas, sort fields, and the
// changes that matter only for saved data of another platform.
#include "data/info/DSAnalysisObjectInfoItem.h"
#include "data/items/DSFieldDependencies.h"
#include "data/state/DSCheckCaller.h"
#include "data/state/DSCheckServices.h"
#include "data/state/DSReportState.h"
#include "data/state/DSReportStateSupport.h"
#include "data/state/FormulaDependencyFlags.h"
#include "data/state/ReportStateStatus.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDAreaPair.h"

#include <cstring>
#include <new>
#include <unordered_set>

namespace {

// Compares the items the state keeps with the report's present fields and records the outcome in
// two sets of bits: change flags, which say what has to be redone, and marks, which say what
// depends on string comparison or on volatile formulas. A mark alone redoes nothing. It counts
// when the comparison mode has changed, or in applyPlatformChange, which turns marks into flags.
// That method therefore has to run after the tests that set the marks.
const RDFormulaFieldDefinitionBase* formulaBaseOf(const RDFieldDefinitionInterface* field)
{
    return field ? dynamic_cast<const RDFormulaFieldDefinitionBase*>(field->asFieldDefinition()) : nullptr;
}

bool isSummaryInUse(const RDFieldDefinitionInterface* field)
{
    return field && field->getUseCount() > 0;
}

} // namespace

// ---- summaries ----

uint32_t DSReportState::buildSummaryItems()
{
    // Appends to the list without emptying it, so the caller has to clear it first, as
    // compareSummaries does. On failure the items added so far stay.
    const RDFieldManagerInterface* manager = fieldManager();
    for (int32_t i = 0; manager && i < manager->getNFields(RDFieldDefinitionInterface::SummaryKind); ++i) {
        RDFieldDefinitionInterface* summary = manager->getField(RDFieldDefinitionInterface::SummaryKind, i);
        if (!isSummaryInUse(summary))
            continue;
        DSSummaryFieldOffsetItem* item = nullptr;
        try {
            item = new DSSummaryFieldOffsetItem(const_cast<RDFieldDefinition*>(summary->asFieldDefinition()));
        } catch (const std::bad_alloc&) {
            return ReportError(ReportStateStatus::SummaryItemsFailed, ReportError(Status::MemoryFull));
        }
        // A refused item does not belong to the list and has to be deleted here.
        if (!m_summaryFields.add(item)) {
            delete item;
            return ReportError(ReportStateStatus::SummaryItemsFailed, ReportError(Status::MemoryFull));
        }
    }
    return Status::Ok;
}

// Works in stages: drop the items of unused summaries, ask the services about the layout, compare
// each summary in use with its item, then either rebuild the whole list or look at string totals.
// A dropped item alone sets outDeleted but not the summary flag.
uint32_t DSReportState::compareSummaries(bool& outDeleted)
{
    outDeleted = false;
    // Runs from the end because a deletion shifts the items behind it. With items 0 to 3, deleting
    // 2 moves 3 into its place, and 3 has already been tested.
    for (int32_t i = m_summaryFields.getSize() - 1; i >= 0; --i) {
        const RDFieldDefinition* definition = m_summaryFields.item(i)->getFieldDefinition();
        if (definition && definition->getUseCount() > 0)
            continue;
        // Has to come before the deletion, or the lookup of placed items would keep a pointer to a
        // deleted item.
        forgetPlacedItem(m_summaryFields.item(i));
        m_summaryFields.deleteItemAt(i);
        outDeleted = true;
    }
    // The report's own layout of its summaries decides first.
    static DSCheckServices leastForms;
    DSCheckServices& services = m_services ? *m_services : leastForms;
    if (m_definition) {
        bool layoutChanged = false;
        if (const uint32_t status = services.prepareSummaryLayout(*m_definition, layoutChanged))
            return status;
        if (layoutChanged)
            m_changeFlags.summaryFieldsChanged = 1;
    }
    const RDFieldManagerInterface* manager = fieldManager();
    // Stops as soon as the flag is set, by the layout or by an earlier summary, because one change
    // already rebuilds everything.
    for (int32_t i = 0; !m_changeFlags.summaryFieldsChanged && manager
         && i < manager->getNFields(RDFieldDefinitionInterface::SummaryKind);
         ++i) {
        const RDFieldDefinitionInterface* summary = manager->getField(RDFieldDefinitionInterface::SummaryKind, i);
        if (!isSummaryInUse(summary))
            continue;
        const DSSummaryFieldOffsetItem* item = m_summaryFields.findItem(summary->asFieldDefinition());
        // A summary in use without an item is new, which counts as a change.
        if (!item || item->hasChanged(summary->asFieldDefinition(), m_changedFields))
            m_changeFlags.summaryFieldsChanged = 1;
    }
    if (m_changeFlags.summaryFieldsChanged) {
        // As with single deletions, the placed lookups go first, then the items they point to.
        for (int32_t i = 0; i < m_summaryFields.getSize(); ++i)
            forgetPlacedItem(m_summaryFields.item(i));
        m_summaryFields.deleteItems();
        return buildSummaryItems();
    }
    // Totals of strings are ordered by the comparison mode.
    for (int32_t i = 0; i < m_summaryFields.getSize(); ++i) {
        const RDFieldDefinition* field = m_summaryFields.item(i)->getSummarizedField();
        if (field && field->getValueType() == RDFieldDefinitionInterface::StringType)
            m_marks.stringSummaryMark = 1;
    }
    // Here only the flag is set: the items still describe the right fields, but the order of their
    // string values may differ under the new mode.
    if (m_marks.stringSummaryMark && m_comparisonModeChanged)
        m_changeFlags.summaryFieldsChanged = 1;
    return Status::Ok;
}

// ---- condition formulas ----

uint32_t DSReportState::checkConditionFormula(RDFieldDefinitionInterface* definition,
    std::unique_ptr<DSFormulaFieldOffsetItem>& heldItem, bool& outChanged)
{
    // Decides in order of cost: the held item against the definition, then the formulas a record
    // selection reaches, then changed fields, then the comparison mode. The first test that finds
    // a change makes the rest unnecessary. After a change, heldItem is replaced by one made from
    // the present formula, so the next call compares with that.
    outChanged = false;
    // A condition that was removed counts as a change once; with the item gone, the next call
    // finds nothing to report.
    if (!definition) {
        if (heldItem) {
            heldItem.reset();
            outChanged = true;
        }
        return Status::Ok;
    }
    const bool recordSelection = definition->getUseKind() == RDFieldDefinitionInterface::RecordSelection;
    const RDFormulaFieldDefinitionBase* formula = formulaBaseOf(definition);
    // The forced check works once: it is used up here, before any comparison.
    if (recordSelection && m_forceSelectionCheck) {
        m_forceSelectionCheck = 0;
        outChanged = true;
    } else if (!heldItem) {
        // With nothing held, an empty formula is no change. A report without a condition therefore
        // does not report one on each call.
        outChanged = !definition->getFormulaText().IsEmpty();
    } else if (recordSelection && m_recordSelectionLoaded && !heldItem->getCompiledSnapshot()
        && heldItem->getFieldDefinition() == definition->asFieldDefinition()) {
        // The item read back with saved data keeps no program: the data was
        // saved with the report's own selection, whose program (once it is
        // compiled) the item takes in place.
        const bool compiling = formula && formula->hasCode() && !formula->getCode()
            && !formula->getFormulaText().IsEmpty();
        // While the program is still to be compiled, the loaded mark stays set, so that a later
        // call can take the snapshot. Formulas without code or text have nothing to wait for.
        if (!compiling) {
            m_recordSelectionLoaded = false;
            if (const uint32_t status = heldItem->refreshSnapshot())
                return ReportError(ReportStateStatus::ConditionItemFailed, status);
        }
    } else if (recordSelection && !heldItem->getCompiledSnapshot() && formula && formula->getCode()) {
        // Nothing tells what the records were selected with: they are
        // filtered again, so that no record the selection now excludes is
        // shown.
        outChanged = true;
    } else {
        // A different definition object counts as a change even if its text is the same.
        outChanged = heldItem->getFieldDefinition() != definition->asFieldDefinition()
            || heldItem->isFormulaChanged();
    }

    if (!outChanged && recordSelection && formula) {
        // The formulas and custom functions it reaches, each once.
        std::unordered_set<const RDFieldDefinition*> seen;
        std::vector<const RDFormulaFieldDefinitionBase*> pending{formula};
        try {
            while (!pending.empty() && !outChanged) {
                const RDFormulaFieldDefinitionBase* current = pending.back();
                pending.pop_back();
                for (int32_t i = 0; i < current->getNReferencedFields() && !outChanged; ++i) {
                    const RDFieldDefinition* field = current->getReferencedField(i);
                    if (!field || !seen.insert(field).second)
                        continue;
                    const bool customFunction = field->getFieldKind() == RDFieldDefinitionInterface::CustomFunctionKind;
                    if (!field->isFormulaField() && !customFunction)
                        continue;
                    // Custom functions are kept in a list of their own, so they are not looked up
                    // among the placed items.
                    const DSFieldOffsetItem* item
                        = customFunction ? static_cast<const DSFieldOffsetItem*>(m_customFunctions.findItem(field))
                                         : findPlacedItem(field);
                    // A changed item settles the question. A field without an item counts as
                    // changed only if option word 2 is not zero; otherwise the walk goes on into
                    // what that field refers to.
                    if ((item && item->isChanged()) || (!item && getOptionWord(2) != 0))
                        outChanged = true;
                    else if (const RDFormulaFieldDefinitionBase* next = formulaBaseOf(field))
                        pending.push_back(next);
                }
            }
        } catch (const std::bad_alloc&) {
            // If the walk cannot be finished, a change is assumed: an unneeded new selection costs
            // time, while a missed one would leave wrong records.
            outChanged = true;
        }
    }
    if (!outChanged)
        outChanged = FieldDependsOnChangedField(definition, m_changedFields);
    // A volatile formula can give another result under a new comparison mode although its text and
    // fields are the same.
    if (!outChanged && m_comparisonModeChanged && IsVolatileFormula(definition))
        outChanged = true;
    if (!outChanged)
        return Status::Ok;

    // The new item comes from the report's formula and not from saved data, so the special case
    // for loaded items must no longer apply.
    if (recordSelection)
        m_recordSelectionLoaded = false;
    heldItem.reset(new (std::nothrow) DSFormulaFieldOffsetItem(const_cast<RDFieldDefinition*>(
        definition->asFieldDefinition()), 0, 0, getEvaluationTime(definition)));
    // An item without a usable snapshot is not kept. With heldItem empty, a formula that has text
    // counts as changed again on the next call.
    if (!heldItem || heldItem->checkSnapshot() != Status::Ok) {
        heldItem.reset();
        return ReportError(ReportStateStatus::ConditionItemFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

// ---- custom functions ----

bool DSReportState::isReferencedAtTime(const RDFieldDefinitionInterface* definition, int32_t time) const
{
    // Looks only at listed formulas in use, and leaves out the definition itself so that a
    // function does not count as its own user. The definition must not be null, which
    // checkCustomFunction makes sure of before calling.
    const RDFieldManagerInterface* manager = fieldManager();
    for (int32_t i = 0; manager && i < manager->getNFormulaFields(false); ++i) {
        const RDFieldDefinitionInterface* field = manager->getFormulaField(i, false);
        if (!field || field == definition || !ReportStateSupport::IsListedFormulaInUse(field)
            || getEvaluationTime(field) != time)
            continue;
        const RDFormulaFieldDefinitionBase* formula = formulaBaseOf(field);
        if (formula && formula->refersTo(definition->asFieldDefinition()))
            return true;
    }
    return false;
}

// Adds a changed function to changedList and flags the evaluation times at which formulas use it.
// Unused functions are passed over. The function's own item is not updated here.
uint32_t DSReportState::checkCustomFunction(RDFieldDefinitionInterface* definition, CSObArray& changedList)
{
    if (!definition || definition->getUseCount() == 0)
        return Status::Ok;
    const DSCustomFunctionFieldOffsetItem* item = m_customFunctions.findItem(definition->asFieldDefinition());
    const bool isVolatile = IsVolatileFormula(definition);
    // The missing item is tested first, since the later parts read from it. Syntax is compared as
    // well as text, because the same text can mean something else in another syntax.
    const bool changed = !item || item->getFunctionText() != definition->getFormulaText()
        || item->getFunctionSyntax() != definition->asFieldDefinition()->getSyntax()
        || (isVolatile && m_comparisonModeChanged);
    if (!changed)
        return Status::Ok;
    if (!changedList.add(definition))
        return ReportError(ReportStateStatus::CustomFunctionCheckFailed, ReportError(Status::MemoryFull));
    // Each time is tested separately. A function used by one formula before reading and another
    // while printing sets both of those flags and leaves the flag for reading alone.
    for (int32_t time = BeforeReading; time <= WhilePrinting; ++time) {
        if (!isReferencedAtTime(definition, time))
            continue;
        *formulaChangedFlagOfTime(time) = 1;
        if (isVolatile && time == BeforeReading)
            m_marks.volatileConstantMark = 1;
        if (isVolatile && time == WhileReading)
            m_marks.volatileRecurringMark = 1;
    }
    return Status::Ok;
}

// ---- volatile formulas ----

void DSReportState::markVolatileFormulas()
{
    // The marks are set for any volatile formula in use, and the change flags only if the
    // comparison mode has changed too. Formulas evaluated while printing are passed over, as
    // neither mark covers them.
    const RDFieldManagerInterface* manager = fieldManager();
    for (int32_t i = 0; manager && i < manager->getNFormulaFields(false); ++i) {
        const RDFieldDefinitionInterface* field = manager->getFormulaField(i, false);
        if (!ReportStateSupport::IsListedFormulaInUse(field) || !IsVolatileFormula(field))
            continue;
        const int32_t time = getEvaluationTime(field);
        if (time == WhileReading) {
            m_marks.volatileRecurringMark = 1;
            if (m_comparisonModeChanged)
                m_changeFlags.recurringFormulasChanged = 1;
        } else if (time == BeforeReading) {
            m_marks.volatileConstantMark = 1;
            if (m_comparisonModeChanged)
                m_changeFlags.constantFormulasChanged = 1;
        }
    }
}

// ---- sort fields ----

uint32_t DSReportState::compareSortFields()
{
    // Collects the sort keys the report has now and compares them with those in m_sortInfo. The
    // tests below are skipped if sorting is already flagged, since they could only set the same
    // flag.
    SRRecordSortInfo current;
    try {
        collectSortKeys(current);
    } catch (const std::bad_alloc&) {
        return ReportError(ReportStateStatus::SortFieldsFailed, ReportError(Status::MemoryFull));
    }
    if (m_changeFlags.sortingChanged)
        return Status::Ok;
    // The order of string keys depends on the comparison mode, so their presence is remembered for
    // the test below and for applyPlatformChange.
    for (const auto& key : current.fields) {
        if (key->valueType == static_cast<uint32_t>(RDFieldDefinitionInterface::StringType))
            m_marks.stringSortMark = 1;
    }
    if (!current.hasSameFields(m_sortInfo)) {
        m_changeFlags.sortingChanged = 1;
        return Status::Ok;
    }
    if (m_comparisonModeChanged && m_marks.stringSortMark) {
        m_changeFlags.sortingChanged = 1;
        return Status::Ok;
    }
    for (int32_t i = 0; m_definition && i < m_definition->getNGroups(); ++i) {
        const RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
        const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        if (field && field->isFormulaField()) {
            // Equal sort keys do not settle it for a group on a formula: the field can be the same
            // while something it depends on has changed, and the records then need sorting again.
            if (FieldDependsOnChangedField(field, m_changedFields))
                m_changeFlags.sortingChanged = 1;
            break;
        }
    }
    return Status::Ok;
}

// ---- another platform ----

uint32_t DSReportState::applyPlatformChange(DSCheckCaller* caller)
{
    // A caller, if there is one, decides alone; the platform recorded in the state is consulted
    // only without one.
    if (caller ? !caller->asksForPlatformChange() : m_platformInfo.isCurrentPlatform())
        return Status::Ok;
    const DSReportStateChangeFlags none;
    const DSReportStateMarks& marks = m_marks;
    const bool anyMark = marks.stringSortMark || marks.stringGroupMark || marks.volatileRecurringMark
        || marks.volatileConstantMark || marks.stringSummaryMark || marks.stringGroupSortMark;
    // Compares all the flags at once with a freshly made set, so a flag added to the struct later
    // is covered without a change here.
    const bool anyChange = std::memcmp(&m_changeFlags, &none, sizeof none) != 0;
    if (!anyChange && !anyMark)
        return Status::Ok;
    DSReportStateChangeFlags& flags = m_changeFlags;
    if (marks.stringSortMark)
        flags.sortingChanged = 1;
    // Groups are formed from sorted records, so regrouping requires sorting too.
    if (marks.stringGroupMark)
        flags.groupingChanged = flags.sortingChanged = 1;
    // Either volatile mark flags both kinds of formula, and the caller is asked to recompute its
    // values once, not once per mark.
    if (marks.volatileRecurringMark || marks.volatileConstantMark) {
        flags.recurringFormulasChanged = flags.constantFormulasChanged = 1;
        if (caller)
            caller->recomputeValues();
    }
    if (marks.stringSummaryMark)
        flags.summaryFieldsChanged = 1;
    if (marks.stringGroupSortMark)
        flags.groupSortingChanged = 1;
    // Reached also when no mark is set but some change flag is. Only objects that group on strings
    // are reset. A failure ends the loop, with the flags above already set.
    for (int32_t i = 0; i < m_analysisObjectInfo.getSize(); ++i) {
        const auto* info = static_cast<const DSAnalysisObjectInfoItem*>(m_analysisObjectInfo.item(i));
        if (info->hasStringGroup() && info->getAnalysisObject()) {
            if (const uint32_t status = info->getAnalysisObject()->resetGrouping())
                return status;
        }
    }
    return Status::Ok;
}

// ---- selection texts ----

void DSReportState::usesSelectionFormulaVariables(bool& outRecordSelection, bool& outGroupSelection) const
{
    // Asks each constant formula whether it refers to the text of the record or the group
    // selection, and combines the answers. If one formula refers to the first and another to the
    // second, both outputs are true and the loop ends early.
    outRecordSelection = false;
    outGroupSelection = false;
    for (int32_t i = 0; i < m_constantFormulas.getSize() && !(outRecordSelection && outGroupSelection); ++i) {
        const RDFormulaFieldDefinitionBase* formula = formulaBaseOf(m_constantFormulas.item(i)->getFieldDefinition());
        if (!formula)
            continue;
        bool record = false;
        bool group = false;
        formula->refersToSelectionFormulaText(record, group);
        outRecordSelection = outRecordSelection || record;
        outGroupSelection = outGroupSelection || group;
    }
}
