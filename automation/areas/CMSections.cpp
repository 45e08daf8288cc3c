#include "automation/areas/CMSections.h"

#include "automation/areas/AreasAutomation.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/sections/RDArea.h"
#include "typelib/Lumora/IArea.h"

IMPLEMENT_DYNAMIC(CMSections, CSDualWrapperObject)

CMSections::CMSections(CSDoc* document, IArea* area) : CSDualWrapperObject(document), m_area(area)
{
    m_area->AddRef();
}

CMSections::~CMSections()
{
    m_area->Release();
}

void* CMSections::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISections || iid == IID_IDispatch)
        return static_cast<ISections*>(&m_xSections);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMSections::XSections::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    const RDArea* area = AreaOfInterface(outer()->m_area);
    if (!area)
        return E_POINTER;
    *count = area->getSectionCount();
    return S_OK;
}

HRESULT CMSections::XSections::get_Parent(IDispatch** parent)
{
    const AutomationLock lock;
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!AreaOfInterface(outer()->m_area))
        return E_POINTER;
    return outer()->m_area->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(parent));
}
