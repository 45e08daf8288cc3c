/*
 * Presents the engine's connections as a tree of infos: a folder or a driver lists connections,
 * and a connection lists its tables. Every info made here is given this manager, and its refresh
 * comes back through listChildren, which chooses the listing by the info's type. No listing is
 * kept in the manager, so each request reads the engine's collections again. The engine pointer is
 * not counted, so detachEngine has to run before the engine is gone; from then on only the fetch
 * options can still be had.
 */
#include "engines/queryengine/common/QEConnectionManager.h"

#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEDriverInfo.h"
#include "engines/queryengine/common/QEFetchOptions.h"
#include "platform/com/Variant.h"

#include <new>

namespace {

// The name of the folder of the open connections.
constexpr const char16_t* CurrentConnectionsName = u"Current Connections";

// Item `index` of `collection` as `Interface`; empty when it is none.
template <class Interface> ComPtr<Interface> itemAt(IQECollection* collection, LONG index, REFIID iid)
{
    // The key is a number, so the collection is asked by position, counted from 0. A failed lookup
    // and an item without the interface both come back empty, so callers have one thing to test.
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    ComPtr<IDispatch> item;
    if (FAILED(collection->getItem(key, item.out())))
        return {};
    return ComPtr<Interface>::query(item.get(), iid);
}

// Reads any text property of a connection through a pointer to its getter. A getter that fails
// counts as an empty text, so one unreadable property does not fail a whole listing.
std::u16string textOf(HRESULT (IQEConnection::*read)(BSTR*), IQEConnection* connection)
{
    BSTR text = nullptr;
    if (FAILED((connection->*read)(&text)))
        return {};
    return TakeText(text);
}

} // namespace

QEConnectionManager::QEConnectionManager(IQEEngine* engine, DriverEntries drivers)
    : m_engine(engine), m_drivers(std::move(drivers))
{
}

QEConnectionManager::~QEConnectionManager() = default;

QEConnectionManager* QEConnectionManager::create(IQEEngine* engine, DriverEntries drivers)
{
    auto* manager = new (std::nothrow) QEConnectionManager(engine, std::move(drivers));
    if (!manager)
        return nullptr;
    // The options are made after the manager, since making them can fail. The half-built manager
    // is a counted object by then and is given up through Release.
    manager->m_options = ComPtr<QEFetchOptions>::adopt(QEFetchOptions::create());
    if (!manager->m_options) {
        manager->Release();
        return nullptr;
    }
    return manager;
}

void QEConnectionManager::detachEngine()
{
    // Clearing the function as well frees whatever it captured. Infos that still hold this manager
    // then get E_UNEXPECTED from their refresh.
    m_engine = nullptr;
    m_drivers = nullptr;
}

HRESULT QEConnectionManager::getCurrentConnections(IQEDriverInfo** source)
{
    if (!source)
        return E_POINTER;
    *source = nullptr;
    if (!m_engine)
        return E_UNEXPECTED;
    // The folder info carries no connections itself; they are read when it is refreshed.
    QEDriverInfo::Facts facts;
    facts.name = CurrentConnectionsName;
    facts.infoType = QEInfoFolder;
    *source = QEDriverInfo::create(std::move(facts), this);
    return *source ? S_OK : E_OUTOFMEMORY;
}

HRESULT QEConnectionManager::getDriverList(IQEDriverList** drivers)
{
    if (!drivers)
        return E_POINTER;
    *drivers = nullptr;
    // The function is tested too, because calling an empty std::function throws.
    if (!m_engine || !m_drivers)
        return E_UNEXPECTED;
    std::vector<ComPtr<QEDriverInfo>> items;
    for (const QEDriverEntry& entry : m_drivers()) {
        QEDriverInfo::Facts facts;
        facts.name = entry.name;
        facts.description = entry.description;
        facts.infoType = QEInfoDriver;
        facts.databaseDllName = entry.databaseDllName;
        // The local reference owns the new info until the vector shares it, so an early return on
        // a later entry releases all those made before it.
        auto info = ComPtr<QEDriverInfo>::adopt(QEDriverInfo::create(std::move(facts), this));
        if (!info)
            return E_OUTOFMEMORY;
        items.push_back(info);
    }
    *drivers = QEDriverList::create(std::move(items));
    return *drivers ? S_OK : E_OUTOFMEMORY;
}

HRESULT QEConnectionManager::getFetchOptions(IQEFetchOptions** options)
{
    return HandOutObject<IQEFetchOptions>(m_options.get(), options);
}

