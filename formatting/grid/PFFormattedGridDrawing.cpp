/*
 * Draws a formatted grid part onto a port, or walks the same geometry to record its lines in the
 * part's line list. Both drawGrid functions build one PFFormattedGridDrawing for the pass, which
 * holds the origin, clip, cell-area edges and pens, and both finish in drawGridWith. In draw mode
 * that paints row and column backgrounds, cell objects, inner lines, labels and borders in this
 * order, so later steps lie over earlier ones; collect mode skips the fills and objects.
 * Coordinates stay relative to the origin until a line, fill or clip test needs them. A failing
 * cell or label ends the pass, while a failed brush is remembered and reported at the end.
 */
#include "formatting/grid/PFFormattedGridDrawing.h"

#include "analysis/grid/GridDesignDrawing.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formatting/grid/PFFormattedCrossTabObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObject.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/gdi/CGdiObject.h"

#include <climits>
#include <memory>
#include <new>

namespace {

// A side moved outward by `by`; a side at 0, or one the move would carry
// past the 32-bit range, stays.
int32_t grown(int32_t side, int32_t by)
{
    if (side == 0)
        return side;
    // The sum is taken in 64 bits so that the range test sees the true value; a 32-bit sum could
    // overflow before it was tested.
    const int64_t moved = static_cast<int64_t>(side) + by;
    return moved < INT32_MIN || moved > INT32_MAX ? side : static_cast<int32_t>(moved);
}

bool meets(const RECT& a, const RECT& b)
{
    // The comparisons are strict, so rectangles that merely share an edge do not meet: with
    // a.right 100 and b.left 100, b.left < a.right fails.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT rectOf(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return RECT{x, y, x + width, y + height};
}

bool hasObjects(const PFFormattedGridObjectLabel& label)
{
    return label.getFormattedObject() || label.textObject;
}

bool flag(const PFFormattedGridObjectLabel& label, int32_t bit)
{
    return (label.flags & (1u << bit)) != 0;
}

} // namespace

