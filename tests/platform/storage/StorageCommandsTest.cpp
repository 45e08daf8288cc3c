// The host's storage commands, run as a user runs them: pack a folder,
// list it, take streams back out, and the failures they report.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

using namespace storagetest;

namespace {

// What one shell command line gave back: its exit status, or -1 if no pipe could be opened or the
// shell did not exit normally, and the text read from the pipe.
struct CommandOutcome {
    int status;
    std::string output;
};

class StorageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment variable wins over the test binary's own idea of where programs lie.
        // GTEST_SKIP in SetUp keeps the test body from running, so a build without the program
        // reports skips, not failures.
        const char* bin = std::getenv("LUMORA_TEST_BIN");
        program = (bin ? std::filesystem::path(bin) : testpaths::programFolder()) / "lumora";
        if (!std::filesystem::exists(program))
            GTEST_SKIP() << "the lumora program is not built";
    }

    // Hands `arguments` to the shell unquoted, so callers quote their own paths. Some tests rely
    // on this to chain further shell commands after the first program call.
    CommandOutcome run(const std::string& arguments)
    {
        // The trailing redirection binds to the last command in the string alone. A test that
        // chains commands with `;` therefore has to redirect the standard error of the earlier
        // ones itself.
        std::string command = Quoted(program.string()) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        CommandOutcome result{-1, {}};
        if (!pipe)
            return result;
        char buffer[65536];
        // Reads to the end of the pipe before pclose, so a command with more output than the pipe
        // holds is not left blocked or cut short. Appending by count keeps zero bytes, which
        // streams printed by cat may contain.
        for (size_t got; (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
            result.output.append(buffer, got);
        int status = pclose(pipe);
        // pclose returns a wait status, not an exit code. A test expecting 1 or 2 can't be
        // satisfied by a shell killed by a signal, as that becomes -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // Creates the folders above `path` as needed and replaces a file already there. The stream
    // closes at the end of the method, so the bytes are on disk before a command runs.
    void writeFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    // A file that can't be opened reads as an empty string, the same as an empty file. A test
    // comparing contents must first make sure it has some.
    static std::string contentsOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The names in `where`, sorted.
    static std::vector<std::string> namesIn(const std::filesystem::path& where)
    {
        // A directory iterator gives names in no fixed order, hence the sort. Subfolders are named
        // but not entered, and hidden files are included, so a leftover temporary file shows up
        // here.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path program;
    // GoogleTest builds a new fixture object for each test, so tests don't share this folder.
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

    CommandOutcome packed = run("pack " + Quoted(source.string()) + " " + Quoted(file));
    ASSERT_EQ(packed.status, 0) << packed.output;
    // A pack that succeeds is silent. Since standard error is merged in, this also rules out
    // warnings.
    EXPECT_EQ(packed.output, "");

    CommandOutcome listed = run("ls " + Quoted(file));
    ASSERT_EQ(listed.status, 0) << listed.output;
    // The expected order is that of a compound file, not the alphabet: shorter names come first.
    // Here the lengths are 5, 7, 8 and 13, and inside the subfolder 5 for "Grüße" before 8 for
    // "Contents".
    EXPECT_EQ(listed.output, file + "\n"
                                    "  empty (0 bytes)\n"
                                    "  Nothing/\n"
                                    "  Contents (20000 bytes)\n"
                                    "  Subdocument 1/\n"
                                    "    Grüße (5 bytes)\n"
                                    "    Contents (100 bytes)\n");

    EXPECT_EQ(run("cat " + Quoted(file) + " Contents").output, Pattern(20000, 1));
    // Lookup ignores case but does not turn "ß" into "SS": GRÜSSE has six letters and the stored
    // Grüße five, so this is not found. The next line differs from the stored path in case alone
    // and does find the stream.
    EXPECT_EQ(run("cat " + Quoted(file) + " '/subdocument 1/GRÜSSE'").status, 1);
    EXPECT_EQ(run("cat " + Quoted(file) + " '/subdocument 1/grüße'").output, "hallo");
    EXPECT_EQ(run("cat " + Quoted(file) + " empty").output, "");
}

// A name that would drive the terminal or reorder the line is listed
// escaped, and cat takes the name as listed.
TEST_F(StorageCommandsTest, EscapedNamesListAndCatTheSameWay)
{
    // `name` is the element name as stored in the file. `listed` is both what ls must print and
    // what is typed back to cat.
    struct Case {
        std::u16string name;
        std::string listed;
    };
    const Case cases[] = {
        {u"\x05SummaryInformation", "\\x05SummaryInformation"},
        {u"t\x1B]2;owned\a", "t\\e]2;owned\\a"},
        {u"c\u202Ed\u0085", "c\\u202Ed\\u0085"},
        {u"Gr\u00FC\u00DFe \U0001F600", "Gr\u00FC\u00DFe \U0001F600"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.listed);
        // The rounds share one file name, and the listing below has room for one stream, so
        // creating the file again must drop the stream of the round before.
        const std::string file = (folder.path() / "escaped.cfb").string();
        {
            // The inner block ends the life of `root` before the program is started, so the file
            // is no longer held open here when ls and cat read it.
            std::u16string name = U16(file);
            Ref<IStorage> root;
            ASSERT_EQ(StgCreateDocfile(name.c_str(), CreateReadWrite, 0, root.out()), S_OK);
            ASSERT_EQ(WriteStream(root.get(), entry.name, "summary"), S_OK);
        }
        CommandOutcome listed = run("ls " + Quoted(file));
        EXPECT_EQ(listed.output, file + "\n  " + entry.listed + " (7 bytes)\n");
        EXPECT_EQ(run("cat " + Quoted(file) + " " + Quoted(entry.listed)).output, "summary");
    }
}

// Two exit codes are told apart: 1 when the work itself fails, and 2 when the command line lacks
// an argument it needs.
TEST_F(StorageCommandsTest, FailuresAreReported)
{
    std::filesystem::path source = folder.path() / "bad";
    // The name has 52 characters. A compound file entry has room for 32 UTF-16 units with the
    // closing zero, which leaves 31 for the name.
    writeFile(source / "a file name that is far too long for a compound file", "x");
    const std::string file = (folder.path() / "bad.cfb").string();
    CommandOutcome packed = run("pack " + Quoted(source.string()) + " " + Quoted(file));
    EXPECT_EQ(packed.status, 1);
    EXPECT_NE(packed.output.find("a file name that is far too long for a compound file: the name is too long for a "
                                 "compound file (52 characters; at most 31)"),
        std::string::npos)
        << packed.output;
    std::filesystem::path colon = folder.path() / "colon";
    // A colon is an ordinary character in a Linux file name but is not allowed in the name of a
    // compound file element.
    writeFile(colon / "a:b", "x");
    CommandOutcome refused = run("pack " + Quoted(colon.string()) + " " + Quoted(file));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("a:b: not a valid element name"), std::string::npos) << refused.output;

    // Five bytes are too few even for the eight-byte signature that starts a compound file.
    writeFile(folder.path() / "plain.txt", "plain");
    CommandOutcome listed = run("ls " + Quoted((folder.path() / "plain.txt").string()));
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.output.find("not a compound file"), std::string::npos) << listed.output;

    std::filesystem::path good = folder.path() / "good";
    writeFile(good / "folder" / "inner", "i");
    const std::string goodFile = (folder.path() / "good.cfb").string();
    ASSERT_EQ(run("pack " + Quoted(good.string()) + " " + Quoted(goodFile)).status, 0);
    // "folder" exists but is a storage, so it has no bytes to print. The line after the checks
    // asks for a name missing inside that same storage.
    CommandOutcome storage = run("cat " + Quoted(goodFile) + " folder");
    EXPECT_EQ(storage.status, 1);
    EXPECT_NE(storage.output.find("is a storage"), std::string::npos) << storage.output;
    EXPECT_EQ(run("cat " + Quoted(goodFile) + " folder/missing").status, 1);
    // cat without a stream name and ls without a file are usage errors, hence 2. The pack below
    // has both its arguments but a source folder that was never made, hence 1.
    EXPECT_EQ(run("cat " + Quoted(goodFile)).status, 2);
    EXPECT_EQ(run("ls").status, 2);
    EXPECT_EQ(run("pack " + Quoted((folder.path() / "none").string()) + " x.cfb").status, 1);
}

TEST_F(StorageCommandsTest, AFailedPackLeavesTheOldFileAndNothingBesideIt)
{
    std::filesystem::path good = folder.path() / "good";
    writeFile(good / "Contents", Pattern(5000, 3));
    std::filesystem::path bad = folder.path() / "bad";
    // Packed in name order: the first stream is written before the second
    // fails for its name.
    writeFile(bad / "a" / "Contents", Pattern(70000, 4));
    writeFile(bad / "z a file name that is far too long for a compound file", "x");
    std::filesystem::path output = folder.path() / "out";
    std::filesystem::create_directories(output);
    const std::filesystem::path file = output / "packed.cfb";

    ASSERT_EQ(run("pack " + Quoted(good.string()) + " " + Quoted(file.string())).status, 0);
    const std::string before = contentsOf(file);
    // Without this check an unreadable target would give "" both before and after the failed pack,
    // and the comparison below would pass without proving anything.
    ASSERT_FALSE(before.empty());

    CommandOutcome failed = run("pack " + Quoted(bad.string()) + " " + Quoted(file.string()));
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("the name is too long"), std::string::npos) << failed.output;
    EXPECT_EQ(contentsOf(file), before);
    // The output folder holds nothing but the target, so a partly written file under another name
    // would appear as a second entry.
    EXPECT_EQ(namesIn(output), std::vector<std::string>{"packed.cfb"});

    // Onto a new name, a failure leaves nothing at all.
    const std::filesystem::path fresh = output / "fresh.cfb";
    EXPECT_EQ(run("pack " + Quoted(bad.string()) + " " + Quoted(fresh.string())).status, 1);
    EXPECT_EQ(namesIn(output), std::vector<std::string>{"packed.cfb"});
}

