/*
 * Tests the user's settings, stored under HKEY_CURRENT_USER below the module's registry key, its
 * profile name and a section. Writes report success or failure, while reads hand back the caller's
 * default when there is nothing usable. Results are checked through the matching getters and also
 * by opening the registry directly, which shows where a value landed and that a read creates no
 * key. The final test covers the system profile text and uses no registry fixture.
 */
#include "foundation/utilities/ProfileSettings.h"

#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/utilities/RegistryFixture.h"

#include <string>

namespace {

constexpr const char16_t* ProfileSectionPath = u"Software\\Orvanta\\Lumora Test\\Options";

class ProfileSettingsTest : public RegistryFixture {
protected:
    ProfileSettingsTest() { m_module.SetRegistryKey(u"Orvanta"); }

    // Passing null for type, data and size asks only whether the value is there, whatever its
    // type. A key that can't be opened counts as having no such value.
    static bool valueExists(const char16_t* path, const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        LONG result = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }
    static bool keyExists(const char16_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    TestModule m_module;
};

TEST_F(ProfileSettingsTest, WrittenValuesLandUnderTheApplicationsKeyAndReadBack)
{
    EXPECT_TRUE(WriteProfileText(u"Options", u"Folder", u"/home/user/reports"));
    EXPECT_TRUE(WriteProfileNumber(u"Options", u"Zoom", 150));
    EXPECT_TRUE(valueExists(ProfileSectionPath, u"Folder"));
    EXPECT_TRUE(valueExists(ProfileSectionPath, u"Zoom"));

    CString text;
    GetProfileText(u"Options", u"Folder", u"default", text);
    EXPECT_EQ(text, u"/home/user/reports");
    EXPECT_EQ(GetProfileNumber(u"Options", u"Zoom", 100), 150u);

    // An empty text is stored as a value and does not delete the entry, so the default is not
    // used.
    EXPECT_TRUE(WriteProfileText(u"Options", u"Folder", u""));
    GetProfileText(u"Options", u"Folder", u"default", text);
    EXPECT_EQ(text, u"");
    // All 32 bits survive the round trip; the greatest number is not kept back as a mark for
    // failure.
    EXPECT_TRUE(WriteProfileNumber(u"Options", u"Zoom", 0xFFFFFFFF));
    EXPECT_EQ(GetProfileNumber(u"Options", u"Zoom", 100), 0xFFFFFFFFu);
}

TEST_F(ProfileSettingsTest, MissingValuesAndOtherKindsGiveTheDefault)
{
    setNumber(HKEY_CURRENT_USER, ProfileSectionPath, u"Number", 5);
    setText(HKEY_CURRENT_USER, ProfileSectionPath, u"Text", u"12");
    setText(HKEY_CURRENT_USER, ProfileSectionPath, u"Expandable", u"x", REG_EXPAND_SZ);

    struct Case {
        const char16_t* section;
        const char16_t* entry;
        const char16_t* text;
        uint32_t number;
    };
    // The kinds are not converted into each other: the text "12" gives the default 77 when read as
    // a number, and the number 5 gives the default text.
    const Case cases[] = {
        {u"Options", u"Number", u"default", 5},
        {u"Options", u"Text", u"12", 77},
        {u"Options", u"Expandable", u"default", 77},
        {u"Options", u"Missing", u"default", 77},
        {u"Nowhere", u"Number", u"default", 77},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(CString(each.entry).ToUtf8());
        CString text(u"before");
        GetProfileText(each.section, each.entry, u"default", text);
        EXPECT_EQ(text, each.text);
        EXPECT_EQ(GetProfileNumber(each.section, each.entry, 77), each.number);
    }
    EXPECT_FALSE(keyExists(u"Software\\Orvanta\\Lumora Test\\Nowhere")) << "reading created a key";
}

TEST_F(ProfileSettingsTest, ANullValueDeletesTheEntryAndANullEntryTheSection)
{
    ASSERT_TRUE(WriteProfileText(u"Options", u"A", u"1"));
    // The second entry shows that deleting the first leaves its neighbour alone.
    ASSERT_TRUE(WriteProfileText(u"Options", u"B", u"2"));
    EXPECT_TRUE(WriteProfileText(u"Options", u"A", nullptr));
    EXPECT_FALSE(valueExists(ProfileSectionPath, u"A"));
    EXPECT_TRUE(valueExists(ProfileSectionPath, u"B"));
    EXPECT_FALSE(WriteProfileText(u"Options", u"A", nullptr)) << "there is nothing left to delete";

    // The section goes although B is still in it, but the key above it stays.
    EXPECT_TRUE(WriteProfileText(u"Options", nullptr, nullptr));
    EXPECT_FALSE(keyExists(ProfileSectionPath));
    EXPECT_TRUE(keyExists(u"Software\\Orvanta\\Lumora Test"));
}

TEST_F(ProfileSettingsTest, WithoutARegistryKeyReadsGiveDefaultsAndWritesFail)
{
    // This undoes the key set by the constructor, so no path can be formed. The last check shows
    // that the failed writes left no key behind.
    m_module.m_pszRegistryKey = u"";
    EXPECT_FALSE(WriteProfileText(u"Options", u"Folder", u"x"));
    EXPECT_FALSE(WriteProfileNumber(u"Options", u"Zoom", 1));
    CString text;
    GetProfileText(u"Options", u"Folder", u"default", text);
    EXPECT_EQ(text, u"default");
    EXPECT_EQ(GetProfileNumber(u"Options", u"Zoom", 9), 9u);
    EXPECT_FALSE(keyExists(u"Software\\Orvanta"));
}

TEST(WinIniTextTest, TheSystemProfileIsEmptySoTheDefaultIsCut)
{
    struct Case {
        std::u16string defaultText;
        std::u16string expected;
    };
    // The result holds at most 259 characters: a default of 259 comes back whole, and one of 260
    // loses its last character.
    const Case cases[] = {
        {u"", u""},
        {u",,", u",,"},
        {std::u16string(259, u'd'), std::u16string(259, u'd')},
        {std::u16string(260, u'd'), std::u16string(259, u'd')},
        {std::u16string(1000, u'd'), std::u16string(259, u'd')},
    };
    for (const Case& each : cases) {
        CString text(u"before");
        GetWinIniText(u"windows", u"device", each.defaultText.c_str(), text);
        EXPECT_EQ(text.str(), each.expected);
    }
    CString text(u"before");
    // A null default counts as an empty one, and the text is emptied, not left at "before".
    GetWinIniText(u"windows", u"device", nullptr, text);
    EXPECT_EQ(text, u"");
}

} // namespace
