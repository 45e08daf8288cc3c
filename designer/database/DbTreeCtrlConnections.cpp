// Connection nodes of the explorer tree: the engine's open connections, a
// new connection of a driver, a connection rebuilt from an item's stored
// properties, and a connection's tables under "Add Command".
#include "designer/database/DbTreeCtrl.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/devenv/DataSetHandleTable.h"
#include "database/engine/QEFailures.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "designer/database/DatabaseFileConnectionText.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Variant.h"

namespace {

// fillCurrentConnections knows its node by this text alone, so the node must carry exactly this
// name.
constexpr const char16_t* ConnectionsCurrentName = u"Current Connections";
constexpr const char16_t* ConnectionsQueryDriver = u"lmdb_query.dll";
constexpr const char16_t* ConnectionsRepositoryUri = u"Repository URI";
constexpr const char16_t* ConnectionsServerName = u"PreQEServerName";

// A collection key for a zero-based position. It owns no memory, so callers need not clear it.
VARIANT connectionsIndexKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

// The info objects of a collection, in its order; false when it cannot be read.
bool connectionsInfosOf(IQECollection* list, std::vector<ComPtr<IQEDriverInfo>>& infos)
{
    // An empty collection succeeds with no infos, while a missing one fails, so callers can tell
    // "none open" from "could not be read".
    LONG count = 0;
    if (!list || FAILED(list->getCount(&count)))
        return false;
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IDispatch> entry;
        // Entries read before the failure stay in `infos`; the callers drop the whole vector on
        // false.
        if (FAILED(list->getItem(connectionsIndexKey(i), entry.out())))
            return false;
        // An entry that is no info object is passed over, so `infos` can be shorter than `count`.
        if (auto info = ComPtr<IQEDriverInfo>::query(entry.get(), IID_IQEDriverInfo))
            infos.push_back(std::move(info));
    }
    return true;
}

// Gives the info object that a DbItem needs for an engine connection, made by the process-wide
// manager. A missing manager or a failed call gives null, which callers must test.
ComPtr<IQEDriverInfo> connectionsWrap(IQEConnection* connection)
{
    const ComPtr<IQEConnectionManager>& manager = GetExplorerItemCache().manager;
    ComPtr<IQEDriverInfo> info;
    VARIANT wrapped;
    VariantInit(&wrapped);
    wrapped.vt = VT_UNKNOWN;
    // The pointer is borrowed: no reference is added and the variant is not cleared, so the caller
    // must hold the connection during the call.
    wrapped.punkVal = connection;
    if (!manager || FAILED(manager->wrapConnection(wrapped, info.out())))
        info.reset();
    return info;
}

// The bag's property `name` (made through the connection's engine when the
// bag lacks it) set to the text `value`; a status.
uint32_t connectionsSetBagValue(IQEConnection& connection, IQECollection& bag, ComPtr<IQEEngine>& engine,
    const CString& name, const CString& value)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(name.GetString());
    ComPtr<IDispatch> entry;
    const HRESULT found = bag.getItem(key, entry.out());
    VariantClear(&key);
    auto property = SUCCEEDED(found) ? ComPtr<IQEProperty>::query(entry.get(), IID_IQEProperty) : ComPtr<IQEProperty>();
    HRESULT result = S_OK;
    if (!property) {
        // The engine is fetched for the first missing property only. The caller keeps it in
        // `engine` and passes it again for the next ones.
        if (!engine)
            result = connection.getEngine(engine.out());
        // Each step runs only if the one before succeeded, and a success that delivers no object
        // counts as E_POINTER. `property` is therefore set whenever `result` is good at setValue
        // below.
        if (SUCCEEDED(result))
            result = engine ? engine->newProperty(property.out()) : E_POINTER;
        if (SUCCEEDED(result))
            result = property ? property->setName(name.GetString()) : E_POINTER;
        if (SUCCEEDED(result))
            result = bag.add(property.get());
    }
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(value.GetString());
    if (SUCCEEDED(result))
        result = property->setValue(text);
    // Cleared on failure too, because the variant owns its string whether or not setValue ran.
    VariantClear(&text);
    return FAILED(result) ? GetErrorInfoText(result) : 0;
}

} // namespace

