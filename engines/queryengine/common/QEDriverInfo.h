#pragma once
// The info objects a connection manager hands out (IQEConnectionManager.h):
// a folder, a driver, a connection or a table, each listing its children
// through the manager that made it; the collection of such infos; and the
// list of the drivers.
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEItemCollection.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

class QEConnectionManager;

// Infos found by their names.
class QEDriverInfoCollection final : public QEItemCollection {
public:
    static QEDriverInfoCollection* create();

private:
    QEDriverInfoCollection() = default;
    ~QEDriverInfoCollection() override = default;
    std::u16string nameOf(IDispatch* item) const override;
};

class QEDriverInfo final : public QEObject<ComInterface<IQEDriverInfo, IID_IQEDriverInfo, IID_IDispatch>> {
public:
    struct Facts {
        std::u16string name;
        std::u16string description;
        LONG infoType = QEInfoObject;
        std::u16string databaseDllName;
        ComPtr<IQEConnection> connection;
        ComPtr<IQETable> table;
    };
    // An info of `facts` whose refresh asks `manager` for its children;
    // null when memory runs out.
    static QEDriverInfo* create(Facts facts, QEConnectionManager* manager);

    HRESULT getName(BSTR* name) override;
    HRESULT getDescription(BSTR* description) override;
    HRESULT getInfoType(LONG* type) override;
    HRESULT getDatabaseDllName(BSTR* name) override;
    HRESULT getConnection(IQEConnection** connection) override;
    HRESULT getTable(IQETable** table) override;
    // The children stay as they were when the listing fails.
    HRESULT refresh() override;
    HRESULT getChildren(IQECollection** children) override;

    const Facts& facts() const { return m_facts; }

private:
    QEDriverInfo(Facts facts, QEConnectionManager* manager);
    ~QEDriverInfo() override;

    Facts m_facts;
    ComPtr<QEConnectionManager> m_manager;
    ComPtr<QEDriverInfoCollection> m_children;
};

class QEDriverList final : public QEObject<ComInterface<IQEDriverList, IID_IQEDriverList, IID_IDispatch>> {
public:
    // Null when memory runs out.
    static QEDriverList* create(std::vector<ComPtr<QEDriverInfo>> items);

    HRESULT getCount(LONG* count) override;
    HRESULT getItem(LONG index, IQEDriverInfo** item) override;

private:
    explicit QEDriverList(std::vector<ComPtr<QEDriverInfo>> items) : m_items(std::move(items)) {}
    ~QEDriverList() override = default;

    std::vector<ComPtr<QEDriverInfo>> m_items;
};
