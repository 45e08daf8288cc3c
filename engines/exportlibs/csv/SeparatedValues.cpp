#include "engines/exportlibs/csv/SeparatedValues.h"

#include <iterator>

namespace lmxfcsv {

std::u16string SeparatedLine(const std::vector<std::u16string>& values, const SeparatedValueRules& rules)
{
    std::u16string line;
    AppendSeparatedLine(values, rules, line);
    return line;
}

void AppendSeparatedLine(const std::vector<std::u16string>& values, const SeparatedValueRules& rules,
    std::u16string& line)
{
    const char16_t quotedFor[] = {rules.separator, rules.quote, u'\r', u'\n'};
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += rules.separator;
        const std::u16string& value = values[i];
        const bool quoted
            = rules.quoteAll || value.find_first_of(quotedFor, 0, std::size(quotedFor)) != std::u16string::npos;
        if (!quoted) {
            line += value;
            continue;
        }
        line += rules.quote;
        for (char16_t unit : value) {
            if (unit == rules.quote)
                line += rules.quote;
            line += unit;
        }
        line += rules.quote;
    }
    line += u"\r\n";
}

} // namespace lmxfcsv
