/*
 * Checks an object that reads a file's attributes and access rights and can put those rights on
 * another file, as is needed when a new file replaces an old one. Reading comes first; without it,
 * writing succeeds and does nothing. The tests use real files in a temporary folder and compare
 * permission bits, attributes and error codes.
 */
#include "foundation/files/CSFileInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class CSFileInfoTest : public ::testing::Test {
protected:
    // The current error outlives a single test, so it is cleared before and after to keep one
    // test's failure out of the next.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // A new file with the given permissions.
    std::filesystem::path makeFile(const char* name, mode_t permissions)
    {
        std::filesystem::path file = m_folder.path() / name;
        std::ofstream(file) << "contents";
        // The permissions are set after the content is written, since a file made with 0400 could
        // not be opened for writing by an ordinary user. Setting them explicitly also keeps the
        // process's umask from removing bits.
        EXPECT_EQ(chmod(file.c_str(), permissions), 0);
        return file;
    }
    static mode_t permissionsOf(const std::filesystem::path& file)
    {
        struct stat status{};
        EXPECT_EQ(stat(file.c_str(), &status), 0);
        // The mode also holds the file's type, which the mask removes: 0100640 for a plain file
        // becomes 0640.
        return status.st_mode & 07777;
    }
    static CString pathText(const std::filesystem::path& file) { return CString::FromUtf8(file.string()); }

    TestModule m_module;
    TemporaryFolder m_folder;
};

TEST_F(CSFileInfoTest, TheReplacementGetsTheOldFilesAccessRights)
{
    struct Case {
        mode_t old;
        mode_t replacement;
    };
    // The pairs go both ways. 0640 over 0600 has to add a right, while 0604 over 0666 has to take
    // some away, so merely adding bits would not pass.
    const Case cases[] = {{0640, 0600}, {0604, 0666}, {0755, 0644}, {0400, 0644}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.old);
        std::filesystem::path old = makeFile("report.rpt", each.old);
        std::filesystem::path replacement = makeFile("report.rpt.new", each.replacement);
        CSFileInfo info;
        ASSERT_EQ(info.read(pathText(old)), Status::Ok);
        EXPECT_TRUE(info.hasSecurity());
        EXPECT_EQ(info.write(pathText(replacement)), Status::Ok);
        EXPECT_EQ(permissionsOf(replacement), each.old);
        // The next case uses the same names, and a leftover file with 0400 could refuse to be
        // written again.
        std::filesystem::remove(old);
        std::filesystem::remove(replacement);
    }
}

TEST_F(CSFileInfoTest, AttributesFollowTheFilesState)
{
    struct Case {
        const char* name;
        mode_t permissions;
        uint32_t attributes;
    };
    // A file without write permission counts as read-only and a leading dot as hidden, and both
    // can hold together. NORMAL appears only when neither does.
    const Case cases[] = {
        {"plain.rpt", 0644, FILE_ATTRIBUTE_NORMAL},
        {"locked.rpt", 0444, FILE_ATTRIBUTE_READONLY},
        {".hidden.rpt", 0644, FILE_ATTRIBUTE_HIDDEN},
        {".hidden-locked.rpt", 0400, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CSFileInfo info;
        EXPECT_EQ(info.getAttributes(), INVALID_FILE_ATTRIBUTES);
        ASSERT_EQ(info.read(pathText(makeFile(each.name, each.permissions))), Status::Ok);
        EXPECT_EQ(info.getAttributes(), each.attributes);
    }
    CSFileInfo folder;
    ASSERT_EQ(folder.read(pathText(m_folder.path())), Status::Ok);
    // Only the directory bit is compared, because a folder may carry other attributes too.
    EXPECT_EQ(folder.getAttributes() & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(CSFileInfoTest, ReadingAMissingFileIsFileNotFound)
{
    CSFileInfo info;
    EXPECT_EQ(info.read(pathText(m_folder.path() / "missing.rpt")), Status::FileNotFound);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::FileNotFound);
    // A failed read leaves the object as if nothing had been read.
    EXPECT_EQ(info.getAttributes(), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(info.hasSecurity());
}

TEST_F(CSFileInfoTest, WritingToAFileThatHasDisappearedIsFileNotFound)
{
    std::filesystem::path file = makeFile("report.rpt", 0640);
    CSFileInfo info;
    ASSERT_EQ(info.read(pathText(file)), Status::Ok);
    std::filesystem::remove(file);
    // The object holds rights from the earlier read, so this write really tries to apply them and
    // notices the missing file.
    EXPECT_EQ(info.write(pathText(file)), Status::FileNotFound);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::FileNotFound);
}

TEST_F(CSFileInfoTest, InformationNeverReadChangesNothing)
{
    CSFileInfo info;
    // Even a path that does not exist gives Ok, which shows that the file is not touched when
    // there is nothing to apply.
    EXPECT_EQ(info.write(pathText(m_folder.path() / "missing.rpt")), Status::Ok);
    std::filesystem::path file = makeFile("report.rpt", 0600);
    EXPECT_EQ(info.write(pathText(file)), Status::Ok);
    EXPECT_EQ(permissionsOf(file), 0600u);
}

TEST_F(CSFileInfoTest, ThePermissionsCannotBeSetThroughAFileInTheWay)
{
    std::filesystem::path file = makeFile("report.rpt", 0640);
    CSFileInfo info;
    // The read must succeed first, or the write below would return Ok without trying the path.
    ASSERT_EQ(info.read(pathText(file)), Status::Ok);
    // A path that runs through a plain file exists in no way.
    EXPECT_EQ(info.write(pathText(file / "inner.rpt")), Status::FileNotFound);
}

} // namespace
