#include "platform/nls/StringComparison.h"

#include "platform/nls/IcuLocale.h"
#include "platform/nls/Locale.h"
#include "platform/nls/NlsErrors.h"

#include <unicode/coll.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD supportedFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_STRINGSORT |
    NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH;
// The flags that shape the collator; string sort is handled around it.
constexpr DWORD collatorFlags = supportedFlags & ~SORT_STRINGSORT;

void configure(icu::Collator& collator, DWORD flags, UErrorCode& status)
{
    bool ignoreCase = flags & NORM_IGNORECASE;
    bool ignoreWidthOrKana = flags & (NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE);
    // Without anything to ignore the fourth level is asked for too: the
    // Japanese tailoring tells hiragana from katakana only there.
    icu::Collator::ECollationStrength strength = icu::Collator::QUATERNARY;
    bool caseLevel = false;
    if (flags & NORM_IGNORENONSPACE) {
        strength = icu::Collator::PRIMARY;
        caseLevel = !ignoreCase;
    } else if (ignoreCase) {
        strength = icu::Collator::SECONDARY;
    } else if (ignoreWidthOrKana) {
        strength = icu::Collator::SECONDARY;
        caseLevel = true;
    }
    if (flags & NORM_IGNORESYMBOLS) {
        // Shifted characters come back at the fourth level; stop before it.
        if (strength == icu::Collator::QUATERNARY)
            strength = icu::Collator::TERTIARY;
        collator.setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
        collator.setMaxVariable(UCOL_REORDER_CODE_CURRENCY, status);
    }
    collator.setStrength(strength);
    collator.setAttribute(UCOL_CASE_LEVEL, caseLevel ? UCOL_ON : UCOL_OFF, status);
    collator.setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
}

class CollatorCache {
public:
    // The collator of an ICU locale and flags; made on first use and kept for
    // the life of the process, so the pointer stays valid. Null when ICU
    // cannot make it.
    const icu::Collator* find(const std::string& localeName, DWORD flags)
    {
        std::string key = localeName + '|' + std::to_string(flags);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_collators.find(key);
        if (found != m_collators.end())
            return found->second.get();
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(localeName.c_str()), status));
        if (U_FAILURE(status) || !collator)
            return nullptr;
        configure(*collator, flags, status);
        if (U_FAILURE(status))
            return nullptr;
        const icu::Collator* made = collator.get();
        m_collators.emplace(std::move(key), std::move(collator));
        return made;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<icu::Collator>> m_collators;
};

CollatorCache& collatorCache()
{
    static CollatorCache cache;
    return cache;
}

bool isWordSortMark(char16_t ch)
{
    return ch == u'-' || ch == u'\'';
}

bool hasWordSortMark(std::u16string_view text)
{
    return text.find_first_of(u"-'") != std::u16string_view::npos;
}

struct WordSortText {
    std::u16string letters; // the text without the marks
    std::vector<std::pair<size_t, char16_t>> marks; // each mark with its place
};

WordSortText splitWordSortMarks(std::u16string_view text)
{
    WordSortText split;
    split.letters.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (isWordSortMark(text[i]))
            split.marks.emplace_back(i, text[i]);
        else
            split.letters.push_back(text[i]);
    }
    return split;
}

int compareMarks(const WordSortText& first, const WordSortText& second)
{
    size_t common = std::min(first.marks.size(), second.marks.size());
    for (size_t i = 0; i < common; ++i) {
        if (first.marks[i].first != second.marks[i].first)
            return first.marks[i].first < second.marks[i].first ? -1 : 1;
        if (first.marks[i].second != second.marks[i].second)
            return first.marks[i].second < second.marks[i].second ? -1 : 1;
    }
    if (first.marks.size() == second.marks.size())
        return 0;
    return first.marks.size() < second.marks.size() ? -1 : 1;
}

