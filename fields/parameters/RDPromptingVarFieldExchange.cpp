// A parameter field handed to the query engine as its parameter
// description, and taken back from one: name, type, display text, browse
// field, default values with their descriptions, the value options and,
// for dates and times, the limits.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include "engines/queryengine/IQEParameterObjects.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <algorithm>
#include <cmath>

namespace {

// A double, so that dividing a whole number of seconds by it keeps the fraction; integer division
// would turn each time below a full day into 0.
constexpr double SecondsPerDay = 86400.0;

// These three types carry their limits as minimum and maximum value objects, in both directions.
// For other types the limit steps are skipped.
bool isDateOrTime(int32_t type)
{
    return type == RDFieldDefinition::DateType || type == RDFieldDefinition::TimeType
        || type == RDFieldDefinition::DateTimeType;
}

// A value of `type` as the engine holds it: integers, booleans, dates and
// times as integers, numbers as doubles, a date-time as its date with the
// time of day (in seconds) as the fraction, text as a string.
VARIANT variantOf(const RDPromptingVarFieldDefinition::Value& value, int32_t type)
{
    // The caller owns the result and has to pass it to VariantClear, because the string case
    // allocates a BSTR. VariantInit comes first so that the variant is valid on each path.
    VARIANT made;
    VariantInit(&made);
    if (value.isNull) {
        // A null value goes out as VT_NULL whatever its type, and valueOf turns that back into a
        // null value.
        made.vt = VT_NULL;
        return made;
    }
    switch (type) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        made.vt = VT_R8;
        made.dblVal = value.number;
        break;
    case RDFieldDefinition::DateTimeType:
        made.vt = VT_R8;
        // Day 100 with a time part of 21600 seconds becomes 100 + 0.25 = 100.25. The fraction is
        // added even to a negative day, so day -2 with 64800 seconds becomes -1.25.
        made.dblVal = value.integer + value.timePart / SecondsPerDay;
        break;
    case RDFieldDefinition::BooleanType:
        made.vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so the stored integer is mapped and not copied.
        made.boolVal = value.integer ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case RDFieldDefinition::StringType:
        made.vt = VT_BSTR;
        // The length is passed along, so the copy does not depend on a terminator in the source
        // text.
        made.bstrVal = SysAllocStringLen(value.text.str().data(), static_cast<UINT>(value.text.GetLength()));
        break;
    default:
        // Dates and times take this path as well as integers, and their stored integer is passed
        // on unchanged.
        made.vt = VT_I4;
        made.lVal = value.integer;
        break;
    }
    return made;
}

// The reverse of variantOf. The variant's own tag decides how it is read, and `type` then decides
// which member of the value receives it. The variant is only read, so the caller still has to
// clear it.
RDPromptingVarFieldDefinition::Value valueOf(const VARIANT& variant, int32_t type)
{
    RDPromptingVarFieldDefinition::Value value;
    // A new Value is null by default, so empty and null variants both come back as a null value.
    if (variant.vt == VT_EMPTY || variant.vt == VT_NULL)
        return value;
    value.isNull = false;
    switch (variant.vt) {
    case VT_R8:
        if (type == RDFieldDefinition::NumberType || type == RDFieldDefinition::CurrencyType) {
            value.number = variant.dblVal;
        } else if (type == RDFieldDefinition::DateTimeType) {
            // Rounding down, not towards zero, undoes variantOf for negative days too: -1.25 gives
            // day -2 and a remainder of 0.75, which is 64800 seconds. A cast would give day -1 and
            // a negative time.
            const double day = std::floor(variant.dblVal);
            value.integer = static_cast<int32_t>(day);
            // Rounded to the nearest second, since the fraction of a day is seldom exact in a
            // double and cutting it off could lose a second.
            value.timePart = static_cast<int32_t>(std::lround((variant.dblVal - day) * SecondsPerDay));
        } else {
            // For the other types the fraction is cut off: 7.9 becomes 7.
            value.integer = static_cast<int32_t>(variant.dblVal);
        }
        break;
    case VT_BOOL:
        // Brings VARIANT_TRUE (-1) back to the stored form 1.
        value.integer = variant.boolVal ? 1 : 0;
        break;
    case VT_BSTR:
        // A null BSTR is a valid empty string in COM, so it is read as empty text.
        value.text = CString(variant.bstrVal ? std::u16string(variant.bstrVal) : std::u16string());
        break;
    default:
        // A whole number given for a number or currency parameter must land in the double member,
        // because variantOf reads that member for these types.
        if (type == RDFieldDefinition::NumberType || type == RDFieldDefinition::CurrencyType)
            value.number = variant.lVal;
        else
            value.integer = variant.lVal;
        break;
    }
    return value;
}

