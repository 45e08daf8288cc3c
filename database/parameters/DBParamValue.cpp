/*
 * Converts parameter values between VARIANTs and the raw byte forms of DBParamRawValue, and groups
 * them by parameter. Values from the engine and from a host both pass through VariantToParamValue,
 * so equal inputs of the same value type get equal bytes. A DBParamValueInfo owns its list and the
 * values in it, although the list itself only points at them.
 */
#include "database/parameters/DBParamValue.h"

#include "database/engine/VariantDates.h"
#include "engines/queryengine/IQEParameterObjects.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(DBParamValue, CSAssociationItem)
IMPLEMENT_DYNAMIC(DBParamValueList, DBAssociationList)
IMPLEMENT_DYNAMIC(DBParamValueInfo, CSAssociationItem)
IMPLEMENT_DYNAMIC(DBParamValueInfoList, DBAssociationList)

namespace {

constexpr int32_t ParamTimeValueType = 10;

// Copies the object's bytes as they lie in memory, so the type passed in fixes the size: 8 for a
// double or two 32-bit integers, 2 for a VARIANT_BOOL.
template <typename Raw> DBParamRawValue paramRawValue(DBParamRawValue::Form form, const Raw& raw)
{
    DBParamRawValue value;
    value.bytes.resize(sizeof raw);
    std::memcpy(value.bytes.data(), &raw, sizeof raw);
    value.form = form;
    return value;
}

DBParamRawValue paramHundredths(double number)
{
    // 12.5 is stored as the double 1250.0.
    return paramRawValue(DBParamRawValue::Form::Number, number * 100.0);
}

DBParamRawValue paramText(BSTR text)
{
    DBParamRawValue value;
    const size_t units = SysStringLen(text);
    // Filling with zeros supplies the terminator. "ab" takes 6 bytes, and a null BSTR has length 0
    // and gives just the 2 bytes of the terminator.
    value.bytes.assign((units + 1) * sizeof(char16_t), 0);
    if (units)
        std::memcpy(value.bytes.data(), text, units * sizeof(char16_t));
    value.form = DBParamRawValue::Form::Text;
    return value;
}

DBParamRawValue paramDayTime(DATE date, int32_t valueType)
{
    DateTimePair dayTime;
    VariantDateToDaySeconds(date, dayTime);
    if (valueType == ParamTimeValueType)
        dayTime.date = 0;
    const int32_t parts[2] = {dayTime.date, dayTime.time};
    return paramRawValue(DBParamRawValue::Form::DayTime, parts);
}

// The engine's VARIANT read by `read`; a call that fails leaves it empty.
template <typename Read> DBParamRawValue readParamEngineValue(Read read, int32_t valueType)
{
    VARIANT value;
    VariantInit(&value);
    // Clearing makes the VARIANT VT_EMPTY, so a failed read ends up as the number 0.
    if (FAILED(read(&value)))
        VariantClear(&value);
    DBParamRawValue raw = VariantToParamValue(value, valueType);
    VariantClear(&value);
    return raw;
}

} // namespace

DBParamRawValue VariantToParamValue(const VARIANT& given, int32_t valueType)
{
    VARIANT value;
    VariantInit(&value);
    // Follows a VT_BYREF value to what it refers to, so the switch sees plain types, and makes a
    // copy that is released here without touching the caller's.
    if (FAILED(VariantCopyInd(&value, &given)))
        return {};
    DBParamRawValue raw;
    try {
        switch (value.vt) {
        case VT_EMPTY:
        case VT_ERROR:
            raw = paramHundredths(0.0);
            break;
        case VT_I2:
            raw = paramHundredths(value.iVal);
            break;
        case VT_I4:
            raw = paramHundredths(value.lVal);
            break;
        case VT_R8:
            raw = paramHundredths(value.dblVal);
            break;
        case VT_BSTR:
            raw = paramText(value.bstrVal);
            break;
        case VT_DATE:
            raw = paramDayTime(value.date, valueType);
            break;
        case VT_BOOL:
            raw = paramRawValue(DBParamRawValue::Form::Boolean, value.boolVal);
            break;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Caught inside the function so that the copy is still cleared below; the result then has
        // no value.
        raw = DBParamRawValue();
    }
    VariantClear(&value);
    return raw;
}

DBParamValue::DBParamValue(const VARIANT& start, bool isRange, uint8_t rangeFlags, const VARIANT& end)
{
    VariantInit(&m_givenValue);
    // If the copy fails the member is made empty again, so that the destructor can clear it.
    if (FAILED(VariantCopyInd(&m_givenValue, &start)))
        VariantInit(&m_givenValue);
    // Type 0 is not the time type, so a date keeps its day number.
    m_value = VariantToParamValue(start, 0);
    if (!isRange)
        return;
    m_isRange = 1;
    m_rangeFlags = rangeFlags;
    m_endValue = VariantToParamValue(end, 0);
}

DBParamValue::~DBParamValue()
{
    VariantClear(&m_givenValue);
}

DBParamValue::DBParamValue(IQECommandParameterValue* engineValue, int32_t valueType)
{
    // Comes before the early returns, because the destructor clears this member in every case.
    VariantInit(&m_givenValue);
    if (!engineValue) {
        m_value = VariantToParamValue(VARIANT{}, valueType);
        return;
    }
    m_value = readParamEngineValue([&](VARIANT* value) { return engineValue->getValue(value); }, valueType);
    VARIANT_BOOL range = VARIANT_FALSE;
    // A value that cannot tell whether it is a range is kept as a single value.
    if (FAILED(engineValue->isRange(&range)) || range == VARIANT_FALSE)
        return;
    m_isRange = 1;
    BYTE flags = 0;
    if (SUCCEEDED(engineValue->getRangeFlags(&flags)))
        m_rangeFlags = flags;
    m_endValue = readParamEngineValue([&](VARIANT* value) { return engineValue->getEndValue(value); }, valueType);
}

DBParamValue* DBParamValueList::getValue(int32_t index) const
{
    // An index outside the list gives null, so callers can probe without checking the size first.
    return index >= 0 && index < getSize() ? static_cast<DBParamValue*>(getAt(index)) : nullptr;
}

DBParamValueInfo::~DBParamValueInfo()
{
    // The list does not own its items: they must be deleted here, before the unique_ptr frees the
    // list and the pointers to them are lost.
    if (m_values)
        m_values->deleteAll();
}

void DBParamValueInfo::setValues(DBParamValueList* values)
{
    // Values held from an earlier call are deleted before their list is replaced.
    if (m_values)
        m_values->deleteAll();
    m_values.reset(values);
}

DBParamValueInfo* DBParamValueInfoList::getInfo(int32_t index) const
{
    return index >= 0 && index < getSize() ? static_cast<DBParamValueInfo*>(getAt(index)) : nullptr;
}

namespace {

CString bareParameterName(const CString& name)
{
    // Drops one leading character at most: "@Id" and ":id" both match "ID", while "@@id" becomes
    // "@id".
    return !name.IsEmpty() && (name[0] == u'@' || name[0] == u':') ? name.Mid(1) : name;
}

} // namespace

DBParamValueInfo* DBParamValueInfoList::findByParameterName(const CString& name) const
{
    const CString wanted = bareParameterName(name);
    for (int32_t index = 0; index < getSize(); ++index)
        if (DBParamValueInfo* info = getInfo(index); bareParameterName(info->getName()).CompareNoCase(wanted) == 0)
            return info;
    return nullptr;
}
