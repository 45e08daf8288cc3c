#pragma once
// The runs of the summary dialogs: each runs its dialog modally and, after
// OK, gives what the caller keeps: a command to run (owned by the caller),
// a changed list item or a changed summary definition. None of them
// changes the report itself.
#include "platform/mfc/core/CString.h"

class CSObArray;
class RDEditSummaryCommand;
class RDFieldDefinition;
class RDMultipleSummaryAndGroupsCommand;
class RDReportDefinition;
class RDReportObject;
class RDSummaryFieldDefinition;
class VCrossTabSummarizedFieldListItem;

// Insert Summary for `field` (none: the list's first field); the insert, or
// none after Cancel.
RDMultipleSummaryAndGroupsCommand* RunInsertSummaryDialog(RDReportDefinition& definition, RDFieldDefinition* field);
// Edit Summary of a summary field object outside a cross-tab; the change,
// or none after Cancel, for an object showing no summary, or when OK
// changed nothing.
RDEditSummaryCommand* RunEditSummaryDialog(RDReportDefinition& definition, RDReportObject* fieldObject);
// The same for a summary field object inside a cross-tab, with the grid's
// row and column levels as the percentage bases.
RDEditSummaryCommand* RunEditCrossTabSummaryField(RDReportDefinition& definition, RDReportObject* fieldObject);
// Makes the two runs above the designer host's summary editor: a field
// object in a cross-tab gets the cross-tab's, any other the plain one.
void RegisterEditSummaryDialogs();
// The cross-tab expert's Change Summary: the choices written into `item`;
// true after OK. The grouping lists (either may be none) stay the caller's.
bool RunCrossTabSummaryDialog(RDReportDefinition& definition, VCrossTabSummarizedFieldListItem& item,
    const CSObArray* rowGroupings, const CSObArray* columnGroupings);
// The chart expert's summary: the choices written into `summary`; true
// after OK. `groupText` names the chart's second grouping (may be empty).
bool RunChartSummaryDialog(RDReportDefinition& definition, RDSummaryFieldDefinition& summary, bool hasGroupLevel,
    const CString& groupText);
