/*
 * Turns text into typed value buffers, and typed values back into formula text. Parsing calls
 * funnel into ParseValueTextCore, which picks a reader by value type: numbers go through
 * NormalizeNumberText first, while dates and times are split by the default formats' separators,
 * with the system's parser as a fallback for dates. The result is a newly allocated buffer that is
 * handed to the caller and not kept here. The optional `success` pointer also selects strictness:
 * with it, an unreadable number or boolean gives no buffer, without it a best reading is stored.
 * The default format settings are the shared state behind symbols, separators and boolean words.
 */
#include "formatting/values/ValueTextParsing.h"

#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/values/DefaultValueTexts.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/nls/CaseMapping.h"
#include "platform/nls/SystemDateParse.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

using Text = std::u16string;

// Stands for a null date or a null time. It cannot collide with a parsed date, because day numbers
// are accepted only when they are not negative as signed 32-bit values.
constexpr uint32_t NullWord = 0xFFFFFFFF;
constexpr size_t LongestFormulaString = 65534;

namespace DateOrder {
// Values of the short date format's order that are told apart when parsing; any other value is
// read as year, month, day.
constexpr int32_t DayMonthYear = 1;
constexpr int32_t MonthDayYear = 2;
} // namespace DateOrder

// Lets callers pass no flag at all, so the parsers can report a result without testing the pointer
// themselves.
void setFlag(uint16_t* success, uint16_t value)
{
    if (success)
        *success = value;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Strips blanks, tabs and line ends from both ends. A no-break space does not count as blank here,
// so number texts pass through noBreakToSpace first.
Text trimmed(std::u16string_view text)
{
    size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    return Text(text.substr(first, last - first));
}

// Works character by character and keeps the length, so a position found in the upper-case text is
// also right for the original.
Text upper(Text text)
{
    for (char16_t& c : text)
        c = CharUpperChar(c);
    return text;
}

bool startsWithNoCase(const Text& text, std::u16string_view word)
{
    if (text.size() < word.size())
        return false;
    return upper(text.substr(0, word.size())) == upper(Text(word));
}

void replaceAll(Text& text, std::u16string_view what, std::u16string_view with)
{
    // An empty `what` is found at every position, so without this return the loop would not end.
    // It happens when the settings have no thousands symbol.
    if (what.empty())
        return;
    // The search goes on after the inserted text. Doubling quotes depends on this: if the new pair
    // were searched again, each quote would be found and doubled without end.
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Applied to both the number text and the symbols looked for in it, so that a thousands symbol
// stored as a no-break space matches one typed as a plain space, and the other way round.
void noBreakToSpace(Text& text)
{
    for (char16_t& c : text)
        if (c == u'\u00A0')
            c = u' ';
}

const VDefaultFieldFormatSettings* settings()
{
    return GetDefaultFieldFormatSettings();
}

// The leading decimal integer of a text as the C library reads it: blanks,
// a sign, digits; 0 when there are none. Saturates at the 64-bit range.
int64_t leadingInteger(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i] - u'0';
        // Tests before multiplying, as the signed value must not overflow. The digits after the
        // point of saturation are not read.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// The leading number of a normalized text: [-]digits[.digits][e(+|-)digits].
double leadingNumber(const Text& text)
{
    // std::from_chars takes plain char and ignores the locale, so the accepted characters are
    // copied over first. Reading stops at the first one that does not fit the pattern: "-12.5e+2x"
    // is collected as "-12.5e+2" and gives -1250.
    std::string ascii;
    size_t i = 0;
    if (i < text.size() && text[i] == u'-')
        ascii += static_cast<char>(text[i++]);
    const auto digits = [&] {
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ascii += static_cast<char>(text[i++]);
    };
    digits();
    if (i < text.size() && text[i] == u'.') {
        ascii += '.';
        ++i;
        digits();
    }
    // The exponent is taken only with a sign and at least one digit after it, so "3e+" is read as
    // 3.
    if (i + 2 < text.size() && (text[i] == u'e' || text[i] == u'E') && (text[i + 1] == u'+' || text[i + 1] == u'-') &&
        text[i + 2] >= u'0' && text[i + 2] <= u'9') {
        ascii += 'e';
        ascii += static_cast<char>(text[i + 1]);
        i += 2;
        digits();
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)end;
    // A number too large or too small for a double reads as 0. With no digits at all the
    // conversion fails and `value` keeps its 0.
    if (error == std::errc::result_out_of_range)
        return 0;
    return std::isfinite(value) ? value : 0;
}

void* allocate(uint32_t size, const void* bytes)
{
    void* buffer = nullptr;
    return AllocateValueBuffer(buffer, size, bytes);
}

// ---- Dates and times

struct DateTextForms {
    // These initial values are what parsing uses when there are no default settings; order 0 then
    // means year, month, day.
    Text firstSeparator = u"/";
    Text secondSeparator = u"/";
    int32_t order = 0;
    Text amText = u"AM";
    Text pmText = u"PM";
    Text hourMinute = u":";
    Text minuteSecond = u":";
};

// Gathers the separators, the date order and the AM/PM marks for one parse. The date side comes
// from the short date format whatever the type; the time side comes from the settings of type 15
// for a date-time and of type 10 otherwise.
DateTextForms defaultForms(int32_t valueType)
{
    DateTextForms forms;
    const VDefaultFieldFormatSettings* defaults = settings();
    if (!defaults)
        return forms;
    const RDDateFieldFormat& date = defaults->getShortDateFormat().getDateFormat();
    forms.firstSeparator = Text(date.getFirstSeparator().view());
    forms.secondSeparator = Text(date.getSecondSeparator().view());
    forms.order = date.getDateOrder();
    if (const RDFieldFormat* holder = defaults->getSettingsForValueType(valueType == 15 ? 15 : 10)) {
        const RDTimeFieldFormat& time = holder->getTimeFormat();
        // Stored in upper case and without outer blanks because parseTimeText looks for them in an
        // upper-cased text.
        forms.amText = upper(trimmed(time.getAmString().view()));
        forms.pmText = upper(trimmed(time.getPmString().view()));
        forms.hourMinute = Text(time.getHourMinuteSeparator().view());
        forms.minuteSecond = Text(time.getMinuteSecondSeparator().view());
    }
    return forms;
}

// A separator that is empty or not in the text is "/" (or ":").
Text usable(const Text& separator, const Text& text, const char16_t* fallback)
{
    // With "." as the set separator, "3/15/2024" is still split at "/", since "." does not occur
    // in it.
    return separator.empty() || text.find(separator) == Text::npos ? Text(fallback) : separator;
}

// Hands the whole text to the system's parser in the user's locale. `seconds` is written only for
// type 15, so a caller asking for a date alone can pass a dummy.
bool parseWithSystem(const Text& text, int32_t valueType, uint32_t& date, uint32_t& seconds)
{
    bool hasDigit = false;
    for (char16_t c : text)
        hasDigit = hasDigit || (c >= u'0' && c <= u'9');
    // A text without a digit, such as a lone month name, is turned down before the system is
    // asked.
    if (!hasDigit)
        return false;
    const VDefaultFieldFormatSettings* defaults = settings();
    SystemParsedDate parsed;
    if (!ParseDateWithSystem(defaults ? defaults->getUserLocale() : 1033, text, parsed))
        return false;
    // The system's zero date is what a time alone reads as.
    if (parsed.year == 1899 && parsed.month == 12 && parsed.day == 30 && text.find(u"1899") == Text::npos)
        return false;
    // The system's dates run from the year 100 to 9999.
    if (parsed.year < 100 || parsed.year > 9999 || parsed.month < 1 || parsed.month > 12 || parsed.day < 1 ||
        parsed.day > 31)
        return false;
    // The range checks above must come first, as the casts to 16 bits would otherwise turn a wrong
    // part into a plausible one.
    const int32_t day =
        DateToDayNumber(static_cast<int16_t>(parsed.year), static_cast<uint16_t>(parsed.month),
                        static_cast<uint16_t>(parsed.day));
    if (day < 0)
        return false;
    date = static_cast<uint32_t>(day);
    if (valueType == 15) {
        const int32_t time = TimeToSeconds(static_cast<uint16_t>(parsed.hours), static_cast<uint16_t>(parsed.minutes),
                                           static_cast<uint16_t>(parsed.seconds));
        if (time < 0)
            return false;
        seconds = static_cast<uint32_t>(time);
    }
    return true;
}

// Year, month and day apart by the two separators; a year of 100 to 9,999
// or the null date (0, 0, 0).
bool parseDateText(const Text& text, bool literal, const DateTextForms& forms, uint32_t& date)
{
    // Literal arguments are split at commas and read as year, month, day whatever the settings
    // say; free text uses the set separators and order.
    const Text first = literal ? Text(u",") : usable(forms.firstSeparator, text, u"/");
    const size_t one = text.find(first);
    if (one == Text::npos)
        return false;
    const Text rest = text.substr(one + first.size());
    // Looked for in the rest only, so the fallback is decided anew for the second separator: with
    // "-" and "." set, "15-3/2024" still splits into three parts.
    const Text second = literal ? Text(u",") : usable(forms.secondSeparator, rest, u"/");
    const size_t two = rest.find(second);
    if (two == Text::npos)
        return false;
    // Each part needs only to begin with its number, so blanks around it and text after it do no
    // harm: " 03 " reads as 3, and "2024 x" as 2024.
    const int64_t a = leadingInteger(std::u16string_view(text).substr(0, one));
    const int64_t b = leadingInteger(std::u16string_view(rest).substr(0, two));
    const int64_t c = leadingInteger(std::u16string_view(rest).substr(two + second.size()));
    int64_t year = a;
    int64_t month = b;
    int64_t day = c;
    // For "3/15/2024" a is 3, b is 15 and c is 2024. Month-day-year order makes that 15 March;
    // day-month-year order gives month 15, which the range check below turns down.
    if (!literal && forms.order == DateOrder::DayMonthYear) {
        day = a;
        month = b;
        year = c;
    } else if (!literal && forms.order == DateOrder::MonthDayYear) {
        month = a;
        day = b;
        year = c;
    }
    // Must precede the range check, which would refuse year 0. This also lets the "Date (0, 0, 0)"
    // that dateArguments writes for a null date be read back as null.
    if (year == 0 && month == 0 && day == 0) {
        date = NullWord;
        return true;
    }
    // Checked on the 64-bit numbers, before the casts: a year of 67560 would become 2024 when cut
    // to 16 bits.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const int32_t number =
        DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day));
    if (number < 0)
        return false;
    date = static_cast<uint32_t>(number);
    return true;
}

