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
// `out` on, to `out` past them. The value and the rules come by value: a
// store through a char pointer could change anything read through a
// reference, which would then be read again for every unit.
Narrowed NarrowPlain(
    const exportlibs::WideTextView value, char16_t separator, char16_t quote, char16_t highest, char*& out)
{
    char* to = out;
    for (uint32_t i = 0; i < value.units; ++i) {
        const char16_t unit = value[i];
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
bool NarrowQuoted(const exportlibs::WideTextView value, char16_t quote, char*& out)
{
    char* to = out;
    *to++ = static_cast<char>(quote);
    for (uint32_t i = 0; i < value.units; ++i) {
        const char16_t unit = value[i];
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

// One value of a line of units, after its separator.
void AppendSeparatedValue(const std::u16string& value, bool first, const SeparatedValueRules& rules,
    char16_t highest, std::u16string& line)
{
    if (!first)
        line += rules.separator;
    if (!rules.quoteAll && !MustQuote(value, rules, highest))
        line += value;
    else
        AppendQuoted(value, rules, line);
}

} // namespace

SeparatedUtf8Line::SeparatedUtf8Line(const SeparatedValueRules& rules)
    : m_rules(rules), m_highest(HighestSpecialUnit(rules)), m_wholeLine(rules.separator >= 0x80 || rules.quote >= 0x80)
{
}

void SeparatedUtf8Line::begin()
{
    m_used = 0;
    m_values = 0;
    m_shown = false;
    m_units.clear();
}

void SeparatedUtf8Line::add(const exportlibs::WideTextView value)
{
    m_shown = m_shown || !value.empty();
    const bool first = m_values++ == 0;
    if (m_wholeLine) {
        exportlibs::CopyWideText(value, m_value);
        AppendSeparatedValue(m_value, first, m_rules, m_highest, m_units);
        return;
    }
    // With an ASCII separator and quote no surrogate pair can span two
    // pieces of the line, so the line's UTF-8 is its pieces' UTF-8 in turn:
    // a plain ASCII value, as most are, is narrowed straight into room for
    // it quoted; any other value is encoded on its own.
    const char16_t separator = m_rules.separator;
    const char16_t quote = m_rules.quote;
    char* out = room(2 * size_t{value.units} + 3);
    if (!first)
        *out++ = static_cast<char>(separator);
    Narrowed narrowed = m_rules.quoteAll ? Narrowed::NeedsQuotes : NarrowPlain(value, separator, quote, m_highest, out);
    if (narrowed == Narrowed::NeedsQuotes && NarrowQuoted(value, quote, out))
        narrowed = Narrowed::Plain;
    m_used = static_cast<size_t>(out - m_bytes.data());
    if (narrowed == Narrowed::Plain)
        return;
    exportlibs::CopyWideText(value, m_value);
    addEncoded(m_value);
}

void SeparatedUtf8Line::addEncoded(const std::u16string& value)
{
    m_bytes.resize(m_used);
    if (!m_rules.quoteAll && !MustQuote(value, m_rules, m_highest)) {
        exportlibs::AppendUtf8(value, m_bytes);
    } else {
        m_units.clear();
        AppendQuoted(value, m_rules, m_units);
        exportlibs::AppendUtf8(m_units, m_bytes);
    }
    m_used = m_bytes.size();
}

void SeparatedUtf8Line::end()
{
    if (m_wholeLine) {
        m_units += u"\r\n";
        m_bytes.resize(m_used);
        exportlibs::AppendUtf8(m_units, m_bytes);
        m_used = m_bytes.size();
        return;
    }
    char* out = room(2);
    out[0] = '\r';
    out[1] = '\n';
    m_used += 2;
}

void SeparatedUtf8Line::grow(size_t count)
{
    m_bytes.resize(std::max(m_used + count, 2 * m_bytes.size()));
}

} // namespace lmxfcsv
