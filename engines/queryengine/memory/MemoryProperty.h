#pragma once
// An in-memory property. A secret value is write-only: reading it is
// refused, as a driver that never hands a password back would.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/memory/MemoryObject.h"

class MemoryProperty final : public MemoryObject<ComInterface<IQEProperty, IID_IQEProperty, IID_IDispatch>> {
public:
    static MemoryProperty* create() { return new MemoryProperty; }

    HRESULT getName(BSTR* name) override;
    HRESULT setName(LPCOLESTR name) override;
    HRESULT setDisplayName(LPCOLESTR name) override;
    HRESULT setDescription(LPCOLESTR description) override;
    HRESULT getValue(VARIANT* value) override;
    HRESULT setValue(const VARIANT& value) override;
    HRESULT setType(LONG type) override;
    HRESULT getAttributes(LONG* attributes) override;
    HRESULT setAttributes(LONG attributes) override;

    // What the engine itself sees, secret or not.
    const std::u16string& name() const { return m_name; }
    const std::u16string& displayName() const { return m_displayName; }
    const std::u16string& description() const { return m_description; }
    const VARIANT& value() const { return m_value; }
    // The value as text; empty when it is not text.
    std::u16string textValue() const;
    LONG attributes() const { return m_attributes; }
    LONG type() const { return m_type; }

private:
    MemoryProperty();
    ~MemoryProperty() override;

    std::u16string m_name;
    std::u16string m_displayName;
    std::u16string m_description;
    VARIANT m_value;
    LONG m_type = 0;
    LONG m_attributes = 0;
};