TEST_F(StorageCommandsTest, APackReplacesAnExistingFileWhole)
{
    std::filesystem::path first = folder.path() / "first";
    writeFile(first / "Old", Pattern(3000, 5));
    std::filesystem::path second = folder.path() / "second";
    writeFile(second / "New", Pattern(100, 6));
    // The target lies in the folder that is packed. The first pack finds no such file yet, while
    // the second finds the one just made.
    const std::filesystem::path file = first / "packed.cfb";

    // The target inside the packed folder is neither packed into itself
    // nor is the file written beside it.
    ASSERT_EQ(run("pack " + Quoted(first.string()) + " " + Quoted(file.string())).status, 0);
    ASSERT_EQ(run("pack " + Quoted(first.string()) + " " + Quoted(file.string())).status, 0);
    // Had the second pack taken in its own target, a packed.cfb stream would be listed beside Old.
    EXPECT_EQ(run("ls " + Quoted(file.string())).output, file.string() + "\n  Old (3000 bytes)\n");
    ASSERT_EQ(run("pack " + Quoted(second.string()) + " " + Quoted(file.string())).status, 0);
    // The source is now the other folder. Old must be gone, which shows that the pack replaces the
    // file and does not add to it.
    EXPECT_EQ(run("ls " + Quoted(file.string())).output, file.string() + "\n  New (100 bytes)\n");
    EXPECT_EQ(namesIn(first), (std::vector<std::string>{"Old", "packed.cfb"}));
}

