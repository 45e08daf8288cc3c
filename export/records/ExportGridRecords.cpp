#include "export/records/ExportGridRecords.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstab/RDCrossTabGroupCondition.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDLineInGridObjectInfo.h"
#include "data/records/GroupNameText.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportGridHeadingRecord.h"
#include "export/records/ExportRecordContext.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr uint32_t NoRecord = 5;
// Row kind codes of the grid records.
constexpr uint16_t DataKind = 0;
constexpr uint16_t SubtotalKind = 1;
constexpr uint16_t GrandTotalKind = 3;

using Records = std::vector<std::unique_ptr<ExportRecord>>;

uint32_t headingArray(ExportRecord& record, uint32_t countOffset, uint32_t arrayOffset,
    const std::vector<const RDCrossTabGroupCondition*>& groupings, ExportRecordContext& context)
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
    record.set(countOffset, 2, static_cast<uint32_t>(headings.size()));
    return record.setRecordArray(arrayOffset, std::move(headings));
}

uint32_t gridLines(ExportRecord& record, const RDGridStyle* style)
{
    Records lines;
    for (uint32_t i = 0; i < XR_GRID_LINE_COUNT; ++i) {
        const RDLineInGridObjectInfo line
            = style ? style->formattingOptions.getLineInfo(static_cast<int32_t>(i)) : RDLineInGridObjectInfo();
        auto entry = std::make_unique<ExportRecord>(XR_GRID_LINE_SIZE);
        entry->set(XR_GridLine_index, 2, i);
        entry->set(XR_GridLine_width, 4, static_cast<uint32_t>(line.width));
        entry->set(XR_GridLine_style, 2, line.style & 0xFFFF);
        entry->set(XR_GridLine_colour, 4, line.colour);
        entry->setSigned16(XR_GridLine_shown, static_cast<int16_t>(line.shown));
        lines.push_back(std::move(entry));
    }
    record.set(XR_GridObject_lineCount, 2, XR_GRID_LINE_COUNT);
    return record.setRecordArray(XR_GridObject_lines, std::move(lines));
}

// The text of a text object's paragraphs, empty for another object.
CString staticText(const RDReportObject* object)
{
    CString text;
    const auto* textObject = dynamic_cast<const RDTextObject*>(object);
    if (!textObject || !textObject->getPlainText(text))
        text.Empty();
    return text;
}

// What the builder of one grid record reads again and again.
class GridRecordBuilder {
public:
    GridRecordBuilder(const RDCrossTabDefinition& definition, DSCrossTabGrid& grid, const DSSummaryInfoList& summaries)
        : m_definition(definition), m_grid(grid), m_summaries(summaries)
    {
        m_rowLevels = definition.countRowGroupings();
        m_headingColumns = std::max(1, m_rowLevels);
        m_headingRows = std::max(1, definition.countColumnGroupings());
        m_summaryCount = std::max<int32_t>(1, summaries.getSize());
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            DSGridColumn* column = grid.getColumn(c, false);
            if (column && !column->isHidden())
                m_columns.push_back(c);
        }
    }

    uint32_t build(ExportRecord& record)
    {
        Records rows;
        for (int32_t h = 0; h < m_headingRows; ++h) {
            std::unique_ptr<ExportRecord> row;
            if (const uint32_t status = headingRow(row, h))
                return status;
            rows.push_back(std::move(row));
        }
        uint32_t levelRows = 0;
        for (int32_t r = 0; r < m_grid.getRowCount(); ++r) {
            DSGridRow* gridRow = m_grid.getRow(r, false);
            if (!gridRow || gridRow->isHidden())
                continue;
            std::unique_ptr<ExportRecord> row;
            if (const uint32_t status = dataRow(row, *gridRow))
                return status;
            if (row->get(XR_GridRow_level, 4) != 0)
                ++levelRows;
            rows.push_back(std::move(row));
        }
        record.set(XR_Grid_rowCount, 2, static_cast<uint32_t>(rows.size()) & 0xFFFF);
        record.set(XR_Grid_columnCount, 2, static_cast<uint32_t>(m_columns.size() + m_headingColumns) & 0xFFFF);
        record.set(XR_Grid_levelRows, 2, levelRows & 0xFFFF);
        record.set(XR_Grid_one, 4, 1);
        return record.setRecordArray(XR_Grid_rows, std::move(rows));
    }

