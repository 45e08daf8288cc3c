/*
 * Exercises a stream writer that gathers small writes in a buffer and extends the file ahead of
 * the data, then cuts it back to the written length when it is closed or destroyed. An in-memory
 * file stands in for the disk and logs the size of each successful write and each new length, so
 * the tests can check the pattern of calls as well as the final bytes. Writers mostly live in an
 * inner block, because the last flush and the cut must have happened before the logs are compared.
 */
#include "foundation/files/CSFastStreamOutput.h"

#include "foundation/object/CSFileBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A file in memory that records every write and length change, and can be
// told to fail.
class RecordingFile : public CSFileBase {
public:
    uint32_t read(void*, uint32_t, uint32_t& countRead) override
    {
        countRead = 0;
        return Status::Ok;
    }
    uint32_t write(const void* buffer, uint32_t count) override
    {
        // A refused write is neither logged nor stored and leaves the position alone, so an empty
        // log proves that no bytes got through.
        if (failWrites)
            return ReportError(Status::DiskFull);
        writes.push_back(count);
        // Grows the file only when the write passes its end; inside a reserved area the bytes are
        // overwritten and the length stays.
        if (bytes.size() < m_position + count)
            bytes.resize(m_position + count);
        std::memcpy(bytes.data() + m_position, buffer, count);
        m_position += count;
        return Status::Ok;
    }
    uint32_t close() override { return Status::Ok; }
    uint32_t abort() override { return Status::Ok; }
    uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override
    {
        // The base is 64 bits wide so that a negative offset can be added to an unsigned position
        // or length without wrapping.
        int64_t base = origin == begin ? 0 : origin == current ? m_position : static_cast<int64_t>(bytes.size());
        m_position = static_cast<uint32_t>(base + offset);
        newPosition = m_position;
        return Status::Ok;
    }
    uint32_t seekToBegin() override
    {
        m_position = 0;
        return Status::Ok;
    }
    uint32_t seekToEnd(uint32_t& length) override
    {
        m_position = static_cast<uint32_t>(bytes.size());
        length = m_position;
        return Status::Ok;
    }
    uint32_t getPosition() override { return m_position; }
    uint32_t getLength() override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t setLength(uint32_t length) override
    {
        if (failLengths)
            return ReportError(Status::DiskFull);
        lengths.push_back(length);
        bytes.resize(length);
        // Setting the length may move the position; the writer must put it back.
        m_position = 0;
        return Status::Ok;
    }
    CFile* getFileObject() override { return nullptr; }

    std::vector<uint8_t> bytes;
    std::vector<uint32_t> writes;
    std::vector<uint32_t> lengths;
    bool failWrites = false;
    bool failLengths = false;

private:
    uint32_t m_position = 0;
};

// Makes bytes that rise by 7 and wrap at 256, so seed 9 gives 9, 16, 23. Misplaced or reordered
// blocks then show up in a comparison.
std::vector<uint8_t> pattern(size_t count, uint8_t seed)
{
    std::vector<uint8_t> data(count);
    for (size_t index = 0; index < count; ++index)
        data[index] = static_cast<uint8_t>(seed + index * 7);
    return data;
}

// Turns absolute file lengths into the growth of each extension: from 100, the lengths 4196 and
// 10340 give 4096 and 6144.
std::vector<uint32_t> differences(uint32_t start, const std::vector<uint32_t>& lengths)
{
    std::vector<uint32_t> steps;
    for (uint32_t length : lengths) {
        steps.push_back(length - start);
        start = length;
    }
    return steps;
}

class CSFastStreamOutputTest : public ::testing::Test {
protected:
    // The current error is shared beyond the test object, so it is cleared on both sides to keep a
    // provoked failure from reaching another test.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    TestModule m_module;
    RecordingFile m_file;
};

