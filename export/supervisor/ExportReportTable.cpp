/*
 * Builds the report's records, publishes them into one table and maps their handles back to the
 * model objects they describe.
 */
#include "export/supervisor/ExportReportTable.h"

#include "export/records/ExportRecord.h"
#include "export/records/ExportReportRecords.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"

#include <new>

uint32_t PublishExportReportTable(
    ExportReportTable& out, const RDReportDocument* document, const CString& name, ExportRecordContext& context)
{
    // These records go when the call returns; `out` keeps only borrowed model pointers, so the
    // model objects must outlive it.
    std::unique_ptr<ExportRecord> report;
    if (const uint32_t status = CreateReportRecord(report, document, name, context))
        return status;
    try {
        ExportPublishedHandles handles;
        out.reportRecord = report->publish(out.table, handles);
        for (const auto& [record, handle] : handles) {
            // A record without a subject gets no entry.
            if (const CSObject* subject = static_cast<const ExportRecord*>(record)->subject())
                out.subjects[handle] = subject;
        }
        (void)out.table.table();
    } catch (const std::bad_alloc&) {
        // `out` may be partly filled by now.
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
