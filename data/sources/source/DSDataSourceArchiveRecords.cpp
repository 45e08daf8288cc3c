#include "data/sources/source/DSDataSourceArchiveRecords.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

namespace {

// Reads a u32 or, in records before wide lengths, a u16.
uint32_t readLength(CSRecordArchive& archive, bool wide, uint32_t& value)
{
    if (wide)
        return archive.readDword(value);
    uint16_t narrow = 0;
    const uint32_t status = archive.readWord(narrow);
    value = narrow;
    return status;
}

// A count of `count` entries of `entrySize` bytes each that the record
// cannot hold is damage, caught before anything is allocated.
uint32_t checkEntries(CSRecordArchive& archive, uint32_t count, uint32_t entrySize, uint32_t most)
{
    if (count > most || static_cast<uint64_t>(count) * entrySize > archive.bytesLeftInRecord())
        return ReportError(Status::InvalidTlvRecord);
    return Status::Ok;
}

uint32_t readOffsets(CSRecordArchive& archive, std::vector<uint32_t>& offsets)
{
    uint32_t count = 0;
    if (const uint32_t status = archive.readDword(count))
        return status;
    if (const uint32_t status = checkEntries(archive, count, 4, DSDataSourceRecords::MostOffsets))
        return status;
    try {
        offsets.assign(count, 0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (uint32_t& offset : offsets) {
        if (const uint32_t status = archive.readDword(offset))
            return status;
    }
    return Status::Ok;
}

} // namespace

namespace DSDataSourceRecords {

uint32_t storeBase(CSRecordArchive& archive, const DSDataSourceBaseRecord& base)
{
    if (base.children.size() > 0xFFFF || base.alertNames.size() > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = archive.beginRecord(BaseTag, BaseVersion, 4))
        return status;
    if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(base.children.size())))
        return status;
    for (const DSDataSourceBaseRecord::Child& child : base.children) {
        if (const uint32_t status = archive.writeDword(child.documentNumber))
            return status;
        if (const uint32_t status = archive.writeShort(child.index))
            return status;
    }
    if (const uint32_t status = archive.writeShort(base.recordsConverted))
        return status;
    if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(base.alertNames.size())))
        return status;
    for (const CString& name : base.alertNames) {
        if (const uint32_t status = archive.writeString(name))
            return status;
    }
    if (const uint32_t status = archive.writeShort(base.totallerConverted))
        return status;
    for (size_t i = 0; i < base.alertNames.size(); ++i) {
        const uint32_t count = i < base.alertCounts.size() ? base.alertCounts[i] : 1;
        if (const uint32_t status = archive.writeDword(count))
            return status;
    }
    return archive.endRecord();
}

