/*
 * Answers locale queries from ICU data, converted to the platform's numbering and picture
 * conventions. GetLocaleInfoW strips the modifier bits, resolves the locale id, finds its ICU name
 * and asks a process-wide cache, which calls readDatum on a miss. Each datum is held as text, even
 * the numeric ones, and is turned into a binary number only when the caller asks for that. Helpers
 * report an ICU failure as an empty optional, which travels up unchanged and becomes an error code
 * at the end.
 */
#include "platform/nls/LocaleInfo.h"

#include "platform/nls/Calendars.h"
#include "platform/nls/DatePicture.h"
#include "platform/nls/IcuLocale.h"
#include "platform/nls/Locale.h"
#include "platform/nls/NlsErrors.h"
#include "platform/nls/NumberPatterns.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numsys.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ulocdata.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

// A null language marks the entry that matches every locale, so it has to stay last. Entries with
// a country must stand before the general one of the same language.
struct CodePageDefaults {
    const char* language;
    const char* country; // null for every country
    UINT ansi;
    UINT oem;
};

// The first entry that matches wins; the last one matches every locale.
constexpr CodePageDefaults codePageDefaults[] = {
    {"en", "US", 1252, 437},     {"zh", "TW", 950, 950},     {"zh", "HK", 950, 950},        {"zh", "MO", 950, 950},
    {"zh", nullptr, 936, 936},   {"ja", nullptr, 932, 932},  {"ko", nullptr, 949, 949},     {"th", nullptr, 874, 874},
    {"vi", nullptr, 1258, 1258}, {"ar", nullptr, 1256, 720}, {"he", nullptr, 1255, 862},    {"el", nullptr, 1253, 737},
    {"tr", nullptr, 1254, 857},  {"az", nullptr, 1254, 857}, {"ru", nullptr, 1251, 866},    {"uk", nullptr, 1251, 866},
    {"bg", nullptr, 1251, 866},  {"be", nullptr, 1251, 866}, {"mk", nullptr, 1251, 866},    {"cs", nullptr, 1250, 852},
    {"hr", nullptr, 1250, 852},  {"hu", nullptr, 1250, 852}, {"pl", nullptr, 1250, 852},    {"ro", nullptr, 1250, 852},
    {"sk", nullptr, 1250, 852},  {"sl", nullptr, 1250, 852}, {"sq", nullptr, 1250, 852},    {"et", nullptr, 1257, 775},
    {"lt", nullptr, 1257, 775},  {"lv", nullptr, 1257, 775}, {nullptr, nullptr, 1252, 850},
};

// For en_GB the "en" entry fails on its country, no other language matches, and the last entry
// gives 1252 and 850. The null test on the language must come before strcmp, which cannot take a
// null pointer.
const CodePageDefaults& codePagesOf(const icu::Locale& locale)
{
    for (const CodePageDefaults& entry : codePageDefaults) {
        if (!entry.language)
            return entry;
        if (std::strcmp(entry.language, locale.getLanguage()) == 0 &&
            (!entry.country || std::strcmp(entry.country, locale.getCountry()) == 0))
            return entry;
    }
    return codePageDefaults[std::size(codePageDefaults) - 1];
}

// The platform shows two decimals by default in the locales it ships.
constexpr int defaultDigits = 2;

