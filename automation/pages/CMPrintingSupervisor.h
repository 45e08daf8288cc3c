#pragma once
// The engine object behind every automation request that reads data,
// formats pages, prints or exports: one per report document (main report
// or subreport), made by RDReportDocument::getPrintingSupervisor on first
// request and owned by the document. Automation objects ask the document
// for it on every call.
//
// For each request it resolves the view the request concerns (a page
// locator, null for the main report) to a view state with up-to-date
// report parameters, lets the data-source manager check that view's data
// source, runs one router as the request's job and keeps the progress and
// the record counters the job leaves. Progress 2 (a job runs) locks the
// document and its sub-documents against automation changes; every request
// that sets 2 sets 3, 4 or 5 before it returns, and detaches its job on
// every path.
//
// All entries run inside automation calls under the automation mutex.
#include "automation/pages/CMPageLocator.h"
#include "formatting/pages/EncapsulationOptionMap.h"
#include "foundation/object/CSObject.h"
#include "platform/base/Guid.h"
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/LMPrintingProgress.h"

#include <cstdint>
#include <memory>
#include <vector>

struct CMExportJobOptions;
struct CMFoundExportLibraries;
struct CMExportOptionRecord;
class CMServedExportOptions;
class CMPrintingJobGuard;
struct CMPrintOptions;
class CMViewState;
class CSPort;
class PFFormattedPage;
class DSDataSource;
class DSDataSourceBase;
class DSReportParameters;
class DSSyncStatusSink;
class RDFieldDefinition;
class RDReportDocument;
class RFPageViewRouter;
class RFReportRouter;
class VSViewState;
struct ExportReportTable;
struct IExportOptions;

class CMPrintingSupervisor : public CSObject {
public:
    // The string-table messages of the requests.
    static constexpr uint32_t InvalidParentWindowMessage = 30466;
    static constexpr uint32_t TextNotFoundMessage = 31409;
    static constexpr uint32_t NoDetailDataMessage = 31415;
    static constexpr uint32_t FormulaNotFoundMessage = 31428;
    static constexpr uint32_t FirstPassNotFinishedMessage = 30511;
    // The most elements one row request fills (rows times columns): what a
    // host asks for is outside input and would otherwise size the array.
    static constexpr uint64_t MaxRowCells = uint64_t{1} << 22;
    // A page number as the requests hand it back: at most 65535.
    static constexpr uint32_t LargestPageNumber = 65535;
    // The view-state hint of a sender being destroyed.
    static constexpr int32_t HintDestroyed = 2;

    // `document` owns the supervisor and outlives it.
    explicit CMPrintingSupervisor(RDReportDocument& document);
    ~CMPrintingSupervisor() override;
    CMPrintingSupervisor(const CMPrintingSupervisor&) = delete;
    CMPrintingSupervisor& operator=(const CMPrintingSupervisor&) = delete;

    // Forgets the current view state when it is destroyed.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // ---- lifetime and small services ----
    RDReportDocument& getDocument() const { return *m_document; }
    // Stores the progress; 2 makes the document begin printing, any other
    // state end it.
    void setProgress(LMPrintingProgress state);
    LMPrintingProgress getProgress() const { return m_progress; }
    // The parent of the supervisor's dialogs; null clears it. A handle that
    // is no window is refused with 30466 as error info for `iid`.
    HRESULT setDialogParentWindow(REFIID iid, HWND window);
    HWND getDialogParent() const { return m_dialogParent; }
    // The status sink jobs report to, made on first use; null when it
    // cannot be made. The supervisor keeps its reference.
    DSSyncStatusSink* getStatusSink();
    // Whether a job uses the status sink now.
    bool isJobRunning() const;
    // Makes the report printer's device port the parent of `port` when the
    // report has a printer, so that text is measured for the printer.
    void setPrinterParentPort(CSPort& port);

