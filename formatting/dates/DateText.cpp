#include "formatting/dates/DateText.h"

#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/calendar/CalendarList.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/nls/CalendarDateText.h"
#include "platform/nls/Locale.h"
#include "platform/nls/LocaleInfo.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace {

using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;

// Each calendar's locale, by calendar id 1 to 12; calendar 1 takes the
// user's.
constexpr LCID CalendarLocales[] = {0, 0, 1033, 17, 1028, 1042, 1025, 30, 13, 1036, 1025, 1033, 1036};
constexpr DWORD LastCalendar = 12;

struct Enclosure {
    const char16_t* opening;
    const char16_t* closing;
};

constexpr Enclosure Enclosures[Date::EnclosureCount] = {
    {u"", u""}, {u"(", u")"}, {u"\uFF08", u"\uFF09"}, {u"[", u"]"}, {u"\uFF3B", u"\uFF3D"}};

// One part of a date: digits made in its own buffer, or a name or the
// system's text in a string.
class DatePart {
public:
    // The decimal digits of `value`, padded on the left with `pad` to at
    // least `width` characters (at most two are asked for).
    void setDigits(uint32_t value, size_t width = 0, char16_t pad = u'0')
    {
        char16_t* const end = m_digits + std::size(m_digits);
        // Months, days and short years, the most of the parts.
        if (value < 100 && width <= 2) {
            end[-1] = static_cast<char16_t>(u'0' + value % 10);
            m_digitCount = value >= 10 || width == 2 ? 2 : 1;
            end[-2] = value >= 10 ? static_cast<char16_t>(u'0' + value / 10) : pad;
            return;
        }
        char16_t* first = end;
        do {
            *--first = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (first != m_digits && static_cast<size_t>(end - first) < width)
            *--first = pad;
        m_digitCount = static_cast<size_t>(end - first);
    }

    // The text of a part that is no digits made here.
    std::u16string& words() { return m_words; }

    std::u16string_view view() const
    {
        if (m_digitCount != 0)
            return {m_digits + std::size(m_digits) - m_digitCount, m_digitCount};
        return m_words;
    }

private:
    char16_t m_digits[12];
    size_t m_digitCount = 0;
    std::u16string m_words;
};

// Appends the decimal digits of `value` to `text`, padded on the left with
// `pad` to at least `width` characters.
void appendNumber(std::u16string& text, uint32_t value, size_t width, char16_t pad = u'0')
{
    DatePart digits;
    digits.setDigits(value, width, pad);
    text += digits.view();
}

bool appendLocaleText(std::u16string& text, LCID locale, LCTYPE item)
{
    char16_t buffer[100] = {};
    if (GetLocaleInfoW(locale, item, buffer, 100) <= 0)
        return false;
    text += buffer;
    return true;
}

// The day and month names of the locale this thread last asked for, each
// read from the system once: a date shown with its month's name would
// otherwise look its locale up again for every value. Keyed on the
// resolved locale, so that a change of the user's locale is seen.
class LocaleNames {
public:
    // The name `item` (a day's or a month's) of `locale`; none when the
    // system has none.
    const std::u16string* find(LCID locale, LCTYPE item)
    {
        const LCID resolved = ResolveLocale(locale);
        if (!m_filled || resolved != m_locale) {
            m_known.fill(false);
            m_locale = resolved;
            m_filled = true;
        }
        const size_t index = item - LOCALE_SDAYNAME1;
        if (!m_known[index]) {
            std::u16string& name = m_names[index];
            name.clear();
            // A failure is not kept: the next date asks the system again.
            if (!appendLocaleText(name, locale, item))
                return nullptr;
            m_known[index] = true;
        }
        return &m_names[index];
    }

