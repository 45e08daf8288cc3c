#include "engines/exportlibs/csv/SeparatedValues.h"

#include "engines/exportlibs/ExportLibraryText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Four units of a value in one 64-bit word, as they lie in the block on a
// little-endian machine: a whole word is tested and narrowed at once.
constexpr uint64_t EachLane = 0x0001000100010001u;
constexpr uint64_t LaneBits7 = 0x0080008000800080u;
constexpr uint64_t BeyondAscii = 0xFF80FF80FF80FF80u;

uint64_t LoadUnits(const uint8_t* at)
{
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// For an all-ASCII word: whether no lane is the ASCII unit each lane of
// `unitLanes` holds. The lanes stay below 0x80 after the exclusive or, so
// adding 0x7F sets bit 7 of exactly those that are not zero, with no
// carry into the next lane.
bool LacksLanes(uint64_t word, uint64_t unitLanes)
{
    return (((word ^ unitLanes) + EachLane * 0x7F) & LaneBits7) == LaneBits7;
}

// The four ASCII units of a word as four bytes from `to` on.
void StoreNarrowed(char* to, uint64_t word)
{
    word = (word | (word >> 8)) & 0x0000FFFF0000FFFFu;
    word = (word | (word >> 16)) & 0xFFFFFFFFu;
    const auto bytes = static_cast<uint32_t>(word);
    std::memcpy(to, &bytes, sizeof bytes);
}

// The units that may ask for quotes, passed by value: a store through a
// char pointer could change anything read through a reference, which
// would then be read again for every unit. Their lanes are made once a
// line's rules are set.
struct SpecialUnits {
    char16_t separator;
    char16_t quote;
    // Every one of them lies at or below this one.
    char16_t highest;
    // Each lane the separator, the quote, and what takes a unit above the
    // highest to 0x80 or more.
    uint64_t separatorLanes;
    uint64_t quoteLanes;
    uint64_t aboveHighestLanes;

    bool holds(char16_t unit) const
    {
        return unit <= highest && (unit == separator || unit == quote || unit == u'\r' || unit == u'\n');
    }
    // For an all-ASCII word, with every special unit ASCII: most words
    // hold only units above the highest, which one addition tells.
    bool holdsAnyOf(uint64_t word) const
    {
        if (((word + aboveHighestLanes) & LaneBits7) == LaneBits7)
            return false;
        return !(LacksLanes(word, separatorLanes) && LacksLanes(word, quoteLanes) && LacksLanes(word, EachLane * u'\r')
            && LacksLanes(word, EachLane * u'\n'));
    }
};

// What narrowing one word of a plain value finds.
Narrowed NarrowedWord(uint64_t word, const SpecialUnits special)
{
    if (word & BeyondAscii)
        return Narrowed::NotAscii;
    return special.holdsAnyOf(word) ? Narrowed::NeedsQuotes : Narrowed::Plain;
}

// The units of a value that is all ASCII and needs no quotes as bytes from
// `out` on, to `out` past them; the special units must be ASCII.
Narrowed NarrowPlain(const exportlibs::WideTextView value, const SpecialUnits special, char*& out)
{
    char* to = out;
    const uint32_t units = value.units;
    if constexpr (std::endian::native == std::endian::little) {
        if (units >= 4) {
            uint32_t i = 0;
            for (; units - i >= 4; i += 4) {
                const uint64_t word = LoadUnits(value.bytes + 2 * size_t{i});
                if (const Narrowed narrowed = NarrowedWord(word, special); narrowed != Narrowed::Plain)
                    return narrowed;
                StoreNarrowed(to + i, word);
            }
            // The last units, fewer than four: one word ending at the last
            // unit, written again over the bytes it shares with the word
            // before.
            if (i < units) {
                const uint64_t word = LoadUnits(value.bytes + 2 * size_t{units - 4});
                if (const Narrowed narrowed = NarrowedWord(word, special); narrowed != Narrowed::Plain)
                    return narrowed;
                StoreNarrowed(to + units - 4, word);
            }
            out = to + units;
            return Narrowed::Plain;
        }
    }
    for (uint32_t i = 0; i < units; ++i) {
        const char16_t unit = value[i];
        if (unit >= 0x80)
            return Narrowed::NotAscii;
        if (special.holds(unit))
            return Narrowed::NeedsQuotes;
        *to++ = static_cast<char>(unit);
    }
    out = to;
    return Narrowed::Plain;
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
bool NarrowQuoted(const exportlibs::WideTextView value, const SpecialUnits special, char*& out)
{
    const char16_t quote = special.quote;
    char* to = out;
    *to++ = static_cast<char>(quote);
    uint32_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // A word without a quote goes in whole.
        for (; value.units - i >= 4; i += 4) {
            const uint64_t word = LoadUnits(value.bytes + 2 * size_t{i});
            if (word & BeyondAscii)
                return false;
            if (LacksLanes(word, special.quoteLanes)) {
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
    const SpecialUnits special{
        m_rules.separator, m_rules.quote, m_highest, m_separatorLanes, m_quoteLanes, m_aboveHighestLanes};
    char* out = room(2 * size_t{value.units} + 3);
    if (!first)
        *out++ = static_cast<char>(special.separator);
    Narrowed narrowed = m_rules.quoteAll ? Narrowed::NeedsQuotes : NarrowPlain(value, special, out);
    if (narrowed == Narrowed::NeedsQuotes && NarrowQuoted(value, special, out))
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
