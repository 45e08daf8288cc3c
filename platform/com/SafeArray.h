#pragma once
// Automation arrays: a descriptor with any number of dimensions, each with
// its own lower bound, over one block of elements. The left-most index
// varies fastest in the block; the bounds are kept right-most first, as
// the descriptor's layout has always had them.
#include "platform/com/Variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    // cDims entries; rgsabound[0] is the right-most dimension.
    SAFEARRAYBOUND rgsabound[1];
};

constexpr USHORT FADF_AUTO = 0x1;
constexpr USHORT FADF_STATIC = 0x2;
constexpr USHORT FADF_EMBEDDED = 0x4;
constexpr USHORT FADF_FIXEDSIZE = 0x10;
constexpr USHORT FADF_HAVEVARTYPE = 0x80;
constexpr USHORT FADF_BSTR = 0x100;
constexpr USHORT FADF_UNKNOWN = 0x200;
constexpr USHORT FADF_DISPATCH = 0x400;
constexpr USHORT FADF_VARIANT = 0x800;

// A new array of `type` elements, zeroed (variants empty, strings and
// interfaces null); `bounds` lists the dimensions left-most first. Null for
// an element type arrays cannot hold, no dimensions, or a size that does
// not fit memory. Elements: VT_I1, VT_I2, VT_I4, VT_I8, VT_UI1, VT_UI2,
// VT_UI4, VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR,
// VT_DISPATCH, VT_ERROR, VT_BOOL, VT_VARIANT, VT_UNKNOWN.
SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, const SAFEARRAYBOUND* bounds);
// A one-dimensional array.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG elements);
// Releases the elements and the array; DISP_E_ARRAYISLOCKED while locked.
// Null is accepted.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy (strings and variants copied, interfaces referenced); a null
// array copies as null.
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);

UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type);
// Bounds of dimension `dimension`, 1 being the left-most; DISP_E_BADINDEX
// for a dimension the array lacks.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);

// Copies the element at `indexes` (left-most first) out: a BSTR into a
// BSTR* as a new string, an interface into a pointer slot with a
// reference, a variant into an uninitialised VARIANT* as a deep copy, a
// scalar by value. DISP_E_BADINDEX outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indexes, void* value);
// Replaces the element at `indexes` with a copy of `value`: the BSTR
// itself for string arrays, the interface pointer itself for interface
// arrays, a VARIANT* for variant arrays, a pointer to the value otherwise.
// The old element is released.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indexes, const void* value);
// The address of the element at `indexes` inside the array's block.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indexes, void** element);

// Locks the array (it cannot be destroyed or resized meanwhile) and hands
// out its block.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
HRESULT SafeArrayLock(SAFEARRAY* array);
// E_UNEXPECTED when the array is not locked.
HRESULT SafeArrayUnlock(SAFEARRAY* array);

// Gives the right-most dimension new bounds; elements that fall away are
// released, new ones are zeroed. DISP_E_ARRAYISLOCKED while locked.
HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* bound);
