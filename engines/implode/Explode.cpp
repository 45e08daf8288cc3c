// The expander: reads the stream a bit at a time through lookup tables of
// the fixed codes and copies from the bytes it has already produced.
#include "engines/implode/ImplodeApi.h"
#include "engines/implode/ImplodeCodes.h"
#include "engines/implode/WorkArea.h"

#include <cstring>

using namespace implode_codes;

namespace {

constexpr uint32_t LargestDictionary = 4096;
// Two dictionaries long, so the window slides only once per 4096 bytes and the farthest copy still
// finds its source in it.
constexpr uint32_t WindowCapacity = 2 * LargestDictionary;
constexpr uint32_t InputCapacity = 2048;
constexpr uint32_t LengthLookupBits = 7;
constexpr uint32_t DistanceLookupBits = 8;

// Symbol by the next bits of the stream, for each code: every entry whose
// low bits are the stored code names its symbol.
struct DecodeTables {
    uint8_t length[1u << LengthLookupBits] = {};
    uint8_t distance[1u << DistanceLookupBits] = {};

    // A code of n bits is repeated for every value of the lookupBits - n bits above it, so
    // whatever follows the code does not matter. A 2-bit stored code 3 in the 7-bit table fills
    // the 32 entries 3, 7, 11 up to 127. No code may be longer than lookupBits, or the shift count
    // wraps and the constant does not compile.
    template <uint32_t Count, uint32_t Size>
    static constexpr void fill(const uint8_t (&bits)[Count], uint32_t lookupBits, uint8_t (&lookup)[Size])
    {
        uint16_t codes[Count] = {};
        buildStoredCodes(bits, codes);
        for (uint32_t symbol = 0; symbol < Count; ++symbol)
            for (uint32_t high = 0; high < (1u << (lookupBits - bits[symbol])); ++high)
                lookup[codes[symbol] | (high << bits[symbol])] = static_cast<uint8_t>(symbol);
    }

