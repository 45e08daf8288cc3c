#include "database/tables/DBDatabaseTable.h"

#include "foundation/utilities/RegistryValues.h"
#include "platform/registry/Registry.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

namespace {

struct AliasCharCase {
    char16_t character;
    bool valid;
};

TEST(DBDatabaseTableAliasTest, TheBuiltInRuleRefusesPunctuationAndWhiteSpace)
{
    ScratchRegistry registry;
    const AliasCharCase cases[] = {
        {u'\t', false}, {u'\n', false}, {u'\r', false}, {u' ', false}, {u'!', false}, {u'"', false}, {u'#', false},
        {u'$', false}, {u'%', false}, {u'&', false}, {u'(', false}, {u')', false}, {u'*', false}, {u'+', false},
        {u',', false}, {u'-', false}, {u'.', false}, {u'/', false}, {u':', false}, {u'<', false}, {u'>', false},
        {u'@', false}, {u'\\', false}, {u'^', false}, {u'`', false}, {u'{', false}, {u'|', false}, {u'}', false},
        {u'~', false}, {u'\'', true}, {u';', true}, {u'=', true}, {u'?', true}, {u'[', true}, {u']', true},
        {u'_', true}, {u'a', true}, {u'Z', true}, {u'0', true}, {u'\x01', true}, {u'\x7F', true}, {u'\x00E9', true},
        {u'\x4E2D', true},
    };
    for (const AliasCharCase& alias : cases)
        EXPECT_EQ(DBDatabaseTable::isValidAliasChar(alias.character), alias.valid)
            << "character " << static_cast<int>(alias.character);
}

TEST(DBDatabaseTableAliasTest, InvalidCharactersBecomeLowLines)
{
    ScratchRegistry registry;
    EXPECT_EQ(DBDatabaseTable::makeValidAlias(u"Sales Q1/2"), u"Sales_Q1_2");
    EXPECT_EQ(DBDatabaseTable::makeValidAlias(u"Orders"), u"Orders");
    EXPECT_FALSE(DBDatabaseTable::isValidAlias(u""));
    EXPECT_FALSE(DBDatabaseTable::isValidAlias(u"Sales Q1/2"));
    EXPECT_TRUE(DBDatabaseTable::isValidAlias(u"Sales_Q1_2"));
}

TEST(DBDatabaseTableAliasTest, TheRegistryListReplacesTheBuiltInRule)
{
    ScratchRegistry registry;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orvanta\\10.5\\Lumora Reports\\Database", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const std::vector<BYTE> data = TextToRegistryData(u"#");
    ASSERT_EQ(RegSetValueExW(key, u"InvalidAliasCharList", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())),
        ERROR_SUCCESS);
    RegCloseKey(key);

    EXPECT_TRUE(DBDatabaseTable::isValidAliasChar(u'-'));
    EXPECT_FALSE(DBDatabaseTable::isValidAliasChar(u'#'));
    EXPECT_FALSE(DBDatabaseTable::isValidAliasChar(u'\t'));
    EXPECT_EQ(DBDatabaseTable::makeValidAlias(u"Sales Q1/2#"), u"Sales Q1/2_");
}

struct ReducedNameCase {
    const char16_t* name;
    const char16_t* reduced;
    const char16_t* secondPart;
};

TEST(DBDatabaseTableAliasTest, ReducingANameTakesOutItsSecondPart)
{
    const ReducedNameCase cases[] = {
        {u"Region/Zone/Shop", u"Region/Shop", u"Zone"},
        {u"Cube/X/Sales/East", u"Cube/Sales/East", u"X"},
        {u"Cube/Sales", u"Cube/Sales", u""},
        {u"Orders", u"Orders", u""},
        {u"a//b", u"a/b", u""},
    };
    for (const ReducedNameCase& name : cases) {
        CString secondPart(u"stale");
        EXPECT_EQ(DBDatabaseTable::reduceName(name.name, secondPart), name.reduced) << CString(name.name).ToUtf8();
        EXPECT_EQ(secondPart, name.secondPart);
    }
}

} // namespace
