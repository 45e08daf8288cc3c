/*
 * Pins HOME and one XDG variable at a time through ScopedEnvironment objects, then checks the
 * return value and the output string of the folder lookups. The environment objects must outlive
 * the call they prepare. On failure the lookups return false and leave the output as it was.
 */
#include "foundation/module/SystemFolders.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemFoldersTest, SpecialFoldersComeFromHomeAndTheXdgSettings)
{
    // Each row pairs a folder id with the variable that may override it. A null setting leads to
    // the default below HOME, and "/data/docs/" comes back without its final slash.
    struct Case {
        int32_t id;
        const char* variable;
        const char* setting;
        const char16_t* expected;
    };
    const Case cases[] = {
        {CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR", nullptr, u"/home/tester/Documents"},
        {CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR", "/data/docs/", u"/data/docs"},
        {CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR", "docs", u"/home/tester/Documents"}, // relative: ignored
        {CSIDL_DESKTOP, "XDG_DESKTOP_DIR", nullptr, u"/home/tester/Desktop"},
        {CSIDL_DESKTOPDIRECTORY, "XDG_DESKTOP_DIR", "/desk", u"/desk"},
        {CSIDL_APPDATA, "XDG_CONFIG_HOME", nullptr, u"/home/tester/.config"},
        {CSIDL_APPDATA, "XDG_CONFIG_HOME", "/etc/xdg-user", u"/etc/xdg-user"},
        {CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", nullptr, u"/home/tester/.local/share"},
    };
    // The expected "/home/tester/Documents" holds only if this trailing slash is not doubled.
    ScopedEnvironment home("HOME", "/home/tester/");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.id);
        // Lives for one row, so a setting does not reach the next row naming the same variable.
        ScopedEnvironment setting(each.variable, each.setting);
        CString path;
        EXPECT_TRUE(GetSpecialFolder(each.id, path));
        EXPECT_EQ(path, each.expected);
    }
}

TEST(SystemFoldersTest, MyDocumentsIsThePersonalFolder)
{
    ScopedEnvironment home("HOME", "/home/tester");
    ScopedEnvironment documents("XDG_DOCUMENTS_DIR", nullptr);
    CString path;
    EXPECT_TRUE(GetMyDocumentsFolder(path));
    EXPECT_EQ(path, u"/home/tester/Documents");
}

TEST(SystemFoldersTest, UnknownFoldersOrNoHomeGiveNothing)
{
    ScopedEnvironment documents("XDG_DOCUMENTS_DIR", nullptr);
    {
        ScopedEnvironment home("HOME", "/home/tester");
        // A preset value makes a write on failure visible.
        CString path(u"kept");
        EXPECT_FALSE(GetSpecialFolder(0x0024, path));
        EXPECT_FALSE(GetSpecialFolder(-1, path));
        EXPECT_EQ(path, u"kept");
    }
    // The cast gives the list one element type, since a bare nullptr would not deduce with the
    // string literals.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        ScopedEnvironment variable("HOME", home);
        CString path(u"kept");
        EXPECT_FALSE(GetMyDocumentsFolder(path));
        EXPECT_EQ(path, u"kept");
    }
}

TEST(SystemFoldersTest, TheModuleFolderIsTheFolderOfThisProgramWithItsSeparator)
{
    CString folder;
    GetModuleFolder(folder);
    std::string expected = testpaths::programFolder().string() + "/";
    EXPECT_EQ(folder.ToUtf8(), expected);
}

} // namespace
