/*
 * Reads and writes the "Name=Value;" text. The parser moves one index, `at`, from pair to pair and
 * appends each pair to the caller's list, while the writer quotes a single value and leaves
 * joining names and values to its caller.
 */
#include "engines/queryengine/QEConnectionText.h"

namespace {

std::u16string trimmed(const std::u16string& text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

} // namespace

// `pairs` is appended to, not cleared, and after a false return it still holds the pairs read
// before the bad one.
bool ParseConnectionText(const std::u16string& text, QEConnectionPairs& pairs)
{
    size_t at = 0;
    while (at < text.size()) {
        // An empty pair (";;", "; ;") is none.
        if (text[at] == u';' || text[at] == u' ') {
            ++at;
            continue;
        }
        const size_t equals = text.find(u'=', at);
        if (equals == std::u16string::npos)
            return trimmed(text.substr(at)).empty();
        std::u16string name = trimmed(text.substr(at, equals - at));
        // The search for "=" runs past any ";", so in "A;B=1" the name comes out as "A;B"; the ";"
        // in it shows that "A" had no "=".
        if (name.empty() || name.find(u';') != std::u16string::npos)
            return false;
        at = equals + 1;
        while (at < text.size() && text[at] == u' ')
            ++at;
        std::u16string value;
        if (at < text.size() && text[at] == u'{') {
            // "}}" adds one "}" and goes on, a single "}" ends the value: "{a}}b;c}" gives
            // "a}b;c". Reaching the end of the text first is a failure.
            for (++at;; ++at) {
                if (at >= text.size())
                    return false;
                if (text[at] == u'}') {
                    if (at + 1 < text.size() && text[at + 1] == u'}') {
                        value += u'}';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                value += text[at];
            }
            while (at < text.size() && text[at] == u' ')
                ++at;
            // Only spaces may stand between the closing brace and the next ";", so "{a}b" is
            // refused.
            if (at < text.size() && text[at] != u';')
                return false;
        } else {
            // Only ";" ends a bare value, so "A=b=c" gives "b=c", and "A=" at the end of the text
            // gives an empty value.
            const size_t end = text.find(u';', at);
            value = trimmed(text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at));
            at = end == std::u16string::npos ? text.size() : end;
        }
        if (at < text.size())
            ++at;
        pairs.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

std::u16string ConnectionTextValue(const std::u16string& value)
{
    if (value.find_first_of(u";{}") == std::u16string::npos && (value.empty() || value.front() != u' '))
        return value;
    std::u16string quoted = u"{";
    for (char16_t c : value) {
        quoted += c;
        // Only "}" is doubled, as the parser takes "{" inside braces literally: "a}b" becomes
        // "{a}}b}".
        if (c == u'}')
            quoted += c;
    }
    return quoted + u"}";
}
