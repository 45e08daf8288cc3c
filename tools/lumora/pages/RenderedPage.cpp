#include "tools/lumora/pages/RenderedPage.h"

#include "tools/lumora/pages/SupervisedReport.h"

#include "automation/pages/CMPageEngine.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/PageHtml.h"
#include "automation/pages/ReadFileIntoByteArray.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "foundation/files/TemporaryFiles.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ByteArrayFile.h"
#include "tools/lumora/host/ReportHost.h"

#include <cstdio>

namespace {

// The rendered page, as an automation host receives it, into OUT.
int writeRendered(const CommandArguments& arguments, HRESULT result, VARIANT& bytes)
{
    if (FAILED(result)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    const bool written = WriteByteArrayFile(arguments.operand(1), bytes);
    (void)VariantClear(&bytes);
    return written ? 0 : 1;
}

// The page's encapsulated file made HTML by the report's page engine.
HRESULT renderHtml(SupervisedReport& report, uint32_t page, VARIANT& bytes)
{
    CString epfFile;
    if (const HRESULT rendered = report.supervisor->renderPageToFile(nullptr, page, epfFile, IID_IUnknown);
        FAILED(rendered))
        return rendered;
    auto* made = new CMPageEngine(report.run.document());
    made->addRefAndLock();
    const ComPtr<IPageEngine> held = ComPtr<IPageEngine>::adopt(made->getPageEngine());
    CString htmlFile;
    const HRESULT translated = made->translatePageToHtml(epfFile, htmlFile, {}, PageHtmlStyle::Plain,
        PageHtmlStyle::RefreshButton, 0, CString());
    RemoveFileWithoutAllocating(epfFile);
    if (FAILED(translated))
        return translated;
    const HRESULT read = CMPrintingSupervisor::resultFromFile(htmlFile, &bytes, CMPrintingSupervisor::ByteArrayResult);
    RemoveFileWithoutAllocating(htmlFile);
    return read;
}

} // namespace

int RenderPageAs(const CommandArguments& arguments, const std::string& format, int32_t page)
{
    SupervisedReport report;
    if (const int code = report.open(arguments))
        return code;
    uint32_t count = 0;
    if (const HRESULT result = report.supervisor->getLastPageNumber(nullptr, CString(), &count, IID_IUnknown)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    if (static_cast<uint32_t>(page) > count) {
        ReportCommandError("the report has %u pages, no page %d", count, page);
        return 1;
    }
    // Numbers written wide and CSS classes collected, as lumora epf writes
    // its pages.
    report.supervisor->setEncapsulationOption(EPOptionCssClass, PFPageExtras::CssClasses | PFPageExtras::WideNumbers);
    VARIANT bytes;
    VariantInit(&bytes);
    const HRESULT result = format == "epf"
        ? report.supervisor->renderPageEPF(nullptr, CString(), static_cast<uint32_t>(page), &bytes, IID_IUnknown)
        : renderHtml(report, static_cast<uint32_t>(page), bytes);
    return writeRendered(arguments, result, bytes);
}
