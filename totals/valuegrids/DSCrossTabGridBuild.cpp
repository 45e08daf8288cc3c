// The computation of a cross-tab grid from its totaller: headers, cells,
// subtotal cells, the row groupings' sorts and cuts, finished summaries
// and percentages.
#include "totals/valuegrids/DSCrossTabGridSource.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/MessageFormatter.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryUnion.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The detail text of too many rows or columns.
constexpr UINT GroupLimitText = 31689;

// The types whose share percentageOf stores as an 8-byte double in hundredths; other result types
// get a 4-byte whole percentage.
bool isNumberType(int32_t type)
{
    return type == DSValueType::Number || type == DSValueType::Currency;
}

} // namespace

// Runs the steps in the order they depend on each other: cells need headers, sorting needs filled
// cells, and groups are linked once rows have stopped moving. The first failing status skips the
// remaining steps.
uint32_t DSCrossTabGrid::build(DSCrossTabGridSource& source)
{
    m_source = &source;
    uint32_t status = buildHeaders();
    if (!status)
        status = finishFilling();
    if (!status)
        status = applyGroupSorting();
    if (!status)
        status = linkGroups();
    // Cleared after a failure too, so the grid keeps no pointer to the caller's source. The
    // sorting and percentage steps look up their settings through it and so work only inside
    // build.
    m_source = nullptr;
    return status;
}

// The source is handed this grid to add its headers, and the header at the last index of each
// direction is added here. Statuses of the source are passed on as they are; those of the grid's
// own calls go through ReportError.
uint32_t DSCrossTabGrid::buildHeaders()
{
    if (!m_source)
        return ReportError(Status::NotSupported);
    const uint32_t rows = m_source->countGridRows();
    const uint32_t columns = m_source->countGridColumns();
    // Tested before the counts are cast to the signed and 16-bit types used below. Exactly
    // MaxGroups rows or columns still pass.
    if (rows > static_cast<uint32_t>(MaxGroups) || columns > static_cast<uint32_t>(MaxGroups)) {
        const auto detail = LoadFormattedMessage(GroupLimitText, {static_cast<int32_t>(MaxGroups)});
        return ReportError(TooManyGroups, 0, detail ? CString(detail.get()) : CString());
    }
    if (rows == 0 || columns == 0)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = setSize(static_cast<int32_t>(rows), static_cast<int32_t>(columns)))
        return ReportError(status);
    const CString empty;
    if (const uint32_t status = m_source->createColumnHeaders(*this))
        return status;
    // The header at index columns - 1 has no field and no texts. Its column is the one totalCell
    // reads when rows are sorted and cut.
    if (const uint32_t status = setColumnAt(0, nullptr, nullptr, nullptr, static_cast<uint16_t>(columns - 1), false,
            empty, empty, empty))
        return ReportError(status);
    if (const uint32_t status = m_source->createRowHeaders(*this))
        return status;
    if (const uint32_t status =
            setRowAt(0, nullptr, nullptr, nullptr, static_cast<uint16_t>(rows - 1), false, empty, empty, empty))
        return ReportError(status);
    // A header the source left out would leave a hole in the lists.
    for (int32_t i = 0; i < getRowCount(); ++i)
        if (!getRows().rowAt(i))
            return ReportError(Status::NotSupported);
    for (int32_t i = 0; i < getColumnCount(); ++i)
        if (!getColumns().columnAt(i))
            return ReportError(Status::NotSupported);
    return Status::Ok;
}

uint32_t DSCrossTabGrid::finishFilling()
{
    if (!m_source || getRowCount() == 0)
        return ReportError(Status::NotSupported);
    // Starting at the last row keeps the first addCell from filling subtotals, since no valid
    // index is greater. With 4 rows this is 3, and a first cell in row 0 just moves it to 0.
    m_fillingRow = static_cast<uint16_t>(getRowCount() - 1);
    if (const uint32_t status = m_source->fillCells(*this))
        return status;
    // addCell fills a row's subtotals when a higher row index arrives; the row before the last is
    // filled here without waiting for one.
    return getRowCount() >= 2 ? fillSubtotalCells(getRowCount() - 2) : Status::Ok;
}

