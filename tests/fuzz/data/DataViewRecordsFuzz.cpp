// Reads arbitrary bytes as the records of a data view: record 95 (with its
// records 94 and 96 and the sort index's batch headers) loaded into a view
// over a few saved records and prepared against them, or record 94, a batch
// view, or record 96, a filter, alone; what a batch view reads must store
// and read back the same. Nothing may crash or leak, and no allocation may
// follow a count the bytes give without a check.
//
// The input: a flag byte (bit 0: a report file's archive, else a plain
// one; bits 1 and 2: 0 record 95, 1 record 94, 2 record 96), then the
// archive's bytes.
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/view/DSDataView.h"
#include "foundation/files/CSMemFile.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Three batches of saved records (1000, 1000, 500) of 16 bytes.
SRSavedRecords* fuzzSavedRecords(DSTempStreamMgr& temp)
{
    SRSavedRecordsLayout layout;
    layout.recordLength = 16;
    SRSavedRecords* records = SRSavedRecords::create(layout, &temp);
    if (!records)
        return nullptr;
    for (uint32_t number = 0; number < 2500; ++number) {
        uint8_t record[16] = {};
        record[0] = 1;
        const uint32_t key = (number * 7919) % 101;
        std::memcpy(record + 4, &key, 4);
        SRRecordParts parts;
        parts.database = record;
        if (records->addRecord(parts, nullptr, nullptr, false) != 0)
            break;
    }
    (void)records->finishFirstPass();
    return records;
}

void fuzzView(CSRecordArchive& archive)
{
    static RDTempStreamMgr documentStreams(nullptr);
    static DSTempStreamMgr temp(&documentStreams);
    static SRSavedRecords* records = fuzzSavedRecords(temp);
    DSDataView view(&temp);
    view.setSavedRecords(records);
    SRSortField key;
    key.offset = 4;
    key.size = 4;
    key.valueType = 4;
    key.presenceBit = 0;
    view.setSortFields({key});
    if (view.load(archive, SRPermanentStreams()) != 0)
        return;
    (void)view.prepareAfterLoad();
    // Whatever was kept must still be usable.
    int32_t number = 0;
    for (const uint32_t k : {0u, 1u, 999u, 2499u})
        (void)view.getRecordNumber(k, number);
    auto* file = new CSMemFile(1024);
    CSRecordArchive out(file, 0x700, 0);
    (void)view.store(out, SRPermanentStreams());
}

void fuzzBatchView(CSRecordArchive& archive)
{
    DSBatchView read;
    if (read.load(archive) != 0)
        return;
    auto* file = new CSMemFile(1024);
    CSRecordArchive out(file, 0x700, 0);
    if (read.store(out) != 0 || out.flush() != 0 || out.rewind() != 0)
        return;
    DSBatchView again;
    if (again.load(out) != 0 || again.batchNumber != read.batchNumber || again.firstRecord != read.firstRecord
        || again.position != read.position || again.recordCount != read.recordCount
        || again.passCount != read.passCount || again.order != read.order || again.equalBits != read.equalBits)
        std::abort();
}

void fuzzFilter(CSRecordArchive& archive)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (archive.readRecordHeader(tag, version, length) != 0 || tag != DSDataFilter::RecordTag)
        return;
    DSDataFilter filter;
    if (filter.loadFields(archive) != 0)
        return;
    // Blocks are allocated only for sizes that fit saved records; a few
    // batches are enough to try.
    const std::vector<uint16_t> counts(3, static_cast<uint16_t>(std::min<uint32_t>(filter.getBytesPerBatch() * 8, 1000)));
    if (filter.fits(counts) && filter.allocateLoaded() == 0) {
        (void)filter.setBit(2, 5);
        filter.recount();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), true);
    (void)started;
    if (size > (1u << 16) || size < 1)
        return 0;
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    switch ((data[0] >> 1) & 3) {
    case 0:
        fuzzView(*archive);
        break;
    case 1:
        fuzzBatchView(*archive);
        break;
    default:
        fuzzFilter(*archive);
        break;
    }
    return 0;
}
