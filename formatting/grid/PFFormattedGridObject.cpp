/*
 * Builds and answers for the in-memory image of one grid part, from its construction to hit tests
 * and searches on the finished page. placeCell fills the cell list and creates the formatted rows
 * and columns as they are first needed, while the layoutRowLabels and layoutColumnLabels
 * dispatchers pick a label layout from the report object's style. attachChildObjects then moves
 * the children from label or cell coordinates into the grid's frame, and hitTest and labelAt rely
 * on that frame. clearPart and withdrawPlacedParts undo an earlier format, and the destructor
 * keeps the links between chained parts consistent.
 */
#include "formatting/grid/PFFormattedGridObject.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridGroup.h"

#include <new>
#include <set>
#include <vector>

namespace {

// The distinct field definitions an object's formulas refer to.
class DistinctFields : public RDFieldReferenceVisitor {
public:
    // The set drops repeats, so a formula that uses the same field three times counts as one
    // field.
    void visitField(RDFieldDefinitionInterface* field) override { fields.insert(field); }
    std::set<const RDFieldDefinitionInterface*> fields;
};

// Runs the visitor over the object's formulas and returns how many different fields it met; a
// missing object has none.
size_t countFields(const RDReportObject* object, bool printTimeOnly)
{
    if (!object)
        return 0;
    DistinctFields visitor;
    object->collectFormulaFields(visitor, printTimeOnly, false, true);
    return visitor.fields.size();
}

// The right and bottom edges are exclusive: bounds from 100 to 200 take 100 and 199 but not 200,
// so two objects that touch never both claim their shared edge. A null object contains nothing,
// which lets callers pass optional children unchecked.
bool objectContains(const PFFormattedReportObjectBase* object, int32_t px, int32_t py)
{
    if (!object)
        return false;
    const RECT bounds = object->getBounds();
    return px >= bounds.left && px < bounds.right && py >= bounds.top && py < bounds.bottom;
}

// The definition group (of `count`) whose label or total-label object is
// `object`; -1 for none.
template <typename Get> int32_t groupIndexOf(const RDReportObject* object, int32_t count, Get get)
{
    for (int32_t i = 0; i < count; ++i) {
        const RDGridGroup* group = get(i);
        // The null test on the object matters: without it, a null object would match the first
        // group that has no heading or no total label.
        if (group && object && (group->getHeading() == object || group->getTotalLabel() == object))
            return i;
    }
    return -1;
}

} // namespace

// The counts are read from the parameter because the gridObject member is declared after them and
// is not yet set when they are initialized. Without a report object both counts are 0.
PFFormattedGridObject::PFFormattedGridObject(RDGridObject* object, PFFormattedSection* section)
    : PFFormattedReportObjectBase(object, section),
      rowCount(static_cast<uint16_t>(object ? object->getRowCount() : 0)),
      columnCount(static_cast<uint16_t>(object ? object->getColumnCount() : 0)), gridObject(object)
{
    // One extent for each row level of the definition.
    static_cast<void>(rowLabelExtents.setSize(rowCount));
}

PFFormattedGridObject::~PFFormattedGridObject()
{
    // The neighbouring parts may live on in the section: they forget this
    // one. The part it still owns goes with it.
    if (continuation)
        continuation->previousPart = nullptr;
    // The previous part may already point to another continuation, so its link is cleared only if
    // it still leads here.
    if (previousPart && previousPart->continuation == this)
        previousPart->continuation = nullptr;
    // The continuation's back link was cleared above, so when the owned part is deleted next, its
    // own destructor finds no previous part and does not write into this half-destroyed one.
    continuation = nullptr;
    ownedContinuation.reset();
    rows.deleteElements();
    columns.deleteElements();
    cells.deleteElements();
    labels.deleteElements();
    lines.deleteElements();
}

