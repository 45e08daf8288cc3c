#pragma once
// The road of a command that lists what an automation host reads of a
// report: the file opened read-only, its IReport, the listing written, then
// printed whole or, on a failure, nothing but the failing member's line.
#include "platform/base/WinTypes.h"

#include <functional>
#include <string>

class RDReportDocument;
struct IReport;

// Writes into its `out` what the command lists of `report`; a failing
// member's HRESULT, with `what` naming it.
using ReportListingWriter = std::function<HRESULT(IReport& report, std::string& out, const char*& what)>;

// The listing `write` makes of the report `file`, printed to the standard
// output: 0; 1 when the file does not open or a member fails, reported.
int PrintReportListing(const std::string& file, const ReportListingWriter& write);

// The same for a listing that also reads the report document's model.
using ReportDocumentListingWriter
    = std::function<HRESULT(RDReportDocument& document, IReport& report, std::string& out, const char*& what)>;
int PrintReportDocumentListing(const std::string& file, const ReportDocumentListingWriter& write);
