#pragma once
// One line of separated values: the values joined by the separator, a
// value quoted when it holds the separator, the quote or a line end (or
// always), its quotes doubled; the line ends in CR LF.
#include <string>
#include <vector>

namespace lmxfcsv {

struct SeparatedValueRules {
    char16_t separator = u',';
    char16_t quote = u'"';
    bool quoteAll = false;
};

std::u16string SeparatedLine(const std::vector<std::u16string>& values, const SeparatedValueRules& rules);
// The same line appended to `line`.
void AppendSeparatedLine(const std::vector<std::u16string>& values, const SeparatedValueRules& rules,
    std::u16string& line);
// The UTF-8 of the same line appended to `bytes`. `line` is room for the
// line's units, used when the separator or the quote lies outside ASCII
// and for a value that is quoted or not all ASCII.
void AppendSeparatedUtf8Line(const std::vector<std::u16string>& values, const SeparatedValueRules& rules,
    std::u16string& line, std::string& bytes);

} // namespace lmxfcsv
