/*
 * Runs the printing requests of one report document. A request finds or makes the view state, gets
 * its data source and parameters, finishes the first pass over the records, attaches a page router
 * as the current job and asks it for a page. A CMPrintingJobGuard spans the job, and the progress
 * ends as completed, cancelled or failed. The status sink, the last view selection text and the
 * pending-parameters flag outlive a request and shape the next one. Free functions registered at
 * startup let other modules reach the supervisor through pointers.
 */
#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/export/CMExportLibraryLoader.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMExportOptionServices.h"
#include "automation/export/CMServedExportFormats.h"
#include "automation/pages/CMPrintingJobGuard.h"
#include "automation/pages/CMViewSelection.h"
#include "automation/pages/CMViewState.h"
#include "automation/parameters/CMParameterContext.h"

#include "data/parameters/DSReportParameters.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/state/DSReportState.h"
#include "data/status/DSSyncStatusSink.h"
#include "export/RFEngineDataSource.h"
#include "export/RFPageRouter.h"
#include "export/RFReportPrinterPort.h"
#include "export/supervisor/ExportReportTable.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/Printer.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDPrintingSupervisorMaker.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewStateController.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A null result stands for lack of memory, because the allocation does not throw.
CMPrintingSupervisor* makeSupervisor(RDReportDocument& document)
{
    return new (std::nothrow) CMPrintingSupervisor(document);
}

// The partner of makeSupervisor: both are installed together, so a change in how the supervisor is
// allocated has to be made in both.
void deleteSupervisor(CMPrintingSupervisor* supervisor)
{
    delete supervisor;
}

// The record stays the property of the supervisor, which deletes it in its destructor; callers
// only borrow it. It is null when no supervisor can be had.
HRESULT findExportOptionRecord(RDReportDocument& document, CMExportOptionRecord*& record)
{
    record = nullptr;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT made = document.getPrintingSupervisor(&supervisor); FAILED(made))
        return made;
    return supervisor->getExportOptionRecord(record);
}

// PromptForExportOptions of the document's export options.
HRESULT promptForDocumentExportOptions(RDReportDocument& document, REFIID iid)
{
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT made = document.getPrintingSupervisor(&supervisor); FAILED(made))
        return made;
    return supervisor->promptForExportOptions(iid);
}

// The data context whose entries hold the parameters' current values,
// prepared without asking the user.
uint32_t runParameterContext(CMPrintingSupervisor& supervisor, DSReportParameters*& parameters)
{
    return supervisor.runAndGetContext(parameters, 0);
}

// Whether the current error's chain holds a cancel by the user.
bool currentErrorIsUserCancel()
{
    const CSErrorInfoRef chain = GetCurrentError();
    return chain.get() && chain.get()->hasCode(Status::UserCancelled);
}

} // namespace

// Has to run before a document is asked for its supervisor, or the export option and parameter
// services need one, because they come here through the functions registered below.
void InstallPrintingSupervisors()
{
    RDPrintingSupervisorMaker::install(makeSupervisor, deleteSupervisor);
    CMExportOptionServices::installRecordFinder(findExportOptionRecord);
    CMExportOptionServices::installPrompter(promptForDocumentExportOptions);
    CMParameterContext::installRunner(runParameterContext);
}

CMPrintingSupervisor::CMPrintingSupervisor(RDReportDocument& document) : m_document(&document) {}

// The job goes first, while the status sink attached to it is still held. The view state is let go
// before the memory is, or it would later notify a dependent that no longer exists.
CMPrintingSupervisor::~CMPrintingSupervisor()
{
    attachJob(nullptr);
    releaseViewSelection();
    (void)setViewState(nullptr);
    // The prompted blocks are always the supervisor's own copies
    // (duplicateOptionBlock).
    delete[] m_promptedFormatOptions;
    delete[] m_promptedDestinationOptions;
    m_ownParentWindow = nullptr;
    // Gives back the one reference taken in getStatusSink; there is none when the sink was never
    // asked for.
    if (m_statusSink)
        m_statusSink->release();
    delete m_exportOptionRecord;
}

