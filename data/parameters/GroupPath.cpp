/*
 * Converts group paths between absolute and base-relative keys, compares them, and stores and
 * loads them as record data. Levels run from 1 in the arithmetic, while the array is indexed from
 * 0.
 */
#include "data/parameters/GroupPath.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

GroupPath GroupPath::relativeTo(const GroupPath& base) const
{
    GroupPath converted = *this;
    // Path 5, 7, 2 against base 3, 7 gives 2, 0, 2: levels below the base stay as they are.
    // Unsigned subtraction wraps, so absoluteFrom restores the key even when the base's is larger.
    for (uint16_t level = 1; level <= base.m_count && level <= m_count; ++level)
        converted.setEntry(level, getEntry(level) - base.getEntry(level));
    return converted;
}

GroupPath GroupPath::absoluteFrom(const GroupPath& base) const
{
    GroupPath converted = *this;
    for (uint16_t level = 1; level <= base.m_count && level <= m_count; ++level)
        converted.setEntry(level, getEntry(level) + base.getEntry(level));
    return converted;
}

bool GroupPath::operator==(const GroupPath& other) const
{
    if (m_count != other.m_count)
        return false;
    // Entries above the count may hold old values and are not compared.
    for (uint16_t index = 0; index < m_count; ++index) {
        if (m_entries[index] != other.m_entries[index])
            return false;
    }
    return true;
}

uint32_t GroupPath::store(CSRecordArchive& archive) const
{
    uint32_t status = archive.writeWord(m_count);
    if (status == Status::Ok)
        status = archive.writeDword(0);
    for (uint16_t index = 0; index < m_count && status == Status::Ok; ++index)
        status = archive.writeDword(m_entries[index]);
    return status;
}

uint32_t GroupPath::load(CSRecordArchive& archive)
{
    uint16_t count = 0;
    if (const uint32_t status = archive.readWord(count))
        return status;
    // The count is trusted only when its values are all in the record.
    if (count > MaxCount || archive.bytesLeftInRecord() < 4u * (count + 1u))
        return ReportError(Status::InvalidTlvRecord);
    std::array<uint32_t, MaxCount> entries{};
    uint32_t ignored = 0;
    uint32_t status = archive.readDword(ignored);
    for (uint16_t index = 0; index < count && status == Status::Ok; ++index)
        status = archive.readDword(entries[index]);
    if (status != Status::Ok)
        return status;
    // Reached only after every read succeeded.
    m_count = count;
    m_entries = entries;
    return Status::Ok;
}