// The buffer of a UnicodeString need not end in a terminator, so the length is passed along.
std::u16string fromIcu(const icu::UnicodeString& text)
{
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

std::u16string decimalText(uint32_t value)
{
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Returns the locale unchanged when ICU rejects the keyword, so callers always have a usable
// locale and need no error path here.
icu::Locale withKeyword(const icu::Locale& locale, const char* keyword, const char* value)
{
    icu::Locale changed(locale);
    UErrorCode status = U_ZERO_ERROR;
    changed.setKeywordValue(keyword, value, status);
    return U_SUCCESS(status) ? changed : locale;
}

// Asks for the symbols of Latin digits. Otherwise a locale whose default digits are others would
// give the separators that belong to those. The symbol is copied out before the local symbols
// object that owns it goes away.
std::optional<std::u16string> numberSymbol(const icu::Locale& locale,
                                           icu::DecimalFormatSymbols::ENumberFormatSymbol symbol)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(withKeyword(locale, "numbers", "latn"), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromIcu(symbols.getConstSymbol(symbol));
}

// Group sizes are 0 when the format does not group. A pattern such as "#,##,##0.###" has a primary
// group of 3 and a secondary one of 2.
struct NumberPattern {
    std::u16string pattern;
    int primaryGroup;
    int secondaryGroup;
    int fractionDigits;
};

std::optional<NumberPattern> numberPattern(const icu::Locale& locale, bool currency)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale latin = withKeyword(locale, "numbers", "latn");
    std::unique_ptr<icu::NumberFormat> format(currency ? icu::NumberFormat::createCurrencyInstance(latin, status)
                                                       : icu::NumberFormat::createInstance(latin, status));
    // ICU may return a number format that is not a DecimalFormat and has no pattern to read. The
    // cast then gives null, as it does for a null format, and the datum has no value.
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || !decimal)
        return std::nullopt;
    icu::UnicodeString pattern;
    decimal->toPattern(pattern);
    bool grouped = decimal->isGroupingUsed();
    return NumberPattern{fromIcu(pattern), grouped ? decimal->getGroupingSize() : 0,
                         grouped ? decimal->getSecondaryGroupingSize() : 0, decimal->getMaximumFractionDigits()};
}

