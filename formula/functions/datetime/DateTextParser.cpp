/*
 * Turns a date or time text into a day number and seconds in two stages. Tokens first cuts the
 * text into numbers, words and time separators, dropping the date separators; DateTextReader then
 * walks the tokens and collects date numbers, a month, an AM or PM marker and a time. The meaning
 * of the numbers is settled only after the last token, because it depends on how many there are,
 * on their size and on the locale's field order. The tokens are views into the caller's text,
 * which must outlive the reading. A reader's state is not reset, so one object serves one text.
 */
#include "formula/functions/datetime/DateTextParser.h"

#include "formula/functions/datetime/LocaleDateRules.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/nls/LocaleInfo.h"
#include "platform/nls/StringComparison.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// 30 December 1899, the platform parser's date for a text with no date.
constexpr int32_t NoDatePartDay = 2415018;
constexpr size_t MaximumDigits = 9;
constexpr size_t MaximumDateNumbers = 3;

enum class TokenKind { number, word, timeSeparator };

// `text` views the parsed text and is not a copy. For a number its length keeps the leading zeros,
// which later help to decide whether it is a year; `number` stays 0 for the other kinds.
struct Token {
    TokenKind kind;
    std::u16string_view text;
    int64_t number = 0;
};

bool isDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// These characters leave no token behind, so "1/2/2024" and "1 2 2024" read alike.
bool isDateSeparator(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u',' || c == u'/' || c == u'-' || c == u'.';
}

// Setting bit 0x20 folds ASCII capitals onto small letters. Everything from 0x80 up counts as part
// of a word, so that month and day names in other scripts get through; whether the word is known
// is decided later.
bool isWordCharacter(char16_t c)
{
    const auto lower = static_cast<char16_t>(c | 0x20);
    return c >= 0x80 || (lower >= u'a' && lower <= u'z');
}

// One trailing dot is cut from both sides, so "Jan" matches "jan.". Empty words never match, which
// matters for a locale whose AM or PM text is empty.
bool sameWord(LCID locale, std::u16string_view a, std::u16string_view b)
{
    const auto cut = [](std::u16string_view word) {
        return !word.empty() && word.back() == u'.' ? word.substr(0, word.size() - 1) : word;
    };
    a = cut(a);
    b = cut(b);
    return !a.empty() && !b.empty() &&
           CompareStringW(locale, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The order of the day, month and year fields in the locale's short date
// picture, as the letters 'd', 'M' and 'y'; month, day, year when it has
// not all three.
std::u16string fieldOrder(LCID locale)
{
    // The first occurrence of a letter fixes its place: "dd/MM/yyyy" gives "dMy". Text in quotes
    // is literal and skipped, so a letter inside it is not taken for a field.
    const std::u16string picture = LocaleText(locale, LOCALE_SSHORTDATE).value_or(u"");
    std::u16string order;
    bool quoted = false;
    for (char16_t c : picture) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'd' || c == u'M' || c == u'y') && order.find(c) == std::u16string::npos)
            order += c;
    }
    // The result holds each of the three letters exactly once; finishDate relies on that when it
    // uses positions in it as indexes.
    return order.size() == 3 ? order : u"Mdy";
}

