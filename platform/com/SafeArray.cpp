/*
 * Creates, copies, indexes and resizes automation arrays, each made of a descriptor block and a
 * separate block of elements. The feature flags set from the element type tell copyElement and
 * releaseElements how an element is owned, and reading, replacing, copying, shrinking and
 * destroying go through those two. flatIndex turns a caller's indexes into a position, over bounds
 * stored in the reverse of the caller's order. The lock count guards the element block: destroying
 * and resizing refuse while it is above zero.
 */
#include "platform/com/SafeArray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The element type is kept in the four bytes before the descriptor; the
// descriptor starts 16 bytes into its block so it stays aligned.
constexpr size_t DescriptorOffset = 16;
constexpr USHORT MaxLocks = 0xFFFF;

// The type lies at byte 12 of the block, just before the descriptor at byte 16. This works only
// for descriptors that came from allocateDescriptor.
VARTYPE* storedType(SAFEARRAY* array)
{
    return reinterpret_cast<VARTYPE*>(reinterpret_cast<char*>(array) - sizeof(uint32_t));
}

SAFEARRAYBOUND* boundsOf(SAFEARRAY* array)
{
    // The bounds run past the declared one-entry array; reach them through
    // a pointer.
    return &array->rgsabound[0];
}

// Bytes of one element, 0 for a type arrays cannot hold.
ULONG elementSize(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_BSTR:
        return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return sizeof(IUnknown*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    case VT_DECIMAL:
        return sizeof(DECIMAL);
    default:
        return 0;
    }
}

// The ownership flag chosen here must agree with elementSize: a type that owns memory but gets no
// flag would be copied as raw bytes and its elements never released.
USHORT featuresOf(VARTYPE type)
{
    switch (type) {
    case VT_BSTR:
        return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_DISPATCH:
        return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_UNKNOWN:
        return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_VARIANT:
        return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
        return FADF_HAVEVARTYPE;
    }
}

// Elements of all dimensions together; false when they overflow.
bool elementCount(SAFEARRAY* array, size_t& count)
{
    count = 1;
    SAFEARRAYBOUND* bounds = boundsOf(array);
    for (USHORT d = 0; d < array->cDims; ++d) {
        // The zero test avoids dividing by an empty dimension, which simply makes the count 0. On
        // overflow `count` is left holding a partial product.
        if (bounds[d].cElements != 0 && count > std::numeric_limits<size_t>::max() / bounds[d].cElements)
            return false;
        count *= bounds[d].cElements;
    }
    return true;
}

// Does no range check; `index` must come from flatIndex or stay below elementCount.
char* elementAt(SAFEARRAY* array, size_t index)
{
    return static_cast<char*>(array->pvData) + index * array->cbElements;
}

// Releases what elements [first, last) own and zeroes them.
void releaseElements(SAFEARRAY* array, size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i) {
        char* element = elementAt(array, i);
        if (array->fFeatures & FADF_BSTR) {
            BSTR text;
            std::memcpy(&text, element, sizeof text);
            SysFreeString(text);
        } else if (array->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            IUnknown* object;
            std::memcpy(&object, element, sizeof object);
            if (object)
                object->Release();
        } else if (array->fFeatures & FADF_VARIANT) {
            VariantClear(reinterpret_cast<VARIANT*>(element));
        }
    }
    // Zeroed slots read as null strings, null interfaces and empty variants, so a later release of
    // the same slot does nothing. The test keeps the unsigned length from wrapping when the range
    // is empty.
    if (last > first)
        std::memset(elementAt(array, first), 0, (last - first) * array->cbElements);
}

