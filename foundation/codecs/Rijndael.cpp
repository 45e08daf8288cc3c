/*
 * Builds the AES tables at compile time and runs the block cipher and whole-block cipher feedback
 * on them, or hands the work to RijndaelInstructions. The base constructor expands the key into
 * m_schedule; the decryption class then reorders and transforms that schedule, and
 * chooseInstructions() comes last because it copies the finished words into m_roundKeyBytes. After
 * that a call takes one of three paths: the processor's instructions, zeros for an invalid key, or
 * the tables. The block methods change nothing in the cipher, so the feedback chain lives in the
 * caller's buffer.
 */
#include "foundation/codecs/Rijndael.h"

#include "foundation/codecs/RijndaelInstructions.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <string.h>
#include <utility>

namespace {

using Table = std::array<uint32_t, 256>;
using ByteTable = std::array<uint8_t, 256>;

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t times2(uint8_t value)
{
    // The cast drops the bit shifted out of the top, and 0x1B stands in for it: 0x57 gives 0xAE,
    // and 0xAE gives 0x5C ^ 0x1B = 0x47.
    return static_cast<uint8_t>((value << 1) ^ ((value & 0x80) ? 0x1B : 0));
}

constexpr uint8_t multiply(uint8_t a, uint8_t b)
{
    // Shift-and-add with xor as the addition: for 0x57 times 3, product takes 0x57, then 0xAE, and
    // ends as 0xF9.
    uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = times2(a);
        b >>= 1;
    }
    return product;
}

// The S-box: the multiplicative inverse followed by the affine map. p walks
// the powers of the generator 3 and q the matching powers of its inverse, so
// q is always the inverse of p.
constexpr ByteTable makeSBox()
{
    ByteTable box{};
    uint8_t p = 1;
    uint8_t q = 1;
    do {
        // Times 3 is the value plus its double. The powers of 3 run through all 255 nonzero bytes
        // before p is 1 again, so the do-while fills every slot but box[0], with box[1] last.
        p = static_cast<uint8_t>(p ^ times2(p));
        // These three shifts and the 0x09 correction divide q by 3. In the first pass q goes 1,
        // 0x03, 0x0F, 0xFF and then 0xF6, which is the inverse of p = 3.
        q = static_cast<uint8_t>(q ^ (q << 1));
        q = static_cast<uint8_t>(q ^ (q << 2));
        q = static_cast<uint8_t>(q ^ (q << 4));
        if (q & 0x80)
            q ^= 0x09;
        uint8_t affine = static_cast<uint8_t>(q ^ std::rotl(q, 1) ^ std::rotl(q, 2) ^ std::rotl(q, 3) ^ std::rotl(q, 4));
        box[p] = static_cast<uint8_t>(affine ^ 0x63);
    } while (p != 1);
    // Zero is no power of 3 and has no inverse, so the loop never reaches it; its entry is the
    // affine constant alone.
    box[0] = 0x63;
    return box;
}

constexpr ByteTable makeInverseSBox(const ByteTable& box)
{
    ByteTable inverse{};
    // The S-box is a permutation, so each slot of the inverse is written exactly once.
    for (int x = 0; x < 256; ++x)
        inverse[box[x]] = static_cast<uint8_t>(x);
    return inverse;
}

constexpr ByteTable SBox = makeSBox();
constexpr ByteTable InverseSBox = makeInverseSBox(SBox);

constexpr uint32_t word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    // The first byte goes on top, whatever the machine's own byte order; loadWord(), storeWord()
    // and the shifts given to byteOf() all rely on this layout.
    return (uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | b3;
}

// SubBytes, ShiftRows and MixColumns of one byte position: the column
// (2s, s, s, 3s), rotated for the other three rows.
constexpr Table makeForwardTable(int rotation)
{
    Table table{};
    for (int x = 0; x < 256; ++x) {
        uint8_t s = SBox[x];
        // For x = 0, s is 0x63, its double 0xC6 and its triple 0xA5, so rotation 0 stores
        // 0xC66363A5 and rotation 8 stores 0xA5C66363.
        table[x] = std::rotr(word(times2(s), s, s, multiply(s, 3)), rotation);
    }
    return table;
}

