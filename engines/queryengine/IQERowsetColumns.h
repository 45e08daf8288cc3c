#pragma once
// The columns of an opened rowset. A rowset's column collection
// (IQERowset::getColumns) is an IQECollection whose getItem takes, beside a
// VT_I4 index from 0, the engine field a column carries (VT_DISPATCH, the
// same object) or a name (VT_BSTR: the field's alternate name, else its
// name, case counting); DISP_E_BADINDEX when no column answers. A column
// that carries a summary the server computes hands out an engine summary
// field (IQESummaryField, IQEField.h). The methods keep the positions that callers name
// them by (QEMethodPositions.h).
#include "platform/com/IDispatch.h"

struct IQERowsetColumn : IDispatch {
    // The column's name in the rowset: its field's alternate name.
    virtual HRESULT getName(BSTR* name) = 0;
    // Its place among the rowset's columns, from 0.
    virtual HRESULT getIndex(LONG* index) = 0;
    // The engine field the column carries, with a reference.
    virtual HRESULT getField(IDispatch** field) = 0;
    // The engine's value-type code of the column's values.
    virtual HRESULT getValueType(LONG* type) = 0;
    // Whether the column can hold nulls.
    virtual HRESULT isNullable(VARIANT_BOOL* nullable) = 0;

protected:
    ~IQERowsetColumn() = default;
};
