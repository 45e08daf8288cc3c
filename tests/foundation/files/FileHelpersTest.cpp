/*
 * Tests the free functions that remove, rename, copy, move and look up files by path, together
 * with the guard that changes the current directory for a scope. Removing and renaming answer with
 * a status, the others with a bool. The tests pin down where the functions differ: a rename
 * refuses an existing destination, while a copy or a move replaces it. They also check that
 * failures leave no stray files and do not change the current directory.
 */
#include "foundation/files/FileHelpers.h"

#include "foundation/files/CSChangeCurrentDir.h"
#include "tests/foundation/files/FileTestSupport.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace filetest;

class FileHelpersTest : public FileTest {
protected:
    // Creates the file in the test's folder and returns its full path, ready for both the helpers
    // and the direct checks.
    std::filesystem::path make(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        writeWholeFile(folder() / name, bytes);
        return folder() / name;
    }
};

TEST_F(FileHelpersTest, RemoveAndRenameReportTheirCause)
{
    const auto file = make("a.bin", {1});
    EXPECT_EQ(removeFile(pathText(folder() / "none.bin")), Status::FileNotFound);
    EXPECT_EQ(currentErrorCode(), Status::FileNotFound);
    ASSERT_EQ(renameFile(pathText(file), pathText(folder() / "b.bin")), Status::Ok);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(readWholeFile(folder() / "b.bin"), std::vector<uint8_t>{1});
    ASSERT_EQ(removeFile(pathText(folder() / "b.bin")), Status::Ok);
    // The rename left no second entry behind, so removing the new name empties the folder.
    EXPECT_TRUE(folderEntries(folder()).empty());
}

TEST_F(FileHelpersTest, ARenameDoesNotReplaceAFileThatIsThere)
{
    const auto from = make("from.bin", {1});
    const auto to = make("to.bin", {2});
    // Only the refusal is required here, not a particular status. The file in the way must keep
    // its content.
    EXPECT_NE(renameFile(pathText(from), pathText(to)), Status::Ok);
    EXPECT_EQ(readWholeFile(to), std::vector<uint8_t>{2});
}

TEST_F(FileHelpersTest, CopyOverwritesTheDestination)
{
    const std::vector<uint8_t> bytes = patternBytes(200000);
    const auto source = make("source.bin", bytes);
    const auto destination = make("destination.bin", {9, 9, 9});
    EXPECT_TRUE(copyFile(pathText(source), pathText(destination)));
    EXPECT_EQ(readWholeFile(destination), bytes);
    EXPECT_EQ(readWholeFile(source), bytes);
    // A missing source makes the copy fail even though the destination exists.
    EXPECT_FALSE(copyFile(pathText(folder() / "none.bin"), pathText(destination)));
}