// Removes the AM or PM mark, splits hours, minutes and optional seconds, and moves the hour to the
// 24-hour clock. `seconds` is written only on success.
bool parseTimeText(const Text& input, bool literal, const DateTextForms& forms, uint32_t& seconds)
{
    Text text = upper(input);
    // PM is looked for first and wins if both marks occur. An empty mark is skipped because an
    // empty string would be found in every text.
    const size_t pm = forms.pmText.empty() ? Text::npos : text.find(forms.pmText);
    const size_t am = forms.amText.empty() ? Text::npos : text.find(forms.amText);
    const bool isPm = pm != Text::npos;
    const bool isAm = !isPm && am != Text::npos;
    if (isPm)
        text.erase(pm, forms.pmText.size());
    else if (isAm)
        text.erase(am, forms.amText.size());
    const Text hourMinute = literal ? Text(u",") : usable(forms.hourMinute, text, u":");
    const size_t one = text.find(hourMinute);
    // Hours must stand before the first separator and something must follow it, so ":30" and "10:"
    // both fail.
    if (one == Text::npos || one == 0 || one + hourMinute.size() >= text.size())
        return false;
    const Text rest = text.substr(one + hourMinute.size());
    const Text minuteSecond = literal ? Text(u",") : usable(forms.minuteSecond, rest, u":");
    // Seconds may be left out: `two` is then npos, the whole rest is read as minutes, and the
    // seconds are 0.
    const size_t two = rest.find(minuteSecond);
    int64_t hours = leadingInteger(std::u16string_view(text).substr(0, one));
    const int64_t minutes = leadingInteger(std::u16string_view(rest).substr(0, two));
    const int64_t secondsOfMinute =
        two == Text::npos ? 0 : leadingInteger(std::u16string_view(rest).substr(two + minuteSecond.size()));
    // "10:30 PM" becomes 22:30 and "12:05 PM" stays 12:05, while "12:15 AM" becomes 0:15. An hour
    // already above 12 with a PM mark is left as it is.
    if (isPm && hours < 12)
        hours += 12;
    else if (isAm && hours > 11)
        hours -= 12;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || secondsOfMinute < 0 || secondsOfMinute > 59)
        return false;
    seconds = static_cast<uint32_t>(TimeToSeconds(static_cast<uint16_t>(hours), static_cast<uint16_t>(minutes),
                                                  static_cast<uint16_t>(secondsOfMinute)));
    return true;
}

