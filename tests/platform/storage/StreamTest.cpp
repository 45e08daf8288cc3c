// Stream objects: seek, read and write at any position, growing and cutting
// across the mini-stream cutoff, clones, copies, and what a mode allows.
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace {

// Each test starts with an empty stream "s" already open for reading and writing. Members are
// released in reverse order: stream, root, then bytes.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = MemoryHolding({});
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), CreateReadWrite, 0, root.out()), S_OK);
        ASSERT_EQ(root->CreateStream(u"s", CreateReadWrite, 0, 0, stream.out()), S_OK);
    }

    // For seeks that should succeed. Those meant to fail call Seek directly and check the error
    // code.
    uint64_t seek(int64_t move, DWORD origin)
    {
        ULARGE_INTEGER position;
        EXPECT_EQ(stream->Seek(LARGE_INTEGER{move}, origin, &position), S_OK);
        return position.QuadPart;
    }

    // Writes at the current position and moves it on, so successive calls append.
    void write(const std::string& data)
    {
        ULONG written = 0;
        ASSERT_EQ(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
        ASSERT_EQ(written, data.size());
    }

    // Moves the shared position, so a test that writes afterwards must seek first. A short read
    // still has to return S_OK; the result is cut to the bytes received.
    std::string readAt(uint64_t offset, size_t count)
    {
        seek(static_cast<int64_t>(offset), STREAM_SEEK_SET);
        std::string data(count, '\0');
        ULONG read = 0;
        EXPECT_EQ(stream->Read(data.data(), static_cast<ULONG>(count), &read), S_OK);
        data.resize(read);
        return data;
    }

    uint64_t size()
    {
        STATSTG stat;
        EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
        return stat.cbSize.QuadPart;
    }

    // The stream as the file holds it once written and opened again.
    std::string reopened()
    {
        // Both holders are released first, so the file is complete and free to be opened again.
        // The fixture's stream and root are empty afterwards, which is why tests call this last.
        stream.reset();
        root.reset();
        Ref<IStorage> again;
        EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                      again.out()),
            S_OK);
        return again ? ReadStream(again.get(), u"s") : std::string();
    }

    Ref<ILockBytes> bytes;
    Ref<IStorage> root;
    Ref<IStream> stream;
};

TEST_F(StreamTest, SeeksFromEachOrigin)
{
    write("0123456789");
    EXPECT_EQ(seek(3, STREAM_SEEK_SET), 3u);
    EXPECT_EQ(seek(2, STREAM_SEEK_CUR), 5u);
    EXPECT_EQ(seek(-4, STREAM_SEEK_END), 6u);
    // With ten bytes written, 100 past the end gives 110: seeking beyond the end is allowed and
    // does not change the size.
    EXPECT_EQ(seek(100, STREAM_SEEK_END), 110u);
    ULARGE_INTEGER position;
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{-1}, STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{-200}, STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, 3, &position), STG_E_INVALIDFUNCTION);
    // The three refused seeks, two to negative positions and one with an unknown origin, must
    // leave the position at 110.
    EXPECT_EQ(seek(0, STREAM_SEEK_CUR), 110u);
}

// Reading short, at the end or beyond it is not an error: the calls succeed and return 2, 0 and 0
// bytes.
TEST_F(StreamTest, ReadsStopAtTheEnd)
{
    write("abc");
    EXPECT_EQ(readAt(1, 10), "bc");
    EXPECT_EQ(readAt(3, 10), "");
    EXPECT_EQ(readAt(50, 10), "");
}

TEST_F(StreamTest, WritingPastTheEndFillsTheGapWithZeros)
{
    write("head");
    seek(10000, STREAM_SEEK_SET);
    write("tail");
    EXPECT_EQ(size(), 10004u);
    // The gap runs from byte 4 to byte 9999, which is 9996 zeros. The write also takes the stream
    // over the mini-stream cutoff.
    std::string expected = "head" + std::string(9996, '\0') + "tail";
    EXPECT_EQ(readAt(0, 20000), expected);
    EXPECT_EQ(reopened(), expected);
}

TEST_F(StreamTest, OverwritesInTheMiddleKeepTheRest)
{
    const std::string original = Pattern(9000, 1);
    write(original);
    // The twelve bytes cover 4090 to 4101 and so straddle the sector boundary at 4096.
    seek(4090, STREAM_SEEK_SET);
    write("XXXXXXXXXXXX");
    std::string expected = original;
    expected.replace(4090, 12, "XXXXXXXXXXXX");
    EXPECT_EQ(readAt(0, 9000), expected);
    EXPECT_EQ(reopened(), expected);
}

struct SizeChange {
    size_t from;
    size_t to;
};

class StreamSizeTest : public StreamTest, public ::testing::WithParamInterface<SizeChange> {};

TEST_P(StreamSizeTest, SetSizeKeepsThePrefixAndZeroesGrowth)
{
    const auto [from, to] = GetParam();
    const std::string original = Pattern(from, 5);
    write(original);
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{to}), S_OK);
    EXPECT_EQ(size(), to);
    // Going from 100 to 5000 expects the 100 old bytes and 4900 zeros; going from 5000 to 100
    // expects just the first 100.
    std::string expected = original.substr(0, std::min(from, to));
    expected.resize(to, '\0');
    // Asks for ten bytes more than the size to show that nothing follows the new end.
    EXPECT_EQ(readAt(0, to + 10), expected);
    // Cut and grown again, the cut bytes do not come back.
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{to / 2}), S_OK);
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{to}), S_OK);
    // With a size of 5000 the stream is cut to 2500 and grown again, so bytes 2500 to 4999 must
    // read as zeros and not as their old values.
    expected.replace(to / 2, to - to / 2, std::string(to - to / 2, '\0'));
    EXPECT_EQ(reopened(), expected);
}

