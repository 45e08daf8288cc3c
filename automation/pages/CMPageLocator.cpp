/*
 * Converts group paths between the growable list a locator carries, the fixed records whose levels
 * count from 1, and the safe arrays automation callers pass. An inbound VARIANT is unwrapped and
 * its type checked in GroupPathFromVariant, then read element by element in readGroupPathArray,
 * which widens each value to 32 bits. The functions share no state.
 */
#include "automation/pages/CMPageLocator.h"

#include "foundation/automation/VariantHelpers.h"
#include "foundation/containers/CSDWordArray.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <new>

DSGroupPath GroupPathOfList(const std::vector<uint32_t>& list)
{
    DSGroupPath path;
    // A longer list is cut, not refused: of 30 groups the first 25 become levels and the rest are
    // dropped.
    const size_t count = std::min<size_t>(list.size(), DSGroupPath::MaxDepth);
    path.setLevelCount(static_cast<uint16_t>(count));
    // The list counts from 0 and the record from 1, so list[0] becomes level 1.
    for (size_t i = 0; i < count; ++i)
        path.setLevel(static_cast<uint16_t>(i + 1), list[i]);
    return path;
}

std::vector<uint32_t> ListOfGroupPath(const DSGroupPath& path)
{
    std::vector<uint32_t> list;
    // The depth is bounded before use, so a record claiming more levels than it can hold is not
    // read past its last one.
    const uint16_t count = std::min(path.depth, DSGroupPath::MaxDepth);
    for (uint16_t level = 1; level <= count; ++level)
        list.push_back(path.getLevel(level));
    return list;
}

GroupPath DrillDownPathOf(const DSGroupPath& path)
{
    GroupPath made;
    made.setCount(path.depth);
    // The bound is the count the new path reports, not path.depth, so entries are written only for
    // levels it accepted.
    for (uint16_t level = 1; level <= made.getCount(); ++level)
        made.setEntry(level, path.getLevel(level));
    return made;
}

namespace {

// The integer of a VARIANT element of the array: VT_I2 or VT_I4, by value
// or by reference.
bool variantInteger(const VARIANT& element, uint32_t& value)
{
    switch (element.vt) {
    case VT_I2:
        // Widened through a signed type so that both integer sizes agree: a 16-bit -1 becomes
        // 0xFFFFFFFF, just as a 32-bit -1 does.
        value = static_cast<uint32_t>(static_cast<int32_t>(element.iVal));
        return true;
    case VT_I4:
        value = static_cast<uint32_t>(element.lVal);
        return true;
    case VT_I2 | VT_BYREF:
        if (!element.piVal)
            return false;
        value = static_cast<uint32_t>(static_cast<int32_t>(*element.piVal));
        return true;
    case VT_I4 | VT_BYREF:
        if (!element.plVal)
            return false;
        value = static_cast<uint32_t>(*element.plVal);
        return true;
    default:
        return false;
    }
}

HRESULT readGroupPathArray(SAFEARRAY* array, VARTYPE elementType, std::vector<uint32_t>& list)
{
    // A null array is the empty path, not an error.
    if (!array)
        return S_OK;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return DISP_E_TYPEMISMATCH;
    // Both bounds come from the array, so one running from 1 to 3 fills list[0] to list[2]. An
    // empty array has its upper bound below the lower and adds nothing.
    for (LONG index = lower; index <= upper; ++index) {
        uint32_t value = 0;
        if (elementType == VT_I2) {
            SHORT element = 0;
            if (const HRESULT result = SafeArrayGetElement(array, &index, &element); FAILED(result))
                return result;
            value = static_cast<uint32_t>(static_cast<int32_t>(element));
        } else if (elementType == VT_I4) {
            LONG element = 0;
            if (const HRESULT result = SafeArrayGetElement(array, &index, &element); FAILED(result))
                return result;
            value = static_cast<uint32_t>(element);
        } else {
            VARIANT element;
            VariantInit(&element);
            if (const HRESULT result = SafeArrayGetElement(array, &index, &element); FAILED(result))
                return result;
            // The value is taken before the copy is cleared, and the clearing happens for refused
            // types too, so a string element is freed before the mismatch is returned.
            const bool integer = variantInteger(element, value);
            (void)VariantClear(&element);
            if (!integer)
                return DISP_E_TYPEMISMATCH;
        }
        list.push_back(value);
    }
    return S_OK;
}

} // namespace

HRESULT GroupPathFromVariant(const VARIANT& value, std::vector<uint32_t>& list, uint16_t allowMissing)
{
    list.clear();
    try {
        const VARIANT* held = &value;
        // A VARIANT by reference stands for the VARIANT it references.
        if (held->vt == (VT_VARIANT | VT_BYREF)) {
            if (!held->pvarVal)
                return DISP_E_TYPEMISMATCH;
            held = held->pvarVal;
            // Behind a reference, an empty VARIANT is the empty path whatever allowMissing says;
            // one passed directly needs allowMissing.
            if (held->vt == VT_EMPTY)
                return S_OK;
        }
        // Automation passes an omitted optional argument as VT_ERROR.
        if (allowMissing && (held->vt == VT_EMPTY || held->vt == VT_ERROR))
            return S_OK;
        const bool byReference = (held->vt & VT_BYREF) != 0;
        // Removing both flags leaves the element type: VT_ARRAY | VT_BYREF | VT_I4 gives VT_I4.
        const VARTYPE base = static_cast<VARTYPE>(held->vt & ~(VT_ARRAY | VT_BYREF));
        if ((held->vt & VT_ARRAY) == 0 || (base != VT_I2 && base != VT_I4 && base != VT_VARIANT))
            return DISP_E_TYPEMISMATCH;
        SAFEARRAY* array = byReference ? (held->pparray ? *held->pparray : nullptr) : held->parray;
        return readGroupPathArray(array, base, list);
    } catch (const std::bad_alloc&) {
        // Growing the list can throw; the exception becomes a result code here instead of reaching
        // an automation caller.
        return E_OUTOFMEMORY;
    }
}

HRESULT GroupPathToVariant(const std::vector<uint32_t>& list, VARIANT& output)
{
    // Done first, so running out of memory below leaves a valid empty VARIANT. Whatever output
    // owned before is not released, so pass one that owns nothing.
    VariantInit(&output);
    CSDWordArray words;
    for (const uint32_t group : list)
        if (!words.add(group))
            return E_OUTOFMEMORY;
    return LongListToVariant(words, output);
}
