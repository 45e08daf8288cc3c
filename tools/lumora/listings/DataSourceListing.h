#pragma once
// What `lumora info` says of a report's saved data: the data sets of the
// report and of each subreport, with their data sources, each data source's
// parameters and whether it holds saved data.
class RDReportDocument;

void PrintDataSources(RDReportDocument& document);