HRESULT QEConnectionManager::wrapConnection(const VARIANT& connection, IQEDriverInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (!m_engine)
        return E_UNEXPECTED;
    // Stays null for every other variant type, by-reference variants included.
    IUnknown* object = nullptr;
    if (connection.vt == VT_UNKNOWN)
        object = connection.punkVal;
    else if (connection.vt == VT_DISPATCH)
        object = connection.pdispVal;
    auto asked = ComPtr<IQEConnection>::query(object, IID_IQEConnection);
    if (!asked)
        return E_INVALIDARG;
    // Only the engine's own connections: a caller's object is never called
    // as one.
    ComPtr<IQECollection> connections;
    if (const HRESULT result = m_engine->getConnections(connections.out()); FAILED(result))
        return result;
    LONG count = 0;
    if (!connections || FAILED(connections->getCount(&count)))
        return E_UNEXPECTED;
    for (LONG i = 0; i < count; ++i) {
        // Both pointers were queried for the same interface, so the match is by address. An item
        // that is no connection gives an empty pointer, which cannot equal the non-null one asked
        // for. The state is not looked at: a connection in the collection is wrapped even when it
        // is not connected.
        if (itemAt<IQEConnection>(connections.get(), i, IID_IQEConnection).get() == asked.get()) {
            ComPtr<QEDriverInfo> made;
            if (const HRESULT result = connectionInfo(asked.get(), made); FAILED(result))
                return result;
            *info = made.handOut();
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT QEConnectionManager::listChildren(const QEDriverInfo& info, std::vector<ComPtr<QEDriverInfo>>& children)
{
    // Cleared before anything can fail, and connectionTables relies on it: it measures the table
    // limit by the size of this list.
    children.clear();
    if (!m_engine)
        return E_UNEXPECTED;
    const QEDriverInfo::Facts& facts = info.facts();
    switch (facts.infoType) {
    case QEInfoFolder:
        // An empty driver name means no filter, so the folder shows the connected connections of
        // every driver.
        return openConnections({}, children);
    case QEInfoDriver:
        return openConnections(facts.databaseDllName, children);
    case QEInfoConnection:
        return connectionTables(facts.connection.get(), facts.databaseDllName, children);
    // Tables and the remaining types have no children, which is a success with an empty list and
    // not an error.
    default:
        return S_OK;
    }
}

HRESULT QEConnectionManager::connectionInfo(IQEConnection* connection, ComPtr<QEDriverInfo>& info)
{
    QEDriverInfo::Facts facts;
    // Read first because it is also the fallback name: a connection with the driver name
    // "lmdb_odbc" and no server text is shown as "lmdb_odbc".
    facts.databaseDllName = textOf(&IQEConnection::getDriverName, connection);
    facts.name = textOf(&IQEConnection::getServerText, connection);
    if (facts.name.empty())
        facts.name = facts.databaseDllName;
    facts.description = textOf(&IQEConnection::getServerType, connection);
    facts.infoType = QEInfoConnection;
    facts.connection = ComPtr<IQEConnection>(connection);
    // The info holds a counted reference to this manager, while the manager keeps none to its
    // infos, so the two do not keep each other alive in a circle.
    info = ComPtr<QEDriverInfo>::adopt(QEDriverInfo::create(std::move(facts), this));
    return info ? S_OK : E_OUTOFMEMORY;
}

HRESULT QEConnectionManager::openConnections(const std::u16string& dllName,
    std::vector<ComPtr<QEDriverInfo>>& children)
{
    ComPtr<IQECollection> connections;
    if (const HRESULT result = m_engine->getConnections(connections.out()); FAILED(result))
        return result;
    LONG count = 0;
    if (!connections || FAILED(connections->getCount(&count)))
        return E_UNEXPECTED;
    for (LONG i = 0; i < count; ++i) {
        auto connection = itemAt<IQEConnection>(connections.get(), i, IID_IQEConnection);
        // An item that is no connection, or whose state cannot be read, is passed over like one
        // that is not connected; only a failure to make an info ends the listing.
        LONG state = QEConnectionNotConnected;
        if (!connection || FAILED(connection->getState(&state)) || state != QEConnectionConnected)
            continue;
        if (!dllName.empty() && !SameNameIgnoringCase(textOf(&IQEConnection::getDriverName, connection.get()), dllName))
            continue;
        ComPtr<QEDriverInfo> info;
        if (const HRESULT result = connectionInfo(connection.get(), info); FAILED(result))
            return result;
        children.push_back(info);
    }
    return S_OK;
}

HRESULT QEConnectionManager::connectionTables(IQEConnection* connection, const std::u16string& dllName,
    std::vector<ComPtr<QEDriverInfo>>& children)
{
    if (!connection)
        return E_UNEXPECTED;
    ComPtr<IQECollection> tables;
    if (const HRESULT result = connection->getTables(tables.out()); FAILED(result))
        return result;
    LONG count = 0;
    if (!tables || FAILED(tables->getCount(&count)))
        return E_UNEXPECTED;
    // The limit counts the tables listed, not those looked at. With a maximum of 2 and the first
    // table refused, the second and third are listed and the loop stops before the fourth.
    for (LONG i = 0; i < count && !m_options->isFull(children.size()); ++i) {
        auto table = itemAt<IQETable>(tables.get(), i, IID_IQETable);
        LONG kind = 1;
        BSTR name = nullptr;
        // The name is asked for last, so no earlier failure in this test leaves a text to free.
        if (!table || FAILED(table->getKind(&kind)) || FAILED(table->getName(&name)))
            continue;
        QEDriverInfo::Facts facts;
        facts.name = TakeText(name);
        // A description is optional: when it cannot be read, the table is still listed without
        // one.
        BSTR description = nullptr;
        if (SUCCEEDED(table->getDescription(&description)))
            facts.description = TakeText(description);
        // No owner is known here, so the owner pattern is matched against an empty text, which
        // passes only when the pattern is empty or holds nothing but "%".
        if (!m_options->admits(kind, facts.name, {}))
            continue;
        facts.infoType = QEInfoTable;
        facts.databaseDllName = dllName;
        facts.connection = ComPtr<IQEConnection>(connection);
        facts.table = table;
        auto info = ComPtr<QEDriverInfo>::adopt(QEDriverInfo::create(std::move(facts), this));
        if (!info)
            return E_OUTOFMEMORY;
        children.push_back(info);
    }
    return S_OK;
}
