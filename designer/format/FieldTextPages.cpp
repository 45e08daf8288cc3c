/*
 * Makes the two text pages with a non-throwing new, so a failed allocation gives an empty pointer
 * the caller must test.
 */
#include "designer/format/FieldTextPages.h"

#include "designer/format/VTextFontPage.h"
#include "designer/format/VTextParagraphPage.h"

#include <new>

std::unique_ptr<CSPropertyPage> MakeFieldFontPage()
{
    return std::unique_ptr<CSPropertyPage>(new (std::nothrow) VTextFontPage);
}

std::unique_ptr<CSPropertyPage> MakeFieldParagraphPage()
{
    return std::unique_ptr<CSPropertyPage>(new (std::nothrow) VTextParagraphPage);
}
