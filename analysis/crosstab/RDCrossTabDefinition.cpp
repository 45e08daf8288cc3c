// The cross-tab definition: groupings and summaries kept in step across
// every cell, summary labels, validation, the saved-grid check and the
// first legacy form. Pivoting and the expert's description are in
// RDCrossTabPivot.cpp.
#include "analysis/crosstab/RDCrossTabDefinition.h"

#include "analysis/crosstab/CrossTabFieldReferences.h"
#include "analysis/crosstab/RDCrossTabCell.h"
#include "analysis/grid/RDGridOwner.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/fieldformats/FieldObjectPercentFormat.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

// ---- the two orders of the grand totals ----

int32_t CrossTabGridOrder::toComputedIndex(int32_t definitionIndex, int32_t count)
{
    // An index outside the list answers -1 before any arithmetic, so a caller can tell a bad index
    // from a real position. A count of 0 rejects everything.
    if (definitionIndex < 0 || definitionIndex >= count)
        return -1;
    // With count 4 the definition order 0, 1, 2, 3 becomes 3, 0, 1, 2: the total goes to the end
    // and each grouping moves up one. With count 1 the total is alone and 0 stays 0.
    return definitionIndex == 0 ? count - 1 : definitionIndex - 1;
}

// The inverse of toComputedIndex for the same count; the two must change together, or cells are
// looked up under the wrong group.
int32_t CrossTabGridOrder::toDefinitionIndex(int32_t computedIndex, int32_t count)
{
    if (computedIndex < 0 || computedIndex >= count)
        return -1;
    // With count 4 the computed index 3 is the total and gives 0, while 0, 1 and 2 give 1, 2 and
    // 3.
    return computedIndex == count - 1 ? 0 : computedIndex + 1;
}

namespace {

// The grid-line kind of the row labels' vertical lines.
constexpr int32_t RowLabelVerticalLine = 0;

// Whether a field's value rests on totals: a summary, a running total, a
// group name, or a compiled formula evaluated while printing (one that
// uses summaries, running totals or print-time data).
bool dependsOnTotals(const RDFieldDefinitionInterface* field)
{
    // No field rests on nothing, so callers may pass the result of a lookup unchecked.
    if (!field)
        return false;
    if (field->isSummaryField() || field->isRunningTotalField() || field->isGroupNameField()
        || field->usesRunningTotal())
        return true;
    // The print-time question is put to compiled formulas alone; one not compiled yet answers
    // false here, unless the tests above have already caught it.
    return field->isFormulaBasedField() && field->isCompiled() && field->isWhilePrintingRecords();
}

// A grouping field must be known per record; a formula not compiled yet is
// given the benefit of the doubt.
bool usableForGrouping(const RDFieldDefinitionInterface* field)
{
    // A grouping without a field is accepted; addGrouping makes such groups when it is given no
    // field.
    if (!field)
        return true;
    // This test must stand before dependsOnTotals, which would otherwise turn away an uncompiled
    // formula that already reports a running total.
    if (field->isFormulaBasedField() && !field->isCompiled())
        return true;
    return !dependsOnTotals(field);
}

// Null both for a null cell and for a cell of another kind, so one test in the caller covers the
// two cases.
RDCrossTabCell* crossTabCell(RDGridCell* cell)
{
    return dynamic_cast<RDCrossTabCell*>(cell);
}

// Null when the field is not a summary of the report model; callers then skip claiming or
// releasing it.
RDSummaryFieldDefinition* crossTabSummaryModel(RDFieldDefinition* field)
{
    return dynamic_cast<RDSummaryFieldDefinition*>(field);
}

} // namespace

// m_style starts as null, so setStyle sees a change for a real style and returns at once for none.
// Uses are counted there and nowhere else in the class.
RDCrossTabDefinition::RDCrossTabDefinition(RDCrossTabStyle* style)
{
    setStyle(style);
}

// Gives up the counted use before the base destructor runs, so the groups and cells are deleted
// after this definition has let go of its style.
RDCrossTabDefinition::~RDCrossTabDefinition()
{
    setStyle(nullptr);
}

void RDCrossTabDefinition::setStyle(RDCrossTabStyle* style)
{
    // Setting the style already held must not touch its use count.
    if (style == m_style)
        return;
    // The new style is secured first and m_style is switched before the old one is released, so
    // anything the release sets off finds the definition already on its new style.
    if (style)
        style->addUse();
    RDCrossTabStyle* old = m_style;
    m_style = style;
    if (old)
        old->release();
}

RDReportDefinition* RDCrossTabDefinition::getReport() const
{
    return m_owner ? m_owner->getReportDefinition() : nullptr;
}

// Narrows the report's manager interface to the concrete manager, which is needed to create
// summary fields. Null without an owner or report, or when the manager is of another type.
RDFieldManager* RDCrossTabDefinition::getFieldManager() const
{
    RDReportDefinition* report = getReport();
    return report ? dynamic_cast<RDFieldManager*>(report->getFieldManager()) : nullptr;
}