// Made on the first call and kept, so that all callers edit the same record. After a failed
// allocation the pointer is still null and the next call tries again.
HRESULT CMPrintingSupervisor::getExportOptionRecord(CMExportOptionRecord*& record)
{
    if (!m_exportOptionRecord)
        m_exportOptionRecord = new (std::nothrow) CMExportOptionRecord();
    record = m_exportOptionRecord;
    return record ? S_OK : E_OUTOFMEMORY;
}

// Reached as a dependent of the view state. Dropping the pointer when the state is destroyed makes
// currentState answer null, and the next prepareReport finds or makes another state. The sender is
// compared by address, so a state that has been replaced cannot clear its successor.
void CMPrintingSupervisor::update(CSObject* sender, int32_t hint, void* data)
{
    (void)data;
    if (sender && sender == m_currentViewState && hint == HintDestroyed) {
        m_currentViewState->removeDependent(this);
        m_currentViewState = nullptr;
    }
}

// Keeps the document's printing mark in step with the progress: one value begins printing and
// every other value ends it. The calls are not paired one to one, since a request can fail before
// it has begun.
void CMPrintingSupervisor::setProgress(LMPrintingProgress state)
{
    m_progress = state;
    if (state == lmPrintingInProgress)
        m_document->beginPrinting();
    else
        m_document->endPrinting();
}

HRESULT CMPrintingSupervisor::setDialogParentWindow(REFIID iid, HWND window)
{
    if (!window) {
        m_ownParentWindow = nullptr;
        m_dialogParent = nullptr;
        return S_OK;
    }
    // A handle that is not a window is refused and the earlier parent stays in place; only a null
    // window clears it.
    if (!IsWindow(window))
        return SetAutomationErrorFromStringId(iid, InvalidParentWindowMessage);
    // The platform keeps no window objects of its own, so a handle is
    // always a foreign one, held as given.
    m_ownParentWindow = window;
    m_dialogParent = m_ownParentWindow;
    return S_OK;
}

// One sink serves all jobs and data sources of this supervisor, which is what lets isJobRunning
// judge by it alone. A null result means lack of memory, and callers then go on without status
// reports.
DSSyncStatusSink* CMPrintingSupervisor::getStatusSink()
{
    if (!m_statusSink) {
        m_statusSink = new (std::nothrow) DSSyncStatusSink(m_document);
        if (m_statusSink)
            m_statusSink->addRef();
    }
    return m_statusSink;
}

// Without a sink no job has been given one yet, so the answer is false.
bool CMPrintingSupervisor::isJobRunning() const
{
    return m_statusSink && m_statusSink->getIdle() == 0;
}

// Without a definition or a printer the port simply keeps no parent, and the request goes on.
void CMPrintingSupervisor::setPrinterParentPort(CSPort& port)
{
    RDReportDefinition* definition = m_document->getReportDefinition();
    if (Printer* printer = definition ? definition->getPrinter() : nullptr)
        (void)port.setParentPort(&printer->getPort());
}

// An option that was never set reads as 0 with S_OK, so callers cannot tell it from one set to 0.
HRESULT CMPrintingSupervisor::getEncapsulationOption(uint32_t key, uint32_t* value) const
{
    if (!value)
        return E_POINTER;
    (void)m_encapsulationOptions.lookupOrZero(key, *value);
    return S_OK;
}

HRESULT CMPrintingSupervisor::getImageOptions(uint32_t* value) const
{
    return getEncapsulationOption(EncapsulationOptionMap::ImageOptionsKey, value);
}

HRESULT CMPrintingSupervisor::setImageOptions(uint32_t value)
{
    uint32_t stored = 0;
    (void)m_encapsulationOptions.lookupOrZero(EncapsulationOptionMap::ImageOptionsKey, stored);
    // Bits 8 to 15 of the stored value survive and the new value is merged in: 0x0312 stored and
    // 0x04 given make 0x0304. Stored bits above 15 are dropped.
    m_encapsulationOptions.set(EncapsulationOptionMap::ImageOptionsKey, (stored & 0xFF00u) | value);
    return S_OK;
}

HRESULT CMPrintingSupervisor::getValueFormatOptions(uint32_t* value) const
{
    return getEncapsulationOption(EncapsulationOptionMap::ValueFormatOptionsKey, value);
}