// The style chooses how much is shown: a full English date "EEEE, MMMM d, y" becomes "dddd, MMMM
// d, yyyy". A format without a pattern, or none at all, gives nothing.
std::optional<std::u16string> datePicture(const icu::Locale& locale, icu::DateFormat::EStyle style, bool time)
{
    std::unique_ptr<icu::DateFormat> format(time ? icu::DateFormat::createTimeInstance(style, locale)
                                                 : icu::DateFormat::createDateInstance(style, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return std::nullopt;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return DatePictureFromPattern(fromIcu(pattern));
}

enum class NameKind { day, abbreviatedDay, month, abbreviatedMonth, morning, evening };

// Names in the locale's own calendar, as its date pictures are.
std::optional<std::u16string> dateName(const icu::Locale& locale, NameKind kind, int index)
{
    // The calendar is created just for its type, which selects the matching set of names, such as
    // those of the Buddhist calendar for th_TH.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status) || !calendar)
        return std::nullopt;
    icu::DateFormatSymbols symbols(locale, calendar->getType(), status);
    if (U_FAILURE(status))
        return std::nullopt;
    using Symbols = icu::DateFormatSymbols;
    int32_t count = 0;
    const icu::UnicodeString* names = nullptr;
    switch (kind) {
    case NameKind::day:
    case NameKind::abbreviatedDay:
        // Standalone names are the forms used without a day number. In Russian, for example, the
        // month name differs between the two uses.
        names = symbols.getWeekdays(count, Symbols::STANDALONE,
                                    kind == NameKind::day ? Symbols::WIDE : Symbols::ABBREVIATED);
        // The platform counts from Monday, ICU from Sunday at index 1.
        index = index % 7 + 1;
        break;
    case NameKind::month:
    case NameKind::abbreviatedMonth:
        names = symbols.getMonths(count, Symbols::STANDALONE,
                                  kind == NameKind::month ? Symbols::WIDE : Symbols::ABBREVIATED);
        index -= 1;
        break;
    case NameKind::morning:
    case NameKind::evening:
        names = symbols.getAmPmStrings(count);
        index = kind == NameKind::morning ? 0 : 1;
        break;
    }
    // The count depends on the calendar, so the index is checked against what ICU returned. The
    // names belong to the local symbols object and are copied before it is destroyed.
    if (!names || index < 0 || index >= count)
        return std::nullopt;
    return fromIcu(names[index]);
}

std::u16string nativeDigits(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberingSystem> system(
        icu::NumberingSystem::createInstance(withKeyword(locale, "numbers", "native"), status));
    // An algorithmic system describes itself by rules instead of digits, so it is refused, as is
    // any radix but 10. The hanidec system is set aside too. All of these get the ASCII digits.
    if (U_SUCCESS(status) && system && !system->isAlgorithmic() && system->getRadix() == 10 &&
        std::strcmp(system->getName(), "hanidec") != 0) {
        std::u16string digits = fromIcu(system->getDescription());
        // Digits outside the Basic Multilingual Plane take two units each, 20 in all, and so fall
        // back to ASCII as well.
        if (digits.size() == 10)
            return digits;
    }
    return u"0123456789";
}

// Drops the keywords IcuLocaleName may add, so "es_ES@collation=traditional" becomes "es-ES". The
// invariant locale's empty name gives an empty tag.
std::u16string localeTag(const std::string& name)
{
    std::string base = name.substr(0, name.find('@'));
    std::u16string tag(base.begin(), base.end());
    for (char16_t& ch : tag)
        if (ch == u'_')
            ch = u'-';
    return tag;
}

// The test is on the name, not the ICU locale, because the invariant locale is read as en_US_POSIX
// and would be shown as English.
std::optional<std::u16string> englishLanguage(const icu::Locale& locale, const std::string& name)
{
    if (name.empty())
        return u"Invariant Language";
    icu::UnicodeString language;
    locale.getDisplayLanguage(icu::Locale::getEnglish(), language);
    return fromIcu(language);
}

// Applies the reader only when there is a value, so a failed ICU read stays a failure and the
// readers need no check of their own.
template <typename Value, typename Read> std::optional<std::u16string> mapped(std::optional<Value> value, Read read)
{
    if (!value)
        return std::nullopt;
    return read(*value);
}

// Types whose text is made of decimal digits alone. GetLocaleInfoW parses that text without
// checking it, so a type may be listed here only if readDatum builds its value with decimalText.
bool isNumericType(LCTYPE type)
{
    switch (type) {
    case LOCALE_IDEFAULTCODEPAGE:
    case LOCALE_IMEASURE:
    case LOCALE_IDIGITS:
    case LOCALE_ILZERO:
    case LOCALE_ICURRDIGITS:
    case LOCALE_ICURRENCY:
    case LOCALE_INEGCURR:
    case LOCALE_IDEFAULTANSICODEPAGE:
    case LOCALE_ICALENDARTYPE:
    case LOCALE_IPAPERSIZE:
    case LOCALE_INEGNUMBER:
    case LOCALE_IFIRSTDAYOFWEEK:
    case LOCALE_IFIRSTWEEKOFYEAR:
        return true;
    default:
        return false;
    }
}

// ICU gives the paper in millimetres, height first.
uint32_t paperNumber(const icu::Locale& locale)
{
    struct Paper {
        int32_t height, width;
        uint32_t number;
    };
    // Both sides must match exactly. A failed call or an unlisted size gives 9, the number of the
    // 297 by 210 entry.
    constexpr Paper papers[] = {{279, 216, 1}, {356, 216, 5}, {420, 297, 8}, {297, 210, 9}};
    UErrorCode status = U_ZERO_ERROR;
    int32_t height = 0;
    int32_t width = 0;
    ulocdata_getPaperSize(locale.getName(), &height, &width, &status);
    if (U_SUCCESS(status))
        for (const Paper& paper : papers)
            if (paper.height == height && paper.width == width)
                return paper.number;
    return 9;
}

enum class WeekRule { firstDay, firstWeek };

// ICU counts weekdays from Sunday = 1, the platform from Monday = 0; a first
// week of one day is the week of 1 January, of seven days the first full one.
std::optional<std::u16string> weekRule(const icu::Locale& locale, WeekRule rule)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status) || !calendar)
        return std::nullopt;
    // Sunday, 1, becomes (1 + 5) % 7 = 6, Monday, 2, becomes 0, and Saturday, 7, becomes 5.
    if (rule == WeekRule::firstDay)
        return decimalText(static_cast<uint32_t>((calendar->getFirstDayOfWeek(status) + 5) % 7));
    uint8_t minimalDays = calendar->getMinimalDaysInFirstWeek();
    // A minimum of 1 day gives 0 and of 7 days gives 1. Anything between, such as the 4 days of
    // ISO 8601, gives 2.
    return decimalText(minimalDays == 1 ? 0 : minimalDays == 7 ? 1 : 2);
}