TEST_F(CSFastStreamOutputTest, SmallStepsAreRaisedAndTheMaximumIsAtLeastTheStep)
{
    struct Case {
        uint32_t step;
        uint32_t maximum;
        uint32_t usedStep;
        uint32_t usedMaximum;
    };
    // A step of 0 stays 0 and means no growth in steps; other steps below 4096 become 4096. A
    // maximum below the resulting step is lifted to it, as with 4096 and 100.
    const Case cases[] = {
        {0, 0, 0, 0},          {1, 0, 4096, 4096},       {1000, 0, 4096, 4096},
        {4095, 8000, 4096, 8000}, {4096, 100, 4096, 4096}, {0x20000, 0xA00000, 0x20000, 0xA00000},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.step);
        CSFastStreamOutput writer(&m_file, 0, 0, each.step, 0, each.maximum);
        EXPECT_EQ(writer.getGrowthStep(), each.usedStep);
        EXPECT_EQ(writer.getMaximumStep(), each.usedMaximum);
    }
}

TEST_F(CSFastStreamOutputTest, GeometricReservationsGrowByHalfUpToTheMaximum)
{
    m_file.bytes = pattern(100, 1);
    uint32_t end = 0;
    // The writer starts at the file's current position, so the 100 existing bytes must lie before
    // it.
    ASSERT_EQ(m_file.seekToEnd(end), Status::Ok);
    const std::vector<uint8_t> data = pattern(300, 9);
    size_t written = 0;
    {
        // The step of 1000 is raised to 4096 and then grows by half each time: 6144, 9216, 13824.
        // The next would be 20736, which the maximum holds at 20000.
        CSFastStreamOutput writer(&m_file, 0, 0, 1000, 1, 20000);
        for (int round = 0; round < 300; ++round) {
            ASSERT_EQ(writer.write(data.data(), static_cast<uint32_t>(data.size())), Status::Ok);
            written += data.size();
        }
    }
    // The last logged length is the final cut, not a reservation, so it is left out here and
    // checked separately.
    EXPECT_EQ(differences(100, std::vector<uint32_t>(m_file.lengths.begin(), m_file.lengths.end() - 1)),
              (std::vector<uint32_t>{4096, 6144, 9216, 13824, 20000, 20000, 20000}));
    // At the end the file is cut back to exactly what was written.
    EXPECT_EQ(m_file.lengths.back(), 100 + written);
    ASSERT_EQ(m_file.bytes.size(), 100 + written);
    EXPECT_TRUE(std::equal(m_file.bytes.begin(), m_file.bytes.begin() + 100, pattern(100, 1).begin()));
    for (size_t offset = 100; offset < m_file.bytes.size(); offset += data.size())
        ASSERT_TRUE(std::equal(data.begin(), data.end(), m_file.bytes.begin() + static_cast<ptrdiff_t>(offset)));
}

TEST_F(CSFastStreamOutputTest, WithoutTheGeometricFlagTheStepStaysTheSame)
{
    const std::vector<uint8_t> data = pattern(5000, 3);
    {
        CSFastStreamOutput writer(&m_file, 0, 0, 1000, 0, 1000000);
        for (int round = 0; round < 4; ++round)
            ASSERT_EQ(writer.write(data.data(), static_cast<uint32_t>(data.size())), Status::Ok);
        // The four writes end at 5000, 10000, 15000 and 20000, and 20480 is the first multiple of
        // 4096 that covers the last of them.
        EXPECT_EQ(writer.getReservedEnd(), 20480u);
    }
    // One write of 5000 bytes may need two steps at once; the file is
    // extended once for it.
    EXPECT_EQ(m_file.lengths, (std::vector<uint32_t>{8192, 12288, 16384, 20480, 20000}));
    EXPECT_EQ(m_file.bytes.size(), 20000u);
}

