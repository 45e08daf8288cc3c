#pragma once
// What a caller's data object answers so that the engine can build a
// table over it (IQEConnection::addDataObjectTable): named, typed columns
// and rows of values, read by position.
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"

struct IQERecordSource : IUnknown {
    virtual HRESULT getColumnCount(LONG* count) = 0;
    // Column `index` (from 0): its name, the engine's value-type code and
    // its length. DISP_E_BADINDEX out of range.
    virtual HRESULT getColumn(LONG index, BSTR* name, LONG* valueType, LONG* length) = 0;
    virtual HRESULT getRowCount(LONG* count) = 0;
    // A copy of the value of `column` in `row` (both from 0), in the
    // VARIANT form of the column's type; VT_NULL for null. DISP_E_BADINDEX
    // out of range.
    virtual HRESULT getValue(LONG row, LONG column, VARIANT* value) = 0;

protected:
    ~IQERecordSource() = default;
};
