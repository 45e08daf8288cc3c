/*
 * Exports an OLAP grid in two forms: CreateGridObjectRecord describes its design, with a heading
 * entry per grouping, and CreateGridRecord its filled values as rows of cells. The second goes
 * through OlapGridRecordBuilder, whose constructor works out the shown rows and columns, the
 * layout and the hidden outer headers before build turns them into records. Heading rows and data
 * rows use the same slots, heading columns first and shown columns after them. Cells embed object
 * records from CreateObjectRecord, which needs a record context; the filled form also works
 * without one and then leaves those objects out.
 */
#include "export/records/ExportOlapGridRecords.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportGridHeadingRecord.h"
#include "export/records/ExportGridLayout.h"
#include "export/records/ExportGridObjectParts.h"
#include "export/records/ExportObjectRecords.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridGroup.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <new>
#include <vector>

namespace {

constexpr uint32_t NoOlapGridDefinition = 5;
constexpr uint32_t OlapNoColour = 0xFFFFFFFF;

using OlapRecords = std::vector<std::unique_ptr<ExportRecord>>;

// Rows and columns keep their dimension in separate classes, so both casts are tried. A null group
// fails both and gives null, which olapHeadingArray hands on to CreateOlapGridHeadingRecord just
// as it does for the grand total.
const RDFieldDefinition* olapDimensionOf(const RDGridGroup* group)
{
    if (const auto* row = dynamic_cast<const RDOlapGridRow*>(group))
        return row->getDimension();
    if (const auto* column = dynamic_cast<const RDOlapGridColumn*>(group))
        return column->getDimension();
    return nullptr;
}

// Where the object leaves its background at the default, the colour of
// the first of `groups` that has one.
void fillOlapBackground(ExportRecord& objectRecord, std::initializer_list<const RDGridGroup*> groups)
{
    ExportRecord* border = objectRecord.getRecord(XR_ExportObjectRecord_border);
    if (!border || border->get(XR_ExportBorderRecord_backColour, 4) != RDGridGroup::NoColour)
        return;
    for (const RDGridGroup* group : groups)
        if (group && group->getColour() != RDGridGroup::NoColour) {
            border->set(XR_ExportBorderRecord_backColour, 4, group->getColour());
            return;
        }
}

// A cell showing a text object holds its text until the cell's own value
// (a member's text, a number) replaces it.
uint32_t setOlapStaticText(ExportRecord& cell, const RDReportObject* shown)
{
    const auto* text = dynamic_cast<const RDTextObject*>(shown);
    CString plain;
    // Nothing is written for an empty text, so the value field is left as it was; headingCell
    // relies on that when it asks whether the cell has a text already.
    if (!text || !text->getPlainText(plain) || plain.IsEmpty())
        return Status::Ok;
    return cell.setText(XR_ExportGridCellRecord_value, plain);
}

// The grid's section heading when it shows something: placed, with at
// least one dimension.
const RDOlapGridSectionHeadingObject* shownHeadingOf(const RDOlapGridObject& object)
{
    const auto* heading = dynamic_cast<const RDOlapGridSectionHeadingObject*>(object.getSectionHeading());
    return heading && heading->getPlacement() != 0 && heading->getElementCount() > 0 ? heading : nullptr;
}

// Entry 0 for the grand total (-1 at 16), then one per grouping with its
// dimension's field and its colour.
uint32_t olapHeadingArray(ExportRecord& record, const RDGridObjectDefinition& definition, bool rows,
    ExportRecordContext& context)
{
    OlapRecords headings;
    // The null dimension makes the grand total's entry, which has to come first: heading cells
    // store their grouping plus 1, so grouping 0 matches entry 1 of this array.
    std::unique_ptr<ExportRecord> total;
    if (const uint32_t status = CreateOlapGridHeadingRecord(total, nullptr, context))
        return status;
    headings.push_back(std::move(total));
    const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
    for (int32_t i = 0; i < count; ++i) {
        const RDGridGroup* group = rows ? static_cast<const RDGridGroup*>(definition.getRowGrouping(i))
                                        : static_cast<const RDGridGroup*>(definition.getColumnGrouping(i));
        std::unique_ptr<ExportRecord> heading;
        if (const uint32_t status = CreateOlapGridHeadingRecord(heading, olapDimensionOf(group), context))
            return status;
        heading->set(XR_GridHeading_gridValue, 4, group ? group->getColour() : OlapNoColour);
        headings.push_back(std::move(heading));
    }
    record.set(rows ? XR_ExportGridObjectRecord_rowHeadingCount : XR_ExportGridObjectRecord_columnHeadingCount, 2,
        static_cast<uint32_t>(headings.size()));
    return record.setRecordArray(
        rows ? XR_ExportGridObjectRecord_rowHeadings : XR_ExportGridObjectRecord_columnHeadings, std::move(headings));
}

// Builds one filled grid record. The constructor gathers what the other methods read, and they
// change none of it. The builder holds references to the definition and the grid, and both must
// live as long as it does.
class OlapGridRecordBuilder {
public:
    OlapGridRecordBuilder(const RDOlapGridObject& object, const RDGridObjectDefinition& definition, DSOLAPGrid& grid,
        ExportRecordContext* context)
        : m_definition(definition), m_grid(grid), m_context(context), m_heading(shownHeadingOf(object))
    {
        m_rowLevels = definition.getRowGroupingCount();
        m_columnLevels = definition.getColumnGroupingCount();
        // Counted as at least 1, so an axis without groupings still has one heading slot and
        // groupingOf has a valid range of 0 to 0. The unraised counts are kept as well, since
        // showCellObject must know that there is no grouping.
        m_headingColumns = std::max(1, m_rowLevels);
        m_headingRows = std::max(1, m_columnLevels);
        // Keeps the grid indexes of the columns that exist and are not hidden. With column 1 of
        // three hidden the list is 0, 2: grid column 2 is then at position 1, and the position,
        // not the index, decides the cell's slot.
        for (int32_t c = 0; c < grid.getColumnCount(); ++c)
            if (const DSGridColumn* column = grid.getColumn(c, false); column && !column->isHidden())
                m_columns.push_back(c);
        for (int32_t r = 0; r < grid.getRowCount(); ++r)
            if (const DSGridRow* row = grid.getRow(r, false); row && !row->isHidden())
                m_rows.push_back(r);
        m_layout = std::make_unique<ExportGridLayout>(object, grid, m_columns, m_rows, nullptr);
        // Must come after the heading counts are set, because groupingOf limits levels by them.
        m_outerRows = outerHeadings(true);
        m_outerColumns = outerHeadings(false);
    }

