/*
 * Holds a whole query engine in memory for one process. InstallMemoryQueryEngine registers a
 * factory that answers with one given engine, so a test and the code under test work on the same
 * object. Connections made by newConnection join a collection that findMatchingConnection searches
 * later, and sessions are kept under numbers that findSession resolves. A driver counts as present
 * when the allow list admits it and installDriver has named it. Failure codes set by a test make
 * matching or summary fields fail on demand.
 */
#include "tests/support/memoryengine/MemoryEngine.h"

#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QECondition.h"
#include "engines/queryengine/common/QEConnectionManager.h"
#include "engines/queryengine/common/QESelection.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "engines/queryengine/common/QESummaryField.h"
#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryComputedFields.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryLink.h"
#include "tests/support/memoryengine/MemoryProperty.h"
#include "tests/support/memoryengine/MemoryQuery.h"
#include "tests/support/memoryengine/MemorySession.h"

namespace {

// Answers requests with the engine it was given instead of making a new one, so content a test
// puts into that engine is what clients of the class see.
class MemoryEngineFactory final : public ComObject<ComInterface<IClassFactory, IID_IClassFactory>> {
public:
    explicit MemoryEngineFactory(MemoryEngine* engine) : m_engine(engine) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        // Aggregation needs an object created for its outer object, and this engine already exists
        // on its own.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_engine->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~MemoryEngineFactory() override = default;
    // A counted reference, so the engine lives at least as long as the factory even if the test
    // lets go of its own.
    ComPtr<MemoryEngine> m_engine;
};

// Gives installDriver and isDriverPresent one common key, so names that differ in case or in the
// file form meet: "lmdb_odbc" installed makes "lmdb_odbc.dll" present. Just A to Z are folded ('A'
// is 65, plus 32 gives 97, 'a'); other letters keep their case.
std::u16string baseNameLowered(const std::u16string& name)
{
    std::u16string base = QEDriverCatalog::baseName(name);
    for (char16_t& c : base)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return base;
}

} // namespace

// The caller owns the reference returned and should take it with ComPtr::adopt; the destructor is
// private, so the engine ends through its reference count.
MemoryEngine* MemoryEngine::create(std::vector<std::u16string> allowedDrivers)
{
    return new MemoryEngine(std::move(allowedDrivers));
}

MemoryEngine::MemoryEngine(std::vector<std::u16string> allowedDrivers)
    : m_catalog(std::move(allowedDrivers)),
      m_connections(ComPtr<MemoryCollection>::adopt(MemoryCollection::create())),
      m_globalProperties(ComPtr<MemoryCollection>::adopt(MemoryCollection::create()))
{
    m_globalProperties->holdSettings();
}

// The manager and the connections were created with a pointer to this engine, and a client's
// reference can keep them alive after it. They are told here, while the collection still exists,
// that the engine is going.
MemoryEngine::~MemoryEngine()
{
    if (m_manager)
        m_manager->detachEngine();
    for (const ComPtr<IDispatch>& item : m_connections->items())
        if (MemoryConnection* connection = AsMemoryConnection(item.get()))
            connection->detachEngine();
}

HRESULT MemoryEngine::getConnections(IQECollection** connections)
{
    return HandOutObject<IQECollection>(m_connections.get(), connections);
}

HRESULT MemoryEngine::getGlobalProperties(IQECollection** properties)
{
    return HandOutObject<IQECollection>(m_globalProperties.get(), properties);
}

// Answers with another connection of the same identity, or with the given connection itself when
// there is none or `match` is not 1. Finding no partner is therefore a success, not an error.
HRESULT MemoryEngine::findMatchingConnection(IQEConnection* connection, LONG match, IQEConnection** shared)
{
    // Counted ahead of the checks, so refused and failing calls show in matchingCalls too.
    ++m_matchingCalls;
    if (!shared)
        return E_POINTER;
    *shared = nullptr;
    if (FAILED(m_matchingFailure))
        return m_matchingFailure;
    MemoryConnection* own = AsMemoryConnection(connection);
    if (!own)
        return E_INVALIDARG;
    // Sharing needs every part of the identity to match; a connection that
    // is already connected is preferred.
    IQEConnection* found = nullptr;
    if (match == 1) {
        const MemoryConnectionIdentity wanted = own->identity();
        for (const ComPtr<IDispatch>& item : m_connections->items()) {
            MemoryConnection* candidate = AsMemoryConnection(item.get());
            // Without a server name nothing is shared, since two empty names would compare equal
            // and join unrelated connections. The connection itself is skipped because it would
            // match its own identity.
            if (!candidate || candidate == own || wanted.server.empty() || !(candidate->identity() == wanted))
                continue;
            LONG state = 1;
            candidate->getState(&state);
            // The first match is kept until a connected one replaces it. With matches A (closed),
            // B (connected) and C (closed) the answer is B; were C connected as well, it would be
            // C, the last connected one.
            if (!found || state == QEConnectionConnected)
                found = candidate;
        }
    }
    return HandOutObject<IQEConnection>(found ? found : connection, shared);
}

HRESULT MemoryEngine::setLocale(LPCOLESTR locale)
{
    return KeepLocaleProperty(m_globalProperties.get(), locale, MemoryProperty::create());
}

// The connection joins the collection at once, before it has a driver or a server, so later
// matching calls already walk over it.
HRESULT MemoryEngine::newConnection(IQEConnection** connection)
{
    if (!connection)
        return E_POINTER;
    auto made = ComPtr<MemoryConnection>::adopt(MemoryConnection::create(this));
    m_connections->add(made.get());
    *connection = made.handOut();
    return S_OK;
}