// Takes an index of the whole list, where 0 is the grand total. Out of range, or a row that is not
// a cross-tab row, gives null.
RDCrossTabRow* RDCrossTabDefinition::row(int32_t i) const
{
    return i >= 0 && i < m_rows.getSize() ? dynamic_cast<RDCrossTabRow*>(m_rows.row(i)) : nullptr;
}

RDCrossTabColumn* RDCrossTabDefinition::column(int32_t i) const
{
    return i >= 0 && i < m_columns.getSize() ? dynamic_cast<RDCrossTabColumn*>(m_columns.column(i)) : nullptr;
}

// ---- the grid model's questions ----

uint32_t RDCrossTabDefinition::removeSummary(int32_t index)
{
    // The field is looked up before anything is removed, because afterwards the index names
    // another summary or none.
    RDSummaryFieldDefinition* leaving = index >= 0 && index < getSummaryCount()
        ? crossTabSummaryModel(getSummaryField(index))
        : nullptr;
    // One summary field may stand at several positions. With A, B, A shown, removing index 0
    // leaves A at index 2, so the claim is kept; removing index 1 releases B.
    if (leaving) {
        bool staying = false;
        for (int16_t i = 0; i < getSummaryCount(); ++i)
            staying = staying || (i != index && getSummaryField(i) == leaving);
        if (!staying)
            releaseSummary(*leaving);
    }
    // Labels run parallel to the summaries, so the label at the same index goes too: from the rows
    // when stacked, from the columns otherwise. The orientation is read from the first cell, and
    // so before the base changes the cells.
    if (m_style && m_style->showSummaryLabels) {
        const bool rows = getSummaryOrientation() == Stacked;
        const int32_t count = rows ? m_rows.getSize() : m_columns.getSize();
        for (int32_t i = 0; i < count; ++i) {
            RDGridGroup* group = rows ? static_cast<RDGridGroup*>(row(i)) : column(i);
            // A group with fewer labels than the index is left alone; ensureSummaryLabels can
            // later bring its count back in line.
            if (auto* r = dynamic_cast<RDCrossTabRow*>(group); r && index < r->countSummaryLabels())
                static_cast<void>(r->removeSummaryLabel(index));
            else if (auto* c = dynamic_cast<RDCrossTabColumn*>(group); c && index < c->countSummaryLabels())
                static_cast<void>(c->removeSummaryLabel(index));
        }
    }
    return RDGridObjectDefinition::removeSummary(index);
}

int32_t RDCrossTabDefinition::countRowLabelColumns() const
{
    // Counting starts at 1 to pass over the grand total. A group without a condition counts as
    // showing its label, so total plus two groupings with one suppressed gives 1.
    int32_t count = 0;
    for (int32_t i = 1; i < m_rows.getSize(); ++i) {
        const RDGridGroupCondition* condition = m_rows.row(i)->getCondition();
        if (!condition || !condition->isLabelSuppressed())
            ++count;
    }
    // With no grouping label left, one column is kept for the total's own label unless the style
    // suppresses the column grand total. Without a style nothing counts as suppressed.
    if (count == 0 && !(m_style && m_style->isColumnGrandTotalSuppressed()))
        count = 1;
    return count;
}

int32_t RDCrossTabDefinition::countColumnLabelRows() const
{
    // Mirrors countRowLabelColumns on the column list, with the style's row grand total flag
    // deciding whether the last remaining label row stays.
    int32_t count = 0;
    for (int32_t i = 1; i < m_columns.getSize(); ++i) {
        const RDGridGroupCondition* condition = m_columns.column(i)->getCondition();
        if (!condition || !condition->isLabelSuppressed())
            ++count;
    }
    if (count == 0 && !(m_style && m_style->isRowGrandTotalSuppressed()))
        count = 1;
    return count;
}

bool RDCrossTabDefinition::hasColumnSummaryLabels() const
{
    // Without cells the orientation is -1, so neither this nor hasRowSummaryLabels answers true,
    // whatever the style says.
    return m_style && m_style->showSummaryLabels && getSummaryOrientation() == SideBySide;
}

bool RDCrossTabDefinition::hasRowSummaryLabels() const
{
    return m_style && m_style->showSummaryLabels && getSummaryOrientation() == Stacked;
}

int32_t RDCrossTabDefinition::getRowHeadingWidth() const
{
    // The base width covers the group headings. Stacked summary labels need a strip of their own
    // beside them, measured on the total row's first label.
    int32_t width = RDGridObjectDefinition::getRowHeadingWidth();
    const RDCrossTabRow* total = row(0);
    if (total && total->hasSummaryLabels()) {
        width += total->getSummaryLabelExtent(0);
        // The extra strip brings one more vertical line; its width is known to the owner, so it is
        // left out while there is none.
        if (m_owner)
            width += m_owner->getGridLineWidth(RowLabelVerticalLine);
    }
    return width;
}

