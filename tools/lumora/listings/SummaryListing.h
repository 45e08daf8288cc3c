#pragma once
// What `lumora info` says of a report's summary information, the texts of
// the summary property set its file keeps (empty ones too), and of its page
// setup as the file holds it: the printer, its orientation and paper, and
// the margins the report sets.
class RDReportDocument;

void PrintSummaryInformation(const RDReportDocument& document);
// `lumora info --summary`: every text of the summary, the editing time,
// the dates in the user's format and the application.
void PrintSummaryDetails(const RDReportDocument& document);
void PrintPageSetup(RDReportDocument& document);
