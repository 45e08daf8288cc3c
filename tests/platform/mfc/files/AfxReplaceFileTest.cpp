/*
 * Checks how a file is replaced as a whole: AfxCreateFileBeside makes an empty file in the
 * target's folder, the new contents are written to it, and AfxReplaceFile moves it to the target's
 * name. The open descriptor ties these steps together. Writing goes through the descriptor's path
 * instead of the file's name, and the replacement is refused if the name no longer leads to the
 * file the descriptor holds. An open descriptor also marks a writer as alive, since creating a
 * file beside a target removes the ones nobody holds.
 */
#include "platform/mfc/files/AfxReplaceFile.h"

#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/mfc/files/CFile.h"
#include "tests/platform/mfc/documents/DocumentTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AfxReplaceFileTest : public ::testing::Test {
protected:
    CString pathOf(const char* name) const { return CString::FromUtf8((folder.path() / name).string()); }

    TemporaryFolder folder;
};

TEST_F(AfxReplaceFileTest, NewFileIsMadeBesideWithTheTargetsPermissions)
{
    struct Case {
        const char* name;
        bool exists;
        mode_t mode;
    };
    // With a common umask of 022, simply creating a file could not give 0664, so that row shows
    // the mode is set explicitly. The last row has no target to copy a mode from, and its mode is
    // not checked.
    const Case cases[] = {
        {"private.rpt", true, 0600},
        {"shared.rpt", true, 0664},
        {"new.rpt", false, 0},
    };
    for (const Case& c : cases) {
        const CString target = pathOf(c.name);
        if (c.exists) {
            writeBytes(target.ToUtf8(), "old");
            ASSERT_EQ(::chmod(target.ToUtf8().c_str(), c.mode), 0);
        }
        // Starts at a value that is not success, so the 0 expected below must have been written by
        // the call.
        int error = -1;
        AfxOwnedDescriptor descriptor;
        const CString made = AfxCreateFileBeside(target, &error, &descriptor.value);
        ASSERT_FALSE(made.IsEmpty()) << c.name;
        EXPECT_EQ(error, 0);
        ASSERT_GE(descriptor.value, 0);
        const std::string name = std::filesystem::path(made.ToUtf8()).filename().string();
        const std::string prefix = std::string(".") + c.name + ".";
        EXPECT_EQ(name.substr(0, prefix.size()), prefix);
        // Six characters follow the prefix: for "private.rpt" the prefix ".private.rpt." has 13,
        // so the whole name has 19.
        EXPECT_EQ(name.size(), prefix.size() + 6);
        EXPECT_EQ(std::filesystem::path(made.ToUtf8()).parent_path(), folder.path());
        EXPECT_TRUE(readBytes(made.ToUtf8()).empty());
        struct stat info {};
        ASSERT_EQ(::stat(made.ToUtf8().c_str(), &info), 0);
        if (c.exists) {
            // The mask drops the file type and keeps the permission bits together with setuid,
            // setgid and sticky.
            EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
        }

        // Two reservations never share a name.
        AfxOwnedDescriptor secondDescriptor;
        // The first file is still held by its descriptor, so this call must neither reuse its name
        // nor clear it away as a leftover.
        const CString second = AfxCreateFileBeside(target, &error, &secondDescriptor.value);
        EXPECT_NE(second, made);

        writeBytes(AfxDescriptorPath(descriptor.value).ToUtf8(), "new contents");
        ASSERT_EQ(AfxReplaceFile(made, target, descriptor.value), 0);
        EXPECT_EQ(readBytes(target.ToUtf8()), "new contents");
        EXPECT_FALSE(std::filesystem::exists(made.ToUtf8()));
        // This one was never moved over the target, so it would otherwise stay in the folder.
        std::filesystem::remove(second.ToUtf8());
    }
}