// The set separators and order are tried before the system's parser, so a text that fits them is
// not read in the system's order instead. A failed first try leaves `date` untouched.
bool parseDate(const Text& text, bool literal, const DateTextForms& forms, uint32_t& date)
{
    if (parseDateText(text, literal, forms, date))
        return true;
    uint32_t unused = 0;
    return parseWithSystem(text, 9, date, unused);
}

// The date part ends at the first space after the second date separator.
bool splitDateTime(const Text& text, const DateTextForms& forms, Text& datePart, Text& timePart)
{
    // For "3/15/2024 10:30" the separators are at 1 and 4 and the first space after them is at 9,
    // giving "3/15/2024" and "10:30". With no space after the date, the time part is empty.
    const Text separator = usable(forms.secondSeparator, text, u"/");
    const size_t one = text.find(separator);
    if (one == Text::npos)
        return false;
    const size_t two = text.find(separator, one + separator.size());
    const size_t from = two == Text::npos ? one + separator.size() : two + separator.size();
    const size_t space = text.find(u' ', from);
    if (space == Text::npos) {
        datePart = text;
        timePart.clear();
    } else {
        datePart = text.substr(0, space);
        timePart = trimmed(std::u16string_view(text).substr(space + 1));
    }
    return true;
}

// A text without a date separator, such as one with the month written out, goes whole to the
// system's parser. Otherwise the two parts are read apart, and a time part that is there but
// cannot be read fails the whole value.
bool parseFreeDateTime(const Text& text, const DateTextForms& forms, uint32_t& date, uint32_t& seconds)
{
    Text datePart;
    Text timePart;
    if (!splitDateTime(text, forms, datePart, timePart))
        return parseWithSystem(text, 15, date, seconds);
    if (!parseDate(datePart, false, forms, date))
        return false;
    // A date without a time is valid and keeps the null time, which differs from midnight.
    seconds = NullWord;
    return timePart.empty() || parseTimeText(timePart, false, forms, seconds);
}