    // The encapsulation options of rendered pages; each S_OK (E_POINTER
    // for a null out-parameter). setImageOptions keeps the stored word's
    // high byte.
    HRESULT getImageOptions(uint32_t* value) const;
    HRESULT setImageOptions(uint32_t value);
    HRESULT getValueFormatOptions(uint32_t* value) const;
    HRESULT setValueFormatOptions(uint32_t value);
    HRESULT getPlaceHolderOptions(uint32_t* value) const;
    HRESULT setPlaceHolderOptions(uint32_t value);
    const EncapsulationOptionMap& getEncapsulationOptions() const { return m_encapsulationOptions; }
    // An option of the encapsulated-page writer beyond the three above (a
    // host's choice of page extras, key 1004), kept for later renderings.
    void setEncapsulationOption(uint32_t key, uint32_t value) { m_encapsulationOptions.set(key, value); }

    // EnableParameterPrompting of IReport.
    bool isParameterPromptingEnabled() const { return m_enableParameterPrompting != 0; }
    void setParameterPromptingEnabled(bool enabled) { m_enableParameterPrompting = enabled ? 1 : 0; }
    // Whether parameter values still have to be asked for: cleared when the
    // user cancels a prompt.
    bool areParametersPending() const { return m_parametersPending != 0; }
    // The saved data is let go: the view state is no longer followed, every
    // data source of the report and its subreports reads again, the
    // database parameters forget their values, the view states nothing
    // uses go, and the next request asks for parameter values again.
    void discardSavedData();
    // DisplayProgressDialog of IReport, the option word of printing and
    // export routers.
    bool isProgressDialogDisplayed() const { return m_displayProgressDialog != 0; }
    void setProgressDialogDisplayed(bool displayed) { m_displayProgressDialog = displayed ? 1 : 0; }

    // The document's export option record, made with its reset values on
    // first use and kept until the supervisor goes; E_OUTOFMEMORY (and
    // null) when it cannot be made.
    HRESULT getExportOptionRecord(CMExportOptionRecord*& record);

    // The record counters: those of the last detached job, or the live
    // ones of the attached job, which are kept first.
    uint32_t getRecordsRead();
    uint32_t getRecordsSelected();
    uint32_t getRecordsPrinted();

    // ---- preparing the report ----
    // Follows `state` (null: none), registering it with the document's
    // view-state controller first; 14594 when there is no controller.
    [[nodiscard]] uint32_t setViewState(VSViewState* state);
    VSViewState* getCurrentViewState() const { return m_currentViewState; }
    // The main report's view state found or made, its parameters brought up
    // to date, asking the user when `prompt` is set; a status. A cancelled
    // prompt clears parametersPending.
    [[nodiscard]] uint32_t prepareReport(uint16_t prompt);
    // prepareReport, then the current view state's report parameters.
    [[nodiscard]] uint32_t runAndGetContext(DSReportParameters*& parameters, uint16_t prompt);
    // The main report prepared and its data source checked for changes; a
    // status.
    [[nodiscard]] uint32_t runReport(DSReportParameters*& parameters, DSDataSourceBase*& dataSource);
    // The view of `locator` resolved and its data source checked; with
    // `runFirstPass`, the first pass run to its end. Both outs null on a
    // failure.
    [[nodiscard]] uint32_t prepareDataSource(DSReportParameters*& parameters, DSDataSourceBase*& dataSource,
        const CMPageLocator* locator, uint16_t runFirstPass);
    // The first pass of `dataSource` (of a drill-down window: of its
    // master) run to its end unless it has finished, the pages formatted
    // before it dropped: the page routers format records read before they
    // start. A status.
    [[nodiscard]] uint32_t finishFirstPass(DSDataSourceBase* dataSource);
    // prepareDataSource with the first pass, then a page view router over
    // the view's data source attached as the job. A status; the job is the
    // supervisor's until attachJob(null).
    [[nodiscard]] uint32_t createPageJob(const CMPageLocator* locator, DSDataSourceBase*& dataSource,
        DSReportParameters*& parameters, RFPageViewRouter*& router);
    // Null: the current job's counters are kept and the job deleted.
    // Otherwise `router` becomes the job (owned) and reports to the reset
    // status sink.
    void attachJob(RFReportRouter* router);
    RFReportRouter* getCurrentJob() const { return m_currentJob; }

