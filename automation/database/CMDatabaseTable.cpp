/*
 * Serves COM calls on one table of a report by turning them into calls on the data interface, the
 * report definition or the table's connection. The object holds no table pointer, only an
 * identity, so members that need the table look it up again through findTable; those that change
 * something go through findTableToChange, which also asks whether the document accepts changes.
 * Output parameters are cleared before the lookup, so a failed read leaves a defined value. After
 * a successful change the document is marked modified, and changes other than log-on and session
 * data also send a hint.
 */
#include "automation/database/CMDatabaseTable.h"

#include "automation/database/CMConnectionProperties.h"
#include "automation/database/CMDatabaseFieldDefinitions.h"
#include "automation/database/DatabaseAutomation.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDriverNameCheck.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"
#include "typelib/Lumora/INameValuePairs.h"
#include "typelib/Lumora/LMDatabaseType.h"

#include <new>

IMPLEMENT_DYNAMIC(CMDatabaseTable, CSDualWrapperObject)

namespace {

// The table's location moved: what the data read so far came from is gone.
void afterTableLocationChange(RDReportDocument* document, bool markFirst)
{
    // `markFirst` only moves the moment of marking: true sets the modified flag before the data
    // sources are dropped and the change is fired, false after both. Either way the document is
    // marked exactly once.
    if (markFirst)
        document->setModified(TRUE, FALSE);
    // The data sources and the view state go before the change is fired, so that whoever reacts to
    // the hint does not meet data read from the old location. Without a manager there is nothing
    // to invalidate.
    if (DSDataSourceManager* manager = document->getDataSourceManager())
        manager->invalidateAllDataSources(true);
    document->discardViewState();
    document->fireChange(nullptr, HintDataSourceChanged, nullptr);
    if (!markFirst)
        document->setModified(TRUE, FALSE);
}

} // namespace

CMDatabaseTable::CMDatabaseTable(RDReportDocument* document, IDatabase* database, int32_t tableIndex)
    : CSDualWrapperObject(document), m_database(database)
{
    // The raw pointer is used for the object's whole life, so this reference is the one the
    // destructor releases.
    m_database->AddRef();
    if (DBDataInterface* data = DataInterfaceOfDatabase(database))
        if (const DBDatabaseTable* table = data->getTables().getTable(tableIndex)) {
            // An index without a table, or a database without a data interface, leaves the
            // identity 0. The constructor cannot report that; the first findTable does, because 0
            // never matches.
            m_tableIdentity = table->getIdentity();
            m_lastAlias = table->getAlias();
        }
}

CMDatabaseTable::~CMDatabaseTable()
{
    m_database->Release();
}

RDReportDocument* CMDatabaseTable::getReportDocument() const
{
    // The base keeps the document under a more general type. The cast holds because the
    // constructor accepts nothing but an RDReportDocument.
    return static_cast<RDReportDocument*>(m_document);
}