// Keeps two failures apart: an unknown type ends in ERROR_INVALID_FLAGS, a known type without a
// value in an invalid parameter error. An empty string is still a value.
struct Datum {
    bool knownType;
    std::optional<std::u16string> value;
};

// The invariant locale (ICU's root, the empty name) reads its data from ICU's
// POSIX English, as root has no day or month names.
constexpr const char* invariantData = "en_US_POSIX";

// Expects a resolved id, the ICU name that belongs to it and a type without modifier bits, since
// the ranges and cases compare the type as a whole. The name ranges come first and rely on
// consecutive type values, so that the offset from the first one plus 1 is the day or month
// number.
Datum readDatum(LCID locale, const std::string& name, LCTYPE type)
{
    icu::Locale icuLocale(name.empty() ? invariantData : name.c_str());
    using Symbols = icu::DecimalFormatSymbols;
    // The values passed in must not be negative, as the cast would turn them into very large
    // numbers.
    auto number = [](int value) { return decimalText(static_cast<uint32_t>(value)); };
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7)
        return {true, dateName(icuLocale, NameKind::day, static_cast<int>(type - LOCALE_SDAYNAME1) + 1)};
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7)
        return {true,
                dateName(icuLocale, NameKind::abbreviatedDay, static_cast<int>(type - LOCALE_SABBREVDAYNAME1) + 1)};
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12)
        return {true, dateName(icuLocale, NameKind::month, static_cast<int>(type - LOCALE_SMONTHNAME1) + 1)};
    if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12)
        return {true,
                dateName(icuLocale, NameKind::abbreviatedMonth, static_cast<int>(type - LOCALE_SABBREVMONTHNAME1) + 1)};
    switch (type) {
    case LOCALE_SABBREVLANGNAME: {
        std::u16string abbreviation = AbbreviatedLanguageName(locale);
        // The abbreviation comes from the locale table alone. A locale known to ICU but not to the
        // table therefore has no value here, while its other data can still be read.
        return {true, abbreviation.empty() ? std::nullopt : std::optional<std::u16string>(abbreviation)};
    }
    case LOCALE_IDEFAULTCODEPAGE:
        return {true, decimalText(codePagesOf(icuLocale).oem)};
    case LOCALE_IDEFAULTANSICODEPAGE:
        return {true, decimalText(codePagesOf(icuLocale).ansi)};
    // Derived rather than read: the list separator must differ from the decimal one. A decimal
    // comma, as in German, gives ";" and anything else gives ",".
    case LOCALE_SLIST: {
        std::optional<std::u16string> decimal = numberSymbol(icuLocale, Symbols::kDecimalSeparatorSymbol);
        return {true, mapped(decimal, [](const std::u16string& separator) {
                    return std::u16string(separator == u"," ? u";" : u",");
                })};
    }
    case LOCALE_IMEASURE: {
        UErrorCode status = U_ZERO_ERROR;
        UMeasurementSystem system = ulocdata_getMeasurementSystem(icuLocale.getName(), &status);
        // Only the US system gives 1. Every other system, and a failed call, counts as metric with
        // 0.
        return {true, decimalText(U_SUCCESS(status) && system == UMS_US ? 1 : 0)};
    }
    case LOCALE_IPAPERSIZE:
        return {true, decimalText(paperNumber(icuLocale))};
    case LOCALE_IFIRSTDAYOFWEEK:
        return {true, weekRule(icuLocale, WeekRule::firstDay)};
    case LOCALE_IFIRSTWEEKOFYEAR:
        return {true, weekRule(icuLocale, WeekRule::firstWeek)};
    case LOCALE_SDECIMAL:
        return {true, numberSymbol(icuLocale, Symbols::kDecimalSeparatorSymbol)};
    case LOCALE_STHOUSAND:
        return {true, numberSymbol(icuLocale, Symbols::kGroupingSeparatorSymbol)};
    case LOCALE_SMONDECIMALSEP:
        return {true, numberSymbol(icuLocale, Symbols::kMonetarySeparatorSymbol)};
    case LOCALE_SMONTHOUSANDSEP:
        return {true, numberSymbol(icuLocale, Symbols::kMonetaryGroupingSeparatorSymbol)};
    case LOCALE_SCURRENCY:
        return {true, numberSymbol(icuLocale, Symbols::kCurrencySymbol)};
    case LOCALE_SINTLSYMBOL:
        return {true, numberSymbol(icuLocale, Symbols::kIntlCurrencySymbol)};
    case LOCALE_SGROUPING:
        return {true, mapped(numberPattern(icuLocale, false), [](const NumberPattern& pattern) {
                    return GroupingText(pattern.primaryGroup, pattern.secondaryGroup);
                })};
    case LOCALE_SMONGROUPING:
        return {true, mapped(numberPattern(icuLocale, true), [](const NumberPattern& pattern) {
                    return GroupingText(pattern.primaryGroup, pattern.secondaryGroup);
                })};
    // Fixed for every locale, unlike LOCALE_ICURRDIGITS, which follows the locale's currency and
    // is 0 for the yen.
    case LOCALE_IDIGITS:
        return {true, number(defaultDigits)};
    case LOCALE_ILZERO:
        return {true, mapped(numberPattern(icuLocale, false), [&](const NumberPattern& pattern) {
                    return number(LeadingZero(pattern.pattern));
                })};
    case LOCALE_INEGNUMBER:
        return {true, mapped(numberPattern(icuLocale, false), [&](const NumberPattern& pattern) {
                    return number(NegativeNumberForm(pattern.pattern));
                })};
    case LOCALE_ICURRDIGITS:
        return {true, mapped(numberPattern(icuLocale, true), [&](const NumberPattern& pattern) {
                    return number(pattern.fractionDigits);
                })};
    case LOCALE_ICURRENCY:
        return {true, mapped(numberPattern(icuLocale, true), [&](const NumberPattern& pattern) {
                    return number(CurrencyPlacement(pattern.pattern));
                })};
    case LOCALE_INEGCURR:
        return {true, mapped(numberPattern(icuLocale, true), [&](const NumberPattern& pattern) {
                    return number(NegativeCurrencyForm(pattern.pattern));
                })};
    case LOCALE_SNATIVEDIGITS:
        return {true, nativeDigits(icuLocale)};
    // Taken from the finished picture, so it agrees with LOCALE_SSHORTDATE: "M/d/yy" becomes
    // "M/d/yyyy" and gives "/". LOCALE_STIME relates to LOCALE_STIMEFORMAT in the same way.
    case LOCALE_SDATE:
        return {true, mapped(datePicture(icuLocale, icu::DateFormat::kShort, false), [](const std::u16string& picture) {
                    return PictureSeparator(picture);
                })};
    case LOCALE_STIME:
        return {true, mapped(datePicture(icuLocale, icu::DateFormat::kMedium, true), [](const std::u16string& picture) {
                    return PictureSeparator(picture);
                })};
    case LOCALE_SSHORTDATE:
        return {true, datePicture(icuLocale, icu::DateFormat::kShort, false)};
    case LOCALE_SLONGDATE:
        return {true, datePicture(icuLocale, icu::DateFormat::kFull, false)};
    case LOCALE_STIMEFORMAT:
        return {true, datePicture(icuLocale, icu::DateFormat::kMedium, true)};
    // The index is unused for the day periods, as dateName sets its own from the kind.
    case LOCALE_S1159:
        return {true, dateName(icuLocale, NameKind::morning, 0)};
    case LOCALE_S2359:
        return {true, dateName(icuLocale, NameKind::evening, 0)};
    case LOCALE_SNAME:
        return {true, localeTag(name)};
    case LOCALE_SENGLANGUAGE:
        return {true, englishLanguage(icuLocale, name)};
    // The first calendar in the list stands for the locale's own, and an empty list means no
    // value.
    case LOCALE_ICALENDARTYPE: {
        std::vector<CALID> calendars = LocaleCalendars(locale);
        return {true, calendars.empty() ? std::nullopt : std::optional<std::u16string>(decimalText(calendars.front()))};
    }
    default:
        return {false, std::nullopt};
    }
}

