/*
 * Writes quoted text and reads it back as fields or name/value pairs. Reading is layered:
 * parseQuotedPair splits at the equals sign, then has extractQuoted copy the value, which relies
 * on findQuotedEnd for the closing quote. The only state is the quote character, which no method
 * here changes, and failures leave the outputs null.
 */
#include "widgets/text/QuoteHolder.h"

#include "platform/nls/CharNext.h"

#include <algorithm>
#include <new>

namespace {

size_t quoteHolderLength(LPCWSTR text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

// A new terminated copy of the `count` units at `start`; null when memory runs out.
std::unique_ptr<WCHAR[]> quoteHolderCopy(LPCWSTR start, size_t count)
{
    std::unique_ptr<WCHAR[]> copy(new (std::nothrow) WCHAR[count + 1]);
    if (copy) {
        std::copy(start, start + count, copy.get());
        copy[count] = 0;
    }
    return copy;
}

} // namespace

BOOL QuoteHolder::quoteText(LPCWSTR text, std::unique_ptr<WCHAR[]>& quoted) const
{
    quoted.reset();
    const size_t length = text ? quoteHolderLength(text) : 0;
    const size_t quotes = text ? static_cast<size_t>(std::count(text, text + length, m_quote)) : 0;
    // The 3 extra units are the two outer quotes and the terminator: a"b has 3 units and 1 quote,
    // so 7 are needed. A null text is written as an empty field, 3 units.
    quoted.reset(new (std::nothrow) WCHAR[length + quotes + 3]);
    if (!quoted)
        return FALSE;
    size_t out = 0;
    quoted[out++] = m_quote;
    for (size_t i = 0; i < length; ++i) {
        quoted[out++] = text[i];
        if (text[i] == m_quote)
            quoted[out++] = m_quote;
    }
    quoted[out++] = m_quote;
    quoted[out] = 0;
    return TRUE;
}

BOOL QuoteHolder::findQuotedEnd(LPCWSTR text, LPCWSTR& rest) const
{
    rest = nullptr;
    if (!text || *text != m_quote)
        return FALSE;
    LPCWSTR at = CharNextW(text);
    while (*at) {
        if (*at == m_quote) {
            LPCWSTR next = CharNextW(at);
            // The unit after a quote decides: another quote makes a doubled pair, anything else,
            // the terminator included, means the field closed here. In "a""b";c the pair after a
            // is passed over and `rest` points at the semicolon.
            if (*next != m_quote) {
                rest = next;
                return TRUE;
            }
            at = CharNextW(next);
            continue;
        }
        at = CharNextW(at);
    }
    return FALSE;
}

BOOL QuoteHolder::extractQuoted(LPCWSTR text, std::unique_ptr<WCHAR[]>& field, LPCWSTR& rest) const
{
    field.reset();
    LPCWSTR end = nullptr;
    if (findQuotedEnd(text, end))
        field = quoteHolderCopy(text, static_cast<size_t>(end - text));
    // A failed copy also leaves `field` null, so `rest` is set only together with a field.
    rest = field ? end : nullptr;
    return field ? TRUE : FALSE;
}

BOOL QuoteHolder::splitAtEquals(LPCWSTR text, std::unique_ptr<WCHAR[]>& name, LPCWSTR& valueStart) const
{
    name.reset();
    valueStart = nullptr;
    if (!text)
        return FALSE;
    LPCWSTR equals = text;
    // The first equals sign splits, so a name cannot contain one, while the value may.
    while (*equals && *equals != u'=')
        ++equals;
    if (!*equals)
        return FALSE;
    name = quoteHolderCopy(text, static_cast<size_t>(equals - text));
    if (!name)
        return FALSE;
    valueStart = equals + 1;
    return TRUE;
}

BOOL QuoteHolder::parseQuotedPair(LPCWSTR text, std::unique_ptr<WCHAR[]>& name, std::unique_ptr<WCHAR[]>& value,
    LPCWSTR& rest) const
{
    value.reset();
    rest = nullptr;
    LPCWSTR valueStart = nullptr;
    // The order matters: `valueStart` is set only once the split succeeds. A split that works
    // before a bad value leaves `name` filled, hence the resets below.
    if (!splitAtEquals(text, name, valueStart) || !extractQuoted(valueStart, value, rest)) {
        name.reset();
        value.reset();
        rest = nullptr;
        return FALSE;
    }
    // For A="x";B="y" the name is A, the value is "x" with its quotes and `rest` points at B,
    // ready for the next call.
    if (*rest == u';')
        ++rest;
    return TRUE;
}
