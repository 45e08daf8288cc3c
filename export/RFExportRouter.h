#pragma once
// The export entry and the least export router: the router holds the two
// library instances of one export, the records they were given and the
// intermediate files, and ends both instances when it is deleted.
#include "export/ExportDestinationRecords.h"
#include "export/ExportItemSpool.h"
#include "export/ExportLibraryLists.h"
#include "export/RFReportRouter.h"
#include "export/supervisor/ExportPageSource.h"
#include "export/supervisor/ExportRecordCursor.h"
#include "export/supervisor/ExportReportTable.h"

#include <memory>
#include <string>
#include <vector>

class DSDataSource;
class DSSubreportRunContext;
class ExportProgressView;
class RFExportSupervisor;
struct ExportRecordContext;

class RFExportRouter : public RFRecordRouter {
public:
    RFExportRouter();
    RFExportRouter(const RFExportRouter&) = delete;
    RFExportRouter& operator=(const RFExportRouter&) = delete;
    // Ends the destination instance, then the format instance, each with
    // cancelled 1 unless the export completed; removes the temporary files.
    ~RFExportRouter() override;

    // Its own cancel word, passed to the data source as a page router does.
    int32_t cancel(uint16_t flag) override;
    bool isCancelled() const override { return exportCancelled != 0 || ProcessCancelRequested(); }
    uint32_t getRecordsPrinted() override { return recordsExported; }

    // Writes each output item's bytes into its intermediate file (the name
    // the destination asked for, else a temporary file), then hands the
    // files to the destination: 0, or 30103 with the destination's text.
    // Items the format writes itself are not written. The job delivers the
    // items its format wrote; tests give bytes of their own.
    uint32_t deliver(const std::vector<std::vector<uint8_t>>& itemBytes);

    // 1 when cancelled; with `pumpMessages` the document's messages are
    // processed first and the flag read again.
    uint16_t checkCancelled();

    // The output items as the format library writes them (entries 7 and 8
    // of the job's callback record), kept in scratch files until delivery
    // (a failed write answers 3, disk full): an
    // item the format writes itself is released (5), an item not opened
    // is not ready (6). openItems makes them all ready.
    void openItems();
    int32_t writeItem(uint16_t item, uint16_t length, uint16_t* written, const uint8_t* buffer);
    // Origin 0 from the start, 1 from the current position, 2 from the
    // end; a position before the start is refused (5).
    int32_t seekItem(uint16_t item, uint16_t origin, int32_t offset, uint32_t* position);
    // The bytes written to item `item` so far.
    std::vector<uint8_t> itemBytes(size_t item) const;

    // One step of the job: the supervisor is made on the first call (a page
    // supervisor for kinds 2 and 7; 14596 for kinds 3 and 4), then runs a
    // step; when the job is done the items are closed, a report save
    // (kind 6) fills the first item, and the items go to the destination.
    [[nodiscard]] uint32_t runExport(uint32_t parentWindow, uint16_t& done, uint32_t* stopFlag);
    // runExport without a stop flag; a failure before the end cancels.
    [[nodiscard]] uint32_t runExportStep(uint32_t parentWindow);
    // Makes the job's supervisor; the tests give their own.
    using SupervisorMaker = std::unique_ptr<RFExportSupervisor> (*)(RFExportRouter& router);
    void setSupervisorMaker(SupervisorMaker maker) { m_makeSupervisor = maker; }
    RFExportSupervisor* getSupervisor() const { return m_supervisor.get(); }
    // The report the job exports: its document, its data source and, for a
    // page export, its pages (handed to the page supervisor when made).
    void setReport(RDReportDocument* reportDocument, DSDataSource* source, std::unique_ptr<ExportPageSource> pages);
    // The report saved with its data into the first item: written to a
    // private file first and taken only when the save succeeded; the
    // save's status.
    [[nodiscard]] uint32_t saveReportIntoFirstItem();

