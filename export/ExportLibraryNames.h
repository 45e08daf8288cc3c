#pragma once
// Comparing export library names: ASCII case is ignored, as the library
// file names are ASCII; a name is matched by its file title.
#include <string>

namespace exportnames {

inline char16_t lowerUnit(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

inline bool sameNoCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerUnit(a[i]) != lowerUnit(b[i]))
            return false;
    }
    return true;
}

// The file name part of a library name: no folder, no extension, at most
// 259 units.
inline std::u16string fileTitle(const std::u16string& name)
{
    std::u16string title = name;
    if (const size_t slash = title.find_last_of(u"/\\"); slash != std::u16string::npos)
        title.erase(0, slash + 1);
    if (const size_t dot = title.rfind(u'.'); dot != std::u16string::npos)
        title.resize(dot);
    if (title.size() > 259)
        title.resize(259);
    return title;
}

} // namespace exportnames
