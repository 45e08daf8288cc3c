/*
 * Answers the properties of one table link from values read out of the report's data interface on
 * first need. The getters other than get_Parent share one path: take the automation lock, reject a
 * null result pointer, give the result a default, call loadSnapshot, then answer from m_snapshot.
 * Joined tables are kept as positions counted from 0, which handOutTable and handOutFields turn
 * into objects at the time of the call. loadSnapshot must have succeeded before m_snapshot means
 * anything.
 */
#include "automation/database/CMTableLink.h"

#include "automation/database/CMDatabaseFieldDefinitions.h"
#include "automation/database/CMDatabaseTable.h"
#include "automation/database/DatabaseAutomation.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"
#include "typelib/Lumora/IDatabaseTables.h"

#include <new>

IMPLEMENT_DYNAMIC(CMTableLink, CSDualWrapperObject)

CMTableLink::CMTableLink(RDReportDocument* document, IDatabase* database, int32_t linkNumber)
    : CSDualWrapperObject(document), m_database(database), m_linkNumber(linkNumber)
{
    // Balanced by the Release in the destructor. The reference keeps the IDatabase object usable,
    // but the data interface behind it can still go, so loadSnapshot looks it up again on each
    // call.
    m_database->AddRef();
}

CMTableLink::~CMTableLink()
{
    m_database->Release();
}

RDReportDocument* CMTableLink::getReportDocument() const
{
    return static_cast<RDReportDocument*>(m_document);
}

void* CMTableLink::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered with the dual interface, so late-bound and early-bound callers reach
    // the same part.
    if (iid == IID_ITableLink || iid == IID_IDispatch)
        return static_cast<ITableLink*>(&m_xTableLink);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

HRESULT CMTableLink::loadSnapshot()
{
    // Looked up before the m_needsLoading test, so even a link already read answers E_POINTER once
    // its database has no data interface.
    DBDataInterface* data = DataInterfaceOfDatabase(m_database);
    if (!data)
        return E_POINTER;
    if (!m_needsLoading)
        return S_OK;
    // Marked loaded only once a read succeeds, so that a failed read is
    // not taken for the link's values.
    DBDatabaseJoinList joins;
    if (const uint32_t status = data->collectJoins(joins))
        return SetAutomationErrorFromStatus(IID_ITableLink, status);
    // Link numbers count from 1 and the list from 0: in a list of two links, number 2 reads
    // getJoin(1) and number 3 is refused. The list may have shrunk since this object was made, so
    // the number is tested here and not only by the collection.
    if (m_linkNumber < 1 || m_linkNumber > joins.getSize())
        return SetAutomationErrorFromStatus(IID_ITableLink, ReportError(TableLinkErrorStatus));
    if (const uint32_t status = m_snapshot.read(*data, *joins.getJoin(m_linkNumber - 1)))
        return SetAutomationErrorFromStatus(IID_ITableLink, status);
    m_needsLoading = 0;
    return S_OK;
}

// Goes through the database's own Tables collection, whose Item counts from 1, so position 0
// becomes Item(1). The table is the one standing at that position now, not necessarily the one
// there when the link was read.
HRESULT CMTableLink::handOutTable(uint16_t position, IDatabaseTable** table)
{
    ComPtr<IDatabaseTables> tables;
    if (const HRESULT result = m_database->get_Tables(tables.out()); FAILED(result))
        return result;
    return tables->get_Item(static_cast<LONG>(position) + 1, table);
}

HRESULT CMTableLink::handOutFields(uint16_t position, IDatabaseFieldDefinitions** fields)
{
    // CMDatabaseTable takes the position counted from 0 as it stands, unlike Item in handOutTable.
    auto* table = new (std::nothrow) CMDatabaseTable(getReportDocument(), m_database, position);
    if (!table)
        return E_OUTOFMEMORY;
    // The table object lives while the collection holds it.
    table->addRefAndLock();
    // adopt takes over the reference from addRefAndLock without adding another. held gives it back
    // on every way out, so the table object is also let go when the collection can't be allocated.
    const ComPtr<IDatabaseTable> held = ComPtr<IDatabaseTable>::adopt(table->getDatabaseTable());
    // Passing this link's own part ties the collection to the link as well as to the table.
    auto* made = new (std::nothrow) CMDatabaseFieldDefinitions(getReportDocument(), held.get(), &m_xTableLink);
    if (!made)
        return E_OUTOFMEMORY;
    // This reference passes to the caller with the pointer stored in *fields.
    made->addRefAndLock();
    *fields = made->getFieldDefinitions();
    return S_OK;
}

// Needs no snapshot, so the parent can be asked for even when the link itself can't be read.
HRESULT CMTableLink::XTableLink::get_Parent(IDatabase** database)
{
    const AutomationLock lock;
    return HandOutParentDatabase(outer()->m_database, database);
}

HRESULT CMTableLink::XTableLink::get_SourceTable(IDatabaseTable** table)
{
    const AutomationLock lock;
    if (!table)
        return E_POINTER;
    *table = nullptr;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    return outer()->handOutTable(outer()->m_snapshot.sourceTable, table);
}

HRESULT CMTableLink::XTableLink::get_DestinationTable(IDatabaseTable** table)
{
    const AutomationLock lock;
    if (!table)
        return E_POINTER;
    *table = nullptr;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    return outer()->handOutTable(outer()->m_snapshot.destinationTable, table);
}

// A failed read leaves lmJTEqual in the result, so callers must go by the HRESULT and not by the
// value.
HRESULT CMTableLink::XTableLink::get_JoinType(LMLinkJoinType* joinType)
{
    const AutomationLock lock;
    if (!joinType)
        return E_POINTER;
    *joinType = lmJTEqual;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    *joinType = static_cast<LMLinkJoinType>(outer()->m_snapshot.joinType);
    return S_OK;
}

HRESULT CMTableLink::XTableLink::get_LookupType(LMLinkLookUpType* lookupType)
{
    const AutomationLock lock;
    if (!lookupType)
        return E_POINTER;
    *lookupType = lmLTLookupProduct;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    *lookupType = static_cast<LMLinkLookUpType>(outer()->m_snapshot.lookupType);
    return S_OK;
}

// The flag is mapped explicitly because VARIANT_TRUE is -1, not 1.
HRESULT CMTableLink::XTableLink::get_PartialMatchEnabled(VARIANT_BOOL* enabled)
{
    const AutomationLock lock;
    if (!enabled)
        return E_POINTER;
    *enabled = VARIANT_FALSE;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    *enabled = outer()->m_snapshot.partialMatch ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMTableLink::XTableLink::get_IndexUsed(short* index)
{
    const AutomationLock lock;
    if (!index)
        return E_POINTER;
    *index = -1;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    *index = outer()->m_snapshot.indexUsed;
    return S_OK;
}

// The fields come from a table object made for this call, so each call hands out a new collection.
HRESULT CMTableLink::XTableLink::get_SourceFields(IDatabaseFieldDefinitions** fields)
{
    const AutomationLock lock;
    if (!fields)
        return E_POINTER;
    *fields = nullptr;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    return outer()->handOutFields(outer()->m_snapshot.sourceTable, fields);
}

HRESULT CMTableLink::XTableLink::get_DestinationFields(IDatabaseFieldDefinitions** fields)
{
    const AutomationLock lock;
    if (!fields)
        return E_POINTER;
    *fields = nullptr;
    if (const HRESULT loaded = outer()->loadSnapshot(); FAILED(loaded))
        return loaded;
    return outer()->handOutFields(outer()->m_snapshot.destinationTable, fields);
}
