/*
 * Builds flat lists of items for the designer's field lists, section by section, from the
 * definitions that the field manager holds. A sorted section is first collected in a temporary
 * list, and appendItems then moves its items to the caller's list; the temporary lists hold bare
 * pointers, so failure paths delete what was not handed on. Methods signal failure by a nonzero
 * status, and only fillFieldItemList empties the caller's list then; the others leave in it what
 * they had already appended. Headings go through insertHeaderItem, and the database section comes
 * from fillDatabaseFieldTree.
 */
#include "fields/lists/RDFieldItemLists.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/lists/FieldItemListStatus.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"

#include <new>

namespace {

// Empties a temporary list whose items were not handed on.
void deleteItems(CSObArray& list)
{
    list.deleteAll();
}

// Moves every item of `from` to the end of `to`, leaving `from` empty;
// the items that cannot be appended are deleted. 14594 then.
uint32_t appendItems(CSObArray& from, CSObArray& to)
{
    // Items change owner one at a time. If the add at index 2 of 5 fails, items 0 and 1 already
    // belong to `to`, items 2 to 4 are deleted here, and `from` is emptied so that the caller's
    // later deleteItems finds nothing to delete twice.
    for (int32_t i = 0; i < from.getSize(); ++i) {
        if (!to.add(from.getAt(i))) {
            for (int32_t rest = i; rest < from.getSize(); ++rest)
                delete from.getAt(rest);
            from.setSize(0);
            return Status::MemoryFull;
        }
    }
    from.setSize(0);
    return 0;
}

// A new item of `field` appended to `list`; 14594 when it cannot be made.
uint32_t appendFieldItem(CSObArray& list, const CString& text, RDFieldDefinition* field)
{
    auto* item = new (std::nothrow) VReportFieldListItem(text, field);
    if (!item || !list.add(item)) {
        delete item;
        return Status::MemoryFull;
    }
    return 0;
}

uint32_t insertFieldItemSorted(VSortedFieldItemListBase& list, const CString& text, RDFieldDefinition* field)
{
    auto* item = new (std::nothrow) VReportFieldListItem(text, field);
    if (!item || !list.insertSorted(item)) {
        delete item;
        return Status::MemoryFull;
    }
    return 0;
}

// The database field items in the order of their texts by code unit, with
// case; an item equal to others goes after them.
bool insertByCodeUnits(CSObArray& list, VFieldListItem* item)
{
    // Binary search for the first item greater than the new one; the list must already be in this
    // order. Inserting "B" into "A", "B", "B", "C": middle 2 is equal, so low becomes 3; middle 3
    // is greater, so high becomes 3, and the item goes in at 3, after both equals.
    int32_t low = 0;
    int32_t high = list.getSize();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (item->getText().Compare(static_cast<VFieldListItem*>(list.getAt(middle))->getText().GetString()) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return list.insertAt(item, low);
}

CString itemText(const RDFieldDefinition* field, bool plainNames)
{
    return plainNames ? field->getName() : field->getFormulaName();
}

} // namespace

uint32_t RDFieldItemLists::fillFieldItemList(CSObArray& list, const FieldCollectOptions& options)
{
    // The steps run in one lambda so that each early return comes to the single cleanup below.
    // Their order is the order of the sections in the list, as each step appends at the end.
    auto fill = [&]() -> uint32_t {
        if (const uint32_t status = fillReportFieldItemList(list, options))
            return status;
        if (options.includeGroupNames) {
            if (m_manager.getNGroupNameFields() > 0) {
                // Id 0 asks for the blank item alone, so group names are set apart without a
                // heading, and no blank appears when the report has none.
                if (const uint32_t status = insertHeaderItem(list, 0, true, EndOfList))
                    return status;
            }
            if (const uint32_t status = addGroupNameItems(list))
                return status;
        }
        if (!options.recurringOnly) {
            if (const uint32_t status = addAreaPairSummaryItems(list))
                return status;
        }
        if (options.includeParameters) {
            if (const uint32_t status = fillParameterItems(list, options.plainNames != 0))
                return status;
        }
        return fillDatabaseFieldItemList(list, true, options.recurringOnly != 0,
            options.includeMemoAndBlobFields != 0, false, 0);
    };
    const uint32_t status = fill();
    if (status == 0)
        return 0;
    // This also deletes items that were in the list before the call, so pass a list whose contents
    // may be lost.
    list.deleteAll();
    return ReportError(FieldItemListStatus::FieldListFailed, status);
}

uint32_t RDFieldItemLists::fillDatabaseFieldItemList(CSObArray& list, bool withHeading, bool,
    bool includeMemoAndBlobFields, bool alwaysExpand, uint32_t expandValue)
{
    // The tree goes in first, because only then is it known whether there is anything to head.
    // With 12 items before the call, the blank lands at 12, the heading at 13 and the tree's first
    // item moves to 14.
    const int32_t treeStart = list.getSize();
    if (const uint32_t status = fillDatabaseFieldTree(list, includeMemoAndBlobFields, alwaysExpand, expandValue))
        return status;
    if (!withHeading || list.getSize() == treeStart)
        return 0;
    return insertHeaderItem(list, DatabaseFieldsHeading, true, static_cast<uint16_t>(treeStart));
}

uint32_t RDFieldItemLists::fillReportFieldItemList(CSObArray& list, const FieldCollectOptions& options)
{
    if (const uint32_t status = insertHeaderItem(list, ReportFieldsHeading, false, EndOfList))
        return status;
    if (const uint32_t status = appendDatabaseFieldItems(list, options))
        return status;
    VSortedFieldItemList formulas;
    uint32_t status = collectFormulaFieldItems(formulas, options);
    if (status == 0)
        status = appendItems(formulas, list);
    if (status != 0) {
        // After a failed collection this frees the items gathered so far; after a failed
        // appendItems the temporary list is already empty and nothing happens.
        deleteItems(formulas);
        return status;
    }
    if (!options.recurringOnly && !options.excludePrintTimeFormulas && !options.excludeRunningTotals) {
        if (const uint32_t failed = appendRunningTotalItems(list, options.plainNames != 0))
            return failed;
    }
    if (options.includeSQLExpressions) {
        VSortedFieldItemList expressions;
        status = addSQLExpressionItems(expressions, options.plainNames != 0);
        if (status == 0)
            status = appendItems(expressions, list);
        if (status != 0) {
            deleteItems(expressions);
            return status;
        }
    }
    return 0;
}

uint32_t RDFieldItemLists::appendDatabaseFieldItems(CSObArray& list, const FieldCollectOptions& options)
{
    // With the option off, items go straight to the caller's list and `sorted` stays empty, so the
    // final appendItems moves nothing.
    const bool sortByName = GetDesignerOptions().sortFieldNames != 0;
    VFieldItemList sorted;
    for (int32_t i = 0; i < m_manager.getNDatabaseFields(); ++i) {
        RDFieldDefinition* field = m_manager.getDatabaseField(i);
        if (!field || field->getUseCount() == 0)
            continue;
        if (options.recurringOnly && !field->isWhileReadingRecords())
            continue;
        if (!options.includeMemoAndBlobFields && (field->isMemoField() || field->isBlobOrGraphicField()))
            continue;
        auto* item = new (std::nothrow) VReportFieldListItem(field->getLongName(false), field);
        // An item that found no place belongs to nobody, so it is deleted apart from those in
        // `sorted`; items already in the caller's list stay there.
        const bool placed = item && (sortByName ? insertByCodeUnits(sorted, item) : list.add(item));
        if (!placed) {
            delete item;
            deleteItems(sorted);
            return Status::MemoryFull;
        }
    }
    return appendItems(sorted, list);
}

uint32_t RDFieldItemLists::appendRunningTotalItems(CSObArray& list, bool plainNames)
{
    VSortedFieldItemList totals;
    uint32_t status = addRunningTotalItems(totals, plainNames);
    if (status == 0)
        status = appendItems(totals, list);
    if (status != 0)
        deleteItems(totals);
    return status;
}

uint32_t RDFieldItemLists::fillUsedFieldItemList(CSObArray& list, bool includeMemoAndBlob)
{
    // The caller's memo and blob choice overrides the preset's; the other options stand. On
    // failure the items appended so far remain in the list for the caller to delete.
    FieldCollectOptions options = FieldCollectOptions::reportAndSummaryPreset();
    options.includeMemoAndBlobFields = includeMemoAndBlob ? 1 : 0;
    if (const uint32_t status = fillReportFieldItemList(list, options))
        return status;
    return addAreaPairSummaryItems(list);
}

uint32_t RDFieldItemLists::fillDatabaseAndRunningTotalItems(CSObArray& list)
{
    FieldCollectOptions options;
    options.recurringOnly = 1;
    options.includeMemoAndBlobFields = 0;
    if (const uint32_t status = appendDatabaseFieldItems(list, options))
        return status;
    // Called directly, as fillReportFieldItemList would skip the running totals with recurringOnly
    // set.
    return appendRunningTotalItems(list, false);
}

uint32_t RDFieldItemLists::collectFormulaFieldItems(VSortedFieldItemListBase& list, const FieldCollectOptions& options)
{
    for (int32_t i = 0; i < m_manager.getNFields(RDFieldDefinition::FormulaKind); ++i) {
        RDFieldDefinition* formula = m_manager.getField(RDFieldDefinition::FormulaKind, i);
        if (!formula)
            continue;
        if (options.excludePrintTimeFormulas && formula->isWhilePrintingRecords())
            continue;
        // A formula evaluated while records are read passes this block. For the others
        // recurringFormulasOnly rejects outright, even constants; recurringOnly lets one through
        // only when allowConstantFormulas is set and it is evaluated before records are read. With
        // neither option set all of them pass.
        if (!formula->isWhileReadingRecords()) {
            if (options.recurringFormulasOnly)
                continue;
            if (options.recurringOnly && !(options.allowConstantFormulas && formula->isBeforeReadingRecords()))
                continue;
        }
        if (formula->getUseKind() != RDFieldDefinition::ReportFormula)
            continue;
        if (formula->getUseCount() == 0 && !options.includeUnusedFormulas)
            continue;
        if (const uint32_t status = insertFieldItemSorted(list, itemText(formula, options.plainNames != 0), formula))
            return status;
    }
    return 0;
}

uint32_t RDFieldItemLists::addRunningTotalItems(VSortedFieldItemListBase& list, bool plainNames)
{
    for (int32_t i = 0; i < m_manager.getNFields(RDFieldDefinition::RunningTotalKind); ++i) {
        RDFieldDefinition* total = m_manager.getField(RDFieldDefinition::RunningTotalKind, i);
        if (!total)
            continue;
        if (const uint32_t status = insertFieldItemSorted(list, itemText(total, plainNames), total))
            return status;
    }
    return 0;
}

uint32_t RDFieldItemLists::addSQLExpressionItems(VSortedFieldItemListBase& list, bool plainNames)
{
    for (int32_t i = 0; i < m_manager.getNFields(RDFieldDefinition::SQLExpressionKind); ++i) {
        RDFieldDefinition* expression = m_manager.getField(RDFieldDefinition::SQLExpressionKind, i);
        if (!expression)
            continue;
        // Unlike the other collectors, this one reports its own status, with the insertion failure
        // as the cause.
        if (const uint32_t status = insertFieldItemSorted(list, itemText(expression, plainNames), expression))
            return ReportError(FieldItemListStatus::SQLExpressionListFailed, status);
    }
    return 0;
}

uint32_t RDFieldItemLists::addGroupNameItems(CSObArray& list)
{
    VSortedFieldItemList names;
    uint32_t status = 0;
    for (int32_t i = 0; i < m_manager.getNFields(RDFieldDefinition::GroupNameKind) && status == 0; ++i) {
        auto* name = static_cast<RDGroupNameFieldDefinition*>(m_manager.getField(RDFieldDefinition::GroupNameKind, i));
        // Cross-tab rows and columns name their groups too; they are not listed.
        if (name && name->getGroupKind() == 0)
            status = insertFieldItemSorted(names, name->getGroupNameCaption(), name);
    }
    if (status == 0)
        status = appendItems(names, list);
    if (status != 0)
        deleteItems(names);
    return status;
}

// Scans the whole summary list once per area pair and keeps the summaries whose pair is the same
// object, so items follow the order of the pairs first and the manager's order within a pair. A
// pair without summaries adds nothing, not even a blank.
uint32_t RDFieldItemLists::addAreaPairSummaryItems(CSObArray& list)
{
    const RDReportDefinition* definition = m_manager.getReportDefinition();
    if (!definition)
        return 0;
    for (int32_t p = 0; p < definition->getAreaPairCount(); ++p) {
        const RDAreaPair* pair = definition->getAreaPair(p);
        if (!pair)
            continue;
        CString heading;
        bool started = false;
        for (int32_t i = 0; i < m_manager.getNFields(RDFieldDefinition::SummaryKind); ++i) {
            RDFieldDefinition* summary = m_manager.getField(RDFieldDefinition::SummaryKind, i);
            if (!summary || summary->getAreaPair() != pair)
                continue;
            if (!started) {
                started = true;
                if (const uint32_t status = insertHeaderItem(list, 0, true, EndOfList))
                    return status;
                heading = pair->getName();
                // With a pair named "GH1" and a short name "Total", the heading item reads "GH1:"
                // and the summary item "GH1:Total". A pair without a name gets the blank but no
                // heading, and its items show the short name alone.
                if (!heading.IsEmpty()) {
                    heading += u":";
                    auto* item = new (std::nothrow) VFieldListItem(heading, 0);
                    if (!item || !list.add(item)) {
                        delete item;
                        return Status::MemoryFull;
                    }
                }
            }
            const CString shortName = summary->getShortName();
            if (shortName.IsEmpty())
                continue;
            if (const uint32_t status = appendFieldItem(list, heading + shortName, summary))
                return status;
        }
    }
    return 0;
}

uint32_t RDFieldItemLists::fillParameterItems(CSObArray& list, bool plainNames)
{
    // Collected apart first, so that the blank and the heading go in only when there is a
    // parameter to show.
    VFieldItemList parameters;
    uint32_t status = collectParameterItems(parameters, plainNames);
    if (status != 0 || parameters.isEmpty()) {
        deleteItems(parameters);
        return status;
    }
    status = insertHeaderItem(list, ParameterFieldsHeading, true, EndOfList);
    if (status == 0)
        status = appendItems(parameters, list);
    if (status != 0)
        deleteItems(parameters);
    return status;
}

uint32_t RDFieldItemLists::collectParameterItems(CSObArray& list, bool plainNames)
{
    const bool sorted = m_manager.getSortPromptingVarFields() != 0;
    // Only one of these lists is filled: insertFieldItemSorted needs a sorted list type, while
    // appendFieldItem takes any.
    VSortedFieldItemList byText;
    VFieldItemList inOrder;
    uint32_t status = 0;
    for (int32_t i = 0; i < m_manager.getNFields(RDFieldDefinition::ParameterKind) && status == 0; ++i) {
        RDFieldDefinition* parameter = m_manager.getField(RDFieldDefinition::ParameterKind, i);
        if (!parameter)
            continue;
        CString text = parameter->getFormulaName();
        // The plain name is the formula name without its first character; an empty name is left as
        // it is.
        if (plainNames && !text.IsEmpty())
            text = text.Mid(1);
        status = sorted ? insertFieldItemSorted(byText, text, parameter) : appendFieldItem(inOrder, text, parameter);
    }
    // The report's parameter list keeps its order: only the items are sorted.
    CSObArray& items = sorted ? static_cast<CSObArray&>(byText) : inOrder;
    if (status == 0)
        status = appendItems(items, list);
    if (status != 0)
        deleteItems(items);
    return status;
}

uint32_t RDFieldItemLists::insertHeaderItem(CSObArray& list, uint32_t stringId, bool blankBefore, uint16_t position)
{
    // EndOfList is 65535, the top of the type, and is read as the current size, so it cannot name
    // a real index.
    int32_t at = position == EndOfList ? list.getSize() : position;
    if (blankBefore) {
        auto* blank = new (std::nothrow) VFieldListItem(VFieldListItem::BlankText, 0);
        if (!blank || !list.insertAt(blank, at)) {
            delete blank;
            return Status::MemoryFull;
        }
        ++at;
    }
    if (stringId == 0)
        return 0;
    CSString text;
    text.formatResource(stringId);
    // An empty string gives no heading, but a blank inserted above stays.
    if (text.IsEmpty())
        return 0;
    auto* heading = new (std::nothrow) VFieldListItem(text, 0);
    if (!heading || !list.insertAt(heading, at)) {
        delete heading;
        return Status::MemoryFull;
    }
    return 0;
}
