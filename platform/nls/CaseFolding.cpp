#include "platform/nls/CaseFolding.h"

#include "platform/base/AsciiText.h"

#include <unicode/stringoptions.h>
#include <unicode/ustring.h>

#include <optional>

namespace {

// The answer where the names agree, folded, up to where one ends or their
// folds differ, and only ASCII went before: each ASCII letter folds to one
// unit and no character folds to nothing, so that decides. Nothing where a
// character beyond ASCII comes first (it may fold to ASCII, or to several).
std::optional<int32_t> CompareAsciiPrefix(std::u16string_view left, std::u16string_view right)
{
    const size_t common = left.size() < right.size() ? left.size() : right.size();
    for (size_t i = 0; i < common; ++i) {
        if (left[i] >= 0x80 || right[i] >= 0x80)
            return std::nullopt;
        const char16_t l = FoldAsciiLetter(left[i]);
        const char16_t r = FoldAsciiLetter(right[i]);
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

} // namespace

int32_t CompareNamesIgnoringCase(std::u16string_view left, std::u16string_view right)
{
    if (const std::optional<int32_t> order = CompareAsciiPrefix(left, right))
        return *order;
    UErrorCode error = U_ZERO_ERROR;
    const int32_t order = u_strCaseCompare(reinterpret_cast<const UChar*>(left.data()),
        static_cast<int32_t>(left.size()), reinterpret_cast<const UChar*>(right.data()),
        static_cast<int32_t>(right.size()), U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &error);
    // It fails only for lengths it cannot take, which string views never give.
    return U_FAILURE(error) ? left.compare(right) : order;
}

bool NamesEqualIgnoringCase(std::u16string_view left, std::u16string_view right)
{
    return CompareNamesIgnoringCase(left, right) == 0;
}
