#include "platform/nls/CalendarDateText.h"

#include "platform/nls/IcuLocale.h"
#include "platform/nls/NlsErrors.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The Tangun era starts in 2333 BC; its months and days are the Gregorian
// ones (ICU's Korean calendar is lunisolar, which the era is not).
constexpr int32_t TangunYearOffset = 2333;
constexpr int32_t IcuAdarI = 5;

struct CalendarKind {
    CALID id;
    const char* icuType;
};

constexpr CalendarKind calendarKinds[] = {
    {CAL_GREGORIAN, "gregorian"},
    {CAL_GREGORIAN_US, "gregorian"},
    {CAL_JAPAN, "japanese"},
    {CAL_TAIWAN, "roc"},
    {CAL_KOREA, "gregorian"},
    // The tabular (civil) Hijri calendar: 1 Muharram 1 AH is 16 July 622
    // (Julian), with no day adjustment.
    {CAL_HIJRI, "islamic-civil"},
    {CAL_THAI, "buddhist"},
    {CAL_HEBREW, "hebrew"},
    {CAL_GREGORIAN_ME_FRENCH, "gregorian"},
    {CAL_GREGORIAN_ARABIC, "gregorian"},
    {CAL_GREGORIAN_XLIT_ENGLISH, "gregorian"},
    {CAL_GREGORIAN_XLIT_FRENCH, "gregorian"},
    {CAL_UMALQURA, "islamic-umalqura"},
};

const char* icuTypeOf(CALID calendar)
{
    for (const CalendarKind& kind : calendarKinds)
        if (kind.id == calendar)
            return kind.icuType;
    return "gregorian";
}

bool countsEras(CALID calendar)
{
    return calendar == CAL_JAPAN || calendar == CAL_TAIWAN;
}

bool isHebrewLeapYear(int32_t year)
{
    return (7 * year + 1) % 19 < 7;
}

// The numbers of the date in its calendar; months count from 1 in the order
// of the year, so Adar I is the sixth month of a Hebrew leap year only.
struct CalendarFields {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

// The Hebrew year's arithmetic, from the days elapsed before its new
// year: ICU's own makes some years a day longer than they are (5806, whose
// new year is 12 September 2045 and whose next is 1 October 2046, has 384
// days, not 385), so the numbers of a Hebrew date are made here.
int64_t hebrewElapsedDays(int64_t year)
{
    const int64_t months = (235 * year - 234) / 19;
    const int64_t parts = 12084 + 13753 * months;
    int64_t day = months * 29 + parts / 25920;
    if ((3 * (day + 1)) % 7 < 3)
        ++day;
    return day;
}

// The fixed day number (1 is 1 January of the year 1, Gregorian) of 1
// Tishri of `year`.
int64_t hebrewNewYear(int64_t year)
{
    constexpr int64_t HebrewEpoch = -1373427;
    const int64_t last = hebrewElapsedDays(year - 1);
    const int64_t present = hebrewElapsedDays(year);
    const int64_t next = hebrewElapsedDays(year + 1);
    const int64_t delay = next - present == 356 ? 2 : present - last == 382 ? 1 : 0;
    return HebrewEpoch + present + delay;
}

CalendarFields hebrewFieldsOf(int64_t fixed, int32_t approximateYear)
{
    int64_t year = approximateYear;
    while (hebrewNewYear(year + 1) <= fixed)
        ++year;
    while (hebrewNewYear(year) > fixed)
        --year;
    const int64_t length = hebrewNewYear(year + 1) - hebrewNewYear(year);
    const bool leap = isHebrewLeapYear(static_cast<int32_t>(year));
    // Tishri, Heshvan, Kislev, Tevet, Shevat, (Adar I,) Adar, Nisan, Iyar,
    // Sivan, Tammuz, Av, Elul.
    std::vector<int32_t> months = {30, length % 10 == 5 ? 30 : 29, length % 10 == 3 ? 29 : 30, 29, 30};
    if (leap)
        months.push_back(30);
    for (int32_t days : {29, 30, 29, 30, 29, 30, 29})
        months.push_back(days);
    int64_t day = fixed - hebrewNewYear(year) + 1;
    CalendarFields fields;
    fields.year = static_cast<int32_t>(year);
    fields.month = 1;
    for (int32_t days : months) {
        if (day <= days)
            break;
        day -= days;
        ++fields.month;
    }
    fields.day = static_cast<int32_t>(day);
    return fields;
}

std::optional<CalendarFields> fieldsOf(icu::Calendar& calendar, CALID id, int16_t gregorianYear)
{
    UErrorCode status = U_ZERO_ERROR;
    CalendarFields fields;
    fields.year = calendar.get(UCAL_YEAR, status);
    fields.month = calendar.get(UCAL_MONTH, status);
    fields.day = calendar.get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    if (id == CAL_HEBREW && fields.month > IcuAdarI && !isHebrewLeapYear(fields.year))
        --fields.month;
    ++fields.month;
    if (id == CAL_KOREA)
        fields.year = gregorianYear + TangunYearOffset + (gregorianYear < 0 ? 1 : 0);
    return fields;
}

void appendLiteral(icu::UnicodeString& pattern, std::u16string_view literal)
{
    if (literal.empty())
        return;
    pattern += u'\'';
    for (char16_t c : literal) {
        if (c == u'\'')
            pattern += u'\'';
        pattern += c;
    }
    pattern += u'\'';
}

void appendNumber(std::u16string& literal, int32_t value, int width)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", width, value);
    literal.append(digits, digits + std::char_traits<char>::length(digits));
}

