#pragma once
// The records of an opened rowset, read one at a time in the query's
// order: what a rowset answers besides IQERowset for the reader that copies
// each record into the report's record buffer.
#include "platform/com/IDispatch.h"

struct IQERecordCursor : IDispatch {
    // Moves to the next record (the first one after opening or rewinding);
    // *atEnd becomes VARIANT_TRUE when there is none. E_ABORT once the
    // rowset was cancelled.
    virtual HRESULT moveNext(VARIANT_BOOL* atEnd) = 0;
    // The number of values a record has: the query's result fields.
    virtual HRESULT getValueCount(LONG* count) = 0;
    // The current record's value of result field `index` (from 0), in the
    // VARIANT form of the field's value type; VT_NULL for a null value.
    // E_UNEXPECTED without a current record, DISP_E_BADINDEX for an index
    // out of range.
    virtual HRESULT getValue(LONG index, VARIANT* value) = 0;

protected:
    ~IQERecordCursor() = default;
};
