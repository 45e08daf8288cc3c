/*
 * Maps the value type of a formula's last statement to a field value type and length through a
 * table of scalars, and sorts each type the table lacks into one error. Custom functions take a
 * separate path that accepts more types and gives them one shared result type.
 */
#include "formula/compiler/FormulaResultType.h"

#include "formula/compiler/CompilerErrors.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

struct ScalarResult {
    FLValueType type;
    int32_t fieldType;
    uint32_t length;
};

// Matched by exact type, so a range or array finds no row. A string gets the longest possible
// length, not that of the actual text.
constexpr ScalarResult ScalarResults[] = {
    {FLType::Number, RDFieldDefinitionInterface::NumberType, 8},
    {FLType::Currency, RDFieldDefinitionInterface::CurrencyType, 8},
    {FLType::Boolean, RDFieldDefinitionInterface::BooleanType, 2},
    {FLType::Date, RDFieldDefinitionInterface::DateType, 4},
    {FLType::Time, RDFieldDefinitionInterface::TimeType, 4},
    {FLType::DateTime, RDFieldDefinitionInterface::DateTimeType, 8},
    {FLType::String, RDFieldDefinitionInterface::StringType, MaxStringResultLength},
};

FormulaResultType failure(uint32_t error, bool atRoot)
{
    FormulaResultType result;
    result.error = error;
    result.atRoot = atRoot;
    return result;
}

} // namespace

FormulaResultType ResultTypeOfFormula(FLValueType last, bool customFunction)
{
    if (customFunction) {
        // Every range and array counts as its scalar: a custom function may
        // hand any of them back.
        if (last == FLType::Unknown)
            return failure(CompilerError::CustomFunctionNotAssigned, false);
        const FLValueType base = last == FLType::UnknownArray ? FLType::UnknownArray : BaseValueType(last);
        if (!IsSimpleValueType(base))
            return failure(CompilerError::BadParseTree, true);
        // The length stays 0, since the shared type says nothing of the value's size.
        FormulaResultType result;
        result.fieldType = CustomFunctionResultType;
        return result;
    }
    for (const ScalarResult& scalar : ScalarResults) {
        if (scalar.type == last) {
            FormulaResultType result;
            result.fieldType = scalar.fieldType;
            result.length = scalar.length;
            return result;
        }
    }
    // This test and the next rely on the order of the FLType values: ranges run from NumberRange
    // to StringRange, arrays from NumberArray to StringRangeArray.
    if (last >= FLType::NumberRange && last <= FLType::StringRange)
        return failure(CompilerError::ResultIsRange, false);
    if (last >= FLType::NumberArray && last <= FLType::StringRangeArray)
        return failure(CompilerError::ResultIsArray, false);
    if (last == FLType::Unknown || last == FLType::UnknownArray)
        return failure(CompilerError::FormulaNotAssigned, false);
    return failure(CompilerError::BadParseTree, true);
}
