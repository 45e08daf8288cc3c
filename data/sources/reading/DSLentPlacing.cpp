/*
 * Fills a record from a row's values, placing lent values directly and copying the others first.
 * placeRowValues asks the rowset to lend the whole row, then places each field's lent value or,
 * where there is none, reads it with getValue into the spare row value. The spare also carries
 * lent texts that are long or hold a NUL, so nothing a caller left in it survives.
 */
#include "data/sources/reading/DSLentPlacing.h"

#include <bit>
#include <new>

namespace {

// Four bytes (the low 32 bits of `four`) each moved into the low byte of
// its own 16-bit lane, in order.
uint64_t spreadIntoUnits(uint64_t four)
{
    // For example 0x44434241 becomes 0x0000444300004241 here and 0x0044004300420041 after the next
    // step: the units of ABCD, lowest first.
    four = (four | (four << 16)) & 0x0000FFFF0000FFFFu;
    return (four | (four << 8)) & 0x00FF00FF00FF00FFu;
}

} // namespace

void WidenAsciiInto(uint8_t* place, const uint8_t* ascii, size_t count)
{
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= count; i += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, ascii + i, sizeof eight);
            const uint64_t low = spreadIntoUnits(eight & 0xFFFFFFFFu);
            const uint64_t high = spreadIntoUnits(eight >> 32);
            std::memcpy(place + i * 2, &low, sizeof low);
            std::memcpy(place + i * 2 + 8, &high, sizeof high);
        }
    }
    // Takes the up to seven bytes left over, or the whole text where the byte order is not
    // little-endian.
    for (; i < count; ++i) {
        const auto unit = static_cast<char16_t>(ascii[i]);
        std::memcpy(place + i * 2, &unit, sizeof unit);
    }
}

uint32_t PlaceLongLentText(const DSReadingField& field, const DSLentValue& value, std::vector<uint8_t>& buffer,
    DSMemoValCollection& memos, DSRowValue& spare)
{
    spare.isNull = false;
    spare.isText = true;
    spare.bytes.clear();
    try {
        if (value.kind == DSLentValue::Kind::Units)
            spare.text.assign(value.units, value.count);
        else
            spare.text.assign(value.ascii, value.ascii + value.count);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return DSDataSource::placeValue(field, spare, buffer, memos);
}

uint32_t DSDataSourceRowset::placeReadValue(size_t index, const DSReadingField& field, std::vector<uint8_t>& buffer,
    DSMemoValCollection& memos, DSRowValue& spare)
{
    if (const uint32_t status = getValue(index, spare))
        return status;
    return DSDataSource::placeValue(field, spare, buffer, memos);
}

uint32_t DSDataSourceRowset::placeRowValues(const std::vector<DSReadingField>& fields, std::vector<uint8_t>& buffer,
    DSMemoValCollection& memos, DSRowValue& spare)
{
    std::vector<DSLentValue> lent;
    if (const uint32_t status = lendValues(lent))
        return status;
    for (size_t i = 0; i < fields.size(); ++i) {
        const DSReadingField& field = fields[i];
        if (!HoldsValueInRecord(field.valueType))
            continue;
        // The lent list may be shorter than the fields; a field past its end is read the ordinary
        // way.
        const uint32_t status = i < lent.size() && lent[i].kind != DSLentValue::Kind::Unlent
            ? PlaceLentValue(field, lent[i], buffer, memos, spare)
            : placeReadValue(i, field, buffer, memos, spare);
        // Fields before this one keep the bits they were given; the failed one and those after it
        // lose theirs.
        if (status) {
            ClearValuesPresentFrom(fields, i, buffer);
            return status;
        }
    }
    return Status::Ok;
}
