#include "report/formulas/ConditionFormulaEvaluators.h"

#include "foundation/errors/ErrorReporting.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cmath>

namespace {

// The formula's value, or the default when it gives none.
uint32_t valueOf(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, FormulaValue& value)
{
    if (uint32_t status = GetFormulaServices().evaluateFormula(formula, context, defaultValue, value))
        return status;
    if (value.kind == FormulaValue::Kind::None)
        value = defaultValue;
    return 0;
}

uint32_t badResult(const RDFieldDefinitionInterface& formula)
{
    return ReportError(FormulaStatus::BadFormulaResult, 0,
        CString(u"The value of the formula ") + formula.getName() + u" does not fit its option.");
}

// The whole number that a stored number (value x 100) stands for, when it
// lies in [low, high].
uint32_t wholeNumber(const RDFieldDefinitionInterface& formula, const FormulaValue& value, double low, double high,
    double& out)
{
    if (value.kind == FormulaValue::Kind::None)
        return 0;
    if (value.kind != FormulaValue::Kind::Number)
        return badResult(formula);
    const double whole = value.number / 100;
    if (!std::isfinite(whole) || whole != std::floor(whole) || whole < low || whole > high)
        return badResult(formula);
    out = whole;
    return 0;
}

} // namespace

uint32_t evaluateAsFlag(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, int16_t& out)
{
    out = 0;
    FormulaValue value;
    if (uint32_t status = valueOf(formula, context, defaultValue, value))
        return status;
    switch (value.kind) {
    case FormulaValue::Kind::Boolean:
        out = value.boolean ? 1 : 0;
        return 0;
    case FormulaValue::Kind::Number:
        out = value.number != 0 ? 1 : 0;
        return 0;
    case FormulaValue::Kind::None:
        return 0;
    case FormulaValue::Kind::Text:
        break;
    }
    return badResult(formula);
}

uint32_t evaluateAsDword(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, uint32_t& out)
{
    out = 0;
    FormulaValue value;
    if (uint32_t status = valueOf(formula, context, defaultValue, value))
        return status;
    double whole = 0;
    if (uint32_t status = wholeNumber(formula, value, 0, 4294967295.0, whole))
        return status;
    out = static_cast<uint32_t>(whole);
    return 0;
}

uint32_t evaluateAsLong(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, int32_t& out)
{
    out = 0;
    FormulaValue value;
    if (uint32_t status = valueOf(formula, context, defaultValue, value))
        return status;
    double whole = 0;
    if (uint32_t status = wholeNumber(formula, value, -2147483648.0, 2147483647.0, whole))
        return status;
    out = static_cast<int32_t>(whole);
    return 0;
}

uint32_t evaluateAsString(const RDFieldDefinitionInterface& formula, FormattingContext* context,
    const FormulaValue& defaultValue, CString& out)
{
    out.Empty();
    FormulaValue value;
    if (uint32_t status = valueOf(formula, context, defaultValue, value))
        return status;
    if (value.kind == FormulaValue::Kind::None)
        return 0;
    if (value.kind != FormulaValue::Kind::Text)
        return badResult(formula);
    out = value.text;
    return 0;
}