// On success `from` is set to null because the new column has taken the row over, and the caller
// must not use or delete it. On a null result `from` is unchanged and still the caller's.
RDGridColumn* RDCrossTabDefinition::createColumnFrom(RDGridRow*& from)
{
    auto* old = dynamic_cast<RDCrossTabRow*>(from);
    if (!old)
        return nullptr;
    auto* made = new (std::nothrow) RDCrossTabColumn(old);
    if (made)
        from = nullptr;
    return made;
}

// The counterpart of createColumnFrom, with the same handover: `from` is cleared only when a row
// was made.
RDGridRow* RDCrossTabDefinition::createRowFrom(RDGridColumn*& from)
{
    auto* old = dynamic_cast<RDCrossTabColumn*>(from);
    if (!old)
        return nullptr;
    auto* made = new (std::nothrow) RDCrossTabRow(old);
    if (made)
        from = nullptr;
    return made;
}

uint32_t RDCrossTabDefinition::createCell(RDGridRow* r, RDGridColumn* c, RDGridCell*& cell, int32_t rowPosition,
    int32_t columnPosition)
{
    // Cleared first and set only after the cell stands in the list, so a failed call leaves the
    // caller with null.
    cell = nullptr;
    const int32_t orientation = getSummaryOrientation();
    // A new cell copies the orientation of the first cell, which keeps all cells alike. The very
    // first cell finds -1 and begins as Stacked.
    auto* made = new (std::nothrow) RDCrossTabCell(this, r, c, orientation < 0 ? Stacked : orientation);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = insertCell(made, r, c, rowPosition, columnPosition))
        return status;
    cell = made;
    return 0;
}

// ---- groupings ----

RDGroupOptions* RDCrossTabDefinition::getRowGroupCondition(int32_t i) const
{
    // `i` counts groupings without the grand total, so 0 means row 1. The pointer leads to the
    // grouping's own options, not a copy, and is null when the row or its condition is missing.
    RDCrossTabRow* r = getRowGroupingAt(i);
    RDCrossTabGroupCondition* condition = r ? r->getCrossTabCondition() : nullptr;
    return condition ? &condition->getOptions() : nullptr;
}

RDGroupOptions* RDCrossTabDefinition::getColumnGroupCondition(int32_t i) const
{
    RDCrossTabColumn* c = getColumnGroupingAt(i);
    RDCrossTabGroupCondition* condition = c ? c->getCrossTabCondition() : nullptr;
    return condition ? &condition->getOptions() : nullptr;
}

RDGroupOptions* RDCrossTabDefinition::getGroupingOptions(int32_t k) const
{
    // With 2 row and 3 column groupings, k 0 and 1 are the rows and k 2 to 4 are columns 0 to 2. A
    // k of 5 runs past the columns and gives null.
    const int32_t rows = countRowGroupings();
    return k < rows ? getRowGroupCondition(k) : getColumnGroupCondition(k - rows);
}

// An answer of 0 can mean a grand total or a group in neither list, and a positive index does not
// say which list it came from; callers that care must know the direction already.
int32_t RDCrossTabDefinition::indexOfGroup(const RDGridGroup* group) const
{
    if (int32_t i = indexOfRow(group); i >= 0)
        return i;
    if (int32_t i = indexOfColumn(group); i >= 0)
        return i;
    return 0;
}

bool RDCrossTabDefinition::hasRowColumnSharedField() const
{
    // Fields are compared by address. Groupings without such a field are skipped, since two
    // missing fields would otherwise count as shared.
    for (int32_t r = 0; r < countRowGroupings(); ++r) {
        const RDGroupOptions* rowOptions = getRowGroupCondition(r);
        const RDFieldDefinitionInterface* shared = rowOptions ? rowOptions->getOrderFormulaField() : nullptr;
        if (!shared)
            continue;
        for (int32_t c = 0; c < countColumnGroupings(); ++c) {
            const RDGroupOptions* columnOptions = getColumnGroupCondition(c);
            if (columnOptions && columnOptions->getOrderFormulaField() == shared)
                return true;
        }
    }
    return false;
}

void RDCrossTabDefinition::refreshGroupFields(RDFieldDefinition* field)
{
    if (!field)
        return;
    // A field can serve a grouping as its condition, group name or order field; one match is
    // enough. A field held by two groupings notifies its dependants twice.
    for (int32_t k = 0; k < countGroupings(); ++k) {
        const RDGroupOptions* options = getGroupingOptions(k);
        if (!options
            || (options->getConditionField() != field && options->getGroupNameField() != field
                && options->getOrderFormulaField() != field))
            continue;
        // The temporary use keeps the field alive should a dependant drop its own use while being
        // notified.
        field->addUse();
        field->notifyDependents(2, nullptr);
        field->releaseUse();
    }
}

