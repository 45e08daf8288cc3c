/*
 * Builds VARIANT keys from an index or a name; only the name form allocates.
 */
#include "database/engine/QETexts.h"

VARIANT IndexKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

VARIANT NameKey(const CString& name)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    // The explicit length keeps a null character inside the name.
    key.bstrVal = SysAllocStringLen(name.GetString(), static_cast<UINT>(name.GetLength()));
    return key;
}
