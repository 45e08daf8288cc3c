/*
 * Converts evaluator values to and from the byte block of a result slot. StoreFormulaResult sizes
 * the block for the value's kind and writes it through the put helpers; the read methods take it
 * apart again, checking sizes before they touch the bytes. Kind and block belong together, so the
 * kind is set last, when the bytes are in place.
 */
#include "formula/interpreter/FLFormulaResult.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"

#include <bit>
#include <cstring>
#include <new>

namespace {

// The block is little-endian: on a little-endian machine its words and
// characters are copied as they are in memory.
constexpr bool LittleEndian = std::endian::native == std::endian::little;

// The block must already hold offset + 4 bytes, as nothing is checked here. The word 0x01020304 is
// laid down as 04 03 02 01 on either kind of machine.
void putWord(std::vector<uint8_t>& block, size_t offset, uint32_t word)
{
    if constexpr (LittleEndian) {
        std::memcpy(block.data() + offset, &word, sizeof(word));
        return;
    }
    for (size_t i = 0; i < 4; ++i)
        block[offset + i] = static_cast<uint8_t>(word >> (8 * i));
}

void putAmount(std::vector<uint8_t>& block, double amount)
{
    // Goes through the bit pattern, so the amount is kept exactly; the low half comes first to
    // match the little-endian layout.
    uint64_t bits = 0;
    std::memcpy(&bits, &amount, sizeof(bits));
    putWord(block, 0, static_cast<uint32_t>(bits));
    putWord(block, 4, static_cast<uint32_t>(bits >> 32));
}

// Writes 2 * length bytes from the start of the block and no terminator; StoreFormulaResult adds
// that itself.
void putUnits(std::vector<uint8_t>& block, const char16_t* units, int64_t length)
{
    if constexpr (LittleEndian) {
        std::memcpy(block.data(), units, static_cast<size_t>(2 * length));
        return;
    }
    for (int64_t i = 0; i < length; ++i) {
        block[2 * i] = static_cast<uint8_t>(units[i]);
        block[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
}

bool isLeadSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

void FLFormulaResult::clear()
{
    kind = FLEvalKind::Free;
    block.clear();
}

// Has no size check of its own: readNumber has already made sure of the 8 bytes.
bool FLFormulaResult::readAmountBytes(double& amount) const
{
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(block[i]) << (8 * i);
    std::memcpy(&amount, &bits, sizeof(amount));
    return true;
}

bool FLFormulaResult::readBoolean(bool& boolean) const
{
    if (kind != FLEvalKind::Boolean || block.size() < 2)
        return false;
    boolean = (block[0] | (block[1] << 8)) != 0;
    return true;
}

bool FLFormulaResult::readWord(size_t index, uint32_t& word) const
{
    // The index counts words, so index 1, the time of a date-time, needs 8 bytes. On false the
    // word is left as it was.
    if (block.size() < 4 * (index + 1))
        return false;
    if constexpr (LittleEndian) {
        std::memcpy(&word, block.data() + 4 * index, sizeof(word));
        return true;
    }
    word = 0;
    for (size_t i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(block[4 * index + i]) << (8 * i);
    return true;
}

CString FLFormulaResult::readString() const
{
    std::u16string text;
    // Ends at the first zero unit or at the end of the block, whichever comes first, so a block
    // without a terminator is read no further than its bytes.
    for (size_t i = 0; i + 1 < block.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(block[i] | (block[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return CString(std::move(text));
}

// The block is filled in place, so that a formula evaluated for every
// record reuses the storage of its last result; resizing is the only step
// that can fail, and it leaves the block as it was.
uint32_t StoreFormulaResult(const FLEvalValue& value, uint32_t stringCapacity, FLFormulaResult& result)
{
    std::vector<uint8_t>& block = result.block;
    uint32_t kind = value.kind;
    try {
        switch (value.kind) {
        case FLEvalKind::Number:
        case FLEvalKind::Currency:
        case FLEvalKind::Integer: {
            block.resize(8);
            // An integer is held in whole units and an amount in hundredths, so the integer 7 is
            // stored as 700.0 and takes the kind Number.
            putAmount(block,
                      value.kind == FLEvalKind::Integer ? static_cast<double>(value.integer) * 100.0 : value.amount);
            if (kind == FLEvalKind::Integer)
                kind = FLEvalKind::Number;
            break;
        }
        case FLEvalKind::Boolean:
            block.resize(2);
            block[0] = static_cast<uint8_t>(value.boolean ? 1 : 0);
            block[1] = 0;
            break;
        case FLEvalKind::Date:
            block.resize(4);
            putWord(block, 0, value.date);
            break;
        case FLEvalKind::Time:
            block.resize(4);
            putWord(block, 0, value.time);
            break;
        case FLEvalKind::DateTime:
            block.resize(8);
            putWord(block, 0, value.date);
            putWord(block, 4, value.time);
            break;
        case FLEvalKind::String: {
            // One unit is kept back for the terminator: a capacity of 10 bytes leaves room for 4
            // units. A capacity below 2 gives -1, which is why the arithmetic is signed; the
            // result is then an empty string.
            const int64_t room = static_cast<int64_t>(stringCapacity / 2) - 1;
            int64_t length = value.text.GetLength();
            if (length > room)
                length = room < 0 ? 0 : room;
            // Only a cut can split a pair. With room for 3 units, "AB" followed by a surrogate
            // pair is first cut after the lead unit, then shortened to "AB".
            if (length > 0 && length < value.text.GetLength() && isLeadSurrogate(value.text.GetAt(static_cast<int>(length - 1))))
                --length;
            block.resize(static_cast<size_t>(2 * (length + 1)));
            putUnits(block, value.text.GetString(), length);
            block[2 * length] = 0;
            block[2 * length + 1] = 0;
            break;
        }
        case FLEvalKind::Array:
            if (value.elementKind == FLEvalKind::Range)
                return FormulaError::BadFormulaCode;
            // Returns before the kind is set, so the slot keeps the kind and block it had.
            return Status::Ok;
        default:
            return FormulaError::BadFormulaCode;
        }
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
    result.kind = kind;
    return Status::Ok;
}

bool FLFormulaResult::readOtherValue(FLEvalValue& value) const
{
    // Set before the block is read, so on false the value may already have changed and should not
    // be used.
    value.kind = kind;
    bool boolean = false;
    switch (kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        return readNumber(value.amount);
    case FLEvalKind::Boolean:
        if (!readBoolean(boolean))
            return false;
        value.boolean = boolean ? 1 : 0;
        return true;
    case FLEvalKind::Date:
        return readWord(0, value.date);
    case FLEvalKind::Time:
        return readWord(0, value.time);
    case FLEvalKind::DateTime:
        return readWord(0, value.date) && readWord(1, value.time);
    case FLEvalKind::String:
        value.text = readString();
        return true;
    default:
        return false;
    }
}
