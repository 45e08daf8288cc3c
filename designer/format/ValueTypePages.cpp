/*
 * Maps a value type to a new format page; several types share a page class and differ only in the
 * caption resource.
 */
#include "designer/format/ValueTypePages.h"

#include "designer/format/VBooleanFieldFormatPage.h"
#include "designer/format/VDateTimeFieldFormatStylePage.h"
#include "designer/format/VNumberFieldFormatStylePage.h"

#include <new>

namespace {

constexpr UINT NumberCaption = 20559;
constexpr UINT CurrencyCaption = 20556;
constexpr UINT DateCaption = 16700;
constexpr UINT TimeCaption = 16699;
constexpr UINT DateTimeCaption = 22405;

std::unique_ptr<VObjectFormatPage> numberStylePage(UINT captionId)
{
    // A failed allocation gives an empty pointer instead of an exception, the same result as a
    // type without a page, so callers have to test for null either way.
    return std::unique_ptr<VObjectFormatPage>(new (std::nothrow) VNumberFieldFormatStylePage(captionId));
}

std::unique_ptr<VObjectFormatPage> dateTimeStylePage(UINT captionId)
{
    return std::unique_ptr<VObjectFormatPage>(new (std::nothrow) VDateTimeFieldFormatStylePage(captionId));
}

} // namespace

std::unique_ptr<VObjectFormatPage> MakeValueTypePage(int32_t valueType)
{
    switch (valueType) {
    // Only 4 and 6 get the number caption; 5, like 0 to 3, falls to the default and has no page.
    case 4:
    case 6:
        return numberStylePage(NumberCaption);
    case 7:
        return numberStylePage(CurrencyCaption);
    case 8:
        return std::unique_ptr<VObjectFormatPage>(new (std::nothrow) VBooleanFieldFormatPage);
    case 9:
        return dateTimeStylePage(DateCaption);
    case 10:
        return dateTimeStylePage(TimeCaption);
    case 15:
        return dateTimeStylePage(DateTimeCaption);
    default:
        return nullptr;
    }
}
