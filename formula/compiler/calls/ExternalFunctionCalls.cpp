// Calls of functions described outside the built-in table: custom
// functions of the report, checked against what their own compile found,
// and functions of the user libraries, checked against the description
// their library gives.
#include "engines/ufmanager/UFManagerApi.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaServices.h"

#include <algorithm>
#include <initializer_list>

namespace {

// What a library argument of each declared code accepts, and the error
// for any other type.
struct LibraryArgumentRule {
    uint32_t code;
    // The given type must equal one of these exactly, because nothing is converted. A code that
    // takes both numbers and currencies therefore has to list both types.
    std::initializer_list<FLValueType> accepts;
    uint32_t error;
};

// Codes without a row, such as 4, 11, 12, 18 and 22, are refused whatever the argument is. Rows
// that accept two types report the currency error. The range-array rows, 29 to 35, report the
// error of the plain array, so a wrong argument for code 32 gives DateArrayRequired.
const LibraryArgumentRule libraryArgumentRules[] = {
    {1, {FLType::Number}, CompilerError::NumberRequired},
    {2, {FLType::Currency}, CompilerError::CurrencyRequired},
    {3, {FLType::Number, FLType::Currency}, CompilerError::CurrencyRequired},
    {5, {FLType::Boolean}, CompilerError::BooleanRequired},
    {6, {FLType::Date}, CompilerError::DateRequired},
    {7, {FLType::String}, CompilerError::StringRequired},
    {8, {FLType::NumberRange}, CompilerError::NumberRangeRequired},
    {9, {FLType::CurrencyRange}, CompilerError::CurrencyRangeRequired},
    {10, {FLType::NumberRange, FLType::CurrencyRange}, CompilerError::CurrencyRangeRequired},
    {13, {FLType::DateRange}, CompilerError::DateRangeRequired},
    {14, {FLType::StringRange}, CompilerError::StringRequired},
    {15, {FLType::NumberArray}, CompilerError::NumberArrayRequired},
    {16, {FLType::CurrencyArray}, CompilerError::CurrencyArrayRequired},
    {17, {FLType::NumberArray, FLType::CurrencyArray}, CompilerError::CurrencyArrayRequired},
    {19, {FLType::BooleanArray}, CompilerError::BooleanArrayRequired},
    {20, {FLType::DateArray}, CompilerError::DateArrayRequired},
    {21, {FLType::StringArray}, CompilerError::StringArrayRequired},
    {23, {FLType::Time}, CompilerError::TimeRequired},
    {24, {FLType::DateTime}, CompilerError::DateTimeRequired},
    {25, {FLType::TimeRange}, CompilerError::TimeRangeRequired},
    {26, {FLType::DateTimeRange}, CompilerError::DateTimeRangeRequired},
    {27, {FLType::TimeArray}, CompilerError::TimeArrayRequired},
    {28, {FLType::DateTimeArray}, CompilerError::DateTimeArrayRequired},
    {29, {FLType::NumberRangeArray}, CompilerError::NumberArrayRequired},
    {30, {FLType::CurrencyRangeArray}, CompilerError::CurrencyArrayRequired},
    {31, {FLType::NumberRangeArray, FLType::CurrencyRangeArray}, CompilerError::CurrencyArrayRequired},
    {32, {FLType::DateRangeArray}, CompilerError::DateArrayRequired},
    {33, {FLType::TimeRangeArray}, CompilerError::TimeArrayRequired},
    {34, {FLType::DateTimeRangeArray}, CompilerError::DateTimeArrayRequired},
    {35, {FLType::StringRangeArray}, CompilerError::StringArrayRequired},
};

// Scans the table from the start and returns a pointer into it, or null for a code without a row,
// which the caller must test before it reads the rule.
const LibraryArgumentRule* libraryArgumentRule(uint32_t code)
{
    for (const LibraryArgumentRule& rule : libraryArgumentRules) {
        if (rule.code == code)
            return &rule;
    }
    return nullptr;
}

} // namespace