// Gathers the parts that have already left their owner, has their section remove them, then
// deletes the continuation this part may still own. The list must be complete before the first
// removal, because each destructor cuts the links the walk follows.
void PFFormattedGridObject::withdrawPlacedParts()
{
    std::vector<PFFormattedGridObject*> placed;
    // The walk stops at a part that still owns its continuation, since that one dies with its
    // owner. With A, B and C chained, B on the page and C still owned by B, only B is listed, and
    // C goes with it.
    for (PFFormattedGridObject* part = this; part && part->continuation && !part->ownedContinuation;
         part = part->continuation)
        placed.push_back(part->continuation);
    // Each piece forgets its neighbours as it goes, so the chain is read
    // first.
    for (PFFormattedGridObject* piece : placed) {
        if (piece->formattedSection)
            piece->formattedSection->removeObject(piece);
    }
    ownedContinuation.reset();
    continuation = nullptr;
}

// Recorded line segments are left alone here. Without a report object the three flags stay 0.
void PFFormattedGridObject::clearPart()
{
    rows.deleteElements();
    columns.deleteElements();
    cells.deleteElements();
    labels.deleteElements();
    rowLabelsHaveFields = 0;
    columnLabelsHaveFields = 0;
    cellsHaveFields = 0;
    if (!gridObject)
        return;
    // A heading counts only from two different fields on, a total label from the first: a heading
    // with just one field leaves the flag at 0, while a total label with one field sets it.
    auto labelsHaveFields = [](const RDGridGroup* group) {
        return group && (countFields(group->getHeading(), false) > 1 || countFields(group->getTotalLabel(), false) > 0);
    };
    // This loop and the ones below stop at the first find, as one group or summary is enough to
    // set the flag.
    for (int32_t i = 0; i < gridObject->getRowCount() && !rowLabelsHaveFields; ++i)
        rowLabelsHaveFields = labelsHaveFields(gridObject->getRow(i)) ? 1 : 0;
    for (int32_t i = 0; i < gridObject->getColumnCount() && !columnLabelsHaveFields; ++i)
        columnLabelsHaveFields = labelsHaveFields(gridObject->getColumn(i)) ? 1 : 0;
    const RDGridObjectDefinition* definition = gridObject->getDefinition();
    for (int32_t i = 0; definition && i < definition->getCellCount() && !cellsHaveFields; ++i) {
        const RDGridCell* cell = definition->getCellAt(i);
        for (int32_t s = 0; cell && s < cell->getSummaryCount() && !cellsHaveFields; ++s)
            cellsHaveFields = countFields(cell->getSummaryObject(s), true) > 0 ? 1 : 0;
    }
}

uint32_t PFFormattedGridObject::draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t throughImage, uint16_t)
{
    // The 0 is the collect argument, so the grid is painted on the port rather than recorded as
    // segments.
    return drawGrid(port, band, xOrigin, yOrigin, 0, throughImage);
}

// A part that is already a placeholder stays eligible whatever its other state; the remaining
// conditions apply only to one that is not.
bool PFFormattedGridObject::canBePlaceholder() const
{
    if (placeholder)
        return true;
    return isVisible() && needsFullFormat == 0 && continuedFromPreviousPage == 0;
}

// The new state passes to the caller through the reference, which is null when memory runs out.
uint32_t PFFormattedGridObject::createObjectState(PFFormattedGridObjectState*& state, uint16_t row, uint16_t column,
    uint16_t rowWindow, uint16_t columnWindow)
{
    state = new (std::nothrow)
        PFFormattedGridObjectState(gridObject, row, column, rowWindow, columnWindow, 0, 0, 1, 1, 0);
    return state ? Status::Ok : ReportError(GridFormattingFailed, Status::MemoryFull);
}

