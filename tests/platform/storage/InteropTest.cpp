// Files written here open in other compound-file readers with the same tree
// and bytes, and files those tools write open here. The tools are installed
// by the test set-up; without them the tests are skipped.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace storagetest;

namespace {

// Prints one line per element ("path/" for storages, "path<TAB>index" for
// streams) and writes each stream's bytes to OUT/index. The file is parsed
// in olefile's strictest mode, where even a doubtful field fails.
constexpr const char* olefileLister = R"(import os, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_POTENTIAL)
for index, entry in enumerate(ole.listdir(streams=True, storages=True)):
    path = '/'.join(entry)
    if ole.get_type(entry) == olefile.STGTY_STORAGE:
        print(path + '/')
        continue
    with open(os.path.join(sys.argv[2], str(index)), 'wb') as out:
        out.write(ole.openstream(entry).read())
    print('%s\t%d' % (path, index))
)";

// Binary mode matters here, since the stream dumps are compared byte for byte. A path that cannot
// be opened gives an empty string, just as an empty file does.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces a file that is already there and makes no folders, so the parent folder must exist
// before the call.
void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// GoogleTest builds a new fixture object for each test, so the fixed names used below
// (written.cfb, list.py, streams) do not clash between tests.
class InteropTest : public ::testing::Test {
protected:
    // The root is a local, released as the method returns, so the file is closed before an outside
    // reader opens it. No Commit is needed in this mode. The expectation does not stop the test,
    // so a failed create shows up again in whatever reads the path.
    std::filesystem::path writeCompoundFile(const Tree& tree)
    {
        std::filesystem::path path = folder.path() / "written.cfb";
        std::u16string name = U16(path.string());
        Ref<IStorage> root;
        EXPECT_EQ(StgCreateDocfile(name.c_str(), CreateReadWrite, 0, root.out()), S_OK);
        BuildTree(root.get(), tree);
        return path;
    }

    // Rebuilds a tree from the lister script above: the printed lines give the names and the
    // numbered files give the bytes. Stream names therefore never have to serve as file names on
    // disk. The result is nullopt if the command yields nothing to parse, which callers assert on
    // before they compare trees.
    std::optional<Tree> treeFromOlefile(const std::string& python, const std::filesystem::path& file)
    {
        std::filesystem::path script = folder.path() / "list.py";
        std::filesystem::path out = folder.path() / "streams";
        std::filesystem::create_directories(out);
        writeBytes(script, olefileLister);
        auto listing = RunCommand(python + " " + Quoted(script.string()) + " " + Quoted(file.string()) + " " +
                                  Quoted(out.string()));
        if (!listing)
            return std::nullopt;
        Tree tree;
        std::istringstream lines(*listing);
        for (std::string line; std::getline(lines, line);) {
            // The last tab is the separator, because what follows it is a plain number; a tab
            // inside a stream name would stay in the name. "Subdocument 3/Contents<TAB>12" becomes
            // the key "Subdocument 3/Contents" with the bytes of streams/12. A line without a tab
            // is a storage and gets an empty value under its "path/" key.
            size_t tab = line.rfind('\t');
            if (tab == std::string::npos)
                tree[line];
            else
                tree[line.substr(0, tab)] = readFile(out / line.substr(tab + 1));
        }
        return tree;
    }

    // Takes the names from one gsf list and the bytes from one gsf cat per stream, so the cost
    // grows with the number of streams. One failed cat makes the whole result nullopt rather than
    // a tree with a gap.
    std::optional<Tree> treeFromGsf(const std::filesystem::path& file)
    {
        auto listing = RunCommand("gsf list " + Quoted(file.string()));
        if (!listing)
            return std::nullopt;
        // Group 1 is the kind, group 2 the size and group 3 the path; the timestamp between kind
        // and size is optional and not captured. "f   700 ReportInfo" gives f, 700 and ReportInfo.
        // Exactly one space ends the size, so further spaces belong to the name.
        static const std::regex line(R"(^([df]) +(?:\d{4}-\d\d-\d\d \d\d:\d\d:\d\d +)?(\d+) (.*)$)");
        Tree tree;
        std::istringstream lines(*listing);
        for (std::string text; std::getline(lines, text);) {
            std::smatch match;
            // Lines of another shape, such as a heading, are passed over.
            if (!std::regex_match(text, match, line))
                continue;
            std::string path = match[3];
            if (match[1] == "d") {
                // The root is listed like a folder, but a Tree has no key for it. Other folders
                // get the trailing slash that marks a storage.
                if (path != "*root*")
                    tree[path + "/"];
                continue;
            }
            auto bytes = RunCommand("gsf cat " + Quoted(file.string()) + " " + Quoted(path));
            if (!bytes)
                return std::nullopt;
            // Checks the listed size against the bytes delivered, which the tree comparison alone
            // would not cover.
            EXPECT_EQ(bytes->size(), std::stoull(match[2])) << path;
            tree[path] = *bytes;
        }
        return tree;
    }