    // ---- requests; `iid` is the caller's interface for error info ----
    // Page `*pageNumber` of the view, formatted only as far as it and not
    // at all when it is known to exist; a page past the end gives the last.
    HRESULT getPage(const CMPageLocator* locator, uint32_t* pageNumber, REFIID iid);
    // The number of the view's last page, with the view selection `text`.
    HRESULT getLastPageNumber(const CMPageLocator* locator, const CString& text, uint32_t* pageNumber, REFIID iid);
    // Whether page `pageNumber` was formatted before the total page count
    // was known (-1 or 0): until it is known, the page as it stands
    // (formatted with a provisional total when not yet formatted); once
    // known, a page formatted without it is formatted again.
    HRESULT isMissingTotalPageCount(const CMPageLocator* locator, uint32_t pageNumber, BOOL* flag, REFIID iid);
    // The viewer's extra selection for the request that follows: one
    // boolean formula on its own (anything else is refused with the
    // compiler's status), kept with the view state the request resolves
    // and evaluated beside the record selection; never saved, and the
    // document is not marked modified. An empty text is none.
    [[nodiscard]] uint32_t applyViewSelectionFormula(const CString& text);
    // The view selection leaves the report definition at the end of a
    // request.
    void releaseViewSelection();
    // Asks the current view state's data source to stop.
    void cancelPrinting();
    // getPage that hands over the formatted page as well, asking the job
    // even for a page known to exist; `page` stays the view state's format
    // info's until the next request (none when no page came back).
    HRESULT getFormattedPage(const CMPageLocator* locator, uint32_t* pageNumber, PFFormattedPage** page, REFIID iid);
    // The number of pages of the main report as printed on the report's
    // printer, which formats the whole main report; progress 3 after it,
    // 4 with the failure as error info for `iid`.
    HRESULT getNumberOfPages(REFIID iid, uint32_t* pageCount);

    // ---- printing on the report's printer (CMPrintingSupervisorPrinting.cpp) ----
    // PrintOut and PrintOutEx: the arguments read (CMPrintOptions::
    // fromArguments gives the refusals), the print dialog shown when asked,
    // then the main report printed with the range, copies and collation,
    // into `printFileName` when it is given and not empty. S_OK without
    // printing and with the progress unchanged when the report has no
    // printer; progress 5 and S_OK when the user cancels the dialog;
    // progress 3 after printing, 4 with the failure as error info for `iid`.
    HRESULT printOut(const VARIANT& promptUser, const VARIANT& numberOfCopy, const VARIANT& collated,
        const VARIANT& startPageN, const VARIANT& stopPageN, const CString* printFileName, REFIID iid);
    // The view of `locator` (null: the main report) printed after the print
    // dialog, which is always shown; the results as printOut's.
    HRESULT printView(const CMPageLocator* locator, REFIID iid);

    // ---- records, rows and the SQL text (CMPrintingSupervisorRecords.cpp) ----
    // Reads every record of the main report (after discardSavedData with
    // `discardFirst`) and keeps the pass's counters; 30511 when the first
    // pass does not finish.
    HRESULT readRecords(REFIID iid, uint16_t discardFirst);
    // The values of `fields` (each that the report uses) and of the report
    // formulas that qualify, for `*rowCount` records from record
    // `startRow` on (1 the first; below 1 as 1), into `*rows`: a VT_ARRAY |
    // VT_VARIANT table of the rows asked for by the columns, `*rowCount`
    // then the rows filled. E_FAIL without error info when the data cannot
    // be read (the rows filled stay); E_INVALIDARG for a negative count or
    // more than MaxRowCells elements; E_POINTER for a null out-parameter or
    // a report without definition. `*rows` is always written.
    HRESULT getNextRows(int32_t startRow, int32_t* rowCount, VARIANT* rows,
        const std::vector<RDFieldDefinition*>& fields);
    // An empty `text` becomes the SQL text the main report's query sends,
    // its statements each followed by "\r\n\r\n". A different text
    // replaces it: each FROM, WHERE and ORDER BY clause that differs takes
    // the place of the query's own, the record selection formula is
    // emptied, the data sources read again and the report is modified.
    HRESULT sqlQueryString(REFIID iid, CString& text);

