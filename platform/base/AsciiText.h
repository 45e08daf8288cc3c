#pragma once
// Comparisons of ASCII keywords in texts that may hold any bytes, with no
// locale: a file's syntax words and URI schemes are ASCII whatever the
// text around them.
#include <string_view>

// `c` with an ASCII capital folded to its small letter; any other unit as it is.
template <typename Unit> constexpr Unit FoldAsciiLetter(Unit c)
{
    return c >= Unit('A') && c <= Unit('Z') ? static_cast<Unit>(c + ('a' - 'A')) : c;
}

// Whether `text` starts with `prefix`, written in lower case, ignoring the
// case of the ASCII letters of `text`.
inline bool StartsWithAsciiNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (FoldAsciiLetter(text[i]) != prefix[i])
            return false;
    }
    return true;
}