// The answer leaves as void*, so each part is cast to its interface first. A part with several
// bases, such as the designer's, could otherwise give out the address of the wrong base.
void* CMDatabaseTable::GetInterfaceHook(REFIID iid)
{
    // A dual interface begins with the methods of IDispatch, so the same part answers for both.
    if (iid == IID_IDatabaseTable || iid == IID_IDispatch)
        return static_cast<IDatabaseTable*>(&m_xDatabaseTable);
    if (iid == IID_IDDatabaseTable)
        return static_cast<IDDatabaseTable*>(&m_xDesignerDatabaseTable);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// Walks the present table list for the stored identity. Say the object was made for index 2 and
// the table at index 0 has been deleted since: the identity is now met at position 1, and that is
// what goes out. The position holds only until the list changes, so callers use it within the same
// locked call and do not keep it.
HRESULT CMDatabaseTable::findTable(DBDataInterface*& data, int32_t& index, DBDatabaseTable*& table)
{
    // Reset first, so that a failed lookup leaves null and -1 rather than what the caller had
    // there.
    table = nullptr;
    index = -1;
    data = DataInterfaceOfDatabase(m_database);
    if (!data)
        return E_POINTER;
    const DBDatabaseTableList& tables = data->getTables();
    for (int32_t position = 0; position < tables.getSize(); ++position)
        if (DBDatabaseTable* candidate = tables.getTable(position);
            m_tableIdentity != 0 && candidate->getIdentity() == m_tableIdentity) {
            index = position;
            table = candidate;
            // Refreshed at each successful lookup, since the table can be renamed without this
            // object; the message below then names the alias it had when last seen.
            m_lastAlias = candidate->getAlias();
            return S_OK;
        }
    return SetAutomationErrorFromStatus(IID_IDatabaseTable, ReportError(Status::TableNotFound, 0, m_lastAlias));
}

// The lookup comes first, so a table that is gone is reported as such even in a document that
// refuses changes. When the document refuses, the outputs are already filled, so callers must go
// by the result and not by the pointers.
HRESULT CMDatabaseTable::findTableToChange(DBDataInterface*& data, int32_t& index, DBDatabaseTable*& table)
{
    if (const HRESULT found = findTable(data, index, table); FAILED(found))
        return found;
    return CheckDocumentAllowsChanges(getReportDocument());
}

// Works on a position and tests neither that position nor whether the document may be changed; the
// caller has to do both before, as SetPrivateData does with findTableToChange.
HRESULT CMDatabaseTable::setPrivateData(RDReportDocument* document, DBDataInterface& data, int32_t tableIndex,
    LONG tag, const VARIANT& value, REFIID iid)
{
    const VARIANT& given = DereferencedVariant(value);
    VARIANT passed;
    VariantInit(&passed);
    int32_t size = 0;
    // The by-reference flag is masked off, so a variant that points to a string or an object is
    // treated like one that holds it. VariantCopyInd then follows the pointer when it makes the
    // copy.
    switch (given.vt & ~VT_BYREF) {
    case VT_BSTR: {
        const CString text = VariantToCString(given);
        // The size is in characters and includes the terminating null: "abc" gives 4, an empty
        // string gives 1.
        size = text.GetLength() + 1;
        if (FAILED(VariantCopyInd(&passed, &given)))
            return E_OUTOFMEMORY;
        break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // The object travels as its interface; its size is a pointer's.
        size = static_cast<int32_t>(sizeof(IUnknown*));
        // Copying an object variant takes a reference on the object, which the VariantClear below
        // gives back.
        if (FAILED(VariantCopyInd(&passed, &given)))
            return E_OUTOFMEMORY;
        break;
    default:
        // Nothing has been copied or sent yet, so there is nothing to clear on this way out.
        return E_NOTIMPL;
    }
    DBDataInterface::FieldMappingReport report;
    const uint32_t status = data.setTableDataSource(tableIndex, size, tag, passed, report);
    // Runs on success and failure alike and frees the copied string or releases the object, so it
    // has to stand before the return for a failed status.
    VariantClear(&passed);
    if (status)
        return SetAutomationErrorFromStatus(iid, status);
    MarkModifiedAndNotify(document, HintDataSourceChanged);
    return S_OK;
}

// One call fetches all the location texts and `part` picks the one to return, so the three getters
// share lookup and failure handling. The lock is taken here because those getters do not take it
// themselves.
HRESULT CMDatabaseTable::readLocation(LocationPart part, BSTR* out)
{
    AutomationLock lock;
    if (!out)
        return E_POINTER;
    *out = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = findTable(data, index, table); FAILED(found))
        return found;
    RDReportDefinition* definition = data->getReportDefinition();
    CString location, stored, subLocation, connectBuffer;
    // A missing definition and a refusal by the definition get the same answer, NotSupported. The
    // definition takes the index as 16 bits, hence the cast.
    if (!definition
        || !definition->getTableLocation(static_cast<uint16_t>(index), location, stored, subLocation, connectBuffer,
            false))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, ReportError(Status::NotSupported));
    // `stored` is filled by the call but cannot be asked for here; a part that is neither Location
    // nor SubLocation yields the connect buffer.
    const CString& text = part == LocationPart::Location ? location
        : part == LocationPart::SubLocation              ? subLocation
                                                         : connectBuffer;
    return ReturnBstr(out, text);
}

