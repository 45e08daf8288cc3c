// Printing the report, or one view of it, on the report's printer through a
// page printer router.
#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/pages/CMPrintOptions.h"
#include "automation/pages/CMViewState.h"

#include "data/parameters/DSReportParameters.h"
#include "export/RFEngineDataSource.h"
#include "export/RFPageRouter.h"
#include "export/RFPrintJob.h"
#include "export/RFPrinterDevice.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/Printer.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

HRESULT CMPrintingSupervisor::printOut(const VARIANT& promptUser, const VARIANT& numberOfCopy, const VARIANT& collated,
    const VARIANT& startPageN, const VARIANT& stopPageN, const CString* printFileName, REFIID iid)
{
    CMPrintOptions options;
    bool prompt = true;
    if (const HRESULT read
        = CMPrintOptions::fromArguments(promptUser, numberOfCopy, collated, startPageN, stopPageN, prompt, options);
        FAILED(read))
        return read;
    if (printFileName)
        options.printFileName = *printFileName;
    return print(nullptr, options, prompt, iid);
}

HRESULT CMPrintingSupervisor::printView(const CMPageLocator* locator, REFIID iid)
{
    CMPrintOptions options;
    return print(locator, options, true, iid);
}

HRESULT CMPrintingSupervisor::print(const CMPageLocator* locator, CMPrintOptions& options, bool prompt, REFIID iid)
{
    RDReportDefinition* definition = m_document->getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    // The no-printer object stands for a report set to print nowhere.
    if (!printer || (!printer->isSpecific() && !printer->isDefault()))
        return S_OK;
    try {
        if (prompt) {
            PrintOptions chosen = options.toDialogOptions();
            if (!showPrintDialog(*printer, m_dialogParent, chosen)) {
                setProgress(lmPrintingCancelled);
                return S_OK;
            }
            options.takeDialogOptions(chosen);
        }
        setProgress(lmPrintingInProgress);
        DSReportParameters* parameters = nullptr;
        DSDataSourceBase* dataSource = nullptr;
        if (const uint32_t status
            = locator ? prepareDataSource(parameters, dataSource, locator, 1) : runReport(parameters, dataSource))
            return fail(iid, status);
        // The job prints the records it finds read.
        if (const uint32_t status = finishFirstPass(dataSource))
            return fail(iid, status);
        CMViewState* state = currentState();
        if (!state)
            return fail(iid, ReportError(Status::NotSupported));
        if (const uint32_t status
            = state->updateParameters(m_enableParameterPrompting != 0 && m_parametersPending != 0))
            return fail(iid, status);
        RFEngineDataSource* routed = state->getRoutedDataSource();
        auto* router = routed ? new (std::nothrow) RFPagePrinterRouter(&state->getReportDocument(), routed, parameters)
                              : nullptr;
        if (!router) {
            setProgress(lmPrintingFailed);
            return E_OUTOFMEMORY;
        }
        (void)router->setOptions(m_displayProgressDialog);
        // The job lays its pages out on the printer's sheet; the view's
        // other requests keep the page they had.
        const SIZE viewPage = routed->getPageSize();
        routed->setPageSize(printer->getPaperSize());
        attachJob(router);
        uint32_t status = 0;
        {
            RFPrinterDevice device(*printer);
            status = PrintReportJob(*router, options.toJobOptions(), device);
        }
        const bool cancelled = router->isCancelled();
        attachJob(nullptr);
        routed->setPageSize(viewPage);
        if (status)
            return fail(iid, status);
        setProgress(cancelled ? lmPrintingCancelled : lmPrintingCompleted);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
}
