// The grid object's definition, style options, roles, records and what it
// makes for its grid model: the field objects and text labels of its
// groups and cells.
#include "analysis/gridobject/RDGridObject.h"

#include "analysis/gridobject/GridHighlightingUpdates.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/object/CSArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObjectInCrossTab.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <map>
#include <new>
#include <random>

// Ties a grid object to its shared definition and does the grid-wide work on it: style options,
// lookups of contained objects, highlighting, saving, loading and pasting. Most methods reach the
// groups and cells through the definition's rows, columns and cells, and walk those lists in turn.
// Records are written and read as fixed sequences of values, so each writer and its reader must
// change together. The grid's number has to be unique among grids of its kind in the report and is
// settled through the report's list. When the model needs a heading, summary or label, the factory
// methods here create it with this grid as its owner grid.
IMPLEMENT_SERIAL(RDGridObject, RDReportObject, 0)

namespace {

// The caption of the designer's message boxes.
constexpr UINT DesignerCaption = 57344;

// The margins of cells that show them.
constexpr int32_t ShownCellMargin = 100;

// A grid format as the text objects take it when they are made: new labels
// keep a new border's; a grid style's border reaches them through the
// follow-ups of the grid's format.
TextObjectInGridFormat textFormatOf(const ObjectInGridFmtOptions& options)
{
    // The font weight is set just when the description carries one; otherwise the value that the
    // text format starts with stays.
    TextObjectInGridFormat format;
    format.fontName = options.font.faceName;
    format.fontSize = options.font.size;
    if (options.font.has(CSFontDescription::Weight))
        format.fontWeight = static_cast<uint16_t>(options.font.weight);
    format.colour = options.colour;
    format.alignment = options.horizontalAlignment;
    return format;
}

// 0 for the grand total, 1 for the first grouping, 2 for the deeper ones.
int32_t levelClass(int32_t index)
{
    // The result is one digit of a two-digit number in base 3: getCellFormatFor joins the row's
    // and the column's class to pick a cell format. Negative indexes fall in with the grand total.
    return index <= 0 ? 0 : (index == 1 ? 1 : 2);
}

} // namespace

RDGridObject::RDGridObject(RDSection* section) : RDReportObject(section) {}

// The copy shares the definition instead of cloning it, so both grids then show the same rows,
// columns and cells. setDefinition also makes the copy the definition's owner in place of the grid
// copied from. The grid number and the report listing are not carried over here.
RDGridObject::RDGridObject(const RDGridObject& other, RDGridObjectDefinition* definition)
    : RDReportObject(other.getSection(), other.getDesignObjectFormat(), other.getDesignAdornmentType())
{
    setBounds(other.getBounds());
    setDefinition(definition);
}

// Passing null gives back this grid's use of the definition and clears the owner link if it still
// points here.
RDGridObject::~RDGridObject()
{
    setDefinition(nullptr);
}

// Swaps the definition while keeping one use counted for as long as this grid holds it. Null is
// allowed and just lets go of the old one.
void RDGridObject::setDefinition(RDGridObjectDefinition* definition)
{
    // Setting the same definition again does nothing at all: the use count stays as it is, and so
    // does the owner, even if another grid has become the owner meanwhile.
    if (definition == m_definition)
        return;
    // The new use is taken before the old one is released, so anything that both definitions
    // depend on is not dropped halfway through the swap.
    if (definition)
        definition->addUse();
    RDGridObjectDefinition* old = m_definition;
    m_definition = definition;
    if (definition)
        definition->setOwner(this);
    if (old) {
        // The owner is cleared just when it is still this grid. Say grid A holds a definition and
        // B is made as a copy of A: B becomes the owner, and when A goes away the link to B must
        // survive.
        if (old->getOwner() == this)
            old->setOwner(nullptr);
        old->release();
    }
}

bool RDGridObject::hasTotalLine(const RDGridGroup& group, int32_t index) const
{
    // The innermost grouping of more than one has no total line of its own.
    const int32_t count = group.isRow() ? getRowCount() : getColumnCount();
    // With three groupings, indexes 0 and 1 have a total line and index 2 has none. With a single
    // one, index 0 keeps its line, because the count must exceed 1 for the exception to apply.
    return !(count > 1 && index == count - 1);
}

// ---- style options ----

int32_t RDGridObject::getGridLineWidth(int32_t line) const
{
    // showGridLines switches all line widths to 0 without touching the stored options, so turning
    // it on again brings the former widths back. A line number outside 0 to LineCount - 1 also
    // gives 0.
    const RDGridStyle* style = getStyle();
    if (!style || style->showGridLines == 0 || line < 0 || line >= RDGridObjectFormattingOptions::LineCount)
        return 0;
    return style->formattingOptions.getEffectiveWidth(line);
}

bool RDGridObject::isGridLineSet(int32_t line) const
{
    const RDGridStyle* style = getStyle();
    // Unlike getGridLineWidth, this ignores the showGridLines switch: it tells whether the style
    // has an entry for the line, not whether the line is drawn.
    return style && line >= 0 && line < RDGridObjectFormattingOptions::LineCount && style->isOptionEntrySet(line);
}

int32_t RDGridObject::getRowLabelColumnCount(bool withSummaryLabels) const
{
    if (!m_definition)
        return 0;
    int32_t count = m_definition->countRowLabelColumns();
    if (withSummaryLabels && m_definition->hasRowSummaryLabels())
        ++count;
    const RDGridStyle* style = getStyle();
    // Indented row labels take one more column, in cross-tabs alone and just while the column
    // grand total is not suppressed. For example, 2 label columns, summary labels asked for and
    // present, and indenting on give 2 + 1 + 1 = 4.
    if (isCrossTabObject() && style && style->indentRowLabels != 0 && !style->isColumnGrandTotalSuppressed())
        ++count;
    return count;
}

int32_t RDGridObject::getColumnLabelRowCount(bool withSummaryLabels) const
{
    if (!m_definition)
        return 0;
    int32_t count = m_definition->countColumnLabelRows();
    if (withSummaryLabels && m_definition->hasColumnSummaryLabels())
        ++count;
    return count;
}

