/*
 * Answers which calendars a locale offers and what a calendar is called by translating ICU's
 * calendar keywords into platform ids. LocaleCalendars asks ICU afresh on each call and keeps
 * nothing. Both enumeration functions walk that list through one shared template and differ only
 * in what they pass to the callback. GetCalendarInfoW instead checks the id against the name
 * table, so it also answers for a calendar that the given locale does not offer.
 */
#include "platform/nls/Calendars.h"

#include "platform/nls/IcuLocale.h"
#include "platform/nls/NlsErrors.h"

#include <unicode/ucal.h>
#include <unicode/uenum.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct CalendarEntry {
    CALID id;
    const char16_t* name;
};

// Each id that LocaleCalendars can return needs a row here, because datumOf uses the found entry
// without a null check. A platform id added to icuCalendars must therefore be added here too.
constexpr CalendarEntry calendars[] = {
    {CAL_GREGORIAN, u"Gregorian Calendar"},
    {CAL_GREGORIAN_US, u"Gregorian Calendar (U.S. English)"},
    {CAL_JAPAN, u"Japanese Emperor Era"},
    {CAL_TAIWAN, u"Taiwan Calendar"},
    {CAL_KOREA, u"Korean Tangun Era"},
    {CAL_HIJRI, u"Hijri Calendar"},
    {CAL_THAI, u"Thai Buddhist Calendar"},
    {CAL_HEBREW, u"Hebrew Calendar"},
    {CAL_GREGORIAN_ME_FRENCH, u"Gregorian Calendar (Middle East French)"},
    {CAL_GREGORIAN_ARABIC, u"Gregorian Calendar (Arabic)"},
    {CAL_GREGORIAN_XLIT_ENGLISH, u"Gregorian Calendar (Transliterated English)"},
    {CAL_GREGORIAN_XLIT_FRENCH, u"Gregorian Calendar (Transliterated French)"},
    {CAL_UMALQURA, u"Um Al Qura Calendar"},
};

struct IcuCalendar {
    const char* type;
    CALID id;
};

// ICU's calendar types with a platform id. The Korean Tangun era counts the
// years as ICU's Korean calendar does; the arithmetical and observed Hijri
// variants are all the platform's Hijri calendar.
constexpr IcuCalendar icuCalendars[] = {
    {"gregorian", CAL_GREGORIAN},
    {"japanese", CAL_JAPAN},
    {"roc", CAL_TAIWAN},
    {"dangi", CAL_KOREA},
    {"islamic", CAL_HIJRI},
    {"islamic-civil", CAL_HIJRI},
    {"islamic-tbla", CAL_HIJRI},
    {"islamic-rgsa", CAL_HIJRI},
    {"buddhist", CAL_THAI},
    {"hebrew", CAL_HEBREW},
    {"islamic-umalqura", CAL_UMALQURA},
};

