// The cross-tab's summary labels: the captions of the summaries a cell
// shows, stacked beside each formatted row (or side by side above each
// formatted column) between the group labels and the cells, in the order
// the summaries stand inside the cells.
#include "formatting/grid/PFFormattedCrossTabObject.h"

#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridGroup.h"

namespace {

// The right and bottom edges are outside: bounds from 100 to 200 hold 100 but not 200, so two
// objects that touch never both claim a point. A null object holds no point.
bool contains(const PFFormattedReportObjectBase* object, int32_t px, int32_t py)
{
    if (!object)
        return false;
    const RECT bounds = object->getBounds();
    return px >= bounds.left && px < bounds.right && py >= bounds.top && py < bounds.bottom;
}

// The first definition group (of `count`) whose summary captions include
// `object`; -1 for none.
template <typename Group, typename Get> int32_t captionOwner(const RDReportObject* object, int32_t count, Get get)
{
    for (int32_t i = 0; i < count; ++i) {
        // A group of another type casts to null, and the inner loop then ends before its first
        // round.
        const auto* group = dynamic_cast<const Group*>(get(i));
        for (int32_t j = 0; group && j < group->countSummaryLabels(); ++j)
            if (group->getSummaryLabel(j) == object)
                return i;
    }
    return -1;
}

// Margins change the label's size with them, so its caption keeps its own.
void setMargins(PFFormattedGridObjectLabel& label, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The size must change before the old margins are overwritten. A width of 1000 with margins 20
    // and 20, set to 50 and 0, becomes 1010, and the caption keeps its 960.
    label.width += left - label.leftMargin + right - label.rightMargin;
    label.height += top - label.topMargin + bottom - label.bottomMargin;
    label.leftMargin = left;
    label.topMargin = top;
    label.rightMargin = right;
    label.bottomMargin = bottom;
}

// Holds negative values at 0 before narrowing. A grid with no label columns would give -1 for the
// last one, which would otherwise turn into 65535.
uint16_t tableIndex(int32_t value)
{
    return static_cast<uint16_t>(value > 0 ? value : 0);
}

} // namespace

// The cross-tab owns the labels in extraLabels and deletes them here and in clearPart.
PFFormattedCrossTabObject::~PFFormattedCrossTabObject()
{
    for (int32_t i = extraLabels.getSize() - 1; i >= 0; --i)
        delete extraLabels.at(i);
    extraLabels.setSize(0);
}

void PFFormattedCrossTabObject::clearPart()
{
    for (int32_t i = extraLabels.getSize() - 1; i >= 0; --i)
        delete extraLabels.at(i);
    // The list is emptied together with the deletion, so the part can be filled again without
    // keeping pointers to deleted labels.
    extraLabels.setSize(0);
    PFFormattedGridObject::clearPart();
}

// Drops the row captions that start at or below the end of the last row: with the bottom at 900, a
// caption at 900 goes and one at 899 stays. Column captions are kept, and without a last row
// nothing is removed here.
void PFFormattedCrossTabObject::trimToRows()
{
    const PFFormattedGridRow* last = rows.last();
    const int32_t bottom = last ? last->y + last->height : 0;
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (int32_t i = extraLabels.getSize() - 1; last && i >= 0; --i) {
        PFFormattedGridObjectLabel* label = extraLabels.at(i);
        if (label->isRowLabel && label->y >= bottom) {
            extraLabels.removeAt(i);
            delete label;
        }
    }
    PFFormattedGridObject::trimToRows();
}