// Finds the style's format for a cell by how deep its row and column lie. Null means that there is
// no format to apply: no style, no cell, an empty table, or a row or column that the definition
// does not list.
const ObjectInGridFmtOptions* RDGridObject::getCellFormatFor(const RDGridCell* cell) const
{
    const RDGridStyle* style = getStyle();
    if (!style || !cell || style->cellFormats.empty())
        return nullptr;
    // m_definition is used without a test of its own: the code relies on a style being there just
    // when a definition is. The record methods below rely on the same rule.
    const int32_t r = m_definition->indexOfRow(cell->getRow());
    const int32_t c = m_definition->indexOfColumn(cell->getColumn());
    if (r < 0 || c < 0)
        return nullptr;
    // The table has three entries for each row class. Row index 4 is class 2 and column index 1 is
    // class 1, so the entry is 3 * 2 + 1 = 7; both grand totals give entry 0, and the two deepest
    // classes give 8.
    const size_t entry = static_cast<size_t>(3 * levelClass(r) + levelClass(c));
    // A table shorter than nine entries is accepted: a class pair past its end just has no format.
    return entry < style->cellFormats.size() ? style->cellFormats[entry].get() : nullptr;
}

bool RDGridObject::getShowCellMargins() const
{
    if (!m_definition)
        return true;
    // The corner cell stands for the whole grid, and its vertical margin must equal the shown
    // margin exactly; 99 would count as hidden. A grid without a definition or a corner cell
    // reports margins as shown.
    const RDGridCell* last = m_definition->getCornerCell();
    return !last || last->getVerticalMargin() == ShownCellMargin;
}

void RDGridObject::setShowCellMargins(bool show)
{
    if (!m_definition)
        return;
    // Both margins of a cell get the same value, 100 or 0, so a later setting replaces any margins
    // that were there before.
    const int32_t margin = show ? ShownCellMargin : 0;
    for (int32_t r = 0; r < getRowCount(); ++r) {
        RDGridRow* row = getRow(r);
        // Rows and columns that are not counted are passed over, so their cells keep the margins
        // they have.
        if (!row || !row->isCounted())
            continue;
        for (int32_t c = 0; c < getColumnCount(); ++c) {
            RDGridColumn* column = getColumn(c);
            if (!column || !column->isCounted())
                continue;
            RDGridCell* cell = m_definition->findCell(row, column);
            if (!cell)
                return;
            cell->setMargins(margin, margin);
        }
    }
}

bool RDGridObject::getShowGrid() const
{
    const RDGridStyle* style = getStyle();
    return style && style->showGrid != 0;
}

// Writes showGrid, which is a different option from showGridLines: the line widths of
// getGridLineWidth do not depend on it. Without a style the call has no effect.
void RDGridObject::setShowGrid(bool show)
{
    if (RDGridStyle* style = getStyle())
        style->showGrid = show ? 1 : 0;
}

// This is the switch that getGridLineWidth obeys. The options of the single lines stay stored
// while it is off.
void RDGridObject::setShowGridSwitch(bool on)
{
    if (RDGridStyle* style = getStyle())
        style->showGridLines = on ? 1 : 0;
}

uint32_t RDGridObject::deleteRow(int32_t i)
{
    // The index counts from 0 in the same order as getRow. A bad index or a missing definition is
    // answered with a status before the definition is touched.
    if (!m_definition || i < 0 || i >= getRowCount())
        return ReportError(Status::NotSupported);
    return m_definition->removeRowAt(i);
}

uint32_t RDGridObject::deleteColumn(int32_t i)
{
    if (!m_definition || i < 0 || i >= getColumnCount())
        return ReportError(Status::NotSupported);
    return m_definition->removeColumnAt(i);
}

// Puts the grid in the report's list of its kind and gives it a number there. With keepNumber the
// present m_gridNumber is offered to the report; otherwise the report picks one. False means no
// report, a grid of neither kind, or no number to be had.
bool RDGridObject::registerWithReport(RDReportDefinition* report, bool keepNumber)
{
    if (!report || !(isCrossTabObject() || isOlapGridObject()))
        return false;
    // Listed once: a grid numbered again stays where it is in the list.
    if (m_listedIn != report) {
        // The grid leaves its former report first, so it is never listed in two reports through
        // m_listedIn. Moving it also puts it in the new report's list before the number is
        // assigned.
        leaveReportList();
        if (isCrossTabObject())
            report->addCrossTabObject(this);
        else
            report->addOlapGridObject(this);
        m_listedIn = report;
    }
    // At most 256 candidates are tried: a report that holds 256 grids of
    // one kind gets a status, never a search without end.
    return keepNumber ? report->assignGridIdentifier(this, m_gridNumber) : report->assignGridIdentifier(this);
}

// Undoes the listing of registerWithReport. m_listedIn is the record of where the grid is listed,
// so clearing it makes a second call harmless and lets a later registration add the grid again.
void RDGridObject::leaveReportList()
{
    if (!m_listedIn)
        return;
    if (isCrossTabObject())
        m_listedIn->removeCrossTabObject(this);
    else if (isOlapGridObject())
        m_listedIn->removeOlapGridObject(this);
    m_listedIn = nullptr;
}

uint32_t RDGridObject::numberAmongKind(RDReportDefinition* report, bool keepNumber)
{
    // A missing report or a grid of neither kind counts as success here, whereas
    // registerWithReport answers false for the same cases. A grid read outside a report is
    // therefore loaded without being numbered.
    if (!report || !(isCrossTabObject() || isOlapGridObject()))
        return 0;
    return registerWithReport(report, keepNumber) ? 0 : ReportError(Status::MemoryFull);
}

// ---- the contained objects ----

void RDGridObject::setSection(RDSection* section)
{
    // The grid itself moves first, then the objects of its rows, columns and cells. They must
    // follow, since new contained objects are made in getSection() and the old ones would
    // otherwise stay tied to the former section.
    RDReportObject::setSection(section);
    if (!m_definition)
        return;
    for (int32_t i = 0; i < getRowCount(); ++i)
        static_cast<void>(getRow(i)->setSection(section));
    for (int32_t i = 0; i < getColumnCount(); ++i)
        static_cast<void>(getColumn(i)->setSection(section));
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i)
        static_cast<void>(m_definition->getCellAt(i)->setSummariesSection(section));
}

