/*
 * Exercises the lookup of locale strings, by a fixed locale id and through the user default, which
 * follows the environment. A failed lookup has to return false and leave the caller's text as it
 * was.
 */
#include "foundation/text/LocaleText.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleTextTest, TheUserDefaultLocaleIdIsTheNeutralUserDefault)
{
    // This is 0x0400, an id that stands for the user's locale and is not resolved until a lookup
    // uses it.
    EXPECT_EQ(GetUserDefaultLocaleId(), 1024u);
}

TEST(LocaleTextTest, LanguageAbbreviationsByLocale)
{
    struct Case {
        LCID locale;
        const char16_t* abbreviation;
    };
    const Case cases[] = {{0x0409, u"ENU"}, {0x0407, u"DEU"}, {0x040C, u"FRA"}, {0x0411, u"JPN"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.locale);
        CString text;
        EXPECT_TRUE(GetLanguageAbbreviation(text, each.locale));
        EXPECT_EQ(text, each.abbreviation);
        CString same;
        // The general lookup must agree with the shorthand for the language abbreviation.
        EXPECT_TRUE(GetLocaleString(LOCALE_SABBREVLANGNAME, same, each.locale));
        EXPECT_EQ(same, text);
    }
}

TEST(LocaleTextTest, TheUserLocaleFollowsTheEnvironment)
{
    struct Case {
        const char* locale;
        const char16_t* decimal;
        const char16_t* abbreviation;
    };
    const Case cases[] = {{"de_DE.UTF-8", u",", u"DEU"}, {"en_US.UTF-8", u".", u"ENU"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.locale);
        // This object has to live until both lookups of the row are done, so it is declared before
        // them. LC_ALL overrides the other locale variables.
        ScopedEnvironment locale("LC_ALL", each.locale);
        CString decimal;
        EXPECT_TRUE(GetUserLocaleString(LOCALE_SDECIMAL, decimal));
        EXPECT_EQ(decimal, each.decimal);
        CString abbreviation;
        EXPECT_TRUE(GetLanguageAbbreviation(abbreviation, GetUserDefaultLocaleId()));
        EXPECT_EQ(abbreviation, each.abbreviation);
    }
}

TEST(LocaleTextTest, AnUnknownKindOrLocaleLeavesTheTextAlone)
{
    // The text starts filled, so clearing it on failure would show. First the kind is unknown,
    // then the locale.
    CString text(u"kept");
    EXPECT_FALSE(GetLocaleString(0x7777, text, 0x0409));
    EXPECT_EQ(text, u"kept");
    EXPECT_FALSE(GetLocaleString(LOCALE_SDECIMAL, text, 0x7FFF));
    EXPECT_EQ(text, u"kept");
}

} // namespace
