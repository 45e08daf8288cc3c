// The row and column headings of a formatted grid part: one label per
// group value and per group total, spanning the rows (columns) of its
// group, with the table span every label carries for export. They run
// after the cells are placed and the rows and columns positioned, and
// append to `labels`; they never move cells.
#include "formatting/grid/PFFormattedGridObject.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridGroup.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// A level without a definition group or condition counts as not suppressed. A false result
// therefore does not prove that the group exists, and the pointer needs its own null test before
// use.
bool labelSuppressed(const RDGridGroup* group)
{
    const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
    return condition && condition->isLabelSuppressed();
}

// Read by the indented row layout alone: a level whose subtotals are suppressed takes no label
// width there and adds no indent step. A missing group or condition reads as not suppressed.
bool subtotalSuppressed(const RDGridGroup* group)
{
    const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
    return condition && condition->isSubtotalSuppressed();
}

// Table positions are kept in 16 bits. Clamping before the cast turns -1, the place before the
// first row, into 0 and 70000 into 65535; a bare cast would wrap -1 round to 65535.
uint16_t tableSpan(int64_t value)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF));
}

// Rebuilds the text layout after a label has grown, since the text was laid out before the label
// reached its present size. Labels without a string field or a text definition are left alone, and
// a failed layout does not stop the pass because its status is dropped.
void layOutAgain(PFFormattedGridObjectLabel* label, CSPort* port)
{
    auto* text = label ? dynamic_cast<PFFormattedStringFieldObjectInGrid*>(label->getFormattedObject()) : nullptr;
    if (text && text->getTextDefinition())
        static_cast<void>(text->buildLayout(port));
}

// One axis of the grid seen the same way: "along" runs with the rows
// (columns) of the axis, "across" through the label band beside them.
class HeadingAxis {
public:
    // Holds a reference, so the axis must not outlive its grid; the entry points below build one
    // as a temporary for a single pass.
    HeadingAxis(PFFormattedGridObject& owner, bool rowAxis) : grid(owner), rows(rowAxis) {}

    // Levels number the definition groups, 0 being the outermost, while groupCount() counts the
    // formatted rows or columns. A grid with 2 levels can have 50 rows, so the two are not
    // interchangeable as loop bounds.
    int32_t levels() const { return rows ? grid.rowCount : grid.columnCount; }
    int32_t groupCount() const { return rows ? grid.rows.getSize() : grid.columns.getSize(); }
    PFFormattedGridGroup* group(int32_t i) const
    {
        // The cast gives both branches one type; pointers to the row and the column class do not
        // convert to each other.
        return rows ? static_cast<PFFormattedGridGroup*>(grid.rows.at(i)) : grid.columns.at(i);
    }
    RDGridGroup* definition(int32_t level) const
    {
        return rows ? grid.definitionRow(level) : grid.definitionColumn(level);
    }
    // The share of the label band that a level's heading takes: its width beside rows, its height
    // above columns. A missing definition group takes nothing.
    int32_t valueExtent(const RDGridGroup* d) const
    {
        return !d ? 0 : rows ? d->getHeadingAreaWidth() : d->getHeadingAreaHeight();
    }
    int32_t totalExtent(const RDGridGroup* d) const
    {
        return !d ? 0 : rows ? d->getLabelObjectAreaWidth() : d->getLabelObjectAreaHeight();
    }
    int32_t along(const PFFormattedGridGroup& g) const { return rows ? g.y : g.x; }
    int32_t alongExtent(const PFFormattedGridGroup& g) const { return rows ? g.height : g.width; }
    int32_t across(const PFFormattedGridGroup& g) const { return rows ? g.x : g.y; }
    // Table rows (columns) of the labels' own axis, and those of the band.
    uint16_t& alongFirst(PFFormattedGridObjectLabel& l) const { return rows ? l.firstTableRow : l.firstTableColumn; }
    // These accessors return references, so the passes can assign a span or step it by one in
    // place. On the column axis the roles of table row and table column swap.
    uint16_t& alongLast(PFFormattedGridObjectLabel& l) const { return rows ? l.lastTableRow : l.lastTableColumn; }
    uint16_t& acrossFirst(PFFormattedGridObjectLabel& l) const { return rows ? l.firstTableColumn : l.firstTableRow; }
    uint16_t& acrossLast(PFFormattedGridObjectLabel& l) const { return rows ? l.lastTableColumn : l.lastTableRow; }
    // Label rows (columns) before the cells, with or without the totals'.
    int32_t base() const
    {
        // The cells start below the column labels (or right of the row labels), so group r of the
        // axis stands in table row r + base(). With 2 column label rows, the first row of cells is
        // table row 2.
        const RDGridObject* object = grid.getGridReportObject();
        return rows ? object->getColumnLabelRowCount(true) : object->getRowLabelColumnCount(true);
    }
    int32_t bandCount() const
    {
        const RDGridObject* object = grid.getGridReportObject();
        return rows ? object->getRowLabelColumnCount(false) : object->getColumnLabelRowCount(false);
    }
    // Puts the label beside `g` at `distance` before the cells; `acrossSize`
    // below 0 keeps the factory's extent across.
    void place(PFFormattedGridObjectLabel& label, const PFFormattedGridGroup& g, int32_t distance,
        int32_t acrossSize) const
    {
        // The near corner is set first because the far edge is worked out from it. With g.x 1000,
        // a distance of 300 and acrossSize 200, a row label runs from 700 to 900. Along the axis
        // it covers just the one row; spanning comes later through growBack or growForward.
        if (rows) {
            label.x = g.x - distance;
            label.y = g.y;
            if (acrossSize >= 0)
                label.setRight(label.x + acrossSize);
            label.setBottom(g.y + g.height);
        } else {
            label.x = g.x;
            label.y = g.y - distance;
            if (acrossSize >= 0)
                label.setBottom(label.y + acrossSize);
            label.setRight(g.x + g.width);
        }
    }
    // The backward pass moves a label's leading edge to an earlier row or column; the forward pass
    // moves the trailing edge with growForward instead.
    void growBack(PFFormattedGridObjectLabel& label, int32_t to) const
    {
        if (rows)
            label.setTop(to);
        else
            label.setLeft(to);
    }
    void growForward(PFFormattedGridObjectLabel& label, int32_t to) const
    {
        if (rows)
            label.setBottom(to);
        else
            label.setRight(to);
    }