const CalendarEntry* findCalendar(CALID id)
{
    for (const CalendarEntry& entry : calendars)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The match is exact, and a type without a row, such as "persian", gives nullopt, which makes
// LocaleCalendars skip it.
std::optional<CALID> platformCalendar(std::string_view type)
{
    for (const IcuCalendar& entry : icuCalendars)
        if (type == entry.type)
            return entry.id;
    return std::nullopt;
}

// The second form admits a name with keywords after the region. A variant such as "en_US_POSIX"
// does not match.
bool isUnitedStatesEnglish(const std::string& localeName)
{
    return localeName == "en_US" || localeName.starts_with("en_US@");
}

// Several ICU types share one id: "islamic" and "islamic-civil" both give 6. The first one met
// fixes the position in the list, which keeps ICU's order of preference.
void addOnce(std::vector<CALID>& list, CALID id)
{
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

constexpr CALTYPE typeMask = ~CAL_NOUSEROVERRIDE;

std::u16string datumOf(CALID calendar, CALTYPE type)
{
    if (type == CAL_SCALNAME)
        return findCalendar(calendar)->name;
    // Decimal digits are ASCII, so each char widens to one UTF-16 unit: 23 becomes u"23".
    std::string digits = std::to_string(calendar);
    return std::u16string(digits.begin(), digits.end());
}

template <typename Report> BOOL enumerate(LCID locale, CALID calendar, CALTYPE type, Report report)
{
    // Only CAL_NOUSEROVERRIDE is dropped, so CAL_RETURN_NUMBER stays in the type and fails the
    // check below.
    type &= typeMask;
    if (type != CAL_ICALINTVALUE && type != CAL_SCALNAME) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    std::vector<CALID> offered = LocaleCalendars(locale);
    if (offered.empty() ||
        (calendar != ENUM_ALL_CALENDARS && std::find(offered.begin(), offered.end(), calendar) == offered.end())) {
        SetLastError(nls::errorInvalidParameter);
        return FALSE;
    }
    for (CALID id : offered) {
        if (calendar != ENUM_ALL_CALENDARS && id != calendar)
            continue;
        // The callback gets a writable pointer into this copy, which lives for one round of the
        // loop. A callback that wants to keep the text must copy it.
        std::u16string text = datumOf(id, type);
        if (!report(text.data(), id))
            break;
    }
    // An enumeration that the callback stopped early still counts as a success.
    return TRUE;
}

} // namespace

std::vector<CALID> LocaleCalendars(LCID locale)
{
    std::vector<CALID> list;
    std::optional<std::string> name = IcuLocaleName(locale);
    if (!name)
        return list;
    UErrorCode status = U_ZERO_ERROR;
    // The true argument asks ICU only for the calendars commonly used in the locale's region, the
    // preferred one first.
    UEnumeration* types = ucal_getKeywordValuesForLocale("calendar", name->c_str(), true, &status);
    if (U_SUCCESS(status) && types) {
        int32_t length = 0;
        while (const char* type = uenum_next(types, &length, &status)) {
            if (U_FAILURE(status))
                break;
            if (std::optional<CALID> id = platformCalendar(std::string_view(type, static_cast<size_t>(length))))
                addOnce(list, *id);
        }
    }
    if (types)
        uenum_close(types);
    // Every locale has the Gregorian calendar, even when ICU's data cannot be read.
    addOnce(list, CAL_GREGORIAN);
    if (isUnitedStatesEnglish(*name)) {
        // The search cannot miss, since addOnce has just made sure of the Gregorian entry, so
        // gregorian + 1 is a valid place to insert. A list of 1 becomes 1, 2.
        auto gregorian = std::find(list.begin(), list.end(), CAL_GREGORIAN);
        list.insert(gregorian + 1, CAL_GREGORIAN_US);
    }
    return list;
}

BOOL EnumCalendarInfoW(CALINFO_ENUMPROCW procedure, LCID locale, CALID calendar, CALTYPE type)
{
    if (!procedure) {
        SetLastError(nls::errorInvalidParameter);
        return FALSE;
    }
    return enumerate(locale, calendar, type, [procedure](LPWSTR text, CALID) { return procedure(text); });
}

BOOL EnumCalendarInfoExW(CALINFO_ENUMPROCEXW procedure, LCID locale, CALID calendar, CALTYPE type)
{
    if (!procedure) {
        SetLastError(nls::errorInvalidParameter);
        return FALSE;
    }
    return enumerate(locale, calendar, type, [procedure](LPWSTR text, CALID id) { return procedure(text, id); });
}

int GetCalendarInfoW(LCID locale, CALID calendar, CALTYPE type, LPWSTR data, int size, DWORD* value)
{
    type &= typeMask;
    bool asNumber = type & CAL_RETURN_NUMBER;
    CALTYPE datum = type & ~CAL_RETURN_NUMBER;
    // A number can be asked for only with the id: 0x20000001 passes, while 0x20000002, a name as a
    // number, is refused.
    if ((datum != CAL_ICALINTVALUE && datum != CAL_SCALNAME) || (asNumber && datum != CAL_ICALINTVALUE)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!findCalendar(calendar) || !IcuLocaleName(locale) || size < 0 || (size > 0 && !data && !asNumber) ||
        (asNumber && !value)) {
        SetLastError(nls::errorInvalidParameter);
        return 0;
    }
    if (asNumber) {
        *value = calendar;
        return static_cast<int>(sizeof(DWORD) / sizeof(WCHAR));
    }
    std::u16string text = datumOf(calendar, datum);
    // One more unit for the terminator: "Hijri Calendar" has 14 units and needs 15. The copy below
    // takes the terminator along from c_str().
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed) {
        SetLastError(nls::errorInsufficientBuffer);
        return 0;
    }
    std::memcpy(data, text.c_str(), static_cast<size_t>(needed) * sizeof(WCHAR));
    return needed;
}
