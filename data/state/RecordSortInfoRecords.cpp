/*
 * Writes a record sort to an archive and reads it back: a header with the key count and option
 * word, then the keys, which store and load themselves, then an empty end record. Each step runs
 * only while the status is Ok, so the first failure skips the rest and is returned. Load has to
 * read in the order in which Store writes.
 */
#include "data/state/RecordSortInfoRecords.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

namespace RecordSortInfoRecords {

uint32_t Store(CSRecordArchive& archive, const SRRecordSortInfo& info)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(info.fields.size()));
    if (status == Status::Ok)
        status = archive.writeDword(info.second);
    if (status == Status::Ok)
        status = archive.endRecord();
    for (size_t i = 0; status == Status::Ok && i < info.fields.size(); ++i)
        status = info.fields[i]->store(archive);
    if (status == Status::Ok)
        status = archive.beginRecord(EndTag, RecordVersion, 0);
    return status == Status::Ok ? archive.endRecord() : status;
}

uint32_t Load(CSRecordArchive& archive, uint16_t stopTag, SRRecordSortInfo& info)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(RecordTag, version, stopTag, length);
    uint16_t count = 0;
    uint32_t optionWord = 0;
    if (status == Status::Ok)
        status = archive.readWord(count);
    if (status == Status::Ok)
        status = archive.readDword(optionWord);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    // Tested before the loop, so a damaged count of 5000 creates no key objects, while 1024 still
    // passes.
    if (status == Status::Ok && count > MaxKeys)
        status = ReportError(Status::InvalidTlvRecord);
    // Keys collect in a local object, so a failure at the third of five keys discards the first
    // two and leaves the caller's sort as it was.
    SRRecordSortInfo read;
    try {
        for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
            auto key = std::make_unique<SRSortFieldInfo>();
            status = key->load(archive);
            if (status == Status::Ok)
                read.fields.push_back(std::move(key));
        }
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    version = RecordVersion;
    if (status == Status::Ok)
        status = archive.findRecord(EndTag, version, stopTag, length);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    // Reached only after the end record was read; the option word and the keys therefore change
    // together.
    info.second = optionWord;
    info.fields = std::move(read.fields);
    return Status::Ok;
}

} // namespace RecordSortInfoRecords
