#pragma once
// The sort and top-N order of one group of a detail value grid: sort
// fields on the grid's own summary fields.
//
// Record 319 holds the count and, per sort field, the index of its field
// among the grid's summaries; then each sort field's record (written with
// its field cleared, as the index names it); record 320 (one-byte length)
// closes the list. A missing 319 reads as an empty list. The legacy form
// holds the count (short), the indexes (words) and each sort field's list
// form.
#include <cstdint>
#include <functional>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinition;
class RDReportDefinition;
class RDSortFieldList;

namespace ValueGridSortList {

constexpr uint16_t RecordTag = 319;
constexpr uint16_t EndTag = 320;
// The detail grid's closing record, where the search stops.
constexpr uint16_t StopTag = 295;

// The index of a field among the grid's summaries, -1 when it is none of them.
using SummaryIndexOf = std::function<int32_t(const RDFieldDefinition*)>;
// The summary at an index, none outside.
using SummaryAt = std::function<RDFieldDefinition*(int32_t)>;

// 14596 for a sort field whose field is not a summary of the grid.
[[nodiscard]] uint32_t store(CSRecordArchive& archive, const RDSortFieldList& list, const SummaryIndexOf& indexOf);
// Appends to `list`; 14596 for an index that names no summary.
[[nodiscard]] uint32_t load(CSRecordArchive& archive, RDSortFieldList& list, int32_t summaryCount,
    const SummaryAt& summaryAt);
[[nodiscard]] uint32_t storeLegacy(CSArchive& archive, const RDSortFieldList& list, const SummaryIndexOf& indexOf);
[[nodiscard]] uint32_t loadLegacy(CSArchive& archive, RDReportDefinition* report, RDSortFieldList& list,
    int32_t summaryCount, const SummaryAt& summaryAt);

} // namespace ValueGridSortList
