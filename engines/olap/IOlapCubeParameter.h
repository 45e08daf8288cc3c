#pragma once
// The parameters of an opened cube: each has a type, a value kind and a
// current value that can be written back. A value of kind 3 is a value set,
// an object answering IOlapValueSet whose elements hold the values. The
// stand-in's cube answers IOlapCubeParameterSetup so that a host (or a test)
// can give it parameters; its cube descriptions declare none.
#include "engines/olap/IOlapComponent.h"

constexpr IID IID_IOlapCubeParameter = OlapComponentGuid(0x140);
constexpr IID IID_IOlapValueSet = OlapComponentGuid(0x141);
constexpr IID IID_IOlapValueSetElement = OlapComponentGuid(0x142);
constexpr IID IID_IOlapCubeParameterSetup = OlapComponentGuid(0x143);

// The value kind of a value set.
constexpr LONG OlapValueKindSet = 3;

struct IOlapCubeParameter : IUnknown {
    virtual HRESULT getType(LONG* type) = 0;
    virtual HRESULT getValueKind(LONG* kind) = 0;
    // The caller clears `value`.
    virtual HRESULT getValue(VARIANT* value) = 0;
    virtual HRESULT setValue(const VARIANT& value) = 0;

protected:
    ~IOlapCubeParameter() = default;
};

struct IOlapValueSetElement;

struct IOlapValueSet : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapValueSetElement** element) = 0;

protected:
    ~IOlapValueSet() = default;
};

struct IOlapValueSetElement : IUnknown {
    virtual HRESULT getValue(VARIANT* value) = 0;

protected:
    ~IOlapValueSetElement() = default;
};

struct IOlapCubeParameterSetup : IUnknown {
    // Appends a parameter. For kind 3 the `count` values are the elements of
    // its value set; for another kind values[0] (VT_EMPTY when count is 0)
    // is its value.
    virtual HRESULT addParameter(LONG type, LONG kind, const VARIANT* values, LONG count) = 0;
    // How many times a parameter's value was written back.
    virtual HRESULT getWriteCount(LONG* count) = 0;

protected:
    ~IOlapCubeParameterSetup() = default;
};
