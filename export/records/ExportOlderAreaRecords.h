#pragma once
// What format libraries below version 0x500 receive instead of area and
// section records: per area, its lines of field and text objects and its
// pictures, with one section-options record for all its shown sections;
// the detail record; and the search that makes such a report a grid
// report.
#include "export/records/ExportRecord.h"

#include <functional>
#include <memory>

class RDAreaPair;
class RDReportDefinition;
class RDReportObject;
class RDSection;
struct ExportRecordContext;

// Whether a drill-down shows a pair whose own show-area option is off (a
// report instance's override); none for a design export.
using ExportDrillDownShows = std::function<bool(const RDAreaPair&)>;

// The first cross-tab of the report's sections, looked for in group
// footers, report footers, page footers, page headers, report headers,
// then group headers; kept in the context (which stays null without one).
void SearchOlderReportGrid(const RDReportDefinition* definition, ExportRecordContext& context);

// The value given at 6, 1 at 8 for a report of definition kind 2 (a
// multi-column report); the grid's record at 34 stays 0 while grid object
// records are not made. 0, 5 for a null definition, 2
// when memory runs out.
[[nodiscard]] uint32_t CreateDetailRecord(std::unique_ptr<ExportRecord>& out, const RDReportDefinition* definition,
    uint16_t value, ExportRecordContext& context);

// Whether a section is shown: its own and its area's visible options,
// and its area's show-area option or the drill-down's override.
bool IsOlderSectionShown(const RDSection& section, const ExportDrillDownShows& drillDownShows);

// The header (or footer) area of a pair, which must have sections. 0, 5
// for a null pair or definition, 2 when memory runs out, or the first
// failure of a kind, line, picture or options record; out is null then.
[[nodiscard]] uint32_t CreateOlderAreaRecord(std::unique_ptr<ExportRecord>& out, const RDReportDefinition* definition,
    const ExportDrillDownShows& drillDownShows, const RDAreaPair* pair, bool header, ExportRecordContext& context);
// The two entries a subreport's report record ends with: code 1 (for 0)
// or 6 (for 1), an empty options record and nothing else.
[[nodiscard]] uint32_t CreateExtraSubreportEntry(std::unique_ptr<ExportRecord>& out, uint16_t which);
