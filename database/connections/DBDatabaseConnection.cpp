/*
 * Wraps one engine connection together with the data interface that owns it, and turns engine
 * results into the library's statuses. Copies share the same engine connection, so a change made
 * through one is seen through the others. Logon values pass through getPropertyBag and propertyAt,
 * while driver abilities are read from a separate collection by getCapability. Methods that return
 * a status leave a reported error behind on failure; the convenience readers built on them, such
 * as getStringProperty and hasBooleanCapability, clear it and answer with a plain value instead.
 * The matching, state and sub-connection methods ask the engine directly.
 */
#include "database/connections/DBDatabaseConnection.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QEObjectIdentity.h"
#include "database/engine/QETexts.h"
#include "database/engine/QEValueTypes.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(DBDatabaseConnection, CSObject)

namespace {

// Failure is told through `result`, and an item that is no IQEProperty becomes E_NOINTERFACE. A
// caller that finds `result` successful may therefore use the property without a null test.
ComPtr<IQEProperty> propertyAt(IQECollection& properties, const VARIANT& key, HRESULT& result)
{
    ComPtr<IDispatch> item;
    result = properties.getItem(key, item.out());
    if (FAILED(result))
        return {};
    auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    if (!property)
        result = E_NOINTERFACE;
    return property;
}

// Tries the names in array order and takes the first text that is not empty. With {"DSN",
// "Server"}, an empty DSN and a Server of "db1", the answer is "db1". A name the connection lacks
// is passed over without leaving an error.
template <size_t N> CString firstNonEmpty(const DBDatabaseConnection& connection, const char16_t* const (&names)[N])
{
    for (const char16_t* name : names) {
        CString text;
        if (connection.getStringProperty(name, text) && !text.IsEmpty())
            return text;
    }
    return {};
}

// The value as text; empty when it does not convert.
std::u16string textOf(const VARIANT& value)
{
    ScopedVariant converted;
    if (FAILED(VariantChangeType(converted.ptr(), &value, 0, VT_BSTR)) || !converted.get().bstrVal)
        return {};
    // The length comes from the BSTR itself, so a null character inside the value does not cut it
    // short.
    return std::u16string(converted.get().bstrVal, SysStringLen(converted.get().bstrVal));
}

} // namespace

DBDatabaseConnection::DBDatabaseConnection(DBDataInterface* owner) : m_owner(owner) {}

DBDatabaseConnection::DBDatabaseConnection(DBDataInterface* owner, IQEConnection* connection)
    : m_connection(connection), m_owner(owner)
{
}

// The new object takes its own reference to the same engine connection; nothing is logged on or
// duplicated in the engine.
DBDatabaseConnection::DBDatabaseConnection(const DBDatabaseConnection& other)
    : CSObject(), m_connection(other.m_connection), m_owner(other.m_owner)
{
}

DBDatabaseConnection& DBDatabaseConnection::operator=(const DBDatabaseConnection& other)
{
    m_connection = other.m_connection;
    m_owner = other.m_owner;
    return *this;
}

DBDatabaseConnection::~DBDatabaseConnection() = default;

void DBDatabaseConnection::assign(IQEConnection* connection, DBDataInterface* owner)
{
    m_connection = ComPtr<IQEConnection>(connection);
    m_owner = owner;
}

// A null pointer or an object of another class is unequal, as the dynamic_cast then gives null.
BOOL DBDatabaseConnection::isEqual(const CSObject* other) const
{
    const auto* connection = dynamic_cast<const DBDatabaseConnection*>(other);
    return connection && isSame(*connection);
}

// Compares the identity of the engine objects, not their logon values; isSameConnection goes on to
// ask the engine when this says no.
bool DBDatabaseConnection::isSame(const DBDatabaseConnection& other) const
{
    return SameCOMObject(m_connection.get(), other.m_connection.get());
}

CString DBDatabaseConnection::getDLLName() const
{
    if (!m_connection)
        return {};
    return ReadEngineText([&](BSTR* text) { return m_connection->getDriverName(text); });
}

CString DBDatabaseConnection::getServerTypeText() const
{
    if (!m_connection)
        return {};
    return ReadEngineText([&](BSTR* text) { return m_connection->getServerType(text); });
}

CString DBDatabaseConnection::getServerText() const
{
    if (!m_connection)
        return {};
    return ReadEngineText([&](BSTR* text) { return m_connection->getServerText(text); });
}

CString DBDatabaseConnection::getDescriptionText() const
{
    if (!m_connection)
        return {};
    return ReadEngineText([&](BSTR* text) { return m_connection->getConnectionText(text); });
}

