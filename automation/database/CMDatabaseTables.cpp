/*
 * Lets a host count, fetch, add and delete the tables of a report's database. The collection
 * stores only the database reference and asks the data interface anew in each call, so it follows
 * changes made elsewhere. Both add members read and check their arguments, fill one request, hand
 * it to AddHostTable, refresh the report's fields and only then notify the document. Delete
 * refuses a table whose fields are in use, removes by alias, and tries a second time when the
 * engine was busy.
 */
#include "automation/database/CMDatabaseTables.h"

#include "automation/database/CMDatabaseTable.h"
#include "automation/database/DatabaseAutomation.h"
#include "automation/database/ParamValueInfoListBuilder.h"
#include "database/engine/DBDriverNameCheck.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/interface/DBDataInterface.h"
#include "database/interface/DBHostTables.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "database/parameters/DBParamValue.h"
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
#include "typelib/Lumora/IParameterValueInfos.h"
#include "typelib/Lumora/IReport.h"

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(CMDatabaseTables, CSCollection)

namespace {

// The type AddStoredProcedure puts in a server request, whichever valid type the host passed.
constexpr int32_t StoredProcedureTableType = 2;

// The arguments Add and AddStoredProcedure share, read and checked.
struct TableArguments {
    // Empty texts carry meaning later: no driver name keeps the default driver, and no server name
    // can turn the request into one for a file.
    CString location;
    CString subLocation;
    CString dllName;
    CString serverName;
    CString serverType;
    CString databaseName;
    CString userId;
    CString password;
    LONG tableType = 1;
};

// The type checks of the table type and the seven strings, in their order.
HRESULT readTableArguments(BSTR location, const VARIANT& subLocation, const VARIANT& tableType,
    const VARIANT& dllName, const VARIANT& serverName, const VARIANT& serverType, const VARIANT& databaseName,
    const VARIANT& userId, const VARIANT& password, TableArguments& arguments)
{
    // A null location is taken as an empty one, not refused.
    arguments.location = CString(location ? location : u"");
    if (!ReadOptionalInteger(tableType, 1, arguments.tableType))
        return DISP_E_TYPEMISMATCH;
    if (!ReadOptionalString(subLocation, arguments.subLocation) || !ReadOptionalString(dllName, arguments.dllName)
        || !ReadOptionalString(serverName, arguments.serverName)
        || !ReadOptionalString(serverType, arguments.serverType)
        || !ReadOptionalString(databaseName, arguments.databaseName) || !ReadOptionalString(userId, arguments.userId)
        || !ReadOptionalString(password, arguments.password))
        return DISP_E_TYPEMISMATCH;
    // Read as the 16-bit value it is.
    const auto type = static_cast<int16_t>(arguments.tableType);
    // The range applies to the narrowed value: 65538 becomes 2 and passes, while 70000 becomes
    // 4464 and is refused, as is -1. An argument left out skips the test and keeps the default 1.
    if (!IsMissingArgument(tableType) && (type < 0 || type > 2))
        return E_INVALIDARG;
    arguments.tableType = type;
    return S_OK;
}

// Whether the engine may ask the user while the table is added: as the
// report's EnableParameterPrompting says.
HRESULT readPromptingSwitch(RDReportDocument* document, bool& prompting)
{
    // The switch belongs to the report's automation interface, so it is asked through that; the
    // ComPtr gives the reference back on each way out.
    ComPtr<IReport> report;
    if (const HRESULT result = document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
        FAILED(result))
        return result;
    VARIANT_BOOL enabled = VARIANT_FALSE;
    if (const HRESULT result = report->get_EnableParameterPrompting(&enabled); FAILED(result))
        return result;
    // VARIANT_TRUE is -1, and only that value turns prompting on; a 1 would count as off.
    prompting = enabled == VARIANT_TRUE;
    return S_OK;
}

bool isMonitorDriver(const CString& dllName)
{
    // The whole name is compared, ignoring case, so a name with a path in front does not match.
    return dllName.CompareNoCase(u"q2smon.dll") == 0 || dllName.CompareNoCase(u"qdsmon.dll") == 0;
}

// The live objects a monitor-driver table names: each by an opaque handle
// id, kept for the process's life and never saved with a report, so that a
// table location is never an address written as text.
class LiveObjectHandles {
public:
    static LiveObjectHandles& instance()
    {
        // Made at first use; the language guarantees a single initialisation even when several
        // threads arrive together.
        static LiveObjectHandles handles;
        return handles;
    }
    CString enter(IUnknown* object)
    {
        // Covers the counter and the map together, so two threads cannot be given the same id.
        const std::lock_guard<std::mutex> guard(m_lock);
        // Ids start at 1. Objects are not compared with earlier entries, so entering the same one
        // twice gives two handles.
        const uint32_t id = ++m_lastId;
        m_objects[id] = ComPtr<IUnknown>(object);
        std::u16string digits;
        // Takes the digits from the right and puts each in front of the others: 42 gives 2, then
        // 4, and the handle becomes "lmlive:42".
        for (uint32_t rest = id; rest || digits.empty(); rest /= 10)
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
        return CString(u"lmlive:" + digits);
    }

private:
    std::mutex m_lock;
    uint32_t m_lastId = 0;
    std::map<uint32_t, ComPtr<IUnknown>> m_objects;
};

// The add's failure for the host: a status of the model as error
// information for IDatabaseTables.
HRESULT addFailure(uint32_t status)
{
    return SetAutomationErrorFromStatus(IID_IDatabaseTables, status);
}

// The driver a host names, checked against the engine's allow-list; an
// empty name keeps the engine's default driver.
uint32_t checkTableDriver(const CString& dllName, CString& library)
{
    // Emptied before the test, so that without a driver name the request carries an empty library.
    library.Empty();
    return dllName.IsEmpty() ? Status::Ok : CheckHostDriverName(dllName, library);
}

// The report's database fields brought into line with the tables the
// data interface has now.
uint32_t refreshFields(RDReportDocument* document, bool tablesRemoved)
{
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    // A missing document or definition, or a field manager of another class, means there is
    // nothing to refresh and counts as success.
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    return manager ? manager->refreshDatabaseFields(tablesRemoved) : Status::Ok;
}

// 31817 with the alias when the report uses a field of the table or of a
// table that goes with it (a table whose direct parent it is).
uint32_t refuseTableInUse(DBDataInterface& data, const CString& alias)
{
    const DBDatabaseTable* table = data.findTableByAlias(alias);
    // An unknown alias is not refused here; it is left to the removal that follows.
    if (!table)
        return Status::Ok;
    const DBDatabaseTableList& tables = data.getTables(false);
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        const DBDatabaseTable* candidate = tables.getTable(index);
        bool goes = candidate == table;
        if (!goes) {
            DBDatabaseTable parent(&data);
            // A table whose parent cannot be determined counts as one that stays. The error is
            // cleared so that it is not left behind as the current one.
            if (candidate->findParentTable(parent, true) != Status::Ok) {
                ClearCurrentError();
                continue;
            }
            goes = parent.hasTable() && parent.isSame(*table);
        }
        // If Orders is the parent of Details and the report uses only a field of Details, deleting
        // Orders is refused and the error names Details.
        if (goes && data.tableHasUsedFields(candidate->getAlias()))
            return ReportError(Status::TableFieldsInUse, 0, candidate->getAlias());
    }
    return Status::Ok;
}

} // namespace

