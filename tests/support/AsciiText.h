#pragma once
// UTF-16 text as a test prints it in a failure message: ASCII as it is,
// every other code unit as '?'.
#include <string>

inline std::string asciiOf(const char16_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}