// Lets the table fill a connection object and reads server, database and user from it in one go.
// When the connection cannot be had, the host gets the engine's status as error information.
HRESULT CMDatabaseTable::readLogOn(LogOnPart part, BSTR* out)
{
    AutomationLock lock;
    if (!out)
        return E_POINTER;
    *out = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = findTable(data, index, table); FAILED(found))
        return found;
    DBDatabaseConnection connection(data);
    if (const uint32_t status = table->getConnection(connection))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    CString server, database, user;
    connection.getServerDatabaseUser(server, database, user);
    return ReturnBstr(out, part == LogOnPart::Server ? server : part == LogOnPart::Database ? database : user);
}

HRESULT CMDatabaseTable::XDatabaseTable::get_Name(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return found;
    // The name a host sees is the table's alias, the same text put_Name changes.
    return ReturnBstr(name, table->getAlias());
}

HRESULT CMDatabaseTable::XDatabaseTable::put_Name(BSTR name)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    // Tested only after the lookup, so a table that is gone or a document closed to changes is
    // reported before a null name.
    if (!name)
        return E_POINTER;
    if (const uint32_t status = data->renameTable(table->getAlias(), CString(name)))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    // Read back from the table instead of copied from `name`, so that it holds the alias the
    // engine really stored.
    outer()->m_lastAlias = table->getAlias();
    NotifyAndMarkModified(outer()->getReportDocument(), HintTableAliasChanged);
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::get_Location(BSTR* location)
{
    return outer()->readLocation(LocationPart::Location, location);
}

HRESULT CMDatabaseTable::XDatabaseTable::put_Location(BSTR location)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    if (!location)
        return E_POINTER;
    RDReportDefinition* definition = data->getReportDefinition();
    if (!definition)
        return E_POINTER;
    // Only the location is given and the two other texts are passed empty. SetTableLocation is the
    // member that sets all three.
    if (const uint32_t status =
            definition->setTableLocation(static_cast<uint16_t>(index), CString(location), CString(), CString()))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    afterTableLocationChange(outer()->getReportDocument(), true);
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::SetTableLocation(BSTR pLocation, BSTR pSubLocation,
    BSTR pConnectBufferSting)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    // A null BSTR often stands for an empty string in COM, but not here: a caller with no
    // sub-location has to pass an empty string.
    if (!pLocation || !pSubLocation || !pConnectBufferSting)
        return E_POINTER;
    RDReportDefinition* definition = data->getReportDefinition();
    if (!definition)
        return E_POINTER;
    if (const uint32_t status = definition->setTableLocation(static_cast<uint16_t>(index), CString(pLocation),
            CString(pSubLocation), CString(pConnectBufferSting)))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    // With false the document is marked modified after the hint; put_Location marks it before.
    afterTableLocationChange(outer()->getReportDocument(), false);
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::get_Fields(IDatabaseFieldDefinitions** fields)
{
    AutomationLock lock;
    if (!fields)
        return E_POINTER;
    *fields = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    // Only the existence of the table matters here: the collection is given this interface, not
    // the index, so it is not tied to a position.
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return found;
    auto* made = new (std::nothrow) CMDatabaseFieldDefinitions(outer()->getReportDocument(), this);
    if (!made)
        return E_OUTOFMEMORY;
    // This reference belongs to the caller. The collection holds this table object and that holds
    // the database, so both live on while the host keeps only the fields.
    made->addRefAndLock();
    *fields = made->getFieldDefinitions();
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::SetPrivateData(LONG dataTag, VARIANT data)
{
    AutomationLock lock;
    DBDataInterface* dataInterface = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(dataInterface, index, table); FAILED(refused))
        return refused;
    return setPrivateData(outer()->getReportDocument(), *dataInterface, index, dataTag, data, IID_IDatabaseTable);
}

HRESULT CMDatabaseTable::XDatabaseTable::get_Parent(IDatabase** database)
{
    const AutomationLock lock;
    // Needs no lookup, so the database can be asked for even when the table itself is gone.
    return HandOutParentDatabase(outer()->m_database, database);
}