CMDatabaseTables::CMDatabaseTables(RDReportDocument* document, IDatabase* database)
    : CSCollection(document), m_database(database)
{
    // Held until the destructor; the table objects made here take their own reference on the same
    // database.
    m_database->AddRef();
}

CMDatabaseTables::~CMDatabaseTables()
{
    m_database->Release();
}

RDReportDocument* CMDatabaseTables::getReportDocument() const
{
    return static_cast<RDReportDocument*>(m_document);
}

void* CMDatabaseTables::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IDatabaseTables || iid == IID_IDispatch)
        return static_cast<IDatabaseTables*>(&m_xDatabaseTables);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

CSCollection* CMDatabaseTables::createClone()
{
    // The clone shares the database but no other state. It is returned with a reference for the
    // caller, or as null when memory runs out.
    auto* clone = new (std::nothrow) CMDatabaseTables(getReportDocument(), m_database);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMDatabaseTables::getCount()
{
    DBDataInterface* data = DataInterfaceOfDatabase(m_database);
    // A plain number leaves no room for an error, so a database without a data interface looks
    // empty here; get_Count answers E_POINTER for the same case.
    return data ? data->getNumberOfTables() : 0;
}

IDispatch* CMDatabaseTables::getItemDispatch(int32_t position)
{
    // Positions run from 1 to the count: with three tables, 1 to 3 pass and become the indexes 0
    // to 2. Anything else gives null, where get_Item has an error code to return.
    if (position < 1 || position > getCount())
        return nullptr;
    auto* table = new (std::nothrow) CMDatabaseTable(getReportDocument(), m_database, position - 1);
    return table ? table->getIDispatch(TRUE) : nullptr;
}

HRESULT CMDatabaseTables::checkChangeAllowed(DBDataInterface*& data) const
{
    // The caller gets the data interface from the same call as the permission. A null one is
    // tested first, so an orphaned database is reported before a document that refuses changes.
    data = DataInterfaceOfDatabase(m_database);
    if (!data)
        return E_POINTER;
    return CheckDocumentAllowsChanges(getReportDocument());
}

HRESULT CMDatabaseTables::XDatabaseTables::get__NewEnum(IUnknown** enumerator)
{
    AutomationLock lock;
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    // The host enumerates over a fresh collection on the same database, not over the object it
    // called.
    auto* made = new (std::nothrow) CMDatabaseTables(outer()->getReportDocument(), outer()->m_database);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *enumerator = static_cast<IUnknown*>(made->getDatabaseTables());
    return S_OK;
}

HRESULT CMDatabaseTables::XDatabaseTables::get_Item(LONG index, IDatabaseTable** table)
{
    AutomationLock lock;
    if (!table)
        return E_POINTER;
    *table = nullptr;
    DBDataInterface* data = DataInterfaceOfDatabase(outer()->m_database);
    if (!data)
        return E_POINTER;
    // The count is read at this moment, so an index that was valid before a deletion can be
    // refused now.
    if (index < 1 || index > data->getNumberOfTables())
        return DISP_E_BADINDEX;
    auto* made = new (std::nothrow) CMDatabaseTable(outer()->getReportDocument(), outer()->m_database, index - 1);
    if (!made)
        return E_OUTOFMEMORY;
    // This reference is the caller's; the table object keeps the database alive by itself,
    // independently of this collection.
    made->addRefAndLock();
    *table = made->getDatabaseTable();
    return S_OK;
}

HRESULT CMDatabaseTables::XDatabaseTables::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    DBDataInterface* data = DataInterfaceOfDatabase(outer()->m_database);
    if (!data)
        return E_POINTER;
    *count = data->getNumberOfTables();
    return S_OK;
}

