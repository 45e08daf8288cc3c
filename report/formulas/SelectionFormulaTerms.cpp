// The built-in reading of a selection formula's top-level "and" terms, for
// the links of subreports until the formula language parses them.
#include "report/formulas/FormulaServices.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The word "and" at `at`, standing on its own.
bool isAndAt(const std::u16string& text, size_t at)
{
    // The length test comes first, so the three reads after it stay inside the text.
    if (at + 3 > text.size() || lower(text[at]) != u'a' || lower(text[at + 1]) != u'n' || lower(text[at + 2]) != u'd')
        return false;
    // A bracket counts as a boundary as well as a blank, so "(a)and(b)" is cut while the letters
    // in "band" or "android" are not.
    const bool openBefore = at == 0 || isBlank(text[at - 1]) || text[at - 1] == u')';
    const bool openAfter = at + 3 == text.size() || isBlank(text[at + 3]) || text[at + 3] == u'(';
    return openBefore && openAfter;
}

// The text cut at its top-level "and" words.
std::vector<std::u16string> splitTerms(const std::u16string& text)
{
    std::vector<std::u16string> terms;
    size_t start = 0;
    int depth = 0;
    char16_t closing = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Inside a quoted string, a braced field name or a line comment, nothing counts but the
        // closing character, so an "and" or a bracket there neither cuts nor nests. A doubled
        // quote closes the string and reopens it at once.
        if (closing) {
            if (c == closing)
                closing = 0;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            closing = c;
        } else if (c == u'{') {
            closing = u'}';
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            closing = u'\n';
        } else if (c == u'(' || c == u'[') {
            // Round and square brackets share one depth. A stray closing bracket leaves it at 0,
            // so later terms are still cut.
            ++depth;
        } else if ((c == u')' || c == u']') && depth > 0) {
            --depth;
        } else if (depth == 0 && isAndAt(text, i)) {
            terms.push_back(text.substr(start, i - start));
            // For "a and b" the word is found at 2: "a " is stored, the next term starts at 5, and
            // the loop's own step takes i from 4 to 5.
            start = i + 3;
            i += 2;
        }
    }
    // The rest is stored even when empty, so the result has at least one term.
    terms.push_back(text.substr(start));
    return terms;
}

std::u16string trimmed(const std::u16string& term)
{
    size_t first = 0;
    size_t last = term.size();
    while (first < last && isBlank(term[first]))
        ++first;
    while (last > first && isBlank(term[last - 1]))
        --last;
    return term.substr(first, last - first);
}

// The term without blanks, in lower case.
std::u16string squeezed(const std::u16string& term)
{
    std::u16string out;
    for (char16_t c : term)
        if (!isBlank(c))
            out.push_back(lower(c));
    return out;
}

std::u16string unitsOf(const CString& text)
{
    return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

} // namespace

uint32_t FormulaServices::removeComparisonTerms(const CString& text, uint32_t, const CString& first,
    const CString& second, CString& rewritten)
{
    // A link may be written either way round, so both "a=b" and "b=a" are prepared, squeezed just
    // as each term will be.
    const std::u16string one = squeezed(unitsOf(first) + u"=" + unitsOf(second));
    const std::u16string other = squeezed(unitsOf(second) + u"=" + unitsOf(first));
    std::u16string kept;
    bool dropped = false;
    for (const std::u16string& term : splitTerms(unitsOf(text))) {
        const std::u16string squeezedTerm = squeezed(term);
        if (squeezedTerm == one || squeezedTerm == other) {
            dropped = true;
            continue;
        }
        // Kept terms lose only their outer blanks. Empty ones are skipped so that no "and" is left
        // without an operand.
        const std::u16string trimmedTerm = trimmed(term);
        if (trimmedTerm.empty())
            continue;
        if (!kept.empty())
            kept += u" and\r\n";
        kept += trimmedTerm;
    }
    // With no match the caller gets its text back with its own spacing; when every term matches,
    // the result is empty.
    rewritten = dropped ? CString(kept.c_str()) : text;
    return 0;
}
