#pragma once
// Comparisons of ASCII keywords in texts that may hold any bytes, with no
// locale: a file's syntax words and URI schemes are ASCII whatever the
// text around them.
#include <string_view>

// Whether `text` starts with `prefix`, written in lower case, ignoring the
// case of the ASCII letters of `text`.
inline bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}
