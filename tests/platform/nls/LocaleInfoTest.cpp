/*
 * Checks the values GetLocaleInfoW answers for a spread of locales: separators, currency, date
 * pictures, names, code pages and week rules. Tables of locale, type and expected text go through
 * a shared helper, which asks for the size, fetches the text and strips the terminator. Values
 * requested as numbers bypass that helper, since they arrive as raw binary in the buffer. The
 * tests on default locales change environment variables for the length of a scope, and the failure
 * tests read the last error right after the call.
 */
#include "platform/nls/LocaleInfo.h"

#include "platform/nls/Locale.h"
#include "platform/nls/NlsErrors.h"
#include "tests/platform/nls/Locales.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr LCID German = 0x0407;
constexpr LCID French = 0x040C;
constexpr LCID Japanese = 0x0411;

// Both calls must agree on the count, which includes the terminator; the terminator is checked and
// then removed.
std::u16string info(LCID locale, LCTYPE type)
{
    int needed = GetLocaleInfoW(locale, type, nullptr, 0);
    // An empty value still needs one unit for its terminator, so 0 can only mean failure. The
    // marker text then fails the comparison visibly, and the code below never calls back() on an
    // empty string.
    if (needed <= 0)
        return u"<failed>";
    std::u16string text(static_cast<size_t>(needed), u'\0');
    EXPECT_EQ(GetLocaleInfoW(locale, type, text.data(), needed), needed);
    EXPECT_EQ(text.back(), u'\0');
    text.pop_back();
    return text;
}

// One expected answer; the text is compared without its terminator.
struct LocaleInfoCase {
    LCID locale;
    LCTYPE type;
    const char16_t* expected;
};

// Takes the rows as a braced list. A mismatch does not stop the loop, and the hexadecimal locale
// and type in the message identify the row.
void expectLocaleInfo(std::initializer_list<LocaleInfoCase> cases)
{
    for (const LocaleInfoCase& c : cases)
        EXPECT_EQ(info(c.locale, c.type), c.expected) << std::hex << "locale 0x" << c.locale << " type 0x" << c.type;
}

