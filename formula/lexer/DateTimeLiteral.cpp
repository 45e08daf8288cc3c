/*
 * Reads a date and time literal in two passes. The text is first cut into numbers, words and
 * colons, and the pieces are then sorted into time parts, a month name and leftover date numbers.
 * What those numbers mean depends on how many there are, whether a month was named and which one
 * looks like a year. Range checks come last, so earlier steps may pass on an impossible month or
 * day. The results count only when the answer is true, since the seconds are written before the
 * date is checked.
 */
#include "formula/lexer/DateTimeLiteral.h"

#include "foundation/calendar/DayNumbers.h"

#include <ctime>
#include <vector>

namespace {

struct LiteralPiece {
    enum Kind { Number, Word, Colon } kind;
    uint32_t number = 0;
    // Digits as written, leading zeros included: 0099 means the year 99, which the range check
    // refuses, and not 1999.
    int digits = 0;
    CString word;
};

const char16_t* const LiteralMonthNames[] = {u"january", u"february", u"march",     u"april",
                                             u"may",     u"june",     u"july",      u"august",
                                             u"september", u"october", u"november", u"december"};
const char16_t* const LiteralWeekdayNames[] = {u"sunday",   u"monday", u"tuesday", u"wednesday",
                                               u"thursday", u"friday", u"saturday"};

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A full name, or its first three letters (four for "sept").
bool matchesCalendarName(const CString& word, const char16_t* name)
{
    const CString full(name);
    if (word == full)
        return true;
    return (word.GetLength() == 3 || (word == u"sept" && full == u"september")) && full.Left(word.GetLength()) == word;
}

int monthOfWord(const CString& word)
{
    for (int i = 0; i < 12; ++i) {
        if (matchesCalendarName(word, LiteralMonthNames[i]))
            return i + 1;
    }
    return 0;
}

bool isWeekdayWord(const CString& word)
{
    for (const char16_t* name : LiteralWeekdayNames) {
        if (matchesCalendarName(word, name))
            return true;
    }
    return false;
}

bool splitLiteral(const CString& text, std::vector<LiteralPiece>& pieces)
{
    const int length = text.GetLength();
    for (int i = 0; i < length;) {
        const char16_t c = text[i];
        if (isAsciiDigit(c)) {
            LiteralPiece piece{LiteralPiece::Number};
            while (i < length && isAsciiDigit(text[i])) {
                // Nine digits fit 32 bits; later ones are counted but not added, so a long run
                // cannot wrap round to a small number that looks valid.
                if (piece.digits < 9)
                    piece.number = piece.number * 10 + static_cast<uint32_t>(text[i] - u'0');
                ++piece.digits;
                ++i;
            }
            pieces.push_back(piece);
        } else if (isAsciiLetter(c)) {
            LiteralPiece piece{LiteralPiece::Word};
            while (i < length && (isAsciiLetter(text[i]) || text[i] == u'.')) {
                // Dots vanish and letters become lower case, so P.M. is compared as pm and Dec. as
                // dec.
                if (text[i] != u'.')
                    piece.word += static_cast<char16_t>(text[i] | 0x20);
                ++i;
            }
            pieces.push_back(piece);
        } else if (c == u':') {
            pieces.push_back(LiteralPiece{LiteralPiece::Colon});
            ++i;
        } else if (c == u' ' || c == u'\t' || c == u'/' || c == u'-' || c == u'.' || c == u',') {
            // Separators leave no piece, so 12/31/2003 and 12-31-2003 give the same numbers.
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

int32_t fullYear(const LiteralPiece& piece)
{
    if (piece.digits > 2)
        return static_cast<int32_t>(piece.number);
    return static_cast<int32_t>(piece.number) + (piece.number < 30 ? 2000 : 1900);
}

int32_t currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

bool isYearLike(const LiteralPiece& piece)
{
    // No day or month exceeds 31, so 32 must be a year, while 03 could be either and is judged by
    // its place.
    return piece.digits > 2 || piece.number > 31;
}

// Year, month and day from the date's numbers and its month word (0 when
// none); false when they do not make a date.
bool settleDate(const std::vector<LiteralPiece>& numbers, int month, int32_t& year, uint32_t& monthOut, uint32_t& day)
{
    const size_t count = numbers.size();
    year = currentYear();
    day = 1;
    if (month != 0) {
        monthOut = static_cast<uint32_t>(month);
        if (count == 1) {
            if (isYearLike(numbers[0]))
                year = fullYear(numbers[0]);
            else
                day = numbers[0].number;
        } else if (count == 2) {
            // Dec 31, 2003 has the day first and 2003 Dec 31 the year. With neither year-like, as
            // in 5 Dec 03, the second number is the year.
            const bool yearFirst = isYearLike(numbers[0]);
            day = numbers[yearFirst ? 1 : 0].number;
            year = fullYear(numbers[yearFirst ? 0 : 1]);
        } else {
            // A month name without a number, or with more than two, is no date.
            return false;
        }
        return true;
    }
    if (count == 3) {
        if (isYearLike(numbers[0])) {
            year = fullYear(numbers[0]);
            monthOut = numbers[1].number;
            day = numbers[2].number;
        } else {
            monthOut = numbers[0].number;
            day = numbers[1].number;
            year = fullYear(numbers[2]);
        }
        return true;
    }
    if (count == 2) {
        // 12/2003 and 2003/12 leave the day at 1, and 12/31 falls in the current year. Since 32 is
        // year-like, 12/32 is 1 December 1932.
        if (isYearLike(numbers[1])) {
            monthOut = numbers[0].number;
            year = fullYear(numbers[1]);
        } else if (isYearLike(numbers[0])) {
            year = fullYear(numbers[0]);
            monthOut = numbers[1].number;
        } else {
            monthOut = numbers[0].number;
            day = numbers[1].number;
        }
        return true;
    }
    return false;
}

} // namespace

bool ParseDateTimeLiteral(const CString& text, int32_t& dayNumber, uint32_t& seconds)
{
    std::vector<LiteralPiece> pieces;
    if (!splitLiteral(text, pieces) || pieces.empty())
        return false;

    std::vector<LiteralPiece> dateNumbers;
    int month = 0;
    bool hasTime = false;
    uint32_t timeParts[3] = {0, 0, 0};
    int meridiem = 0; // 1 before noon, 2 after
    for (size_t i = 0; i < pieces.size(); ++i) {
        const LiteralPiece& piece = pieces[i];
        if (piece.kind == LiteralPiece::Number) {
            const bool startsTime = i + 1 < pieces.size() && pieces[i + 1].kind == LiteralPiece::Colon;
            const bool hourWithMeridiem = i + 1 < pieces.size() && pieces[i + 1].kind == LiteralPiece::Word &&
                                          (pieces[i + 1].word == u"am" || pieces[i + 1].word == u"pm");
            // Once a time is found, a further number with a colon goes to the date numbers, and
            // its colon then makes the text fail.
            if ((startsTime || hourWithMeridiem) && !hasTime) {
                hasTime = true;
                timeParts[0] = piece.number;
                int part = 1;
                // For 10:30:15 the index moves over a colon and a number at a time, ending on 15.
                // A colon still ahead after that, as in 10: or 1:2:3:4, refuses the text.
                while (startsTime && part < 3 && i + 2 < pieces.size() && pieces[i + 1].kind == LiteralPiece::Colon &&
                       pieces[i + 2].kind == LiteralPiece::Number) {
                    timeParts[part++] = pieces[i + 2].number;
                    i += 2;
                }
                if (i + 1 < pieces.size() && pieces[i + 1].kind == LiteralPiece::Colon)
                    return false;
            } else {
                dateNumbers.push_back(piece);
            }
        } else if (piece.kind == LiteralPiece::Word) {
            if ((piece.word == u"am" || piece.word == u"pm") && hasTime && meridiem == 0) {
                meridiem = piece.word == u"am" ? 1 : 2;
            } else if (const int named = monthOfWord(piece.word); named != 0 && month == 0) {
                month = named;
            } else if (!isWeekdayWord(piece.word)) {
                // A second month name ends up here too. A weekday is skipped without being
                // compared with the date.
                return false;
            }
        } else {
            return false;
        }
    }

    if (hasTime) {
        uint32_t hour = timeParts[0];
        if (meridiem != 0) {
            if (hour < 1 || hour > 12)
                return false;
            // The remainder turns 12 into 0 before the half day is added, so 12 am is hour 0 and
            // 12 pm is hour 12.
            hour = hour % 12 + (meridiem == 2 ? 12 : 0);
        }
        if (hour > 23 || timeParts[1] > 59 || timeParts[2] > 59)
            return false;
        seconds = hour * 3600 + timeParts[1] * 60 + timeParts[2];
    } else {
        seconds = 0;
    }

    int32_t year = 1899;
    uint32_t monthNumber = 12;
    uint32_t day = 30;
    if (!dateNumbers.empty() || month != 0) {
        if (!settleDate(dateNumbers, month, year, monthNumber, day))
            return false;
    } else if (!hasTime) {
        return false;
    }
    // The month length is asked for only once year and month are in range, so the narrowing casts
    // keep their values.
    if (year < 100 || year > 9999 || monthNumber < 1 || monthNumber > 12 || day < 1 ||
        day > CalendarMonthLength(static_cast<int16_t>(year), static_cast<uint16_t>(monthNumber)))
        return false;
    dayNumber = DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(monthNumber),
                                static_cast<uint16_t>(day));
    // 10:30 yields day -1 and 37800 seconds, while 12/30/1899 reaches the same date but keeps its
    // day number.
    if (year == 1899 && monthNumber == 12 && day == 30 && text.Find(u"1899") < 0)
        dayNumber = -1;
    return true;
}