    uint32_t build(ExportRecord& record)
    {
        OlapRecords rows;
        for (int32_t h = 0; h < m_headingRows; ++h) {
            std::unique_ptr<ExportRecord> row;
            if (const uint32_t status = headingRow(row, h))
                return status;
            rows.push_back(std::move(row));
        }
        for (int32_t r : m_rows) {
            std::unique_ptr<ExportRecord> row;
            if (const uint32_t status = dataRow(row, *m_grid.getRow(r, false)))
                return status;
            rows.push_back(std::move(row));
        }
        // Heading rows count too: with 2 column groupings and 5 shown rows the value is 7. The
        // masks keep the low 16 bits, all that the 2-byte fields hold.
        record.set(XR_ExportGridRecord_rowCount, 2, static_cast<uint32_t>(rows.size()) & 0xFFFF);
        record.set(
            XR_ExportGridRecord_columnCount, 2, static_cast<uint32_t>(m_columns.size() + m_headingColumns) & 0xFFFF);
        record.set(XR_ExportGridRecord_one, 4, 1);
        for (bool row : {true, false})
            if (const uint32_t status = spans(record, row))
                return status;
        if (const uint32_t status = objectLists(record))
            return status;
        return record.setRecordArray(XR_ExportGridRecord_rows, std::move(rows));
    }

private:
    // An outer member's header, which the value grid keeps hidden before
    // the inner members it titles, and the shown rows (columns) it spans.
    struct OuterHeading {
        int32_t index = 0;
        int32_t grouping = 0;
        // Both ends are grid indexes and stay at -1 until a shown row or column falls under the
        // header.
        int32_t first = -1;
        int32_t last = -1;
        // Counts shown members only, so it can be less than last - first + 1 when hidden headers
        // lie in between.
        int32_t count = 0;
    };
    using OuterHeadings = std::map<int32_t, std::vector<OuterHeading>>;

