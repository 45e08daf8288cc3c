/*
 * Converts a call's single argument between text, number, currency and boolean, and lists the
 * family's functions by id for the dispatch. Text is read by the functions of NumericText.h, which
 * give true values, while the call's numbers are hundredths, so what they read is multiplied by
 * 100. Number and currency conversion share numberOf and differ only in the kind of result they
 * set.
 */
#include "formula/functions/conversion/FLConversionFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFunctionTable.h"
#include "formula/functions/conversion/NumericText.h"
#include "foundation/errors/StatusCodes.h"

#include <string_view>

namespace {

constexpr uint32_t NonNumericText = 29325;

// The grammar's symbols come from the default formats; without them the
// call fails rather than reading by other separators.
bool readNumericArgument(FLFunctionCall& call, bool& numeric, double& value)
{
    NumericTextSymbols symbols;
    if (!DefaultNumericTextSymbols(symbols)) {
        // The error is raised here, so callers only have to return 0.
        call.raiseError(Status::MemoryFull);
        return false;
    }
    // Text that is not a number still counts as a successful read. The numeric flag carries that
    // answer, and the caller decides whether it is an error.
    numeric = ReadNumericText(call.argument(1).text.view(), symbols, value);
    return true;
}

// ToNumber's value in hundredths; 0 with an error raised when there is none.
uint16_t numberOf(FLFunctionCall& call, double& amount)
{
    if (call.getArgumentCount() != 1)
        return call.raiseError(FormulaError::BadFormulaCode);
    const FLEvalValue& argument = call.argument(1);
    switch (argument.kind) {
    case FLEvalKind::Boolean:
        amount = argument.boolean ? 100.0 : 0.0;
        return 1;
    case FLEvalKind::String: {
        bool numeric = false;
        double value = 0;
        if (!readNumericArgument(call, numeric, value))
            return 0;
        if (!numeric)
            return call.raiseError(NonNumericText);
        // The text "12.5" is read as 12.5 and becomes 1250.
        amount = value * 100.0;
        return 1;
    }
    default:
        return call.getNumber(1, amount) == Status::Ok ? 1 : 0;
    }
}

} // namespace

namespace ConversionBuiltIns {

// Text that cannot be read as a number gives false, but an argument of another kind is an error.
uint16_t IsNumeric(FLFunctionCall& call)
{
    if (call.getArgumentCount() != 1 || call.argument(1).kind != FLEvalKind::String)
        return call.raiseError(FormulaError::BadFormulaCode);
    bool numeric = false;
    double value = 0;
    if (!readNumericArgument(call, numeric, value))
        return 0;
    return call.returnBoolean(numeric);
}

uint16_t ToNumber(FLFunctionCall& call)
{
    double amount = 0;
    return numberOf(call, amount) ? call.returnNumber(amount) : 0;
}

uint16_t CCur(FLFunctionCall& call)
{
    double amount = 0;
    return numberOf(call, amount) ? call.returnCurrency(amount) : 0;
}

uint16_t CBool(FLFunctionCall& call)
{
    if (call.getArgumentCount() != 1)
        return call.raiseError(FormulaError::BadFormulaCode);
    double amount = 0;
    if (call.getNumber(1, amount))
        return 0;
    // The test is on hundredths, so 0.01, held as 1, is already true.
    return call.returnBoolean(amount != 0);
}

uint16_t Val(FLFunctionCall& call)
{
    if (call.getArgumentCount() != 1 || call.argument(1).kind != FLEvalKind::String)
        return call.raiseError(FormulaError::BadFormulaCode);
    // ReadValText gives 0 for text it cannot use, so a string raises no error here; "12abc"
    // becomes 1200.
    return call.returnNumber(ReadValText(call.argument(1).text.view()) * 100.0);
}

} // namespace ConversionBuiltIns

namespace {

// Both lookups below use these rows, so a function without a row here is not found by its id.
constexpr FLFunctionEntry conversionFunctions[] = {
    {158, ConversionBuiltIns::IsNumeric},
    {159, ConversionBuiltIns::ToNumber},
    {160, ConversionBuiltIns::CCur},
    {161, ConversionBuiltIns::ToText},
    {162, ConversionBuiltIns::CBool},
    {163, ConversionBuiltIns::ToWords},
    {179, ConversionBuiltIns::Val},
};

} // namespace

FLBuiltInFunction FindConversionFunction(uint16_t id)
{
    return FindFunctionEntry(conversionFunctions, id);
}

FLFunctionEntries ConversionFunctionEntries()
{
    return conversionFunctions;
}
