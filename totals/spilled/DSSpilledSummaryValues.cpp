/*
 * Packs one group's summary values into a bitmap of two-bit codes followed by value bytes, and
 * unpacks that form and an older block form again. Writing appends to the caller's buffer and
 * picks the shortest form a value survives; reading lets the code alone decide how many bytes come
 * next. Both decoders run through one loop, with flags choosing how a text is stored. Nothing in
 * the bytes names a value's type, so the reader needs the same type list and stored count as the
 * writer. No state is kept between calls.
 */
#include "totals/spilled/DSSpilledSummaryValues.h"

#include "data/values/DataValueTypes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CodePages.h"
#include "totals/summaries/TotallerStatus.h"

#include <cstring>
#include <new>

namespace {

// These numbers are stored data, so changing one makes existing images unreadable. Full must stay
// 0, because the writer starts from a zeroed bitmap. A bitmap byte of 0x39 reads, from its low
// bits up, as none, zero, short, full.
constexpr uint8_t FullCode = 0;
constexpr uint8_t NoneCode = 1;
constexpr uint8_t ZeroCode = 2;
constexpr uint8_t ShortCode = 3;

// Least significant byte first: 0x1234 in 2 bytes is appended as 34 12.
void putLittle(std::vector<uint8_t>& out, uint64_t value, uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t getLittle(const uint8_t* bytes, uint32_t count)
{
    uint64_t value = 0;
    // Each byte is widened to 64 bits before the shift, since shifting a 32-bit int by 32 or more
    // is undefined. The count may therefore be at most 8.
    for (uint32_t i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

bool isNumeric(int32_t type)
{
    return type == DSValueType::Number || type == DSValueType::Currency;
}

// Reads 8 or 4 bytes unchecked, so the caller must compare the value's size with heldSize first.
// The number 0.5 survives the trip through float and is short; 0.1 does not and stays at 8 bytes.
// A count of 65535 is short, 65536 is not.
bool hasShortForm(const DSSpilledSummaryType& type, const DSSpilledSummaryValue& value)
{
    if (isNumeric(type.valueType)) {
        double number = 0;
        std::memcpy(&number, value.bytes.data(), 8);
        const auto narrow = static_cast<float>(number);
        // A NaN never equals itself and so keeps its 8 bytes.
        return static_cast<double>(narrow) == number;
    }
    if (type.valueType == DSValueType::UInt32) {
        uint32_t count = 0;
        std::memcpy(&count, value.bytes.data(), 4);
        return count <= 0xFFFF;
    }
    return false;
}

// Bytes a full value of `type` must hold in memory; 0 for a text.
uint32_t heldSize(const DSSpilledSummaryType& type)
{
    if (isNumeric(type.valueType))
        return 8;
    if (type.valueType == DSValueType::UInt32)
        return 4;
    if (type.valueType == DSValueType::String)
        return 0;
    return type.valueSize;
}

} // namespace

namespace DSSpilledSummaryValues {

uint32_t encode(const std::vector<DSSpilledSummaryType>& types, uint32_t stored,
                const std::vector<DSSpilledSummaryValue>& values, std::vector<uint8_t>& out)
{
    // The loop indexes both lists up to `stored`, so both must be at least that long.
    if (stored > types.size() || stored > values.size())
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
    try {
        // Kept as an offset, not a pointer: `out` may already hold earlier data and can reallocate
        // as values are appended.
        const size_t bitmapAt = out.size();
        out.resize(bitmapAt + bitmapBytes(stored), 0);
        for (uint32_t i = 0; i < stored; ++i) {
            const DSSpilledSummaryType& type = types[i];
            const DSSpilledSummaryValue& value = values[i];
            uint8_t code = FullCode;
            if (value.kind == DSSpilledSummaryValue::Kind::none) {
                code = NoneCode;
            } else if (value.kind == DSSpilledSummaryValue::Kind::zero) {
                code = ZeroCode;
            } else if (type.valueType == DSValueType::String) {
                // UTF-16 units ending in a NUL.
                if (value.bytes.size() < 2 || value.bytes.size() % 2 != 0 || value.bytes.size() > 0xFFFFFFFF ||
                    value.bytes[value.bytes.size() - 1] != 0 || value.bytes[value.bytes.size() - 2] != 0)
                    return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
                // The length counts the NUL, so a two-character text is written as length 6 and
                // then 6 bytes.
                putLittle(out, value.bytes.size(), 4);
                out.insert(out.end(), value.bytes.begin(), value.bytes.end());
            } else {
                const uint32_t size = heldSize(type);
                // Must come before hasShortForm and the copies below, which rely on this size.
                if (value.bytes.size() != size)
                    return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
                if (hasShortForm(type, value)) {
                    code = ShortCode;
                    if (isNumeric(type.valueType)) {
                        double number = 0;
                        std::memcpy(&number, value.bytes.data(), 8);
                        const auto narrow = static_cast<float>(number);
                        uint32_t bits = 0;
                        std::memcpy(&bits, &narrow, 4);
                        putLittle(out, bits, 4);
                    } else {
                        putLittle(out, getLittle(value.bytes.data(), 2), 2);
                    }
                } else if (isNumeric(type.valueType) || type.valueType == DSValueType::UInt32) {
                    uint64_t bits = 0;
                    std::memcpy(&bits, value.bytes.data(), size);
                    putLittle(out, bits, size);
                } else {
                    out.insert(out.end(), value.bytes.begin(), value.bytes.end());
                }
            }
            // Summary 5 has its code in byte 1 at bit 2, so a short code there ORs in 12. OR is
            // enough because the bitmap was zeroed and each summary is visited once.
            out[bitmapAt + (2 * i) / 8] |= static_cast<uint8_t>(code << ((2 * i) % 8));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

namespace {

// The text of a fixed block at `bytes` (`available` left), up to its NUL,
// as UTF-16 with the NUL; false when the NUL is missing.
bool fixedBlockText(const uint8_t* bytes, uint32_t available, bool unicode, std::vector<uint8_t>& text,
                    uint32_t& taken)
{
    text.clear();
    if (unicode) {
        // Steps by whole units, so an odd last byte is not read. `taken` includes the NUL: one
        // character and its NUL take 4 bytes.
        for (uint32_t at = 0; at + 1 < available; at += 2) {
            text.push_back(bytes[at]);
            text.push_back(bytes[at + 1]);
            if (bytes[at] == 0 && bytes[at + 1] == 0) {
                taken = at + 2;
                return true;
            }
        }
        return false;
    }
    uint32_t length = 0;
    while (length < available && bytes[length] != 0)
        ++length;
    if (length == available)
        return false;
    // Counts the stored bytes with the NUL, not the converted units, because the caller moves
    // through the stored bytes by it.
    taken = length + 1;
    std::vector<char16_t> wide(length + 1, 0);
    // MultiByteToWideChar fails on a length of 0, so an empty text skips it and keeps just the NUL
    // already in `wide`.
    if (length != 0) {
        const int made = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                                             reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(length));
        if (made <= 0)
            return false;
        // Multi-byte characters can give fewer units than bytes, so the buffer is cut to what was
        // made. Given an explicit length, the conversion adds no NUL, hence the one set here.
        wide.resize(static_cast<size_t>(made) + 1);
        wide[static_cast<size_t>(made)] = 0;
    }
    text.resize(wide.size() * 2);
    std::memcpy(text.data(), wide.data(), text.size());
    return true;
}

// Walks the bitmap and the value bytes in step, with `at` as the next unread byte. Every failure
// leaves `values` empty and `used` at 0, so a caller sees no partly decoded group.
uint32_t decodeValues(const std::vector<DSSpilledSummaryType>& types, uint32_t stored, const uint8_t* bytes,
                      uint32_t available, std::vector<DSSpilledSummaryValue>& values, uint32_t& used,
                      uint32_t maxTextBytes, bool fixedBlock, bool unicode)
{
    used = 0;
    values.clear();
    const auto damaged = [&values] {
        values.clear();
        return ReportError(DSTotallerStatus::SummaryValuesReadFailed);
    };
    if (stored > types.size())
        return ReportError(DSTotallerStatus::SummaryValuesReadFailed, ReportError(Status::NotSupported));
    const uint32_t bitmap = bitmapBytes(stored);
    // From here on `at` never exceeds `available`. The checks below compare sizes with `available
    // - at`, which then cannot wrap, whereas `at + size` could.
    if (bitmap > available)
        return damaged();
    uint32_t at = bitmap;
    try {
        values.resize(stored);
        for (uint32_t i = 0; i < stored; ++i) {
            const DSSpilledSummaryType& type = types[i];
            DSSpilledSummaryValue& value = values[i];
            const uint8_t code = (bytes[(2 * i) / 8] >> ((2 * i) % 8)) & 3;
            if (code == NoneCode) {
                value.kind = DSSpilledSummaryValue::Kind::none;
                continue;
            }
            if (code == ZeroCode) {
                value.kind = DSSpilledSummaryValue::Kind::zero;
                continue;
            }
            value.kind = DSSpilledSummaryValue::Kind::full;
            if (code == ShortCode) {
                if (isNumeric(type.valueType)) {
                    if (available - at < 4)
                        return damaged();
                    const auto bits = static_cast<uint32_t>(getLittle(bytes + at, 4));
                    float narrow = 0;
                    std::memcpy(&narrow, &bits, 4);
                    const auto number = static_cast<double>(narrow);
                    value.bytes.resize(8);
                    std::memcpy(value.bytes.data(), &number, 8);
                    at += 4;
                } else if (type.valueType == DSValueType::UInt32) {
                    if (available - at < 2)
                        return damaged();
                    const auto count = static_cast<uint32_t>(getLittle(bytes + at, 2));
                    value.bytes.resize(4);
                    std::memcpy(value.bytes.data(), &count, 4);
                    at += 2;
                } else {
                    // No other type has a short form.
                    return damaged();
                }
                continue;
            }
            // Must precede the length-prefixed branch, which tests the same type and would take
            // the first characters for a length.
            if (type.valueType == DSValueType::String && fixedBlock) {
                uint32_t taken = 0;
                if (!fixedBlockText(bytes + at, available - at, unicode, value.bytes, taken))
                    return damaged();
                at += taken;
                continue;
            }
            if (type.valueType == DSValueType::String) {
                if (available - at < 4)
                    return damaged();
                const auto length = static_cast<uint32_t>(getLittle(bytes + at, 4));
                at += 4;
                // The order matters: the length is known to be at least 2 and inside the buffer
                // before its last two bytes are looked at.
                if (length < 2 || length % 2 != 0 || length > maxTextBytes || length > available - at ||
                    bytes[at + length - 1] != 0 || bytes[at + length - 2] != 0)
                    return damaged();
                value.bytes.assign(bytes + at, bytes + at + length);
                at += length;
                continue;
            }
            // Texts have left the loop body by now, so a size of 0 here can come only from the
            // type's own valueSize and gives a full value without bytes.
            const uint32_t size = heldSize(type);
            if (size > available - at)
                return damaged();
            if (isNumeric(type.valueType) || type.valueType == DSValueType::UInt32) {
                const uint64_t bits = getLittle(bytes + at, size);
                value.bytes.resize(size);
                std::memcpy(value.bytes.data(), &bits, size);
            } else {
                value.bytes.assign(bytes + at, bytes + at + size);
            }
            at += size;
        }
    } catch (const std::bad_alloc&) {
        values.clear();
        return ReportError(DSTotallerStatus::SummaryValuesReadFailed, ReportError(Status::MemoryFull));
    }
    used = at;
    return Status::Ok;
}

} // namespace

uint32_t decode(const std::vector<DSSpilledSummaryType>& types, uint32_t stored, const uint8_t* bytes,
                uint32_t available, std::vector<DSSpilledSummaryValue>& values, uint32_t& used, uint32_t maxTextBytes)
{
    // The last flag applies only to fixed-block texts and has no effect here.
    return decodeValues(types, stored, bytes, available, values, used, maxTextBytes, false, true);
}

uint32_t fixedBlockBytes(const std::vector<DSSpilledSummaryType>& types, uint32_t stored)
{
    // Short forms are ignored and a text counts its whole field: a number, an unsigned count and a
    // 20-byte text give 1 + 8 + 4 + 20 = 33. The sum is 64-bit so that large field sizes reach the
    // cap of 0xFFFFFFFF instead of wrapping to a small block.
    uint64_t bytes = bitmapBytes(stored);
    for (uint32_t i = 0; i < stored && i < types.size(); ++i)
        bytes += types[i].valueType == DSValueType::String ? types[i].valueSize : heldSize(types[i]);
    return bytes > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(bytes);
}

uint32_t decodeFixedBlock(const std::vector<DSSpilledSummaryType>& types, uint32_t stored, const uint8_t* bytes,
                          uint32_t available, bool unicode, std::vector<DSSpilledSummaryValue>& values,
                          uint32_t& used)
{
    // `used` may come out below the block size, since short values and texts ending early leave a
    // tail unread. The text limit passed here is not consulted, as fixed-block texts are bounded
    // by the block itself.
    return decodeValues(types, stored, bytes, available, values, used, available, true, unicode);
}

} // namespace DSSpilledSummaryValues