TEST_F(AfxReplaceFileTest, TargetsWithoutAFileOrFolderAreRefused)
{
    struct Case {
        CString target;
        bool withDescriptor;
        int error;
    };
    // The trailing slash is enough for EISDIR: no "folder" exists here, and the last check of the
    // test shows that none was made. The third row fails because the parent folder is missing, not
    // the file.
    const Case cases[] = {
        {CString(), true, ENOENT},
        {pathOf("folder") + u"/", true, EISDIR},
        {pathOf("missing/inside.rpt"), true, ENOENT},
        // The file is never made without its descriptor kept.
        {pathOf("kept.rpt"), false, EINVAL},
    };
    for (const Case& c : cases) {
        int error = 0;
        // Must still be -1 after a refusal, so a caller never takes it for an open file.
        int descriptor = -1;
        EXPECT_TRUE(AfxCreateFileBeside(c.target, &error, c.withDescriptor ? &descriptor : nullptr).IsEmpty())
            << c.target.ToUtf8();
        EXPECT_EQ(error, c.error) << c.target.ToUtf8();
        EXPECT_EQ(descriptor, -1) << c.target.ToUtf8();
    }
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_F(AfxReplaceFileTest, LinksAreFollowedUnlessTheyDangle)
{
    const CString real = pathOf("real.rpt");
    const CString link = pathOf("link.rpt");
    const CString dangling = pathOf("dangling.rpt");
    writeBytes(real.ToUtf8(), "x");
    std::filesystem::create_symlink(real.ToUtf8(), link.ToUtf8());
    std::filesystem::create_symlink((folder.path() / "gone.rpt").string(), dangling.ToUtf8());
    EXPECT_EQ(AfxResolveSaveTarget(link), real);
    EXPECT_EQ(AfxResolveSaveTarget(real), real);
    // A link that leads nowhere has no file to stand for, so its own path is the target.
    EXPECT_EQ(AfxResolveSaveTarget(dangling), dangling);

    int error = 0;
    AfxOwnedDescriptor descriptor;
    const CString made = AfxCreateFileBeside(link, &error, &descriptor.value);
    // The new file is named after the file the link leads to; ".real.rpt." is the 10 characters
    // compared.
    EXPECT_EQ(std::filesystem::path(made.ToUtf8()).filename().string().substr(0, 10), ".real.rpt.");
    EXPECT_EQ(AfxReplaceFile(pathOf("no-such-file"), real), ENOENT);
    EXPECT_EQ(readBytes(real.ToUtf8()), "x");
    // The link is given as the target, yet the file behind it is replaced and the link itself
    // stays.
    ASSERT_EQ(AfxReplaceFile(made, link, descriptor.value), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link.ToUtf8()));
    // Nothing was written to the new file, so an empty one has taken the place of "x".
    EXPECT_EQ(readBytes(real.ToUtf8()), "");
}

// A replacement made in a folder nobody else writes, such as the engine's
// temporary folder, has no descriptor of the save's: it is opened again to
// be flushed, never through a link put at its name.
TEST_F(AfxReplaceFileTest, AReplacementWithoutItsDescriptorIsOpenedAgainButNoLinkIsFollowed)
{
    const CString target = pathOf("report.rpt");
    const CString copy = pathOf("copy.tmp");
    const CString link = pathOf("link.tmp");
    const CString victim = pathOf("victim.txt");
    writeBytes(target.ToUtf8(), "old");
    writeBytes(copy.ToUtf8(), "new");
    writeBytes(victim.ToUtf8(), "victim");
    std::filesystem::create_symlink(victim.ToUtf8(), link.ToUtf8());

    // ELOOP is what open reports for a link when told not to follow it. The call stops there,
    // before the target is touched.
    EXPECT_EQ(AfxReplaceFile(link, target), ELOOP);
    EXPECT_EQ(readBytes(target.ToUtf8()), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(link.ToUtf8()));

    ASSERT_EQ(AfxReplaceFile(copy, target), 0);
    EXPECT_EQ(readBytes(target.ToUtf8()), "new");
    EXPECT_FALSE(std::filesystem::exists(copy.ToUtf8()));
    EXPECT_EQ(readBytes(victim.ToUtf8()), "victim");
}

// Whoever can write in the folder puts a link to another file at the name
// of the file made beside, after it was made and before it is written.
TEST_F(AfxReplaceFileTest, AFileBesideReplacedByALinkNeitherTakesTheWriteNorTheTarget)
{
    const CString target = pathOf("report.rpt");
    const CString victim = pathOf("victim.txt");
    writeBytes(target.ToUtf8(), "old");
    writeBytes(victim.ToUtf8(), "victim");
    int error = -1;
    int descriptor = -1;
    const CString made = AfxCreateFileBeside(target, &error, &descriptor);
    ASSERT_FALSE(made.IsEmpty());
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(error, 0);

    // Only the name goes away. The file lives on as long as the descriptor is open, which is why
    // it can still be written below.
    ASSERT_EQ(::unlink(made.ToUtf8().c_str()), 0);
    std::filesystem::create_symlink(victim.ToUtf8(), made.ToUtf8());

    CFile file;
    // The descriptor's path leads to the open file itself, whatever now stands at its former name.
    ASSERT_TRUE(file.Open(AfxDescriptorPath(descriptor), CFile::modeWrite | CFile::shareExclusive));
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(readBytes(victim.ToUtf8()), "victim") << "the write went where the link leads";

    // The name now leads to a different file than the descriptor, so moving it would put the link
    // at the target's name.
    EXPECT_EQ(AfxReplaceFile(made, target, descriptor), ESTALE);
    EXPECT_EQ(readBytes(target.ToUtf8()), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(made.ToUtf8())) << "what was put there is left alone";
    ::close(descriptor);
}

