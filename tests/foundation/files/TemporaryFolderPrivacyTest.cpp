/*
 * Tests who may see the temporary files and when old ones are cleared away. Making a temporary
 * file sets up a folder for the user and in it a scratch folder named after the process number,
 * and also removes what ended processes left. The tests therefore prepare the user's folder first,
 * create a file to set this off, and then look at what is left. Child processes and changed time
 * stamps stand in for other programs and for elapsed time.
 */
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
    // lstat reports on a symbolic link itself, not on its target. The mask keeps the permission
    // bits together with the set-id and sticky bits, so an unexpected one of those fails the
    // comparison too.
    static mode_t modeOf(const std::filesystem::path& path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    // The number of a process that has ended: a child that exits at once.
    static pid_t endedProcess()
    {
        // The child leaves through _exit, which skips the exit handlers and buffers copied from
        // the test program. Waiting for it matters as well: until then the number would still
        // belong to a zombie process.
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
        // create_directories follows the umask and may give a mode such as 0755, with which the
        // user's folder would be refused before any clearing starts.
        EXPECT_EQ(::chmod(userTempFolderIn(folder()).c_str(), 0700), 0);
        writeWholeFile(left / "~lum{left}.tmp", {1, 2, 3});
        // Must come after the file is written, because adding an entry sets the folder's
        // modification time to now.
        madeAnHourAgo(left);
        return left;
    }

    static void madeAnHourAgo(const std::filesystem::path& path)
    {
        timespec times[2] = {};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        // Access and modification time both go back 3600 seconds.
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }

    static size_t entryCount(const std::filesystem::path& path)
    {
        // With an error code the iterator does not throw for a missing folder, and the count is
        // given as 0.
        std::error_code error;
        const auto count = std::distance(std::filesystem::directory_iterator(path, error), {});
        return error ? 0 : static_cast<size_t>(count);
    }
};

// A child process with a scratch file of its own, which runs until the
// object is destroyed: its scratch folder is in use meanwhile.
class ScratchUser {
public:
    ScratchUser()
    {
        // Two pipes in opposite directions: the child reports over this one that its file is made,
        // and the parent holds the child back with m_release.
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(m_release[1]);
            CSFile scratch;
            // One byte carries the result: 1 if the file was made, 0 if not.
            char made = CSFile::createTempFile(scratch, nullptr, CFile::modeReadWrite, nullptr) == Status::Ok;
            (void)!::write(ready[1], &made, 1);
            // Ends when the test closes its end of the pipe.
            (void)!::read(m_release[0], &made, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_release[0]);
        char made = 0;
        // The parent has closed its own writing end, so if the child dies without a word, read
        // returns 0 instead of blocking and the object is not ready.
        m_ready = m_child > 0 && ::read(ready[0], &made, 1) == 1 && made;
        ::close(ready[0]);
    }
    ~ScratchUser()
    {
        ::close(m_release[1]);
        // The pipe has to be closed before the wait: the child sits in read until then, and both
        // would wait for each other.
        int status = 0;
        if (m_child > 0)
            ::waitpid(m_child, &status, 0);
    }
    // A copy would close the same pipe and wait for the same child a second time.
    ScratchUser(const ScratchUser&) = delete;
    ScratchUser& operator=(const ScratchUser&) = delete;

    bool ready() const { return m_ready; }
    pid_t process() const { return m_child; }

private:
    int m_release[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_ready = false;
};

TEST_F(TemporaryFolderPrivacyTest, EveryKindOfTemporaryFileIsPrivateInAPrivateFolder)
{
    CSFile scratch;
    ASSERT_EQ(CSFile::createTempFile(scratch, nullptr, CFile::modeReadWrite, nullptr), Status::Ok);
    CTempFile kept(0);
    ASSERT_TRUE(kept.create(u"lum"));
    CTempFile removed(1);
    ASSERT_TRUE(removed.create(u"lum"));

    // The expected modes are octal: 0700 and 0600 give access to the owner and none to group or
    // others.
    EXPECT_EQ(modeOf(userTempFolderIn(folder())), 0700u);
    EXPECT_EQ(modeOf(scratchTempFolderIn(folder())), 0700u);
    EXPECT_EQ(modeOf(scratch.getPath().ToUtf8()), 0600u);
    EXPECT_EQ(modeOf(kept.getTempName().ToUtf8()), 0600u);
    // A file to be deleted may have no name, and then there is no path to inspect.
    if (!removed.getTempName().IsEmpty()) {
        EXPECT_EQ(modeOf(removed.getTempName().ToUtf8()), 0600u);
    }
    (void)scratch.close();
    kept.Close();
    kept.deleteFile();
    // Closing the scratch file leaves it on disk, and its path can still be asked for afterwards.
    std::filesystem::remove(scratch.getPath().ToUtf8());
}

TEST_F(TemporaryFolderPrivacyTest, AUserFolderThatIsNotPrivateIsRefusedAndLeftAsItIs)
{
    const std::filesystem::path user = userTempFolderIn(folder());
    const std::filesystem::path elsewhere = folder() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    // The link's target is itself private, so being a link is the one reason left to refuse it.
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0700), 0);
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer.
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
        // Puts the unsuitable entry exactly where the user's folder would be made.
        c.make(user, elsewhere);
        CSFile scratch;
        EXPECT_EQ(CSFile::createTempFile(scratch, nullptr, CFile::modeReadWrite, nullptr), c.status);
        CString message;
        (void)GetErrorMessage(GetCurrentError(), message);
        // The message must name the user's folder, so that the reader knows which entry to put
        // right.
        EXPECT_NE(message.Find(CString::FromUtf8(user.string())), -1) << message.ToUtf8();
        CTempFile kept(0);
        CFileException error;
        EXPECT_FALSE(kept.create(u"lum", &error));
        EXPECT_FALSE(error.m_strFileName.IsEmpty());
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing is made where the link leads";
        // remove takes away the link and not its target. It also relies on a refused folder having
        // stayed empty, since it cannot remove a filled one; the next case needs the place free.
        std::filesystem::remove(user);
    }
}

