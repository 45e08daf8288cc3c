/*
 * Exercises files held in memory and temporary files on disk, plus the removal function that works
 * without allocating. Memory files are written, attached and detached to show who holds the bytes
 * afterwards. CTempFile is tested through its whole life: create, use, close, then removal by
 * deleteFile or by the destructor, depending on the constructor argument. The disk tests look at
 * the fixture's folder afterwards, so what counts is what is left there.
 */
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CTempFile.h"
#include "foundation/files/TemporaryFiles.h"

#include "tests/foundation/files/FileTestSupport.h"
#include "tests/support/PrivateTempFolder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace {

using namespace filetest;

class MemoryAndTempFileTest : public FileTest {};

TEST_F(MemoryAndTempFileTest, AMemoryFileGrowsAndReadsBack)
{
    // Writing 100 bytes to a file constructed with 16 makes it grow during a single write.
    CSMemFile file(16);
    const std::vector<uint8_t> bytes = patternBytes(100);
    ASSERT_EQ(file.write(bytes.data(), 100), Status::Ok);
    EXPECT_EQ(file.getLength(), 100u);
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    std::vector<uint8_t> got(100);
    uint32_t count = 0;
    ASSERT_EQ(file.read(got.data(), 100, count), Status::Ok);
    EXPECT_EQ(got, bytes);
    // The position is now 100, equal to the length, so one more byte is the end of the file. The
    // file still counts as open after that status.
    EXPECT_EQ(file.read(got.data(), 1, count), Status::EndOfFile);
    EXPECT_TRUE(file.isOpen());
}

TEST_F(MemoryAndTempFileTest, AnAttachedBufferIsReadAndCannotGrowWithoutGrowBy)
{
    uint8_t storage[4] = {1, 2, 3, 4};
    CSMemFile file;
    // The third argument is the amount to grow by; with 0 the file has to stay within the four
    // bytes of storage.
    ASSERT_EQ(file.attach(storage, 4, 0), Status::Ok);
    EXPECT_EQ(file.getLength(), 4u);
    uint32_t position = 0;
    // From position 3 a write of two bytes would end at 5, past the 4 available, so it is refused
    // as a whole with MemoryFull.
    ASSERT_EQ(file.seek(3, CSFileBase::begin, position), Status::Ok);
    EXPECT_EQ(file.write("ab", 2), Status::MemoryFull);
    // Detaching gives back the very pointer that was attached and leaves the file with length 0.
    EXPECT_EQ(file.detach(), storage);
    EXPECT_EQ(file.getLength(), 0u);
}

TEST_F(MemoryAndTempFileTest, ANullBufferWithASizeIsRefused)
{
    CSMemFile file;
    EXPECT_EQ(file.attach(nullptr, 10, 0), Status::NotSupported);
    // A null buffer is accepted when its size is 0: the file then starts empty with a grow-by of
    // 16.
    EXPECT_EQ(file.attach(nullptr, 0, 16), Status::Ok);
}

TEST_F(MemoryAndTempFileTest, DetachHandsOverTheFilesOwnBytes)
{
    CSMemFile file;
    ASSERT_EQ(file.write("data", 4), Status::Ok);
    BYTE* bytes = file.detach();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "data", 4), 0);
    // After detach the caller owns the block and must release it with free, not delete[].
    std::free(bytes);
    EXPECT_EQ(file.getLength(), 0u);
}

TEST_F(MemoryAndTempFileTest, ATemporaryFileToBeDeletedLeavesNoTrace)
{
    {
        // The argument 1 asks for removal when the object is destroyed; the tests that pass 0 keep
        // the file. The inner scope makes the destructor run before the folder is checked.
        CTempFile file(1);
        CFileException error;
        ASSERT_TRUE(file.create(u"epf", &error));
        EXPECT_TRUE(file.IsOpen());
        file.Write("scratch", 7);
        file.SeekToBegin();
        char back[7] = {};
        EXPECT_EQ(file.Read(back, 7), 7u);
        EXPECT_EQ(std::memcmp(back, "scratch", 7), 0);
        // Two outcomes are accepted: a file without any name, or a named one in the process's
        // scratch folder. Later checks must not assume that a name exists.
        if (file.getTempName().IsEmpty()) {
            // An unnamed file: nothing in the folder even while it is open.
            EXPECT_TRUE(entriesLeftIn(folder()).empty());
            EXPECT_TRUE(file.GetFilePath().IsEmpty());
        } else {
            EXPECT_EQ(std::filesystem::path(file.getTempName().ToUtf8()).parent_path(), scratchTempFolderIn(folder()));
        }
    }
    EXPECT_TRUE(entriesLeftIn(folder()).empty());
}

TEST_F(MemoryAndTempFileTest, ATemporaryFileToBeKeptHasANameOfItsForm)
{
    CString name;
    {
        CTempFile file(0);
        ASSERT_TRUE(file.create(u"htm"));
        // The name is copied out while the object lives, because the file is examined after the
        // destructor has run.
        name = file.getTempName();
        EXPECT_EQ(file.GetFilePath(), name);
        file.Write("x", 1);
    }
    const std::filesystem::path path = name.ToUtf8();
    EXPECT_EQ(path.parent_path(), userTempFolderIn(folder())) << "a kept file outlives the process's scratch";
    const std::string leaf = path.filename().string();
    EXPECT_EQ(leaf.rfind("htm", 0), 0u);
    // Three characters of prefix, six in the middle and four for ".tmp" make 13 in all.
    EXPECT_EQ(leaf.size(), 3u + 6u + 4u);
    EXPECT_EQ(path.extension(), ".tmp");
    EXPECT_EQ(readWholeFile(path), std::vector<uint8_t>{'x'});
}

