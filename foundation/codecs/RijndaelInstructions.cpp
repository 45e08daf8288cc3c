#include "foundation/codecs/RijndaelInstructions.h"

#if RIJNDAEL_INSTRUCTIONS

#include <cpuid.h>
#include <immintrin.h>

#include <type_traits>

#define AES_INSTRUCTIONS __attribute__((target("aes")))

namespace {

constexpr size_t BlockSize = 16;
// Deciphered at once: enough independent blocks to keep the AES units busy
// while each round waits for the one before.
constexpr size_t Lanes = 8;

template <uint32_t Rounds>
struct RoundKeys {
    __m128i key[Rounds + 1];

    AES_INSTRUCTIONS explicit RoundKeys(const uint8_t* bytes)
    {
        for (uint32_t i = 0; i <= Rounds; ++i)
            key[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + BlockSize * i));
    }
};

AES_INSTRUCTIONS inline __m128i load(const uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

AES_INSTRUCTIONS inline void store(uint8_t* bytes, __m128i value)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), value);
}

// The rounds between the first key addition and the last round.
template <uint32_t Rounds>
AES_INSTRUCTIONS inline __m128i middleRounds(const RoundKeys<Rounds>& keys, __m128i state)
{
    for (uint32_t round = 1; round < Rounds; ++round)
        state = _mm_aesenc_si128(state, keys.key[round]);
    return state;
}

template <uint32_t Rounds>
AES_INSTRUCTIONS void encryptBlockWith(const uint8_t* roundKeys, const uint8_t* in, uint8_t* out)
{
    const RoundKeys<Rounds> keys(roundKeys);
    const __m128i state = middleRounds(keys, _mm_xor_si128(load(in), keys.key[0]));
    store(out, _mm_aesenclast_si128(state, keys.key[Rounds]));
}

template <uint32_t Rounds>
AES_INSTRUCTIONS void decryptBlockWith(const uint8_t* roundKeys, const uint8_t* in, uint8_t* out)
{
    const RoundKeys<Rounds> keys(roundKeys);
    __m128i state = _mm_xor_si128(load(in), keys.key[0]);
    for (uint32_t round = 1; round < Rounds; ++round)
        state = _mm_aesdec_si128(state, keys.key[round]);
    store(out, _mm_aesdeclast_si128(state, keys.key[Rounds]));
}

// The last round adds its key last, so the text can be added to that key
// ahead of time, off the chain from block to block. The chain also carries
// the cipher block with the first round key already added, which leaves no
// addition on it at all.
template <uint32_t Rounds>
AES_INSTRUCTIONS void cfbEncryptWith(
    const uint8_t* roundKeys, uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks)
{
    const RoundKeys<Rounds> keys(roundKeys);
    const __m128i lastWithFirst = _mm_xor_si128(keys.key[Rounds], keys.key[0]);
    __m128i chain = _mm_xor_si128(load(feedback), keys.key[0]);
    for (size_t block = 0; block < blocks; ++block) {
        const __m128i lastKey = _mm_xor_si128(lastWithFirst, load(in + BlockSize * block));
        chain = _mm_aesenclast_si128(middleRounds(keys, chain), lastKey);
        store(out + BlockSize * block, _mm_xor_si128(chain, keys.key[0]));
    }
    store(feedback, _mm_xor_si128(chain, keys.key[0]));
}

template <uint32_t Rounds>
AES_INSTRUCTIONS void cfbDecryptWith(
    const uint8_t* roundKeys, uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks)
{
    const RoundKeys<Rounds> keys(roundKeys);
    __m128i previous = load(feedback);
    size_t block = 0;
    for (; block + Lanes <= blocks; block += Lanes) {
        // Every cipher block of the group is read before any plain block is
        // written, so that the two may share a buffer.
        __m128i cipher[Lanes];
        __m128i state[Lanes];
        for (size_t lane = 0; lane < Lanes; ++lane)
            cipher[lane] = load(in + BlockSize * (block + lane));
        state[0] = _mm_xor_si128(previous, keys.key[0]);
        for (size_t lane = 1; lane < Lanes; ++lane)
            state[lane] = _mm_xor_si128(cipher[lane - 1], keys.key[0]);
        for (uint32_t round = 1; round < Rounds; ++round)
            for (size_t lane = 0; lane < Lanes; ++lane)
                state[lane] = _mm_aesenc_si128(state[lane], keys.key[round]);
        for (size_t lane = 0; lane < Lanes; ++lane) {
            const __m128i lastKey = _mm_xor_si128(keys.key[Rounds], cipher[lane]);
            store(out + BlockSize * (block + lane), _mm_aesenclast_si128(state[lane], lastKey));
        }
        previous = cipher[Lanes - 1];
    }
    for (; block < blocks; ++block) {
        const __m128i cipher = load(in + BlockSize * block);
        const __m128i state = middleRounds(keys, _mm_xor_si128(previous, keys.key[0]));
        store(out + BlockSize * block, _mm_aesenclast_si128(state, _mm_xor_si128(keys.key[Rounds], cipher)));
        previous = cipher;
    }
    store(feedback, previous);
}

// Calls `run` with the number of rounds as a compile-time constant.
template <typename Run>
void forRounds(uint32_t rounds, Run run)
{
    switch (rounds) {
    case 10:
        run(std::integral_constant<uint32_t, 10>{});
        break;
    case 12:
        run(std::integral_constant<uint32_t, 12>{});
        break;
    case 14:
        run(std::integral_constant<uint32_t, 14>{});
        break;
    default:
        break;
    }
}

} // namespace

bool RijndaelInstructions::processorHasThem()
{
    // The processor is asked itself, once: __builtin_cpu_supports linked
    // the run-time library's probe of every feature into the program, a
    // static constructor that ran at every start whether a cipher was made
    // or not.
    static const bool has = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_AES) != 0;
    }();
    return has;
}

void RijndaelInstructions::encryptBlock(const uint8_t* roundKeys, uint32_t rounds, const uint8_t* in, uint8_t* out)
{
    forRounds(rounds, [&](auto count) { encryptBlockWith<count()>(roundKeys, in, out); });
}

void RijndaelInstructions::decryptBlock(const uint8_t* roundKeys, uint32_t rounds, const uint8_t* in, uint8_t* out)
{
    forRounds(rounds, [&](auto count) { decryptBlockWith<count()>(roundKeys, in, out); });
}

void RijndaelInstructions::cfbEncrypt(
    const uint8_t* roundKeys, uint32_t rounds, uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks)
{
    forRounds(rounds, [&](auto count) { cfbEncryptWith<count()>(roundKeys, feedback, in, out, blocks); });
}

void RijndaelInstructions::cfbDecrypt(
    const uint8_t* roundKeys, uint32_t rounds, uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks)
{
    forRounds(rounds, [&](auto count) { cfbDecryptWith<count()>(roundKeys, feedback, in, out, blocks); });
}

#else

bool RijndaelInstructions::processorHasThem()
{
    return false;
}

#endif