// Reads free text or a formula literal such as "CDate (2024, 03, 15)" into `date`, `seconds` or
// both, depending on the type; the word it does not concern is left alone. It calls itself once,
// from type 10 with type 15.
bool parseDateTimeValue(int32_t valueType, const Text& input, uint32_t& date, uint32_t& seconds)
{
    const DateTextForms forms = defaultForms(valueType);
    const Text text = trimmed(input);
    bool literal = false;
    // Only the start of the word is compared, so for type 9 "DateTime (2024, 3, 15, 10, 30, 0)"
    // counts as a date literal too; the day is then read from "15, 10, 30, 0" as 15.
    if (valueType == 9)
        literal = startsWithNoCase(text, u"Date") || startsWithNoCase(text, u"CDate");
    else if (valueType == 10)
        literal = startsWithNoCase(text, u"Time") || startsWithNoCase(text, u"CTime");
    else
        literal = startsWithNoCase(text, u"DateTime") || startsWithNoCase(text, u"CDateTime");
    if (literal) {
        const size_t open = text.find(u'(');
        const size_t close = open == Text::npos ? Text::npos : text.find(u')', open + 1);
        if (close == Text::npos)
            return false;
        const Text arguments = text.substr(open + 1, close - open - 1);
        if (valueType == 9)
            return parseDate(arguments, true, forms, date);
        if (valueType == 10)
            return parseTimeText(arguments, true, forms, seconds);
        // The third comma parts date from time: "2024, 3, 15, 10, 30, 0" is cut into "2024, 3, 15"
        // and " 10, 30, 0". With fewer than three commas there is no time and the literal fails.
        size_t comma = Text::npos;
        for (int i = 0; i < 3; ++i) {
            comma = arguments.find(u',', comma == Text::npos ? 0 : comma + 1);
            if (comma == Text::npos)
                return false;
        }
        return parseDate(arguments.substr(0, comma), true, forms, date) &&
               parseTimeText(arguments.substr(comma + 1), true, forms, seconds);
    }
    if (valueType == 9)
        return parseDate(text, false, forms, date);
    if (valueType == 10) {
        uint32_t unusedDate = 0;
        uint32_t unusedTime = 0;
        Text datePart;
        Text timePart;
        // A time may be given as a full date and time, of which only the time part is kept. It is
        // split off only if the whole reads as a date-time; otherwise the full text is read as a
        // time.
        if (parseDateTimeValue(15, text, unusedDate, unusedTime) && splitDateTime(text, forms, datePart, timePart))
            return parseTimeText(timePart, false, forms, seconds);
        return parseTimeText(text, false, forms, seconds);
    }
    return parseFreeDateTime(text, forms, date, seconds);
}

// ---- Numbers