// Takes one crossing from the source. A step to a higher row first completes the subtotals of the
// row being left, and of that row alone, so a member row must be filled before the row that totals
// it.
uint32_t DSCrossTabGrid::addCell(uint16_t rowIndex, uint16_t columnIndex, DSSummaryUnion* summaryUnion)
{
    if (rowIndex >= getRowCount() || columnIndex >= getColumnCount())
        return ReportError(Status::NotSupported);
    if (rowIndex > m_fillingRow)
        if (const uint32_t status = fillSubtotalCells(m_fillingRow))
            return status;
    m_fillingRow = rowIndex;
    DSGridRow* row = getRows().rowAt(rowIndex);
    if (!summaryUnion) {
        // A crossing without records reads through the scratch cell.
        if (!ensureScratchCell())
            return ReportError(Status::MemoryFull);
        return Status::Ok;
    }
    auto* cell = new (std::nothrow) DSCrossTabGridCell(row, columnIndex);
    if (!cell)
        return ReportError(Status::MemoryFull);
    (void)cell->attachSummaryUnion(*summaryUnion);
    // The row holds the cell once setCell succeeds; after a failure it still belongs to this
    // method and is deleted.
    if (const uint32_t status = row->setCell(columnIndex, cell)) {
        delete cell;
        return ReportError(status);
    }
    return Status::Ok;
}

// Gives a subtotal row the cells it lacks by merging those of its member rows, which stand before
// it with higher levels. With levels 2, 2, 1 in rows 0 to 2, row 2 merges rows 0 and 1. Row 0 has
// nothing before it and is left alone.
uint32_t DSCrossTabGrid::fillSubtotalCells(int32_t rowIndex)
{
    if (rowIndex <= 0 || rowIndex >= getRowCount())
        return Status::Ok;
    DSGridRow* row = getRows().rowAt(rowIndex);
    const uint16_t level = row->getLevel();
    for (int32_t column = 0; column < getColumnCount(); ++column) {
        // findCell may answer a cell whose own column is another one, so the index is compared
        // too. A column that already has its own cell is not merged again.
        if (row->findCell(column) && row->findCell(column)->getColumnIndex() == column)
            continue;
        DSGridCell* made = nullptr;
        for (int32_t member = rowIndex - 1; member >= 0; --member) {
            DSGridRow* other = getRows().rowAt(member);
            // A row of the same or an outer level ends the group; what stands before it belongs to
            // other groups.
            if (other->getLevel() <= level)
                break;
            // Rows two or more levels deeper are passed over: their records already count in the
            // row one level down, and merging both would count them twice.
            if (other->getLevel() != level + 1)
                continue;
            DSGridCell* cell = other->findCell(column);
            if (!cell || cell->getColumnIndex() != column)
                continue;
            // Made at the first member cell found, so a column without member cells gets no cell.
            if (!made && !(made = createCell(row, static_cast<uint16_t>(column))))
                return ReportError(Status::MemoryFull);
            if (const uint32_t status = made->mergeFrom(cell)) {
                delete made;
                return status;
            }
        }
        if (made)
            if (const uint32_t status = row->setCell(column, made)) {
                delete made;
                return ReportError(status);
            }
    }
    return Status::Ok;
}

// Holds while the last visible row is being filled; row 0 never counts as last, even in a grid of
// one row.
bool DSCrossTabGrid::isCurrentRowLast() const
{
    return m_fillingRow != 0 && m_fillingRow == countVisibleRows() - 1;
}

// The row's own cell in the last column, the value rows are ranked by. None when findCell answers
// nothing or a cell of another column.
DSGridCell* DSCrossTabGrid::totalCell(int32_t rowIndex) const
{
    const DSGridRow* row = getRows().rowAt(rowIndex);
    DSGridCell* cell = row ? row->findCell(getColumnCount() - 1) : nullptr;
    return cell && cell->getColumnIndex() == getColumnCount() - 1 ? cell : nullptr;
}

