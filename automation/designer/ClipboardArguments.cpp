/*
 * Turns the VARIANT arrays a host passes into typed vectors. Each reader empties its output, lets
 * arrayOf check the variant and array, then reads the bounds and appends one entry per row or
 * element. The first failure ends the read and returns its HRESULT, with the entries read so far
 * still in the vector, so a caller may use the output only after S_OK.
 */
#include "automation/designer/ClipboardArguments.h"

#include "automation/designer/SafeArrayRows.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "platform/com/SafeArray.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

// The cast turns the unsigned literal into the most negative LONG, -2147483648, so it compares
// equal to the signed values read from the array.
constexpr LONG NoRectangle = static_cast<LONG>(0x80000000);

// The array of a VARIANT of type VT_ARRAY | `element` with `dimensions`
// dimensions whose elements really are of that type.
HRESULT arrayOf(const VARIANT& list, VARTYPE element, UINT dimensions, SAFEARRAY*& array)
{
    // vt must match exactly, so a VARIANT that also carries VT_BYREF is refused as a type
    // mismatch.
    array = nullptr;
    if (list.vt != (VT_ARRAY | element))
        return DISP_E_TYPEMISMATCH;
    VARTYPE stored = VT_EMPTY;
    // The variant's vt is only a label, so the array is asked for its own element type; a VT_ARRAY
    // | VT_I4 variant around an array of VT_I2 gives E_INVALIDARG. The null test must come first
    // because the later calls use the pointer.
    if (!list.parray || FAILED(SafeArrayGetVartype(list.parray, &stored)) || stored != element
        || SafeArrayGetDim(list.parray) != dimensions)
        return E_INVALIDARG;
    // Borrowed from the VARIANT: the readers neither copy nor destroy the array.
    array = list.parray;
    return S_OK;
}

} // namespace

HRESULT OffsetPairsFromVariant(const VARIANT& list, std::vector<POINT>& pairs)
{
    pairs.clear();
    SAFEARRAY* array = nullptr;
    if (const HRESULT result = arrayOf(list, VT_I4, 2, array); FAILED(result))
        return result;
    SafeArrayRowBounds bounds;
    if (const HRESULT result = ReadSafeArrayRowBounds(array, bounds); FAILED(result))
        return result;
    for (LONG row = bounds.firstLower; row <= bounds.firstUpper; ++row) {
        int32_t values[2] = {};
        if (const HRESULT result = ReadSafeArrayRowPair(array, bounds, row, values); FAILED(result))
            return result;
        try {
            pairs.push_back(POINT{values[0], values[1]});
        } catch (const std::bad_alloc&) {
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT SectionsFromVariant(const VARIANT& list, const RDReportDefinition& definition,
    std::vector<RDSection*>& sections)
{
    sections.clear();
    SAFEARRAY* array = nullptr;
    if (const HRESULT result = arrayOf(list, VT_UNKNOWN, 1, array); FAILED(result))
        return result;
    LONG lower = 0;
    // Until the bounds are read, 0 to -1 describes an empty range. An array without elements has
    // such bounds too, so the loop is skipped and the result is S_OK with no sections.
    LONG upper = -1;
    if (HRESULT result = SafeArrayGetLBound(array, 1, &lower); FAILED(result)
        || FAILED(result = SafeArrayGetUBound(array, 1, &upper)))
        return result;
    for (LONG index = lower; index <= upper; ++index) {
        IUnknown* element = nullptr;
        if (const HRESULT result = SafeArrayGetElement(array, &index, &element); FAILED(result))
            return result;
        auto* section = element ? dynamic_cast<RDSection*>(GetModelObject(element)) : nullptr;
        // SafeArrayGetElement added a reference to the interface it returned. It is released here,
        // before any return below, so no path leaks it; the array still holds its own reference.
        if (element)
            element->Release();
        // Definitions are compared by address, so a section of another report fails even if the
        // two reports look alike.
        if (!section || section->getReportDefinition() != &definition)
            return E_FAIL;
        try {
            sections.push_back(section);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT RectanglesFromVariant(const VARIANT& list, std::vector<std::optional<RECT>>& rectangles)
{
    rectangles.clear();
    SAFEARRAY* array = nullptr;
    if (const HRESULT result = arrayOf(list, VT_I4, 2, array); FAILED(result))
        return result;
    SafeArrayRowBounds bounds;
    if (const HRESULT result = ReadSafeArrayRowBounds(array, bounds); FAILED(result))
        return result;
    for (LONG row = bounds.firstLower; row <= bounds.firstUpper; ++row) {
        int32_t values[4] = {};
        if (const HRESULT result = ReadSafeArrayRowQuad(array, bounds, row, values); FAILED(result))
            return result;
        // All four values must be the marker. A row with the marker only as its left value is
        // still stored as a rectangle.
        const bool none = values[0] == NoRectangle && values[1] == NoRectangle && values[2] == NoRectangle
                          && values[3] == NoRectangle;
        try {
            // A row without a rectangle still adds an entry, so entry i belongs to the i-th row
            // counted from the lower bound.
            rectangles.push_back(
                none ? std::nullopt : std::optional<RECT>(RECT{values[0], values[1], values[2], values[3]}));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT IndexesFromVariant(const VARIANT& list, std::vector<int32_t>& indexes)
{
    indexes.clear();
    SAFEARRAY* array = nullptr;
    if (const HRESULT result = arrayOf(list, VT_I4, 1, array); FAILED(result))
        return result;
    LONG lower = 0;
    LONG upper = -1;
    if (HRESULT result = SafeArrayGetLBound(array, 1, &lower); FAILED(result)
        || FAILED(result = SafeArrayGetUBound(array, 1, &upper)))
        return result;
    // The index starts at the array's own lower bound, which need not be 0; bounds 1 to 3 give
    // three values, stored at positions 0 to 2.
    for (LONG index = lower; index <= upper; ++index) {
        LONG value = 0;
        if (const HRESULT result = SafeArrayGetElement(array, &index, &value); FAILED(result))
            return result;
        try {
            indexes.push_back(value);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}
