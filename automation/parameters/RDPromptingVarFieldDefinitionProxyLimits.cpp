// The range limit of a parameter field's automation object: the flag, the
// minimum and maximum by value type, and the default values a new limit
// leaves outside.
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/calendar/DayNumbers.h"

#include <algorithm>

namespace {

using LimitedParameterValue = RDPromptingVarFieldDefinition::Value;

// Reads and writes the limits that a parameter's values must keep to. put_MinimumValue and
// put_MaximumValue share putLimit, which reads the VARIANT into a ParameterLimit, checks it
// against the opposite limit, stores it and then removes default values that no longer fit.
// Number, currency and string limits are a pair of doubles. Date limits lie in an array of eight
// slots: 0 and 1 for dates, 2 and 3 for times, 4 to 7 for date-times as day and seconds, with the
// minimum first and -1 for unset.
constexpr uint32_t InvalidDateMessage = 30443;
constexpr uint32_t LimitsCrossMessage = 31435;

VARIANT realVariant(double number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
}

// Whether a default value lies outside the limits that now hold: numbers
// and currency by their unscaled value, strings by their length, date-times
// by their pair; dates and times are kept.
bool outsideNewLimits(const RDPromptingVarFieldDefinition& field, const LimitedParameterValue& value)
{
    // A null default has nothing to compare and stays, whatever the limits are.
    if (value.isNull)
        return false;
    const double minimum = field.getMinimumValue();
    const double maximum = field.getMaximumValue();
    const int32_t* limits = field.getLimits();
    switch (field.getValueType()) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        // Values are stored times 100 but limits are not: a stored 1250 is compared as 12.5.
        return value.number / 100.0 < minimum || value.number / 100.0 > maximum;
    case RDFieldDefinition::StringType:
        return value.text.GetLength() < minimum || value.text.GetLength() > maximum;
    case RDFieldDefinition::DateTimeType: {
        const auto before = [&](int32_t day, int32_t seconds) {
            return value.integer < day || (value.integer == day && value.timePart < seconds);
        };
        const auto after = [&](int32_t day, int32_t seconds) {
            return value.integer > day || (value.integer == day && value.timePart > seconds);
        };
        // An unset day switches off its side of the check. The seconds matter only on the limit's
        // own day, and a value equal to a limit is inside.
        return (limits[4] != -1 && before(limits[4], limits[5])) || (limits[6] != -1 && after(limits[6], limits[7]));
    }
    default:
        return false;
    }
}

// A new limit as the parameter keeps it: a number (for a string its length)
// or the slots of a date, time or date-time limit.
struct ParameterLimit {
    double number = 0;
    int first = -1; // the slot of the limit in the date and time limits, -1 for a number
    int32_t day = -1;
    int32_t seconds = -1;
};

// Accepts a VARIANT only if it suits the field's value type, and fills in the slot it belongs to.
// Numbers leave `first` at -1, which the later functions use to tell the two ways of storing
// apart. Boolean parameters match no branch and get DISP_E_TYPEMISMATCH.
HRESULT readLimit(const RDPromptingVarFieldDefinition& field, const VARIANT& value, bool maximum, ParameterLimit& limit)
{
    const int32_t type = field.getValueType();
    if (IsVariantNumberLike(value)) {
        if (type != RDFieldDefinition::NumberType && type != RDFieldDefinition::CurrencyType
            && type != RDFieldDefinition::StringType)
            return DISP_E_TYPEMISMATCH;
        limit.number = VariantToDouble(value);
        // A string's limit is a length, so it must lie from 0 to 255.
        if (type == RDFieldDefinition::StringType && (limit.number < 0.0 || limit.number > 255.0))
            return E_INVALIDARG;
        return S_OK;
    }
    if (!IsVariantDateLike(value))
        return DISP_E_TYPEMISMATCH;
    VariantToDateTime(value, limit.day, limit.seconds);
    if (limit.day == -1)
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, InvalidDateMessage, {u""});
    // Day zero of the automation date type. A VARIANT holding only a time of day falls on this
    // date, which is how times are told from dates below.
    static const int32_t zeroDay = DateToDayNumber(1899, 12, 30);
    const int at = maximum ? 1 : 0;
    if (limit.day == zeroDay && type == RDFieldDefinition::TimeType)
        limit.first = 2 + at;
    else if (limit.day != zeroDay && limit.seconds == 0 && type == RDFieldDefinition::DateType)
        limit.first = at;
    else if (limit.day != zeroDay && type == RDFieldDefinition::DateTimeType)
        limit.first = 4 + 2 * at;
    else
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

// Whether the new limit passes the other one: a minimum above the stored
// maximum, or a maximum below the stored minimum, does not. An unset date
// or time limit (-1) passes everything.
bool limitsCross(const RDPromptingVarFieldDefinition& field, const ParameterLimit& limit, bool maximum)
{
    if (limit.first < 0) {
        return maximum ? limit.number < field.getMinimumValue() : limit.number > field.getMaximumValue();
    }
    const int32_t* limits = field.getLimits();
    if (limit.first < 4) {
        // Flipping the lowest bit gives the partner slot: 0 and 1 for dates, 2 and 3 for times.
        const int other = limit.first ^ 1;
        const int32_t value = limit.first < 2 ? limit.day : limit.seconds;
        if (limits[other] == -1)
            return false;
        return maximum ? value < limits[other] : value > limits[other];
    }
    const int other = maximum ? 4 : 6;
    if (limits[other] == -1)
        return false;
    // Days decide first and seconds only on equal days, so 23:00 on one day is before 01:00 on the
    // next.
    const bool before = limit.day < limits[other] || (limit.day == limits[other] && limit.seconds < limits[other + 1]);
    const bool after = limit.day > limits[other] || (limit.day == limits[other] && limit.seconds > limits[other + 1]);
    return maximum ? before : after;
}

