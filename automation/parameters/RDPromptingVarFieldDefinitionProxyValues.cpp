// The default values, their descriptions and order, the range limit and the
// value intake of a parameter field's automation object.
#include "automation/parameters/ParameterValueIntake.h"
#include "automation/parameters/ParameterValueVariant.h"
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

namespace {

using DefaultParameterValue = RDPromptingVarFieldDefinition::Value;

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

bool inDescriptionRange(SHORT index, const RDPromptingVarFieldDefinition& field)
{
    return index >= 1 && static_cast<size_t>(index) <= field.getDefaultValues().size();
}

// Whether a default value lies outside the limits that now hold: numbers
// and currency by their unscaled value, strings by their length, date-times
// by their pair; dates and times are kept.
bool outsideNewLimits(const RDPromptingVarFieldDefinition& field, const DefaultParameterValue& value)
{
    if (value.isNull)
        return false;
    const double minimum = field.getMinimumValue();
    const double maximum = field.getMaximumValue();
    const int32_t* limits = field.getLimits();
    switch (field.getValueType()) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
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

HRESULT readLimit(const RDPromptingVarFieldDefinition& field, const VARIANT& value, bool maximum, ParameterLimit& limit)
{
    const int32_t type = field.getValueType();
    if (IsVariantNumberLike(value)) {
        if (type != RDFieldDefinition::NumberType && type != RDFieldDefinition::CurrencyType
            && type != RDFieldDefinition::StringType)
            return DISP_E_TYPEMISMATCH;
        limit.number = VariantToDouble(value);
        if (type == RDFieldDefinition::StringType && (limit.number < 0.0 || limit.number > 255.0))
            return E_INVALIDARG;
        return S_OK;
    }
    if (!IsVariantDateLike(value))
        return DISP_E_TYPEMISMATCH;
    VariantToDateTime(value, limit.day, limit.seconds);
    if (limit.day == -1)
        return SetAutomationErrorFromStringId(IID_IParameterFieldDefinition, InvalidDateMessage, {u""});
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
        const int other = limit.first ^ 1;
        const int32_t value = limit.first < 2 ? limit.day : limit.seconds;
        if (limits[other] == -1)
            return false;
        return maximum ? value < limits[other] : value > limits[other];
    }
    const int other = maximum ? 4 : 6;
    if (limits[other] == -1)
        return false;
    const bool before = limit.day < limits[other] || (limit.day == limits[other] && limit.seconds < limits[other + 1]);
    const bool after = limit.day > limits[other] || (limit.day == limits[other] && limit.seconds > limits[other + 1]);
    return maximum ? before : after;
}

void storeLimit(RDPromptingVarFieldDefinition& field, const ParameterLimit& limit, bool maximum)
{
    if (limit.first < 0) {
        field.setRangeLimit(field.getEnableRangeLimit(), maximum ? field.getMinimumValue() : limit.number,
            maximum ? limit.number : field.getMaximumValue());
        return;
    }
    int32_t limits[8];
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

HRESULT RDPromptingVarFieldDefinitionProxy::checkValuesReadable(const RDPromptingVarFieldDefinition& field)
{
    return RDPromptingVarFieldDefinition::isPasswordMask(field.getEditMask()) ? E_ACCESSDENIED : S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::takeValue(const VARIANT& value, const VARIANT* valueType,
    bool toCurrentValues, int32_t index, const VARIANT* rangeEnd, uint8_t inclusion)
{
    // Texts copied on the way may run out of memory; no exception leaves
    // the COM method.
    try {
        return intakeValue(value, valueType, toCurrentValues, index, rangeEnd, inclusion);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT RDPromptingVarFieldDefinitionProxy::intakeValue(const VARIANT& value, const VARIANT* valueType,
    bool toCurrentValues, int32_t index, const VARIANT* rangeEnd, uint8_t inclusion)
{
    RDPromptingVarFieldDefinition* field = getField();
    if (!field)
        return E_POINTER;
    VARIANT missing;
    VariantInit(&missing);
    int32_t type = 0;
    if (const HRESULT result = ParameterValueTypeOf(valueType ? *valueType : missing, field->getValueType(), type);
        FAILED(result))
        return result;
    // A password typed as a default value would be saved with the report.
    if (!toCurrentValues && RDPromptingVarFieldDefinition::isPasswordMask(field->getEditMask()))
        return E_ACCESSDENIED;
    ParameterIntake taken;
    if (const HRESULT result = TakeParameterValue(*field, type, value, rangeEnd, IID_IParameterFieldDefinition, taken);
        FAILED(result))
        return result;
    DSPromptingVarValue* entry = nullptr;
    if (toCurrentValues) {
        if (const HRESULT result = findEntry(entry); FAILED(result))
            return result;
        // Without a data context the value has nowhere to go; it is never
        // taken for a default value instead.
        if (!entry)
            return SetAutomationErrorFromStatus(IID_IParameterFieldDefinition, Status::NotSupported);
    }
    if (type != field->getValueType()) {
        if (const uint32_t status = field->setValueType(type))
            return SetAutomationErrorFromStatus(IID_IParameterFieldDefinition, status);
    }
    const HRESULT applied = entry ? applyToCurrentValues(*entry, index, taken, rangeEnd != nullptr, inclusion)
                                  : applyToDefaultValues(*field, index, taken);
    if (FAILED(applied))
        return applied;
    noteChange(HintParameterChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::applyToDefaultValues(RDPromptingVarFieldDefinition& field, int32_t index,
    const ParameterIntake& taken)
{
    const bool append = static_cast<size_t>(index) == field.getDefaultValues().size();
    const uint32_t status = append ? field.addDefaultValue(taken.value, CString())
                                   : field.setDefaultValue(index, taken.value.isNull ? nullptr : &taken.value);
    return status ? SetAutomationErrorFromStatus(IID_IParameterFieldDefinition, status) : S_OK;
}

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
    for (size_t index = field->getDefaultValues().size(); index-- > 0;) {
        if (outsideNewLimits(*field, field->getDefaultValues()[index]))
            field->removeDefaultValue(static_cast<int32_t>(index));
    }
    noteChange(HintParameterChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_IsDefaultValueSet(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    DefaultParameterValue first;
    *value = field->getDefaultValue(0, first) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_DefaultValue(VARIANT* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    if (const HRESULT result = checkValuesReadable(*field); FAILED(result))
        return result;
    const std::vector<DefaultParameterValue>& values = field->getDefaultValues();
    return values.empty() ? S_OK : ParameterValueToVariant(values.front(), field->getValueType(), value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::SetDefaultValue(VARIANT value,
    VARIANT valueType)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    return outer()->takeValue(value, &valueType, false, 0, nullptr, 0);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NumberOfDefaultValues(SHORT* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *count = static_cast<SHORT>(field->getDefaultValues().size());
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::GetNthDefaultValue(SHORT index, VARIANT* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    if (const HRESULT result = checkValuesReadable(*field); FAILED(result))
        return result;
    return ParameterValueToVariant(field->getDefaultValues()[static_cast<size_t>(index - 1)], field->getValueType(),
        value);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::SetNthDefaultValue(SHORT index, VARIANT value)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    if (index < 1 || static_cast<size_t>(index) > field->getDefaultValues().size() + 1)
        return DISP_E_BADINDEX;
    return outer()->takeValue(value, nullptr, false, index - 1, nullptr, 0);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::AddDefaultValue(VARIANT value)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    return outer()->takeValue(value, nullptr, false, static_cast<int32_t>(field->getDefaultValues().size()), nullptr,
        0);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::DeleteNthDefaultValue(SHORT index)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    field->removeDefaultValue(index - 1);
    outer()->noteChange(HintParameterChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_NthValueDescription(SHORT index,
    BSTR* text)
{
    AutomationLock lock;
    if (!text)
        return E_POINTER;
    *text = nullptr;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    CString description;
    (void)field->getValueDescription(index - 1, description);
    return ReturnBstr(text, description);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_NthValueDescription(SHORT index, BSTR text)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    if (!inDescriptionRange(index, *field))
        return DISP_E_BADINDEX;
    (void)field->setValueDescription(index - 1, CString(text ? text : u""));
    outer()->noteChange(HintPicklistChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableShowDescriptionOnly(
    VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *value = field->getShowDescriptionOnly() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableShowDescriptionOnly(
    VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return outer()->putFlag(field ? field->getShowDescriptionOnly() : 0, value, HintPicklistChanged,
        [](auto& changed, int16_t on) { changed.setShowDescriptionOnly(on); });
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_PicklistSortMethod(
    LMParameterPicklistSortMethod* method)
{
    AutomationLock lock;
    if (!method)
        return E_POINTER;
    *method = lmNoSort;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *method = static_cast<LMParameterPicklistSortMethod>(field->getPicklistSortMethod());
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_PicklistSortMethod(
    LMParameterPicklistSortMethod method)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    if (method < lmNoSort || method > lmNumericDescending)
        return E_INVALIDARG;
    if (field->getPicklistSortMethod() == static_cast<uint32_t>(method))
        return S_OK;
    field->setPicklistSortMethod(static_cast<uint32_t>(method), field->getSortBasedOnDescription(), true);
    outer()->noteChange(HintPicklistChanged);
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::get_EnableSortBasedOnDesc(VARIANT_BOOL* value)
{
    AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    if (!field)
        return E_POINTER;
    *value = field->getSortBasedOnDescription() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RDPromptingVarFieldDefinitionProxy::XParameterFieldDefinition::put_EnableSortBasedOnDesc(VARIANT_BOOL value)
{
    AutomationLock lock;
    const RDPromptingVarFieldDefinition* field = outer()->getField();
    return outer()->putFlag(field ? field->getSortBasedOnDescription() : 0, value, HintPicklistChanged,
        [](auto& changed, int16_t on) { changed.setPicklistSortMethod(changed.getPicklistSortMethod(), on, true); });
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