// Tries labels before cells, and in each label the formatted value before the text. On a cell hit
// or a miss, row and column stay -1.
uint16_t PFFormattedGridObject::hitTest(int32_t px, int32_t py, int32_t& row, int32_t& column,
    PFFormattedReportObjectBase*& object) const
{
    row = -1;
    column = -1;
    object = nullptr;
    // The point goes on unshifted, because each part subtracts its own position.
    if (!objectContains(this, px, py))
        return continuation ? continuation->hitTest(px, py, row, column, object) : 0;
    // The children stand in the grid's own frame.
    const int32_t gx = px - x;
    const int32_t gy = py - y;
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        const PFFormattedGridObjectLabel* label = labels.at(i);
        PFFormattedReportObjectBase* value = label->getFormattedObject();
        PFFormattedReportObjectBase* hit = objectContains(value, gx, gy) ? value
            : objectContains(label->textObject, gx, gy)                 ? label->textObject
                                                                        : nullptr;
        if (!hit)
            continue;
        object = hit;
        if (gridObject) {
            // Both axes are searched for the object that was hit; an axis where no group has it as
            // heading or total label answers -1.
            row = groupIndexOf(hit->reportObject, gridObject->getRowCount(),
                [this](int32_t k) { return static_cast<RDGridGroup*>(gridObject->getRow(k)); });
            column = groupIndexOf(hit->reportObject, gridObject->getColumnCount(),
                [this](int32_t k) { return static_cast<RDGridGroup*>(gridObject->getColumn(k)); });
        }
        return 1;
    }
    for (int32_t i = 0; i < cells.getSize(); ++i) {
        const PFFormattedGridCell* cell = cells.at(i);
        for (uint16_t k = 0; k < cell->getObjectCount(); ++k)
            if (objectContains(cell->getObject(k), gx, gy)) {
                object = cell->getObject(k);
                return 2;
            }
    }
    // A point inside this part but on none of its children is still offered to the continuation.
    return continuation ? continuation->hitTest(px, py, row, column, object) : 0;
}

// Lets a caller walk through all matches in this part by passing the same counter again, starting
// at 0. With occurrence 1, the first match is skipped, the second is returned and the counter
// becomes 2. When no match is left the result is null and the counter is unchanged. The
// continuation is not searched.
PFFormattedReportObjectBase* PFFormattedGridObject::findFormattedObject(const RDReportObject* object,
    uint16_t& occurrence) const
{
    uint16_t count = 0;
    auto visit = [&](PFFormattedReportObjectBase* candidate) -> bool {
        if (!candidate || candidate->reportObject != object)
            return false;
        if (count++ < occurrence)
            return false;
        ++occurrence;
        return true;
    };
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        const PFFormattedGridObjectLabel* label = labels.at(i);
        if (visit(label->getFormattedObject()))
            return label->getFormattedObject();
        if (visit(label->textObject))
            return label->textObject;
    }
    for (int32_t i = 0; i < cells.getSize(); ++i) {
        const PFFormattedGridCell* cell = cells.at(i);
        for (uint16_t k = 0; k < cell->getObjectCount(); ++k)
            if (visit(cell->getObject(k)))
                return cell->getObject(k);
    }
    return nullptr;
}

// Looks only in this part, unlike hitTest, which goes on to the continuation.
PFFormattedGridObjectLabel* PFFormattedGridObject::labelAt(int32_t px, int32_t py) const
{
    if (!objectContains(this, px, py))
        return nullptr;
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        PFFormattedGridObjectLabel* label = labels.at(i);
        if (objectContains(label->getFormattedObject(), px - x, py - y)
            || objectContains(label->textObject, px - x, py - y))
            return label;
    }
    return nullptr;
}

void PFFormattedGridObject::collectFormattedObjects(const RDReportObject* object, CSObArray& found) const
{
    const int32_t before = found.getSize();
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        const PFFormattedGridObjectLabel* label = labels.at(i);
        for (PFFormattedReportObjectBase* candidate : {label->getFormattedObject(), label->textObject})
            if (candidate && candidate->reportObject == object)
                static_cast<void>(found.add(candidate));
    }
    // The comparison is with the size on entry, not with 0, because the caller's array may already
    // hold objects from other parts or calls.
    if (found.getSize() != before)
        return;
    for (int32_t i = 0; i < cells.getSize(); ++i) {
        const PFFormattedGridCell* cell = cells.at(i);
        for (uint16_t k = 0; k < cell->getObjectCount(); ++k) {
            PFFormattedReportObjectBase* candidate = cell->getObject(k);
            if (candidate && candidate->reportObject == object)
                static_cast<void>(found.add(candidate));
        }
    }
}