bool DbTreeCtrl::fillCurrentConnections(DbItem& item)
{
    if (item.getName() != ConnectionsCurrentName || !m_currentConnections)
        return false;
    ComPtr<IQECollection> list;
    std::vector<ComPtr<IQEDriverInfo>> infos;
    // The whole list is read before the first child is made, so a failure leaves the item as it
    // was.
    if (FAILED(m_currentConnections->refresh()) || FAILED(m_currentConnections->getChildren(list.out())) ||
        !connectionsInfosOf(list.get(), infos))
        return false;
    for (const ComPtr<IQEDriverInfo>& info : infos) {
        auto child = std::make_unique<DbItem>(info.get());
        child->setImage(ConnectionImage);
        // The reference stays valid after the move below: ownership passes to the parent, but the
        // object stays where it is.
        DbItem& added = *child;
        item.addChild(std::move(child), false);
        fillItemFromConnection(added, false);
    }
    return true;
}

bool DbTreeCtrl::fillDriverConnections(DbItem& item)
{
    if (item.getKind() != DbItem::DriverKind || !item.hasInfo())
        return false;
    // adopt takes over the reference that getInfo hands out, without adding another.
    const ComPtr<IQEDriverInfo> driver = ComPtr<IQEDriverInfo>::adopt(item.getInfo());
    ComPtr<IQECollection> list;
    std::vector<ComPtr<IQEDriverInfo>> infos;
    // The engine's list is read afresh: connections open and close.
    if (FAILED(driver->refresh()) || FAILED(driver->getChildren(list.out())) || !connectionsInfosOf(list.get(), infos))
        return false;
    for (const ComPtr<IQEDriverInfo>& info : infos) {
        auto child = std::make_unique<DbItem>(info.get());
        child->setImage(ConnectionImage);
        fillItemFromConnection(*child, false);
        item.addChild(std::move(child), false);
    }
    return true;
}

// Tries the sources in a fixed order: a database file, then a query file, then the stored
// properties in general. The connection is not logged on here; connectItem does that afterwards.
bool DbTreeCtrl::createItemConnection(DbItem& item, ComPtr<IQEConnection>& connection)
{
    // Emptied first, so that an early false does not leave the caller holding an earlier
    // connection.
    connection.reset();
    CString serverDll;
    CString sourceType;
    item.getProperty(u"Database DLL Name", serverDll);
    item.getProperty(u"Datasource Type", sourceType);
    // A data set is named by its handle's key: one that no longer reaches a
    // live data set (or never did) opens nothing.
    CString serverName;
    // Needed only as the target of resolve; the test is whether the key still resolves. A server
    // name that is no data set key skips the lookup and goes on.
    ComPtr<IUnknown> dataSet;
    if (item.getProperty(ConnectionsServerName, serverName) && DataSetHandleTable::isDataSetKey(serverName) &&
        !DataSetHandleTable::instance().resolve(serverName, dataSet))
        return false;
    if (sourceType == u"File") {
        CString directory;
        item.getProperty(u"Directory", directory);
        if (!m_engineSession || FAILED(m_engineSession->newConnection(connection.out())) || !connection)
            return false;
        const CString text = DatabaseFileConnectionText(*connection, directory);
        // An empty text means that none could be made for this directory. The engine's list
        // already holds the new connection, so it is given back and not just released.
        if (text.IsEmpty() || FAILED(connection->putConnectionText(text.GetString()))) {
            giveBackConnection(connection.get());
            connection.reset();
            return false;
        }
        return true;
    }
    if (serverDll.IsEmpty()) {
        CString queryFile;
        // A stored query file is opened through the report's data interface, so it yields nothing
        // in a tree without one. An item of this driver with no stored query goes on to the
        // general case below.
        if (item.getDatabaseDllName().CompareNoCase(ConnectionsQueryDriver) == 0 &&
            item.getProperty(u"Lumora SQL Query", queryFile)) {
            if (!m_dataInterface)
                return false;
            DBDatabaseConnection made(m_dataInterface);
            if (m_dataInterface->addQueryFile(queryFile, false, &made) != 0 || !made.get())
                return false;
            // Takes its own reference before the local `made` ends.
            connection = ComPtr<IQEConnection>(made.get());
            return true;
        }
        if (!m_engineSession || FAILED(m_engineSession->newConnection(connection.out())) || !connection)
            return false;
        // Only 1 means copied. An item that already has its info gives 0, so this branch makes no
        // second connection for it: the new one is given back and the result is false.
        if (copyItemPropertiesToConnection(item, connection) != 1) {
            giveBackConnection(connection.get());
            connection.reset();
            return false;
        }
        return true;
    }
    // An older server's connection exists only inside a report's own tables.
    return false;
}

