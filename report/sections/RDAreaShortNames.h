#pragma once
// The short names by which hosts and the command line name the areas of a
// report: "RH" report header, "PH" page header, "D" detail, "RF" report
// footer, "PF" page footer, "GH" and "GF" with a group number from 1 (the
// outermost group first) for a group's header and footer. A subreport has
// no page areas, so "PH" and "PF" name nothing there. Names are compared
// exactly: case matters.
#include "platform/mfc/core/CString.h"

class RDArea;
class RDReportDefinition;

// The short name of `area`; empty when `definition` does not hold it or
// when the area has none (the detail footer, a subreport's page areas).
CString GetAreaShortName(const RDReportDefinition& definition, const RDArea& area);

// The area of `definition` that `name` names, or none. "GH" and "GF"
// without a number mean group 1; the number is read in decimal up to its
// first non-digit and must lie from 1 to the number of groups.
RDArea* FindAreaByShortName(const RDReportDefinition& definition, const CString& name);
