/*
 * Keeps one copy of the host's data-set list behind a mutex and turns such a list into parallel
 * names and keys. A reader takes its own copy and parses that, so no array is walked under the
 * lock. Parsing enters usable objects into the shared handle table; setting a list empties that
 * table, so a list must be parsed after it is set for its keys to resolve.
 */
#include "database/devenv/HandedOverDataSets.h"

#include "database/devenv/DataSetHandleTable.h"
#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"

#include <mutex>
#include <new>

namespace {

struct HandedOverSlot {
    std::mutex lock;
    VARIANT value{};
};

HandedOverSlot& handedOverSlot()
{
    static HandedOverSlot slot;
    return slot;
}

// The element at (row, column) of a VARIANT array, cleared when it goes;
// VT_EMPTY when it cannot be read.
struct HandedOverElement {
    HandedOverElement(SAFEARRAY* array, LONG row, LONG column)
    {
        VariantInit(&value);
        const LONG indexes[2] = {row, column};
        if (FAILED(SafeArrayGetElement(array, indexes, &value)))
            VariantInit(&value);
    }
    ~HandedOverElement() { VariantClear(&value); }
    HandedOverElement(const HandedOverElement&) = delete;
    HandedOverElement& operator=(const HandedOverElement&) = delete;

    VARIANT value;
};

} // namespace

HRESULT SetHandedOverDataSets(const VARIANT* dataSets)
{
    HandedOverSlot& slot = handedOverSlot();
    // The copy is made before the lock is taken, so a failed copy leaves both the stored list and
    // the handle table as they were.
    VARIANT copy;
    VariantInit(&copy);
    if (dataSets && dataSets->vt != VT_EMPTY)
        if (const HRESULT result = VariantCopy(&copy, dataSets); FAILED(result))
            return result;
    {
        std::lock_guard guard(slot.lock);
        VariantClear(&slot.value);
        // A plain structure assignment hands the copy's contents to the slot; clearing `copy` as
        // well would free them twice.
        slot.value = copy;
    }
    DataSetHandleTable::instance().clear();
    return S_OK;
}

HRESULT CopyHandedOverDataSets(VARIANT* copy)
{
    if (!copy)
        return E_POINTER;
    VariantInit(copy);
    HandedOverSlot& slot = handedOverSlot();
    std::lock_guard guard(slot.lock);
    return VariantCopy(copy, &slot.value);
}

HRESULT parseDataSetArray(const VARIANT& variant, std::vector<CString>& names, std::vector<CString>& keys)
{
    names.clear();
    keys.clear();
    if (variant.vt == VT_EMPTY || variant.vt == VT_NULL || variant.vt == VT_ERROR)
        return S_OK;
    if (variant.vt != (VT_ARRAY | VT_VARIANT) || !variant.parray)
        return E_INVALIDARG;
    SAFEARRAY* array = variant.parray;
    if (SafeArrayGetDim(array) != 2)
        return E_INVALIDARG;
    LONG firstRow = 0;
    LONG lastRow = 0;
    LONG firstColumn = 0;
    LONG lastColumn = 0;
    if (FAILED(SafeArrayGetLBound(array, 1, &firstRow)) || FAILED(SafeArrayGetUBound(array, 1, &lastRow))
        || FAILED(SafeArrayGetLBound(array, 2, &firstColumn)) || FAILED(SafeArrayGetUBound(array, 2, &lastColumn)))
        return E_INVALIDARG;
    // Widened to 64 bits because the difference of two LONG bounds can overflow. Columns 0 to 1
    // count 1 - 0 + 1 = 2 and pass; rows 1 to 4097 count 4097 and are refused. An upper row bound
    // one below the lower is an empty list and succeeds.
    if (static_cast<int64_t>(lastColumn) - firstColumn + 1 < 2
        || static_cast<int64_t>(lastRow) - firstRow + 1 > MaximumHandedOverDataSets)
        return E_INVALIDARG;
    try {
        for (LONG row = firstRow; row <= lastRow; ++row) {
            const HandedOverElement name(array, row, firstColumn);
            const HandedOverElement object(array, row, firstColumn + 1);
            const VARIANT& held = object.value;
            // Borrowed from `object`, which keeps its own reference until the end of the row; the
            // table takes another in add().
            IUnknown* unknown = held.vt == VT_UNKNOWN ? held.punkVal
                : held.vt == VT_DISPATCH              ? static_cast<IUnknown*>(held.pdispVal)
                                                      : nullptr;
            if (name.value.vt != VT_BSTR || !name.value.bstrVal || !unknown)
                continue;
            const CString key = DataSetHandleTable::instance().add(unknown);
            if (key.IsEmpty())
                continue;
            names.push_back(CString(std::u16string_view(name.value.bstrVal, SysStringLen(name.value.bstrVal))));
            keys.push_back(key);
        }
    } catch (const std::bad_alloc&) {
        // Both lists are emptied together, since a push that failed on `keys` would leave a name
        // without its key.
        names.clear();
        keys.clear();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

bool GetProjectDataSources(std::vector<CString>& names, std::vector<CString>& keys, bool)
{
    names.clear();
    keys.clear();
    return false;
}
