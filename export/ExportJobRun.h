#pragma once
// One export job from its two chosen libraries to the delivered files, for
// every caller that exports a report (the printing supervisor, the host's
// commands): the report handed to the format library as the job's kind
// needs it (a page export takes the report's pages, any other the report
// table), the router made, then stepped to its end.
#include "export/RFExportRouter.h"
#include "export/supervisor/ExportRecordCursor.h"

#include <memory>
#include <string>

class DSDataSource;
class DSSubreportRunContext;
class ExportPageSource;
class RDReportDocument;
struct ExportReportTable;

// The report of one job. None of the pointers is owned.
struct ExportJobReport {
    RDReportDocument* document = nullptr;
    DSDataSource* dataSource = nullptr;
    // The pages of a page export (none for the other kinds, or when the
    // caller has none: the job then has no pages to export).
    std::unique_ptr<ExportPageSource> pages;
    // Where the report's in-place subreports run (none: they are not
    // exported).
    DSSubreportRunContext* subreports = nullptr;
    // The records of a drill-down view, one group's of the data source
    // (unset: all of them); a page export's pages are made over the same.
    ExportRecordWindow window;
    // The report's file: its name (the report record's name is its stem)
    // and its path, as the destination is told them.
    std::u16string reportName;
    std::u16string reportPath;
};

// Whether jobs of `kind` (ExportKindOf) export the report's pages.
bool IsPageExportKind(uint32_t kind);
// The kind of the job of `entry` in `library`, as CreateExportRouter
// decides it.
uint32_t ExportKindOfEntry(RXExportFormatDLL& library, const ExportListEntry& entry);
// The entry's XR_PRINTER_* flags, as CreateExportRouter reads them (0 for a
// library before version 8 or an entry too short to hold them).
uint16_t PrinterUseOfEntry(RXExportFormatDLL& library, const ExportListEntry& entry);

// The router of a job over `report` with the libraries, entries and
// option blocks of `arguments` (whose report fields are filled here). For a
// job that is not a page export the report table is published into
// `table`, which must outlive the router. Null with the status on failure
// (CreateExportRouter's, or 30084 with the table builder's cause).
std::unique_ptr<RFExportRouter> MakeExportJob(ExportEntryArguments& arguments, ExportJobReport& report,
    ExportReportTable& table, uint32_t& status);

// Steps the job to its end. An interrupt of the process (Ctrl+C) cancels
// the job before the destination is given anything: 14597. Any other
// failure cancels it too and is the result.
[[nodiscard]] uint32_t RunExportJob(RFExportRouter& router, uint32_t parentWindow);
