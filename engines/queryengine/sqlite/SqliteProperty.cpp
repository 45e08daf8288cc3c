#include "engines/queryengine/sqlite/SqliteProperty.h"

#include "engines/queryengine/QEPropertyNames.h"
#include "engines/queryengine/QERef.h"
#include "engines/queryengine/QueryEngineResults.h"

using namespace sqlitequeryengine;

SqliteProperty::SqliteProperty()
{
    VariantInit(&m_value);
}

SqliteProperty::~SqliteProperty()
{
    VariantClear(&m_value);
}

SqliteProperty* SqliteProperty::create(const std::u16string& name, const VARIANT& value, LONG attributes)
{
    auto* property = new SqliteProperty;
    property->m_name = name;
    property->m_attributes = attributes;
    if (FAILED(VariantCopy(&property->m_value, &value))) {
        property->Release();
        return nullptr;
    }
    return property;
}

HRESULT SqliteProperty::getName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT SqliteProperty::setName(LPCOLESTR name)
{
    m_name = TextOf(name);
    return S_OK;
}

HRESULT SqliteProperty::setDisplayName(LPCOLESTR)
{
    return S_OK;
}

HRESULT SqliteProperty::setDescription(LPCOLESTR)
{
    return S_OK;
}

bool SqliteProperty::isSecret() const
{
    return (m_attributes & QEPropertySecret) || IsPasswordLikePropertyName(m_name.c_str());
}

HRESULT SqliteProperty::getValue(VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    if (isSecret())
        return E_ACCESSDENIED;
    return VariantCopy(value, &m_value);
}

HRESULT SqliteProperty::setValue(const VARIANT& value)
{
    VARIANT copy;
    VariantInit(&copy);
    if (const HRESULT result = VariantCopy(&copy, &value); FAILED(result))
        return result;
    VariantClear(&m_value);
    m_value = copy;
    return S_OK;
}

HRESULT SqliteProperty::setType(LONG)
{
    return S_OK;
}

HRESULT SqliteProperty::getAttributes(LONG* attributes)
{
    return HandOutNumber(isSecret() ? m_attributes | QEPropertySecret : m_attributes, attributes);
}

HRESULT SqliteProperty::setAttributes(LONG attributes)
{
    m_attributes = attributes;
    return S_OK;
}

std::u16string SqliteProperty::textValue() const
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
    QERef<IDispatch> item;
    const HRESULT result = properties && key.bstrVal ? properties->getItem(key, item.out()) : E_FAIL;
    VariantClear(&key);
    auto property = QERef<IQEProperty>::query(item.get(), IID_IQEProperty);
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
