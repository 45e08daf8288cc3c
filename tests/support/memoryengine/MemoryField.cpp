/*
 * Implements the fields and parameters of in-memory tables, and the check of values given for
 * parameters. A field takes most answers from QEColumn and replaces some with what a test has set,
 * while a parameter answers from its own members and options. CheckMemoryParameterValues pairs the
 * given values with the input parameters by position and judges each one by that parameter's
 * options.
 */
#include "tests/support/memoryengine/MemoryField.h"

#include "tests/support/memoryengine/MemoryTable.h"

MemoryField* MemoryField::create(MemoryTable* table, const std::u16string& name, LONG valueType, LONG length)
{
    return new MemoryField(table, name, valueType, length);
}

MemoryField::MemoryField(MemoryTable* table, const std::u16string& name, LONG valueType, LONG length)
    : QEColumn(table, name, valueType, length)
{
}

HRESULT MemoryField::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(m_flag, flag);
}

// An empty m_alternateName means none was set, and the answer of QEColumn then stands.
HRESULT MemoryField::getAlternateName(BSTR* name)
{
    if (m_alternateName.empty())
        return QEColumn<MemoryTable>::getAlternateName(name);
    return HandOutText(m_alternateName, name);
}

// Shares one switch with getLength, so a test makes both fail together; on failure the output is
// left untouched.
HRESULT MemoryField::getValueType(LONG* type)
{
    if (m_typeAndLengthFail)
        return E_FAIL;
    return QEColumn<MemoryTable>::getValueType(type);
}

HRESULT MemoryField::getLength(LONG* length)
{
    if (m_typeAndLengthFail)
        return E_FAIL;
    return QEColumn<MemoryTable>::getLength(length);
}

HRESULT MemoryField::getDescription(BSTR* text)
{
    return HandOutText(m_description, text);
}

HRESULT MemoryField::getColumnFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(m_columnFlag, flag);
}

HRESULT MemoryField::getTable(IQETable** table)
{
    // `this->` is required: the parameter `table` hides the member function of the same name.
    if (!this->table()) {
        if (table)
            *table = nullptr;
        return E_UNEXPECTED;
    }
    return HandOutObject<IQETable>(this->table(), table);
}

MemoryParameter* MemoryParameter::create(MemoryTable* table, const std::u16string& name, LONG valueType,
    LONG direction)
{
    return new MemoryParameter(table, name, valueType, direction);
}

MemoryParameter::MemoryParameter(MemoryTable* table, const std::u16string& name, LONG valueType, LONG direction)
    : m_table(table), m_name(name), m_valueType(valueType), m_direction(direction)
{
    // VariantCopy clears its destination first, so these need a valid type before the setters run.
    // Until then the getters hand out VT_EMPTY with success.
    VariantInit(&m_defaultValue);
    VariantInit(&m_minimum);
    VariantInit(&m_maximum);
}

// Frees the strings and arrays and releases the objects that the copies hold.
MemoryParameter::~MemoryParameter()
{
    VariantClear(&m_defaultValue);
    VariantClear(&m_minimum);
    VariantClear(&m_maximum);
}

HRESULT MemoryParameter::getName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT MemoryParameter::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT MemoryParameter::getValueType(LONG* type)
{
    if (!type)
        return E_POINTER;
    *type = m_valueType;
    return S_OK;
}

HRESULT MemoryParameter::getLength(LONG* length)
{
    if (!length)
        return E_POINTER;
    *length = m_options.length;
    return S_OK;
}

// A parameter keeps no separate alternate name; its plain name serves here and in getMatchText.
HRESULT MemoryParameter::getAlternateName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT MemoryParameter::getMatchText(BSTR* text)
{
    return HandOutText(m_name, text);
}

HRESULT MemoryParameter::getDescription(BSTR* text)
{
    return HandOutText(m_prompt, text);
}

HRESULT MemoryParameter::getParameterText(BSTR* text)
{
    return HandOutText(m_parameterText, text);
}

HRESULT MemoryParameter::getTable(IQETable** table)
{
    // A parameter without a table still clears the output before failing, and a null output
    // pointer is tolerated on this path.
    if (!m_table) {
        if (table)
            *table = nullptr;
        return E_UNEXPECTED;
    }
    return HandOutObject<IQETable>(m_table, table);
}

HRESULT MemoryParameter::getDirection(LONG* direction)
{
    if (!direction)
        return E_POINTER;
    // A parameter created with direction 0 has no direction to report: the call fails and the
    // output keeps its old value.
    if (m_direction == 0)
        return E_FAIL;
    *direction = m_direction;
    return S_OK;
}

HRESULT MemoryParameter::allowsNull(VARIANT_BOOL* allowed)
{
    return HandOutFlag(m_options.allowsNull, allowed);
}

HRESULT MemoryParameter::allowsMultipleValues(VARIANT_BOOL* allowed)
{
    return HandOutFlag(m_options.allowsMultipleValues, allowed);
}

HRESULT MemoryParameter::allowsRange(VARIANT_BOOL* allowed)
{
    return HandOutFlag(m_options.allowsRange, allowed);
}

HRESULT MemoryParameter::getDefaultValue(VARIANT* value)
{
    return handOutCopy(m_defaultValue, value);
}