class Tokens {
public:
    // False for text with characters outside the rules or numbers too long.
    bool read(std::u16string_view text, char16_t localeTimeSeparator)
    {
        size_t at = 0;
        while (at < text.size()) {
            const char16_t c = text[at];
            // A ":" works in every locale. A locale separator that is also a date separator, such
            // as ".", stays a date separator, so "10.30" gives two plain numbers.
            if (c == u':' || (c == localeTimeSeparator && !isDateSeparator(c))) {
                m_tokens.push_back({TokenKind::timeSeparator, text.substr(at, 1)});
                ++at;
            } else if (isDateSeparator(c)) {
                ++at;
            } else if (isDecimalDigit(c)) {
                size_t end = at;
                int64_t number = 0;
                // Refused before a digit too many is added: a long run would
                // overflow the number.
                while (end < text.size() && isDecimalDigit(text[end])) {
                    if (end - at == MaximumDigits)
                        return false;
                    number = number * 10 + (text[end++] - u'0');
                }
                m_tokens.push_back({TokenKind::number, text.substr(at, end - at), number});
                at = end;
            } else if (isWordCharacter(c)) {
                size_t end = at;
                // Dots inside a word are kept, so "a.m." is one token. A digit ends the word, and
                // a letter ends a number, so "5pm" becomes a number and a word without a space.
                while (end < text.size() && (isWordCharacter(text[end]) || text[end] == u'.'))
                    ++end;
                m_tokens.push_back({TokenKind::word, text.substr(at, end - at)});
                at = end;
            } else {
                return false;
            }
        }
        return true;
    }

    const std::vector<Token>& all() const { return m_tokens; }

private:
    std::vector<Token> m_tokens;
};

// `digits` counts leading zeros: "05" can be a day, while "005" is the year 5. A value of 31 may
// still be a day, 32 can only be a year.
struct DateNumber {
    int64_t value;
    size_t digits;
    bool isYear() const { return digits >= 3 || value > 31; }
};

class DateTextReader {
public:
    explicit DateTextReader(LCID locale) : m_locale(locale) {}

    bool read(std::u16string_view text, ParsedDateText& result)
    {
        if (text.size() > DateTextMaximumLength)
            return false;
        const std::u16string timeSeparator = LocaleText(m_locale, LOCALE_STIME).value_or(u"");
        Tokens tokens;
        // A locale separator that is missing or longer than one unit falls back to ":".
        if (!tokens.read(text, timeSeparator.size() == 1 ? timeSeparator[0] : u':'))
            return false;
        const std::vector<Token>& list = tokens.all();
        // readToken takes the index by reference and moves it past the further tokens of a time,
        // so one round may consume several.
        for (size_t i = 0; i < list.size(); ++i) {
            if (!readToken(list, i))
                return false;
        }
        // Both wait for the whole text, since a marker may follow the time and the month name may
        // follow its numbers. `result` is written only after they succeed, so a failed reading
        // leaves it untouched.
        if (!finishTime() || !finishDate())
            return false;
        // Reached by an empty text, by separators alone and by a day name alone, such as "Monday".
        if (!m_hasTime && !m_hasDate)
            return false;
        result.hasDate = m_hasDate;
        result.hasTime = m_hasTime;
        result.date = m_hasDate ? m_date : NoDatePartDay;
        result.time = m_hasTime ? m_time : 0;
        return true;
    }

private:
    bool isMarker(std::u16string_view word, bool& pm) const
    {
        // These two strings must stay alive as locals, because the arrays below hold only views of
        // them.
        const std::u16string am = LocaleAmText(m_locale).value_or(u"");
        const std::u16string pmText = LocalePmText(m_locale).value_or(u"");
        const std::u16string_view mornings[] = {am, u"AM", u"A"};
        const std::u16string_view evenings[] = {pmText, u"PM", u"P"};
        for (const std::u16string_view morning : mornings) {
            if (sameWord(m_locale, word, morning)) {
                pm = false;
                return true;
            }
        }
        for (const std::u16string_view evening : evenings) {
            if (sameWord(m_locale, word, evening)) {
                pm = true;
                return true;
            }
        }
        return false;
    }

    // A name the locale does not supply is skipped, not treated as an error. The lowest month that
    // matches wins.
    std::optional<int32_t> monthOf(std::u16string_view word) const
    {
        for (int32_t month = 1; month <= 12; ++month) {
            for (bool abbreviated : {false, true}) {
                const std::optional<std::u16string> name = LocaleMonthName(m_locale, month, abbreviated);
                if (name && sameWord(m_locale, word, *name))
                    return month;
            }
        }
        return std::nullopt;
    }