uint32_t DBDatabaseConnection::putStringValue(const CString& text)
{
    if (!m_connection)
        return GetErrorInfoText(E_POINTER);
    return GetErrorInfoText(m_connection->putConnectionText(text));
}

// A driver name the engine refuses is not reported to the caller.
void DBDatabaseConnection::convertDriver(const CString& dllName)
{
    if (m_connection)
        (void)m_connection->setDriverName(dllName);
}

// Does nothing without an owner, a connection or a report path, and returns Ok in each case, even
// if the engine rejects the path.
uint32_t DBDatabaseConnection::setReportLocation(DBDataInterface* owner)
{
    if (owner && m_connection && !owner->getReportPath().IsEmpty())
        (void)m_connection->setReportLocation(owner->getReportPath());
    return Status::Ok;
}

// The way to the logon properties for the methods below. It fails with E_POINTER when there is no
// connection, so code after a successful call may rely on m_connection being set.
uint32_t DBDatabaseConnection::getPropertyBag(ComPtr<IQECollection>& properties) const
{
    if (!m_connection)
        return GetErrorInfoText(E_POINTER);
    return GetErrorInfoText(m_connection->getLogonProperties(properties.out()));
}

// Counts with the same rule that getPropertyAt numbers by: a property is skipped only when its
// attributes can be read and say hidden. `count` is written only after the whole walk succeeds.
uint32_t DBDatabaseConnection::getVisiblePropertyCount(int32_t& count) const
{
    ComPtr<IQECollection> properties;
    if (const uint32_t status = getPropertyBag(properties))
        return status;
    LONG total = 0;
    if (const HRESULT result = properties->getCount(&total); FAILED(result))
        return GetErrorInfoText(result);
    int32_t visible = 0;
    for (LONG index = 0; index < total; ++index) {
        HRESULT result = S_OK;
        ComPtr<IQEProperty> property = propertyAt(*properties, IndexKey(index), result);
        if (FAILED(result))
            return GetErrorInfoText(result);
        LONG attributes = 0;
        if (FAILED(property->getAttributes(&attributes)) || !(attributes & QEPropertyHidden))
            ++visible;
    }
    count = visible;
    return Status::Ok;
}

uint32_t DBDatabaseConnection::getPropertyAt(int32_t visibleIndex, CString& name, VARIANT& value,
    int32_t& attributes) const
{
    ComPtr<IQECollection> properties;
    if (const uint32_t status = getPropertyBag(properties))
        return status;
    LONG total = 0;
    if (const HRESULT result = properties->getCount(&total); FAILED(result))
        return GetErrorInfoText(result);
    // Numbers the visible properties from 0. If the second of five is hidden, visibleIndex 1 skips
    // engine index 1 and lands on engine index 2. An index that is negative or too large is never
    // met and ends in DISP_E_BADINDEX.
    int32_t visibleSeen = -1;
    for (LONG index = 0; index < total; ++index) {
        HRESULT result = S_OK;
        ComPtr<IQEProperty> property = propertyAt(*properties, IndexKey(index), result);
        if (FAILED(result))
            return GetErrorInfoText(result);
        LONG propertyAttributes = 0;
        if (SUCCEEDED(property->getAttributes(&propertyAttributes)) && (propertyAttributes & QEPropertyHidden))
            continue;
        if (++visibleSeen != visibleIndex)
            continue;
        name = ReadEngineText([&](BSTR* text) { return property->getName(text); });
        VariantClear(&value);
        result = property->getValue(&value);
        if (SUCCEEDED(result))
            return Status::Ok;
        // A secret value may be unreadable; its name and attributes still tell
        // the caller what to ask for.
        if (SUCCEEDED(property->getAttributes(&propertyAttributes))) {
            attributes = propertyAttributes;
            // An unreadable secret counts as success with an empty value; for other properties the
            // failed read is reported.
            if (propertyAttributes & QEPropertySecret)
                return Status::Ok;
        }
        return GetErrorInfoText(result);
    }
    return GetErrorInfoText(DISP_E_BADINDEX);
}

uint32_t DBDatabaseConnection::getPropertyValue(const CString& name, VARIANT& value) const
{
    ComPtr<IQECollection> properties;
    if (const uint32_t status = getPropertyBag(properties))
        return status;
    VARIANT key = NameKey(name);
    if (!key.bstrVal)
        return ReportError(Status::MemoryFull);
    HRESULT result = S_OK;
    ComPtr<IQEProperty> property = propertyAt(*properties, key, result);
    // Freed before the test below, so that both ways out release the key's string.
    VariantClear(&key);
    if (FAILED(result))
        return GetErrorInfoText(result);
    VariantClear(&value);
    return GetErrorInfoText(property->getValue(&value));
}

