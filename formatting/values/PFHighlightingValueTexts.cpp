/*
 * Formats highlighting constants through FormatValueText; the installed object is static, so its
 * address outlives the install call.
 */
#include "formatting/values/PFHighlightingValueTexts.h"

#include "formatting/values/DefaultValueTexts.h"

bool PFHighlightingValueTexts::formatDisplayText(int32_t valueType, const void* rawValue, CString& text)
{
    return FormatValueText(valueType, rawValue, text, 0);
}

void InstallFormattingHighlightingValueTexts()
{
    static PFHighlightingValueTexts texts;
    (void)SetHighlightingValueTextServices(&texts);
}
