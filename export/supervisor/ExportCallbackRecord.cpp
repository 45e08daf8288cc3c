/*
 * Gives a format library a table of plain functions through which it calls back into the export
 * supervisor. Each entry takes a job handle as its first argument, looks up the supervisor by it
 * and passes the other arguments to one member function. CreateExportCallbackRecord makes the
 * table builder and the record together, and ExportCallbackTable writes the supervisor's handle,
 * the device and the entries' handles into that record.
 */
#include "export/supervisor/ExportCallbackRecord.h"

#include "export/supervisor/RFExportSupervisor.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

// Returned by an entry when the job handle leads to no supervisor; no service is called then.
constexpr int32_t UnknownJob = XR_BAD_ARGUMENT;

// Only the specialisation below is defined, so a service that does not return int32_t, or is a
// const member, fails to compile instead of getting a wrong entry.
template <typename Service> struct Forward;
template <typename... Words> struct Forward<int32_t (RFExportSupervisor::*)(Words...)> {
    template <int32_t (RFExportSupervisor::*Service)(Words...)> static int32_t entry(uint32_t job, Words... words)
    {
        RFExportSupervisor* supervisor = RFExportSupervisor::fromHandle(job);
        return supervisor ? (supervisor->*Service)(words...) : UnknownJob;
    }
};

// The two grid entries reach one service and differ in the flag they add.
template <uintptr_t Flag> int32_t gridEntry(uint32_t job, uintptr_t a, uintptr_t b)
{
    RFExportSupervisor* supervisor = RFExportSupervisor::fromHandle(job);
    return supervisor ? supervisor->getGridRecord(a, b, Flag) : UnknownJob;
}

// The cast drops the parameter list, so the compiler no longer checks calls through the table: a
// changed service signature changes what the library must pass.
template <typename Function> XRCallback asCallback(Function function)
{
    return reinterpret_cast<XRCallback>(function);
}

} // namespace

// The name is needed twice, for the member's type and for the member itself. An overloaded service
// cannot be listed, as its address alone would be ambiguous.
#define XR_SERVICE_ENTRY(name)                                                                                         \
    asCallback(&Forward<decltype(&RFExportSupervisor::name)>::entry<&RFExportSupervisor::name>)

// The position is the contract: entry i lands at XR_CallbackRecord_entry0 + 4 * i, so services may
// not be reordered. The grid entries stand at 14 and 31, that is 56 and 124 bytes after the first.
const XRCallback ExportCallbackEntries[XR_CALLBACK_ENTRY_COUNT] = {
    XR_SERVICE_ENTRY(enterSectionGroup),
    XR_SERVICE_ENTRY(leaveSection),
    XR_SERVICE_ENTRY(evaluateSections),
    XR_SERVICE_ENTRY(getFormattedFieldValue),
    XR_SERVICE_ENTRY(getFieldValue),
    XR_SERVICE_ENTRY(formatFieldValue),
    XR_SERVICE_ENTRY(getPageRecord),
    XR_SERVICE_ENTRY(writeItem),
    XR_SERVICE_ENTRY(seekItem),
    XR_SERVICE_ENTRY(getGraphicImage),
    XR_SERVICE_ENTRY(enterSection),
    XR_SERVICE_ENTRY(getFormattedEmbeddedFieldValue),
    XR_SERVICE_ENTRY(getEmbeddedFieldValue),
    XR_SERVICE_ENTRY(formatEmbeddedFieldValue),
    asCallback(&gridEntry<0>),
    XR_SERVICE_ENTRY(getMapImage),
    XR_SERVICE_ENTRY(getFontColourRecord),
    XR_SERVICE_ENTRY(getBorderRecord),
    XR_SERVICE_ENTRY(getFieldFormatRecord),
    XR_SERVICE_ENTRY(getObjectFormatRecord),
    XR_SERVICE_ENTRY(getSectionFormatRecord),
    XR_SERVICE_ENTRY(exportSubreport),
    XR_SERVICE_ENTRY(getRecordPosition),
    XR_SERVICE_ENTRY(getGroupPath),
    XR_SERVICE_ENTRY(getFontColourRecordForValue),
    XR_SERVICE_ENTRY(getBorderRecordForValue),
    XR_SERVICE_ENTRY(getFieldFormatRecordForValue),
    XR_SERVICE_ENTRY(getObjectFormatRecordForValue),
    XR_SERVICE_ENTRY(getFieldTextRecord),
    XR_SERVICE_ENTRY(getTextObjectRecord),
    XR_SERVICE_ENTRY(getSubreportName),
    asCallback(&gridEntry<1>),
};

#undef XR_SERVICE_ENTRY

void ExportCallbackTable(std::vector<uint8_t>& record, exportlibs::TableBuilder& table,
    const RFExportSupervisor& supervisor, uint32_t device)
{
    record.assign(XR_CALLBACK_RECORD_SIZE, 0);
    exportlibs::WriteField(record.data(), XR_CALLBACK_RECORD_SIZE, XR_CallbackRecord_size, 2, XR_CALLBACK_RECORD_SIZE);
    exportlibs::WriteField(record.data(), XR_CALLBACK_RECORD_SIZE, XR_CallbackRecord_handle, 4, supervisor.handle());
    exportlibs::WriteField(record.data(), XR_CALLBACK_RECORD_SIZE, XR_CallbackRecord_device, 4, device);
    for (uint32_t i = 0; i < XR_CALLBACK_ENTRY_COUNT; ++i) {
        // The record holds the handle the builder returns, not the function's address, so the
        // entries go in before the finished record is added.
        const uint32_t entry = table.addEntry(ExportCallbackEntries[i]);
        exportlibs::WriteField(record.data(), XR_CALLBACK_RECORD_SIZE, XR_CallbackRecord_entry0 + 4 * i, 4, entry);
    }
}

uint32_t CreateExportCallbackRecord(std::unique_ptr<std::vector<uint8_t>>& record,
    std::unique_ptr<exportlibs::TableBuilder>& table, const RFExportSupervisor& supervisor, uint32_t device)
{
    record.reset();
    table.reset();
    try {
        auto bytes = std::make_unique<std::vector<uint8_t>>();
        auto made = std::make_unique<exportlibs::TableBuilder>();
        ExportCallbackTable(*bytes, *made, supervisor, device);
        // The record must receive exactly this handle in the new builder; any other result is
        // reported as memory running out.
        if (made->addBytes(*bytes) != CallbackRecordHandle)
            return XR_NO_MEMORY;
        // Both are handed over only at the end, so after a failure the caller finds both null.
        record = std::move(bytes);
        table = std::move(made);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
