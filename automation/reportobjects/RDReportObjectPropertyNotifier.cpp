/*
 * Relays property changes announced by the model to the automation object of the report object
 * concerned, if it already has one. One notifier is registered for the process: a changed dispid
 * goes on to the proxy's sinks, and a font reset empties the proxy's font slot.
 */
#include "automation/reportobjects/RDReportObjectPropertyNotifier.h"

#include "automation/reportobjects/RDProxyFontSlot.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "report/objects/RDObjectPropertyNotifier.h"
#include "report/objects/RDReportObject.h"

namespace {

class ProxyPropertyNotifier final : public RDObjectPropertyNotifier {
public:
    bool fireOnChanged(RDReportObject& object, DISPID dispid) override
    {
        // An object nobody asked for has nobody to tell: no proxy is made.
        if (!object.hasProxy())
            return true;
        auto* proxy = dynamic_cast<RDReportObjectProxy*>(object.getProxy());
        return proxy ? proxy->fireOnChanged(dispid) : true;
    }

    void detachFont(RDReportObject& object) override
    {
        auto* proxy = object.hasProxy() ? dynamic_cast<RDReportObjectProxy*>(object.getProxy()) : nullptr;
        if (RDProxyFontSlot* slot = proxy ? proxy->getFontSlot() : nullptr)
            (void)slot->attachFont(nullptr);
    }
};

} // namespace

void InstallReportObjectPropertyNotifier()
{
    // Static because install is handed its address, which has to outlive this call.
    static ProxyPropertyNotifier notifier;
    static const bool installed = (RDObjectPropertyNotifier::install(&notifier), true);
    (void)installed;
}