// Calls the visitor for the heading and total label of each row, then of each column, and last for
// the summaries of each cell. Missing objects are skipped. The visitor must not add or remove
// groups, cells or summaries, as the counts are read again at each step.
template <typename Visit> void RDGridObject::forEachContainedObject(Visit&& visit) const
{
    if (!m_definition)
        return;
    auto groupObjects = [&](const RDGridGroup* group) {
        if (!group)
            return;
        if (RDReportObject* heading = group->getHeading())
            visit(*heading);
        if (RDReportObject* label = group->getTotalLabel())
            visit(*label);
    };
    for (int32_t i = 0; i < getRowCount(); ++i)
        groupObjects(getRow(i));
    for (int32_t i = 0; i < getColumnCount(); ++i)
        groupObjects(getColumn(i));
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i) {
        const RDGridCell* cell = m_definition->getCellAt(i);
        for (int32_t s = 0; cell && s < cell->getSummaryCount(); ++s)
            if (RDReportObject* summary = cell->getSummaryObject(s))
                visit(*summary);
    }
}

// The grid's own formula fields come first, then those of its contained objects, with the same
// filter flags passed to each.
void RDGridObject::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas) const
{
    RDReportObject::collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    forEachContainedObject([&](const RDReportObject& object) {
        object.collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    });
}

void RDGridObject::visitFieldReferences(RDFieldReferenceVisitor& visitor)
{
    RDReportObject::visitFieldReferences(visitor);
    // The walk is const; the objects it reaches are this grid's own.
    forEachContainedObject([&](const RDReportObject& object) {
        const_cast<RDReportObject&>(object).visitFieldReferences(visitor);
    });
}

// Columns are done before rows. Each group updates the text of its own total label.
void RDGridObject::relayoutTotalLabelTexts()
{
    for (int32_t i = 0; i < getColumnCount(); ++i)
        getColumn(i)->updateTotalLabelText();
    for (int32_t i = 0; i < getRowCount(); ++i)
        getRow(i)->updateTotalLabelText();
}

// ---- highlighting ----

namespace {

// One field object's items through the updater: the kept ones, copied,
// replace the object's.
void updateObjectHighlighting(RDReportObject* object, UpdateAllHighlightingItems& updater, int32_t role,
    int32_t index)
{
    auto* field = dynamic_cast<RDFieldObject*>(object);
    // An object that is not a field, such as a text label, and a field without items are left
    // alone, which spares the copying and the replacing.
    if (!field || field->getHighlightingItemList().isEmpty())
        return;
    const RDFieldDefinitionInterface* shown = field->getFieldDefinition();
    // A field object without a definition passes value type 0 to the updater.
    const int32_t valueType = shown ? shown->getValueType() : 0;
    HighlightingItemList kept;
    const HighlightingItemList& items = field->getHighlightingItemList();
    for (int32_t i = 0; i < items.getSize(); ++i) {
        // The updater changes a copy, so the object's own items stay intact until the whole list
        // has been worked through.
        HighlightingItem* copy = items.item(i)->clone();
        if (!copy) {
            // When a copy cannot be made, the copies so far are deleted and the object keeps its
            // old items complete, rather than getting a shortened list.
            kept.deleteAll();
            static_cast<void>(ReportError(Status::MemoryFull));
            return;
        }
        // An item is dropped when the updater refuses it or when the list cannot take it. In both
        // cases the copy was not put in the list, so it has to be deleted here.
        if (!updater.updateItem(*copy, valueType, role, index) || !kept.add(copy))
            delete copy;
    }
    static_cast<void>(field->replaceHighlightingItems(kept));
}

} // namespace

// Runs one updater over the summaries and the group headings. The role tells the updater what kind
// of object an item belongs to, and the index tells which grouping; for summaries the index is 0,
// as it does not apply. Total labels are not visited.
void RDGridObject::updateHighlighting(UpdateAllHighlightingItems& updater)
{
    if (!m_definition)
        return;
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i) {
        const RDGridCell* cell = m_definition->getCellAt(i);
        for (int32_t s = 0; cell && s < cell->getSummaryCount(); ++s)
            updateObjectHighlighting(cell->getSummaryObject(s), updater, UpdateAllHighlightingItems::SummaryRole, 0);
    }
    for (int32_t i = 0; i < m_definition->getColumnGroupingCount(); ++i)
        if (const RDGridColumn* column = m_definition->getColumnGrouping(i))
            updateObjectHighlighting(column->getHeading(), updater, UpdateAllHighlightingItems::ColumnHeadingRole, i);
    for (int32_t i = 0; i < m_definition->getRowGroupingCount(); ++i)
        if (const RDGridRow* row = m_definition->getRowGrouping(i))
            updateObjectHighlighting(row->getHeading(), updater, UpdateAllHighlightingItems::RowHeadingRole, i);
}

void RDGridObject::updateGroupTypesInHighlighting()
{
    if (!m_definition)
        return;
    // The updater works against the definition as it is now, so the groups must have their new
    // types before this is called.
    UpdateGroupTypesInAllHighlightingItems updater(*m_definition);
    updateHighlighting(updater);
}

void RDGridObject::updateGroupAliasInHighlighting(const CString& oldAlias, const CString& newAlias)
{
    if (!m_definition)
        return;
    // Both names are handed over so that the updater can tell which items refer to the renamed
    // group. Items it refuses are removed from their objects.
    UpdateGroupAliasInAllHighlightingItems updater(*m_definition, oldAlias, newAlias);
    updateHighlighting(updater);
}

void RDGridObject::updateHyperlinkKind()
{
    forEachContainedObject([](RDReportObject& object) { object.classifyHyperlink(); });
}

