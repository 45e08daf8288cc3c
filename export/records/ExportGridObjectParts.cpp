/*
 * Fills the part of a grid object record that comes from the grid's definition: summary field
 * records, grid lines and style options. FillGridObjectDesign attaches the summaries, then the
 * lines, then sets the single words, and stops at the first non-zero status with the record partly
 * filled. A definition without a style is accepted; its lines come from a default line info and
 * its options are 0.
 */
#include "export/records/ExportGridObjectParts.h"

#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridStyle.h"
#include "analysis/grid/RDLineInGridObjectInfo.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "foundation/errors/StatusCodes.h"

#include <memory>
#include <vector>

namespace {

uint32_t gridLines(ExportRecord& record, const RDGridStyle* style)
{
    std::vector<std::unique_ptr<ExportRecord>> lines;
    // An entry is made for every line index, with or without a style, so the array agrees with the
    // count word set below.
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
    record.set(XR_ExportGridObjectRecord_lineCount, 2, XR_GRID_LINE_COUNT);
    return record.setRecordArray(XR_ExportGridObjectRecord_lines, std::move(lines));
}

uint32_t summaryFields(ExportRecord& record, const RDGridObjectDefinition& definition, ExportRecordContext& context)
{
    std::vector<ExportSharedRecord*> summaries;
    // Each record collected so far carries a use that only this vector tracks, so an early return
    // has to give them all back.
    auto releaseAll = [&] {
        for (ExportSharedRecord* made : summaries)
            ExportSharedRecord::release(made);
    };
    for (int32_t s = 0; s < definition.getSummaryCount(); ++s) {
        ExportFieldDefinitionRecord* summary = nullptr;
        if (const uint32_t status = GetFieldDefinitionRecord(summary, definition.getSummaryField(s), nullptr, context)) {
            releaseAll();
            return status;
        }
        summaries.push_back(summary);
    }
    if (!summaries.empty()) {
        // The first summary's record is attached twice, alone and in the array, so it needs a
        // second use.
        summaries.front()->addUse();
        if (const uint32_t status = record.setShared(XR_ExportGridObjectRecord_firstSummary, summaries.front())) {
            releaseAll();
            return status;
        }
    }
    // The count has to be taken before the next statement moves the vector away.
    record.set(XR_ExportGridObjectRecord_summaryCount, 2, static_cast<uint32_t>(summaries.size()));
    return record.setSharedArray(XR_ExportGridObjectRecord_summaries, std::move(summaries));
}

} // namespace

uint32_t FillGridObjectDesign(ExportRecord& record, const RDGridObjectDefinition& definition, ExportRecordContext& context)
{
    if (const uint32_t status = summaryFields(record, definition, context))
        return status;
    const RDGridStyle* style = definition.getStyle();
    // Either of the two style switches is enough to set this word.
    record.set(XR_ExportGridObjectRecord_showGrid, 4, style && (style->showGridLines || style->showGrid) ? 1 : 0);
    if (const uint32_t status = gridLines(record, style))
        return status;
    // Words 14 and 15: the total rows before the rows they total, the
    // total columns before theirs.
    record.setSigned16(XR_ExportGridObjectRecord_styleWord14, style && style->isColumnTotalsOnTop() ? 1 : 0);
    record.setSigned16(XR_ExportGridObjectRecord_styleWord15, style && style->isRowTotalsOnLeft() ? 1 : 0);
    record.set(XR_ExportGridObjectRecord_suppressEmptyRows, 4, style ? style->suppressEmptyRows : 0);
    record.set(XR_ExportGridObjectRecord_suppressEmptyColumns, 4, style ? style->suppressEmptyColumns : 0);
    return Status::Ok;
}
