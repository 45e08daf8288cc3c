/*
 * Prints a report's printing status before and after its pages and turns a failing status call
 * into a reported failure with exit code 1. BeginPrintingStatus fetches the status object from the
 * document and prints its progress; the caller keeps that object and hands it to
 * EndPrintingStatus. There the page count is asked for first, and the progress and record counters
 * are read after it. Both go through printingStatusFailure, which maps the HRESULT to an engine
 * status.
 */
#include "tools/lumora/pages/PrintingStatusPrinter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/ReportHost.h"
#include "typelib/Lumora/IReport.h"

#include <cstdio>

namespace {

// The names of LMPrintingProgress 1 to 6.
const char* const printingProgressNames[] = {"not started", "in progress", "completed", "failed", "cancelled",
    "halted"};

// The engine status behind a failing member: the code its error
// information carries, 14594 for memory, else the status the thread's
// error chain holds.
uint32_t printingStatusOf(HRESULT result)
{
    const auto bits = static_cast<uint32_t>(result);
    // Engine codes start at 0x80040200: 0x80040205 gives 5, while 0x80040154 lies below that base
    // and falls through to the checks that follow.
    if ((bits & 0xFFFF0000u) == 0x80040000u && (bits & 0xFFFFu) >= 0x200u)
        return (bits & 0xFFFFu) - 0x200u;
    if (result == E_OUTOFMEMORY)
        return ReportError(Status::MemoryFull);
    const uint32_t current = GetCurrentError().getCode();
    return current ? current : ReportError(Status::NotSupported);
}

int printingStatusFailure(const std::string& file, HRESULT result)
{
    std::fflush(stdout);
    ReportHostFailure(file, printingStatusOf(result));
    return 1;
}

} // namespace

bool PrintPrintingProgress(IPrintingStatus& status)
{
    LMPrintingProgress progress{};
    if (FAILED(status.get_Progress(&progress)))
        return false;
    // This range check guards the array index: 3 reads entry 2, "completed", while a value outside
    // 1 to 6 prints as unknown and still counts as read.
    const bool named = progress >= lmPrintingNotStarted && progress <= lmPrintingHalted;
    std::printf("progress: %d %s\n", static_cast<int>(progress),
        named ? printingProgressNames[progress - lmPrintingNotStarted] : "unknown");
    return true;
}

int BeginPrintingStatus(RDReportDocument& document, const std::string& file, ComPtr<IPrintingStatus>& status)
{
    ComPtr<IReport> report;
    HRESULT result = document.queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
    if (SUCCEEDED(result))
        result = report->get_PrintingStatus(status.out());
    if (FAILED(result))
        return printingStatusFailure(file, result);
    // E_POINTER stands in for the HRESULT that the bool dropped; it carries no engine code, so the
    // thread's error chain decides the status.
    return PrintPrintingProgress(*status) ? 0 : printingStatusFailure(file, E_POINTER);
}

int EndPrintingStatus(IPrintingStatus& status, const std::string& file)
{
    LONG pages = 0;
    if (HRESULT counted = status.get_NumberOfPages(&pages); FAILED(counted))
        return printingStatusFailure(file, counted);
    std::printf("printed pages: %d\n", static_cast<int>(pages));
    if (!PrintPrintingProgress(status))
        return printingStatusFailure(file, E_POINTER);
    LONG read = 0;
    LONG selected = 0;
    LONG printed = 0;
    // The braced list calls all three getters, left to right, before the loop looks at a result,
    // so the first failure in that order is the one reported.
    for (HRESULT counted : {status.get_NumberOfRecordRead(&read), status.get_NumberOfRecordSelected(&selected),
             status.get_NumberOfRecordPrinted(&printed)})
        if (FAILED(counted))
            return printingStatusFailure(file, counted);
    std::printf("records read: %u\nrecords selected: %u\nrecords printed: %u\n", static_cast<unsigned>(read),
        static_cast<unsigned>(selected), static_cast<unsigned>(printed));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
