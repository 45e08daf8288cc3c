/*
 * Checks how a locale's digit substitution is recorded, applied to the control and state, and then
 * honoured by itemising. The early tests take the two calls apart: ScriptRecordDigitSubstitution
 * turns a locale into a record, and ScriptApplyDigitSubstitution turns a record into two flags and
 * a default language. The last test runs the whole chain through shownDigits, which must record,
 * apply and itemise in that order, and reads the digit shapes back from the script ids of the
 * items. Three of the tests walk tables of cases.
 */
#include "platform/uniscribe/DigitSubstitution.h"

#include "platform/nls/Locale.h"

#include "platform/uniscribe/ScriptIds.h"
#include "platform/uniscribe/ScriptItemize.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The low ten bits of a locale id are its primary language: 0x0401 gives 0x01 and 0x0429 gives
// 0x29. The table in the first test expects exactly these values as the substitute language.
constexpr LCID arabicSaudiArabia = 0x0401;
constexpr LCID englishUnitedStates = 0x0409;
constexpr LCID hebrewIsrael = 0x040D;
constexpr LCID persianIran = 0x0429;
constexpr LCID thaiThailand = 0x041E;
constexpr LANGID english = 0x09;

TEST(DigitSubstitutionTest, RecordsTheKindAndLanguagesOfALocale)
{
    struct Case {
        LCID locale;
        LANGID substituteLanguage;
        DWORD kind;
    };
    const Case cases[] = {
        {arabicSaudiArabia, 0x01, SCRIPT_DIGITSUBSTITUTE_CONTEXT},
        {englishUnitedStates, 0x09, SCRIPT_DIGITSUBSTITUTE_NONE},
        {hebrewIsrael, 0x0D, SCRIPT_DIGITSUBSTITUTE_NONE},
        {persianIran, 0x29, SCRIPT_DIGITSUBSTITUTE_NATIONAL},
        {thaiThailand, 0x1E, SCRIPT_DIGITSUBSTITUTE_NONE},
    };
    for (const Case& c : cases) {
        SCRIPT_DIGITSUBSTITUTE record;
        // A nonzero start value, so that the check for 0 below proves the call wrote the member.
        record.dwReserved = 77;
        ASSERT_EQ(ScriptRecordDigitSubstitution(c.locale, &record), S_OK) << std::hex << c.locale;
        // The nominal language is English for each locale of the table, also for those with digits
        // of their own; only the substitute language follows the locale.
        EXPECT_EQ(record.NominalLanguage, english) << std::hex << c.locale;
        EXPECT_EQ(record.SubstituteLanguage, c.substituteLanguage) << std::hex << c.locale;
        EXPECT_EQ(record.DigitSubstitute, c.kind) << std::hex << c.locale;
        EXPECT_EQ(record.dwReserved, 0u) << std::hex << c.locale;
    }
}

TEST(DigitSubstitutionTest, TheUserDefaultLocaleIsTheOneTheEnvironmentNames)
{
    // LC_ALL outranks LANG and the single LC_ variables, so the outcome does not depend on the
    // language settings of the machine that runs the test.
    ScopedEnvironment all("LC_ALL", "ar_SA.UTF-8");
    SCRIPT_DIGITSUBSTITUTE record;
    ASSERT_EQ(ScriptRecordDigitSubstitution(LOCALE_USER_DEFAULT, &record), S_OK);
    EXPECT_EQ(record.SubstituteLanguage, 0x01u);
    EXPECT_EQ(record.DigitSubstitute, SCRIPT_DIGITSUBSTITUTE_CONTEXT);
}

TEST(DigitSubstitutionTest, ApplyingSetsTheControlAndState)
{
    struct Case {
        DWORD kind;
        WORD contextDigits;
        WORD digitSubstitute;
    };
    // The two flags are not one switch: the national kind substitutes without looking at context,
    // while the contextual and the traditional kind set both flags. Only the kind for no
    // substitution clears both.
    const Case cases[] = {
        {SCRIPT_DIGITSUBSTITUTE_CONTEXT, 1, 1},
        {SCRIPT_DIGITSUBSTITUTE_NONE, 0, 0},
        {SCRIPT_DIGITSUBSTITUTE_NATIONAL, 0, 1},
        {SCRIPT_DIGITSUBSTITUTE_TRADITIONAL, 1, 1},
    };
    for (const Case& c : cases) {
        SCRIPT_DIGITSUBSTITUTE record;
        record.NominalLanguage = english;
        record.SubstituteLanguage = 0x01;
        record.DigitSubstitute = c.kind;
        // Start from the opposite of what is expected, so every flag is seen to be set.
        SCRIPT_CONTROL control;
        control.fContextDigits = !c.contextDigits;
        // Differs from the 0x01 of the record, so the check below sees the language being written,
        // even for the kind that substitutes nothing.
        control.uDefaultLanguage = 0x55;
        SCRIPT_STATE state;
        state.fDigitSubstitute = !c.digitSubstitute;
        ASSERT_EQ(ScriptApplyDigitSubstitution(&record, &control, &state), S_OK) << c.kind;
        EXPECT_EQ(control.fContextDigits, c.contextDigits) << c.kind;
        EXPECT_EQ(state.fDigitSubstitute, c.digitSubstitute) << c.kind;
        EXPECT_EQ(control.uDefaultLanguage, 0x01u) << c.kind;
    }
}

