// ToWords: a number or currency amount in words, written by the number-to-
// words library that the user function manager of the report serves.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/conversion/ConversionErrors.h"
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "formula/userfunctions/UserFunctionErrors.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "report/formulas/FLFormulaInterface.h"

namespace {

using namespace ConversionError;

constexpr int32_t MaximumWordsDecimals = 10;
constexpr int32_t MaximumWordsForm = 2;
// The manager's statuses of the words library.
constexpr int32_t WordsNotFoundStatus = 31684;
constexpr int32_t WordsDamagedStatus = 31681;
// The library's code for a number it cannot write (too large, not finite).
constexpr int32_t WordsMessageCode = -1;

// The formula error of the words library's status: any status but the two
// known ones is raised as it is.
uint32_t wordsLibraryErrorOf(int32_t status)
{
    switch (status) {
    case WordsNotFoundStatus:
        return WordsLibraryNotFound;
    case WordsDamagedStatus:
        return WordsLibraryDamaged;
    default:
        return static_cast<uint32_t>(status);
    }
}

// The formula error of a translation that gave no words: the library's
// status when it went meanwhile, a library code mapped, else that the
// number has no words (the library gives no message for it).
uint32_t wordsTranslationErrorOf(int32_t code)
{
    if (code == WordsNotFoundStatus || code == WordsDamagedStatus)
        return wordsLibraryErrorOf(code);
    if (code == 0 || code == WordsMessageCode)
        return NoWordsForNumber;
    return UserFunctionErrorId(code);
}

// The decimals of the default numeric format of the value's kind; false
// when the default settings cannot be had.
bool defaultWordsDecimals(bool currency, int32_t& decimals)
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDFieldFormat* format = settings ? settings->getSettingsForValueType(currency ? 7 : 6) : nullptr;
    if (!format || !format->isComplete())
        return false;
    decimals = (currency ? format->getCurrencyFormat() : format->getNumericFormat()).getDecimalPlaces();
    return true;
}

bool isWordsValue(const FLEvalValue& value)
{
    return value.kind == FLEvalKind::Number || value.kind == FLEvalKind::Integer ||
           value.kind == FLEvalKind::Currency;
}

} // namespace

namespace ConversionBuiltIns {

uint16_t ToWords(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    if (count < 1 || count > 3)
        return call.raiseError(FormulaError::BadFormulaCode);
    // A formula run outside a report has no manager: as without the library.
    const FLFormulaInterface* environment = call.getEnvironment();
    const FLUserFunctionManager* manager = environment ? environment->getUserFunctionManager() : nullptr;
    const int32_t libraryStatus = manager ? manager->getWordsLibraryStatus() : WordsNotFoundStatus;
    if (libraryStatus != 0)
        return call.raiseError(wordsLibraryErrorOf(libraryStatus));

    int32_t decimals = 0;
    if (count == 1) {
        if (!defaultWordsDecimals(call.argument(1).kind == FLEvalKind::Currency, decimals))
            return call.raiseError(Status::MemoryFull);
    } else if (!call.getWholeNumber(2, decimals) || decimals < 0 || decimals > MaximumWordsDecimals) {
        return call.raiseError(BadDecimalPlaces);
    }
    int32_t form = 0;
    if (count == 3 && (!call.getWholeNumber(3, form) || form < 0 || form > MaximumWordsForm))
        return call.raiseError(BadWordsForm);

    if (!isWordsValue(call.argument(1)))
        return call.raiseError(FormulaError::BadFormulaCode);
    double amount = 0;
    if (call.getNumber(1, amount))
        return 0;
    CString words;
    int32_t code = 0;
    if (manager->translateNumberToWords(amount / 100.0, decimals, form, words, code))
        return call.returnString(words);
    // No words is a failure the formula sees, never an earlier result.
    return call.raiseError(wordsTranslationErrorOf(code));
}

} // namespace ConversionBuiltIns
