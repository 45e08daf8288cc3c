/*
 * Holds a variable's value as a list of entries and moves that list to and from archives. The
 * templates bound and entries define the stored order once; store, read and readLegacy differ only
 * in the field adapter they pass in. make fixes the type and count, and both readers fill entries
 * that already exist, so a block must be made with the right type and count before it is read.
 */
#include "formula/state/FLVarValueBlock.h"

#include "report/fields/ArchiveFieldIo.h"

#include <new>

namespace {

// Gives the bytes one bound counts for in the stored size. Dates, times and strings take the
// default of 4; a date-time is two such words, hence 8.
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

// One walk over a bound serves writing and both readers: an adapter of
// report/fields/ArchiveFieldIo.h moves each field by its type.
template <typename Io, typename Bound> uint32_t bound(Io& io, FLValueType base, Bound& value)
{
    switch (base) {
    case FLType::Number:
    case FLType::Currency:
        return io.field(value.amount);
    case FLType::Boolean:
        return io.field(value.boolean);
    case FLType::Date:
        return io.field(value.date);
    case FLType::Time:
        return io.field(value.time);
    case FLType::DateTime:
        // A failed date stops the walk here, so the time is not attempted on an archive already in
        // error.
        if (uint32_t status = io.field(value.date))
            return status;
        return io.field(value.time);
    default:
        return io.field(value.text);
    }
}

// The entries in their stored order: the bounds (both of a range, all 2n
// of a range array), a range's flags byte after its bounds, a range
// array's n flags bytes after all of them. A reader that reaches the end
// of a record before flags bytes leaves them 3.
template <typename Io, typename Entries> uint32_t entries(Io& io, FLValueType type, Entries& all)
{
    const FLValueType base = BaseValueType(type);
    const bool range = IsRangeValueType(type);
    const bool rangeArray = IsRangeArrayValueType(type);
    for (auto& each : all) {
        if (uint32_t status = bound(io, base, each.lower))
            return status;
        if (range) {
            if (uint32_t status = bound(io, base, each.upper))
                return status;
        }
        // The writer walks const entries, so this assignment must not be compiled for it; `if
        // constexpr` drops it there. Readers set the default before they know whether flags
        // follow.
        if constexpr (Io::reads)
            each.flags = 3;
        if (range && !rangeArray && io.more()) {
            if (uint32_t status = io.field(each.flags))
                return status;
        }
    }
    // A range array's flags come in a second pass because they are stored behind the last bound,
    // not beside their own entry.
    if (!rangeArray || !io.more())
        return 0;
    for (auto& each : all) {
        if (uint32_t status = io.field(each.flags))
            return status;
    }
    return 0;
}

} // namespace

bool FLVarValueBound::operator==(const FLVarValueBound& other) const
{
    // A bound does not know its type, so all five fields are compared. Fields the type does not
    // use keep their defaults, since the readers leave them alone.
    return amount == other.amount && boolean == other.boolean && date == other.date && time == other.time
        && text == other.text;
}

bool FLVarValueBlock::holdsValueType(FLValueType type)
{
    // Relies on the numeric order of FLType: Number first, StringRangeArray last and Unassigned in
    // between.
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
        // An array of count 0 gets no entries, while other types get exactly one although their
        // count is kept as 0.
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
    // A number range array of 3 gives 3 * (2 * 8 + 1) = 51, a single date-time range 1 * (2 * 8 +
    // 1) = 17.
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
    RecordFieldWriter writer{archive};
    return entries(writer, m_type, m_entries);
}

uint32_t FLVarValueBlock::read(CSRecordArchive& archive)
{
    // Neither type nor count is read here. A nonzero status leaves the entries before the failure
    // already overwritten.
    RecordFieldReader reader{archive};
    return entries(reader, m_type, m_entries);
}

uint32_t FLVarValueBlock::readLegacy(CSArchive& archive)
{
    LegacyFieldReader reader{archive};
    return entries(reader, m_type, m_entries);
}
