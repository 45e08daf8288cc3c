/*
 * Converts the expert's typed constants to formula source and display text, and reads such text
 * back. The built-in implementation switches on the field type and leaves the work to the helpers
 * above it: the formatting ones turn day numbers, seconds and hundredths into text, the parsing
 * ones trim, split and range-check before they convert. Display text falls back on the plain
 * formula form for types without a display form of their own. An installed replacement is held in
 * one global pointer, and GetFormulaExpertValueTexts chooses between it and the built-in object on
 * each call.
 */
#include "formula/expert/FormulaExpertValueTexts.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The default formats show two decimals; a value that needs more gets as
// many as it needs, so that its text reads back as the same value.
constexpr int MinimumDecimals = 2;
constexpr int MaximumDecimals = 15;

// Writes fixed notation, without an exponent, so the digits after the point are exactly
// `decimals`.
std::string decimalText(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Tries two decimals first and adds one at a time until the text parses back to the same double.
// For 12.5 hundredths the value is 0.125: two decimals do not read back as it, three give "0.125"
// and end the search.
std::string numberText(double hundredths, bool whole)
{
    const double value = hundredths / 100.0;
    if (whole)
        return decimalText(value, 0);
    for (int decimals = MinimumDecimals; decimals <= MaximumDecimals; ++decimals) {
        std::string text = decimalText(value, decimals);
        if (std::strtod(text.c_str(), nullptr) == value)
            return text;
    }
    // Reached by values such as one third, which no text of up to 15 decimals reproduces exactly;
    // the longest attempt is then used.
    return decimalText(value, MaximumDecimals);
}

// The pattern must hold one signed and two unsigned conversions in that order, as the arguments
// are passed on to snprintf unchecked.
CString formatted(const char* pattern, int a, unsigned b, unsigned c)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return CString::FromUtf8(buffer);
}

// "y, mm, dd" ("0, 0, 0" for no date).
CString dateArguments(int32_t date)
{
    if (date < 0)
        return CString(u"0, 0, 0");
    const DateParts parts = DatePartsOf(date);
    // 5 March 2024 gives "2024, 03, 05"; the year is not padded.
    return formatted("%d, %02u, %02u", parts.year, parts.month, parts.day);
}

// "h, mm, ss" ("0, 0, 0" for no time); `padHours` gives the hour two
// digits, as a date-time's is.
CString timeArguments(int32_t time, bool padHours)
{
    if (time < 0)
        return CString(u"0, 0, 0");
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    SplitSecondsToHMS(time, hours, minutes, seconds);
    // 32707 seconds are 9 hours, 5 minutes and 7 seconds: "9, 05, 07", or "09, 05, 07" with
    // padHours.
    return formatted(padHours ? "%02d, %02u, %02u" : "%d, %02u, %02u", hours, static_cast<unsigned>(minutes),
        static_cast<unsigned>(seconds));
}

CString dateDisplay(int32_t date)
{
    // No date shows as nothing, whereas dateArguments must still write three arguments to keep the
    // literal complete.
    if (date < 0)
        return CString();
    const DateParts parts = DatePartsOf(date);
    return formatted("%d/%02u/%02u", parts.year, parts.month, parts.day);
}

CString timeDisplay(int32_t time)
{
    if (time < 0)
        return CString();
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    SplitSecondsToHMS(time, hours, minutes, seconds);
    return formatted("%02d:%02u:%02u", hours, static_cast<unsigned>(minutes), static_cast<unsigned>(seconds));
}

std::string trimmed(const std::string& text)
{
    // A text of nothing but blanks has no first character to keep and becomes empty, which the
    // callers test for.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        // The length test comes first, so a text shorter than the prefix fails without being read
        // past its end. The cast is needed because tolower is undefined for negative char values,
        // which UTF-8 bytes can be.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(prefix[i]))
            return false;
    }
    return true;
}