// The result has three meanings, so it must not be tested as a plain status: 1 is success, 0 means
// nothing was done, and anything else is an error. After an error the connection may hold part of
// the properties, and the caller has to discard it.
uint32_t DbTreeCtrl::copyItemPropertiesToConnection(DbItem& item, ComPtr<IQEConnection> connection)
{
    if (item.hasInfo() || !connection)
        return 0;
    ComPtr<IQECollection> bag;
    // A call that succeeds without a bag is reported as E_FAIL, so the function does not go on
    // with a null collection.
    if (const HRESULT result = connection->getLogonProperties(bag.out()); FAILED(result) || !bag)
        return GetErrorInfoText(FAILED(result) ? result : E_FAIL);
    ComPtr<IQEEngine> engine;
    CString name;
    CString value;
    // Position 0 both starts the walk and marks its end. The end is tested after the pair is used,
    // so the pair that comes with 0 still counts: returned positions 1, 2, 0 mean three pairs.
    // With nothing stored the name is empty and no pair is copied.
    for (int32_t position = item.nextProperty(name, value, 0);; position = item.nextProperty(name, value, position)) {
        if (!name.IsEmpty()) {
            CString dll;
            // The driver is named only from the engine's allow-list, never a path.
            if (name.CompareNoCase(u"Database DLL") == 0) {
                // The stored `value` is not used here; resolveStoredDriver looks the driver up
                // from the item. A driver it does not accept ends the copy with NotSupported.
                if (!resolveStoredDriver(item, dll))
                    return Status::NotSupported;
                if (const HRESULT result = connection->setDriverName(dll.GetString()); FAILED(result))
                    return GetErrorInfoText(result);
            } else if (const uint32_t status = connectionsSetBagValue(*connection, *bag, engine, name, value)) {
                return status;
            }
        }
        if (position == 0)
            break;
    }
    VARIANT uri;
    VariantInit(&uri);
    DBDatabaseConnection wrapper(m_dataInterface, connection.get());
    CString stored;
    // Read back from the connection and not from the item, so this sees what the copy above
    // stored. `uri` then carries only the flag, not the address.
    if (wrapper.getStringProperty(ConnectionsRepositoryUri, stored) && !stored.IsEmpty()) {
        uri.vt = VT_BOOL;
        uri.boolVal = VARIANT_TRUE;
        if (const uint32_t status = wrapper.setProperty(u"Refreshed From Repository", uri, 0))
            return status;
    }
    return 1;
}

// For saved entries that are not connected yet. False also covers "already connected", so a caller
// that merely needs a connection tests hasInfo first, as fillConnectionItem does.
bool DbTreeCtrl::connectItem(DbItem& item)
{
    if (item.getKind() != DbItem::SavedConnectionKind || item.hasInfo())
        return false;
    ComPtr<IQEConnection> connection;
    if (!createItemConnection(item, connection) || !logonConnection(connection))
        return false;
    // Wrapped only after the logon, because logonConnection can put another connection in
    // `connection`.
    const ComPtr<IQEDriverInfo> info = connectionsWrap(connection.get());
    if (!info)
        return false;
    // Saved because attachInfo can change the kind, and later tests such as the one at the top
    // depend on it.
    const int32_t kind = item.getKind();
    item.attachInfo(info.get());
    // A saved entry stays an item of stored properties that is now connected.
    item.setKind(kind);
    item.setImage(ConnectionImage);
    fillItemFromConnection(item, true);
    return true;
}

void DbTreeCtrl::createChildConnections(DbItem& folder)
{
    for (int32_t i = 0; i < folder.getChildCount(); ++i) {
        DbItem* child = nullptr;
        // Declared inside the loop, so each child starts with no connection and the last reference
        // held here goes before the next child.
        ComPtr<IQEConnection> connection;
        if (folder.getChildAt(i, child) && createItemConnection(*child, connection))
            giveBackConnection(connection.get());
    }
}

// Does nothing unless the connection is known to be unconnected and no report table uses it. A
// state that cannot be read counts as in use.
void DbTreeCtrl::giveBackConnection(IQEConnection* connection) const
{
    LONG state = QEConnectionConnected;
    if (!connection || !m_engineSession || FAILED(connection->getState(&state)) || state != QEConnectionNotConnected ||
        isUsedByReport(connection))
        return;
    ComPtr<IQECollection> list;
    LONG count = 0;
    if (FAILED(m_engineSession->getConnections(list.out())) || !list || FAILED(list->getCount(&count)))
        return;
    // COM guarantees one IUnknown pointer per object, whereas other interface pointers to it may
    // differ, so both sides are compared through IUnknown.
    const auto identity = ComPtr<IUnknown>::query(connection, IID_IUnknown);
    for (LONG i = 0; i < count; ++i) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = i;
        ComPtr<IDispatch> entry;
        if (SUCCEEDED(list->getItem(key, entry.out())) &&
            ComPtr<IUnknown>::query(entry.get(), IID_IUnknown).get() == identity.get()) {
            // Removal is by position and shifts the later entries, so the loop must end here;
            // `count` and `i` no longer fit the list.
            list->remove(key);
            return;
        }
    }
}

