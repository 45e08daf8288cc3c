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
    return notifier ? notifier->fireOnChanged(*this, dispid) : true;
}
