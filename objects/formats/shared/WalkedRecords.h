#pragma once
// The records of a format whose values one walk reads and writes: the walk
// is called with the record reader or writer, so the order of the values
// stands in one place for every form.
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

// Record `tag` (a length field of `lengthSize` bytes) holding what `walk`
// writes.
template <typename Walk>
[[nodiscard]] uint32_t StoreWalkedRecord(CSRecordArchive& archive, uint16_t tag, uint16_t version,
    uint16_t lengthSize, Walk&& walk)
{
    if (uint32_t status = archive.beginRecord(tag, version, lengthSize))
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = walk(io))
        return status;
    return archive.endRecord();
}

// Finds record `tag` (before the stop tag), reads it through `walk` and
// leaves it.
template <typename Walk>
[[nodiscard]] uint32_t ReadWalkedRecord(CSRecordArchive& archive, uint16_t tag, Walk&& walk)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(tag, version, RecordFormat::StopTag, length))
        return status;
    RecordFieldReader io{archive};
    if (uint32_t status = walk(io))
        return status;
    return archive.endRecordRead();
}
