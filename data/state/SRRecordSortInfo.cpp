/*
 * Stores and loads a record sort whose keys are plain values, so the key fields are written here
 * one by one. The status is carried through every step, and the first failure skips all later ones
 * and is returned. The sequence of fields is the format: load must read exactly the order and
 * widths that store writes. The comparison routine and its context are not stored, and load leaves
 * both untouched.
 */
#include "data/state/SRRecordSortInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

uint32_t SRRecordSortInfo::store(CSRecordArchive& archive) const
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(keys.size()));
    if (status == Status::Ok)
        status = archive.writeDword(optionWord);
    if (status == Status::Ok)
        status = archive.endRecord();
    // Two keys give the record tags 37, 38, 38, 39; a sort without keys gives just 37 and 39.
    for (size_t i = 0; status == Status::Ok && i < keys.size(); ++i) {
        const SRSortFieldInfo& key = keys[i];
        status = archive.beginRecord(KeyTag, RecordVersion, 1);
        if (status == Status::Ok)
            status = archive.writeWord(key.fieldKind);
        if (status == Status::Ok)
            status = archive.writeLong(key.valueType);
        if (status == Status::Ok)
            status = archive.writeDword(key.offset);
        if (status == Status::Ok)
            status = archive.writeDword(key.width);
        if (status == Status::Ok)
            status = archive.writeWord(key.nullIndex);
        if (status == Status::Ok)
            status = archive.writeWord(key.ascending);
        if (status == Status::Ok)
            status = archive.writeWord(key.flags);
        if (status == Status::Ok)
            status = archive.endRecord();
    }
    if (status == Status::Ok)
        status = archive.beginRecord(EndTag, RecordVersion, 0);
    return status == Status::Ok ? archive.endRecord() : status;
}

uint32_t SRRecordSortInfo::load(CSRecordArchive& archive, uint16_t stopTag)
{
    // Clearing first keeps a reused object from appending to its old keys. Loading works in place,
    // so after a failure the keys hold those read before it, and the contents count as a sort only
    // when the status is Ok.
    keys.clear();
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(RecordTag, version, stopTag, length);
    uint16_t count = 0;
    if (status == Status::Ok)
        status = archive.readWord(count);
    if (status == Status::Ok)
        status = archive.readDword(optionWord);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    // A count of 1025 is refused here, before a key record is looked for.
    if (status == Status::Ok && count > MaxKeys)
        status = ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; status == Status::Ok && i < count; ++i) {
        SRSortFieldInfo key;
        // Each search starts from the expected version again, whatever the previous one left in
        // the variable.
        version = RecordVersion;
        status = archive.findRecord(KeyTag, version, stopTag, length);
        if (status == Status::Ok)
            status = archive.readWord(key.fieldKind);
        if (status == Status::Ok)
            status = archive.readLong(key.valueType);
        if (status == Status::Ok)
            status = archive.readDword(key.offset);
        if (status == Status::Ok)
            status = archive.readDword(key.width);
        if (status == Status::Ok)
            status = archive.readWord(key.nullIndex);
        if (status == Status::Ok)
            status = archive.readWord(key.ascending);
        if (status == Status::Ok)
            status = archive.readWord(key.flags);
        if (status == Status::Ok)
            status = archive.endRecordRead();
        // A key is added only after its last field and the end of its record were read, so the
        // list holds no half-read key.
        if (status == Status::Ok)
            keys.push_back(key);
    }
    version = RecordVersion;
    if (status == Status::Ok)
        status = archive.findRecord(EndTag, version, stopTag, length);
    return status == Status::Ok ? archive.endRecordRead() : status;
}
