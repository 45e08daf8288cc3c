/*
 * Builds two records for a cross-tab: the grid object record, which describes its design, and the
 * grid record, which holds the rows and cells of a computed value grid. CreateGridObjectRecord
 * collects the groupings for headingArray and FillGridObjectDesign. CreateGridRecord uses a
 * GridRecordBuilder, whose constructor fixes the counts, the visible columns and the layout before
 * build makes the heading rows, an optional label row and the data rows. Cells are kept apart from
 * their rows until the end, because the label row copies positions from the first data row and
 * empty columns can be marked only after all data rows exist.
 */
#include "export/records/ExportGridRecords.h"

#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportGridHeadingRecord.h"
#include "export/records/ExportGridObjectParts.h"
#include "export/records/ExportGridLayout.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportRecordContext.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/grid/PFGridHeadingName.h"
#include "formatting/grid/PFGridValueSource.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <vector>

namespace {

// Returned when there is nothing to build from: the object has no cross-tab definition or, for the
// grid record, the value grid has no summary list.
constexpr uint32_t NoRecord = 5;
// Row kind codes of the grid records.
constexpr uint16_t DataKind = 0;
// Given to a row whose grouping is neither the grand total nor the innermost one, and by the same
// test to the labels above a column.
constexpr uint16_t SubtotalKind = 1;
// Given to an innermost row without values, and to the existing cells of an empty column in place
// of the kind they had.
constexpr uint16_t SuppressedKind = 2;
constexpr uint16_t GrandTotalKind = 3;
// Heading rows whose column grouping's type value is 1, and label cells.
constexpr uint16_t LabelKind = 4;

using Records = std::vector<std::unique_ptr<ExportRecord>>;

// Entry 0 for the grand total, then one per grouping; each holds the
// background colour of its definition row or column (`groups`, the grand
// total's first).
uint32_t headingArray(ExportRecord& record, uint32_t countOffset, uint32_t arrayOffset,
    const std::vector<const RDCrossTabGroupCondition*>& groupings, const std::vector<const RDGridGroup*>& groups,
    ExportRecordContext& context)
{
    Records headings;
    std::unique_ptr<ExportRecord> total;
    if (const uint32_t status = CreateGridHeadingRecord(total, nullptr, context))
        return status;
    headings.push_back(std::move(total));
    for (const RDCrossTabGroupCondition* grouping : groupings) {
        std::unique_ptr<ExportRecord> heading;
        if (const uint32_t status = CreateGridHeadingRecord(heading, grouping, context))
            return status;
        headings.push_back(std::move(heading));
    }
    // Replaces the placeholder that CreateGridHeadingRecord left in this word. The shorter list
    // sets the limit, so a heading without a matching group keeps the placeholder, while a null
    // group gives NoColour.
    for (size_t i = 0; i < headings.size() && i < groups.size(); ++i)
        headings[i]->set(XR_GridHeading_gridValue, 4, groups[i] ? groups[i]->getColour() : RDGridGroup::NoColour);
    record.set(countOffset, 2, static_cast<uint32_t>(headings.size()));
    return record.setRecordArray(arrayOffset, std::move(headings));
}

// The summaries' layout as the grid object record gives it (offset 66):
// stacked summaries 1, side by side 2.
uint16_t summaryLayoutMode(const RDCrossTabDefinition& definition)
{
    switch (definition.getSummaryOrientation()) {
    case RDCrossTabDefinition::Stacked:
        return 1;
    case RDCrossTabDefinition::SideBySide:
        return 2;
    default:
        // Any other orientation gives 0, and the builder then adds neither a label column nor a
        // label row.
        return 0;
    }
}

// Whether the summaries show their labels (offset 68).
int16_t summaryLabelsValue(const RDCrossTabDefinition& definition)
{
    const RDCrossTabStyle* style = definition.getCrossTabStyle();
    // A definition without a cross-tab style counts as one that hides its labels.
    return style ? static_cast<int16_t>(style->showSummaryLabels) : 0;
}

// The text of a text object's paragraphs, empty for another object.
CString staticText(const RDReportObject* object)
{
    CString text;
    // A null object also fails this cast and so ends with the empty text.
    const auto* textObject = dynamic_cast<const RDTextObject*>(object);
    if (!textObject || !textObject->getPlainText(text))
        text.Empty();
    return text;
}

// What the builder of one grid record reads again and again.
class GridRecordBuilder {
public:
    // Holds references and bare pointers to its arguments, so they must outlive the builder.
    // `extras` permits the summary labels but does not force them, since the definition has to
    // show them too. A null `context` is allowed and leaves the cells without object records.
    GridRecordBuilder(const RDCrossTabObject& object, const RDCrossTabDefinition& definition, DSCrossTabGrid& grid,
        const DSSummaryInfoList& summaries, bool extras, ExportRecordContext* context,
        const PFFormattedGridObject* formatted)
        : m_object(object), m_definition(definition), m_grid(grid), m_summaries(summaries), m_context(context)
    {
        // The summaries' labels make an extra column when the summaries are
        // stacked, an extra row when they stand side by side.
        const bool labelled = extras && summaryLabelsValue(definition) == 1;
        // Only the label value 1 counts as shown; any other value adds neither column nor row.
        m_extraColumn = labelled && summaryLayoutMode(definition) == 1 ? 1 : 0;
        m_extraRow = labelled && summaryLayoutMode(definition) == 2;
        m_rowLevels = definition.countRowGroupings();
        m_columnLevels = definition.countColumnGroupings();
        // The two heading counts and the summary count are raised to at least 1. A cross-tab
        // without groupings thus still has a place for its grand total's heading, and the slot
        // arithmetic never multiplies by 0.
        m_headingColumns = std::max(1, m_rowLevels);
        m_headingRows = std::max(1, definition.countColumnGroupings());
        m_summaryCount = std::max<int32_t>(1, summaries.getSize());
        const RDGridStyle* style = definition.getStyle();
        m_suppressEmptyRows = style && style->suppressEmptyRows;
        m_suppressEmptyColumns = style && style->suppressEmptyColumns;
        // Hidden columns get no slot, so a position in m_columns differs from a value-grid index.
        // With grid columns 0 to 3 and column 1 hidden, the list is 0, 2, 3 and position 1 means
        // grid column 2.
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            DSGridColumn* column = grid.getColumn(c, false);
            if (column && !column->isHidden())
                m_columns.push_back(c);
        }
        // This test has to stay the same as the one in build, or a data row would ask the layout
        // for a band that was never placed.
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < grid.getRowCount(); ++r) {
            DSGridRow* row = grid.getRow(r, false);
            if (row && !row->isHidden())
                rows.push_back(r);
        }
        // Must come after the loops above, because the layout places exactly the columns and rows
        // they listed.
        m_layout = std::make_unique<ExportGridLayout>(object, grid, m_columns, rows, formatted);
    }

    uint32_t build(ExportRecord& record)
    {
        Records rows;
        // Grows in step with `rows`, so the same index means the same row in both. The reference
        // that emplace_back returns is used up before the vector grows again.
        std::vector<Records> rowCells;
        for (int32_t h = 0; h < m_headingRows; ++h) {
            rows.push_back(headingRow(h));
            if (const uint32_t status = headingCells(rowCells.emplace_back(), h))
                return status;
        }
        if (m_extraRow) {
            rows.push_back(extraRow());
            // The label row's slots stay null for now: its cells take left and width from the
            // first data row, which is not built yet.
            rowCells.emplace_back(slotCount());
        }
        uint32_t levelRows = 0;
        for (int32_t r = 0; r < m_grid.getRowCount(); ++r) {
            DSGridRow* gridRow = m_grid.getRow(r, false);
            if (!gridRow || gridRow->isHidden())
                continue;
            std::unique_ptr<ExportRecord> row;
            if (const uint32_t status = dataRow(row, rowCells.emplace_back(), *gridRow))
                return status;
            // dataRow sets level 1 for grand total, subtotal and suppressed rows, so those are
            // counted and plain data rows are not. Heading rows are not counted, whatever their
            // level.
            if (row->get(XR_ExportGridRowRecord_level, 4) != 0)
                ++levelRows;
            rows.push_back(std::move(row));
        }
        if (m_extraRow) {
            // The label row stands right after the heading rows, so its index equals their number
            // and the first data row has the next one. If no data row is visible, null is passed
            // instead.
            const size_t extra = static_cast<size_t>(m_headingRows);
            if (const uint32_t status
                = extraRowCells(rowCells[extra], extra + 1 < rowCells.size() ? &rowCells[extra + 1] : nullptr))
                return status;
        }
        // Has to follow the label row, whose cells are marked too, and come before the cells are
        // moved into their rows.
        if (m_suppressEmptyColumns)
            markEmptyColumns(rowCells);
        for (size_t r = 0; r < rows.size(); ++r)
            if (const uint32_t status = rows[r]->setRecordArray(XR_ExportGridRowRecord_cells, std::move(rowCells[r])))
                return status;
        // Counts the heading rows and the label row along with the data rows, and keeps the low 16
        // bits.
        record.set(XR_ExportGridRecord_rowCount, 2, static_cast<uint32_t>(rows.size()) & 0xFFFF);
        // Counts columns, not slots: two heading columns, a label column and five visible columns
        // give 8, however many summaries there are.
        record.set(XR_ExportGridRecord_columnCount, 2,
            static_cast<uint32_t>(m_columns.size() + m_headingColumns + m_extraColumn) & 0xFFFF);
        record.set(XR_ExportGridRecord_levelRows, 2, levelRows & 0xFFFF);
        // The cross-tab style's two grand-total options, in their order.
        const RDCrossTabStyle* style = m_definition.getCrossTabStyle();
        record.setSigned16(
            XR_ExportGridRecord_value22, style ? static_cast<int16_t>(style->suppressRowGrandTotals) : 0);
        record.setSigned16(
            XR_ExportGridRecord_value26, style ? static_cast<int16_t>(style->suppressColumnGrandTotals) : 0);
        record.set(XR_ExportGridRecord_one, 4, 1);
        return record.setRecordArray(XR_ExportGridRecord_rows, std::move(rows));
    }