HRESULT CMDatabaseTables::XDatabaseTables::get_Parent(IDatabase** database)
{
    const AutomationLock lock;
    return HandOutParentDatabase(outer()->m_database, database);
}

HRESULT CMDatabaseTables::XDatabaseTables::Add(BSTR pLocation, VARIANT pSubLocation, VARIANT pConnectInfo,
    VARIANT tableType, VARIANT pDllName, VARIANT pServerName, VARIANT pServerType, VARIANT pDatabaseName,
    VARIANT pUserID, VARIANT pPassword)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    if (const HRESULT refused = outer()->checkChangeAllowed(data); FAILED(refused))
        return refused;
    TableArguments arguments;
    if (const HRESULT result = readTableArguments(pLocation, pSubLocation, tableType, pDllName, pServerName,
            pServerType, pDatabaseName, pUserID, pPassword, arguments);
        FAILED(result))
        return result;
    ComPtr<IUnknown> connectionObject;
    CString connectionInfo;
    const VARIANT& connectInfo = DereferencedVariant(pConnectInfo);
    // The connect argument may be a live connection object or a text, and the object forms are
    // tried first. Only one of `connectionObject` and `connectionInfo` is ever filled.
    if (IsVariantDispatchLike(connectInfo)) {
        IDispatch* object = VariantToDispatch(connectInfo);
        if (!object)
            return E_POINTER;
        // COM gives one IUnknown pointer per object, so the request gets the object's identity
        // whichever dispatch interface the host passed.
        if (const HRESULT result = object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(connectionObject.out()));
            FAILED(result))
            return result;
    } else if (IsVariantUnknownLike(connectInfo)) {
        // A null pointer here leaves `connectionObject` empty, which the choice below treats like
        // no connection object.
        connectionObject = ComPtr<IUnknown>(VariantToUnknown(connectInfo));
    } else if (!ReadOptionalString(connectInfo, connectionInfo)) {
        return DISP_E_TYPEMISMATCH;
    }
    DBHostTableRequest request;
    if (const uint32_t status = checkTableDriver(arguments.dllName, request.dllName))
        return addFailure(status);
    // A file request needs all three to be absent. A location alone makes one, while an empty
    // server name with a connection text still goes to the server form. The file form takes only
    // location and sub-location, so database, log-on and table type have no effect on it.
    if (arguments.serverName.IsEmpty() && !connectionObject && connectionInfo.IsEmpty())
        MakeFileTableRequest(arguments.location, arguments.subLocation, request);
    else
        MakeServerTableRequest(arguments.serverType, arguments.serverName, arguments.databaseName, arguments.userId,
            arguments.password, arguments.location, arguments.tableType, connectionObject.get(), connectionInfo,
            request);
    if (const HRESULT result = readPromptingSwitch(outer()->getReportDocument(), request.prompting); FAILED(result))
        return result;
    // The steps above only fill the request; this is the first one that changes the report's
    // tables.
    if (const uint32_t status = AddHostTable(*data, request))
        return addFailure(status);
    // The fields are brought up to date before the notification, so that views reacting to the
    // hint find the new table's fields.
    if (const uint32_t status = refreshFields(outer()->getReportDocument(), false))
        return addFailure(status);
    NotifyAndMarkModified(outer()->getReportDocument(), HintDatabaseChanged);
    return S_OK;
}

