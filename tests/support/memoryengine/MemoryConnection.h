#pragma once
// An in-memory connection. It lets a logon in when its logon properties
// give the user and password it was told to want (any, unless told), and
// its driver is present; a test may script the results of its connects.
// The logon properties callers add and the connection text follow the
// connection-key list as the real engine does (QEConnectionKeys.h): what is
// not public is secret, and the connection text shows only public pairs.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQELogonDescription.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "platform/com/ComPtr.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class MemoryCollection;
class MemoryEngine;
class MemoryExpressionField;
class MemoryTable;

// Who a connection reaches: the parts that must all match for two
// connections to be shared.
struct MemoryConnectionIdentity {
    std::u16string driver;
    std::u16string server;
    std::u16string database;
    std::u16string user;
    std::u16string credential;
    bool operator==(const MemoryConnectionIdentity&) const = default;
};

class MemoryConnection final
    : public QEObject<ComInterface<IQEConnection, IID_IQEConnection, IID_IDispatch>,
          ComInterface<IQELogonDescription, IID_IQELogonDescription>> {
public:
    static MemoryConnection* create(MemoryEngine* engine);

    HRESULT getEngine(IQEEngine** engine) override;
    HRESULT getDriverName(BSTR* name) override;
    HRESULT setDriverName(LPCOLESTR name) override;
    HRESULT getServerType(BSTR* text) override;
    HRESULT getServerText(BSTR* text) override;
    HRESULT getLogonProperties(IQECollection** properties) override;
    HRESULT getConnectionText(BSTR* text) override;
    HRESULT putConnectionText(LPCOLESTR text) override;
    HRESULT connect(LONG mode) override;
    HRESULT disconnect() override;
    HRESULT getState(LONG* state) override;
    HRESULT getSqlQueryInfo(LONG* first, LONG* second) override;
    HRESULT getTables(IQECollection** tables) override;
    HRESULT getServerFunctionCategories(LONG first, LONG second, IQECollection** categories) override;
    HRESULT getCapabilities(IQECollection** capabilities) override;
    // A MemoryExpressionField of what it is given; E_INVALIDARG for an
    // empty text.
    HRESULT createExpressionField(LPCOLESTR text, LPCOLESTR name, LONG valueType, LONG length, LONG first,
        LONG second, IQEExpressionField** field) override;
    HRESULT addDataObjectTable(const VARIANT& object, LONG kind, const VARIANT& options,
        IQEDataObjectTable** table) override;
    HRESULT rebuildTables(LONG* first, LONG* second) override;
    HRESULT addTable(LPCOLESTR location, LPCOLESTR subLocation, LPCOLESTR name, LPCOLESTR alias, LONG kind,
        SHORT value, IQETable** table) override;
    HRESULT setReportLocation(LPCOLESTR path) override;
    HRESULT isSameConnection(IQEConnection* other, LONG flag, VARIANT_BOOL* same) override;
    HRESULT getQueryObject(VARIANT* object) override;
    HRESULT setQueryObject(const VARIANT& object) override;
    HRESULT getParameters(IQECollection** parameters) override;
    HRESULT getChangedParameters(IDispatch** changed) override;
    // Keeps the values after checking them against the connection's
    // parameters (CheckMemoryParameterValues).
    HRESULT setParameterValues(const VARIANT& values) override;
    HRESULT getSubConnections(IQECollection** connections) override;
    // The tab of the server, database, user and password (secret).
    HRESULT getLogonPropertyDescription(IQECollection** description) override;
    // An empty update list: no property asks for requests.
    HRESULT handleLogonRequest(const VARIANT& code, LPCOLESTR message, IQECollection* description,
        IQECollection** updates) override;

    // The expression field made last, null before the first.
    MemoryExpressionField* lastExpressionField() const { return m_lastExpression.get(); }
    // Makes createExpressionField fail with `failure` (S_OK: makes again).
    void failExpressionFields(HRESULT failure) { m_expressionFailure = failure; }
    int expressionFieldCalls() const { return m_expressionCalls; }
    // The table collections of the expressions made from now on fail
    // their VARIANT add with `failure`.
    void failTableAddsOfNewExpressions(HRESULT failure) { m_expressionTableAddFailure = failure; }

    // The engine forgets the connection's engine when it goes first.
    void detachEngine() { m_engine = nullptr; }

    // Set-up and inspection by tests.
    void setServerType(const std::u16string& text) { m_serverType = text; }
    void setServerText(const std::u16string& text) { m_serverText = text; }
    // The text putConnectionText last took, secret pairs included.
    const std::u16string& givenConnectionText() const { return m_connectionText; }
    // The user and password a connect wants in the logon properties.
    void requireLogon(const std::u16string& user, const std::u16string& password);
    // The next connects answer these results in turn, before any check.
    void scriptConnectResults(std::deque<HRESULT> results) { m_scriptedResults = std::move(results); }
    // Connected as if by a connect, without one.
    void setState(LONG state) { m_state = state; }
    int connectCalls() const { return m_connectCalls; }
    int disconnectCalls() const { return m_disconnectCalls; }
    LONG lastConnectMode() const { return m_lastConnectMode; }
    void setSqlQueryInfo(LONG first, LONG second);
    void setCapability(const std::u16string& name, const VARIANT& value);
    // The next requests for the capabilities fail with these results in
    // turn; every request is counted.
    void scriptCapabilitiesResults(std::deque<HRESULT> results) { m_capabilitiesResults = std::move(results); }
    int capabilitiesCalls() const { return m_capabilitiesCalls; }
    // A logon property as the engine itself makes it, secret exactly when
    // `attributes` say so: the test stands for an engine whose own answers
    // (a vendor's name, a dictionary's load) are no keys of the list. A
    // property a caller adds is judged by the list.
    void setLogonProperty(const std::u16string& name, const VARIANT& value, LONG attributes);
    std::u16string logonText(const std::u16string& name) const;
    bool hasLogonValue(const std::u16string& name) const;
    const std::u16string& reportLocation() const { return m_reportLocation; }
    void addSubConnection(MemoryConnection* connection);
    // A table of kind 1 named `name` (alias the same).
    MemoryTable* addTableNamed(const std::u16string& name);
    MemoryConnectionIdentity identity() const;
    // Makes getTables fail with `failure` (S_OK: answers again).
    void failTables(HRESULT failure) { m_tablesFailure = failure; }
    // The values setParameterValues last took, one per input parameter.
    const std::vector<QEHeldValue>& parameterValues() const { return m_parameterValues; }
    int parameterValueCalls() const { return m_parameterValueCalls; }
    // The logon property description handed out from now on (null: the
    // connection's own), or the failure its request answers.
    void scriptLogonDescription(IQECollection* description) { m_scriptedDescription = ComPtr<IQECollection>(description); }
    void failLogonDescription(HRESULT failure) { m_descriptionFailure = failure; }
    // A logon request sent with `code` and `message`, as the connection received it.
    struct LogonRequest {
        LONG code;
        std::u16string message;
    };
    // What a logon request answers from now on: an update list (a new
    // reference) or null; unset, an empty list.
    using LogonAnswer = std::function<IQECollection*(const LogonRequest& request)>;
    void scriptLogonAnswer(LogonAnswer answer) { m_logonAnswer = std::move(answer); }
    const std::vector<LogonRequest>& logonRequests() const { return m_logonRequests; }

private:
    explicit MemoryConnection(MemoryEngine* engine);
    ~MemoryConnection() override;

    MemoryEngine* m_engine;
    std::u16string m_driver;
    std::u16string m_serverType;
    std::u16string m_serverText;
    std::u16string m_connectionText;
    std::u16string m_reportLocation;
    bool m_logonRequired = false;
    std::u16string m_requiredUser;
    std::u16string m_requiredPassword;
    std::deque<HRESULT> m_scriptedResults;
    std::deque<HRESULT> m_capabilitiesResults;
    int m_capabilitiesCalls = 0;
    LONG m_state = 1;
    LONG m_lastConnectMode = -1;
    int m_connectCalls = 0;
    int m_disconnectCalls = 0;
    LONG m_sqlQueryInfo[2] = {0, 0};
    HRESULT m_tablesFailure = S_OK;
    VARIANT m_queryObject;
    ComPtr<MemoryCollection> m_logonProperties;
    ComPtr<MemoryCollection> m_capabilities;
    ComPtr<MemoryExpressionField> m_lastExpression;
    HRESULT m_expressionFailure = S_OK;
    int m_expressionCalls = 0;
    HRESULT m_expressionTableAddFailure = S_OK;
    ComPtr<MemoryCollection> m_tables;
    ComPtr<MemoryCollection> m_parameters;
    ComPtr<MemoryCollection> m_subConnections;
    std::vector<QEHeldValue> m_parameterValues;
    int m_parameterValueCalls = 0;
    ComPtr<IQECollection> m_scriptedDescription;
    HRESULT m_descriptionFailure = S_OK;
    LogonAnswer m_logonAnswer;
    std::vector<LogonRequest> m_logonRequests;
};

// The in-memory connection behind `connection`, or null for another kind.
MemoryConnection* AsMemoryConnection(IUnknown* connection);
