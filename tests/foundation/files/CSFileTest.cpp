/*
 * Exercises the file class on real files in a fresh folder that the fixture supplies. Calls answer
 * with a status, and a failing call also leaves its code as the current error, which the fixture
 * clears around each test so that no code leaks from one to the next. Counts, positions and
 * duplicates come back through reference parameters. What reached the disk is checked through a
 * separate stream after the file is closed, not through the object that wrote it. The later tests
 * cover the naming of temporary files, with its fallbacks, and an archive running on top of a
 * file.
 */
#include "foundation/files/CSFile.h"

#include "foundation/object/CSArchive.h"
#include "tests/foundation/files/FileTestSupport.h"
#include "tests/support/PrivateTempFolder.h"

#include <memory>
#include <regex>

namespace {

using namespace filetest;

// Without the create flag, the open needs a file that is already there.
constexpr UINT kReadWrite = CFile::modeReadWrite;
// The create flag also empties a file that exists, so a test using this mode starts from length 0.
constexpr UINT kCreate = CFile::modeCreate | CFile::modeReadWrite;

class CSFileTest : public FileTest {};

// A failed open must leave the object as if it had never been opened: closed, and with no path
// kept from the attempt.
TEST_F(CSFileTest, OpeningAMissingFileReportsFileNotFound)
{
    CSFile file;
    EXPECT_EQ(file.open(pathText(folder() / "missing.bin"), CFile::modeRead), Status::FileNotFound);
    EXPECT_EQ(currentErrorCode(), Status::FileNotFound);
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(file.getPath().IsEmpty());
}

TEST_F(CSFileTest, ReadingAtTheEndReportsEndOfFile)
{
    // Two bytes against a request for four makes the first read fall short.
    writeWholeFile(folder() / "two.bin", {1, 2});
    CSFile file;
    ASSERT_EQ(file.open(pathText(folder() / "two.bin"), CFile::modeRead), Status::Ok);
    uint8_t bytes[4] = {};
    uint32_t got = 0;
    // A short read at the end is no failure...
    EXPECT_EQ(file.read(bytes, 4, got), Status::Ok);
    // Of 4 bytes asked, 2 were there. The position is now 2, the end, so the next read of a single
    // byte gets 0 and turns into EndOfFile.
    EXPECT_EQ(got, 2u);
    // ...but a read that finds nothing is.
    EXPECT_EQ(file.read(bytes, 1, got), Status::EndOfFile);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(currentErrorCode(), Status::EndOfFile);
    // Nothing asked, nothing missing.
    ClearCurrentError();
    // The position is still at the end. The current error had to be cleared first, because the
    // code left by the read before would otherwise make the next check fail.
    EXPECT_EQ(file.read(bytes, 0, got), Status::Ok);
    EXPECT_EQ(currentErrorCode(), 0u);
}

TEST_F(CSFileTest, AClosedFileHasNoPositionAndRefusesTransfers)
{
    CSFile file;
    // These two queries return the number itself, not a status, so the highest 32-bit value is how
    // they say that no file is open.
    EXPECT_EQ(file.getPosition(), 0xFFFFFFFFu);
    EXPECT_EQ(file.getLength(), 0xFFFFFFFFu);
    // This check has to come before the transfers below, since those do set the current error.
    EXPECT_EQ(currentErrorCode(), 0u) << "the position queries report nothing";

    uint8_t byte = 0;
    uint32_t count = 0;
    uint32_t position = 0;
    EXPECT_EQ(file.read(&byte, 1, count), Status::InvalidFileHandle);
    EXPECT_EQ(file.write(&byte, 1), Status::InvalidFileHandle);
    EXPECT_EQ(file.seek(0, CSFileBase::begin, position), Status::InvalidFileHandle);
    EXPECT_EQ(file.setLength(4), Status::InvalidFileHandle);
    EXPECT_EQ(currentErrorCode(), Status::InvalidFileHandle);
    // Closing and aborting a closed file are harmless.
    EXPECT_EQ(file.close(), Status::Ok);
    EXPECT_EQ(file.abort(), Status::Ok);

    // The same object can still be opened after the refused calls, and closing it brings the "no
    // position" answer back.
    writeWholeFile(folder() / "a.bin", {1, 2, 3});
    ASSERT_EQ(file.open(pathText(folder() / "a.bin"), CFile::modeRead), Status::Ok);
    EXPECT_EQ(file.getLength(), 3u);
    ASSERT_EQ(file.close(), Status::Ok);
    EXPECT_EQ(file.getPosition(), 0xFFFFFFFFu);
}

TEST_F(CSFileTest, SeeksLengthsAndWritesGoToTheDisk)
{
    CSFile file;
    ASSERT_EQ(file.open(pathText(folder() / "data.bin"), kCreate), Status::Ok);
    const std::vector<uint8_t> bytes = patternBytes(100);
    ASSERT_EQ(file.write(bytes.data(), 100), Status::Ok);
    uint32_t position = 0;
    // Offsets are signed and counted from the given origin: 100 - 10 gives 90, and 5 more from
    // there gives 95.
    ASSERT_EQ(file.seek(-10, CSFileBase::end, position), Status::Ok);
    EXPECT_EQ(position, 90u);
    EXPECT_EQ(file.getPosition(), 90u);
    ASSERT_EQ(file.seek(5, CSFileBase::current, position), Status::Ok);
    EXPECT_EQ(position, 95u);
    uint32_t length = 0;
    ASSERT_EQ(file.seekToEnd(length), Status::Ok);
    EXPECT_EQ(length, 100u);
    // The target would lie before the start of the file, so the seek is refused.
    EXPECT_EQ(file.seek(-1, CSFileBase::begin, position), Status::InvalidSeekAddress);
    // The file shrinks below the position that seekToEnd had set to 100, so the test goes back to
    // the start before it checks the position again.
    ASSERT_EQ(file.setLength(40), Status::Ok);
    EXPECT_EQ(file.getLength(), 40u);
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    EXPECT_EQ(file.getPosition(), 0u);
    ASSERT_EQ(file.close(), Status::Ok);
    // Cutting the length keeps the front of the file: bytes 0 to 39 of the pattern remain.
    EXPECT_EQ(readWholeFile(folder() / "data.bin"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40));
}

TEST_F(CSFileTest, DuplicateOpensTheSamePathWithItsOwnPosition)
{
    writeWholeFile(folder() / "d.bin", {10, 20, 30});
    CSFile file;
    // The duplicate is a second open of the same path, so this one must deny nothing or the two
    // would collide on sharing.
    ASSERT_EQ(file.open(pathText(folder() / "d.bin"), CFile::modeRead | CFile::shareDenyNone), Status::Ok);
    uint32_t position = 0;
    ASSERT_EQ(file.seek(2, CSFileBase::begin, position), Status::Ok);

    CSFileBase* copy = nullptr;
    ASSERT_EQ(file.duplicate(copy, 0), Status::Ok);
    // The caller owns the duplicate. Taking it over before the next assertion frees it even if
    // that assertion leaves the test early.
    std::unique_ptr<CSFileBase> owned(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosition(), 0u);
    uint8_t byte = 0;
    uint32_t got = 0;
    ASSERT_EQ(copy->read(&byte, 1, got), Status::Ok);
    // 10 is the first byte. A duplicate that had taken over the position 2 would have read 30.
    EXPECT_EQ(byte, 10);
    // The default flags of a duplicate allow writing.
    EXPECT_EQ(copy->write(&byte, 1), Status::Ok);
}

TEST_F(CSFileTest, DuplicateOfAFileThatIsGoneGivesItsStatus)
{
    writeWholeFile(folder() / "gone.bin", {1});
    CSFile file;
    ASSERT_EQ(file.open(pathText(folder() / "gone.bin"), CFile::modeRead), Status::Ok);
    // The name can go while the file is open here. The open file itself is unaffected, but a
    // duplicate looks the path up again and no longer finds it.
    std::filesystem::remove(folder() / "gone.bin");
    CSFileBase* copy = nullptr;
    EXPECT_EQ(file.duplicate(copy, CFile::modeRead), Status::FileNotFound);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(CSFileTest, AnExclusiveOpenKeepsOthersOut)
{
    writeWholeFile(folder() / "x.bin", {1});
    CSFile first;
    // The first file stays open to the end of the test; the conflict arises between two objects of
    // the same process.
    ASSERT_EQ(first.open(pathText(folder() / "x.bin"), kReadWrite | CFile::shareExclusive), Status::Ok);
    CSFile second;
    EXPECT_EQ(second.open(pathText(folder() / "x.bin"), kReadWrite | CFile::shareExclusive), Status::SharingViolation);
}

TEST_F(CSFileTest, TheLockIsTheFilesOwn)
{
    CSFile file;
    // Taking the lock twice calls for two unlocks, and both of them must report success.
    EXPECT_TRUE(file.lock());
    EXPECT_TRUE(file.lock()) << "the owning thread may take it again";
    EXPECT_TRUE(file.unlock());
    EXPECT_TRUE(file.unlock());
}

TEST_F(CSFileTest, TempFileNamesHaveTheirFormInTheTemporaryFolder)
{
    CSFile file;
    // A null path selects the temporary folder and a null prefix the module's own.
    ASSERT_EQ(CSFile::createTempFile(file, nullptr, 18, nullptr), Status::Ok);
    EXPECT_TRUE(file.isOpen());
    const std::filesystem::path made = file.getPath().ToUtf8();
    EXPECT_EQ(made.parent_path(), scratchTempFolderIn(folder()));
    // The module's prefix (string 4357) and a braced GUID.
    EXPECT_TRUE(std::regex_match(made.filename().string(),
        std::regex(R"(~lum\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\}\.tmp)")))
        << made;
    // The new file is open for writing at once, and closing it does not delete it: the three bytes
    // are still there afterwards.
    ASSERT_EQ(file.write("abc", 3), Status::Ok);
    ASSERT_EQ(file.close(), Status::Ok);
    EXPECT_EQ(readWholeFile(made).size(), 3u);

    CSFile second;
    ASSERT_EQ(CSFile::createTempFile(second, nullptr, 18, u"zz"), Status::Ok);
    EXPECT_NE(second.getPath(), file.getPath());
    // A search backwards from position 0 can match only at 0, so this reads as "starts with". The
    // given prefix takes the place of the module's, between the tilde and the brace.
    EXPECT_EQ(std::filesystem::path(second.getPath().ToUtf8()).filename().string().rfind("~zz{", 0), 0u);
}

TEST_F(CSFileTest, TempFileWithAPathGoesIntoThatPathsFolder)
{
    std::filesystem::create_directory(folder() / "docs");
    CSFile file;
    // Only the folder part of the path matters; report.rpt itself is not there and need not be.
    ASSERT_EQ(CSFile::createTempFile(file, pathText(folder() / "docs" / "report.rpt").GetString(), 18, u"s"),
        Status::Ok);
    EXPECT_EQ(std::filesystem::path(file.getPath().ToUtf8()).parent_path(), folder() / "docs");
}

TEST_F(CSFileTest, TempFileInAFolderThatCannotBeWrittenFallsBackToTheTemporaryFolder)
{
    // A folder below a plain file can be written by nobody, root included.
    writeWholeFile(folder() / "plain", {0});
    CSFile file;
    // The fallback is silent: the status is Ok, so a caller learns where the file went only from
    // its path.
    ASSERT_EQ(CSFile::createTempFile(file, pathText(folder() / "plain" / "sub" / "report.rpt").GetString(), 18,
                  nullptr),
        Status::Ok);
    EXPECT_EQ(std::filesystem::path(file.getPath().ToUtf8()).parent_path(), scratchTempFolderIn(folder()));
}

TEST_F(CSFileTest, TempFileWithALongFolderTakesAShortUniquePart)
{
    std::filesystem::path deep = folder();
    // Each round adds 27 characters, so the folder ends between 230 and 256. With a separator and
    // the 46 characters of a name such as ~lum{GUID}.tmp, the full path would reach at least 277.
    while (deep.string().size() < 230)
        deep /= "abcdefghijklmnopqrstuvwxyz";
    std::filesystem::create_directories(deep);
    CSFile file;
    ASSERT_EQ(CSFile::createTempFile(file, pathText(deep / "report.rpt").GetString(), 18, nullptr), Status::Ok);
    const std::filesystem::path made = file.getPath().ToUtf8();
    EXPECT_EQ(made.parent_path(), deep);
    // Four hexadecimal digits replace the braced GUID, which brings the name down from 46
    // characters to 12.
    EXPECT_TRUE(std::regex_match(made.filename().string(), std::regex(R"(~lum[0-9a-f]{4}\.tmp)"))) << made;
}

TEST_F(CSFileTest, WithoutAUsableTemporaryFolderCreationSaysWhyAndNamesIt)
{
    writeWholeFile(folder() / "plain", {1});
    struct Case {
        std::filesystem::path shared;
        std::string problem;
    };
    const Case cases[] = {
        {folder() / "missing", " (named by TMPDIR) does not exist"},
        {folder() / "plain", " (named by TMPDIR) is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shared);
        // Takes the place of the fixture's TMPDIR for this round of the loop.
        ScopedEnvironment nowhere("TMPDIR", c.shared.c_str());
        // The message checked below must come from this round and not from the case before.
        ClearCurrentError();
        CSFile file;
        EXPECT_EQ(CSFile::createTempFile(file, nullptr, 18, nullptr), Status::InvalidDirectory);
        EXPECT_FALSE(file.isOpen());
        CString message;
        (void)GetErrorMessage(GetCurrentError(), message);
        // Both cases give the same status, so only the message tells a missing folder from one
        // that is a plain file. It is searched, not compared whole, as other text may surround the
        // sentence.
        EXPECT_NE(message.ToUtf8().find("The temporary folder " + c.shared.string() + c.problem), std::string::npos)
            << message.ToUtf8();
    }
}

TEST_F(CSFileTest, TheLegacyArchiveWorksOnTheFilesFrameworkFile)
{
    const CString path = pathText(folder() / "legacy.bin");
    {
        // The inner scope ends the writing file before the same path is opened for reading.
        CSFile file;
        ASSERT_EQ(file.open(path, kCreate), Status::Ok);
        CSArchive archive(static_cast<CSFileBase*>(&file), CArchive::store);
        ASSERT_EQ(archive.writeLongSafe(-123456), Status::Ok);
        ASSERT_EQ(archive.writeStringSafe(u"files"), Status::Ok);
        // The archive holds bytes back in its buffer; closing it passes them to the file, which
        // must still be open then.
        archive.Close();
    }
    CSFile file;
    ASSERT_EQ(file.open(path, CFile::modeRead), Status::Ok);
    CSArchive archive(static_cast<CSFileBase*>(&file), CArchive::load);
    int32_t value = 0;
    CString text;
    // An archive has no names or index, so values must be read in the order and with the types
    // they were written.
    ASSERT_EQ(archive.readLongSafe(value), Status::Ok);
    ASSERT_EQ(archive.readStringSafe(text), Status::Ok);
    EXPECT_EQ(value, -123456);
    EXPECT_EQ(text, u"files");
}

} // namespace