// `Group` fixes the type made and the append called, `isRow` the list inspected; the two must
// agree, which addRowGrouping and addColumnGrouping see to.
template <typename Group>
uint32_t RDCrossTabDefinition::addGrouping(RDFieldDefinition* field, bool isRow)
{
    CSObjectArray& list = isRow ? static_cast<CSObjectArray&>(m_rows) : m_columns;
    // The first grouping on a field needs the grand total at index 0, so one without field is
    // added first. That inner call has no field and cannot recurse again. A call without field on
    // an empty list therefore makes the grand total itself.
    if (list.isEmpty() && field)
        if (uint32_t status = addGrouping<Group>(nullptr, isRow))
            return status;
    // The group's index is the list size before the append, so it matches the place it is about to
    // take. It is passed in eight bits.
    auto* group = new (std::nothrow) Group(this, static_cast<uint8_t>(list.getSize()));
    if (!group)
        return ReportError(Status::MemoryFull);
    RDCrossTabGroupCondition* condition = group->getCrossTabCondition();
    // The group is in no list yet, so it has to be deleted here; after the append that is no
    // longer this method's task.
    if (!condition) {
        delete group;
        return ReportError(Status::MemoryFull);
    }
    if (field) {
        // The options are prepared apart and assigned whole, then the condition is attached, so
        // that it meets the group with its field already set.
        RDGroupOptions options(nullptr, 0, 0);
        options.setConditionField(field);
        condition->getOptions() = options;
        condition->attachToGroup(group);
        // A grouping is named in formulas after its field until renamed, as
        // it is named when read back.
        group->setAlias(field->getFormulaName());
    }
    // The append deletes the group when it fails.
    if constexpr (std::is_same_v<Group, RDCrossTabRow>)
        return addRow(group);
    else
        return addColumn(group);
}

uint32_t RDCrossTabDefinition::addRowGrouping(RDFieldDefinition* field)
{
    return addGrouping<RDCrossTabRow>(field, true);
}

uint32_t RDCrossTabDefinition::addColumnGrouping(RDFieldDefinition* field)
{
    return addGrouping<RDCrossTabColumn>(field, false);
}

// Null without a style or without an entry for the position; rebuildSummaryLabels is handed that
// null as it is. Only the text part of the entry is passed on.
const ObjectInGridFmtOptions* RDCrossTabDefinition::labelFormatFor(int32_t position) const
{
    if (!m_style)
        return nullptr;
    const TextAndFieldLabelInGridFmt* entry = RDGridStyle::getLabelFormat(m_style->columnLabelFormats, position);
    return entry ? &entry->textPart : nullptr;
}

// Unlike addGrouping it takes complete options and an alias from the caller, places the group at a
// chosen position and builds its summary labels.
template <typename Group>
uint32_t RDCrossTabDefinition::insertGrouping(int32_t position, const RDGroupOptions& options, const CString& alias,
    bool isRow)
{
    CSObjectArray& list = isRow ? static_cast<CSObjectArray&>(m_rows) : m_columns;
    // Even an insertion must not produce a list that lacks its grand total, so an empty list gets
    // one first.
    if (list.isEmpty())
        if (uint32_t status = addGrouping<Group>(nullptr, isRow))
            return status;
    auto* group = new (std::nothrow) Group(this, static_cast<uint8_t>(list.getSize()));
    if (!group)
        return ReportError(Status::MemoryFull);
    RDCrossTabGroupCondition* condition = group->getCrossTabCondition();
    if (!condition) {
        delete group;
        return ReportError(Status::MemoryFull);
    }
    // Options go in before the attachment, as in addGrouping, so the condition is complete when it
    // meets the group.
    condition->getOptions() = options;
    condition->attachToGroup(group);
    group->setAlias(alias);
    uint32_t status = 0;
    if constexpr (std::is_same_v<Group, RDCrossTabRow>)
        status = insertRow(position, group);
    else
        status = insertColumn(position, group);
    if (status)
        return status;
    // The labels follow once the group stands in the list and has its cells.
    const int32_t orientation = getSummaryOrientation();
    // Rows carry labels when the summaries are stacked, columns when they stand side by side. A
    // row inserted into a side-by-side cross-tab gets none, and neither direction matches -1.
    if (m_style && m_style->showSummaryLabels && orientation == (isRow ? Stacked : SideBySide))
        return group->rebuildSummaryLabels(labelFormatFor(position));
    return 0;
}

uint32_t RDCrossTabDefinition::insertRowGrouping(int32_t position, const RDGroupOptions& options,
    const CString& alias)
{
    return insertGrouping<RDCrossTabRow>(position, options, alias, true);
}

uint32_t RDCrossTabDefinition::insertColumnGrouping(int32_t position, const RDGroupOptions& options,
    const CString& alias)
{
    return insertGrouping<RDCrossTabColumn>(position, options, alias, false);
}

// ---- summaries ----

