/*
 * Opens a report file, hands its IReport to a writer that fills a string, and prints that string
 * only once everything has succeeded. The shorter entry point wraps its writer to drop the
 * document argument, so both take the same path.
 */
#include "tools/lumora/report/ReportListing.h"

#include "foundation/document/CSDoc.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/MemberFailure.h"
#include "tools/lumora/host/ReportHost.h"
#include "typelib/Lumora/IReport.h"

#include <cstdio>
#include <memory>

int PrintReportListing(const std::string& file, const ReportListingWriter& write)
{
    return PrintReportDocumentListing(file, [&write](RDReportDocument&, IReport& report, std::string& out,
                                                const char*& what) { return write(report, out, what); });
}

int PrintReportDocumentListing(const std::string& file, const ReportDocumentListingWriter& write)
{
    // Destruction runs in reverse order: the report interface is released before the document
    // goes, and the document before the host.
    ReportHost host;
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    ComPtr<IReport> report;
    HRESULT result = document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
    // Set before the check so that a failed query is reported under this name; the writer changes
    // it as it goes.
    const char* what = "IReport";
    std::string out;
    if (SUCCEEDED(result))
        result = write(*document, *report, out, what);
    if (FAILED(result)) {
        ReportMemberFailure(file, what, result);
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
