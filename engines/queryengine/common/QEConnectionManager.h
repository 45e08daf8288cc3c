#pragma once
// The connection manager an engine makes once (IQEConnectionManager.h): its
// folder of the open connections, its drivers, its fetch options, and the
// children each of its infos lists. It holds no reference to its engine,
// which detaches it when it goes: a manager kept longer answers
// E_UNEXPECTED.
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <functional>
#include <string>
#include <vector>

class QEDriverInfo;
class QEFetchOptions;

// One driver as the driver list shows it.
struct QEDriverEntry {
    std::u16string name;
    std::u16string description;
    std::u16string databaseDllName;
};

class QEConnectionManager final
    : public QEObject<ComInterface<IQEConnectionManager, IID_IQEConnectionManager, IID_IDispatch>> {
public:
    using DriverEntries = std::function<std::vector<QEDriverEntry>()>;
    // The manager of `engine`, whose drivers `drivers` gives at each
    // request; null when memory runs out.
    static QEConnectionManager* create(IQEEngine* engine, DriverEntries drivers);

    HRESULT getCurrentConnections(IQEDriverInfo** source) override;
    HRESULT getDriverList(IQEDriverList** drivers) override;
    HRESULT getFetchOptions(IQEFetchOptions** options) override;
    HRESULT wrapConnection(const VARIANT& connection, IQEDriverInfo** info) override;

    // Called by the engine as it goes.
    void detachEngine();
    // The children of `info` as its refresh lists them.
    HRESULT listChildren(const QEDriverInfo& info, std::vector<ComPtr<QEDriverInfo>>& children);

private:
    QEConnectionManager(IQEEngine* engine, DriverEntries drivers);
    ~QEConnectionManager() override;

    // The engine's connections that are connected, those of the driver
    // `dllName` alone unless it is empty.
    HRESULT openConnections(const std::u16string& dllName, std::vector<ComPtr<QEDriverInfo>>& children);
    // The tables of `connection` the fetch options admit, in its order.
    HRESULT connectionTables(IQEConnection* connection, const std::u16string& dllName,
        std::vector<ComPtr<QEDriverInfo>>& children);
    // The info of one of the engine's connections.
    HRESULT connectionInfo(IQEConnection* connection, ComPtr<QEDriverInfo>& info);

    IQEEngine* m_engine;
    DriverEntries m_drivers;
    ComPtr<QEFetchOptions> m_options;
};