uint32_t RDCrossTabDefinition::findOrMakeSummary(RDFieldDefinition* field, int32_t operation,
    RDFieldDefinition* secondField, int32_t n, int32_t percentage, uint16_t optionWord, RDFieldDefinition*& summary)
{
    // The result is null on every failing path. On success the summary exists with the field
    // manager but is in no cell yet.
    summary = nullptr;
    RDReportDefinition* report = getReport();
    RDFieldManager* manager = getFieldManager();
    // Everything needed is checked before the manager is asked, so a refused call creates no
    // field.
    if (!m_owner || !report || !manager || !report->getFontManager())
        return ReportError(Status::NotSupported);
    RDSummaryFieldDefinition* made = nullptr;
    if (uint32_t status = manager->createSummaryField(nullptr, field, operation, secondField, n, made, 0, -1,
            static_cast<int16_t>(optionWord), static_cast<uint32_t>(percentage)))
        return status;
    // Marks the field as belonging to a cross-tab; claiming it for this particular one waits until
    // insertSummaryField has put it into the cells.
    made->setLocationKind(RDSummaryFieldDefinition::CrossTabLocation);
    summary = made;
    return 0;
}

uint32_t RDCrossTabDefinition::addSummary(RDFieldDefinition* field, int32_t operation, RDFieldDefinition* secondField,
    int32_t n, int32_t percentage, uint16_t optionWord)
{
    // Two steps: the field is obtained first, and cells change only if that worked. The current
    // count as index appends it after the existing summaries.
    RDFieldDefinition* summary = nullptr;
    if (uint32_t status = findOrMakeSummary(field, operation, secondField, n, percentage, optionWord, summary))
        return status;
    return insertSummaryField(getSummaryCount(), summary);
}

// Here `n` comes before the second field, while addSummary and findOrMakeSummary take it after;
// mind the order when moving a call from one to the other.
uint32_t RDCrossTabDefinition::insertSummary(int32_t index, RDFieldDefinition* field, int32_t operation, int32_t n,
    RDFieldDefinition* secondField, int32_t percentage, uint16_t optionWord)
{
    RDFieldDefinition* summary = nullptr;
    if (uint32_t status = findOrMakeSummary(field, operation, secondField, n, percentage, optionWord, summary))
        return status;
    return insertSummaryField(index, summary);
}

uint32_t RDCrossTabDefinition::insertSummaryField(int32_t index, RDFieldDefinition* summary)
{
    const int32_t orientation = getSummaryOrientation();
    const bool labels = m_style && m_style->showSummaryLabels;
    // Labels belong to rows or columns according to the orientation, so with labels on and no
    // cells to tell it (-1) the call is refused before anything changes.
    if (labels && orientation != Stacked && orientation != SideBySide)
        return ReportError(Status::NotSupported);
    const int32_t count = getSummaryCount();
    // With 3 summaries, index -1 or 7 becomes 3 and appends, while 1 stays 1. The same clamped
    // place is used for cells, undo and labels, which keeps them parallel.
    const int32_t at = index < 0 || index > count ? count : index;
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        RDCrossTabCell* cell = crossTabCell(m_cells.cell(i));
        if (!cell)
            return ReportError(Status::NotSupported);
        const ObjectInGridFmtOptions* format = nullptr;
        // Each cell has its own format in the style, found by its row and column index. The format
        // stays null without a style or for a cell lacking a row or column.
        if (m_style && cell->getRow() && cell->getColumn())
            format = RDGridStyle::getGridCellFormat(m_style->cellFormats, cell->getRow()->getIndex(),
                cell->getColumn()->getIndex());
        // If cell 4 fails, cells 0 to 3 have the summary removed at the same place, so they show
        // the same list as before. Labels and the claim come later and need no undoing here.
        if (uint32_t status = cell->insertSummaryAt(at, summary, format)) {
            // The cells that took it lose it again.
            for (int32_t j = 0; j < i; ++j)
                if (RDCrossTabCell* done = crossTabCell(m_cells.cell(j)))
                    static_cast<void>(done->removeSummaryAt(at));
            return status;
        }
    }
    // The cross-tab that shows a summary first is the one it is taken in.
    if (RDSummaryFieldDefinition* shown = crossTabSummaryModel(summary))
        claimSummary(*shown);
    // Every group in the labelled direction gets one, the grand total at index 0 included, at the
    // place the summary took in the cells.
    if (labels) {
        const bool rows = orientation == Stacked;
        const int32_t groups = rows ? m_rows.getSize() : m_columns.getSize();
        for (int32_t g = 0; g < groups; ++g) {
            uint32_t status = 0;
            if (rows)
                status = row(g)->insertSummaryLabel(at, nullptr);
            else
                status = column(g)->insertSummaryLabel(at, nullptr);
            if (status)
                return status;
        }
    }
    // The layout is brought up to date once, after cells and labels agree again.
    return updateLayout();
}