// True when the property exists and its value converts to text; otherwise `text` keeps what it
// held. A missing property is an ordinary answer here, so the error that getPropertyValue reported
// is cleared.
bool DBDatabaseConnection::getStringProperty(const CString& name, CString& text) const
{
    ScopedVariant value;
    ScopedVariant converted;
    bool found = getPropertyValue(name, value.get()) == Status::Ok
        && SUCCEEDED(VariantChangeType(converted.ptr(), value.ptr(), 0, VT_BSTR));
    if (found) {
        BSTR held = converted.get().bstrVal;
        // A null BSTR stands for an empty string and still counts as found.
        text = held ? CString(held, static_cast<int>(SysStringLen(held))) : CString();
    }
    ClearCurrentError();
    return found;
}

// Works like getStringProperty with a conversion to VT_I4: a text value of "12" gives 12, while
// "abc" gives false and leaves `number` alone.
bool DBDatabaseConnection::getIntProperty(const CString& name, int32_t& number) const
{
    ScopedVariant value;
    ScopedVariant converted;
    bool found = getPropertyValue(name, value.get()) == Status::Ok
        && SUCCEEDED(VariantChangeType(converted.ptr(), value.ptr(), 0, VT_I4));
    if (found)
        number = converted.get().lVal;
    ClearCurrentError();
    return found;
}

// Changes the named property, or adds it when the collection has none of that name. The caller's
// attributes are kept, and the secret flag is added when the name or value calls for it, so
// passing 0 does not make a password visible.
uint32_t DBDatabaseConnection::setProperty(const CString& name, const VARIANT& value, int32_t attributes)
{
    ComPtr<IQECollection> properties;
    if (const uint32_t status = getPropertyBag(properties))
        return status;
    VARIANT key = NameKey(name);
    if (!key.bstrVal)
        return ReportError(Status::MemoryFull);
    HRESULT result = S_OK;
    ComPtr<IQEProperty> property = propertyAt(*properties, key, result);
    VariantClear(&key);
    // Only an unknown name leads to a new property; any other lookup failure is returned. The new
    // one joins the collection first and then goes through the same type, value and attribute
    // steps as an existing one.
    if (result == DISP_E_BADINDEX) {
        ComPtr<IQEEngine> engine;
        result = m_connection->getEngine(engine.out());
        if (SUCCEEDED(result))
            result = engine->newProperty(property.out());
        if (SUCCEEDED(result))
            result = property->setName(name);
        if (SUCCEEDED(result))
            result = property->setDisplayName(name);
        if (SUCCEEDED(result))
            result = property->setDescription(u"Description for " + name + u" property");
        if (SUCCEEDED(result))
            result = properties->add(property.get());
    }
    if (FAILED(result))
        return GetErrorInfoText(result);
    // An object is no text a connection could save or show.
    const bool object = value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN;
    if (!object && IsSecretConnectionProperty(name.str(), textOf(value)))
        attributes |= QEPropertySecret;
    // The type follows the variant and is set ahead of the value; the attributes come last. The
    // first failing step stops the rest.
    result = property->setType(VariantTypeToEngineType(value.vt));
    if (SUCCEEDED(result))
        result = property->setValue(value);
    if (SUCCEEDED(result))
        result = property->setAttributes(attributes);
    return GetErrorInfoText(result);
}

uint32_t DBDatabaseConnection::setStringProperty(const CString& name, const CString& text, int32_t attributes)
{
    // NameKey serves here as a maker of string variants. The variant belongs to this method and is
    // cleared after setProperty, whatever its status.
    VARIANT value = NameKey(text);
    if (!value.bstrVal)
        return ReportError(Status::MemoryFull);
    const uint32_t status = setProperty(name, value, attributes);
    VariantClear(&value);
    return status;
}

// Reads a capability of `engineObject` when one is given, else of this connection, and converts it
// to `wanted`. With neither, the starting E_POINTER is what gets reported.
uint32_t DBDatabaseConnection::getCapability(const CString& name, VARIANT& value, VARTYPE wanted,
    IUnknown* engineObject) const
{
    ComPtr<IQECollection> capabilities;
    HRESULT result = E_POINTER;
    if (engineObject) {
        // Any engine object that keeps capabilities is one of these.
        if (auto connection = ComPtr<IQEConnection>::query(engineObject, IID_IQEConnection))
            result = connection->getCapabilities(capabilities.out());
        else
            result = E_NOINTERFACE;
    } else if (m_connection) {
        result = m_connection->getCapabilities(capabilities.out());
    }
    if (FAILED(result))
        return GetErrorInfoText(result);
    VARIANT key = NameKey(name);
    if (!key.bstrVal)
        return ReportError(Status::MemoryFull);
    ComPtr<IQEProperty> property = propertyAt(*capabilities, key, result);
    VariantClear(&key);
    if (FAILED(result))
        return GetErrorInfoText(result);
    VariantClear(&value);
    result = property->getValue(&value);
    // The conversion is done in place, which VariantChangeType allows; a value already of the
    // wanted type is left as it is.
    if (SUCCEEDED(result) && value.vt != wanted)
        result = VariantChangeType(&value, &value, 0, wanted);
    return GetErrorInfoText(result);
}