// Makes one caption label and hands it to extraLabels, which owns it from then on; the caller gets
// a pointer to it for placing. On failure the pointer stays null, and a label that could not be
// added is deleted here.
uint32_t PFFormattedCrossTabObject::addSummaryLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
    DSGridGroup* group, PFFormattedGridObjectLabel*& label)
{
    label = nullptr;
    PFFormattedGridObjectLabel* made = nullptr;
    if (const uint32_t status = makeTextLabel(object, context, port, group, true, made))
        return status;
    if (!extraLabels.add(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    label = made;
    return Status::Ok;
}

uint32_t PFFormattedCrossTabObject::layoutRowLabels(FormulaDataSource* context, CSPort* port)
{
    // The grid's own labels come first, because the summary pass moves them aside from the
    // positions they have by then.
    if (const uint32_t status = PFFormattedGridObject::layoutRowLabels(context, port))
        return status;
    return layoutRowSummaryLabels(context, port);
}

uint32_t PFFormattedCrossTabObject::layoutColumnLabels(FormulaDataSource* context, CSPort* port)
{
    if (const uint32_t status = PFFormattedGridObject::layoutColumnLabels(context, port))
        return status;
    return layoutColumnSummaryLabels(context, port);
}

// Stacks the captions of each cross-tab row beside it and then moves the row group labels left to
// make room. The width is taken from the first row's definition and used for all rows. If that row
// is not a cross-tab row or has no captions, nothing is added or moved.
uint32_t PFFormattedCrossTabObject::layoutRowSummaryLabels(FormulaDataSource* context, CSPort* port)
{
    const auto* first = rows.getSize() > 0 ? dynamic_cast<const RDCrossTabRow*>(rows.at(0)->group) : nullptr;
    if (!first || first->countSummaryLabels() == 0)
        return Status::Ok;
    const int32_t w = first->getSummaryLabelExtent(0);
    const int32_t w5 = lineWidth(GridLine::RowLabelsRightBorder);
    const int32_t w0 = lineWidth(GridLine::RowLabelsVertical);
    const int32_t labelColumns = gridObject->getRowLabelColumnCount(true);
    const int32_t labelRows = gridObject->getColumnLabelRowCount(true);
    // Goes from the last row to the first, so extraLabels holds the bottom row's captions first;
    // findFormattedObject counts occurrences in that order.
    for (int32_t i = rows.getSize() - 1; i >= 0; --i) {
        PFFormattedGridRow* row = rows.at(i);
        const auto* definition = dynamic_cast<const RDCrossTabRow*>(row->group);
        if (!definition)
            continue;
        const int32_t m = definition->countSummaryLabels();
        const int32_t hm = definition->horizontalInset();
        const int32_t vm = definition->verticalInset();
        int32_t top = row->y;
        for (int32_t j = 0; j < m; ++j) {
            PFFormattedGridObjectLabel* label = nullptr;
            if (const uint32_t status =
                    addSummaryLabel(definition->getSummaryLabel(j), context, port, row->getValueGroup(), label))
                return status;
            // The vertical inset goes above the first caption and below the last, with nothing
            // between. For three captions of height 200 and an inset of 30 the labels become 230,
            // 200 and 230 high; a single caption gets both insets.
            setMargins(*label, hm, j == 0 ? vm : 0, hm, j == m - 1 ? vm : 0);
            label->setFlag(2, true);
            if (j == 0)
                label->setFlag(1, true);
            // The caption column ends one right border's width before the row. With the row at
            // 3000, a border of 20 and a width of 800, it starts at 2180.
            label->x = row->x - (w5 + w);
            label->y = top;
            // Added after setMargins, since that changes the height and the next caption must
            // start below the full label.
            top += label->height;
            // The same numbering as the cells get in writeToArchive, with the label rows counted
            // first. The caption takes the last of the label columns, next to the cells.
            label->firstTableRow = label->lastTableRow = tableIndex(labelRows + i);
            label->firstTableColumn = label->lastTableColumn = tableIndex(labelColumns - 1);
        }
    }
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        PFFormattedGridObjectLabel* label = labels.at(i);
        // Only labels with a row value group move; those without a group stay. With a line of 10
        // and a width of 800, a label that ended at 2980 now ends at 2170, leaving the line's
        // width before captions at 2180. The move is relative, so a second pass over the same
        // labels would shift them again.
        if (label->valueGroup && label->valueGroup->isRow())
            label->x -= w0 + w;
    }
    return Status::Ok;
}

// The counterpart for columns: captions stand side by side above each column, and the column group
// labels move up by the caption height and one line. The height comes from the first column's
// definition.
uint32_t PFFormattedCrossTabObject::layoutColumnSummaryLabels(FormulaDataSource* context, CSPort* port)
{
    const auto* first =
        columns.getSize() > 0 ? dynamic_cast<const RDCrossTabColumn*>(columns.at(0)->group) : nullptr;
    if (!first || first->countSummaryLabels() == 0)
        return Status::Ok;
    const int32_t h = first->getSummaryLabelExtent(0);
    const int32_t w9 = lineWidth(GridLine::ColumnLabelsBottomBorder);
    const int32_t w7 = lineWidth(GridLine::ColumnLabelsHorizontal);
    const int32_t labelColumns = gridObject->getRowLabelColumnCount(true);
    const int32_t labelRows = gridObject->getColumnLabelRowCount(true);
    for (int32_t k = columns.getSize() - 1; k >= 0; --k) {
        PFFormattedGridColumn* column = columns.at(k);
        const auto* definition = dynamic_cast<const RDCrossTabColumn*>(column->group);
        if (!definition)
            continue;
        const int32_t m = definition->countSummaryLabels();
        const int32_t hm = definition->horizontalInset();
        const int32_t vm = definition->verticalInset();
        const int32_t gap = definition->getSummaryLabelGap();
        // A negative gap means none is set, and the definition's horizontal extra separates the
        // captions instead.
        const int32_t g = gap < 0 ? definition->getHorizontalExtra() : gap;
        int32_t left = column->x;
        for (int32_t j = 0; j < m; ++j) {
            PFFormattedGridObjectLabel* label = nullptr;
            if (const uint32_t status =
                    addSummaryLabel(definition->getSummaryLabel(j), context, port, column->getValueGroup(), label))
                return status;
            // The inset stands at the outer ends and the gap to the right of the captions between.
            // With inset 40, gap 60 and three captions 500 wide, the labels are 600, 560 and 540
            // wide and start 0, 600 and 1160 from the column's left.
            setMargins(*label, j == 0 ? hm : 0, vm, j == m - 1 ? hm : g, vm);
            label->setFlag(1, true);
            if (j == 0)
                label->setFlag(2, true);
            label->x = left;
            label->y = column->y - (w9 + h);
            left += label->width;
            label->firstTableColumn = label->lastTableColumn = tableIndex(labelColumns + k);
            label->firstTableRow = label->lastTableRow = tableIndex(labelRows - 1);
        }
    }
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        PFFormattedGridObjectLabel* label = labels.at(i);
        if (label->valueGroup && !label->valueGroup->isRow())
            label->y -= w7 + h;
    }
    return Status::Ok;
}