TEST(LocaleInfoTest, NumberSeparatorsAndCurrency)
{
    // Grouping texts list group sizes from the right, and a final 0 repeats the last size: 3;2;0
    // for 0x4009 writes 12,34,567. Currency placement 0 puts the symbol right before the number
    // and 3 puts it after a space, so the negative forms 1 and 8 read -$1.1 and -1.1 €.
    expectLocaleInfo({
        {English, LOCALE_SDECIMAL, u"."},
        {German, LOCALE_SDECIMAL, u","},
        {French, LOCALE_SDECIMAL, u","},
        {Japanese, LOCALE_SDECIMAL, u"."},
        {English, LOCALE_STHOUSAND, u","},
        {German, LOCALE_STHOUSAND, u"."},
        {French, LOCALE_STHOUSAND, u"\u202F"},
        {English, LOCALE_SLIST, u","},
        {German, LOCALE_SLIST, u";"},
        {French, LOCALE_SLIST, u";"},
        {Japanese, LOCALE_SLIST, u","},
        {English, LOCALE_SCURRENCY, u"$"},
        {German, LOCALE_SCURRENCY, u"\u20AC"},
        {English, LOCALE_SINTLSYMBOL, u"USD"},
        {German, LOCALE_SINTLSYMBOL, u"EUR"},
        {Japanese, LOCALE_SINTLSYMBOL, u"JPY"},
        {English, LOCALE_IDIGITS, u"2"},
        {English, LOCALE_ICURRDIGITS, u"2"},
        {Japanese, LOCALE_ICURRDIGITS, u"0"},
        {English, LOCALE_ICURRENCY, u"0"},
        {German, LOCALE_ICURRENCY, u"3"},
        {English, LOCALE_INEGCURR, u"1"},
        {German, LOCALE_INEGCURR, u"8"},
        {English, LOCALE_INEGNUMBER, u"1"},
        {English, LOCALE_ILZERO, u"1"},
        {English, LOCALE_SGROUPING, u"3;0"},
        {0x4009, LOCALE_SGROUPING, u"3;2;0"},
        {German, LOCALE_SMONDECIMALSEP, u","},
        {German, LOCALE_SMONTHOUSANDSEP, u"."},
        {English, LOCALE_SMONGROUPING, u"3;0"},
        {English, LOCALE_IMEASURE, u"1"},
        {German, LOCALE_IMEASURE, u"0"},
        {English, LOCALE_SNATIVEDIGITS, u"0123456789"},
        {0x0401, LOCALE_SNATIVEDIGITS, u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"},
        {0x041E, LOCALE_SNATIVEDIGITS, u"\u0E50\u0E51\u0E52\u0E53\u0E54\u0E55\u0E56\u0E57\u0E58\u0E59"},
        {0x0804, LOCALE_SNATIVEDIGITS, u"0123456789"},
        {0x0401, LOCALE_SDECIMAL, u"."}, // Latin digits go with Latin separators
    });
}

TEST(LocaleInfoTest, DatesAndTimes)
{
    // The separator rows must agree with the pictures in the same table: German dd.MM.yyyy goes
    // with the date separator '.', and h:mm:ss with ':'. The Japanese time has a single H, which
    // means no leading zero, unlike the German HH.
    expectLocaleInfo({
        {English, LOCALE_SSHORTDATE, u"M/d/yyyy"},
        {German, LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
        {French, LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
        {Japanese, LOCALE_SSHORTDATE, u"yyyy/MM/dd"},
        {English, LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy"},
        {German, LOCALE_SLONGDATE, u"dddd, d. MMMM yyyy"},
        {French, LOCALE_SLONGDATE, u"dddd d MMMM yyyy"},
        {Japanese, LOCALE_SLONGDATE, u"yyyy'\u5E74'M'\u6708'd'\u65E5'dddd"},
        {English, LOCALE_SDATE, u"/"},
        {German, LOCALE_SDATE, u"."},
        {French, LOCALE_SDATE, u"/"},
        {Japanese, LOCALE_SDATE, u"/"},
        {English, LOCALE_STIME, u":"},
        {German, LOCALE_STIME, u":"},
        {English, LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
        {German, LOCALE_STIMEFORMAT, u"HH:mm:ss"},
        {Japanese, LOCALE_STIMEFORMAT, u"H:mm:ss"},
        {English, LOCALE_S1159, u"AM"},
        {English, LOCALE_S2359, u"PM"},
        {Japanese, LOCALE_S1159, u"\u5348\u524D"},
        {Japanese, LOCALE_S2359, u"\u5348\u5F8C"},
    });
}

TEST(LocaleInfoTest, DayAndMonthNames)
{
    // Day names run from Monday as 1 to Sunday as 7. The constants of a group are consecutive, so
    // an offset selects an entry: the first abbreviated day plus 2 is Wednesday, and the first
    // month plus 7 is August.
    expectLocaleInfo({
        {English, LOCALE_SDAYNAME1, u"Monday"},
        {English, LOCALE_SDAYNAME7, u"Sunday"},
        {English, LOCALE_SABBREVDAYNAME1 + 2, u"Wed"},
        {English, LOCALE_SMONTHNAME1, u"January"},
        {English, LOCALE_SMONTHNAME12, u"December"},
        {English, LOCALE_SABBREVMONTHNAME1 + 8, u"Sep"},
        {German, LOCALE_SDAYNAME1, u"Montag"},
        {German, LOCALE_SDAYNAME7, u"Sonntag"},
        {German, LOCALE_SABBREVDAYNAME1, u"Mo"},
        {German, LOCALE_SMONTHNAME1 + 2, u"M\u00E4rz"},
        {German, LOCALE_SABBREVMONTHNAME1, u"Jan"},
        {French, LOCALE_SDAYNAME1, u"lundi"},
        {French, LOCALE_SMONTHNAME1 + 7, u"ao\u00FBt"},
        {French, LOCALE_SABBREVMONTHNAME1, u"janv."},
        {Japanese, LOCALE_SDAYNAME1, u"\u6708\u66DC\u65E5"},
        {Japanese, LOCALE_SABBREVDAYNAME7, u"\u65E5"},
        {Japanese, LOCALE_SMONTHNAME12, u"12\u6708"},
        {0x0419, LOCALE_SMONTHNAME1, u"\u044F\u043D\u0432\u0430\u0440\u044C"}, // nominative, not genitive
    });
}

TEST(LocaleInfoTest, NamesCodePagesAndCalendars)
{
    // The invariant locale has an empty name but English content. ANSI and OEM code pages are
    // separate answers: English and German share 1252 but differ in 437 and 850.
    expectLocaleInfo({
        {English, LOCALE_SNAME, u"en-US"},
        {German, LOCALE_SNAME, u"de-DE"},
        {0x040A, LOCALE_SNAME, u"es-ES"},
        {LOCALE_INVARIANT, LOCALE_SNAME, u""},
        {LOCALE_INVARIANT, LOCALE_SENGLANGUAGE, u"Invariant Language"},
        {LOCALE_INVARIANT, LOCALE_SMONTHNAME1, u"January"},
        {LOCALE_INVARIANT, LOCALE_SDECIMAL, u"."},
        {English, LOCALE_SENGLANGUAGE, u"English"},
        {German, LOCALE_SENGLANGUAGE, u"German"},
        {French, LOCALE_SENGLANGUAGE, u"French"},
        {Japanese, LOCALE_SENGLANGUAGE, u"Japanese"},
        {English, LOCALE_SABBREVLANGNAME, u"ENU"},
        {Japanese, LOCALE_SABBREVLANGNAME, u"JPN"},
        {English, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
        {German, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
        {Japanese, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
        {0x0419, LOCALE_IDEFAULTANSICODEPAGE, u"1251"},
        {0x0404, LOCALE_IDEFAULTANSICODEPAGE, u"950"},
        {0x0804, LOCALE_IDEFAULTANSICODEPAGE, u"936"},
        {English, LOCALE_IDEFAULTCODEPAGE, u"437"},
        {German, LOCALE_IDEFAULTCODEPAGE, u"850"},
        {English, LOCALE_ICALENDARTYPE, u"1"},
        {Japanese, LOCALE_ICALENDARTYPE, u"1"},
        {0x041E, LOCALE_ICALENDARTYPE, u"7"},
        {0x0401, LOCALE_ICALENDARTYPE, u"23"},
    });
}

TEST(LocaleInfoTest, WeekRules)
{
    // Days of the week count from Monday as 0, so 6 is Sunday. Week rule 0 starts with the week
    // that holds January 1, and rule 2 with the first week that has at least four days in the
    // year.
    expectLocaleInfo({
        {English, LOCALE_IFIRSTDAYOFWEEK, u"6"},
        {English, LOCALE_IFIRSTWEEKOFYEAR, u"0"},
        {German, LOCALE_IFIRSTDAYOFWEEK, u"0"},
        {German, LOCALE_IFIRSTWEEKOFYEAR, u"2"},
        {0x0809, LOCALE_IFIRSTDAYOFWEEK, u"0"},
        {0x0809, LOCALE_IFIRSTWEEKOFYEAR, u"2"},
        {French, LOCALE_IFIRSTWEEKOFYEAR, u"2"},
    });
    // A value requested as a number fills two 16-bit units, the size of a DWORD, and the returned
    // count is 2 with no terminator. It is copied out with memcpy because a WCHAR array need not
    // be aligned for a DWORD.
    WCHAR buffer[2];
    ASSERT_EQ(GetLocaleInfoW(German, LOCALE_IFIRSTWEEKOFYEAR | LOCALE_RETURN_NUMBER, buffer, 2), 2);
    DWORD value = 0;
    std::memcpy(&value, buffer, sizeof value);
    EXPECT_EQ(value, 2u);
}

TEST(LocaleInfoTest, DefaultLocalesFollowTheEnvironment)
{
    // With both variables set, the user default follows LC_ALL and the system default follows
    // LANG, so the two give Monday in different languages.
    ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
    ScopedEnvironment lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u",");
    EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1), u"Montag");
    EXPECT_EQ(info(LOCALE_SYSTEM_DEFAULT, LOCALE_SDAYNAME1), u"lundi");
    {
        // The answer has to change within the same process, so the default locale cannot be
        // remembered from the calls above.
        ScopedEnvironment english("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u".");
    }
}

TEST(LocaleInfoTest, NumbersOnRequest)
{
    WCHAR buffer[2];
    // The size query counts units here too: 2 for the binary number, where the text "932" would
    // need 4.
    EXPECT_EQ(GetLocaleInfoW(Japanese, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, nullptr, 0), 2);
    ASSERT_EQ(GetLocaleInfoW(Japanese, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, buffer, 2), 2);
    DWORD value = 0;
    std::memcpy(&value, buffer, sizeof value);
    EXPECT_EQ(value, 932u);
    // LOCALE_NOUSEROVERRIDE may be combined with the number request and does not change the
    // answer.
    ASSERT_EQ(GetLocaleInfoW(0x0401, LOCALE_ICALENDARTYPE | LOCALE_RETURN_NUMBER | LOCALE_NOUSEROVERRIDE, buffer, 2),
              2);
    std::memcpy(&value, buffer, sizeof value);
    EXPECT_EQ(value, 23u);
    SetLastError(0);
    // The decimal separator is text, so asking for it as a number is a flag error even though the
    // buffer is large enough.
    EXPECT_EQ(GetLocaleInfoW(English, LOCALE_SDECIMAL | LOCALE_RETURN_NUMBER, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    // One unit cannot hold a DWORD. The expected code differs from the one before, so a leftover
    // error would not pass.
    EXPECT_EQ(GetLocaleInfoW(English, LOCALE_IDIGITS | LOCALE_RETURN_NUMBER, buffer, 1), 0);
    EXPECT_EQ(GetLastError(), 122u);
}

TEST(LocaleInfoTest, Failures)
{
    WCHAR buffer[16];
    struct Failure {
        LCID locale;
        LCTYPE type;
        LPWSTR buffer;
        int size;
        DWORD error;
    };
    // An unknown type is reported as a flag error and an unknown locale as a bad argument, 87.
    // "January" has 7 letters and needs 8 units with its terminator, so a size of 7 fails with
    // 122.
    const Failure failures[] = {
        {English, 0x1234, buffer, 16, ERROR_INVALID_FLAGS},
        {0x7777, LOCALE_SDECIMAL, buffer, 16, 87},
        {English, LOCALE_SMONTHNAME1, buffer, 7, 122},
        {English, LOCALE_SDECIMAL, buffer, -1, 87},
        {English, LOCALE_SDECIMAL, nullptr, 16, 87},
        {0x0C04, LOCALE_SABBREVLANGNAME, buffer, 16, 87}, // known to ICU, not to the locale table
    };
    for (const Failure& f : failures) {
        // Several rows expect the same code, so it is cleared to make each call set its own.
        SetLastError(0);
        EXPECT_EQ(GetLocaleInfoW(f.locale, f.type, f.buffer, f.size), 0) << std::hex << f.locale << " " << f.type;
        EXPECT_EQ(GetLastError(), f.error) << std::hex << f.locale << " " << f.type;
    }
    EXPECT_EQ(info(0x0C04, LOCALE_SDECIMAL), u".") << "other data of such a locale are there";
}

} // namespace
