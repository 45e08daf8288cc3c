/*
 * Maps between locale ids, POSIX names and language abbreviations through one constant table, and
 * picks the default locales from the environment. ResolveLocale comes before each table lookup by
 * id, because the default ids 0, 0x400 and 0x800 have no entries of their own. The environment is
 * read anew on each call and nothing is cached, so a changed variable takes effect at the next
 * call.
 */
#include "platform/nls/Locale.h"

#include <cstdlib>

namespace {

struct LocaleEntry {
    LCID id;
    const char* posixName; // language_TERRITORY
    const char16_t* abbreviation;
};

// The first entry of a language is its default sublanguage.
constexpr LocaleEntry locales[] = {
    {0x0401, "ar_SA", u"ARA"}, {0x0402, "bg_BG", u"BGR"}, {0x0403, "ca_ES", u"CAT"},
    {0x0404, "zh_TW", u"CHT"}, {0x0405, "cs_CZ", u"CSY"}, {0x0406, "da_DK", u"DAN"},
    {0x0407, "de_DE", u"DEU"}, {0x0408, "el_GR", u"ELL"}, {0x0409, "en_US", u"ENU"},
    {0x040A, "es_ES", u"ESP"}, {0x040B, "fi_FI", u"FIN"}, {0x040C, "fr_FR", u"FRA"},
    {0x040D, "he_IL", u"HEB"}, {0x040E, "hu_HU", u"HUN"}, {0x040F, "is_IS", u"ISL"},
    {0x0410, "it_IT", u"ITA"}, {0x0411, "ja_JP", u"JPN"}, {0x0412, "ko_KR", u"KOR"},
    {0x0413, "nl_NL", u"NLD"}, {0x0414, "nb_NO", u"NOR"}, {0x0415, "pl_PL", u"PLK"},
    {0x0416, "pt_BR", u"PTB"}, {0x0418, "ro_RO", u"ROM"}, {0x0419, "ru_RU", u"RUS"},
    {0x041A, "hr_HR", u"HRV"}, {0x041B, "sk_SK", u"SKY"}, {0x041D, "sv_SE", u"SVE"},
    {0x041E, "th_TH", u"THA"}, {0x041F, "tr_TR", u"TRK"}, {0x0421, "id_ID", u"IND"},
    {0x0422, "uk_UA", u"UKR"}, {0x0424, "sl_SI", u"SLV"}, {0x0425, "et_EE", u"ETI"},
    {0x0426, "lv_LV", u"LVI"}, {0x0427, "lt_LT", u"LTH"}, {0x042A, "vi_VN", u"VIT"}, {0x0439, "hi_IN", u"HIN"},
    {0x0804, "zh_CN", u"CHS"}, {0x0807, "de_CH", u"DES"}, {0x0809, "en_GB", u"ENG"},
    {0x080A, "es_MX", u"ESM"}, {0x080C, "fr_BE", u"FRB"}, {0x0810, "it_CH", u"ITS"},
    {0x0813, "nl_BE", u"NLB"}, {0x0816, "pt_PT", u"PTG"}, {0x0C07, "de_AT", u"DEA"},
    {0x0C09, "en_AU", u"ENA"}, {0x0C0A, "es_ES", u"ESN"}, {0x0C0C, "fr_CA", u"FRC"},
    {0x1009, "en_CA", u"ENC"}, {0x100C, "fr_CH", u"FRS"}, {0x1409, "en_NZ", u"ENZ"},
    {0x1809, "en_IE", u"ENI"}, {0x1C09, "en_ZA", u"ENS"},
};

// An exact id wins. Otherwise an id with no sublanguage bits takes the first entry of its
// language: 7 gives 0x0407, and 4 gives 0x0404 because zh_TW stands before zh_CN. Reordering the
// table changes these results. An id with an unlisted sublanguage gives null.
const LocaleEntry* findLocale(LCID locale)
{
    for (const LocaleEntry& entry : locales)
        if (entry.id == locale)
            return &entry;
    LANGID language = LANGIDFROMLCID(locale);
    if ((language >> 10) == 0) // primary language only: its default sublanguage
        for (const LocaleEntry& entry : locales)
            if (PRIMARYLANGID(static_cast<LANGID>(entry.id)) == language)
                return &entry;
    return nullptr;
}

// A variable that is set but empty counts as unset, so the search goes on to the next one.
std::string userLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

} // namespace

// The encoding and modifier are cut off first, then the full name is tried, then the language
// alone. "de_LU.UTF-8" has no entry as "de_LU", so "de" gives 0x0407. "es_ES" stands in the table
// twice and gives the earlier id, 0x040A.
LCID LocaleFromPosixName(std::string_view name)
{
    std::string_view base = name.substr(0, name.find_first_of(".@"));
    for (const LocaleEntry& entry : locales)
        if (base == entry.posixName)
            return entry.id;
    std::string_view language = base.substr(0, base.find('_'));
    // One-letter names such as "C" and empty ones skip the language search and get en-US.
    if (language.size() >= 2)
        for (const LocaleEntry& entry : locales)
            if (std::string_view(entry.posixName).substr(0, std::string_view(entry.posixName).find('_')) == language)
                return entry.id;
    return LOCALE_EN_US;
}

LCID GetUserDefaultLCID()
{
    return LocaleFromPosixName(userLocaleName());
}

LCID GetSystemDefaultLCID()
{
    const char* value = std::getenv("LANG");
    return LocaleFromPosixName(value && *value ? value : "C");
}

LANGID GetUserDefaultLangID()
{
    return LANGIDFROMLCID(GetUserDefaultLCID());
}

// The sort bits go first, so that 0x10400 is still seen as the user default and 0x10407 becomes
// 0x0407. Resolving twice does no harm: the defaults come from LocaleFromPosixName, which returns
// table ids or en-US and no default id.
LCID ResolveLocale(LCID locale)
{
    locale = LANGIDFROMLCID(locale);
    if (locale == LOCALE_NEUTRAL || locale == LOCALE_USER_DEFAULT)
        return GetUserDefaultLCID();
    if (locale == LOCALE_SYSTEM_DEFAULT)
        return GetSystemDefaultLCID();
    return locale;
}

std::string LocalePosixName(LCID locale)
{
    const LocaleEntry* entry = findLocale(ResolveLocale(locale));
    return entry ? std::string(entry->posixName) : std::string();
}

std::u16string AbbreviatedLanguageName(LCID locale)
{
    const LocaleEntry* entry = findLocale(ResolveLocale(locale));
    return entry ? std::u16string(entry->abbreviation) : std::u16string();
}