// The pairs step over the 4096-byte cutoff both ways, go from and to an empty stream, pass one
// 64-byte mini sector by a byte, and also grow while staying on one side of the cutoff.
INSTANTIATE_TEST_SUITE_P(AcrossTheCutoff, StreamSizeTest,
    ::testing::Values(SizeChange{100, 5000}, SizeChange{5000, 100}, SizeChange{4095, 4096}, SizeChange{4096, 4095},
        SizeChange{0, 70000}, SizeChange{70000, 0}, SizeChange{64, 65}, SizeChange{3000, 3500},
        SizeChange{20000, 30000}));

TEST_F(StreamTest, ManySmallWritesCrossTheCutoff)
{
    std::string expected;
    // 315 pieces of 13 bytes make 4095, so the 316th write itself straddles the cutoff. The total
    // is 9100 bytes.
    for (int i = 0; i < 700; ++i) {
        std::string piece = Pattern(13, static_cast<uint32_t>(i));
        write(piece);
        expected += piece;
    }
    EXPECT_EQ(readAt(0, expected.size()), expected);
    EXPECT_EQ(reopened(), expected);
}

TEST_F(StreamTest, ClonesShareBytesButNotPositions)
{
    write("shared bytes");
    seek(7, STREAM_SEEK_SET);
    Ref<IStream> clone;
    ASSERT_EQ(stream->Clone(clone.out()), S_OK);
    ULARGE_INTEGER position;
    ASSERT_EQ(clone->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
    // A clone begins at the original's position, here 7, and moves independently afterwards.
    EXPECT_EQ(position.QuadPart, 7u);
    ASSERT_EQ(clone->Write("B", 1, nullptr), S_OK);
    EXPECT_EQ(seek(0, STREAM_SEEK_CUR), 7u);
    // The clone's write at byte 7 is seen through the original, while the original's own position
    // had not moved.
    EXPECT_EQ(readAt(0, 20), "shared Bytes");
    // The clone keeps the element open after the original goes.
    stream.reset();
    EXPECT_EQ(root->OpenStream(u"s", nullptr, ReadWriteExclusive, 0, stream.out()), STG_E_ACCESSDENIED);
}

TEST_F(StreamTest, CopyToCopiesFromThePosition)
{
    write(Pattern(10000, 3));
    Ref<IStream> target;
    ASSERT_EQ(root->CreateStream(u"t", CreateReadWrite, 0, 0, target.out()), S_OK);
    seek(1000, STREAM_SEEK_SET);
    ULARGE_INTEGER read;
    ULARGE_INTEGER written;
    ASSERT_EQ(stream->CopyTo(target.get(), ULARGE_INTEGER{5000}, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 5000u);
    EXPECT_EQ(written.QuadPart, 5000u);
    // The first copy left the position at 6000, so a request far larger than the stream yields the
    // remaining 4000 bytes. The target's position advanced too, and this part is appended.
    ASSERT_EQ(stream->CopyTo(target.get(), ULARGE_INTEGER{1u << 30}, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 4000u);
    // Closed so that ReadStream can open the target exclusively.
    target.reset();
    EXPECT_EQ(ReadStream(root.get(), u"t"), Pattern(10000, 3).substr(1000));
}

TEST_F(StreamTest, ReadOnlyStreamsRefuseChanges)
{
    write("data");
    stream.reset();
    ASSERT_EQ(root->OpenStream(u"s", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out()), S_OK);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
    EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{0}), STG_E_ACCESSDENIED);
    EXPECT_EQ(readAt(0, 10), "data");
    stream.reset();
    // A write-only stream is the mirror case: reading is what it refuses.
    ASSERT_EQ(root->OpenStream(u"s", nullptr, STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, stream.out()), S_OK);
    char buffer[4];
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer), nullptr), STG_E_ACCESSDENIED);
}

TEST_F(StreamTest, StatDescribesTheStream)
{
    write(Pattern(777, 1));
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(std::u16string(stat.pwcsName), u"s");
    CoTaskMemFree(stat.pwcsName);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(stat.cbSize.QuadPart, 777u);
    // The mode is reported as given at creation, STGM_CREATE included.
    EXPECT_EQ(stat.grfMode, CreateReadWrite);
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(stream->LockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, LOCK_EXCLUSIVE), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
}

TEST_F(StreamTest, AVersion3StreamStopsAtTwoGibibytes)
{
    EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{(uint64_t{1} << 31) + 1}), STG_E_DOCFILETOOLARGE);
    // Seeking to 2^31 is allowed, but one byte written there would make the stream 2^31 + 1 bytes
    // long. The write fails, and the size stays 0 with no gap filled in.
    seek(int64_t{1} << 31, STREAM_SEEK_SET);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_DOCFILETOOLARGE);
    EXPECT_EQ(size(), 0u);
}

} // namespace
