/*
 * Checks a buffer that keeps one window of another file's bytes in memory, so that small reads,
 * writes and seeks need few calls to that file. Written bytes wait in the window until it is full
 * or until a flush, close, abort, change of file or size, or destruction sends them on. The fixed
 * cases compare positions, lengths, statuses and file calls with worked numbers; the random ones
 * repeat the same operations on a plain vector. The buffer does not own its file, so a test
 * declares the file first and flushes or ends the buffer before examining the file's content.
 */
#include "foundation/files/CSFileBuffer.h"

#include "foundation/files/CSFile.h"
#include "tests/foundation/files/FileTestSupport.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using namespace filetest;

// This has to stay a compile-time constant: the length test puts 3 * kWindow into an int32_t field
// inside braces, which the language accepts only when the value is known to fit. Sizes below are
// built from it so that they keep falling just before, on and after a window's edge.
constexpr uint32_t kWindow = CSFileBuffer::DefaultSize;

// A memory file that counts what reaches it.
class CountingMemFile : public FailingMemFile {
public:
    // With 0 no write is made to fail, so this class uses the base only for its storage and its
    // write count.
    CountingMemFile() : FailingMemFile(0) {}

    uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override
    {
        // The size asked for is recorded, not the size delivered, so a refill near the end of the
        // file still shows as a whole window.
        readSizes.push_back(count);
        return FailingMemFile::read(buffer, count, countRead);
    }
    uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) override
    {
        ++seeks;
        return FailingMemFile::seek(offset, origin, newPosition);
    }
    uint32_t getLength() override
    {
        ++lengthQueries;
        return FailingMemFile::getLength();
    }
    // Length queries are left out and have their own counter, because asking for the length moves
    // no data and no position. The filling write is included, so tests compare two readings of
    // this sum instead of expecting a fixed value.
    uint32_t fileCalls() const { return static_cast<uint32_t>(readSizes.size()) + seeks + writes(); }

    std::vector<uint32_t> readSizes;
    uint32_t seeks = 0;
    uint32_t lengthQueries = 0;
};

// The assertions need a function that returns nothing, and a failing one leaves only this helper,
// not the test that called it.
void fill(CSMemFile& file, const std::vector<uint8_t>& bytes)
{
    ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    // A buffer takes over the position its file has when it is attached. Without going back to the
    // start, the first buffered read would begin behind the bytes just written.
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
}

// This looks at the memory file directly and past the buffer, so bytes still waiting in a window
// are missing from the result. Flush or destroy the buffer first.
std::vector<uint8_t> contentOf(CSMemFile& file)
{
    return std::vector<uint8_t>(file.data(), file.data() + file.getLength());
}

class CSFileBufferTest : public FileTest {};

TEST_F(CSFileBufferTest, ReadsOfEverySizeCrossTheWindowBoundary)
{
    const std::vector<uint8_t> bytes = patternBytes(4 * kWindow + 123);
    // The sizes run from many reads per window to one read for the whole file. With kWindow - 1
    // the first read leaves a single byte in the window, so the second has to join that byte to
    // the next window. The last size exceeds the file's 4 * kWindow + 123 bytes and must come back
    // short.
    for (uint32_t chunk : {1u, 1000u, kWindow - 1, kWindow, kWindow + 1, 2 * kWindow + 7, 5 * kWindow}) {
        CSMemFile file;
        fill(file, bytes);
        CSFileBuffer buffer(&file);
        std::vector<uint8_t> got;
        std::vector<uint8_t> piece(chunk);
        for (;;) {
            uint32_t count = 0;
            ASSERT_EQ(buffer.read(piece.data(), chunk, count), Status::Ok) << "chunk " << chunk;
            // The end shows as a count of zero with an Ok status, so the count is the only thing
            // that can stop this loop.
            if (count == 0)
                break;
            got.insert(got.end(), piece.begin(), piece.begin() + count);
            // The position must follow the bytes handed out, not the file's own position, which
            // runs ahead whenever a window is filled.
            ASSERT_EQ(buffer.getPosition(), got.size()) << "chunk " << chunk;
        }
        EXPECT_EQ(got, bytes) << "chunk " << chunk;
    }
}

