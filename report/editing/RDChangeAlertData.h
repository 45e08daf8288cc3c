#pragma once
// The records of alert changes: one alert changed (hint 1080) and an
// alert's new name (hint 1079). Neither has an interface; hosts hear the
// hints alone.
#include "report/editing/RDChangeData.h"

class RDReportAlert;

class RDChangeAlertData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeAlertData)
public:
    explicit RDChangeAlertData(RDReportAlert* alert) : m_alert(alert) {}
    RDReportAlert* getAlert() const { return m_alert; }

private:
    RDReportAlert* m_alert;
};

// The one record that carries the new name rather than the old.
class RDChangeAlertNameData : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeAlertNameData)
public:
    RDChangeAlertNameData(RDReportAlert* alert, const CString& newName) : m_alert(alert), m_newName(newName) {}
    RDReportAlert* getAlert() const { return m_alert; }
    const CString& getNewName() const { return m_newName; }

private:
    RDReportAlert* m_alert;
    CString m_newName;
};
