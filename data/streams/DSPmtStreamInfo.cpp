/*
 * Copies, compares and archives the small stream records. In the permanent kind, store and load
 * handle the fields purely by position, so both must keep the same fields in the same order. Both
 * run as a chain in which each step is taken only while the status is Ok, and the first failure
 * decides the result.
 */
#include "data/streams/DSPmtStreamInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(DSTempStreamInfo, CSObject)
IMPLEMENT_DYNAMIC(DSPmtStreamInfo, CSObject)

DSTempStreamInfo& DSTempStreamInfo::operator=(const DSTempStreamInfo& other)
{
    for (int index = 0; index < 3; ++index)
        values[index] = other.values[index];
    return *this;
}

bool DSTempStreamInfo::operator==(const DSTempStreamInfo& other) const
{
    return values[0] == other.values[0] && values[1] == other.values[1] && values[2] == other.values[2];
}

// The base starts fresh; only the record's own fields are taken over.
DSPmtStreamInfo::DSPmtStreamInfo(const DSPmtStreamInfo& other)
    : CSObject(), streamNumber(other.streamNumber), baseName(other.baseName), word(other.word), first(other.first),
      second(other.second)
{
}

DSPmtStreamInfo& DSPmtStreamInfo::operator=(const DSPmtStreamInfo& other)
{
    streamNumber = other.streamNumber;
    baseName = other.baseName;
    word = other.word;
    first = other.first;
    second = other.second;
    return *this;
}

bool DSPmtStreamInfo::operator==(const DSPmtStreamInfo& other) const
{
    return streamNumber == other.streamNumber && baseName == other.baseName && word == other.word
        && first == other.first && second == other.second;
}

uint32_t DSPmtStreamInfo::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writeDword(streamNumber);
    if (status == Status::Ok)
        status = archive.writeString(baseName.GetString());
    if (status == Status::Ok)
        status = archive.writeWord(word);
    if (status == Status::Ok)
        status = archive.writeDword(first);
    if (status == Status::Ok)
        status = archive.writeDword(second);
    // The record is ended only after all its fields went in; otherwise the caller gets the status
    // of the write that failed.
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSPmtStreamInfo::load(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, StopTag, length))
        return status;
    // Fields are read into a local record, so a failure at any later step leaves this one
    // unchanged.
    DSPmtStreamInfo read;
    uint32_t status = archive.readDword(read.streamNumber);
    if (status == Status::Ok)
        status = archive.readString(read.baseName);
    if (status == Status::Ok)
        status = archive.readWord(read.word);
    if (status == Status::Ok)
        status = archive.readDword(read.first);
    if (status == Status::Ok)
        status = archive.readDword(read.second);
    // A record that ends before its fields is damaged, whichever field it
    // cuts.
    if (status == Status::ReadPastEndOfTslvRecord || status == Status::EndOfFile)
        return ReportError(Status::InvalidTlvRecord, status);
    // Other failures go back to the caller as they are, without being turned into
    // InvalidTlvRecord.
    if (status != Status::Ok)
        return status;
    // Data after the known fields is passed over, so a longer record still loads. This comes
    // before the assignment because its failure must also leave this record alone.
    if (const uint32_t left = archive.skipRestOfRecord())
        return left;
    *this = read;
    return Status::Ok;
}
