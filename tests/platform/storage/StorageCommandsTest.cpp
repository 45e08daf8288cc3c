// The host's storage commands, run as a user runs them: pack a folder,
// list it, take streams back out, and the failures they report.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

using namespace storagetest;

namespace {

struct Outcome {
    int status;
    std::string output;
};

class StorageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* bin = std::getenv("LUMORA_TEST_BIN");
        program = (bin ? std::filesystem::path(bin) : testpaths::programFolder()) / "lumora";
        if (!std::filesystem::exists(program))
            GTEST_SKIP() << "the lumora program is not built";
    }

    Outcome run(const std::string& arguments)
    {
        std::string command = Quoted(program.string()) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        Outcome result{-1, {}};
        if (!pipe)
            return result;
        char buffer[65536];
        for (size_t got; (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
            result.output.append(buffer, got);
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    void writeFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    std::filesystem::path program;
    TemporaryFolder folder;
};

TEST_F(StorageCommandsTest, PackListAndCat)
{
    std::filesystem::path source = folder.path() / "source";
    writeFile(source / "Contents", Pattern(20000, 1));
    writeFile(source / "empty", "");
    writeFile(source / "Subdocument 1" / "Contents", Pattern(100, 2));
    writeFile(source / "Subdocument 1" / "Grüße", "hallo");
    std::filesystem::create_directories(source / "Nothing");
    const std::string file = (folder.path() / "packed.cfb").string();

    Outcome packed = run("pack " + Quoted(source.string()) + " " + Quoted(file));
    ASSERT_EQ(packed.status, 0) << packed.output;
    EXPECT_EQ(packed.output, "");

    Outcome listed = run("ls " + Quoted(file));
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_EQ(listed.output, file + "\n"
                                    "  empty (0 bytes)\n"
                                    "  Nothing/\n"
                                    "  Contents (20000 bytes)\n"
                                    "  Subdocument 1/\n"
                                    "    Grüße (5 bytes)\n"
                                    "    Contents (100 bytes)\n");

    EXPECT_EQ(run("cat " + Quoted(file) + " Contents").output, Pattern(20000, 1));
    EXPECT_EQ(run("cat " + Quoted(file) + " '/subdocument 1/GRÜSSE'").status, 1);
    EXPECT_EQ(run("cat " + Quoted(file) + " '/subdocument 1/grüße'").output, "hallo");
    EXPECT_EQ(run("cat " + Quoted(file) + " empty").output, "");
}

TEST_F(StorageCommandsTest, EscapedNamesListAndCatTheSameWay)
{
    const std::string file = (folder.path() / "escaped.cfb").string();
    {
        std::u16string name = U16(file);
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(name.c_str(), CreateReadWrite, 0, root.out()), S_OK);
        ASSERT_EQ(WriteStream(root.get(), u"\x05SummaryInformation", "summary"), S_OK);
    }
    Outcome listed = run("ls " + Quoted(file));
    EXPECT_EQ(listed.output, file + "\n  \\x05SummaryInformation (7 bytes)\n");
    EXPECT_EQ(run("cat " + Quoted(file) + " '\\x05SummaryInformation'").output, "summary");
}

TEST_F(StorageCommandsTest, FailuresAreReported)
{
    std::filesystem::path source = folder.path() / "bad";
    writeFile(source / "a file name that is far too long for a compound file", "x");
    const std::string file = (folder.path() / "bad.cfb").string();
    Outcome packed = run("pack " + Quoted(source.string()) + " " + Quoted(file));
    EXPECT_EQ(packed.status, 1);
    EXPECT_NE(packed.output.find("not a valid element name"), std::string::npos) << packed.output;

    writeFile(folder.path() / "plain.txt", "plain");
    Outcome listed = run("ls " + Quoted((folder.path() / "plain.txt").string()));
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.output.find("not a compound file"), std::string::npos) << listed.output;

    std::filesystem::path good = folder.path() / "good";
    writeFile(good / "folder" / "inner", "i");
    const std::string goodFile = (folder.path() / "good.cfb").string();
    ASSERT_EQ(run("pack " + Quoted(good.string()) + " " + Quoted(goodFile)).status, 0);
    Outcome storage = run("cat " + Quoted(goodFile) + " folder");
    EXPECT_EQ(storage.status, 1);
    EXPECT_NE(storage.output.find("is a storage"), std::string::npos) << storage.output;
    EXPECT_EQ(run("cat " + Quoted(goodFile) + " folder/missing").status, 1);
    EXPECT_EQ(run("cat " + Quoted(goodFile)).status, 2);
    EXPECT_EQ(run("ls").status, 2);
    EXPECT_EQ(run("pack " + Quoted((folder.path() / "none").string()) + " x.cfb").status, 1);
}

} // namespace
