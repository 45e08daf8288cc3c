/*
 * Breaks a selection text into the conditions that a top-level "and" joins, and tells whether a
 * later selection keeps every condition of an earlier one. The text loses its comments, is split
 * by addConditions(), and each piece goes to addCondition(), which normalizes it or, if
 * parentheses enclose it whole, sends the inside back to be split. Conditions are compared as text
 * only, so a false answer means that containment was not shown, not that it is disproved.
 */
#include "data/sources/DSSelectionScope.h"

#include <algorithm>

namespace {

bool isWordCharacter(char16_t c)
{
    // Everything beyond ASCII counts as part of a word, so "and" next to an accented letter does
    // not split.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c > 0x7F;
}

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Whether `text` at `at` holds the word "and" standing alone.
bool andAt(const std::u16string& text, size_t at)
{
    if (at + 3 > text.size() || lower(text[at]) != u'a' || lower(text[at + 1]) != u'n' || lower(text[at + 2]) != u'd')
        return false;
    // Both neighbours are looked at: "a and b" matches at 2, while "band" and "andy" do not match.
    if (at > 0 && isWordCharacter(text[at - 1]))
        return false;
    return at + 3 == text.size() || !isWordCharacter(text[at + 3]);
}

// Words that, at the top level of a text, bind looser than "and" or make
// it more than one expression: such a text is one condition.
bool bindsLooserThanAnd(const std::u16string& word)
{
    static const char16_t* const words[] = { u"or", u"xor", u"eqv", u"imp", u"if", u"then", u"else", u"select",
        u"case", u"default", u"formula" };
    return std::any_of(std::begin(words), std::end(words), [&word](const char16_t* one) { return word == one; });
}

// The condition with white space only between two words, lower case
// outside quotes.
std::u16string normalized(const std::u16string& part)
{
    std::u16string out;
    char16_t quote = 0;
    bool pendingSpace = false;
    for (size_t i = 0; i < part.size(); ++i) {
        const char16_t c = part[i];
        // Quoted text is copied untouched, since case and spaces matter there. A doubled quote
        // closes and reopens at once, which gives the same output.
        if (quote) {
            out.push_back(c);
            if (c == quote)
                quote = 0;
            continue;
        }
        if (isSpace(c)) {
            // False while nothing is written, which drops leading space and makes out.back() valid
            // below. Trailing space is never written, so " {T.A}  =  1 " becomes "{t.a}=1" while
            // "NOT  x" becomes "not x".
            pendingSpace = !out.empty();
            continue;
        }
        // A space stays only where it parts two words.
        if (pendingSpace && isWordCharacter(out.back()) && isWordCharacter(c))
            out.push_back(u' ');
        pendingSpace = false;
        if (c == u'"' || c == u'\'')
            quote = c;
        out.push_back(lower(c));
    }
    return out;
}

// Whether the parenthesis at 0 closes at the last character.
bool enclosedWhole(const std::u16string& part)
{
    // The outer characters alone prove nothing: "(a) and (b)" has both, but its depth is back to 0
    // after "(a)", which the loop catches.
    if (part.size() < 2 || part.front() != u'(' || part.back() != u')')
        return false;
    int depth = 0;
    char16_t quote = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        const char16_t c = part[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0 && i + 1 < part.size())
            return false;
    }
    return depth == 0;
}

// The text with its comments ("//" to the end of the line) taken out.
std::u16string withoutComments(const std::u16string& text)
{
    std::u16string out;
    char16_t quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            while (i < text.size() && text[i] != u'\n')
                ++i;
            // The line break stands in for the comment so that the words around it stay apart; the
            // loop's own step then passes the original one.
            out.push_back(u'\n');
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// Parentheses opened around conjunctions deeper than this leave the
// condition whole.
constexpr int MaxEnclosingDepth = 64;

// Declared ahead because the two functions call each other.
void addConditions(const std::u16string& text, std::vector<std::u16string>& conditions, int enclosing);

void addCondition(const std::u16string& part, std::vector<std::u16string>& conditions, int enclosing)
{
    std::u16string condition = normalized(part);
    if (condition.empty())
        return;
    if (enclosing < MaxEnclosingDepth && enclosedWhole(condition)) {
        // An enclosed conjunction is as many conditions.
        const size_t open = part.find(u'(');
        // Cut from the raw part: only white space can lie outside these two parentheses, as the
        // normalized form begins and ends with them.
        addConditions(part.substr(open + 1, part.rfind(u')') - open - 1), conditions, enclosing + 1);
        return;
    }
    conditions.push_back(std::move(condition));
}

// Whether the top level of `text` holds a word that binds looser than
// "and", or a statement separator.
bool splitsUnsafely(const std::u16string& text)
{
    int depth = 0;
    char16_t quote = 0;
    std::u16string word;
    // Runs one step past the end with a space, so that a word ending the text is tested too.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u' ';
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        // Words within brackets are not gathered: "(a or b) and c" may be split, "a or b and c"
        // may not.
        if (depth == 0 && isWordCharacter(c)) {
            word.push_back(lower(c));
            continue;
        }
        if (!word.empty() && bindsLooserThanAnd(word))
            return true;
        word.clear();
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
            --depth;
        else if (depth == 0 && c == u';')
            return true;
    }
    return false;
}

void addConditions(const std::u16string& text, std::vector<std::u16string>& conditions, int enclosing)
{
    if (splitsUnsafely(text)) {
        // Passing the limit as the depth makes addCondition() store the text whole instead of
        // opening its parentheses.
        addCondition(text, conditions, MaxEnclosingDepth);
        return;
    }
    int depth = 0;
    char16_t quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
            --depth;
        else if (depth == 0 && andAt(text, i)) {
            addCondition(text.substr(start, i - start), conditions, enclosing);
            // The next part starts after the three letters: "a and b" is cut at 2, and the rest
            // begins at 5. The loop's own step adds the third letter to the 2 skipped below.
            start = i + 3;
            i += 2;
        }
    }
    // The rest after the last "and", or the whole text when there was none.
    addCondition(text.substr(start), conditions, enclosing);
}

} // namespace

std::vector<std::u16string> SelectionConditions(const CString& text)
{
    std::vector<std::u16string> conditions;
    const std::u16string& whole = text.str();
    // An overlong text is kept raw, not even normalized, so it matches only an identical one.
    if (whole.size() > MaxSelectionScopeLength) {
        conditions.push_back(whole);
        return conditions;
    }
    addConditions(withoutComments(whole), conditions, 0);
    return conditions;
}

bool SelectionStaysWithin(const CString& earlier, const CString& later)
{
    const std::vector<std::u16string> before = SelectionConditions(earlier);
    const std::vector<std::u16string> after = SelectionConditions(later);
    // "a = 1" stays within "b = 2 and A=1", but not within "a = 1 or b = 2", which is a single
    // condition. An empty earlier selection has no conditions, so any later one stays within it.
    return std::all_of(before.begin(), before.end(), [&after](const std::u16string& condition) {
        return std::find(after.begin(), after.end(), condition) != after.end();
    });
}
