/*
 * Creates and destroys the report's link to the query engine and keeps its tables and keyed
 * connections. The maker registered by installMaker leads to createDataInterface, which constructs
 * the object and then lets initialise decide whether it may exist. Tables added by addTable live
 * both in an ordered list and in an index of normalised aliases, and the two must change together.
 * Hidden tables and keyed connections are stored apart from that index. Failures travel as status
 * codes, and the code relies on Status::Ok being zero when it tests a status directly.
 */
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DBStatementTimeout.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEDebugSwitches.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "database/connections/QEEngineComponent.h"
#include "database/links/DBDatabaseLink.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <filesystem>
#include <new>
#include <system_error>

IMPLEMENT_DYNAMIC(DBDataInterface, RDDataInterfaceBase)

static_assert(Status::DatabaseBusy == RDDataInterfaceBase::BusyStatus);

namespace {

uint32_t makeForDefinition(RDReportDefinition* definition, RDDataInterfaceBase*& made)
{
    // A reference to the base pointer cannot bind to a derived pointer, so a local receives the
    // result; it is null on failure, and so is what the caller gets.
    DBDataInterface* dataInterface = nullptr;
    const uint32_t status = DBDataInterface::createDataInterface(definition, dataInterface);
    made = dataInterface;
    return status;
}

} // namespace

// A failed allocation leaves the owner null instead of throwing, which is why createProxy tests
// it.
DBDataInterface::DBDataInterface() : m_proxyOwner(new (std::nothrow) DBDataInterfaceProxyOwner(*this)) {}

DBDataInterface::DBDataInterface(RDReportDefinition* definition)
    : m_reportDefinition(definition), m_proxyOwner(new (std::nothrow) DBDataInterfaceProxyOwner(*this))
{
    // The engine's diagnostic switches are read once, by the first one made.
    (void)GetQueryEngineDebugSwitches();
    InstallStatementTimeoutSetting();
    QueryFileLocations::installNamedFileRule();
    // Query files and databases the report names by relative paths are
    // found from the report's folder.
    if (RDReportDocument* document = definition ? definition->getDocument() : nullptr)
        setReportFolder(document->GetPathName());
    // A failure here is the initialisation's to report.
    if (GetEngineComponent(m_engine) != Status::Ok)
        ClearCurrentError();
    m_updateRepositoryObjects = DBDatabaseOptions::getUpdateRepositoryObjects() ? 1 : 0;
}

// The order matters: closeConnections works through the tables, so they must still exist when it
// runs, and the alias index is emptied before the tables it points to are deleted.
DBDataInterface::~DBDataInterface()
{
    // A host still holding the proxy finds it orphaned before anything of
    // the database goes.
    m_proxyOwner.reset();
    setProcessingController(nullptr);
    m_conversionNames.removeAll();
    m_links.deleteAll();
    m_tablesByAlias.removeAll();
    removeAllPromptingVarGroups();
    clearPromptingVarFields(true);
    // Connections are logged off while their tables still hold them; a
    // failure cannot stop the destruction.
    if (closeConnections(true) != Status::Ok)
        ClearCurrentError();
    // The registry forgets this report as a user of its connections; those
    // no other report uses go with it.
    if (DBConnectionRegistry::instance().releaseOwner(this) != Status::Ok)
        ClearCurrentError();
    (void)m_sortedTables.setSize(0);
    // The sorted list was only emptied, because the tables are deleted here through their owning
    // list; deleting through both would free them twice.
    m_tables.deleteAll();
    m_hiddenTables.deleteAll();
    m_connectionsByKey.clear();
    m_sharedConnections.clear();
    m_extraEngineObject.reset();
    // The engine reference goes last, after the connections and the other engine object held here.
    m_engine.reset();
}

uint32_t DBDataInterface::createDataInterface(RDReportDefinition* definition, DBDataInterface*& made)
{
    made = new (std::nothrow) DBDataInterface(definition);
    if (!made)
        return ReportError(Status::MemoryFull);
    // The constructor cannot return a status and clears its engine error, so the engine is
    // requested again here and this answer counts. On failure the caller's pointer is reset and
    // never dangles.
    if (const uint32_t status = made->initialise()) {
        delete made;
        made = nullptr;
        return status;
    }
    return Status::Ok;
}

void DBDataInterface::installMaker()
{
    RDDataInterfaceBase::setMaker(makeForDefinition);
    installFieldMaker();
}

CSProxy* DBDataInterface::createProxy()
{
    return m_proxyOwner ? m_proxyOwner->getProxy() : nullptr;
}