    // The outer headers of an axis by the first shown row (column) they
    // span; each spans the shown ones after it up to the next header of
    // its own or an outer grouping.
    OuterHeadings outerHeadings(bool row) const
    {
        OuterHeadings found;
        std::vector<OuterHeading> open;
        // Ends the open headers of this grouping or deeper ones. `open` works as a stack whose
        // groupings grow from bottom to top, so looking at the back is enough. Inner headers leave
        // first and stand before outer ones with the same first member; a header that spans
        // nothing shown is dropped.
        const auto closeFrom = [&](int32_t grouping) {
            for (; !open.empty() && open.back().grouping >= grouping; open.pop_back())
                if (open.back().count > 0)
                    found[open.back().first].push_back(open.back());
        };
        const int32_t count = row ? m_grid.getRowCount() : m_grid.getColumnCount();
        for (int32_t i = 0; i < count; ++i) {
            const DSGridGroup* group = row ? static_cast<const DSGridGroup*>(m_grid.getRow(i, false))
                                           : static_cast<const DSGridGroup*>(m_grid.getColumn(i, false));
            if (!group)
                continue;
            const int32_t grouping = groupingOf(*group, row);
            closeFrom(grouping);
            if (group->isHidden()) {
                open.push_back({i, grouping});
                continue;
            }
            // Take rows 0 to 5 with groupings 0, 1, 2, 2, 1, 2, of which 0, 1 and 4 are hidden.
            // Header 1 gets rows 2 to 3, header 4 gets row 5, and header 0 gets first 2, last 5
            // and count 3, because row 4 is not shown.
            for (OuterHeading& outer : open) {
                outer.first = outer.first < 0 ? i : outer.first;
                outer.last = i;
                ++outer.count;
            }
        }
        // Groupings are never below 0, so this ends all headers still open at the end of the axis.
        closeFrom(0);
        return found;
    }

    // One object-list record per row of the shown section heading, naming
    // its labels left to right; none without a record context.
    uint32_t objectLists(ExportRecord& record) const
    {
        if (!m_heading || !m_context)
            return Status::Ok;
        OlapRecords lists;
        for (int32_t i = 0; i < m_heading->getRowCount(); ++i) {
            const RDSectHeadRow* headingRow = m_heading->getRow(i);
            auto list = std::make_unique<ExportRecord>(XR_OBJECT_LIST_SIZE);
            OlapRecords objects;
            for (const RDReportObject* label : headingRow ? headingRow->objects : std::vector<RDReportObject*>{}) {
                std::unique_ptr<ExportRecord> made;
                if (const uint32_t status = CreateObjectRecord(made, label, *m_context))
                    return status;
                objects.push_back(std::move(made));
            }
            list->set(XR_ObjectList_objectCount, 2, static_cast<uint32_t>(objects.size()) & 0xFFFF);
            if (const uint32_t status = list->setRecordArray(XR_ObjectList_objects, std::move(objects)))
                return status;
            lists.push_back(std::move(list));
        }
        record.set(XR_ExportGridRecord_objectListCount, 2, static_cast<uint32_t>(lists.size()) & 0xFFFF);
        return record.setRecordArray(XR_ExportGridRecord_objectLists, std::move(lists));
    }

    // Per dimension of the axis, a u16 of how many of its members the
    // grid's positions span (last - first + 1, 0 before any was read); no
    // array for an axis without dimensions.
    uint32_t spans(ExportRecord& record, bool row) const
    {
        std::vector<uint8_t> words;
        for (const DSOLAPGrid::MemberRange& range : m_grid.getMemberRanges(row)) {
            const int32_t spanned = range.first < 0 ? 0 : range.last - range.first + 1;
            const auto word = static_cast<uint32_t>(std::clamp(spanned, 0, 0xFFFF));
            // Low byte first: a span of 300 is 0x012C and is stored as 2C 01. The clamp to 0xFFFF
            // makes larger spans saturate instead of wrapping.
            words.push_back(static_cast<uint8_t>(word & 0xFF));
            words.push_back(static_cast<uint8_t>(word >> 8));
        }
        return record.setBytes(
            row ? XR_ExportGridRecord_rowSpans : XR_ExportGridRecord_columnSpans, words.data(), words.size());
    }

    // The number of cells in every row, heading or data. Shown column c is at m_headingColumns + c
    // in both, which keeps a heading in line with its data.
    uint32_t slotCount() const { return static_cast<uint32_t>(m_headingColumns + m_columns.size()); }

    // The grouping of a header within its axis: an OLAP grid's levels
    // count each axis's groupings from 0. Kept inside the axis's heading
    // slots.
    int32_t groupingOf(const DSGridGroup& group, bool row) const
    {
        // With two heading columns a row level of 5 becomes 1 and a negative level 0, so the
        // result can index the heading slots directly.
        return std::clamp<int32_t>(group.getLevel(), 0, (row ? m_headingColumns : m_headingRows) - 1);
    }