    // ---- exporting (CMPrintingSupervisorExport.cpp) ----
    // The string-table messages of exports.
    static constexpr uint32_t MissingExportLibraryMessage = 30444;
    static constexpr uint32_t InvalidExportOptionsMessage = 31416;
    // A new ExportOptions object over the document's export option record
    // (made first when missing); E_OUTOFMEMORY when either cannot be made.
    HRESULT getExportOptions(IExportOptions** options, REFIID iid);
    // Export of IReport: with `promptUser` true, missing or empty the user
    // chooses the format and the destination in the Export dialog (a
    // cancel is S_OK with progress 5); false exports as the record says.
    // DISP_E_TYPEMISMATCH for a `promptUser` that is no boolean.
    HRESULT exportReport(const VARIANT& promptUser, REFIID iid);
    // The viewer's export of the view of `locator`, chosen in the dialog.
    HRESULT exportWithDialog(const CMPageLocator* locator, REFIID iid);
    // The view of `locator` exported as the record says into an "exp"
    // temporary file whose bytes come back in `result` (a byte array). The
    // record's DestinationType and DiskFileName (and HTMLFileName for
    // FormatType 24) then name that file; the file itself and the job's
    // blocks are gone when this returns, on every path.
    HRESULT exportView(const CMPageLocator* locator, VARIANT* result, REFIID iid);

    // Fills `job` (new, or prepared by the caller) from the record: the
    // libraries, indexes and option blocks of FormatType and
    // DestinationType, whose library names then go into FormatDllName and
    // DestinationDllName. 31416 for a type without a table row or a page
    // range a block cannot hold; E_OUTOFMEMORY at once when a block cannot
    // be made (what was built stays in the job for freeJobOptionBlocks).
    HRESULT buildJobOptionsFromRecord(CMExportJobOptions& job, REFIID iid);
    // Frees what buildJobOptionsFromRecord made, the texts wiped.
    void freeJobOptionBlocks(CMExportJobOptions& job);
    // PromptForExportOptions: the dialog and the libraries' option prompts;
    // when the user completes them the record is reset and filled from the
    // chosen job. A cancel or a failure leaves the record as it was (a
    // cancel sets progress 5). No file is touched.
    HRESULT promptForExportOptions(REFIID iid);
    // The prompted blocks of `job` given back (the supervisor's copies, so
    // deleted here), both pointers cleared and the job's texts wiped.
    void freePromptedOptionBlocks(CMExportJobOptions& job);

    // Finds and loads the job's two libraries and makes the blocks they are
    // given; 30444 when a library or its entry is missing.
    HRESULT loadExportLibraries(CMExportJobOptions& job, REFIID iid);
    // The Export dialog and the chosen libraries' option prompts fill
    // `job`; 14597 when the user cancels. A status. The prompted blocks
    // stay the supervisor's until the next prompt; the texts their handles
    // name are the job's and go with it.
    [[nodiscard]] uint32_t chooseExportLibraries(CMExportJobOptions& job, REFIID iid);
    // The job's names and indexes from the loaded libraries and its blocks
    // from those the libraries were given.
    HRESULT encodePromptedOptions(CMExportJobOptions& job, REFIID iid);
    // Runs the loaded libraries over the view of `locator`: progress 2,
    // then 3, 4 (the failure as error info) or 5 (cancelled, S_OK).
    HRESULT runExport(const CMPageLocator* locator, REFIID iid);
    // `block` replaced by a copy of its first `size` bytes that the
    // supervisor owns (null stays null); 14594 when it cannot be made.
    [[nodiscard]] uint32_t duplicateOptionBlock(uint8_t*& block, uint16_t size);

