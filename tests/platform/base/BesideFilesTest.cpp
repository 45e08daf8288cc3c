// Files made beside a target and given its name: what whoever can write in
// the folder puts at the name of the file made meanwhile takes neither the
// writes nor the target's name.
#include "platform/base/BesideFiles.h"

#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Expects a single write to take all the bytes. The assertion leaves only this helper, so the
// caller carries on after a failure.
void writeThrough(int descriptor, const std::string& bytes)
{
    ASSERT_EQ(::write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

class BesideFilesTest : public ::testing::Test {
protected:
    // Closes what a test left open, for instance after a failed assertion. Tests that close the
    // descriptor themselves set it back to -1, so it is not closed twice.
    void TearDown() override
    {
        if (made >= 0)
            ::close(made);
    }

    fs::path pathOf(const char* name) const { return folder.path() / name; }

    // Makes the file beside `target` into `beside` and `made`.
    void makeBeside(const fs::path& target, mode_t mode = 0666)
    {
        ASSERT_EQ(CreateFileBeside(target.string(), mode, beside, made), 0);
        ASSERT_GE(made, 0);
    }

    TemporaryFolder folder;
    std::string beside;
    int made = -1;
};

TEST_F(BesideFilesTest, TheFileIsMadeBesideHeldAndWithTheModeAsked)
{
    const fs::path target = pathOf("hive.dat");
    makeBeside(target, 0600);
    const std::string name = fs::path(beside).filename().string();
    // The name is a dot, the target's name and another dot, ten characters here, followed by six
    // more that make up the 16.
    EXPECT_EQ(name.substr(0, 10), ".hive.dat.");
    EXPECT_EQ(name.size(), 16u);
    // Staying in the target's folder keeps the file on the same file system, which a rename or a
    // hard link needs.
    EXPECT_EQ(fs::path(beside).parent_path(), folder.path());
    struct stat info {};
    // lstat does not follow links, so the checks below are about what the name itself holds.
    ASSERT_EQ(::lstat(beside.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file is never open to more than asked";
    EXPECT_EQ(info.st_size, 0);

    // Held as a live writer's: no cleaner takes it.
    const int other = ::open(beside.c_str(), O_RDONLY | O_CLOEXEC);
    // A flock lock belongs to the open file, not to the process, so this second opening competes
    // with the first even within one test. LOCK_NB makes it fail at once instead of waiting.
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    // The clean-up for this target must pass over the file while it is held; the check after it
    // shows that the name still leads to it.
    RemoveStaleFilesBeside(target.string());
    EXPECT_EQ(CheckFileMade(made, beside.c_str()), 0);
}

TEST_F(BesideFilesTest, TargetsWithoutAFileNameAreRefused)
{
    struct Case {
        std::string target;
        int error;
    };
    // An empty name, a name that ends in a slash and a folder that does not exist. No folder is
    // made for the second case: the slash alone brings EISDIR.
    const Case cases[] = {
        {"", ENOENT},
        {pathOf("folder").string() + "/", EISDIR},
        {pathOf("missing").string() + "/inside.dat", ENOENT},
    };
    for (const Case& c : cases) {
        // Both outputs start with values that would show a change: on failure the descriptor
        // becomes -1, while the path is left alone.
        std::string path = "untouched";
        int descriptor = 0;
        EXPECT_EQ(CreateFileBeside(c.target, 0666, path, descriptor), c.error) << c.target;
        EXPECT_EQ(descriptor, -1) << c.target;
        EXPECT_EQ(path, "untouched") << c.target;
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// What the folder's other writers can put at the name of the file made.
struct Swap {
    const char* name;
    // Each swap first removes the name, so the file made lives on only through its open
    // descriptor.
    std::function<void(const std::string& beside, const fs::path& victim)> apply;
};

// The order matters: the last test takes the link from index 0.
const Swap swaps[] = {
    {"a link to another file",
        [](const std::string& beside, const fs::path& victim) {
            fs::remove(beside);
            fs::create_symlink(victim, beside);
        }},
    {"a file of their own",
        [](const std::string& beside, const fs::path&) {
            fs::remove(beside);
            writeFile(beside, "theirs");
        }},
    {"a second name of another file",
        [](const std::string& beside, const fs::path& victim) {
            // The name then holds a regular file, just as before, so looking at the file type
            // would not reveal the swap; it has to be recognised as a different file.
            fs::remove(beside);
            fs::create_hard_link(victim, beside);
        }},
    {"nothing", [](const std::string& beside, const fs::path&) { fs::remove(beside); }},
};

// The two ways a file made takes its name.
struct Placing {
    const char* name;
    int (*place)(int descriptor, const std::string& path, const std::string& target);
    // Replacing is tried over an old file, publishing on a free name, as an existing target would
    // make publishing fail for another reason.
    bool targetExists;
};

const Placing placings[] = {
    {"replacing", &ReplaceWithFileMade, true},
    {"publishing", &PublishFileMade, false},
};

TEST_F(BesideFilesTest, ANameThatNoLongerHoldsTheFileMadeTakesNeitherTheWritesNorTheTarget)
{
    const fs::path victim = pathOf("victim.txt");
    for (const Placing& placing : placings) {
        for (const Swap& swap : swaps) {
            SCOPED_TRACE(std::string(placing.name) + ", the name holds " + swap.name);
            const fs::path target = pathOf("report.rpt");
            // Clears what the round before left, as a publishing round must start without a
            // target.
            fs::remove(target);
            if (placing.targetExists)
                writeFile(target, "old");
            writeFile(victim, "victim");
            makeBeside(target);
            swap.apply(beside, victim);
            // Read before the calls under test, to compare with afterwards. It is empty for the
            // swap that puts nothing there.
            const std::optional<std::string> putThere = contentsOf(beside);

            // Goes to the file behind the descriptor, which no longer has a name, and so not to
            // the victim.
            writeThrough(made, "new");
            EXPECT_EQ(CheckFileMade(made, beside.c_str()), ESTALE);
            EXPECT_EQ(placing.place(made, beside, target.string()), ESTALE);
            // Must take away only the file made: with another file at the name, it leaves that one
            // where it is.
            RemoveFileMade(made, beside.c_str());
            ::close(made);
            made = -1;

            EXPECT_EQ(contentsOf(victim), "victim");
            EXPECT_EQ(contentsOf(target), placing.targetExists ? std::optional<std::string>("old") : std::nullopt);
            EXPECT_EQ(contentsOf(beside), putThere) << "what was put at the name stays";
            // Frees the name for the next round; for a link this removes the link and not the
            // victim.
            fs::remove(beside);
        }
    }
}

TEST_F(BesideFilesTest, TheFileMadeTakesItsNameAndNothingStaysBeside)
{
    for (const Placing& placing : placings) {
        SCOPED_TRACE(placing.name);
        const fs::path target = pathOf("report.rpt");
        fs::remove(target);
        if (placing.targetExists)
            writeFile(target, "old");
        makeBeside(target);
        writeThrough(made, "new");
        ASSERT_EQ(placing.place(made, beside, target.string()), 0);
        struct stat named {};
        struct stat opened {};
        ASSERT_EQ(::lstat(target.c_str(), &named), 0);
        ASSERT_EQ(::fstat(made, &opened), 0);
        // The same inode means that the target is the file made itself and not a copy; a link
        // count of 1 means that no second name for it remains.
        EXPECT_EQ(named.st_ino, opened.st_ino);
        EXPECT_EQ(opened.st_nlink, 1u);
        EXPECT_EQ(contentsOf(target), "new");
        // symlink_status looks at the name itself, so even a dangling link left there would count
        // as present.
        EXPECT_FALSE(fs::exists(fs::symlink_status(beside)));
        ::close(made);
        made = -1;
    }
}

TEST_F(BesideFilesTest, PublishingNeverReplacesAFile)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& target)> put;
    };
    const Case cases[] = {
        {"a file", [](const fs::path& target) { writeFile(target, "there first"); }},
        {"a dangling link", [](const fs::path& target) { fs::create_symlink("nowhere", target); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = pathOf("new.rpt");
        fs::remove(target);
        c.put(target);
        // Taken without following links: the dangling link leads nowhere, yet it occupies the name
        // and must stop the publishing just as a file does.
        const fs::file_status before = fs::symlink_status(target);
        makeBeside(target);
        writeThrough(made, "new");
        EXPECT_EQ(PublishFileMade(made, beside, target.string()), EEXIST);
        EXPECT_EQ(fs::symlink_status(target).type(), before.type());
        EXPECT_NE(contentsOf(target), std::optional<std::string>("new"));
        // A refused publishing leaves the file made at its own name, so removing it is up to the
        // caller.
        EXPECT_EQ(CheckFileMade(made, beside.c_str()), 0) << "the caller removes its file";
        RemoveFileMade(made, beside.c_str());
        EXPECT_FALSE(fs::exists(fs::symlink_status(beside)));
        ::close(made);
        made = -1;
    }
}

TEST_F(BesideFilesTest, TheDescriptorPathReachesTheFileMadeWhateverIsAtItsName)
{
    const fs::path victim = pathOf("victim.txt");
    writeFile(victim, "victim");
    makeBeside(pathOf("report.rpt"));
    // From here on a write through the name would follow the link into the victim.
    swaps[0].apply(beside, victim);
    // Opens the file by way of the descriptor, which therefore has to stay open until the last
    // read; TearDown closes it.
    writeFile(DescriptorPath(made), "through the descriptor");
    EXPECT_EQ(contentsOf(victim), "victim");
    EXPECT_EQ(contentsOf(DescriptorPath(made)), "through the descriptor");
}

} // namespace