struct NumberSymbols {
    Text decimal = u".";
    Text thousand = u",";
    Text currency = u"$";
};

// The symbols start as ".", "," and "$" and are replaced together, when the settings are wanted
// and their format is complete.
NumberSymbols numberSymbols(bool isCurrency, bool useSettings)
{
    NumberSymbols symbols;
    const VDefaultFieldFormatSettings* defaults = useSettings ? settings() : nullptr;
    const RDFieldFormat* holder = defaults ? defaults->getSettingsForValueType(isCurrency ? 7 : 6) : nullptr;
    if (holder && holder->isComplete()) {
        const RDNumericFieldFormatInstance& format =
            isCurrency ? holder->getCurrencyFormat() : holder->getNumericFormat();
        symbols.decimal = Text(format.getDecimalSymbol().view());
        symbols.thousand = Text(format.getThousandSymbol().view());
        symbols.currency = Text(format.getCurrencySymbol().view());
    }
    noBreakToSpace(symbols.decimal);
    noBreakToSpace(symbols.thousand);
    noBreakToSpace(symbols.currency);
    return symbols;
}

// Reads a number text; false when it is empty or has an error position.
bool normalizedNumber(const CString& text, bool isCurrency, bool useSettings, Text& normalized)
{
    // Asking for the error position is what turns on the character check in NormalizeNumberText.
    // `normalized` is filled even when false is returned, so lenient callers can still read its
    // leading part.
    CString out;
    int32_t errorPosition = -1;
    NormalizeNumberText(text, out, isCurrency, &errorPosition, useSettings);
    normalized = Text(out.view());
    return !normalized.empty() && errorPosition < 0;
}

// T sets both the size of the buffer and how many low bits are kept: 300 stored as uint8_t becomes
// 44.
template <typename T> void* storeInteger(int64_t value)
{
    const T stored = static_cast<T>(value);
    return allocate(sizeof stored, &stored);
}

void* parseInteger(int32_t valueType, const CString& text, uint16_t* success, bool useSettings)
{
    Text normalized;
    if (!normalizedNumber(text, false, useSettings, normalized)) {
        setFlag(success, 0);
        // Without a flag the leading part still counts: "12abc" is stored as 12 and an empty text
        // as 0.
        if (success)
            return nullptr;
    }
    // Reading stops at the decimal point, so a fraction is dropped and not rounded: "12.9" gives
    // 12 and "-12.9" gives -12.
    const int64_t read = leadingInteger(normalized);
    int64_t value = 0;
    if (valueType == 5) {
        // Read as an unsigned 32-bit number: a negative one wraps round.
        const int64_t clamped = std::max<int64_t>(std::min<int64_t>(read, 4294967295LL), -4294967295LL);
        // "-1" becomes 4294967295. The clamp above limits the number to the 32-bit magnitude
        // first, so "5000000000" is stored as 4294967295 and not as its low bits.
        value = static_cast<int64_t>(static_cast<uint32_t>(clamped));
    } else {
        value = std::max<int64_t>(std::min<int64_t>(read, std::numeric_limits<int32_t>::max()),
                                  std::numeric_limits<int32_t>::min());
    }
    switch (valueType) {
    case 0:
        return storeInteger<int8_t>(value);
    case 1:
        return storeInteger<uint8_t>(value);
    case 2:
        return storeInteger<int16_t>(value);
    case 3:
        return storeInteger<uint16_t>(value);
    case 4:
        return storeInteger<int32_t>(value);
    default:
        return storeInteger<uint32_t>(value);
    }
}

// Types 6 and 7 are stored as a double counting hundredths: "12.5" becomes 1250. The type also
// chooses between the number and the currency symbols.
void* parseNumber(int32_t valueType, const CString& text, uint16_t* success, bool useSettings)
{
    Text normalized;
    if (!normalizedNumber(text, valueType == 7, useSettings, normalized)) {
        setFlag(success, 0);
        if (success)
            return nullptr;
    }
    // A number near the largest double has no hundredths: read as one out
    // of range is, 0.
    const double read = leadingNumber(normalized) * 100;
    // The multiplication itself can overflow to infinity even though leadingNumber returned a
    // finite number, hence this second test.
    const double hundredths = std::isfinite(read) ? read : 0;
    return allocate(sizeof hundredths, &hundredths);
}

bool equalsNoCase(const Text& text, std::u16string_view word)
{
    // An empty word matches nothing, so an empty input is not taken for a boolean whose display
    // text is empty.
    return !word.empty() && upper(text) == upper(Text(word));
}