    // Offsets of each level's labels from the cells, and the widths of the
    // total captions.
    void computeBands(std::vector<int32_t>& offset, std::vector<int32_t>& totalWidth) const
    {
        // Runs from the innermost level outward, because each offset builds on the next deeper
        // one. With three levels of extent 100, an outer line of 10 and inner lines of 5, the
        // offsets are 110 for level 2, 215 for level 1 and 320 for level 0. A suppressed level, or
        // one without a heading, repeats the deeper offset and so takes no room. Both vectors must
        // already hold one entry per level.
        const int32_t n = levels();
        const int32_t outer = grid.lineWidth(rows ? GridLine::RowLabelsRightBorder : GridLine::RowLabelsTopBorder);
        const int32_t inner =
            grid.lineWidth(rows ? GridLine::RowLabelsVertical : GridLine::ColumnLabelsHorizontal);
        for (int32_t i = n - 1; i >= 0; --i) {
            const RDGridGroup* d = definition(i);
            // A cross-tab with a single level that shows a total label has just that label in its
            // band, so the band takes the total label's extent instead of the heading's.
            if (n == 1 && grid.isCrossTab() && PFFormattedGridObject::showsTotalLabel(d, 0, 1))
                offset[0] = totalExtent(d) + outer;
            else if (i == n - 1)
                offset[i] = valueExtent(d) + outer;
            else if (!labelSuppressed(d) && d && d->getHeading())
                offset[i] = valueExtent(d) + offset[i + 1] + inner;
            else
                offset[i] = offset[i + 1];
        }
        // With one level there is no deeper band for a caption to fill, so the caption gets the
        // whole band without its border line.
        if (n < 2) {
            totalWidth[0] = offset[0] - outer;
            return;
        }
        // A caption fills the bands deeper than its own level. With the offsets 110, 215 and 320
        // above and totals shown at levels 0 and 1, the widths are 110 - 10 = 100 for level 1 and
        // 215 - 10 = 205 for level 0. If level 1 shows no total, the gap becomes 110 + 5 = 115,
        // and level 0's caption shrinks to 215 - 115 = 100, the band of level 1 alone.
        totalWidth[n - 1] = 0;
        int32_t gap = outer;
        for (int32_t i = n - 2; i >= 0; --i) {
            if (!PFFormattedGridObject::showsTotalLabel(definition(i), i, n))
                gap = offset[i + 1] + inner;
            else
                totalWidth[i] = offset[i + 1] - gap;
        }
    }

