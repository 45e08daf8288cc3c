#pragma once
// An amount as a page shows it, in hundredths.
#include <cmath>
#include <cstdint>
#include <string>

// "1,234.50", or "$1,234.50" in a US English user's currency; an empty
// text is 0.
inline int64_t ShownAmountHundredths(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != ',' && c != '$')
            digits += c;
    return digits.empty() ? 0 : std::llround(std::stod(digits) * 100);
}
