#pragma once
// An array without duplicates of the alerts a formula refers to. Adding
// appends only when no element compares equal; the set does not own its
// elements.
#include "foundation/containers/CSObArray.h"

class RDReportAlert;

class RDReportAlertSetBase : public CSObjectArray {
    DECLARE_DYNAMIC(RDReportAlertSetBase)
public:
    // Appends when no element is equal to it; true when it appended.
    virtual bool add(RDReportAlert* alert);
    // Nothing to do for a set of alerts.
    virtual void prepare() {}

protected:
    RDReportAlertSetBase() = default;
};

class RDReportAlertSet : public RDReportAlertSetBase {
    DECLARE_DYNAMIC(RDReportAlertSet)
public:
    RDReportAlertSet() = default;
    RDReportAlert* alert(int32_t index) const;
};
