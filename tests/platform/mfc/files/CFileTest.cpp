/*
 * Runs CFile against files in a temporary folder and CMemFile against its own and caller-owned
 * buffers, checking bytes, positions, lengths and the causes of failures. The CFileTest cases
 * build their paths with pathOf. An Open that is given a CFileException returns false and fills it
 * in, while constructors, seeks and writes throw, and fileCause turns that throw into a number to
 * compare. The CMemFile cases need no folder and look at the bytes through data() or the caller's
 * array.
 */
#include "platform/mfc/files/CFile.h"

#include "platform/storage/StorageApi.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The cause of the file exception `operation` throws; -1 when it throws none.
template <typename Operation> int fileCause(Operation&& operation)
{
    // Only CFileException is caught, so an exception of another type escapes and fails the test
    // instead of passing for a cause.
    try {
        operation();
    } catch (const CFileException& error) {
        return error.m_cause;
    }
    return -1;
}

class CFileTest : public ::testing::Test {
protected:
    // Joins the name to the folder and creates nothing, so it also serves for files that must be
    // missing.
    CString pathOf(const char* name) const { return CString::FromUtf8((folder.path() / name).string()); }

    TemporaryFolder folder;
};

TEST_F(CFileTest, WritesReadsSeeksAndResizes)
{
    const CString path = pathOf("data.bin");
    CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);
    // The signed offset is added to the length: 10 - 4 = 6, which leaves four bytes to read.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    // Zeroed and larger than the four bytes left, so the text comparison finds a terminator behind
    // them.
    char tail[8] = {};
    EXPECT_EQ(file.Read(tail, sizeof tail), 4u); // short only at the end
    EXPECT_STREQ(tail, "6789");
    EXPECT_EQ(file.Read(tail, sizeof tail), 0u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    EXPECT_EQ(file.Seek(3, CFile::current), 5u);
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    // A target before the first byte is refused by a throw, not clamped to 0.
    EXPECT_EQ(fileCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    EXPECT_EQ(file.GetFileName(), CString(u"data.bin"));
    EXPECT_EQ(file.GetFilePath(), path);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(fileCause([&] { file.Write("x", 1); }), CFileException::invalidFile);
}

TEST_F(CFileTest, CreateTruncatesUnlessAskedNotTo)
{
    const CString path = pathOf("keep.bin");
    {
        // The inner scopes end each CFile before the next open, so its handle is closed and its
        // bytes are in the file by then.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write("abcdef", 6);
    }
    {
        // With modeNoTruncate, modeCreate opens an existing file with its six bytes intact; the
        // plain modeCreate further down empties it to 0.
        CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
        EXPECT_EQ(file.GetLength(), 6u);
    }
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(CFileTest, OpenFailuresCarryTheCauseAndName)
{
    CFile file;
    CFileException error;
    const CString missing = pathOf("missing.bin");
    EXPECT_FALSE(file.Open(missing, CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, missing);
    // A constructor has no result to return, so the failure that Open reported through its
    // argument arrives as an exception with the same cause.
    EXPECT_EQ(fileCause([&] { CFile opened(missing, CFile::modeRead); }), CFileException::fileNotFound);
    // modeCreate makes the file but not the folders above it, and a missing folder reports the
    // same cause as a missing file.
    EXPECT_EQ(fileCause([&] { CFile opened(pathOf("no/such/folder.bin"), CFile::modeCreate | CFile::modeWrite); }),
              CFileException::fileNotFound);
    EXPECT_EQ(fileCause([&] { CFile opened(CString::FromUtf8(folder.path().string()), CFile::modeRead); }),
              CFileException::accessDenied);
}

TEST_F(CFileTest, ExclusiveSharingRefusesASecondOpen)
{
    const CString path = pathOf("shared.bin");
    CFile first(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    CFile second;
    CFileException error;
    EXPECT_FALSE(second.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    first.Close();
    // The object whose open was refused can be used again once the holder has closed.
    EXPECT_TRUE(second.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    CFile third;
    EXPECT_TRUE(third.Open(path, CFile::modeRead | CFile::shareDenyWrite)); // shared readers coexist
}

TEST_F(CFileTest, OpensMeetTheShareLocksOfOtherOpensAndOfCompoundFiles)
{
    struct Case {
        const char* name;
        bool heldAsStorage;
        UINT openFlags;
        bool opens;
    };
    // Sharing is checked both ways. A reader that denies writers fails because the holder already
    // writes, and a writer fails because the holder denies writing, even when it denies nothing
    // itself. Only a reader that denies nothing agrees with both sides. The storage rows expect
    // the same from a compound file.
    const Case cases[] = {
        {"reader denying writers", false, CFile::modeRead | CFile::shareDenyWrite, false},
        {"reader denying none", false, CFile::modeRead | CFile::shareDenyNone, true},
        {"writer", false, CFile::modeWrite | CFile::shareDenyNone, false},
        {"new file over it", false, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone, false},
        {"reader denying writers of a storage", true, CFile::modeRead | CFile::shareDenyWrite, false},
        {"reader denying none of a storage", true, CFile::modeRead | CFile::shareDenyNone, true},
        {"writer of a storage", true, CFile::modeReadWrite | CFile::shareDenyNone, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a file of its own, held0.bin, held1.bin and so on, so no row meets what an
        // earlier one left.
        const CString path = pathOf(("held" + std::to_string(index++) + ".bin").c_str());
        // Both holders write while letting others read but not write.
        IStorage* storage = nullptr;
        CFile holder;
        if (c.heldAsStorage) {
            ASSERT_EQ(StgCreateDocfile(path.str().c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_DENY_WRITE, 0,
                          &storage),
                S_OK);
        } else {
            ASSERT_TRUE(holder.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite));
            holder.Write("kept", 4);
        }
        // Taken while the holder is open. The row that creates a new file would show 0 afterwards
        // if truncation came before the sharing check.
        const ULONGLONG before = std::filesystem::file_size(path.ToUtf8());
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(path, c.openFlags, &error), c.opens);
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
        // A refused open leaves the file as it was.
        EXPECT_EQ(std::filesystem::file_size(path.ToUtf8()), before);
        // Closed whether or not it opened, since its own share mode would otherwise stand in the
        // way of the last open.
        second.Close();
        if (storage)
            storage->Release();
        holder.Close();
        CFile afterwards;
        // The same flags succeed once the holder is gone, which shows that the holder and not the
        // flags caused the refusal.
        EXPECT_TRUE(afterwards.Open(path, c.openFlags));
    }
}

TEST(CMemFileTest, GrowsAndZeroFillsAGapLeftBySeeking)
{
    // The argument is the step by which the buffer grows, so writes may go past the first four
    // bytes.
    CMemFile file(4);
    file.Write("abc", 3);
    // Seeking past the end is allowed: with 3 bytes written and the position at 6, one more byte
    // makes the length 7 and bytes 3 to 5 must read as zero.
    file.Seek(6, CFile::begin);
    file.Write("z", 1);
    ASSERT_EQ(file.GetLength(), 7u);
    EXPECT_EQ(std::memcmp(file.data(), "abc\0\0\0z", 7), 0);
    file.SeekToBegin();
    char out[16] = {};
    EXPECT_EQ(file.Read(out, sizeof out), 7u);
    // 7 - 8 = -1 lies before the start.
    EXPECT_EQ(fileCause([&] { file.Seek(-8, CFile::end); }), CFileException::badSeek);
    // The position stood at 7 after the read; shrinking pulls it back to the new end, so the next
    // read gets nothing.
    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(file.Read(out, 1), 0u);
    // Growing again must clear the bytes beyond 2, or the old 'c' would reappear at index 2.
    file.SetLength(5);
    EXPECT_EQ(std::memcmp(file.data(), "ab\0\0\0", 5), 0);
}

TEST(CMemFileTest, FixedCallerBufferCannotGrow)
{
    BYTE buffer[4] = {1, 2, 3, 4};
    // Without a growth step the array is all the room there is, and its four bytes count as
    // contents from the start.
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Write("xy", 2);
    EXPECT_EQ(buffer[0], 'x');
    // The position is 2, so three more bytes would need 5 of the 4 available. The write throws and
    // the length stays.
    EXPECT_THROW(file.Write("abc", 3), CMemoryException);
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST(CMemFileTest, GrowableCallerBufferMovesToItsOwnStorage)
{
    BYTE buffer[2] = {'a', 'b'};
    CMemFile file(buffer, sizeof buffer, 16);
    file.SeekToEnd();
    // Two bytes behind the first two do not fit the array, so the contents move to storage of the
    // file's own and the array keeps its old bytes.
    file.Write("cd", 2);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_NE(file.data(), buffer);
    EXPECT_EQ(std::memcmp(file.data(), "abcd", 4), 0);
    // Detach hands the buffer to the caller, who must release it with std::free, and leaves the
    // file empty.
    BYTE* detached = file.Detach();
    EXPECT_EQ(std::memcmp(detached, "abcd", 4), 0);
    EXPECT_EQ(file.GetLength(), 0u);
    std::free(detached);
}

// Room written in place reads back as written bytes do: in a growing file,
// after a gap left by seeking, and in a fixed buffer, which gives what it
// has left and then nothing.
TEST(CMemFileTest, RoomFilledInPlaceBecomesTheFilesOnceKept)
{
    CMemFile growing(4);
    growing.Write("ab", 2);
    growing.Seek(4, CFile::begin);
    // Goes in as the room wanted and comes back as the room granted, so it is set again before
    // each call.
    UINT count = 10;
    BYTE* room = growing.RoomAt(count);
    ASSERT_EQ(count, 10u);
    // The gap up to position 4 counts by now, but the ten bytes on offer do not until KeepWritten
    // says how many were used: 4 + 3 = 7.
    EXPECT_EQ(growing.GetLength(), 4u);
    std::memcpy(room, "xyz", 3);
    growing.KeepWritten(3);
    EXPECT_EQ(growing.GetLength(), 7u);
    EXPECT_EQ(growing.GetPosition(), 7u);
    EXPECT_EQ(std::memcmp(growing.data(), "ab\0\0xyz", 7), 0);

    BYTE buffer[5] = {};
    CMemFile fixed(buffer, sizeof buffer);
    // Drops the five zero bytes as contents but keeps the array as room for writing.
    fixed.SetLength(0);
    fixed.Write("a", 1);
    count = 10;
    room = fixed.RoomAt(count);
    // One of five bytes is used, so a request for ten is cut to four.
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(room, buffer + 1);
    std::memcpy(room, "bcde", 4);
    fixed.KeepWritten(4);
    EXPECT_EQ(fixed.GetLength(), 5u);
    count = 10;
    // A full fixed buffer grants 0 here, where Write would throw.
    fixed.RoomAt(count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(std::memcmp(buffer, "abcde", 5), 0);
}

} // namespace
