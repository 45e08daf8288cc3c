/*
 * Turns a host's VARIANT, or a start and end pair, into the raw values a prompting parameter works
 * with. TakeParameterValue resets the result and runs an Intake, which picks a converter by the
 * start value's type; the converter checks the parameter type, then the limits, and writes the
 * result last, so a refused value leaves an empty intake. ParameterValueTypeOf settles which type
 * applies from a host's type argument, and SameParameterValue compares raw values by the field
 * that their type uses.
 */
#include "automation/parameters/ParameterValueIntake.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/calendar/DayNumbers.h"

namespace {

using Value = RDPromptingVarFieldDefinition::Value;

constexpr uint32_t OutsideRangeLimitMessage = 31434;
constexpr uint32_t MinimumAboveMaximumMessage = 31435;

// A VT_BYREF | VT_VARIANT intakeTarget to the variant it points at.
const VARIANT& intakeTarget(const VARIANT& value)
{
    // One level of reference is followed. With a null pvarVal the variant itself comes back, its
    // base type is VT_VARIANT, and the callers answer with a type mismatch.
    return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal ? *value.pvarVal : value;
}

VARTYPE baseTypeOf(const VARIANT& value)
{
    // VT_BYREF | VT_I4 (0x4003) becomes VT_I4 (3). An array flag stays on, so arrays match no
    // accepted type.
    return static_cast<VARTYPE>(value.vt & ~VT_BYREF);
}

bool isParameterType(int32_t type)
{
    switch (type) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
    case RDFieldDefinition::BooleanType:
    case RDFieldDefinition::DateType:
    case RDFieldDefinition::TimeType:
    case RDFieldDefinition::StringType:
    case RDFieldDefinition::DateTimeType:
        return true;
    default:
        return false;
    }
}

Value rawValue()
{
    Value value;
    // The converters build on this so that their results count as present; SameParameterValue
    // looks at isNull before any other field.
    value.isNull = false;
    return value;
}

// A limit of -1 leaves that side of a date or time limit open.
bool belowLimit(int32_t value, int32_t minimum)
{
    return minimum != -1 && value < minimum;
}

bool aboveLimit(int32_t value, int32_t maximum)
{
    return maximum != -1 && value > maximum;
}

// Date-time pairs compare by the day, then by the seconds.
int comparePairs(const Value& one, int32_t day, int32_t seconds)
{
    // Seconds matter only on equal days: day 10 at 0 seconds is above day 9 at 86399.
    if (one.integer != day)
        return one.integer < day ? -1 : 1;
    if (one.timePart != seconds)
        return one.timePart < seconds ? -1 : 1;
    return 0;
}

// Holds references to the field and the IID, so it must not outlive the call that made it. The
// type comes from the caller, not from the field.
class Intake {
public:
    Intake(const RDPromptingVarFieldDefinition& field, int32_t type, REFIID iid)
        : m_field(field), m_type(type), m_iid(iid), m_limited(field.getEnableRangeLimit() != 0)
    {
    }

    HRESULT take(const VARIANT& given, const VARIANT* givenEnd, ParameterIntake& taken) const
    {
        const VARIANT& value = intakeTarget(given);
        const VARIANT* end = givenEnd ? &intakeTarget(*givenEnd) : nullptr;
        // The start value alone chooses the converter, and the end goes through the same one. An
        // empty start yields an empty intake even when an end is given.
        switch (baseTypeOf(value)) {
        case VT_EMPTY:
        // Automation passes an omitted optional argument as VT_ERROR, so it is treated like
        // VT_EMPTY: success with no value.
        case VT_ERROR:
            taken = ParameterIntake();
            return S_OK;
        case VT_I2:
        case VT_I4:
        case VT_R8:
            return takeNumber(value, end, taken);
        case VT_BOOL:
            return takeBoolean(value, end, taken);
        case VT_DATE:
            return takeDate(value, end, taken);
        case VT_BSTR:
            return takeString(value, end, taken);
        default:
            return DISP_E_TYPEMISMATCH;
        }
    }

private:
    HRESULT refuse(uint32_t message) const { return SetAutomationErrorFromStringId(m_iid, message); }