// Removes "$" once and every ",", trims, and moves a sign in front; false
// for a character a number cannot hold.
bool normalizeNumber(std::string text, std::string& normal)
{
    // The symbol goes before the sign is looked for, so "$-5" and "-$5" both become "-5".
    if (const size_t symbol = text.find('$'); symbol != std::string::npos)
        text.erase(symbol, 1);
    std::erase(text, ',');
    text = trimmed(text);
    if (text.empty())
        return false;
    bool negative = false;
    // One sign notation is taken off: leading, trailing or parentheses. "($1,234.50)" has become
    // "(1234.50)" by now and ends as "-1234.50", and "5-" ends as "-5". A second sign, as in
    // "-(5)", stays in the text and is rejected by the character check below.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.erase(0, 1);
    } else if (text.back() == '+' || text.back() == '-') {
        negative = text.back() == '-';
        text.pop_back();
    } else if (text.size() > 1 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = text.substr(1, text.size() - 2);
    }
    // Trimmed again for blanks between the sign and the digits, as in "- 5".
    text = trimmed(text);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.')
            continue;
        // An exponent needs its sign.
        if ((c == 'e' || c == 'E') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            // Steps over the exponent's sign, which the check would otherwise refuse: "1e+5"
            // passes and "1e5" does not.
            ++i;
            continue;
        }
        return false;
    }
    // A lone sign or "()" has nothing left once the sign is removed.
    if (text.empty())
        return false;
    normal = (negative ? "-" : "") + text;
    return true;
}

// The decimal integers of `text` split at `separator`; `count` parts.
bool readParts(const std::string& text, char separator, size_t count, std::vector<long>& parts)
{
    parts.clear();
    size_t start = 0;
    while (parts.size() < count) {
        // The last part runs to the end of the text instead of to a separator; an earlier part
        // without a separator after it means there are too few parts.
        const size_t end = parts.size() + 1 == count ? text.size() : text.find(separator, start);
        if (end == std::string::npos)
            return false;
        const std::string part = trimmed(text.substr(start, end - start));
        char* stop = nullptr;
        const long value = std::strtol(part.c_str(), &stop, 10);
        // An empty part, or one that does not begin with a number, fails the whole read.
        if (part.empty() || stop == part.c_str())
            return false;
        parts.push_back(value);
        start = end + 1;
    }
    return true;
}

bool dateOf(const std::vector<long>& parts, int32_t& date)
{
    const long year = parts[0];
    // Three zeros are how dateArguments writes no date, so they must be recognized before the year
    // check, which would refuse year 0.
    if (year == 0 && parts[1] == 0 && parts[2] == 0) {
        date = -1;
        return true;
    }
    // These year limits also fit int16_t, so the cast below keeps the year unchanged.
    if (year < 100 || year > 9999 || parts[1] < 0 || parts[2] < 0)
        return false;
    date = DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(parts[1]),
        static_cast<uint16_t>(parts[2]));
    // A negative day number counts as failure here, since -1 is reserved for no date.
    return date >= 0;
}

bool timeOf(const std::vector<long>& parts, int32_t& time)
{
    if (parts[0] < 0 || parts[1] < 0 || parts[2] < 0)
        return false;
    time = TimeToSeconds(static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
        static_cast<uint16_t>(parts[2]));
    return time >= 0;
}

bool parseTime(const std::string& text, char separator, int32_t& time)
{
    std::vector<long> parts;
    // Three parts must be tried before two: read as two, "9:05:07" would have "05:07" as its last
    // part, and the seconds would be lost.
    if (readParts(text, separator, 3, parts))
        return timeOf(parts, time);
    if (!readParts(text, separator, 2, parts))
        return false;
    // Hours and minutes alone mean zero seconds, so "9:05" is 32700 seconds.
    parts.push_back(0);
    return timeOf(parts, time);
}

// The text between the first "(" and the ")" after it.
bool literalArguments(const std::string& text, std::string& arguments)
{
    const size_t open = text.find('(');
    // The search for ")" starts at the "(", so a ")" in front of it is ignored.
    const size_t close = open == std::string::npos ? open : text.find(')', open);
    if (close == std::string::npos)
        return false;
    arguments = text.substr(open + 1, close - open - 1);
    return true;
}

