/*
 * Trims text and changes its case. StringShapeFunction serves five ids and works on a copy of the
 * argument through CSString, while ProperCaseFunction leaves the work to ProperCaseOf, which needs
 * no call object.
 */
#include "formula/functions/strings/FLStringShapes.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "platform/nls/CaseMapping.h"
#include "platform/nls/CharacterTypes.h"

CString ProperCaseOf(const CString& text)
{
    CString result(text);
    // True until a letter is met and again after each unit that is not a letter, so only the first
    // letter of a run is raised.
    bool wordStart = true;
    for (int i = 0; i < result.GetLength(); ++i) {
        const char16_t unit = result[i];
        if (!IsCharAlphaW(unit)) {
            wordStart = true;
            continue;
        }
        // SetAt swaps one unit for one, so the length and the index stay valid while the loop
        // runs.
        if (wordStart && IsCharLowerW(unit))
            result.SetAt(i, CharUpperChar(unit));
        else if (!wordStart && IsCharUpperW(unit))
            result.SetAt(i, CharLowerChar(unit));
        wordStart = false;
    }
    return result;
}

uint16_t StringShapeFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    CSString shaped(text);
    switch (call.getFunctionId()) {
    case MathStringFunctionId::TrimLeft:
        shaped.trimLeft();
        break;
    case MathStringFunctionId::TrimRight:
        shaped.trimRight();
        break;
    case MathStringFunctionId::Trim:
        shaped.trim();
        break;
    case MathStringFunctionId::UpperCase:
        shaped.makeUpper();
        break;
    case MathStringFunctionId::LowerCase:
        shaped.makeLower();
        break;
    default:
        // Reached when the function table gives this function an id that has no case above.
        return call.raiseError(FormulaError::BadFormulaCode);
    }
    return call.returnString(shaped);
}

uint16_t ProperCaseFunction(FLFunctionCall& call)
{
    CString text;
    if (call.getString(1, text) != Status::Ok)
        return 0;
    return call.returnString(ProperCaseOf(text));
}