    HRESULT takeNumber(const VARIANT& value, const VARIANT* end, ParameterIntake& taken) const
    {
        if (m_type != RDFieldDefinition::NumberType && m_type != RDFieldDefinition::CurrencyType)
            return DISP_E_TYPEMISMATCH;
        const double start = VariantToDouble(value);
        const double last = end ? VariantToDouble(*end) : start;
        if (m_limited) {
            // The start is held to both limits. Once the end is known not to lie below the start,
            // it needs only the upper check. With limits 10 to 20, the pair 15 and 12 gives the
            // minimum-above-maximum message, and 15 and 25 the outside-limit one.
            if (start < m_field.getMinimumValue() || start > m_field.getMaximumValue())
                return refuse(OutsideRangeLimitMessage);
            if (end && last < start)
                return refuse(MinimumAboveMaximumMessage);
            if (end && last > m_field.getMaximumValue())
                return refuse(OutsideRangeLimitMessage);
        }
        taken.value = rawValue();
        // Raw numbers are kept at a hundred times the host's figure, so 12.5 is stored as 1250.
        // The limits above are compared with the unscaled number.
        taken.value.number = start * 100.0;
        if (end) {
            taken.end = rawValue();
            taken.end.number = last * 100.0;
        }
        return S_OK;
    }

    HRESULT takeBoolean(const VARIANT& value, const VARIANT* end, ParameterIntake& taken) const
    {
        if (m_type != RDFieldDefinition::BooleanType)
            return DISP_E_TYPEMISMATCH;
        // Range limits are not consulted for booleans.
        taken.value = rawValue();
        taken.value.integer = VariantToShort(value);
        if (end) {
            taken.end = rawValue();
            taken.end.integer = VariantToShort(*end);
        }
        return S_OK;
    }

    HRESULT takeString(const VARIANT& value, const VARIANT* end, ParameterIntake& taken) const
    {
        if (m_type != RDFieldDefinition::StringType)
            return DISP_E_TYPEMISMATCH;
        const CString start = VariantToCString(value);
        const CString last = end ? VariantToCString(*end) : start;
        if (m_limited) {
            // For strings the numeric limits bound the length, not the text: with limits 3 to 5,
            // "ab" is refused. The order of a pair is judged by comparing the texts.
            const double length = start.GetLength();
            if (length < m_field.getMinimumValue() || length > m_field.getMaximumValue())
                return refuse(OutsideRangeLimitMessage);
            if (end && start.Compare(last) > 0)
                return refuse(MinimumAboveMaximumMessage);
            if (end && last.GetLength() > m_field.getMaximumValue())
                return refuse(OutsideRangeLimitMessage);
        }
        taken.value = rawValue();
        taken.value.text = start;
        if (end) {
            taken.end = rawValue();
            taken.end.text = last;
        }
        return S_OK;
    }

