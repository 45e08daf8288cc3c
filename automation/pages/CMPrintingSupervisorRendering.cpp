// Pages and group trees rendered for hosts that show a report themselves:
// every rendering goes through a temporary file of the engine's private
// folder, read back whole into a byte array. A file is the caller's only
// when the rendering succeeded; on every other path it is removed.
#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/pages/CMPrintingJobGuard.h"
#include "automation/pages/CMTotallerRequest.h"
#include "automation/pages/ReadFileIntoByteArray.h"
#include "automation/pages/RenderedFile.h"

#include "data/parameters/DSReportParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/totals/DSTotallerStream.h"
#include "export/RFPageRouter.h"
#include "export/RFReportPrinterPort.h"
#include "export/RFRoutedDataSource.h"
#include "export/supervisor/ExportReportPages.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFEncapsulatedPageWriter.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TemporaryFiles.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// The largest page number the supervisor's requests hand back.
constexpr uint32_t LargestRenderedPage = 65535;

// The view's page `pageNumber` as the job formats it, encapsulated into
// `bytes` with the supervisor's options. The total page count is counted
// first unless the place-holder options let the page job delay it.
uint32_t writeJobPage(CMPrintingJobGuard& job, RFPageViewRouter& router, DSReportParameters* parameters,
    uint32_t& pageNumber, CSPort& port, const EncapsulationOptionMap& options, std::vector<uint8_t>& bytes)
{
    uint32_t placeHolders = 0;
    (void)options.lookupOrZero(EncapsulationOptionMap::PlaceHolderOptionsKey, placeHolders);
    const bool delayTotal = (placeHolders & 3u) != 0;
    router.setAcceptProvisionalTotals(delayTotal);
    PFFormattedPage* page = nullptr;
    uint32_t pageCount = 0;
    if (!delayTotal) {
        pageCount = RFPageRouter::LastPage;
        if (const uint32_t status = job.askPage(router, pageCount, port, page))
            return status;
    }
    if (const uint32_t status = job.askPage(router, pageNumber, port, page))
        return status;
    if (!page)
        return ReportError(Status::NotSupported);
    RFRoutedDataSource* dataSource = router.getDataSource();
    std::array<int32_t, 4> words{PFPageFormatter::NotSet, PFPageFormatter::NotSet, PFPageFormatter::NotSet,
        PFPageFormatter::NotSet};
    if (dataSource)
        dataSource->getPageMargins(words);
    for (int32_t& word : words)
        if (word == PFPageFormatter::NotSet)
            word = 0;
    PFReportInstanceFormatInfo* info = RFPageRouter::findFormatInfo(router.getDocument(), parameters);
    RDReportDocument* document = router.getDocument();
    PFEncapsulatedPageRequest request = EncapsulatedPageRequestOf(dataSource ? dataSource->getPageSize() : SIZE{0, 0},
        PFPageMargins{words[0], words[1], words[2], words[3]}, info,
        document ? document->getReportDefinition() : nullptr, pageCount);
    if (delayTotal) {
        request.totalPageCountKnown = info && info->isLastPageKnown();
        request.lastKnownPage = info ? info->getFormattedPageCount() : pageNumber;
        request.totalPageCount = request.totalPageCountKnown ? request.lastKnownPage : 0;
    }
    for (const auto& [key, value] : options.entries())
        request.options[static_cast<uint16_t>(key)] = value;
    request.bytesInto = &bytes;
    PFEncapsulatedPageResult result;
    return WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result);
}

} // namespace

HRESULT CMPrintingSupervisor::renderPageToFile(const CMPageLocator* locator, uint32_t pageNumber, CString& path,
    REFIID iid)
{
    path.Empty();
    // Page numbers are 16 bits wide where they come back to a host: a
    // larger one is refused, never cut to another page.
    if (pageNumber == 0 || pageNumber > LargestRenderedPage)
        return E_INVALIDARG;
    try {
        setProgress(lmPrintingInProgress);
        RenderedFile file;
        if (const uint32_t status = file.create(u"epf"))
            return fail(iid, status);
        CMPrintingJobGuard job(*this);
        DSDataSourceBase* dataSource = nullptr;
        DSReportParameters* parameters = nullptr;
        RFPageViewRouter* router = nullptr;
        uint32_t status = createPageJob(locator, dataSource, parameters, router);
        bool cancelled = false;
        if (!status) {
            RFReportPrinterPort port(nullptr);
            setPrinterParentPort(port);
            std::vector<uint8_t> bytes;
            uint32_t asked = pageNumber;
            status = writeJobPage(job, *router, parameters, asked, port, m_encapsulationOptions, bytes);
            cancelled = job.wasCancelled(*router);
            if (!status && !cancelled)
                status = file.write(bytes);
        }
        job.detach();
        if (status)
            return fail(iid, status);
        // A cancelled page is cut short: it fails as a cancel, its file
        // removed, rather than handing over what the job had written.
        if (cancelled)
            return fail(iid, ReportError(Status::UserCancelled));
        setProgress(lmPrintingCompleted);
        path = file.keep();
        return S_OK;
    } catch (const std::bad_alloc&) {
        path.Empty();
        return failOutOfMemory();
    }
}

