#pragma once
// AES run by the processor's own instructions (AES-NI of x86-64), behind the
// ciphers of Rijndael.h. Compiled for those instructions function by
// function, so that the build needs no special flags and the program still
// runs on a processor without them: callers ask processorHasThem() first.
// Elsewhere than on x86-64 only processorHasThem() exists, and is false.
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#define RIJNDAEL_INSTRUCTIONS 1
#else
#define RIJNDAEL_INSTRUCTIONS 0
#endif

namespace RijndaelInstructions {

// Whether this processor has the AES instructions; asked once.
bool processorHasThem();

#if RIJNDAEL_INSTRUCTIONS
// `roundKeys` holds rounds + 1 round keys of 16 bytes, each in the byte
// order of a block; `rounds` is 10, 12 or 14. Blocks may be read and
// written in the same buffer.

// The forward cipher of one block.
void encryptBlock(const uint8_t* roundKeys, uint32_t rounds, const uint8_t* in, uint8_t* out);
// The equivalent inverse cipher of one block: the round keys are those of
// the inverse schedule, in the order they are used.
void decryptBlock(const uint8_t* roundKeys, uint32_t rounds, const uint8_t* in, uint8_t* out);

// Cipher feedback with a whole-block segment over `blocks` blocks, with the
// forward cipher's keys. `feedback` holds the cipher block before the first
// and is left holding the last one. Enciphering is a chain, block after
// block; deciphering runs eight blocks at once, since each needs only the
// cipher block before it.
void cfbEncrypt(const uint8_t* roundKeys, uint32_t rounds, uint8_t* feedback, const uint8_t* in, uint8_t* out,
    size_t blocks);
void cfbDecrypt(const uint8_t* roundKeys, uint32_t rounds, uint8_t* feedback, const uint8_t* in, uint8_t* out,
    size_t blocks);
#endif

} // namespace RijndaelInstructions