    PFFormattedGridObject& grid;
    bool rows;
};

// What a pass remembers from row to row, indexed by level. An entry in `open` is the value label
// still growing at that level, null when there is none; the grid's `labels` owns the objects, so
// nothing is freed here. The level count must be positive, since computeBands writes the first and
// last entries.
struct PassState {
    explicit PassState(int32_t n) : offset(n, 0), totalWidth(n, 0), open(n, nullptr), openTotal(n, nullptr) {}
    std::vector<int32_t> offset;
    std::vector<int32_t> totalWidth;
    std::vector<PFFormattedGridObjectLabel*> open;
    std::vector<PFFormattedGridObjectLabel*> openTotal;
};

// The value label object of level `level`'s definition group, shown unless
// its condition suppresses it; the innermost level's always when asked.
RDReportObject* valueObjectOf(const RDGridGroup* d, int32_t level, int32_t n, bool innermostAlways)
{
    // A group without a heading yields none, even at the innermost level where suppression is
    // overruled. In the condition below, && binds tighter than ||, so `innermostAlways` matters
    // only for level n - 1.
    if (!d || !d->getHeading())
        return nullptr;
    return !labelSuppressed(d) || (innermostAlways && level == n - 1) ? d->getHeading() : nullptr;
}

// The backward pass of either axis, from the last row (column) to the first.
uint32_t layoutBackward(PFFormattedGridObject& grid, const HeadingAxis& axis, FormulaDataSource* context,
    CSPort* port)
{
    // A grid without row levels is reported as an error here, while one without column levels
    // simply has no labels to make. The forward pass accepts both.
    const int32_t n = axis.levels();
    if (n <= 0)
        return axis.rows ? ReportError(Status::NotSupported) : Status::Ok;
    PassState pass(n);
    axis.computeBands(pass.offset, pass.totalWidth);
    // Read once for the pass: `base` turns a group's position into a table row, and `bandCount` is
    // the number of table columns (rows) the labels may span.
    const int32_t base = axis.base();
    const int32_t bandCount = axis.bandCount();
    const int32_t adjustment = grid.labelColumnAdjustment();
    // The total captions this pass made, by their place in `labels`: only
    // they trim the label made after them. A heading without a value (the
    // grand total's) is no caption; trimming after it would take a row off
    // the next heading, even below its first row.
    std::vector<int32_t> captions;
    // Going backward, the first row met of a group is its last one. The labels are made there and
    // grow back over the earlier rows until another group takes over their level.
    for (int32_t r = axis.groupCount() - 1; r >= 0; --r) {
        PFFormattedGridGroup& R = *axis.group(r);
        DSGridGroup* g = R.getValueGroup();
        if (!g)
            continue;
        const int32_t own = std::min<int32_t>(R.getLevel(), n - 1);
        // A row at level `own` starts another group at that level, so labels there and deeper must
        // stop growing. Without this, a heading of the group below would stretch over rows that
        // belong to its neighbour.
        for (int32_t l = own; l < n; ++l)
            pass.open[l] = pass.openTotal[l] = nullptr;
        bool atOwnLevel = true;
        while (g) {
            // Climbs from the row's own value group through its parents, making the caption first
            // and the heading second. The trimming at the end relies on that order, since it pairs
            // a caption with the label that follows it in `labels`.
            const int32_t L = std::min<int32_t>(grid.axisLevel(*g), n - 1);
            const RDGridGroup* D = axis.definition(L);
            RDReportObject* valueObject = valueObjectOf(D, L, n, true);
            RDReportObject* totalObject =
                atOwnLevel && PFFormattedGridObject::showsTotalLabel(D, L, n) ? D->getTotalLabel() : nullptr;
            PFFormattedGridObjectLabel* T = nullptr;
            if (totalObject) {
                if (const uint32_t status = grid.addTextLabel(totalObject, context, port, g, T))
                    return status;
                // The position stays valid to the end of the pass, because labels are only
                // appended here and none is removed.
                captions.push_back(grid.labels.getSize() - 1);
                axis.alongFirst(*T) = axis.alongLast(*T) = tableSpan(r + base);
                axis.acrossFirst(*T) = tableSpan(grid.ownLabelColumn(*g));
                axis.acrossLast(*T) = tableSpan(bandCount > 0 ? bandCount - 1 : 0);
                // The caption begins where the next deeper band begins. With the offsets 110, 215
                // and 320, level 0's caption starts 215 before the cells and is 205 wide, so it
                // ends 10 short of them, at the outer line. The single level of a cross-tab has no
                // deeper band and uses its own offset.
                const int32_t k = grid.isCrossTab() && n == 1 ? 0 : L + 1;
                axis.place(*T, R, k < n ? pass.offset[k] : 0, pass.totalWidth[L]);
            }
            if (valueObject) {
                PFFormattedGridObjectLabel* V = nullptr;
                if (const uint32_t status = grid.addValueLabel(valueObject, context, port, g, V))
                    return status;
                const int32_t d = grid.ownLabelColumn(*g) - adjustment;
                // A label short of the last band column starts one row too far on, because the
                // growth loop below steps it back for this same row. With r 4 and base 1 it is set
                // to 6 and comes back to 5 at once; row 3 then takes it to 4.
                axis.alongFirst(*V) = tableSpan(r + base + (d + 1 < bandCount ? 1 : 0));
                axis.alongLast(*V) = tableSpan(r + base);
                axis.acrossFirst(*V) = axis.acrossLast(*V) = tableSpan(std::max(d, 0));
                axis.place(*V, R, pass.offset[L], -1);
                // Innermost labels belong to a single row and are not left open, so they miss the
                // growth loop and keep the table row set above.
                if (L != n - 1) {
                    pass.open[L] = V;
                    pass.openTotal[L] = T;
                }
            }
            DSGridGroup* parent = g->getParent();
            if (!parent)
                break;
            const int32_t pl = std::min<int32_t>(grid.axisLevel(*parent), n - 1);
            // The parent's label is still open from a row handled before, and so its own ancestors
            // were dealt with then. Going on would label them a second time.
            if (pass.open[pl] && pass.open[pl]->valueGroup == parent)
                break;
            // A jump of more than one level means that a level between has no group in this chain.
            // The parent may then show its total caption here as though the row were its own.
            atOwnLevel = L - pl > 1;
            for (int32_t l = pl + 1; l < L; ++l)
                pass.open[l] = pass.openTotal[l] = nullptr;
            g = parent;
        }
        // Stretches the open labels of the enclosing levels back to this row, including those just
        // made, whose rectangle already starts here.
        for (int32_t l = 0; l <= own; ++l) {
            PFFormattedGridObjectLabel* V = pass.open[l];
            if (!V)
                continue;
            PFFormattedGridObjectLabel* T = pass.openTotal[l];
            // A total caption grows along with its heading only when the grid permits it and the
            // nearest deeper group lies in another dimension than the caption's. That group is the
            // one of the nearest open label below level l, or the row's own value group when no
            // such label is open.
            if (T && grid.canSpanTotalLabels() && T->valueGroup) {
                const DSGridGroup* nearer = R.getValueGroup();
                for (int32_t deeper = l + 1; deeper <= own; ++deeper)
                    if (pass.open[deeper]) {
                        nearer = pass.open[deeper]->valueGroup;
                        break;
                    }
                if (nearer && grid.isOtherDimension(*nearer, *T->valueGroup))
                    axis.growBack(*T, axis.along(R));
            }
            axis.growBack(*V, axis.along(R));
            if (V->getFormattedObject() && V->getFormattedObject()->isStringFieldObjectInGrid())
                layOutAgain(V, port);
            // The table row is unsigned, so stepping back from 0 would wrap to 65535.
            if (axis.alongFirst(*V) > 0)
                --axis.alongFirst(*V);
        }
    }
    // Trimming waits until the rows are done, since the first table row of a heading keeps moving
    // while it is open.
    for (const int32_t i : captions) {
        if (i + 1 >= grid.labels.getSize())
            continue;
        PFFormattedGridObjectLabel& A = *grid.labels.at(i);
        PFFormattedGridObjectLabel& B = *grid.labels.at(i + 1);
        // When both labels cover the same rows and start in the same column, the caption moves one
        // column in. Otherwise a heading that ends on the caption's row gives that row up: a
        // heading over rows 2 to 5 with a caption in row 5 is cut to rows 2 to 4.
        if (axis.alongFirst(A) == axis.alongFirst(B) && axis.alongLast(A) == axis.alongLast(B)
            && axis.acrossFirst(A) == axis.acrossFirst(B))
            ++axis.acrossFirst(A);
        else if (axis.alongLast(B) == axis.alongLast(A) && axis.alongLast(B) > 0)
            --axis.alongLast(B);
    }
    return Status::Ok;
}

