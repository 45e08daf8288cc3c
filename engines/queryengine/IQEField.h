#pragma once
// What every field-like engine object answers (columns and parameters), and
// the column of a table.
#include "platform/com/IDispatch.h"

struct IQETable;

struct IQEFieldBase : IDispatch {
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT getFlag(VARIANT_BOOL* flag) = 0;
    // The engine's value-type code: the report's internal field value types
    // 0 to 15, 255 for none of them.
    virtual HRESULT getValueType(LONG* type) = 0;
    virtual HRESULT getLength(LONG* length) = 0;
    // The field's description; a parameter's prompt text.
    virtual HRESULT getDescription(BSTR* text) = 0;

protected:
    ~IQEFieldBase() = default;
};

struct IQEField : IQEFieldBase {
    virtual HRESULT getColumnFlag(VARIANT_BOOL* flag) = 0;
    virtual HRESULT getTable(IQETable** table) = 0;

protected:
    ~IQEField() = default;
};
