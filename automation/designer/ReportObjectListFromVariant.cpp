/*
 * Turns an automation array of dispatch pointers into a list of report objects. The VARIANT's
 * type, the array's features and its dimension are checked first, then the elements are fetched in
 * index order, resolved to model objects and appended until one fails.
 */
#include "automation/designer/ReportObjectListFromVariant.h"

#include "foundation/automation/CSObjectWithProxy.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CException.h"
#include "report/objects/RDReportObject.h"

#include <new>

namespace {

// The report object behind `element`, when it is one of `report`.
RDReportObject* reportObjectOf(IDispatch* element, const RDReportDefinition& report)
{
    CSObjectWithProxy* model = GetModelObject(element);
    if (!model || !model->IsKindOf(RUNTIME_CLASS(RDReportObject)))
        return nullptr;
    auto* object = static_cast<RDReportObject*>(model);
    // An object of another report is refused just like something that is no report object: both
    // come back as null, which the caller reports as E_INVALIDARG.
    return object->getReportDefinition() == &report ? object : nullptr;
}

} // namespace

HRESULT ReportObjectListFromVariant(const VARIANT& objectList, const RDReportDefinition& report,
    RDReportObjectList& list)
{
    if (objectList.vt != (VT_ARRAY | VT_DISPATCH))
        return DISP_E_TYPEMISMATCH;
    SAFEARRAY* array = objectList.parray;
    if (!array)
        return E_INVALIDARG;
    if ((array->fFeatures & FADF_DISPATCH) == 0)
        return DISP_E_TYPEMISMATCH;
    if (SafeArrayGetDim(array) != 1)
        return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = 0;
    if (HRESULT result = SafeArrayGetLBound(array, 1, &lower); FAILED(result))
        return result;
    if (HRESULT result = SafeArrayGetUBound(array, 1, &upper); FAILED(result))
        return result;
    try {
        // The 64-bit counter lets the loop end when `upper` is the largest LONG; a LONG would
        // overflow on the last ++index.
        for (int64_t index = lower; index <= upper; ++index) {
            const LONG at = static_cast<LONG>(index);
            // Declared inside the loop so that the element's reference is released on each turn
            // and on the early returns.
            ComPtr<IDispatch> element;
            if (HRESULT result = SafeArrayGetElement(array, &at, element.out()); FAILED(result))
                return result;
            RDReportObject* object = element ? reportObjectOf(element.get(), report) : nullptr;
            if (!object)
                return E_INVALIDARG;
            if (!list.add(object))
                return E_OUTOFMEMORY;
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