    bool isDayName(std::u16string_view word) const
    {
        for (int32_t day = 1; day <= 7; ++day) {
            for (bool abbreviated : {false, true}) {
                const std::optional<std::u16string> name = LocaleDayName(m_locale, day, abbreviated);
                if (name && sameWord(m_locale, word, *name))
                    return true;
            }
        }
        return false;
    }

    // Only looks ahead: the marker stays in the list, and readWord records it on the next round.
    bool nextIsMarker(const std::vector<Token>& list, size_t i) const
    {
        bool pm = false;
        return i + 1 < list.size() && list[i + 1].kind == TokenKind::word && isMarker(list[i + 1].text, pm);
    }

    bool readToken(const std::vector<Token>& list, size_t& i)
    {
        const Token& token = list[i];
        // readTime consumes the separators that follow an hour, so one met here has no number
        // before it, as in ":30".
        if (token.kind == TokenKind::timeSeparator)
            return false;
        if (token.kind == TokenKind::word)
            return readWord(token.text);
        // A number is an hour when a time separator or a marker follows it; otherwise it is kept
        // for the date.
        const bool startsTime = i + 1 < list.size() && list[i + 1].kind == TokenKind::timeSeparator;
        if (startsTime || nextIsMarker(list, i))
            return readTime(list, i);
        if (m_numbers.size() == MaximumDateNumbers)
            return false;
        m_numbers.push_back({token.number, token.text.size()});
        return true;
    }

    bool readWord(std::u16string_view word)
    {
        bool pm = false;
        // Markers are tried before month and day names, so a word that fits both is taken as a
        // marker.
        if (isMarker(word, pm)) {
            if (m_marker)
                return false;
            m_marker = pm ? 2 : 1;
            return true;
        }
        if (const std::optional<int32_t> month = monthOf(word)) {
            if (m_month)
                return false;
            m_month = *month;
            return true;
        }
        // A day name is accepted but not stored, so it is not compared with the date the text
        // gives.
        return isDayName(word);
    }

    // Hours, then ":" and minutes and perhaps ":" and seconds.
    bool readTime(const std::vector<Token>& list, size_t& i)
    {
        if (m_hasTime)
            return false;
        int64_t parts[3] = {list[i].number, 0, 0};
        size_t count = 1;
        // Takes a separator and a number together, and leaves `i` on the last token used.
        // "10:30:15" goes round twice and moves `i` by 4.
        while (count < 3 && i + 2 < list.size() && list[i + 1].kind == TokenKind::timeSeparator &&
               list[i + 2].kind == TokenKind::number) {
            parts[count++] = list[i + 2].number;
            i += 2;
        }
        // A separator left over means a missing part ("10:") or a fourth one ("1:2:3:4").
        if (i + 1 < list.size() && list[i + 1].kind == TokenKind::timeSeparator)
            return false;
        // Must come before the casts to 16 bits, which would cut a value such as 65536 down to a
        // valid 0.
        if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
            return false;
        // The hour as written is kept beside the time, because finishTime needs it to apply a
        // marker.
        m_hours = parts[0];
        m_time = TimeToSeconds(static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                               static_cast<uint16_t>(parts[2]));
        m_hasTime = true;
        return true;
    }

    bool finishTime()
    {
        if (!m_marker)
            return true;
        if (!m_hasTime || m_hours < 1 || m_hours > 12)
            return false;
        // Moves the time by the difference between the two hours. "12:30 AM" is 45000 seconds and
        // becomes 1800; "5 PM" goes from 18000 to 61200.
        const int64_t hours = m_hours % 12 + (m_marker == 2 ? 12 : 0);
        m_time += static_cast<int32_t>((hours - m_hours) * 3600);
        return true;
    }

    static int64_t fullYear(const DateNumber& year)
    {
        // The digits written decide, not the value: "99" is 1999 but "0099" is the year 99. Of the
        // short years, 29 gives 2029 and 30 gives 1930.
        if (year.digits > 2)
            return year.value;
        return year.value < 30 ? 2000 + year.value : 1900 + year.value;
    }

