/*
 * Plays a database connection from in-memory collections of properties, tables, parameters and
 * sub-connections, with answers a test can script. connect goes through the scripted results, the
 * driver check, the logon check and the sub-connections, in that order, and sets the state that
 * getState reports. The logon properties feed both the logon check and the identity by which
 * connections are compared, so a change to them counts from the next call on. Queued results are
 * used up one per call, while a scripted failure stays until it is reset. The engine is held
 * without a reference, so the calls that use it first test it for null.
 */
#include "tests/support/memoryengine/MemoryConnection.h"

#include "tests/support/memoryengine/MemoryComputedFields.h"

#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QEConnectionText.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QELogonDescription.h"
#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryEngine.h"
#include "tests/support/memoryengine/MemoryProperty.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryTable.h"

namespace {

// The logon property names the engine reads each part of the identity
// from, first non-empty wins.
constexpr const char16_t* ServerNames[] = {u"PreQEServerName", u"Server", u"Data Source", u"DSN"};
constexpr const char16_t* DatabaseNames[] = {u"PreQEDatabaseName", u"Database", u"DBQ", u"Initial Catalog", u"DB"};
constexpr const char16_t* UserNames[] = {u"UserId", u"User Id", u"UID", u"User", u"UserName"};
constexpr const char16_t* CredentialNames[] = {u"Password", u"PWD"};

ComPtr<MemoryCollection> newCollection()
{
    return ComPtr<MemoryCollection>::adopt(MemoryCollection::create());
}

// The first match in the collection's order wins, and items of another kind are passed over. The
// pointer is borrowed: it is good only as long as the property stays in the collection.
MemoryProperty* findProperty(MemoryCollection& properties, const std::u16string& name)
{
    for (const ComPtr<IDispatch>& item : properties.items()) {
        auto* property = dynamic_cast<MemoryProperty*>(item.get());
        if (property && SameNameIgnoringCase(property->name(), name))
            return property;
    }
    return nullptr;
}

template <size_t N> std::u16string firstText(MemoryCollection& properties, const char16_t* const (&names)[N])
{
    // A property that is there but empty does not end the search: with Server empty and DSN set to
    // north, the server is north.
    for (const char16_t* name : names)
        if (MemoryProperty* property = findProperty(properties, name); property && !property->textValue().empty())
            return property->textValue();
    return {};
}

} // namespace

// The queried reference is released on return, so the result is borrowed and lives only as long as
// the caller keeps `connection`.
MemoryConnection* AsMemoryConnection(IUnknown* connection)
{
    auto asked = ComPtr<IQEConnection>::query(connection, IID_IQEConnection);
    return dynamic_cast<MemoryConnection*>(asked.get());
}

MemoryConnection* MemoryConnection::create(MemoryEngine* engine)
{
    return new MemoryConnection(engine);
}

MemoryConnection::MemoryConnection(MemoryEngine* engine)
    : m_engine(engine),
      m_logonProperties(newCollection()),
      m_capabilities(newCollection()),
      m_tables(newCollection()),
      m_parameters(newCollection()),
      m_subConnections(newCollection())
{
    // Needed before the first setQueryObject: VariantCopy clears its destination, and would
    // otherwise try to free whatever the raw memory holds.
    VariantInit(&m_queryObject);
}

MemoryConnection::~MemoryConnection()
{
    // A table may outlive the connection when others hold references to it, so the tables are
    // detached while the collection can still list them.
    for (const ComPtr<IDispatch>& item : m_tables->items())
        if (MemoryTable* table = AsMemoryTable(item.get()))
            table->detachConnection();
    VariantClear(&m_queryObject);
}

HRESULT MemoryConnection::getEngine(IQEEngine** engine)
{
    if (!m_engine) {
        if (engine)
            *engine = nullptr;
        return E_UNEXPECTED;
    }
    return HandOutObject<IQEEngine>(m_engine, engine);
}

HRESULT MemoryConnection::getDriverName(BSTR* name)
{
    return HandOutText(m_driver, name);
}

// A refused name leaves the earlier driver in place, and without an engine every name is refused.
HRESULT MemoryConnection::setDriverName(LPCOLESTR name)
{
    const std::u16string driver = TextOf(name);
    if (!m_engine || !m_engine->isDriverAllowed(driver))
        return E_INVALIDARG;
    m_driver = driver;
    return S_OK;
}

HRESULT MemoryConnection::getServerType(BSTR* text)
{
    return HandOutText(m_serverType, text);
}

HRESULT MemoryConnection::getServerText(BSTR* text)
{
    return HandOutText(m_serverText, text);
}

HRESULT MemoryConnection::getLogonProperties(IQECollection** properties)
{
    return HandOutObject<IQECollection>(m_logonProperties.get(), properties);
}