uint32_t DBDataInterface::initialise()
{
    return GetEngineComponent(m_engine);
}

void DBDataInterface::setReportFolder(const CString& path)
{
    // A report named from the current folder has that folder as its own.
    CString absolute = path;
    // Only a non-empty path without a leading slash is made absolute. The error_code overload
    // reports failure without a filesystem exception, and the path is then used as given.
    if (!path.IsEmpty() && path[0] != u'/') {
        std::error_code failed;
        const std::filesystem::path made = std::filesystem::absolute(std::filesystem::path(ToUtf8(path.view())), failed);
        if (!failed)
            absolute = CString(FromUtf8(made.string()));
    }
    // The trailing slash is kept: "/data/sales.rpt" has its last slash at 5, so Left(6) gives
    // "/data/". A path with no slash, including an empty one, gives an empty folder.
    const int separator = absolute.ReverseFind(u'/');
    m_reportPath = separator < 0 ? CString() : absolute.Left(separator + 1);
}

uint32_t DBDataInterface::refuseWhileBusy() const
{
    return m_waiting ? ReportError(Status::DatabaseBusy) : Status::Ok;
}

// Entering, finding and removing must all use this key, or an entry is missed. " Orders " and
// "orders" both become "orders", so they count as the same alias.
CString DBDataInterface::aliasKey(const CString& alias)
{
    CString key = alias;
    key.MakeLower();
    key.TrimLeft();
    key.TrimRight();
    return key;
}

uint32_t DBDataInterface::enterAlias(DBDatabaseTable* table)
{
    const CString alias = table->getAlias();
    if (findTableByAlias(alias))
        return ReportError(Status::TableAliasInUse, 0, alias);
    return m_tablesByAlias.setAt(aliasKey(alias), table) ? Status::Ok : ReportError(Status::MemoryFull);
}

DBDatabaseTable* DBDataInterface::findTableByAlias(const CString& alias) const
{
    CObject* found = nullptr;
    return m_tablesByAlias.lookup(aliasKey(alias), found) ? static_cast<DBDatabaseTable*>(found) : nullptr;
}

uint32_t DBDataInterface::addTable(IQETable* table, int32_t index)
{
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    auto* made = new (std::nothrow) DBDatabaseTable(this, table);
    if (!made)
        return ReportError(Status::MemoryFull);
    // The alias is claimed before the table joins the list, so a duplicate is refused while the
    // new table can still simply be deleted.
    if (const uint32_t status = enterAlias(made)) {
        delete made;
        return status;
    }
    if (!m_tables.insertAt(made, index)) {
        // Undoes the alias entry first, since the index would otherwise point to a deleted table.
        m_tablesByAlias.removeKey(aliasKey(made->getAlias()));
        delete made;
        return ReportError(Status::MemoryFull);
    }
    // Fields are bound again only once the table is in both the list and the index.
    rebindFieldsOfTable(*made);
    return Status::Ok;
}

uint32_t DBDataInterface::addHiddenTable(IQETable* table)
{
    auto* made = new (std::nothrow) DBDatabaseTable(this, table);
    // The list owns the table only if add succeeds; otherwise it is deleted here, which does
    // nothing for null. No alias is entered, so findTableByAlias does not see hidden tables.
    if (!made || !m_hiddenTables.add(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DBDataInterface::findConnectionByKey(uint32_t key, ComPtr<IQEConnection>& connection) const
{
    const auto found = m_connectionsByKey.find(key);
    // An entry holding no connection counts as missing here. After setConnectionByKey(7, nullptr),
    // this method fails for 7, while getConnectionByKey succeeds with an empty pointer.
    if (found == m_connectionsByKey.end() || !found->second)
        return ReportError(Status::MatchingConnectionNotFound);
    connection = found->second;
    return Status::Ok;
}

uint32_t DBDataInterface::getConnectionByKey(uint32_t key, ComPtr<IQEConnection>& connection) const
{
    const auto found = m_connectionsByKey.find(key);
    if (found == m_connectionsByKey.end())
        return ReportError(Status::MatchingConnectionNotFound);
    connection = found->second;
    return Status::Ok;
}

uint32_t DBDataInterface::setConnectionByKey(uint32_t key, IQEConnection* connection)
{
    try {
        // Indexing replaces an existing entry or allocates a new one. If that allocation fails,
        // the map is unchanged and the exception becomes a status.
        m_connectionsByKey[key] = ComPtr<IQEConnection>(connection);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
