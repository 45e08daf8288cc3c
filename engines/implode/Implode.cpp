// The compressor: greedy matching over hash chains of three-byte prefixes,
// within the last dictionary-size bytes.
#include "engines/implode/ImplodeApi.h"
#include "engines/implode/ImplodeCodes.h"
#include "engines/implode/WorkArea.h"

#include <cstring>

using namespace implode_codes;

namespace {

constexpr uint32_t LargestDictionary = 4096;
constexpr uint32_t HashBits = 11;
constexpr uint32_t HashSize = 1u << HashBits;
// Longer chains find little more and cost time on repetitive input.
constexpr uint32_t MaximumChainSteps = 64;
// With a full dictionary kept behind the position, more than 4096 bytes are still free at a
// refill, so the window slides seldom.
constexpr uint32_t WindowCapacity = 2 * LargestDictionary + MaximumCopy;
constexpr uint32_t OutputCapacity = 2048;
// A three-byte copy is the shortest worth its code.
constexpr uint32_t ShortestMatch = 3;

// The codes by symbol, for writing. They come from the same buildStoredCodes as the expander's
// lookups, so both sides agree on them.
struct StoredCodes {
    uint16_t length[LengthSymbolCount] = {};
    uint16_t distance[DistanceSymbolCount] = {};

