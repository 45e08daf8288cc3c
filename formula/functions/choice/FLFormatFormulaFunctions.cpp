/*
 * Gives format formulas the default attribute, the current field value and the value of a grid row
 * or column. The first two obtain a typed field value from the formatting context and turn it into
 * a formula result by its type number; grid group values come from the report environment and are
 * copied into the call's pool. Missing context or data either returns 0 or stops the formula,
 * depending on the function, while a bad status or type raises an error.
 */
#include "formula/functions/choice/FLFormatFormulaFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"

namespace {

// Field value types as the report hands values over.
namespace FormattedValueType {
// Types 0 to 5 carry whole units, unlike Number and Currency.
constexpr int32_t LastInteger = 5;
constexpr int32_t Number = 6;
constexpr int32_t Currency = 7;
constexpr int32_t Boolean = 8;
constexpr int32_t Date = 9;
constexpr int32_t Time = 10;
constexpr int32_t String = 11;
constexpr int32_t LastText = 13;
constexpr int32_t DateTime = 15;
} // namespace FormattedValueType

// The gap at 14 is deliberate in the test: 13 and 15 pass, 14 and negative types do not.
bool isKnownFieldValueType(int32_t type)
{
    return (type >= 0 && type <= FormattedValueType::LastText) || type == FormattedValueType::DateTime;
}

uint16_t returnCopy(FLFunctionCall& call, const FLEvalValue& value)
{
    FLEvalValue* copy = nullptr;
    if (call.getPool().copyValue(value, copy) != Status::Ok)
        return 0;
    return call.returnValue(copy);
}

} // namespace

uint16_t ReturnFieldDataValue(FLFunctionCall& call, const FLFieldDataValue& value)
{
    const int32_t type = value.valueType;
    // These types are scaled to hundredths, so 12 becomes 1200. Number and Currency below are
    // passed on unscaled, as they already hold amounts; scaling them too would make them 100 times
    // too large.
    if (type >= 0 && type <= FormattedValueType::LastInteger)
        return call.returnNumber(value.number * 100);
    if (type >= FormattedValueType::String && type <= FormattedValueType::LastText)
        return call.returnString(value.text);
    switch (type) {
    case FormattedValueType::Number:
        return call.returnNumber(value.number);
    case FormattedValueType::Currency:
        return call.returnCurrency(value.number);
    case FormattedValueType::Boolean:
        return call.returnBoolean(value.boolean);
    case FormattedValueType::Date:
        return call.returnDate(value.date);
    case FormattedValueType::Time:
        return call.returnTime(value.time);
    case FormattedValueType::DateTime:
        return call.returnDateTime(value.date, value.time);
    // Reached by 14, by negative types and by those above 15.
    default:
        return call.raiseError(FormulaError::BadFormulaCode);
    }
}

uint16_t DefaultAttributeFunction(FLFunctionCall& call)
{
    // With no target, or a target without a default, the function returns 0 and raises no error.
    const FLFormattingContext* formatting = call.getFormattingContext();
    if (!formatting || !formatting->formatTarget)
        return 0;
    FLFieldDataValue value;
    bool hasValue = false;
    const uint32_t status = formatting->formatTarget->getDefaultAttribute(value, hasValue);
    if (status != Status::Ok)
        return call.raiseError(status);
    if (!hasValue)
        return 0;
    // Only these three types are accepted as an attribute, although the conversion below could
    // handle more.
    if (value.valueType != FormattedValueType::Number && value.valueType != FormattedValueType::Boolean &&
        value.valueType != FormattedValueType::String)
        return call.raiseError(FormulaError::BadFormulaCode);
    return ReturnFieldDataValue(call, value);
}

uint16_t CurrentFieldValueFunction(FLFunctionCall& call)
{
    const FLFormattingContext* formatting = call.getFormattingContext();
    if (!formatting || !formatting->gridContext)
        return call.stopFormula();
    CString group;
    // A value that comes from a grid group is looked up in the environment by selector and group
    // name, and the field value is not asked for. Without an environment or a value the formula
    // stops.
    if (formatting->gridContext->comesFromGridGroup(group)) {
        FLFormulaInterface* environment = call.getEnvironment();
        const FLEvalValue* value =
            environment ? environment->getGridGroupValue(formatting->gridSelector, group) : nullptr;
        return value ? returnCopy(call, *value) : call.stopFormula();
    }
    FLFieldDataValue value;
    bool hasValue = false;
    const uint32_t status = formatting->gridContext->getFieldValue(value, hasValue);
    if (status != Status::Ok)
        return call.raiseError(status);
    // Checked after the status, so a failed read is reported as an error and only a successful
    // read without a value stops the formula.
    if (!hasValue)
        return call.stopFormula();
    return ReturnFieldDataValue(call, value);
}

uint16_t GridRowColumnValueFunction(FLFunctionCall& call)
{
    // The group name is read before the context is checked, so a failing argument ends the call
    // first.
    CString group;
    if (call.getString(1, group) != Status::Ok)
        return 0;
    const FLFormattingContext* formatting = call.getFormattingContext();
    FLFormulaInterface* environment = call.getEnvironment();
    if (!formatting || !formatting->gridSelector || !environment)
        return 0;
    int32_t valueType = 0;
    // A group whose type cannot be found returns 0, whereas one with a type but no value stops the
    // formula below.
    if (!environment->getGridGroupValueType(formatting->gridSelector, group, valueType))
        return 0;
    const FLEvalValue* value = environment->getGridGroupValue(formatting->gridSelector, group);
    if (!value)
        return call.stopFormula();
    // The type serves only as a check here; the result keeps the kind of the copied value. As the
    // value is tested first, an unknown type raises an error only when there is a value.
    if (!isKnownFieldValueType(valueType))
        return call.raiseError(FormulaError::BadFormulaCode);
    return returnCopy(call, *value);
}
