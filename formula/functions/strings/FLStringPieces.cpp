/*
 * Counts, cuts, reverses and repeats text. Each function reads and checks its arguments before it
 * builds anything, and returns 0 at once when a string cannot be read. Cutting and counting go by
 * code points, while the length limit on repeated text goes by UTF-16 units.
 */
#include "formula/functions/strings/FLStringPieces.h"

#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/strings/FLStringArguments.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/text/CodePoints.h"

uint16_t LengthFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    // Numbers are passed in hundredths: "a" followed by a surrogate pair is 3 units but 2
    // characters, and returns 200.
    return call.returnNumber(CountCodePoints(text) * 100.0);
}

uint16_t LeftRightFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    int32_t n = 0;
    if (!call.getWholeNumber(2, n) || n < 0)
        return call.raiseError(MathStringError::BadStringLength);
    CSString piece;
    // Any id other than Left cuts from the right.
    if (call.getFunctionId() == MathStringFunctionId::Left)
        LeftCodePoints(piece, CSString(text), n);
    else
        RightCodePoints(piece, CSString(text), n);
    return call.returnString(piece);
}

uint16_t MidFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    int32_t start = 0;
    if (!call.getWholeNumber(2, start) || start < 1)
        return call.raiseError(MathStringError::BadStartPosition);
    int32_t n = 0;
    const bool counted = call.getArgumentCount() >= 3;
    if (counted && (!call.getWholeNumber(3, n) || n < 1))
        return call.raiseError(MathStringError::BadStringLength);
    CSString piece;
    // Formula positions start at 1 and those of the code point helpers at 0: Mid("abcd", 2, 2)
    // passes 1 and 2 and gives "bc". Without a length the piece runs to the end.
    if (counted)
        MidCodePoints(piece, CSString(text), start - 1, n);
    else
        MidCodePointsToEnd(piece, CSString(text), start - 1);
    return call.returnString(piece);
}

uint16_t StrReverseFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    CSString reversed;
    ReverseCodePoints(reversed, CSString(text));
    return call.returnString(reversed);
}

uint16_t ReplicateStringFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    int32_t copies = 0;
    // The product is taken in 64 bits because it may not fit in 32: 4 units times 2^30 copies is
    // 2^32.
    if (!call.getWholeNumber(2, copies) || copies < 0 ||
        static_cast<int64_t>(text.GetLength()) * copies > FLMaxStringUnits)
        return call.raiseError(MathStringError::BadCopyCount);
    // Copies of an empty text are empty however many are asked for: a
    // count near 2^31 would otherwise spin through that many appends.
    CString result;
    if (text.IsEmpty())
        return call.returnString(result);
    for (int32_t i = 0; i < copies; ++i)
        result += text;
    return call.returnString(result);
}

uint16_t SpaceFunction(FLFunctionCall& call)
{
    int32_t count = 0;
    // A blank is one unit, so the count can be held against the unit limit directly.
    if (!call.getWholeNumber(1, count) || count < 0 || count > FLMaxStringUnits)
        return call.raiseError(MathStringError::BadCopyCount);
    return call.returnString(CString(u' ', count));
}