TEST_F(CSFileBufferTest, AReadLargerThanTheWindowTakesWholeWindowsStraightFromTheFile)
{
    const std::vector<uint8_t> bytes = patternBytes(5 * kWindow);
    CountingMemFile file;
    fill(file, bytes);
    CSFileBuffer buffer(&file);
    uint8_t head[5];
    uint32_t count = 0;
    // This small read loads the first window and leaves the position at 5, so the large read below
    // starts with a partly used window.
    ASSERT_EQ(buffer.read(head, 5, count), Status::Ok);

    // 64507 bytes are left in the window; of the rest, two whole windows
    // come straight from the file and 15 bytes through the window.
    std::vector<uint8_t> big(3 * kWindow + 10);
    // Forgetting the first window's fill leaves just the reads that the large request causes.
    file.readSizes.clear();
    ASSERT_EQ(buffer.read(big.data(), static_cast<uint32_t>(big.size()), count), Status::Ok);
    ASSERT_EQ(count, big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes.begin() + 5));
    ASSERT_EQ(file.readSizes.size(), 2u);
    // Both whole windows are asked for in one call. The request is 193546 bytes; 64507 come from
    // memory, 129024 from this read, and the last 15 need a refill, which again asks for a full
    // window.
    EXPECT_EQ(file.readSizes[0], 2 * kWindow);
    EXPECT_EQ(file.readSizes[1], kWindow);
    EXPECT_EQ(buffer.getPosition(), 5 + big.size());
}

TEST_F(CSFileBufferTest, ReadingAtTheEndGivesNoBytesAndNoFailure)
{
    CSMemFile file;
    fill(file, patternBytes(10));
    CSFileBuffer buffer(&file);
    uint8_t bytes[20];
    uint32_t count = 0;
    // A request for more than is left gives what there is: 10 of 20 bytes, still with Ok.
    ASSERT_EQ(buffer.read(bytes, 20, count), Status::Ok);
    EXPECT_EQ(count, 10u);
    ASSERT_EQ(buffer.read(bytes, 1, count), Status::Ok);
    EXPECT_EQ(count, 0u);
    std::vector<uint8_t> large(2 * kWindow);
    // A request of two windows is big enough to bypass the window, so this checks that the direct
    // path treats the end the same way as the small read above.
    ASSERT_EQ(buffer.read(large.data(), static_cast<uint32_t>(large.size()), count), Status::Ok);
    EXPECT_EQ(count, 0u);
    // The memory file itself answers a read at its end with EndOfFile. The buffer must neither
    // return that status nor leave it behind as the current error.
    EXPECT_EQ(currentErrorCode(), 0u);
}

TEST_F(CSFileBufferTest, ASeekBackAndARewriteChangeOnlyThoseBytes)
{
    const auto path = folder() / "rewrite.bin";
    const std::vector<uint8_t> original = patternBytes(3 * kWindow);
    writeWholeFile(path, original);
    CSFile file;
    ASSERT_EQ(file.open(pathText(path), CFile::modeReadWrite), Status::Ok);
    {
        CSFileBuffer buffer(&file);
        std::vector<uint8_t> head(1000);
        uint32_t count = 0;
        // Reading 1000 bytes loads a whole window, so the file's own position is then far beyond
        // byte 10. The flush has to go back to the right place before it writes the three bytes.
        ASSERT_EQ(buffer.read(head.data(), 1000, count), Status::Ok);
        uint32_t position = 0;
        ASSERT_EQ(buffer.seek(10, CSFileBase::begin, position), Status::Ok);
        ASSERT_EQ(buffer.write("XYZ", 3), Status::Ok);
        EXPECT_EQ(buffer.getPosition(), 13u);
        ASSERT_EQ(buffer.flush(), Status::Ok);
    }
    ASSERT_EQ(file.close(), Status::Ok);
    std::vector<uint8_t> expected = original;
    std::memcpy(expected.data() + 10, "XYZ", 3);
    EXPECT_EQ(readWholeFile(path), expected);
}

TEST_F(CSFileBufferTest, TheLengthCountsBytesNotYetWritten)
{
    CountingMemFile file;
    fill(file, patternBytes(10));
    CSFileBuffer buffer(&file);
    uint32_t length = 0;
    ASSERT_EQ(buffer.seekToEnd(length), Status::Ok);
    EXPECT_EQ(length, 10u);
    const std::vector<uint8_t> more = patternBytes(100, 7);
    ASSERT_EQ(buffer.write(more.data(), 100), Status::Ok);
    EXPECT_EQ(file.getLength(), 10u);
    EXPECT_EQ(buffer.getLength(), 110u);
    // The length of 110 must come from adding up, 10 in the file plus 100 waiting, and not from
    // quietly flushing first. The write count proves that nothing was sent.
    EXPECT_EQ(file.writes(), 1u) << "only the filling write so far";
    ASSERT_EQ(buffer.flush(), Status::Ok);
    EXPECT_EQ(file.getLength(), 110u);
}