    // A DATE as the raw value of the parameter's date, time or date-time
    // type: one without a date part is a time, one without a time part a
    // date (or a date-time at midnight), one with both a date-time.
    HRESULT splitDate(const VARIANT& value, Value& raw) const
    {
        int32_t day = -1;
        int32_t seconds = -1;
        VariantToDateTime(value, day, seconds);
        if (day == -1)
            return DISP_E_TYPEMISMATCH;
        // Day zero of an Automation DATE is 30 December 1899, which marks a value without a date
        // part: 0.5 is noon on no particular day. Only a time parameter accepts it.
        static const int32_t zeroDay = DateToDayNumber(1899, 12, 30);
        raw = rawValue();
        if (day == zeroDay) {
            if (m_type != RDFieldDefinition::TimeType)
                return DISP_E_TYPEMISMATCH;
            raw.integer = seconds;
        } else if (seconds == 0 && m_type == RDFieldDefinition::DateType) {
            // A date parameter given a nonzero time falls through to the mismatch instead of
            // losing the time.
            raw.integer = day;
        } else if (m_type == RDFieldDefinition::DateTimeType) {
            raw.integer = day;
            raw.timePart = seconds;
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        return S_OK;
    }

    // -1 below, 0 within, 1 above the limits of the parameter's type.
    int placeInLimits(const Value& raw) const
    {
        // Slots 0 and 1 bound a date, 2 and 3 a time; 4 and 5 are the day and seconds of the
        // lowest date-time, 6 and 7 of the highest. For date-times a day of -1 opens that side,
        // whatever its seconds slot holds.
        const int32_t* limits = m_field.getLimits();
        switch (m_type) {
        case RDFieldDefinition::DateType:
            return belowLimit(raw.integer, limits[0]) ? -1 : aboveLimit(raw.integer, limits[1]) ? 1 : 0;
        case RDFieldDefinition::TimeType:
            return belowLimit(raw.integer, limits[2]) ? -1 : aboveLimit(raw.integer, limits[3]) ? 1 : 0;
        default:
            if (limits[4] != -1 && comparePairs(raw, limits[4], limits[5]) < 0)
                return -1;
            return limits[6] != -1 && comparePairs(raw, limits[6], limits[7]) > 0 ? 1 : 0;
        }
    }

    HRESULT takeDate(const VARIANT& value, const VARIANT* end, ParameterIntake& taken) const
    {
        Value start;
        if (const HRESULT result = splitDate(value, start); FAILED(result))
            return result;
        Value last = start;
        if (end) {
            // The end must pass the same type rules as the start, so a pair cannot mix a time with
            // a date.
            if (const HRESULT result = splitDate(*end, last); FAILED(result))
                return result;
        }
        if (m_limited) {
            if (placeInLimits(start) != 0)
                return refuse(OutsideRangeLimitMessage);
            if (end && comparePairs(last, start.integer, start.timePart) < 0)
                return refuse(MinimumAboveMaximumMessage);
            // An end not below the start cannot fall under the minimum, so only "above" is tested.
            if (end && placeInLimits(last) > 0)
                return refuse(OutsideRangeLimitMessage);
        }
        taken.value = start;
        if (end)
            taken.end = last;
        return S_OK;
    }

    const RDPromptingVarFieldDefinition& m_field;
    int32_t m_type;
    REFIID m_iid;
    bool m_limited;
};

} // namespace

HRESULT ParameterValueTypeOf(const VARIANT& valueType, int32_t current, int32_t& type)
{
    const VARIANT& given = intakeTarget(valueType);
    const VARTYPE kind = baseTypeOf(given);
    if (kind == VT_EMPTY || kind == VT_ERROR) {
        type = current;
    } else if (kind == VT_I2 || kind == VT_I4) {
        const LONG automation = VariantToLong(given);
        // Host numbers 1 to 16 map to 0 to 15 and 17 to 21 map to 20 to 24, so 8 gives 7 and 17
        // gives 20. Anything else becomes 255.
        type = automation >= 1 && automation <= 16 ? automation - 1
            : automation >= 17 && automation <= 21 ? automation + 3
                                                   : 255;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    // The current type is checked here as well when the host gave none. On this refusal type has
    // already been overwritten, so callers must look at the result first.
    return isParameterType(type) ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT TakeParameterValue(const RDPromptingVarFieldDefinition& field, int32_t type, const VARIANT& value,
    const VARIANT* end, REFIID iid, ParameterIntake& taken)
{
    // The converters write the end only when one is given, so without this reset an end from an
    // earlier call would survive.
    taken = ParameterIntake();
    return Intake(field, type, iid).take(value, end, taken);
}

bool SameParameterValue(int32_t type, const Value& one, const Value& other)
{
    // Two nulls are equal whatever the type, and a null never equals a value.
    if (one.isNull || other.isNull)
        return one.isNull == other.isNull;
    switch (type) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        return one.number == other.number;
    case RDFieldDefinition::StringType:
        return one.text == other.text;
    case RDFieldDefinition::DateTimeType:
        return one.integer == other.integer && one.timePart == other.timePart;
    // Booleans, dates and times keep their whole value in integer.
    default:
        return one.integer == other.integer;
    }
}
