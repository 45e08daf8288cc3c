// Builds a host's data-set list from arbitrary bytes (the VARIANT's type,
// the array's dimensions and bounds, each cell's type and text) and reads
// it. Only a two-dimensional array of at least two columns gives entries;
// every entry has a key that names a live object; a copy of the handed-over
// list reads the same; clearing the list makes every key stale.
#include "database/devenv/DataSetHandleTable.h"
#include "database/devenv/HandedOverDataSets.h"
#include "platform/com/ComObject.h"
#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class FuzzDataSet final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // Private, so an instance can't live on the stack or be deleted from outside; it goes when its
    // last reference is released.
    ~FuzzDataSet() override = default;
};

struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end this yields 0 rather than failing, so a short input still decodes to a complete
    // header and cell.
    uint8_t next() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
};

// Overwrites the cell without releasing what it held, so the caller must clear it first. Whatever
// is stored here belongs to the cell and is released when the cell is cleared.
void fuzzFillCell(VARIANT& cell, FuzzBytes& bytes, IDispatch* first, IDispatch* second)
{
    VariantInit(&cell);
    switch (bytes.next() % 7) {
    case 0: {
        std::u16string text;
        // Zero to seven characters, each from one byte, so embedded nulls can occur; the counted
        // allocation below keeps them.
        for (uint8_t length = bytes.next() % 8; length > 0; --length)
            text.push_back(static_cast<char16_t>(bytes.next()));
        cell.vt = VT_BSTR;
        cell.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        break;
    }
    case 1:
        cell.vt = VT_BSTR;
        break;
    case 2:
        cell.vt = VT_UNKNOWN;
        cell.punkVal = first;
        // The cell needs its own reference, because clearing the array later releases it
        // independently of the caller's pointer.
        first->AddRef();
        break;
    case 3:
        cell.vt = VT_DISPATCH;
        cell.pdispVal = second;
        second->AddRef();
        break;
    case 4:
        cell.vt = VT_DISPATCH;
        break;
    case 5:
        cell.vt = VT_I4;
        cell.lVal = bytes.next();
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes{data, size};
    const uint8_t head = bytes.next();
    const auto first = ComPtr<IDispatch>::adopt(new FuzzDataSet());
    const auto second = ComPtr<IDispatch>::adopt(new FuzzDataSet());
    VARIANT list;
    VariantInit(&list);
    // The top three bits pick the kind and the whole byte modulo 3 the dimensions: 0x40 gives kind
    // 2 and, as 64 % 3 is 1, two dimensions.
    const int kind = head >> 5;
    const UINT dimensions = head % 3 + 1;
    SAFEARRAYBOUND bounds[3] = {};
    if (kind <= 3) {
        for (UINT dimension = 0; dimension < dimensions; ++dimension) {
            const uint32_t low = bytes.next();
            const uint32_t high = bytes.next();
            // Caps the array at 4999 by 4 by 4 cells, so input can't ask for a huge allocation.
            // Low 1 and high 1 give 257 rows; a zero bound is allowed.
            bounds[dimension].cElements = dimension == 0 ? (low | high << 8) % 5000 : low % 5;
            bounds[dimension].lLbound = static_cast<int8_t>(bytes.next());
        }
        list.vt = VT_ARRAY | VT_VARIANT;
        list.parray = SafeArrayCreate(VT_VARIANT, dimensions, bounds);
        // Without an array the type must not claim one, since the list is still parsed, handed
        // over and cleared below.
        if (!list.parray)
            list.vt = VT_EMPTY;
        VARIANT* cells = nullptr;
        if (list.parray && SUCCEEDED(SafeArrayAccessData(list.parray, reinterpret_cast<void**>(&cells)))) {
            size_t count = 1;
            for (UINT dimension = 0; dimension < dimensions; ++dimension)
                count *= bounds[dimension].cElements;
            // Walks the cells as one flat run whatever the dimensions, and leaves the rest as
            // created once the input runs out.
            for (size_t index = 0; index < count && !bytes.done(); ++index) {
                VariantClear(&cells[index]);
                fuzzFillCell(cells[index], bytes, first.get(), second.get());
            }
            (void)SafeArrayUnaccessData(list.parray);
        }
    } else {
        list.vt = kind == 4 ? VT_EMPTY : kind == 5 ? VT_NULL : kind == 6 ? VT_ERROR : VT_I4;
    }

    std::vector<CString> names;
    std::vector<CString> keys;
    const HRESULT result = parseDataSetArray(list, names, keys);
    if (result != S_OK && result != E_INVALIDARG)
        __builtin_trap();
    if (names.size() != keys.size())
        __builtin_trap();
    // The second dimension counts as columns, the first as rows, and a row gives at most one name.
    const bool usable = kind <= 3 && list.parray && dimensions == 2 && bounds[1].cElements >= 2;
    if (!usable && !names.empty())
        __builtin_trap();
    // Empty, null and error lists must read as success with no entries; kind 7, a plain integer,
    // may also be refused.
    if (kind >= 4 && kind <= 6 && result != S_OK)
        __builtin_trap();
    if (usable && names.size() > bounds[0].cElements)
        __builtin_trap();
    for (const CString& key : keys) {
        ComPtr<IUnknown> object;
        if (!DataSetHandleTable::instance().resolve(key, object))
            __builtin_trap();
    }

    // Handed over and copied back, the list reads the same.
    if (FAILED(SetHandedOverDataSets(&list)))
        __builtin_trap();
    VARIANT copy;
    if (FAILED(CopyHandedOverDataSets(&copy)))
        __builtin_trap();
    std::vector<CString> copiedNames;
    std::vector<CString> copiedKeys;
    // Keys are left out of the comparison; only status and names must match. An empty list must
    // come back as success.
    if (parseDataSetArray(copy, copiedNames, copiedKeys) != (list.vt == VT_EMPTY ? S_OK : result)
        || copiedNames != names)
        __builtin_trap();
    VariantClear(&copy);
    VariantClear(&list);
    // Both local lists are cleared by now, but first and second still hold their objects, so a key
    // that fails to resolve below does so because the table dropped it, not because the object
    // died.
    if (FAILED(SetHandedOverDataSets(nullptr)))
        __builtin_trap();
    for (const CString& key : copiedKeys) {
        ComPtr<IUnknown> object;
        if (DataSetHandleTable::instance().resolve(key, object))
            __builtin_trap();
    }
    return 0;
}
