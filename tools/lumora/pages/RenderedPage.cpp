/*
 * Renders one page of a report through the automation interfaces and writes the bytes to a file.
 * RenderPageAs has OpenRenderedPage run the report, check the page number against the supervisor's
 * last page and fetch the page object through pageOfReport; it then renders that object and passes
 * the result to writeRendered. Failing HRESULTs are turned into a status by
 * SupervisorRequestStatus and reported against the report's name, operand 0.
 */
#include "tools/lumora/pages/RenderedPage.h"

#include "tools/lumora/pages/SupervisedReport.h"

#include "automation/pages/CMPageEngine.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ByteArrayFile.h"
#include "tools/lumora/host/ReportHost.h"
#include "typelib/Lumora/IPage.h"
#include "typelib/Lumora/IPageGenerator.h"
#include "typelib/Lumora/IPages.h"

#include <cstdio>

namespace {

// The rendered page, as an automation host receives it, into OUT.
int writeRendered(const CommandArguments& arguments, HRESULT result, VARIANT& bytes)
{
    if (FAILED(result)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    // The outcome is kept in a variable because the array has to be freed whether or not the file
    // could be written.
    const bool written = WriteByteArrayFile(arguments.operand(1), bytes);
    (void)VariantClear(&bytes);
    return written ? 0 : 1;
}

// Page `page` of the whole report's page generator, as an automation host
// asks a page engine for it.
HRESULT pageOfReport(RDReportDocument& document, uint32_t page, ComPtr<IPage>& found)
{
    auto* made = new CMPageEngine(&document);
    made->addRefAndLock();
    const ComPtr<IPageEngine> engine = ComPtr<IPageEngine>::adopt(made->getPageEngine());
    VARIANT wholeReport;
    VariantInit(&wholeReport);
    wholeReport.vt = VT_ARRAY | VT_I4;
    // An array of no elements asks for the whole report. It stays this function's to free, so it
    // is cleared below before the generator's result is looked at.
    wholeReport.parray = SafeArrayCreateVector(VT_I4, 0, 0);
    if (!wholeReport.parray)
        return E_OUTOFMEMORY;
    VARIANT levelOmitted;
    VariantInit(&levelOmitted);
    levelOmitted.vt = VT_ERROR;
    ComPtr<IPageGenerator> generator;
    HRESULT result = engine->CreatePageGenerator(wholeReport, levelOmitted, generator.out());
    (void)VariantClear(&wholeReport);
    ComPtr<IPages> pages;
    // Each step runs only if the one before it succeeded, so a null generator or page list is not
    // called and the first failure is what the caller gets.
    if (SUCCEEDED(result))
        result = generator->get_Pages(pages.out());
    if (SUCCEEDED(result))
        result = pages->get_Item(static_cast<LONG>(page), found.out());
    return result;
}

} // namespace

int OpenRenderedPage(const CommandArguments& arguments, int32_t page, SupervisedReport& report,
    ComPtr<IPage>& rendered)
{
    if (const int code = report.open(arguments))
        return code;
    uint32_t count = 0;
    // Any nonzero result ends the command here, success codes such as S_FALSE included, unlike the
    // FAILED test used for the page below.
    if (const HRESULT result = report.supervisor->getLastPageNumber(nullptr, CString(), &count, IID_IUnknown)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    // With 7 pages, page 7 passes and page 8 is refused; a page of -1 becomes 4294967295 in the
    // cast and is refused too.
    if (static_cast<uint32_t>(page) > count) {
        ReportCommandError("the report has %u pages, no page %d", count, page);
        return 1;
    }
    // Numbers written wide and CSS classes collected, as lumora epf writes
    // its pages.
    report.supervisor->setEncapsulationOption(EPOptionCssClass, PFPageExtras::CssClasses | PFPageExtras::WideNumbers);
    if (const HRESULT result = pageOfReport(*report.run.document(), static_cast<uint32_t>(page), rendered);
        FAILED(result)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    return 0;
}

int RenderPageAs(const CommandArguments& arguments, const std::string& format, int32_t page)
{
    // Declared before the page so that it is destroyed after it: the page is released while the
    // run and its document still exist.
    SupervisedReport report;
    ComPtr<IPage> rendered;
    if (const int code = OpenRenderedPage(arguments, page, report, rendered))
        return code;
    VARIANT bytes;
    VariantInit(&bytes);
    // A format other than "epf" is rendered as HTML; the name is not checked here.
    const HRESULT result = format == "epf" ? rendered->RenderEPF(lmUISafeArrayType, &bytes)
                                           : rendered->RenderHTML(0, lmPlainPageStyle, lmToolbarRefreshButton,
                                               nullptr, lmUISafeArrayType, &bytes);
    return writeRendered(arguments, result, bytes);
}
