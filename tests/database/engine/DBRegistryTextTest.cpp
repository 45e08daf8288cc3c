// Product settings read from the registry: the user's value before the
// machine's, the key path joined with one separator, a text cut to its
// maximum, and the arguments that read nothing.
#include "database/engine/DBRegistryText.h"

#include "platform/registry/Registry.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Creates the key if needed and stores one text value. A failed ASSERT leaves just this helper, so
// the calling test would carry on without the value.
void writeSettingText(HKEY root, const char16_t* path, const char16_t* name, const char16_t* text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    // REG_SZ data is measured in bytes and includes the terminating null.
    const auto bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t));
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(DBRegistryTextTest, TheUsersTextComesBeforeTheMachinesAndIsCutToItsMaximum)
{
    ScratchRegistry registry;
    // A failed read must leave the caller's text as it was, so a default can be put there
    // beforehand.
    CString text = u"untouched";
    EXPECT_FALSE(ReadRegistryString(u"Software\\Tests", u"Database", u"Setting", text, 10));
    EXPECT_EQ(text, CString(u"untouched"));
    writeSettingText(HKEY_LOCAL_MACHINE, u"Software\\Tests\\Database", u"Setting", u"machine");
    ASSERT_TRUE(ReadRegistryString(u"Software\\Tests", u"Database", u"Setting", text, 10));
    EXPECT_EQ(text, CString(u"machine"));
    // The machine's value is still present, so this read shows precedence and not a mere fallback.
    // "the user's own" has 14 characters, and the first 10 are "the user's".
    writeSettingText(HKEY_CURRENT_USER, u"Software\\Tests\\Database", u"Setting", u"the user's own");
    ASSERT_TRUE(ReadRegistryString(u"Software\\Tests", u"Database", u"Setting", text, 10));
    EXPECT_EQ(text, CString(u"the user's")) << "cut to ten characters";
}

TEST(DBRegistryTextTest, TheKeyPathHasOneSeparatorAddedAtMost)
{
    ScratchRegistry registry;
    writeSettingText(HKEY_CURRENT_USER, u"Software\\Tests\\Database", u"Setting", u"found");
    struct Case {
        const char16_t* base;
        const char16_t* sub;
    };
    // All four pairs must reach the same key. A separator is added when neither part brings one,
    // and an empty second part leaves the base as the whole path.
    const Case joined[] = {
        {u"Software\\Tests", u"Database"},
        {u"Software\\Tests\\", u"Database"},
        {u"Software\\Tests", u"\\Database"},
        {u"Software\\Tests\\Database", u""},
    };
    for (const Case& test : joined) {
        CString text;
        EXPECT_TRUE(ReadRegistryString(test.base, test.sub, u"Setting", text, 20))
            << std::u16string(test.base).size() << " " << std::u16string(test.sub).size();
        EXPECT_EQ(text, CString(u"found"));
    }
    CString text;
    // The second part alone would name the existing key, yet an empty base is refused.
    EXPECT_FALSE(ReadRegistryString(u"", u"Software\\Tests\\Database", u"Setting", text, 20)) << "an empty base";
    EXPECT_FALSE(ReadRegistryString(nullptr, u"Database", u"Setting", text, 20));
    EXPECT_FALSE(ReadRegistryString(u"Software\\Tests", nullptr, u"Setting", text, 20));
    EXPECT_FALSE(ReadRegistryString(u"Software\\Tests", u"Database", nullptr, text, 20));
    // The value exists here, so the refusal comes from the maximum of zero.
    EXPECT_FALSE(ReadRegistryString(u"Software\\Tests", u"Database", u"Setting", text, 0)) << "no room";
    // One text went through all the refused reads, and none of them may have written to it.
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