    static bool holds(LCTYPE item) { return item >= LOCALE_SDAYNAME1 && item <= LOCALE_SABBREVMONTHNAME12; }

private:
    static constexpr size_t Count = LOCALE_SABBREVMONTHNAME12 - LOCALE_SDAYNAME1 + 1;
    bool m_filled = false;
    LCID m_locale = 0;
    std::array<bool, Count> m_known{};
    std::array<std::u16string, Count> m_names;
};

const std::u16string* findLocaleName(LCID locale, LCTYPE item)
{
    thread_local LocaleNames names;
    return LocaleNames::holds(item) ? names.find(locale, item) : nullptr;
}

bool appendLocaleName(std::u16string& text, LCID locale, LCTYPE item)
{
    if (!LocaleNames::holds(item))
        return appendLocaleText(text, locale, item);
    const std::u16string* name = findLocaleName(locale, item);
    if (name)
        text += *name;
    return name != nullptr;
}

// How the parts of one date are made: in the calendar's locale, through the
// system for a calendar that is no Gregorian kind. Each maker writes its
// part into an empty one and answers false when the part cannot be made.
class DatePartMaker {
public:
    DatePartMaker(uint32_t dayNumber, DWORD calendar, LCID locale)
        : m_calendar(calendar), m_locale(locale), m_dayNumber(static_cast<int32_t>(dayNumber)),
          m_gregorianKind(IsGregorianCalendarKind(calendar))
    {
        DayNumberToDate(m_dayNumber, m_date.year, m_date.month, m_date.day);
    }

    bool year(int32_t yearType, int32_t eraType, DatePart& part) const
    {
        if (yearType < Date::ShortYear || yearType > Date::NoYear)
            return false;
        if (!m_gregorianKind) {
            std::u16string picture;
            const bool eras = IsEraCalendar(m_calendar);
            if (eras) {
                if (eraType == Date::ShortEra)
                    picture = u"gg ";
                else if (eraType == Date::LongEra)
                    picture = u"gggg ";
                else if (eraType != Date::NoEra)
                    return false;
            }
            const bool withEra = !picture.empty();
            if (yearType == Date::ShortYear)
                picture += withEra ? u"y" : u"yy";
            else if (yearType == Date::LongYear)
                picture += withEra ? u"yy" : u"yyyy";
            if (system(picture, part.words())) {
                // The short Japanese era is written with its first character.
                if (m_calendar == CAL_JAPAN && eraType == Date::ShortEra && part.words().size() > 1)
                    part.words().erase(1, 1);
                return true;
            }
        }
        const uint32_t whole = static_cast<uint32_t>(std::abs(m_date.year));
        if (yearType == Date::ShortYear)
            part.setDigits(whole % 100, 2);
        else if (yearType == Date::LongYear)
            part.setDigits(whole);
        return true;
    }

    bool month(int32_t monthType, DatePart& part) const
    {
        static constexpr const char16_t* Pictures[] = {u"M", u"MM", u"MMM", u"MMMM"};
        if (monthType < Date::NumericMonth || monthType > Date::NoMonth || m_date.month < 1 || m_date.month > 12)
            return false;
        if (monthType == Date::NoMonth || system(Pictures[monthType], part.words()))
            return true;
        switch (monthType) {
        case Date::NumericMonth:
            part.setDigits(m_date.month);
            return true;
        case Date::LeadingZeroNumericMonth:
            part.setDigits(m_date.month, 2);
            return true;
        case Date::ShortMonth:
            return appendLocaleName(part.words(), m_locale, LOCALE_SABBREVMONTHNAME1 + m_date.month - 1);
        default:
            return appendLocaleName(part.words(), m_locale, LOCALE_SMONTHNAME1 + m_date.month - 1);
        }
    }

    bool day(int32_t dayType, DatePart& part) const
    {
        if (dayType < Date::NumericDay || dayType > Date::NoDay)
            return false;
        if (dayType == Date::NoDay || system(dayType == Date::NumericDay ? u"d" : u"dd", part.words()))
            return true;
        part.setDigits(m_date.day, dayType == Date::NumericDay ? 0 : 2);
        return true;
    }