TEST_F(CSFileBufferTest, TheLengthIsKeptRightWithoutAskingTheFileEachTime)
{
    CountingMemFile file;
    fill(file, patternBytes(1000));
    CSFileBuffer buffer(&file);
    uint32_t position = 0;
    // Each step writes through the buffer, then the buffer's length is
    // compared with the file's own after a flush.
    struct Step {
        int32_t offset;
        uint32_t origin;
        uint32_t count;
        // The length expected after the step, both while its bytes may still be waiting and once
        // they are flushed.
        uint32_t length;
    } const steps[] = {
        {0, CSFileBase::end, 50, 1050},          // appended
        {10, CSFileBase::begin, 20, 1050},       // inside
        {1040, CSFileBase::begin, 30, 1070},     // across the end
        {3 * kWindow, CSFileBase::begin, 5, 3 * kWindow + 5}, // past the end, outside the window
        {0, CSFileBase::begin, kWindow + 7, 3 * kWindow + 5}, // more than a window, inside
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "write of " << step.count << " at " << step.offset);
        ASSERT_EQ(buffer.seek(step.offset, step.origin, position), Status::Ok);
        const std::vector<uint8_t> bytes = patternBytes(step.count, 3);
        ASSERT_EQ(buffer.write(bytes.data(), step.count), Status::Ok);
        // The counter is read after the write, so queries made by the seek or the write are not
        // charged to the hundred getLength calls that follow. Those may ask the file once between
        // them.
        const uint32_t queries = file.lengthQueries;
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(buffer.getLength(), step.length);
        EXPECT_LE(file.lengthQueries - queries, 1u);
        ASSERT_EQ(buffer.flush(), Status::Ok);
        EXPECT_EQ(buffer.getLength(), step.length);
        // The qualified call goes around the counting override, so this check does not itself add
        // to lengthQueries.
        EXPECT_EQ(file.FailingMemFile::getLength(), step.length);
    }
    // A file put under the buffer again is asked afresh.
    ASSERT_EQ(file.seekToEnd(position), Status::Ok);
    // These three bytes are written behind the buffer's back, so a length it had remembered would
    // now be 3 short. Attaching the same file again must drop the remembered value: 3 * kWindow +
    // 5 becomes 3 * kWindow + 8.
    ASSERT_EQ(file.write("xyz", 3), Status::Ok);
    ASSERT_EQ(buffer.setFile(&file), Status::Ok);
    EXPECT_EQ(buffer.getLength(), 3 * kWindow + 8);
}

TEST_F(CSFileBufferTest, HeldBytesAreTheFilesBytesFromThePosition)
{
    const std::vector<uint8_t> original = patternBytes(kWindow + 500);
    CountingMemFile file;
    fill(file, original);
    CSFileBuffer buffer(&file);
    uint32_t held = 0;
    // Asking for held bytes does not load a window. A caller must expect zero here and use an
    // ordinary read to get the first bytes in.
    buffer.heldBytes(held);
    EXPECT_EQ(held, 0u) << "nothing is read before the first read";
    uint8_t first[10];
    uint32_t count = 0;
    ASSERT_EQ(buffer.read(first, 10, count), Status::Ok);
    const uint8_t* bytes = buffer.heldBytes(held);
    ASSERT_EQ(held, kWindow - 10);
    EXPECT_TRUE(std::equal(bytes, bytes + held, original.begin() + 10));
    const uint32_t calls = file.fileCalls();
    // Taking bytes moves the position without copying them. From 10, taking kWindow - 14 leads to
    // kWindow - 4, with four bytes left in the window and no call to the file.
    buffer.takeHeld(held - 4);
    EXPECT_EQ(buffer.getPosition(), kWindow - 4);
    EXPECT_EQ(buffer.heldPosition(), kWindow - 4);
    EXPECT_EQ(file.fileCalls(), calls);
    // A read past the window refills it, and the held bytes follow.
    ASSERT_EQ(buffer.read(first, 10, count), Status::Ok);
    EXPECT_TRUE(std::equal(first, first + 10, original.begin() + kWindow - 4));
    bytes = buffer.heldBytes(held);
    // Four of the ten bytes came from the old window and six from the new one, which holds the
    // file's last 500. That leaves 494. The earlier pointer must be fetched again, since the
    // window's content has changed.
    ASSERT_EQ(held, 494u);
    EXPECT_TRUE(std::equal(bytes, bytes + held, original.begin() + kWindow + 6));
    // A size of zero removes the window itself, so nothing can be held afterwards even though the
    // file has bytes left.
    ASSERT_EQ(buffer.setBufferSize(0), Status::Ok);
    buffer.heldBytes(held);
    EXPECT_EQ(held, 0u);
    EXPECT_FALSE(buffer.hasWindow());
}

