#include "automation/database/CMTableLinks.h"

#include "automation/database/DatabaseAutomation.h"
#include "database/interface/DBDataInterface.h"
#include "foundation/automation/AutomationMutex.h"
#include "typelib/Lumora/IDatabase.h"

IMPLEMENT_DYNAMIC(CMTableLinks, CSDualWrapperObject)

CMTableLinks::CMTableLinks(CSDoc* document, IDatabase* database) : CSDualWrapperObject(document), m_database(database)
{
    m_database->AddRef();
}

CMTableLinks::~CMTableLinks()
{
    m_database->Release();
}

void* CMTableLinks::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ITableLinks || iid == IID_IDispatch)
        return static_cast<ITableLinks*>(&m_xTableLinks);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMTableLinks::XTableLinks::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    DBDataInterface* data = DataInterfaceOfDatabase(outer()->m_database);
    if (!data)
        return E_POINTER;
    *count = data->getLinks().getSize();
    return S_OK;
}

HRESULT CMTableLinks::XTableLinks::get_Parent(IDatabase** database)
{
    const AutomationLock lock;
    return HandOutParentDatabase(outer()->m_database, database);
}