// The call is checked in a fixed order: the definition is found, then the referenced formula is
// checked, and only after that are its flags and signature read. Arguments are converted to the
// declared types here, whereas a library call requires them to match already.
bool FLCallChecker::checkCustomFunctionCall()
{
    FLParseTreeNode* name = m_call->getFirst();
    RDFieldDefinitionInterface* function = name->getCustomFunction();
    // The cast gives null both for a missing function and for another kind of field definition, so
    // one test covers both and the dereference of the function below it cannot meet a null.
    auto* definition = dynamic_cast<RDCustomFunctionFieldDefinition*>(function);
    if (!definition)
        return m_compiler.raise(CompilerError::BadParseTree, name);
    if (!m_checker.checkReferencedFormula(*name, *function))
        return false;
    // What the function uses counts as used by the calling formula too. These tests only set the
    // caller's flags and never clear them, so a flag set by an earlier call stays.
    if (definition->compilerFlagC)
        m_compiler.m_flags.usesCurrentDateTime = 1;
    if (definition->comparesStrings())
        m_compiler.m_flags.comparesStrings = 1;
    const FLCustomFunctionInfo* info = definition->getFunctionInfo();
    if (!info)
        return m_compiler.raise(CompilerError::BadParseTree, name);
    // With one required argument out of three declared, calls with one to three arguments pass.
    // This also keeps every index in the loop below within the declared arguments.
    if (!countArguments(static_cast<size_t>(info->getNRequiredArguments()),
            static_cast<size_t>(info->getNArguments())))
        return false;
    // The loop runs over the arguments given, not those declared, so omitted optional ones are not
    // visited. The first failed conversion ends the check.
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        const auto type = static_cast<FLValueType>(info->getArgumentType(static_cast<int32_t>(i)));
        if (!m_checker.convertTo(type, m_arguments[i].slot))
            return false;
    }
    return result(static_cast<FLValueType>(info->getReturnType()));
}

// Resolves the function by the index stored in the name node, then compares each argument with the
// code its description declares.
bool FLCallChecker::checkUserLibraryCall()
{
    FLParseTreeNode* name = m_call->getFirst();
    const uint16_t index = name->getUserFunctionIndex();
    FLFormulaInterface* environment = m_compiler.getEnvironment();
    // Each step passes a null on, so a formula with no environment, engines or manager ends with a
    // null description and gets the same error as an unknown index.
    const FormulaEngines* engines = environment ? environment->getEngines() : nullptr;
    const FLUserFunctionManager* manager = engines ? engines->getUserFunctionManager() : nullptr;
    const UFFunctionInfo* info = manager ? manager->getFunctionInfo(index) : nullptr;
    FLValueType resultType = FLType::None;
    // The description is tested before its return type is read. A return type that
    // UserFunctionResultType refuses is reported in the same way as a missing description.
    if (!info || !UserFunctionResultType(info->returnType, resultType))
        return m_compiler.raise(CompilerError::BadParseTree, name);
    // The index is recorded before the arguments are checked, so it stays in the set even when the
    // call is then refused.
    m_compiler.m_userFunctionsInUse.insert(index);
    // A description tells only whether the function keeps state; none
    // says a function must wait for printing, so no call asks for it.
    if (info->keepsState)
        m_compiler.m_assignsNonLocal = 1;
    // Library functions have no optional arguments: if two are declared, one is not enough and
    // three are too many. The exact match also bounds the reads of argumentTypes below.
    if (!countArguments(info->argumentCount, info->argumentCount))
        return false;
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        // A null here means that the description declares a code the table does not hold, so the
        // error does not depend on the type of the argument given.
        const LibraryArgumentRule* rule = libraryArgumentRule(info->argumentTypes[i]);
        if (!rule)
            return m_compiler.raise(CompilerError::BadParseTree, m_arguments[i].node());
        const FLValueType given = m_arguments[i].type();
        // For code 3 a currency passes, while for code 1 the same currency raises NumberRequired,
        // since the search compares exact types.
        if (std::find(rule->accepts.begin(), rule->accepts.end(), given) == rule->accepts.end())
            return m_compiler.raise(rule->error, m_arguments[i].node());
    }
    return result(resultType);
}