HRESULT CMDatabaseTables::XDatabaseTables::AddStoredProcedure(BSTR pLocation, VARIANT pSubLocation,
    VARIANT pConnectInfo, VARIANT tableType, VARIANT pDllName, VARIANT pServerName, VARIANT pServerType,
    VARIANT pDatabaseName, VARIANT pUserID, VARIANT pPassword, VARIANT paramValueInfos)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    if (const HRESULT refused = outer()->checkChangeAllowed(data); FAILED(refused))
        return refused;
    TableArguments arguments;
    if (const HRESULT result = readTableArguments(pLocation, pSubLocation, tableType, pDllName, pServerName,
            pServerType, pDatabaseName, pUserID, pPassword, arguments);
        FAILED(result))
        return result;
    const VARIANT& infosArgument = DereferencedVariant(paramValueInfos);
    // An argument left out has to pass this test too, because the next line tells it apart from a
    // given one.
    if (!IsVariantDispatchLike(infosArgument, true))
        return DISP_E_TYPEMISMATCH;
    const bool infosGiven = !IsMissingArgument(infosArgument);
    const VARIANT& connectInfo = DereferencedVariant(pConnectInfo);
    CString connectionInfo;
    IDispatch* liveObject = nullptr;
    // A monitor driver works on a live object, so for it the connect argument must be one; for
    // other drivers it is read as text.
    if (isMonitorDriver(arguments.dllName)) {
        if (!IsVariantDispatchLike(connectInfo))
            return DISP_E_TYPEMISMATCH;
        // Borrowed from the argument, which keeps the object alive during the call; the handle
        // table takes its own reference.
        liveObject = VariantToDispatch(connectInfo);
        if (!liveObject)
            return E_POINTER;
    } else if (!ReadOptionalString(connectInfo, connectionInfo)) {
        return DISP_E_TYPEMISMATCH;
    }
    DBHostTableRequest request;
    if (const uint32_t status = checkTableDriver(arguments.dllName, request.dllName))
        return addFailure(status);
    // The handle text replaces the location the host gave. The entry waits until the driver name
    // has passed, since entries are not taken out again.
    if (liveObject)
        arguments.location = LiveObjectHandles::instance().enter(liveObject);

    DBParamValueInfoList infos;
    // Declared after the list and so destroyed before it: the entries are deleted on each return
    // below, also when the list was only partly built.
    struct DeleteInfos {
        DBParamValueInfoList& list;
        ~DeleteInfos() { list.deleteAll(); }
    } deleteInfos{infos};
    if (infosGiven) {
        IDispatch* given = VariantToDispatch(infosArgument);
        if (!given)
            return E_POINTER;
        ComPtr<IParameterValueInfos> host;
        if (const HRESULT result = given->QueryInterface(IID_IParameterValueInfos, reinterpret_cast<void**>(host.out()));
            FAILED(result))
            return result;
        if (const HRESULT result = BuildParamValueInfoList(host.get(), infos); FAILED(result))
            return result;
    }
    // Parameter values, even an empty collection of them, make this a server request. Unlike in
    // Add, a connection text does not count, so a text without a server name and values still
    // gives a file request.
    if (arguments.serverName.IsEmpty() && !infosGiven)
        MakeFileTableRequest(arguments.location, arguments.subLocation, request);
    else
        MakeServerTableRequest(arguments.serverType, arguments.serverName, arguments.databaseName, arguments.userId,
            arguments.password, arguments.location, StoredProcedureTableType, nullptr, connectionInfo, request);
    bool prompting = false;
    if (const HRESULT result = readPromptingSwitch(outer()->getReportDocument(), prompting); FAILED(result))
        return result;
    // The user is asked only when the switch allows it and the host gave no value. A collection
    // that is given but empty therefore still allows prompting.
    request.prompting = prompting && infos.getSize() == 0;
    // Points at the local list, whose entries are deleted on return, so the request must not be
    // used beyond this call.
    request.parameterValues = &infos;
    if (const uint32_t status = AddHostTable(*data, request))
        return addFailure(status);
    if (const uint32_t status = refreshFields(outer()->getReportDocument(), false))
        return addFailure(status);
    NotifyAndMarkModified(outer()->getReportDocument(), HintDatabaseChanged);
    return S_OK;
}

