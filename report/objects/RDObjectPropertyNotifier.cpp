/*
 * Holds one process-wide notifier pointer and sends property changes of report objects through it.
 * Both object methods read the pointer afresh on each call, so installing another notifier takes
 * effect with the next change.
 */
#include "report/objects/RDObjectPropertyNotifier.h"

#include "report/objects/RDReportObject.h"

namespace {

RDObjectPropertyNotifier*& installedNotifier()
{
    static RDObjectPropertyNotifier* notifier = nullptr;
    return notifier;
}

} // namespace

RDObjectPropertyNotifier* RDObjectPropertyNotifier::install(RDObjectPropertyNotifier* notifier)
{
    RDObjectPropertyNotifier* previous = installedNotifier();
    installedNotifier() = notifier;
    return previous;
}

RDObjectPropertyNotifier* RDObjectPropertyNotifier::installed()
{
    return installedNotifier();
}

bool RDReportObject::firePropertyChanged(DISPID dispid)
{
    RDObjectPropertyNotifier* notifier = RDObjectPropertyNotifier::installed();
    // Without a notifier the answer is true, so a caller can take false to mean that a client
    // refused.
    return notifier ? notifier->fireOnChanged(*this, dispid) : true;
}

void RDReportObject::resetProxyFont()
{
    constexpr DISPID textColorMember = 0x75;
    constexpr DISPID fontMember = 0x76;
    RDObjectPropertyNotifier* notifier = RDObjectPropertyNotifier::installed();
    if (!notifier || !hasProxy() || (!isFieldObject() && !isTextObject()))
        return;
    (void)notifier->fireOnChanged(*this, textColorMember);
    notifier->detachFont(*this);
    (void)notifier->fireOnChanged(*this, fontMember);
}