uint32_t RDCrossTabDefinition::swapSummaries(int32_t a, int32_t b)
{
    // Both indexes are checked before the first swap, so a bad one leaves the cells as they were.
    const int32_t count = getSummaryCount();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return ReportError(Status::NotSupported);
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        if (RDCrossTabCell* cell = crossTabCell(m_cells.cell(i)))
            cell->swapSummaries(a, b);
    // The labels must change places with their summaries, or each would stand beside the other's
    // values.
    if (m_style && m_style->showSummaryLabels) {
        const bool rows = getSummaryOrientation() == Stacked;
        const int32_t groups = rows ? m_rows.getSize() : m_columns.getSize();
        for (int32_t g = 0; g < groups; ++g) {
            // Both places must exist: swapping 0 and 2 needs a count above 2, so at least three
            // labels. Groups with fewer are passed over.
            if (rows && row(g)->countSummaryLabels() > std::max(a, b))
                row(g)->swapSummaryLabels(a, b);
            else if (!rows && column(g)->countSummaryLabels() > std::max(a, b))
                column(g)->swapSummaryLabels(a, b);
        }
    }
    return updateLayout();
}

// The first cell speaks for all, since createCell copies its orientation and setSummaryOrientation
// changes every cell.
int32_t RDCrossTabDefinition::getSummaryOrientation() const
{
    const RDCrossTabCell* first = m_cells.isEmpty() ? nullptr : dynamic_cast<const RDCrossTabCell*>(m_cells.cell(0));
    return first ? first->getOrientation() : -1;
}

uint32_t RDCrossTabDefinition::setSummaryOrientation(int32_t value, bool notify)
{
    // An unchanged orientation costs no layout update, even with `notify` set.
    if (value == getSummaryOrientation())
        return 0;
    // The orientation lives in the cells alone. Without cells there is nowhere to keep the value,
    // and the first cell made later starts as Stacked. Labels are not handled here;
    // ensureSummaryLabels and deleteSummaryLabels are separate calls.
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        if (RDCrossTabCell* cell = crossTabCell(m_cells.cell(i)))
            if (uint32_t status = cell->setOrientation(value))
                return status;
    // A caller that has more changes to make passes false and updates the layout itself
    // afterwards.
    return notify ? updateLayout() : 0;
}

uint32_t RDCrossTabDefinition::resetSummaryFormats(int32_t index, bool percentage)
{
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        RDGridCell* cell = m_cells.cell(i);
        // Cells with fewer summaries, and objects that are not field objects, are skipped rather
        // than treated as errors.
        auto* object = index < cell->getSummaryCount() ? dynamic_cast<RDFieldObject*>(cell->getSummaryObject(index))
                                                       : nullptr;
        if (!object)
            continue;
        if (uint32_t status = ResetPercentFieldFormat(*object, percentage))
            return status;
    }
    return 0;
}

uint32_t RDCrossTabDefinition::setSummaryFormat(int32_t index, const RDFieldFormatInterface& format)
{
    for (int32_t i = 0; i < m_cells.getSize(); ++i) {
        RDGridCell* cell = m_cells.cell(i);
        // Selects the objects just as resetSummaryFormats does. The first failure ends the loop,
        // and the cells before it keep the new format.
        auto* object = index < cell->getSummaryCount() ? dynamic_cast<RDFieldObject*>(cell->getSummaryObject(index))
                                                       : nullptr;
        if (object)
            if (uint32_t status = object->setFieldFormat(format))
                return status;
    }
    return 0;
}

int32_t RDCrossTabDefinition::countBaseLevels(uint32_t direction) const
{
    // Any direction other than RowDirection is taken as columns.
    return direction == RowDirection ? countRowGroupings() : countColumnGroupings();
}

RDFieldDefinition* RDCrossTabDefinition::getBaseLevelField(uint32_t direction, int32_t level) const
{
    // Levels count from 1, which is also the list index because index 0 is the grand total: level
    // 2 is row(2), the same as getRowGroupingAt(1). Level 0 gives null instead of the total.
    if (level < 1 || level > countBaseLevels(direction))
        return nullptr;
    const RDGridGroup* group = direction == RowDirection ? static_cast<RDGridGroup*>(row(level)) : column(level);
    const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
    return condition ? condition->getField() : nullptr;
}

uint32_t RDCrossTabDefinition::createGridSummary(RDFieldDefinition* field, int32_t operation,
    RDSummaryFieldDefinition*& summary)
{
    summary = nullptr;
    RDFieldDefinition* made = nullptr;
    // Made without second field, parameter, percentage or option word, and not put into any cell;
    // insertSummaryField is the step that shows and claims it.
    if (uint32_t status = findOrMakeSummary(field, operation, nullptr, 0, 0, 0, made))
        return status;
    summary = crossTabSummaryModel(made);
    return 0;
}

uint32_t RDCrossTabDefinition::refreshSummaryFormats(const RDFieldDefinition& summary, bool percentage)
{
    // The field is matched by address and the loop goes on after a hit, so a summary shown at
    // positions 0 and 2 has both refreshed.
    for (int16_t i = 0; i < getSummaryCount(); ++i)
        if (getSummaryField(i) == &summary)
            if (uint32_t status = resetSummaryFormats(i, percentage))
                return status;
    return 0;
}

// ---- summary labels ----

