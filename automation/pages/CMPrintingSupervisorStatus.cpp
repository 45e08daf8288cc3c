// What the printing status reads of the supervisor: the record counters,
// live while a job runs, and the number of pages as printed.
#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/pages/CMViewState.h"
#include "data/parameters/DSReportParameters.h"

#include "data/parameters/DSReportParameters.h"
#include "export/RFEngineDataSource.h"
#include "export/RFPageRouter.h"
#include "export/RFReportPrinterPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

#include <new>

void CMPrintingSupervisor::keepJobCounters()
{
    if (m_currentJob)
        m_currentJob->getRecordCounts(m_recordsRead, m_recordsSelected, m_recordsPrinted);
}

uint32_t CMPrintingSupervisor::getRecordsRead()
{
    keepJobCounters();
    return m_recordsRead;
}

uint32_t CMPrintingSupervisor::getRecordsSelected()
{
    keepJobCounters();
    return m_recordsSelected;
}

uint32_t CMPrintingSupervisor::getRecordsPrinted()
{
    keepJobCounters();
    return m_recordsPrinted;
}

HRESULT CMPrintingSupervisor::getNumberOfPages(REFIID iid, uint32_t* pageCount)
{
    if (!pageCount)
        return E_POINTER;
    *pageCount = 0;
    try {
        setProgress(lmPrintingInProgress);
        DSReportParameters* parameters = nullptr;
        DSDataSourceBase* dataSource = nullptr;
        if (const uint32_t status = runReport(parameters, dataSource))
            return fail(iid, status);
        // The router counts the pages of records it finds read.
        if (const uint32_t status = finishFirstPass(dataSource))
            return fail(iid, status);
        CMViewState* state = currentState();
        if (!state)
            return fail(iid, ReportError(Status::NotSupported));
        // The values asked for once are not asked for again.
        if (const uint32_t status = state->updateParameters(m_parametersPending))
            return fail(iid, status);
        RFEngineDataSource* routed = state->getRoutedDataSource();
        auto* router = routed ? new (std::nothrow) RFPagePrinterRouter(&state->getReportDocument(), routed, parameters)
                              : nullptr;
        if (!router) {
            setProgress(lmPrintingFailed);
            return E_OUTOFMEMORY;
        }
        attachJob(router);
        // Laid out as the report's printer lays it out.
        RFReportPrinterPort port(nullptr);
        setPrinterParentPort(port);
        uint32_t asked = RFPageRouter::LastPage;
        PFFormattedPage* page = nullptr;
        const uint32_t status = router->getPage(&asked, &port, &page);
        attachJob(nullptr);
        if (status)
            return fail(iid, status);
        setProgress(lmPrintingCompleted);
        *pageCount = asked;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
}