// A new engine value holding `value` and `description`.
HRESULT makeValue(const RDPromptingVarFieldDefinition::Value& value, int32_t type, const CString& description,
    ComPtr<IQEParameterValue>& made)
{
    HRESULT result = CreateQueryEngineObject(CLSID_QEParameterValue, IID_IQEParameterValue,
        reinterpret_cast<void**>(made.out()));
    if (SUCCEEDED(result))
        result = made->setDescription(description);
    // Built even when an earlier step failed, so that the one VariantClear below fits every path.
    // It releases the string that variantOf may have allocated.
    VARIANT variant = variantOf(value, type);
    if (SUCCEEDED(result))
        result = made->setValue(variant);
    VariantClear(&variant);
    return result;
}

// Takes ownership of a string returned by the engine: the text is copied first and the BSTR then
// freed, so callers must not use it again. Null gives an empty text.
CString takeText(BSTR text)
{
    CString taken(text ? std::u16string(text) : std::u16string());
    SysFreeString(text);
    return taken;
}

// The two limits of a date, time or date-time parameter as single values.
void limitValues(int32_t type, const int32_t* limits, RDPromptingVarFieldDefinition::Value (&values)[2])
{
    // Index 0 is the minimum and 1 the maximum. Dates use limits 0 and 1, times 2 and 3, and
    // date-times a pair each: for the maximum, i = 1 picks limit 6 as the date and limit 7 as the
    // time.
    for (int i = 0; i < 2; ++i) {
        // Without this the values would stay null and variantOf would send VT_NULL in place of the
        // limits.
        values[i].isNull = false;
        if (type == RDFieldDefinition::DateType)
            values[i].integer = limits[i];
        else if (type == RDFieldDefinition::TimeType)
            values[i].integer = limits[2 + i];
        else {
            values[i].integer = limits[4 + 2 * i];
            values[i].timePart = limits[5 + 2 * i];
        }
    }
}

} // namespace