    // Makes a row with its sizes but no cells yet. `value` is the heading row's number counted
    // from 1 or the data row's grid index, and `slots` must equal the length of the cell array
    // attached later.
    static std::unique_ptr<ExportRecord> emptyRow(uint32_t value, uint32_t height, uint32_t slots)
    {
        auto row = std::make_unique<ExportRecord>(XR_GRID_ROW_SIZE);
        row->set(XR_ExportGridRowRecord_height, 2, height & 0xFFFF);
        row->set(XR_ExportGridRowRecord_value, 2, value & 0xFFFF);
        row->set(XR_ExportGridRowRecord_cellCount, 4, slots);
        return row;
    }

    static void place(ExportRecord& cell, const ExportGridBox& box)
    {
        // The left position is stored in two widths. At 70000 the 2-byte field holds 70000 - 65536
        // = 4464, and only the 4-byte field has the full position.
        cell.set(XR_ExportGridCellRecord_left16, 2, static_cast<uint32_t>(box.left) & 0xFFFF);
        cell.set(XR_ExportGridCellRecord_left, 4, static_cast<uint32_t>(box.left));
        cell.set(XR_ExportGridCellRecord_top, 2, Low16(box.top));
        cell.set(XR_ExportGridCellRecord_width, 2, Low16(box.width));
        cell.set(XR_ExportGridCellRecord_height, 2, Low16(box.height));
    }

    // A heading cell spanning `span` shown rows (columns): the member's
    // text (a heading text object's own without one), its grouping's
    // heading object on the grouping's colour.
    uint32_t headingCell(std::unique_ptr<ExportRecord>& out, const DSGridGroup& group, bool row, int32_t grouping,
        const ExportGridBox& box, int32_t span = 1) const
    {
        out = std::make_unique<ExportRecord>(XR_GRID_CELL_SIZE);
        out->set(XR_ExportGridCellRecord_span, 4, static_cast<uint32_t>(span));
        out->set(XR_ExportGridCellRecord_grouping, 2, static_cast<uint32_t>(grouping + 1));
        place(*out, box);
        const RDGridGroup* definition = row ? static_cast<const RDGridGroup*>(m_definition.getRowGrouping(grouping))
                                            : static_cast<const RDGridGroup*>(m_definition.getColumnGrouping(grouping));
        // The grouping can be missing on an axis without groupings, where `grouping` is 0 all the
        // same. The cell then keeps its place and text and gets no object.
        const RDReportObject* shown = definition ? definition->getHeading() : nullptr;
        if (const uint32_t status = setOlapStaticText(*out, shown))
            return status;
        // The member's text replaces the heading object's static text. If the member has none, a
        // static text stays; if there is neither, setText is still called with the empty text.
        if (!group.getText(2).IsEmpty() || !out->getText(XR_ExportGridCellRecord_value))
            if (const uint32_t status = out->setText(XR_ExportGridCellRecord_value, group.getText(2)))
                return status;
        if (!shown || !m_context)
            return Status::Ok;
        std::unique_ptr<ExportRecord> object;
        if (const uint32_t status = CreateObjectRecord(object, shown, *m_context))
            return status;
        fillOlapBackground(*object, {definition});
        return out->setRecord(XR_ExportGridCellRecord_object, std::move(object));
    }

    // A data cell's object record: the first summary's object of the
    // definition cell where its row and column groupings cross, its
    // background, where the object leaves it at the default, the row
    // grouping's colour, else the column grouping's. Nothing without a
    // record context or a definition cell.
    uint32_t showCellObject(ExportRecord& data, int32_t rowGrouping, int32_t columnGrouping) const
    {
        // An axis without groupings has a level count of 0 while groupingOf still yields 0, so 0
        // >= 0 ends here before getCell is asked for a crossing of groupings that do not exist.
        if (!m_context || rowGrouping >= m_rowLevels || columnGrouping >= m_columnLevels)
            return Status::Ok;
        const RDGridCell* definition = m_definition.getCell(rowGrouping, columnGrouping);
        const RDReportObject* shown
            = definition && definition->getSummaryCount() > 0 ? definition->getSummaryObject(0) : nullptr;
        if (!shown)
            return Status::Ok;
        // Must run before dataRow writes the number, because both use the value field and the
        // later write has to win.
        if (const uint32_t status = setOlapStaticText(data, shown))
            return status;
        std::unique_ptr<ExportRecord> record;
        if (const uint32_t status = CreateObjectRecord(record, shown, *m_context))
            return status;
        fillOlapBackground(*record, {m_definition.getRowGrouping(rowGrouping), m_definition.getColumnGrouping(columnGrouping)});
        return data.setRecord(XR_ExportGridCellRecord_object, std::move(record));
    }