// Compares by the pairs in turn until one tells the cells apart; 0 means equal in all of them.
// Either cell may be null and then counts as one without records. A pair whose number has no
// summary field in the source fails.
uint32_t DSCrossTabGrid::compareCells(DSGridCell* left, DSGridCell* right, const CSDWordPairArray& pairs,
    int32_t& result) const
{
    result = 0;
    auto* a = dynamic_cast<DSCrossTabGridCell*>(left);
    auto* b = dynamic_cast<DSCrossTabGridCell*>(right);
    for (int32_t i = 0; i < pairs.getSize() && result == 0; ++i) {
        DWORD direction = 0;
        DWORD number = 0;
        pairs.getAt(i, direction, number);
        const RDFieldDefinition* summary = m_source ? m_source->getSortSummaryField(number) : nullptr;
        if (!summary)
            return ReportError(Status::NotSupported);
        const bool filledA = a && a->getSummaryUnion().getState() != DSSummaryUnion::Empty;
        const bool filledB = b && b->getSummaryUnion().getState() != DSSummaryUnion::Empty;
        int32_t order = 0;
        // A crossing without records sorts below every filled one.
        if (!filledA || !filledB)
            order = filledA == filledB ? 0 : (filledA ? 1 : -1);
        else if (const uint32_t status = a->getSummaryUnion().compare(b->getSummaryUnion(), summary, order))
            return status;
        // Direction 1 reverses the order, so cells without records come last there and first
        // otherwise. With an empty left and a filled right cell, order is -1 and the result 1,
        // which puts the left one behind.
        result = direction == 1 ? -order : order;
    }
    return Status::Ok;
}

// Brings each row's index back in line with its list position, which sortRowsAtLevel relies on to
// find a row's cells and members.
void DSCrossTabGrid::renumberRows()
{
    for (int32_t i = 0; i < getRowCount(); ++i)
        getRows().rowAt(i)->setIndex(static_cast<uint16_t>(i));
}

// Sorts the rows of one level within their outer group and moves their member rows along. The new
// order is collected beside the list, which is written only at the end, so a failing comparison
// leaves the rows as they were. With levels 2, 1, 2, 1, 0, sorting level 1 may swap the first two
// pairs; the level 0 row stays last.
uint32_t DSCrossTabGrid::sortRowsAtLevel(uint16_t level, const CSDWordPairArray& pairs)
{
    const int32_t count = getRowCount();
    std::vector<DSGridRow*> sorted;
    try {
        sorted.reserve(static_cast<size_t>(count));
        // The level's rows, each run sorted on its own; equal rows keep
        // their order (the search passes every equal one).
        size_t runStart = 0;
        for (int32_t i = 0; i < count; ++i) {
            DSGridRow* row = getRows().rowAt(i);
            // An outer row closes the run: later rows are inserted from here on and cannot move
            // into an earlier group.
            if (row->getLevel() < level) {
                runStart = sorted.size();
                continue;
            }
            if (row->getLevel() != level)
                continue;
            DSGridCell* cell = totalCell(i);
            size_t low = runStart;
            size_t high = sorted.size();
            // Binary search for the place after the last row that sorts before or equal to this
            // one. Totals 9, 7 and a new 7 in descending order end with low at 2, behind the older
            // 7.
            while (low < high) {
                const size_t middle = (low + high) / 2;
                int32_t order = 0;
                if (const uint32_t status = compareCells(totalCell(sorted[middle]->getIndex()), cell, pairs, order))
                    return status;
                if (order <= 0)
                    low = middle + 1;
                else
                    high = middle;
            }
            sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(low), row);
        }
        // Each level row brings its member rows, which stand just before it.
        std::vector<DSGridRow*> withMembers;
        withMembers.reserve(static_cast<size_t>(count));
        for (DSGridRow* row : sorted) {
            // The index still gives the old position, as the list is unchanged so far; stepping
            // back over deeper levels finds the first member.
            int32_t first = row->getIndex();
            while (first > 0 && getRows().rowAt(first - 1)->getLevel() > level)
                --first;
            for (int32_t i = first; i <= row->getIndex(); ++i)
                withMembers.push_back(getRows().rowAt(i));
        }
        // Rows of outer levels keep their places.
        for (int32_t i = 0; i < count; ++i) {
            // Going up by index puts each outer row back at its old position: sorting changes the
            // order inside a run but not its length.
            DSGridRow* row = getRows().rowAt(i);
            if (row->getLevel() < level)
                withMembers.insert(withMembers.begin() + i, row);
        }
        if (withMembers.size() != static_cast<size_t>(count))
            return ReportError(Status::NotSupported);
        for (int32_t i = 0; i < count; ++i)
            rowList().setAt(i, withMembers[static_cast<size_t>(i)]);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Must follow the rewriting of the list, as the indexes have served as old positions until
    // now.
    renumberRows();
    return Status::Ok;
}