// Refreshes the headings of columns, then of rows, then the summaries, and answers with the first
// result that is not 0. A missing group or cell ends the walk at once with a status; what was
// refreshed before it stays refreshed.
int32_t RDGridObject::refreshFieldFormat()
{
    if (!m_definition)
        return static_cast<int32_t>(ReportError(Status::NotSupported));
    int32_t answer = 0;
    for (int32_t i = 0; i < getColumnCount(); ++i) {
        RDGridColumn* column = getColumn(i);
        if (!column)
            return static_cast<int32_t>(ReportError(Status::NotSupported));
        const int32_t changed = column->refreshHeadingFormat();
        // The first nonzero result is kept while the walk goes on: results 0, 5 and 7 give 5, yet
        // all three columns are refreshed.
        answer = answer ? answer : changed;
    }
    for (int32_t i = 0; i < getRowCount(); ++i) {
        RDGridRow* row = getRow(i);
        if (!row)
            return static_cast<int32_t>(ReportError(Status::NotSupported));
        const int32_t changed = row->refreshHeadingFormat();
        answer = answer ? answer : changed;
    }
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i) {
        RDGridCell* cell = m_definition->getCellAt(i);
        if (!cell)
            return static_cast<int32_t>(ReportError(Status::NotSupported));
        const int32_t changed = cell->refreshSummaryFormats();
        answer = answer ? answer : changed;
    }
    return answer;
}

void RDGridObject::visitGroupFields(RDFieldReferenceVisitor& visitor, int32_t flag)
{
    for (int32_t i = 0; i < getRowCount(); ++i)
        if (RDGridRow* row = getRow(i))
            row->visitGroupFields(visitor, flag);
    for (int32_t i = 0; i < getColumnCount(); ++i)
        if (RDGridColumn* column = getColumn(i))
            column->visitGroupFields(visitor, flag);
}

int32_t RDGridObject::getContainingGroupNumber() const
{
    const RDSection* section = getSection();
    const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    // Just a section in a group's area pair has a containing group; report or page areas and a
    // grid without a section give 0.
    if (!pair || pair->getAreaPairCode().getKind() != RDAreaPairCode::GroupKind)
        return 0;
    // The stored index counts from 0 and the answer from 1, so that 0 stays free to mean no group:
    // group index 0 gives 1.
    return pair->getAreaPairCode().getGroupIndex() + 1;
}

bool RDGridObject::hasSpecifiedOrderGrouping() const
{
    for (int32_t i = 0; i < getRowCount(); ++i)
        if (getRow(i) && getRow(i)->isSpecifiedOrder())
            return true;
    for (int32_t i = 0; i < getColumnCount(); ++i)
        if (getColumn(i) && getColumn(i)->isSpecifiedOrder())
            return true;
    return false;
}

bool RDGridObject::getGroupValueTypeByAlias(const CString& alias, int32_t& valueType) const
{
    // valueType is filled in by the definition's lookup. Without a definition it is left as the
    // caller had it, so test the answer before using it.
    return m_definition && m_definition->findGroupByName(alias, valueType) != nullptr;
}

RDFieldDefinition* RDGridObject::getGroupingField(bool row, int32_t index) const
{
    if (index < 0 || index >= (row ? getRowCount() : getColumnCount()))
        return nullptr;
    // The cast gives both branches of the choice the same base type, as a row pointer and a column
    // pointer do not convert to each other.
    const RDGridGroup* group = row ? static_cast<const RDGridGroup*>(getRow(index)) : getColumn(index);
    const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
    return condition ? condition->getField() : nullptr;
}

// ---- roles ----

bool RDGridObject::ownsObject(const RDReportObject* object) const
{
    if (!m_definition || !object)
        return false;
    for (int32_t i = 0; i < getRowCount(); ++i)
        if (getRow(i) && getRow(i)->ownsObject(object))
            return true;
    for (int32_t i = 0; i < getColumnCount(); ++i)
        if (getColumn(i) && getColumn(i)->ownsObject(object))
            return true;
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i)
        if (m_definition->getCellAt(i) && m_definition->getCellAt(i)->containsSummaryObject(object))
            return true;
    return false;
}

// Describes where an object sits in the grid as a set of index words, which getObjectForRole turns
// back into the object. Words that do not apply are not written, so the caller should pass a fresh
// record; the false answer means that the object was not placed.
bool RDGridObject::getObjectRole(const RDReportObject* object, RDGridObjectRole& role) const
{
    if (!m_definition || !object)
        return false;
    for (int32_t i = 0; i < getRowCount(); ++i) {
        RDGridRow* row = getRow(i);
        if (row && row->ownsObject(object)) {
            // A row's object gets the row index here and the rest from the row itself; the column
            // word is not touched, and that is how getObjectForRole tells rows from columns.
            role.words[RDGridObjectRole::RowWord] = static_cast<uint16_t>(i);
            return row->getObjectRole(object, role);
        }
    }
    for (int32_t i = 0; i < getColumnCount(); ++i) {
        RDGridColumn* column = getColumn(i);
        if (column && column->ownsObject(object)) {
            role.words[RDGridObjectRole::ColumnWord] = static_cast<uint16_t>(i);
            return column->getObjectRole(object, role);
        }
    }
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i) {
        const RDGridCell* cell = m_definition->getCellAt(i);
        if (!cell || !cell->containsSummaryObject(object))
            continue;
        // A summary is named by three words: row, column and its place in the cell. The role word
        // is left alone, which sends getObjectForRole to the cells. The second summary of the cell
        // at row 2, column 0 gets the words 2, 0 and 1.
        role.words[RDGridObjectRole::RowWord] = static_cast<uint16_t>(m_definition->indexOfRow(cell->getRow()));
        role.words[RDGridObjectRole::ColumnWord] =
            static_cast<uint16_t>(m_definition->indexOfColumn(cell->getColumn()));
        for (int32_t s = 0; s < cell->getSummaryCount(); ++s) {
            if (cell->getSummaryObject(s) == object) {
                role.words[RDGridObjectRole::SummaryWord] = static_cast<uint16_t>(s);
                return true;
            }
        }
        return false;
    }
    return false;
}