uint16_t PFFormattedGridObject::isCrossTabModel() const
{
    return gridObject && gridObject->isCrossTabObject() ? 1 : 0;
}

// The offsets are added to the current positions, so this must run once for each layout; a second
// run would shift the children again. A label at x 300 with a left margin of 40 puts an object at
// 0 to 340. Cells add no margin here.
void PFFormattedGridObject::attachChildObjects()
{
    auto attach = [this](PFFormattedReportObjectBase* object, int32_t left, int32_t top) {
        if (!object)
            return;
        // Only field objects take an owner grid; other kinds are just moved.
        if (auto* field = dynamic_cast<PFFormattedFieldObjectBase*>(object))
            field->setOwnerGridObject(this);
        object->x += left;
        object->y += top;
    };
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        PFFormattedGridObjectLabel* label = labels.at(i);
        attach(label->getFormattedObject(), label->x + label->leftMargin, label->y + label->topMargin);
        attach(label->textObject, label->x + label->leftMargin, label->y + label->topMargin);
    }
    for (int32_t i = 0; i < cells.getSize(); ++i) {
        PFFormattedGridCell* cell = cells.at(i);
        for (uint16_t k = 0; k < cell->getObjectCount(); ++k)
            attach(cell->getObject(k), cell->x, cell->y);
    }
}

DSDataValue* PFFormattedGridObject::getGroupValue(const RDReportObject*, DSGridGroup& group) const
{
    return group.getValue(1);
}

PFFormattedGridGroup* PFFormattedGridObject::createGroup(RDGridGroup* definition, uint16_t valueIndex, bool row)
{
    if (row)
        return new (std::nothrow) PFFormattedGridRow(this, definition, valueIndex);
    return new (std::nothrow) PFFormattedGridColumn(this, definition, valueIndex);
}

// Cells must arrive so that each index is at most the current number of rows or columns: a call
// appends at most one row and one column, and at() then reads the given index. The part owns the
// cell once the cell list has accepted it; on an earlier failure the cell is in no list, though a
// row or column just added stays.
uint32_t PFFormattedGridObject::placeCell(uint16_t rowIndex, uint16_t columnIndex, PFFormattedGridCell* cell,
    DSGridCell* values, uint16_t valueRow, uint16_t valueColumn)
{
    if (!cell || !values)
        return ReportError(Status::NotSupported);
    const auto* valueGroupRow = values->getRow();
    const DSGridGroup* valueGroupColumn = values->getColumn();
    // The first cell of a new row brings the row into being. Its definition comes from the value
    // group's level on its own axis, and is null when the value grid gives no group.
    if (rowIndex >= rows.getSize()) {
        PFFormattedGridGroup* made = createGroup(
            valueGroupRow ? definitionRow(axisLevel(*valueGroupRow)) : nullptr, valueRow, true);
        if (!made || !rows.add(made)) {
            // A group that the list did not take has no other owner, so it is deleted here;
            // deleting null does nothing when the creation itself failed.
            delete made;
            return ReportError(Status::MemoryFull);
        }
        made->listPosition = rows.getSize() - 1;
    }
    PFFormattedGridRow* row = rows.at(rowIndex);
    if (columnIndex >= columns.getSize()) {
        PFFormattedGridGroup* made = createGroup(
            valueGroupColumn ? definitionColumn(axisLevel(*valueGroupColumn)) : nullptr, valueColumn, false);
        if (!made || !columns.add(made)) {
            delete made;
            return ReportError(Status::MemoryFull);
        }
        made->listPosition = columns.getSize() - 1;
    }
    PFFormattedGridColumn* column = columns.at(columnIndex);
    // The cell list is the owning one and comes first, so a cell it refuses is never referenced by
    // a row or column.
    if (!cells.add(cell))
        return ReportError(Status::MemoryFull);
    cell->rowIndex = rowIndex;
    row->addCell(cell);
    cell->columnIndex = columnIndex;
    column->addCell(cell);
    return Status::Ok;
}

