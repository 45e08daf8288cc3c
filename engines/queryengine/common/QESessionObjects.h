#pragma once
// The numbered objects of a session, shared by every engine's writer and
// reader: each object written gets the next number from 1 unless it has
// one already, and a reader hands them out by the same numbers.
#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"

#include <functional>
#include <vector>

class QESessionObjects {
public:
    // Adds the object of `objects` (VT_DISPATCH or VT_UNKNOWN) or each of a
    // one-dimensional array of them, in order, when `accepts` takes it;
    // E_INVALIDARG for any other VARIANT or an object that is refused.
    HRESULT addAll(const VARIANT& objects, const std::function<bool(IUnknown*)>& accepts);
    // E_INVALIDARG for an object that was not added.
    HRESULT numberOf(IDispatch* object, LONG* id) const;
    // DISP_E_BADINDEX for a number that is not there.
    HRESULT handOut(LONG id, IDispatch** object) const;

    void append(ComPtr<IDispatch> object) { m_objects.push_back(std::move(object)); }
    void clear() { m_objects.clear(); }
    const std::vector<ComPtr<IDispatch>>& objects() const { return m_objects; }

private:
    HRESULT add(IUnknown* object, const std::function<bool(IUnknown*)>& accepts);

    std::vector<ComPtr<IDispatch>> m_objects;
};
