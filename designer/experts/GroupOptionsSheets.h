#pragma once
// The runs of the group options sheets: each builds its sheet, runs it
// modally and, after OK, writes the pages into the record (or, to insert a
// group, makes the command the caller runs). The record's group name
// formula is edited on a duplicate in every variant, so that Cancel leaves
// the report's formula as it was and the change's undo covers the edit.
#include <cstdint>

class RDFieldDefinition;
class RDGroupOptions;
class RDInsertGroupAreaPairCommand;
class RDReportDefinition;

// A new group on `field` (none: the list's first field) through the
// "Insert Group" sheet; the command (owned by the caller) or none after
// Cancel or a failure.
RDInsertGroupAreaPairCommand* RunInsertGroupSheet(RDReportDefinition& definition, RDFieldDefinition* field);
// The record changed through the sheet captioned "Insert Group" or "Change
// Group Options"; the low 16 bits of the two flags preset the layout
// switches, which receive the final states (0 or 1) after OK. True after OK.
bool RunChangeGroupSheet(RDGroupOptions& record, RDReportDefinition& definition, int32_t& repeatHeader,
    int32_t& keepTogether, bool insertCaption);
// The chart's sort order of its groups; true after OK.
bool RunChartGroupSheet(RDReportDefinition& definition, RDGroupOptions& record);
// One row (`row`) or column grouping of a cross-tab; true after OK.
bool RunCrossTabGroupSheet(RDReportDefinition& definition, RDGroupOptions& record, bool row);
