// The parameter description the engine exchanges with reports, and its
// value list, values collection and value objects.
#include "engines/queryengine/common/QEParameterObjects.h"

#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <new>
#include <string>
#include <vector>

namespace {

template <class Value> HRESULT handOutValue(Value value, Value* out)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

HRESULT copyVariantOut(const VARIANT& held, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    return VariantCopy(value, &held);
}

// The held value is replaced only once the copy is made.
HRESULT copyVariantIn(VARIANT& slot, const VARIANT& value)
{
    VARIANT copy;
    VariantInit(&copy);
    if (const HRESULT result = VariantCopy(&copy, &value); FAILED(result))
        return result;
    VariantClear(&slot);
    slot = copy;
    return S_OK;
}

template <class Interface> void keep(ComPtr<Interface>& slot, Interface* object)
{
    if (object)
        object->AddRef();
    slot = ComPtr<Interface>::adopt(object);
}

class ParameterValue final
    : public QEObject<ComInterface<IQEParameterValue, IID_IQEParameterValue, IID_IDispatch>> {
public:
    ParameterValue() { VariantInit(&m_value); }
    HRESULT getDescription(BSTR* text) override { return HandOutText(m_description, text); }
    HRESULT setDescription(LPCOLESTR text) override
    {
        m_description = TextOf(text);
        return S_OK;
    }
    HRESULT getValue(VARIANT* value) override { return copyVariantOut(m_value, value); }
    HRESULT setValue(const VARIANT& value) override { return copyVariantIn(m_value, value); }

private:
    ~ParameterValue() override { VariantClear(&m_value); }
    std::u16string m_description;
    VARIANT m_value;
};

class ParameterValues final
    : public QEObject<ComInterface<IQEParameterValues, IID_IQEParameterValues, IID_IDispatch>> {
public:
    HRESULT getCount(LONG* count) override { return handOutValue(static_cast<LONG>(m_items.size()), count); }
    HRESULT getItem(LONG index, IDispatch** item) override
    {
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            return E_INVALIDARG;
        return HandOutObject(m_items[static_cast<size_t>(index)].get(), item);
    }
    HRESULT add(IDispatch* item) override
    {
        if (!item)
            return E_POINTER;
        ComPtr<IDispatch> kept;
        keep(kept, item);
        m_items.push_back(std::move(kept));
        return S_OK;
    }

private:
    ~ParameterValues() override = default;
    std::vector<ComPtr<IDispatch>> m_items;
};

class ParameterValueList final
    : public QEObject<ComInterface<IQEParameterValueList, IID_IQEParameterValueList, IID_IDispatch>> {
public:
    HRESULT getBrowseField(BSTR* name) override { return HandOutText(m_browseField, name); }
    HRESULT setBrowseField(LPCOLESTR name) override
    {
        m_browseField = TextOf(name);
        return S_OK;
    }

private:
    ~ParameterValueList() override = default;
    std::u16string m_browseField;
};

class ParameterDescription final : public QEObject<ComInterface<IQEParameterDescription, IID_IDispatch>> {
public:
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT setName(LPCOLESTR name) override { return setText(m_name, name); }
    HRESULT getValueType(LONG* type) override { return handOutValue(m_valueType, type); }
    HRESULT setValueType(LONG type) override { return set(m_valueType, type); }
    HRESULT getDisplayText(BSTR* text) override { return HandOutText(m_displayText, text); }
    HRESULT setDisplayText(LPCOLESTR text) override { return setText(m_displayText, text); }
    HRESULT getValueList(IQEParameterValueList** list) override { return HandOutObject(m_valueList.get(), list); }
    HRESULT setValueList(IQEParameterValueList* list) override { return setObject(m_valueList, list); }
    HRESULT getDefaultValues(IQEParameterValues** values) override { return HandOutObject(m_defaultValues.get(), values); }
    HRESULT setDefaultValues(IQEParameterValues* values) override { return setObject(m_defaultValues, values); }
    HRESULT getMultipleValues(VARIANT_BOOL* multiple) override { return handOutValue(m_multipleValues, multiple); }
    HRESULT setMultipleValues(VARIANT_BOOL multiple) override { return set(m_multipleValues, multiple); }
    HRESULT getParameterType(LONG* type) override { return handOutValue(m_parameterType, type); }
    HRESULT setParameterType(LONG type) override { return set(m_parameterType, type); }
    HRESULT getNullValueEnabled(VARIANT_BOOL* enabled) override { return handOutValue(m_nullValueEnabled, enabled); }
    HRESULT setNullValueEnabled(VARIANT_BOOL enabled) override { return set(m_nullValueEnabled, enabled); }
    HRESULT getMinimum(IQEParameterValue** value) override { return HandOutObject(m_minimum.get(), value); }
    HRESULT setMinimum(IQEParameterValue* value) override { return setObject(m_minimum, value); }
    HRESULT getMaximum(IQEParameterValue** value) override { return HandOutObject(m_maximum.get(), value); }
    HRESULT setMaximum(IQEParameterValue* value) override { return setObject(m_maximum, value); }
    HRESULT getEditMask(BSTR* mask) override { return HandOutText(m_editMask, mask); }
    HRESULT setEditMask(LPCOLESTR mask) override { return setText(m_editMask, mask); }
    HRESULT getSortMethod(LONG* method) override { return handOutValue(m_sortMethod, method); }
    HRESULT setSortMethod(LONG method) override { return set(m_sortMethod, method); }
    HRESULT getSortOnDescription(VARIANT_BOOL* sort) override { return handOutValue(m_sortOnDescription, sort); }
    HRESULT setSortOnDescription(VARIANT_BOOL sort) override { return set(m_sortOnDescription, sort); }
    HRESULT getValueKind(LONG* kind) override { return handOutValue(m_valueKind, kind); }
    HRESULT setValueKind(LONG kind) override { return set(m_valueKind, kind); }

private:
    ~ParameterDescription() override = default;
    static HRESULT setText(std::u16string& slot, LPCOLESTR text)
    {
        slot = TextOf(text);
        return S_OK;
    }
    template <class Value> static HRESULT set(Value& slot, Value value)
    {
        slot = value;
        return S_OK;
    }
    template <class Interface> static HRESULT setObject(ComPtr<Interface>& slot, Interface* object)
    {
        keep(slot, object);
        return S_OK;
    }

