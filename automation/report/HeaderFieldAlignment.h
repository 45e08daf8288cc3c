#pragma once
// After a report format style: the summaries and group names of the group
// areas and the report header stand over the detail column of what they
// total or name, taking its horizontal place and width.
#include <cstdint>

class RDReportDefinition;

// Each such field object whose field the first detail section shows is
// moved and sized to that column through changeObjectBounds; the first
// failing change's status, else 0.
[[nodiscard]] uint32_t AlignHeaderFieldsWithDetailColumns(RDReportDefinition& definition);