TEST_F(AfxReplaceFileTest, AFileBesideWrittenThroughItsDescriptorReplacesTheTarget)
{
    const CString target = pathOf("report.rpt");
    writeBytes(target.ToUtf8(), "old");
    int descriptor = -1;
    // The error pointer may be null; the descriptor may not, as the EINVAL case above shows.
    const CString made = AfxCreateFileBeside(target, nullptr, &descriptor);
    ASSERT_GE(descriptor, 0);
    CFile file;
    ASSERT_TRUE(file.Open(AfxDescriptorPath(descriptor), CFile::modeWrite | CFile::shareExclusive));
    file.Write("new", 3);
    file.Close();
    // Closing the CFile has not closed the test's descriptor: it is still needed here to compare
    // with the name, and is closed afterwards.
    EXPECT_EQ(AfxReplaceFile(made, target, descriptor), 0);
    ::close(descriptor);
    EXPECT_EQ(readBytes(target.ToUtf8()), "new");
    EXPECT_FALSE(std::filesystem::exists(made.ToUtf8()));
}

// Files beside a target that no process holds were left by writers that
// were killed: the next file made beside the same target removes them (and
// what was made beside them in turn), and nothing else.
TEST_F(AfxReplaceFileTest, MakingAFileBesideRemovesTheOnesKilledWritersLeft)
{
    const CString target = pathOf("report.rpt");
    writeBytes(target.ToUtf8(), "old");
    // The second name follows the same pattern applied to the first: a dot, ".report.rpt.aB3dE9",
    // a dot and six characters.
    const char* const stale[] = {".report.rpt.aB3dE9", "..report.rpt.aB3dE9.Zz0000"};
    // Each name misses the pattern in one way: an ending of four characters, one with a sign in
    // it, another target, no leading dot, and more text after the six characters.
    const char* const unrelated[] = {".report.rpt.ab12", ".report.rpt.ab12!x", ".other.rpt.aB3dE9", "report.rpt.aB3dE9",
        ".report.rpt.aB3dE9.long"};
    for (const char* name : stale)
        writeBytes((folder.path() / name).string(), "half");
    for (const char* name : unrelated)
        writeBytes((folder.path() / name).string(), "keep");
    // The name fits the pattern, but it is a link and not a file a writer left, so it has to stay.
    std::filesystem::create_symlink(target.ToUtf8(), folder.path() / ".report.rpt.Link00");
    // Live writers: one of this process, and one of another program that
    // holds its file with a lock of its own.
    int error = 0;
    int descriptor = -1;
    // As the first creation beside this target, this call can already clear the stale files. The
    // later one shows that files still held are spared.
    const CString heldByDescriptor = AfxCreateFileBeside(target, &error, &descriptor);
    // The name fits the pattern too, so nothing but the lock taken below protects this file.
    const std::filesystem::path other = folder.path() / ".report.rpt.Other0";
    writeBytes(other.string(), "theirs");
    const int theirs = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(theirs, 0);
    // A flock belongs to the open file and not to the process, so this lock conflicts with other
    // opens even inside the test and can stand in for another program's.
    ASSERT_EQ(::flock(theirs, LOCK_EX), 0);

    AfxOwnedDescriptor made;
    const CString path = AfxCreateFileBeside(target, &error, &made.value);
    ASSERT_FALSE(path.IsEmpty());
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder.path() / name)) << name;
    for (const char* name : unrelated)
        EXPECT_EQ(readBytes((folder.path() / name).string()), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / ".report.rpt.Link00"));
    EXPECT_TRUE(std::filesystem::exists(heldByDescriptor.ToUtf8()));
    EXPECT_EQ(readBytes(other.string()), "theirs");
    EXPECT_EQ(readBytes(target.ToUtf8()), "old");

    // Once the writers are done, theirs go at the next save.
    ::close(theirs);
    ::close(descriptor);
    ASSERT_EQ(AfxReplaceFile(path, target, made.value), 0);
    AfxOwnedDescriptor next;
    // Closing both descriptors gave up the holds, so this creation treats the two files as
    // leftovers and removes them.
    EXPECT_FALSE(AfxCreateFileBeside(target, &error, &next.value).IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(heldByDescriptor.ToUtf8()));
    EXPECT_FALSE(std::filesystem::exists(other));
}

} // namespace
