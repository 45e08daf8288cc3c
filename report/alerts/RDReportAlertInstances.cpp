/*
 * Keeps firing counts as pairs of alert and count, and runs the record-level alerts against the
 * current record. The check walks the list in order and reports into the counts and into each
 * alert's message.
 */
#include "report/alerts/RDReportAlertInstances.h"

#include "report/alerts/RDReportAlert.h"

#include <algorithm>

size_t RDReportAlertInstances::indexOf(const RDReportAlert* alert) const
{
    auto entry = std::find_if(m_counts.begin(), m_counts.end(), [alert](const auto& item) { return item.first == alert; });
    return static_cast<size_t>(entry - m_counts.begin());
}

void RDReportAlertInstances::recordTriggering(const RDReportAlert* alert)
{
    const size_t index = indexOf(alert);
    // An index equal to the size means no entry yet: the first firing appends the alert with 1,
    // the next makes it 2.
    if (index < m_counts.size())
        ++m_counts[index].second;
    else
        m_counts.emplace_back(alert, 1);
}

uint32_t RDReportAlertInstances::getCount(const RDReportAlert* alert) const
{
    const size_t index = indexOf(alert);
    return index < m_counts.size() ? m_counts[index].second : 0;
}

uint32_t EvaluateRecordAlerts(const RDReportAlertList& alerts, RDReportAlertEvaluator& evaluator,
    RDReportAlertInstances& instances)
{
    for (int32_t i = 0; i < alerts.getSize(); ++i) {
        RDReportAlert* alert = alerts.alert(i);
        RDFieldDefinitionInterface* condition = alert->getConditionFormula();
        // With two groups, only alerts at level 3 get past this test.
        if (!alert->isEnabled() || !alert->isRecordLevel() || !condition)
            continue;
        bool triggered = false;
        if (uint32_t status = evaluator.evaluateCondition(*condition, triggered))
            return status;
        if (!triggered)
            continue;
        // Counted before the message is worked out: if the message formula fails, the firing stays
        // counted and the alert keeps its earlier message.
        instances.recordTriggering(alert);
        CString message = alert->getDefaultMessage();
        if (RDFieldDefinitionInterface* messageFormula = alert->getMessageFormula()) {
            if (uint32_t status = evaluator.evaluateMessage(*messageFormula, message))
                return status;
        }
        alert->setAlertMessage(message);
    }
    return 0;
}