// Copies one element from `from` into the zeroed slot `to`.
HRESULT copyElement(USHORT features, const char* from, char* to, ULONG size)
{
    if (features & FADF_BSTR) {
        BSTR text;
        std::memcpy(&text, from, sizeof text);
        BSTR copy = nullptr;
        if (text) {
            // The explicit length keeps embedded null characters, and a null string stays null
            // instead of becoming an empty one.
            copy = SysAllocStringLen(text, SysStringLen(text));
            if (!copy)
                return E_OUTOFMEMORY;
        }
        std::memcpy(to, &copy, sizeof copy);
    } else if (features & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* object;
        std::memcpy(&object, from, sizeof object);
        if (object)
            object->AddRef();
        std::memcpy(to, &object, sizeof object);
    } else if (features & FADF_VARIANT) {
        // VariantCopy clears its destination first, so `to` must already be a valid variant; stray
        // bytes there could be released as if owned.
        return VariantCopy(reinterpret_cast<VARIANT*>(to), reinterpret_cast<const VARIANT*>(from));
    } else {
        std::memcpy(to, from, size);
    }
    return S_OK;
}

// SAFEARRAY already has room for one bound, so three dimensions add two more; `dimensions` must be
// at least 1. Zeroed memory gives a lock count of 0 and a null element block, which the callers
// rely on.
SAFEARRAY* allocateDescriptor(UINT dimensions)
{
    size_t size = DescriptorOffset + sizeof(SAFEARRAY) + (dimensions - 1) * sizeof(SAFEARRAYBOUND);
    auto* block = static_cast<char*>(std::calloc(1, size));
    return block ? reinterpret_cast<SAFEARRAY*>(block + DescriptorOffset) : nullptr;
}

// Steps back to the address calloc gave. The element block is not freed here, so the caller deals
// with pvData first.
void freeDescriptor(SAFEARRAY* array)
{
    std::free(reinterpret_cast<char*>(array) - DescriptorOffset);
}

