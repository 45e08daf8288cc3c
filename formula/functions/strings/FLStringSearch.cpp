/*
 * Searches, compares and replaces text, with positions in code points at the formula's side and
 * UTF-16 unit offsets inside. InStr and InStrRev convert a found offset back to a character
 * position before returning it. Case is ignored in two ways: InStr and StrCmp leave it to a
 * comparison without case, while InStrRev and Replace search lower-cased copies of both texts.
 */
#include "formula/functions/strings/FLStringSearch.h"

#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/strings/FLStringArguments.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "foundation/strings/TextComparison.h"
#include "foundation/text/CodePoints.h"
#include "foundation/text/CodeUnits.h"

#include <cmath>

namespace {

// A little over one half, so that a compare value landing just short of a half still rounds up:
// 0.5 arrives as 50 and gives 1.0000000001, whose floor is 1.
constexpr double InStrRoundingBias = 0.5000000001;

bool isNumberKind(uint32_t kind)
{
    return kind == FLEvalKind::Number || kind == FLEvalKind::Currency || kind == FLEvalKind::Integer;
}

// The unit index of the first occurrence of `pattern` in `text` at or after
// unit `from`: exact, or compared without case by the locale; -1 for none.
int32_t findFrom(const CString& text, const CString& pattern, int32_t from, bool textCompare)
{
    if (!textCompare)
        return text.Find(pattern, from);
    // The search covers only the tail, so its result is moved back by `from`: found at 2 in a tail
    // from unit 3 means unit 5.
    const CSString tail(text.Mid(from));
    const int32_t found = tail.findString(pattern);
    return found < 0 ? -1 : from + found;
}

} // namespace

uint16_t InStrFunction(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    // Three arguments can be start, text, pattern or text, pattern, compare; the kind of the first
    // one decides. With a start, the later arguments all move up by one.
    const bool startGiven = count >= 3 && isNumberKind(call.argument(1).kind);
    const uint16_t first = startGiven ? 2 : 1;
    int32_t start = 1;
    if (startGiven && (!call.getWholeNumber(1, start) || start < 1))
        return call.raiseError(MathStringError::BadStartPosition);
    CString text, pattern;
    if (call.getString(first, text) != Status::Ok || call.getString(first + 1, pattern) != Status::Ok)
        return 0;
    bool textCompare = false;
    if (count >= first + 2) {
        double mode = 0;
        if (call.getNumber(first + 2, mode) != Status::Ok)
            return 0;
        textCompare = std::floor(mode / 100 + InStrRoundingBias) == 1;
    }
    // A start beyond the last character finds nothing, not even an empty pattern, and an empty
    // text ends here too. Past this test start - 1 is the index of an existing character.
    if (start - 1 >= CountCodePoints(text))
        return call.returnNumber(0);
    const int32_t from = CodeUnitIndex(text, start - 1);
    if (pattern.IsEmpty())
        return call.returnNumber(start * 100.0);
    const int32_t found = findFrom(text, pattern, from, textCompare);
    // Turns the unit offset into a position from 1: in a surrogate pair followed by "ab", "b" is
    // at unit 3 with two characters before it, so the result is 300.
    return call.returnNumber(found < 0 ? 0 : (CountCodePointsInUnits(text, found) + 1) * 100.0);
}