// The reverse of getObjectRole. A set role word means an object of a group: the column word is
// tried first, then the row word. Without these the words are taken as a summary's row, column and
// place.
RDReportObject* RDGridObject::getObjectForRole(const RDGridObjectRole& role) const
{
    if (!m_definition)
        return nullptr;
    const uint16_t rowWord = role.words[RDGridObjectRole::RowWord];
    const uint16_t columnWord = role.words[RDGridObjectRole::ColumnWord];
    const uint16_t summaryWord = role.words[RDGridObjectRole::SummaryWord];
    const bool roleSet = role.words[RDGridObjectRole::RoleWord] != RDGridObjectRole::Unset;
    // A role record is outside input: its indexes are checked.
    if (roleSet && columnWord != RDGridObjectRole::Unset)
        return columnWord < getColumnCount() && getColumn(columnWord) ? getColumn(columnWord)->getObjectForRole(role)
                                                                     : nullptr;
    if (roleSet && rowWord != RDGridObjectRole::Unset)
        return rowWord < getRowCount() && getRow(rowWord) ? getRow(rowWord)->getObjectForRole(role) : nullptr;
    // The summary word is compared with Unset, and the row and column with their counts, before
    // getRow and getColumn are called with them.
    if (summaryWord == RDGridObjectRole::Unset || rowWord >= getRowCount() || columnWord >= getColumnCount())
        return nullptr;
    const RDGridCell* cell = m_definition->findCell(getRow(rowWord), getColumn(columnWord));
    // The place is checked against the cell's present count, so a record made when the cell held
    // more summaries gives null.
    return cell && summaryWord < cell->getSummaryCount() ? cell->getSummaryObject(summaryWord) : nullptr;
}

// Saves an object's role in the words of an identity, from which findByLocationPath finds it
// again. If the object is not in the grid, the location is left unchanged.
bool RDGridObject::fillLocationPath(const RDReportObject* inner, RDObjectIdentity& location) const
{
    RDGridObjectRole role;
    if (!getObjectRole(inner, role))
        return false;
    // The words are copied to the same positions, so the order of the RDGridObjectRole words is
    // also the layout of the identity. Reordering one without the other would send lookups to
    // other objects.
    for (int32_t word = RDGridObjectRole::RowWord; word <= RDGridObjectRole::RoleWord; ++word)
        location.words[word] = role.words[word];
    location.words[6] = 0;
    return true;
}

// Word 6, which fillLocationPath sets to 0, is not looked at. Indexes that no longer fit the grid
// end in null through the checks of getObjectForRole.
RDReportObject* RDGridObject::findByLocationPath(const RDObjectIdentity& location) const
{
    RDGridObjectRole role;
    for (int32_t word = RDGridObjectRole::RowWord; word <= RDGridObjectRole::RoleWord; ++word)
        role.words[word] = location.words[word];
    return getObjectForRole(role);
}

// ---- records ----

namespace {

// Older writers kept the grid's number in a side stream of the archive.
constexpr uint16_t GridNumberSideStream = 1290;

} // namespace

// Loads the grid from the legacy archive: the base object, the number, the options and sizes, and
// then the groups and cells through the definition. The number comes first, because the groups'
// identities use it.
uint32_t RDGridObject::serialize(CSArchive& archive)
{
    RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    // The legacy part names no section: the grid joins the report being
    // read, else the one it was made in.
    RDReportDefinition* report = RecordFormat::reportDefinition(archive);
    if (!report)
        report = RDReportObject::getReportDefinition();
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDReportObject::serialize(archive); }))
        return status;
    CSArchive* side = archive.getSlipStream(GridNumberSideStream);
    // With a side stream the stored number is taken as it is for now and checked against the other
    // grids at the end. Without one, the report assigns a number at once.
    if (side) {
        if (uint32_t status = side->readByteSafe(m_gridNumber))
            return status;
    } else if (uint32_t numbered = numberAmongKind(report, false)) {
        return numbered;
    }
    uint16_t showGrid = 0, showGridLines = 0;
    uint32_t gridValue = 0;
    int32_t headingHeight = 0, headingWidth = 0, x = 0, y = 0;
    // A read is made just while status is 0, so the first failure skips the rest and is the one
    // reported. The values go into locals, so the style is not changed by a half-read part. Here
    // showGrid comes before showGridLines; the newer forms below have them the other way round.
    uint32_t status = archive.readWordSafe(showGrid);
    status = status ? status : archive.readWordSafe(showGridLines);
    status = status ? status : archive.readDwordSafe(gridValue);
    status = status ? status : archive.readLongSafe(headingHeight);
    status = status ? status : archive.readLongSafe(headingWidth);
    status = status ? status : archive.readLongSafe(x);
    status = status ? status : archive.readLongSafe(y);
    if (status)
        return status;
    style->showGrid = showGrid;
    style->showGridLines = showGridLines;
    style->gridValue = gridValue;
    m_columnHeadingHeight = headingHeight;
    m_rowHeadingWidth = headingWidth;
    m_layoutOrigin = POINT{x, y};
    // The lists are read straight after the fixed values, from the same place in the archive.
    if (uint32_t lists = m_definition->loadListsLegacy(archive))
        return lists;
    // The stored number names the grid in its groups' identities: it is
    // kept while no other grid of the kind holds it.
    return numberAmongKind(report, side != nullptr);
}

// Writes the grid's own record: the base object's record nested inside it, then the options in the
// exact order that loadRecord reads. New values belong at the end, where the reader can tell by
// the bytes left whether they are there.
uint32_t RDGridObject::storeRecord(CSRecordArchive& archive)
{
    const RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(GridRecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = RDReportObject::storeRecord(archive))
        return status;
    uint32_t status = archive.writeWord(style->showGridLines);
    if (!status)
        status = archive.writeWord(style->showGrid);
    if (!status)
        status = archive.writeDword(style->gridValue);
    if (!status)
        status = archive.writeLong(m_columnHeadingHeight);
    if (!status)
        status = archive.writeLong(m_rowHeadingWidth);
    // The two coordinates go out as one packed pair, so the reader must use readPackedPair and not
    // two longs.
    if (!status)
        status = archive.writePackedPair(m_layoutOrigin.x, m_layoutOrigin.y);
    if (!status)
        status = archive.writeByte(m_gridNumber);
    if (!status)
        status = archive.writeWord(style->keepColumnsTogether);
    if (!status)
        status = archive.writeWord(style->repeatRowLabels);
    if (!status)
        status = archive.writeWord(style->suppressEmptyColumns);
    if (!status)
        status = archive.writeWord(style->suppressEmptyRows);
    // The counts are written as 16-bit words, columns first, then rows, then cells. storeParts
    // writes the groups and cells in that same order.
    if (!status)
        status = archive.writeWord(static_cast<uint16_t>(getColumnCount()));
    if (!status)
        status = archive.writeWord(static_cast<uint16_t>(getRowCount()));
    if (!status)
        status = archive.writeWord(static_cast<uint16_t>(m_definition->getCellCount()));
    // The question methods are used instead of the raw fields, so these two words are 0 or 1 in
    // the record.
    if (!status)
        status = archive.writeWord(style->isColumnTotalsOnTop() ? 1 : 0);
    if (!status)
        status = archive.writeWord(style->isRowTotalsOnLeft() ? 1 : 0);
    if (!status)
        status = archive.writeWord(style->indentRowLabels);
    if (!status)
        status = archive.writeLong(style->rowLabelIndent);
    if (status)
        return status;
    return archive.endRecord();
}