uint32_t RDCrossTabDefinition::ensureSummaryLabels(bool rows)
{
    const int32_t summaries = getSummaryCount();
    const int32_t groups = rows ? m_rows.getSize() : m_columns.getSize();
    for (int32_t g = 0; g < groups; ++g) {
        if (rows) {
            // Only a differing count triggers the rebuild, so a group with 3 labels for 3
            // summaries keeps the labels it has, edits included.
            if (row(g)->countSummaryLabels() != summaries)
                if (uint32_t status = row(g)->rebuildSummaryLabels(labelFormatFor(g)))
                    return status;
        } else if (column(g)->countSummaryLabels() != summaries) {
            if (uint32_t status = column(g)->rebuildSummaryLabels(labelFormatFor(g)))
                return status;
        }
    }
    return 0;
}

// Clears the labels of the whole list, the grand total's among them; the style's setting for
// showing labels is not changed.
void RDCrossTabDefinition::deleteSummaryLabels(bool rows)
{
    const int32_t groups = rows ? m_rows.getSize() : m_columns.getSize();
    for (int32_t g = 0; g < groups; ++g) {
        if (rows)
            row(g)->deleteSummaryLabels();
        else
            column(g)->deleteSummaryLabels();
    }
}

// ---- validation and saved data ----

bool RDCrossTabDefinition::isValid() const
{
    // Row and column groupings are tested in one run through getGroupingOptions; a grouping
    // without options cannot fail.
    for (int32_t k = 0; k < countGroupings(); ++k) {
        const RDGroupOptions* options = getGroupingOptions(k);
        if (options && !usableForGrouping(options->getConditionField()))
            return false;
    }
    for (int32_t s = 0; s < getSummaryCount(); ++s) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(getSummaryField(s));
        const RDFieldDefinition* summarized = summary ? summary->getSummarizedField() : nullptr;
        // A summary without a summarized field has nothing to test and does not make the cross-tab
        // invalid.
        if (!summarized)
            continue;
        if (dependsOnTotals(summarized))
            return false;
        // The direct test above misses a formula that merely refers to a total. A summary over a
        // formula that uses a group name, for example, is caught here through the referenced
        // field.
        RDFieldDefinitionSet referenced;
        // A formula whose text cannot be read is judged by what was found.
        static_cast<void>(referenced.addReferencedFields(summarized));
        for (int32_t i = 0; i < referenced.getSize(); ++i) {
            const RDFieldDefinitionInterface* field = referenced.field(i);
            // The summarized field may turn up in its own set; it has been tested already.
            if (field != summarized && dependsOnTotals(field))
                return false;
        }
    }
    return true;
}

uint32_t RDCrossTabDefinition::checkSavedGrid(DSDataSourceManager* dataSources, const CrossTabSavedGrids* savedGrids,
    int32_t& usable)
{
    // Every early return below leaves 1 standing: only a comparison that was made and failed sets
    // 0.
    usable = 1;
    if (dataSources)
        static_cast<void>(dataSources->getCrossTabGridManager());
    // A definition that cannot be computed is not compared, and its saved data is left alone.
    if (!isValid() || !savedGrids)
        return 0;
    std::vector<const RDFieldDefinition*> saved;
    if (!savedGrids->findSavedGrid(m_owner ? m_owner->getGridNumber() : 0, saved))
        return 0;
    // A saved grid of other summaries than ours would be asked for slots it
    // lacks, or answer with another summary's values: any difference drops it.
    bool same = static_cast<int32_t>(saved.size()) == getSummaryCount();
    // Fields are compared by address and position, so a saved A, B against a present B, A counts
    // as different. The size test beforehand keeps the index inside `saved`.
    for (int32_t s = 0; same && s < getSummaryCount(); ++s)
        same = saved[static_cast<size_t>(s)] == getSummaryField(s);
    // The answer is 0 even when there is no data source manager to invalidate.
    if (!same) {
        if (dataSources)
            dataSources->invalidateAllDataSources(true);
        usable = 0;
    }
    return 0;
}

// ---- the first legacy form ----