// The names, and each as the message shows it.
struct ClashCase {
    // The file names as raw bytes on disk, which need not be valid UTF-8.
    const char* first;
    const char* second;
    // The same names in the escaped form that the error message is expected to use.
    const char* shownFirst;
    const char* shownSecond;
};

// Joins the fixture, for its folder and helpers, with the parameter interface, so that TEST_P can
// run the body once for each pair.
class PackClashTest : public StorageCommandsTest, public ::testing::WithParamInterface<ClashCase> {};

// Two names the disk tells apart but a compound file does not: the pack is
// refused, naming both, and no file is made.
TEST_P(PackClashTest, NamesThatWouldMergeAreRefused)
{
    const ClashCase& clash = GetParam();
    std::filesystem::path source = folder.path() / "source";
    // A neighbour that clashes with neither name. The pair sits one level down, so the message has
    // to name the inner folder and not just the one given on the command line.
    writeFile(source / "inner" / "kept", "k");
    // Both files must exist side by side, so the temporary folder has to be on a file system that
    // tells case apart and accepts arbitrary bytes in names. Elsewhere the second write could land
    // in the first file.
    writeFile(source / "inner" / clash.first, "first");
    writeFile(source / "inner" / clash.second, "second");
    const std::filesystem::path file = folder.path() / "clash.cfb";

    CommandOutcome packed = run("pack " + Quoted(source.string()) + " " + Quoted(file.string()));
    EXPECT_EQ(packed.status, 1);
    // The quotes are part of the search, so a name occurring inside a path does not count as a
    // match.
    EXPECT_NE(packed.output.find(std::string("'") + clash.shownFirst + "'"), std::string::npos) << packed.output;
    EXPECT_NE(packed.output.find(std::string("'") + clash.shownSecond + "'"), std::string::npos) << packed.output;
    // The escape and bell characters of the last pair must not reach the output raw.
    EXPECT_EQ(packed.output.find_first_of("\x1B\a"), std::string::npos) << packed.output;
    EXPECT_NE(packed.output.find((source / "inner").string()), std::string::npos) << packed.output;
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"source"});
}

