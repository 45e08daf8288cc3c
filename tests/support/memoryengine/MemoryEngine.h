#pragma once
// The in-memory query engine of the tests: connections, tables, fields,
// links and parameters held in memory, with drivers that are only names.
// A test builds the engine's content through the C++ operations below and
// lets the code under test reach it through the engine interfaces.
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <set>
#include <string>
#include <vector>

class MemoryCollection;
class MemoryConnection;
class QEConnectionManager;
class QESummaryField;

class MemoryEngine final : public QEObject<ComInterface<IQEEngine, IID_IQEEngine, IID_IDispatch>,
                                 ComInterface<IQEConnectionManagerSource, IID_IQEConnectionManagerSource>> {
public:
    // An engine that may name `allowedDrivers` (base names); none of them
    // is present until installDriver.
    static MemoryEngine* create(std::vector<std::u16string> allowedDrivers = QEDriverCatalog::defaultDrivers());

    HRESULT getConnections(IQECollection** connections) override;
    HRESULT getGlobalProperties(IQECollection** properties) override;
    HRESULT findMatchingConnection(IQEConnection* connection, LONG match, IQEConnection** shared) override;
    // Kept as the global property "Locale".
    HRESULT setLocale(LPCOLESTR locale) override;
    HRESULT newConnection(IQEConnection** connection) override;
    HRESULT newProperty(IQEProperty** property) override;
    HRESULT newQuery(IQEQuery** query) override;
    HRESULT newLink(IQELink** link) override;
    // Sessions stay in the engine (MemorySession.h).
    HRESULT newSessionWriter(IQESessionWriter** writer) override;
    HRESULT newSessionReader(IQESessionReader** reader) override;
    HRESULT refreshDrivers() override;
    HRESULT newBoundValue(void* buffer, LONG length, LPCOLESTR name, IQEValue** value) override;
    HRESULT newCondition(IQECondition** condition) override;
    HRESULT newSelection(IQESelection** selection) override;
    // E_NOTIMPL: the memory engine computes no SQL.
    HRESULT newExpressionField(LPCOLESTR text, LONG valueType, LONG length, LONG fieldCount,
        IDispatch* const* fields, IQEField** field) override;
    HRESULT newRange(IQEParameterRange** range) override;
    // A summary field of the engines' common kind, also kept as lastSummaryField.
    HRESULT newSummaryField(IQESummaryField** field) override;
    // Its drivers are those installed, by their base names in order.
    HRESULT getConnectionManager(IQEConnectionManager** manager) override;

    QESummaryField* lastSummaryField() const { return m_lastSummary.get(); }
    // Makes newSummaryField fail with `failure` (S_OK: makes again).
    void failSummaryFields(HRESULT failure) { m_summaryFailure = failure; }

    // Makes the driver present, as if it were installed.
    void installDriver(const std::u16string& name);
    bool isDriverPresent(const std::u16string& name) const;
    bool isDriverAllowed(const std::u16string& name) const { return m_catalog.isAllowed(name); }
    int refreshCount() const { return m_refreshCount; }
    // A new connection of the engine on `driver` (which must be allowed).
    MemoryConnection* addConnection(const std::u16string& driver);
    // Makes findMatchingConnection fail with `failure` (S_OK: answers again).
    void failMatching(HRESULT failure) { m_matchingFailure = failure; }
    int matchingCalls() const { return m_matchingCalls; }
    // Keeps the objects of a written session; the session's number.
    uint32_t keepSession(const std::vector<ComPtr<IDispatch>>& objects);
    // The objects of a kept session, null for a number that names none.
    const std::vector<ComPtr<IDispatch>>* findSession(uint32_t session) const;

private:
    explicit MemoryEngine(std::vector<std::u16string> allowedDrivers);
    ~MemoryEngine() override;

    QEDriverCatalog m_catalog;
    std::set<std::u16string> m_presentDrivers;
    ComPtr<MemoryCollection> m_connections;
    ComPtr<MemoryCollection> m_globalProperties;
    std::vector<std::vector<ComPtr<IDispatch>>> m_sessions;
    int m_refreshCount = 0;
    int m_matchingCalls = 0;
    HRESULT m_matchingFailure = S_OK;
    ComPtr<QESummaryField> m_lastSummary;
    HRESULT m_summaryFailure = S_OK;
    ComPtr<QEConnectionManager> m_manager;
};

// Registers `engine` as the engine component of the process (class
// CLSID_QEEngine); null revokes it.
void InstallMemoryQueryEngine(MemoryEngine* engine);