HRESULT MemoryParameter::allowsDiscrete(VARIANT_BOOL* allowed)
{
    return HandOutFlag(m_options.allowsDiscrete, allowed);
}

HRESULT MemoryParameter::isInGroup(VARIANT_BOOL* inGroup)
{
    return HandOutFlag(m_options.inGroup, inGroup);
}

HRESULT MemoryParameter::getGroupNumber(LONG* number)
{
    if (!number)
        return E_POINTER;
    *number = m_options.groupNumber;
    return S_OK;
}

HRESULT MemoryParameter::isExclusiveGroup(VARIANT_BOOL* exclusive)
{
    return HandOutFlag(m_options.exclusiveGroup, exclusive);
}

HRESULT MemoryParameter::getExtraFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT MemoryParameter::getSecondExtraFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

// VariantCopy duplicates strings and arrays, so the caller keeps its own value and still has to
// clear it.
void MemoryParameter::setDefaultValue(const VARIANT& value)
{
    VariantCopy(&m_defaultValue, &value);
}

HRESULT MemoryParameter::getMinimumValue(VARIANT* value)
{
    return handOutCopy(m_minimum, value);
}

HRESULT MemoryParameter::getMaximumValue(VARIANT* value)
{
    return handOutCopy(m_maximum, value);
}

HRESULT MemoryParameter::handOutCopy(const VARIANT& held, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // The caller's variant may be uninitialised, and VariantCopy would try to free whatever its
    // stray type suggests. The copy then belongs to the caller, who clears it.
    VariantInit(value);
    return VariantCopy(value, &held);
}

HRESULT MemoryParameter::getEditMask(BSTR* mask)
{
    return HandOutText(m_editMask, mask);
}

// Replaces both limits together; an empty variant for one of them leaves that end unset.
void MemoryParameter::setLimits(const VARIANT& minimum, const VARIANT& maximum)
{
    VariantCopy(&m_minimum, &minimum);
    VariantCopy(&m_maximum, &maximum);
}

namespace {

// Judges one single value, never an array of several. The order matters: null and empty are
// settled first, then ranges, and what is left must be a discrete value.
HRESULT checkOneValue(const MemoryParameter& parameter, const VARIANT& value)
{
    const MemoryParameter::Options& options = parameter.options();
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return options.allowsNull ? S_OK : E_INVALIDARG;
    QERangeEnds ends;
    // Has three outcomes: a failure code for a value that cannot be read, S_OK for a range, and
    // another success code for anything else. Plain SUCCEEDED would take every discrete value for
    // a range.
    const HRESULT range = ReadQERange(value, ends);
    if (FAILED(range))
        return range;
    if (range == S_OK)
        return options.allowsRange ? S_OK : E_INVALIDARG;
    // Has to follow the range test, because a range arrives as an object itself; an object that is
    // no range is no usable value.
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN)
        return E_INVALIDARG;
    // Discrete values are refused just when the parameter allows ranges and not discrete values.
    // With neither option set they are accepted.
    return options.allowsDiscrete || !options.allowsRange ? S_OK : E_INVALIDARG;
}

} // namespace

// Fills `values` before judging them, so on a failure the vector may already hold what was read
// and the caller must go by the result.
HRESULT CheckMemoryParameterValues(const std::vector<ComPtr<IDispatch>>& parameters, const VARIANT& given,
    std::vector<QEHeldValue>& values)
{
    if (const HRESULT result = ReadQEParameterValues(given, values); FAILED(result))
        return result;
    // An empty variant means that no values were given at all, which passes even if there are
    // input parameters.
    if (given.vt == VT_EMPTY)
        return S_OK;
    std::vector<const MemoryParameter*> inputs;
    // Keeps the order of the parameters but drops the ones that take no input. With parameters in,
    // out, in and two values, the second value belongs to the third parameter.
    for (const ComPtr<IDispatch>& item : parameters)
        if (const auto* parameter = dynamic_cast<const MemoryParameter*>(item.get()); parameter && parameter->isInput())
            inputs.push_back(parameter);
    // Pairing is by position, so one value too few or too many would shift or overrun it.
    if (inputs.size() != values.size())
        return E_INVALIDARG;
    for (size_t index = 0; index < inputs.size(); ++index) {
        const VARIANT& value = values[index].get();
        // Anything but a nested array of variants is one value; a nested array gives several
        // values for the same parameter.
        if (value.vt != (VT_ARRAY | VT_VARIANT)) {
            if (const HRESULT result = checkOneValue(*inputs[index], value); FAILED(result))
                return result;
            continue;
        }
        if (!inputs[index]->options().allowsMultipleValues)
            return E_INVALIDARG;
        VARIANT wrapped;
        VariantInit(&wrapped);
        wrapped.vt = VT_ARRAY | VT_VARIANT;
        // Borrows the array that `value` still owns, so `wrapped` must not be cleared, or the
        // array would be destroyed twice.
        wrapped.parray = value.parray;
        std::vector<QEHeldValue> several;
        if (const HRESULT result = ReadQEParameterValues(wrapped, several); FAILED(result))
            return result;
        // Each element must pass alone: for an array of 3 and a null, the 3 may pass while the
        // null fails the whole call unless nulls are allowed.
        for (const QEHeldValue& one : several)
            if (const HRESULT result = checkOneValue(*inputs[index], one.get()); FAILED(result))
                return result;
    }
    return S_OK;
}