HRESULT MemoryEngine::newProperty(IQEProperty** property)
{
    if (!property)
        return E_POINTER;
    *property = MemoryProperty::create();
    return S_OK;
}

HRESULT MemoryEngine::newQuery(IQEQuery** query)
{
    if (!query)
        return E_POINTER;
    *query = MemoryQuery::create();
    return S_OK;
}

HRESULT MemoryEngine::newLink(IQELink** link)
{
    if (!link)
        return E_POINTER;
    *link = MemoryLink::create();
    return S_OK;
}

HRESULT MemoryEngine::newSessionWriter(IQESessionWriter** writer)
{
    if (!writer)
        return E_POINTER;
    *writer = MemorySessionWriter::create(this);
    return S_OK;
}

HRESULT MemoryEngine::newSessionReader(IQESessionReader** reader)
{
    if (!reader)
        return E_POINTER;
    *reader = MemorySessionReader::create(this);
    return S_OK;
}

// The number is the count after the append, so the first session is 1 and 0 never names one.
uint32_t MemoryEngine::keepSession(const std::vector<ComPtr<IDispatch>>& objects)
{
    m_sessions.push_back(objects);
    return static_cast<uint32_t>(m_sessions.size());
}

// Turns the number back into an index: session 1 is element 0. The pointer leads into the vector,
// so use it before the next keepSession, which may move the elements.
const std::vector<ComPtr<IDispatch>>* MemoryEngine::findSession(uint32_t session) const
{
    if (session < 1 || session > m_sessions.size())
        return nullptr;
    return &m_sessions[session - 1];
}

HRESULT MemoryEngine::refreshDrivers()
{
    // Nothing needs reloading, since isDriverPresent reads the installed names on each call; the
    // count lets a test see that a refresh was asked for.
    ++m_refreshCount;
    return S_OK;
}

HRESULT MemoryEngine::newBoundValue(void* buffer, LONG length, LPCOLESTR name, IQEValue** value)
{
    if (!value)
        return E_POINTER;
    // A length of 0 is accepted with a real buffer; a negative length is refused.
    if (!buffer || length < 0)
        return E_INVALIDARG;
    *value = MemoryBoundValue::create(buffer, length, TextOf(name));
    return S_OK;
}

HRESULT MemoryEngine::newRange(IQEParameterRange** range)
{
    return CreateQEParameterRange(range);
}

HRESULT MemoryEngine::newSummaryField(IQESummaryField** field)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    if (FAILED(m_summaryFailure))
        return m_summaryFailure;
    // Kept before it is handed out, so a test can inspect through lastSummaryField what the caller
    // then fills in. A failed call leaves the previous field in place.
    m_lastSummary = ComPtr<QESummaryField>::adopt(QESummaryField::create());
    return HandOutObject<IQESummaryField>(m_lastSummary.get(), field);
}

HRESULT MemoryEngine::newSelection(IQESelection** selection)
{
    if (!selection)
        return E_POINTER;
    *selection = QESelection::create();
    return S_OK;
}

HRESULT MemoryEngine::newCondition(IQECondition** condition)
{
    if (!condition)
        return E_POINTER;
    *condition = QECondition::create();
    return S_OK;
}

HRESULT MemoryEngine::newExpressionField(LPCOLESTR, LONG, LONG, LONG, IDispatch* const*, IQEField** field)
{
    if (field)
        *field = nullptr;
    return E_NOTIMPL;
}

void MemoryEngine::installDriver(const std::u16string& name)
{
    // No check against the allow list happens here; a name outside it is stored, but
    // isDriverPresent still answers false.
    m_presentDrivers.insert(baseNameLowered(name));
}

bool MemoryEngine::isDriverPresent(const std::u16string& name) const
{
    return m_catalog.isAllowed(name) && m_presentDrivers.count(baseNameLowered(name)) != 0;
}

HRESULT MemoryEngine::getConnectionManager(IQEConnectionManager** manager)
{
    if (!manager)
        return E_POINTER;
    *manager = nullptr;
    if (!m_manager) {
        // The manager is made on the first request. Its callback reads the installed names when it
        // runs, so drivers installed later appear too. It captures the engine without a reference,
        // which is why the destructor must detach the manager.
        m_manager = ComPtr<QEConnectionManager>::adopt(QEConnectionManager::create(this, [this] {
            std::vector<QEDriverEntry> drivers;
            for (const std::u16string& name : m_presentDrivers)
                drivers.push_back({name, u"In-memory driver " + name, name + u".dll"});
            return drivers;
        }));
        if (!m_manager)
            return E_OUTOFMEMORY;
    }
    *manager = m_manager.handOut();
    return S_OK;
}

// Goes through newConnection, so connections set up by a test are found by matching just like
// those the code under test makes.
MemoryConnection* MemoryEngine::addConnection(const std::u16string& driver)
{
    ComPtr<IQEConnection> connection;
    newConnection(connection.out());
    connection->setDriverName(driver.c_str());
    // The engine's collection keeps the connection alive.
    return AsMemoryConnection(connection.get());
}

void InstallMemoryQueryEngine(MemoryEngine* engine)
{
    // Returns before a factory is made, because CreateInstance calls through its engine and could
    // not work with null.
    if (!engine) {
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        return;
    }
    auto factory = ComPtr<IClassFactory>::adopt(new MemoryEngineFactory(engine));
    RegisterQueryEngineClass(CLSID_QEEngine, factory.get());
}
