#include "designer/format/FieldTextPages.h"

#include "designer/format/VFieldSheetPlaceholderPage.h"

#include <new>

namespace {

constexpr UINT FontCaption = 29991;
constexpr UINT ParagraphCaption = 29992;

} // namespace

std::unique_ptr<CSPropertyPage> MakeFieldFontPage()
{
    return std::unique_ptr<CSPropertyPage>(new (std::nothrow) VFieldSheetPlaceholderPage(FontCaption));
}

std::unique_ptr<CSPropertyPage> MakeFieldParagraphPage()
{
    return std::unique_ptr<CSPropertyPage>(new (std::nothrow) VFieldSheetPlaceholderPage(ParagraphCaption));
}
