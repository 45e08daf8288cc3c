/*
 * Converts the values given for a report's parameters into the constants that field ranges compare
 * with. currentValues finds the parameter by its number and passes each value, or both ends of
 * each range, through rangeValueOf; one value that cannot be converted makes the whole parameter
 * count as having none. givesEveryParameterOf asks the same question for all parameters a formula
 * refers to, following formula fields recursively.
 */
#include "data/ranges/DataSourceSelectionParameters.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/errors/ErrorReporting.h"

namespace {

// The value as a range's constant; false for a null value or one without
// a formula form.
bool rangeValueOf(const DSPromptingVarValue::Value* value, int32_t type, bool inclusive, FieldRangeValue& made)
{
    if (!value || value->isNull)
        return false;
    std::vector<uint8_t> raw;
    // Raw bytes in the field's type are the step between the stored value and the formula value. A
    // failure here means "no constant", not an error for the user, so the current error is
    // cleared.
    if (FieldValueToBuffer(*value, type, raw) != 0) {
        ClearCurrentError();
        return false;
    }
    FLEvalValue eval;
    if (!FillEvalValue(type, raw.data(), eval))
        return false;
    switch (eval.kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        // Amounts are held in hundredths: 1250 becomes 12.5, the same scale FieldRange.cpp gives
        // number constants from a formula.
        made = FieldRangeValue::ofNumber(eval.amount / 100.0, inclusive);
        return true;
    case FLEvalKind::Integer:
        made = FieldRangeValue::ofNumber(eval.integer, inclusive);
        return true;
    case FLEvalKind::Boolean:
        made = FieldRangeValue::ofBoolean(eval.boolean != 0);
        return true;
    case FLEvalKind::Date:
        made = FieldRangeValue::ofDate(eval.date, inclusive);
        return true;
    case FLEvalKind::Time:
        made = FieldRangeValue::ofTime(eval.time, inclusive);
        return true;
    case FLEvalKind::DateTime:
        made = FieldRangeValue::ofDateTime(eval.date, eval.time, inclusive);
        return true;
    case FLEvalKind::String:
        made = FieldRangeValue::ofString(eval.text, inclusive);
        return true;
    default:
        return false;
    }
}

} // namespace

bool DataSourceSelectionParameters::currentValues(RDFieldDefinitionInterface* parameter,
    std::vector<FieldRangeValue>& values)
{
    // After a false answer the vector may still hold the values converted before the failing one,
    // so callers must go by the result.
    values.clear();
    const auto* field = dynamic_cast<const RDPromptingVarFieldDefinition*>(parameter);
    // `given` is null for a field of another class, for a source without parameters and for an
    // unknown number; past the next test `field` is therefore not null.
    const DSPromptingVarValue* given = field && m_parameters ? m_parameters->findParameter(field->getNumber()) : nullptr;
    // The reader pairs the values up exactly when the field allows ranges:
    // values held otherwise would be read wrongly.
    if (!given || given->holdsRanges() != field->allowsRangeValues())
        return false;
    const int32_t type = field->getValueType();
    if (given->holdsRanges()) {
        for (int32_t at = 0; at < given->getNumberOfRanges(); ++at) {
            const DSPromptingVarValue::Value* start = nullptr;
            const DSPromptingVarValue::Value* end = nullptr;
            uint8_t flags = 0;
            if (!given->getNthRange(at, start, end, flags))
                return false;
            FieldRangeValue lower = FieldRangeValue::open();
            FieldRangeValue upper = FieldRangeValue::open();
            // An end stays open only when its flag says so. A null end without the flag fails the
            // parameter. With NoUpperBound and IncludeLowerBound, a start of 5 gives the pair (5
            // included, open).
            if (!(flags & DSPromptingVarValue::NoLowerBound)
                && !rangeValueOf(start, type, (flags & DSPromptingVarValue::IncludeLowerBound) != 0, lower))
                return false;
            if (!(flags & DSPromptingVarValue::NoUpperBound)
                && !rangeValueOf(end, type, (flags & DSPromptingVarValue::IncludeUpperBound) != 0, upper))
                return false;
            values.push_back(lower);
            values.push_back(upper);
        }
    } else {
        for (int32_t at = 0; at < given->getNumberOfValues(); ++at) {
            FieldRangeValue value;
            if (!rangeValueOf(given->getNthDiscreteValue(at), type, true, value))
                return false;
            values.push_back(value);
        }
    }
    return !values.empty();
}

bool DataSourceSelectionParameters::givesEveryParameterOf(const RDFieldDefinitionInterface& formula)
{
    return givesEveryParameterOf(formula, 0);
}

bool DataSourceSelectionParameters::givesEveryParameterOf(const RDFieldDefinitionInterface& formula, int depth)
{
    // The reader reads formula fields in place, as deep as this.
    constexpr int MaxFormulaNesting = 8;
    // Scratch space: currentValues is called for its answer alone.
    std::vector<FieldRangeValue> values;
    for (int32_t at = 0; at < formula.getNReferencedFields(); ++at) {
        RDFieldDefinitionInterface* field = formula.getReferencedField(at);
        if (!field)
            continue;
        if (field->isParameterField() && !currentValues(field, values))
            return false;
        // The depth limit also ends the recursion for formulas that refer to each other in a
        // circle. The outer formula is depth 0, so formula fields are followed through eight
        // levels and one at a ninth gives false.
        if (field->isFormulaField() && (depth >= MaxFormulaNesting || !givesEveryParameterOf(*field, depth + 1)))
            return false;
    }
    return true;
}