    // ---- page locators, searching and drilling down ----
    // The view state, data source and report parameters of `locator`; a
    // status. A drill position is drilled again on its containing page: a
    // locator naming a report opens that subreport's data for the record
    // at the point, any other the group hit (the containing view itself
    // outside the groups); a group path then opens below that view.
    [[nodiscard]] uint32_t selectViewState(const CMPageLocator* locator, DSDataSourceBase*& dataSource,
        DSReportParameters*& parameters);
    // The page on which the group of `path` starts; 0 (S_OK, progress 4)
    // when there is none.
    HRESULT getPageNumberForGroup(const CMPageLocator* locator, const CString& text,
        const std::vector<uint32_t>& path, uint32_t* pageNumber, REFIID iid);
    // The view a drill at (x, y) on page `pageNumber` opens, in `target`
    // (given empty); 31415 when the point has no detail data.
    HRESULT drillDown(const CMPageLocator* locator, const CString& text, uint32_t pageNumber, int32_t x, int32_t y,
        CMPageLocator* target, REFIID iid);
    // The first page from `*pageNumber` on (backwards with `direction` 1)
    // that shows `searchText`; 31409 and page 0 when none does.
    HRESULT searchForText(const CMPageLocator* locator, const CString& text, const CString& searchText,
        int32_t direction, int32_t position, uint32_t* pageNumber, REFIID iid);
    // The first place from page `*pageNumber` and section instance
    // `*sectionInstance` on where `formulaText` is true; 31428 and page 0
    // when there is none.
    HRESULT searchForFormula(const CMPageLocator* locator, const CString& text, const CString& formulaText,
        uint32_t* pageNumber, uint16_t* sectionInstance, REFIID iid);

    // ---- rendering pages and group trees (CMPrintingSupervisorRendering.cpp) ----
    // Result types of a rendering: a byte array (VT_ARRAY | VT_UI1) or a
    // string, which is never produced.
    static constexpr uint32_t ByteArrayResult = VT_ARRAY | VT_UI1;
    static constexpr uint32_t StringResult = VT_BSTR;
    // Page `pageNumber` of the view as an encapsulated page in a new "epf"
    // temporary file (private folder, mode 0600), whose path `path` takes;
    // the file is the caller's to delete. On a failure (a cancel included)
    // no file is left and `path` is empty.
    HRESULT renderPageToFile(const CMPageLocator* locator, uint32_t pageNumber, CString& path, REFIID iid);
    // The same page, with the view selection `text`, as a byte array in
    // `*result`; no file is left on any path.
    HRESULT renderPageEPF(const CMPageLocator* locator, const CString& text, uint32_t pageNumber, VARIANT* result,
        REFIID iid);
    // The group tree below `rootPath` (its first 25 levels) as a totaller
    // stream in a new "etf" temporary file: the root's children from
    // `startingChildNumber` (from 1; below 1 as 1), `pastRootLevels` levels
    // down, at most as many children per group of each level as the
    // 16-bit limits `maxNodeCount` gives (an array, empty or missing; 0 no
    // limit; values past 25 ignored). DISP_E_TYPEMISMATCH for another
    // type. The file is the caller's; none is left on a failure.
    HRESULT renderTotallerToFile(const CMPageLocator* locator, const std::vector<uint32_t>& rootPath,
        int32_t startingChildNumber, int16_t pastRootLevels, const VARIANT& maxNodeCount, CString& path,
        REFIID iid);
    // The same tree, with the view selection `text`, as a byte array.
    HRESULT renderTotallerETF(const CMPageLocator* locator, const CString& text, const std::vector<uint32_t>& rootPath,
        int32_t startingChildNumber, int16_t pastRootLevels, const VARIANT& maxNodeCount, VARIANT* result,
        REFIID iid);
    // The file's bytes into `*result` (overwritten, not cleared) for
    // ByteArrayResult; E_NOTIMPL without error info for any other type.
    static HRESULT resultFromFile(const CString& path, VARIANT* result, uint32_t resultType);

private:
    // The current view state as the supervisor's own kind; none otherwise.
    CMViewState* currentState() const;
    // Follows the drill-down state of `path` below `state`, found among the
    // controller's or made.
    [[nodiscard]] uint32_t drillDownFrom(CMViewState& state, const std::vector<uint32_t>& path);
    // Follows the view of `dataSource`, the subreport `document`'s data
    // for one record of `containing`, found among the controller's or
    // made; then the drill-down state of `path` below it when it is not
    // empty.
    [[nodiscard]] uint32_t subreportViewFrom(CMViewState& containing, RDReportDocument& document,
        DSDataSource& dataSource, const std::vector<uint32_t>& path);
    // The current view state's parameters and data source (made on first
    // need); a status.
    [[nodiscard]] uint32_t viewOfCurrentState(DSDataSourceBase*& dataSource, DSReportParameters*& parameters);
    // The page requests; `page` (when given) receives the page and makes
    // the job be asked whether or not the page is known.
    HRESULT requestPage(const CMPageLocator* locator, uint32_t* pageNumber, PFFormattedPage** page, REFIID iid);
    // The attached job's counters into the supervisor's; none: nothing.
    void keepJobCounters();
    // An encapsulation option's stored word; E_POINTER for a null `value`.
    HRESULT getEncapsulationOption(uint32_t key, uint32_t* value) const;
    // Progress 4 and the status as error info for `iid`; `*zeroed`, when
    // given, becomes 0.
    HRESULT fail(REFIID iid, uint32_t status, uint32_t* zeroed = nullptr);
    HRESULT failWithMessage(REFIID iid, uint32_t stringId);
    // A want of memory that ended a request: its job detached, `*zeroed`
    // (when given) 0 and progress 4; E_OUTOFMEMORY.
    HRESULT failOutOfMemory(uint32_t* zeroed = nullptr);
    // Progress 2, then createPageJob for `locator`; the view's data source
    // into `*dataSource` when asked. A status.
    [[nodiscard]] uint32_t startPageJob(const CMPageLocator* locator, RFPageViewRouter*& router,
        DSDataSourceBase** dataSource = nullptr);
    // The job's page `pageNumber` measured for the report's printer; a
    // status.
    [[nodiscard]] uint32_t askPageForPrinter(CMPrintingJobGuard& job, RFPageViewRouter& router, uint32_t& pageNumber,
        PFFormattedPage*& page);
    // The end of a search whose job is detached: a failed job fails with its
    // status; a search that found nothing fails with `notFoundMessage`, or
    // sets progress 4 and answers S_OK when it is 0; otherwise progress 5
    // (`cancelled`) or 3 and `page` into `*pageNumber`, 0 on the other paths.
    HRESULT finishSearch(REFIID iid, uint32_t status, bool found, bool cancelled, uint32_t page,
        uint32_t* pageNumber, uint32_t notFoundMessage);
    // The print of printOut and printView with `options`, after the dialog
    // when `prompt` is set.
    HRESULT print(const CMPageLocator* locator, CMPrintOptions& options, bool prompt, REFIID iid);