private:
    uint32_t slotCount() const
    {
        // Each column, heading columns included, takes a run of m_summaryCount slots. Two heading
        // columns, no label column, three visible columns and two summaries give (2 + 0 + 3) * 2 =
        // 10 slots.
        return static_cast<uint32_t>((m_headingColumns + m_extraColumn + m_columns.size()) * m_summaryCount);
    }
    // The slot of summary `i` in the `c`-th visible column.
    size_t dataSlot(size_t c, int32_t i) const
    {
        // In a row of two heading columns, no label column, three visible columns and two
        // summaries, summary 1 of the third visible column (`c` = 2) has slot (2 + 2) * 2 + 1 = 9,
        // the last of the ten.
        return (static_cast<size_t>(m_headingColumns + m_extraColumn) + c) * static_cast<size_t>(m_summaryCount)
            + static_cast<size_t>(i);
    }

    // The grouping a header stands for: 0 the grand total, else 1 on
    // within the rows or the columns.
    int32_t groupingOf(const DSGridGroup& group, bool row) const
    {
        const int32_t level = group.getLevel();
        if (level == 0)
            return 0;
        // The value grid numbers the row levels first and the column levels after them. With two
        // row groupings, a column of level 3 belongs to column grouping 1.
        return row ? level : level - m_rowLevels;
    }

    // Chooses between the grand total's caption, the name of an Others group and the formatted
    // group value. The text stays empty when the value or the group options are missing and is
    // emptied when formatting fails, so a heading without a name is no error.
    CString headingText(const DSGridGroup& group, bool row) const
    {
        const int32_t grouping = groupingOf(group, row);
        if (grouping == 0) {
            const RDGridGroup* total = row ? static_cast<const RDGridGroup*>(m_definition.row(0))
                                           : static_cast<const RDGridGroup*>(m_definition.column(0));
            return staticText(total ? total->getTotalLabel() : nullptr);
        }
        // Conditions count from 0, while definition rows and columns begin with the grand total,
        // so grouping 1 takes condition 0 but row or column 1.
        const RDGroupOptions* options = row ? m_definition.getRowGroupCondition(grouping - 1)
                                            : m_definition.getColumnGroupCondition(grouping - 1);
        // As the page's heading names it: in the heading's own format.
        const RDGridGroup* definitionGroup = row ? static_cast<const RDGridGroup*>(m_definition.row(grouping))
                                                 : static_cast<const RDGridGroup*>(m_definition.column(grouping));
        CString text;
        // A name set in the options is preferred; an empty name or missing options give the fixed
        // word.
        if (group.isOthers())
            text = options && !options->getTopNOthersName().IsEmpty() ? options->getTopNOthersName() : CString(u"Others");
        else if (DSDataValue* value = group.getValue(1); value && options
                 && FormatGridHeadingName(text, value, *options, definitionGroup ? definitionGroup->getHeading() : nullptr)
                     != Status::Ok)
            text.Empty();
        return text;
    }

    // Makes the base of the heading, data and summary label cells. The `grouping` word does not
    // mean the same in all of them: headings pass their grouping number, data cells and summary
    // labels the value-grid index of their row or column.
    static std::unique_ptr<ExportRecord> cell(uint16_t kind, int32_t span, uint32_t grouping)
    {
        auto record = std::make_unique<ExportRecord>(XR_GRID_CELL_SIZE);
        record->set(XR_ExportGridCellRecord_kind, 2, kind);
        record->set(XR_ExportGridCellRecord_span, 4, static_cast<uint32_t>(span));
        record->set(XR_ExportGridCellRecord_grouping, 2, grouping & 0xFFFF);
        return record;
    }

    // The type value of row (column) grouping `i`, counted from 0; 0
    // without the grouping.
    int16_t typeValueOf(int32_t i, bool row) const
    {
        // There is a heading row 0 even without column groupings, so this can be asked for a
        // grouping that does not exist. A null grouping or condition gives 0.
        const RDCrossTabGroupCondition* condition = nullptr;
        if (const RDCrossTabRow* grouping = row ? m_definition.getRowGroupingAt(i) : nullptr)
            condition = grouping->getCrossTabCondition();
        else if (const RDCrossTabColumn* grouping = row ? nullptr : m_definition.getColumnGroupingAt(i))
            condition = grouping->getCrossTabCondition();
        return condition ? condition->getTypeValue() : 0;
    }

    // The kind of heading row `h` and of its headings.
    uint16_t headingRowKind(int32_t h) const { return typeValueOf(h, false) == 1 ? LabelKind : DataKind; }

    // A heading row is as tall as its column grouping's heading; its level
    // is the grouping's type value.
    std::unique_ptr<ExportRecord> headingRow(int32_t h) const
    {
        // Heading row `h` belongs to definition column `h` + 1, since column 0 is the grand
        // total's. Without column groupings the single heading row has height 0.
        const RDCrossTabColumn* grouping = h < m_columnLevels ? m_definition.column(h + 1) : nullptr;
        auto row = std::make_unique<ExportRecord>(XR_GRID_ROW_SIZE);
        row->set(XR_ExportGridRowRecord_height, 2,
            static_cast<uint32_t>(grouping ? grouping->getHeadingAreaHeight() : 0) & 0xFFFF);
        // The type value is signed and is widened with its sign before it is stored in four bytes,
        // so -1 becomes 0xFFFFFFFF.
        row->set(XR_ExportGridRowRecord_level, 4, static_cast<uint32_t>(static_cast<int32_t>(typeValueOf(h, false))));
        row->set(XR_ExportGridRowRecord_value, 2, static_cast<uint32_t>(h + 1));
        row->set(XR_ExportGridRowRecord_kind, 2, headingRowKind(h));
        row->set(XR_ExportGridRowRecord_cellCount, 4, slotCount());
        return row;
    }

    // In a heading row's row-heading slots, a label cell for every row
    // grouping with a type value: that value, kind 4, nothing shown.
    void labelCells(Records& cells) const
    {
        for (int32_t g = 0; g < m_rowLevels; ++g) {
            const int16_t type = typeValueOf(g, true);
            if (type == 0)
                continue;
            auto label = std::make_unique<ExportRecord>(XR_GRID_CELL_SIZE);
            label->setSigned16(XR_ExportGridCellRecord_span, type);
            label->set(XR_ExportGridCellRecord_kind, 2, LabelKind);
            // Row grouping `g` owns heading column `g`, and the label takes the first slot of that
            // run: with two summaries, the second grouping's label goes to slot 2.
            cells[static_cast<size_t>(g) * static_cast<size_t>(m_summaryCount)] = std::move(label);
        }
    }

    // Fills one heading row. With two column groupings, row 0 takes the headings of the grand
    // total and of grouping 1, and row 1 those of grouping 2. Columns whose grouping belongs to
    // another row leave their slots null here.
    uint32_t headingCells(Records& cells, int32_t h)
    {
        cells.resize(slotCount());
        labelCells(cells);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const DSGridColumn& column = *m_grid.getColumn(m_columns[c], false);
            const int32_t grouping = groupingOf(column, false);
            // A column's heading stands in the row of its grouping; the
            // grand total's in the first.
            if (grouping != h + 1 && !(grouping == 0 && h == 0))
                continue;
            auto heading = cell(headingRowKind(h), 1, static_cast<uint32_t>(grouping));
            if (const uint32_t status = heading->setText(XR_ExportGridCellRecord_value, headingText(column, false)))
                return status;
            // The layout is keyed by value-grid index, so the position `c` has to be translated
            // through m_columns.
            place(*heading, m_layout->columnHeading(m_columns[c]));
            if (const uint32_t status
                = showObject(*heading, headingObjectOf(column, false), {definitionOf(column, false)}))
                return status;
            // A column has one heading for all its summaries, so only the first slot of its run is
            // filled.
            cells[dataSlot(c, 0)] = std::move(heading);
        }
        return Status::Ok;
    }

    // A cell showing a summary's label: its text and the label's size.
    static uint32_t labelCell(std::unique_ptr<ExportRecord>& out, const RDCrossTabRow* row,
        const RDCrossTabColumn* column, int32_t i, uint16_t kind, int32_t span, uint32_t grouping)
    {
        // Callers pass either a row or a column and null for the other; a row would win if both
        // were given. With neither, the cell is still made, with an empty text.
        const RDReportObject* label = row ? row->getSummaryLabel(i) : column ? column->getSummaryLabel(i) : nullptr;
        RDGridRect bounds;
        // The status is dropped on purpose: failing to get bounds does not keep the label from
        // having a cell.
        if (row)
            static_cast<void>(row->getSummaryLabelBounds(i, bounds));
        else if (column)
            static_cast<void>(column->getSummaryLabelBounds(i, bounds));
        out = cell(kind, span, grouping);
        setLeft(*out, bounds.left);
        out->set(XR_ExportGridCellRecord_top, 2, Low16(bounds.top));
        out->set(XR_ExportGridCellRecord_width, 2, static_cast<uint32_t>(bounds.width) & 0xFFFF);
        out->set(XR_ExportGridCellRecord_height, 2, static_cast<uint32_t>(bounds.height) & 0xFFFF);
        return out->setText(XR_ExportGridCellRecord_value, staticText(label));
    }

    // The left edge is stored twice, cut to 16 bits and in full, and both have to change together.
    // A left of 70000 is 4464 in the short field, so extraRowCells reads the full one when it
    // copies the position.
    static void setLeft(ExportRecord& cell, int32_t left)
    {
        cell.set(XR_ExportGridCellRecord_left16, 2, static_cast<uint32_t>(left) & 0xFFFF);
        cell.set(XR_ExportGridCellRecord_left, 4, static_cast<uint32_t>(left));
    }

    static void place(ExportRecord& cell, const ExportGridBox& box)
    {
        setLeft(cell, box.left);
        cell.set(XR_ExportGridCellRecord_top, 2, Low16(box.top));
        cell.set(XR_ExportGridCellRecord_width, 2, Low16(box.width));
        cell.set(XR_ExportGridCellRecord_height, 2, Low16(box.height));
    }

    // The object record of what the cell shows; its background, where the
    // object leaves it at the default, the colour of the first of `groups`
    // that has one. Nothing without an object or a record context.
    uint32_t showObject(ExportRecord& cell, const RDReportObject* object,
        std::initializer_list<const RDGridGroup*> groups) const
    {
        if (!object || !m_context)
            return Status::Ok;
        std::unique_ptr<ExportRecord> record;
        if (const uint32_t status = CreateObjectRecord(record, object, *m_context))
            return status;
        // A colour of the object's own is kept. Otherwise the order of `groups` decides: data
        // cells pass the row's definition before the column's, so a row colour wins over a column
        // colour.
        if (ExportRecord* border = record->getRecord(XR_ExportObjectRecord_border);
            border && border->get(XR_ExportBorderRecord_backColour, 4) == RDGridGroup::NoColour)
            for (const RDGridGroup* group : groups)
                if (group && group->getColour() != RDGridGroup::NoColour) {
                    border->set(XR_ExportBorderRecord_backColour, 4, group->getColour());
                    break;
                }
        return cell.setRecord(XR_ExportGridCellRecord_object, std::move(record));
    }

    // The definition row (column) of a value-grid row (column).
    const RDGridGroup* definitionOf(const DSGridGroup& group, bool row) const
    {
        const int32_t grouping = groupingOf(group, row);
        return row ? static_cast<const RDGridGroup*>(m_definition.row(grouping))
                   : static_cast<const RDGridGroup*>(m_definition.column(grouping));
    }

    // What a heading cell shows: the grouping's heading, the grand total's
    // caption.
    const RDReportObject* headingObjectOf(const DSGridGroup& group, bool row) const
    {
        const RDGridGroup* definition = definitionOf(group, row);
        if (!definition)
            return nullptr;
        return groupingOf(group, row) == 0 ? definition->getTotalLabel() : definition->getHeading();
    }

    // The row of the summaries' labels above the data: level 0, kind 0,
    // as tall as the innermost column grouping's heading.
    std::unique_ptr<ExportRecord> extraRow() const
    {
        // Without column groupings the index is 0, and the grand total's column supplies the
        // height.
        const RDCrossTabColumn* inner = m_definition.column(m_columnLevels);
        auto row = std::make_unique<ExportRecord>(XR_GRID_ROW_SIZE);
        row->set(XR_ExportGridRowRecord_height, 2,
            static_cast<uint32_t>(inner ? inner->getHeadingAreaHeight() : 0) & 0xFFFF);
        row->set(XR_ExportGridRowRecord_value, 2, static_cast<uint32_t>(m_headingRows - 1));
        row->set(XR_ExportGridRowRecord_kind, 2, DataKind);
        row->set(XR_ExportGridRowRecord_cellCount, 4, slotCount());
        return row;
    }

    // Per visible column and summary the label of the column's definition,
    // its span and kind following the column; each label stands over the
    // first data row's cell of its slot, with that cell's left and width.
    uint32_t extraRowCells(Records& cells, const Records* firstDataRow)
    {
        const RDCrossTabColumn* inner = m_definition.column(m_columnLevels);
        // One top for the whole row, taken from the innermost column heading, or 0 without one.
        const int32_t top = inner && inner->getHeading() ? inner->getHeading()->getTopLeft().y : 0;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const DSGridColumn& column = *m_grid.getColumn(m_columns[c], false);
            const int32_t grouping = groupingOf(column, false);
            // An innermost column keeps DataKind and span -1, and the totals get span 1. With two
            // column groupings, grouping 0 is the grand total, 1 a subtotal and 2 data.
            uint16_t kind = DataKind;
            int32_t span = -1;
            if (grouping == 0) {
                kind = GrandTotalKind;
                span = 1;
            } else if (grouping < m_columnLevels) {
                kind = SubtotalKind;
                span = 1;
            }
            for (int32_t i = 0; i < m_summaryCount; ++i) {
                std::unique_ptr<ExportRecord> label;
                if (const uint32_t status = labelCell(label, nullptr, m_definition.column(grouping), i, kind, span,
                        column.getIndex()))
                    return status;
                // Overrides the top that labelCell took from the label's own bounds, so that the
                // labels of the row line up.
                label->set(XR_ExportGridCellRecord_top, 2, Low16(top));
                // All rows share one slot layout, so the same slot number finds the cell below.
                // Without a data row the label keeps the left and width of its own bounds.
                if (const ExportRecord* below = firstDataRow ? (*firstDataRow)[dataSlot(c, i)].get() : nullptr) {
                    setLeft(*label, static_cast<int32_t>(below->get(XR_ExportGridCellRecord_left, 4)));
                    label->set(XR_ExportGridCellRecord_width, 2, below->get(XR_ExportGridCellRecord_width, 2));
                }
                const RDCrossTabColumn* owner = m_definition.column(grouping);
                if (const uint32_t status = showObject(*label, owner ? owner->getSummaryLabel(i) : nullptr, {owner}))
                    return status;
                cells[dataSlot(c, i)] = std::move(label);
            }
        }
        return Status::Ok;
    }

    // The value bytes of summary `i` in the grid's column `column` of
    // `gridRow`, null when the crossing has none.
    const void* valueOf(DSGridRow& gridRow, int32_t column, int32_t i) const
    {
        DSGridCell* found = gridRow.findCell(column);
        auto* crossTabCell = dynamic_cast<DSCrossTabGridCell*>(found);
        // The cell's own column index is compared again, so a cell that belongs to another column
        // is not taken for this crossing.
        if (!crossTabCell || crossTabCell->getColumnIndex() != column
            || crossTabCell->getSummaryUnion().getState() == DSSummaryUnion::Empty)
            return nullptr;
        const DSSummaryInfo* info = m_summaries.getAt(static_cast<uint16_t>(i));
        const void* bytes = nullptr;
        // Result types without a fixed size yield no bytes, so their cells get no value. dataRow
        // relies on these tests: a non-null result means that the summary's info exists and its
        // type has a width.
        if (!info || !FixedValueSize(info->getResultType())
            || found->getValue(info->getSummaryFieldDefinition(), bytes) != Status::Ok)
            return nullptr;
        return bytes;
    }

    // A crossing is empty when none of its summaries holds a value other
    // than its type's zero, read at the type's own width.
    bool crossingEmpty(DSGridRow& gridRow, int32_t column) const
    {
        for (int32_t i = 0; i < m_summaryCount; ++i) {
            const DSSummaryInfo* info = m_summaries.getAt(static_cast<uint16_t>(i));
            // m_summaryCount is at least 1 even for an empty summary list, so the info may be
            // missing; such a summary does not make the crossing count as filled.
            if (info && !PFGridValueIsEmpty(info->getResultType(), valueOf(gridRow, column, i)))
                return false;
        }
        return true;
    }

    bool rowEmpty(DSGridRow& gridRow) const
    {
        // Hidden columns are not looked at, so a row with values only in those counts as empty. If
        // no column is visible, every row does.
        return std::all_of(m_columns.begin(), m_columns.end(),
            [&](int32_t column) { return crossingEmpty(gridRow, column); });
    }

    // A data column is empty when its crossings are, in every data row but
    // the last ones (as many as there are row groupings, at least one: the
    // totals). Its cells stay, marked as suppressed.
    void markEmptyColumns(std::vector<Records>& rowCells)
    {
        const size_t dataRows = m_dataRows.size();
        // With seven data rows and two row groupings, the first five are tested. With two rows or
        // fewer nothing is tested, and every column then counts as empty.
        const size_t tested = dataRows > static_cast<size_t>(m_headingColumns) ? dataRows - m_headingColumns : 0;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            bool empty = true;
            for (size_t r = 0; r < tested && empty; ++r)
                empty = crossingEmpty(*m_dataRows[r], m_columns[c]);
            if (!empty)
                continue;
            // This list holds the heading and label rows as well as the data rows, so the column
            // is marked from top to bottom; null slots are passed over.
            for (Records& cells : rowCells)
                for (int32_t i = 0; i < m_summaryCount; ++i)
                    if (auto& slot = cells[dataSlot(c, i)]) {
                        slot->set(XR_ExportGridCellRecord_span, 4, 1);
                        slot->set(XR_ExportGridCellRecord_kind, 2, SuppressedKind);
                    }
        }
    }

    uint32_t dataRow(std::unique_ptr<ExportRecord>& out, Records& cells, DSGridRow& gridRow)
    {
        // Remembered in grid order, suppressed rows included, because markEmptyColumns reads the
        // values again once all rows are built.
        m_dataRows.push_back(&gridRow);
        const int32_t grouping = groupingOf(gridRow, true);
        // The innermost grouping's rows are the data; the grand total and
        // the subtotals of outer groupings get a level.
        uint16_t kind = DataKind;
        uint32_t level = 0;
        // Emptiness is tested last and only for innermost rows, so a grand total or subtotal row
        // without values keeps its own kind. With two row groupings, grouping 0 is the grand
        // total, 1 a subtotal and 2 a data row.
        if (grouping == 0) {
            kind = GrandTotalKind;
            level = 1;
        } else if (grouping < m_rowLevels) {
            kind = SubtotalKind;
            level = 1;
        } else if (m_suppressEmptyRows && rowEmpty(gridRow)) {
            kind = SuppressedKind;
            level = 1;
        }
        auto row = std::make_unique<ExportRecord>(XR_GRID_ROW_SIZE);
        row->set(XR_ExportGridRowRecord_height, 2, Low16(m_layout->rowBand(gridRow.getIndex()).second));
        row->set(XR_ExportGridRowRecord_level, 4, level);
        row->set(XR_ExportGridRowRecord_value, 2, gridRow.getIndex());
        row->set(XR_ExportGridRowRecord_kind, 2, kind);
        row->set(XR_ExportGridRowRecord_cellCount, 4, slotCount());
        // All slots start as null. The heading slots that this row's grouping does not use stay
        // so.
        cells.resize(slotCount());
        auto heading = cell(kind, static_cast<int32_t>(level), static_cast<uint32_t>(grouping));
        if (const uint32_t status = heading->setText(XR_ExportGridCellRecord_value, headingText(gridRow, true)))
            return status;
        place(*heading, m_layout->rowHeading(gridRow.getIndex()));
        if (const uint32_t status = showObject(*heading, headingObjectOf(gridRow, true), {definitionOf(gridRow, true)}))
            return status;
        // Grouping `g` has its heading in heading column `g` - 1, and the grand total shares the
        // first one. With two summaries, the heading of grouping 2 goes to slot 2.
        cells[static_cast<size_t>(std::max(0, grouping - 1)) * m_summaryCount] = std::move(heading);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const DSGridColumn& column = *m_grid.getColumn(m_columns[c], false);
            // Definition cells are addressed by grouping numbers, not value-grid indices, so all
            // rows of one grouping take their summary objects from the same definition row.
            const RDGridCell* definitionCell = m_object.getCell(grouping, groupingOf(column, false));
            for (int32_t i = 0; i < m_summaryCount; ++i) {
                // A data cell is made for every visible column and summary, with or without a
                // value, so an empty crossing still has its place, kind and object.
                auto data = cell(kind, static_cast<int32_t>(level), gridRow.getIndex());
                place(*data, m_layout->dataCell(gridRow.getIndex(), m_columns[c], i));
                const RDReportObject* shown = definitionCell && i < definitionCell->getSummaryCount()
                    ? definitionCell->getSummaryObject(i)
                    : nullptr;
                if (const uint32_t status
                    = showObject(*data, shown, {definitionOf(gridRow, true), definitionOf(column, false)}))
                    return status;
                if (const void* bytes = valueOf(gridRow, m_columns[c], i)) {
                    // The info can be used without a null test because valueOf returns bytes only
                    // when it exists and its type has a fixed width.
                    const size_t width = FixedValueSize(m_summaries.getAt(static_cast<uint16_t>(i))->getResultType());
                    if (const uint32_t status
                        = data->setBytes(XR_ExportGridCellRecord_value, static_cast<const uint8_t*>(bytes), width))
                        return status;
                }
                cells[dataSlot(c, i)] = std::move(data);
            }
        }
        // The row's summary labels stand right after its headings, each as
        // high as its summary's first data cell.
        for (int32_t i = 0; m_extraColumn && i < m_summaryCount; ++i) {
            std::unique_ptr<ExportRecord> label;
            if (const uint32_t status
                = labelCell(label, m_definition.row(grouping), nullptr, i, DataKind, 0, gridRow.getIndex()))
                return status;
            if (const auto& first = cells[dataSlot(0, i)]; first && !m_columns.empty()) {
                label->set(XR_ExportGridCellRecord_top, 2, first->get(XR_ExportGridCellRecord_top, 2));
                label->set(XR_ExportGridCellRecord_height, 2, first->get(XR_ExportGridCellRecord_height, 2));
            }
            const RDCrossTabRow* owner = m_definition.row(grouping);
            if (const uint32_t status = showObject(*label, owner ? owner->getSummaryLabel(i) : nullptr, {owner}))
                return status;
            // The label column's run follows those of the heading columns. With two heading
            // columns and two summaries, the labels take slots 4 and 5 and the data starts at slot
            // 6.
            cells[static_cast<size_t>(m_headingColumns * m_summaryCount + i)] = std::move(label);
        }
        // Handed over last, so after a failure above `out` is still null and build gives up the
        // whole record.
        out = std::move(row);
        return Status::Ok;
    }

    const RDCrossTabObject& m_object;
    const RDCrossTabDefinition& m_definition;
    DSCrossTabGrid& m_grid;
    const DSSummaryInfoList& m_summaries;
    // The two level counts are the definition's real ones and may be 0; code that compares
    // groupings uses them, not the raised heading counts.
    int32_t m_rowLevels = 0;
    int32_t m_columnLevels = 0;
    // 0 or 1, held as a number because it is added straight into the slot and column counts.
    int32_t m_extraColumn = 0;
    bool m_extraRow = false;
    int32_t m_headingColumns = 1;
    int32_t m_headingRows = 1;
    int32_t m_summaryCount = 1;
    bool m_suppressEmptyRows = false;
    bool m_suppressEmptyColumns = false;
    // Value-grid indices of the visible columns in order; a position in this list is the `c` of
    // dataSlot.
    std::vector<int32_t> m_columns;
    // Not owned. dataRow fills the list, and markEmptyColumns reads it at the end of build.
    std::vector<DSGridRow*> m_dataRows;
    ExportRecordContext* m_context;
    // Set once, in the constructor; the methods use it without a null test.
    std::unique_ptr<ExportGridLayout> m_layout;
};

} // namespace

