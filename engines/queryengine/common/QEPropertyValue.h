#pragma once
// The property every engine hands out: a named value with its display
// name, description, type and attributes. A secret value is write-only:
// reading it is refused, as a driver never hands a password back. A value
// is secret with the secret attribute, and, for a logon property that holds
// no object, whenever its name or value is not public (QEConnectionKeys.h),
// whatever the attributes say; its attributes then hold the secret one.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

class QEPropertyValue : public QEObject<ComInterface<IQEProperty, IID_IQEProperty, IID_IDispatch>> {
public:
    HRESULT getName(BSTR* name) override;
    HRESULT setName(LPCOLESTR name) override;
    HRESULT setDisplayName(LPCOLESTR name) override;
    HRESULT setDescription(LPCOLESTR description) override;
    // E_ACCESSDENIED for a secret value.
    HRESULT getValue(VARIANT* value) override;
    HRESULT setValue(const VARIANT& value) override;
    HRESULT setType(LONG type) override;
    HRESULT getType(LONG* type) override;
    HRESULT getAttributes(LONG* attributes) override;
    HRESULT setAttributes(LONG attributes) override;
    HRESULT getDisplayName(BSTR* name) override;
    HRESULT getDescription(BSTR* description) override;
    // Made on the first request.
    HRESULT getChildProperties(IQECollection** children) override;

    // What the engine itself sees, secret or not.
    const std::u16string& name() const { return m_name; }
    const std::u16string& displayName() const { return m_displayName; }
    const std::u16string& description() const { return m_description; }
    const VARIANT& value() const { return m_value; }
    // The value as text; empty when it does not convert.
    std::u16string textValue() const;
    LONG attributes() const;
    LONG type() const { return m_type; }
    bool isSecret() const;
    // Whether the connection-key list judges the property: true for a
    // logon property (every property starts as one), false for the
    // engine's own answers, such as a connection's capabilities.
    void setConnectionKeyed(bool keyed) { m_connectionKeyed = keyed; }

protected:
    QEPropertyValue();
    ~QEPropertyValue() override;
    // Gives a new property its name, value (copied) and attributes; false
    // when the value cannot be copied.
    bool initialise(const std::u16string& name, const VARIANT& value, LONG attributes);

private:
    std::u16string m_name;
    std::u16string m_displayName;
    std::u16string m_description;
    VARIANT m_value;
    LONG m_type = 0;
    LONG m_attributes = 0;
    bool m_connectionKeyed = true;
    ComPtr<IQECollection> m_children;
};

// The text of the property of `properties` named `name` (ignoring case);
// false when there is none or its value is unreadable or not text-like.
bool ReadPropertyText(IQECollection* properties, const std::u16string& name, std::u16string& text);
// Gives the property of `properties` named `name` (ignoring case) a copy of
// `value`. When the collection has none, `made` (a new, unnamed property of
// the engine, which the call takes over) is named, given the value and
// added; it is released unused otherwise.
HRESULT SetNamedPropertyValue(IQECollection* properties, const std::u16string& name, const VARIANT& value,
    IQEProperty* made);
// The engines keep the locale they are told as the global property
// "Locale" (VT_BSTR), `made` as for SetNamedPropertyValue.
HRESULT KeepLocaleProperty(IQECollection* globalProperties, LPCOLESTR locale, IQEProperty* made);
