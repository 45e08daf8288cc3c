/*
 * Reduces an ICU decimal pattern to a small canonical shape such as "-1.1 $" and looks it up in
 * tables whose positions are the platform's format codes. The currency and negative-number
 * functions split the pattern at its semicolon, shape one half and search; a shape outside the
 * table gets a fallback code, so they report no failure. The leading-zero test reads the unshaped
 * positive half, and the grouping text is built from sizes alone.
 */
#include "platform/nls/NumberPatterns.h"

#include <array>

namespace {

constexpr char16_t currencySign = 0x00A4;

bool isNumberPart(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || ch == u'#' || ch == u',' || ch == u'.' || ch == u'@';
}

bool isSpace(char16_t ch)
{
    // The no-break spaces count as plain ones, so the tables need only U+0020.
    return ch == u' ' || ch == 0x00A0 || ch == 0x202F;
}

// The positive and negative parts of a pattern, split at the first ';'
// outside quotes; the negative part is the minus sign and the positive part
// when the pattern has none.
std::pair<std::u16string, std::u16string> parts(std::u16string_view pattern)
{
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A doubled quote, a literal apostrophe, toggles twice and leaves the state as it was.
        if (pattern[i] == u'\'')
            quoted = !quoted;
        else if (pattern[i] == u';' && !quoted)
            return {std::u16string(pattern.substr(0, i)), std::u16string(pattern.substr(i + 1))};
    }
    std::u16string positive(pattern);
    return {positive, u"-" + positive};
}

// The form of a part: the number as "1.1", the currency sign as "$", runs of
// spaces as one space, signs and parentheses as they are; quoted text and
// anything else (direction marks) left out.
std::u16string shape(std::u16string_view part)
{
    std::u16string form;
    bool quoted = false;
    for (size_t i = 0; i < part.size(); ++i) {
        char16_t ch = part[i];
        if (ch == u'\'') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (isNumberPart(ch)) {
            // Stops on the last character of the run, since the loop's own step moves past it;
            // "#,##0.00" and "0" both give one "1.1".
            while (i + 1 < part.size() && isNumberPart(part[i + 1]))
                ++i;
            form += u"1.1";
        } else if (ch == currencySign) {
            while (i + 1 < part.size() && part[i + 1] == currencySign)
                ++i;
            form += u'$';
        } else if (isSpace(ch)) {
            // Looks at the output rather than the input, so spaces on both sides of dropped text
            // also merge into one.
            if (form.empty() || form.back() != u' ')
                form += u' ';
        } else if (ch == u'-' || ch == u'(' || ch == u')') {
            form += ch;
        }
    }
    // Dropped text can leave a space at either end, which would defeat the exact match.
    size_t start = form.find_first_not_of(u' ');
    size_t end = form.find_last_not_of(u' ');
    return start == std::u16string::npos ? std::u16string() : form.substr(start, end - start + 1);
}

// The index found is the platform code itself, so the order of entries in the tables must not
// change.
template <size_t N> int indexOf(const std::array<const char16_t*, N>& forms, const std::u16string& form)
{
    for (size_t i = 0; i < N; ++i)
        if (form == forms[i])
            return static_cast<int>(i);
    return -1;
}

constexpr std::array<const char16_t*, 4> currencyForms = {u"$1.1", u"1.1$", u"$ 1.1", u"1.1 $"};

constexpr std::array<const char16_t*, 16> negativeCurrencyForms = {
    u"($1.1)", u"-$1.1",  u"$-1.1",  u"$1.1-",  u"(1.1$)", u"-1.1$",  u"1.1-$",   u"1.1$-",
    u"-1.1 $", u"-$ 1.1", u"1.1 $-", u"$ 1.1-", u"$ -1.1", u"1.1- $", u"($ 1.1)", u"(1.1 $)",
};

// The minus sign before each of the positive currency forms.
constexpr std::array<int, 4> minusBeforeCurrencyForm = {1, 5, 9, 8};

constexpr std::array<const char16_t*, 5> negativeNumberForms = {u"(1.1)", u"-1.1", u"- 1.1", u"1.1-", u"1.1 -"};

} // namespace

int CurrencyPlacement(std::u16string_view currencyPattern)
{
    int placement = indexOf(currencyForms, shape(parts(currencyPattern).first));
    return placement < 0 ? 0 : placement;
}

int NegativeCurrencyForm(std::u16string_view currencyPattern)
{
    int form = indexOf(negativeCurrencyForms, shape(parts(currencyPattern).second));
    // The placement is 0 to 3, so the index stays in range. For "#,##0.00 ¤;- #,##0.00 ¤" the
    // negative shape "- 1.1 $" is not listed; placement 3 then gives form 8, "-1.1 $".
    return form < 0 ? minusBeforeCurrencyForm[static_cast<size_t>(CurrencyPlacement(currencyPattern))] : form;
}

int NegativeNumberForm(std::u16string_view numberPattern)
{
    int form = indexOf(negativeNumberForms, shape(parts(numberPattern).second));
    return form < 0 ? 1 : form;
}

int LeadingZero(std::u16string_view numberPattern)
{
    std::u16string positive = parts(numberPattern).first;
    size_t point = positive.find(u'.');
    // Without a point, find gives npos and the whole part is taken. "#,##0.###" leaves "#,##0" and
    // gives 1; "#.00" leaves "#" and gives 0.
    std::u16string_view integer = std::u16string_view(positive).substr(0, point);
    return integer.find(u'0') != std::u16string_view::npos ? 1 : 0;
}

std::u16string GroupingText(int primary, int secondary)
{
    auto number = [](int value) {
        std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    };
    if (primary <= 0)
        return u"0";
    if (secondary <= 0 || secondary == primary)
        return number(primary) + u";0";
    return number(primary) + u';' + number(secondary) + u";0";
}
