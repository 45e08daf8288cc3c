#include "automation/database/CMDatabaseFieldDefinitions.h"

#include "automation/database/CMDatabaseTable.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/automation/AutomationMutex.h"
#include "typelib/Lumora/IDatabaseTable.h"

IMPLEMENT_DYNAMIC(CMDatabaseFieldDefinitions, CSDualWrapperObject)

CMDatabaseFieldDefinitions::CMDatabaseFieldDefinitions(CSDoc* document, IDatabaseTable* table)
    : CSDualWrapperObject(document), m_table(table)
{
    m_table->AddRef();
}

CMDatabaseFieldDefinitions::~CMDatabaseFieldDefinitions()
{
    m_table->Release();
}

void* CMDatabaseFieldDefinitions::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IDatabaseFieldDefinitions || iid == IID_IDispatch)
        return static_cast<IDatabaseFieldDefinitions*>(&m_xFieldDefinitions);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMDatabaseFieldDefinitions::XFieldDefinitions::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    CSDualObject* dual = CSDualObject::fromInterface(outer()->m_table);
    if (!dual || !dual->IsKindOf(RUNTIME_CLASS(CMDatabaseTable)))
        return E_POINTER;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = static_cast<CMDatabaseTable*>(dual)->findTable(data, index, table); FAILED(found))
        return found;
    *count = table->getFieldCount();
    return S_OK;
}

HRESULT CMDatabaseFieldDefinitions::XFieldDefinitions::get_Parent(IDatabaseTable** table)
{
    AutomationLock lock;
    if (!table)
        return E_POINTER;
    *table = nullptr;
    return outer()->m_table->QueryInterface(IID_IDatabaseTable, reinterpret_cast<void**>(table));
}