// The platform picture as an ICU pattern: numbers as literal text from the
// calendar's fields, names and eras as ICU's fields. Literal text is quoted
// in one run between fields, as ICU reads two quoted runs side by side as
// one with an apostrophe between.
icu::UnicodeString icuPattern(std::u16string_view picture, const CalendarFields& fields, CALID calendar)
{
    icu::UnicodeString pattern;
    std::u16string literal;
    const auto flush = [&] {
        appendLiteral(pattern, literal);
        literal.clear();
    };
    const bool eras = countsEras(calendar);
    size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != u'\'') {
                    literal += picture[i];
                } else if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                    literal += u'\'';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            continue;
        }
        if (c != u'd' && c != u'M' && c != u'y' && c != u'g') {
            literal += c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        i += run;
        const int width = run >= 2 ? 2 : 1;
        switch (c) {
        case u'd':
            if (run <= 2) {
                appendNumber(literal, fields.day, width);
            } else {
                flush();
                pattern += run == 3 ? u"EEE" : u"EEEE";
            }
            break;
        case u'M':
            if (run <= 2) {
                appendNumber(literal, fields.month, width);
            } else {
                flush();
                pattern += run == 3 ? u"MMM" : u"MMMM";
            }
            break;
        case u'y':
            if (run >= 3)
                appendNumber(literal, std::abs(fields.year), 1);
            else
                appendNumber(literal, eras ? fields.year : std::abs(fields.year) % 100, width);
            break;
        default:
            flush();
            pattern += run <= 2 ? u"G" : u"GGGG";
            break;
        }
    }
    flush();
    return pattern;
}

} // namespace

bool IsGregorianCalendarKind(CALID calendar)
{
    return calendar == CAL_GREGORIAN || calendar == CAL_GREGORIAN_US ||
        (calendar >= CAL_GREGORIAN_ME_FRENCH && calendar <= CAL_GREGORIAN_XLIT_FRENCH);
}

CALID DatePictureCalendar(LCID locale, DWORD flags)
{
    const std::vector<CALID> calendars = LocaleCalendars(locale);
    if (calendars.empty())
        return 0;
    if (flags & DATE_USE_ALT_CALENDAR) {
        for (CALID calendar : calendars)
            if (!IsGregorianCalendarKind(calendar) && calendar != CAL_UMALQURA)
                return calendar;
    }
    return calendars.front();
}

bool GetCalendarDateText(LCID locale, DWORD flags, int16_t year, uint16_t month, uint16_t day,
                         std::u16string_view picture, std::u16string& text)
{
    if (flags & ~DATE_USE_ALT_CALENDAR) {
        SetLastError(ERROR_INVALID_FLAGS);
        return false;
    }
    const std::optional<std::string> name = IcuLocaleName(locale);
    const CALID calendarId = DatePictureCalendar(locale, flags);
    if (!name || calendarId == 0 || year == 0) {
        SetLastError(nls::errorInvalidParameter);
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar gregorian(icu::TimeZone::getGMT()->clone(), status);
    gregorian.setLenient(false);
    gregorian.clear();
    gregorian.set(UCAL_ERA, year < 0 ? icu::GregorianCalendar::BC : icu::GregorianCalendar::AD);
    gregorian.set(UCAL_YEAR, std::abs(year));
    gregorian.set(UCAL_MONTH, static_cast<int32_t>(month) - 1);
    gregorian.set(UCAL_DATE, day);
    const UDate moment = gregorian.getTime(status);

    icu::Locale where(name->c_str());
    where.setKeywordValue("calendar", icuTypeOf(calendarId), status);
    where.setKeywordValue("numbers", "latn", status);
    std::unique_ptr<icu::Calendar> calendar(
        U_SUCCESS(status) ? icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), where, status) : nullptr);
    if (U_SUCCESS(status) && calendar)
        calendar->setTime(moment, status);
    std::optional<CalendarFields> fields;
    if (U_SUCCESS(status) && calendar)
        fields = fieldsOf(*calendar, calendarId, year);
    if (fields && calendarId == CAL_HEBREW) {
        // Days since 1 January 1970, which is fixed day 719163.
        const auto days = static_cast<int64_t>(std::floor(moment / 86400000.0));
        fields = hebrewFieldsOf(days + 719163, fields->year);
    }
    if (!fields) {
        SetLastError(nls::errorInvalidParameter);
        return false;
    }
    icu::SimpleDateFormat format(icuPattern(picture, *fields, calendarId), where, status);
    if (U_FAILURE(status)) {
        SetLastError(nls::errorInvalidParameter);
        return false;
    }
    format.adoptCalendar(calendar.release());
    icu::UnicodeString written;
    format.format(moment, written);
    text.assign(reinterpret_cast<const char16_t*>(written.getBuffer()), static_cast<size_t>(written.length()));
    return true;
}