// Takes ownership of the segment: one that the list cannot hold is deleted at once. The result is
// 1 in every case, also for null.
uint16_t PFFormattedGridObject::addLine(PFFormattedGridLine* line)
{
    if (line && !lines.add(line))
        delete line;
    return 1;
}

int32_t PFFormattedGridObject::lineWidth(int32_t kind) const
{
    return gridObject ? gridObject->getGridLineWidth(kind) : 0;
}

// Levels outside the definition give null instead of reaching the report object, so callers can
// pass a computed level and test the result.
RDGridGroup* PFFormattedGridObject::definitionRow(int32_t level) const
{
    return gridObject && level >= 0 && level < gridObject->getRowCount() ? gridObject->getRow(level) : nullptr;
}

RDGridGroup* PFFormattedGridObject::definitionColumn(int32_t level) const
{
    return gridObject && level >= 0 && level < gridObject->getColumnCount() ? gridObject->getColumn(level)
                                                                            : nullptr;
}

uint16_t PFFormattedGridObject::axisLevel(const DSGridGroup& group) const
{
    const uint16_t level = group.getLevel();
    if (group.isRow() || level == 0 || !isCrossTab())
        return level;
    // The cross-tab's value grid numbers column levels after the row
    // groupings.
    const int32_t rowGroupings = rowCount > 0 ? rowCount - 1 : 0;
    // With three row levels there are two row groupings, so column level 3 in the value grid
    // becomes level 1 on the column axis. Level 0 and row levels were returned unchanged above.
    return static_cast<uint16_t>(level > rowGroupings ? level - rowGroupings : level);
}

// Counts the levels before the group's own and leaves out those whose condition suppresses the
// label. At level 3 with level 1 suppressed the answer is 2. A level without a definition or
// condition counts as shown.
int32_t PFFormattedGridObject::ownLabelColumn(const DSGridGroup& group) const
{
    const bool row = group.isRow();
    int32_t shown = 0;
    for (int32_t level = 0; level < axisLevel(group); ++level) {
        const RDGridGroup* definition = row ? definitionRow(level) : definitionColumn(level);
        const RDGridGroupCondition* condition = definition ? definition->getCondition() : nullptr;
        if (!(condition && condition->isLabelSuppressed()))
            ++shown;
    }
    return shown;
}

// The innermost level has no total label unless it is the only one: of three levels, 0 and 1 can
// show one and 2 cannot, while on an axis with a single level, level 0 can.
bool PFFormattedGridObject::showsTotalLabel(const RDGridGroup* group, int32_t level, int32_t levels)
{
    return group && group->getTotalLabel() && (level < levels - 1 || levels == 1);
}

// The settings cross over: the order of the rows follows the column totals' position, and
// alternateColumnOrder follows the row totals'. A missing report object or style means the normal
// order.
bool PFFormattedGridObject::alternateRowOrder() const
{
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    return style && style->isColumnTotalsOnTop();
}

bool PFFormattedGridObject::alternateColumnOrder() const
{
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    return style && style->isRowTotalsOnLeft();
}

bool PFFormattedGridObject::indentedRowLabels() const
{
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    return style && style->indentRowLabels != 0;
}

// Indentation is tested first, so with indented labels the row order plays no part in this choice.
uint32_t PFFormattedGridObject::layoutRowLabels(FormulaDataSource* context, CSPort* port)
{
    if (indentedRowLabels())
        return layoutRowLabelsIndented(context, port);
    if (alternateRowOrder())
        return layoutRowLabelsForward(context, port);
    return layoutRowLabelsBackward(context, port);
}

// Column labels have no indented layout, so only the order decides.
uint32_t PFFormattedGridObject::layoutColumnLabels(FormulaDataSource* context, CSPort* port)
{
    if (alternateColumnOrder())
        return layoutColumnLabelsForward(context, port);
    return layoutColumnLabelsBackward(context, port);
}
