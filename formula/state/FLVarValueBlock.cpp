#include "formula/state/FLVarValueBlock.h"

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

uint32_t readBound(CSRecordArchive& archive, FLValueType base, FLVarValueBound& bound)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        return archive.readDouble(bound.amount);
    case FLType::Boolean:
        return archive.readWord(bound.boolean);
    case FLType::Date:
        return archive.readDword(bound.date);
    case FLType::Time:
        return archive.readDword(bound.time);
    case FLType::DateTime:
        if (uint32_t status = archive.readDword(bound.date))
            return status;
        return archive.readDword(bound.time);
    default:
        return archive.readString(bound.text);
    }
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
    const FLValueType base = BaseValueType(m_type);
    const bool range = IsRangeValueType(m_type);
    const bool rangeArray = IsRangeArrayValueType(m_type);
    for (FLVarValueEntry& each : m_entries) {
        if (uint32_t status = readBound(archive, base, each.lower))
            return status;
        if (range) {
            if (uint32_t status = readBound(archive, base, each.upper))
                return status;
        }
        each.flags = 3;
        if (range && !rangeArray && archive.bytesLeftInRecord() > 0) {
            if (uint32_t status = archive.readByte(each.flags))
                return status;
        }
    }
    if (!rangeArray || archive.bytesLeftInRecord() == 0)
        return 0;
    for (FLVarValueEntry& each : m_entries) {
        if (uint32_t status = archive.readByte(each.flags))
            return status;
    }
    return 0;
}
