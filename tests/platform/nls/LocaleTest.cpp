/*
 * Checks how locale ids are found from POSIX names and environment variables, and how ids lead
 * back to names. Scoped variables set up the defaults, so the expected ids do not depend on the
 * machine running the tests. LC_ALL outranks LC_MESSAGES for the user default, while the system
 * default is taken from LANG.
 */
#include "platform/nls/Locale.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleTest, PosixNamesMapToLocaleIds)
{
    struct Case {
        const char* name;
        LCID expected;
    };
    // Encoding and modifier do not matter, so fr_FR@euro gives the plain French id. An unknown
    // language falls back to 0x0409, as C and POSIX do.
    const Case cases[] = {
        {"de_DE.UTF-8", 0x0407}, {"de_AT", 0x0C07}, {"fr_FR@euro", 0x040C}, {"en_CA.UTF-8", 0x1009},
        {"pt_BR", 0x0416}, {"de_LU.UTF-8", 0x0407}, // unknown territory: the language's first locale
        {"C", 0x0409}, {"POSIX", 0x0409}, {"C.UTF-8", 0x0409}, {"xx_YY", 0x0409},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleFromPosixName(c.name), c.expected) << c.name;
}

TEST(LocaleTest, AbbreviatedNamesOfLocalesAndPrimaryLanguages)
{
    struct Case {
        LCID locale;
        const char16_t* expected;
    };
    // An id with only a primary language takes the name of that language's default locale: 7 gives
    // DEU just as 0x0407 does. An unknown id gives an empty name.
    const Case cases[] = {
        {0x0407, u"DEU"}, {7, u"DEU"}, {9, u"ENU"}, {10, u"ESP"}, {12, u"FRA"}, {16, u"ITA"},
        {17, u"JPN"}, {22, u"PTB"}, {0x0409, u"ENU"}, {0x1009, u"ENC"}, {0x0C0A, u"ESN"}, {0x7777, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbbreviatedLanguageName(c.locale), c.expected) << std::hex << c.locale;
}

TEST(LocaleTest, UserDefaultFollowsTheMessageLocaleVariables)
{
    // LC_ALL must be out of the way here, or it would hide LC_MESSAGES.
    ScopedEnvironment all("LC_ALL", nullptr);
    ScopedEnvironment messages("LC_MESSAGES", "fr_CA.UTF-8");
    ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(GetUserDefaultLCID(), 0x0C0Cu);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0C0C);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x0407u);
    EXPECT_EQ(AbbreviatedLanguageName(LOCALE_USER_DEFAULT), u"FRC");
    {
        ScopedEnvironment allSet("LC_ALL", "it_IT");
        EXPECT_EQ(GetUserDefaultLCID(), 0x0410u);
    }
}

TEST(LocaleTest, ResolvingIdsAndTheirPosixNames)
{
    ScopedEnvironment all("LC_ALL", "ja_JP.UTF-8");
    ScopedEnvironment lang("LANG", "it_IT.UTF-8");
    struct Case {
        LCID locale;
        LCID resolved;
        const char* posixName;
    };
    // A bare language id such as 0x0007 resolves to itself yet still has a full POSIX name.
    // Unknown ids pass through unchanged with an empty name.
    const Case cases[] = {
        {0x0407, 0x0407, "de_DE"}, {0x00010407, 0x0407, "de_DE"}, // a sort id is dropped
        {0x0007, 0x0007, "de_DE"}, {LOCALE_NEUTRAL, 0x0411, "ja_JP"}, {LOCALE_USER_DEFAULT, 0x0411, "ja_JP"},
        {LOCALE_SYSTEM_DEFAULT, 0x0410, "it_IT"}, {0x7777, 0x7777, ""}, {LOCALE_INVARIANT, LOCALE_INVARIANT, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveLocale(c.locale), c.resolved) << std::hex << c.locale;
        EXPECT_EQ(LocalePosixName(c.locale), c.posixName) << std::hex << c.locale;
    }
}

TEST(LocaleTest, LocaleInfoAnswersItsLengthOrCopies)
{
    // Three letters and the terminator make 4 units; a buffer of 3 fails and is not given a
    // shortened name.
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SABBREVLANGNAME, nullptr, 0), 4);
    char16_t buffer[4];
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SABBREVLANGNAME, buffer, 4), 4);
    EXPECT_EQ(std::u16string(buffer), u"DEU");
    EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_SABBREVLANGNAME, buffer, 3), 0);
    EXPECT_EQ(GetLocaleInfoW(0x7777, LOCALE_SABBREVLANGNAME, buffer, 4), 0);
    EXPECT_EQ(GetLocaleInfoW(0x0407, 0x1234, buffer, 4), 0);
}

} // namespace
