#include "platform/nls/SystemDateParse.h"

#include "platform/nls/IcuLocale.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>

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

void prepare(icu::DateFormat& format)
{
    format.adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    UErrorCode status = U_ZERO_ERROR;
    format.setLenient(true);
    // Lenient in what it reads, but a day past the month's end stays an
    // error rather than rolling into the next month.
    format.setCalendarLenient(false);
    format.setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, true, status);
}

} // namespace

bool ParseDateWithSystem(LCID locale, std::u16string_view text, SystemParsedDate& parsed)
{
    const std::optional<std::string> name = IcuLocaleName(locale);
    if (!name)
        return false;
    const icu::Locale icuLocale(name->c_str());
    const icu::UnicodeString input(false, text.data(), static_cast<int32_t>(text.size()));
    const icu::DateFormat::EStyle styles[] = {icu::DateFormat::kShort, icu::DateFormat::kMedium,
                                              icu::DateFormat::kLong, icu::DateFormat::kFull};
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("Etc/UTC"), icuLocale, status);
    if (U_FAILURE(status))
        return false;
    const auto fill = [&](UDate when, bool hasDate) {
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
    };
    for (const icu::DateFormat::EStyle dateStyle : styles) {
        for (const icu::DateFormat::EStyle timeStyle : styles) {
            std::unique_ptr<icu::DateFormat> format(
                icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, icuLocale));
            if (!format)
                continue;
            prepare(*format);
            UDate when = 0;
            if (readsWhole(*format, input, when))
                return fill(when, true);
        }
        std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(dateStyle, icuLocale));
        if (!format)
            continue;
        prepare(*format);
        UDate when = 0;
        if (readsWhole(*format, input, when))
            return fill(when, true);
    }
    for (const icu::DateFormat::EStyle timeStyle : styles) {
        std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(timeStyle, icuLocale));
        if (!format)
            continue;
        prepare(*format);
        UDate when = 0;
        if (readsWhole(*format, input, when))
            return fill(when, false);
    }
    return false;
}