    TemporaryFolder folder;
};

// Mixes the cases that take different paths through the format: an empty stream, an empty storage,
// nested storages, a name outside ASCII, and a name of 31 characters, the longest a directory
// entry can hold with its terminator. A key ending in "/" is a storage, and the bare subscript is
// enough to add it.
Tree reportLikeTree()
{
    Tree tree;
    tree["Contents"] = Pattern(20000, 1);
    tree["ReportInfo"] = Pattern(700, 2);
    tree["Binary Data 12l"] = Pattern(64, 3);
    tree["Empty"] = "";
    tree["Grüße"] = Pattern(5, 4);
    // 4096 bytes is the smallest size kept in ordinary sectors; the 4095 bytes of "Subdocument
    // 3/Contents" below are the largest that still go into the mini stream.
    tree["A name of thirty-one characters"] = Pattern(4096, 5);
    tree["Subdocument 3/"];
    tree["Subdocument 3/Contents"] = Pattern(4095, 6);
    tree["Subdocument 3/DataSource1/"];
    tree["Subdocument 3/DataSource1/Records"] = Pattern(130000, 7);
    tree["Nothing here/"];
    tree["Many/"];
    // Many siblings make a directory that spans many sectors. The sizes run from 0 to 149 * 37 =
    // 5513 bytes and cross the 4096 cutoff between stream 110 (4070 bytes) and stream 111 (4107
    // bytes).
    for (int i = 0; i < 150; ++i)
        tree["Many/Stream " + std::to_string(i)] = Pattern(static_cast<size_t>(i * 37), 100 + i);
    return tree;
}

TEST_F(InteropTest, OlefileReadsTheTreeWeWrite)
{
    std::string python = PythonWithOlefile();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    const Tree tree = reportLikeTree();
    auto read = treeFromOlefile(python, writeCompoundFile(tree));
    ASSERT_TRUE(read.has_value());
    EXPECT_SAME_TREE(tree, *read);
}

TEST_F(InteropTest, OlefileReadsAFileChangedInPlace)
{
    std::string python = PythonWithOlefile();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    Tree tree = reportLikeTree();
    std::filesystem::path file = writeCompoundFile(tree);
    std::u16string name = U16(file.string());
    {
        // The block ends the root's life, and so closes the file, before olefile reads it.
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE,
                      nullptr, 0, root.out()),
            S_OK);
        ASSERT_EQ(root->DestroyElement(u"Many"), S_OK);
        ASSERT_EQ(WriteStream(root.get(), u"Contents", Pattern(50000, 20)), S_OK);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
        // Opened after the root's first commit, so the second round of changes starts from a file
        // that has already been rewritten once.
        Ref<IStorage> sub = OpenStorage(root.get(), u"Subdocument 3", STGM_TRANSACTED | ReadWriteExclusive);
        ASSERT_EQ(WriteStream(sub.get(), u"Contents", Pattern(100, 21)), S_OK);
        // Committing a nested transacted storage only hands its changes to the parent. The root's
        // commit below is what puts them into the file.
        ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
        sub.reset();
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    // Drops "Many/" itself and everything under it, as DestroyElement did in the file. rfind with
    // position 0 tests for a prefix, and erase returns the next valid iterator, so the loop
    // advances on both branches.
    for (auto it = tree.begin(); it != tree.end();)
        it = it->first.rfind("Many/", 0) == 0 ? tree.erase(it) : std::next(it);
    tree["Contents"] = Pattern(50000, 20);
    tree["Subdocument 3/Contents"] = Pattern(100, 21);
    auto read = treeFromOlefile(python, file);
    ASSERT_TRUE(read.has_value());
    EXPECT_SAME_TREE(tree, *read);
}

