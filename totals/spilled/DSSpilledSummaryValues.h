#pragma once
// The compact form of one group's summary values in a spilled image: a
// bitmap of two bits per stored summary (00 a full value, 10 no value, 01
// the zero marker, 11 a short value), then the values of the full and
// short ones in summary order. Numbers and currencies are a 4-byte float
// when the double survives the round trip, else 8 bytes; unsigned counts
// are 2 bytes when they fit, else 4; a text is a u32 byte length (with the
// NUL) and its UTF-16 units with the NUL; any other type takes the size its
// field gives.
//
// Only the summaries before the first percentage-base copy are stored, and
// the bitmap covers exactly those: (2 x stored + 7) / 8 bytes. Readers stop
// at the same place, so the copies are never flagged.
#include <cstdint>
#include <vector>

struct DSSpilledSummaryValue {
    enum class Kind : uint8_t { full, none, zero };
    Kind kind = Kind::none;
    // The value bytes as held in memory (host order), for `full` only.
    std::vector<uint8_t> bytes;
};

// What a reader and writer must know of one summary of the level.
struct DSSpilledSummaryType {
    int32_t valueType = 0;
    // Bytes of a value of a type without a form of its own.
    uint32_t valueSize = 0;
};

namespace DSSpilledSummaryValues {

// Bitmap bytes for `stored` summaries.
constexpr uint32_t bitmapBytes(uint32_t stored)
{
    return (2 * stored + 7) / 8;
}

// Appends the compact form of `values` (one per type, the first `stored`
// of them kept) to `out`. 30366 when a value does not match its type.
[[nodiscard]] uint32_t encode(const std::vector<DSSpilledSummaryType>& types, uint32_t stored,
                              const std::vector<DSSpilledSummaryValue>& values, std::vector<uint8_t>& out);
// Decodes the first `stored` values from `bytes` (`available` of them),
// trusting nothing: a value or text past `available` or a text length that
// is odd, without its NUL or above `maxTextBytes` is 30365. `used` receives
// the bytes taken.
[[nodiscard]] uint32_t decode(const std::vector<DSSpilledSummaryType>& types, uint32_t stored, const uint8_t* bytes,
                              uint32_t available, std::vector<DSSpilledSummaryValue>& values, uint32_t& used,
                              uint32_t maxTextBytes = 0x20000);

// The older form of versions 0x0550 and 0x0551: one block of fixed size
// per group (the bitmap and every stored summary's value size), holding the
// bitmap and the values with the same codes, except that a text is stored
// in place up to its NUL: UTF-16 when the saved data is `unicode`, else in
// 8-bit characters of the system code page, turned into UTF-16 here.
uint32_t fixedBlockBytes(const std::vector<DSSpilledSummaryType>& types, uint32_t stored);
// Decodes one such block of `available` bytes; a text without its NUL
// inside the block is 30365.
[[nodiscard]] uint32_t decodeFixedBlock(const std::vector<DSSpilledSummaryType>& types, uint32_t stored,
                                        const uint8_t* bytes, uint32_t available, bool unicode,
                                        std::vector<DSSpilledSummaryValue>& values, uint32_t& used);

} // namespace DSSpilledSummaryValues
