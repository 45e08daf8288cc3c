/*
 * Writes one batch header as a tagged record and reads it back. store and load must take the
 * fields in the same order: four numbers, the number of squeeze values and the values themselves,
 * then the three spill fields. Both carry one status through the steps, so that the first failure
 * stops the steps after it. load fills a local header and copies it over at the very end.
 */
#include "data/saved/SRBatchHeader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

IMPLEMENT_DYNAMIC(SRBatchHeader, CSObject)

uint32_t SRBatchHeader::store(CSRecordArchive& archive)
{
    // At most 12288 values pass, so their number fits the word written below. A list of 7 values
    // is refused here, before the record is begun.
    if (squeezeList.size() > MaximumSqueezeValues || squeezeList.size() % 3 != 0)
        return ReportError(Status::NotSupported);
    // A nonzero spillPresent gives version 0x801, otherwise 0x800; the spill fields are written
    // either way.
    uint32_t status = archive.beginRecord(RecordTag, spillPresent ? SpillVersion : RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writeDword(count);
    if (status == Status::Ok)
        status = archive.writeDword(storedItemSize);
    if (status == Status::Ok)
        status = archive.writeDword(compressedOffset);
    if (status == Status::Ok)
        status = archive.writeDword(compressedLength);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(squeezeList.size()));
    for (size_t value = 0; status == Status::Ok && value < squeezeList.size(); ++value)
        status = archive.writeDword(squeezeList[value]);
    if (status == Status::Ok)
        status = archive.writeDword(spillOffset);
    if (status == Status::Ok)
        status = archive.writeDword(spillLength);
    if (status == Status::Ok)
        status = archive.writeWord(spillPresent);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t SRBatchHeader::load(CSRecordArchive& archive)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (const uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    // Another record where a header belongs is damage; a newer header is a
    // form this reader does not know. Neither is a lack of memory.
    if (tag != RecordTag)
        return ReportError(Status::InvalidTlvRecord);
    if (version > SpillVersion)
        return ReportError(Status::BadVersion);
    SRBatchHeader read;
    uint16_t values = 0;
    uint32_t status = archive.readDword(read.count);
    if (status == Status::Ok)
        status = archive.readDword(read.storedItemSize);
    if (status == Status::Ok)
        status = archive.readDword(read.compressedOffset);
    if (status == Status::Ok)
        status = archive.readDword(read.compressedLength);
    if (status == Status::Ok)
        status = archive.readWord(values);
    if (status == Status::Ok) {
        // The list must be whole triples and lie inside the record before
        // any room is taken for it.
        if (values % 3 != 0 || uint64_t{values} * 4 > archive.bytesLeftInRecord())
            return ReportError(Status::InvalidTlvRecord);
        // For 6 values the test above asked for 24 bytes, so the room taken is never more than the
        // record has left.
        try {
            read.squeezeList.resize(values);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    for (uint16_t value = 0; status == Status::Ok && value < values; ++value)
        status = archive.readDword(read.squeezeList[value]);
    // What is left of the record decides here, not its version: a record that ends after the
    // squeeze list leaves the spill fields at 0.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        status = archive.readDword(read.spillOffset);
        if (status == Status::Ok)
            status = archive.readDword(read.spillLength);
        if (status == Status::Ok)
            status = archive.readWord(read.spillPresent);
    }
    // Running out of bytes means the record is shorter than its fields and is reported as a bad
    // record; other failures pass on as they came.
    if (status == Status::ReadPastEndOfTslvRecord || status == Status::EndOfFile)
        return ReportError(Status::InvalidTlvRecord, status);
    if (status != Status::Ok)
        return status;
    // Bytes after the known fields are passed over, so that the next read starts at the following
    // record.
    if (const uint32_t left = archive.skipRestOfRecord())
        return left;
    // Nothing can fail from here on. The two stream pointers are not copied, so a load leaves them
    // as they were.
    count = read.count;
    storedItemSize = read.storedItemSize;
    compressedOffset = read.compressedOffset;
    compressedLength = read.compressedLength;
    squeezeList = std::move(read.squeezeList);
    spillOffset = read.spillOffset;
    spillLength = read.spillLength;
    spillPresent = read.spillPresent;
    return Status::Ok;
}