uint32_t loadBase(CSRecordArchive& archive, DSDataSourceBaseRecord& base)
{
    base = DSDataSourceBaseRecord();
    uint16_t version = BaseVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(BaseTag, version, EndTag, length))
        return status;
    uint16_t childCount = 0;
    if (const uint32_t status = archive.readWord(childCount))
        return status;
    if (const uint32_t status = checkEntries(archive, childCount, 6, 0xFFFF))
        return status;
    try {
        base.children.resize(childCount);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (DSDataSourceBaseRecord::Child& child : base.children) {
        if (const uint32_t status = archive.readDword(child.documentNumber))
            return status;
        if (const uint32_t status = archive.readShort(child.index))
            return status;
    }
    if (archive.bytesLeftInRecord() >= 2) {
        if (const uint32_t status = archive.readShort(base.recordsConverted))
            return status;
    }
    if (archive.bytesLeftInRecord() >= 2) {
        uint16_t alertCount = 0;
        if (const uint32_t status = archive.readWord(alertCount))
            return status;
        // Each name takes at least its terminator.
        if (const uint32_t status = checkEntries(archive, alertCount, 1, 0xFFFF))
            return status;
        for (uint16_t i = 0; i < alertCount; ++i) {
            CString name;
            if (const uint32_t status = archive.readString(name))
                return status;
            try {
                base.alertNames.push_back(name);
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
    }
    base.totallerConverted = base.recordsConverted;
    if (archive.bytesLeftInRecord() >= 2) {
        if (const uint32_t status = archive.readShort(base.totallerConverted))
            return status;
    }
    try {
        base.alertCounts.assign(base.alertNames.size(), 1);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (archive.bytesLeftInRecord() >= 4 * base.alertNames.size()) {
        for (uint32_t& count : base.alertCounts) {
            if (const uint32_t status = archive.readDword(count))
                return status;
        }
    }
    return archive.skipRestOfRecord();
}

uint32_t storeBody(CSRecordArchive& archive, const DSDataSourceBodyRecord& body, const DSDataSourceBaseRecord& base)
{
    if (body.databaseOffsets.size() > MostOffsets)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = archive.beginRecord(BodyTag, BodyVersion, 4))
        return status;
    if (const uint32_t status = storeBase(archive, base))
        return status;
    for (uint16_t count : body.counts) {
        if (const uint32_t status = archive.writeWord(count))
            return status;
    }
    for (uint32_t length : body.lengths) {
        if (const uint32_t status = archive.writeDword(length))
            return status;
    }
    if (const uint32_t status = archive.writeDword(body.recordsSaved))
        return status;
    if (const uint32_t status = archive.writeWord(0))
        return status;
    if (const uint32_t status = archive.writeLong(body.dataDate))
        return status;
    if (const uint32_t status = archive.writeLong(body.dataTime))
        return status;
    if (const uint32_t status = archive.writeShort(body.savedRecordsValid))
        return status;
    if (const uint32_t status = archive.writeShort(body.formulasValid))
        return status;
    if (const uint32_t status = archive.writeShort(body.totallerValid))
        return status;
    if (const uint32_t status = archive.writeDword(body.constantStreamNumber))
        return status;
    if (body.totallerValid != 0) {
        if (const uint32_t status = archive.writeDword(body.totallerStreamNumber))
            return status;
        if (const uint32_t status = archive.writeWord(TotallerStreamVersion))
            return status;
    }
    if (const uint32_t status = archive.writeShort(body.sortValid))
        return status;
    if (const uint32_t status = archive.writeShort(body.savedFormulaStateFollows))
        return status;
    for (uint32_t value : {body.totallerStart, body.totallerLength, body.constantStart, body.constantLength}) {
        if (const uint32_t status = archive.writeDword(value))
            return status;
    }
    if (const uint32_t status = archive.writeWord(body.hasDatabaseOffsets ? 1 : 0))
        return status;
    if (body.hasDatabaseOffsets) {
        if (const uint32_t status = archive.writeDword(static_cast<uint32_t>(body.databaseOffsets.size())))
            return status;
        for (uint32_t offset : body.databaseOffsets) {
            if (const uint32_t status = archive.writeDword(offset))
                return status;
        }
    }
    if (const uint32_t status = archive.writeWord(body.hasFormulaOffsets ? 1 : 0))
        return status;
    // The formula offsets live with the report state; the list is kept
    // for the format with none in it.
    if (body.hasFormulaOffsets) {
        if (const uint32_t status = archive.writeDword(0))
            return status;
    }
    if (const uint32_t status = archive.writeDword(body.lengths[DSDataSourceBodyRecord::ConstantFormulaLength]))
        return status;
    return archive.endRecord();
}

uint32_t loadBody(CSRecordArchive& archive, DSDataSourceBodyRecord& body, DSDataSourceBaseRecord& base)
{
    body = DSDataSourceBodyRecord();
    uint16_t version = BodyVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(BodyTag, version, EndTag, length))
        return status;
    body.version = version;
    if (const uint32_t status = loadBase(archive, base))
        return status;
    for (uint16_t& count : body.counts) {
        if (const uint32_t status = archive.readWord(count))
            return status;
    }
    const bool wide = version >= WideLengthsVersion;
    for (uint32_t& value : body.lengths) {
        if (const uint32_t status = readLength(archive, wide, value))
            return status;
    }
    if (const uint32_t status = archive.readDword(body.recordsSaved))
        return status;
    uint16_t ignored = 0;
    if (const uint32_t status = archive.readWord(ignored))
        return status;
    if (const uint32_t status = archive.readLong(body.dataDate))
        return status;
    if (const uint32_t status = archive.readLong(body.dataTime))
        return status;
    if (const uint32_t status = archive.readShort(body.savedRecordsValid))
        return status;
    if (const uint32_t status = archive.readShort(body.formulasValid))
        return status;
    if (const uint32_t status = archive.readShort(body.totallerValid))
        return status;
    if (const uint32_t status = archive.readDword(body.constantStreamNumber))
        return status;
    if (body.totallerValid != 0) {
        if (const uint32_t status = archive.readDword(body.totallerStreamNumber))
            return status;
        if (const uint32_t status = archive.readWord(body.totallerStreamVersion))
            return status;
        if (body.totallerStreamVersion == OlderTotallerStreamVersion)
            body.totallerValid = 1;
        else if (body.totallerStreamVersion != TotallerStreamVersion)
            body.totallerValid = 0;
    }
    if (const uint32_t status = archive.readShort(body.sortValid))
        return status;
    if (const uint32_t status = archive.readShort(body.savedFormulaStateFollows))
        return status;
    body.totallerOldForm = archive.bytesLeftInRecord() < 8;
    if (!body.totallerOldForm) {
        if (const uint32_t status = archive.readDword(body.totallerStart))
            return status;
        if (const uint32_t status = archive.readDword(body.totallerLength))
            return status;
    }
    body.constantOldForm = archive.bytesLeftInRecord() < 8;
    if (!body.constantOldForm) {
        if (const uint32_t status = archive.readDword(body.constantStart))
            return status;
        if (const uint32_t status = archive.readDword(body.constantLength))
            return status;
    }
    if (archive.bytesLeftInRecord() >= 2) {
        uint16_t present = 0;
        if (const uint32_t status = archive.readWord(present))
            return status;
        body.hasDatabaseOffsets = present != 0;
        if (body.hasDatabaseOffsets) {
            if (const uint32_t status = readOffsets(archive, body.databaseOffsets))
                return status;
        }
        if (const uint32_t status = archive.readWord(present))
            return status;
        body.hasFormulaOffsets = present != 0;
        if (body.hasFormulaOffsets) {
            if (const uint32_t status = readOffsets(archive, body.formulaOffsets))
                return status;
        }
    }
    body.constantFormulaImageLength = body.lengths[DSDataSourceBodyRecord::ConstantFormulaLength];
    if (archive.bytesLeftInRecord() >= 4) {
        if (const uint32_t status = archive.readDword(body.constantFormulaImageLength))
            return status;
    }
    return archive.skipRestOfRecord();
}

uint32_t storeEnd(CSRecordArchive& archive)
{
    if (const uint32_t status = archive.beginRecord(EndTag, EndVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t loadEnd(CSRecordArchive& archive)
{
    uint16_t version = EndVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(EndTag, version, EndTag, length))
        return status;
    return archive.skipRestOfRecord();
}

} // namespace DSDataSourceRecords