// Deletes the row and closes the gap, so the next row takes over this index. Loops that remove a
// row must look at the same index again. An index out of range does nothing.
void DSCrossTabGrid::removeRow(int32_t rowIndex)
{
    if (rowIndex < 0 || rowIndex >= getRowCount())
        return;
    delete getRows().rowAt(rowIndex);
    rowList().removeAt(rowIndex);
    renumberRows();
}

// The row will stand for several groups, so the three values that named its own group are cleared.
void DSCrossTabGrid::markOthersRow(DSGridRow& row)
{
    for (int32_t which = 1; which <= 3; ++which)
        row.setValue(which, nullptr);
    row.setOthers(true);
}

// Adds a row's cells to the row before it, column by column. The row itself stays in the list, and
// cutRun removes it afterwards. A failing merge returns with the columns before it already merged.
uint32_t DSCrossTabGrid::mergeRowIntoPrevious(int32_t rowIndex)
{
    if (rowIndex <= 0 || rowIndex >= getRowCount())
        return Status::Ok;
    DSGridRow* previous = getRows().rowAt(rowIndex - 1);
    DSGridRow* row = getRows().rowAt(rowIndex);
    const int32_t columns = getColumnCount();
    // A row with cells has one slot per column.
    if (previous->getSlotCount() != columns && previous->getSlotCount() != 0)
        return ReportError(Status::NotSupported);
    // The trailing parentheses set all slots to null, which the loops below read as a column
    // without a cell.
    auto* cells = new (std::nothrow) DSGridCell*[static_cast<size_t>(columns)]();
    if (!cells)
        return ReportError(Status::MemoryFull);
    for (int32_t slot = 0; slot < previous->getSlotCount(); ++slot)
        if (DSGridCell* cell = previous->getSlot(slot))
            cells[cell->getColumnIndex()] = cell;
    // The array is now the previous row's slot list, and the loop below goes on filling it through
    // the same pointer.
    previous->replaceCells(cells, columns);
    for (int32_t slot = 0; slot < row->getSlotCount(); ++slot) {
        DSGridCell* cell = row->getSlot(slot);
        // A cell reached through another column's slot is skipped, so it is merged once, at its
        // own column.
        if (!cell || cell->getColumnIndex() != slot)
            continue;
        if (DSGridCell* there = cells[slot]) {
            if (const uint32_t status = there->mergeFrom(cell))
                return status;
        } else {
            // Taken out of the old row before it is handed over; otherwise both rows would hold
            // the cell when the old one is deleted.
            row->removeCell(slot);
            cell->setRow(previous);
            cells[slot] = cell;
        }
    }
    return Status::Ok;
}

// Raises count by the rows that tie with the last one in the top. The rows must already be sorted
// by the same pairs, so that ties stand together. Descending totals 9, 7, 7, 5 with count 2 give
// 3: the third row equals the second, and the fourth ends the search. A count of 0, or one past
// the end of the run, stays as it is.
uint32_t DSCrossTabGrid::extendForTies(uint16_t level, const CSDWordPairArray& pairs, int32_t start,
    uint32_t& count) const
{
    const uint32_t top = count;
    uint32_t seen = 0;
    DSGridCell* last = nullptr;
    for (int32_t i = start; i < getRowCount(); ++i) {
        const DSGridRow* row = getRows().rowAt(i);
        if (row->getLevel() < level)
            break;
        if (row->getLevel() != level)
            continue;
        ++seen;
        // The last row within the top is what later rows are compared with; a missing total cell
        // compares as one without records.
        if (seen == top) {
            last = totalCell(i);
            continue;
        }
        if (seen < top || top == 0)
            continue;
        int32_t order = 0;
        if (const uint32_t status = compareCells(last, totalCell(i), pairs, order))
            return status;
        if (order != 0)
            break;
        ++count;
    }
    return Status::Ok;
}

// Pass -1 to find the first run. The row count as the answer means there is no further run and
// ends the callers' loops.
int32_t DSCrossTabGrid::findRunStart(uint16_t level, int32_t runEnd) const
{
    // The first level row after the given outer row.
    for (int32_t i = runEnd + 1; i < getRowCount(); ++i)
        if (getRows().rowAt(i)->getLevel() == level)
            return i;
    return getRowCount();
}

