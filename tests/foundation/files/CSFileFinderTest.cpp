/*
 * Checks a search for file names by pattern through a list of folders joined by semicolons, to
 * which the system's folders, the PATH and a registry value can be added. After setup, next is
 * called until it reports NoMoreFiles, and another setup starts a new search on the same object.
 * The fixture builds two small folders that share one file name, which makes order and repeated
 * hits visible.
 */
#include "foundation/files/CSFileFinder.h"

#include "platform/registry/Registry.h"
#include "tests/foundation/files/FileTestSupport.h"

#include <set>

namespace {

using namespace filetest;

class CSFileFinderTest : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        std::filesystem::create_directories(folder() / "one");
        std::filesystem::create_directories(folder() / "two/");
        for (const char* name : {"one/a.dll", "one/b.dll", "one/c.txt", "two/a.dll"})
            writeWholeFile(folder() / name, {});
    }

    // Every hit until the finder reports the end, which must be 14562.
    std::multiset<std::string> allHits(CSFileFinder& finder, bool fullPath)
    {
        // A multiset ignores the order, which a folder listing does not promise, but keeps
        // repeats. A file reported twice therefore makes the comparison fail.
        std::multiset<std::string> hits;
        CString found;
        uint32_t status = 0;
        while ((status = finder.next(found, fullPath)) == Status::Ok) {
            hits.insert(found.ToUtf8());
            EXPECT_FALSE(finder.currentName().IsEmpty());
        }
        EXPECT_EQ(status, Status::NoMoreFiles);
        // At the end the caller's string is emptied, so the last hit cannot be mistaken for a new
        // one.
        EXPECT_TRUE(found.IsEmpty());
        return hits;
    }

    std::string in(const char* name) const { return (folder() / name).string(); }
};

TEST_F(CSFileFinderTest, EmptyEntriesAreSkippedAndTheEndIsReported)
{
    CSFileFinder finder;
    // The two leading semicolons give empty entries. They must add no hits and must not end the
    // search before the real folder.
    finder.setup(u"*.dll", u";;" + pathText(folder() / "one"), false, false);
    EXPECT_EQ(allHits(finder, true), (std::multiset<std::string>{in("one/a.dll"), in("one/b.dll")}));
    EXPECT_EQ(currentErrorCode(), Status::NoMoreFiles);
    CString found;
    EXPECT_EQ(finder.next(found, true), Status::NoMoreFiles) << "the end stays the end";
}

TEST_F(CSFileFinderTest, FoldersAreSearchedInTheirOrder)
{
    CSFileFinder finder;
    // The middle folder does not exist. It is passed over without an error, and the search goes on
    // to the third.
    finder.setup(u"a.dll", pathText(folder() / "two/") + u";" + pathText(folder() / "missing") + u";" +
                               pathText(folder() / "one"),
        false, false);
    CString found;
    ASSERT_EQ(finder.next(found, true), Status::Ok);
    EXPECT_EQ(found.ToUtf8(), in("two/a.dll")) << "no second separator after a folder ending in one";
    // With false the hit is the bare name, so it no longer tells which folder it came from.
    ASSERT_EQ(finder.next(found, false), Status::Ok);
    EXPECT_EQ(found, u"a.dll");
    EXPECT_EQ(finder.currentName(), u"a.dll");
    EXPECT_EQ(finder.next(found, true), Status::NoMoreFiles);
}

TEST_F(CSFileFinderTest, NamesAreComparedExactly)
{
    CSFileFinder finder;
    finder.setup(u"A.DLL", pathText(folder() / "one"), false, false);
    EXPECT_TRUE(allHits(finder, false).empty());
    // The question mark stands for exactly one character, so "c.txt" fits.
    finder.setup(u"?.txt", pathText(folder() / "one"), false, false);
    EXPECT_EQ(allHits(finder, false), std::multiset<std::string>{"c.txt"});
}

TEST_F(CSFileFinderTest, TheRegistryValueAndPathAddFolders)
{
    const std::u16string subkey = u"Software\\Lumora Test\\Finder";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr),
        ERROR_SUCCESS);
    const std::u16string value = pathText(folder() / "two").str();
    // The size is given in bytes and includes the closing zero: a path of 10 characters is stored
    // as 22 bytes.
    ASSERT_EQ(RegSetValueExW(key, u"CommonFiles", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    RegCloseKey(key);

    CSFileFinder finder;
    finder.setup(u"a.dll", pathText(folder() / "one"), false, false, subkey.c_str(), u"CommonFiles");
    // The folder from the registry joins the given one, and the equal names in both count as two
    // hits.
    EXPECT_EQ(allHits(finder, true), (std::multiset<std::string>{in("one/a.dll"), in("two/a.dll")}));

    ScopedEnvironment path("PATH", (in("two") + ":" + in("one")).c_str());
    // The given list is empty here, so the hits can come only from the PATH, whose entries are
    // separated by colons.
    finder.setup(u"*.dll", CString(), false, true);
    EXPECT_EQ(allHits(finder, true), (std::multiset<std::string>{in("two/a.dll"), in("one/a.dll"), in("one/b.dll")}));
    (void)RegDeleteKeyW(HKEY_LOCAL_MACHINE, subkey.c_str());
}

TEST_F(CSFileFinderTest, TheWindowsFoldersFollowTheGivenList)
{
    CSFileFinder finder;
    finder.setup(u"x", u"first", true, false);
    // The list is examined without searching, because the content of the system's folders differs
    // between machines.
    EXPECT_EQ(finder.m_directories, u"first;/usr/lib/lumora;/usr/lib");
}

} // namespace