TEST_F(MemoryAndTempFileTest, TemporaryNamesAreNeverShared)
{
    CTempFile first(0);
    CTempFile second(0);
    ASSERT_TRUE(first.create(u"etf"));
    ASSERT_TRUE(second.create(u"etf"));
    EXPECT_NE(first.getTempName(), second.getTempName());
    // Both files were made with 0, so the test closes and deletes them itself; otherwise they
    // would remain in the folder and fail the last check.
    first.Close();
    second.Close();
    first.deleteFile();
    second.deleteFile();
    EXPECT_TRUE(entriesLeftIn(folder()).empty());
}

TEST_F(MemoryAndTempFileTest, DeleteFileRemovesOnceAndThenDoesNothing)
{
    CTempFile never(0);
    EXPECT_TRUE(never.deleteFile()) << "a file never opened has nothing to remove";

    CTempFile file(0);
    ASSERT_TRUE(file.create(u"tst"));
    // The path is saved first, since a successful deleteFile empties getTempName.
    const std::filesystem::path path = file.getTempName().ToUtf8();
    file.Close();
    EXPECT_TRUE(file.deleteFile());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(file.getTempName().IsEmpty());
    // A new file under the old name shows that the second call goes by the object's forgotten
    // name, not by what is on disk.
    std::ofstream(path) << "someone else's";
    EXPECT_TRUE(file.deleteFile()) << "a second call does nothing";
    EXPECT_TRUE(std::filesystem::exists(path)) << "and leaves a new file of that name alone";
}

TEST_F(MemoryAndTempFileTest, AFailedDeletionIsAnsweredAndKeepsThePath)
{
    CTempFile file(0);
    const CString path = pathText(folder() / "opened.bin");
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(file.getTempName(), path) << "an ordinary open remembers its path too";
    file.Close();
    // A folder where the file was: no one, not even a superuser, unlinks it.
    std::filesystem::remove(path.ToUtf8());
    // Unlinking fails on a directory, so this provokes the failure without relying on permissions,
    // which a superuser would bypass.
    std::filesystem::create_directory(path.ToUtf8());
    CFileException error;
    EXPECT_FALSE(file.deleteFile(&error));
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_EQ(error.m_strFileName, path);
    // The name is kept after a failure, so deletion can be tried again; it is cleared after
    // success.
    EXPECT_EQ(file.getTempName(), path);
    EXPECT_FALSE(file.deleteFile()) << "without a record to fill the answer is the same";
    std::filesystem::remove(path.ToUtf8());
}

TEST_F(MemoryAndTempFileTest, DestroyingAfterAFailedDeletionNeitherThrowsNorLeavesTheFile)
{
    static_assert(std::is_nothrow_destructible_v<CTempFile>);
    const std::filesystem::path blocked = folder() / "blocked.bin";
    {
        // The object is set to delete, and its path now leads to a directory. The destructor meets
        // the failure with no caller to tell, so it must swallow it.
        CTempFile file(1);
        ASSERT_TRUE(file.Open(pathText(blocked), CFile::modeCreate | CFile::modeReadWrite));
        std::filesystem::remove(blocked);
        std::filesystem::create_directory(blocked);
    }
    EXPECT_TRUE(std::filesystem::is_directory(blocked)) << "what could not be removed is left as it was";
    std::filesystem::remove(blocked);
    {
        CTempFile file(1);
        ASSERT_TRUE(file.Open(pathText(blocked), CFile::modeCreate | CFile::modeReadWrite));
        file.Write("partial", 7);
        // The file is left open, as by a writer that failed half-way.
    }
    EXPECT_TRUE(entriesLeftIn(folder()).empty()) << "an open file is closed and removed";
}

TEST_F(MemoryAndTempFileTest, ATemporaryFileNeedsItsFolder)
{
    // TMPDIR leads to a folder that does not exist. Creation has to fail with fileNotFound instead
    // of making the folder or falling back to another place.
    ScopedEnvironment nowhere("TMPDIR", (folder() / "missing").c_str());
    CTempFile file(1);
    CFileException error;
    EXPECT_FALSE(file.create(u"epf", &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(MemoryAndTempFileTest, RemovingWithoutAllocatingTakesAnyNameOfTheFolder)
{
    // The names cover the cases of converting UTF-16 to UTF-8: plain ASCII, an umlaut that takes
    // one unit but two bytes, and a symbol that takes a surrogate pair and four bytes.
    const char16_t* const names[] = {u"plain.tmp", u"temporäre Datei.tmp", u"\U0001F4C4 report.tmp"};
    for (const char16_t* name : names) {
        const CString path = pathText(folder()) + u"/" + name;
        const std::filesystem::path native = path.ToUtf8();
        writeWholeFile(native, {1, 2, 3});
        ASSERT_TRUE(std::filesystem::exists(native)) << native;
        RemoveFileWithoutAllocating(path);
        EXPECT_FALSE(std::filesystem::exists(native)) << native;
    }
}

TEST_F(MemoryAndTempFileTest, RemovingWithoutAllocatingLeavesOtherFilesAlone)
{
    writeWholeFile(folder() / "kept", {1});
    RemoveFileWithoutAllocating(CString());
    RemoveFileWithoutAllocating(pathText(folder() / "missing"));
    // A name of 5000 characters is longer than file systems commonly allow. This call, the empty
    // path and the missing file must all return quietly, without touching "kept".
    RemoveFileWithoutAllocating(pathText(folder()) + u"/" + CString(std::u16string(5000, u'k').c_str()));
    EXPECT_TRUE(std::filesystem::exists(folder() / "kept"));
}

} // namespace
