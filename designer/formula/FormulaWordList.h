#pragma once
// The words Ctrl+Space completes in the expression editors: those the
// editor's operator and function trees insert, kept in order without regard
// to case, each once; the candidates for a typed beginning; and the rule of
// whether an insert replaces the typed word or goes after it.
#include "platform/mfc/core/CString.h"

#include <vector>

class VOpItemSourceBase;

class FormulaWordList {
public:
    void clear() { m_words.clear(); }
    // Every word of the operators' insert texts, then of the functions'.
    void build(const VOpItemSourceBase& operators, const VOpItemSourceBase& functions);
    // The words of one operator insert text: its tokens between spaces and
    // line ends that begin with a letter, less the first "!" and trailing
    // blanks; the name after "Dim" is left out.
    void addOperatorText(const CString& text);
    // One function insert text up to a "(" after its second character, less
    // the first "!" and the blanks around it; a quoted constant is left out.
    void addFunctionText(const CString& text);
    // Adds the word (a custom function's name, say) unless it is there in another case.
    void addWord(const CString& word);

    const std::vector<CString>& getWords() const { return m_words; }
    // The words that begin with `prefix` (case aside), in list order; every
    // word for an empty prefix; with `shorten`, when none does, those of the
    // prefix less its last character, and so on.
    std::vector<CString> findCandidates(const CString& prefix, bool shorten) const;

    // One of the 21 characters that end a word: +-*/\^=:;] " (){}|,<>~ `.
    static bool IsWordDelimiter(char16_t character);
    // Whether an insert of a word replaces the word typed before the caret:
    // no selection, something typed and its last character no delimiter.
    static bool ReplacesTypedWord(const CString& typed, bool hasSelection);

private:
    std::vector<CString> m_words;
};
