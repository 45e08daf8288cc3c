#pragma once
// What `lumora info` says of a report's cross-tabs: each with its name,
// the section it stands in, its row and column groupings (the field grouped
// on and, for dates and times, how) and its summaries.
class RDReportDefinition;

void PrintCrossTabs(RDReportDefinition& definition);
