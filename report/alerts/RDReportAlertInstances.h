#pragma once
// The firings of alerts while records are read: a data source keeps one of
// these per reading, and the automation's alert instances count from it.
// EvaluateRecordAlerts is the check made for every record read.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <utility>
#include <vector>

class RDFieldDefinitionInterface;
class RDReportAlert;
class RDReportAlertList;

class RDReportAlertInstances {
public:
    RDReportAlertInstances() = default;

    // One more firing of `alert`.
    void recordTriggering(const RDReportAlert* alert);
    // How often `alert` fired; 0 for one never recorded.
    uint32_t getCount(const RDReportAlert* alert) const;
    bool hasRecorded(const RDReportAlert* alert) const { return getCount(alert) != 0; }
    // The number of different alerts that fired.
    int32_t getNAlerts() const { return static_cast<int32_t>(m_counts.size()); }
    void clear() { m_counts.clear(); }

private:
    // The entry of `alert`, or the number of entries.
    size_t indexOf(const RDReportAlert* alert) const;

    // Alerts are only compared, never reached through these pointers: an
    // alert deleted since keeps its count until the next clear.
    std::vector<std::pair<const RDReportAlert*, uint32_t>> m_counts;
};

// What evaluates an alert's formulas against the current record.
class RDReportAlertEvaluator {
public:
    [[nodiscard]] virtual uint32_t evaluateCondition(RDFieldDefinitionInterface& formula, bool& result) = 0;
    [[nodiscard]] virtual uint32_t evaluateMessage(RDFieldDefinitionInterface& formula, CString& message) = 0;

protected:
    ~RDReportAlertEvaluator() = default;
};

// For every enabled record-level alert of `alerts` that has a condition:
// evaluates the condition; when it is true, records a firing and sets the
// alert's message from its message formula, or from its default message
// when it has none. The first evaluation failure ends the check and is
// answered.
[[nodiscard]] uint32_t EvaluateRecordAlerts(const RDReportAlertList& alerts, RDReportAlertEvaluator& evaluator,
    RDReportAlertInstances& instances);