// Accepts both the literal form with its arguments in parentheses and the display form, chosen by
// how the trimmed text begins. `value` may be partly filled when the result is false.
bool parseDateLike(int32_t fieldType, const std::string& input, FormulaExpertScalar& value)
{
    const std::string text = trimmed(input);
    std::vector<long> parts;
    std::string arguments;
    if (fieldType == ExpertFieldType::DateTime) {
        if (startsWithNoCase(text, "DateTime") || startsWithNoCase(text, "CDateTime")) {
            // The first three of the six arguments are the date and the last three the time.
            if (!literalArguments(text, arguments) || !readParts(arguments, ',', 6, parts))
                return false;
            const std::vector<long> date(parts.begin(), parts.begin() + 3);
            const std::vector<long> time(parts.begin() + 3, parts.end());
            return dateOf(date, value.date) && timeOf(time, value.time);
        }
        const size_t first = text.find('/');
        const size_t second = first == std::string::npos ? first : text.find('/', first + 1);
        // The blank that separates date and time is looked for only after the second "/", so
        // blanks around the first "/" do not split the text. With a "/" missing, the whole text
        // goes to readParts, which refuses it.
        const size_t blank = second == std::string::npos ? second : text.find(' ', second);
        const std::string datePart = blank == std::string::npos ? text : text.substr(0, blank);
        const std::string timePart = blank == std::string::npos ? std::string() : trimmed(text.substr(blank + 1));
        if (!readParts(datePart, '/', 3, parts) || !dateOf(parts, value.date))
            return false;
        // A date without a time is accepted and keeps -1, matching how formatDisplayText shows
        // such a value.
        value.time = -1;
        return timePart.empty() || parseTime(timePart, ':', value.time);
    }
    const bool literal = fieldType == ExpertFieldType::Date ? startsWithNoCase(text, "Date") || startsWithNoCase(text, "CDate")
                                               : startsWithNoCase(text, "Time") || startsWithNoCase(text, "CTime");
    if (literal && !literalArguments(text, arguments))
        return false;
    const std::string& body = literal ? arguments : text;
    // Literal arguments are separated by commas; display text uses "/" in dates and ":" in times.
    const char separator = literal ? ',' : (fieldType == ExpertFieldType::Date ? '/' : ':');
    if (fieldType == ExpertFieldType::Date)
        return readParts(body, separator, 3, parts) && dateOf(parts, value.date);
    return parseTime(body, separator, value.time);
}

// Keeps no state, so one shared instance can serve all callers.
class BuiltInValueTexts : public FormulaExpertValueTexts {
public:
    bool formatAsFormulaText(const FormulaExpertScalar& value, uint32_t form, CString& text) override
    {
        const bool converted = form != FormulaTextForm::Plain;
        switch (value.fieldType) {
        case ExpertFieldType::String:
            // Longer strings are cut to 65534 characters. The text is not quoted here;
            // FormulaExpertStringValue adds the quotes for formula source.
            text = value.text.Left(65534);
            return true;
        case ExpertFieldType::Boolean:
            text = value.boolean ? CString(u"True") : CString(u"False");
            return true;
        case ExpertFieldType::Date:
            text = CString(converted ? u"CDate (" : u"Date (") + dateArguments(value.date) + u")";
            return true;
        case ExpertFieldType::Time:
            text = CString(converted ? u"CTime (" : u"Time (") + timeArguments(value.time, false) + u")";
            return true;
        case ExpertFieldType::DateTime:
            // The hour is padded here but not in a plain time: "CDateTime (2024, 03, 05, 09, 05,
            // 07)" against "CTime (9, 05, 07)".
            text = CString(converted ? u"CDateTime (" : u"DateTime (") + dateArguments(value.date) + u", "
                + timeArguments(value.time, true) + u")";
            return true;
        case ExpertFieldType::WholeNumber:
        case ExpertFieldType::Number:
            text = CString::FromUtf8(numberText(value.hundredths, value.fieldType == ExpertFieldType::WholeNumber));
            return true;
        case ExpertFieldType::Currency: {
            // Currency is never shortened to an integer: 500 hundredths give "$5.00", or "CCur
            // (5.00)" in the Basic form.
            const CString amount = CString::FromUtf8(numberText(value.hundredths, false));
            text = form == FormulaTextForm::Basic ? CString(u"CCur (") + amount + u")" : CString(u"$") + amount;
            return true;
        }
        default:
            text.Empty();
            return false;
        }
    }