    bool setDate(const DateNumber& year, int64_t month, int64_t day)
    {
        const int64_t fullYearValue = fullYear(year);
        // The values are still 64 bits wide here, so this check has to precede the narrowing. It
        // also ensures that CalendarMonthLength gets a real year and month.
        if (fullYearValue < 1 || fullYearValue > 9999 || month < 1 || month > 12 || day < 1)
            return false;
        const auto y = static_cast<int16_t>(fullYearValue);
        const auto m = static_cast<uint16_t>(month);
        if (day > CalendarMonthLength(y, m))
            return false;
        m_date = DateToDayNumber(y, m, static_cast<uint16_t>(day));
        m_hasDate = m_date >= 0;
        return m_hasDate;
    }

    // Claims four digits so that fullYear takes the value as it is.
    static DateNumber currentYear()
    {
        int16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        GetLocalDateParts(year, month, day);
        return {year, 4};
    }

    bool finishDate()
    {
        const std::u16string order = fieldOrder(m_locale);
        const auto before = [&order](char16_t a, char16_t b) { return order.find(a) < order.find(b); };
        const size_t count = m_numbers.size();
        // With a month name, "March 2024" is 1 March 2024 and "March 5" is 5 March of the current
        // year.
        if (m_month) {
            if (count == 0)
                return false;
            if (count == 1)
                return m_numbers[0].isYear() ? setDate(m_numbers[0], m_month, 1)
                                             : setDate(currentYear(), m_month, m_numbers[0].value);
            if (count != 2)
                return false;
            // Size decides first and the locale's order only when neither number is a year: with
            // "dMy", "5 March 24" has its day first and gives 2024.
            const bool firstIsYear = m_numbers[0].isYear() ||
                                     (!m_numbers[1].isYear() && before(u'y', u'd'));
            const DateNumber& year = firstIsYear ? m_numbers[0] : m_numbers[1];
            const DateNumber& day = firstIsYear ? m_numbers[1] : m_numbers[0];
            return setDate(year, m_month, day.value);
        }
        // No date at all is fine at this point, as the text may hold just a time.
        if (count == 0)
            return true;
        if (count == 1)
            return false;
        if (count == 2) {
            if (m_numbers[0].isYear())
                return setDate(m_numbers[0], m_numbers[1].value, 1);
            if (m_numbers[1].isYear())
                return setDate(m_numbers[1], m_numbers[0].value, 1);
            // "3/4" is 4 March where the month comes first and 3 April where the day does.
            const bool monthFirst = before(u'M', u'd');
            return setDate(currentYear(), m_numbers[monthFirst ? 0 : 1].value, m_numbers[monthFirst ? 1 : 0].value);
        }
        // A leading year fixes the order as year, month, day in any locale, so "2024-03-05" is 5
        // March everywhere.
        if (m_numbers[0].isYear())
            return setDate(m_numbers[0], m_numbers[1].value, m_numbers[2].value);
        // A letter's place in the order is the index of its number: with "dMy", "5/3/24" takes the
        // year from index 2. There are exactly three numbers here, so the index is in range.
        const auto field = [&](char16_t letter) -> const DateNumber& { return m_numbers[order.find(letter)]; };
        return setDate(field(u'y'), field(u'M').value, field(u'd').value);
    }

    LCID m_locale;
    std::vector<DateNumber> m_numbers;
    // 0 while no month name has been read; finishDate branches on it.
    int32_t m_month = 0;
    // 0 none, 1 AM, 2 PM.
    int32_t m_marker = 0;
    bool m_hasTime = false;
    int64_t m_hours = 0;
    int32_t m_time = 0;
    bool m_hasDate = false;
    int32_t m_date = -1;
};

} // namespace

bool ParseDateText(std::u16string_view text, LCID locale, ParsedDateText& result)
{
    // Running out of memory counts as a text that cannot be read, so callers see false and not the
    // exception.
    try {
        DateTextReader reader(locale);
        return reader.read(text, result);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
