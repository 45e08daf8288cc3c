#pragma once
// A parameter of a stored procedure, command or connection. The object
// answers IQEFieldBase too, for its name, value type and length.
#include "platform/com/IDispatch.h"

struct IQETable;

// Directions of getDirection.
constexpr LONG QEParameterInput = 1;
constexpr LONG QEParameterOutput = 2;
constexpr LONG QEParameterInputOutput = 3;
constexpr LONG QEParameterReturnValue = 4;
constexpr LONG QEParameterResultSet = 5;

struct IQEParameter : IDispatch {
    virtual HRESULT getParameterText(BSTR* text) = 0;
    virtual HRESULT getTable(IQETable** table) = 0;
    virtual HRESULT getDirection(LONG* direction) = 0;
    virtual HRESULT allowsNull(VARIANT_BOOL* allowed) = 0;
    virtual HRESULT allowsMultipleValues(VARIANT_BOOL* allowed) = 0;
    virtual HRESULT allowsRange(VARIANT_BOOL* allowed) = 0;
    // VT_EMPTY when there is none.
    virtual HRESULT getDefaultValue(VARIANT* value) = 0;
    virtual HRESULT allowsDiscrete(VARIANT_BOOL* allowed) = 0;
    virtual HRESULT isInGroup(VARIANT_BOOL* inGroup) = 0;
    virtual HRESULT getGroupNumber(LONG* number) = 0;
    virtual HRESULT isExclusiveGroup(VARIANT_BOOL* exclusive) = 0;
    virtual HRESULT getExtraFlag(VARIANT_BOOL* flag) = 0;
    virtual HRESULT getSecondExtraFlag(VARIANT_BOOL* flag) = 0;
    // The smallest and largest value the parameter takes; VT_EMPTY when it
    // has no such limit.
    virtual HRESULT getMinimumValue(VARIANT* value) = 0;
    virtual HRESULT getMaximumValue(VARIANT* value) = 0;
    // The mask its values are entered through; empty when none.
    virtual HRESULT getEditMask(BSTR* mask) = 0;

protected:
    ~IQEParameter() = default;
};