HRESULT CMPrintingSupervisor::setValueFormatOptions(uint32_t value)
{
    m_encapsulationOptions.set(EncapsulationOptionMap::ValueFormatOptionsKey, value);
    return S_OK;
}

HRESULT CMPrintingSupervisor::getPlaceHolderOptions(uint32_t* value) const
{
    return getEncapsulationOption(EncapsulationOptionMap::PlaceHolderOptionsKey, value);
}

HRESULT CMPrintingSupervisor::setPlaceHolderOptions(uint32_t value)
{
    m_encapsulationOptions.set(EncapsulationOptionMap::PlaceHolderOptionsKey, value);
    return S_OK;
}

// ---- preparing the report ----

CMViewState* CMPrintingSupervisor::currentState() const
{
    // A state of another class reads as no state at all, so callers test for null even after
    // setViewState succeeded.
    return dynamic_cast<CMViewState*>(m_currentViewState);
}

// Registers the state with the document's controller if it is not there yet, then moves the
// dependency from the old state to the new one. Registering comes first, so that a failure there
// leaves the current state untouched. Null only lets go of the current state.
uint32_t CMPrintingSupervisor::setViewState(VSViewState* state)
{
    if (state && state != m_currentViewState) {
        VSViewStateController* controller = m_document->getViewStateController();
        if (!controller)
            return ReportError(Status::MemoryFull);
        // The controller's list is searched first, so that a state it already knows is not added a
        // second time.
        bool registered = false;
        for (int32_t i = 0; i < controller->getViewStateCount() && !registered; ++i)
            registered = controller->getViewState(i) == state;
        if (!registered && !controller->addViewState(state))
            return ReportError(Status::MemoryFull);
    }
    if (state == m_currentViewState)
        return Status::Ok;
    if (m_currentViewState)
        m_currentViewState->removeDependent(this);
    m_currentViewState = state;
    // An answer of 0 counts as failure. The pointer is then dropped, because a state that cannot
    // announce its destruction would leave it dangling.
    if (m_currentViewState && m_currentViewState->addDependent(this) == 0) {
        m_currentViewState = nullptr;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t CMPrintingSupervisor::prepareReport(uint16_t prompt)
{
    // A prompt the user cancelled is not shown again until the saved data
    // is let go, whether or not a state was made.
    const uint16_t promptUser = prompt && m_parametersPending ? 1 : 0;
    VSViewStateController* controller = m_document->getViewStateController();
    CMViewState* state = controller ? FindViewState(*controller, *m_document, true, true) : nullptr;
    CMViewState* made = nullptr;
    // A state that was found has its parameters updated; otherwise a new one is made and its
    // parameters are settled on the way. Either call may ask the user when promptUser is 1.
    uint32_t status = state ? state->updateParameters(promptUser)
                            : CreateViewState(*m_document, made, promptUser);
    // The cancel can be the status itself or lie under another code in the error chain, and both
    // clear the flag. The next call with prompt 1 then computes promptUser as 0.
    if (status) {
        if (status == Status::UserCancelled || currentErrorIsUserCancel())
            m_parametersPending = 0;
        return status;
    }
    if (made)
        state = made;
    status = setViewState(state);
    if (status && made)
        delete made;
    return status;
}

// Success can still come with null parameters, when the current state is not a CMViewState.
// runReport tests the state itself for that reason and answers NotSupported.
uint32_t CMPrintingSupervisor::runAndGetContext(DSReportParameters*& parameters, uint16_t prompt)
{
    parameters = nullptr;
    if (const uint32_t status = prepareReport(prompt))
        return status;
    CMViewState* state = currentState();
    parameters = state ? state->getParameters() : nullptr;
    return Status::Ok;
}

namespace {

// The manager's check of a reading data source: it may make the data
// source anew. A drill-down window reads nothing of its own.
uint32_t checkDataSource(CMViewState& state, DSDataSourceBase*& dataSource)
{
    auto* reading = dynamic_cast<DSDataSource*>(dataSource);
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(state.getReportDocument().getDataSourceManager());
    if (!reading || !manager)
        return Status::Ok;
    // Spans all the checks below, early returns included, since they can exchange the data source
    // under the state.
    const ViewStateInUseGuard inUse(state);
    // A report state not compared with the report since it was made (or
    // reset) is compared first, so that the data source reads the report
    // as it is: its fields, formulas and query.
    DSDataSet* set = nullptr;
    if (const uint32_t status = manager->findDataSetForDataSource(*reading, set))
        return status;
    if (const DSReportState* report = set->getReportState(); !report || !report->isUpToDate()) {
        DSDataSetCheckServices services;
        if (const uint32_t status = set->checkForDataSourceChanges(0, false, services))
            return status;
    }
    // The manager may put another data source into `checked`. The state then has to show that one,
    // and the caller receives it through the reference, so a pointer saved before this call must
    // not be used afterwards.
    DSDataSource* checked = reading;
    if (const uint32_t status = manager->checkForDataSourceChanges(checked, true))
        return status;
    if (checked != reading)
        state.showDataSource(checked);
    dataSource = checked;
    return Status::Ok;
}

} // namespace

// Brings the report as far as a checked data source but attaches no job and runs no first pass.
// Whether the user may be asked for parameters depends on m_enableParameterPrompting.
uint32_t CMPrintingSupervisor::runReport(DSReportParameters*& parameters, DSDataSourceBase*& dataSource)
{
    dataSource = nullptr;
    if (const uint32_t status = runAndGetContext(parameters, m_enableParameterPrompting))
        return status;
    CMViewState* state = currentState();
    if (!state)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = state->getDataSource(dataSource))
        return status;
    if (const uint32_t status = checkDataSource(*state, dataSource))
        return status;
    // The sink is reset before it is attached, so that the status of an earlier run is not taken
    // for this one's. A missing sink is no error.
    if (auto* reading = dynamic_cast<DSDataSource*>(dataSource))
        if (DSSyncStatusSink* sink = getStatusSink()) {
            sink->resetStatus();
            reading->setStatusSink(sink);
        }
    return Status::Ok;
}

// The order matters: the view selection is installed in the document before records are
// invalidated, checked or read, so that the reading evaluates it. Any failure from the
// installation on releases the selection again and returns both pointers as null.
uint32_t CMPrintingSupervisor::prepareDataSource(DSReportParameters*& parameters, DSDataSourceBase*& dataSource,
    const CMPageLocator* locator, uint16_t runFirstPass)
{
    parameters = nullptr;
    dataSource = nullptr;
    if (const uint32_t status = selectViewState(locator, dataSource, parameters))
        return status;
    CMViewState* state = currentState();
    // A text accepted by applyViewSelectionFormula is handed to the state once. The flag is then
    // cleared, so a later request without a formula goes on with the text the state already holds.
    if (state && m_viewSelectionGiven)
        state->setViewSelectionText(m_lastViewSelectionText);
    m_viewSelectionGiven = false;
    if (state && !state->getViewSelectionText().IsEmpty()) {
        // Noted before the installation, so that releaseViewSelection has a document to clear even
        // when installing fails.
        m_viewSelectionDocument = &state->getReportDocument();
        if (const uint32_t status = InstallViewSelectionText(*m_viewSelectionDocument, state->getViewSelectionText())) {
            releaseViewSelection();
            parameters = nullptr;
            dataSource = nullptr;
            return status;
        }
    }
    auto* reading = dynamic_cast<DSDataSource*>(dataSource);
    if (reading)
        if (DSSyncStatusSink* sink = getStatusSink()) {
            sink->resetStatus();
            reading->setStatusSink(sink);
        }
    // Records read with another view selection are read again with this
    // one, which the reading evaluates beside the record selection.
    if (reading && state && state->getViewSelectionText() != state->getSelectedWithText()) {
        // With records read under text A and text B now set, they are dropped and B is noted as
        // the text they belong to; a second request with B finds both equal and keeps them.
        reading->invalidate(false);
        state->setSelectedWithText(state->getViewSelectionText());
    }
    uint32_t status = state ? checkDataSource(*state, dataSource) : Status::Ok;
    if (!status && runFirstPass)
        status = finishFirstPass(dataSource);
    if (status) {
        releaseViewSelection();
        parameters = nullptr;
        dataSource = nullptr;
    }
    return status;
}

uint32_t CMPrintingSupervisor::finishFirstPass(DSDataSourceBase* dataSource)
{
    auto* reading = dynamic_cast<DSDataSource*>(dataSource);
    // A drill-down window's records are its master's.
    if (auto* window = dynamic_cast<DSDrillDownDataSource*>(dataSource))
        reading = window->getMasterSource();
    // Nothing to read, or a pass already done, counts as success. Returning here also keeps the
    // pages formatted by earlier requests, which would otherwise be invalidated on each call.
    if (!reading || reading->isFirstPassFinished())
        return Status::Ok;
    // Pages formatted before the pass ran show none of its records.
    if (RDReportDocument* owner = reading->getDocument())
        owner->invalidateFormatInfos(true, false);
    return reading->startBackgroundProcessing();
}

// On success the router is the supervisor's current job and callers only borrow it; detaching
// deletes it. A failure after prepareDataSource leaves the view selection installed, so the caller
// must have a CMPrintingJobGuard in place before calling.
uint32_t CMPrintingSupervisor::createPageJob(const CMPageLocator* locator, DSDataSourceBase*& dataSource,
    DSReportParameters*& parameters, RFPageViewRouter*& router)
{
    router = nullptr;
    if (const uint32_t status = prepareDataSource(parameters, dataSource, locator, 1))
        return status;
    CMViewState* state = currentState();
    RFEngineDataSource* routed = state ? state->getRoutedDataSource() : nullptr;
    if (!routed)
        return ReportError(Status::NotSupported);
    RDReportDocument* owner = &state->getReportDocument();
    auto* made = new (std::nothrow) RFPageViewRouter(owner, routed, parameters);
    if (!made)
        return ReportError(Status::MemoryFull);
    attachJob(made);
    router = made;
    return Status::Ok;
}

// Null ends the current job: its counts are copied out first, because they are lost with the
// router. Null without a job leaves the earlier counts alone. A new router only takes over the
// pointer, so the job before it has to be detached first, as the guard does.
void CMPrintingSupervisor::attachJob(RFReportRouter* router)
{
    if (!router && m_currentJob) {
        m_currentJob->getRecordCounts(m_recordsRead, m_recordsSelected, m_recordsPrinted);
        delete m_currentJob;
    }
    m_currentJob = router;
    if (router)
        if (DSSyncStatusSink* sink = getStatusSink()) {
            sink->resetStatus();
            router->attachStatusSink(sink);
        }
}

// ---- requests ----

HRESULT CMPrintingSupervisor::fail(REFIID iid, uint32_t status, uint32_t* zeroed)
{
    // Callers that have already written 0 to their result leave this argument out.
    if (zeroed)
        *zeroed = 0;
    setProgress(lmPrintingFailed);
    return SetAutomationErrorFromStatus(iid, status);
}

HRESULT CMPrintingSupervisor::failWithMessage(REFIID iid, uint32_t stringId)
{
    setProgress(lmPrintingFailed);
    return SetAutomationErrorFromStringId(iid, stringId);
}

// A guard inside the try block has been destroyed by the time the catch block calls this, so the
// job is normally gone already and detaching again does nothing. No automation error information
// is set here.
HRESULT CMPrintingSupervisor::failOutOfMemory(uint32_t* zeroed)
{
    attachJob(nullptr);
    if (zeroed)
        *zeroed = 0;
    setProgress(lmPrintingFailed);
    return E_OUTOFMEMORY;
}

// Not finding anything marks the progress as failed, even when a message id of 0 makes the result
// S_OK with page 0. A hit survives a cancel: page 12 found in a cancelled search returns 12 with
// the progress cancelled. The page pointer must not be null.
HRESULT CMPrintingSupervisor::finishSearch(REFIID iid, uint32_t status, bool found, bool cancelled, uint32_t page,
    uint32_t* pageNumber, uint32_t notFoundMessage)
{
    if (status)
        return fail(iid, status, pageNumber);
    if (!found) {
        *pageNumber = 0;
        if (notFoundMessage)
            return failWithMessage(iid, notFoundMessage);
        setProgress(lmPrintingFailed);
        return S_OK;
    }
    setProgress(cancelled ? lmPrintingCancelled : lmPrintingCompleted);
    *pageNumber = page;
    return S_OK;
}

// Passing no page pointer allows requestPage to answer from the format info without formatting.
HRESULT CMPrintingSupervisor::getPage(const CMPageLocator* locator, uint32_t* pageNumber, REFIID iid)
{
    return requestPage(locator, pageNumber, nullptr, iid);
}

HRESULT CMPrintingSupervisor::getFormattedPage(const CMPageLocator* locator, uint32_t* pageNumber,
    PFFormattedPage** page, REFIID iid)
{
    if (!page)
        return E_POINTER;
    *page = nullptr;
    return requestPage(locator, pageNumber, page, iid);
}

// The progress is set before any work starts, so preparing the data already counts as printing.
// The caller still has to report a failure through fail, which ends it.
uint32_t CMPrintingSupervisor::startPageJob(const CMPageLocator* locator, RFPageViewRouter*& router,
    DSDataSourceBase** dataSource)
{
    setProgress(lmPrintingInProgress);
    DSDataSourceBase* source = nullptr;
    DSReportParameters* parameters = nullptr;
    const uint32_t status = createPageJob(locator, source, parameters, router);
    if (dataSource)
        *dataSource = source;
    return status;
}

uint32_t CMPrintingSupervisor::askPageForPrinter(CMPrintingJobGuard& job, RFPageViewRouter& router,
    uint32_t& pageNumber, PFFormattedPage*& page)
{
    // The port lasts for this one request. Its parent is the port of the report's printer, if
    // there is one, so that the page is formatted for that printer.
    RFReportPrinterPort port(nullptr);
    setPrinterParentPort(port);
    return job.askPage(router, pageNumber, port, page);
}

HRESULT CMPrintingSupervisor::requestPage(const CMPageLocator* locator, uint32_t* pageNumber, PFFormattedPage** page,
    REFIID iid)
{
    if (!pageNumber)
        return E_POINTER;
    try {
        setProgress(lmPrintingInProgress);
        // Declared inside the try block, so an exception detaches the job before the handler runs.
        CMPrintingJobGuard job(*this);
        DSDataSourceBase* dataSource = nullptr;
        DSReportParameters* parameters = nullptr;
        RFPageViewRouter* router = nullptr;
        uint32_t result = 0;
        uint32_t status = createPageJob(locator, dataSource, parameters, router);
        if (!status) {
            // A page before the last page start the format info saved has
            // been formatted: it exists without formatting anything.
            PFReportInstanceFormatInfo* info = RFPageRouter::findFormatInfo(router->getDocument(), parameters);
            const uint32_t lastStart = info ? info->getLastStartedPageNumber() : 0;
            // With a last page start of 9, a request for page 5 returns 5 at once, while 9 itself
            // and 0 go to the router. A caller that wants the page object always goes to the
            // router.
            if (!page && *pageNumber != 0 && *pageNumber < lastStart) {
                result = *pageNumber;
            } else {
                router->setAcceptProvisionalTotals(true);
                uint32_t asked = *pageNumber;
                PFFormattedPage* formatted = nullptr;
                status = askPageForPrinter(job, *router, asked, formatted);
                // The router writes the number it delivered into `asked`. The cap comes before the
                // mask to 16 bits, since masking alone would turn 65541 into 5.
                result = status ? 0 : std::min(asked, LargestPageNumber) & 0xFFFFu;
                if (page && !status)
                    *page = formatted;
            }
        }
        // Has to be asked before the detach, which deletes the router and takes the cancel marks
        // off the data source. A cancelled request still returns S_OK, with page 0 and no page
        // object.
        if (!status && job.wasCancelled(*router)) {
            result = 0;
            if (page)
                *page = nullptr;
            setProgress(lmPrintingCancelled);
        } else if (!status) {
            setProgress(lmPrintingCompleted);
        }
        // Detached before fail is called, so the counters are saved and the view selection is
        // released when the error is set. The guard's destructor then finds nothing left to do.
        job.detach();
        *pageNumber = result;
        return status ? fail(iid, status) : S_OK;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory(pageNumber);
    }
}

HRESULT CMPrintingSupervisor::getLastPageNumber(const CMPageLocator* locator, const CString& text,
    uint32_t* pageNumber, REFIID iid)
{
    if (!pageNumber)
        return E_POINTER;
    *pageNumber = 0;
    // A refused formula ends the request before a job or guard exists, and the last accepted text
    // stays in force.
    if (const uint32_t status = applyViewSelectionFormula(text))
        return fail(iid, status);
    try {
        CMPrintingJobGuard job(*this);
        RFPageViewRouter* router = nullptr;
        if (const uint32_t status = startPageJob(locator, router))
            return fail(iid, status);
        // Goes in as the request for the last page and comes back as that page's number.
        uint32_t asked = RFPageRouter::LastPage;
        PFFormattedPage* page = nullptr;
        const uint32_t status = askPageForPrinter(job, *router, asked, page);
        // Unlike requestPage, a cancelled count returns the number the router delivered, and only
        // the progress tells that it was cut short.
        if (!status)
            setProgress(job.wasCancelled(*router) ? lmPrintingCancelled : lmPrintingCompleted);
        job.detach();
        if (status)
            return fail(iid, status);
        *pageNumber = asked;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
}

HRESULT CMPrintingSupervisor::isMissingTotalPageCount(const CMPageLocator* locator, uint32_t pageNumber, BOOL* flag,
    REFIID iid)
{
    if (!flag)
        return E_POINTER;
    try {
        CMPrintingJobGuard job(*this);
        RFPageViewRouter* router = nullptr;
        // The flag is input as well as output: when no page can be judged, the caller's own value
        // is kept, with any nonzero value turned into VARIANT_TRUE.
        if (const uint32_t status = startPageJob(locator, router)) {
            *flag = *flag ? VARIANT_TRUE : 0;
            return fail(iid, status);
        }
        // The page is taken as it was formatted while the total is not
        // known: refusing its provisional total would format it again with
        // the count, and the answer would always be false.
        const CMViewState* state = currentState();
        const PFReportInstanceFormatInfo* info
            = state ? RFPageRouter::findFormatInfo(router->getDocument(), state->getParameters()) : nullptr;
        // Provisional totals are accepted when there is no format info or its last page is still
        // unknown. Once the last page is known they are refused, so the page is judged with its
        // real total.
        router->setAcceptProvisionalTotals(!info || !info->isLastPageKnown());
        uint32_t asked = pageNumber;
        PFFormattedPage* page = nullptr;
        const uint32_t status = askPageForPrinter(job, *router, asked, page);
        if (!status)
            setProgress(job.wasCancelled(*router) ? lmPrintingCancelled : lmPrintingCompleted);
        if (page)
            *flag = page->missingTotalPageCount ? VARIANT_TRUE : 0;
        else
            *flag = *flag ? VARIANT_TRUE : 0;
        job.detach();
        return status ? fail(iid, status) : S_OK;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
}

// Text equal to the last accepted one is not checked again, but the flag is set all the same,
// because the state the next request selects may hold a different text. A failed check changes
// neither the text nor the flag.
uint32_t CMPrintingSupervisor::applyViewSelectionFormula(const CString& text)
{
    if (text != m_lastViewSelectionText) {
        if (const uint32_t status = CheckViewSelectionText(*m_document, text))
            return status;
        m_lastViewSelectionText = text;
    }
    m_viewSelectionGiven = true;
    return Status::Ok;
}

// The member is cleared before the document is touched, so a second call, as from the destructor
// after a detach, does nothing.
void CMPrintingSupervisor::releaseViewSelection()
{
    RDReportDocument* document = m_viewSelectionDocument;
    m_viewSelectionDocument = nullptr;
    if (document)
        (void)InstallViewSelectionText(*document, CString());
}

// Only marks the current state's data source. The running request sees the mark through
// wasCancelled and sets the progress itself, and the guard takes the mark off again on detach so
// that the next request starts without it.
void CMPrintingSupervisor::cancelPrinting()
{
    CMViewState* state = currentState();
    if (!state || !state->ensureDataSource())
        return;
    if (auto* dataSource = dynamic_cast<DSDataSourceBase*>(state->getDataSource()))
        dataSource->setCancelled(true, true);
}
