/*
 * Builds the new text in one pass from left to right, so all offsets keep referring to the
 * original text.
 */
#include "formula/renamers/FormulaTextSplice.h"

#include <algorithm>

CString SpliceFormulaText(const CString& text, std::vector<FLTextReplacement> replacements)
{
    std::stable_sort(replacements.begin(), replacements.end(),
        [](const FLTextReplacement& left, const FLTextReplacement& right) { return left.start < right.start; });
    const uint32_t length = static_cast<uint32_t>(text.GetLength());
    CString output;
    uint32_t position = 0;
    for (const FLTextReplacement& replacement : replacements) {
        // The position is the end of the last range put in: after [4, 9) a second [4, 9) is
        // skipped, while [9, 12) is taken.
        if (replacement.start < position || replacement.start > replacement.end || replacement.end > length)
            continue;
        output += text.Mid(static_cast<int32_t>(position), static_cast<int32_t>(replacement.start - position));
        output += replacement.text;
        position = replacement.end;
    }
    output += text.Mid(static_cast<int32_t>(position));
    return output;
}
