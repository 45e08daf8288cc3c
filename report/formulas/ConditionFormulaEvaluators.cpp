/*
 * Converts the result of a condition formula into the type of the option it sets. Each conversion
 * first settles on a value, the result itself or the bound default, and then checks its kind.
 * Whole-number options share one path that removes the two implied decimals and checks the range
 * as a double before narrowing to the integer type. Outputs are cleared before anything can fail,
 * and a refused value is reported with the formula's name.
 */
#include "report/formulas/ConditionFormulaEvaluators.h"

#include "foundation/errors/ErrorReporting.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaDefaultValue.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"

#include <cmath>
#include <vector>

namespace {

// Reports the error and hands back its status in one step, so that callers can return the call
// directly.
uint32_t badResult(const RDFieldDefinitionInterface& formula)
{
    return ReportError(FormulaStatus::BadFormulaResult, 0,
        CString(u"The value of the formula ") + formula.getFormulaName() + u" does not fit its option.");
}

// The result, or the default's value when the result is none. A default
// that gives none leaves the value without one.
uint32_t resultOrDefault(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, FormulaValue& value)
{
    value = result;
    if (value.kind != FormulaValue::Kind::None || !defaultValue)
        return 0;
    std::vector<uint8_t> bytes;
    // A default that cannot deliver its value is treated like a missing one: its status is
    // dropped, the value stays None and the answer is success.
    if (defaultValue->getValue(bytes) != 0)
        return 0;
    // The bytes are read by the formula's value type, not by the kind the option wants, so a
    // default can still turn out to be of the wrong kind. That is why callers check the kind after
    // this step.
    return FormulaValueFromBytes(formula.getValueType(), bytes, value) ? 0 : badResult(formula);
}

// The result or the default's value when it is of kind `wanted`; none when
// neither gives a value, 28931 for a value of another kind.
uint32_t valueOfKind(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, FormulaValue::Kind wanted, FormulaValue& value)
{
    if (uint32_t status = resultOrDefault(formula, result, defaultValue, value))
        return status;
    // None passes as success here, so callers that need a real value must test for it themselves.
    return value.kind == FormulaValue::Kind::None || value.kind == wanted ? 0 : badResult(formula);
}

// The whole number that a number (value x 100) stands for, when it lies in
// [low, high].
uint32_t wholeNumber(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, double low, double high, double& out)
{
    out = 0;
    FormulaValue value;
    if (uint32_t status = valueOfKind(formula, result, defaultValue, FormulaValue::Kind::Number, value))
        return status;
    if (value.kind == FormulaValue::Kind::None)
        return 0;
    // A stored 1200 gives 12 and is accepted when in range; 1250 gives 12.5, differs from its
    // floor and is refused. Infinities and NaN are refused as well.
    const double whole = value.number / 100;
    if (!std::isfinite(whole) || whole != std::floor(whole) || whole < low || whole > high)
        return badResult(formula);
    out = whole;
    return 0;
}

template <typename Integer>
uint32_t wholeNumberInto(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, double low, double high, Integer& out)
{
    out = 0;
    double whole = 0;
    if (uint32_t status = wholeNumber(formula, result, defaultValue, low, high, whole))
        return status;
    // The range was checked on the double beforehand because converting a double that does not fit
    // the integer type is undefined behaviour. The limits passed in must therefore lie within
    // Integer; a double holds every 32-bit whole number exactly.
    out = static_cast<Integer>(whole);
    return 0;
}

} // namespace

uint32_t ConditionResultAsEnumeration(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint16_t count, int16_t low, int32_t& out)
{
    // The upper limit is inclusive: low 0 and count 3 give high 2, so a stored 200 is accepted and
    // 300 refused. With count 0 the limit falls below low and every number is refused. When there
    // is no value the output is 0 even if low is greater than 0.
    const double high = static_cast<double>(low) + static_cast<double>(count) - 1;
    return wholeNumberInto(formula, result, defaultValue, low, high, out);
}

uint32_t ConditionResultAsWord(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint16_t& out)
{
    return wholeNumberInto(formula, result, defaultValue, 0, 65535, out);
}

uint32_t ConditionResultAsLong(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, int32_t& out)
{
    return wholeNumberInto(formula, result, defaultValue, -2147483648.0, 2147483647.0, out);
}

uint32_t ConditionResultAsDword(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint32_t& out)
{
    return wholeNumberInto(formula, result, defaultValue, 0, 4294967295.0, out);
}

uint32_t ConditionResultAsNumber(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, double& out)
{
    out = 0;
    FormulaValue value;
    if (uint32_t status = valueOfKind(formula, result, defaultValue, FormulaValue::Kind::Number, value))
        return status;
    // There is no division and no check for wholeness or range, so a stored 1250 stays 1250 and
    // the caller has to allow for the factor of 100.
    out = value.number;
    return 0;
}

uint32_t ConditionResultAsFlag(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint16_t& out)
{
    out = 0;
    FormulaValue value;
    // Two kinds are acceptable here, so the check for a single kind is bypassed and the switch
    // decides.
    if (uint32_t status = resultOrDefault(formula, result, defaultValue, value))
        return status;
    switch (value.kind) {
    case FormulaValue::Kind::Boolean:
        out = value.boolean ? 1 : 0;
        return 0;
    case FormulaValue::Kind::Number:
        // The factor of 100 does not matter for a test against zero: 0.01 is stored as 1 and
        // counts as true.
        out = value.number != 0 ? 1 : 0;
        return 0;
    case FormulaValue::Kind::None:
        return 0;
    case FormulaValue::Kind::Text:
        break;
    }
    return badResult(formula);
}

uint32_t ConditionResultAsByte(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, uint8_t& out)
{
    uint16_t flag = 0;
    const uint32_t status = ConditionResultAsFlag(formula, result, defaultValue, flag);
    // The output is set on failure too. The flag was cleared before anything could fail, so the
    // byte is then 0; otherwise it is 0 or 1 and narrowing loses nothing.
    out = static_cast<uint8_t>(flag);
    return status;
}

uint32_t ConditionResultAsString(const RDFieldDefinitionInterface& formula, const FormulaValue& result,
    FormulaDefaultValue* defaultValue, CString& out)
{
    out.Empty();
    FormulaValue value;
    // Numbers and booleans are not formatted as text; they are refused like any other value of the
    // wrong kind.
    if (uint32_t status = valueOfKind(formula, result, defaultValue, FormulaValue::Kind::Text, value))
        return status;
    out = value.text;
    return 0;
}