    bool dayOfWeek(int32_t dayOfWeekType, std::u16string& part) const
    {
        if (dayOfWeekType < Date::ShortDayOfWeek || dayOfWeekType > Date::NoDayOfWeek)
            return false;
        if (dayOfWeekType == Date::NoDayOfWeek ||
            system(dayOfWeekType == Date::ShortDayOfWeek ? u"ddd" : u"dddd", part))
            return true;
        const int32_t fromMonday = MondayFirstWeekday(DayOfWeek(m_dayNumber));
        if (fromMonday < 1 || fromMonday > 7)
            return false;
        const LCTYPE first = dayOfWeekType == Date::ShortDayOfWeek ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1;
        return appendLocaleName(part, m_locale, first + static_cast<LCTYPE>(fromMonday) - 1);
    }

private:
    // Writes the text the system makes for `picture` in the calendar into
    // `part`; false, with `part` left empty, for a Gregorian kind or when
    // the system cannot.
    bool system(std::u16string_view picture, std::u16string& part) const
    {
        if (m_gregorianKind || picture.empty())
            return false;
        if (GetCalendarDateText(m_locale, DATE_USE_ALT_CALENDAR, m_date.year, m_date.month, m_date.day, picture,
                                part))
            return true;
        part.clear();
        return false;
    }

    DWORD m_calendar;
    LCID m_locale;
    int32_t m_dayNumber;
    bool m_gregorianKind;
    DateParts m_date;
};

// The pieces of a date's text, joined on the stack when they fit so that
// the text takes them in one copy.
class DateTextPieces {
public:
    void add(std::u16string_view piece)
    {
        if (piece.empty())
            return;
        m_pieces[m_count++] = {piece.data(), piece.size()};
        m_length += piece.size();
    }

    // The day of week with its enclosure.
    void addEnclosed(std::u16string_view dayOfWeek, int32_t enclosure)
    {
        add(Enclosures[enclosure].opening);
        add(dayOfWeek);
        add(Enclosures[enclosure].closing);
    }