HRESULT CMDatabaseTable::XDatabaseTable::SetDataSource(VARIANT data, VARIANT dataTag)
{
    AutomationLock lock;
    LONG tag = 3;
    // Tag 3 is used when the argument is left out.
    if (!ReadOptionalInteger(dataTag, 3, tag))
        return DISP_E_TYPEMISMATCH;
    // Takes the lock a second time and makes the lookup and change test there, so the lock has to
    // allow nested entry by the same thread.
    return SetPrivateData(tag, data);
}

HRESULT CMDatabaseTable::XDatabaseTable::get_DllName(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return found;
    // Asked of the table itself; unlike the descriptive name below, it needs no connection object.
    return ReturnBstr(name, table->getConnectionDLLName());
}

HRESULT CMDatabaseTable::XDatabaseTable::get_DecriptiveName(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return found;
    DBDatabaseConnection connection(data);
    if (const uint32_t status = table->getConnection(connection))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    return ReturnBstr(name, connection.getDescriptionText());
}

HRESULT CMDatabaseTable::XDatabaseTable::get_LogOnServerName(BSTR* name)
{
    return outer()->readLogOn(LogOnPart::Server, name);
}

HRESULT CMDatabaseTable::XDatabaseTable::get_LogOnDatabaseName(BSTR* name)
{
    return outer()->readLogOn(LogOnPart::Database, name);
}

HRESULT CMDatabaseTable::XDatabaseTable::get_LogOnUserID(BSTR* name)
{
    return outer()->readLogOn(LogOnPart::User, name);
}

HRESULT CMDatabaseTable::XDatabaseTable::get_SessionUserID(BSTR* name)
{
    AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return found;
    CString user;
    if (const uint32_t status = data->getTableSessionUserID(index, user))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    return ReturnBstr(name, user);
}

// S_OK with VARIANT_FALSE means the test was made and failed; a failing result means it was not
// made. Since the lookup is the one for changes, a document that refuses changes gives the second
// answer.
HRESULT CMDatabaseTable::XDatabaseTable::TestConnectivity(VARIANT_BOOL* pBool)
{
    AutomationLock lock;
    if (!pBool)
        return E_POINTER;
    *pBool = VARIANT_FALSE;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    if (const uint32_t status = data->testTableConnectivity(index, false)) {
        // The failed test is the answer; its reason goes with it.
        (void)SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
        return S_OK;
    }
    *pBool = VARIANT_TRUE;
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::SetLogOnInfo(BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
    VARIANT pPassword)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    CString database, user, password;
    // All three are read before the engine is called, so a wrong type in the last one leaves the
    // log-on data as it was.
    if (!ReadOptionalString(pDatabaseName, database) || !ReadOptionalString(pUserID, user)
        || !ReadOptionalString(pPassword, password))
        return DISP_E_TYPEMISMATCH;
    if (const uint32_t status = data->setTableLogOnInfo(index, CString(pServerName), database, user, password, false))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    // Only marks the document; no hint is sent and no data source is dropped here.
    outer()->getReportDocument()->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::SetSessionInfo(BSTR pSessionUserID, BSTR pSessionPassword)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    if (const uint32_t status = data->setTableSessionInfo(index, CString(pSessionUserID), CString(pSessionPassword)))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    outer()->getReportDocument()->setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::get_DatabaseType(LMDatabaseType* type)
{
    AutomationLock lock;
    if (!type)
        return E_POINTER;
    *type = lmStandardDatabase;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return found;
    DBDatabaseConnection connection(data);
    // A connection that cannot be had is no failure here: the standard type set above stays the
    // answer, and the error it left behind is cleared below.
    if (table->getConnection(connection) == Status::Ok && connection.isSqlQueryConnection())
        *type = lmSQLDatabase;
    ClearCurrentError();
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::CheckDifferences(LONG* pDifferences, VARIANT*)
{
    AutomationLock lock;
    if (!pDifferences)
        return E_POINTER;
    *pDifferences = 0;
    return E_NOTIMPL;
}

HRESULT CMDatabaseTable::XDatabaseTable::get_SubLocation(BSTR* location)
{
    return outer()->readLocation(LocationPart::SubLocation, location);
}

HRESULT CMDatabaseTable::XDatabaseTable::get_ConnectBufferString(BSTR* text)
{
    return outer()->readLocation(LocationPart::ConnectBuffer, text);
}

HRESULT CMDatabaseTable::XDatabaseTable::put_ConnectBufferString(BSTR text)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    DBDatabaseConnection connection(data);
    // An Ok status is not enough, since the text is put on the connection object itself. The
    // engine's error is cleared and the host gets a bare E_POINTER.
    if (table->getConnection(connection) != Status::Ok || !connection.get()) {
        ClearCurrentError();
        return E_POINTER;
    }
    // Null counts as empty text, unlike in put_Location. A failing result is already an HRESULT
    // and goes back as it is, without the conversion engine statuses need.
    if (const HRESULT result = connection.get()->putConnectionText(text ? text : u""); FAILED(result))
        return result;
    NotifyAndMarkModified(outer()->getReportDocument(), HintDataSourceChanged);
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::put_DllName(BSTR name)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT refused = outer()->findTableToChange(data, index, table); FAILED(refused))
        return refused;
    CString library;
    // The check comes before the connection is fetched, so a refused name changes nothing. What is
    // set later is the name the check puts in `library`, not the host's own text.
    if (const uint32_t status = CheckHostDriverName(CString(name), library))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    DBDatabaseConnection connection(data);
    if (table->getConnection(connection) != Status::Ok || !connection.get()) {
        ClearCurrentError();
        return E_POINTER;
    }
    if (const HRESULT result = connection.get()->setDriverName(library); FAILED(result))
        return result;
    NotifyAndMarkModified(outer()->getReportDocument(), HintDataSourceChanged);
    return S_OK;
}