int collate(const icu::Collator& collator, std::u16string_view first, std::u16string_view second, UErrorCode& status)
{
    UCollationResult result = collator.compare(first.data(), static_cast<int32_t>(first.size()), second.data(),
                                               static_cast<int32_t>(second.size()), status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::u16string_view textOf(LPCWSTR text, int count)
{
    return count < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));
}

int toResult(int order)
{
    return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

// Whether `text` holds a letter or digit of ASCII, which has a primary
// weight under every flag and in every locale's collation: no tailoring
// makes one ignorable.
bool hasAsciiLetterOrDigit(std::u16string_view text)
{
    for (char16_t ch : text) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))
            return true;
    }
    return false;
}

// The order of a text and the empty text where it needs no collator: two
// empty texts are equal, and a text with a letter or digit of ASCII comes
// after the empty one; 2 (no answer) for any other, which only a collator
// tells from the empty text (one of ignorable characters equals it).
int orderAgainstEmpty(std::u16string_view first, std::u16string_view second)
{
    if (first.empty() && second.empty())
        return 0;
    if (first.empty() && hasAsciiLetterOrDigit(second))
        return -1;
    if (second.empty() && hasAsciiLetterOrDigit(first))
        return 1;
    return 2;
}

int lstrcmpWithFlags(LPCWSTR text1, LPCWSTR text2, DWORD flags)
{
    if (!text1 || !text2)
        return text1 == text2 ? 0 : text1 ? 1 : -1;
    int result = CompareStringW(LOCALE_USER_DEFAULT, flags, text1, -1, text2, -1);
    return result == 0 ? 0 : result - CSTR_EQUAL;
}

} // namespace

int CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int count1, LPCWSTR text2, int count2)
{
    if (flags & ~supportedFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // The user's and the system's defaults always stand for a locale, so
    // they are looked up only when the collator is needed: reading the
    // environment for them costs more than most answers below.
    const LANGID language = LANGIDFROMLCID(locale);
    const bool aDefault = language == LOCALE_NEUTRAL || language == LOCALE_USER_DEFAULT
        || language == LOCALE_SYSTEM_DEFAULT;
    std::optional<std::string> localeName;
    if (!aDefault)
        localeName = IcuLocaleName(locale);
    if (!text1 || !text2 || (!aDefault && !localeName)) {
        SetLastError(nls::errorInvalidParameter);
        return 0;
    }
    std::u16string_view first = textOf(text1, count1);
    std::u16string_view second = textOf(text2, count2);
    if (first.size() > INT32_MAX || second.size() > INT32_MAX) {
        SetLastError(nls::errorInvalidParameter);
        return 0;
    }
    // "Has it a name?" asks this of every named object, and the answer
    // seldom needs the collator, which is costly to make.
    if (first.empty() || second.empty()) {
        if (const int order = orderAgainstEmpty(first, second); order != 2)
            return toResult(order);
    }
    if (aDefault)
        localeName = IcuLocaleName(locale);
    const icu::Collator* collator = localeName ? collatorCache().find(*localeName, flags & collatorFlags) : nullptr;
    if (!collator) {
        SetLastError(nls::errorInvalidParameter);
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    int order;
    if ((flags & SORT_STRINGSORT) || (!hasWordSortMark(first) && !hasWordSortMark(second))) {
        order = collate(*collator, first, second, status);
    } else {
        WordSortText split1 = splitWordSortMarks(first);
        WordSortText split2 = splitWordSortMarks(second);
        order = collate(*collator, split1.letters, split2.letters, status);
        // Ignored symbols take the marks with them.
        if (order == 0 && !(flags & NORM_IGNORESYMBOLS))
            order = compareMarks(split1, split2);
    }
    if (U_FAILURE(status)) {
        SetLastError(nls::errorInvalidParameter);
        return 0;
    }
    return toResult(order);
}

int lstrcmpW(LPCWSTR text1, LPCWSTR text2)
{
    return lstrcmpWithFlags(text1, text2, 0);
}

int lstrcmpiW(LPCWSTR text1, LPCWSTR text2)
{
    return lstrcmpWithFlags(text1, text2, NORM_IGNORECASE);
}
