#include "platform/nls/SystemDateParse.h"

#include "platform/nls/IcuLocale.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The whole text read by `format`, trailing blanks allowed.
bool readsWhole(icu::DateFormat& format, const icu::UnicodeString& text, UDate& when)
{
    icu::ParsePosition position(0);
    when = format.parse(text, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0)
        return false;
    for (int32_t i = position.getIndex(); i < text.length(); ++i) {
        if (text.charAt(i) != u' ' && text.charAt(i) != u'\t')
            return false;
    }
    return true;
}

// The locale's narrow and plain no-break spaces (before "AM" and "PM", in
// some dates) are read as the spaces a user types.
void plainSpaces(icu::UnicodeString& text)
{
    text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
    text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(u' '));
}

void prepare(icu::DateFormat& format)
{
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(&format)) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        plainSpaces(pattern);
        simple->applyPattern(pattern);
    }
    format.adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    UErrorCode status = U_ZERO_ERROR;
    format.setLenient(true);
    // Lenient in what it reads, but a day past the month's end stays an
    // error rather than rolling into the next month.
    format.setCalendarLenient(false);
    format.setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, true, status);
}

} // namespace

namespace {

struct SystemDateForms {
    bool made = false;
    LCID locale = 0;
    // The forms in the order they are tried; `hasDate` false for the time
    // forms.
    std::vector<std::pair<std::unique_ptr<icu::DateFormat>, bool>> forms;
};

// The forms of a locale, made once for each thread and made again when the
// locale changes.
const SystemDateForms* systemDateForms(LCID locale)
{
    thread_local SystemDateForms cached;
    if (cached.made && cached.locale == locale)
        return &cached;
    const std::optional<std::string> name = IcuLocaleName(locale);
    if (!name)
        return nullptr;
    cached = SystemDateForms();
    const icu::Locale icuLocale(name->c_str());
    const icu::DateFormat::EStyle styles[] = {icu::DateFormat::kShort, icu::DateFormat::kMedium,
                                              icu::DateFormat::kLong, icu::DateFormat::kFull};
    const auto add = [&](icu::DateFormat* format, bool hasDate) {
        if (!format)
            return;
        prepare(*format);
        cached.forms.emplace_back(std::unique_ptr<icu::DateFormat>(format), hasDate);
    };
    for (const icu::DateFormat::EStyle dateStyle : styles) {
        for (const icu::DateFormat::EStyle timeStyle : styles)
            add(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, icuLocale), true);
        add(icu::DateFormat::createDateInstance(dateStyle, icuLocale), true);
    }
    for (const icu::DateFormat::EStyle timeStyle : styles)
        add(icu::DateFormat::createTimeInstance(timeStyle, icuLocale), false);
    cached.made = true;
    cached.locale = locale;
    return &cached;
}

} // namespace

bool ParseDateWithSystem(LCID locale, std::u16string_view text, SystemParsedDate& parsed)
{
    const SystemDateForms* forms = systemDateForms(locale);
    if (!forms)
        return false;
    icu::UnicodeString input(text.data(), static_cast<int32_t>(text.size()));
    plainSpaces(input);
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("Etc/UTC"), status);
    if (U_FAILURE(status))
        return false;
    for (const auto& [format, hasDate] : forms->forms) {
        UDate when = 0;
        if (!readsWhole(*format, input, when))
            continue;
        UErrorCode fieldStatus = U_ZERO_ERROR;
        calendar.setTime(when, fieldStatus);
        parsed.hours = calendar.get(UCAL_HOUR_OF_DAY, fieldStatus);
        parsed.minutes = calendar.get(UCAL_MINUTE, fieldStatus);
        parsed.seconds = calendar.get(UCAL_SECOND, fieldStatus);
        if (hasDate) {
            const int32_t era = calendar.get(UCAL_ERA, fieldStatus);
            const int32_t year = calendar.get(UCAL_YEAR, fieldStatus);
            parsed.year = era == icu::GregorianCalendar::BC ? -year : year;
            parsed.month = calendar.get(UCAL_MONTH, fieldStatus) + 1;
            parsed.day = calendar.get(UCAL_DATE, fieldStatus);
        } else {
            parsed.year = 1899;
            parsed.month = 12;
            parsed.day = 30;
        }
        return U_SUCCESS(fieldStatus);
    }
    return false;
}
