#pragma once
// Quoted fields and name/value pairs, as the OLAP code writes names: the
// quote character, the text with each quote character written twice, the
// quote character. Texts handed out are new arrays the caller owns; the
// "rest" pointers point into the caller's text, which must outlive them.
// Every text given must be terminated.
#include "platform/base/WinTypes.h"

#include <memory>

class QuoteHolder {
public:
    explicit QuoteHolder(WCHAR quote = u'"') : m_quote(quote) {}

    WCHAR quote() const { return m_quote; }

    // `quoted` becomes the quote, `text` with each quote doubled, the quote and
    // the terminator. FALSE (quoted null) when memory runs out.
    BOOL quoteText(LPCWSTR text, std::unique_ptr<WCHAR[]>& quoted) const;
    // `text` must open with the quote; a doubled quote inside is passed over
    // and the first single one closes the field: `rest` points just after
    // it. FALSE when the text does not open with the quote or never closes.
    BOOL findQuotedEnd(LPCWSTR text, LPCWSTR& rest) const;
    // `findQuotedEnd`, and `field` a copy of the field from its opening up to
    // and including its closing quote, the doubled quotes as they stand.
    // FALSE, with field and rest null, when there is no closed field.
    BOOL extractQuoted(LPCWSTR text, std::unique_ptr<WCHAR[]>& field, LPCWSTR& rest) const;
    // `name` a copy of the text before the first equals sign, `valueStart`
    // just after it. FALSE, both null, when there is no equals sign.
    BOOL splitAtEquals(LPCWSTR text, std::unique_ptr<WCHAR[]>& name, LPCWSTR& valueStart) const;
    // A name, an equals sign and a quoted value (kept with its quotes),
    // then an optional semicolon, which `rest` passes over. FALSE, with name
    // and value null, on any failure.
    BOOL parseQuotedPair(LPCWSTR text, std::unique_ptr<WCHAR[]>& name, std::unique_ptr<WCHAR[]>& value,
        LPCWSTR& rest) const;

private:
    WCHAR m_quote;
};