// Each step runs only while `result` is a success, so the first failure is the one reported. What
// was set on the target before it stays set.
uint32_t RDPromptingVarFieldDefinition::exportToParameterObject(IQEParameterDescription& target) const
{
    const int32_t type = getValueType();
    HRESULT result = target.setName(getName());
    if (SUCCEEDED(result))
        result = target.setValueType(type);
    if (SUCCEEDED(result))
        result = target.setDisplayText(getDisplayText());
    ComPtr<IQEParameterValueList> list;
    if (SUCCEEDED(result))
        result = CreateQueryEngineObject(CLSID_QEParameterValueList, IID_IQEParameterValueList,
            reinterpret_cast<void**>(list.out()));
    if (SUCCEEDED(result))
        result = list->setBrowseField(m_browseFieldName);
    if (SUCCEEDED(result))
        result = target.setValueList(list.get());
    ComPtr<IQEParameterValues> defaults;
    if (SUCCEEDED(result))
        result = CreateQueryEngineObject(CLSID_QEParameterValues, IID_IQEParameterValues,
            reinterpret_cast<void**>(defaults.out()));
    // An entry without a description of the same index is sent with an empty one. The collection
    // reaches the target only after every value was added, so a failure in this loop leaves the
    // target's default values untouched.
    for (size_t i = 0; SUCCEEDED(result) && i < m_defaultValues.size(); ++i) {
        ComPtr<IQEParameterValue> value;
        result = makeValue(m_defaultValues[i], type, i < m_descriptions.size() ? m_descriptions[i] : CString(), value);
        if (SUCCEEDED(result))
            result = defaults->add(value.get());
    }
    if (SUCCEEDED(result))
        result = target.setDefaultValues(defaults.get());
    if (SUCCEEDED(result))
        result = target.setMultipleValues(m_multipleValues ? VARIANT_TRUE : VARIANT_FALSE);
    // The further database kind (3) has no value of its own here.
    if (SUCCEEDED(result) && m_parameterType <= StoredProcedureParameter)
        result = target.setParameterType(m_parameterType == StoredProcedureParameter ? 1 : 0);
    if (SUCCEEDED(result))
        result = target.setNullValueEnabled(m_nullValueEnabled ? VARIANT_TRUE : VARIANT_FALSE);
    // The numeric minimum and maximum and the range limit switch are not sent.
    if (SUCCEEDED(result) && isDateOrTime(type)) {
        Value limits[2];
        limitValues(type, m_limits, limits);
        ComPtr<IQEParameterValue> minimum;
        ComPtr<IQEParameterValue> maximum;
        result = makeValue(limits[0], type, CString(), minimum);
        if (SUCCEEDED(result))
            result = makeValue(limits[1], type, CString(), maximum);
        if (SUCCEEDED(result))
            result = target.setMinimum(minimum.get());
        if (SUCCEEDED(result))
            result = target.setMaximum(maximum.get());
    }
    if (SUCCEEDED(result))
        result = target.setEditMask(m_editMask);
    if (SUCCEEDED(result))
        result = target.setSortMethod(static_cast<LONG>(m_sortMethod));
    if (SUCCEEDED(result))
        result = target.setSortOnDescription(m_sortOnDescription ? VARIANT_TRUE : VARIANT_FALSE);
    if (SUCCEEDED(result))
        result = target.setValueKind(m_discrete == 0 ? 0 : 1 + (m_discreteAndRange ? 1 : 0));
    return SUCCEEDED(result) ? 0 : ReportError(StatusFromOleResult(result));
}

