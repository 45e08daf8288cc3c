/*
 * Turns a VARIANT array of IDispatch pointers into the model objects behind them, checking the
 * variant type, then the array's stored element type, then each element's class and owning report.
 * The first entry that fails ends the walk, and the entries added before it stay in the list.
 */
#include "automation/designer/SelectionArguments.h"

#include "foundation/automation/CSObjectWithProxy.h"
#include "platform/com/SafeArray.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

HRESULT ReportObjectsOfReport(const VARIANT& objectList, const RDReportDefinition& definition, RDReportObjectList& list)
{
    if (objectList.vt != (VT_ARRAY | VT_DISPATCH))
        return DISP_E_TYPEMISMATCH;
    // An array whose elements are not what its variant type says would be
    // read as interface pointers.
    VARTYPE stored = VT_EMPTY;
    if (!objectList.parray || FAILED(SafeArrayGetVartype(objectList.parray, &stored)) || stored != VT_DISPATCH)
        return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = -1;
    if (HRESULT result = SafeArrayGetLBound(objectList.parray, 1, &lower); FAILED(result)
        || FAILED(result = SafeArrayGetUBound(objectList.parray, 1, &upper)))
        return result;
    for (LONG index = lower; index <= upper; ++index) {
        IDispatch* element = nullptr;
        if (const HRESULT result = SafeArrayGetElement(objectList.parray, &index, &element); FAILED(result))
            return result;
        auto* object = element ? dynamic_cast<RDReportObject*>(GetModelObject(element)) : nullptr;
        // SafeArrayGetElement adds a reference to the pointer it hands out; it is given back
        // before the checks below, so that none of their returns leaks it.
        if (element)
            element->Release();
        const RDSection* section = object ? object->getSection() : nullptr;
        if (!section || section->getReportDefinition() != &definition)
            return E_INVALIDARG;
        if (!list.add(object))
            return E_OUTOFMEMORY;
    }
    return S_OK;
}