TEST_F(CSFastStreamOutputTest, BufferedBytesReachTheFileInOrder)
{
    struct Case {
        uint32_t bufferSize;
        std::vector<uint32_t> sizes;
        std::vector<uint32_t> fileWrites;
    };
    const Case cases[] = {
        // Small writes gather; one that does not fit writes the buffer first.
        {100, {30, 30, 30, 30}, {90, 30}},
        // A write as large as the buffer goes straight through after it.
        {100, {10, 100, 5}, {10, 100, 5}},
        {100, {10, 250, 99, 1}, {10, 250, 100}},
        // Unbuffered: every write goes through as it is.
        {0, {1, 2, 3}, {1, 2, 3}},
        {100, {}, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.bufferSize);
        RecordingFile file;
        std::vector<uint8_t> expected;
        {
            CSFastStreamOutput writer(&file, each.bufferSize, 0, 0, 0, 0);
            uint8_t seed = 0;
            for (uint32_t size : each.sizes) {
                // The seed moves on by 31 for each write, so neighbouring blocks differ and a swap
                // would be noticed.
                std::vector<uint8_t> data = pattern(size, seed += 31);
                ASSERT_EQ(writer.write(data.data(), size), Status::Ok);
                expected.insert(expected.end(), data.begin(), data.end());
            }
        }
        EXPECT_EQ(file.writes, each.fileWrites);
        EXPECT_EQ(file.bytes, expected);
        EXPECT_TRUE(file.lengths.empty()) << "a writer without reservation changed the length";
    }
}

TEST_F(CSFastStreamOutputTest, TheInitialReservationIsMadeOnTheFirstWriteAndCutBack)
{
    m_file.bytes = pattern(10, 1);
    uint32_t end = 0;
    ASSERT_EQ(m_file.seekToEnd(end), Status::Ok);
    {
        CSFastStreamOutput writer(&m_file, 64, 50000, 0, 0, 0);
        EXPECT_TRUE(m_file.lengths.empty()) << "nothing happens before the first write";
        ASSERT_EQ(writer.write("abc", 3), Status::Ok);
        // The reservation counts from the starting position: 10 existing bytes plus 50000. It is
        // made although the three bytes themselves still sit in the 64-byte buffer.
        EXPECT_EQ(m_file.lengths, (std::vector<uint32_t>{50010}));
        EXPECT_EQ(writer.getWrittenCount(), 0u) << "the bytes are still buffered";
        ASSERT_EQ(writer.close(), Status::Ok);
        EXPECT_EQ(writer.getWrittenCount(), 3u);
    }
    // Closing cuts the file to 10 + 3 bytes, and destroying the closed writer adds no further
    // length change.
    EXPECT_EQ(m_file.lengths, (std::vector<uint32_t>{50010, 13}));
    EXPECT_EQ(m_file.bytes.size(), 13u);
    EXPECT_EQ(std::string(m_file.bytes.begin() + 10, m_file.bytes.end()), "abc");
}

TEST_F(CSFastStreamOutputTest, FileFailuresAreReturned)
{
    {
        CSFastStreamOutput writer(&m_file, 0, 0, 4096, 0, 0);
        m_file.failLengths = true;
        // The extension comes before the data, so when it fails the write stops there and nothing
        // is written.
        EXPECT_EQ(writer.write("abc", 3), Status::DiskFull);
        EXPECT_TRUE(m_file.writes.empty()) << "bytes were written past the reserved end";
        m_file.failLengths = false;
    }
    RecordingFile file;
    CSFastStreamOutput writer(&file, 16, 0, 0, 0, 0);
    ASSERT_EQ(writer.write("abcd", 4), Status::Ok);
    file.failWrites = true;
    // The 16 new bytes do not fit behind the 4 buffered ones, so the buffer has to be written
    // first, and that write fails.
    EXPECT_EQ(writer.write("0123456789abcdef", 16), Status::DiskFull);
    // Writes still fail at this point, so Ok shows that close does not try the lost bytes again.
    // It also leaves the current error in place for the next check.
    EXPECT_EQ(writer.close(), Status::Ok) << "the failed bytes were given up";
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::DiskFull);
}

TEST_F(CSFastStreamOutputTest, AWriterWithoutAFileFails)
{
    CSFastStreamOutput writer(nullptr, 16, 0, 0, 0, 0);
    // One byte would fit in the 16-byte buffer, yet the call fails at once: the missing file is
    // noticed on the write itself, not at a later flush.
    EXPECT_EQ(writer.write("a", 1), Status::InvalidFileHandle);
}

} // namespace
