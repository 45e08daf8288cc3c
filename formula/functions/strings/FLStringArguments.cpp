/*
 * Reads optional arguments for the string functions and prepares texts for searching. A reader
 * that returns false has already raised the error, so its caller just returns 0.
 */
#include "formula/functions/strings/FLStringArguments.h"

#include "formula/functions/FLMathStringIds.h"
#include "foundation/strings/CSString.h"

bool ReadCompareMode(const FLFunctionCall& call, uint16_t k, bool& textCompare)
{
    int32_t mode = 0;
    if (!call.getWholeNumber(k, mode) || (mode != 0 && mode != 1)) {
        call.raiseError(MathStringError::BadCompareMode);
        return false;
    }
    textCompare = mode == 1;
    return true;
}

bool ReadOccurrenceCount(const FLFunctionCall& call, uint16_t k, const char16_t* functionName, uint32_t& count)
{
    int32_t number = 0;
    if (!call.getWholeNumber(k, number) || number < -1) {
        call.raiseArgumentOutOfRange(functionName, k);
        return false;
    }
    // Only -1 and numbers from 0 up get here, so the cast cannot wrap.
    count = number == -1 ? FLAllOccurrences : static_cast<uint32_t>(number);
    return true;
}

CString SearchForm(const CString& text, bool textCompare)
{
    // Split and Replace cut the original at offsets found in this form, so its length must stay
    // the same.
    if (!textCompare)
        return text;
    CSString lowered(text);
    lowered.makeLower();
    return lowered;
}