TEST_F(CSFileBufferTest, WritesAcrossTheWindowKeepTheFilesBytesBehindThem)
{
    const std::vector<uint8_t> original = patternBytes(4 * kWindow);
    const std::vector<uint8_t> patch = patternBytes(10000, 99);
    CountingMemFile file;
    fill(file, original);
    // Filling the file is itself a write, so it is subtracted below.
    const uint32_t fillingWrites = file.writes();
    CSFileBuffer buffer(&file);
    uint8_t head[10];
    uint32_t count = 0;
    ASSERT_EQ(buffer.read(head, 10, count), Status::Ok);
    uint32_t position = 0;
    ASSERT_EQ(buffer.seek(60000, CSFileBase::begin, position), Status::Ok);
    // The patch covers bytes 60000 to 69999 and the window ends at 64512. So 4512 bytes complete
    // the first window and 5488 start the second.
    ASSERT_EQ(buffer.write(patch.data(), static_cast<uint32_t>(patch.size())), Status::Ok);
    // The first window went out when it was full; the second waits.
    EXPECT_EQ(file.writes() - fillingWrites, 1u);

    // Reading on from the written bytes sees the file's bytes.
    uint8_t next[8];
    // The second window holds written bytes that the file does not have yet. Reading behind them
    // must bring in the file's bytes from 70000 without overwriting those that wait.
    ASSERT_EQ(buffer.read(next, 8, count), Status::Ok);
    EXPECT_TRUE(std::equal(next, next + 8, original.begin() + 70000));

    ASSERT_EQ(buffer.flush(), Status::Ok);
    std::vector<uint8_t> expected = original;
    std::copy(patch.begin(), patch.end(), expected.begin() + 60000);
    EXPECT_EQ(contentOf(file), expected);
}

TEST_F(CSFileBufferTest, SeeksInsideTheWindowCostNoFileCall)
{
    CountingMemFile file;
    fill(file, patternBytes(1000));
    CSFileBuffer buffer(&file);
    uint8_t bytes[100];
    uint32_t count = 0;
    ASSERT_EQ(buffer.read(bytes, 100, count), Status::Ok);
    const uint32_t calls = file.fileCalls();
    uint32_t position = 0;
    // The window holds the file's 1000 bytes, so 1000 is the position just behind the last of
    // them. It counts as inside, and the seek back to 3 finds the window still loaded.
    for (int32_t target : {0, 500, 1000, 3}) {
        ASSERT_EQ(buffer.seek(target, CSFileBase::begin, position), Status::Ok);
        EXPECT_EQ(position, static_cast<uint32_t>(target));
    }
    ASSERT_EQ(buffer.read(bytes, 10, count), Status::Ok);
    EXPECT_EQ(bytes[0], 3);
    // Writing over bytes already in the window only changes memory. They leave when the buffer is
    // destroyed, which happens before the file goes because the buffer was declared later.
    ASSERT_EQ(buffer.write("ab", 2), Status::Ok);
    EXPECT_EQ(file.fileCalls(), calls);
}

TEST_F(CSFileBufferTest, SeekOriginsAndTheirLimits)
{
    CSMemFile file;
    fill(file, patternBytes(100));
    CSFileBuffer buffer(&file);
    uint32_t position = 0;
    // From the end the offset counts backwards.
    ASSERT_EQ(buffer.seek(10, CSFileBase::end, position), Status::Ok);
    EXPECT_EQ(position, 90u);
    // Unlike the end origin, the current origin adds the offset with its sign: 90 - 30 = 60.
    ASSERT_EQ(buffer.seek(-30, CSFileBase::current, position), Status::Ok);
    EXPECT_EQ(position, 60u);
    // Bytes written past the file's end extend the end the seek counts from.
    ASSERT_EQ(buffer.seek(0, CSFileBase::end, position), Status::Ok);
    ASSERT_EQ(buffer.write(patternBytes(50).data(), 50), Status::Ok);
    ASSERT_EQ(buffer.seek(0, CSFileBase::end, position), Status::Ok);
    EXPECT_EQ(position, 150u);

    EXPECT_EQ(buffer.seek(-1, CSFileBase::begin, position), Status::InvalidSeekAddress);
    // Counting 151 back from an end of 150 would land before the first byte. The end used here
    // includes the 50 bytes that still wait in the window.
    EXPECT_EQ(buffer.seek(151, CSFileBase::end, position), Status::InvalidSeekAddress);
    // An origin that is none of the known three is refused with the same status as an address out
    // of range.
    EXPECT_EQ(buffer.seek(0, 3, position), Status::InvalidSeekAddress);
    EXPECT_EQ(currentErrorCode(), Status::InvalidSeekAddress);
    EXPECT_EQ(buffer.getPosition(), 150u) << "a refused seek leaves the position";
}

