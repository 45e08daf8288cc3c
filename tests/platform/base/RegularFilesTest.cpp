// The check that a file named by outside input is a regular file: every
// other kind is refused at once, a FIFO without waiting for its other end.
#include "platform/base/RegularFiles.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(RegularFilesTest, OnlyARegularFileOpensAndEveryOtherKindIsNamed)
{
    TemporaryFolder folder;
    const std::string plain = (folder.path() / "plain").string();
    std::ofstream(plain) << "text";
    const std::string fifo = (folder.path() / "fifo").string();
    // Nothing holds the other end of this FIFO, so an ordinary blocking open for reading would
    // wait without end; a check that opened first would hang the test rather than fail a
    // comparison.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        int error;
        const char* kind;
    } cases[] = {
        {plain, 0, nullptr},
        {fifo, EINVAL, "a FIFO"},
        {folder.path().string(), EINVAL, "a folder"},
        {"/dev/zero", EINVAL, "a device"},
        {(folder.path() / "missing").string(), ENOENT, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        // Neither start value is an expected result, so a success has to write both: zero into the
        // error and null into the kind.
        int error = -1;
        const char* kind = "unset";
        const int fd = OpenRegularFile(test.path.c_str(), error, kind);
        EXPECT_EQ(error, test.error);
        // A null kind is turned into an empty string on both sides, because building a std::string
        // from a null pointer is undefined.
        EXPECT_EQ(kind ? std::string(kind) : std::string(), test.kind ? std::string(test.kind) : std::string());
        EXPECT_EQ(fd >= 0, test.error == 0);
        if (fd >= 0) {
            char bytes[8] = {};
            // The buffer is larger than the four bytes of "text", so a count of 4 means the
            // descriptor stood at the start and the file ended there.
            EXPECT_EQ(::read(fd, bytes, sizeof bytes), 4);
            ::close(fd);
        }
        // This call gives the errno value as its result instead of through a parameter; for each
        // row it must agree with what the open reported.
        EXPECT_EQ(CheckRegularFile(test.path.c_str(), kind), test.error);
    }
}

// Opened for writing, a FIFO blocked until a reader came: the writer
// looks before it opens, and never follows a link.
TEST(RegularFilesTest, OnlyARegularFileOrNoneIsOpenedForWriting)
{
    TemporaryFolder folder;
    const std::string plain = (folder.path() / "plain").string();
    std::ofstream(plain) << "text";
    const std::string fifo = (folder.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string target = (folder.path() / "target").string();
    std::ofstream(target) << "keep";
    const std::string link = (folder.path() / "link").string();
    // The link leads to an ordinary file that would be accepted under its own name, so a refusal
    // can only come from the link itself.
    std::filesystem::create_symlink(target, link);
    // A missing file is no error here, as "new" is created by the call. A missing parent folder
    // still is one: nothing creates "missing", so the last row gives ENOENT.
    const struct {
        std::string path;
        int error;
        const char* kind;
    } cases[] = {
        {plain, 0, nullptr},
        {(folder.path() / "new").string(), 0, nullptr},
        {fifo, EINVAL, "a FIFO"},
        {folder.path().string(), EINVAL, "a folder"},
        {link, EINVAL, "not a plain file"},
        {(folder.path() / "missing" / "file").string(), ENOENT, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        int error = -1;
        const char* kind = "unset";
        const int fd = OpenRegularFileForWriting(test.path.c_str(), error, kind);
        EXPECT_EQ(error, test.error);
        EXPECT_EQ(kind ? std::string(kind) : std::string(), test.kind ? std::string(test.kind) : std::string());
        EXPECT_EQ(fd >= 0, test.error == 0);
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "ab", 2), 2);
            ::close(fd);
            std::ifstream written(test.path);
            // "plain" held "text" before, so reading back exactly "ab" shows that the old content
            // was cut off; writing over it in place would have left "abxt".
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "ab");
        }
    }
    // The file the link names is left as it was.
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

} // namespace
