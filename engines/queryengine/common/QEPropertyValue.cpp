#include "engines/queryengine/common/QEPropertyValue.h"

#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEPropertyBag.h"
#include "platform/com/ComPtr.h"

QEPropertyValue::QEPropertyValue()
{
    VariantInit(&m_value);
}

QEPropertyValue::~QEPropertyValue()
{
    VariantClear(&m_value);
}

bool QEPropertyValue::initialise(const std::u16string& name, const VARIANT& value, LONG attributes)
{
    m_name = name;
    m_attributes = attributes;
    return SUCCEEDED(VariantCopy(&m_value, &value));
}

HRESULT QEPropertyValue::getName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT QEPropertyValue::setName(LPCOLESTR name)
{
    m_name = TextOf(name);
    return S_OK;
}

HRESULT QEPropertyValue::setDisplayName(LPCOLESTR name)
{
    m_displayName = TextOf(name);
    return S_OK;
}

HRESULT QEPropertyValue::setDescription(LPCOLESTR description)
{
    m_description = TextOf(description);
    return S_OK;
}

HRESULT QEPropertyValue::getDisplayName(BSTR* name)
{
    return HandOutText(m_displayName, name);
}

HRESULT QEPropertyValue::getDescription(BSTR* description)
{
    return HandOutText(m_description, description);
}

HRESULT QEPropertyValue::getChildProperties(IQECollection** children)
{
    if (!children)
        return E_POINTER;
    *children = nullptr;
    if (!m_children) {
        m_children = ComPtr<IQECollection>::adopt(QEPropertyBag::create());
        if (!m_children)
            return E_OUTOFMEMORY;
    }
    *children = m_children.handOut();
    return S_OK;
}

bool QEPropertyValue::isSecret() const
{
    if (m_attributes & QEPropertySecret)
        return true;
    // An object is no text of a connection: it is never saved or shown, and
    // asking it for its text would call it.
    const bool object = m_value.vt == VT_DISPATCH || m_value.vt == VT_UNKNOWN;
    return m_connectionKeyed && !object && IsSecretConnectionProperty(m_name, textValue());
}

LONG QEPropertyValue::attributes() const
{
    return isSecret() ? m_attributes | QEPropertySecret : m_attributes;
}

HRESULT QEPropertyValue::getValue(VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    if (isSecret())
        return E_ACCESSDENIED;
    return VariantCopy(value, &m_value);
}

HRESULT QEPropertyValue::setValue(const VARIANT& value)
{
    VARIANT copy;
    VariantInit(&copy);
    if (const HRESULT result = VariantCopy(&copy, &value); FAILED(result))
        return result;
    VariantClear(&m_value);
    m_value = copy;
    return S_OK;
}

HRESULT QEPropertyValue::setType(LONG type)
{
    m_type = type;
    return S_OK;
}

HRESULT QEPropertyValue::getType(LONG* type)
{
    return HandOutNumber(m_type, type);
}

HRESULT QEPropertyValue::getAttributes(LONG* attributes)
{
    return HandOutNumber(this->attributes(), attributes);
}

HRESULT QEPropertyValue::setAttributes(LONG attributes)
{
    m_attributes = attributes;
    return S_OK;
}

std::u16string QEPropertyValue::textValue() const
{
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, &m_value, 0, VT_BSTR)))
        return {};
    std::u16string result = text.bstrVal ? std::u16string(text.bstrVal, SysStringLen(text.bstrVal)) : std::u16string();
    VariantClear(&text);
    return result;
}

bool ReadPropertyText(IQECollection* properties, const std::u16string& name, std::u16string& text)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    ComPtr<IDispatch> item;
    const HRESULT result = properties && key.bstrVal ? properties->getItem(key, item.out()) : E_FAIL;
    VariantClear(&key);
    auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    if (FAILED(result) || !property)
        return false;
    VARIANT value;
    VariantInit(&value);
    VARIANT converted;
    VariantInit(&converted);
    bool found = SUCCEEDED(property->getValue(&value)) && SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_BSTR));
    if (found)
        text = converted.bstrVal ? std::u16string(converted.bstrVal, SysStringLen(converted.bstrVal)) : std::u16string();
    VariantClear(&value);
    VariantClear(&converted);
    return found;
}

HRESULT SetNamedPropertyValue(IQECollection* properties, const std::u16string& name, const VARIANT& value,
    IQEProperty* made)
{
    auto property = ComPtr<IQEProperty>::adopt(made);
    if (!properties || !property)
        return E_POINTER;
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    if (!key.bstrVal)
        return E_OUTOFMEMORY;
    ComPtr<IDispatch> item;
    const HRESULT lookup = properties->getItem(key, item.out());
    VariantClear(&key);
    if (auto known = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty); SUCCEEDED(lookup) && known)
        return known->setValue(value);
    if (const HRESULT result = property->setName(name.c_str()); FAILED(result))
        return result;
    if (const HRESULT result = property->setValue(value); FAILED(result))
        return result;
    return properties->add(property.get());
}

HRESULT KeepLocaleProperty(IQECollection* globalProperties, LPCOLESTR locale, IQEProperty* made)
{
    auto property = ComPtr<IQEProperty>::adopt(made);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(locale ? locale : u"");
    if (!text.bstrVal)
        return E_OUTOFMEMORY;
    const HRESULT result = SetNamedPropertyValue(globalProperties, u"Locale", text, property.handOut());
    VariantClear(&text);
    return result;
}