HRESULT CMPrintingSupervisor::renderPageEPF(const CMPageLocator* locator, const CString& text, uint32_t pageNumber,
    VARIANT* result, REFIID iid)
{
    if (!result)
        return E_POINTER;
    if (const uint32_t status = applyViewSelectionFormula(text)) {
        setProgress(lmPrintingFailed);
        return SetAutomationErrorFromStatus(iid, status);
    }
    CString path;
    if (const HRESULT rendered = renderPageToFile(locator, pageNumber, path, iid); FAILED(rendered))
        return rendered;
    const HRESULT read = resultFromFile(path, result, ByteArrayResult);
    RemoveFileWithoutAllocating(path);
    if (FAILED(read))
        setProgress(lmPrintingFailed);
    return read;
}

HRESULT CMPrintingSupervisor::renderTotallerToFile(const CMPageLocator* locator, const std::vector<uint32_t>& rootPath,
    int32_t startingChildNumber, int16_t pastRootLevels, const VARIANT& maxNodeCount, CString& path, REFIID iid)
{
    path.Empty();
    setProgress(lmPrintingInProgress);
    try {
        CMTotallerRequest request;
        if (const HRESULT made
            = MakeTotallerRequest(rootPath, startingChildNumber, pastRootLevels, maxNodeCount, request);
            FAILED(made)) {
            setProgress(lmPrintingFailed);
            return made;
        }
        RenderedFile file;
        if (const uint32_t status = file.create(u"etf"))
            return fail(iid, status);
        DSReportParameters* parameters = nullptr;
        DSDataSourceBase* dataSource = nullptr;
        uint32_t status = prepareDataSource(parameters, dataSource, locator, 1);
        auto* reading = dynamic_cast<DSDataSource*>(dataSource);
        // A drill-down view's tree is its group's part of the master's: the
        // caller's root lies below that group.
        auto* window = reading ? nullptr : dynamic_cast<DSDrillDownDataSource*>(dataSource);
        if (const DSDrillDownGroup* group = window ? window->getDrillDownGroup() : nullptr) {
            reading = window->getMasterSource();
            std::vector<uint32_t> below;
            for (uint16_t level = 1; level <= group->path.getCount(); ++level)
                below.push_back(group->path.getEntry(level));
            below.insert(below.end(), rootPath.begin(), rootPath.end());
            request.rootPath = GroupPathOfList(below);
        }
        if (!status && !reading)
            status = ReportError(Status::NotSupported);
        std::vector<uint8_t> bytes;
        if (!status)
            status = WriteTotallerStream(*reading, request.rootPath, request.firstChildIndex, request.pastRootLevels,
                request.limits, bytes);
        if (!status)
            status = file.write(bytes);
        releaseViewSelection();
        if (status)
            return fail(iid, status);
        setProgress(lmPrintingCompleted);
        path = file.keep();
        return S_OK;
    } catch (const std::bad_alloc&) {
        path.Empty();
        return failOutOfMemory();
    }
}

HRESULT CMPrintingSupervisor::renderTotallerETF(const CMPageLocator* locator, const CString& text,
    const std::vector<uint32_t>& rootPath, int32_t startingChildNumber, int16_t pastRootLevels,
    const VARIANT& maxNodeCount, VARIANT* result, REFIID iid)
{
    if (!result)
        return E_POINTER;
    if (const uint32_t status = applyViewSelectionFormula(text)) {
        setProgress(lmPrintingFailed);
        return SetAutomationErrorFromStatus(iid, status);
    }
    CString path;
    if (const HRESULT rendered
        = renderTotallerToFile(locator, rootPath, startingChildNumber, pastRootLevels, maxNodeCount, path, iid);
        FAILED(rendered))
        return rendered;
    const HRESULT read = resultFromFile(path, result, ByteArrayResult);
    RemoveFileWithoutAllocating(path);
    if (FAILED(read))
        setProgress(lmPrintingFailed);
    return read;
}

HRESULT CMPrintingSupervisor::resultFromFile(const CString& path, VARIANT* result, uint32_t resultType)
{
    if (resultType != ByteArrayResult)
        return E_NOTIMPL;
    if (!result)
        return E_POINTER;
    VARIANT read;
    VariantInit(&read);
    const HRESULT status = ReadFileIntoByteArray(path, &read);
    if (SUCCEEDED(status)) {
        *result = read;
        VariantInit(&read);
    }
    (void)VariantClear(&read);
    return status;
}
