/*
 * Checks where an application's profile strings are kept. After SetRegistryKey they go below
 * Software, the key name, the application name and the section in the user's hive, which is stored
 * as hkcu.reg in the scratch folder. Without that call they stay in the CWinApp object and vanish
 * with it. The tests write through the application and read back through it, through the registry
 * and from the hive file.
 */
#include "platform/mfc/app/CWinApp.h"

#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Returns the raw hive text. A file that cannot be opened gives an empty string, so the searches
// in the caller then fail.
std::string winAppProfileHive(const std::filesystem::path& folder)
{
    std::ifstream file(folder / "hkcu.reg", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class CWinAppProfileTest : public ::testing::Test {
protected:
    // Declared before the application, so the scratch registry is set up first and torn down last.
    ScratchRegistry registry;
    CWinApp app{u"Profiled"};
};

TEST_F(CWinAppProfileTest, WithARegistryKeyValuesLiveUnderTheApplicationsKeyInTheUsersHive)
{
    app.SetRegistryKey(u"Lumora Tests");
    EXPECT_TRUE(app.WriteProfileStringW(u"ResizableDialogs", u"Find", u"10,20,310,220"));
    EXPECT_EQ(registrytest::text(HKEY_CURRENT_USER, u"Software\\Lumora Tests\\Profiled\\ResizableDialogs", u"Find"),
              std::u16string(u"10,20,310,220"));
    // The file is read while the application object is still alive and without a flush call, so a
    // write must reach the disk before it returns.
    std::string hive = winAppProfileHive(registry.path());
    EXPECT_NE(hive.find("[HKEY_CURRENT_USER\\Software\\Lumora Tests\\Profiled\\ResizableDialogs]"), std::string::npos)
        << hive;
    EXPECT_NE(hive.find("10,20,310,220"), std::string::npos) << hive;
    // Section and entry names are matched without regard to case.
    EXPECT_EQ(app.GetProfileStringW(u"resizabledialogs", u"FIND", u"none"), CString(u"10,20,310,220"));

    // A second application object with the same names sees the value: it lives in the hive, not the object.
    CWinApp again(u"Profiled");
    again.SetRegistryKey(u"Lumora Tests");
    EXPECT_EQ(again.GetProfileStringW(u"ResizableDialogs", u"Find"), CString(u"10,20,310,220"));

    EXPECT_EQ(app.GetProfileStringW(u"ResizableDialogs", u"Missing", u"none"), CString(u"none"));
    EXPECT_EQ(app.GetProfileStringW(u"NoSection", u"Find"), CString(u""));
    // A null value deletes the entry, so the next read falls back to its default.
    EXPECT_TRUE(app.WriteProfileStringW(u"ResizableDialogs", u"Find", nullptr));
    EXPECT_EQ(app.GetProfileStringW(u"ResizableDialogs", u"Find", u"gone"), CString(u"gone"));
    EXPECT_TRUE(app.WriteProfileStringW(u"ResizableDialogs", u"Sort", u"1,2,3,4"));
    // A null entry name deletes the whole section. Sort was written just before so that the
    // section has something in it to delete.
    EXPECT_TRUE(app.WriteProfileStringW(u"ResizableDialogs", nullptr, nullptr));
    EXPECT_FALSE(registrytest::exists(HKEY_CURRENT_USER, u"Software\\Lumora Tests\\Profiled\\ResizableDialogs"));
    EXPECT_FALSE(app.WriteProfileStringW(nullptr, u"Find", u"x"));
}

TEST_F(CWinAppProfileTest, AValueThatIsNoStringGivesTheDefault)
{
    app.SetRegistryKey(u"Lumora Tests");
    HKEY key = nullptr;
    // The value is planted through the registry calls because the profile writer used here stores
    // strings. The path is the one the application derives for this section.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Lumora Tests\\Profiled\\Section", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD number = 7;
    RegSetValueExW(key, u"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    EXPECT_EQ(app.GetProfileStringW(u"Section", u"Number", u"default"), CString(u"default"));
}

TEST_F(CWinAppProfileTest, WithoutARegistryKeyTheProfileStaysInTheApplicationObject)
{
    EXPECT_TRUE(app.WriteProfileStringW(u"ResizableDialogs", u"Find", u"1,2,3,4"));
    EXPECT_EQ(app.GetProfileStringW(u"ResizableDialogs", u"find"), CString(u"1,2,3,4"));
    EXPECT_FALSE(std::filesystem::exists(registry.path() / "hkcu.reg"));
    // Same name, but a separate object: without a registry key the two share nothing.
    CWinApp other(u"Profiled");
    EXPECT_EQ(other.GetProfileStringW(u"ResizableDialogs", u"Find", u"none"), CString(u"none"));
    EXPECT_TRUE(app.WriteProfileStringW(u"ResizableDialogs", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileStringW(u"ResizableDialogs", u"Find", u"none"), CString(u"none"));
}

} // namespace
