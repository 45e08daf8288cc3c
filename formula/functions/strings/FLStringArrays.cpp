/*
 * Turns text into arrays of strings and back, with the arrays allocated from the call's value
 * pool. Split and Filter gather their strings in a vector and leave the pool array to
 * returnStringArray at the very end, so an argument error never leaves a half-built array. Join
 * and Filter take their input through readStringElements, which checks the whole array before
 * either uses it.
 */
#include "formula/functions/strings/FLStringArrays.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/strings/FLStringArguments.h"
#include "foundation/errors/StatusCodes.h"

#include <vector>

namespace {

// An array of strings holding `pieces`, set as the call's result.
uint16_t returnStringArray(FLFunctionCall& call, const std::vector<CString>& pieces)
{
    FLEvalValuePool& pool = call.getPool();
    FLEvalValue* array = nullptr;
    // The cast to 16 bits relies on the callers: Split stops at FLMaxArrayElements pieces, and
    // Filter keeps no more strings than its argument array holds.
    if (pool.allocValue(FLEvalKind::Array, static_cast<uint16_t>(pieces.size()), array) != Status::Ok)
        return 0;
    array->elementKind = FLEvalKind::String;
    for (size_t i = 0; i < pieces.size(); ++i) {
        FLEvalValue* element = nullptr;
        if (pool.allocValue(FLEvalKind::String, 0, element) != Status::Ok) {
            // The caller gets only the 0, so the array has to go back to the pool here.
            pool.freeValue(array);
            return 0;
        }
        element->text = pieces[i];
        array->elements[i] = element;
    }
    return call.returnValue(array);
}

// The elements of an array of strings; false (29331 raised) for another value.
bool readStringElements(const FLFunctionCall& call, uint16_t k, std::vector<const CString*>& texts)
{
    const FLEvalValue& array = call.argument(k);
    // An empty array passes whatever its element kind, as it has no element that could be misread.
    if (array.kind != FLEvalKind::Array || (array.count > 0 && array.elementKind != FLEvalKind::String)) {
        call.raiseError(FormulaError::BadFormulaCode);
        return false;
    }
    texts.clear();
    for (uint16_t i = 0; i < array.count; ++i) {
        const FLEvalValue* element = array.elements[i];
        // The array's element kind is not relied on alone: a null slot or an element of another
        // kind is refused too, so no collected pointer is null.
        if (!element || element->kind != FLEvalKind::String) {
            call.raiseError(FormulaError::BadFormulaCode);
            return false;
        }
        // These are pointers into the argument's elements, not copies, and must not be used after
        // those elements are gone.
        texts.push_back(&element->text);
    }
    return true;
}

} // namespace

uint16_t SplitFunction(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    CString expression;
    CString delimiter(u" ");
    if (call.getString(1, expression) != Status::Ok || (count >= 2 && call.getString(2, delimiter) != Status::Ok))
        return 0;
    uint32_t limit = FLAllOccurrences;
    if (count >= 3 && !ReadOccurrenceCount(call, 3, u"Split", limit))
        return 0;
    bool textCompare = false;
    if (count >= 4 && !ReadCompareMode(call, 4, textCompare))
        return 0;
    std::vector<CString> pieces;
    if (expression.IsEmpty())
        return returnStringArray(call, pieces);
    if (delimiter.IsEmpty() || limit < 2)
        return returnStringArray(call, {expression});
    // The search runs on these forms but the pieces are cut from the expression, so they keep
    // their case.
    const CString searched = SearchForm(expression, textCompare);
    const CString sought = SearchForm(delimiter, textCompare);
    int32_t position = 0;
    // Counts the pieces including the rest not yet cut. For "a,b,c" with limit 2 the first comma
    // makes it 2, "a" is stored, the loop ends and "b,c" becomes the last piece.
    uint32_t n = 1;
    while (n < limit) {
        const int32_t found = searched.Find(sought, position);
        if (found < 0)
            break;
        if (++n > FLMaxArrayElements)
            return call.raiseError(MathStringError::BadArrayDimension);
        pieces.push_back(expression.Mid(position, found - position));
        position = found + delimiter.GetLength();
    }
    // Runs even when nothing is left: "a," gives "a" and an empty piece.
    pieces.push_back(expression.Mid(position));
    return returnStringArray(call, pieces);
}

uint16_t JoinFunction(FLFunctionCall& call)
{
    std::vector<const CString*> texts;
    if (!readStringElements(call, 1, texts))
        return 0;
    CString delimiter(u" ");
    if (call.getArgumentCount() >= 2 && call.getString(2, delimiter) != Status::Ok)
        return 0;
    // Summed before anything is joined, so a result that is too long is never built. Three texts
    // of 4 units with a delimiter of 2 make 16.
    int64_t total = 0;
    for (size_t i = 0; i < texts.size(); ++i)
        total += texts[i]->GetLength() + (i > 0 ? delimiter.GetLength() : 0);
    if (total > FLMaxStringUnits)
        return call.raiseError(MathStringError::StringTooLong);
    CString joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            joined += delimiter;
        joined += *texts[i];
    }
    return call.returnString(joined);
}

uint16_t FilterFunction(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    std::vector<const CString*> texts;
    if (!readStringElements(call, 1, texts))
        return 0;
    CString substring;
    if (call.getString(2, substring) != Status::Ok)
        return 0;
    bool include = true;
    if (count >= 3 && call.getBoolean(3, include) != Status::Ok)
        return 0;
    bool textCompare = false;
    if (count >= 4 && !ReadCompareMode(call, 4, textCompare))
        return 0;
    const CString sought = SearchForm(substring, textCompare);
    std::vector<CString> kept;
    // With include false the comparison keeps the elements where nothing was found. The element
    // itself is stored, not its search form.
    for (const CString* text : texts)
        if ((SearchForm(*text, textCompare).Find(sought, 0) >= 0) == include)
            kept.push_back(*text);
    return returnStringArray(call, kept);
}
