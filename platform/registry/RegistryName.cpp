#include "platform/registry/RegistryName.h"

#include "platform/base/Utf.h"

#include <algorithm>

namespace {

char16_t upcase(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A pairs capital and small letters side by side; which of
    // the two comes first changes at U+0139 and again at U+014A and U+0179.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return static_cast<char16_t>(c & ~1u);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1u) == 0 ? static_cast<char16_t>(c - 1) : c;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB))
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);
    return c;
}

} // namespace

bool RegistryIsWritableText(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < 0x20)
            return false;
        if (StartsSurrogatePair(text, i))
            ++i;
        else if (IsSurrogate(c))
            return false;
    }
    return true;
}

int RegistryCompareNames(std::u16string_view a, std::u16string_view b)
{
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        char16_t left = upcase(a[i]);
        char16_t right = upcase(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool RegistryIsValidValueName(std::u16string_view name)
{
    return name.size() <= RegistryMaxValueNameLength && RegistryIsWritableText(name);
}

bool RegistryIsValidKeyName(std::u16string_view name)
{
    return !name.empty() && name.size() <= RegistryMaxKeyNameLength && name.find(u'\\') == std::u16string_view::npos
        && RegistryIsWritableText(name);
}

bool RegistrySplitPath(std::u16string_view path, std::vector<std::u16string>& names)
{
    names.clear();
    if (!path.empty() && path.back() == u'\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    size_t start = 0;
    while (true) {
        size_t end = path.find(u'\\', start);
        std::u16string_view name = path.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        if (!RegistryIsValidKeyName(name) || names.size() == RegistryMaxKeyDepth) {
            names.clear();
            return false;
        }
        names.emplace_back(name);
        if (end == std::u16string_view::npos)
            return true;
        start = end + 1;
    }
}