// The element's position in the block, or false outside the bounds.
bool flatIndex(SAFEARRAY* array, const LONG* indexes, size_t& index)
{
    SAFEARRAYBOUND* bounds = boundsOf(array);
    index = 0;
    size_t stride = 1;
    for (USHORT d = 0; d < array->cDims; ++d) {
        // Indexes come left-most first but bounds are stored right-most first, hence the reversed
        // lookup. With 3 by 4 elements and lower bounds of 0, indexes {2, 1} give 2 + 1 * 3 = 5.
        const SAFEARRAYBOUND& bound = bounds[array->cDims - 1 - d];
        // Subtracted in 64 bits, as index 2147483647 with lower bound -1 would overflow 32. An
        // empty dimension rejects every index.
        int64_t offset = static_cast<int64_t>(indexes[d]) - bound.lLbound;
        if (offset < 0 || offset >= static_cast<int64_t>(bound.cElements))
            return false;
        index += static_cast<size_t>(offset) * stride;
        stride *= bound.cElements;
    }
    return true;
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, const SAFEARRAYBOUND* bounds)
{
    ULONG size = elementSize(type);
    // The dimension limit must be tested before the cast to the 16-bit cDims, which would
    // otherwise drop the high bits.
    if (size == 0 || dimensions == 0 || dimensions > 0xFFFF || !bounds)
        return nullptr;
    SAFEARRAY* array = allocateDescriptor(dimensions);
    if (!array)
        return nullptr;
    array->cDims = static_cast<USHORT>(dimensions);
    array->fFeatures = featuresOf(type);
    array->cbElements = size;
    *storedType(array) = type;
    SAFEARRAYBOUND* stored = boundsOf(array);
    for (UINT d = 0; d < dimensions; ++d)
        stored[dimensions - 1 - d] = bounds[d];
    size_t count = 0;
    // Both the element count and the total in bytes must fit size_t; elementAt later multiplies
    // without checking.
    if (!elementCount(array, count) || count > std::numeric_limits<size_t>::max() / size) {
        freeDescriptor(array);
        return nullptr;
    }
    // An array with an empty dimension is valid and keeps a null element block.
    if (count > 0) {
        array->pvData = std::calloc(count, size);
        if (!array->pvData) {
            freeDescriptor(array);
            return nullptr;
        }
    }
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG elements)
{
    SAFEARRAYBOUND bound{elements, lowerBound};
    return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    // Tested before anything is released, so a refused array stays whole.
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    size_t count = 0;
    if (array->pvData && elementCount(array, count))
        releaseElements(array, 0, count);
    std::free(array->pvData);
    freeDescriptor(array);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!array)
        return S_OK;
    SAFEARRAY* result = allocateDescriptor(array->cDims);
    if (!result)
        return E_OUTOFMEMORY;
    result->cDims = array->cDims;
    // These flags tell how the source was allocated or restricted. The copy has its own heap
    // blocks, so it drops them and can be resized even when the source has a fixed size.
    result->fFeatures = array->fFeatures & ~(FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE);
    result->cbElements = array->cbElements;
    *storedType(result) = *storedType(array);
    std::memcpy(boundsOf(result), boundsOf(array), array->cDims * sizeof(SAFEARRAYBOUND));
    size_t count = 0;
    elementCount(array, count);
    if (count > 0 && array->pvData) {
        result->pvData = std::calloc(count, result->cbElements);
        if (!result->pvData) {
            freeDescriptor(result);
            return E_OUTOFMEMORY;
        }
        for (size_t i = 0; i < count; ++i) {
            HRESULT copied = copyElement(array->fFeatures, elementAt(array, i), elementAt(result, i), array->cbElements);
            // Slots after the failing one are still zero, so SafeArrayDestroy can release the
            // whole partial copy; the new array has no locks that would make it refuse.
            if (FAILED(copied)) {
                SafeArrayDestroy(result);
                return copied;
            }
        }
    }
    *copy = result;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array)
{
    return array ? array->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array)
{
    return array ? array->cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type)
{
    if (!array || !type)
        return E_INVALIDARG;
    *type = *storedType(array);
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    // Dimension 1 is stored last: of three dimensions, 1 is entry 2 and 3 is entry 0.
    if (dimension < 1 || dimension > array->cDims)
        return DISP_E_BADINDEX;
    *bound = boundsOf(array)[array->cDims - dimension].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (dimension < 1 || dimension > array->cDims)
        return DISP_E_BADINDEX;
    // Lower bound 1 with 5 elements gives 5; an empty dimension gives one less than its lower
    // bound. The sum is widened because it can pass the LONG range before the 1 is taken off.
    const SAFEARRAYBOUND& stored = boundsOf(array)[array->cDims - dimension];
    *bound = static_cast<LONG>(static_cast<int64_t>(stored.lLbound) + stored.cElements - 1);
    return S_OK;
}

