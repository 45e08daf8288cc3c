#pragma once
// The engine's collections and its named properties.
#include "platform/com/IDispatch.h"

// An ordered collection of engine objects, found by position or name. The
// methods keep the positions that callers name them by (QEMethodPositions.h).
struct IQECollection : IDispatch {
    virtual HRESULT clear() = 0;
    // Gives a parameter item its values (a collection of parameters only).
    virtual HRESULT setItemValue(IDispatch* parameter, const VARIANT& values) = 0;
    // `key` is a VT_I4 index from 0 or a VT_BSTR name; DISP_E_BADINDEX when
    // there is no such item. *item gets a reference.
    virtual HRESULT getItem(const VARIANT& key, IDispatch** item) = 0;
    virtual HRESULT getCount(LONG* count) = 0;
    // Appends `item`, taking a reference; `descending` tells a sort field's
    // direction (a query's sort fields) and is ignored by other collections.
    virtual HRESULT add(IDispatch* item, VARIANT_BOOL descending = VARIANT_FALSE) = 0;
    // Removes the item `key` names as getItem finds it; DISP_E_BADINDEX when
    // there is none.
    virtual HRESULT remove(const VARIANT& key) = 0;

protected:
    ~IQECollection() = default;
};

// A named value with a type and attribute bits (QEProperty* bits). The
// methods keep the positions that callers name them by (QEMethodPositions.h).
struct IQEProperty : IDispatch {
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT setDisplayName(LPCOLESTR name) = 0;
    virtual HRESULT setName(LPCOLESTR name) = 0;
    virtual HRESULT setDescription(LPCOLESTR description) = 0;
    // A secret value may be unreadable: E_ACCESSDENIED.
    virtual HRESULT getValue(VARIANT* value) = 0;
    // The engine's value-type code of the value.
    virtual HRESULT setType(LONG type) = 0;
    virtual HRESULT getAttributes(LONG* attributes) = 0;
    virtual HRESULT setAttributes(LONG attributes) = 0;
    virtual HRESULT setValue(const VARIANT& value) = 0;
    virtual HRESULT getDisplayName(BSTR* name) = 0;
    virtual HRESULT getDescription(BSTR* description) = 0;
    // The property's own properties, an empty collection until some are
    // added; *children gets a reference.
    virtual HRESULT getChildProperties(IQECollection** children) = 0;
    // The value-type code setType gave (0 until then).
    virtual HRESULT getType(LONG* type) = 0;

protected:
    ~IQEProperty() = default;
};