// Empty when the capability is missing or cannot be read, which a caller cannot tell from a driver
// that gives an empty prefix.
CString DBDatabaseConnection::getQuotePrefix() const
{
    ScopedVariant value;
    CString prefix;
    if (getCapability(DBConnectionPropertyNames::QuotePrefix, value.get(), VT_BSTR) == Status::Ok
        && value.get().vt == VT_BSTR && value.get().bstrVal)
        prefix = CString(value.get().bstrVal, static_cast<int>(SysStringLen(value.get().bstrVal)));
    ClearCurrentError();
    return prefix;
}

bool DBDatabaseConnection::hasBooleanCapability(const char16_t* name) const
{
    ScopedVariant value;
    // The value is converted to VT_BOOL first, so a driver that answers with the integer 1 counts
    // as true. A missing capability or a failed read is false.
    const bool answer = getCapability(name, value.get(), VT_BOOL) == Status::Ok && value.get().vt == VT_BOOL
        && value.get().boolVal != VARIANT_FALSE;
    ClearCurrentError();
    return answer;
}

bool DBDatabaseConnection::supportsExpressions() const
{
    return hasBooleanCapability(DBConnectionPropertyNames::ExpressionsSupported);
}

bool DBDatabaseConnection::canHandleParameterizedCommand() const
{
    return hasBooleanCapability(DBConnectionPropertyNames::ParameterizedCommand);
}

// Both numbers must match: 1 and 2 give true, 1 and 3 give false, as do a failing call and an
// empty wrapper.
bool DBDatabaseConnection::isSqlQueryConnection() const
{
    LONG first = 0;
    LONG second = 0;
    return m_connection && SUCCEEDED(m_connection->getSqlQueryInfo(&first, &second)) && first == 1 && second == 2;
}

void DBDatabaseConnection::getServerDatabaseUser(CString& server, CString& database, CString& user) const
{
    server = firstNonEmpty(*this, DBConnectionPropertyNames::Server);
    // Only the server has a fallback, the engine's own server text; database and user stay empty
    // when none of their names has a value.
    if (server.IsEmpty())
        server = getServerText();
    database = firstNonEmpty(*this, DBConnectionPropertyNames::Database);
    user = firstNonEmpty(*this, DBConnectionPropertyNames::User);
}

void DBDatabaseConnection::getUserName(CString& user) const
{
    user = firstNonEmpty(*this, DBConnectionPropertyNames::User);
}

// Empty server, database and user texts are skipped, so they keep the connection's present values
// and cannot be used to blank them. An empty password is written only on request. The first
// failure ends the work, and values written before it stay.
uint32_t DBDatabaseConnection::setLogonInfo(const CString& server, const CString& database, const CString& user,
    const CString& password, bool writeEmptyPassword)
{
    using namespace DBConnectionPropertyNames;
    CString serverType;
    // A server type already present is kept; otherwise the engine's own text for it is filled in.
    if (!getStringProperty(ServerType, serverType) || serverType.IsEmpty())
        if (const uint32_t status = setStringProperty(ServerType, getServerTypeText(), 0))
            return status;
    const struct {
        const char16_t* name;
        const CString& text;
    } texts[] = {{ServerName, server}, {DatabaseName, database}, {UserId, user}};
    for (const auto& entry : texts)
        if (!entry.text.IsEmpty())
            if (const uint32_t status = setStringProperty(entry.name, entry.text, 0))
                return status;
    if (!password.IsEmpty() || writeEmptyPassword)
        return setStringProperty(Password, password, QEPropertySecret);
    return Status::Ok;
}

uint32_t DBDatabaseConnection::setServerType(const CString& text)
{
    return setStringProperty(DBConnectionPropertyNames::ServerType, text, 0);
}

uint32_t DBDatabaseConnection::setConnectionString(const CString& text)
{
    return setStringProperty(DBConnectionPropertyNames::ConnectionString, text, 0);
}

