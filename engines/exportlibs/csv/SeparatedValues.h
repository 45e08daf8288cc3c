#pragma once
// One line of separated values: the values joined by the separator, a
// value quoted when it holds the separator, the quote or a line end (or
// always), its quotes doubled; the line ends in CR LF.
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/exportlibs/csv/AsciiWords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lmxfcsv {

struct SeparatedValueRules {
    char16_t separator = u',';
    char16_t quote = u'"';
    bool quoteAll = false;
};

// The line's UTF-8, built value by value as each is had: a value seen in
// the job's table lasts only until the next one is asked for. The storage
// is kept from line to line.
class SeparatedUtf8Line {
public:
    explicit SeparatedUtf8Line(const SeparatedValueRules& rules = SeparatedValueRules());

    // A new line in place of the last.
    void begin();
    // Inline: most values are plain ASCII and go in on the spot.
    void add(exportlibs::WideTextView value)
    {
        m_shown = m_shown || !value.empty();
        const bool first = m_values++ == 0;
        if (m_wholeLine) {
            addToUnits(value, first);
            return;
        }
        // With an ASCII separator and quote no surrogate pair can span two
        // pieces of the line, so the line's UTF-8 is its pieces' UTF-8 in
        // turn: a plain ASCII value is narrowed straight into room for it
        // quoted; any other value is quoted or encoded on its own.
        char* out = room(2 * size_t{value.units} + 3);
        if (!first)
            *out++ = static_cast<char>(m_rules.separator);
        const asciiwords::SpecialUnits special{
            m_rules.separator, m_rules.quote, m_highest, m_separatorLanes, m_quoteLanes, m_aboveHighestLanes};
        if (!m_rules.quoteAll && asciiwords::NarrowPlain(value, special, out)) {
            m_used = static_cast<size_t>(out - m_bytes.data());
            return;
        }
        addQuotedOrEncoded(value, out);
    }
    // A value of the caller's own rather than the job's (a heading).
    void add(const std::u16string& value);
    // The line end.
    void end();
    std::string_view bytes() const { return std::string_view(m_bytes).substr(0, m_used); }
    // Whether any value of the line so far is not empty.
    bool showsAnyValue() const { return m_shown; }

private:
    // Room for `count` more bytes after the line's; where they begin. The
    // bytes past the line's are room already made: the storage grows only
    // while lines grow.
    char* room(size_t count)
    {
        if (m_bytes.size() - m_used < count)
            grow(count);
        return m_bytes.data() + m_used;
    }
    void grow(size_t count);
    // A value of a line kept as units.
    void addToUnits(exportlibs::WideTextView value, bool first);
    // A value that is not plain ASCII, or is to be quoted, from `out` on.
    void addQuotedOrEncoded(exportlibs::WideTextView value, char* out);
    // The UTF-8 of a value the narrowing could not take, after the line's.
    void addEncoded(const std::u16string& value);

    SeparatedValueRules m_rules;
    // Every unit that may ask for quotes lies at or below this one.
    char16_t m_highest;
    // A separator or quote beyond ASCII: the line is kept as units and
    // encoded whole at its end, since a separator may then pair with a
    // surrogate ending the value before it.
    bool m_wholeLine;
    // For the narrowing four units at once: each 16-bit lane the
    // separator, the quote, and what takes a unit above the highest to
    // 0x80 or more (with an ASCII separator and quote).
    uint64_t m_separatorLanes;
    uint64_t m_quoteLanes;
    uint64_t m_aboveHighestLanes;
    std::string m_bytes;
    size_t m_used = 0;
    size_t m_values = 0;
    bool m_shown = false;
    // The line's units when it is encoded whole, else a quoted value's.
    std::u16string m_units;
    std::u16string m_value;
};

} // namespace lmxfcsv
