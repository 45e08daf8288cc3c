#pragma once
// The records that describe a cross-tab to a format library: the grid
// object record (the kind record of its object record: headings,
// summaries, grid lines and options) and the grid record of its computed
// contents, which getGridRecord hands out. Heading rows come first, one
// per column grouping (at least one); each data row holds heading-column
// slots (one per row grouping, at least one) and then, per visible column,
// one slot per summary. Heading cells carry their group's text, data
// cells the summary's value bytes as the totaller holds them.
#include "export/records/ExportRecord.h"

#include <memory>

class DSCrossTabGrid;
class PFFormattedGridObject;
class RDCrossTabObject;
struct ExportRecordContext;

// 0, or 2 when memory runs out; 5 for a cross-tab without definition.
[[nodiscard]] uint32_t CreateGridObjectRecord(
    std::unique_ptr<ExportRecord>& out, const RDCrossTabObject& object, ExportRecordContext& context);

// The grid record of `grid`, computed for `object`: 0, or 2 when memory
// runs out (nothing half built is handed out); 5 for a grid without
// summaries or a cross-tab without definition. With `extras`, a cross-tab
// that shows its summaries' labels gets them in an extra column (stacked
// summaries: the slots right after a data row's headings) or an extra row
// (summaries side by side: the row after the heading rows). Cells stand
// where `formatted` (the first part of a formatted grid of `grid`) shows
// them, else where the definition puts them (ExportGridLayout); with a
// `context` each cell carries the object record of what it shows.
[[nodiscard]] uint32_t CreateGridRecord(std::unique_ptr<ExportRecord>& out, const RDCrossTabObject& object,
    DSCrossTabGrid& grid, bool extras, ExportRecordContext* context = nullptr,
    const PFFormattedGridObject* formatted = nullptr);
