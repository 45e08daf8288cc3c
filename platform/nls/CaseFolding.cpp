#include "platform/nls/CaseFolding.h"

#include <unicode/ustring.h>

int32_t CompareNamesIgnoringCase(std::u16string_view left, std::u16string_view right)
{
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
