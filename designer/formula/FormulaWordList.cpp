/*
 * Breaks the insert texts of formula operators and functions into single words and finds those
 * that begin with what was typed. build empties the list and sends the text of each choosable item
 * through addOperatorText or addFunctionText, which both hand their words to addWord. addWord
 * keeps m_words sorted without regard to case, and the binary search in findCandidates depends on
 * that order, so a word must not enter the vector another way.
 */
#include "designer/formula/FormulaWordList.h"

#include "designer/formula/VOpItemSourceBase.h"
#include "fields/lists/VFormulaExampleListItem.h"

#include <algorithm>
#include <string>

namespace {

bool wordListSeparator(char16_t character)
{
    return character == u' ' || character == u'\n' || character == u'\r';
}

bool wordListLetter(char16_t character)
{
    // From 0xC0 up everything counts as a letter, whatever its script, except the multiplication
    // sign 0xD7 and the division sign 0xF7.
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z')
        || (character >= 0xC0 && character != 0xD7 && character != 0xF7);
}

CString wordListCleaned(CString word)
{
    if (const int bang = word.Find(u'!'); bang >= 0)
        word = word.Left(bang) + word.Mid(bang + 1);
    word.TrimRight();
    return word;
}

// Whether the word's first characters, as many as the prefix has, equal it (case aside).
bool wordListFits(const CString& word, const CString& prefix)
{
    // Left gives a word shorter than the prefix back whole, so such a word compares as unequal.
    return word.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

template <typename Visit>
void wordListLeaves(const VOpItemSourceBase& source, Visit visit)
{
    const VFormulaEditorList& items = source.getItems();
    for (int32_t i = 0; i < items.getSize(); ++i) {
        if (const VFormulaExampleListItem* item = items.getItem(i); item && item->isChoosable())
            visit(item->getFormulaText());
    }
}

} // namespace

void FormulaWordList::build(const VOpItemSourceBase& operators, const VOpItemSourceBase& functions)
{
    clear();
    wordListLeaves(operators, [this](const CString& text) { addOperatorText(text); });
    wordListLeaves(functions, [this](const CString& text) { addFunctionText(text); });
}

void FormulaWordList::addWord(const CString& word)
{
    // The place is the first word not less than the new one; if the two differ only in case, the
    // spelling listed first stays.
    const auto place = std::lower_bound(m_words.begin(), m_words.end(), word,
        [](const CString& listed, const CString& added) { return listed.CompareNoCase(added) < 0; });
    if (place == m_words.end() || place->CompareNoCase(word) != 0)
        m_words.insert(place, word);
}

void FormulaWordList::addOperatorText(const CString& text)
{
    CString rest = text;
    bool skipNext = false;
    while (true) {
        int start = 0;
        while (start < rest.GetLength() && wordListSeparator(rest[start]))
            ++start;
        rest = rest.Mid(start);
        if (rest.IsEmpty())
            return;
        int end = 0;
        while (end < rest.GetLength() && !wordListSeparator(rest[end]))
            ++end;
        const CString token = rest.Left(end);
        rest = rest.Mid(end);
        // The token after Dim is dropped whatever it is: "Dim x As Number" gives Dim, As and
        // Number.
        if (skipNext) {
            skipNext = false;
            continue;
        }
        // The name a declaration declares is the user's, not a word of the language.
        skipNext = token.CompareNoCase(u"dim") == 0;
        if (wordListLetter(token[0]))
            addWord(wordListCleaned(token));
    }
}

void FormulaWordList::addFunctionText(const CString& text)
{
    CString word = text;
    word.TrimLeft();
    if (const int open = word.Find(u'('); open > 1)
        word = word.Left(open);
    // Quotes are looked for after the cut, so a quoted argument behind the "(" does not cost a
    // function its place.
    if (word.Find(u'"') >= 0)
        return;
    word = wordListCleaned(word);
    if (!word.IsEmpty())
        addWord(word);
}

std::vector<CString> FormulaWordList::findCandidates(const CString& prefix, bool shorten) const
{
    std::vector<CString> found;
    if (m_words.empty())
        return found;
    // With shorten, a miss drops the last character and searches again: in a list of just Sum,
    // "Sux" misses and "Su" finds it. A prefix worn down to nothing gives the whole list, which
    // also ends the loop.
    for (CString typed = prefix;; typed = typed.Left(typed.GetLength() - 1)) {
        if (typed.IsEmpty())
            return m_words;
        size_t low = 0;
        size_t high = m_words.size();
        while (low < high) {
            const size_t probe = (low + high) / 2;
            if (wordListFits(m_words[probe], typed)) {
                // Matches stand side by side in the sorted list, but the probe may land on any of
                // them, so step back to the first before copying forward.
                size_t first = probe;
                while (first > 0 && wordListFits(m_words[first - 1], typed))
                    --first;
                for (size_t i = first; i < m_words.size() && wordListFits(m_words[i], typed); ++i)
                    found.push_back(m_words[i]);
                return found;
            }
            if (m_words[probe].CompareNoCase(typed) < 0)
                low = probe + 1;
            else
                high = probe;
        }
        if (!shorten)
            return found;
    }
}

bool FormulaWordList::IsWordDelimiter(char16_t character)
{
    static constexpr char16_t delimiters[] = u"+-*/\\^=:;]\"(){}|,<>~`";
    // The length 21 leaves the literal's closing zero out of the search.
    return character != 0 && std::char_traits<char16_t>::find(delimiters, 21, character) != nullptr;
}

bool FormulaWordList::ReplacesTypedWord(const CString& typed, bool hasSelection)
{
    // The empty test has to come before the last character is read.
    return !hasSelection && !typed.IsEmpty() && !IsWordDelimiter(typed[typed.GetLength() - 1]);
}