// Keeps each datum for the life of the process, including reads that gave no value. The key must
// be a resolved id: with 0x400 itself as key, the first user locale would stay in force after the
// environment changed. The name is not part of the key because it follows from the id.
class LocaleDataCache {
public:
    // The datum of a resolved locale, read once.
    Datum find(LCID locale, const std::string& name, LCTYPE type)
    {
        std::pair<LCID, LCTYPE> key(locale, type);
        {
            // The lock covers the lookup only, so a slow ICU read for one caller does not hold up
            // the others. The datum is returned as a copy, and no reference into the map leaves
            // the lock.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_data.find(key);
            if (found != m_data.end())
                return found->second;
        }
        Datum datum = readDatum(locale, name, type);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Two threads may both miss and read the same datum. emplace keeps the entry that is
        // already there, and each thread returns the copy it read.
        m_data.emplace(key, datum);
        return datum;
    }

private:
    std::mutex m_mutex;
    std::map<std::pair<LCID, LCTYPE>, Datum> m_data;
};

// Created at the first call. The language makes the initialization of a local static safe between
// threads.
LocaleDataCache& localeDataCache()
{
    static LocaleDataCache cache;
    return cache;
}

// Lets each check set the error and return 0 in one statement. The last error is left alone on
// success.
int fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

} // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR buffer, int size)
{
    // The number flag has to be read before the next line clears it along with the other
    // modifiers.
    bool asNumber = type & LOCALE_RETURN_NUMBER;
    type &= ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
    // A null buffer is accepted only with size 0, which asks for the length needed.
    if (size < 0 || (size > 0 && !buffer))
        return fail(nls::errorInvalidParameter);
    if (asNumber && !isNumericType(type))
        return fail(ERROR_INVALID_FLAGS);
    // Resolved once here, so that the name and the cache key refer to the same locale.
    LCID resolved = ResolveLocale(locale);
    std::optional<std::string> name = IcuLocaleName(resolved);
    if (!name)
        return fail(nls::errorInvalidParameter);
    Datum datum = localeDataCache().find(resolved, *name, type);
    if (!datum.knownType)
        return fail(ERROR_INVALID_FLAGS);
    if (!datum.value)
        return fail(nls::errorInvalidParameter);
    const std::u16string& value = *datum.value;
    if (asNumber) {
        // A DWORD fills 4 / 2 = 2 units of the buffer. Sizes are counted in units throughout, and
        // a number has no terminator.
        constexpr int units = static_cast<int>(sizeof(DWORD) / sizeof(WCHAR));
        if (size == 0)
            return units;
        if (size < units)
            return fail(nls::errorInsufficientBuffer);
        DWORD number = 0;
        // "1252" builds up as 1, 12, 125, 1252. This relies on isNumericType having let only digit
        // text through.
        for (char16_t digit : value)
            number = number * 10 + static_cast<DWORD>(digit - u'0');
        // Copied as bytes because a buffer of 16-bit units need not be aligned for a DWORD.
        std::memcpy(buffer, &number, sizeof number);
        return units;
    }
    // The terminator is counted, so "ENU" needs 4 units and an empty value 1. A buffer that is too
    // small is left untouched.
    int needed = static_cast<int>(value.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed)
        return fail(nls::errorInsufficientBuffer);
    std::memcpy(buffer, value.c_str(), static_cast<size_t>(needed) * sizeof(WCHAR));
    return needed;
}
