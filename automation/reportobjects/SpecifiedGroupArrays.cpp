/*
 * Converts between a grouping's list of value ranges and the two-dimensional string array used by
 * automation. The outward path copies each range's name and condition into a new BSTR array that
 * the caller's variant then owns. The inward path unwraps the argument, checks its shape, and
 * reads each pair through one element reader that accepts string and variant arrays. Both fill
 * their output only after everything has succeeded.
 */
#include "automation/reportobjects/SpecifiedGroupArrays.h"

#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CString.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"

#include <utility>

namespace {

// The text of a specified-group element: an empty variant or a string (also
// by reference); false for any other.
bool specifiedGroupText(const VARIANT& element, CString& text)
{
    switch (element.vt) {
    case VT_EMPTY:
        text = CString();
        return true;
    case VT_BSTR:
        // A null BSTR is a valid empty string, so it is read as one and not refused.
        text = element.bstrVal ? CString(element.bstrVal) : CString();
        return true;
    case VT_BSTR | VT_BYREF:
        text = element.pbstrVal && *element.pbstrVal ? CString(*element.pbstrVal) : CString();
        return true;
    default:
        return false;
    }
}

// One element of an array of strings or of variants at `indexes`.
bool readSpecifiedGroupElement(SAFEARRAY* array, bool variants, const LONG* indexes, CString& text)
{
    if (variants) {
        // SafeArrayGetElement hands back a copy, which has to be cleared here once its text has
        // been taken, even when its type was refused.
        VARIANT element;
        VariantInit(&element);
        if (FAILED(SafeArrayGetElement(array, indexes, &element)))
            return false;
        const bool read = specifiedGroupText(element, text);
        VariantClear(&element);
        return read;
    }
    BSTR element = nullptr;
    if (FAILED(SafeArrayGetElement(array, indexes, &element)))
        return false;
    text = element ? CString(element) : CString();
    // The string is likewise a copy owned by this function; freeing null is harmless.
    SysFreeString(element);
    return true;
}

// The array a SpecifiedGroups put names and whether it holds variants;
// null for any other argument.
SAFEARRAY* specifiedGroupsArray(const VARIANT* groups, bool& variants)
{
    if (!groups)
        return nullptr;
    const VARIANT* value = groups;
    if (groups->vt == (VT_BYREF | VT_VARIANT)) {
        // Only one level of reference is followed; the variant inside must hold the array
        // directly.
        value = groups->pvarVal;
        if (!value || value->vt == VT_EMPTY)
            return nullptr;
    }
    if (value->vt != (VT_ARRAY | VT_VARIANT) && value->vt != (VT_ARRAY | VT_BSTR))
        return nullptr;
    variants = value->vt == (VT_ARRAY | VT_VARIANT);
    // The array still belongs to the argument, so callers read it but never destroy it. It may be
    // null.
    return value->parray;
}

} // namespace

HRESULT SpecifiedGroupsToVariant(const RDGroupOptions& options, VARIANT* groups)
{
    const RDValueRangeList* list = options.getValueRangeList();
    const int32_t count = list ? list->getCount() : 0;
    // Each bound is an element count followed by a lower bound, so three groups make a 2 by 3
    // array with both indexes starting at 0.
    const SAFEARRAYBOUND bounds[2] = {{2, 0}, {static_cast<ULONG>(count), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
    if (!array)
        return E_OUTOFMEMORY;
    for (int32_t i = 0; i < count; ++i) {
        const RDValueRange* range = list->ranges.range(i);
        // Index order follows the bounds above: the third group has its name at {0, 2} and its
        // condition at {1, 2}.
        const LONG nameAt[2] = {0, i};
        const LONG formulaAt[2] = {1, i};
        BSTR name = SysAllocStringLen(range->name, static_cast<UINT>(range->name.GetLength()));
        BSTR formula = SysAllocStringLen(range->condition, static_cast<UINT>(range->condition.GetLength()));
        const bool stored = name && formula && SUCCEEDED(SafeArrayPutElement(array, nameAt, name))
            && SUCCEEDED(SafeArrayPutElement(array, formulaAt, formula));
        // The array stores its own copies, so both strings are freed whether or not storing
        // worked.
        SysFreeString(name);
        SysFreeString(formula);
        if (!stored) {
            (void)SafeArrayDestroy(array);
            return E_OUTOFMEMORY;
        }
    }
    // The variant is overwritten without being cleared, so it must not hold anything that needs
    // releasing. It owns the array from here on.
    groups->vt = VT_ARRAY | VT_BSTR;
    groups->parray = array;
    return S_OK;
}

HRESULT SpecifiedGroupsFromVariant(const VARIANT* groups, const RDValueRangeList* old,
    std::unique_ptr<RDValueRangeList>& list)
{
    bool variants = false;
    SAFEARRAY* array = specifiedGroupsArray(groups, variants);
    if (!array || SafeArrayGetDim(array) != 2)
        return E_INVALIDARG;
    LONG firstLower = 0;
    LONG firstUpper = -1;
    LONG secondLower = 0;
    LONG secondUpper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &firstLower)) || FAILED(SafeArrayGetUBound(array, 1, &firstUpper))
        || FAILED(SafeArrayGetLBound(array, 2, &secondLower)) || FAILED(SafeArrayGetUBound(array, 2, &secondUpper)))
        return E_INVALIDARG;
    // Widening to 64 bits keeps extreme bounds from overflowing a LONG. Bounds 1 to 2 give 2 - 1 +
    // 1 = 2 and pass; further elements in the first dimension are ignored.
    if (int64_t{firstUpper} - firstLower + 1 < 2 || int64_t{secondUpper} - secondLower + 1 < 1)
        return E_INVALIDARG;
    auto made = std::make_unique<RDValueRangeList>();
    made->othersOption = old ? old->othersOption : 0;
    for (LONG j = secondLower; j <= secondUpper; ++j) {
        // Positions are relative to the lower bounds, so an array based at 1 has its names at 1
        // and its formulas at 2.
        const LONG nameAt[2] = {firstLower, j};
        const LONG formulaAt[2] = {firstLower + 1, j};
        CString name;
        CString formula;
        if (!readSpecifiedGroupElement(array, variants, nameAt, name)
            || !readSpecifiedGroupElement(array, variants, formulaAt, formula))
            return E_INVALIDARG;
        // The name has already been read, so one of a wrong type fails the call even for a group
        // that would be skipped. If every group is skipped, the result is an empty list and S_OK.
        if (formula.IsEmpty())
            continue;
        if (!made->addRange(name, formula))
            return E_OUTOFMEMORY;
    }
    // The caller's list is replaced only here, so a failure part way leaves it as it was.
    list = std::move(made);
    return S_OK;
}