void* parseBoolean(const CString& text, uint16_t* success)
{
    const Text input(text.view());
    // -1 marks a text that matched none of the words. It is also what is stored when the caller
    // passed no flag.
    int16_t value = -1;
    CString trueText;
    CString falseText;
    GetBooleanTexts(trueText, falseText);
    // TRUE and FALSE are tried before the format's own words, so they are understood whatever the
    // boolean format shows.
    if (equalsNoCase(input, u"TRUE"))
        value = 1;
    else if (equalsNoCase(input, u"FALSE"))
        value = 0;
    else if (equalsNoCase(input, trueText.view()))
        value = 1;
    else if (equalsNoCase(input, falseText.view()))
        value = 0;
    if (value < 0) {
        setFlag(success, 0);
        if (success)
            return nullptr;
    }
    return allocate(sizeof value, &value);
}

void* parseString(uint32_t maxLength, const CString& text)
{
    Text copy(text.view());
    // A maximum of 0 means no limit.
    if (maxLength != 0 && copy.size() > maxLength)
        copy.resize(maxLength);
    // The size is in bytes, two for each character and two for the terminator: "abc" takes 8.
    return allocate(static_cast<uint32_t>((copy.size() + 1) * 2), copy.c_str());
}

// ---- Formula text

std::string twoDigits(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u", value);
    return buffer;
}

// Writes year, month, day, the order in which parseDateText reads literal arguments: "2024, 03,
// 05".
std::string dateArguments(uint32_t date)
{
    if (date == NullWord)
        return "0, 0, 0";
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DayNumberToDate(static_cast<int32_t>(date), year, month, day);
    return std::to_string(year) + ", " + twoDigits(month) + ", " + twoDigits(day);
}

// The hour is padded only on request: 9:05 is written "9, 05, 00" in a time and "09, 05, 00" in a
// date-time.
std::string timeArguments(uint32_t seconds, bool twoDigitHour)
{
    if (seconds == NullWord)
        return "0, 0, 0";
    int32_t h = 0;
    int32_t m = 0;
    int32_t s = 0;
    SplitSecondsToHMS(static_cast<int32_t>(seconds), h, m, s);
    return (twoDigitHour ? twoDigits(static_cast<uint32_t>(h)) : std::to_string(h)) + ", " +
           twoDigits(static_cast<uint32_t>(m)) + ", " + twoDigits(static_cast<uint32_t>(s));
}

// The type's default format made plain for formula text.
bool numberFormulaText(int32_t valueType, const void* data, int32_t form, CString& text)
{
    const VDefaultFieldFormatSettings* defaults = settings();
    RDFieldFormat format;
    if (!format.isComplete())
        return false;
    if (defaults)
        defaults->applyDefaults(format, valueType);
    RDNumericFieldFormatInstance& numeric = valueType == 7 ? format.getCurrencyFormat() : format.getNumericFormat();
    // Set after applyDefaults so that these choices have the last word over the user's settings.
    // Zero must not be suppressed, as an empty result counts as a failure below.
    numeric.setUseThousandsSeparators(0);
    numeric.setNegativeType(1);
    numeric.setDecimalSymbol(u".");
    numeric.setSuppressIfZero(0);
    numeric.setDisplayReverseSign(0);
    if (valueType == 7) {
        numeric.setCurrencySymbol(u"$");
        numeric.setUseOneSymbolPerPage(0);
        numeric.setCurrencyPositionType(0);
    }
    if (valueType == 6 || valueType == 7) {
        // Copied byte by byte because `data` need not be aligned for a double.
        double hundredths = 0;
        std::memcpy(&hundredths, data, sizeof hundredths);
        FitDecimalsToValue(numeric, hundredths);
    }
    PFFormattedFieldValue value;
    if (value.formatPlain(valueType, data, format) != 0)
        return false;
    Text shown(value.getText().view());
    // CCur takes a bare number, so a leading "$" is taken off: "$12.50" becomes "CCur (12.50)".
    if (valueType == 7 && form == 2) {
        if (!shown.empty() && shown[0] == u'$')
            shown.erase(0, 1);
        shown = u"CCur (" + shown + u")";
    }
    text = CString(shown);
    return !shown.empty();
}

} // namespace

