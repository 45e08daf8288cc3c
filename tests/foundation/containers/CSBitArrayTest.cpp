/*
 * Checks how CSBitArray lays out bits in bytes, how it grows, and how it is stored to and loaded
 * from an archive. The helpers take a copy of its bytes and move it through a memory file, so the
 * tests can compare exact byte sequences. Sizing reports failure by its result, bit access by an
 * exception and archive damage by a status.
 */
#include "foundation/containers/CSBitArray.h"

#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/files/CFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> bitArrayBytes(CSBitArray& bits)
{
    // Preset so that an empty array gives an empty vector without the pointer being used.
    uint32_t count = 0;
    BYTE* data = nullptr;
    bits.getBytes(count, data);
    return count ? std::vector<BYTE>(data, data + count) : std::vector<BYTE>();
}

std::vector<BYTE> storedBitArray(CSBitArray& bits)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        EXPECT_EQ(bits.serializeBits(archive), Status::Ok);
        // The archive buffers what it writes, so it must be closed before the bytes of the file
        // are read below.
        archive.Close();
    }
    return std::vector<BYTE>(file.data(), file.data() + file.GetLength());
}

// The bytes are taken by value because the memory file works on the buffer it is given: the copy
// lives through the load and spares the caller's vector.
uint32_t loadBitArray(CSBitArray& bits, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    return bits.serializeBits(archive);
}

TEST(CSBitArrayTest, BitIIsBitIMod8OfByteIDiv8)
{
    CSBitArray bits;
    ASSERT_TRUE(bits.setSize(10));
    EXPECT_EQ(bits.getBitCount(), 10u);
    EXPECT_EQ(bitArrayBytes(bits), (std::vector<BYTE>{0, 0}));
    for (uint32_t bit : {0u, 7u, 8u, 9u})
        bits.setBit(bit, true);
    // Bits 0 and 7 give 0x01 + 0x80 = 0x81 in the first byte. Bits 8 and 9 are bits 0 and 1 of the
    // second, which gives 0x03.
    EXPECT_EQ(bitArrayBytes(bits), (std::vector<BYTE>{0x81, 0x03}));
    bits.setBit(7, false);
    bits.setBit(0, true); // already set
    EXPECT_EQ(bitArrayBytes(bits), (std::vector<BYTE>{0x01, 0x03}));
    for (uint32_t bit = 0; bit < 16; ++bit)
        EXPECT_EQ(bits.getBit(bit), bit == 0 || bit == 8 || bit == 9) << bit;
}

TEST(CSBitArrayTest, OnlyBitsOutsideTheBytesAreOutOfRange)
{
    CSBitArray bits;
    ASSERT_TRUE(bits.setSize(10));
    // Bits 10 to 15 lie inside the last byte.
    bits.setBit(15, true);
    EXPECT_TRUE(bits.getBit(15));
    EXPECT_THROW(bits.getBit(16), CInvalidArgException);
    EXPECT_THROW(bits.setBit(16, true), CInvalidArgException);
}

TEST(CSBitArrayTest, SizingKeepsBitsAndRefusesWhatCannotBeHad)
{
    CSBitArray bits;
    EXPECT_FALSE(bits.setSize(-1));
    ASSERT_TRUE(bits.setSize(8, 17)); // grows by ceil(17 / 8) = 3 bytes
    bits.setBit(3, true);
    {
        AfxBlockAllocationLimit noMemory(0);
        // The first block holds the grow-by: 3 bytes.
        EXPECT_TRUE(bits.setSize(24));
        // 25 bits need a fourth byte and so a new block, which the limit refuses. The refusal must
        // leave the 24 bits and their content as they were.
        EXPECT_FALSE(bits.setSize(25));
    }
    EXPECT_EQ(bits.getBitCount(), 24u);
    EXPECT_EQ(bitArrayBytes(bits), (std::vector<BYTE>{0x08, 0, 0}));
    ASSERT_TRUE(bits.setSize(0));
    EXPECT_EQ(bits.getBitCount(), 0u);
    EXPECT_TRUE(bitArrayBytes(bits).empty());
}

TEST(CSBitArrayTest, ArchiveFormIsBitCountByteCountThenBytes)
{
    CSBitArray bits;
    ASSERT_TRUE(bits.setSize(12));
    bits.setBit(1, true);
    bits.setBit(11, true);
    // Both counts are 32 bits, low byte first: 12 bits, then 2 bytes. Bit 1 is 0x02 in the first
    // byte, and bit 11 is bit 3 of the second, 0x08.
    std::vector<BYTE> expected = {12, 0, 0, 0, 2, 0, 0, 0, 0x02, 0x08};
    EXPECT_EQ(storedBitArray(bits), expected);

    CSBitArray loaded;
    // Starts larger than what is loaded, so leftovers of the old 40 bits would show.
    ASSERT_TRUE(loaded.setSize(40));
    EXPECT_EQ(loadBitArray(loaded, expected), Status::Ok);
    EXPECT_EQ(loaded.getBitCount(), 12u);
    EXPECT_EQ(bitArrayBytes(loaded), (std::vector<BYTE>{0x02, 0x08}));

    CSBitArray empty;
    EXPECT_EQ(storedBitArray(empty), (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loadBitArray(loaded, storedBitArray(empty)), Status::Ok);
    EXPECT_EQ(loaded.getBitCount(), 0u);
}

TEST(CSBitArrayTest, DamagedArchiveLoadsAsAnEmptyArray)
{
    const uint32_t endOfFile = Status::ArchiveExceptionBase + CArchiveException::endOfFile;
    // The first four cases run out of data and report the end of the file. In the last the bytes
    // are all there, but 20 bits need 3 bytes and the count says 2, so the cause is the generic
    // one.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        uint32_t status;
    } cases[] = {
        {"cut inside the counts", {12, 0, 0, 0, 2}, endOfFile},
        {"byte count past the data", {12, 0, 0, 0, 3, 0, 0, 0, 0x01, 0x02}, endOfFile},
        {"huge byte count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0}, endOfFile},
        {"negative byte count", {0, 0, 0, 0, 0, 0, 0, 0x80}, endOfFile},
        {"bytes that do not match the bits", {20, 0, 0, 0, 2, 0, 0, 0, 0x01, 0x02},
         Status::ArchiveExceptionBase + CArchiveException::genericException},
    };
    for (const auto& each : cases) {
        CSBitArray bits;
        // Starts with 16 bits, so the checks below prove that a failed load also drops the earlier
        // content.
        ASSERT_TRUE(bits.setSize(16));
        EXPECT_EQ(loadBitArray(bits, each.bytes), each.status) << each.name;
        EXPECT_EQ(bits.getBitCount(), 0u) << each.name;
        EXPECT_TRUE(bitArrayBytes(bits).empty()) << each.name;
    }
}

} // namespace
