#pragma once
// What the grid object record of a cross-tab and of an OLAP grid take
// alike from their definition: the summary fields' records (the first at
// 18, all at 24), the show-grid switch (28), the 20 grid-line records in
// line-index order, style words 14 and 15 (the totals-first options) and
// the two suppress-empty options.
#include "export/records/ExportRecord.h"

class RDGridObjectDefinition;
struct ExportRecordContext;

// 0, or the first failure (2 when memory runs out).
[[nodiscard]] uint32_t FillGridObjectDesign(
    ExportRecord& record, const RDGridObjectDefinition& definition, ExportRecordContext& context);