uint32_t RDCrossTabDefinition::storeLegacy(CSArchive& archive)
{
    RDFieldManager* manager = getFieldManager();
    if (!manager || !m_style)
        return ReportError(Status::NotSupported);
    // The order of writing is the format: row fields, column fields, summaries, row, column and
    // cell layouts, then the style. loadLegacy reads in exactly this order. This count leaves out
    // the grand total. After the first failure nothing more is written.
    uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(countRowGroupings()));
    for (int32_t i = 0; !status && i < countRowGroupings(); ++i)
        status = StoreFieldReference(manager, getRowGroupCondition(i)->getConditionField(), archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(countColumnGroupings()));
    for (int32_t i = 0; !status && i < countColumnGroupings(); ++i)
        status = StoreFieldReference(manager, getColumnGroupCondition(i)->getConditionField(), archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(getSummaryCount()));
    for (int32_t s = 0; !status && s < getSummaryCount(); ++s) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(getSummaryField(s));
        if (!summary)
            return ReportError(Status::NotSupported);
        status = StoreFieldReference(manager, summary->getSummarizedField(), archive);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(summary->getOperation()));
        // A zero word holds the place that loadLegacy reads into `unused`; dropping it would shift
        // everything after it.
        status = status ? status : archive.writeWordSafe(0);
        // The flag tells the reader whether a second field reference follows, since none is
        // written when the summary has no second field.
        status = status ? status : archive.writeWordSafe(summary->getSecondField() ? 1 : 0);
        if (!status && summary->getSecondField())
            status = StoreFieldReference(manager, summary->getSecondField(), archive);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(summary->getOperationParameter()));
    }
    // Layout counts include the grand total: two row groupings are written as 2 at the top and as
    // 3 here.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_rows.getSize()));
    for (int32_t i = 0; !status && i < m_rows.getSize(); ++i)
        status = m_rows.row(i)->writeLayout(archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_columns.getSize()));
    for (int32_t i = 0; !status && i < m_columns.getSize(); ++i)
        status = m_columns.column(i)->writeLayout(archive);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_cells.getSize()));
    for (int32_t i = 0; !status && i < m_cells.getSize(); ++i)
        status = m_cells.cell(i)->writeLayout(archive);
    return status ? status : m_style->writeLayout(archive);
}

uint32_t RDCrossTabDefinition::loadLegacy(CSArchive& archive, RDSection* section)
{
    // Report and manager come from the section, but addSummary reaches them through the owner, so
    // a form with summaries also needs the owner set beforehand.
    RDReportDefinition* report = section ? section->getReportDefinition() : nullptr;
    const RDFieldManagerInterface* manager = report ? report->getFieldManager() : nullptr;
    if (!manager)
        return ReportError(Status::NotSupported);
    for (bool rows : {true, false}) {
        uint16_t count = 0;
        if (uint32_t status = archive.readWordSafe(count))
            return status;
        // Makes the grand total, which the stored count leaves out; a count of 2 ends in 3 rows.
        // This relies on the list being empty at the start, otherwise the call would add a
        // grouping without field.
        if (uint32_t status = rows ? addRowGrouping(nullptr) : addColumnGrouping(nullptr))
            return status;
        for (uint16_t i = 0; i < count; ++i) {
            RDFieldDefinition* field = nullptr;
            if (uint32_t status = LoadFieldReference(manager, field, archive))
                return status;
            // A reference that loads as no field still adds a grouping, so the number of groups
            // agrees with the layouts read further down.
            if (uint32_t status = rows ? addRowGrouping(field) : addColumnGrouping(field))
                return status;
        }
    }
    uint16_t summaries = 0;
    if (uint32_t status = archive.readWordSafe(summaries))
        return status;
    // Summaries come after the groupings because they are put into the cells, which have to exist
    // by then.
    for (uint16_t s = 0; s < summaries; ++s) {
        RDFieldDefinition* field = nullptr;
        RDFieldDefinition* second = nullptr;
        uint16_t operation = 0, unused = 0, hasSecond = 0, n = 0;
        uint32_t status = LoadFieldReference(manager, field, archive);
        status = status ? status : archive.readWordSafe(operation);
        status = status ? status : archive.readWordSafe(unused);
        status = status ? status : archive.readWordSafe(hasSecond);
        if (!status && hasSecond)
            status = LoadFieldReference(manager, second, archive);
        status = status ? status : archive.readWordSafe(n);
        // The stored word is read as a signed 16-bit number, so 65535 becomes -1. Percentage and
        // option word are not part of this form and are passed as 0.
        status = status ? status
                        : addSummary(field, static_cast<int16_t>(operation), second, n, 0, 0);
        if (status)
            return status;
    }
    for (bool rows : {true, false}) {
        uint16_t count = 0;
        if (uint32_t status = archive.readWordSafe(count))
            return status;
        // The grand total is in this count, matching what storeLegacy writes for the layouts.
        const int32_t groups = rows ? m_rows.getSize() : m_columns.getSize();
        // The layout forms belong to the groups just built, no more.
        if (count != groups)
            return ReportError(Status::BadVersion);
        for (int32_t i = 0; i < groups; ++i) {
            RDGridGroup* group = rows ? static_cast<RDGridGroup*>(m_rows.row(i)) : m_columns.column(i);
            if (uint32_t status = group->readLayout(archive, section))
                return status;
        }
    }
    uint16_t cells = 0;
    if (uint32_t status = archive.readWordSafe(cells))
        return status;
    // Layouts carry no index and are matched to cells by order alone, so a differing count would
    // make the reader run out of step with the archive.
    if (cells != m_cells.getSize())
        return ReportError(Status::BadVersion);
    for (int32_t i = 0; i < m_cells.getSize(); ++i)
        if (uint32_t status = m_cells.cell(i)->readLayout(archive))
            return status;
    // The style is read into a new object and set only when complete, so a failure here leaves the
    // present style in use.
    auto* style = new (std::nothrow) RDCrossTabStyle;
    if (!style)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = style->readLayout(archive)) {
        delete style;
        return status;
    }
    setStyle(style);
    return 0;
}
