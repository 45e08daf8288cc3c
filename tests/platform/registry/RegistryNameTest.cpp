/*
 * Checks the rules for registry names: how two names compare without case, and how a path splits
 * into key names or is refused. Both tests run a table of cases through the functions; the limits
 * on depth and on value names are tested apart from the tables.
 */
#include "platform/registry/RegistryName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RegistryNameTest, NamesCompareWithoutCase)
{
    struct Case {
        std::u16string a;
        std::u16string b;
        int order;
    };
    const Case cases[] = {
        {u"Software", u"SOFTWARE", 0},
        {u"straße", u"STRAßE", 0},
        {u"Ärger", u"äRGER", 0},
        {u"ÿ", u"Ÿ", 0},
        {u"Łódź", u"łÓDŹ", 0},
        {u"Ωmega", u"ωMEGA", 0},
        {u"ς", u"Σ", 0},
        {u"Ключ", u"КЛЮЧ", 0},
        {u"ёж", u"ЁЖ", 0},
        {u"alpha", u"Beta", -1},
        {u"ALPHA", u"alpha2", -1},
        {u"b", u"A", 1},
        {u"", u"a", -1},
        {u"÷", u"×", 1}, // signs, not letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()));
        int order = RegistryCompareNames(c.a, c.b);
        // Reduced to its sign, because the size of the result is no part of what is tested. The
        // swapped call must give the opposite sign.
        EXPECT_EQ(order < 0 ? -1 : order > 0 ? 1 : 0, c.order);
        int reverse = RegistryCompareNames(c.b, c.a);
        EXPECT_EQ(reverse < 0 ? 1 : reverse > 0 ? -1 : 0, c.order);
    }
}

TEST(RegistryNameTest, PathsSplitIntoValidKeyNames)
{
    struct Case {
        std::u16string path;
        bool valid;
        std::vector<std::u16string> names;
    };
    // One trailing backslash is allowed, an empty name elsewhere is not. A name may have 255 code
    // units but not 256, and half a surrogate pair makes it invalid.
    const Case cases[] = {
        {u"", true, {}},
        {u"Software", true, {u"Software"}},
        {u"Software\\Vendor\\Product", true, {u"Software", u"Vendor", u"Product"}},
        {u"Software\\Vendor\\", true, {u"Software", u"Vendor"}},
        {u"Key with spaces\\{GUID}", true, {u"Key with spaces", u"{GUID}"}},
        {u"\\Software", false, {}},
        {u"Software\\\\Vendor", false, {}},
        {u"Software\\\\", false, {}},
        {u"Tab\there", false, {}},
        {std::u16string(255, u'k'), true, {std::u16string(255, u'k')}},
        {std::u16string(256, u'k'), false, {}},
        {u"Emoji 😀", true, {u"Emoji 😀"}},
        {std::u16string(u"Lone ") + char16_t(0xD83D), false, {}},
        {std::u16string(1, char16_t(0xDE00)) + u"x", false, {}},
    };
    // Ends in a backslash, which adds no level, so this is exactly the limit; the k appended below
    // makes one level more.
    std::u16string deepest;
    for (size_t level = 0; level < RegistryMaxKeyDepth; ++level)
        deepest += u"k\\";
    std::vector<std::u16string> levels;
    EXPECT_TRUE(RegistrySplitPath(deepest, levels));
    EXPECT_EQ(levels.size(), RegistryMaxKeyDepth);
    EXPECT_FALSE(RegistrySplitPath(deepest + u"k", levels));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        // Filled beforehand to show that a refused path empties the list too.
        std::vector<std::u16string> names = {u"stale"};
        EXPECT_EQ(RegistrySplitPath(c.path, names), c.valid);
        EXPECT_EQ(names, c.names);
    }
    EXPECT_TRUE(RegistryIsValidValueName(u""));
    EXPECT_TRUE(RegistryIsValidValueName(u"back\\slash"));
    EXPECT_FALSE(RegistryIsValidValueName(u"line\nbreak"));
    EXPECT_FALSE(RegistryIsValidValueName(std::u16string(16384, u'v')));
}

} // namespace