    std::u16string m_name;
    LONG m_valueType = 0;
    std::u16string m_displayText;
    ComPtr<IQEParameterValueList> m_valueList;
    ComPtr<IQEParameterValues> m_defaultValues;
    VARIANT_BOOL m_multipleValues = VARIANT_FALSE;
    LONG m_parameterType = 0;
    VARIANT_BOOL m_nullValueEnabled = VARIANT_FALSE;
    ComPtr<IQEParameterValue> m_minimum;
    ComPtr<IQEParameterValue> m_maximum;
    std::u16string m_editMask;
    LONG m_sortMethod = 0;
    VARIANT_BOOL m_sortOnDescription = VARIANT_FALSE;
    LONG m_valueKind = 0;
};

class ParameterRange final
    : public QEObject<ComInterface<IQEParameterRange, IID_IQEParameterRange, IID_IDispatch>> {
public:
    ParameterRange()
    {
        VariantInit(&m_lower);
        VariantInit(&m_upper);
    }
    HRESULT getLowerBound(VARIANT* value) override { return copyVariantOut(m_lower, value); }
    HRESULT setLowerBound(const VARIANT& value) override { return copyBoundIn(m_lower, value); }
    HRESULT getLowerIncluded(VARIANT_BOOL* included) override { return handOutValue(m_lowerIncluded, included); }
    HRESULT setLowerIncluded(VARIANT_BOOL included) override
    {
        m_lowerIncluded = included ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT getUpperBound(VARIANT* value) override { return copyVariantOut(m_upper, value); }
    HRESULT setUpperBound(const VARIANT& value) override { return copyBoundIn(m_upper, value); }
    HRESULT getUpperIncluded(VARIANT_BOOL* included) override { return handOutValue(m_upperIncluded, included); }
    HRESULT setUpperIncluded(VARIANT_BOOL included) override
    {
        m_upperIncluded = included ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

private:
    ~ParameterRange() override
    {
        VariantClear(&m_lower);
        VariantClear(&m_upper);
    }
    // A bound is a single value: an array or an object cannot be one.
    static HRESULT copyBoundIn(VARIANT& slot, const VARIANT& value)
    {
        if ((value.vt & VT_ARRAY) || value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN)
            return E_INVALIDARG;
        return copyVariantIn(slot, value);
    }

    VARIANT m_lower;
    VARIANT m_upper;
    VARIANT_BOOL m_lowerIncluded = VARIANT_TRUE;
    VARIANT_BOOL m_upperIncluded = VARIANT_TRUE;
};

class CommandParameterValue final
    : public QEObject<ComInterface<IQECommandParameterValue, IID_IQECommandParameterValue, IID_IDispatch>> {
public:
    CommandParameterValue()
    {
        VariantInit(&m_value);
        VariantInit(&m_endValue);
    }
    HRESULT getValue(VARIANT* value) override { return copyVariantOut(m_value, value); }
    HRESULT setValue(const VARIANT& value) override { return copyVariantIn(m_value, value); }
    HRESULT getEndValue(VARIANT* value) override { return copyVariantOut(m_endValue, value); }
    HRESULT setEndValue(const VARIANT& value) override { return copyVariantIn(m_endValue, value); }
    HRESULT isRange(VARIANT_BOOL* range) override { return handOutValue(m_range, range); }
    HRESULT setRange(VARIANT_BOOL range) override
    {
        m_range = range ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT getRangeFlags(BYTE* flags) override { return handOutValue(m_flags, flags); }
    HRESULT setRangeFlags(BYTE flags) override
    {
        m_flags = flags;
        return S_OK;
    }

private:
    ~CommandParameterValue() override
    {
        VariantClear(&m_value);
        VariantClear(&m_endValue);
    }

    VARIANT m_value;
    VARIANT m_endValue;
    VARIANT_BOOL m_range = VARIANT_FALSE;
    BYTE m_flags = 0;
};

template <class Object>
class ParameterObjectFactory final : public ComObject<ComInterface<IClassFactory, IID_IClassFactory>> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        const auto made = ComPtr<Object>::adopt(new (std::nothrow) Object);
        if (!made)
            return E_OUTOFMEMORY;
        return made->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~ParameterObjectFactory() override = default;
};

template <class Object> void registerClass(REFCLSID clsid)
{
    using Factory = ParameterObjectFactory<Object>;
    const auto factory = ComPtr<Factory>::adopt(new (std::nothrow) Factory);
    if (!factory)
        return;
    RegisterQueryEngineClass(clsid, factory.get());
}

} // namespace

void RegisterQEParameterClasses()
{
    registerClass<ParameterValueList>(CLSID_QEParameterValueList);
    registerClass<ParameterValues>(CLSID_QEParameterValues);
    registerClass<ParameterValue>(CLSID_QEParameterValue);
    registerClass<ParameterRange>(CLSID_QEParameterRange);
    registerClass<CommandParameterValue>(CLSID_QECommandParameterValue);
}

HRESULT CreateQEParameterRange(IQEParameterRange** range)
{
    if (!range)
        return E_POINTER;
    *range = new (std::nothrow) ParameterRange;
    return *range ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateQECommandParameterValue(IQECommandParameterValue** value)
{
    if (!value)
        return E_POINTER;
    *value = new (std::nothrow) CommandParameterValue;
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReadQERange(const VARIANT& value, QERangeEnds& ends)
{
    if (value.vt != VT_DISPATCH || !value.pdispVal)
        return S_FALSE;
    auto range = ComPtr<IQEParameterRange>::query(value.pdispVal, IID_IQEParameterRange);
    if (!range)
        return S_FALSE;
    VARIANT_BOOL lowerIncluded = VARIANT_TRUE;
    VARIANT_BOOL upperIncluded = VARIANT_TRUE;
    VariantClear(&ends.lower);
    VariantClear(&ends.upper);
    HRESULT result = range->getLowerBound(&ends.lower);
    if (SUCCEEDED(result))
        result = range->getLowerIncluded(&lowerIncluded);
    if (SUCCEEDED(result))
        result = range->getUpperBound(&ends.upper);
    if (SUCCEEDED(result))
        result = range->getUpperIncluded(&upperIncluded);
    if (FAILED(result))
        return result;
    ends.lowerIncluded = lowerIncluded != VARIANT_FALSE;
    ends.upperIncluded = upperIncluded != VARIANT_FALSE;
    return S_OK;
}

HRESULT CreateQEParameterDescription(IQEParameterDescription** description)
{
    if (!description)
        return E_POINTER;
    *description = new (std::nothrow) ParameterDescription;
    return *description ? S_OK : E_OUTOFMEMORY;
}

QEHeldValue::QEHeldValue(const VARIANT& value)
{
    VariantInit(&m_value);
    m_held = SUCCEEDED(VariantCopy(&m_value, &value));
}

QEHeldValue& QEHeldValue::operator=(const QEHeldValue& other)
{
    if (this != &other) {
        VariantClear(&m_value);
        m_held = SUCCEEDED(VariantCopy(&m_value, &other.m_value));
    }
    return *this;
}

HRESULT ReadQEParameterValues(const VARIANT& values, std::vector<QEHeldValue>& elements)
{
    elements.clear();
    if (values.vt == VT_EMPTY)
        return S_OK;
    if (values.vt != (VT_ARRAY | VT_VARIANT) || !values.parray || SafeArrayGetDim(values.parray) != 1)
        return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(values.parray, 1, &lower)) || FAILED(SafeArrayGetUBound(values.parray, 1, &upper)))
        return E_INVALIDARG;
    for (LONG index = lower; index <= upper; ++index) {
        VARIANT element;
        VariantInit(&element);
        if (FAILED(SafeArrayGetElement(values.parray, &index, &element)))
            return E_INVALIDARG;
        elements.emplace_back(element);
        VariantClear(&element);
        if (!elements.back().isHeld())
            return E_OUTOFMEMORY;
    }
    return S_OK;
}