    constexpr DecodeTables()
    {
        uint8_t lengthBits[LengthSymbolCount] = {};
        for (uint32_t i = 0; i < LengthSymbolCount; ++i)
            lengthBits[i] = LengthSymbols[i].codeBits;
        fill(lengthBits, LengthLookupBits, length);
        fill(DistanceCodeBits, DistanceLookupBits, distance);
    }
};

constexpr DecodeTables Tables;

// Lives in the caller's work area for one call. The window from flushedTo to outputPosition is
// still to be written out; what lies before it stays for copies. bitBuffer holds bitCount unread
// bits, the next one lowest, with zeros above them.
struct ExplodeState {
    uint8_t window[WindowCapacity];
    uint8_t input[InputCapacity];
    uint32_t inputPosition = 0;
    uint32_t inputEnd = 0;
    bool inputDone = false;
    uint32_t bitBuffer = 0;
    uint32_t bitCount = 0;
    uint32_t outputPosition = 0;
    uint32_t flushedTo = 0;
    ImplodeReadFunction read = nullptr;
    ImplodeWriteFunction write = nullptr;
    void* parameter = nullptr;
    int32_t failure = ImplodeOk;
};

static_assert(sizeof(ExplodeState) + alignof(ExplodeState) <= ExplodeWorkSize, "the state must fit the work area");

bool refillInput(ExplodeState& state)
{
    if (state.inputDone)
        return false;
    uint32_t size = InputCapacity;
    uint32_t got = state.read(reinterpret_cast<char*>(state.input), &size, state.parameter);
    if (got == 0) {
        state.inputDone = true;
        return false;
    }
    state.inputPosition = 0;
    // The callback's return value counts, not `size`. A claim beyond the buffer is cut to 2048, so
    // no position past the end of input is read.
    state.inputEnd = got < InputCapacity ? got : InputCapacity;
    return true;
}

// Makes at least `count` bits (at most 24) available; false when the input
// ends first, with what there is left in the buffer.
bool needBits(ExplodeState& state, uint32_t count)
{
    // Whole bytes go in above the bits already held. For a count of 24 the last byte is added at
    // bit 23 or lower, so at most 31 bits are held and none is lost.
    while (state.bitCount < count) {
        if (state.inputPosition == state.inputEnd && !refillInput(state))
            return false;
        state.bitBuffer |= static_cast<uint32_t>(state.input[state.inputPosition++]) << state.bitCount;
        state.bitCount += 8;
    }
    return true;
}

void dropBits(ExplodeState& state, uint32_t count)
{
    state.bitBuffer >>= count;
    state.bitCount -= count;
}

// Takes the next `count` bits, the first one lowest. A count of 0 gives 0 even at the end of the
// input, which lengths without extra bits rely on.
bool takeBits(ExplodeState& state, uint32_t count, uint32_t& value)
{
    if (!needBits(state, count)) {
        state.failure = ImplodeBadData;
        return false;
    }
    value = state.bitBuffer & ((1u << count) - 1);
    dropBits(state, count);
    return true;
}

// A code of the table: the lookup needs its full width only where the input
// still has it, since a stream may end right after a short code.
template <uint32_t Size>
bool takeSymbol(ExplodeState& state, const uint8_t (&lookup)[Size], uint32_t lookupBits, const uint8_t* codeBits,
    uint32_t& symbol)
{
    (void)needBits(state, lookupBits);
    symbol = lookup[state.bitBuffer & ((1u << lookupBits) - 1)];
    uint32_t used = codeBits[symbol];
    // Bits missing at the end read as zero in the lookup, so the symbol counts only if its whole
    // code was there. With 3 bits left, a 2-bit code passes and a 5-bit one is bad data.
    if (used > state.bitCount) {
        state.failure = ImplodeBadData;
        return false;
    }
    dropBits(state, used);
    return true;
}

bool flushWindow(ExplodeState& state)
{
    uint32_t count = state.outputPosition - state.flushedTo;
    if (count == 0)
        return true;
    uint32_t size = count;
    if (state.write(reinterpret_cast<char*>(state.window + state.flushedTo), &size, state.parameter) != count) {
        state.failure = ImplodeWriteRefused;
        return false;
    }
    state.flushedTo = state.outputPosition;
    return true;
}

// Appends a byte; a full window is written out and its last dictionary kept
// for later copies.
bool putByte(ExplodeState& state, uint8_t byte)
{
    if (state.outputPosition == WindowCapacity) {
        if (!flushWindow(state))
            return false;
        // Position 8192 becomes 4096, and the 4096 bytes behind it now lie at 0 to 4095, so a copy
        // from the largest distance starts at 0.
        std::memmove(state.window, state.window + LargestDictionary, LargestDictionary);
        state.outputPosition = LargestDictionary;
        state.flushedTo = LargestDictionary;
    }
    state.window[state.outputPosition++] = byte;
    return true;
}

bool expandAll(ExplodeState& state)
{
    uint32_t mode = 0;
    uint32_t dictionaryBits = 0;
    if (!takeBits(state, 8, mode) || !takeBits(state, 8, dictionaryBits))
        return false;
    if (mode != ImplodeBinaryMode) {
        state.failure = ImplodeBadMode;
        return false;
    }
    if (dictionaryBits < 4 || dictionaryBits > 6) {
        state.failure = ImplodeBadDictionary;
        return false;
    }
    uint8_t lengthBits[LengthSymbolCount] = {};
    for (uint32_t i = 0; i < LengthSymbolCount; ++i)
        lengthBits[i] = LengthSymbols[i].codeBits;
    // Bytes produced so far, up to the dictionary: how far back a copy may reach.
    uint32_t reach = 0;
    for (;;) {
        uint32_t flag = 0;
        if (!takeBits(state, 1, flag))
            return false;
        if (flag == 0) {
            uint32_t literal = 0;
            if (!takeBits(state, 8, literal) || !putByte(state, static_cast<uint8_t>(literal)))
                return false;
            if (reach < LargestDictionary)
                ++reach;
            continue;
        }
        uint32_t symbol = 0;
        uint32_t extra = 0;
        if (!takeSymbol(state, Tables.length, LengthLookupBits, lengthBits, symbol)
            || !takeBits(state, LengthSymbols[symbol].extraBits, extra))
            return false;
        uint32_t length = LengthSymbols[symbol].base + extra;
        // The end mark is coded as a length and has no distance, so it is tested before one is
        // read. This is the one way to succeed: input that runs out earlier is bad data, though
        // windows flushed by then have already reached the callback.
        if (length == EndLength)
            return flushWindow(state);
        uint32_t lowBits = length == MinimumCopy ? ShortCopyLowBits : dictionaryBits;
        uint32_t high = 0;
        uint32_t low = 0;
        if (!takeSymbol(state, Tables.distance, DistanceLookupBits, DistanceCodeBits, high)
            || !takeBits(state, lowBits, low))
            return false;
        // With 6 low bits, high 2 and low 5 give 133 + 1 = 134. The 1 is added because distance 0
        // would be the byte not yet written.
        uint32_t distance = ((high << lowBits) | low) + 1;
        // Keeps a copy from reading window bytes that were never filled; a copy before the first
        // literal fails here.
        if (distance > reach) {
            state.failure = ImplodeBadData;
            return false;
        }
        // Goes byte by byte, since a copy may overlap its own output: distance 1 and length 5
        // repeat the last byte five times. The source byte is fetched before putByte may slide the
        // window, and the next index uses the moved position.
        for (uint32_t i = 0; i < length; ++i)
            if (!putByte(state, state.window[state.outputPosition - distance]))
                return false;
        reach = reach + length < LargestDictionary ? reach + length : LargestDictionary;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t explode(ImplodeReadFunction read,
    ImplodeWriteFunction write, char* work, void* parameter)
{
    ExplodeState* state = placeInWorkArea<ExplodeState>(work, ExplodeWorkSize);
    if (!state || !read || !write)
        return ImplodeBadData;
    state->read = read;
    state->write = write;
    state->parameter = parameter;
    bool done = expandAll(*state);
    int32_t result = done ? ImplodeOk : state->failure;
    state->~ExplodeState();
    return result;
}