    constexpr StoredCodes()
    {
        uint8_t lengthBits[LengthSymbolCount] = {};
        for (uint32_t i = 0; i < LengthSymbolCount; ++i)
            lengthBits[i] = LengthSymbols[i].codeBits;
        buildStoredCodes(lengthBits, length);
        buildStoredCodes(DistanceCodeBits, distance);
    }
};

constexpr StoredCodes Codes;

// base + position is a byte's number in the whole input. The chains keep such numbers, so a slide
// changes base and position but no link. previous is a ring indexed by that number % 4096, with
// one slot for each position of the largest dictionary.
struct ImplodeState {
    // Chain links hold absolute positions + 1; 0 is an empty link.
    uint32_t head[HashSize];
    uint32_t previous[LargestDictionary];
    uint8_t window[WindowCapacity];
    uint8_t output[OutputCapacity];
    uint32_t outputCount = 0;
    uint32_t bitBuffer = 0;
    uint32_t bitCount = 0;
    // The absolute position of window[0].
    uint32_t base = 0;
    uint32_t position = 0;
    uint32_t end = 0;
    bool inputDone = false;
    uint32_t dictionarySize = 0;
    uint8_t dictionaryBits = 0;
    ImplodeReadFunction read = nullptr;
    ImplodeWriteFunction write = nullptr;
    void* parameter = nullptr;
    int32_t failure = ImplodeOk;
};

static_assert(sizeof(ImplodeState) + alignof(ImplodeState) <= ImplodeWorkSize, "the state must fit the work area");

bool flushOutput(ImplodeState& state)
{
    if (state.outputCount == 0)
        return true;
    uint32_t size = state.outputCount;
    if (state.write(reinterpret_cast<char*>(state.output), &size, state.parameter) != state.outputCount) {
        state.failure = ImplodeWriteRefused;
        return false;
    }
    state.outputCount = 0;
    return true;
}

bool putByte(ImplodeState& state, uint8_t byte)
{
    if (state.outputCount == OutputCapacity && !flushOutput(state))
        return false;
    state.output[state.outputCount++] = byte;
    return true;
}

// Bits go out lowest first, the order in which the expander takes them. `value` must have no bits
// above `count`, as they would spoil what is put next. On success fewer than 8 bits stay waiting,
// so the next value is shifted by 7 at most.
bool putBits(ImplodeState& state, uint32_t value, uint32_t count)
{
    state.bitBuffer |= value << state.bitCount;
    state.bitCount += count;
    while (state.bitCount >= 8) {
        if (!putByte(state, static_cast<uint8_t>(state.bitBuffer)))
            return false;
        state.bitBuffer >>= 8;
        state.bitCount -= 8;
    }
    return true;
}

// Also writes the end mark, which is a length with no distance after it.
bool putCopyLength(ImplodeState& state, uint32_t length)
{
    uint32_t symbol = lengthSymbolOf(length);
    const LengthSymbol& entry = LengthSymbols[symbol];
    return putBits(state, 1, 1) && putBits(state, Codes.length[symbol], entry.codeBits)
        && putBits(state, length - entry.base, entry.extraBits);
}

bool putCopy(ImplodeState& state, uint32_t length, uint32_t distance)
{
    uint32_t lowBits = length == MinimumCopy ? ShortCopyLowBits : state.dictionaryBits;
    // Distance 134 with 6 low bits: 133 >> 6 is 2, sent as a code, and 133 & 63 is 5, sent as it
    // is. The expander puts them together again as 133 + 1.
    uint32_t high = (distance - 1) >> lowBits;
    return putCopyLength(state, length) && putBits(state, Codes.distance[high], DistanceCodeBits[high])
        && putBits(state, (distance - 1) & ((1u << lowBits) - 1), lowBits);
}

// Keeps the dictionary behind the position and reads until the window is full
// or the input ends.
void fillWindow(ImplodeState& state)
{
    // Refills only when fewer than MaximumCopy bytes lie ahead, so a match is cut short by the
    // window only near the end of the input.
    if (state.inputDone || state.end - state.position >= MaximumCopy)
        return;
    if (state.position > state.dictionarySize) {
        uint32_t shift = state.position - state.dictionarySize;
        std::memmove(state.window, state.window + shift, state.end - shift);
        // base + position must come out unchanged, or the links would point at other bytes. With a
        // dictionary of 4096, position 8200 at base 0 becomes position 4096 at base 4104.
        state.base += shift;
        state.position -= shift;
        state.end -= shift;
    }
    while (state.end < WindowCapacity) {
        uint32_t wanted = WindowCapacity - state.end;
        uint32_t size = wanted;
        uint32_t got = state.read(reinterpret_cast<char*>(state.window + state.end), &size, state.parameter);
        if (got == 0) {
            state.inputDone = true;
            return;
        }
        // A callback claiming more than it was asked for has not written it.
        state.end += got < wanted ? got : wanted;
    }
}

// Reads three bytes from `index`; the caller makes sure they are there. Different triples can
// share a hash, so an equal hash is not yet a match.
uint32_t hashAt(const ImplodeState& state, uint32_t index)
{
    uint32_t key = state.window[index] | (state.window[index + 1] << 8) | (state.window[index + 2] << 16);
    return (key * 2654435761u) >> (32 - HashBits);
}

void insertPosition(ImplodeState& state)
{
    // Without three bytes ahead there is nothing to hash. Leaving the position out costs at most a
    // missed match.
    if (state.end - state.position < ShortestMatch)
        return;
    uint32_t hash = hashAt(state, state.position);
    uint32_t absolute = state.base + state.position;
    // The old head goes into the ring before it is replaced; the other way round, the link would
    // lead to itself.
    state.previous[absolute % LargestDictionary] = state.head[hash];
    state.head[hash] = absolute + 1;
}

// The longest earlier match at the position, at least ShortestMatch bytes;
// its length is 0 when there is none.
void findMatch(const ImplodeState& state, uint32_t& bestLength, uint32_t& bestDistance)
{
    bestLength = 0;
    bestDistance = 0;
    uint32_t available = state.end - state.position;
    if (available < ShortestMatch)
        return;
    uint32_t limit = available < MaximumCopy ? available : MaximumCopy;
    uint32_t absolute = state.base + state.position;
    uint32_t link = state.head[hashAt(state, state.position)];
    const uint8_t* here = state.window + state.position;
    for (uint32_t step = 0; link != 0 && step < MaximumChainSteps; ++step) {
        uint32_t candidate = link - 1;
        // Links lead to ever older positions, so the first one too far back ends the search. One
        // within the dictionary is still in the window, since fillWindow keeps that many bytes
        // behind the position.
        if (candidate >= absolute || absolute - candidate > state.dictionarySize)
            break;
        const uint8_t* there = state.window + (candidate - state.base);
        uint32_t length = 0;
        // The match may run past the position into its own bytes, which the expander's
        // byte-by-byte copy reproduces.
        while (length < limit && there[length] == here[length])
            ++length;
        // Only a longer match replaces the best, so among equals the nearest wins.
        if (length > bestLength) {
            bestLength = length;
            bestDistance = absolute - candidate;
            if (length == limit)
                break;
        }
        uint32_t next = state.previous[candidate % LargestDictionary];
        // A link overwritten by a newer position does not lead further back.
        if (next == 0 || next - 1 >= candidate)
            break;
        link = next;
    }
    // Positions that share no more than the hash may still agree in one or two bytes.
    if (bestLength < ShortestMatch)
        bestLength = 0;
}

bool compressAll(ImplodeState& state)
{
    if (!putByte(state, ImplodeBinaryMode) || !putByte(state, state.dictionaryBits))
        return false;
    fillWindow(state);
    while (state.position < state.end) {
        uint32_t length = 0;
        uint32_t distance = 0;
        findMatch(state, length, distance);
        if (length == 0) {
            if (!putBits(state, 0, 1) || !putBits(state, state.window[state.position], 8))
                return false;
            length = 1;
        } else if (!putCopy(state, length, distance)) {
            return false;
        }
        // Each byte of a copy is offered to the chains, not just its first, so later matches can
        // start inside it. This comes after findMatch, so a position does not find itself.
        for (uint32_t i = 0; i < length; ++i) {
            insertPosition(state);
            ++state.position;
        }
        fillWindow(state);
    }
    // Empty input comes straight here and gives the header and the end mark alone.
    if (!putCopyLength(state, EndLength))
        return false;
    // putBits passes on full bytes only: with 3 bits waiting, 5 zeros complete the last one.
    if (state.bitCount > 0 && !putBits(state, 0, 8 - state.bitCount))
        return false;
    return flushOutput(state);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t implode(ImplodeReadFunction read,
    ImplodeWriteFunction write, char* work, void* parameter, uint32_t* type, uint32_t* dictionarySize)
{
    if (!type || *type != ImplodeBinaryMode)
        return ImplodeBadMode;
    uint8_t dictionaryBits = dictionarySize ? dictionaryBitsOf(*dictionarySize) : 0;
    if (dictionaryBits == 0)
        return ImplodeBadDictionary;
    ImplodeState* state = placeInWorkArea<ImplodeState>(work, ImplodeWorkSize);
    if (!state || !read || !write)
        return ImplodeBadData;
    state->dictionarySize = *dictionarySize;
    state->dictionaryBits = dictionaryBits;
    state->read = read;
    state->write = write;
    state->parameter = parameter;
    bool done = compressAll(*state);
    int32_t result = done ? ImplodeOk : state->failure;
    state->~ImplodeState();
    return result;
}