// Reads what storeRecord wrote and applies it after the whole record has been read and closed. A
// failure on the way leaves the grid's style, sizes and number unchanged, though the base object
// has been read by then.
uint32_t RDGridObject::loadRecord(CSRecordArchive& archive, uint32_t& byteCount)
{
    RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    // The length found here is added to byteCount at the end, and just when the record was read
    // without error.
    if (uint32_t status = archive.findRecord(GridRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = RDReportObject::readRecord(archive))
        return status;
    uint16_t showGridLines = 0, showGrid = 0, keepTogether = 0, repeat = 0, emptyColumns = 0, emptyRows = 0;
    uint16_t columns = 0, rows = 0, cells = 0, totalsOnTop = 0, totalsOnLeft = 0, indent = 0;
    uint32_t gridValue = 0;
    // The label indent starts from its default, since a record may end before it. The other
    // optional values start from 0.
    int32_t headingHeight = 0, headingWidth = 0, x = 0, y = 0, labelIndent = DefaultRowLabelIndent;
    uint8_t number = 0;
    uint32_t status = archive.readWord(showGridLines);
    if (!status)
        status = archive.readWord(showGrid);
    if (!status)
        status = archive.readDword(gridValue);
    if (!status)
        status = archive.readLong(headingHeight);
    if (!status)
        status = archive.readLong(headingWidth);
    if (!status)
        status = archive.readPackedPair(x, y);
    if (!status)
        status = archive.readByte(number);
    if (!status)
        status = archive.readWord(keepTogether);
    if (!status)
        status = archive.readWord(repeat);
    if (!status)
        status = archive.readWord(emptyColumns);
    if (!status)
        status = archive.readWord(emptyRows);
    if (!status)
        status = archive.readWord(columns);
    if (!status)
        status = archive.readWord(rows);
    if (!status)
        status = archive.readWord(cells);
    // Older files end here.
    if (!status && archive.bytesLeftInRecord() > 0) {
        status = archive.readWord(totalsOnTop);
        if (!status)
            status = archive.readWord(totalsOnLeft);
        if (!status)
            status = archive.readWord(indent);
        // The label indent is tested separately, so a record may stop right after the indent
        // switch and still load with the default indent.
        if (!status && archive.bytesLeftInRecord() > 0)
            status = archive.readLong(labelIndent);
    }
    if (status)
        return status;
    if (uint32_t end = archive.endRecordRead())
        return end;
    byteCount += length;
    style->showGridLines = showGridLines;
    style->showGrid = showGrid;
    style->gridValue = gridValue;
    style->keepColumnsTogether = keepTogether;
    style->repeatRowLabels = repeat;
    style->suppressEmptyColumns = emptyColumns;
    style->suppressEmptyRows = emptyRows;
    style->columnTotalsOnTop = totalsOnTop;
    style->rowTotalsOnLeft = totalsOnLeft;
    style->indentRowLabels = indent;
    style->rowLabelIndent = labelIndent;
    m_columnHeadingHeight = headingHeight;
    m_rowHeadingWidth = headingWidth;
    m_layoutOrigin = POINT{x, y};
    // The number is taken over without asking the report whether it is free; numberAmongKind with
    // keepNumber does that check.
    m_gridNumber = number;
    // No groups or cells are made here. Just the counts are kept, as the current lists of the
    // definition do not yet match them.
    m_storedColumns = columns;
    m_storedRows = rows;
    m_storedCells = cells;
    return 0;
}

// Writes what follows the grid's record: placement, grid line options, then columns, rows and
// cells. loadParts reads back the first two in the same order and stops before the columns.
uint32_t RDGridObject::storeParts(CSRecordArchive& archive)
{
    RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::storePlacement(archive))
        return status;
    if (uint32_t status = style->formattingOptions.store(archive))
        return status;
    for (int32_t i = 0; i < getColumnCount(); ++i)
        if (uint32_t status = getColumn(i)->store(archive))
            return status;
    for (int32_t i = 0; i < getRowCount(); ++i)
        if (uint32_t status = getRow(i)->store(archive))
            return status;
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i)
        if (uint32_t status = m_definition->getCellAt(i)->store(archive))
            return status;
    return 0;
}

uint32_t RDGridObject::loadParts(CSRecordArchive& archive)
{
    RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::loadPlacement(archive, getSection()))
        return status;
    // The grid lines are optional: older files keep the defaults.
    uint32_t status = style->formattingOptions.loadRecord(archive);
    // Just the answer that the record was not found is turned into success. Any other status means
    // that the options were there but could not be read, and it goes back to the caller.
    if (status == Status::TslvRecordNotFound)
        status = 0;
    return status;
}

uint32_t RDGridObject::writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const
{
    const RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(DescriptionRecordTag, DescriptionVersion, 2))
        return status;
    if (uint32_t status = RDReportObject::writeLayout(archive))
        return status;
    // Bit 0x04 is set in all cases and the others are added to it. A cross-tab that shows its grid
    // and its grid lines gets 0x04 + 0x01 + 0x02 = 0x07, and an OLAP grid with the same options
    // gets 0x0F.
    uint8_t flags = 0x04;
    if (style->showGrid)
        flags |= 0x01;
    if (style->showGridLines)
        flags |= 0x02;
    if (isOlapGridObject())
        flags |= 0x08;
    uint32_t status = archive.writeByte(flags);
    if (!status)
        status = archive.writeDword(style->gridValue);
    // Both counts include the summary labels, so they give the full size of the label area and may
    // be larger than the definition's own counts.
    if (!status)
        status = archive.writePackedWord(getRowLabelColumnCount(true));
    if (!status)
        status = archive.writePackedWord(getColumnLabelRowCount(true));
    CString formulaText;
    // A failure to get the formula text does not stop the record: whatever the string then holds
    // is written, so the number of values in the record stays the same.
    static_cast<void>(getFormulaText(formulaText));
    if (!status)
        status = archive.writeString(formulaText);
    // getName is not const, hence the cast. The temporary string lives until the call is over,
    // which keeps the pointer from GetString valid while it is written.
    if (!status)
        status = archive.writeString(CString(const_cast<RDGridObject*>(this)->getName()).GetString());
    if (status)
        return status;
    return archive.endRecord();
}