private:
    uint32_t slotCount() const { return static_cast<uint32_t>((m_headingColumns + m_columns.size()) * m_summaryCount); }

    // The grouping a header stands for: 0 the grand total, else 1 on
    // within the rows or the columns.
    int32_t groupingOf(const DSGridGroup& group, bool row) const
    {
        const int32_t level = group.getLevel();
        if (level == 0)
            return 0;
        return row ? level : level - m_rowLevels;
    }

    CString headingText(const DSGridGroup& group, bool row) const
    {
        const int32_t grouping = groupingOf(group, row);
        if (grouping == 0) {
            const RDGridGroup* total = row ? static_cast<const RDGridGroup*>(m_definition.row(0))
                                           : static_cast<const RDGridGroup*>(m_definition.column(0));
            return staticText(total ? total->getTotalLabel() : nullptr);
        }
        const RDGroupOptions* options = row ? m_definition.getRowGroupCondition(grouping - 1)
                                            : m_definition.getColumnGroupCondition(grouping - 1);
        CString text;
        if (group.isOthers())
            text = options && !options->getTopNOthersName().IsEmpty() ? options->getTopNOthersName() : CString(u"Others");
        else if (DSDataValue* value = group.getValue(1); value && options
                 && FormatGroupValueText(text, nullptr, value, nullptr, *options, nullptr) != Status::Ok)
            text.Empty();
        return text;
    }

    static std::unique_ptr<ExportRecord> cell(uint16_t kind, int32_t span, uint32_t grouping)
    {
        auto record = std::make_unique<ExportRecord>(XR_GRID_CELL_SIZE);
        record->set(XR_GridCell_kind, 2, kind);
        record->set(XR_GridCell_span, 4, static_cast<uint32_t>(span));
        record->set(XR_GridCell_grouping, 2, grouping & 0xFFFF);
        return record;
    }

    uint32_t headingRow(std::unique_ptr<ExportRecord>& out, int32_t h)
    {
        auto row = std::make_unique<ExportRecord>(XR_GRID_ROW_SIZE);
        row->set(XR_GridRow_value, 2, static_cast<uint32_t>(h + 1));
        row->set(XR_GridRow_kind, 2, DataKind);
        row->set(XR_GridRow_cellCount, 4, slotCount());
        Records cells(slotCount());
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const DSGridColumn& column = *m_grid.getColumn(m_columns[c], false);
            const int32_t grouping = groupingOf(column, false);
            // A column's heading stands in the row of its grouping; the
            // grand total's in the first.
            if (grouping != h + 1 && !(grouping == 0 && h == 0))
                continue;
            // The groupings' type values are not kept, so heading rows and
            // their cells are of kind 0.
            auto heading = cell(DataKind, 1, static_cast<uint32_t>(grouping));
            if (const uint32_t status = heading->setText(XR_GridCell_value, headingText(column, false)))
                return status;
            cells[(m_headingColumns + c) * m_summaryCount] = std::move(heading);
        }
        if (const uint32_t status = row->setRecordArray(XR_GridRow_cells, std::move(cells)))
            return status;
        out = std::move(row);
        return Status::Ok;
    }

    uint32_t dataRow(std::unique_ptr<ExportRecord>& out, DSGridRow& gridRow)
    {
        const int32_t grouping = groupingOf(gridRow, true);
        // The innermost grouping's rows are the data; the grand total and
        // the subtotals of outer groupings get a level.
        uint16_t kind = DataKind;
        uint32_t level = 0;
        if (grouping == 0) {
            kind = GrandTotalKind;
            level = 1;
        } else if (grouping < m_rowLevels) {
            kind = SubtotalKind;
            level = 1;
        }
        auto row = std::make_unique<ExportRecord>(XR_GRID_ROW_SIZE);
        row->set(XR_GridRow_level, 4, level);
        row->set(XR_GridRow_value, 2, gridRow.getIndex());
        row->set(XR_GridRow_kind, 2, kind);
        row->set(XR_GridRow_cellCount, 4, slotCount());
        Records cells(slotCount());
        auto heading = cell(kind, static_cast<int32_t>(level), static_cast<uint32_t>(grouping));
        if (const uint32_t status = heading->setText(XR_GridCell_value, headingText(gridRow, true)))
            return status;
        cells[static_cast<size_t>(std::max(0, grouping - 1)) * m_summaryCount] = std::move(heading);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            DSGridCell* found = gridRow.findCell(m_columns[c]);
            auto* crossTabCell = dynamic_cast<DSCrossTabGridCell*>(found);
            const bool empty = !crossTabCell || crossTabCell->getColumnIndex() != m_columns[c]
                || crossTabCell->getSummaryUnion().getState() == DSSummaryUnion::Empty;
            for (int32_t i = 0; i < m_summaryCount; ++i) {
                auto data = cell(kind, static_cast<int32_t>(level), gridRow.getIndex());
                const DSSummaryInfo* info = m_summaries.getAt(static_cast<uint16_t>(i));
                const void* bytes = nullptr;
                const size_t width = info ? FixedValueSize(info->getResultType()) : 0;
                if (!empty && width && found->getValue(info->getSummaryFieldDefinition(), bytes) == Status::Ok
                    && bytes) {
                    if (const uint32_t status
                        = data->setBytes(XR_GridCell_value, static_cast<const uint8_t*>(bytes), width))
                        return status;
                }
                cells[(m_headingColumns + c) * m_summaryCount + static_cast<size_t>(i)] = std::move(data);
            }
        }
        if (const uint32_t status = row->setRecordArray(XR_GridRow_cells, std::move(cells)))
            return status;
        out = std::move(row);
        return Status::Ok;
    }

    const RDCrossTabDefinition& m_definition;
    DSCrossTabGrid& m_grid;
    const DSSummaryInfoList& m_summaries;
    int32_t m_rowLevels = 0;
    int32_t m_headingColumns = 1;
    int32_t m_headingRows = 1;
    int32_t m_summaryCount = 1;
    std::vector<int32_t> m_columns;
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
        for (int32_t i = 0; i < definition->countRowGroupings(); ++i)
            rows.push_back(definition->getRowGroupingAt(i)->getCrossTabCondition());
        for (int32_t i = 0; i < definition->countColumnGroupings(); ++i)
            columns.push_back(definition->getColumnGroupingAt(i)->getCrossTabCondition());
        if (const uint32_t status
            = headingArray(*record, XR_GridObject_rowHeadingCount, XR_GridObject_rowHeadings, rows, context))
            return status;
        if (const uint32_t status
            = headingArray(*record, XR_GridObject_columnHeadingCount, XR_GridObject_columnHeadings, columns, context))
            return status;
        std::vector<ExportSharedRecord*> summaries;
        for (int32_t s = 0; s < definition->getSummaryCount(); ++s) {
            ExportFieldDefinitionRecord* summary = nullptr;
            if (const uint32_t status = GetFieldDefinitionRecord(summary, definition->getSummaryField(s), nullptr, context)) {
                for (ExportSharedRecord* made : summaries)
                    ExportSharedRecord::release(made);
                return status;
            }
            summaries.push_back(summary);
        }
        if (!summaries.empty()) {
            summaries.front()->addUse();
            if (const uint32_t status = record->setShared(XR_GridObject_firstSummary, summaries.front())) {
                for (ExportSharedRecord* made : summaries)
                    ExportSharedRecord::release(made);
                return status;
            }
        }
        record->set(XR_GridObject_summaryCount, 2, static_cast<uint32_t>(summaries.size()));
        if (const uint32_t status = record->setSharedArray(XR_GridObject_summaries, std::move(summaries)))
            return status;
        const RDGridStyle* style = definition->getStyle();
        record->set(XR_GridObject_showGrid, 4, style && (style->showGridLines || style->showGrid) ? 1 : 0);
        if (const uint32_t status = gridLines(*record, style))
            return status;
        record->set(XR_GridObject_suppressEmptyRows, 4, style ? style->suppressEmptyRows : 0);
        record->set(XR_GridObject_suppressEmptyColumns, 4, style ? style->suppressEmptyColumns : 0);
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t CreateGridRecord(std::unique_ptr<ExportRecord>& out, const RDCrossTabObject& object, DSCrossTabGrid& grid)
{
    out.reset();
    const RDCrossTabDefinition* definition = object.getCrossTabDefinition();
    const DSSummaryInfoList* summaries = grid.getSummaryInfoList();
    if (!definition || !summaries)
        return NoRecord;
    try {
        auto record = std::make_unique<ExportRecord>(XR_GRID_SIZE);
        record->setSubject(&object);
        GridRecordBuilder builder(*definition, grid, *summaries);
        if (const uint32_t status = builder.build(*record))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
