/*
 * Builds texts by scanning UTF-16 views and returns them as new strings. The two resource
 * formatters fetch a format through AfxFindStringResource and pass it to AfxFormatText, while the
 * path helpers cut after the last separator found.
 */
#include "platform/mfc/core/AfxStrings.h"

#include "platform/mfc/core/AfxState.h"

#include <string_view>

CString AfxFormatText(const char16_t* format, const char16_t* argument, const char16_t* second)
{
    const std::u16string_view text = format ? format : u"";
    std::u16string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size()) {
            // Stays null unless the next character is 1 or 2, so "%d" is copied as it stands. A
            // null argument becomes empty text rather than a null pointer, so its marker still
            // disappears.
            const char16_t* inserted = nullptr;
            if (text[i + 1] == u'1')
                inserted = argument ? argument : u"";
            else if (text[i + 1] == u'2')
                inserted = second ? second : u"";
            if (inserted) {
                result += inserted;
                // Steps over the digit. Inserted text is not scanned again: format "%1" with the
                // argument "%2" gives "%2".
                ++i;
                continue;
            }
        }
        result.push_back(text[i]);
    }
    return CString(std::move(result));
}

void AfxFormatString1(CString& result, UINT id, const char16_t* argument)
{
    const char16_t* format = AfxFindStringResource(id);
    result = format ? AfxFormatText(format, argument) : CString();
}

void AfxFormatString2(CString& result, UINT id, const char16_t* first, const char16_t* second)
{
    const char16_t* format = AfxFindStringResource(id);
    result = format ? AfxFormatText(format, first, second) : CString();
}

BOOL AfxExtractSubString(CString& result, const char16_t* text, int index, char16_t separator)
{
    // Emptied first so that each FALSE return leaves it empty; text must therefore not point into
    // result itself.
    result.Empty();
    if (!text || index < 0)
        return FALSE;
    std::u16string_view rest = text;
    for (int part = 0; part < index; ++part) {
        const size_t end = rest.find(separator);
        if (end == std::u16string_view::npos)
            return FALSE;
        rest.remove_prefix(end + 1);
    }
    // A trailing separator opens one more, empty part: in "a\nb\n" index 1 gives "b", index 2
    // gives empty text and TRUE, and index 3 gives FALSE.
    result = CString(rest.substr(0, rest.find(separator)));
    return TRUE;
}

namespace {

CString partAfterLast(const char16_t* path, std::u16string_view separators)
{
    const std::u16string_view text = path ? path : u"";
    const size_t last = text.find_last_of(separators);
    // Without a separator the whole text is the name; a path that ends in one, such as "dir/",
    // gives empty text.
    return CString(last == std::u16string_view::npos ? text : text.substr(last + 1));
}

} // namespace

CString AfxGetFileName(const char16_t* path)
{
    return partAfterLast(path, u"/\\");
}

CString AfxGetFileTitle(const char16_t* path)
{
    return partAfterLast(path, u"/\\:");
}

BOOL AfxComparePath(const char16_t* first, const char16_t* second)
{
    const std::u16string_view a = first ? first : u"";
    const std::u16string_view b = second ? second : u"";
    return a == b ? TRUE : FALSE;
}
