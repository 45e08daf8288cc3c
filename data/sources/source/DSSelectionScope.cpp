#include "data/sources/source/DSSelectionScope.h"

#include <algorithm>
#include <iterator>

namespace {

// Parentheses opened around conjunctions deeper than this leave the
// condition whole.
constexpr int MaxEnclosingDepth = 64;

bool isWordCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c > 0x7F;
}

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// What a character of a formula text belongs to.
enum class Part { Code, Quoted, Comment };

// Tells `visit` (index, part, depth) each character of `text`: inside a
// quoted text (its quotes included), inside a comment ("//" to the end of
// the line), or code, with the depth of the brackets around it (a bracket
// itself counts at the depth outside it).
template <typename Visit> void scan(const std::u16string& text, Visit visit)
{
    int depth = 0;
    char16_t quote = 0;
    bool comment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (comment && c == u'\n')
            comment = false;
        if (comment) {
            visit(i, Part::Comment, depth);
        } else if (quote) {
            if (c == quote)
                quote = 0;
            visit(i, Part::Quoted, depth);
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            visit(i, Part::Quoted, depth);
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            comment = true;
            visit(i, Part::Comment, depth);
        } else if (c == u'(' || c == u'[' || c == u'{') {
            visit(i, Part::Code, depth++);
        } else {
            if ((c == u')' || c == u']' || c == u'}') && depth > 0)
                --depth;
            visit(i, Part::Code, depth);
        }
    }
}

// Whether `text` at `at` holds the word "and" standing alone.
bool andAt(const std::u16string& text, size_t at)
{
    if (at + 3 > text.size() || lower(text[at]) != u'a' || lower(text[at + 1]) != u'n' || lower(text[at + 2]) != u'd')
        return false;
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

// Whether the top level of `text` holds such a word, or a statement
// separator.
bool splitsUnsafely(const std::u16string& text)
{
    bool unsafe = false;
    scan(text, [&](size_t i, Part part, int depth) {
        if (unsafe || part != Part::Code || depth != 0)
            return;
        if (text[i] == u';') {
            unsafe = true;
            return;
        }
        if (!isWordCharacter(text[i]) || (i > 0 && isWordCharacter(text[i - 1])))
            return;
        std::u16string word;
        for (size_t at = i; at < text.size() && isWordCharacter(text[at]); ++at)
            word.push_back(lower(text[at]));
        unsafe = bindsLooserThanAnd(word);
    });
    return unsafe;
}

// The code of a condition with white space (and comments) only between two
// words, lower case outside quotes.
std::u16string normalized(const std::u16string& part)
{
    std::u16string out;
    bool pendingSpace = false;
    scan(part, [&](size_t i, Part kind, int) {
        const char16_t c = part[i];
        if (kind == Part::Quoted) {
            out.push_back(c);
            pendingSpace = false;
            return;
        }
        if (kind == Part::Comment || isSpace(c)) {
            pendingSpace = !out.empty();
            return;
        }
        // A space stays only where it parts two words.
        if (pendingSpace && isWordCharacter(out.back()) && isWordCharacter(c))
            out.push_back(u' ');
        pendingSpace = false;
        out.push_back(lower(c));
    });
    return out;
}

// The first and the last character of the code of `part` that are no
// white space; false when it has none.
bool codeBounds(const std::u16string& part, size_t& first, size_t& last)
{
    bool found = false;
    scan(part, [&](size_t i, Part kind, int) {
        if (kind != Part::Code || isSpace(part[i]))
            return;
        if (!found)
            first = i;
        last = i;
        found = true;
    });
    return found;
}

// Whether the code of `part` is one bracketed whole: it opens with "(" and
// the bracket closes at its last character.
bool enclosedWhole(const std::u16string& part, size_t first, size_t last)
{
    if (last <= first || part[first] != u'(' || part[last] != u')')
        return false;
    bool whole = true;
    scan(part.substr(first, last - first + 1), [&](size_t i, Part kind, int depth) {
        if (kind == Part::Code && depth == 0 && i > 0 && i < last - first)
            whole = false;
    });
    return whole;
}

void addConditions(const std::u16string& text, std::vector<std::u16string>& conditions, int enclosing);

void addCondition(const std::u16string& part, std::vector<std::u16string>& conditions, int enclosing)
{
    size_t first = 0;
    size_t last = 0;
    if (!codeBounds(part, first, last))
        return;
    if (enclosing < MaxEnclosingDepth && enclosedWhole(part, first, last)) {
        // An enclosed conjunction is as many conditions.
        addConditions(part.substr(first + 1, last - first - 1), conditions, enclosing + 1);
        return;
    }
    conditions.push_back(normalized(part));
}

void addConditions(const std::u16string& text, std::vector<std::u16string>& conditions, int enclosing)
{
    if (splitsUnsafely(text)) {
        addCondition(text, conditions, MaxEnclosingDepth);
        return;
    }
    size_t start = 0;
    scan(text, [&](size_t i, Part part, int depth) {
        if (part != Part::Code || depth != 0 || !andAt(text, i))
            return;
        addCondition(text.substr(start, i - start), conditions, enclosing);
        start = i + 3;
    });
    addCondition(text.substr(start), conditions, enclosing);
}

} // namespace

std::vector<std::u16string> SelectionConditions(const CString& text)
{
    std::vector<std::u16string> conditions;
    const std::u16string& whole = text.str();
    if (whole.size() > MaxSelectionScopeLength) {
        conditions.push_back(whole);
        return conditions;
    }
    addConditions(whole, conditions, 0);
    return conditions;
}

bool SelectionStaysWithin(const CString& earlier, const CString& later)
{
    const std::vector<std::u16string> before = SelectionConditions(earlier);
    const std::vector<std::u16string> after = SelectionConditions(later);
    return std::all_of(before.begin(), before.end(), [&after](const std::u16string& condition) {
        return std::find(after.begin(), after.end(), condition) != after.end();
    });
}