    // The intermediate-files entries; the router has none of their
    // services, so each answers 1. They check the job handle first.
    static int32_t intermediateFileCallback1(uint32_t job, uint32_t a);
    static int32_t intermediateFileCallback2(uint32_t job, uint32_t a);
    static int32_t intermediateFileCallback3(uint32_t job, uint32_t a);
    static int32_t intermediateFileCallback4(uint32_t job, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    static int32_t intermediateFileCallback5(uint32_t job, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // The router of a live job handle, or null.
    static RFExportRouter* fromJobHandle(uint32_t job);

    RXExportFormatDLL* formatLibrary = nullptr;
    RXExportDestinationDLL* destinationLibrary = nullptr;
    uint32_t formatInstance = 0;
    uint32_t destinationInstance = 0;
    bool formatStarted = false;
    bool destinationStarted = false;
    bool completed = false;
    const XRObjectTable* itemTable = nullptr;
    uint32_t outputItems = 0;
    std::vector<OutputItemStrings> items;
    const XRObjectTable* infoTable = nullptr;
    uint32_t destinationInfo = 0;
    exportlibs::TableBuilder destinationRecordTable;
    uint32_t destinationRecord = 0;
    exportlibs::TableBuilder filesTable;
    IntermediateFileList files;
    uint32_t jobHandle = 0;
    uint16_t exportCancelled = 0;
    uint16_t pumpMessages = 0;
    uint32_t recordsExported = 0;
    // How the job runs (ExportKindOf); 1 until the entry sets it.
    uint32_t exportKind = 1;
    // The chosen format entry's page-export flags (offset 16) and
    // encapsulation word (offset 26).
    uint32_t pageExportFlags = 0;
    uint16_t encapsulationWord = 0;
    // The entry's printer-use flags (offset 20, XR_PRINTER_*).
    uint16_t printerUse = 0;
    // The data source whose records the job exports, and the window of
    // them a drill-down view exports (handed to its supervisor when made).
    DSDataSource* exportDataSource = nullptr;
    ExportRecordWindow recordWindow;
    // The pages a page export takes, until its supervisor is made.
    std::unique_ptr<ExportPageSource> pageSource;
    // Where the job shows its progress, handed to its supervisor when made;
    // none by default.
    std::unique_ptr<ExportProgressView> progressView;
    // The report table the format instance was given (the caller keeps
    // it for the export's life) and the model objects behind its handles.
    const XRObjectTable* reportTable = nullptr;
    ExportRecordSubjects reportSubjects;
    // The host's side of running subreports: a nested export finds a
    // subreport's data source through it (none: subreports are not
    // exported).
    DSSubreportRunContext* subreportRunContext = nullptr;
    // The record builders' context of the export; deleted first.
    std::unique_ptr<ExportRecordContext> recordContext;

private:
    std::unique_ptr<RFExportSupervisor> m_supervisor;
    SupervisorMaker m_makeSupervisor = nullptr;
    uint16_t m_jobPrepared = 0;
    // Writes item i's bytes to the open file; false when they cannot be.
    using ItemWriter = bool (*)(const void* items, size_t i, int file);
    // Names a file holding item i's bytes after the scratch file pattern
    // `path` (as mkstemp), without writing them; false when it cannot, and
    // they are written.
    using ItemPlacer = bool (*)(const void* items, size_t i, std::string& path);
    uint32_t deliverItems(const void* items, ItemWriter write, ItemPlacer place = nullptr);

    std::vector<std::unique_ptr<ExportItemSpool>> m_itemSpools;
    std::vector<uint32_t> m_itemPositions;
    std::vector<uint8_t> m_itemReady;
};

// The export kind of a format: for libraries of version 0x800 or above
// from the format entry's kind word (0 → 0, 2 → 2, 3 → 6, 9 → 5, 10 → 7,
// else 1); for older ones "xpflm" (any case) makes format 0 a report save
// (6), "xpfrdef" format 0 a definition export (0), anything else 1.
// A library's file name without its folder and ".so": "xpflm" of
// "/usr/lib/lumora/xpflm.so".
std::u16string LibraryStem(const CString& path);
uint32_t ExportKindOf(uint32_t libraryVersion, uint32_t kindWord, const std::u16string& libraryName, uint32_t formatIndex);

struct ExportEntryArguments {
    RXExportFormatDLL* formatLibrary = nullptr;
    const ExportListEntry* formatEntry = nullptr;
    void* formatOptions = nullptr;
    RXExportDestinationDLL* destinationLibrary = nullptr;
    const ExportListEntry* destinationEntry = nullptr;
    void* destinationOptions = nullptr;
    uint32_t parentWindow = 0;
    // The report record handed to InitExportFormat (none: null and 0).
    const XRObjectTable* reportTable = nullptr;
    uint32_t reportRecord = 0;
    // The model objects behind that table's handles (none: null).
    const ExportRecordSubjects* reportSubjects = nullptr;
    DestinationReportTexts report;
    // The folder of the previous export; on success, the folder of the
    // first name the destination asked for, when it asked for one.
    std::u16string* lastExportFolder = nullptr;
};

// Initialises the format instance, builds the destination record,
// initialises the destination instance and makes the router. Null on
// failure with the status in `status` and the error chain: 14597 when a
// library's init returned 6; 30084 with the failing library's error text
// otherwise; 14594 when memory runs out. The format instance is ended
// when the destination's init fails.
std::unique_ptr<RFExportRouter> CreateExportRouter(const ExportEntryArguments& arguments, uint32_t& status);