    // Builds heading row h, which holds the headings of column grouping h. Slots without a heading
    // at this level stay null, among them the first m_headingColumns ones above the row headings.
    uint32_t headingRow(std::unique_ptr<ExportRecord>& out, int32_t h) const
    {
        const RDGridColumn* grouping = h < m_columnLevels ? m_definition.getColumnGrouping(h) : nullptr;
        auto row = emptyRow(static_cast<uint32_t>(h + 1),
            static_cast<uint32_t>(grouping ? grouping->getHeadingAreaHeight() : 0), slotCount());
        OlapRecords cells(slotCount());
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const DSGridColumn& column = *m_grid.getColumn(m_columns[c], false);
            // Each shown column has its own heading in exactly one heading row, the one of its
            // grouping.
            if (groupingOf(column, false) != h)
                continue;
            if (const uint32_t status
                = headingCell(cells[m_headingColumns + c], column, false, h, m_layout->columnHeading(m_columns[c])))
                return status;
        }
        // Outer members stand over the inner members they span.
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const auto found = m_outerColumns.find(m_columns[c]);
            for (const OuterHeading& outer : found == m_outerColumns.end() ? std::vector<OuterHeading>{} : found->second) {
                // A slot filled already is kept, so a column's own heading has precedence over an
                // outer header that would fall on the same slot.
                if (outer.grouping != h || cells[m_headingColumns + c])
                    continue;
                if (const uint32_t status = headingCell(cells[m_headingColumns + c],
                        *m_grid.getColumn(outer.index, false), false, h,
                        m_layout->columnHeadingSpanning(outer.index, outer.first, outer.last), outer.count))
                    return status;
            }
        }
        if (const uint32_t status = row->setRecordArray(XR_ExportGridRowRecord_cells, std::move(cells)))
            return status;
        out = std::move(row);
        return Status::Ok;
    }

    // Builds one shown grid row: its own heading, the outer headers that begin here, then a cell
    // for every shown column. The heading goes first so that it keeps its slot when an outer
    // header has the same grouping.
    uint32_t dataRow(std::unique_ptr<ExportRecord>& out, DSGridRow& gridRow) const
    {
        auto row = emptyRow(gridRow.getIndex(), static_cast<uint32_t>(m_layout->rowBand(gridRow.getIndex()).second),
            slotCount());
        OlapRecords cells(slotCount());
        const int32_t grouping = groupingOf(gridRow, true);
        if (const uint32_t status
            = headingCell(cells[static_cast<size_t>(grouping)], gridRow, true, grouping, m_layout->rowHeading(gridRow.getIndex())))
            return status;
        // The outer members whose runs begin at this row, each beside the
        // inner members it spans.
        if (const auto found = m_outerRows.find(gridRow.getIndex()); found != m_outerRows.end())
            for (const OuterHeading& outer : found->second) {
                if (cells[static_cast<size_t>(outer.grouping)])
                    continue;
                if (const uint32_t status = headingCell(cells[static_cast<size_t>(outer.grouping)],
                        *m_grid.getRow(outer.index, false), true, outer.grouping,
                        m_layout->rowHeadingSpanning(outer.index, outer.first, outer.last), outer.count))
                    return status;
            }
        for (size_t c = 0; c < m_columns.size(); ++c) {
            auto data = std::make_unique<ExportRecord>(XR_GRID_CELL_SIZE);
            // In data cells this field holds the row's grid index, while heading cells store their
            // grouping plus 1 in it.
            data->set(XR_ExportGridCellRecord_grouping, 2, gridRow.getIndex());
            place(*data, m_layout->dataCell(gridRow.getIndex(), m_columns[c], 0));
            const DSGridColumn& column = *m_grid.getColumn(m_columns[c], false);
            if (const uint32_t status = showCellObject(*data, grouping, groupingOf(column, false)))
                return status;
            auto* cell = dynamic_cast<DSOLAPGridCell*>(gridRow.findCell(m_columns[c]));
            const void* value = nullptr;
            // The found cell is used only if it belongs to this column and delivers a value, which
            // must point at a double, since that many bytes are copied over the static text.
            // Otherwise the text, if there is one, stays.
            if (cell && cell->getColumnIndex() == m_columns[c] && cell->getValue(nullptr, value) == Status::Ok && value)
                if (const uint32_t status
                    = data->setBytes(XR_ExportGridCellRecord_value, static_cast<const uint8_t*>(value), sizeof(double)))
                    return status;
            cells[m_headingColumns + c] = std::move(data);
        }
        if (const uint32_t status = row->setRecordArray(XR_ExportGridRowRecord_cells, std::move(cells)))
            return status;
        out = std::move(row);
        return Status::Ok;
    }

    const RDGridObjectDefinition& m_definition;
    DSOLAPGrid& m_grid;
    // May be null; cells then carry text, numbers and places but no object records, and no object
    // lists are made.
    ExportRecordContext* m_context;
    const RDOlapGridSectionHeadingObject* m_heading;
    int32_t m_rowLevels = 0;
    int32_t m_columnLevels = 0;
    int32_t m_headingColumns = 1;
    int32_t m_headingRows = 1;
    std::vector<int32_t> m_columns;
    std::vector<int32_t> m_rows;
    std::unique_ptr<ExportGridLayout> m_layout;
    // Keyed by the grid index of the first shown row a header spans, not by the header's own
    // index.
    OuterHeadings m_outerRows;
    OuterHeadings m_outerColumns;
};

} // namespace