TEST_F(InteropTest, GsfReadsTheTreeWeWrite)
{
    if (!HaveGsf())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("gsf (libgsf-bin)");
    // Not const, because entries are taken out before the file is written. The streams that remain
    // under "Many/" are 0 to 19, of 0 to 703 bytes.
    Tree tree = reportLikeTree();
    // gsf cat runs once per stream; fewer streams keep the test quick. gsf
    // lists a storage without elements as an empty stream.
    for (int i = 20; i < 150; ++i)
        tree.erase("Many/Stream " + std::to_string(i));
    tree.erase("Nothing here/");
    auto read = treeFromGsf(writeCompoundFile(tree));
    ASSERT_TRUE(read.has_value());
    EXPECT_SAME_TREE(tree, *read);
}

// Either reader is enough to run this test; the tool counts as missing only when both are absent.
TEST_F(InteropTest, BothReadAFileWhoseFatNeedsDifatSectors)
{
    std::string python = PythonWithOlefile();
    bool gsf = HaveGsf();
    if (python.empty() && !gsf)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile or gsf (libgsf-bin)");
    // 16 MiB need 256 FAT sectors, more than the header's 109.
    Tree tree;
    // 16 MiB are 32768 sectors of 512 bytes, and a FAT sector maps 128 of them, hence the 256. At
    // least 147 do not fit in the header, and as a DIFAT sector lists 127, the reader has to
    // follow a chain of two.
    tree["Large"] = Pattern(16u << 20, 11);
    // Below the cutoff, so the mini stream is in use next to the long FAT chain.
    tree["Small"] = Pattern(100, 12);
    std::filesystem::path file = writeCompoundFile(tree);
    if (!python.empty()) {
        auto read = treeFromOlefile(python, file);
        ASSERT_TRUE(read.has_value());
        EXPECT_SAME_TREE(tree, *read);
    }
    if (gsf) {
        auto read = treeFromGsf(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_SAME_TREE(tree, *read);
    }
}

// The opposite direction: gsf builds the file from a folder on disk, and the storage code under
// test reads it.
TEST_F(InteropTest, FilesGsfWritesReadBackExactly)
{
    if (!HaveGsf())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("gsf (libgsf-bin)");
    Tree tree;
    tree["small.txt"] = Pattern(10, 1);
    tree["cutoff"] = Pattern(4096, 2);
    tree["below"] = Pattern(4095, 3);
    tree["big.bin"] = Pattern(300000, 4);
    tree["dir/"];
    tree["dir/inner"] = Pattern(1000, 5);
    tree["dir/deeper/"];
    tree["dir/deeper/leaf"] = Pattern(70000, 6);
    std::filesystem::path source = folder.path() / "source";
    std::filesystem::create_directories(source);
    // The tree's keys double as relative paths on disk. A storage's key has to come up before the
    // keys inside it, since writeBytes does not create folders.
    for (const auto& [path, bytes] : tree) {
        if (path.back() == '/')
            std::filesystem::create_directories(source / path);
        else
            writeBytes(source / path, bytes);
    }
    std::filesystem::path file = folder.path() / "gsf.ole";
    // Running inside the source folder lets the arguments be bare names, so the elements are not
    // stored under a longer path.
    std::string command = "cd " + Quoted(source.string()) + " && gsf createole " + Quoted(file.string());
    // Only top-level names are passed; gsf takes in what lies below "dir" by itself, as the
    // expected tree requires.
    for (const char* top : {"small.txt", "cutoff", "below", "big.bin", "dir"})
        command += std::string(" ") + top;
    ASSERT_TRUE(RunCommand(command + " >/dev/null").has_value());
    std::u16string name = U16(file.string());
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.out()), S_OK);
    EXPECT_SAME_TREE(tree, TreeOf(root.get()));
}

} // namespace