// Looks for a summary caption under the point and leaves everything else to the grid's own test.
// For a caption, row and column are indexes of definition groups in the grid object, not of
// formatted rows or columns, and a side that does not own the caption stays -1.
uint16_t PFFormattedCrossTabObject::hitTest(int32_t px, int32_t py, int32_t& row, int32_t& column,
    PFFormattedReportObjectBase*& object) const
{
    if (!contains(this, px, py) || extraLabels.getSize() == 0)
        return PFFormattedGridObject::hitTest(px, py, row, column, object);
    PFFormattedReportObjectBase* found = nullptr;
    for (int32_t i = 0; i < extraLabels.getSize(); ++i) {
        PFFormattedReportObjectBase* text = extraLabels.at(i)->textObject;
        // Captions stand relative to the grid, so the point is brought into its frame first. Only
        // the text counts, not the label's margins, and if several hold the point the last one
        // wins.
        if (contains(text, px - x, py - y))
            found = text;
    }
    if (!found)
        return PFFormattedGridObject::hitTest(px, py, row, column, object);
    object = found;
    row = -1;
    column = -1;
    const RDReportObject* caption = found->reportObject;
    const int32_t r = captionOwner<RDCrossTabRow>(caption, gridObject->getRowCount(),
        [this](int32_t k) { return static_cast<RDGridGroup*>(gridObject->getRow(k)); });
    const int32_t c = captionOwner<RDCrossTabColumn>(caption, gridObject->getColumnCount(),
        [this](int32_t k) { return static_cast<RDGridGroup*>(gridObject->getColumn(k)); });
    if (r >= 0)
        row = r;
    if (c >= 0)
        column = c;
    return 1;
}

