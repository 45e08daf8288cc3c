#include "formula/state/FLVarValueBlock.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

namespace {

uint32_t boundWidth(FLValueType base)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
    case FLType::DateTime:
        return 8;
    case FLType::Boolean:
        return 2;
    default:
        return 4;
    }
}

uint32_t writeBound(CSRecordArchive& archive, FLValueType base, const FLVarValueBound& bound)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        return archive.writeDouble(bound.amount);
    case FLType::Boolean:
        return archive.writeShort(static_cast<int16_t>(bound.boolean));
    case FLType::Date:
        return archive.writeLong(static_cast<int32_t>(bound.date));
    case FLType::Time:
        return archive.writeLong(static_cast<int32_t>(bound.time));
    case FLType::DateTime:
        if (uint32_t status = archive.writeLong(static_cast<int32_t>(bound.date)))
            return status;
        return archive.writeLong(static_cast<int32_t>(bound.time));
    default:
        return archive.writeString(bound.text);
    }
}

// The two archives through one reader: the tagged record archive, whose
// records may end before the flags bytes, and the older archive, which
// always holds them.
struct RecordReader {
    CSRecordArchive& archive;
    uint32_t readAmount(double& value) { return archive.readDouble(value); }
    uint32_t readWord(uint16_t& value) { return archive.readWord(value); }
    uint32_t readDword(uint32_t& value) { return archive.readDword(value); }
    uint32_t readString(CString& value) { return archive.readString(value); }
    uint32_t readByte(uint8_t& value) { return archive.readByte(value); }
    bool holdsMore() const { return archive.bytesLeftInRecord() > 0; }
};

struct LegacyReader {
    CSArchive& archive;
    uint32_t readAmount(double& value) { return archive.readDoubleSafe(value); }
    uint32_t readWord(uint16_t& value) { return archive.readWordSafe(value); }
    uint32_t readDword(uint32_t& value) { return archive.readDwordSafe(value); }
    uint32_t readString(CString& value) { return archive.readStringSafe(value); }
    uint32_t readByte(uint8_t& value) { return archive.readByteSafe(value); }
    bool holdsMore() const { return true; }
};

template <typename Reader> uint32_t readBound(Reader& reader, FLValueType base, FLVarValueBound& bound)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        return reader.readAmount(bound.amount);
    case FLType::Boolean:
        return reader.readWord(bound.boolean);
    case FLType::Date:
        return reader.readDword(bound.date);
    case FLType::Time:
        return reader.readDword(bound.time);
    case FLType::DateTime:
        if (uint32_t status = reader.readDword(bound.date))
            return status;
        return reader.readDword(bound.time);
    default:
        return reader.readString(bound.text);
    }
}

template <typename Reader>
uint32_t readEntries(Reader& reader, FLValueType type, std::vector<FLVarValueEntry>& entries)
{
    const FLValueType base = BaseValueType(type);
    const bool range = IsRangeValueType(type);
    const bool rangeArray = IsRangeArrayValueType(type);
    for (FLVarValueEntry& each : entries) {
        if (uint32_t status = readBound(reader, base, each.lower))
            return status;
        if (range) {
            if (uint32_t status = readBound(reader, base, each.upper))
                return status;
        }
        each.flags = 3;
        if (range && !rangeArray && reader.holdsMore()) {
            if (uint32_t status = reader.readByte(each.flags))
                return status;
        }
    }
    if (!rangeArray || !reader.holdsMore())
        return 0;
    for (FLVarValueEntry& each : entries) {
        if (uint32_t status = reader.readByte(each.flags))
            return status;
    }
    return 0;
}

} // namespace

bool FLVarValueBound::operator==(const FLVarValueBound& other) const
{
    return amount == other.amount && boolean == other.boolean && date == other.date && time == other.time
        && text == other.text;
}

bool FLVarValueBlock::holdsValueType(FLValueType type)
{
    return type >= FLType::Number && type <= FLType::StringRangeArray && type != FLType::Unassigned;
}

std::unique_ptr<FLVarValueBlock> FLVarValueBlock::make(FLValueType type, uint16_t count)
{
    if (!holdsValueType(type))
        return nullptr;
    const bool array = IsArrayValueType(type);
    std::unique_ptr<FLVarValueBlock> block(new (std::nothrow) FLVarValueBlock(type, array ? count : 0));
    if (!block)
        return nullptr;
    try {
        block->m_entries.resize(array ? count : 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return block;
}

uint32_t FLVarValueBlock::storedSizeOf(FLValueType type, uint16_t count)
{
    const uint32_t entries = IsArrayValueType(type) ? count : 1;
    const bool range = IsRangeValueType(type);
    const uint32_t bounds = range ? 2 : 1;
    return entries * (bounds * boundWidth(BaseValueType(type)) + (range ? 1 : 0));
}

uint32_t FLVarValueBlock::getStoredSize() const
{
    return storedSizeOf(m_type, m_count);
}

bool FLVarValueBlock::equals(const FLVarValueBlock& other) const
{
    return m_type == other.m_type && m_count == other.m_count && m_entries == other.m_entries;
}

std::unique_ptr<FLVarValueBlock> FLVarValueBlock::copy() const
{
    std::unique_ptr<FLVarValueBlock> block(new (std::nothrow) FLVarValueBlock(m_type, m_count));
    if (!block)
        return nullptr;
    try {
        block->m_entries = m_entries;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return block;
}

uint32_t FLVarValueBlock::store(CSRecordArchive& archive) const
{
    const FLValueType base = BaseValueType(m_type);
    const bool range = IsRangeValueType(m_type);
    for (const FLVarValueEntry& each : m_entries) {
        if (uint32_t status = writeBound(archive, base, each.lower))
            return status;
        if (range) {
            if (uint32_t status = writeBound(archive, base, each.upper))
                return status;
        }
        // A range that is no array has its flags right after its bounds.
        if (range && !IsArrayValueType(m_type)) {
            if (uint32_t status = archive.writeByte(each.flags))
                return status;
        }
    }
    if (!IsRangeArrayValueType(m_type))
        return 0;
    for (const FLVarValueEntry& each : m_entries) {
        if (uint32_t status = archive.writeByte(each.flags))
            return status;
    }
    return 0;
}

uint32_t FLVarValueBlock::read(CSRecordArchive& archive)
{
    RecordReader reader{archive};
    return readEntries(reader, m_type, m_entries);
}

uint32_t FLVarValueBlock::readLegacy(CSArchive& archive)
{
    LegacyReader reader{archive};
    return readEntries(reader, m_type, m_entries);
}