// Writes the design: row headings, column headings, what FillGridObjectDesign adds, then the
// heading object if it is shown. No value grid is passed in, so the record depends on the object
// and its definition alone.
uint32_t CreateGridObjectRecord(
    std::unique_ptr<ExportRecord>& out, const RDOlapGridObject& object, ExportRecordContext& context)
{
    out.reset();
    const RDOlapGridDefinition* definition = object.getOlapGridDefinition();
    if (!definition)
        return NoOlapGridDefinition;
    try {
        auto record = std::make_unique<ExportRecord>(XR_GRID_OBJECT_SIZE);
        record->setSubject(&object);
        for (bool rows : {true, false})
            if (const uint32_t status = olapHeadingArray(*record, *definition, rows, context))
                return status;
        if (const uint32_t status = FillGridObjectDesign(*record, *definition, context))
            return status;
        // Written after FillGridObjectDesign has run, so that call cannot overwrite it.
        record->set(XR_ExportGridObjectRecord_olap, 4, 1);
        if (const RDOlapGridSectionHeadingObject* heading = shownHeadingOf(object)) {
            std::unique_ptr<ExportRecord> headingRecord;
            if (const uint32_t status = CreateObjectRecord(headingRecord, heading, context))
                return status;
            record->set(XR_ExportGridObjectRecord_hasHeadingObject, 4, 1);
            if (const uint32_t status
                = record->setRecord(XR_ExportGridObjectRecord_headingObject, std::move(headingRecord)))
                return status;
        }
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// The context is a pointer here because it may be null, unlike in CreateGridObjectRecord. The
// builder lives only for this call and is made inside the try block, since its constructor already
// allocates.
uint32_t CreateGridRecord(
    std::unique_ptr<ExportRecord>& out, const RDOlapGridObject& object, DSOLAPGrid& grid, ExportRecordContext* context)
{
    out.reset();
    const RDOlapGridDefinition* definition = object.getOlapGridDefinition();
    if (!definition)
        return NoOlapGridDefinition;
    try {
        auto record = std::make_unique<ExportRecord>(XR_GRID_SIZE);
        record->setSubject(&object);
        OlapGridRecordBuilder builder(object, *definition, grid, context);
        if (const uint32_t status = builder.build(*record))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Writes only whether the heading stands above and how many elements it has; its position, format
// and name are in the object record that CreateObjectRecord builds around this one.
uint32_t CreateOlapHeadingRecord(std::unique_ptr<ExportRecord>& out, const RDOlapGridSectionHeadingObject& heading)
{
    out.reset();
    try {
        auto record = std::make_unique<ExportRecord>(XR_OLAP_HEADING_SIZE);
        record->setSubject(&heading);
        record->set(XR_OlapHeading_above, 4, heading.getPlacement() == RDOlapGridHeading::Above ? 1 : 0);
        record->set(XR_OlapHeading_dimension, 4, static_cast<uint32_t>(heading.getElementCount()));
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