// Takes no lock, so the address holds only until the array is resized or destroyed.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indexes, void** element)
{
    if (!array || !indexes || !element)
        return E_INVALIDARG;
    size_t index = 0;
    if (!flatIndex(array, indexes, index))
        return DISP_E_BADINDEX;
    *element = elementAt(array, index);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indexes, void* value)
{
    if (!value)
        return E_INVALIDARG;
    void* element = nullptr;
    HRESULT found = SafeArrayPtrOfIndex(array, indexes, &element);
    if (FAILED(found))
        return found;
    // copyElement needs an empty destination, while the caller's may be uninitialised. A value
    // already there is overwritten, not released.
    if (array->fFeatures & FADF_VARIANT)
        VariantInit(static_cast<VARIANT*>(value));
    else if (array->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH))
        std::memset(value, 0, array->cbElements);
    // Copying may call AddRef on an outside object; the lock keeps the block that `element` points
    // into from being resized or freed meanwhile.
    SafeArrayLock(array);
    HRESULT copied = copyElement(array->fFeatures, static_cast<const char*>(element), static_cast<char*>(value), array->cbElements);
    SafeArrayUnlock(array);
    return copied;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indexes, const void* value)
{
    void* element = nullptr;
    HRESULT found = SafeArrayPtrOfIndex(array, indexes, &element);
    if (FAILED(found))
        return found;
    USHORT features = array->fFeatures;
    // For strings and interfaces null is itself a value and empties the slot; other types need an
    // address to read from.
    if (!value && !(features & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH)))
        return E_INVALIDARG;
    // Strings and interfaces come as the value itself, not its address.
    const void* source = value;
    if (features & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH))
        source = &value;
    // The copy is made here first, so a failure leaves the old element untouched, and an element
    // can be replaced with its own value without being freed before it is read.
    alignas(VARIANT) char fresh[sizeof(VARIANT)] = {};
    if (features & FADF_VARIANT)
        VariantInit(reinterpret_cast<VARIANT*>(fresh));
    SafeArrayLock(array);
    HRESULT copied = copyElement(features, static_cast<const char*>(source), fresh, array->cbElements);
    if (SUCCEEDED(copied)) {
        // Turns the address back into a position: byte offset 40 with 8-byte elements is index 5.
        size_t index = static_cast<size_t>(static_cast<char*>(element) - static_cast<char*>(array->pvData)) / array->cbElements;
        releaseElements(array, index, index + 1);
        // A raw move: the slot takes over what `fresh` owns, so `fresh` is not released.
        std::memcpy(element, fresh, array->cbElements);
    }
    SafeArrayUnlock(array);
    return copied;
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    // Locks nest, and each needs its own unlock before the array can be resized or destroyed.
    if (array->cLocks >= MaxLocks)
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (!array || !data)
        return E_INVALIDARG;
    // For an empty array this succeeds with null data, and the lock is still held and must be
    // given back.
    HRESULT locked = SafeArrayLock(array);
    if (FAILED(locked))
        return locked;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array)
{
    return SafeArrayUnlock(array);
}

HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (array->cLocks > 0 || (array->fFeatures & FADF_FIXEDSIZE))
        return DISP_E_ARRAYISLOCKED;
    size_t oldCount = 0;
    elementCount(array, oldCount);
    SAFEARRAYBOUND& last = boundsOf(array)[0];
    // The right-most dimension varies slowest: its elements are whole
    // slices at the end of the block.
    size_t slice = last.cElements ? oldCount / last.cElements : 0;
    // With an empty last dimension the old count is 0 and tells nothing about the slice, so the
    // count is taken again as if that dimension had one element: 3 by 0 gives 3. The slice stays 0
    // when another dimension is empty.
    if (slice == 0) {
        SAFEARRAYBOUND saved = last;
        last.cElements = 1;
        elementCount(array, slice);
        last = saved;
    }
    // Tested before anything is released, so this failure leaves the array unchanged.
    if (bound->cElements != 0 && slice > std::numeric_limits<size_t>::max() / bound->cElements / array->cbElements)
        return E_OUTOFMEMORY;
    size_t newCount = slice * bound->cElements;
    // Must come before realloc, which would cut the elements off while they still own something.
    // Going from 3 by 4 to 3 by 2 releases positions 6 to 11.
    if (newCount < oldCount)
        releaseElements(array, newCount, oldCount);
    if (newCount != oldCount) {
        void* data = nullptr;
        if (newCount > 0) {
            // Growing from empty passes a null block, which realloc treats as a new allocation. If
            // growth fails, the old block and bounds both still stand.
            data = std::realloc(array->pvData, newCount * array->cbElements);
            if (!data && newCount > oldCount)
                return E_OUTOFMEMORY;
            if (!data)
                data = array->pvData; // a block that could not shrink still serves
            // realloc leaves the added bytes undefined, and they would later be released as
            // pointers or variants.
            if (newCount > oldCount)
                std::memset(static_cast<char*>(data) + oldCount * array->cbElements, 0, (newCount - oldCount) * array->cbElements);
        } else {
            std::free(array->pvData);
        }
        array->pvData = data;
    }
    // Written after the last failure return, so the bounds match the block. An unchanged count
    // still takes the new lower bound.
    last = *bound;
    return S_OK;
}