HRESULT MemoryConnection::getConnectionText(BSTR* text)
{
    // The public pairs alone, as the real engine gives them; text that is
    // no pairs is not shown at all.
    QEConnectionPairs pairs;
    std::u16string shown;
    if (ParseConnectionText(m_connectionText, pairs))
        for (const auto& [name, value] : pairs)
            if (!IsSecretConnectionProperty(name, value))
                shown += name + u"=" + ConnectionTextValue(value) + u";";
    // Each pair ends in a semicolon, the last one too: two public pairs with the plain values 1
    // and 2 read a=1;b=2; and a text with secret pairs alone reads as empty.
    return HandOutText(shown, text);
}

// The text is kept as given and parsed only when it is read back. It does not fill the logon
// properties, so it changes neither the identity nor the logon check.
HRESULT MemoryConnection::putConnectionText(LPCOLESTR text)
{
    m_connectionText = TextOf(text);
    return S_OK;
}

HRESULT MemoryConnection::connect(LONG mode)
{
    // Recorded before anything can fail, so a test sees the refused connects and their mode as
    // well.
    ++m_connectCalls;
    m_lastConnectMode = mode;
    if (!m_engine)
        return E_UNEXPECTED;
    // A scripted result replaces the checks and skips the sub-connections too. Success sets the
    // state, failure leaves it as it was. With E_FAIL and S_OK queued, the first connect fails,
    // the second succeeds and the third runs the checks below.
    if (!m_scriptedResults.empty()) {
        const HRESULT result = m_scriptedResults.front();
        m_scriptedResults.pop_front();
        if (SUCCEEDED(result))
            m_state = QEConnectionConnected;
        return result;
    }
    if (!m_engine->isDriverPresent(m_driver))
        return QE_E_DRIVER_MISSING;
    // User and password are compared exactly, case included, with the first filled property of
    // their name lists. A refusal returns before the state is touched.
    if (m_logonRequired) {
        const MemoryConnectionIdentity who = identity();
        if (who.user != m_requiredUser || who.credential != m_requiredPassword)
            return QE_E_LOGON_REQUIRED;
    }
    // The connection's own state tells its own logon; a sub-connection that
    // fails fails a normal connect, and leaves a partial one partly done.
    m_state = QEConnectionConnected;
    for (const ComPtr<IDispatch>& item : m_subConnections->items()) {
        MemoryConnection* sub = AsMemoryConnection(item.get());
        LONG state = QEConnectionNotConnected;
        sub->getState(&state);
        // A sub-connection that is already connected is not connected again, so its call count
        // does not move.
        if (state == QEConnectionConnected)
            continue;
        const HRESULT result = sub->connect(mode);
        if (FAILED(result)) {
            // A partial connect goes on to the remaining sub-connections, any other mode stops at
            // the first failure. With one that fails followed by one that connects, a partial
            // connect returns S_OK, partly connected, with the second sub-connection connected.
            if (mode != QEConnectPartial)
                return result;
            m_state = QEConnectionPartlyConnected;
        }
    }
    return S_OK;
}

HRESULT MemoryConnection::disconnect()
{
    ++m_disconnectCalls;
    m_state = QEConnectionNotConnected;
    // The state is set directly, not through the sub-connection's disconnect, so its
    // disconnectCalls does not grow.
    for (const ComPtr<IDispatch>& item : m_subConnections->items())
        AsMemoryConnection(item.get())->setState(QEConnectionNotConnected);
    return S_OK;
}

HRESULT MemoryConnection::getState(LONG* state)
{
    if (!state)
        return E_POINTER;
    *state = m_state;
    return S_OK;
}

HRESULT MemoryConnection::getSqlQueryInfo(LONG* first, LONG* second)
{
    if (!first || !second)
        return E_POINTER;
    *first = m_sqlQueryInfo[0];
    *second = m_sqlQueryInfo[1];
    return S_OK;
}

HRESULT MemoryConnection::getTables(IQECollection** tables)
{
    // The failure bars only this call; addTable still enters tables while it is set.
    if (FAILED(m_tablesFailure)) {
        if (tables)
            *tables = nullptr;
        return m_tablesFailure;
    }
    return HandOutObject<IQECollection>(m_tables.get(), tables);
}

HRESULT MemoryConnection::getServerFunctionCategories(LONG, LONG, IQECollection** categories)
{
    // A new empty collection for each call, whose first reference goes to the caller.
    if (!categories)
        return E_POINTER;
    *categories = MemoryCollection::create();
    return S_OK;
}

