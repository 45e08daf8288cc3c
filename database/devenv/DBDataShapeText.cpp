/*
 * Recognises commands that shape rows and rewrites their connection text for the data-shape
 * provider. DataShapeConnectionText lets findProvider locate the Provider key, then splices the
 * new provider in front and renames the old key, leaving the other characters of the text
 * untouched. Parsing works on views into the caller's text, so these must not outlive it.
 */
#include "database/devenv/DBDataShapeText.h"

#include <string>
#include <string_view>

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

char16_t lowered(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Whether `text` begins with the lower-case `prefix`, ignoring case.
bool beginsWith(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t at = 0; at < prefix.size(); ++at)
        if (lowered(text[at]) != prefix[at])
            return false;
    return true;
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Where the key "provider" of `text` begins (its first character past the
// blanks), and its value; false when no pair has that key.
bool findProvider(std::u16string_view text, size_t& keyAt, std::u16string_view& value)
{
    size_t pairStart = 0;
    // The bound includes text.size(), where substr still gives an empty pair. After the last pair,
    // end is text.size(), so pairStart becomes one more and the loop stops.
    while (pairStart <= text.size()) {
        // A pair ends at the first ";" outside quotes.
        size_t end = pairStart;
        char16_t quote = 0;
        // A semicolon in quotes does not split: in Extended Properties="a;Provider=b";Provider=c
        // the value found is c. An unclosed quote runs to the end of the text.
        for (; end < text.size(); ++end) {
            const char16_t c = text[end];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u';') {
                break;
            }
        }
        const std::u16string_view pair = text.substr(pairStart, end - pairStart);
        const size_t equals = pair.find(u'=');
        if (equals != std::u16string_view::npos) {
            const std::u16string_view key = trimmed(pair.substr(0, equals));
            // The exact length keeps out longer keys; Data Provider has 13 characters. The trimmed
            // key is still a view into pair, which makes the pointer difference below a valid
            // offset.
            if (key.size() == 8 && beginsWith(key, u"provider")) {
                keyAt = pairStart + static_cast<size_t>(key.data() - pair.data());
                value = trimmed(pair.substr(equals + 1));
                return true;
            }
        }
        pairStart = end + 1;
    }
    return false;
}

} // namespace

bool IsDataShapeCommand(const CString& commandText)
{
    std::u16string_view text(commandText.GetString(), static_cast<size_t>(commandText.GetLength()));
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return beginsWith(text, u"shape");
}

CString DataShapeConnectionText(const CString& connectionText)
{
    const std::u16string_view text(connectionText.GetString(), static_cast<size_t>(connectionText.GetLength()));
    size_t keyAt = 0;
    std::u16string_view provider;
    std::u16string shaped = u"Provider=MSDataShape;";
    if (!findProvider(text, keyAt, provider)) {
        shaped += text;
        return CString(shaped.data(), static_cast<int>(shaped.size()));
    }
    // Because of this return, applying the function to its own result changes nothing.
    if (beginsWith(provider, u"msdatashape"))
        return connectionText;
    // Provider=SQLOLEDB;Data Source=s becomes Provider=MSDataShape;Data Provider=SQLOLEDB;Data
    // Source=s. Since keyAt lies past any blanks before the key, those stay in front of the
    // inserted word.
    shaped += text.substr(0, keyAt);
    shaped += u"Data ";
    shaped += text.substr(keyAt);
    return CString(shaped.data(), static_cast<int>(shaped.size()));
}
