#include "engines/exportlibs/csv/SeparatedValues.h"

#include "engines/exportlibs/ExportLibraryText.h"

#include <algorithm>

namespace lmxfcsv {

namespace {

// Every unit that may ask for quotes lies at or below this one: most units
// lie above it and take one comparison.
char16_t HighestSpecialUnit(const SeparatedValueRules& rules)
{
    return std::max({rules.separator, rules.quote, u'\r', u'\n'});
}

bool IsSpecialUnit(char16_t unit, const SeparatedValueRules& rules, char16_t highest)
{
    return unit <= highest && (unit == rules.separator || unit == rules.quote || unit == u'\r' || unit == u'\n');
}

// One pass over a value tells whether it needs its quotes.
bool MustQuote(const std::u16string& value, const SeparatedValueRules& rules, char16_t highest)
{
    return std::any_of(value.begin(), value.end(),
        [&rules, highest](char16_t unit) { return IsSpecialUnit(unit, rules, highest); });
}

// `value` in quotes, its quotes doubled.
void AppendQuoted(const std::u16string& value, const SeparatedValueRules& rules, std::u16string& line)
{
    line += rules.quote;
    for (char16_t unit : value) {
        if (unit == rules.quote)
            line += rules.quote;
        line += unit;
    }
    line += rules.quote;
}

// What narrowing a value into bytes came to.
enum class Narrowed { Plain, NeedsQuotes, NotAscii };

// The units of a value that is all ASCII and needs no quotes as bytes from
// `out` on, to `out` past them. The rules come by value: a store through a
// char pointer could change anything read through a reference, which would
// then be read again for every unit.
Narrowed NarrowPlain(const std::u16string& value, char16_t separator, char16_t quote, char16_t highest, char*& out)
{
    char* to = out;
    for (char16_t unit : value) {
        if (unit >= 0x80)
            return Narrowed::NotAscii;
        if (unit <= highest && (unit == separator || unit == quote || unit == u'\r' || unit == u'\n'))
            return Narrowed::NeedsQuotes;
        *to++ = static_cast<char>(unit);
    }
    out = to;
    return Narrowed::Plain;
}

// An all-ASCII value in quotes, its quotes doubled, as bytes from `out` on
// (at most twice its units and two), to `out` past them; false, with
// `out` unmoved, when a unit is not ASCII.
bool NarrowQuoted(const std::u16string& value, char16_t quote, char*& out)
{
    char* to = out;
    *to++ = static_cast<char>(quote);
    for (char16_t unit : value) {
        if (unit >= 0x80)
            return false;
        if (unit == quote)
            *to++ = static_cast<char>(quote);
        *to++ = static_cast<char>(unit);
    }
    *to++ = static_cast<char>(quote);
    out = to;
    return true;
}

// Bytes enough for the values from `first` on with their separators and
// the line end, when all are ASCII, however many of them are quoted.
size_t AsciiRoom(const std::vector<std::u16string>& values, size_t first)
{
    size_t room = 2;
    for (size_t i = first; i < values.size(); ++i)
        room += 2 * values[i].size() + 3;
    return room;
}

} // namespace

std::u16string SeparatedLine(const std::vector<std::u16string>& values, const SeparatedValueRules& rules)
{
    std::u16string line;
    AppendSeparatedLine(values, rules, line);
    return line;
}

void AppendSeparatedLine(const std::vector<std::u16string>& values, const SeparatedValueRules& rules,
    std::u16string& line)
{
    const char16_t highest = HighestSpecialUnit(rules);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += rules.separator;
        const std::u16string& value = values[i];
        if (!rules.quoteAll && !MustQuote(value, rules, highest))
            line += value;
        else
            AppendQuoted(value, rules, line);
    }
    line += u"\r\n";
}

void AppendSeparatedUtf8Line(const std::vector<std::u16string>& values, const SeparatedValueRules& rules,
    std::u16string& line, std::string& bytes)
{
    // With an ASCII separator and quote no surrogate pair can span two
    // pieces of the line, so the line's UTF-8 is its pieces' UTF-8 in turn:
    // a plain ASCII value, as most are, is narrowed straight into room made
    // once for the line; any other value is encoded on its own.
    if (rules.separator >= 0x80 || rules.quote >= 0x80) {
        line.clear();
        AppendSeparatedLine(values, rules, line);
        exportlibs::AppendUtf8(line, bytes);
        return;
    }
    const char16_t separator = rules.separator;
    const char16_t quote = rules.quote;
    const char16_t highest = HighestSpecialUnit(rules);
    size_t start = bytes.size();
    bytes.resize(start + AsciiRoom(values, 0));
    char* out = bytes.data() + start;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            *out++ = static_cast<char>(separator);
        const std::u16string& value = values[i];
        Narrowed narrowed = rules.quoteAll ? Narrowed::NeedsQuotes : NarrowPlain(value, separator, quote, highest, out);
        if (narrowed == Narrowed::NeedsQuotes && NarrowQuoted(value, quote, out))
            narrowed = Narrowed::Plain;
        if (narrowed == Narrowed::Plain)
            continue;
        bytes.resize(out - bytes.data());
        if (!rules.quoteAll && !MustQuote(value, rules, highest)) {
            exportlibs::AppendUtf8(value, bytes);
        } else {
            line.clear();
            AppendQuoted(value, rules, line);
            exportlibs::AppendUtf8(line, bytes);
        }
        start = bytes.size();
        bytes.resize(start + AsciiRoom(values, i + 1));
        out = bytes.data() + start;
    }
    *out++ = '\r';
    *out++ = '\n';
    bytes.resize(out - bytes.data());
}

} // namespace lmxfcsv
