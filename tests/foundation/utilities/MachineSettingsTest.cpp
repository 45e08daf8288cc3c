/*
 * Checks reads of HKEY_LOCAL_MACHINE values along two routes: by section and name, where the path
 * is built from the application object's names, and through a key handle that is already open.
 * Each test seeds the registry with the fixture's setters and then reads back. When a value can't
 * be used, the first route answers with the caller's default, while the second returns false and
 * leaves the output as it was. No path can be formed without a registry key, so the test class
 * sets one in its constructor.
 */
#include "foundation/utilities/MachineSettings.h"

#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/utilities/RegistryFixture.h"

#include <string>

namespace {

// The middle part has to equal the module's profile name, which the constructor below leaves as it
// finds it.
constexpr const char16_t* MachineSectionPath = u"SOFTWARE\\Orvanta\\Lumora Test\\Export";

class MachineSettingsTest : public RegistryFixture {
protected:
    MachineSettingsTest() { m_module.SetRegistryKey(u"Orvanta"); }

    TestModule m_module;
};

TEST_F(MachineSettingsTest, TheKeyPathNamesRegistryKeyProfileAndSection)
{
    CString path;
    EXPECT_TRUE(GetMachineKeyPath(u"Export", path));
    EXPECT_EQ(path, MachineSectionPath);
}

TEST_F(MachineSettingsTest, WithoutRegistryKeyOrProfileNameThereIsNoPath)
{
    struct Case {
        const char16_t* key;
        const char16_t* profile;
    };
    // Each row blanks one of the two names, since either one missing is enough to leave no path.
    const Case cases[] = {{u"", u"Lumora Test"}, {u"Orvanta", u""}};
    for (const Case& each : cases) {
        m_module.m_pszRegistryKey = each.key;
        m_module.m_pszProfileName = each.profile;
        CString path(u"kept");
        EXPECT_FALSE(GetMachineKeyPath(u"Export", path));
        EXPECT_EQ(path, u"kept");
        // The value does exist at the full path, so getting the default back shows that the lookup
        // stopped for want of a path.
        setText(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Name", u"stored");
        CString text;
        GetMachineText(text, u"Export", u"Name", u"default");
        EXPECT_EQ(text, u"default");
        EXPECT_EQ(GetMachineNumber(u"Export", u"Name", 3), 3u);
    }
}

TEST_F(MachineSettingsTest, TextsAndNumbersWithTheirDefaults)
{
    setText(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Folder", u"/srv/exports");
    // The text must come back with $HOME still in it: this route accepts REG_EXPAND_SZ but does
    // not expand it.
    setText(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Expandable", u"$HOME/exports", REG_EXPAND_SZ);
    setText(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Long", std::u16string(1000, u'x').c_str());
    setNumber(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Count", 0xFFFFFFFE);
    // The type is right but two bytes are too few for a number; the next value has the right size
    // but the wrong type. Both must give the default.
    setValue(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Short", REG_DWORD, {1, 2});
    setValue(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Binary", REG_BINARY, {1, 2, 3, 4});

    struct TextCase {
        const char16_t* section;
        const char16_t* name;
        std::u16string expected;
    };
    const TextCase texts[] = {
        {u"Export", u"Folder", u"/srv/exports"},
        {u"Export", u"Expandable", u"$HOME/exports"},
        {u"Export", u"Long", std::u16string(1000, u'x')},
        {u"Export", u"Count", u"default"},
        {u"Export", u"Missing", u"default"},
        {u"Elsewhere", u"Folder", u"default"},
    };
    for (const TextCase& each : texts) {
        SCOPED_TRACE(CString(each.name).ToUtf8());
        CString text(u"before");
        GetMachineText(text, each.section, each.name, u"default");
        EXPECT_EQ(text.str(), each.expected);
    }

    struct NumberCase {
        const char16_t* section;
        const char16_t* name;
        uint32_t expected;
    };
    const NumberCase numbers[] = {
        {u"Export", u"Count", 0xFFFFFFFE},
        {u"Export", u"Missing", 42},
        {u"Export", u"Short", 42},
        {u"Export", u"Binary", 42},
        {u"Export", u"Folder", 42},
        {u"Elsewhere", u"Count", 42},
    };
    for (const NumberCase& each : numbers) {
        SCOPED_TRACE(CString(each.name).ToUtf8());
        EXPECT_EQ(GetMachineNumber(each.section, each.name, 42), each.expected);
    }
}

TEST_F(MachineSettingsTest, ShortTextsAndNumbersOfAnOpenKey)
{
    // 126 characters and the terminator fill 254 of the 255 bytes.
    setText(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Fits", std::u16string(126, u'a').c_str());
    // One character more makes 256 bytes with the terminator, one over the limit.
    setText(HKEY_LOCAL_MACHINE, MachineSectionPath, u"TooLong", std::u16string(127, u'a').c_str());
    setText(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Expandable", u"x", REG_EXPAND_SZ);
    setNumber(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Number", 1234);
    setValue(HKEY_LOCAL_MACHINE, MachineSectionPath, u"Wide", REG_DWORD, {1, 2, 3, 4, 5});

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, MachineSectionPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    CString text(u"kept");
    EXPECT_TRUE(RegQueryText(key, u"Fits", text));
    EXPECT_EQ(text.str(), std::u16string(126, u'a'));
    // TooLong is refused for its size, Expandable and Number for their type, and Missing because
    // it is absent.
    for (const char16_t* refused : {u"TooLong", u"Expandable", u"Number", u"Missing"}) {
        CString other(u"kept");
        EXPECT_FALSE(RegQueryText(key, refused, other)) << CString(refused).ToUtf8();
        EXPECT_EQ(other, u"kept");
    }

    DWORD number = 5;
    EXPECT_TRUE(RegQueryNumber(key, u"Number", number));
    EXPECT_EQ(number, 1234u);
    // Wide has the type REG_DWORD but holds five bytes, so the type alone is not enough.
    for (const char16_t* refused : {u"Wide", u"Fits", u"Missing"}) {
        DWORD other = 5;
        EXPECT_FALSE(RegQueryNumber(key, refused, other)) << CString(refused).ToUtf8();
        EXPECT_EQ(other, 5u);
    }
    RegCloseKey(key);
}

} // namespace
