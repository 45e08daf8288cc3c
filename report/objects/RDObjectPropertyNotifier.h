#pragma once
// What a report object asks of the automation model when one of its
// properties changes by another road than the property's own put (a
// picture resized in the designer, say). The automation model installs
// the notifier; while none is installed, or for an object that has no
// automation object yet, nothing is sent.
#include "platform/com/IDispatch.h"

class RDReportObject;

class RDObjectPropertyNotifier {
public:
    // Installs `notifier` (kept, not owned; none uninstalls) and answers
    // the one installed before.
    static RDObjectPropertyNotifier* install(RDObjectPropertyNotifier* notifier);
    static RDObjectPropertyNotifier* installed();

    // Tells every property sink of the object's automation object, in
    // order, that property `dispid` changed; the first sink answering
    // otherwise than S_OK ends the walk with false. True when the object
    // has no automation object.
    virtual bool fireOnChanged(RDReportObject& object, DISPID dispid) = 0;
    // Drops the font object the object's automation object handed out, if
    // any; a notifier that hands out no fonts has none to drop.
    virtual void detachFont(RDReportObject&) {}

protected:
    ~RDObjectPropertyNotifier() = default;
};