// The forward pass of either axis, from the first row (column) to the last.
uint32_t layoutForward(PFFormattedGridObject& grid, const HeadingAxis& axis, FormulaDataSource* context,
    CSPort* port)
{
    const int32_t n = axis.levels();
    if (n <= 0)
        return Status::Ok;
    PassState pass(n);
    axis.computeBands(pass.offset, pass.totalWidth);
    const int32_t base = axis.base();
    const int32_t bandCount = axis.bandCount();
    const int32_t adjustment = grid.labelColumnAdjustment();
    const int32_t olap = grid.isOlapGrid() ? 1 : 0;
    // Going forward, a group's labels are made at its first row and grow over the rows that
    // follow, the mirror image of the backward pass.
    for (int32_t r = 0; r < axis.groupCount(); ++r) {
        PFFormattedGridGroup& R = *axis.group(r);
        DSGridGroup* g = R.getValueGroup();
        if (!g)
            continue;
        const int32_t own = std::min<int32_t>(R.getLevel(), n - 1);
        const DSGridGroup* previous = nullptr;
        bool atOwnLevel = true;
        while (g) {
            const int32_t L = std::min<int32_t>(grid.axisLevel(*g), n - 1);
            const RDGridGroup* D = axis.definition(L);
            if (!atOwnLevel)
                pass.openTotal[L] = nullptr;
            if (RDReportObject* valueObject = valueObjectOf(D, L, n, true)) {
                // The group was labelled at an earlier row, and its parents with it, so the climb
                // ends. Levels without a heading cannot end it this way and are passed over.
                if (pass.open[L] && pass.open[L]->valueGroup == g)
                    break;
                PFFormattedGridObjectLabel* V = nullptr;
                if (const uint32_t status = grid.addValueLabel(valueObject, context, port, g, V))
                    return status;
                axis.alongFirst(*V) = axis.alongLast(*V) = tableSpan(r + base);
                axis.acrossFirst(*V) = axis.acrossLast(*V) = tableSpan(grid.ownLabelColumn(*g) - adjustment);
                axis.place(*V, R, pass.offset[L], -1);
                if (olap && !V->getFormattedObject())
                    V->setFlag(axis.rows ? 4 : 3, true);
                pass.open[L] = V;
            }
            // Here a suppressed label hides the total caption as well, a test the backward pass
            // does not make.
            RDReportObject* totalObject = !labelSuppressed(D) && atOwnLevel
                    && PFFormattedGridObject::showsTotalLabel(D, L, n)
                ? D->getTotalLabel()
                : nullptr;
            if (totalObject) {
                PFFormattedGridObjectLabel* T = nullptr;
                if (const uint32_t status = grid.addTextLabel(totalObject, context, port, g, T))
                    return status;
                axis.acrossFirst(*T) = tableSpan(grid.ownLabelColumn(*g) + olap);
                axis.alongFirst(*T) = axis.alongLast(*T) = tableSpan(r + base);
                // The caption stops just before the column of the label belonging to the group
                // visited before this one, or at the end of the band when there is none. With 3
                // band columns and its own column 1 it spans 1 to 2; if the earlier label starts
                // in column 2, it spans column 1 alone.
                PFFormattedGridObjectLabel* before =
                    previous ? pass.open[std::min<int32_t>(grid.axisLevel(*previous), n - 1)] : nullptr;
                const int32_t last = before ? axis.acrossFirst(*before) : bandCount;
                axis.acrossLast(*T) = tableSpan(bandCount == 0 ? 0 : last - 1);
                const int32_t k = grid.isCrossTab() && n == 1 ? 0 : L + 1;
                axis.place(*T, R, k < n ? pass.offset[k] : 0, pass.totalWidth[L]);
                pass.openTotal[L] = T;
            }
            DSGridGroup* parent = g->getParent();
            if (!parent)
                break;
            const int32_t pl = std::min<int32_t>(grid.axisLevel(*parent), n - 1);
            for (int32_t l = pl + 1; l < L; ++l)
                pass.open[l] = nullptr;
            // The same rule as in the backward pass: a parent reached over a skipped level may
            // show its caption at this row.
            atOwnLevel = L - pl >= 2;
            previous = g;
            g = parent;
        }
        // Enclosing groups' labels grow over this row; without a label of
        // the row's own level there is nothing to compare with.
        PFFormattedGridObjectLabel* ownLabel = pass.open[own];
        for (int32_t l = 0; l < own && ownLabel; ++l) {
            PFFormattedGridObjectLabel* V = pass.open[l];
            // A label that already reaches the row's own label was made in this very step and must
            // not grow twice. A heading made in table row 1 is passed over there, and at the next
            // row, where the own label ends in row 2, it grows from 1 to 2.
            if (!V || axis.alongLast(*V) >= axis.alongLast(*ownLabel))
                continue;
            axis.growForward(*V, axis.along(R) + axis.alongExtent(R));
            ++axis.alongLast(*V);
            if (V->getFormattedObject() && V->getFormattedObject()->isFieldObjectInGrid())
                layOutAgain(V, port);
        }
    }
    return Status::Ok;
}

} // namespace

