#pragma once
// A language the code editor colours by: named colour classes, keywords
// bound to a class, delimited spans (comments, quoted texts) bound to a
// class, operator and delimiter characters, a font and the editor's
// options. A configuration is built once, registered by its language name
// (CSEditLangManager) and shared by every editor of that language, so a
// change made through one editor shows in all of them. `reloadColours` is
// where a derived configuration sets its colours again when the system's
// colours change; the base does nothing there.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A colour class: its shown name and colours, and values passed through.
struct CSEditColorRecord {
    CString name;
    COLORREF textColour = 0;
    COLORREF backColour = 0;
    short passThrough[3] = {0, 0, 0};
    short reserved = 0;
};

// A delimited span. An empty end token ends the span with its line; with
// `flag` set and a continuation token, a line ending in that token carries
// the span onto the next line.
struct SECEditKeywordInfo {
    WORD colorClass = 0;
    CString startToken;
    CString endToken;
    CString continuation;
    short flag = 0;
};

class CSSECEditLangConfig {
public:
    CSSECEditLangConfig();
    virtual ~CSSECEditLangConfig();
    CSSECEditLangConfig(const CSSECEditLangConfig&) = delete;
    CSSECEditLangConfig& operator=(const CSSECEditLangConfig&) = delete;

    BOOL setFont(LPCWSTR faceName, WORD pointSize, short first, short second);
    // The six options in order, the first being the tab size.
    BOOL setOptions(WORD tabSize, short second, short third, short fourth, short fifth, short sixth);
    // Each character of each given text joins its set: operators,
    // delimiters and three more sets no language of ours fills.
    BOOL setCharacterSets(LPCWSTR operators, LPCWSTR delimiters, LPCWSTR third, LPCWSTR fourth, LPCWSTR fifth);
    // Registers a colour class (shown as `displayName` when given); a name
    // registered before keeps its index and takes the new record.
    BOOL addColorClass(LPCWSTR name, LPCWSTR displayName, short first, COLORREF textColour, short second,
                       COLORREF backColour, short third);
    // A span from `startToken` to `endToken` in class `className` (index 0
    // when that class is unknown); every proper prefix of the start token
    // becomes a key without a record, so that a scanner knows to read on.
    BOOL addDelimiter(LPCWSTR className, LPCWSTR startToken, LPCWSTR endToken, LPCWSTR continuation, short flag);
    // The blank- or tab-separated words of `keywords`, less those of
    // `excludedKeywords`, join class `className`; FALSE, nothing changed,
    // when the class is not registered.
    BOOL addKeywords(LPCWSTR className, LPCWSTR keywords, LPCWSTR excludedKeywords);
    // Drops every keyword; colour classes and spans stay.
    BOOL clearKeywords();
    // Sets the colour classes again; nothing in the base.
    virtual void reloadColours();

    // The index of a colour class; -1 when it is not registered.
    int colorClassIndex(const std::u16string& name) const;
    int colorClassCount() const { return static_cast<int>(m_colorClasses.size()); }
    // Null for an index out of range.
    const CSEditColorRecord* colorClass(int index) const;
    const std::map<std::u16string, WORD>& keywords() const { return m_keywords; }
    // The class of a word of the text (keywords compare ignoring ASCII case); -1 when it is none.
    int keywordClass(std::u16string_view word) const;
    // Whether `token` is a key of the span map, and its record (null for a prefix key or no key).
    bool hasSpanKey(const std::u16string& token) const { return m_spans.count(token) != 0; }
    const SECEditKeywordInfo* span(const std::u16string& token) const;
    // The longest start token, which bounds how far a scanner reads ahead.
    size_t longestSpanToken() const { return m_longestSpanToken; }
    // Whether some start token begins with `c`.
    bool startsSpan(char16_t c) const { return m_spanStarts.test(c); }
    bool isOperator(char16_t c) const { return m_characterSets[0].test(c); }
    bool isDelimiter(char16_t c) const { return m_characterSets[1].test(c); }
    bool inCharacterSet(int set, char16_t c) const { return m_characterSets.at(static_cast<size_t>(set)).test(c); }

    const CString& fontFace() const { return m_fontFace; }
    WORD fontSize() const { return m_fontSize; }
    WORD tabSize() const { return static_cast<WORD>(m_options[0]); }
    short option(int index) const { return m_options.at(static_cast<size_t>(index)); }

private:
    void rebuildKeywordLookup();

    std::vector<std::unique_ptr<CSEditColorRecord>> m_colorClasses;
    std::unordered_map<std::u16string, int> m_classIndex;
    std::map<std::u16string, WORD> m_keywords;
    // Derived from the keyword map: the words folded to ASCII lower case.
    std::unordered_map<std::u16string, WORD> m_keywordLookup;
    std::unordered_map<std::u16string, std::unique_ptr<SECEditKeywordInfo>> m_spans;
    size_t m_longestSpanToken = 0;
    std::bitset<65536> m_spanStarts;
    std::array<std::bitset<65536>, 5> m_characterSets;
    CString m_fontFace;
    WORD m_fontSize = 10;
    short m_fontValues[2] = {0, 0};
    std::array<short, 6> m_options = {4, 0, 0, 0, 0, 0};
};