void storeLimit(RDPromptingVarFieldDefinition& field, const ParameterLimit& limit, bool maximum)
{
    if (limit.first < 0) {
        // setRangeLimit takes the flag and both numbers at once, so the flag and the opposite
        // limit are read back and passed unchanged.
        field.setRangeLimit(field.getEnableRangeLimit(), maximum ? field.getMinimumValue() : limit.number,
            maximum ? limit.number : field.getMaximumValue());
        return;
    }
    int32_t limits[8];
    // setLimits replaces the whole array. Starting from a copy keeps the other limits; only the
    // one or two slots of the new limit change.
    std::copy(field.getLimits(), field.getLimits() + 8, limits);
    if (limit.first < 2) {
        limits[limit.first] = limit.day;
    } else if (limit.first < 4) {
        limits[limit.first] = limit.seconds;
    } else {
        limits[limit.first] = limit.day;
        limits[limit.first + 1] = limit.seconds;
    }
    field.setLimits(limits);
}

} // namespace

// The form of the VARIANT follows the value type: a double for numbers, currency and string
// lengths, otherwise a boolean or a date. A type without limits leaves it VT_EMPTY and still
// returns S_OK.
HRESULT RDPromptingVarFieldDefinitionProxy::getLimit(bool maximum, VARIANT* value) const
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = getField();
    if (!field)
        return E_POINTER;
    // Dates, times and date-times each keep a minimum and a maximum.
    const int32_t* limits = field->getLimits();
    const int at = maximum ? 1 : 0;
    switch (field->getValueType()) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
    case RDFieldDefinition::StringType:
        *value = realVariant(maximum ? field->getMaximumValue() : field->getMinimumValue());
        break;
    case RDFieldDefinition::BooleanType:
        value->vt = VT_BOOL;
        value->boolVal = maximum ? 1 : 0;
        break;
    case RDFieldDefinition::DateType:
        *value = DateToVariant(limits[at]);
        break;
    case RDFieldDefinition::TimeType:
        *value = TimeToVariant(limits[2 + at]);
        break;
    case RDFieldDefinition::DateTimeType:
        *value = DateTimeToVariant(limits[4 + 2 * at], limits[5 + 2 * at]);
        break;
    default:
        break;
    }
    return S_OK;
}

// All checks come before the first change, so a limit of the wrong type or one that crosses the
// other leaves the field as it was.
HRESULT RDPromptingVarFieldDefinitionProxy::putLimit(bool maximum, const VARIANT& value)
{
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = fieldForChange(field); FAILED(result))
        return result;
    ParameterLimit limit;
    if (const HRESULT result = readLimit(*field, value, maximum, limit); FAILED(result))
        return result;
    if (limitsCross(*field, limit, maximum))
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, LimitsCrossMessage);
    // Only an accepted limit turns the range limit on.
    (void)m_xParameterFieldDefinition.put_EnableRangeLimit(VARIANT_TRUE);
    storeLimit(*field, limit, maximum);
    // Runs after storeLimit because outsideNewLimits reads the limits from the field. It goes
    // backwards since a removal shifts the later positions: with defaults 3, 12 and 20 and a new
    // maximum of 10, index 2 goes first, then 1, and 3 stays.
    for (size_t index = field->getDefaultValues().size(); index-- > 0;) {
        if (outsideNewLimits(*field, field->getDefaultValues()[index]))
            field->removeDefaultValue(static_cast<int32_t>(index));
    }
    // Noted last, when the limits and the list of defaults agree again.
    noteChange(HintParameterChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableRangeLimit(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *value = field->getEnableRangeLimit() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Refused for stored procedure parameters and the types ordered after them.
HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableRangeLimit(VARIANT_BOOL value)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    if (field->getParameterType() >= RDPromptingVarFieldDefinition::StoredProcedureParameter)
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, NotReportParameterMessage);
    return outer()->putFlag(field->getEnableRangeLimit(), value, HintParameterChanged,
        [](auto& changed, int16_t on) {
            // Passes the present minimum and maximum back in, so switching the flag off keeps the
            // numbers for the next time it is switched on.
            changed.setRangeLimit(on, changed.getMinimumValue(), changed.getMaximumValue());
        });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_MinimumValue(VARIANT* value)
{
    AutomationLock lock;
    return outer()->getLimit(false, value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_MinimumValue(VARIANT value)
{
    AutomationLock lock;
    // False selects the minimum side, true in put_MaximumValue the maximum; the rules for both are
    // in putLimit.
    return outer()->putLimit(false, value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_MaximumValue(VARIANT* value)
{
    AutomationLock lock;
    return outer()->getLimit(true, value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_MaximumValue(VARIANT value)
{
    AutomationLock lock;
    return outer()->putLimit(true, value);
}
