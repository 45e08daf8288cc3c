/*
 * Stores the colouring rules of a language and answers the lookups made while text is coloured.
 * Colour classes come first: `addKeywords` and `addDelimiter` turn a class name into an index at
 * the time of the call and store only the index. Indexes stay valid because classes are appended
 * or replaced in place, never removed. Keywords are held twice, as written and folded to lower
 * case, and the folded map is derived anew whenever the first one gains words.
 */
#include "widgets/editor/CSSECEditLangConfig.h"

#include <new>

namespace {

// A line break does not separate words; it would become part of one.
bool langConfigBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The words of `text`: runs of characters other than blank and tab.
std::vector<std::u16string> langConfigWords(LPCWSTR text)
{
    std::vector<std::u16string> words;
    // Null counts as an empty list, so `addKeywords` can be called without exclusions.
    if (!text)
        return words;
    for (const char16_t* at = text; *at;) {
        while (*at && langConfigBlank(*at))
            ++at;
        const char16_t* start = at;
        while (*at && !langConfigBlank(*at))
            ++at;
        if (at > start)
            words.emplace_back(start, static_cast<size_t>(at - start));
    }
    return words;
}

// Folds A to Z only; other letters keep their case. Stored keywords and looked-up words must both
// pass through here to match.
std::u16string langConfigFolded(std::u16string_view word)
{
    std::u16string folded(word);
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

} // namespace

CSSECEditLangConfig::CSSECEditLangConfig() = default;

CSSECEditLangConfig::~CSSECEditLangConfig() = default;

// Only stores the values: an editor shows the new font after its `refreshFont`, which also
// replaces an empty face or a size of 0 by its defaults.
BOOL CSSECEditLangConfig::setFont(LPCWSTR faceName, WORD pointSize, short first, short second)
{
    m_fontFace = faceName;
    m_fontSize = pointSize;
    m_fontValues[0] = first;
    m_fontValues[1] = second;
    return TRUE;
}

BOOL CSSECEditLangConfig::setOptions(WORD tabSize, short second, short third, short fourth, short fifth, short sixth)
{
    m_options = {static_cast<short>(tabSize), second, third, fourth, fifth, sixth};
    return TRUE;
}

BOOL CSSECEditLangConfig::setCharacterSets(LPCWSTR operators, LPCWSTR delimiters, LPCWSTR third, LPCWSTR fourth,
                                           LPCWSTR fifth)
{
    const LPCWSTR sets[] = {operators, delimiters, third, fourth, fifth};
    // Characters add up over several calls and are never taken out; a null text adds none. A set
    // has a bit for every 16-bit value, so no character falls outside.
    for (size_t set = 0; set < m_characterSets.size(); ++set)
        for (const char16_t* at = sets[set]; at && *at; ++at)
            m_characterSets[set].set(*at);
    return TRUE;
}

BOOL CSSECEditLangConfig::addColorClass(LPCWSTR name, LPCWSTR displayName, short first, COLORREF textColour,
                                        short second, COLORREF backColour, short third)
{
    std::unique_ptr<CSEditColorRecord> record(new (std::nothrow) CSEditColorRecord);
    if (!record)
        return FALSE;
    record->name = displayName ? displayName : name;
    record->textColour = textColour;
    record->backColour = backColour;
    record->passThrough[0] = first;
    record->passThrough[1] = second;
    record->passThrough[2] = third;
    const std::u16string key = name ? name : u"";
    // Replacing the record in place keeps its index, so keywords and spans bound to the class take
    // the new colours. The old record is freed, and pointers to it from `colorClass` end with it.
    if (const auto found = m_classIndex.find(key); found != m_classIndex.end()) {
        m_colorClasses[static_cast<size_t>(found->second)] = std::move(record);
        return TRUE;
    }
    // The size before the append is the new index, so this must come before `push_back`: with
    // three classes present, the new one gets 3.
    m_classIndex.emplace(key, static_cast<int>(m_colorClasses.size()));
    m_colorClasses.push_back(std::move(record));
    return TRUE;
}

BOOL CSSECEditLangConfig::addDelimiter(LPCWSTR className, LPCWSTR startToken, LPCWSTR endToken,
                                       LPCWSTR continuation, short flag)
{
    auto record = std::make_unique<SECEditKeywordInfo>();
    // Resolved now and not again: registering the class later does not move this span from index
    // 0.
    const int index = colorClassIndex(className ? className : u"");
    record->colorClass = static_cast<WORD>(index < 0 ? 0 : index);
    record->startToken = startToken;
    record->endToken = endToken;
    record->continuation = continuation;
    record->flag = flag;
    const std::u16string start = record->startToken.str();
    // Every prefix, the whole token too, loses an earlier record; the whole one then takes the new record.
    for (size_t length = 1; length <= start.size(); ++length)
        m_spans[start.substr(0, length)].reset();
    // An empty start token could never be met in a text; the record is dropped and the call still
    // succeeds.
    if (start.empty())
        return TRUE;
    m_spans[start] = std::move(record);
    m_spanStarts.set(start[0]);
    m_longestSpanToken = std::max(m_longestSpanToken, start.size());
    return TRUE;
}

BOOL CSSECEditLangConfig::addKeywords(LPCWSTR className, LPCWSTR keywords, LPCWSTR excludedKeywords)
{
    const int index = colorClassIndex(className ? className : u"");
    if (index < 0)
        return FALSE;
    // Exclusion compares exactly, case included, unlike the lookup: from `int Int char`, excluding
    // `int` leaves `Int` and `char`. A word already bound to another class moves to this one.
    const std::vector<std::u16string> excluded = langConfigWords(excludedKeywords);
    for (std::u16string& word : langConfigWords(keywords)) {
        bool left = false;
        for (const std::u16string& out : excluded)
            left = left || out == word;
        if (!left)
            m_keywords[std::move(word)] = static_cast<WORD>(index);
    }
    rebuildKeywordLookup();
    return TRUE;
}

BOOL CSSECEditLangConfig::clearKeywords()
{
    // Both maps are emptied together; otherwise `keywordClass` would go on finding the dropped
    // words.
    m_keywordLookup.clear();
    m_keywords.clear();
    return TRUE;
}

void CSSECEditLangConfig::reloadColours() {}

int CSSECEditLangConfig::colorClassIndex(const std::u16string& name) const
{
    const auto found = m_classIndex.find(name);
    return found == m_classIndex.end() ? -1 : found->second;
}

const CSEditColorRecord* CSSECEditLangConfig::colorClass(int index) const
{
    if (index < 0 || index >= colorClassCount())
        return nullptr;
    return m_colorClasses[static_cast<size_t>(index)].get();
}

int CSSECEditLangConfig::keywordClass(std::u16string_view word) const
{
    // Without keywords this saves making a folded copy of the word.
    if (m_keywordLookup.empty())
        return -1;
    const auto found = m_keywordLookup.find(langConfigFolded(word));
    return found == m_keywordLookup.end() ? -1 : found->second;
}

// Null has two meanings here, a mere prefix or no key at all; `hasSpanKey` tells them apart.
const SECEditKeywordInfo* CSSECEditLangConfig::span(const std::u16string& token) const
{
    const auto found = m_spans.find(token);
    return found == m_spans.end() ? nullptr : found->second.get();
}

void CSSECEditLangConfig::rebuildKeywordLookup()
{
    m_keywordLookup.clear();
    // `emplace` keeps the first entry, and the map runs in code unit order with capitals before
    // small letters. If `Int` has class 2 and `int` class 5, `Int` comes first and both spellings
    // are looked up as 2.
    for (const auto& [word, index] : m_keywords)
        m_keywordLookup.emplace(langConfigFolded(word), index);
}
