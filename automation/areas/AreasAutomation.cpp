/*
 * Registers the maker that wraps an area in its proxy and leads from a held interface or document
 * back to the model, checking the runtime class before a downcast so that another kind of object
 * gives null.
 */
#include "automation/areas/AreasAutomation.h"

#include "automation/areas/RDAreaProxy.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/IReport.h"

#include <new>

namespace {

CSProxy* makeAreaProxy(RDArea* area)
{
    return new (std::nothrow) RDAreaProxy(area);
}

} // namespace

void InstallAreaAutomation()
{
    // The static's initialiser runs on the first call only, and C++ makes concurrent callers wait
    // for it, so the maker is registered once.
    static const bool installed = [] {
        (void)RDArea::setProxyMaker(&makeAreaProxy);
        return true;
    }();
    (void)installed;
}

RDArea* AreaOfInterface(IArea* area)
{
    CSObjectWithProxy* model = GetModelObject(area);
    return model && model->IsKindOf(RUNTIME_CLASS(RDArea)) ? static_cast<RDArea*>(model) : nullptr;
}

RDReportDocument* AreaReportDocument(CSDoc* document)
{
    return document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument)) ? static_cast<RDReportDocument*>(document)
                                                                            : nullptr;
}

HRESULT AreaReportInterface(CSDoc* document, IReport** report)
{
    if (!report)
        return E_POINTER;
    *report = nullptr;
    if (!document)
        return E_POINTER;
    return document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}
