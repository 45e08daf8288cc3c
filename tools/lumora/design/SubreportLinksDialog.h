#pragma once
// `lumora design REPORT --dialog subreport-links --object NAME`: the
// Subreport Links dialog on the report's subreports, opened on the
// subreport object NAME; on OK it prints each subreport's links and
// selection formula, runs the links' command and saves the report.
#include <string>
#include <vector>

struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;
class RDReportDefinition;

int RunSubreportLinksDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);

// A line per link of each subreport ("link: SUBREPORT {?PARAMETER} <- {FIELD} selecting {FIELD}"), then the
// subreport's record and group selection texts.
void DescribeSubreportLinks(const RDReportDefinition& definition, std::vector<std::string>& lines);