// The first two pairs and the last differ in case alone. The third and fourth hold bytes that are
// not valid UTF-8, such as a lone lead byte against a lone continuation byte: they differ on disk,
// yet the pack must treat them as clashing and show them as \x escapes.
const ClashCase clashCases[] = {
    {"Report", "report", "Report", "report"},
    {"GRÜSSE", "grüsse", "GRÜSSE", "grüsse"},
    {"name\xFF", "name\xFE", "name\\xFF", "name\\xFE"},
    {"\xC3", "\x80", "\\xC3", "\\x80"},
    {"Title\x1B]2;owned\a", "title\x1B]2;owned\a", "Title\\e]2;owned\\a", "title\\e]2;owned\\a"},
};
INSTANTIATE_TEST_SUITE_P(Names, PackClashTest, ::testing::ValuesIn(clashCases));

TEST_F(StorageCommandsTest, PackLeavesOutLinksToFoldersAndEnds)
{
    std::filesystem::path source = folder.path() / "source";
    writeFile(source / "data", "d");
    writeFile(source / "sub" / "inner", "i");
    // A relative link is resolved from the folder it lies in, so "self" leads to `source`, and
    // "parent" below leads from `sub` back to `source`. Following either would make the walk go
    // round in circles.
    std::filesystem::create_directory_symlink(".", source / "self");
    std::filesystem::create_directory_symlink("..", source / "sub" / "parent");
    // A link to a file is packed as a stream with the bytes of its target, so it is listed with
    // the one byte of "data".
    std::filesystem::create_symlink("data", source / "linked file");
    const std::filesystem::path file = folder.path() / "links.cfb";

    CommandOutcome packed = run("pack " + Quoted(source.string()) + " " + Quoted(file.string()));
    // Leaving out a link is a notice, not a failure: the status stays 0 although the output is not
    // empty.
    ASSERT_EQ(packed.status, 0) << packed.output;
    EXPECT_NE(packed.output.find((source / "self").string() + ": a link to a folder, left out"), std::string::npos)
        << packed.output;
    EXPECT_NE(packed.output.find((source / "sub" / "parent").string() + ": a link to a folder, left out"),
        std::string::npos)
        << packed.output;
    EXPECT_EQ(run("ls " + Quoted(file.string())).output, file.string() + "\n"
                                                                         "  sub/\n"
                                                                         "    inner (1 bytes)\n"
                                                                         "  data (1 bytes)\n"
                                                                         "  linked file (1 bytes)\n");
}

// A stream that cannot reach a full output is a failure that says so.
TEST_F(StorageCommandsTest, CatToAFullOutputReportsTheWriteFailure)
{
    std::filesystem::path source = folder.path() / "source";
    writeFile(source / "small", "s");
    // 3 << 20 is 3145728 bytes. One byte may sit in an output buffer until a final flush, while
    // this much outgrows the usual buffers, so the failure can surface at either point.
    writeFile(source / "large", Pattern(3 << 20, 5));
    const std::string file = (folder.path() / "packed.cfb").string();
    ASSERT_EQ(run("pack " + Quoted(source.string()) + " " + Quoted(file)).status, 0);
    for (const char* stream : {"small", "large"}) {
        SCOPED_TRACE(stream);
        // run puts the program first, so a harmless help call uses up that place and the real
        // command follows. The order of redirections matters: standard error goes to the pipe
        // before standard output goes to /dev/full, or the message would be lost there too. `exit
        // $?` passes on the status of cat.
        CommandOutcome outcome = run("help >/dev/null; " + Quoted(program.string()) + " cat " + Quoted(file) + " " +
                              stream + " 2>&1 >/dev/full; exit $?");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.output, "lumora: cat: cannot write the standard output: No space left on device\n");
    }
}