// Here occurrence counts from 0 over labels, cells and then captions, and is moved on by one when
// a caption is found, ready for the next call.
PFFormattedReportObjectBase* PFFormattedCrossTabObject::findFormattedObject(const RDReportObject* object,
    uint16_t& occurrence) const
{
    if (PFFormattedReportObjectBase* found = PFFormattedGridObject::findFormattedObject(object, occurrence))
        return found;
    // The grid counted its own occurrences; the captions go on from there.
    uint16_t count = 0;
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        const PFFormattedGridObjectLabel* label = labels.at(i);
        for (const PFFormattedReportObjectBase* candidate : {label->getFormattedObject(), label->textObject})
            if (candidate && candidate->reportObject == object)
                ++count;
    }
    for (int32_t i = 0; i < cells.getSize(); ++i)
        for (uint16_t k = 0; k < cells.at(i)->getObjectCount(); ++k)
            if (cells.at(i)->getObject(k) && cells.at(i)->getObject(k)->reportObject == object)
                ++count;
    for (int32_t i = 0; i < extraLabels.getSize(); ++i) {
        PFFormattedReportObjectBase* text = extraLabels.at(i)->textObject;
        if (!text || text->reportObject != object)
            continue;
        // With 2 uses counted in the grid and occurrence 3, the first caption is passed over (2 is
        // less than 3) and the second is returned, leaving occurrence at 4.
        if (count++ < occurrence)
            continue;
        ++occurrence;
        return text;
    }
    return nullptr;
}

// The grid's own labels have precedence. Among the captions the first whose text holds the point
// is taken, and the label is returned rather than its text object.
PFFormattedGridObjectLabel* PFFormattedCrossTabObject::labelAt(int32_t px, int32_t py) const
{
    if (PFFormattedGridObjectLabel* label = PFFormattedGridObject::labelAt(px, py))
        return label;
    if (!contains(this, px, py))
        return nullptr;
    for (int32_t i = 0; i < extraLabels.getSize(); ++i)
        if (contains(extraLabels.at(i)->textObject, px - x, py - y))
            return extraLabels.at(i);
    return nullptr;
}

void PFFormattedCrossTabObject::collectFormattedObjects(const RDReportObject* object, CSObArray& found) const
{
    // The captions are appended after the grid's own finds, in the order of extraLabels.
    PFFormattedGridObject::collectFormattedObjects(object, found);
    for (int32_t i = 0; i < extraLabels.getSize(); ++i) {
        PFFormattedReportObjectBase* text = extraLabels.at(i)->textObject;
        if (text && text->reportObject == object)
            static_cast<void>(found.add(text));
    }
}

void PFFormattedCrossTabObject::attachChildObjects()
{
    PFFormattedGridObject::attachChildObjects();
    for (int32_t i = 0; i < extraLabels.getSize(); ++i) {
        PFFormattedGridObjectLabel* label = extraLabels.at(i);
        if (!label->textObject)
            continue;
        // Turns the text's place within its label into one within the grid, the frame in which
        // hitTest and labelAt test it. A text at 0 in a label at 2180 with a margin of 40 moves to
        // 2220. The label must have its final place and margins by now, and a second call would
        // add them again.
        label->textObject->x += label->x + label->leftMargin;
        label->textObject->y += label->y + label->topMargin;
    }
}