// Fields are changed as they are read, so a failure part way leaves the earlier ones already
// replaced. The value type has to come before the default values and limits, which valueOf reads
// by it.
uint32_t RDPromptingVarFieldDefinition::importFromParameterObject(IQEParameterDescription& source)
{
    BSTR text = nullptr;
    LONG number = 0;
    VARIANT_BOOL flag = VARIANT_FALSE;
    HRESULT result = source.getName(&text);
    if (SUCCEEDED(result))
        setName(takeText(text));
    if (SUCCEEDED(result))
        result = source.getValueType(&number);
    // Kept apart because `number` is reused below for the parameter type, the sort method and the
    // value kind.
    const int32_t type = number;
    if (SUCCEEDED(result)) {
        // Set directly: the default values come next.
        RDFieldDefinition::setValueType(type);
        // The base's setter is called by name, which passes over this class's own one with its
        // clearing of values, its refusal and its hints. The length that one would set must
        // therefore be set here.
        setValueLength(getValueTypeLength(type));
        text = nullptr;
        result = source.getDisplayText(&text);
    }
    if (SUCCEEDED(result))
        setDisplayText(takeText(text));
    ComPtr<IQEParameterValueList> list;
    if (SUCCEEDED(result))
        result = source.getValueList(list.out());
    // Without a value list the present browse field name is kept.
    if (SUCCEEDED(result) && list) {
        text = nullptr;
        result = list->getBrowseField(&text);
        if (SUCCEEDED(result))
            m_browseFieldName = takeText(text);
    }
    ComPtr<IQEParameterValues> defaults;
    if (SUCCEEDED(result))
        result = source.getDefaultValues(defaults.out());
    if (SUCCEEDED(result)) {
        // The old values go even when the source has no collection: `count` then stays 0 and the
        // parameter ends up without default values.
        clearDefaultValues();
        LONG count = 0;
        if (defaults)
            result = defaults->getCount(&count);
        for (LONG i = 0; SUCCEEDED(result) && i < count; ++i) {
            ComPtr<IDispatch> item;
            result = defaults->getItem(i, item.out());
            auto value = SUCCEEDED(result) ? ComPtr<IQEParameterValue>::query(item.get(), IID_IQEParameterValue)
                                           : ComPtr<IQEParameterValue>();
            // The item exists but does not offer the value interface. The values added before it
            // remain.
            if (SUCCEEDED(result) && !value)
                return ReportError(Status::NotSupported);
            VARIANT held;
            // Makes the clearing below valid even when the value was never fetched.
            VariantInit(&held);
            text = nullptr;
            if (SUCCEEDED(result))
                result = value->getValue(&held);
            if (SUCCEEDED(result))
                result = value->getDescription(&text);
            if (SUCCEEDED(result)) {
                const uint32_t added = addDefaultValue(valueOf(held, type), takeText(text));
                // Cleared before the early return so that a held string is not leaked. The second
                // clear after this block then meets an empty variant and does nothing.
                VariantClear(&held);
                if (added)
                    return added;
            }
            VariantClear(&held);
        }
    }
    if (SUCCEEDED(result))
        result = source.getMultipleValues(&flag);
    if (SUCCEEDED(result)) {
        // Only VARIANT_TRUE itself counts here, while the null value flag below accepts anything
        // but zero.
        m_multipleValues = flag == VARIANT_TRUE ? 1 : 0;
        result = source.getParameterType(&number);
    }
    if (SUCCEEDED(result)) {
        // Query parameters leave as 0 and so come back as report parameters; the distinction does
        // not survive an export and import.
        m_parameterType = number == 1 || number == 2 ? StoredProcedureParameter : ReportParameter;
        result = source.getNullValueEnabled(&flag);
    }
    if (SUCCEEDED(result))
        m_nullValueEnabled = flag ? 1 : 0;
    if (SUCCEEDED(result) && isDateOrTime(type)) {
        ComPtr<IQEParameterValue> bounds[2];
        result = source.getMinimum(bounds[0].out());
        if (SUCCEEDED(result))
            result = source.getMaximum(bounds[1].out());
        int32_t limits[8];
        // Starts from the present limits so that the slots of other types, and a bound the source
        // does not give, keep their values. A date parameter, for example, replaces only slots 0
        // and 1.
        std::copy(m_limits, m_limits + 8, limits);
        for (int i = 0; SUCCEEDED(result) && i < 2; ++i) {
            if (!bounds[i])
                continue;
            VARIANT held;
            VariantInit(&held);
            result = bounds[i]->getValue(&held);
            // valueOf makes its own copy, so the variant can be cleared right after it.
            const Value limit = valueOf(held, type);
            VariantClear(&held);
            if (type == DateType)
                limits[i] = limit.integer;
            else if (type == TimeType)
                limits[2 + i] = limit.integer;
            else {
                limits[4 + 2 * i] = limit.integer;
                limits[5 + 2 * i] = limit.timePart;
            }
        }
        // Both limits are stored together, and only when each bound given could be read.
        if (SUCCEEDED(result))
            setLimits(limits);
    }
    if (SUCCEEDED(result)) {
        text = nullptr;
        result = source.getEditMask(&text);
    }
    if (SUCCEEDED(result))
        m_editMask = takeText(text);
    VARIANT_BOOL onDescription = VARIANT_FALSE;
    if (SUCCEEDED(result))
        result = source.getSortMethod(&number);
    if (SUCCEEDED(result))
        result = source.getSortOnDescription(&onDescription);
    if (SUCCEEDED(result)) {
        // No resorting: the default values keep the order in which the source listed them.
        setPicklistSortMethod(static_cast<uint32_t>(number), onDescription ? 1 : 0, false);
        result = source.getValueKind(&number);
    }
    if (SUCCEEDED(result)) {
        if (number == 0)
            setDiscreteOrRangeKind(0, 1, 0);
        else if (number == 1)
            setDiscreteOrRangeKind(1, 0, 0);
        else
            setDiscreteOrRangeKind(1, 1, 1);
    }
    return SUCCEEDED(result) ? 0 : ReportError(StatusFromOleResult(result));
}