// ---- what the grid model asks ----

uint32_t RDGridObject::updateLayout()
{
    layout();
    return 0;
}

int32_t RDGridObject::getNewObjectFontHeight(int32_t kind) const
{
    const LogicalFont* font = NewObjectFonts::getFont(RDReportObject::getReportDefinition(), kind);
    // 0 means that the report has no font for this kind, so callers must be ready for a height of
    // 0.
    return font ? font->getHeight() : 0;
}

uint32_t RDGridObject::makeTotalLabel(const ObjectInGridFmtOptions* format, RDReportObject*& label)
{
    return makeSummaryLabel(CString(u"Total"), format, label);
}

uint32_t RDGridObject::makeSummaryLabel(const CString& text, const ObjectInGridFmtOptions* format,
    RDReportObject*& label)
{
    // The result is cleared first, so that after a failure the caller holds null and not an old
    // pointer. The other factory methods here do the same.
    label = nullptr;
    if (!RDReportObject::getReportDefinition())
        return ReportError(Status::NotSupported);
    TextObjectInGridFormat textFormat;
    if (format)
        textFormat = textFormatOf(*format);
    RDTextObjectInCrossTab* made = nullptr;
    // Null is passed when there is no format, which is different from passing a default-made text
    // format: the text object then gets no wishes at all.
    if (uint32_t status = CreateTextObjectInCrossTab(made, getSection(), text, this, format ? &textFormat : nullptr))
        return status;
    label = made;
    return 0;
}

// Makes the object for a heading or summary, with a font from the grid's format where there is one
// and the report's font for new fields otherwise. The natural size is then used for its bounds.
uint32_t RDGridObject::makeFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
    RDReportObject*& object)
{
    object = nullptr;
    RDReportDefinition* report = RDReportObject::getReportDefinition();
    if (!report)
        return ReportError(Status::NotSupported);
    LogicalFont* font = nullptr;
    uint32_t colour = NewObjectFonts::getColour(NewObjectFonts::FieldKind);
    // Font and colour are taken from the format together. Without a font manager both come from
    // the defaults, so the format's colour is not used either.
    if (format && report->getFontManager()) {
        const CSFontDescription& wanted = format->font;
        const uint16_t italic = (wanted.effects & CSFontDescription::EffectItalic) ? 1 : 0;
        // 400 is the normal weight in Windows fonts and stands in when the description names none.
        const uint16_t weight = wanted.has(CSFontDescription::Weight) ? static_cast<uint16_t>(wanted.weight) : 400;
        font = report->getFontManager()->getFont(wanted.faceName, 0x20, 2, wanted.size, italic, 0, 0, weight);
        colour = format->colour;
    }
    // This catches both a missing format and a font that the manager could not supply. In the
    // second case the format's colour stays, combined with the default font.
    if (!font)
        font = NewObjectFonts::getFont(report, NewObjectFonts::FieldKind);
    if (!font)
        return ReportError(Status::MemoryFull);
    auto* made = new (std::nothrow) RDFieldObjectInCrossTab(getSection(), field, font, colour, this);
    if (!made)
        return ReportError(Status::MemoryFull);
    SIZE preferred{0, 0};
    // When the natural size cannot be told, the object keeps the size it was constructed with.
    if (made->getNaturalSize(preferred)) {
        made->setWidth(preferred.cx);
        made->setHeight(preferred.cy);
    }
    object = made;
    return 0;
}

uint32_t RDGridObject::loadFieldObject(CSRecordArchive& archive, RDReportObject*& object)
{
    object = nullptr;
    // The record is read into a pointer of the exact type, and the caller's pointer is set after
    // success alone, so it stays null on failure.
    RDFieldObjectInCrossTab* read = nullptr;
    if (uint32_t status = RDFieldObjectInCrossTab::createFromRecord(archive, this, read))
        return status;
    object = read;
    return 0;
}

uint32_t RDGridObject::loadTotalLabel(CSRecordArchive& archive, RDReportObject*& label)
{
    label = nullptr;
    auto* read = new (std::nothrow) RDTextObjectInCrossTab(getSection(), this);
    if (!read)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = read->loadCrossTabRecord(archive, getSection())) {
        // The label was made here and has not been handed to anyone yet, so a failed read must
        // delete it.
        delete read;
        return status;
    }
    label = read;
    return 0;
}

void RDGridObject::bindToGrid(RDReportObject* object)
{
    // Gives field and text objects of the cross-tab types this grid as their grid. Null and
    // objects of other types match neither cast and are left alone.
    if (auto* field = dynamic_cast<RDFieldObjectInCrossTab*>(object))
        field->setGridObject(this);
    else if (auto* text = dynamic_cast<RDTextObjectInCrossTab*>(object))
        text->setGridObject(this);
}

// Copies the formatting of a newly read object onto one that stays in the grid, so the existing
// object keeps its identity and place. Parts that the read object lacks are left as they are. A
// failure stops the copying, and the parts already taken over remain.
uint32_t RDGridObject::adoptFormats(RDReportObject* existing, RDReportObject* read)
{
    if (!existing || !read)
        return 0;
    if (const RDReportObjectFormatInterface* format = read->getDesignObjectFormat())
        if (uint32_t status = existing->setObjectFormat(*format))
            return status;
    if (const RDAdornmentTypeInterface* border = read->getDesignAdornmentType())
        if (uint32_t status = existing->setAdornmentType(*border))
            return status;
    auto* to = dynamic_cast<RDFieldObject*>(existing);
    auto* from = dynamic_cast<RDFieldObject*>(read);
    // Text labels are finished here, having taken the object format and the border. Field format,
    // font colour and highlighting apply when both objects are fields.
    if (!to || !from)
        return 0;
    if (const RDFieldFormatInterface* format = from->getDesignFieldFormat())
        if (uint32_t status = to->setFieldFormat(*format))
            return status;
    if (const RDFieldFontColourInterface* fontColour = from->getDesignFontColour())
        if (uint32_t status = to->setFontColour(*fontColour))
            return status;
    // The highlighting list is replaced even when the read one is empty, which removes the items
    // the existing object had.
    return to->replaceHighlightingItems(from->getHighlightingItemList());
}

