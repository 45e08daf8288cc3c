/*
 * Holds one named value with its attributes and keeps secret values from being read through the
 * interface. The name and the attribute bits work together: setting either one marks a
 * password-like property as secret, so the order of the two calls does not matter.
 */
#include "engines/queryengine/memory/MemoryProperty.h"

#include "engines/queryengine/QEPropertyNames.h"
#include "engines/queryengine/QueryEngineResults.h"

MemoryProperty::MemoryProperty()
{
    // Must come before any use: VariantCopy and VariantClear look at the type already in the
    // variant to free what it holds.
    VariantInit(&m_value);
}

MemoryProperty::~MemoryProperty()
{
    VariantClear(&m_value);
}

HRESULT MemoryProperty::getName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT MemoryProperty::setName(LPCOLESTR name)
{
    m_name = TextOf(name);
    // Only adds the bit. Renaming to an ordinary name leaves the property secret until
    // setAttributes replaces the bits.
    if (IsPasswordLikePropertyName(m_name.c_str()))
        m_attributes |= QEPropertySecret;
    return S_OK;
}

HRESULT MemoryProperty::setDisplayName(LPCOLESTR name)
{
    m_displayName = TextOf(name);
    return S_OK;
}

HRESULT MemoryProperty::setDescription(LPCOLESTR description)
{
    m_description = TextOf(description);
    return S_OK;
}

HRESULT MemoryProperty::getValue(VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Initialised before the secret check, so a refused caller still holds an empty variant it can
    // clear.
    VariantInit(value);
    if (m_attributes & QEPropertySecret)
        return E_ACCESSDENIED;
    return VariantCopy(value, &m_value);
}

HRESULT MemoryProperty::setValue(const VARIANT& value)
{
    // VariantCopy frees the earlier value before copying the new one; secret properties accept
    // writes like others.
    return VariantCopy(&m_value, &value);
}

HRESULT MemoryProperty::setType(LONG type)
{
    m_type = type;
    return S_OK;
}

HRESULT MemoryProperty::getAttributes(LONG* attributes)
{
    if (!attributes)
        return E_POINTER;
    *attributes = m_attributes;
    return S_OK;
}

HRESULT MemoryProperty::setAttributes(LONG attributes)
{
    // A password-like property stays secret whatever its caller asks.
    m_attributes = attributes | (IsPasswordLikePropertyName(m_name.c_str()) ? QEPropertySecret : 0);
    return S_OK;
}

// Does not check the secret bit, unlike getValue, so the engine can use a password it was given.
std::u16string MemoryProperty::textValue() const
{
    if (m_value.vt != VT_BSTR || !m_value.bstrVal)
        return {};
    return std::u16string(m_value.bstrVal, SysStringLen(m_value.bstrVal));
}
