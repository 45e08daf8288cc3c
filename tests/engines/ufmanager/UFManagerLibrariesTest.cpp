/*
 * Checks how libraries of user functions are found, judged and loaded. Descriptions made in memory
 * are spoilt in one place at a time and must then be refused. Copies of a real test library are
 * put into temporary folders with varied permissions, owners and names, and the catalog must show
 * each as loaded or as refused with its reason. A catalog with loaded libraries is unloaded before
 * its folder is removed. The name conversions and the case-blind comparison are checked last.
 */
#include "engines/ufmanager/UFManagerLibraries.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace ufmanager;

namespace {

// Gives the made-up descriptions an entry that is not null.
int32_t answer(UFCallRecord*)
{
    return UF_OK;
}

// The same for the size calculation, which has a record type of its own.
int32_t sizes(UFSizeRecord*)
{
    return UF_OK;
}

TEST(UFManagerLibrariesTest, OnlyDescriptionsThatCanBeCalledSafelyAreUsable)
{
    static const uint32_t goodTypes[] = {UF_NODE_NUMBER_OR_CURRENCY, UF_NODE_STRING_RANGE_ARRAY};
    // The unknown type stands second, so a check that stops after the first argument would miss
    // it.
    static const uint32_t badTypes[] = {UF_NODE_NUMBER, 4};
    struct Case {
        const char* what;
        std::function<void(UFLLibrary&, UFLFunction&)> damage;
        bool usable;
    };
    // Each row changes a description that is otherwise good, so a refusal can only come from that
    // change. The rows with 5000 functions and 51 arguments still point at one function and two
    // types: the counts must be refused before the arrays are walked, or the check would read past
    // their ends.
    const Case cases[] = {
        {"as made", [](UFLLibrary&, UFLFunction&) {}, true},
        {"another version", [](UFLLibrary& l, UFLFunction&) { l.version = 2; }, false},
        {"a smaller record", [](UFLLibrary& l, UFLFunction&) { l.size = sizeof(UFLLibrary) - 1; }, false},
        {"functions counted but none given", [](UFLLibrary& l, UFLFunction&) { l.functions = nullptr; }, false},
        {"too many functions", [](UFLLibrary& l, UFLFunction&) { l.functionCount = 5000; }, false},
        {"no name", [](UFLLibrary&, UFLFunction& f) { f.name = ""; }, false},
        {"no entry", [](UFLLibrary&, UFLFunction& f) { f.call = nullptr; }, false},
        {"return type 0", [](UFLLibrary&, UFLFunction& f) { f.info.returnType = 0; }, false},
        {"return type 27", [](UFLLibrary&, UFLFunction& f) { f.info.returnType = 27; }, false},
        {"51 arguments", [](UFLLibrary&, UFLFunction& f) { f.info.argumentCount = 51; }, false},
        {"arguments without types", [](UFLLibrary&, UFLFunction& f) { f.info.argumentTypes = nullptr; }, false},
        {"an unknown node type", [](UFLLibrary&, UFLFunction& f) { f.info.argumentTypes = badTypes; }, false},
        {"a size calculation without entry", [](UFLLibrary&, UFLFunction& f) { f.info.hasSizeCalculation = 1; },
            false},
        {"a size calculation with entry",
            [](UFLLibrary&, UFLFunction& f) {
                f.info.hasSizeCalculation = 1;
                f.sizeCalculation = sizes;
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each row, so no damage carries over. The library points at this very
        // object, so a change to the function shows through the library too.
        UFLFunction function = {"F", "", "Number F (Number, Any)", {UF_RETURN_NUMBER, 2, goodTypes, 0, 0}, answer,
            nullptr};
        UFLLibrary library = {sizeof(UFLLibrary), UFL_LIBRARY_VERSION, 1, &function, nullptr, nullptr, nullptr,
            nullptr, nullptr};
        c.damage(library, function);
        EXPECT_EQ(IsUsableDescription(&library), c.usable);
    }
    EXPECT_FALSE(IsUsableDescription(nullptr));
}

// A folder that does not exist is no error; the catalog just stays empty and its words status says
// that no library was found.
TEST(UFManagerLibrariesTest, AFolderWithoutLibrariesGivesNoFunctionAndNoWords)
{
    Catalog catalog;
    LoadLibraries({"/nonexistent/folder"}, catalog);
    EXPECT_TRUE(catalog.libraries.empty());
    EXPECT_TRUE(catalog.functions.empty());
    EXPECT_EQ(catalog.wordsStatus, UF_WORDS_LIBRARY_NOT_FOUND);
}

// Falls back to 65534, the usual number of this user, where the name is not known.
uid_t otherUser()
{
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

TEST(UFManagerLibrariesTest, OnlyLibrariesNoOneElseCanChangeAreLoaded)
{
    namespace fs = std::filesystem;
    // A real library is needed, since the first row has to load it.
    const fs::path library = testpaths::programFolder() / "testufl" / "xpltest.so";
    ASSERT_TRUE(fs::is_regular_file(library)) << library;
    struct Case {
        const char* what;
        // Changes the folder or the library file copied into it.
        std::function<int(const fs::path& folder, const fs::path& file)> arrange;
        // Empty for a library that is loaded.
        std::string why;
        // Marks the rows that call chown to give something away, which takes the superuser.
        bool changesOwner = false;
    };
    // Every arrange returns 0 on success, as chmod and chown do. Mode 0775 adds writing for the
    // group and 0757 for all others without the group, so the two bits are checked apart.
    const Case cases[] = {
        {"a good library", [](const fs::path&, const fs::path&) { return 0; }, ""},
        {"a group-writable file", [](const fs::path&, const fs::path& file) { return chmod(file.c_str(), 0775); },
            "the file is writable by others"},
        {"a world-writable file", [](const fs::path&, const fs::path& file) { return chmod(file.c_str(), 0757); },
            "the file is writable by others"},
        {"a world-writable folder",
            [](const fs::path& folder, const fs::path&) { return chmod(folder.c_str(), 0757); },
            "its folder is writable by others"},
        {"a file of another user",
            [](const fs::path&, const fs::path& file) { return chown(file.c_str(), otherUser(), otherUser()); },
            "the file belongs to another user", true},
        {"a folder of another user",
            [](const fs::path& folder, const fs::path&) { return chown(folder.c_str(), otherUser(), otherUser()); },
            "its folder belongs to another user", true},
        // A link may be pointed anywhere later, so it is never followed.
        {"a link to a library elsewhere",
            [&](const fs::path&, const fs::path& file) {
                // unlink gives 0 on success, so the link is made only once the copy is gone, and
                // the whole is 0 only if both calls worked.
                return unlink(file.c_str()) || symlink(library.c_str(), file.c_str());
            },
            "not a regular file"},
    };
    bool skippedOwners = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.changesOwner && geteuid() != 0) {
            skippedOwners = true;
            continue;
        }
        TemporaryFolder temporary;
        const fs::path folder = temporary.path() / "ufl";
        const fs::path file = folder / "xpltest.so";
        ASSERT_TRUE(fs::create_directory(folder));
        // Sets the modes outright here and for the file below, so the umask and the mode of the
        // source file cannot decide a row.
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
        fs::copy_file(library, file);
        ASSERT_EQ(chmod(file.c_str(), 0755), 0);
        ASSERT_EQ(c.arrange(folder, file), 0);
        Catalog catalog;
        LoadLibraries({folder.string()}, catalog);
        // Every row is checked, and its library unloaded before its folder
        // goes, whatever an earlier row found.
        std::vector<std::string> loaded;
        for (const Library& each : catalog.libraries)
            loaded.push_back(each.path);
        std::vector<std::string> refused;
        for (const RefusedLibrary& each : catalog.refused)
            refused.push_back(each.path + ": " + each.why);
        const std::vector<std::string> none;
        // The file must appear in exactly one of the two lists, and a refusal must carry the
        // expected reason word for word.
        EXPECT_EQ(loaded, c.why.empty() ? std::vector<std::string>{file.string()} : none);
        EXPECT_EQ(refused, c.why.empty() ? none : std::vector<std::string>{file.string() + ": " + c.why});
        EXPECT_EQ(catalog.functions.empty(), !c.why.empty());
        // Has to come before the end of the loop body, where the temporary folder is removed. It
        // empties the list of refusals as well.
        UnloadLibraries(catalog);
        EXPECT_TRUE(catalog.refused.empty());
    }
    // Reported only after the other rows have run, so their checks count even without the
    // superuser.
    if (skippedOwners)
        GTEST_SKIP() << "giving a file to another user needs the superuser";
}

// Both copies are good and bear the same file name, so only the order of the folders decides: the
// first is loaded, the second refused with its path.
TEST(UFManagerLibrariesTest, ANameFoundFirstElsewhereIsLeftOutWithItsReason)
{
    namespace fs = std::filesystem;
    const fs::path library = testpaths::programFolder() / "testufl" / "xpltest.so";
    TemporaryFolder temporary;
    std::vector<std::string> folders;
    for (const char* name : {"installation", "user"}) {
        const fs::path folder = temporary.path() / name;
        ASSERT_TRUE(fs::create_directory(folder));
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
        fs::copy_file(library, folder / "xpltest.so");
        ASSERT_EQ(chmod((folder / "xpltest.so").c_str(), 0755), 0);
        folders.push_back(folder.string());
    }
    Catalog catalog;
    LoadLibraries(folders, catalog);
    ASSERT_EQ(catalog.libraries.size(), 1u);
    EXPECT_EQ(catalog.libraries[0].path, folders[0] + "/xpltest.so");
    ASSERT_EQ(catalog.refused.size(), 1u);
    EXPECT_EQ(catalog.refused[0].path, folders[1] + "/xpltest.so");
    EXPECT_EQ(catalog.refused[0].why, "a library of this name was found first in another folder");
    UnloadLibraries(catalog);
}

// The first folder must end in /ufl. The second is checked only when there is one, and the 11 is
// the length of /lumora/ufl.
TEST(UFManagerLibrariesTest, TheFoldersAreTheInstallationsAndTheUsers)
{
    const std::vector<std::string> folders = LibraryFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front().substr(folders.front().size() - 4), "/ufl");
    if (folders.size() == 2) {
        EXPECT_EQ(folders.back().substr(folders.back().size() - 11), "/lumora/ufl");
    }
}

TEST(UFManagerLibrariesTest, NamesConvertAndCompareWithoutCase)
{
    // U+1F600 takes four bytes in UTF-8 and a pair of surrogates in UTF-16, so both long forms are
    // covered.
    EXPECT_EQ(Utf8ToUtf16("Grüße \xF0\x9F\x98\x80"), u"Grüße \U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"Grüße \U0001F600"), "Grüße \xF0\x9F\x98\x80");
    // A lead byte whose continuation is missing becomes one replacement character.
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
    // Overlong forms, an encoded surrogate and a code point past U+10FFFF
    // are ill-formed: a library cannot slip a "/" past a name check as C0 AF.
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
    // Each byte of an ill-formed sequence is replaced on its own: three here, and four for the
    // code point past the end.
    EXPECT_EQ(Utf8ToUtf16("\xE0\x80\xAF"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");
    // A lone surrogate becomes U+FFFD, which is EF BF BD in UTF-8. The literals are split because
    // b is a hex digit and would be read as part of the escape.
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_TRUE(SameNameIgnoringCase(u"NumberInWords", u"numberinwords"));
    EXPECT_FALSE(SameNameIgnoringCase(u"NumberInWords", u"NumberInWord"));
    // A name that is only the beginning of another does not match it.
    EXPECT_FALSE(SameNameIgnoringCase(u"Number", u"NumberInWords"));
}

} // namespace
