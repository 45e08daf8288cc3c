#pragma once
// The model object behind the automation proxy of a report's data
// interface (its IDatabase face). It lives and dies with the data
// interface, so the proxy is orphaned the moment the data interface goes.
// The proxy itself is made by a maker that the automation layer installs:
// the database layer does not know the automation classes.
#include "foundation/automation/CSObjectWithProxy.h"

class DBDataInterface;

class DBDataInterfaceProxyOwner final : public CSObjectWithProxy {
    DECLARE_DYNAMIC(DBDataInterfaceProxyOwner)
public:
    // Makes the proxy of `owner`; null when it cannot be made.
    using ProxyMaker = CSProxy* (*)(DBDataInterfaceProxyOwner& owner);
    // Installs `maker` (null: data interfaces hand out no proxy) and
    // returns the previous one.
    static ProxyMaker setProxyMaker(ProxyMaker maker);

    explicit DBDataInterfaceProxyOwner(DBDataInterface& dataInterface) : m_dataInterface(dataInterface) {}

    DBDataInterface& getDataInterface() const { return m_dataInterface; }
    // The data interface's report document; null without one.
    CSDoc* getDocument() const override;
    // A new proxy through the installed maker; null without one.
    CSProxy* createProxy() override;

private:
    DBDataInterface& m_dataInterface;
};