    void appendTo(std::u16string& text) const
    {
        constexpr size_t Room = 96;
        if (m_length > Room) {
            for (size_t i = 0; i < m_count; ++i)
                text.append(m_pieces[i].data, m_pieces[i].size);
            return;
        }
        char16_t buffer[Room];
        char16_t* to = buffer;
        for (size_t i = 0; i < m_count; ++i) {
            const std::u16string_view piece(m_pieces[i].data, m_pieces[i].size);
            // Separators and numbers are mostly one or two characters,
            // written without a copy call.
            switch (piece.size()) {
            case 1:
                *to++ = piece[0];
                break;
            case 2:
                to[0] = piece[0];
                to[1] = piece[1];
                to += 2;
                break;
            default:
                to = std::copy(piece.begin(), piece.end(), to);
                break;
            }
        }
        text.append(buffer, m_length);
    }

private:
    // A piece as a plain pair, so that the room for the day of week, its
    // enclosure and separator and the seven pieces of the date itself is
    // not filled in before it is used.
    struct Piece {
        const char16_t* data;
        size_t size;
    };
    Piece m_pieces[11];
    size_t m_count = 0;
    size_t m_length = 0;
};

// "00" to "99", two digits written at once.
constexpr auto DateDigitPairs = [] {
    std::array<std::array<char16_t, 2>, 100> pairs{};
    for (size_t i = 0; i < 100; ++i)
        pairs[i] = {static_cast<char16_t>(u'0' + i / 10), static_cast<char16_t>(u'0' + i % 10)};
    return pairs;
}();

// Writes the digits of a value of five digits or more at `to` and
// answers the end.
char16_t* putLongDigits(char16_t* to, uint32_t value)
{
    char16_t digits[10];
    char16_t* first = std::end(digits);
    for (; value != 0; value /= 10)
        *--first = static_cast<char16_t>(u'0' + value % 10);
    return std::copy(first, std::end(digits), to);
}

// Writes the digits of `value` at `to`, padded with zeros to `width` (0 to
// 2), and answers the end: months, days and years of up to four digits
// as pairs.
char16_t* putDigits(char16_t* to, uint32_t value, uint32_t width)
{
    if (value < 10 && width < 2) {
        *to = static_cast<char16_t>(u'0' + value);
        return to + 1;
    }
    if (value < 100) {
        to[0] = DateDigitPairs[value][0];
        to[1] = DateDigitPairs[value][1];
        return to + 2;
    }
    if (value >= 10000)
        return putLongDigits(to, value);
    const uint32_t high = value / 100;
    const uint32_t low = value % 100;
    if (high >= 10)
        *to++ = DateDigitPairs[high][0];
    to[0] = DateDigitPairs[high][1];
    to[1] = DateDigitPairs[low][0];
    to[2] = DateDigitPairs[low][1];
    return to + 3;
}

char16_t* putText(char16_t* to, std::u16string_view text)
{
    if (text.size() == 1) {
        *to = text.front();
        return to + 1;
    }
    return std::copy(text.begin(), text.end(), to);
}

// A date of a Gregorian kind whose parts are digits, missing or, for the
// month, its name in `locale`, and that shows no day of week, as most
// dates are, written from the day number in one buffer and appended once.
// False, with `text` untouched, for any other format, separators and a
// name too long for the buffer, or a name the locale does not have: the
// parts' way makes those.
bool appendPlainDate(uint32_t dayNumber, const RDDateFieldFormatInstance& format, LCID locale, std::u16string& text)
{
    const int32_t order = format.getDateOrder();
    const int32_t yearType = format.getYearType();
    const int32_t monthType = format.getMonthType();
    const int32_t dayType = format.getDayType();
    const int32_t enclosure = format.getDayOfWeekEnclosure();
    if (format.getDayOfWeekType() != Date::NoDayOfWeek || order < Date::YearMonthDay || order > Date::MonthDayYear
        || yearType < Date::ShortYear || yearType > Date::NoYear || dayType < Date::NumericDay
        || dayType > Date::NoDay || enclosure < 0 || enclosure >= Date::EnclosureCount
        || monthType < Date::NumericMonth || monthType > Date::NoMonth)
        return false;
    const std::u16string_view prefix = format.getPrefixSeparator().view();
    const std::u16string_view firstSeparator = format.getFirstSeparator().view();
    const std::u16string_view secondSeparator = format.getSecondSeparator().view();
    const std::u16string_view suffix = format.getSuffixSeparator().view();
    constexpr size_t Room = 64;
    // A year of at most five digits, a month and a day of two.
    constexpr size_t MostDigits = 9;
    DateParts date;
    DayNumberToDate(static_cast<int32_t>(dayNumber), date.year, date.month, date.day);
    if (date.month < 1 || date.month > 12)
        return false;
    const bool named = monthType == Date::ShortMonth || monthType == Date::LongMonth;
    const std::u16string* name = nullptr;
    if (named) {
        const LCTYPE first = monthType == Date::ShortMonth ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1;
        name = findLocaleName(locale, first + date.month - 1);
        if (!name)
            return false;
    }
    if (prefix.size() + firstSeparator.size() + secondSeparator.size() + suffix.size() + (name ? name->size() : 0)
        > Room - MostDigits)
        return false;
    // Each part as its value and padding or its name, or none shown; an
    // empty name shows nothing, as in the parts' way.
    struct Shown {
        bool shown;
        uint32_t value;
        uint32_t width;
        const std::u16string* name = nullptr;
    };
    const uint32_t wholeYear = static_cast<uint32_t>(std::abs(date.year));
    const Shown year{yearType != Date::NoYear, yearType == Date::ShortYear ? wholeYear % 100 : wholeYear,
        yearType == Date::ShortYear ? 2u : 0u};
    const Shown month{name ? !name->empty() : monthType != Date::NoMonth, date.month,
        monthType == Date::LeadingZeroNumericMonth ? 2u : 0u, name};
    const Shown day{dayType != Date::NoDay, date.day, dayType == Date::LeadingZeroNumericDay ? 2u : 0u};
    const bool yearFirst = order == Date::YearMonthDay;
    const Shown& first = yearFirst ? year : order == Date::DayMonthYear ? day : month;
    const Shown& second = order == Date::MonthDayYear ? day : month;
    const Shown& third = yearFirst ? day : year;
    const auto put = [](char16_t* to, const Shown& part) {
        return part.name ? putText(to, *part.name) : putDigits(to, part.value, part.width);
    };
    char16_t buffer[Room];
    char16_t* to = putText(buffer, prefix);
    if (first.shown) {
        to = put(to, first);
        if (second.shown || third.shown)
            to = putText(to, firstSeparator);
    }
    if (second.shown) {
        to = put(to, second);
        if (third.shown)
            to = putText(to, secondSeparator);
    }
    if (third.shown)
        to = put(to, third);
    to = putText(to, suffix);
    text.append(buffer, static_cast<size_t>(to - buffer));
    return true;
}

// The locale whose names a date of `calendar` (one offered, or 1) shows.
LCID calendarLocale(DWORD calendar, const DateTextSystem& system)
{
    return calendar == CAL_GREGORIAN ? system.userLocale : CalendarLocales[calendar];
}

// The date in `calendar` (one offered, or 1) made part by part, into the
// empty `text`. Kept apart from the plain way, which then needs
// none of its room.
[[gnu::noinline]] uint32_t formatDateByParts(uint32_t dayNumber, DWORD calendar,
                                             const RDDateFieldFormatInstance& format, const DateTextSystem& system,
                                             std::u16string& text)
{
    const DatePartMaker parts(dayNumber, calendar, calendarLocale(calendar, system));

    const int32_t enclosure = format.getDayOfWeekEnclosure();
    const int32_t order = format.getDateOrder();
    DatePart year;
    DatePart month;
    DatePart day;
    std::u16string dayOfWeek;
    if (enclosure < 0 || enclosure >= Date::EnclosureCount || order < Date::YearMonthDay ||
        order > Date::MonthDayYear || !parts.year(format.getYearType(), format.getEraType(), year) ||
        !parts.month(format.getMonthType(), month) || !parts.day(format.getDayType(), day) ||
        !parts.dayOfWeek(format.getDayOfWeekType(), dayOfWeek))
        return FormattingStatus::DatePartNotMade;

    const bool showsDayOfWeek = format.getDayOfWeekType() != Date::NoDayOfWeek;
    const std::u16string_view dayOfWeekSeparator = format.getDayOfWeekSeparator().view();
    DateTextPieces pieces;
    if (showsDayOfWeek && format.getDayOfWeekPosition() == Date::DayOfWeekBefore) {
        pieces.addEnclosed(dayOfWeek, enclosure);
        pieces.add(dayOfWeekSeparator);
    }
    pieces.add(format.getPrefixSeparator().view());
    const DatePart* inOrder[3][3] = {{&year, &month, &day}, {&day, &month, &year}, {&month, &day, &year}};
    const std::u16string_view first = inOrder[order][0]->view();
    const std::u16string_view second = inOrder[order][1]->view();
    const std::u16string_view third = inOrder[order][2]->view();
    pieces.add(first);
    if (!first.empty() && (!second.empty() || !third.empty()))
        pieces.add(format.getFirstSeparator().view());
    pieces.add(second);
    if (!second.empty() && !third.empty())
        pieces.add(format.getSecondSeparator().view());
    pieces.add(third);
    pieces.add(format.getSuffixSeparator().view());
    if (showsDayOfWeek && format.getDayOfWeekPosition() == Date::DayOfWeekAfter) {
        pieces.add(dayOfWeekSeparator);
        pieces.addEnclosed(dayOfWeek, enclosure);
    }
    pieces.appendTo(text);
    return 0;
}

} // namespace

