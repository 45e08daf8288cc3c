/*
 * Splits an OLAP connection text into its items and rebuilds it without those whose key is a
 * credential. Splitting, trimming and unquoting return views into the caller's text, so that text
 * must outlive them; only the stripped result is a new string.
 */
#include "report/olap/OlapConnectionCredentials.h"

#include <string>

namespace {

constexpr const char16_t* CredentialKeys[] = {u"USR", u"USER", u"PASSWORD", u"PASSWD", u"PWD"};

// Where the item starting at `start` ends: at the next ";" outside quotes,
// or the end of the text.
size_t itemEnd(std::u16string_view text, size_t start)
{
    char16_t quote = 0;
    bool inValue = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (!inValue && c == u'=') {
            // Only the first "=" starts the value. Quotes before it are ordinary characters and do
            // not hide a ";".
            inValue = true;
        } else if (inValue && (c == u'"' || c == u'\'')) {
            quote = c;
        } else if (c == u';') {
            return i;
        }
    }
    // A quote that is never closed makes the item run to the end of the text.
    return text.size();
}

} // namespace

std::u16string_view TrimOlapConnectionText(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

std::u16string_view UnquoteOlapConnectionValue(std::u16string_view value)
{
    value = TrimOlapConnectionText(value);
    // The size test keeps a lone quote from counting as both ends. One pair is removed, and blanks
    // inside it stay.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool IsOlapCredentialKey(std::u16string_view key)
{
    const CString text(TrimOlapConnectionText(key));
    for (const char16_t* credential : CredentialKeys) {
        if (text.CompareNoCase(credential) == 0)
            return true;
    }
    return false;
}

std::vector<std::u16string_view> SplitOlapConnectionItems(std::u16string_view text)
{
    std::vector<std::u16string_view> items;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = itemEnd(text, start);
        items.push_back(text.substr(start, end - start));
        // "a;;b" gives a, an empty item and b, but "a;" gives only a, as the start then equals the
        // size.
        start = end == text.size() ? end : end + 1;
    }
    return items;
}

CString StripOlapConnectionCredentials(const CString& text)
{
    const std::u16string_view view = text.view();
    std::u16string kept;
    for (const std::u16string_view item : SplitOlapConnectionItems(view)) {
        const size_t equals = item.find(u'=');
        // An item without "=" is kept even if its text equals a credential key.
        if (equals != std::u16string_view::npos && IsOlapCredentialKey(item.substr(0, equals)))
            continue;
        if (!kept.empty())
            kept += u';';
        kept += item;
    }
    // "PWD=x;A=1;" becomes "A=1;", while "PWD=x;" becomes empty, without a lone separator.
    if (!kept.empty() && !view.empty() && view.back() == u';')
        kept += u';';
    return CString(std::move(kept));
}
