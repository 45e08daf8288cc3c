// Exporting through the printing supervisor: the job built from the export
// option record or chosen in the Export dialog, its two libraries loaded,
// the report run through an export router, and the view exports of the
// page generator that come back as bytes.
#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/export/CMExportHost.h"
#include "automation/export/CMExportJobOptions.h"
#include "automation/export/CMExportJobTable.h"
#include "automation/export/CMExportLibraryLoader.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMExportOptions.h"
#include "automation/export/CMOptionBlocks.h"
#include "automation/export/CMPromptedExportTables.h"
#include "automation/export/CMServedExportFormats.h"
#include "automation/pages/CMViewState.h"
#include "data/sources/source/DSDataSource.h"
#include "export/ExportJobRun.h"
#include "export/supervisor/ExportReportTable.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CTempFile.h"
#include "report/document/RDReportDocument.h"

#include <cstring>
#include <filesystem>
#include <new>

namespace {

// Whether the thread's error chain holds a cancel by the user.
bool chainHoldsUserCancel()
{
    // An empty chain counts as no cancel, so a failure that left no error record is treated as an
    // ordinary failure by the callers.
    const CSErrorInfoRef chain = GetCurrentError();
    return chain.get() && chain.get()->hasCode(Status::UserCancelled);
}

std::u16string wide(const CString& text)
{
    return std::u16string(text.view());
}

// A library's file title in lower case ("lmxf_pdf"), as our own libraries
// are known by.
std::u16string lowerStem(const CString& path)
{
    // Folds A to Z only and leaves other characters alone, so the result does not depend on the
    // locale: a stem "LMXF_Pdf" becomes "lmxf_pdf".
    std::u16string stem = LibraryStem(path);
    for (char16_t& unit : stem) {
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return stem;
}

// A block a host made, checked: it holds its declared size.
bool isWholeBlock(const std::vector<uint8_t>& block)
{
    // An empty block is accepted: it stands for a library without options and later becomes a null
    // pointer in the job.
    if (block.empty())
        return true;
    // The first two bytes hold the declared size, low byte first: 0x14 0x01 declares 0x0114 = 276
    // bytes, so a vector of 276 or more passes and one of 275 does not. The limit of 0xFFFF lets
    // chooseExportLibraries keep the size in 16 bits without cutting it.
    return block.size() >= 2 && block.size() <= 0xFFFF && static_cast<size_t>(block[0] | block[1] << 8) <= block.size();
}

} // namespace

HRESULT CMPrintingSupervisor::getExportOptions(IExportOptions** options, REFIID iid)
{
    (void)iid;
    if (!options)
        return E_POINTER;
    *options = nullptr;
    // The record first: every options object is made over an existing one.
    CMExportOptionRecord* record = nullptr;
    // A failure here leaves `*options` null, since it was cleared before the record was asked for.
    if (const HRESULT found = getExportOptionRecord(record); FAILED(found))
        return found;
    auto* made = new (std::nothrow) CMExportOptions(m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *options = made->getExportOptions();
    return S_OK;
}

HRESULT CMPrintingSupervisor::buildJobOptionsFromRecord(CMExportJobOptions& job, REFIID iid)
{
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT made = getExportOptionRecord(record); FAILED(made))
        return made;
    // Only a want of memory ends the build at once. An Invalid format part is remembered while the
    // destination part is still built, so both library names reach the record before the error is
    // raised.
    const CMJobPartResult format = BuildJobFormatPart(*record, job);
    if (format == CMJobPartResult::OutOfMemory)
        return E_OUTOFMEMORY;
    record->FormatDllName = job.formatLibraryName;
    const CMJobPartResult destination = BuildJobDestinationPart(*record, job);
    if (destination == CMJobPartResult::OutOfMemory)
        return E_OUTOFMEMORY;
    record->DestinationDllName = job.destinationLibraryName;
    // Tested last, so one message covers either part or both, and the caller still has to free the
    // blocks that were made.
    if (format == CMJobPartResult::Invalid || destination == CMJobPartResult::Invalid)
        return SetAutomationErrorFromStringId(iid, InvalidExportOptionsMessage);
    return S_OK;
}

void CMPrintingSupervisor::freeJobOptionBlocks(CMExportJobOptions& job)
{
    FreeJobBlocks(job);
}

// Must run before runExport, which takes the libraries and the two option pointers from the
// members set here. Those pointers may be the job's own blocks, so the job's blocks have to
// outlive the run.
HRESULT CMPrintingSupervisor::loadExportLibraries(CMExportJobOptions& job, REFIID iid)
{
    auto found = std::unique_ptr<CMFoundExportLibraries>(new (std::nothrow) CMFoundExportLibraries());
    // Made once and kept for later exports; runExport clears its contents after a run.
    if (!m_servedOptions)
        m_servedOptions.reset(new (std::nothrow) CMServedExportOptions());
    if (!found || !m_servedOptions)
        return E_OUTOFMEMORY;
    // The search fills a local object, so when it fails the libraries of the previous export stay
    // in the member. A bad status and a missing library end in the same message.
    const uint32_t status = GetExportLibraryLoader().findLibraries(wide(job.formatLibraryName), job.formatIndex,
        wide(job.destinationLibraryName), job.destinationIndex, *found);
    if (status != Status::Ok || !found->formatLibrary || !found->destinationLibrary)
        return SetAutomationErrorFromStringId(iid, MissingExportLibraryMessage);
    m_exportLibraries = std::move(found);
    // The job's own blocks are the default; the steps below replace a pointer only when the
    // library needs another form of its block.
    m_formatOptionsInUse = job.formatOptions;
    m_destinationOptionsInUse = job.destinationOptions;
    // Stays null when the record cannot be made; that failure does not end the load, and
    // serveFormat is then given the null pointer.
    CMExportOptionRecord* record = nullptr;
    (void)getExportOptionRecord(record);
    RXExportFormatDLL& formatLibrary = *m_exportLibraries->formatLibrary;
    RXExportDestinationDLL& destinationLibrary = *m_exportLibraries->destinationLibrary;
    // Our own libraries read records of their own, made from the blocks;
    // any other library takes the blocks in the flavour of its strings.
    if (m_servedOptions->serveFormat(lowerStem(formatLibrary.getPath()), job, record)) {
        // A served library reads the record held by m_servedOptions, so no conversion between
        // string flavours is tried for it.
        m_formatOptionsInUse = m_servedOptions->format();
    } else if (job.formatOptions && (formatLibrary.isWide() != 0) != (job.formatOptionsWide != 0)) {
        // Both flags are reduced to zero or nonzero before they are compared, so 1 and another
        // nonzero value count as the same flavour. A wide library with a narrow block goes through
        // a2w, a narrow library with a wide block through w2a, and equal flavours skip the branch.
        void* converted = nullptr;
        const int32_t result = formatLibrary.isWide() ? formatLibrary.a2wFormatOptions(job.formatOptions, &converted)
                                                      : formatLibrary.w2aFormatOptions(job.formatOptions, &converted);
        if (result != 0)
            return SetAutomationErrorFromStringId(iid, MissingExportLibraryMessage);
        job.formatOptionsWide = formatLibrary.isWide();
        if (converted)
            m_formatOptionsInUse = converted;
    }
    // The destination follows the same three ways as the format, independently of it: one library
    // can be served while the other gets a converted block.
    if (m_servedOptions->serveDestination(lowerStem(destinationLibrary.getPath()), job)) {
        m_destinationOptionsInUse = m_servedOptions->destination();
    } else if (job.destinationOptions && (destinationLibrary.isWide() != 0) != (job.destinationOptionsWide != 0)) {
        void* converted = nullptr;
        const int32_t result = destinationLibrary.isWide()
            ? destinationLibrary.a2wDestinationOptions(job.destinationOptions, &converted)
            : destinationLibrary.w2aDestinationOptions(job.destinationOptions, &converted);
        if (result != 0)
            return SetAutomationErrorFromStringId(iid, MissingExportLibraryMessage);
        job.destinationOptionsWide = destinationLibrary.isWide();
        if (converted)
            m_destinationOptionsInUse = converted;
    }
    return S_OK;
}

// Leaves in `job` the names, indexes and blocks that loadExportLibraries needs next; the libraries
// found here are held in locals only and are looked up again there.
uint32_t CMPrintingSupervisor::chooseExportLibraries(CMExportJobOptions& job, REFIID iid)
{
    (void)iid;
    CMExportLibraryLoader& loader = GetExportLibraryLoader();
    // The lists come first because the dialog is built from the loader's offers.
    if (const uint32_t status = loader.buildLists())
        return status;
    CMExportOptionRecord* record = nullptr;
    if (FAILED(getExportOptionRecord(record)))
        return ReportError(Status::MemoryFull);
    RXExportDialog::Options options;
    // A job that already names both libraries has its entries handed to the dialog as the current
    // choice; with either name empty the dialog gets none. If the named libraries cannot be looked
    // up, the request ends before the dialog is shown.
    if (!job.formatLibraryName.IsEmpty() && !job.destinationLibraryName.IsEmpty()) {
        CMFoundExportLibraries current;
        if (const uint32_t status = loader.findLibraries(wide(job.formatLibraryName), job.formatIndex,
                wide(job.destinationLibraryName), job.destinationIndex, current))
            return status;
        options.currentFormat = current.formatEntry.name;
        options.currentDestination = current.destinationEntry.name;
    }
    RXExportDialog dialog(options, loader.offers());
    // Called directly, around the host's run of the dialog: OnInitDialog before it and OnOK after
    // it, which hands back the chosen items.
    dialog.OnInitDialog();
    CMExportHost& host = GetExportHost();
    if (!host.runExportDialog(dialog, *record))
        return ReportError(Status::UserCancelled);
    const ExportNameItem* format = nullptr;
    const ExportNameItem* destination = nullptr;
    dialog.OnOK(&format, &destination);
    // A dialog closed without both a format and a destination is reported as a cancel, so callers
    // set progress 5 rather than 4.
    if (!format || !destination)
        return ReportError(Status::UserCancelled);
    CMFoundExportLibraries chosen;
    if (const uint32_t status = loader.findLibraries(
            format->libraryName, format->number, destination->libraryName, destination->number, chosen))
        return status;
    if (!chosen.formatLibrary || !chosen.destinationLibrary)
        return ReportError(MissingExportLibraryMessage, 0, CString(format->libraryName.c_str()));
    job.formatLibraryName = ExportLibraryRecordName(chosen.formatLibrary->getPath());
    job.formatIndex = chosen.formatEntry.index;
    job.destinationLibraryName = ExportLibraryRecordName(chosen.destinationLibrary->getPath());
    job.destinationIndex = chosen.destinationEntry.index;
    // Records the string flavour the prompted blocks will have; loadExportLibraries compares it
    // with the flavour of the library it loads to decide on a conversion.
    job.formatOptionsWide = chosen.formatLibrary->isWide() ? 1 : 0;
    job.destinationOptionsWide = chosen.destinationLibrary->isWide() ? 1 : 0;
    // The report is prepared without asking for parameter values, so that
    // the libraries' prompts can see it.
    const uint16_t enable = m_enableParameterPrompting;
    const uint16_t pending = m_parametersPending;
    // Both members are switched off only for the runReport call. Their saved values go back before
    // its status is looked at, so a failed run restores them too, and whatever the run itself
    // changed in them is overwritten.
    m_enableParameterPrompting = 0;
    m_parametersPending = 0;
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    const uint32_t ran = runReport(parameters, dataSource);
    m_enableParameterPrompting = enable;
    m_parametersPending = pending;
    if (ran)
        return ran;
    // The blocks of an earlier prompt go.
    delete[] m_promptedFormatOptions;
    delete[] m_promptedDestinationOptions;
    // Cleared at once because the returns below would otherwise leave deleted pointers in the
    // members, and the next prompt would delete them a second time.
    m_promptedFormatOptions = nullptr;
    m_promptedDestinationOptions = nullptr;
    std::vector<uint8_t> formatBlock;
    std::vector<uint8_t> destinationBlock;
    // The host fills two vectors that live only in this method, hence the copies made below.
    if (const uint32_t status = host.promptForOptions(chosen, *record, job, formatBlock, destinationBlock))
        return status;
    // The blocks come from outside, and later code relies on their declared size, for instance
    // when freePromptedOptionBlocks zeroes them.
    if (!isWholeBlock(formatBlock) || !isWholeBlock(destinationBlock))
        return ReportError(InvalidExportOptionsMessage);
    // An empty vector becomes a null pointer, which duplicateOptionBlock passes through, so the
    // job ends with no block and size 0.
    uint8_t* formatCopy = formatBlock.empty() ? nullptr : formatBlock.data();
    uint8_t* destinationCopy = destinationBlock.empty() ? nullptr : destinationBlock.data();
    job.formatOptionsSize = static_cast<uint16_t>(formatBlock.size());
    job.destinationOptionsSize = static_cast<uint16_t>(destinationBlock.size());
    // Each call replaces its pointer by an owned copy only on success. The destination is not
    // tried once the format copy has failed.
    if (duplicateOptionBlock(formatCopy, job.formatOptionsSize)
        || duplicateOptionBlock(destinationCopy, job.destinationOptionsSize)) {
        // Tells a copy from the vector's own storage. If the format copy failed, the pointer still
        // names the vector and must not be deleted; if only the destination copy failed, it names
        // a new array that nothing else owns yet.
        if (formatCopy != formatBlock.data())
            delete[] formatCopy;
        return ReportError(Status::MemoryFull);
    }
    // The members own the copies and the job only borrows the same addresses;
    // freePromptedOptionBlocks relies on that equality to know what it may delete.
    m_promptedFormatOptions = formatCopy;
    m_promptedDestinationOptions = destinationCopy;
    job.formatOptions = m_promptedFormatOptions;
    job.destinationOptions = m_promptedDestinationOptions;
    return Status::Ok;
}

uint32_t CMPrintingSupervisor::duplicateOptionBlock(uint8_t*& block, uint16_t size)
{
    if (!block)
        return Status::Ok;
    // A size of 0 still allocates one byte, so a block that exists never turns into a null
    // pointer.
    auto* copy = new (std::nothrow) uint8_t[size ? size : 1];
    if (!copy)
        return ReportError(Status::MemoryFull);
    std::memcpy(copy, block, size);
    // The source is not freed: it stays with whoever owned it. On failure `block` is left
    // untouched, which the clean-up in chooseExportLibraries depends on.
    block = copy;
    return Status::Ok;
}

HRESULT CMPrintingSupervisor::encodePromptedOptions(CMExportJobOptions& job, REFIID iid)
{
    // Works on the libraries loadExportLibraries left in the member, so that call has to succeed
    // first for this job.
    if (!m_exportLibraries)
        return SetAutomationErrorFromStringId(iid, MissingExportLibraryMessage);
    job.formatLibraryName = ExportLibraryRecordName(m_exportLibraries->formatLibrary->getPath());
    job.formatIndex = m_exportLibraries->formatEntry.index;
    job.destinationLibraryName = ExportLibraryRecordName(m_exportLibraries->destinationLibrary->getPath());
    job.destinationIndex = m_exportLibraries->destinationEntry.index;
    const uint16_t enable = m_enableParameterPrompting;
    const uint16_t pending = m_parametersPending;
    // The report is prepared again without prompting, with the same save and restore as in
    // chooseExportLibraries; the values return before the status is tested.
    m_enableParameterPrompting = 0;
    m_parametersPending = 0;
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    const uint32_t ran = runReport(parameters, dataSource);
    m_enableParameterPrompting = enable;
    m_parametersPending = pending;
    if (ran)
        return SetAutomationErrorFromStatus(iid, ran);
    // The libraries were given the prompted blocks in the layouts of the
    // option tables, which is also their encoded form: the job keeps them.
    return S_OK;
}

void CMPrintingSupervisor::freePromptedOptionBlocks(CMExportJobOptions& job)
{
    for (uint8_t** prompted : {&m_promptedFormatOptions, &m_promptedDestinationOptions}) {
        // Pairs each member with the job field of the same kind, the format first and then the
        // destination.
        uint8_t*& held = prompted == &m_promptedFormatOptions ? job.formatOptions : job.destinationOptions;
        // Deletes only a block that is the supervisor's own copy. Any other pointer in the job is
        // just cleared below and stays with its owner.
        if (held && held == *prompted) {
            // The size has to be read from the block before it is zeroed and deleted; isWholeBlock
            // has already made sure the declared size does not exceed the array.
            std::memset(held, 0, OptionBlockSize(held));
            delete[] held;
            *prompted = nullptr;
        }
        held = nullptr;
    }
    job.texts.wipe();
}

HRESULT CMPrintingSupervisor::promptForExportOptions(REFIID iid)
{
    CMExportJobOptions job;
    if (const uint32_t status = chooseExportLibraries(job, iid)) {
        // Unlike exportWithDialog, a cancel here still returns the status as an error; only the
        // progress tells it from a failure.
        if (chainHoldsUserCancel())
            setProgress(lmPrintingCancelled);
        return SetAutomationErrorFromStatus(iid, status);
    }
    HRESULT result = loadExportLibraries(job, iid);
    if (SUCCEEDED(result))
        result = encodePromptedOptions(job, iid);
    CMExportOptionRecord* record = nullptr;
    if (SUCCEEDED(result))
        result = getExportOptionRecord(record);
    if (SUCCEEDED(result)) {
        // Reached only when each earlier step succeeded, which is what keeps the old record intact
        // on a cancel or failure. The reset comes before the two fills, as it would otherwise undo
        // them.
        record->reset();
        FillRecordFromPromptedFormat(job, *record);
        FillRecordFromPromptedDestination(job, *record);
    }
    // Runs on success and failure alike, and after the fills, which take their values from the
    // job.
    freePromptedOptionBlocks(job);
    return result;
}

// Needs a successful loadExportLibraries just before it. On each return the progress has moved on
// from 2, through fail, failOutOfMemory or setProgress.
HRESULT CMPrintingSupervisor::runExport(const CMPageLocator* locator, REFIID iid)
{
    setProgress(lmPrintingInProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* prepared = nullptr;
    // The 1 asks for the first pass to be run to its end, so the export starts with the records
    // already read. This also makes the view of `locator` current, which currentState then
    // returns.
    if (const uint32_t status = prepareDataSource(parameters, prepared, locator, 1))
        return fail(iid, status);
    // The records of the view, as its page jobs format them: a drill-down
    // view's are its group's among its master's.
    CMViewState* state = currentState();
    ExportJobReport report;
    // getViewRecords also receives `report.window`, which the page source is given further down.
    // Without a state of the supervisor's own kind the prepared source is used, and the cast gives
    // null when it is not a DSDataSource.
    DSDataSource* source = state ? state->getViewRecords(report.window) : dynamic_cast<DSDataSource*>(prepared);
    if (!source || !m_exportLibraries)
        return fail(iid, ReportError(Status::NotSupported));
    // The document of the records' source comes first, so a subreport view is exported under its
    // own document and path; the supervisor's document stands in when the source has none.
    RDReportDocument* document = source->getDocument() ? source->getDocument() : m_document;
    CMExportHost& host = GetExportHost();
    report.document = document;
    report.dataSource = source;
    report.subreports = state ? state->getSubreportRunContext() : nullptr;
    const std::filesystem::path file(wide(document->GetPathName()));
    // For a path "/reports/sales.rpt" the name is "sales.rpt" and the path the whole text.
    report.reportName = file.filename().u16string();
    report.reportPath = file.u16string();
    ExportEntryArguments entry;
    entry.formatLibrary = m_exportLibraries->formatLibrary;
    // The entry points into m_exportLibraries, so that member must not be replaced until the run
    // is over.
    entry.formatEntry = &m_exportLibraries->formatEntry;
    entry.formatOptions = m_formatOptionsInUse;
    entry.destinationLibrary = m_exportLibraries->destinationLibrary;
    entry.destinationEntry = &m_exportLibraries->destinationEntry;
    entry.destinationOptions = m_destinationOptionsInUse;
    // Only page kinds get a page source; for the others `report.pages` keeps its initial state.
    if (IsPageExportKind(ExportKindOfEntry(*entry.formatLibrary, *entry.formatEntry))) {
        report.pages = host.makePageSource(*document, *source, report.subreports, report.window);
        if (!report.pages)
            return failOutOfMemory();
    }
    // Kept in a member rather than a local because the router refers to it during the run; it is
    // released only after the router is gone.
    m_exportReportTable.reset(new (std::nothrow) ExportReportTable());
    if (!m_exportReportTable)
        return failOutOfMemory();
    uint32_t status = Status::Ok;
    std::unique_ptr<RFExportRouter> made = MakeExportJob(entry, report, *m_exportReportTable, status);
    if (!made) {
        m_exportReportTable.reset();
        // Making the job can itself be cancelled by the user. That is told apart by the error
        // chain and ends as a success with progress 5.
        if (chainHoldsUserCancel()) {
            setProgress(lmPrintingCancelled);
            return S_OK;
        }
        return fail(iid, status);
    }
    made->progressView = host.makeProgressView(*made, isProgressDialogDisplayed());
    // Ownership passes to the supervisor with attachJob; the raw pointer stays usable until
    // attachJob(nullptr) deletes the router, so isCancelled is asked before that.
    RFExportRouter* router = made.release();
    attachJob(router);
    status = RunExportJob(*router, 0);
    // A failed run cancels its job itself: only a failure for the user's
    // cancel counts as one.
    const bool cancelled = status == Status::Ok ? router->isCancelled() : chainHoldsUserCancel();
    // Keeps the record counters and deletes the router first; only then may the report table it
    // reads go.
    attachJob(nullptr);
    m_exportReportTable.reset();
    if (m_servedOptions)
        m_servedOptions->clear();
    // A cancel that surfaced as a failed status is not an error: it falls through to progress 5
    // and S_OK.
    if (status != Status::Ok && !cancelled)
        return fail(iid, status);
    setProgress(cancelled ? lmPrintingCancelled : lmPrintingCompleted);
    return S_OK;
}

HRESULT CMPrintingSupervisor::exportReport(const VARIANT& promptUser, REFIID iid)
{
    if (!IsVariantBoolLike(promptUser, true))
        return DISP_E_TYPEMISMATCH;
    // VT_ERROR is how automation passes an omitted optional argument, so both it and VT_EMPTY mean
    // that the user is asked.
    const bool missing = promptUser.vt == VT_EMPTY || promptUser.vt == VT_ERROR;
    if (missing || VariantToShort(promptUser) != 0)
        return exportWithDialog(nullptr, iid);
    CMExportJobOptions job;
    HRESULT result = buildJobOptionsFromRecord(job, iid);
    if (SUCCEEDED(result))
        result = loadExportLibraries(job, iid);
    if (FAILED(result)) {
        // A failed build can leave finished blocks in the job, so they are freed here too. The
        // progress is set by hand because runExport, which otherwise does it, was not reached.
        freeJobOptionBlocks(job);
        setProgress(lmPrintingFailed);
        return result;
    }
    result = runExport(nullptr, iid);
    // Only after the run: the option pointers in use may be these very blocks.
    freeJobOptionBlocks(job);
    return result;
}

HRESULT CMPrintingSupervisor::exportWithDialog(const CMPageLocator* locator, REFIID iid)
{
    CMExportJobOptions job;
    if (const uint32_t status = chooseExportLibraries(job, iid)) {
        if (chainHoldsUserCancel()) {
            setProgress(lmPrintingCancelled);
            return S_OK;
        }
        return fail(iid, status);
    }
    // The error info is already set by loadExportLibraries, so only the progress is added here.
    if (const HRESULT loaded = loadExportLibraries(job, iid); FAILED(loaded)) {
        setProgress(lmPrintingFailed);
        return loaded;
    }
    // The job stays alive as a local until the run returns, because the texts its blocks refer to
    // belong to it. The blocks themselves remain in the supervisor's members until the next
    // prompt.
    return runExport(locator, iid);
}

HRESULT CMPrintingSupervisor::exportView(const CMPageLocator* locator, VARIANT* result, REFIID iid)
{
    if (!result)
        return E_POINTER;
    // Initialises without releasing earlier contents, so the caller must not pass a variant that
    // still owns something.
    VariantInit(result);
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT made = getExportOptionRecord(record); FAILED(made))
        return made;
    CTempFile file(0);
    CFileException error;
    if (!file.create(CString(u"exp"), &error))
        return fail(iid, ErrorCodeFromException(error));
    // Creating the file reserves its name; it is closed so that the destination library can open
    // the path for itself.
    file.Close();
    const CString path = file.getTempName();
    if (record->FormatType == 24)
        record->HTMLFileName = path;
    // Set before the job is built, since buildJobOptionsFromRecord reads the destination from the
    // record. The values are not put back afterwards, so a later export without a prompt sees
    // them.
    record->DestinationType = 1;
    record->DiskFileName = path;
    CMExportJobOptions job;
    HRESULT outcome = buildJobOptionsFromRecord(job, iid);
    if (SUCCEEDED(outcome))
        outcome = loadExportLibraries(job, iid);
    if (FAILED(outcome))
        setProgress(lmPrintingFailed);
    else if (SUCCEEDED(outcome = runExport(locator, iid))) {
        // The bytes are read while the file still exists; the deletion below comes after this on
        // purpose. runExport has already set progress 3 by then, so a failed read has to turn it
        // into 4.
        outcome = resultFromFile(path, result, ByteArrayResult);
        if (FAILED(outcome))
            setProgress(lmPrintingFailed);
    }
    // Neither the blocks nor the file outlive the request.
    freeJobOptionBlocks(job);
    (void)file.deleteFile();
    return outcome;
}
