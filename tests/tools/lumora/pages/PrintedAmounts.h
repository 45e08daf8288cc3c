#pragma once
// Amounts as the pages print them, read back for comparison with SQLite.
#include <cmath>
#include <cstdlib>
#include <string>

// "1,234.50" in hundredths.
[[nodiscard]] inline long long PrintedHundredths(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != ',')
            digits += c;
    return std::llround(std::strtod(digits.c_str(), nullptr) * 100);
}