HRESULT MemoryConnection::createExpressionField(LPCOLESTR text, LPCOLESTR name, LONG valueType, LONG length,
    LONG first, LONG second, IQEExpressionField** field)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    // A call without `field` is not counted, while one that meets the scripted failure or bad
    // arguments is. Either failure leaves lastExpressionField at the field made before.
    ++m_expressionCalls;
    if (FAILED(m_expressionFailure))
        return m_expressionFailure;
    if (!text || !*text || first != 0 || second != 0)
        return E_INVALIDARG;
    // The connection keeps its own reference, so a test can look at the field after the caller has
    // let go of it, until the next field takes its place.
    m_lastExpression = ComPtr<MemoryExpressionField>::adopt(
        MemoryExpressionField::create(this, TextOf(text), TextOf(name), valueType, length));
    m_lastExpression->tables().failAdd(m_expressionTableAddFailure);
    return HandOutObject<IQEExpressionField>(m_lastExpression.get(), field);
}

HRESULT MemoryConnection::getCapabilities(IQECollection** capabilities)
{
    ++m_capabilitiesCalls;
    // A queued result is answered with a null collection whatever its code; the capabilities are
    // handed out again once the queue is empty.
    if (!m_capabilitiesResults.empty()) {
        const HRESULT result = m_capabilitiesResults.front();
        m_capabilitiesResults.pop_front();
        if (capabilities)
            *capabilities = nullptr;
        return result;
    }
    return HandOutObject<IQECollection>(m_capabilities.get(), capabilities);
}

HRESULT MemoryConnection::addDataObjectTable(const VARIANT& object, LONG, const VARIANT&, IQEDataObjectTable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    // Only VT_UNKNOWN with a pointer in it is taken. A VT_DISPATCH variant is refused, although it
    // holds a COM object as well.
    if (object.vt != VT_UNKNOWN || !object.punkVal)
        return E_INVALIDARG;
    *table = MemoryDataObjectTable::create(this, object.punkVal);
    return S_OK;
}

HRESULT MemoryConnection::rebuildTables(LONG* first, LONG* second)
{
    if (first)
        *first = 0;
    if (second)
        *second = 0;
    return S_OK;
}

HRESULT MemoryConnection::addTable(LPCOLESTR location, LPCOLESTR subLocation, LPCOLESTR, LPCOLESTR alias, LONG kind,
    SHORT, IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    // Kinds 1 to 7 are taken, so 0 and 8 fail, as does an empty location. The table is made from
    // its location; the third text plays no part.
    if (kind < 1 || kind > 7 || TextOf(location).empty())
        return E_INVALIDARG;
    auto made = ComPtr<MemoryTable>::adopt(MemoryTable::create(this, TextOf(location), kind));
    made->setSubLocation(TextOf(subLocation));
    if (!TextOf(alias).empty())
        made->setAlias(alias);
    m_tables->add(made.get());
    *table = made.handOut();
    return S_OK;
}

HRESULT MemoryConnection::setReportLocation(LPCOLESTR path)
{
    m_reportLocation = TextOf(path);
    return S_OK;
}

HRESULT MemoryConnection::isSameConnection(IQEConnection* other, LONG, VARIANT_BOOL* same)
{
    // Compares what the two connections reach, not the objects: two separate ones with the same
    // driver base name, server, database, user and password are the same. A connection of another
    // kind answers false, not an error.
    MemoryConnection* theOther = AsMemoryConnection(other);
    return HandOutFlag(theOther && theOther->identity() == identity(), same);
}

HRESULT MemoryConnection::getQueryObject(VARIANT* object)
{
    if (!object)
        return E_POINTER;
    // The caller's variant may be uninitialized, and VariantCopy clears its destination before it
    // copies, so it has to be made empty first.
    VariantInit(object);
    return VariantCopy(object, &m_queryObject);
}

HRESULT MemoryConnection::setQueryObject(const VARIANT& object)
{
    // VariantCopy releases the object held so far and takes a copy or reference of its own, so the
    // caller still owns and clears `object`.
    return VariantCopy(&m_queryObject, &object);
}

HRESULT MemoryConnection::getParameters(IQECollection** parameters)
{
    return HandOutObject<IQECollection>(m_parameters.get(), parameters);
}

HRESULT MemoryConnection::getChangedParameters(IDispatch** changed)
{
    if (!changed)
        return E_POINTER;
    *changed = nullptr;
    return S_OK;
}

HRESULT MemoryConnection::setParameterValues(const VARIANT& values)
{
    ++m_parameterValueCalls;
    // The values are checked into a local list, so a refused set keeps those of the last accepted
    // call. The call is counted either way.
    std::vector<QEHeldValue> checked;
    if (const HRESULT result = CheckMemoryParameterValues(m_parameters->items(), values, checked); FAILED(result))
        return result;
    m_parameterValues = std::move(checked);
    return S_OK;
}

HRESULT MemoryConnection::getSubConnections(IQECollection** connections)
{
    return HandOutObject<IQECollection>(m_subConnections.get(), connections);
}

