// The locale formats of four locales, each table checked against what the
// C library's data for the same locale say (localeconv, nl_langinfo), the
// negative currency codes against the platform's sixteen published forms,
// and the grouping that turns thousands separators on.
#include "objects/formats/fieldformats/LocaleFieldFormats.h"

#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/nls/Locale.h"
#include "platform/registry/Registry.h"
#include "tests/objects/formats/fieldformats/NegativeCurrencyForms.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <string>

namespace {

// Encodes one UTF-16 unit at a time into one to three bytes and stops at the first null. Surrogate
// pairs are not joined, so the text must stay within the basic plane, as the symbols here do. The
// euro sign U+20AC becomes E2 82 AC.
std::string localeFormatsUtf8(const CString& text)
{
    std::string out;
    for (const char16_t* p = text; *p; ++p) {
        const uint32_t c = *p;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Strips blanks at both ends, only U+0020: " AM" starts at 1 and ends at 2, so two characters are
// kept. Text made of blanks alone has no start and gives an empty string.
std::string localeFormatsTrimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Rows are filled by position, so a field added or moved here must be moved in each row too.
struct LocaleFormatsRow {
    const char* name;
    int32_t decimals;
    int32_t negativeType;
    bool thousands;
    int32_t currencyDecimals;
    bool currencyLeading;
    // Whether a blank lies between symbol and amount. In the rows it goes with the symbol type:
    // fixed with a blank, floating without.
    bool currencyBlank;
    int32_t currencyNegativeType;
    int32_t symbolType;
    int32_t dateOrder;
    int32_t timeBase;
    int32_t units;
};

// Negative types 1 leading, 3 bracketed; symbol types 1 fixed, 2 floating;
// date orders 0 YMD, 1 DMY, 2 MDY; time bases 0 12-hour, 1 24-hour.
constexpr LocaleFormatsRow LocaleFormatsRows[] = {
    {"en_US", 2, 1, true, 2, true, false, 1, 2, 2, 0, InchMeasurementUnits},
    {"de_DE", 2, 1, true, 2, false, true, 1, 1, 1, 1, CentimetreMeasurementUnits},
    {"fr_FR", 2, 1, true, 2, false, true, 1, 1, 1, 1, CentimetreMeasurementUnits},
    {"ja_JP", 2, 1, true, 0, true, false, 1, 2, 0, 1, CentimetreMeasurementUnits},
};

// The C library's view of one locale.
class LocaleFormatsCLocale {
public:
    // Switches the calling thread only, leaving the process locale as it was. If the locale data
    // are not installed newlocale returns null, and the thread is not switched at all.
    explicit LocaleFormatsCLocale(const std::string& name)
        : m_locale(newlocale(LC_ALL_MASK, (name + ".UTF-8").c_str(), nullptr)),
          m_previous(m_locale ? uselocale(m_locale) : nullptr)
    {
    }
    ~LocaleFormatsCLocale()
    {
        // The thread must leave the locale before it is freed, since freeing one still in use is
        // undefined.
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    explicit operator bool() const { return m_locale != nullptr; }
    // Reads the thread's current locale, so the result describes this object's locale only while
    // the object lives. The structure belongs to the C library, and a later localeconv call may
    // overwrite it.
    const lconv& conventions() const { return *localeconv(); }
    std::string info(nl_item item) const { return nl_langinfo(item); }

private:
    // Must stay declared ahead of m_previous, whose initializer reads it; members are initialized
    // in declaration order.
    locale_t m_locale;
    locale_t m_previous;
};

// The order of day, month and year in a C library date format ("%d.%m.%Y").
int32_t localeFormatsOrder(const std::string& format)
{
    const size_t day = format.find_first_of("d", format.find('%'));
    // glibc also allows "%-m", a month without its leading zero.
    const size_t month = format.find("%m") != std::string::npos ? format.find("%m") : format.find("%-m");
    const size_t year = format.find_first_of("Yy");
    if (year < month && month < day)
        return 0;
    return day < month ? 1 : 2;
}

TEST(LocaleFieldFormatsTest, FourLocalesGiveTheFormatsTheirDataDescribe)
{
    ScratchRegistry registry;
    for (const LocaleFormatsRow& row : LocaleFormatsRows) {
        SCOPED_TRACE(row.name);
        // The variable sets the locale for the code under test, the next object the one for the C
        // library's answers. Both are undone at the end of each round, so rows do not affect each
        // other.
        ScopedEnvironment user("LC_ALL", (std::string(row.name) + ".UTF-8").c_str());
        LocaleFormatsCLocale c(row.name);
        // Must come before the conventions are read: without the locale, localeconv would answer
        // for whichever one the thread already had.
        ASSERT_TRUE(c) << "the locale data of the C library (locales-all)";
        const lconv& conventions = c.conventions();
        RDFieldFormat shortDate;
        RDFieldFormat longDate;
        const int32_t units = ReadLocaleFieldFormats(LocaleFromPosixName(row.name), shortDate, longDate);

        const RDNumericFieldFormat& number = shortDate.getNumericFormat();
        EXPECT_EQ(number.getDecimalPlaces(), row.decimals);
        EXPECT_EQ(number.getRoundingType(), RDNumericFieldFormatInstance::roundingForDecimals(row.decimals));
        EXPECT_EQ(number.getNegativeType(), row.negativeType);
        EXPECT_EQ(localeFormatsUtf8(number.getDecimalSymbol()), conventions.decimal_point);
        EXPECT_EQ(localeFormatsUtf8(number.getThousandSymbol()), conventions.thousands_sep);
        EXPECT_EQ(number.getUseThousandsSeparators() != 0, row.thousands);
        // The grouping is a string of byte values, so this compares with the number 3, not the
        // character.
        EXPECT_EQ(conventions.grouping[0], 3) << "the C library groups by three as well";
        EXPECT_EQ(number.getCurrencySymbol(), CString());
        EXPECT_EQ(number.getCurrencySymbolType(), 0);
        EXPECT_EQ(number.getCurrencyPositionType(), 0) << "leading, outside the sign";

        const RDNumericFieldFormat& currency = shortDate.getCurrencyFormat();
        EXPECT_EQ(currency.getDecimalPlaces(), row.currencyDecimals);
        EXPECT_EQ(currency.getDecimalPlaces(), conventions.frac_digits);
        EXPECT_EQ(currency.isCurrencyLeading(), row.currencyLeading);
        EXPECT_EQ(currency.isCurrencyLeading(), conventions.p_cs_precedes == 1);
        const std::string symbol = localeFormatsUtf8(currency.getCurrencySymbol());
        const std::string blank = row.currencyBlank ? " " : "";
        // The blank is part of the symbol text, on the side facing the amount: "$" for en_US, but
        // a blank followed by the euro sign for de_DE.
        EXPECT_EQ(symbol, row.currencyLeading ? conventions.currency_symbol + blank : blank + conventions.currency_symbol);
        EXPECT_EQ(row.currencyBlank, conventions.p_sep_by_space == 1);
        EXPECT_EQ(localeFormatsUtf8(currency.getDecimalSymbol()), conventions.mon_decimal_point);
        EXPECT_EQ(localeFormatsUtf8(currency.getThousandSymbol()), conventions.mon_thousands_sep);
        EXPECT_EQ(currency.getNegativeType(), row.currencyNegativeType);
        EXPECT_EQ(currency.getCurrencySymbolType(), row.symbolType);

        const RDDateFieldFormat& date = shortDate.getDateFormat();
        EXPECT_EQ(date.getWindowsDefaultType(), RDDateFieldFormatInstance::UseWindowsShortDate);
        EXPECT_EQ(date.getDateOrder(), row.dateOrder);
        // Checked twice, against the row and against the C library's own date format, so a wrong
        // entry in the table shows up as well.
        EXPECT_EQ(date.getDateOrder(), localeFormatsOrder(c.info(D_FMT)));
        EXPECT_EQ(longDate.getDateFormat().getWindowsDefaultType(), RDDateFieldFormatInstance::UseWindowsLongDate);

        const RDTimeFieldFormat& time = shortDate.getTimeFormat();
        const std::string timeFormat = c.info(T_FMT);
        EXPECT_EQ(time.getTimeBase(), row.timeBase);
        EXPECT_EQ(time.getTimeBase() == 0,
            timeFormat.find("%r") != std::string::npos || timeFormat.find("%I") != std::string::npos);
        // The AM and PM texts carry the blank between them and the time.
        if (!c.info(AM_STR).empty()) {
            EXPECT_EQ(localeFormatsTrimmed(localeFormatsUtf8(time.getAmString())), c.info(AM_STR));
            EXPECT_EQ(localeFormatsTrimmed(localeFormatsUtf8(time.getPmString())), c.info(PM_STR));
        }
        if (row.timeBase == 0) {
            EXPECT_EQ(time.getAmString(), CString(u" AM"));
        }

        EXPECT_EQ(units, row.units);
        // Calls the C library directly, so it relies on the locale object above still being alive.
        // The item points to a single byte value rather than to text.
        EXPECT_EQ(units == InchMeasurementUnits, *nl_langinfo(_NL_MEASUREMENT_MEASUREMENT) == 2);
        EXPECT_EQ(shortDate.getCommonFormat().getUseSystemDefaults(), 1);
        EXPECT_EQ(longDate.getCommonFormat().getUseSystemDefaults(), 1);
    }
}

TEST(LocaleFieldFormatsTest, NegativeCurrencyCodesFollowThePublishedForms)
{
    // The expected options are worked out from where the sign, symbol and amount stand in each
    // form. In "$-1.1" the symbol is at 0, the minus at 1 and the amount at 2: leading, outside
    // the sign, negative type 1. In "1.1-$" the minus at 3 follows the amount: trailing, outside,
    // type 2.
    for (int32_t code = 0; code < 16; ++code) {
        const std::string form = NegativeCurrencyForms[code];
        SCOPED_TRACE(form);
        const size_t symbol = form.find('$');
        const size_t amount = form.find("1.1");
        const size_t minus = form.find('-');
        const bool bracketed = form.front() == '(';
        const bool leading = symbol < amount;
        // The symbol stands outside the sign when the sign lies between it
        // and the amount.
        const bool outside = minus != std::string::npos && std::min(symbol, amount) < minus
            && minus < std::max(symbol, amount);
        RDNumericFieldFormat currency;
        ApplyNegativeCurrencyCode(currency, code);
        EXPECT_EQ(currency.isCurrencyLeading(), leading);
        EXPECT_EQ(currency.isCurrencyInsideNegative(), !outside);
        // Brackets are tested first, because a bracketed form has no minus and its position would
        // otherwise compare as behind the amount and give 2.
        EXPECT_EQ(currency.getNegativeType(), bracketed ? 3 : minus < amount ? 1 : 2);
        // A blank anywhere in the form means a fixed symbol, no blank a floating one.
        EXPECT_EQ(currency.getCurrencySymbolType(), form.find(' ') == std::string::npos ? 2 : 1);
    }
}

TEST(LocaleFieldFormatsTest, OnlyGroupsOfThreeTurnThousandsSeparatorsOn)
{
    // The final zero says that the last group repeats. "3;0" therefore groups all thousands, while
    // "3" alone groups once. Only the exact text counts: a further semicolon already turns
    // separators off.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"3;0", true}, {u"3;2;0", false}, {u"3", false}, {u"0", false}, {u"", false}, {u"3;0;", false}};
    for (const auto& [grouping, on] : cases)
        EXPECT_EQ(GroupsByThousands(CString(grouping)), on) << localeFormatsUtf8(CString(grouping));

    ScratchRegistry registry;
    // Hindi groups three digits and then two, so reading a whole locale must leave separators off
    // for numbers and currency alike.
    ScopedEnvironment user("LC_ALL", "hi_IN.UTF-8");
    RDFieldFormat shortDate;
    RDFieldFormat longDate;
    (void)ReadLocaleFieldFormats(LocaleFromPosixName("hi_IN"), shortDate, longDate);
    EXPECT_EQ(shortDate.getNumericFormat().getUseThousandsSeparators(), 0) << "grouping 3;2;0";
    EXPECT_EQ(shortDate.getCurrencyFormat().getUseThousandsSeparators(), 0);
}

// The per-user value that asks for the client locale's currency symbol.
void localeFormatsSetClientSymbol(DWORD type, const std::u16string& text)
{
    HKEY key = nullptr;
    // Creates the key if the registry does not have it yet. A failure here ends only this helper,
    // not the test that called it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orvanta\\10.5\\Lumora Reports\\Locale", 0, nullptr, 0,
                  KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    DWORD number = 1;
    // For a text the size includes the terminating null: "yes" takes (3 + 1) * 2 = 8 bytes. For
    // any other type the text is ignored and the number 1 is stored.
    const BYTE* data = type == REG_SZ ? reinterpret_cast<const BYTE*>(text.c_str()) : reinterpret_cast<const BYTE*>(&number);
    const DWORD size = type == REG_SZ ? static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)) : sizeof number;
    EXPECT_EQ(RegSetValueExW(key, u"UseCurrencySymbolFromClient", 0, type, data, size), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(LocaleFieldFormatsTest, TheClientCurrencySymbolIsAskedForByATextYes)
{
    // Case does not matter, but the whole text must match: a blank after "yes" is enough to make
    // it false.
    const std::pair<std::u16string, bool> texts[] = {{u"yes", true}, {u"YES", true}, {u"Yes", true}, {u"no", false},
        {u"yes ", false}, {u"", false}};
    for (const auto& [text, set] : texts) {
        // A new registry for each text, so the check before storing does not find the value of the
        // previous round.
        ScratchRegistry registry;
        EXPECT_FALSE(UsesClientCurrencySymbol()) << "not stored";
        localeFormatsSetClientSymbol(REG_SZ, text);
        EXPECT_EQ(UsesClientCurrencySymbol(), set) << localeFormatsUtf8(CString(text.c_str()));
    }
    ScratchRegistry registry;
    // Stores the number 1, so the refusal below is down to the value's type and not to a zero.
    localeFormatsSetClientSymbol(REG_DWORD, u"");
    EXPECT_FALSE(UsesClientCurrencySymbol()) << "a number does not count";
}

} // namespace