int32_t MondayFirstWeekday(int32_t sundayFirstWeekday)
{
    if (sundayFirstWeekday < 1 || sundayFirstWeekday > 7)
        return 0;
    return (sundayFirstWeekday + 5) % 7 + 1;
}

uint32_t FormatDateText(uint32_t dayNumber, const RDDateFieldFormatInstance& format, const DateTextSystem& system,
                        std::u16string& text)
{
    text.clear();
    if (dayNumber == NullDateTimeWord)
        return 0;
    // Calendar 1 is what any calendar falls back to, so the system is not
    // asked about it.
    DWORD calendar = static_cast<DWORD>(format.getCalendarType());
    if (calendar != CAL_GREGORIAN && (calendar < CAL_GREGORIAN || calendar > LastCalendar || !system.offersCalendar ||
                                      !system.offersCalendar(calendar)))
        calendar = CAL_GREGORIAN;
    if (IsGregorianCalendarKind(calendar) && appendPlainDate(dayNumber, format, calendarLocale(calendar, system), text))
        return 0;
    return formatDateByParts(dayNumber, calendar, format, system, text);
}

std::u16string FormatTimeText(uint32_t seconds, const RDTimeFieldFormatInstance& format)
{
    if (seconds == NullDateTimeWord)
        return std::u16string();
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t secondsOfMinute = 0;
    SplitSecondsToHMS(static_cast<int32_t>(seconds), hours, minutes, secondsOfMinute);
    const bool twelveHour = format.getTimeBase() == Time::TwelveHour;
    int32_t shownHour = hours;
    if (twelveHour)
        shownHour = hours >= 13 ? hours % 12 : hours == 0 ? 12 : hours;
    const auto part = [](int32_t value, int32_t type) {
        std::u16string text;
        if (type == Time::Numeric)
            appendNumber(text, static_cast<uint32_t>(value), 2);
        else if (type == Time::NumericNoLeadingZero)
            appendNumber(text, static_cast<uint32_t>(value), 2, u' ');
        return text;
    };
    const std::u16string hour = part(shownHour, format.getHourType());
    const std::u16string minute = part(minutes, format.getMinuteType());
    const std::u16string second = part(secondsOfMinute, format.getSecondType());
    std::u16string text = hour;
    if (!hour.empty() && (!minute.empty() || !second.empty()))
        text += format.getHourMinuteSeparator().view();
    text += minute;
    if (!minute.empty() && !second.empty())
        text += format.getMinuteSecondSeparator().view();
    text += second;
    if (twelveHour) {
        const CString& marker = hours < 12 || hours == 24 ? format.getAmString() : format.getPmString();
        if (format.getAmPmType() == Time::AmPmBefore)
            text.insert(0, marker.view());
        else if (format.getAmPmType() == Time::AmPmAfter)
            text += marker.view();
    }
    return text;
}