// `text` keeps its earlier content when the property is missing, so the caller should pass an
// empty string.
void DBDatabaseConnection::getSessionUserID(CString& text) const
{
    getStringProperty(DBConnectionPropertyNames::SessionUserId, text);
}

// Unlike setLogonInfo, this writes empty values too, which lets a caller blank the session logon.
uint32_t DBDatabaseConnection::setSessionInfo(const CString& user, const CString& password)
{
    if (const uint32_t status = setStringProperty(DBConnectionPropertyNames::SessionUserId, user, 0))
        return status;
    return setStringProperty(DBConnectionPropertyNames::SessionPassword, password, QEPropertySecret);
}

// Gives -1 without a connection or when the engine cannot tell, instead of passing off the
// starting value as a real state.
int32_t DBDatabaseConnection::getState() const
{
    LONG state = QEConnectionNotConnected;
    if (!m_connection || FAILED(m_connection->getState(&state)))
        return -1;
    return state;
}

bool DBDatabaseConnection::isConnected(bool partialEnough) const
{
    const int32_t state = getState();
    // A partly connected state is enough only when the caller says so.
    return state == QEConnectionConnected || (partialEnough && state == QEConnectionPartlyConnected);
}

bool DBDatabaseConnection::isDisconnected() const
{
    return getState() == QEConnectionNotConnected;
}

// The identity test comes first and spares the engine call. After it the engine decides by `flag`,
// and a failed call counts as not the same.
bool DBDatabaseConnection::isSameConnection(const DBDatabaseConnection& other, int32_t flag) const
{
    if (isSame(other))
        return true;
    VARIANT_BOOL same = VARIANT_FALSE;
    return m_connection && SUCCEEDED(m_connection->isSameConnection(other.m_connection.get(), flag, &same))
        && same == VARIANT_TRUE;
}

uint32_t DBDatabaseConnection::findMatchingConnection(DBDatabaseConnection& match, int32_t matchLogOnInfo) const
{
    ComPtr<IQEEngine> engine;
    ComPtr<IQEConnection> shared;
    HRESULT result = m_connection ? m_connection->getEngine(engine.out()) : E_POINTER;
    if (SUCCEEDED(result))
        result = engine->findMatchingConnection(m_connection.get(), matchLogOnInfo, shared.out());
    // A call that succeeds but returns no connection is also a miss; E_FAIL then stands in as the
    // cause, as there is no failing result to report.
    if (FAILED(result) || !shared)
        return ReportError(Status::MatchingConnectionNotFound, GetErrorInfoText(FAILED(result) ? result : E_FAIL));
    // The match gets this object's owner, not the one it had before. On failure `match` is left
    // unchanged.
    match.assign(shared.get(), m_owner);
    return Status::Ok;
}

uint32_t DBDatabaseConnection::getSubConnections(ComPtr<IQECollection>& connections) const
{
    if (!m_connection)
        return GetErrorInfoText(E_POINTER);
    return GetErrorInfoText(m_connection->getSubConnections(connections.out()));
}

uint32_t DBDatabaseConnection::getSubConnectionCount(int16_t& count) const
{
    ComPtr<IQECollection> connections;
    if (const uint32_t status = getSubConnections(connections))
        return status;
    LONG total = 0;
    if (const HRESULT result = connections->getCount(&total); FAILED(result))
        return GetErrorInfoText(result);
    count = static_cast<int16_t>(total);
    return Status::Ok;
}

// Finds the first connection that still needs a logon: this one, then its direct sub-connections
// in engine order. It does not go down to their own sub-connections.
bool DBDatabaseConnection::firstUnconnected(bool partialEnough, DBDatabaseConnection& unconnected) const
{
    if (!isConnected(partialEnough)) {
        // The copy shares the engine connection, so logging on through `unconnected` logs on this
        // very connection.
        unconnected = *this;
        return true;
    }
    ComPtr<IQECollection> connections;
    LONG total = 0;
    // Sub-connections that cannot be listed are treated as none, and the error is cleared because
    // the caller only gets a yes or no.
    if (getSubConnections(connections) != Status::Ok || FAILED(connections->getCount(&total))) {
        ClearCurrentError();
        return false;
    }
    for (LONG index = 0; index < total; ++index) {
        ComPtr<IDispatch> item;
        if (FAILED(connections->getItem(IndexKey(index), item.out())))
            return false;
        // The queried pointer lasts only to the end of this statement; `sub` takes its own
        // reference and so outlives it.
        DBDatabaseConnection sub(m_owner, ComPtr<IQEConnection>::query(item.get(), IID_IQEConnection).get());
        if (!sub.isConnected(partialEnough)) {
            unconnected = sub;
            return true;
        }
    }
    return false;
}