HRESULT CMDatabaseTable::XDatabaseTable::get_ConnectionProperties(INameValuePairs** properties)
{
    AutomationLock lock;
    if (!properties)
        return E_POINTER;
    *properties = nullptr;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return found;
    DBDatabaseConnection connection(data);
    if (const uint32_t status = table->getConnection(connection))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    if (!connection.get())
        return E_POINTER;
    ComPtr<IQECollection> bag;
    if (const uint32_t status = connection.getPropertyBag(bag))
        return SetAutomationErrorFromStatus(IID_IDatabaseTable, status);
    return CMConnectionProperties::create(outer()->getReportDocument(), bag.get(), properties);
}

// This part is no CSDualPart, so it forwards the three IUnknown methods itself. They go to the
// outer object, which gives one reference count and one set of interfaces whichever interface the
// host holds.
HRESULT CMDatabaseTable::XDesignerDatabaseTable::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG CMDatabaseTable::XDesignerDatabaseTable::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG CMDatabaseTable::XDesignerDatabaseTable::Release()
{
    return outer()->ExternalRelease();
}

HRESULT CMDatabaseTable::XDesignerDatabaseTable::getParentTable(LONG* parent)
{
    AutomationLock lock;
    if (!parent)
        return E_POINTER;
    *parent = 0;
    DBDataInterface* data = nullptr;
    int32_t index = -1;
    DBDatabaseTable* table = nullptr;
    // The result of a failed lookup is not passed on; the designer gets E_POINTER for a table that
    // is gone as well as for an orphaned database.
    if (const HRESULT found = outer()->findTable(data, index, table); FAILED(found))
        return E_POINTER;
    // Starts empty for the engine to fill; hasTable tells afterwards whether there is a parent.
    DBDatabaseTable found(data);
    if (table->findParentTable(found, true) != Status::Ok) {
        ClearCurrentError();
        return E_FAIL;
    }
    // Having no parent is a normal answer: S_OK with the 0 set above.
    if (!found.hasTable())
        return S_OK;
    const DBDatabaseTableList& tables = data->getTables();
    // `found` is a separate object, so it is compared by content with isSame and not by address. A
    // match at position 1 gives 2; without a match the 0 stays.
    for (int32_t position = 0; position < tables.getSize(); ++position)
        if (tables.getTable(position)->isSame(found)) {
            *parent = position + 1;
            break;
        }
    return S_OK;
}