// The four entry points below differ only in axis and direction. Each returns the first failing
// status, and labels added before the failure stay in `labels`.
uint32_t PFFormattedGridObject::layoutRowLabelsBackward(FormulaDataSource* context, CSPort* port)
{
    return layoutBackward(*this, HeadingAxis(*this, true), context, port);
}

uint32_t PFFormattedGridObject::layoutColumnLabelsBackward(FormulaDataSource* context, CSPort* port)
{
    return layoutBackward(*this, HeadingAxis(*this, false), context, port);
}

uint32_t PFFormattedGridObject::layoutRowLabelsForward(FormulaDataSource* context, CSPort* port)
{
    return layoutForward(*this, HeadingAxis(*this, true), context, port);
}

uint32_t PFFormattedGridObject::layoutColumnLabelsForward(FormulaDataSource* context, CSPort* port)
{
    return layoutForward(*this, HeadingAxis(*this, false), context, port);
}

// Levels of one dimension share a column, each deeper level set in by an indent step, while
// dimensions stand side by side. The first part measures the columns into `rowLabelExtents`, and
// the second makes an empty background and a value label for each group that needs them. Nothing
// is made without row levels or a definition, and that is not an error.
uint32_t PFFormattedGridObject::layoutRowLabelsIndented(FormulaDataSource* context, CSPort* port)
{
    const int32_t n = rowCount;
    const RDGridObjectDefinition* definition = gridObject ? gridObject->getDefinition() : nullptr;
    if (n <= 0 || !definition)
        return Status::Ok;
    const RDGridStyle* style = gridObject->getStyle();
    const int32_t indent = style ? style->rowLabelIndent : RDGridObject::DefaultRowLabelIndent;
    const bool grandTotalsHidden = style && style->isRowGrandTotalSuppressed();
    // At least one dimension is assumed, so that the vectors below have an entry 0 to work with.
    const int32_t dimensions = std::max(definition->getRowDimensionCount(), 1);
    std::vector<const DSGridGroup*> lastLabelled(n, nullptr);
    std::vector<int32_t> firstLevel(dimensions, 0);
    std::vector<int32_t> levelCount(dimensions, 0);
    std::vector<PFFormattedGridObjectLabel*> openBackground(dimensions, nullptr);
    std::vector<PFFormattedGridObjectLabel*> openValue(dimensions, nullptr);
    for (int32_t d = 0; d < dimensions; ++d) {
        // Clamped so that a dimension's levels stay inside the per-level vectors: with 3 levels, a
        // first level of 2 and a count of 4 leave a count of 1.
        firstLevel[d] = std::clamp(definition->getFirstRowOfDimension(d), 0, n);
        levelCount[d] = std::clamp(definition->getRowCountOfDimension(d), 0, n - firstLevel[d]);
    }
    // Searching from the last dimension finds the nearest one that starts at or before the level.
    // With first levels 0 and 2, level 1 belongs to dimension 0 and level 3 to dimension 1.
    auto dimensionOf = [&](int32_t level) {
        for (int32_t d = dimensions - 1; d >= 0; --d)
            if (level >= firstLevel[d])
                return d;
        return 0;
    };
    // A level's label width in its dimension's column, and whether it adds
    // an indent step.
    auto levelWidth = [&](int32_t level, bool& counts) {
        const RDGridGroup* D = definitionRow(level);
        counts = false;
        // Level 0 of a cross-tab is its grand total. It is measured by its total label, and when
        // grand totals are hidden it takes neither width nor an indent step.
        if (level == 0 && isCrossTab()) {
            counts = !grandTotalsHidden;
            return grandTotalsHidden || !D ? 0 : D->getLabelObjectAreaWidth();
        }
        if (subtotalSuppressed(D))
            return 0;
        counts = true;
        return D ? D->getHeadingAreaWidth() : 0;
    };
    // Each entry becomes the distance from the cells back to the left edge of that level's label.
    // The member is cleared first, as levels outside the dimensions' ranges are not written below.
    static_cast<void>(rowLabelExtents.setSize(n));
    for (int32_t l = 0; l < n; ++l)
        rowLabelExtents.elementAt(l) = 0;
    int32_t across = lineWidth(GridLine::RowLabelsRightBorder);
    // Works from the dimension next to the cells outward, since each column starts where the one
    // before ended. With a border of 10, an indent of 20 and two counted levels 100 wide, the
    // widest reach is 20 + 100 = 120. The column edge is then 130, and the levels get extents 130
    // and 110.
    for (int32_t d = dimensions - 1; d >= 0; --d) {
        int32_t depth = 0;
        int32_t widest = 0;
        for (int32_t l = firstLevel[d]; l < firstLevel[d] + levelCount[d]; ++l) {
            bool counts = false;
            const int32_t w = levelWidth(l, counts);
            depth += counts ? 1 : 0;
            // Until a level counts there is no step to take, and depth - 1 would indent to the
            // wrong side.
            if (depth > 0)
                widest = std::max(widest, (depth - 1) * indent + w);
        }
        across += widest;
        depth = 0;
        for (int32_t l = firstLevel[d]; l < firstLevel[d] + levelCount[d]; ++l) {
            bool counts = false;
            static_cast<void>(levelWidth(l, counts));
            depth += counts ? 1 : 0;
            const bool atEdge = depth == 0 || (l == 0 && isCrossTab());
            rowLabelExtents.elementAt(l) = static_cast<DWORD>(atEdge ? across : across - (depth - 1) * indent);
        }
        if (d != 0)
            across += lineWidth(GridLine::RowLabelsVertical);
    }
    // Entries are stored unsigned; the label positions are differences and need signed arithmetic.
    auto extent = [this](int32_t level) { return static_cast<int32_t>(rowLabelExtents.getAt(level)); };
    // A column reaches to the next dimension's edge without the line between them: edges at 255
    // and 130 with a line of 5 give 120. The last column reaches to the cells.
    auto labelWidth = [&](int32_t d) {
        if (d == dimensions - 1)
            return extent(firstLevel[d]) - lineWidth(GridLine::ColumnLabelsLeftBorder);
        return extent(firstLevel[d]) - (extent(firstLevel[d + 1]) + lineWidth(GridLine::RowLabelsVertical));
    };
    const int32_t base = gridObject->getColumnLabelRowCount(true);
    const int32_t labelColumns = gridObject->getRowLabelColumnCount(false);
    const int32_t lastColumn = labelColumns > 0 ? labelColumns - 1 : 0;
    // A visible grand-total level lowers the adjustment by one, which moves the value labels one
    // table column further in.
    const int32_t adjustment = labelColumnAdjustment() - (isCrossTab() && !grandTotalsHidden ? 1 : 0);
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        PFFormattedGridRow& R = *rows.at(r);
        DSGridGroup* g = R.getValueGroup();
        if (!g)
            continue;
        const uint16_t t = tableSpan(r + base);
        int32_t L = std::min<int32_t>(axisLevel(*g), n - 1);
        int32_t d = dimensionOf(L);
        // The empty label behind a dimension's column in row R.
        auto addBackground = [&](DSGridGroup* group, int32_t dimension, int32_t bottom, int32_t first, int32_t last,
                                 PFFormattedGridObjectLabel*& background) -> uint32_t {
            // The label is made without size and takes its place from the row and the dimension's
            // column. Groups pass R.y as the bottom, a height of zero that the loop at the end of
            // each row extends; the grand total passes its full height.
            if (const uint32_t status = addEmptyLabel(0, 0, group, background))
                return status;
            background->x = R.x - extent(firstLevel[dimension]);
            background->y = R.y;
            background->setRight(background->x + labelWidth(dimension));
            background->setBottom(bottom);
            background->firstTableRow = background->lastTableRow = t;
            background->firstTableColumn = tableSpan(first);
            background->lastTableColumn = tableSpan(last);
            return Status::Ok;
        };
        // The grand-total row gets one background across all label columns, with the total text on
        // top when there is one. Its `continue` also skips the growth step, so the open
        // backgrounds of other groups do not run on over this row.
        if (L == 0 && isCrossTab()) {
            PFFormattedGridObjectLabel* background = nullptr;
            if (const uint32_t status = addBackground(g, d, R.y + R.height, 0, lastColumn, background))
                return status;
            const RDGridGroup* D = definitionRow(0);
            if (D && D->getTotalLabel()) {
                PFFormattedGridObjectLabel* text = nullptr;
                if (const uint32_t status = addTextLabel(D->getTotalLabel(), context, port, g, text))
                    return status;
                text->x = R.x - extent(0);
                text->y = R.y;
                text->setRight(text->x + D->getLabelObjectAreaWidth());
                text->setBottom(R.y + R.height);
                text->firstTableRow = text->lastTableRow = t;
                text->firstTableColumn = 0;
                text->lastTableColumn = tableSpan(lastColumn);
            }
            continue;
        }
        int32_t previousDimension = -1;
        bool makeNew = true;
        // Climbs until it meets the group last labelled at its level, whose labels already stand
        // in an earlier row.
        while (g && lastLabelled[L] != g) {
            const RDGridGroup* D = definitionRow(L);
            if (D && D->getHeading() && makeNew) {
                const int32_t column = ownLabelColumn(*g) - adjustment;
                const int32_t before = previousDimension >= 0 ? firstLevel[previousDimension] - 1 : lastColumn;
                // A label in its dimension's first column has the background behind all of it; an
                // indented one has the background only in the columns before it. In a dimension
                // starting at level 2 with last column 3, column 2 gives a background of 2 to 3,
                // while column 3 gives just 2.
                const int32_t end = column == firstLevel[d] ? before : column - 1;
                PFFormattedGridObjectLabel* background = nullptr;
                if (const uint32_t status =
                        addBackground(g, d, R.y, firstLevel[d], labelColumns == 0 ? 0 : end, background))
                    return status;
                if (d != dimensions - 1 && openBackground[d] && openBackground[d] != background)
                    openBackground[d]->lastTableRow = tableSpan(t - 1);
                openBackground[d] = background;
                PFFormattedGridObjectLabel* value = nullptr;
                if (const uint32_t status = addValueLabel(D->getHeading(), context, port, g, value))
                    return status;
                value->x = R.x - extent(L);
                value->y = R.y;
                value->setRight(value->x + D->getHeadingAreaWidth());
                value->setBottom(R.y + R.height);
                value->firstTableRow = value->lastTableRow = t;
                value->firstTableColumn = tableSpan(column);
                value->lastTableColumn = tableSpan(labelColumns == 0 ? 0 : before);
                // The next label of a dimension ends the one before it: a value in table row 2
                // followed by one in row 5 comes to span rows 2 to 4.
                if (openValue[d] && openValue[d] != value)
                    openValue[d]->lastTableRow = tableSpan(t - 1);
                openValue[d] = value;
                lastLabelled[L] = g;
            }
            DSGridGroup* parent = g->getParent();
            if (!parent)
                break;
            previousDimension = d;
            const int32_t parentLevel = std::min<int32_t>(axisLevel(*parent), n - 1);
            const int32_t parentDimension = dimensionOf(parentLevel);
            // A direct parent in the same dimension gets no label from this row. One is made only
            // where a level was skipped or the climb enters another dimension.
            makeNew = !(L - parentLevel <= 1 && parentDimension == d);
            L = parentLevel;
            d = parentDimension;
            g = parent;
        }
        // Open backgrounds are drawn down through the current row, which also gives those just
        // made their height.
        for (PFFormattedGridObjectLabel* background : openBackground)
            if (background)
                background->setBottom(R.y + R.height);
    }
    // The last labels of each dimension have no successor to end them, so in an OLAP grid they are
    // extended to the final table row: with base 1 and 10 rows, row 10.
    if (isOlapGrid())
        for (int32_t d = 0; d < dimensions; ++d)
            for (PFFormattedGridObjectLabel* label : {openBackground[d], openValue[d]})
                if (label)
                    label->lastTableRow = tableSpan(base + rows.getSize() - 1);
    return Status::Ok;
}
