#pragma once
// The heading record of a cross-tab or OLAP grouping, and of a grid's
// grand total.
#include "export/records/ExportRecord.h"

#include <memory>

class RDCrossTabGroupCondition;
class RDFieldDefinition;
struct ExportRecordContext;

// The grouping's field record (one use held), its condition code, 1 when
// it sorts descending, its suppress-subtotal and suppress-label words,
// -1 at 16 for the grid builder; without a grouping, the grand total with
// an unbound-value field record. 0, or 2 when memory runs out.
[[nodiscard]] uint32_t CreateGridHeadingRecord(
    std::unique_ptr<ExportRecord>& out, const RDCrossTabGroupCondition* grouping, ExportRecordContext& context);

// An OLAP grouping's: the record of the field its dimension names (an
// unbound-value record without one), the other words 0, -1 at 16.
[[nodiscard]] uint32_t CreateOlapGridHeadingRecord(
    std::unique_ptr<ExportRecord>& out, const RDFieldDefinition* dimension, ExportRecordContext& context);