TEST_F(CSFileBufferTest, ASeekPastTheEndLeavesAGapOfZeros)
{
    CSMemFile file;
    fill(file, patternBytes(10));
    {
        CSFileBuffer buffer(&file);
        uint32_t position = 0;
        // The target is beyond both the 10 bytes of the file and the first window. The seek alone
        // is accepted and adds nothing; it is the write that makes the file longer.
        ASSERT_EQ(buffer.seek(kWindow + 20, CSFileBase::begin, position), Status::Ok);
        ASSERT_EQ(buffer.write("end", 3), Status::Ok);
    }
    const std::vector<uint8_t> content = contentOf(file);
    ASSERT_EQ(content.size(), kWindow + 23);
    // The gap runs from byte 10 up to kWindow + 20, where the written text starts. Leftover memory
    // from the window must not show up in it.
    EXPECT_TRUE(std::all_of(content.begin() + 10, content.begin() + kWindow + 20, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::memcmp(content.data() + kWindow + 20, "end", 3), 0);
}

TEST_F(CSFileBufferTest, SetLengthIsNotImplemented)
{
    CSMemFile file;
    CSFileBuffer buffer(&file);
    EXPECT_EQ(buffer.setLength(5), Status::NotImplemented);
    EXPECT_EQ(currentErrorCode(), Status::NotImplemented);
}

TEST_F(CSFileBufferTest, CloseWritesBackAndLeavesTheFileOpenAtThePosition)
{
    CSMemFile file;
    CSFileBuffer buffer(&file);
    ASSERT_EQ(buffer.write("hello", 5), Status::Ok);
    ASSERT_EQ(buffer.close(), Status::Ok);
    EXPECT_FALSE(buffer.hasBuffer());
    EXPECT_TRUE(file.isOpen());
    // Closing gives the file the position the buffer had, so that whoever goes on with the file
    // directly continues behind "hello".
    EXPECT_EQ(file.getPosition(), 5u);
    // From now on the buffer passes everything straight on.
    ASSERT_EQ(buffer.write("!", 1), Status::Ok);
    // No flush comes before this check: with the buffer gone the sixth byte is in the file at
    // once.
    EXPECT_EQ(file.getLength(), 6u);
    EXPECT_EQ(std::memcmp(file.data(), "hello!", 6), 0);
}

TEST_F(CSFileBufferTest, AbortAlsoWritesBack)
{
    CSMemFile file;
    CSFileBuffer buffer(&file);
    ASSERT_EQ(buffer.write("abc", 3), Status::Ok);
    ASSERT_EQ(buffer.abort(), Status::Ok);
    EXPECT_EQ(file.getLength(), 3u);
}

TEST_F(CSFileBufferTest, DestructionWritesBack)
{
    CSMemFile file;
    {
        CSFileBuffer buffer(&file);
        ASSERT_EQ(buffer.write("abc", 3), Status::Ok);
        // The length of zero shows that the write was still waiting, so the three bytes seen after
        // the block can only come from the destructor.
        EXPECT_EQ(file.getLength(), 0u);
    }
    EXPECT_EQ(file.getLength(), 3u);
}

TEST_F(CSFileBufferTest, TheWindowStartsAtTheFilesPosition)
{
    CSMemFile file;
    fill(file, patternBytes(100));
    uint32_t position = 0;
    ASSERT_EQ(file.seek(40, CSFileBase::begin, position), Status::Ok);
    CSFileBuffer buffer(&file);
    EXPECT_EQ(buffer.getPosition(), 40u);
    uint8_t byte = 0;
    uint32_t count = 0;
    ASSERT_EQ(buffer.read(&byte, 1, count), Status::Ok);
    EXPECT_EQ(byte, 40);
}

TEST_F(CSFileBufferTest, SetFileSwitchesFilesAndKeepsTheSize)
{
    CSMemFile first;
    CSMemFile second;
    fill(second, patternBytes(50));
    uint32_t position = 0;
    ASSERT_EQ(second.seek(20, CSFileBase::begin, position), Status::Ok);

    // A size of zero asks for no window at all, so reads and writes pass straight through.
    CSFileBuffer buffer(&first, 0);
    EXPECT_FALSE(buffer.hasBuffer());
    ASSERT_EQ(buffer.write("ab", 2), Status::Ok);
    EXPECT_EQ(first.getLength(), 2u) << "without a buffer writes go straight on";

    ASSERT_EQ(buffer.setFile(nullptr), Status::Ok);
    EXPECT_FALSE(buffer.isOpen());
    EXPECT_FALSE(buffer.lock());
    uint32_t count = 0;
    uint8_t byte = 0;
    EXPECT_EQ(buffer.read(&byte, 1, count), Status::InvalidFileHandle);
    // With no file attached there is no position to report, and the largest 32-bit value stands
    // for that.
    EXPECT_EQ(buffer.getPosition(), 0xFFFFFFFFu);

    ASSERT_EQ(buffer.setFile(&second), Status::Ok);
    EXPECT_TRUE(buffer.hasBuffer());
    // The buffer was made with size 0, yet attaching a file after the detachment gives it a window
    // of the default size. Code that wants to stay unbuffered has to set the size again.
    EXPECT_EQ(buffer.getBufferSize(), kWindow);
    EXPECT_EQ(buffer.getPosition(), 20u);
    EXPECT_TRUE(buffer.lock());
    EXPECT_TRUE(buffer.unlock());

    // The pending bytes go to the file they were written for.
    ASSERT_EQ(buffer.write("XY", 2), Status::Ok);
    ASSERT_EQ(buffer.setFile(&first), Status::Ok);
    EXPECT_EQ(std::memcmp(second.data() + 20, "XY", 2), 0);
    // The first file stands behind its "ab", so the buffer continues there at 2 and not at the 22
    // it had reached in the other file.
    EXPECT_EQ(buffer.getPosition(), 2u);
}

TEST_F(CSFileBufferTest, SetBufferSizeKeepsThePosition)
{
    const std::vector<uint8_t> bytes = patternBytes(1000);
    CSMemFile file;
    fill(file, bytes);
    CSFileBuffer buffer(&file);
    uint8_t head[30];
    uint32_t count = 0;
    ASSERT_EQ(buffer.read(head, 30, count), Status::Ok);
    ASSERT_EQ(buffer.write("W", 1), Status::Ok);
    // The waiting "W" has to be written before its window is given up. The position goes on from
    // 31, that is 30 bytes read and one written, although the old window had already taken in the
    // whole file.
    ASSERT_EQ(buffer.setBufferSize(16), Status::Ok);
    EXPECT_EQ(buffer.getBufferSize(), 16u);
    EXPECT_EQ(buffer.getPosition(), 31u);
    EXPECT_EQ(file.data()[30], 'W');
    std::vector<uint8_t> rest(100);
    // The request is larger than six windows of 16 bytes, so this also shows that the new size
    // works across several windows.
    ASSERT_EQ(buffer.read(rest.data(), 100, count), Status::Ok);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), bytes.begin() + 31));

    ASSERT_EQ(buffer.setBufferSize(0), Status::Ok);
    EXPECT_FALSE(buffer.hasBuffer());
    // The 100 bytes read from 31 on lead to 131, and dropping the window must keep that position
    // whatever was read ahead.
    EXPECT_EQ(buffer.getPosition(), 131u);
}

