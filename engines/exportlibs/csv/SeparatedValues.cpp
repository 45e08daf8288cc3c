#include "engines/exportlibs/csv/SeparatedValues.h"

#include "engines/exportlibs/ExportLibraryText.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace lmxfcsv {

namespace {

using namespace asciiwords;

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

// One unit of a quoted value, its quote doubled; false when it is not
// ASCII.
bool NarrowQuotedUnit(char16_t unit, char16_t quote, char*& to)
{
    if (unit >= 0x80)
        return false;
    if (unit == quote)
        *to++ = static_cast<char>(quote);
    *to++ = static_cast<char>(unit);
    return true;
}

// An all-ASCII value in quotes, its quotes doubled, as bytes from `out` on
// (at most twice its units and two), to `out` past them; false, with
// `out` unmoved, when a unit is not ASCII. The quote must be ASCII.
bool NarrowQuoted(const exportlibs::WideTextView value, char16_t quote, char*& out)
{
    const uint64_t quoteLanes = EachLane * quote;
    char* to = out;
    *to++ = static_cast<char>(quote);
    uint32_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // A word without a quote goes in whole.
        for (; value.units - i >= 4; i += 4) {
            const uint64_t word = LoadUnits(value.bytes + 2 * size_t{i});
            if (word & BeyondAscii)
                return false;
            if (LacksLanes(word, quoteLanes)) {
                StoreNarrowed(to, word);
                to += 4;
                continue;
            }
            for (uint32_t lane = 0; lane < 4; ++lane)
                (void)NarrowQuotedUnit(static_cast<char16_t>(word >> (16 * lane)), quote, to);
        }
    }
    for (; i < value.units; ++i) {
        if (!NarrowQuotedUnit(value[i], quote, to))
            return false;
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
    : m_rules(rules), m_highest(HighestSpecialUnit(rules)), m_wholeLine(rules.separator >= 0x80 || rules.quote >= 0x80),
      m_separatorLanes(EachLane * rules.separator), m_quoteLanes(EachLane * rules.quote),
      m_aboveHighestLanes(m_wholeLine ? 0 : EachLane * (0x7F - m_highest))
{
}

void SeparatedUtf8Line::begin()
{
    m_used = 0;
    m_values = 0;
    m_shown = false;
    m_units.clear();
}

void SeparatedUtf8Line::addToUnits(const exportlibs::WideTextView value, bool first)
{
    exportlibs::CopyWideText(value, m_value);
    AppendSeparatedValue(m_value, first, m_rules, m_highest, m_units);
}

void SeparatedUtf8Line::addQuotedOrEncoded(const exportlibs::WideTextView value, char* out)
{
    const bool narrowed = NarrowQuoted(value, m_rules.quote, out);
    m_used = static_cast<size_t>(out - m_bytes.data());
    if (narrowed)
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

void SeparatedUtf8Line::add(const std::u16string& value)
{
    m_shown = m_shown || !value.empty();
    const bool first = m_values++ == 0;
    if (m_wholeLine) {
        AppendSeparatedValue(value, first, m_rules, m_highest, m_units);
        return;
    }
    if (!first) {
        *room(1) = static_cast<char>(m_rules.separator);
        ++m_used;
    }
    addEncoded(value);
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
