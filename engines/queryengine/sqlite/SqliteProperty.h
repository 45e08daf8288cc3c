#pragma once
// A named value of the SQLite engine: a logon property of a connection or
// one of its capabilities. A secret value is write-only.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteObject.h"

class SqliteProperty final : public SqliteObject<ComInterface<IQEProperty, IID_IQEProperty, IID_IDispatch>> {
public:
    static SqliteProperty* create() { return new SqliteProperty; }
    // A property holding `value` (copied) with `attributes`.
    static SqliteProperty* create(const std::u16string& name, const VARIANT& value, LONG attributes = 0);

    HRESULT getName(BSTR* name) override;
    HRESULT setName(LPCOLESTR name) override;
    HRESULT setDisplayName(LPCOLESTR name) override;
    HRESULT setDescription(LPCOLESTR description) override;
    // E_ACCESSDENIED for a secret value.
    HRESULT getValue(VARIANT* value) override;
    HRESULT setValue(const VARIANT& value) override;
    HRESULT setType(LONG type) override;
    HRESULT getAttributes(LONG* attributes) override;
    // A property with a password-like name stays secret whatever is set.
    HRESULT setAttributes(LONG attributes) override;

    const std::u16string& name() const { return m_name; }
    // What the engine itself sees, secret or not.
    const VARIANT& value() const { return m_value; }
    // The value as text; empty when it does not convert.
    std::u16string textValue() const;
    LONG attributes() const { return m_attributes; }
    bool isSecret() const;

private:
    SqliteProperty();
    ~SqliteProperty() override;

    std::u16string m_name;
    VARIANT m_value;
    LONG m_attributes = 0;
};

// The text of the property of `properties` named `name` (ignoring case);
// false when there is none or its value is unreadable or not text-like.
bool ReadPropertyText(IQECollection* properties, const std::u16string& name, std::u16string& text);