// A disk that fills while packing names the compound file that could not
// be written and the file being packed, and leaves nothing behind.
TEST_F(StorageCommandsTest, PackOntoAFullDiskNamesTheTarget)
{
    std::filesystem::path source = folder.path() / "source";
    writeFile(source / "large", Pattern(300000, 3));
    std::filesystem::path output = folder.path() / "out";
    std::filesystem::create_directories(output);
    const std::string file = (output / "packed.cfb").string();
    // Writes past 4 KiB fail as on a full disk.
    CommandOutcome outcome = run("help >/dev/null; trap '' XFSZ; ulimit -f 8; " + Quoted(program.string()) + " pack " +
                          Quoted(source.string()) + " " + Quoted(file) + " 2>&1; exit $?");
    EXPECT_EQ(outcome.status, 1);
    // The whole output is compared, so the message must appear once with nothing around it.
    // 0x80030070 is STG_E_MEDIUMFULL.
    EXPECT_EQ(outcome.output, "lumora: pack: " + file + ": cannot write it: the disk is full (0x80030070) while packing " +
                                  (source / "large").string() + "\n");
    EXPECT_TRUE(namesIn(output).empty());
}

// A FIFO, a folder or a device named as the compound file ends the command
// at once with what it is; pack leaves it in place.
TEST_F(StorageCommandsTest, NoRegularFileEndsAtOnceWithWhatItIs)
{
    const std::filesystem::path fifo = folder.path() / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // command that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path subfolder = folder.path() / "folder";
    std::filesystem::path source = folder.path() / "source";
    writeFile(source / "data", "d");
    struct Case {
        std::filesystem::path path;
        const char* what;
    };
    // These are just paths so far; the folder "inside" is made below, before the loop. It lies one
    // level down so that its surroundings can be checked for leftovers on their own.
    const Case cases[] = {{fifo, "not a regular file but a FIFO"}, {subfolder / "inside", "is a folder"},
        {"/dev/null", "not a regular file but a device"}};
    std::filesystem::create_directories(subfolder / "inside");
    for (const Case& item : cases) {
        SCOPED_TRACE(item.path.string());
        const std::string expected = item.path.string() + ": " + item.what;
        for (const std::string& command : {"ls " + Quoted(item.path.string()),
                 "cat " + Quoted(item.path.string()) + " data",
                 "pack " + Quoted(source.string()) + " " + Quoted(item.path.string())}) {
            CommandOutcome outcome = run(command);
            EXPECT_EQ(outcome.status, 1) << command;
            EXPECT_NE(outcome.output.find(expected), std::string::npos) << command << ": " << outcome.output;
        }
    }
    // The word struct is needed because the function stat hides the type of the same name. The
    // check shows that pack did not put a regular file in place of the FIFO.
    struct stat info = {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"fifo", "folder", "source"}));
    EXPECT_EQ(namesIn(subfolder), std::vector<std::string>{"inside"});
}

// Packs racing into one new name: each exits 0 and the name holds the whole
// file of one of them, with nothing left beside it.
TEST_F(StorageCommandsTest, PacksRacingIntoOneNameLeaveOneWholeFile)
{
    std::filesystem::path first = folder.path() / "first";
    writeFile(first / "One", Pattern(40000, 7));
    std::filesystem::path second = folder.path() / "second";
    writeFile(second / "Two", Pattern(30000, 8));
    std::filesystem::path output = folder.path() / "out";
    std::filesystem::create_directories(output);
    const std::string lumora = Quoted(program.string());
    std::vector<std::string> made;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        made.push_back("raced" + std::to_string(round) + ".cfb");
        const std::filesystem::path file = output / made.back();
        // Both packs run in the background and their process ids are kept, since wait with an id
        // returns that process's status. Text is printed just on failure, so empty output means
        // both exited 0. The `exec 2>&1` covers the whole line, where the redirection added by run
        // would reach the last echo alone.
        CommandOutcome raced = run("help >/dev/null; exec 2>&1; " + lumora + " pack " + Quoted(first.string()) + " " +
                            Quoted(file.string()) + " & a=$!; " + lumora + " pack " + Quoted(second.string()) + " " +
                            Quoted(file.string()) + " & b=$!; wait $a || echo first failed; wait $b || echo second failed");
        EXPECT_EQ(raced.output, "");
        const std::string listed = run("ls " + Quoted(file.string())).output;
        // Either pack may win. A mixture of the two, or a file cut short, matches neither listing.
        EXPECT_TRUE(listed == file.string() + "\n  One (40000 bytes)\n" ||
                    listed == file.string() + "\n  Two (30000 bytes)\n")
            << listed;
    }
    // namesIn sorts as text, so `made` is sorted likewise. With more than ten rounds the two
    // orders would part: "raced10.cfb" comes before "raced2.cfb".
    std::sort(made.begin(), made.end());
    EXPECT_EQ(namesIn(output), made);
}

} // namespace
