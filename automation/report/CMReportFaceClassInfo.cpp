#include "automation/report/CMReportFace.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/module/CSModule.h"
#include "foundation/module/CreatableObjects.h"
#include "report/document/RDReportDocument.h"

HRESULT CMReportFace::XProvideDynamicClassInfo::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryDocument(iid, object);
}

ULONG CMReportFace::XProvideDynamicClassInfo::AddRef()
{
    return outer()->addRefDocument();
}

ULONG CMReportFace::XProvideDynamicClassInfo::Release()
{
    return outer()->releaseDocument();
}

HRESULT CMReportFace::XProvideDynamicClassInfo::GetClassInfo(ITypeInfo** typeInfo)
{
    const AutomationLock lock;
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    return CSModule::lookupTypeInfo(0, CreatableClsid::Report, typeInfo);
}

HRESULT CMReportFace::XProvideDynamicClassInfo::GetDynamicClassInfo(ITypeInfo** typeInfo, DWORD* cookie)
{
    const AutomationLock lock;
    return outer()->m_document.getDynamicClassInfo(typeInfo, cookie);
}

HRESULT CMReportFace::XProvideDynamicClassInfo::FreezeShape()
{
    return S_OK;
}