// Goes through folders at any depth, the deepest entries first. The item passed in is not given
// back itself, only what lies below it.
void DbTreeCtrl::giveBackConnections(const DbItem& item) const
{
    for (int32_t i = 0; i < item.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (!item.getChildAt(i, child))
            continue;
        giveBackConnections(*child);
        // An entry without info has no engine connection to return. Those still logged on are
        // passed along too, but giveBackConnection leaves them alone.
        if (child->getKind() == DbItem::SavedConnectionKind && child->hasInfo())
            giveBackConnection(connectionOf(*child).get());
    }
}

bool DbTreeCtrl::addConnectionItem(DbItem& parent, ComPtr<IQEConnection>& connection)
{
    // The logon comes first because it may exchange the connection, and both the info and the
    // duplicate test must refer to the one finally held.
    if (!logonConnection(connection))
        return false;
    const ComPtr<IQEDriverInfo> info = connectionsWrap(connection.get());
    // A connection the parent already shows adds no second node. The result is then false although
    // the logon succeeded.
    if (!info || hasChildForConnection(parent, info.get()))
        return false;
    auto child = std::make_unique<DbItem>(info.get());
    // Set explicitly, because fillConnectionItem below refuses any kind but a saved connection or
    // a qualifier.
    child->setKind(DbItem::SavedConnectionKind);
    child->setImage(ConnectionImage);
    DbItem& added = *child;
    parent.addChild(std::move(child), false);
    // The server explorer gets the bare node, and its tables are not listed here; the other modes
    // show them at once.
    if (m_mode != ServerExplorerMode) {
        fillConnectionItem(added);
        added.setExpanded(true);
    }
    fillItemFromConnection(added, true);
    return true;
}

bool DbTreeCtrl::makeNewConnection(DbItem& driver)
{
    if (!driver.hasInfo() || !m_engineSession)
        return false;
    ComPtr<IQEConnection> connection;
    if (FAILED(m_engineSession->newConnection(connection.out())) || !connection ||
        FAILED(connection->setDriverName(driver.getDatabaseDllName().GetString())))
        return false;
    // The new node goes straight under the driver's own item, after the logon that
    // addConnectionItem performs.
    return addConnectionItem(driver, connection);
}

bool DbTreeCtrl::fillConnectionItem(DbItem& item)
{
    if (item.getKind() != DbItem::SavedConnectionKind && item.getKind() != DbItem::QualifierKind)
        return false;
    // A saved entry is connected on demand. connectItem refuses a qualifier, so a qualifier
    // without info cannot be filled.
    if (!item.hasInfo() && !connectItem(item))
        return false;
    const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item.getInfo());
    ComPtr<IQEConnection> connection;
    if (!info || FAILED(info->getConnection(connection.out())) || !connection)
        return false;
    LONG state = QEConnectionNotConnected;
    // The info may outlast the session, so a connection that is closed, or whose state cannot be
    // read, is logged on again before its tables are asked for.
    if ((FAILED(connection->getState(&state)) || state != QEConnectionConnected) && !logonConnection(connection))
        return false;
    // Must come before the refresh, so that the fetch options are in the engine when it builds the
    // list.
    prepareTableListing();
    ComPtr<IQECollection> children;
    HRESULT listed = info->refresh();
    if (SUCCEEDED(listed))
        listed = info->getChildren(children.out());
    if (SUCCEEDED(listed))
        listTables(item, children.get());
    else
        ShowError(GetErrorInfoText(listed), m_hWnd);
    // Offered even when the listing failed, since a command needs only the connection. The result
    // below is still that of the listing.
    if (canExecuteCommand(item)) {
        auto command = std::make_unique<DbItem>(DbItem::AddCommandKind);
        command->setName(u"Add Command");
        command->setImage(AddCommandImage);
        command->setSelectedImage(AddCommandImage);
        command->setHasChildren(false);
        // Inserted after listTables has run, yet placed in front, so "Add Command" stands above
        // the tables and folders.
        item.insertFirstChild(std::move(command));
    }
    return SUCCEEDED(listed);
}