TEST_F(CSFileBufferTest, AFailingWriteComesBackAsItsStatus)
{
    // The buffered bytes reach the file at the flush, which fails.
    {
        FailingMemFile file(1);
        CSFileBuffer buffer(&file);
        // The write succeeds because it only reaches memory. A caller learns of a full disk at the
        // flush, so ignoring the status of a flush can hide lost data.
        ASSERT_EQ(buffer.write("abc", 3), Status::Ok);
        EXPECT_EQ(buffer.flush(), Status::DiskFull);
        EXPECT_EQ(currentErrorCode(), Status::DiskFull);
        // Nothing is lost: the next flush writes the bytes.
        ClearCurrentError();
        EXPECT_EQ(buffer.flush(), Status::Ok);
        EXPECT_EQ(file.getLength(), 3u);
    }
    // A write larger than the window fails at the flush of its first window.
    {
        // Here the failure lasts, unlike in the block above. The bytes stay in the window, so
        // closing tries them again and reports the same status.
        FailingMemFile file(1, true);
        CSFileBuffer buffer(&file);
        const std::vector<uint8_t> bytes = patternBytes(kWindow + 100);
        EXPECT_EQ(buffer.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::DiskFull);
        EXPECT_EQ(buffer.close(), Status::DiskFull);
    }
    // The second window's flush fails: the first reached the file.
    {
        FailingMemFile file(2, true);
        CSFileBuffer buffer(&file);
        const std::vector<uint8_t> bytes = patternBytes(2 * kWindow + 100);
        EXPECT_EQ(buffer.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::DiskFull);
        // The second write is the one that fails, so exactly one window has arrived. A failed
        // write can therefore leave part of its data in the file.
        EXPECT_EQ(file.getLength(), kWindow);
    }
}