// Keeps the first count rows of the level in a run and removes the others or gathers them in one
// others row. With oneRun the work ends at the next outer row; without it the counting starts
// again there. With count 2 and five level rows, the third becomes the others row, and the fourth
// and fifth are merged into it.
uint32_t DSCrossTabGrid::cutRun(uint16_t level, uint32_t count, int32_t start, bool oneRun, bool discard)
{
    uint32_t seen = 0;
    int32_t others = -1;
    for (int32_t i = start; i < getRowCount();) {
        DSGridRow* row = getRows().rowAt(i);
        if (row->getLevel() < level) {
            if (oneRun)
                break;
            seen = 0;
            others = -1;
            ++i;
            continue;
        }
        if (row->getLevel() > level) {
            // A member of a row beyond the top goes with it; the members of
            // the rows in the top stand before them and are kept.
            bool beyond = false;
            // Members come before their level row, so the loop looks ahead for that row, which is
            // not counted yet. With count 2 and seen 2 it will be the third, and its members go.
            for (int32_t j = i + 1; j < getRowCount(); ++j) {
                const uint16_t next = getRows().rowAt(j)->getLevel();
                if (next == level) {
                    beyond = seen >= count;
                    break;
                }
                if (next < level)
                    break;
            }
            if (beyond)
                removeRow(i);
            else
                ++i;
            continue;
        }
        // Rows are counted as they are met, removed ones included, so seen is the rank from the
        // sort.
        ++seen;
        if (seen <= count) {
            ++i;
            continue;
        }
        // The index does not move after a removal, because the next row has slid into this place.
        if (discard) {
            removeRow(i);
        } else if (others < 0) {
            // The first row beyond the top is kept and reused: its own cells are the start of the
            // others totals.
            markOthersRow(*row);
            others = i;
            ++i;
        } else {
            // Rows between the others row and this one were members, now
            // gone: this row follows the others row.
            if (const uint32_t status = mergeRowIntoPrevious(i))
                return status;
            // Its cells have been merged or handed over by now, so the row can be deleted.
            removeRow(i);
        }
    }
    return Status::Ok;
}

// Cuts run by run, because ties can make the number of kept rows differ from one run to the next.
uint32_t DSCrossTabGrid::applyTopNPerRun(uint16_t level, const CSDWordPairArray& pairs, uint16_t count, bool discard)
{
    int32_t start = findRunStart(level, -1);
    while (start < getRowCount()) {
        // Reset for each run, as extendForTies raises it; the wider type leaves room for ties
        // beyond a 16-bit count.
        uint32_t n = count;
        if (const uint32_t status = extendForTies(level, pairs, start, n))
            return status;
        if (const uint32_t status = cutRun(level, n, start, true, discard))
            return status;
        // The end is searched after the cut, since removed rows have moved it forward.
        int32_t end = start;
        while (end < getRowCount() && getRows().rowAt(end)->getLevel() >= level)
            ++end;
        start = findRunStart(level, end);
    }
    return Status::Ok;
}

// Without ties the same count holds in all runs, so a single pass from row 0 cuts them together.
uint32_t DSCrossTabGrid::applyTopN(uint16_t level, const CSDWordPairArray& pairs, uint16_t count, bool discard,
    bool ties)
{
    if (ties)
        return applyTopNPerRun(level, pairs, count, discard);
    if (count == 0)
        return Status::Ok;
    return cutRun(level, count, 0, false, discard);
}

