#pragma once
// The values of a record cursor's current record lent rather than copied:
// what a rowset may answer besides IQERecordCursor for the reader that
// writes each value straight into the report's record buffer. A text is
// lent as the driver holds it, with no string made for it; any other value
// comes in a VARIANT that owns no memory. A rowset that does not answer it
// is read through IQERecordCursor::getValue alone.
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"

#include <cstddef>

struct QETypedValue {
    // False for a value with no lent form (a BLOB): getValue gives it.
    bool lent = false;
    // Not a text: `units` and `ascii` are null and the value is in `value`
    // (VT_NULL for null), as getValue gives it. A text: `value` is empty and
    // its `count` units are at `units` as UTF-16, or at `ascii` as bytes of
    // ASCII, one unit each.
    VARIANT value;
    const char16_t* units = nullptr;
    const unsigned char* ascii = nullptr;
    size_t count = 0;
};

struct IQETypedRecordCursor : IUnknown {
    // The current record's values of the `count` result fields from
    // `first` (from 0), the values getValue would give, lent in values[0]
    // to values[count - 1] until the cursor moves or reads a value again:
    // one call for a whole record. E_UNEXPECTED without a current record,
    // DISP_E_BADINDEX for fields out of range.
    virtual HRESULT readTyped(LONG first, LONG count, QETypedValue* values) = 0;

protected:
    ~IQETypedRecordCursor() = default;
};