uint32_t CreateGridObjectRecord(
    std::unique_ptr<ExportRecord>& out, const RDCrossTabObject& object, ExportRecordContext& context)
{
    out.reset();
    const RDCrossTabDefinition* definition = object.getCrossTabDefinition();
    if (!definition)
        return NoRecord;
    try {
        auto record = std::make_unique<ExportRecord>(XR_GRID_OBJECT_SIZE);
        record->setSubject(&object);
        std::vector<const RDCrossTabGroupCondition*> rows;
        std::vector<const RDCrossTabGroupCondition*> columns;
        // The group lists begin with the grand total's row and column, the condition lists do not.
        // headingArray puts a grand total heading in front, so two groupings give three headings
        // that match three groups index by index.
        std::vector<const RDGridGroup*> rowGroups{definition->row(0)};
        std::vector<const RDGridGroup*> columnGroups{definition->column(0)};
        for (int32_t i = 0; i < definition->countRowGroupings(); ++i) {
            rows.push_back(definition->getRowGroupingAt(i)->getCrossTabCondition());
            rowGroups.push_back(definition->row(i + 1));
        }
        for (int32_t i = 0; i < definition->countColumnGroupings(); ++i) {
            columns.push_back(definition->getColumnGroupingAt(i)->getCrossTabCondition());
            columnGroups.push_back(definition->column(i + 1));
        }
        if (const uint32_t status = headingArray(*record, XR_ExportGridObjectRecord_rowHeadingCount,
                XR_ExportGridObjectRecord_rowHeadings, rows, rowGroups, context))
            return status;
        if (const uint32_t status = headingArray(*record, XR_ExportGridObjectRecord_columnHeadingCount,
                XR_ExportGridObjectRecord_columnHeadings, columns, columnGroups, context))
            return status;
        if (const uint32_t status = FillGridObjectDesign(*record, *definition, context))
            return status;
        record->set(XR_ExportGridObjectRecord_layoutMode, 2, summaryLayoutMode(*definition));
        record->set(XR_ExportGridObjectRecord_layoutValue, 4,
            static_cast<uint32_t>(static_cast<int32_t>(summaryLabelsValue(*definition))));
        // Reached only when every step succeeded; an early return destroys the unfinished record
        // and leaves `out` null.
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t CreateGridRecord(std::unique_ptr<ExportRecord>& out, const RDCrossTabObject& object, DSCrossTabGrid& grid,
    bool extras, ExportRecordContext* context, const PFFormattedGridObject* formatted)
{
    out.reset();
    const RDCrossTabDefinition* definition = object.getCrossTabDefinition();
    const DSSummaryInfoList* summaries = grid.getSummaryInfoList();
    if (!definition || !summaries)
        return NoRecord;
    try {
        auto record = std::make_unique<ExportRecord>(XR_GRID_SIZE);
        record->setSubject(&object);
        // The constructor allocates too, for its column list and the layout, so it has to stay
        // inside the try block for a lack of memory to become a status.
        GridRecordBuilder builder(object, *definition, grid, *summaries, extras, context, formatted);
        if (const uint32_t status = builder.build(*record))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
