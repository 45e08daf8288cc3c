#include "designer/format/ValueTypePages.h"

#include "designer/format/VBooleanFieldFormatPage.h"
#include "designer/format/VFieldSheetPlaceholderPage.h"
#include "designer/format/VTimeFieldFormatPage.h"

#include <new>

namespace {

constexpr UINT NumberCaption = 20559;
constexpr UINT CurrencyCaption = 20556;
constexpr UINT DateCaption = 16700;
constexpr UINT DateTimeCaption = 22405;

std::unique_ptr<VObjectFormatPage> placeholderPage(UINT captionId)
{
    return std::unique_ptr<VObjectFormatPage>(new (std::nothrow) VFieldSheetPlaceholderPage(captionId));
}

} // namespace

std::unique_ptr<VObjectFormatPage> MakeValueTypePage(int32_t valueType)
{
    switch (valueType) {
    case 4:
    case 6:
        return placeholderPage(NumberCaption);
    case 7:
        return placeholderPage(CurrencyCaption);
    case 8:
        return std::unique_ptr<VObjectFormatPage>(new (std::nothrow) VBooleanFieldFormatPage);
    case 9:
        return placeholderPage(DateCaption);
    case 10:
        return std::unique_ptr<VObjectFormatPage>(new (std::nothrow) VTimeFieldFormatPage);
    case 15:
        return placeholderPage(DateTimeCaption);
    default:
        return nullptr;
    }
}