TEST_F(FileHelpersTest, AFileIsNeverCopiedOrMovedOntoItself)
{
    const auto file = make("self.bin", {1, 2, 3});
    // Names the same file with an extra "." in the path, so comparing the two texts would not
    // reveal it.
    const CString sameFile = pathText(folder() / "." / "self.bin");
    // Copying onto itself is refused, while moving succeeds with nothing to do, as the file is
    // already in place. In both cases the three bytes must survive, which opening the destination
    // for overwriting first would prevent.
    EXPECT_FALSE(copyFile(pathText(file), sameFile));
    EXPECT_TRUE(moveFile(pathText(file), sameFile));
    EXPECT_EQ(readWholeFile(file), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(FileHelpersTest, MoveReplacesTheDestination)
{
    const auto source = make("source.bin", {1, 2});
    const auto destination = make("destination.bin", {3});
    // Unlike renameFile, a move takes over the name of an existing file.
    EXPECT_TRUE(moveFile(pathText(source), pathText(destination)));
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(readWholeFile(destination), (std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(moveFile(pathText(folder() / "none.bin"), pathText(folder() / "other.bin")));
}

TEST_F(FileHelpersTest, MoveToTempNameGivesTheFileATemporaryNameBesideIt)
{
    std::filesystem::create_directory(folder() / "docs");
    writeWholeFile(folder() / "docs" / "report.rpt", {5, 6});
    CString moved;
    // The function picks the new name itself and returns it through the second argument.
    ASSERT_TRUE(moveToTempName(pathText(folder() / "docs" / "report.rpt"), moved));
    const std::filesystem::path path = moved.ToUtf8();
    EXPECT_EQ(path.parent_path(), folder() / "docs");
    EXPECT_EQ(path.extension(), ".tmp");
    EXPECT_EQ(path.filename().string().rfind("~lum{", 0), 0u);
    EXPECT_EQ(readWholeFile(path), (std::vector<uint8_t>{5, 6}));
    // A single entry means that the file was renamed, not copied: report.rpt is gone.
    EXPECT_EQ(folderEntries(folder() / "docs").size(), 1u);

    CString none;
    EXPECT_FALSE(moveToTempName(pathText(folder() / "docs" / "none.rpt"), none));
    EXPECT_TRUE(none.IsEmpty());
    // The one entry is the file moved before; the failed call added nothing.
    EXPECT_EQ(folderEntries(folder() / "docs").size(), 1u) << "no temporary name is left behind";
}

TEST_F(FileHelpersTest, FileExistsAndTheCurrentDirectory)
{
    const auto file = make("here.bin", {});
    EXPECT_TRUE(fileExists(pathText(file)));
    // A folder counts as existing too, so a true answer does not mean that the path is a regular
    // file.
    EXPECT_TRUE(fileExists(pathText(folder())));
    EXPECT_FALSE(fileExists(pathText(folder() / "gone.bin")));

    CString before;
    ASSERT_TRUE(getCurrentDirectory(before));
    {
        // The guard changes the directory here and restores the former one at the end of the
        // block.
        CSChangeCurrentDir change(pathText(folder()));
        EXPECT_TRUE(change.isChanged());
        CString now;
        ASSERT_TRUE(getCurrentDirectory(now));
        // Compares the folders themselves, since the reported path may be spelled differently, for
        // instance through a symbolic link.
        EXPECT_TRUE(std::filesystem::equivalent(now.ToUtf8(), folder()));
        // A relative name is found only because the current directory has changed.
        EXPECT_TRUE(fileExists(u"here.bin"));
    }
    CString after;
    ASSERT_TRUE(getCurrentDirectory(after));
    EXPECT_EQ(after, before);

    CSChangeCurrentDir failed(pathText(folder() / "gone"));
    EXPECT_FALSE(failed.isChanged());
    CString unchanged;
    ASSERT_TRUE(getCurrentDirectory(unchanged));
    EXPECT_EQ(unchanged, before);
}

TEST_F(FileHelpersTest, ResolveFullPathTakesTheNameFromTheDirectory)
{
    std::filesystem::create_directories(folder() / "a" / "b");
    CString before;
    ASSERT_TRUE(getCurrentDirectory(before));
    CString full;
    // Starting from a/b, ".." leads to a, then c and d.txt follow and "." drops out, which gives
    // a/c/d.txt. Neither c nor d.txt has to exist.
    ASSERT_TRUE(resolveFullPath(pathText(folder() / "a" / "b"), u"../c/./d.txt", full));
    // The resolved path has its links followed, so the expected one must be canonical as well.
    const std::filesystem::path canonicalFolder = std::filesystem::canonical(folder());
    EXPECT_EQ(std::filesystem::path(full.ToUtf8()), canonicalFolder / "a" / "c" / "d.txt");
    // An absolute name stands by itself, and the directory is ignored.
    ASSERT_TRUE(resolveFullPath(pathText(folder()), u"/etc/x", full));
    EXPECT_EQ(full, u"/etc/x");
    EXPECT_FALSE(resolveFullPath(pathText(folder() / "missing"), u"x", full));
    CString after;
    ASSERT_TRUE(getCurrentDirectory(after));
    // Holds after the successful calls and the failed one alike.
    EXPECT_EQ(after, before);
}

TEST_F(FileHelpersTest, FileTimesAreLocalFileTimes)
{
    const auto file = make("timed.bin", {1});
    // 2021-03-04 05:06:07 UTC as the write and access time.
    const time_t when = 1614834367;
    // The first entry sets the access time and the second the write time; whole seconds keep the
    // arithmetic below exact.
    struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    FILETIME creation;
    FILETIME access;
    FILETIME write;
    ASSERT_TRUE(getFileTimes(pathText(file), creation, access, write));
    struct tm local {};
    ASSERT_NE(localtime_r(&when, &local), nullptr);
    // File times count 100 ns steps from 1601, and 11644473600 seconds lie between then and 1970.
    // At offset 0 this gives (1614834367 + 11644473600) * 10000000 = 132593079670000000; a zone
    // one hour ahead adds 36000000000. The offset is the one in force on that date, not today's.
    const uint64_t expected = (static_cast<uint64_t>(when + local.tm_gmtoff) + 11644473600ull) * 10000000ull;
    // The high half is widened to 64 bits before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    const uint64_t written = (uint64_t{write.dwHighDateTime} << 32) | write.dwLowDateTime;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(access, write);
    // utimensat does not set a creation time, so the test can only ask that some value was filled
    // in.
    EXPECT_NE(creation, FILETIME{});
    EXPECT_FALSE(getFileTimes(pathText(folder() / "none"), creation, access, write));
}

} // namespace