void MemoryConnection::requireLogon(const std::u16string& user, const std::u16string& password)
{
    m_logonRequired = true;
    m_requiredUser = user;
    m_requiredPassword = password;
}

void MemoryConnection::setSqlQueryInfo(LONG first, LONG second)
{
    m_sqlQueryInfo[0] = first;
    m_sqlQueryInfo[1] = second;
}

void MemoryConnection::setCapability(const std::u16string& name, const VARIANT& value)
{
    // Names match without regard to case, so setting Limit and then LIMIT leaves one property,
    // named Limit, with the second value.
    MemoryProperty* property = findProperty(*m_capabilities, name);
    if (!property) {
        const auto made = ComPtr<MemoryProperty>::adopt(MemoryProperty::create());
        made->setName(name.c_str());
        made->setConnectionKeyed(false);
        m_capabilities->add(made.get());
        // `made` ends with this block; from there on the collection's reference keeps the property
        // alive for the plain pointer.
        property = made.get();
    }
    property->setValue(value);
}

void MemoryConnection::setLogonProperty(const std::u16string& name, const VARIANT& value, LONG attributes)
{
    MemoryProperty* property = findProperty(*m_logonProperties, name);
    if (!property) {
        const auto made = ComPtr<MemoryProperty>::adopt(MemoryProperty::create());
        made->setName(name.c_str());
        made->setConnectionKeyed(false);
        m_logonProperties->add(made.get());
        property = made.get();
    }
    property->setValue(value);
    property->setAttributes(attributes);
}

std::u16string MemoryConnection::logonText(const std::u16string& name) const
{
    MemoryProperty* property = findProperty(*m_logonProperties, name);
    return property ? property->textValue() : std::u16string();
}

// A property that holds an empty string still has a value here; only a missing one, or one whose
// variant is VT_EMPTY, has none. logonText cannot tell a missing property from an empty text.
bool MemoryConnection::hasLogonValue(const std::u16string& name) const
{
    MemoryProperty* property = findProperty(*m_logonProperties, name);
    return property && property->value().vt != VT_EMPTY;
}

void MemoryConnection::addSubConnection(MemoryConnection* connection)
{
    m_subConnections->add(connection);
}

// The name must not be empty, since addTable refuses an empty location. The returned pointer is
// borrowed: `table` drops its reference on return and the connection's collection keeps the table.
MemoryTable* MemoryConnection::addTableNamed(const std::u16string& name)
{
    ComPtr<IQETable> table;
    addTable(name.c_str(), u"", name.c_str(), name.c_str(), 1, 0, table.out());
    return AsMemoryTable(table.get());
}

// Built anew from the current properties at each call. Only the server has a fallback, the server
// text; the other parts stay empty when no property fills them, and two empty parts compare equal.
MemoryConnectionIdentity MemoryConnection::identity() const
{
    MemoryCollection& properties = *m_logonProperties;
    std::u16string server = firstText(properties, ServerNames);
    if (server.empty())
        server = m_serverText;
    return {QEDriverCatalog::baseName(m_driver), server, firstText(properties, DatabaseNames),
        firstText(properties, UserNames), firstText(properties, CredentialNames)};
}

HRESULT MemoryConnection::getLogonPropertyDescription(IQECollection** description)
{
    // A scripted failure wins over a scripted description, and that one over the connection's own
    // tab, which is built from the current logon properties.
    if (FAILED(m_descriptionFailure)) {
        *description = nullptr;
        return m_descriptionFailure;
    }
    if (m_scriptedDescription) {
        *description = m_scriptedDescription.handOut();
        return S_OK;
    }
    const std::vector<QELogonField> fields = {
        {u"Server", u"Server", u"The server", QELogonTypeText, 0, {}, false, {}},
        {u"Database", u"Database", u"The database", QELogonTypeText, 0, {}, false, {}},
        {u"UserId", u"User ID", u"The user", QELogonTypeText, 0, {}, false, {}},
        {u"Password", u"Password", u"The user's password", QELogonTypeText, 0, {}, true, {}},
    };
    return BuildLogonDescription(u"Memory Logon", u"Connection", fields, m_logonProperties.get(), description);
}

HRESULT MemoryConnection::handleLogonRequest(const VARIANT& code, LPCOLESTR message, IQECollection* description,
    IQECollection** updates)
{
    // The scripted answer needs a place for the updates and a VT_I4 code. Any other request takes
    // the ordinary path below and is not recorded in logonRequests.
    if (m_logonAnswer && updates && code.vt == VT_I4) {
        // Recorded before the answer runs, so the request it is given is the one just added to the
        // list, with a null message kept as empty text.
        m_logonRequests.push_back({code.lVal, message ? std::u16string(message) : std::u16string()});
        *updates = m_logonAnswer(m_logonRequests.back());
        return S_OK;
    }
    return AnswerLogonRequest(code, description, updates);
}