    bool formatDisplayText(const FormulaExpertScalar& value, CString& text) override
    {
        switch (value.fieldType) {
        case ExpertFieldType::Date:
            text = dateDisplay(value.date);
            return true;
        case ExpertFieldType::Time:
            text = timeDisplay(value.time);
            return true;
        case ExpertFieldType::DateTime:
            text = dateDisplay(value.date);
            // The blank is added only between two present halves, so a value with just a time
            // shows no leading blank and one with neither shows nothing.
            if (value.time >= 0)
                text += (text.IsEmpty() ? CString() : CString(u" ")) + timeDisplay(value.time);
            return true;
        default:
            // Numbers, currency, booleans and strings look the same as their plain source; an
            // unknown type comes back as false with the text emptied.
            return formatAsFormulaText(value, FormulaTextForm::Plain, text);
        }
    }

    bool parseValueText(int32_t fieldType, const CString& text, FormulaExpertScalar& value) override
    {
        // Resetting first means that fields of other types hold their defaults, and that the
        // caller's earlier contents are gone even when the read fails.
        value = FormulaExpertScalar();
        value.fieldType = fieldType;
        const std::string input = text.ToUtf8();
        switch (fieldType) {
        case ExpertFieldType::WholeNumber:
        case ExpertFieldType::Number:
        case ExpertFieldType::Currency: {
            std::string normal;
            if (!normalizeNumber(input, normal))
                return false;
            const double number = std::strtod(normal.c_str(), nullptr);
            // A whole number drops its fraction toward zero before scaling: "-7.9" gives -700,
            // where Number gives about -790.
            value.hundredths = fieldType == ExpertFieldType::WholeNumber ? std::trunc(number) * 100.0 : number * 100.0;
            // A number too large for its scale of 100 is no number.
            return std::isfinite(value.hundredths);
        }
        case ExpertFieldType::Boolean: {
            // The size test turns the prefix comparison into one of the whole word, so "trueish"
            // is refused. For "false" nothing is assigned, as the reset left 0.
            const std::string word = trimmed(input);
            if (word.size() == 4 && startsWithNoCase(word, "true"))
                value.boolean = 1;
            else if (!(word.size() == 5 && startsWithNoCase(word, "false")))
                return false;
            return true;
        }
        case ExpertFieldType::String:
            // Taken unchanged: blanks are kept and quotes are not removed.
            value.text = text;
            return true;
        case ExpertFieldType::Date:
        case ExpertFieldType::Time:
        case ExpertFieldType::DateTime:
            return parseDateLike(fieldType, input, value);
        default:
            return false;
        }
    }
};

// Null while the built-in texts answer. The pointer does not own its object, which must stay alive
// until another installation replaces it.
FormulaExpertValueTexts* g_installed = nullptr;

} // namespace

FormulaExpertValueTexts& BuiltInFormulaExpertValueTexts()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialization.
    static BuiltInValueTexts texts;
    return texts;
}

// The choice is made anew on each call; a caller that keeps the reference would not notice a later
// installation.
FormulaExpertValueTexts& GetFormulaExpertValueTexts()
{
    return g_installed ? *g_installed : BuiltInFormulaExpertValueTexts();
}

// Passing the returned pointer back in restores the earlier state, including null for the built-in
// texts.
FormulaExpertValueTexts* SetFormulaExpertValueTexts(FormulaExpertValueTexts* texts)
{
    FormulaExpertValueTexts* previous = g_installed;
    g_installed = texts;
    return previous;
}
