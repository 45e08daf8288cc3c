#include "foundation/files/CSFile.h"
#include "foundation/files/CTempFile.h"
#include "foundation/files/TemporaryFiles.h"

#include "tests/foundation/files/FileTestSupport.h"
#include "tests/support/PrivateTempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace filetest;

class TemporaryFolderPrivacyTest : public FileTest {
protected:
    static mode_t modeOf(const std::filesystem::path& path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    // The number of a process that has ended: a child that exits at once.
    static pid_t endedProcess()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }

    // A folder "<pid>" in the user's folder with one file, made an hour ago.
    std::filesystem::path leftFolder(pid_t pid)
    {
        const std::filesystem::path left = userTempFolderIn(folder()) / std::to_string(pid);
        std::filesystem::create_directories(left);
        EXPECT_EQ(::chmod(userTempFolderIn(folder()).c_str(), 0700), 0);
        writeWholeFile(left / "~lum{left}.tmp", {1, 2, 3});
        timespec times[2] = {};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        EXPECT_EQ(::utimensat(AT_FDCWD, left.c_str(), times, 0), 0);
        return left;
    }
};

TEST_F(TemporaryFolderPrivacyTest, EveryKindOfTemporaryFileIsPrivateInAPrivateFolder)
{
    CSFile scratch;
    ASSERT_EQ(CSFile::createTempFile(scratch, nullptr, CFile::modeReadWrite, nullptr), Status::Ok);
    CTempFile kept(0);
    ASSERT_TRUE(kept.create(u"lum"));
    CTempFile removed(1);
    ASSERT_TRUE(removed.create(u"lum"));

    EXPECT_EQ(modeOf(userTempFolderIn(folder())), 0700u);
    EXPECT_EQ(modeOf(scratchTempFolderIn(folder())), 0700u);
    EXPECT_EQ(modeOf(scratch.getPath().ToUtf8()), 0600u);
    EXPECT_EQ(modeOf(kept.getTempName().ToUtf8()), 0600u);
    if (!removed.getTempName().IsEmpty()) {
        EXPECT_EQ(modeOf(removed.getTempName().ToUtf8()), 0600u);
    }
    (void)scratch.close();
    kept.Close();
    kept.deleteFile();
    std::filesystem::remove(scratch.getPath().ToUtf8());
}

TEST_F(TemporaryFolderPrivacyTest, AUserFolderThatIsNotPrivateIsRefusedAndLeftAsItIs)
{
    const std::filesystem::path user = userTempFolderIn(folder());
    const std::filesystem::path elsewhere = folder() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0700), 0);
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& user, const std::filesystem::path& elsewhere);
        uint32_t status;
    };
    const Case cases[] = {
        {"a symbolic link to a private folder",
            [](const std::filesystem::path& at, const std::filesystem::path& target) {
                std::filesystem::create_directory_symlink(target, at);
            },
            Status::InvalidDirectory},
        {"a folder others can read",
            [](const std::filesystem::path& at, const std::filesystem::path&) {
                std::filesystem::create_directory(at);
                ::chmod(at.c_str(), 0755);
            },
            Status::AccessDenied},
        {"a folder others can write",
            [](const std::filesystem::path& at, const std::filesystem::path&) {
                std::filesystem::create_directory(at);
                ::chmod(at.c_str(), 0733);
            },
            Status::AccessDenied},
        {"a plain file",
            [](const std::filesystem::path& at, const std::filesystem::path&) { writeWholeFile(at, {0}); },
            Status::InvalidDirectory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(user, elsewhere);
        CSFile scratch;
        EXPECT_EQ(CSFile::createTempFile(scratch, nullptr, CFile::modeReadWrite, nullptr), c.status);
        CString message;
        (void)GetErrorMessage(GetCurrentError(), message);
        EXPECT_NE(message.Find(CString::FromUtf8(user.string())), -1) << message.ToUtf8();
        CTempFile kept(0);
        CFileException error;
        EXPECT_FALSE(kept.create(u"lum", &error));
        EXPECT_FALSE(error.m_strFileName.IsEmpty());
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing is made where the link leads";
        std::filesystem::remove(user);
    }
}

TEST_F(TemporaryFolderPrivacyTest, WhatEndedProcessesLeftIsRemovedAndLiveOnesKeepTheirs)
{
    const std::filesystem::path ended = leftFolder(endedProcess());
    const std::filesystem::path live = leftFolder(::getppid());
    const std::filesystem::path notAProcess = userTempFolderIn(folder()) / "notes";
    std::filesystem::create_directory(notAProcess);
    ASSERT_TRUE(std::filesystem::exists(ended));

    CTempFile file(1);
    ASSERT_TRUE(file.create(u"lum"));
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(live / "~lum{left}.tmp"));
    EXPECT_TRUE(std::filesystem::exists(notAProcess));
}

TEST_F(TemporaryFolderPrivacyTest, AnEarlierProcessOfTheSameNumberLeavesNothingToThisOne)
{
    const std::filesystem::path own = leftFolder(::getpid());
    CSFile scratch;
    ASSERT_EQ(CSFile::createTempFile(scratch, nullptr, CFile::modeReadWrite, nullptr), Status::Ok);
    EXPECT_EQ(entriesLeftIn(folder()),
        (std::vector<std::string>{std::filesystem::relative(scratch.getPath().ToUtf8(), folder()).string()}));
    (void)scratch.close();
}

} // namespace
