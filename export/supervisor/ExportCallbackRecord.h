#pragma once
// The callback record a format library's job receives: the job handle,
// the device value and one entry per service of the supervisor, in the
// record's own order. Each entry finds the supervisor by the handle and
// passes its arguments on unchanged.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstdint>
#include <memory>
#include <vector>

class RFExportSupervisor;

// The callback record's handle in the table it is built into.
inline constexpr uint32_t CallbackRecordHandle = 1;

// The entry functions in record order.
extern const XRCallback ExportCallbackEntries[XR_CALLBACK_ENTRY_COUNT];

// Fills `record` (138 bytes): size, the supervisor's handle, `device` and
// entry handles 1 to 32 of `table`'s entries, which are added in order.
void ExportCallbackTable(std::vector<uint8_t>& record, exportlibs::TableBuilder& table,
    const RFExportSupervisor& supervisor, uint32_t device);
// A new record and table (the record is block 1 of the table). 0, or 2
// when memory runs out (both null).
[[nodiscard]] uint32_t CreateExportCallbackRecord(std::unique_ptr<std::vector<uint8_t>>& record,
    std::unique_ptr<exportlibs::TableBuilder>& table, const RFExportSupervisor& supervisor, uint32_t device);