uint16_t InStrRevFunction(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    CString text, pattern;
    if (call.getString(1, text) != Status::Ok || call.getString(2, pattern) != Status::Ok)
        return 0;
    int32_t start = -1;
    if (count >= 3 && (!call.getWholeNumber(3, start) || start < -1 || start == 0))
        return call.raiseArgumentOutOfRange(u"InStrRev", 3);
    bool textCompare = false;
    if (count >= 4 && !ReadCompareMode(call, 4, textCompare))
        return 0;
    const int32_t length = CountCodePoints(text);
    if (start > length)
        return call.returnNumber(0);
    if (start == -1)
        start = length;
    // Searching the reversed texts finds the last occurrence first.
    CSString cut, reversedText, reversedPattern;
    // Cutting at `start` first makes sure that an occurrence found ends at or before it.
    LeftCodePoints(cut, CSString(text), start);
    ReverseCodePoints(reversedText, CSString(SearchForm(cut, textCompare)));
    ReverseCodePoints(reversedPattern, CSString(SearchForm(pattern, textCompare)));
    const int32_t found = reversedText.Find(reversedPattern, 0);
    if (found < 0)
        return call.returnNumber(0);
    const int32_t skipped = CountCodePointsInUnits(reversedText, found);
    const int32_t patternLength = CountCodePoints(pattern);
    // Counts back from `start` over the characters after the occurrence and the occurrence itself.
    // For "abcabc", "bc" and start 5 the cut is "abcab", reversed "bacba"; "cb" is found at 2, so
    // 5 - 2 - 2 + 1 gives 2. An empty pattern found at 0 would give start + 1, hence the last
    // term.
    const int32_t position = start - patternLength - skipped + 1 - (pattern.IsEmpty() ? 1 : 0);
    return call.returnNumber(position * 100.0);
}

uint16_t StrCmpFunction(FLFunctionCall& call)
{
    CString left, right;
    if (call.getString(1, left) != Status::Ok || call.getString(2, right) != Status::Ok)
        return 0;
    bool textCompare = false;
    if (call.getArgumentCount() >= 3 && !ReadCompareMode(call, 3, textCompare))
        return 0;
    int32_t order = textCompare ? CompareStringsNoCase(left, right) : CompareStrings(left, right);
    // Should the locale fail to compare, the code units decide.
    if (order == -2) {
        const int ordinal = left.Compare(right);
        // Only the sign of Compare counts, so the result stays -1, 0 or 1.
        order = ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
    }
    return call.returnNumber(order * 100.0);
}

uint16_t ReplaceFunction(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    CString expression, pattern, replacement;
    if (call.getString(1, expression) != Status::Ok || call.getString(2, pattern) != Status::Ok ||
        call.getString(3, replacement) != Status::Ok)
        return 0;
    int32_t start = 1;
    if (count >= 4 && (!call.getWholeNumber(4, start) || start < 1))
        return call.raiseArgumentOutOfRange(u"Replace", 4);
    uint32_t limit = FLAllOccurrences;
    if (count >= 5 && !ReadOccurrenceCount(call, 5, u"Replace", limit))
        return 0;
    bool textCompare = false;
    if (count >= 6 && !ReadCompareMode(call, 6, textCompare))
        return 0;
    CSString cut;
    // The text before `start` is dropped from the result: Replace("abcabc", "b", "x", 3) gives
    // "caxc".
    MidCodePointsToEnd(cut, CSString(expression), start - 1);
    // An empty pattern has to leave here, as its length of 0 would not move the position past a
    // match.
    if (pattern.IsEmpty() || limit == 0)
        return call.returnString(cut);
    const CString searched = SearchForm(cut, textCompare);
    const CString sought = SearchForm(pattern, textCompare);
    CString result;
    int32_t position = 0;
    for (uint32_t replaced = 0; replaced < limit; ++replaced) {
        // Searches the cut text, never the result, so replacements are not searched again: "a"
        // replaced by "aa" in "aba" gives "aabaa".
        const int32_t found = searched.Find(sought, position);
        if (found < 0)
            break;
        result += cut.Mid(position, found - position);
        result += replacement;
        position = found + pattern.GetLength();
        if (result.GetLength() > FLMaxStringUnits)
            return call.raiseError(MathStringError::StringTooLong);
    }
    result += cut.Mid(position);
    // Tested again because the rest added after the last match can also pass the limit.
    if (result.GetLength() > FLMaxStringUnits)
        return call.raiseError(MathStringError::StringTooLong);
    return call.returnString(result);
}
