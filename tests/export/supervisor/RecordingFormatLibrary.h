/*
 * Stands in for a loaded export format library, so that code driving an export job can be tested
 * without a real one. The job calls append a line of text to one shared list in the order they
 * arrive and then return a result the test has set beforehand. The start call also keeps the table
 * pointer, and the extended record call looks its record up in that table, so a job has to be
 * started first. The remaining calls return constants or a settable field and leave no trace in
 * the list.
 */
#pragma once
// A format library in the test program itself: it records the job calls
// it receives and answers what the test sets.
#include "engines/exportlibs/ExportRecordBytes.h"
#include "export/RXExportDLL.h"

#include <string>
#include <vector>

namespace exporttest {

class RecordingFormatLibrary : public RXExportFormatDLL {
public:
    RecordingFormatLibrary() : RXExportFormatDLL(CString(u"/recording.so"), XR_ENGINE_VERSION) {}
    int32_t initialize(uint32_t) override { return 0; }
    int32_t terminate() override { return 0; }
    uint32_t getVersion() override { return 0x806; }
    uint32_t getExportFormats(const XRObjectTable**) override { return 0; }
    int32_t initExportFormat(uint32_t, const XRObjectTable*, uint32_t, uint32_t, void*, uint32_t*,
        const XRObjectTable**, uint32_t*) override
    {
        return 0;
    }
    int32_t termExportFormat(uint32_t, uint32_t) override { return 0; }
    // Returns 7 without writing to the output bytes, as the option decoders and converters below
    // do with their output pointers. None of these calls is recorded.
    int32_t encodeFormatOptions(uint32_t, void*, XRBytes*) override { return 7; }
    int32_t decodeFormatOptions(const XRBlock*, void**) override { return 7; }
    int32_t a2wFormatOptions(void*, void**) override { return 7; }
    int32_t w2aFormatOptions(void*, void**) override { return 7; }
    int32_t freeFormatOptions(uint32_t, void*) override { return 0; }
    // Records instance 1 as "start 1", even when `startResult` is a failure. The table is kept as
    // a pointer and not copied, so it must stay alive until the last processRecordEx.
    int32_t startJob(uint32_t instance, const XRObjectTable* table, uint32_t record) override
    {
        calls.push_back("start " + std::to_string(instance));
        startTable = table;
        startRecord = record;
        return startResult;
    }
    int32_t endJob(uint32_t instance) override
    {
        calls.push_back("end " + std::to_string(instance));
        return endResult;
    }
    // Level 2 with the last flag set is recorded as "record 2 1". The instance is left out of the
    // text.
    int32_t processRecord(uint32_t, uint32_t level, uint32_t isLast) override
    {
        calls.push_back("record " + std::to_string(level) + " " + std::to_string(isLast));
        return recordResult;
    }
    int32_t processRecordEx(uint32_t, uint32_t handle) override
    {
        // Handles count from 1: handle 1 is blocks[0], and handle blockCount is the last block.
        // Zero, a larger handle or a job not yet started gives no block.
        const XRBlock* block = handle && startTable && handle <= startTable->blockCount
            ? &startTable->blocks[handle - 1]
            : nullptr;
        // This return comes before the recording, so a bad handle shows up as a missing line in
        // `calls` as well as a status of 5.
        if (!block)
            return 5;
        const auto field = [&](uint32_t offset, uint32_t width) {
            return std::to_string(exportlibs::ReadField(block->bytes, block->size, offset, width));
        };
        // The fields lie back to back without padding: bytes 0-1, 2-5, 6-7, 8-9 and 10-13, so 14
        // bytes in all. A compiler-aligned struct would put the four-byte number at offset 4
        // instead.
        calls.push_back("recordEx size=" + field(0, 2) + " number=" + field(2, 4) + " headers=" + field(6, 2)
            + " footers=" + field(8, 2) + " last=" + field(10, 4));
        return recordResult;
    }
    int32_t callerFreesEncodedOptions() override { return 0; }
    uint32_t getPageN(uint32_t) override { return pageNumber; }
    int32_t pageNeeded(uint32_t, uint32_t, uint32_t) override { return 7; }
    int32_t processPage(uint32_t, uint32_t, uint32_t, uint32_t) override { return 7; }
    int32_t processMemPage(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 7; }
    uint32_t getNPageRanges(uint32_t) override { return 0; }
    int32_t getNthPageRange(uint32_t, uint32_t, uint32_t*, uint32_t*) override { return 7; }
    std::u16string getErrorText(uint32_t) override { return u"library says no"; }
    bool hasProcessMemPage() const override { return false; }
    bool hasProcessRecordEx() const override { return withRecordEx; }
    bool hasCallerFreesEncodedOptions() const override { return false; }

    std::vector<std::string> calls;
    int32_t startResult = 0;
    int32_t recordResult = 0;
    uint32_t pageNumber = 3;
    // Decides which of the two record calls the library claims to support. Set it before the code
    // under test asks.
    bool withRecordEx = false;
    int32_t endResult = 0;
    const XRObjectTable* startTable = nullptr;
    uint32_t startRecord = 0;
};

} // namespace exporttest