TEST_F(CSFileBufferTest, WithoutABufferTheFilesOwnStatusesShow)
{
    CSMemFile file;
    CSFileBuffer buffer(&file, 0);
    uint8_t byte = 0;
    uint32_t count = 0;
    // The same read with a window returns Ok and a count of zero. Callers that may get an
    // unbuffered object have to handle both forms of the end.
    EXPECT_EQ(buffer.read(&byte, 1, count), Status::EndOfFile);
}

// The random operation tests below check a buffer against a plain vector,
// `model`, with `position` where the buffer should be.

// Seeks to a random place up to 20 bytes past the model's end.
void seekAtRandom(CSFileBuffer& buffer, std::mt19937& random, const std::vector<uint8_t>& model, uint32_t& position)
{
    // For a model of 300 bytes the targets run from 0 to 319, so some seeks end behind the last
    // byte and the next write has to leave a gap.
    const uint32_t target = random() % (static_cast<uint32_t>(model.size()) + 20);
    uint32_t reached = 0;
    ASSERT_EQ(buffer.seek(static_cast<int32_t>(target), CSFileBase::begin, reached), Status::Ok);
    position = target;
}

// Reads up to `size` bytes, which must be the model's from the position on.
void readAgainstModel(CSFileBuffer& buffer, uint32_t size, const std::vector<uint8_t>& model, uint32_t& position)
{
    std::vector<uint8_t> got(size);
    uint32_t count = 0;
    ASSERT_EQ(buffer.read(got.data(), size, count), Status::Ok);
    // The position can lie behind the model's end, where the unsigned subtraction would wrap to a
    // huge number, so that case is settled first. With 300 bytes, a read of 60 at 290 expects 10,
    // and at 310 it expects none.
    const uint32_t expected =
        position < model.size() ? std::min<uint32_t>(size, static_cast<uint32_t>(model.size()) - position) : 0;
    ASSERT_EQ(count, expected);
    ASSERT_TRUE(std::equal(got.begin(), got.begin() + count, model.begin() + position));
    position += count;
}

// What writing `bytes` at the position does to the file. Nothing written
// makes the file no longer, even past its end.
void writeIntoModel(std::vector<uint8_t>& model, uint32_t& position, const std::vector<uint8_t>& bytes)
{
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // Growing with zeros copies what the file does with a gap. Five bytes written at 310 to a
    // model of 300 make it 315 long, with zeros from 300 to 309.
    if (size != 0 && model.size() < position + size)
        model.resize(position + size, 0);
    std::copy(bytes.begin(), bytes.end(), model.begin() + position);
    position += size;
}

// Random transfers and seeks through a buffer, checked byte for byte against
// a plain vector, for a small window (many refills) and the real one.
TEST_F(CSFileBufferTest, RandomOperationsMatchAPlainModel)
{
    struct Case {
        uint32_t window;
        uint32_t fileSize;
        uint32_t largest;
        int operations;
    };
    for (const Case& test : {Case{16, 300, 60, 4000}, Case{kWindow, 3 * kWindow, 2 * kWindow + 50, 300}}) {
        // The seed is fixed for each window size, so a failure comes back at the same step on
        // every run.
        std::mt19937 random(20240611u + test.window);
        std::vector<uint8_t> model = patternBytes(test.fileSize);
        CSMemFile file;
        fill(file, model);
        CSFileBuffer buffer(&file, test.window);
        uint32_t position = 0;
        for (int step = 0; step < test.operations; ++step) {
            SCOPED_TRACE(testing::Message() << "window " << test.window << " step " << step);
            // Of the four kinds, two are writes, so windows are often changed when a seek or read
            // arrives.
            const uint32_t kind = random() % 4;
            const uint32_t size = random() % (test.largest + 1);
            if (kind == 0) {
                // An assertion that fails inside the helper returns only from the helper. This
                // wrapper ends the test as well, since going on with model and buffer out of step
                // would bury the first failure under later ones.
                ASSERT_NO_FATAL_FAILURE(seekAtRandom(buffer, random, model, position));
            } else if (kind == 1) {
                ASSERT_NO_FATAL_FAILURE(readAgainstModel(buffer, size, model, position));
            } else {
                // The step number varies the pattern, so bytes written to the wrong place are
                // likely to differ from those that belong there.
                const std::vector<uint8_t> bytes = patternBytes(size, static_cast<uint8_t>(step));
                ASSERT_EQ(buffer.write(bytes.data(), size), Status::Ok);
                writeIntoModel(model, position, bytes);
            }
            ASSERT_EQ(buffer.getPosition(), position);
            // Checking after each operation, while bytes may still be waiting, ties a wrong length
            // to the step that caused it.
            ASSERT_EQ(buffer.getLength(), model.size());
        }
        ASSERT_EQ(buffer.flush(), Status::Ok);
        EXPECT_EQ(contentOf(file), model) << "window " << test.window;
    }
}