    RDReportDocument* m_document;
    uint16_t m_parametersPending = 1;
    uint16_t m_enableParameterPrompting = 1;
    VSViewState* m_currentViewState = nullptr;
    RFReportRouter* m_currentJob = nullptr;
    LMPrintingProgress m_progress = lmPrintingNotStarted;
    EncapsulationOptionMap m_encapsulationOptions;
    HWND m_dialogParent = nullptr;
    // A foreign window handle given as the parent.
    HWND m_ownParentWindow = nullptr;
    uint16_t m_displayProgressDialog = 1;
    uint8_t* m_promptedFormatOptions = nullptr;
    uint8_t* m_promptedDestinationOptions = nullptr;
    // The libraries and entries of the last export.
    std::unique_ptr<CMFoundExportLibraries> m_exportLibraries;
    void* m_formatOptionsInUse = nullptr;
    void* m_destinationOptionsInUse = nullptr;
    // The records our own libraries read, made from the job's blocks.
    std::unique_ptr<CMServedExportOptions> m_servedOptions;
    // The report table of the running export, which its router reads.
    std::unique_ptr<ExportReportTable> m_exportReportTable;
    uint32_t m_recordsRead = 0;
    uint32_t m_recordsSelected = 0;
    uint32_t m_recordsPrinted = 0;
    CString m_lastViewSelectionText;
    // A request gave its view selection, which its view state takes.
    bool m_viewSelectionGiven = false;
    // The document whose definition carries a view selection now.
    RDReportDocument* m_viewSelectionDocument = nullptr;
    DSSyncStatusSink* m_statusSink = nullptr;
    CMExportOptionRecord* m_exportOptionRecord = nullptr;
};

// Installs the document's maker and deleter of printing supervisors.
void InstallPrintingSupervisors();
