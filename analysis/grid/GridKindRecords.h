#pragma once
// The record frame a grid kind's rows, columns and cells share: record
// `tag` around the grid model's record and what the kind adds to it, then
// the kind's own records, then the empty record `endTag`.
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <cstdint>

// `writeInner` writes inside record `tag`, whose length takes `lengthSize`
// bytes; `writeAfter` writes the records between it and `endTag`.
template <typename WriteInner, typename WriteAfter>
[[nodiscard]] uint32_t StoreGridKindRecords(CSRecordArchive& archive, uint16_t tag, uint16_t lengthSize,
    uint16_t endTag, WriteInner writeInner, WriteAfter writeAfter)
{
    if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, lengthSize))
        return status;
    if (uint32_t status = writeInner())
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = writeAfter())
        return status;
    if (uint32_t status = archive.beginRecord(endTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

// `readInner` reads inside record `tag`, `readAfter` the records between it
// and `endTag`.
template <typename ReadInner, typename ReadAfter>
[[nodiscard]] uint32_t LoadGridKindRecords(CSRecordArchive& archive, uint16_t tag, uint16_t endTag,
    ReadInner readInner, ReadAfter readAfter)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(tag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readInner())
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = readAfter())
        return status;
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(endTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}