// The in-place operations mixed with the ordinary ones: whatever they take
// or write is what read and write would, and they refuse only what the
// window cannot hold.
TEST_F(CSFileBufferTest, HeldOperationsMatchAPlainModel)
{
    for (const uint32_t window : {16u, 300u}) {
        std::mt19937 random(20261227u + window);
        std::vector<uint8_t> model = patternBytes(1000);
        CSMemFile file;
        fill(file, model);
        CSFileBuffer buffer(&file, window);
        uint32_t position = 0;
        uint32_t refused = 0;
        for (int step = 0; step < 4000; ++step) {
            SCOPED_TRACE(testing::Message() << "window " << window << " step " << step);
            const uint32_t kind = random() % 7;
            // Sizes go up to half a window, 8 for the window of 16. A request can then fit an
            // empty window easily but still be too long near its edge.
            const uint32_t size = random() % (window / 2 + 1);
            if (kind == 0) {
                ASSERT_NO_FATAL_FAILURE(seekAtRandom(buffer, random, model, position));
            } else if (kind == 1) {
                ASSERT_NO_FATAL_FAILURE(readAgainstModel(buffer, size, model, position));
            } else if (kind == 2) {
                uint32_t held = 0;
                const uint8_t* bytes = buffer.heldBytes(held);
                // With nothing held, the pointer is not looked at. Otherwise the held bytes must
                // not reach behind the end of the content; the sum is taken in 64 bits so that it
                // cannot wrap.
                if (held != 0) {
                    ASSERT_LE(uint64_t{position} + held, model.size());
                    ASSERT_TRUE(std::equal(bytes, bytes + held, model.begin() + position));
                }
                // No more may be taken than is held, so the random size is cut down first.
                const uint32_t taken = std::min(held, size);
                buffer.takeHeld(taken);
                position += taken;
            } else if (kind == 3 || kind == 4) {
                const std::vector<uint8_t> bytes = patternBytes(size, static_cast<uint8_t>(step));
                if (kind == 3)
                    ASSERT_EQ(buffer.write(bytes.data(), size), Status::Ok);
                else if (!buffer.writeHeld(bytes.data(), size)) {
                    // A refusal must leave everything as it was. The model is not touched here, so
                    // a change made in spite of the refusal shows up in a later step's comparison.
                    ++refused;
                    continue;
                }
                writeIntoModel(model, position, bytes);
            } else if (kind == 6) {
                // Bytes put in the room and kept.
                uint32_t room = 0;
                uint8_t* out = buffer.writableRoom(room);
                if (size > room) {
                    ++refused;
                    continue;
                }
                const std::vector<uint8_t> bytes = patternBytes(size, static_cast<uint8_t>(step));
                std::copy(bytes.begin(), bytes.end(), out);
                // Copying into the room is not enough by itself. This call turns the bytes into
                // written ones and moves the position behind them, as an ordinary write of the
                // same size would.
                buffer.keepWritten(size);
                writeIntoModel(model, position, bytes);
            } else {
                // The target lies up to seven bytes before the position, or on it when fewer than
                // eight bytes come before. With as many as seven bytes to write, the change may
                // also reach past the position.
                const uint32_t target = position >= 8 ? position - random() % 8 : position;
                const std::vector<uint8_t> bytes = patternBytes(size % 8, static_cast<uint8_t>(step));
                if (!buffer.overwriteHeld(target, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
                    ++refused;
                    continue;
                }
                ASSERT_LE(target + bytes.size(), model.size());
                // The model's position is left alone on purpose: an overwrite changes bytes
                // without moving the buffer, which the check below confirms. It may not make the
                // content longer either.
                std::copy(bytes.begin(), bytes.end(), model.begin() + target);
            }
            ASSERT_EQ(buffer.getPosition(), position);
            ASSERT_EQ(buffer.getLength(), model.size());
        }
        // If nothing had been refused, the in-place calls would have been tried only where they
        // fit, and the test would say nothing about the window's limits.
        EXPECT_GT(refused, 0u) << "the window's edges were never met";
        ASSERT_EQ(buffer.flush(), Status::Ok);
        EXPECT_EQ(contentOf(file), model) << "window " << window;
    }
}

} // namespace