// Rewrites a displayed number with "." as the decimal symbol and the minus sign in front.
// "($1,234.50)" loses "$" and "," to become "(1234.50)" and ends as "-1234.50". An empty text
// gives an empty result with error position -1. The characters are checked only when
// `errorPosition` is given.
void NormalizeNumberText(const CString& text, CString& normalized, bool isCurrency, int32_t* errorPosition,
                         bool useSettingsSymbols)
{
    if (errorPosition)
        *errorPosition = -1;
    Text work(text.view());
    normalized = CString();
    if (work.empty())
        return;
    const NumberSymbols symbols = numberSymbols(isCurrency, useSettingsSymbols);
    noBreakToSpace(work);
    // The currency symbol goes first, as it may stand between the sign and the digits or outside
    // the blanks; trimming afterwards removes the blank that "$ 5" leaves behind.
    if (!symbols.currency.empty()) {
        const size_t at = work.find(symbols.currency);
        if (at != Text::npos)
            work.erase(at, symbols.currency.size());
    }
    replaceAll(work, symbols.thousand, u"");
    work = trimmed(work);
    // One sign is handled, in front or behind: "+5" becomes "5" and "12-" becomes "-12". Brackets
    // are looked at only when there is no such sign.
    if (!work.empty() && (work.front() == u'+' || work.front() == u'-')) {
        const bool negative = work.front() == u'-';
        work.erase(0, 1);
        if (negative)
            work.insert(0, 1, u'-');
    } else if (!work.empty() && (work.back() == u'+' || work.back() == u'-')) {
        const bool negative = work.back() == u'-';
        work.pop_back();
        if (negative)
            work.insert(0, 1, u'-');
    } else if (work.size() >= 2 && work.front() == u'(' && work.back() == u')') {
        work = u"-" + work.substr(1, work.size() - 2);
    }
    // The position found is an index into the rewritten text, not into the caller's: for "$1,2x"
    // it is 2, as the text is "12x" by then. On an error the decimal symbol has not yet been
    // replaced.
    if (errorPosition) {
        for (size_t i = 0; i < work.size(); ++i) {
            const char16_t c = work[i];
            const bool decimal = symbols.decimal.size() == 1 && c == symbols.decimal[0];
            if (decimal || c == u'-' || (c >= u'0' && c <= u'9'))
                continue;
            // An exponent needs its sign, so "1e+5" passes and "1e5" stops at index 1. The extra
            // step skips the sign just checked.
            if ((c == u'e' || c == u'E') && i + 1 < work.size() && (work[i + 1] == u'+' || work[i + 1] == u'-')) {
                ++i;
                continue;
            }
            *errorPosition = static_cast<int32_t>(i);
            normalized = CString(work);
            return;
        }
    }
    if (!symbols.decimal.empty()) {
        const size_t at = work.find(symbols.decimal);
        if (at != Text::npos)
            work.replace(at, symbols.decimal.size(), u".");
    }
    normalized = CString(work);
}

// Returns null for an unreadable text even when no flag is passed, unlike the number readers. A
// date or a time takes 4 bytes and a date-time 8.
void* ParseDateTimeLiteral(int32_t valueType, uint32_t /*maxLength*/, const CString& text, uint16_t* success)
{
    setFlag(success, 1);
    uint32_t date = NullWord;
    uint32_t seconds = NullWord;
    if ((valueType != 9 && valueType != 10 && valueType != 15) ||
        !parseDateTimeValue(valueType, Text(text.view()), date, seconds)) {
        setFlag(success, 0);
        return nullptr;
    }
    if (valueType == 9)
        return allocate(4, &date);
    if (valueType == 10)
        return allocate(4, &seconds);
    // Date first, then seconds; FormatValueAsFormulaText reads the two words in the same order.
    // The second is NullWord when the text had no time.
    const uint32_t words[2] = {date, seconds};
    return allocate(8, words);
}

// The one place where a value type is matched to its reader. `maxLength` counts characters and
// matters only for strings.
void* ParseValueTextCore(int32_t valueType, uint32_t maxLength, const CString& text, uint16_t* success,
                         uint16_t useSettingsSymbols)
{
    setFlag(success, 1);
    if (valueType >= 0 && valueType <= 5)
        return parseInteger(valueType, text, success, useSettingsSymbols != 0);
    switch (valueType) {
    case 6:
    case 7:
        return parseNumber(valueType, text, success, useSettingsSymbols != 0);
    case 8:
        return parseBoolean(text, success);
    case 9:
    case 10:
    case 15:
        return ParseDateTimeLiteral(valueType, maxLength, text, success);
    case 11:
        return parseString(maxLength, text);
    default:
        return nullptr;
    }
}