HRESULT CMDatabaseTables::XDatabaseTables::Delete(LONG index)
{
    AutomationLock lock;
    DBDataInterface* data = nullptr;
    if (const HRESULT refused = outer()->checkChangeAllowed(data); FAILED(refused))
        return refused;
    if (index < 1 || index > data->getNumberOfTables())
        return DISP_E_BADINDEX;
    // Fetched once while the index is still valid; the use check and both removal attempts go by
    // this alias.
    const CString alias = data->getTableAlias(index - 1);
    // Fields the report shows or computes cannot outlive their table.
    if (const uint32_t status = refuseTableInUse(*data, alias))
        return addFailure(status);
    // Only DatabaseBusy leads to a second attempt. Other failures return at once and leave the
    // data sources and the view state alone.
    const uint32_t status = data->removeTableByAlias(alias);
    if (status == Status::DatabaseBusy) {
        // The data sources still use the engine's work; only letting them
        // go can cure this failure, so only this one invalidates them.
        RDReportDocument* document = outer()->getReportDocument();
        if (DSDataSourceManager* manager = document->getDataSourceManager())
            manager->invalidateAllDataSources(true);
        document->discardViewState();
        // Saved before the second attempt, because that one can record an error of its own in its
        // place.
        const CSErrorInfoRef first = GetCurrentError();
        if (data->removeTableByAlias(alias) != Status::Ok) {
            // The first failure is the one the host is told.
            SetCurrentError(first);
            // `status` still holds the result of the first attempt, so code and error information
            // belong together.
            return addFailure(status);
        }
    } else if (status) {
        return addFailure(status);
    }
    // Reached after a first or a second successful removal; true tells the field manager that
    // tables have gone, where the add members pass false.
    if (const uint32_t refreshed = refreshFields(outer()->getReportDocument(), true))
        return addFailure(refreshed);
    NotifyAndMarkModified(outer()->getReportDocument(), HintDatabaseChanged);
    return S_OK;
}