// Counts the leading rows of a run whose totals together reach the percentage. The row that
// reaches it is included: totals 50, 30, 20 with 60 percent give 2, as the running share is 50 and
// then 80.
uint32_t DSCrossTabGrid::countForPercentage(uint16_t level, const RDFieldDefinition* summaryField, double percentage,
    int32_t start, bool descending, uint32_t& count) const
{
    count = 0;
    // The grid's last row is left out of the sum; it would add the overall total to its own parts.
    const int32_t last = getRowCount() - 1;
    std::vector<double> values;
    std::vector<bool> nulls;
    double sum = 0.0;
    bool haveLowest = false;
    bool seenNull = false;
    double lowest = 0.0;
    try {
        for (int32_t i = start; i < last; ++i) {
            const DSGridRow* row = getRows().rowAt(i);
            if (row->getLevel() < level)
                break;
            if (row->getLevel() != level)
                continue;
            double value = 0.0;
            bool isNull = true;
            if (const uint32_t status = row->getTotalValue(summaryField, value, isNull))
                return status;
            // A null counts as 0 but keeps its place, so that positions in the lists match those
            // of the rows.
            values.push_back(isNull ? 0.0 : value);
            nulls.push_back(isNull);
            if (isNull) {
                seenNull = true;
                continue;
            }
            sum += value;
            // Ascending order has its lowest value first, descending its
            // last before the nulls.
            if (descending ? !seenNull : !haveLowest) {
                // The rows are sorted, so the lowest value needs no comparison: the first one
                // found in ascending order, the last one before a null in descending order.
                lowest = value;
                haveLowest = true;
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // With a negative value the shares would not grow steadily, so the filled values are raised
    // until the lowest is 0. Totals 30, 10, -10 become 40, 20, 0 and the sum 30 becomes 60; 50
    // percent is then reached by the first row. Nulls stay at 0.
    if (haveLowest && lowest < 0) {
        size_t filled = 0;
        for (size_t i = 0; i < values.size(); ++i)
            if (!nulls[i]) {
                values[i] += -lowest;
                ++filled;
            }
        sum += static_cast<double>(filled) * -lowest;
    }
    // Keeps the division below defined; count stays 0.
    if (sum == 0.0)
        return Status::Ok;
    double running = 0.0;
    for (double value : values) {
        ++count;
        running += value / sum * 100.0;
        if (running >= percentage)
            break;
    }
    return Status::Ok;
}

// Measures the share by the summary of the first sort pair alone, while ties are judged by all
// pairs. The number of rows is worked out anew for each run.
uint32_t DSCrossTabGrid::applyTopPercentage(uint16_t level, const CSDWordPairArray& pairs, double percentage,
    bool discard, bool ties)
{
    if (pairs.getSize() == 0)
        return Status::Ok;
    DWORD direction = 0;
    DWORD number = 0;
    pairs.getAt(0, direction, number);
    const RDFieldDefinition* summary = m_source ? m_source->getSortSummaryField(number) : nullptr;
    if (!summary)
        return ReportError(Status::NotSupported);
    int32_t start = findRunStart(level, -1);
    while (start < getRowCount()) {
        uint32_t n = 0;
        // The direction tells countForPercentage at which end of the sorted run the lowest value
        // stands.
        if (const uint32_t status = countForPercentage(level, summary, percentage, start, direction == 1, n))
            return status;
        if (ties && n > 0)
            if (const uint32_t status = extendForTies(level, pairs, start, n))
                return status;
        if (const uint32_t status = cutRun(level, n, start, true, discard))
            return status;
        int32_t end = start;
        while (end < getRowCount() && getRows().rowAt(end)->getLevel() >= level)
            ++end;
        start = findRunStart(level, end);
    }
    return Status::Ok;
}

// Sorts and cuts the rows grouping by grouping, then finishes the cells and turns them into
// percentages. A grouping's number is also the level of its rows. Groupings without sort pairs are
// neither sorted nor cut.
uint32_t DSCrossTabGrid::applyGroupSorting()
{
    if (!m_source)
        return ReportError(Status::NotSupported);
    for (int32_t grouping = 1; grouping <= m_source->getRowGroupingCount(); ++grouping) {
        const DSCrossTabRowSorting* sorting = m_source->getRowSorting(grouping);
        if (!sorting || sorting->pairs.getSize() == 0)
            continue;
        const auto level = static_cast<uint16_t>(grouping);
        // Sorting comes before any cut, because the top is simply the first rows of a run.
        if (const uint32_t status = sortRowsAtLevel(level, sorting->pairs))
            return status;
        const bool discard = sorting->discardOthers != 0;
        const bool ties = sorting->includeTies != 0;
        // The percentage applies only while topN is 0; when both are set, topN decides.
        if (sorting->topN == 0 && sorting->topPercentage != 0.0) {
            if (const uint32_t status =
                    applyTopPercentage(level, sorting->pairs, sorting->topPercentage, discard, ties))
                return status;
        } else if (sorting->topN != 0) {
            if (const uint32_t status = applyTopN(level, sorting->pairs, sorting->topN, discard, ties))
                return status;
        }
    }
    // Done once all cuts are over, since merging into an others row still moves and adds to cells.
    // The percentages need the finished results and come last.
    for (int32_t i = 0; i < getRowCount(); ++i) {
        DSGridRow* row = getRows().rowAt(i);
        if (const uint32_t status = row->compactCells())
            return ReportError(status);
        if (const uint32_t status = row->finishCells())
            return status;
    }
    return computePercentages();
}

namespace {

// Replaces one summary result by its share of base. The caller keeps base from cell to cell along
// a row or column, and a cell on baseLevel sets it for those after it. Cells without records, or
// without this summary, are left as they are.
uint32_t percentageOf(DSCrossTabGridCell* cell, uint16_t index, uint16_t level, uint16_t baseLevel, double& base)
{
    DSSummaryUnion& summaries = cell->getSummaryUnion();
    if (summaries.getState() == DSSummaryUnion::Empty)
        return Status::Ok;
    const DSSummaryInfo* info = summaries.getInfoList() ? summaries.getInfoList()->getAt(index) : nullptr;
    RDFieldDefinition* field = summaries.getSummaryFieldDefinition(index);
    if (!info || !field)
        return Status::Ok;
    double value = 0.0;
    bool has = false;
    // Numbers in hundredths; counts times 100.
    if (const uint32_t status = summaries.resultNumber(index, value, has))
        return status;
    if (!has)
        value = 0.0;
    // Taken from the value read above, before the result is overwritten by its share; the base
    // cell itself then becomes 100 percent.
    if (level == baseLevel)
        base = value;
    if (isNumberType(info->getResultType())) {
        // The share is in hundredths, so 10000 is 100 percent, which cells outside the base level
        // get. Inside it, 25 of 200 is 2500 / 20000, stored as 1250 for 12.5 percent. A base of 0
        // gives 0.
        double share = 10000.0;
        if (level >= baseLevel)
            share = base == 0.0 ? 0.0 : value / base * 100.0 * 100.0;
        return summaries.setResultValue(index, &share, 8, false);
    }
    // Whole percentages, with the fraction cut off: a count of 1 out of 3 is 100 / 300 and gives
    // 33. The sizes 8 and 4 passed on are those of the two share types.
    int32_t share = 100;
    if (level >= baseLevel)
        share = base == 0.0 ? 0 : static_cast<int32_t>(std::trunc(value / base * 100.0));
    return summaries.setResultValue(index, &share, 4, false);
}

} // namespace

// Converts the summaries that are shown as percentages, each in its own direction; other kinds
// keep their results. Without summary infos or a source there is nothing to do.
uint32_t DSCrossTabGrid::computePercentages()
{
    DSSummaryInfoList* infos = m_summaryInfoList;
    if (!infos || !m_source)
        return Status::Ok;
    const int32_t rows = getRowCount();
    const int32_t columns = getColumnCount();
    // Rows and columns walked from the last meet every total before its
    // members, which take it as their base.
    auto cellAt = [this](int32_t row, int32_t column) -> DSCrossTabGridCell* {
        // Answers a cell only at its own column. After compactCells a lookup may lead to another
        // column's cell, which would otherwise be converted more than once.
        DSGridCell* cell = getRows().rowAt(row)->findCell(column);
        return cell && cell->getColumnIndex() == column ? dynamic_cast<DSCrossTabGridCell*>(cell) : nullptr;
    };
    for (uint16_t i = 0; i < infos->getSize(); ++i) {
        const DSCrossTabSummaryPercentage percentage = m_source->getSummaryPercentage(i);
        if (percentage.kind == DSCrossTabSummaryPercentage::DownColumns) {
            for (int32_t column = columns - 1; column >= 0; --column) {
                // Starts again for each column, so no column is measured against another one's
                // total. Here the row levels are compared with baseLevel.
                double base = 0.0;
                for (int32_t row = rows - 1; row >= 0; --row)
                    if (DSCrossTabGridCell* cell = cellAt(row, column))
                        if (const uint32_t status = percentageOf(cell, i, getRows().rowAt(row)->getLevel(),
                                percentage.baseLevel, base))
                            return status;
            }
        } else if (percentage.kind == DSCrossTabSummaryPercentage::AlongRows) {
            // The same walk along a row, where the column levels decide which cell sets the base.
            for (int32_t row = rows - 1; row >= 0; --row) {
                double base = 0.0;
                for (int32_t column = columns - 1; column >= 0; --column)
                    if (DSCrossTabGridCell* cell = cellAt(row, column))
                        if (const uint32_t status = percentageOf(cell, i, getColumns().columnAt(column)->getLevel(),
                                percentage.baseLevel, base))
                            return status;
            }
        }
    }
    return Status::Ok;
}
