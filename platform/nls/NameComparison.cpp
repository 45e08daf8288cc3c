#include "platform/nls/NameComparison.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <climits>

int CompareNamesIgnoringCase(std::u16string_view first, std::u16string_view second)
{
    // Names longer than ICU's lengths reach are never a report's names; they
    // compare by their first INT32_MAX units.
    auto length = [](std::u16string_view text) {
        return static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    };
    UErrorCode error = U_ZERO_ERROR;
    const int32_t order = u_strCaseCompare(first.data(), length(first), second.data(), length(second),
        U_FOLD_CASE_DEFAULT, &error);
    return U_FAILURE(error) ? first.compare(second) : order;
}
