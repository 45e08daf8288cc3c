/*
 * Keeps a list in which an object's number is its position plus one, so a writer can turn objects
 * into numbers and a reader can turn the numbers back. Objects to be written pass through add,
 * singly or one array element at a time, and numberOf and handOut then translate over the same
 * list. Numbers stay valid until clear, as nothing else takes an entry out or moves it.
 */
#include "engines/queryengine/common/QESessionObjects.h"

#include "platform/com/SafeArray.h"

HRESULT QESessionObjects::add(IUnknown* object, const std::function<bool(IUnknown*)>& accepts)
{
    auto asked = ComPtr<IDispatch>::query(object, IID_IDispatch);
    if (!asked || !accepts(object))
        return E_INVALIDARG;
    // An object already listed keeps its first number: adding A, B, A succeeds and leaves A as 1
    // and B as 2.
    for (const ComPtr<IDispatch>& written : m_objects)
        if (written.get() == asked.get())
            return S_OK;
    m_objects.push_back(std::move(asked));
    return S_OK;
}

HRESULT QESessionObjects::addAll(const VARIANT& objects, const std::function<bool(IUnknown*)>& accepts)
{
    if (objects.vt == VT_DISPATCH || objects.vt == VT_UNKNOWN)
        return add(objects.punkVal, accepts);
    const VARTYPE element = objects.vt & VT_TYPEMASK;
    if (!(objects.vt & VT_ARRAY) || !objects.parray || SafeArrayGetDim(objects.parray) != 1
        || (element != VT_DISPATCH && element != VT_UNKNOWN))
        return E_INVALIDARG;
    // These bounds describe an empty array, for which the loop takes no turn and the call answers
    // S_OK.
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(objects.parray, 1, &lower);
    SafeArrayGetUBound(objects.parray, 1, &upper);
    for (LONG index = lower; index <= upper; ++index) {
        ComPtr<IUnknown> object;
        if (FAILED(SafeArrayGetElement(objects.parray, &index, object.out())))
            return E_INVALIDARG;
        // The first refused element ends the call, but the elements before it stay in the list
        // with their numbers.
        const HRESULT result = add(object.get(), accepts);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT QESessionObjects::numberOf(IDispatch* object, LONG* id) const
{
    if (!id)
        return E_POINTER;
    auto asked = ComPtr<IDispatch>::query(object, IID_IDispatch);
    for (size_t index = 0; index < m_objects.size(); ++index) {
        if (asked && m_objects[index].get() == asked.get()) {
            *id = static_cast<LONG>(index + 1);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT QESessionObjects::handOut(LONG id, IDispatch** object) const
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Tested before 1 is subtracted, since 0 would wrap around to a huge index. With three objects
    // the valid numbers are 1 to 3.
    if (id < 1 || static_cast<size_t>(id) > m_objects.size())
        return DISP_E_BADINDEX;
    *object = m_objects[static_cast<size_t>(id) - 1].handOut();
    return S_OK;
}
