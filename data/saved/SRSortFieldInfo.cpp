/*
 * Describes the keys by which saved records are sorted and carries each key to and from a record
 * of its own in the archive. A key is stored in a narrow or a wide form depending on its offset,
 * and loading accepts both. The list of keys relies on the key comparison to refuse duplicates and
 * to tell whether two sort orders are the same. The order of the keys counts in that comparison.
 */
#include "data/saved/SRSortFieldInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

IMPLEMENT_DYNAMIC(SRSortFieldInfo, CSObject)
IMPLEMENT_DYNAMIC(SRRecordSortInfo, CSObject)

SRSortFieldInfo::SRSortFieldInfo(const SRSortFieldInfo& other) : CSObject()
{
    *this = other;
}

SRSortFieldInfo& SRSortFieldInfo::operator=(const SRSortFieldInfo& other)
{
    valueType = other.valueType;
    kind = other.kind;
    length = other.length;
    offset = other.offset;
    value = other.value;
    first = other.first;
    second = other.second;
    fieldItem = other.fieldItem;
    direction = other.direction;
    return *this;
}

// Which members count depends on how the key is placed. Two PlacedByItem keys with the same field
// item are equal even if their offsets are 8 and 24, because the item identifies the field.
bool SRSortFieldInfo::operator==(const SRSortFieldInfo& other) const
{
    if (valueType != other.valueType || kind != other.kind || length != other.length || first != other.first
        || second != other.second || fieldItem != other.fieldItem || direction != other.direction)
        return false;
    if (kind != PlacedByItem)
        return offset == other.offset;
    // With no field item to go by, value has to agree as well; otherwise it is ignored.
    return fieldItem != NoFieldItem || value == other.value;
}

uint32_t SRSortFieldInfo::store(CSRecordArchive& archive)
{
    // Only the offset changes its width: 65535 still fits into a word, while 65536 needs the wide
    // version. The reader tells the two apart by the version.
    const bool wide = offset > 0xFFFF;
    uint32_t status = archive.beginRecord(RecordTag, wide ? WideVersion : RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writePackedLong(valueType);
    if (status == Status::Ok)
        status = archive.writePackedLong(kind);
    if (status == Status::Ok)
        status = archive.writeWord(length);
    if (status == Status::Ok)
        status = wide ? archive.writeDword(offset) : archive.writeWord(static_cast<uint16_t>(offset));
    if (status == Status::Ok)
        status = archive.writeWord(value);
    if (status == Status::Ok)
        status = archive.writePackedLong(first);
    if (status == Status::Ok)
        status = archive.writePackedLong(second);
    if (status == Status::Ok)
        status = archive.writeWord(fieldItem);
    if (status == Status::Ok)
        status = archive.writeShort(direction);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

// With a nonzero itemBytes, a string key whose length is exactly half of it is taken as counted in
// characters and corrected: length 10 with itemBytes 20 becomes 20. Zero leaves the length as
// stored.
uint32_t SRSortFieldInfo::load(CSRecordArchive& archive, uint32_t itemBytes)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t recordLength = 0;
    if (const uint32_t status = archive.readRecordHeader(tag, version, recordLength))
        return status;
    if (tag != RecordTag)
        return ReportError(Status::InvalidTlvRecord);
    if (version > WideVersion)
        return ReportError(Status::BadVersion);
    // The fields go into a temporary that is assigned at the very end, so a failed load leaves
    // this object unchanged.
    SRSortFieldInfo read;
    int32_t packed = 0;
    uint32_t status = archive.readPackedLong(packed);
    read.valueType = static_cast<uint32_t>(packed);
    if (status == Status::Ok) {
        status = archive.readPackedLong(packed);
        read.kind = static_cast<uint32_t>(packed);
    }
    if (status == Status::Ok)
        status = archive.readWord(read.length);
    if (status == Status::Ok) {
        if (version >= WideVersion) {
            status = archive.readDword(read.offset);
        } else {
            uint16_t narrow = 0;
            status = archive.readWord(narrow);
            read.offset = narrow;
        }
    }
    if (status == Status::Ok)
        status = archive.readWord(read.value);
    if (status == Status::Ok) {
        status = archive.readPackedLong(packed);
        read.first = static_cast<uint32_t>(packed);
    }
    if (status == Status::Ok) {
        status = archive.readPackedLong(packed);
        read.second = static_cast<uint32_t>(packed);
    }
    if (status == Status::Ok)
        status = archive.readWord(read.fieldItem);
    // The direction is optional: a record that ends before it is valid and keeps the default of a
    // new object.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(read.direction);
    if (status == Status::ReadPastEndOfTslvRecord || status == Status::EndOfFile)
        return ReportError(Status::InvalidTlvRecord, status);
    if (status != Status::Ok)
        return status;
    if (const uint32_t left = archive.skipRestOfRecord())
        return left;
    // Older files counted the characters of a string key.
    if (read.valueType == StringType && itemBytes != 0 && uint32_t{read.length} * 2 == itemBytes)
        read.length = static_cast<uint16_t>(itemBytes);
    *this = read;
    return Status::Ok;
}

// False means either that an equal key is present or that memory ran out; in both cases the list
// is unchanged.
bool SRRecordSortInfo::addUnlessPresent(const SRSortFieldInfo& info)
{
    for (const auto& field : fields)
        if (*field == info)
            return false;
    try {
        fields.push_back(std::make_unique<SRSortFieldInfo>(info));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool SRRecordSortInfo::operator==(const SRRecordSortInfo& other) const
{
    return first == other.first && hasSameFields(other);
}

bool SRRecordSortInfo::hasSameFields(const SRRecordSortInfo& other) const
{
    if (fields.size() != other.fields.size())
        return false;
    // Compared pair by pair, so the same keys in another order are a different sort.
    for (size_t index = 0; index < fields.size(); ++index)
        if (!(*fields[index] == *other.fields[index]))
            return false;
    return true;
}