// ---- the clipboard form ----

CString RDGridObject::reportToken(const RDReportDefinition* report)
{
    // The tokens are kept by report for as long as the program runs, so copy and paste within one
    // report meet the same token. Another run of the program makes new ones, and a clipboard
    // filled by it does not match.
    static std::map<const RDReportDefinition*, CString> tokens;
    if (!report)
        return CString();
    CString& token = tokens[report];
    if (token.IsEmpty()) {
        std::random_device source;
        char text[33] = {};
        // Four random numbers of eight hex digits are written at offsets 0, 8, 16 and 24. The size
        // 9 leaves room for the closing zero, which the next number overwrites; the last zero
        // lands at offset 32, so 33 characters are needed.
        for (int32_t i = 0; i < 4; ++i)
            std::snprintf(text + 8 * i, 9, "%08x", static_cast<unsigned>(source()));
        token = CString::FromUtf8(text);
    }
    return token;
}

// Writes the clipboard form of the grid's options, without its number, as the pasted grid gets its
// own. loadLegacyForPaste must read the values in exactly this order. The report's token comes
// last.
uint32_t RDGridObject::storeLegacy(CSArchive& archive)
{
    const RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::storeLegacy(archive))
        return status;
    uint32_t status = archive.writeWordSafe(style->showGridLines);
    status = status ? status : archive.writeWordSafe(style->showGrid);
    status = status ? status : archive.writeLongSafe(static_cast<int32_t>(style->gridValue));
    status = status ? status : archive.writeLongSafe(m_columnHeadingHeight);
    status = status ? status : archive.writeLongSafe(m_rowHeadingWidth);
    status = status ? status : archive.writeLongSafe(m_layoutOrigin.x);
    status = status ? status : archive.writeLongSafe(m_layoutOrigin.y);
    status = status ? status : archive.writeWordSafe(style->keepColumnsTogether);
    status = status ? status : archive.writeWordSafe(style->repeatRowLabels);
    // Rows come before columns here, the reverse of storeRecord, so the two forms cannot share one
    // reading order.
    status = status ? status : archive.writeWordSafe(style->suppressEmptyRows);
    status = status ? status : archive.writeWordSafe(style->suppressEmptyColumns);
    status = status ? status : archive.writeWordSafe(style->isColumnTotalsOnTop() ? 1 : 0);
    status = status ? status : archive.writeWordSafe(style->isRowTotalsOnLeft() ? 1 : 0);
    status = status ? status : archive.writeWordSafe(style->indentRowLabels);
    status = status ? status : archive.writeLongSafe(style->rowLabelIndent);
    status = status ? status : style->formattingOptions.writeLayout(archive);
    status = status ? status : archive.writeStringSafe(reportToken(RDReportObject::getReportDefinition()));
    return status;
}

// Reads the form of storeLegacy into a new grid, gives it a number in the report and then checks
// that it was copied from the same report. The options are applied before that check, so a caller
// that gets UserCancelled should discard the grid.
uint32_t RDGridObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    RDGridStyle* style = getStyle();
    if (!style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::loadLegacyForPaste(archive, source, section))
        return status;
    // The base class's version is called by name, so the section is set on the grid alone and not
    // passed on to rows, columns and cells.
    RDReportObject::setSection(section);
    // keepNumber is false because the grid copied from may still be in the report with its number.
    if (!registerWithReport(RDReportObject::getReportDefinition(), false))
        return ReportError(Status::MemoryFull);
    uint16_t words[11] = {};
    int32_t longs[6] = {};
    // The order written: two words, five longs, seven words, a long.
    uint32_t status = archive.readWordSafe(words[0]);
    status = status ? status : archive.readWordSafe(words[1]);
    // The loops test status before each read, so the first failure ends them. longs 0 to 4 are the
    // grid value, the two heading sizes and the origin; the sixth long is the label indent, which
    // follows the seven words.
    for (int32_t i = 0; i < 5 && !status; ++i)
        status = archive.readLongSafe(longs[i]);
    for (int32_t i = 2; i < 9 && !status; ++i)
        status = archive.readWordSafe(words[i]);
    status = status ? status : archive.readLongSafe(longs[5]);
    if (status)
        return status;
    // The values are applied after all of them have been read, so an archive that ends early
    // leaves these options unchanged.
    style->showGridLines = words[0];
    style->showGrid = words[1];
    style->gridValue = static_cast<uint32_t>(longs[0]);
    m_columnHeadingHeight = longs[1];
    m_rowHeadingWidth = longs[2];
    m_layoutOrigin = POINT{longs[3], longs[4]};
    style->keepColumnsTogether = words[2];
    style->repeatRowLabels = words[3];
    style->suppressEmptyRows = words[4];
    style->suppressEmptyColumns = words[5];
    style->columnTotalsOnTop = words[6];
    style->rowTotalsOnLeft = words[7];
    style->indentRowLabels = words[8];
    style->rowLabelIndent = longs[5];
    if (uint32_t read = style->formattingOptions.readLayout(archive))
        return read;
    CString token;
    if (uint32_t read = archive.readStringSafe(token))
        return read;
    // The token is compared with that of the section's report. Without a section the report is
    // null and reportToken gives an empty string, so a grid cannot be accepted there.
    const RDReportDefinition* into = section ? section->getReportDefinition() : nullptr;
    if (token.IsEmpty() || token != reportToken(into)) {
        // Under the designer's caption: a box without a caption is not shown.
        static_cast<void>(MessageBoxFromResources(DesignerCaption, CannotPasteAcrossReportsMessage, MB_OK));
        // The user has been told already, so the status says cancelled and no error is reported on
        // top of it.
        return Status::UserCancelled;
    }
    return 0;
}