// InvSubBytes and InvMixColumns of one byte position: (14s, 9s, 13s, 11s).
constexpr Table makeInverseTable(int rotation)
{
    Table table{};
    for (int x = 0; x < 256; ++x) {
        uint8_t s = InverseSBox[x];
        table[x] = std::rotr(word(multiply(s, 14), multiply(s, 9), multiply(s, 13), multiply(s, 11)), rotation);
    }
    return table;
}

// The rotations 0, 8, 16 and 24 match rows 0 to 3 of a column, so one column of a round is four
// lookups xored together with a key word. The tables are constants of the program and need no
// set-up before the first cipher.
constexpr Table Te0 = makeForwardTable(0);
constexpr Table Te1 = makeForwardTable(8);
constexpr Table Te2 = makeForwardTable(16);
constexpr Table Te3 = makeForwardTable(24);
constexpr Table Td0 = makeInverseTable(0);
constexpr Table Td1 = makeInverseTable(8);
constexpr Table Td2 = makeInverseTable(16);
constexpr Table Td3 = makeInverseTable(24);

inline uint32_t loadWord(const uint8_t* bytes)
{
    return word(bytes[0], bytes[1], bytes[2], bytes[3]);
}

inline void storeWord(uint32_t value, uint8_t* bytes)
{
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

// Shift 24 picks row 0 of a column, 16 row 1, 8 row 2 and 0 row 3.
inline uint8_t byteOf(uint32_t value, int shift)
{
    return static_cast<uint8_t>(value >> shift);
}

uint32_t subWord(uint32_t value)
{
    return word(SBox[byteOf(value, 24)], SBox[byteOf(value, 16)], SBox[byteOf(value, 8)], SBox[byteOf(value, 0)]);
}

// InvMixColumns of one column: the S-box undoes the inverse S-box built
// into the inverse tables.
uint32_t inverseMixColumn(uint32_t value)
{
    return Td0[SBox[byteOf(value, 24)]] ^ Td1[SBox[byteOf(value, 16)]] ^ Td2[SBox[byteOf(value, 8)]] ^
        Td3[SBox[byteOf(value, 0)]];
}

// The forward cipher by the lookup tables over the four columns of a block,
// in place; `key` is the schedule of rounds + 1 round keys.
inline void tableEncryptColumns(const uint32_t* key, uint32_t rounds, uint32_t* column)
{
    uint32_t s0 = column[0] ^ key[0];
    uint32_t s1 = column[1] ^ key[1];
    uint32_t s2 = column[2] ^ key[2];
    uint32_t s3 = column[3] ^ key[3];
    // Runs rounds - 1 times, 9 times for a 16-byte key; the last round is done apart below.
    for (uint32_t round = 1; round < rounds; ++round) {
        key += 4;
        // ShiftRows lies in the choice of columns: row 1 comes from the next column, row 2 from
        // the one after and row 3 from the third, counted around. Each new column reads all four
        // old ones, so the results wait in t0 to t3 until the round is complete.
        uint32_t t0 = Te0[byteOf(s0, 24)] ^ Te1[byteOf(s1, 16)] ^ Te2[byteOf(s2, 8)] ^ Te3[byteOf(s3, 0)] ^ key[0];
        uint32_t t1 = Te0[byteOf(s1, 24)] ^ Te1[byteOf(s2, 16)] ^ Te2[byteOf(s3, 8)] ^ Te3[byteOf(s0, 0)] ^ key[1];
        uint32_t t2 = Te0[byteOf(s2, 24)] ^ Te1[byteOf(s3, 16)] ^ Te2[byteOf(s0, 8)] ^ Te3[byteOf(s1, 0)] ^ key[2];
        uint32_t t3 = Te0[byteOf(s3, 24)] ^ Te1[byteOf(s0, 16)] ^ Te2[byteOf(s1, 8)] ^ Te3[byteOf(s2, 0)] ^ key[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    key += 4;
    // The last round has no MixColumns.
    column[0] = word(SBox[byteOf(s0, 24)], SBox[byteOf(s1, 16)], SBox[byteOf(s2, 8)], SBox[byteOf(s3, 0)]) ^ key[0];
    column[1] = word(SBox[byteOf(s1, 24)], SBox[byteOf(s2, 16)], SBox[byteOf(s3, 8)], SBox[byteOf(s0, 0)]) ^ key[1];
    column[2] = word(SBox[byteOf(s2, 24)], SBox[byteOf(s3, 16)], SBox[byteOf(s0, 8)], SBox[byteOf(s1, 0)]) ^ key[2];
    column[3] = word(SBox[byteOf(s3, 24)], SBox[byteOf(s0, 16)], SBox[byteOf(s1, 8)], SBox[byteOf(s2, 0)]) ^ key[3];
}

inline void loadColumns(const uint8_t* bytes, uint32_t* column)
{
    for (int i = 0; i < 4; ++i)
        column[i] = loadWord(bytes + 4 * i);
}

inline void storeColumns(const uint32_t* column, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        storeWord(column[i], bytes + 4 * i);
}

// The inverse cipher by the lookup tables; `key` is the inverse schedule.
void tableDecrypt(const uint32_t* key, uint32_t rounds, const uint8_t* in, uint8_t* out)
{
    // key[0] to key[3] are the forward cipher's last round key, since RijndaelDecryption has
    // turned the schedule around.
    uint32_t s0 = loadWord(in) ^ key[0];
    uint32_t s1 = loadWord(in + 4) ^ key[1];
    uint32_t s2 = loadWord(in + 8) ^ key[2];
    uint32_t s3 = loadWord(in + 12) ^ key[3];
    for (uint32_t round = 1; round < rounds; ++round) {
        key += 4;
        // Here the rows shift the other way: row 1 comes from the column before, which for column
        // 0 is s3.
        uint32_t t0 = Td0[byteOf(s0, 24)] ^ Td1[byteOf(s3, 16)] ^ Td2[byteOf(s2, 8)] ^ Td3[byteOf(s1, 0)] ^ key[0];
        uint32_t t1 = Td0[byteOf(s1, 24)] ^ Td1[byteOf(s0, 16)] ^ Td2[byteOf(s3, 8)] ^ Td3[byteOf(s2, 0)] ^ key[1];
        uint32_t t2 = Td0[byteOf(s2, 24)] ^ Td1[byteOf(s1, 16)] ^ Td2[byteOf(s0, 8)] ^ Td3[byteOf(s3, 0)] ^ key[2];
        uint32_t t3 = Td0[byteOf(s3, 24)] ^ Td1[byteOf(s2, 16)] ^ Td2[byteOf(s1, 8)] ^ Td3[byteOf(s0, 0)] ^ key[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    key += 4;
    // The last round uses the bare inverse S-box, without InvMixColumns. The input was read into
    // words at the start, so these writes may overwrite it when `in` and `out` are the same.
    storeWord(word(InverseSBox[byteOf(s0, 24)], InverseSBox[byteOf(s3, 16)], InverseSBox[byteOf(s2, 8)],
                  InverseSBox[byteOf(s1, 0)]) ^ key[0], out);
    storeWord(word(InverseSBox[byteOf(s1, 24)], InverseSBox[byteOf(s0, 16)], InverseSBox[byteOf(s3, 8)],
                  InverseSBox[byteOf(s2, 0)]) ^ key[1], out + 4);
    storeWord(word(InverseSBox[byteOf(s2, 24)], InverseSBox[byteOf(s1, 16)], InverseSBox[byteOf(s0, 8)],
                  InverseSBox[byteOf(s3, 0)]) ^ key[2], out + 8);
    storeWord(word(InverseSBox[byteOf(s3, 24)], InverseSBox[byteOf(s2, 16)], InverseSBox[byteOf(s1, 8)],
                  InverseSBox[byteOf(s0, 0)]) ^ key[3], out + 12);
}

// Cipher feedback by the lookup tables, block after block; the chain stays
// in four words from block to block.
void tableCfbEncrypt(const uint32_t* key, uint32_t rounds, uint8_t* feedback, const uint8_t* in, uint8_t* out,
    size_t blocks)
{
    uint32_t chain[4];
    loadColumns(feedback, chain);
    for (size_t block = 0; block < blocks; ++block, in += Rijndael::BlockSize, out += Rijndael::BlockSize) {
        // The enciphered chain is the key stream; xoring the text into it makes the cipher block,
        // which is both the output and the input of the next pass. With no blocks, feedback gets
        // its own bytes back.
        tableEncryptColumns(key, rounds, chain);
        for (int i = 0; i < 4; ++i)
            chain[i] ^= loadWord(in + 4 * i);
        storeColumns(chain, out);
    }
    storeColumns(chain, feedback);
}

// Each cipher block is read before the plain block is written over it.
void tableCfbDecrypt(const uint32_t* key, uint32_t rounds, uint8_t* feedback, const uint8_t* in, uint8_t* out,
    size_t blocks)
{
    uint32_t previous[4];
    loadColumns(feedback, previous);
    for (size_t block = 0; block < blocks; ++block, in += Rijndael::BlockSize, out += Rijndael::BlockSize) {
        // Cipher feedback uses the forward cipher in this direction too. The key stream is worked
        // out in a copy because previous must next take the cipher block from `in`, before
        // storeColumns() may overwrite it.
        uint32_t keyStream[4] = {previous[0], previous[1], previous[2], previous[3]};
        tableEncryptColumns(key, rounds, keyStream);
        loadColumns(in, previous);
        for (int i = 0; i < 4; ++i)
            keyStream[i] ^= previous[i];
        storeColumns(keyStream, out);
    }
    storeColumns(previous, feedback);
}

// Read once by each cipher as it is made, so a change leaves existing ciphers as they are. Relaxed
// order is enough because the flag announces no other data.
std::atomic<bool> instructionsAllowed{true};

} // namespace

Rijndael::Rijndael(const uint8_t* key, size_t keyLength)
{
    // Leaving here keeps m_rounds at 0, which is what isValid() tests.
    if (!key || !isValidKeyLength(keyLength))
        return;
    const uint32_t keyWords = static_cast<uint32_t>(keyLength / 4);
    // A 16-byte key has 4 words, 10 rounds and 44 schedule words; a 32-byte key has 8 words, 14
    // rounds and 60 words, which fills m_schedule exactly.
    m_rounds = keyWords + 6;
    const uint32_t total = 4 * (m_rounds + 1);
    for (uint32_t i = 0; i < keyWords; ++i)
        m_schedule[i] = loadWord(key + 4 * i);
    uint8_t roundConstant = 1;
    for (uint32_t i = keyWords; i < total; ++i) {
        uint32_t temp = m_schedule[i - 1];
        if (i % keyWords == 0) {
            // Rotating right by 24 is rotating left by one byte: 0x01020304 becomes 0x02030401.
            // The round constant goes into the top byte, the column's first.
            temp = subWord(std::rotr(temp, 24)) ^ (uint32_t{roundConstant} << 24);
            // Doubling in the field keeps the constant within a byte: a 16-byte key uses ten of
            // them, and after 0x80 come 0x1B and 0x36.
            roundConstant = times2(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // Only 32-byte keys get here, halfway through each group of 8 words, at i = 12, 20 and
            // so on.
            temp = subWord(temp);
        }
        m_schedule[i] = m_schedule[i - keyWords] ^ temp;
    }
}

Rijndael::~Rijndael()
{
    // explicit_bzero is used since a plain memset on an object about to disappear may be optimized
    // away. Both forms of the round keys have to be wiped.
    explicit_bzero(m_schedule.data(), sizeof(m_schedule));
    explicit_bzero(m_roundKeyBytes.data(), sizeof(m_roundKeyBytes));
    m_rounds = 0;
}

void Rijndael::allowProcessorInstructions(bool allowed)
{
    instructionsAllowed.store(allowed, std::memory_order_relaxed);
}

void Rijndael::chooseInstructions()
{
    // An invalid cipher never sets this flag, so the block methods can test it before they test
    // isValid().
    m_usesInstructions = isValid() && instructionsAllowed.load(std::memory_order_relaxed) &&
        RijndaelInstructions::processorHasThem();
    if (!m_usesInstructions)
        return;
    // The words are written out top byte first, giving the byte order of a block; a plain memory
    // copy would reverse each word on a little-endian processor.
    for (uint32_t i = 0; i < 4 * (m_rounds + 1); ++i)
        storeWord(m_schedule[i], m_roundKeyBytes.data() + 4 * i);
}

bool Rijndael::isValidKeyLength(size_t keyLength)
{
    return keyLength == 16 || keyLength == 24 || keyLength == 32;
}

RijndaelEncryption::RijndaelEncryption(const uint8_t* key, size_t keyLength) : Rijndael(key, keyLength)
{
    // The forward cipher uses the schedule just as the base constructor leaves it, so it is
    // already final here.
    chooseInstructions();
}

void RijndaelEncryption::processBlock(const uint8_t* in, uint8_t* out) const
{
#if RIJNDAEL_INSTRUCTIONS
    if (m_usesInstructions) {
        RijndaelInstructions::encryptBlock(m_roundKeyBytes.data(), m_rounds, in, out);
        return;
    }
#endif
    if (!isValid()) {
        std::memset(out, 0, BlockSize);
        return;
    }
    uint32_t column[4];
    loadColumns(in, column);
    tableEncryptColumns(m_schedule.data(), m_rounds, column);
    storeColumns(column, out);
}

void RijndaelEncryption::processBlock(uint8_t* block) const
{
    processBlock(block, block);
}

void RijndaelEncryption::cfbEncryptBlocks(uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks) const
{
    cfbBlocks(Direction::encipher, feedback, in, out, blocks);
}

void RijndaelEncryption::cfbDecryptBlocks(uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks) const
{
    cfbBlocks(Direction::decipher, feedback, in, out, blocks);
}

void RijndaelEncryption::cfbBlocks(Direction direction, uint8_t* feedback, const uint8_t* in, uint8_t* out,
    size_t blocks) const
{
#if RIJNDAEL_INSTRUCTIONS
    if (m_usesInstructions) {
        if (direction == Direction::encipher)
            RijndaelInstructions::cfbEncrypt(m_roundKeyBytes.data(), m_rounds, feedback, in, out, blocks);
        else
            RijndaelInstructions::cfbDecrypt(m_roundKeyBytes.data(), m_rounds, feedback, in, out, blocks);
        return;
    }
#endif
    if (!isValid()) {
        std::memset(out, 0, BlockSize * blocks);
        // The feedback is cleared as well, so it still equals the last block written, which is
        // zeros.
        std::memset(feedback, 0, BlockSize);
        return;
    }
    if (direction == Direction::encipher)
        tableCfbEncrypt(m_schedule.data(), m_rounds, feedback, in, out, blocks);
    else
        tableCfbDecrypt(m_schedule.data(), m_rounds, feedback, in, out, blocks);
}

RijndaelDecryption::RijndaelDecryption(const uint8_t* key, size_t keyLength) : Rijndael(key, keyLength)
{
    // m_usesInstructions is still false here, so an invalid cipher falls through to the zeros in
    // processBlock().
    if (!isValid())
        return;
    // Swaps whole round keys from both ends and keeps the word order within each. With 10 rounds
    // the pairs start at words 0 and 40, 4 and 36, down to 16 and 24; the middle key at word 20
    // stays.
    for (uint32_t low = 0, high = 4 * m_rounds; low < high; low += 4, high -= 4) {
        for (uint32_t i = 0; i < 4; ++i)
            std::swap(m_schedule[low + i], m_schedule[high + i]);
    }
    // A round of tableDecrypt() applies InvMixColumns before it adds the key, so the inner keys
    // must have gone through it too. The first and last keys are added outside those rounds and
    // stay as they are.
    for (uint32_t i = 4; i < 4 * m_rounds; ++i)
        m_schedule[i] = inverseMixColumn(m_schedule[i]);
    // Must follow both loops, or m_roundKeyBytes would hold the forward schedule.
    chooseInstructions();
}

void RijndaelDecryption::processBlock(const uint8_t* in, uint8_t* out) const
{
#if RIJNDAEL_INSTRUCTIONS
    if (m_usesInstructions) {
        RijndaelInstructions::decryptBlock(m_roundKeyBytes.data(), m_rounds, in, out);
        return;
    }
#endif
    if (!isValid()) {
        std::memset(out, 0, BlockSize);
        return;
    }
    tableDecrypt(m_schedule.data(), m_rounds, in, out);
}

void RijndaelDecryption::processBlock(uint8_t* block) const
{
    processBlock(block, block);
}