TEST_F(TemporaryFolderPrivacyTest, WhatEndedProcessesLeftIsRemovedAndLiveOnesKeepTheirs)
{
    const std::filesystem::path ended = leftFolder(endedProcess());
    // The parent process is certain to be running during the test. Its folder is just as old as
    // the ended one, so age alone must not lead to removal.
    const std::filesystem::path live = leftFolder(::getppid());
    // A name that is not a number belongs to no process and is left alone.
    const std::filesystem::path notAProcess = userTempFolderIn(folder()) / "notes";
    std::filesystem::create_directory(notAProcess);
    ASSERT_TRUE(std::filesystem::exists(ended));

    // Creating a file is what starts the clearing; the test does not call it directly.
    CTempFile file(1);
    ASSERT_TRUE(file.create(u"lum"));
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(live / "~lum{left}.tmp"));
    EXPECT_TRUE(std::filesystem::exists(notAProcess));
}

// The number on a folder may not name its user: a process of another PID
// namespace sharing the temporary folder runs under a number that names no
// process here.
TEST_F(TemporaryFolderPrivacyTest, AFolderInUseIsKeptThoughItsNumberNamesNoRunningProcess)
{
    ScratchUser user;
    ASSERT_TRUE(user.ready());
    const std::filesystem::path used = userTempFolderIn(folder()) / std::to_string(user.process());
    // Makes sure that the child's scratch file is in the folder before the folder is moved.
    ASSERT_EQ(entryCount(used), 1u);
    const std::filesystem::path seen = userTempFolderIn(folder()) / std::to_string(endedProcess());
    // The child keeps its file open under the new name, which now carries the number of an ended
    // process. With the age set back too, neither number nor date speaks for keeping the folder.
    std::filesystem::rename(used, seen);
    madeAnHourAgo(seen);
    // The counterpart: the same kind of number and the same age, but no user. Its removal proves
    // that clearing took place, so the other folder was spared and not just overlooked.
    const std::filesystem::path abandoned = leftFolder(endedProcess());

    CTempFile file(1);
    ASSERT_TRUE(file.create(u"lum"));
    EXPECT_EQ(entryCount(seen), 1u) << "the folder and the file its process uses are kept";
    EXPECT_FALSE(std::filesystem::exists(abandoned));
}

// A file system stamps a folder from a clock that lags by up to a tick, so
// a folder made just after the process started can seem older than the
// process; a clock set back does the same.
TEST_F(TemporaryFolderPrivacyTest, ThisProcessKeepsItsFilesWhenItsFolderSeemsOlderThanIt)
{
    CSFile first;
    ASSERT_EQ(CSFile::createTempFile(first, nullptr, CFile::modeReadWrite, nullptr), Status::Ok);
    // Makes the process's own scratch folder look an hour old between two files, as if an earlier
    // process had left it.
    madeAnHourAgo(scratchTempFolderIn(folder()));
    CSFile second;
    ASSERT_EQ(CSFile::createTempFile(second, nullptr, CFile::modeReadWrite, nullptr), Status::Ok);
    EXPECT_TRUE(std::filesystem::exists(first.getPath().ToUtf8()));
    // Both files are there, so the second creation did not clear the folder away as a leftover.
    EXPECT_EQ(entryCount(scratchTempFolderIn(folder())), 2u);
    (void)first.close();
    (void)second.close();
}

TEST_F(TemporaryFolderPrivacyTest, AnEarlierProcessOfTheSameNumberLeavesNothingToThisOne)
{
    // Process numbers are reused, so a folder with this process's number may hold files of an
    // earlier one.
    const std::filesystem::path own = leftFolder(::getpid());
    CSFile scratch;
    ASSERT_EQ(CSFile::createTempFile(scratch, nullptr, CFile::modeReadWrite, nullptr), Status::Ok);
    // The new file is the single entry left; the old one in the same folder has gone. Paths are
    // compared relative to the test's folder.
    EXPECT_EQ(entriesLeftIn(folder()),
        (std::vector<std::string>{std::filesystem::relative(scratch.getPath().ToUtf8(), folder()).string()}));
    (void)scratch.close();
}

} // namespace