void* ParseValueTextChecked(int32_t valueType, const CString& text, uint16_t* success)
{
    return ParseValueTextCore(valueType, 0, text, success, 1);
}

// The lenient form: with no flag to report through, unreadable numbers and booleans still yield a
// buffer, while dates and times yield null.
void* ParseValueText(int32_t valueType, const CString& text)
{
    return ParseValueTextCore(valueType, 0, text, nullptr, 1);
}

// Applies the field's type and, for strings, its length to the text.
void* ParseFieldValueTextChecked(const RDFieldDefinition* field, const CString& text, uint16_t* success)
{
    if (!field)
        return nullptr;
    // A string field's length holds its terminator.
    uint32_t length = field->getValueLength();
    // The length is in bytes, so 22 bytes are 11 characters, of which 10 are left for text.
    if (field->getValueType() == 11 && length > 0)
        length = length / 2 > 0 ? length / 2 - 1 : 0;
    return ParseValueTextCore(field->getValueType(), field->getValueType() == 11 ? length : 0, text, success, 1);
}

void* ParseFieldValueText(const RDFieldDefinition* field, const CString& text)
{
    return ParseFieldValueTextChecked(field, text, nullptr);
}

// Gives the words that the default boolean format shows, or TRUE and FALSE when there is no
// complete format.
void GetBooleanTexts(CString& trueText, CString& falseText)
{
    trueText = CString(u"TRUE");
    falseText = CString(u"FALSE");
    const VDefaultFieldFormatSettings* defaults = settings();
    const RDFieldFormat* holder = defaults ? defaults->getSettingsForValueType(8) : nullptr;
    if (!holder || !holder->isComplete())
        return;
    const int32_t outputType = holder->getBooleanFormat().getOutputType();
    CString yes;
    CString no;
    // Both words are replaced or neither, so a failure on one does not mix a formatted word with a
    // built-in one.
    if (FormatBooleanText(true, outputType, yes) == 0 && FormatBooleanText(false, outputType, no) == 0) {
        trueText = yes;
        falseText = no;
    }
}

// The stored string without quotes, cut to the longest length allowed in a formula; null data
// gives an empty string.
CString StringValueRawText(const void* data)
{
    if (!data)
        return CString();
    std::u16string copy;
    Text text(AlignedStringValue(data, copy));
    if (text.size() > LongestFormulaString)
        text.resize(LongestFormulaString);
    return CString(text);
}

// Writes a value as it would stand in a formula. Forms 1 and 2 use the conversion names CDate,
// CTime and CDateTime, and form 2 also wraps currency in CCur. Null data succeeds with an empty
// text; a type outside those handled returns false.
bool FormatValueAsFormulaText(int32_t valueType, const void* data, int32_t form, CString& text)
{
    text = CString();
    if (!data)
        return true;
    const bool conversion = form == 1 || form == 2;
    switch (valueType) {
    case 11: {
        Text quoted(StringValueRawText(data).view());
        // A quote inside a formula string is written twice: say "hi" becomes "say ""hi""". The
        // length was cut before this, so the literal can end up longer than the limit.
        replaceAll(quoted, u"\"", u"\"\"");
        text = CString(u"\"" + quoted + u"\"");
        return true;
    }
    case 8: {
        // Read through memcpy, as the other types are, so the buffer needs no particular
        // alignment.
        int16_t value = 0;
        std::memcpy(&value, data, sizeof value);
        text = CString(value != 0 ? u"True" : u"False");
        return true;
    }
    case 9: {
        uint32_t date = 0;
        std::memcpy(&date, data, 4);
        text = CString::FromUtf8(std::string(conversion ? "CDate (" : "Date (") + dateArguments(date) + ")");
        return true;
    }
    case 10: {
        uint32_t seconds = 0;
        std::memcpy(&seconds, data, 4);
        text = CString::FromUtf8(std::string(conversion ? "CTime (" : "Time (") + timeArguments(seconds, false) +
                                 ")");
        return true;
    }
    case 15: {
        uint32_t words[2] = {};
        std::memcpy(words, data, 8);
        const char* prefix = form == 0 ? "DateTime (" : conversion ? "CDateTime (" : "";
        text = CString::FromUtf8(std::string(prefix) + dateArguments(words[0]) + ", " +
                                 timeArguments(words[1], words[1] != NullWord) + ")");
        return true;
    }
    default:
        if (valueType >= 0 && valueType <= 7)
            return numberFormulaText(valueType, data, form, text);
        return false;
    }
}