TEST(DigitSubstitutionTest, RefusesBadArguments)
{
    SCRIPT_DIGITSUBSTITUTE record;
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    EXPECT_EQ(ScriptRecordDigitSubstitution(englishUnitedStates, nullptr), E_INVALIDARG);
    EXPECT_EQ(ScriptRecordDigitSubstitution(0x7777, &record), E_INVALIDARG);
    // Fills the record with valid values first, so that the two refusals that follow can only come
    // from the null pointer.
    ASSERT_EQ(ScriptRecordDigitSubstitution(englishUnitedStates, &record), S_OK);
    EXPECT_EQ(ScriptApplyDigitSubstitution(&record, nullptr, &state), E_INVALIDARG);
    EXPECT_EQ(ScriptApplyDigitSubstitution(&record, &control, nullptr), E_INVALIDARG);
    // Both pointers are valid in the next call, which leaves the unknown kind as the only reason
    // to refuse.
    record.DigitSubstitute = 9;
    EXPECT_EQ(ScriptApplyDigitSubstitution(&record, &control, &state), E_INVALIDARG);
}

// The zero of the digits each ASCII digit of text is shown with ('0' for
// itself), after itemising with the locale's substitution applied.
std::u16string shownDigits(LCID locale, DWORD kind, const std::u16string& text, bool arabicContext = false)
{
    SCRIPT_DIGITSUBSTITUTE record;
    EXPECT_EQ(ScriptRecordDigitSubstitution(locale, &record), S_OK);
    // Replaces the kind the locale recorded but keeps its languages, so a case can pair a locale
    // with a kind it would not choose itself, such as English with national digits.
    record.DigitSubstitute = kind;
    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    EXPECT_EQ(ScriptApplyDigitSubstitution(&record, &control, &state), S_OK);
    // Set after the apply call, which writes to the same state, and before itemising, which reads
    // it. It stands for Arabic text that came before the first character.
    state.fArabicNumContext = arabicContext;
    // Room for one item per character and the closing item: "12" gets three entries.
    std::vector<SCRIPT_ITEM> items(text.size() + 1);
    int32_t count = 0;
    EXPECT_EQ(ScriptItemize(text.data(), static_cast<int32_t>(text.size()), static_cast<int32_t>(items.size()),
                            &control, &state, items.data(), &count),
              S_OK);
    std::u16string shown;
    for (int32_t i = 0; i < count; ++i) {
        // The item's script id carries the digit set. A result of 0 means the item has no native
        // digits, and the ASCII zero is noted instead.
        char16_t zero = usp::nativeZeroOf(items[static_cast<size_t>(i)].a.eScript);
        // An item ends where the next one starts. For the last item that is the closing entry,
        // which is why index i + 1 can be read.
        for (int32_t c = items[static_cast<size_t>(i)].iCharPos; c < items[static_cast<size_t>(i) + 1].iCharPos; ++c)
            if (text[static_cast<size_t>(c)] >= u'0' && text[static_cast<size_t>(c)] <= u'9')
                shown += zero ? zero : u'0';
    }
    return shown;
}

TEST(DigitSubstitutionTest, DigitsShownByKindLocaleAndContext)
{
    const char16_t arabicZero = 0x0660;
    const char16_t persianZero = 0x06F0;
    struct Case {
        const char* name;
        LCID locale;
        DWORD kind;
        std::u16string text;
        bool arabicContext;
        std::u16string shown;
    };
    // Each digit adds one zero whatever its value, so "12" gives two and "x9" gives one. In the
    // case with changing context the digits 1, 2 and 3 follow an Arabic, a Latin and an Arabic
    // letter, hence Arabic, ASCII, Arabic. The English rows stay at '0' for both kinds, as the
    // digits of that language are the ASCII ones.
    const Case cases[] = {
        {"arabic, context after arabic",
         arabicSaudiArabia,
         SCRIPT_DIGITSUBSTITUTE_CONTEXT,
         u"\u0639\u062F\u062F 12",
         false,
         {arabicZero, arabicZero}},
        {"arabic, context after latin", arabicSaudiArabia, SCRIPT_DIGITSUBSTITUTE_CONTEXT, u"abc 12", false, u"00"},
        {"arabic, context at the start", arabicSaudiArabia, SCRIPT_DIGITSUBSTITUTE_CONTEXT, u"12", false, u"00"},
        {"arabic, arabic context at the start",
         arabicSaudiArabia,
         SCRIPT_DIGITSUBSTITUTE_CONTEXT,
         u"12",
         true,
         {arabicZero, arabicZero}},
        {"arabic, context changes",
         arabicSaudiArabia,
         SCRIPT_DIGITSUBSTITUTE_CONTEXT,
         u"\u0639 1 a 2 \u0639 3",
         false,
         {arabicZero, u'0', arabicZero}},
        {"arabic, national",
         arabicSaudiArabia,
         SCRIPT_DIGITSUBSTITUTE_NATIONAL,
         u"abc 12",
         false,
         {arabicZero, arabicZero}},
        {"arabic, none", arabicSaudiArabia, SCRIPT_DIGITSUBSTITUTE_NONE, u"\u0639\u062F\u062F 12", false, u"00"},
        {"persian, national", persianIran, SCRIPT_DIGITSUBSTITUTE_NATIONAL, u"x9", false, {persianZero}},
        {"english, national", englishUnitedStates, SCRIPT_DIGITSUBSTITUTE_NATIONAL, u"x 42", false, u"00"},
        {"english, context", englishUnitedStates, SCRIPT_DIGITSUBSTITUTE_CONTEXT, u"\u0639 42", false, u"00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownDigits(c.locale, c.kind, c.text, c.arabicContext), c.shown) << c.name;
}

} // namespace
