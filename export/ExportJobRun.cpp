/*
 * Prepares one export job and drives it to its end. MakeExportJob decides from the chosen format
 * entry whether the job takes pages or a published report table, completes the arguments and hands
 * what the job needs to the router it returns. RunExportJob then steps that router until it is
 * done, fails or the process is interrupted.
 */
#include "export/ExportJobRun.h"

#include "engines/exportlibs/ExportRecordBytes.h"
#include "export/ExportStatusCodes.h"
#include "export/records/ExportRecordContext.h"
#include "export/supervisor/ExportPageSource.h"
#include "export/supervisor/ExportReportTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/ProcessCancel.h"

#include <filesystem>
#include <new>

bool IsPageExportKind(uint32_t kind)
{
    return kind == 2 || kind == 7;
}

uint32_t ExportKindOfEntry(RXExportFormatDLL& library, const ExportListEntry& entry)
{
    const exportlibs::RecordView record(exportlibs::ResolveBlock(entry.table, entry.handle));
    // The low 16 bits alone count as the version: 0x00010800 is taken as 0x0800.
    const uint32_t version = library.getVersion() & 0xFFFF;
    // An entry whose record cannot be resolved goes in as export kind 1.
    return ExportKindOf(version, record.valid() ? record.u(XR_FormatEntry_exportKind, 2) : 1,
        LibraryStem(library.getPath()), entry.index);
}

uint16_t PrinterUseOfEntry(RXExportFormatDLL& library, const ExportListEntry& entry)
{
    const exportlibs::RecordView record(exportlibs::ResolveBlock(entry.table, entry.handle));
    if ((library.getVersion() & 0xFFFF) < 0x800 || !record.valid())
        return 0;
    return static_cast<uint16_t>(record.u(XR_FormatEntry_printerUse, 2));
}

std::unique_ptr<RFExportRouter> MakeExportJob(ExportEntryArguments& arguments, ExportJobReport& report,
    ExportReportTable& table, uint32_t& status)
{
    status = Status::Ok;
    if (!arguments.formatLibrary || !arguments.formatEntry) {
        status = ReportError(Status::NotSupported);
        return nullptr;
    }
    const bool pages = IsPageExportKind(ExportKindOfEntry(*arguments.formatLibrary, *arguments.formatEntry));
    std::unique_ptr<ExportRecordContext> context;
    if (!pages) {
        context.reset(new (std::nothrow) ExportRecordContext());
        if (!context) {
            status = ReportError(Status::MemoryFull);
            return nullptr;
        }
        // The report as the library's version sees it.
        context->libraryVersion = static_cast<uint16_t>(arguments.formatLibrary->getVersion() & 0xFFFF);
        context->printerUnused =
            (PrinterUseOfEntry(*arguments.formatLibrary, *arguments.formatEntry) & XR_PRINTER_UNUSED) != 0;
        // Only the last extension is dropped: "Sales.v2.rpt" gives "Sales.v2".
        const std::u16string stem = std::filesystem::path(report.reportName).stem().u16string();
        const uint32_t published = PublishExportReportTable(table, report.document, CString(stem.c_str()), *context);
        if (published) {
            status = ReportError(ExportStatus::ExportFailed, published);
            return nullptr;
        }
        // These refer to the caller's table, so they are set only once publishing has filled it. A
        // page job leaves them as the caller passed them.
        arguments.reportTable = table.table.table();
        arguments.reportRecord = table.reportRecord;
        arguments.reportSubjects = &table.subjects;
    }
    arguments.report.reportName = report.reportName;
    arguments.report.reportPath = report.reportPath;
    std::unique_ptr<RFExportRouter> router = CreateExportRouter(arguments, status);
    if (!router)
        return nullptr;
    router->recordContext = std::move(context);
    router->subreportRunContext = report.subreports;
    router->recordWindow = report.window;
    // The pages change hands only here, once a router exists; after a failure above they are still
    // in `report`.
    router->setReport(report.document, report.dataSource, pages ? std::move(report.pages) : nullptr);
    return router;
}

uint32_t RunExportJob(RFExportRouter& router, uint32_t parentWindow)
{
    uint16_t done = 0;
    // An interrupt is looked for between steps, so a running step finishes first, and one that
    // arrives after the last step no longer cancels.
    while (!done) {
        // An interrupted export ends here, its scratch files removed with
        // the router, before the destination is given anything.
        if (ProcessCancelRequested()) {
            router.cancel(1);
            return ReportError(Status::UserCancelled);
        }
        // A non-zero status ends the job even if the step has also set `done`.
        if (const uint32_t status = router.runExport(parentWindow, done, nullptr)) {
            router.cancel(1);
            return status;
        }
    }
    return Status::Ok;
}