PFFormattedGridDrawing::PFFormattedGridDrawing(PFFormattedGridObject& part, CSPort& onto, const RECT* given,
    int32_t dx, int32_t dy, bool collecting)
    : grid(part), port(onto), band(given), collect(collecting)
{
    origin = POINT{part.x + dx, part.y + dy};
    // Border positions start from this content offset, while rows, columns, cells and labels carry
    // their own places relative to the origin.
    off = part.getContentOffset();
    const RDGridStyle* style = part.gridObject ? part.gridObject->getStyle() : nullptr;
    gridLines = style && style->showGridLines != 0;
    // The clip is in the port's coordinates, after the origin is added. A caller's band is widened
    // by ClipAllowance, so a left side of 1000 becomes 640; the port's own clip box is taken as it
    // is. When getClipBox answers 0, half the 32-bit range stands in, so that ordinary content
    // passes. Collect mode leaves the clip empty, because meetsClip answers before reading it.
    if (!collect) {
        if (given)
            clip = RECT{grown(given->left, -ClipAllowance), grown(given->top, -ClipAllowance),
                grown(given->right, ClipAllowance), grown(given->bottom, ClipAllowance)};
        else if (port.getClipBox(clip) == 0)
            clip = RECT{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    }
    // The first column gives the cell area's left, top and bottom, and the first row its width.
    // The columns must come first because cellRight is built on cellLeft; without columns or rows
    // the edges concerned stay 0.
    if (part.columns.getSize() > 0) {
        cellLeft = part.columns.at(0)->x;
        cellTop = part.columns.at(0)->y;
        cellBottom = cellTop + part.columns.at(0)->height;
    }
    if (part.rows.getSize() > 0)
        cellRight = cellLeft + part.rows.at(0)->width;
}

int32_t PFFormattedGridDrawing::width(int32_t kind) const
{
    return grid.lineWidth(kind);
}

const RDLineInGridObjectInfo* PFFormattedGridDrawing::record(int32_t kind) const
{
    const RDGridStyle* style = grid.gridObject ? grid.gridObject->getStyle() : nullptr;
    // The kind is checked before it indexes the style's records. The result points into the style,
    // so it is not the caller's to free.
    if (!style || kind < 0 || kind >= GridLine::KindCount)
        return nullptr;
    return &style->formattingOptions.getLineInfo(kind);
}

bool PFFormattedGridDrawing::isShown(int32_t kind) const
{
    const RDLineInGridObjectInfo* line = record(kind);
    return gridLines && line && line->shown != 0;
}

bool PFFormattedGridDrawing::meetsClip(const RECT& rect) const
{
    if (collect)
        return true;
    // The rectangle is moved by the origin because the clip is kept in port coordinates.
    const RECT placed{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
    return meets(placed, clip);
}

void PFFormattedGridDrawing::line(int32_t kind, int32_t bandWidth, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Recorded coordinates include the origin: x1 = 100 with origin.x = 1440 is stored as 1540.
    // The band's corners are recorded whatever bandWidth is, and no line record is looked up.
    if (collect) {
        grid.addLine(new (std::nothrow)
                PFFormattedGridLine(x1 + origin.x, y1 + origin.y, x2 + origin.x, y2 + origin.y, kind));
        return;
    }
    const RDLineInGridObjectInfo* info = record(kind);
    if (!info)
        return;
    // bandWidth only chooses between a filled band and a hairline; the thickness comes from the
    // corners the caller worked out. fill adds the origin itself, so the corners go in unshifted
    // here, while the hairline below has to add it.
    if (bandWidth != 0) {
        fill(RECT{x1, y1, x2, y2}, info->colour);
        return;
    }
    CPen* pen = hairlinePen(kind, *info);
    if (!pen)
        return;
    // The earlier pen is put back because the selected one belongs to this drawing and is deleted
    // with it, and GDI objects must not be deleted while a device context still has them selected.
    CGdiObject* previous = port.selectObject(pen);
    port.moveTo(x1 + origin.x, y1 + origin.y);
    port.lineTo(x2 + origin.x, y2 + origin.y);
    if (previous)
        port.selectObject(previous);
}

// The kind indexes the pen array directly, so it must lie in 0 to KindCount - 1; line() ensures
// this by obtaining the record first. A pen keeps the style and colour of its first use for the
// rest of the drawing. If allocation fails the slot stays empty and the next line of that kind
// tries again.
CPen* PFFormattedGridDrawing::hairlinePen(int32_t kind, const RDLineInGridObjectInfo& info)
{
    // A cosmetic pen: one device pixel whatever the zoom.
    std::unique_ptr<CPen>& pen = pens[static_cast<size_t>(kind)];
    if (!pen)
        pen.reset(new (std::nothrow) CPen(GridLinePenStyle(info.style), 1, info.colour));
    return pen.get();
}

void PFFormattedGridDrawing::fill(const RECT& rect, uint32_t colour)
{
    // Empty or reversed rectangles are dropped here, so callers may pass bands that have shrunk to
    // nothing.
    if (collect || colour == RDGridGroup::NoColour || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    CBrush brush;
    if (!brush.CreateSolidBrush(colour)) {
        // Only the first failure is reported and kept. The drawing goes on without this fill, and
        // status() hands the code back at the end of the pass.
        if (!firstFailure)
            firstFailure = ReportError(BrushFailed);
        return;
    }
    port.fillRect(RECT{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y},
        &brush);
}

void PFFormattedGridDrawing::drawGroup(const PFFormattedGridGroup& group, bool)
{
    // Each edge maps on its own, so the fill ends where the next line band
    // begins whatever that band's width.
    if (group.group)
        fill(rectOf(group.x, group.y, group.width, group.height), group.group->getColour());
}

// The order is background, objects, then lines, so the label's lines stay visible over its own
// fill. A failure from the label's draw returns at once and its lines are left out. In collect
// mode only the lines are handled.
uint32_t PFFormattedGridDrawing::drawLabel(PFFormattedGridObjectLabel& label, bool showGrid, uint16_t throughImage)
{
    const bool indented = grid.indentedRowLabels();
    const bool crossTab = grid.isCrossTab() != 0;
    if (!collect) {
        // The background is left out for an indented row label that has objects and has flag bit 0
        // clear, and for any label whose colour is NoColour.
        if ((!indented || !label.isRowLabel || !hasObjects(label) || flag(label, 0))
            && label.backColour != PFFormattedGridObjectLabel::NoColour) {
            // Outside a cross-tab, a label without a formatted object also fills the strip where
            // its own separator would go: to the left for a row label that is not indented, above
            // for a column label. With x = 2000 and a line width of 20 the fill starts at 1980,
            // and a separator drawn afterwards covers that strip.
            RECT area = rectOf(label.x, label.y, label.width, label.height);
            if (label.isRowLabel && !crossTab && !label.getFormattedObject() && !indented)
                area.left -= width(GridLine::RowLabelsVertical);
            if (!label.isRowLabel && !crossTab && !label.getFormattedObject())
                area.top -= width(GridLine::ColumnLabelsHorizontal);
            fill(area, label.backColour);
        }
        if (const uint32_t failed = label.draw(port, band, origin.x, origin.y, throughImage))
            return failed;
    }
    if (showGrid)
        drawLabelLines(label);
    return Status::Ok;
}

// Works out whether the label gets a line on its left and on its top. Right and bottom edges are
// not handled here; they come from the neighbouring labels or the borders.
void PFFormattedGridDrawing::drawLabelLines(const PFFormattedGridObjectLabel& label)
{
    const bool rowLabel = label.isRowLabel != 0;
    // Missing objects count only outside the cross-tab model; within it this is false whatever the
    // label holds.
    const bool noObjects = !grid.isCrossTabModel() && !hasObjects(label);
    const int32_t leftKind = rowLabel ? GridLine::RowLabelsVertical : GridLine::ColumnLabelsVertical;
    const int32_t topKind = rowLabel ? GridLine::RowLabelsHorizontal : GridLine::ColumnLabelsHorizontal;
    // The records' own marks decide here, not the grid-lines flag.
    const RDLineInGridObjectInfo* mark = record(rowLabel ? GridLine::RowLabelsVertical : GridLine::ColumnLabelsHorizontal);
    // One record per label type switches both of its lines: the vertical one for row labels, the
    // horizontal one for column labels.
    if (!mark || !mark->shown)
        return;
    bool left = false;
    bool top = false;
    if (grid.indentedRowLabels() && rowLabel && !flag(label, 0)) {
        top = !hasObjects(label);
    } else {
        // Flag bit 0 turns off the default lines, and the other bits force single lines back on:
        // bit 2, or bit 4 for a row label, the left one; bit 1, or bit 3 for a column label, the
        // top one. A column label with flags 0x5 therefore has a left line and no top line.
        // Without objects, a row label loses its default left line and a column label its default
        // top line.
        left = ((!rowLabel || !noObjects) && !flag(label, 0)) || flag(label, 2) || (rowLabel && flag(label, 4));
        top = ((rowLabel || !noObjects) && !flag(label, 0)) || flag(label, 1) || (!rowLabel && flag(label, 3));
    }
    const int32_t columnAreaTop = off.y + width(GridLine::ColumnLabelsTopBorder);
    const int32_t rowAreaLeft = off.x + width(GridLine::RowLabelsLeftBorder);
    const int32_t right = label.x + label.width;
    if (left) {
        // A label at the start of its area draws no line on that side, since the area's border
        // already lies there.
        const bool atStart = rowLabel ? label.x == rowAreaLeft : label.x == cellLeft;
        const RDLineInGridObjectInfo* info = record(leftKind);
        if (!atStart && info) {
            const int32_t w = info->width;
            // Below the first tier of column labels the line starts higher by the horizontal
            // line's width, so that it crosses the separator above and leaves no notch. With x =
            // 500, y = 300, height 200 and both widths 20, the band runs from (480, 280) to (500,
            // 500).
            const int32_t c = !rowLabel && label.y != columnAreaTop ? width(GridLine::ColumnLabelsHorizontal) : 0;
            line(leftKind, w, label.x - w, label.y - c, label.x, label.y + label.height);
        }
    }
    if (top) {
        const PFFormattedGridRow* firstRow = grid.rows.getSize() > 0 ? grid.rows.at(0) : nullptr;
        // Without rows there is no first row to compare with, so a row label is then not treated
        // as being at the start.
        const bool atStart = rowLabel ? firstRow && label.y == firstRow->y : label.y == columnAreaTop;
        const RDLineInGridObjectInfo* info = record(topKind);
        if (!atStart && info) {
            const int32_t w = info->width;
            int32_t c = 0;
            int32_t e = 0;
            // The top line is lengthened over the vertical line bands on either side so that
            // corners close, but not at the outer ends of the label area, where it would run into
            // the border. A column label at x = 500 with right edge 900 and a vertical width of
            // 20, away from both ends, gets a line from 480 to 920.
            if (rowLabel) {
                c = label.x == rowAreaLeft ? 0 : width(GridLine::RowLabelsVertical);
                e = right == cellLeft - width(GridLine::RowLabelsRightBorder) ? 0 : width(GridLine::RowLabelsVertical);
            } else {
                const PFFormattedGridColumn* lastColumn = grid.columns.last();
                c = label.x == cellLeft ? 0 : width(GridLine::CellsVertical);
                e = lastColumn && right == lastColumn->x + lastColumn->width ? 0 : width(GridLine::CellsVertical);
            }
            line(topKind, w, label.x - c, label.y - w, right + e, label.y);
        }
    }
}

void PFFormattedGridDrawing::drawBorders()
{
    // This guard also covers drawDimensionSeparators, which reads the first and last row without
    // checking.
    if (grid.rows.getSize() == 0 || grid.columns.getSize() == 0)
        return;
    const int32_t w2 = width(GridLine::RowLabelsTopBorder);
    const int32_t w3 = width(GridLine::RowLabelsBottomBorder);
    const int32_t w9 = width(GridLine::ColumnLabelsBottomBorder);
    const int32_t w10 = width(GridLine::ColumnLabelsLeftBorder);
    const int32_t w11 = width(GridLine::ColumnLabelsRightBorder);
    const PFFormattedGridRow* lastRow = grid.rows.last();
    const PFFormattedGridColumn* lastColumn = grid.columns.last();
    // These are the far edges of the last row and column. They are kept apart from cellBottom and
    // cellRight, which derive from the first column's height and the first row's width.
    const int32_t b = lastRow->y + lastRow->height;
    const int32_t r = lastColumn->x + lastColumn->width;
    struct Border {
        int32_t kind;
        RECT band;
    };
    // These three depend on showRowLabels; the right border of the row labels is in the second
    // list because it also bounds the cell area. Array order is drawing order, so where bands
    // overlap at a corner the later one covers the earlier: the left border spans the full height,
    // including the ends of the top and bottom ones.
    const Border rowLabelBorders[] = {
        {GridLine::RowLabelsTopBorder, {off.x, cellTop - w2, cellLeft, cellTop}},
        {GridLine::RowLabelsBottomBorder, {off.x, cellBottom, cellLeft, cellBottom + w3}},
        {GridLine::RowLabelsLeftBorder,
            {off.x, cellTop - w2, off.x + width(GridLine::RowLabelsLeftBorder), cellBottom + w3}},
    };
    const Border otherBorders[] = {
        {GridLine::RowLabelsRightBorder,
            {cellLeft - width(GridLine::RowLabelsRightBorder), cellTop - w2, cellLeft, cellBottom + w3}},
        {GridLine::ColumnLabelsTopBorder,
            {cellLeft - w10, off.y, cellRight + w11, off.y + width(GridLine::ColumnLabelsTopBorder)}},
        {GridLine::ColumnLabelsLeftBorder, {cellLeft - w10, off.y, cellLeft, cellTop}},
        {GridLine::ColumnLabelsRightBorder, {cellRight, off.y, cellRight + w11, cellTop}},
        {GridLine::ColumnLabelsBottomBorder, {cellLeft - w10, cellTop - w9, cellRight + w11, cellTop}},
        {GridLine::CellsBottomBorder, {cellLeft - w10, b, cellRight + w11, b + width(GridLine::CellsBottomBorder)}},
        {GridLine::CellsRightBorder, {r, cellTop - w9, r + width(GridLine::CellsRightBorder), cellBottom + width(GridLine::CellsBottomBorder)}},
    };
    // Unlike the label lines, borders need the style's grid-lines flag as well as the record's own
    // mark. A border whose width is 0 comes out as a hairline.
    auto draw = [this](const Border& border) {
        if (isShown(border.kind))
            line(border.kind, border.band.left, border.band.top, border.band.right, border.band.bottom);
    };
    if (grid.showRowLabels)
        for (const Border& border : rowLabelBorders)
            draw(border);
    for (const Border& border : otherBorders)
        draw(border);
    drawDimensionSeparators();
}

void PFFormattedGridDrawing::drawDimensionSeparators()
{
    const RDGridObject* gridObject = grid.getGridReportObject();
    const RDGridObjectDefinition* definition = gridObject ? gridObject->getDefinition() : nullptr;
    if (!isShown(GridLine::RowLabelsVertical) || !grid.indentedRowLabels() || !grid.showRowLabels || !definition
        || definition->getRowDimensionCount() <= 1)
        return;
    // Indented labels draw no lines of their own between the dimensions'
    // label columns, so each dimension after the first gets one down the
    // whole cell area at its label column's left edge.
    const int32_t w0 = width(GridLine::RowLabelsVertical);
    // Measured from the top of the first row to the bottom of the last, so the line bands between
    // the rows are included.
    const int32_t h = grid.rows.last()->y + grid.rows.last()->height - grid.rows.at(0)->y;
    for (int32_t d = 1; d < definition->getRowDimensionCount(); ++d) {
        // The level indexes rowLabelExtents, so a dimension whose level falls outside the list
        // gets no separator.
        const int32_t level = definition->getFirstRowOfDimension(d);
        if (level < 0 || level >= grid.rowLabelExtents.getSize())
            continue;
        // The extent is measured back from the right end of the heading. With a heading width of
        // 3000, an extent of 1800 and off.x of 100, x is 1300, and the band ends there.
        const int32_t x
            = gridObject->getRowHeadingWidth() - static_cast<int32_t>(grid.rowLabelExtents.getAt(level)) + off.x;
        line(GridLine::RowLabelsVertical, x - w0, cellTop, x, cellTop + h);
    }
}

uint32_t PFFormattedGridObject::drawGrid(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t collect, uint16_t throughImage)
{
    PFFormattedGridDrawing drawing(*this, port, band, xOrigin, yOrigin, collect != 0);
    return drawGridWith(drawing, throughImage);
}

uint32_t PFFormattedGridObject::drawGridWith(PFFormattedGridDrawing& drawing, uint16_t throughImage)
{
    // Columns are filled after rows, so a column's colour wins where the two cross. Cell objects
    // follow all the backgrounds, otherwise a later fill would hide them.
    if (!drawing.isCollecting()) {
        for (int32_t i = 0; i < rows.getSize(); ++i) {
            const PFFormattedGridRow* row = rows.at(i);
            if (drawing.meetsClip(RECT{row->x, row->y, row->x + row->width, row->y + row->height}))
                drawing.drawGroup(*row, i == rows.getSize() - 1);
        }
        for (int32_t i = 0; i < columns.getSize(); ++i) {
            const PFFormattedGridColumn* column = columns.at(i);
            if (drawing.meetsClip(RECT{column->x, column->y, column->x + column->width, column->y + column->height}))
                drawing.drawGroup(*column, i == columns.getSize() - 1);
        }
        if (isCrossTab())
            repaintGrandTotals(drawing);
        for (int32_t i = 0; i < cells.getSize(); ++i) {
            PFFormattedGridCell* cell = cells.at(i);
            if (!drawing.meetsClip(RECT{cell->x, cell->y, cell->x + cell->width, cell->y + cell->height}))
                continue;
            if (const uint32_t status =
                    cell->drawObjects(drawing.port, drawing.band, drawing.origin.x, drawing.origin.y, throughImage))
                return status;
        }
    }
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    // This flag governs the labels' own lines and is separate from showGridLines, which isShown
    // tests for inner lines and borders.
    const bool showGrid = style && style->showGrid != 0;
    if (drawing.isShown(GridLine::CellsHorizontal)) {
        const int32_t w = drawing.width(GridLine::CellsHorizontal);
        // A line belongs to the row below it and lies just above that row's top: y = 600 with
        // width 20 gives a band from 580 to 600. The loop starts at 1 because the first row has
        // the border above it. The clip test reaches up by w, so a line is still drawn when it
        // alone shows in the clip.
        for (int32_t i = 1; i < rows.getSize(); ++i) {
            const PFFormattedGridRow* row = rows.at(i);
            if (row->cells.getSize() > 0
                && drawing.meetsClip(RECT{row->x, row->y - w, row->x + row->width, row->y + row->height}))
                drawing.line(GridLine::CellsHorizontal, row->x, row->y - w, row->x + row->width, row->y);
        }
    }
    if (drawing.isShown(GridLine::CellsVertical)) {
        const int32_t w = drawing.width(GridLine::CellsVertical);
        // The same scheme applies to columns, with the line to the left of each column after the
        // first.
        for (int32_t i = 1; i < columns.getSize(); ++i) {
            const PFFormattedGridColumn* column = columns.at(i);
            if (column->cells.getSize() > 0
                && drawing.meetsClip(RECT{column->x - w, column->y, column->x + column->width, column->y + column->height}))
                drawing.line(GridLine::CellsVertical, column->x - w, column->y, column->x, column->y + column->height);
        }
    }
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        PFFormattedGridObjectLabel* label = labels.at(i);
        if (!drawing.meetsClip(RECT{label->x, label->y, label->x + label->width, label->y + label->height}))
            continue;
        if (const uint32_t status = drawing.drawLabel(*label, showGrid, throughImage))
            return status;
    }
    drawing.drawBorders();
    // Reached when no cell or label failed, so the only error it can carry is a brush failure.
    return drawing.status();
}

void PFFormattedGridObject::repaintGrandTotals(PFFormattedGridDrawing& drawing)
{
    // The grand total keeps its own colour where it crosses the columns;
    // the grand-total column then wins over everything before it.
    if (rows.getSize() > 0) {
        // The total stands first in the alternate order and last otherwise, so with three rows in
        // the usual order row 2 is filled again. The level test keeps an ordinary group in that
        // place from being repainted.
        const PFFormattedGridRow* total = alternateRowOrder() ? rows.at(0) : rows.last();
        if (total->getLevel() == 0
            && drawing.meetsClip(RECT{total->x, total->y, total->x + total->width, total->y + total->height}))
            drawing.drawGroup(*total, !alternateRowOrder());
    }
    if (columns.getSize() > 0) {
        const PFFormattedGridColumn* total = alternateColumnOrder() ? columns.at(0) : columns.last();
        if (total->getLevel() == 0
            && drawing.meetsClip(RECT{total->x, total->y, total->x + total->width, total->y + total->height}))
            drawing.drawGroup(*total, !alternateColumnOrder());
    }
}

void PFFormattedGridObject::drawToScratchPort(int32_t dx, int32_t dy)
{
    // Each collect starts afresh, so writing a part twice writes its lines
    // once.
    lines.deleteElements();
    CSPort scratch;
    // The offsets end up in the recorded coordinates. The status can be dropped because collect
    // mode runs neither the object drawing nor the brush creation that could set one.
    static_cast<void>(drawGrid(scratch, nullptr, dx, dy, 1, 0));
}

uint32_t PFFormattedCrossTabObject::draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t throughImage, uint16_t)
{
    // Without a value grid there is nothing to draw, and this counts as success.
    if (!valueGrid)
        return Status::Ok;
    return drawGrid(port, band, xOrigin, yOrigin, 0, throughImage);
}

// Runs the extra labels and grand-total separators before the common steps, so whatever
// drawGridWith paints over the same place ends up on top. Sharing one drawing object also carries
// a brush failure from the extra labels through to the final status.
uint32_t PFFormattedCrossTabObject::drawGrid(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t collect, uint16_t throughImage)
{
    PFFormattedGridDrawing drawing(*this, port, band, xOrigin, yOrigin, collect != 0);
    const RDGridStyle* style = gridObject ? gridObject->getStyle() : nullptr;
    const bool showGrid = style && style->showGrid != 0;
    for (int32_t i = 0; i < extraLabels.getSize(); ++i) {
        PFFormattedGridObjectLabel* label = extraLabels.at(i);
        if (!drawing.meetsClip(RECT{label->x, label->y, label->x + label->width, label->y + label->height}))
            continue;
        if (const uint32_t status = drawing.drawLabel(*label, showGrid, throughImage))
            return status;
    }
    // This test also guarantees the non-null grid object and style that drawGrandTotalSeparators
    // dereferences.
    if (style && style->showGridLines)
        drawGrandTotalSeparators(drawing);
    return drawGridWith(drawing, throughImage);
}

void PFFormattedCrossTabObject::drawGrandTotalSeparators(PFFormattedGridDrawing& drawing)
{
    const RDGridStyle* style = gridObject->getStyle();
    // Separator bands take the record's own width; the border widths below come from the grid's
    // answer through width().
    auto ownWidth = [&drawing](int32_t kind) {
        const RDLineInGridObjectInfo* info = drawing.record(kind);
        return info ? info->width : 0;
    };
    const int32_t w2 = drawing.width(GridLine::RowLabelsTopBorder);
    const int32_t w4 = drawing.width(GridLine::RowLabelsLeftBorder);
    const int32_t w8 = drawing.width(GridLine::ColumnLabelsTopBorder);
    const int32_t w9 = drawing.width(GridLine::ColumnLabelsBottomBorder);
    const int32_t w10 = drawing.width(GridLine::ColumnLabelsLeftBorder);
    // A total needs at least one other row to be separated from, hence the size test; the column
    // test works alike. The total row is checked against isColumnGrandTotalSuppressed and the
    // total column against isRowGrandTotalSuppressed.
    const PFFormattedGridRow* totalRow =
        rows.getSize() > 1 ? (alternateRowOrder() ? rows.at(0) : rows.last()) : nullptr;
    const bool rowSeparators = totalRow && totalRow->getLevel() == 0 && !style->isColumnGrandTotalSuppressed();
    const PFFormattedGridColumn* totalColumn =
        columns.getSize() > 1 ? (alternateColumnOrder() ? columns.at(0) : columns.last()) : nullptr;
    const bool columnSeparators =
        totalColumn && totalColumn->getLevel() == 0 && !style->isRowGrandTotalSuppressed();
    // Gives the lower edge of the separator band. In the usual order a total at y = 4000 with
    // width 20 has its band from 3980 to 4000, just above it. In the alternate order a total at y
    // = 1000 with height 300 gives 1320, so the band from 1300 to 1320 lies just below. It may be
    // called only when rowSeparators holds, since totalRow can otherwise be null; columnX follows
    // the same rule.
    auto rowY = [&](int32_t kind) {
        return alternateRowOrder() ? totalRow->y + totalRow->height + ownWidth(kind) : totalRow->y;
    };
    auto columnX = [&](int32_t kind) {
        return alternateColumnOrder() ? totalColumn->x + totalColumn->width + ownWidth(kind) : totalColumn->x;
    };
    constexpr int32_t Column16 = 16;
    constexpr int32_t Column17 = 17;
    constexpr int32_t Row18 = 18;
    constexpr int32_t Row19 = 19;
    // Kind 19 crosses the row labels and ends at totalRow->x - w10, exactly where kind 18 starts
    // across the cells, so the two parts join into one line.
    if (rowSeparators && showRowLabels && drawing.isShown(Row19)) {
        const int32_t y = rowY(Row19);
        drawing.line(Row19, ownWidth(Row19), drawing.off.x + w4, y - ownWidth(Row19), totalRow->x - w10, y);
    }
    if (columnSeparators && drawing.isShown(Column16)) {
        const int32_t x = columnX(Column16);
        drawing.line(Column16, ownWidth(Column16), x - ownWidth(Column16), totalColumn->y - w2, x,
            totalColumn->y + totalColumn->height);
    }
    // Kind 17 runs through the column-label area, between its top and bottom borders, while kind
    // 16 above covers the cell area.
    if (columnSeparators && drawing.isShown(Column17)) {
        const int32_t x = columnX(Column17);
        drawing.line(Column17, ownWidth(Column17), x - ownWidth(Column17), drawing.off.y + w8, x,
            totalColumn->y - w9);
    }
    if (rowSeparators && drawing.isShown(Row18)) {
        const int32_t y = rowY(Row18);
        drawing.line(Row18, ownWidth(Row18), totalRow->x - w10, y - ownWidth(Row18), totalRow->x + totalRow->width,
            y);
    }
}
