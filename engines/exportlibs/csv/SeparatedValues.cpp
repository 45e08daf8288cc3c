#include "engines/exportlibs/csv/SeparatedValues.h"

#include <algorithm>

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
    // One pass over a value tells whether it needs its quotes. Most units
    // lie above every unit that asks for them and take one comparison.
    const char16_t highest = std::max({rules.separator, rules.quote, u'\r', u'\n'});
    const auto mustQuote = [&rules, highest](const std::u16string& value) {
        return std::any_of(value.begin(), value.end(), [&rules, highest](char16_t unit) {
            return unit <= highest
                && (unit == rules.separator || unit == rules.quote || unit == u'\r' || unit == u'\n');
        });
    };
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += rules.separator;
        const std::u16string& value = values[i];
        if (!rules.quoteAll && !mustQuote(value)) {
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