uint32_t FormatDateTimeText(uint32_t dayNumber, uint32_t seconds, const RDDateFieldFormatInstance& dateFormat,
                            const RDTimeFieldFormatInstance& timeFormat,
                            const RDDateTimeFieldFormatInstance& dateTimeFormat, const DateTextSystem& system,
                            std::u16string& text)
{
    text.clear();
    std::u16string date;
    const int32_t order = dateTimeFormat.getDateTimeOrder();
    const bool showsDate = order != RDDateTimeFieldFormatInstance::TimeOnly;
    if (showsDate) {
        if (const uint32_t status = FormatDateText(dayNumber, dateFormat, system, date))
            return status;
    }
    const std::u16string time = FormatTimeText(seconds, timeFormat);
    const std::u16string separator =
        !date.empty() && !time.empty() ? std::u16string(dateTimeFormat.getDateTimeSeparator().view()) : u"";
    switch (order) {
    case RDDateTimeFieldFormatInstance::DateThenTime:
        text = date + separator + time;
        break;
    case RDDateTimeFieldFormatInstance::TimeThenDate:
        text = time + separator + date;
        break;
    case RDDateTimeFieldFormatInstance::DateOnly:
        text = date;
        break;
    case RDDateTimeFieldFormatInstance::TimeOnly:
        text = time;
        break;
    default:
        break;
    }
    return 0;
}
