#pragma once
// Feeds the export progress dialog: records read so far, the total and the
// percentage done.
#include "data/status/DSProgressTargets.h"
#include "data/status/DSStatusSink.h"

class DSExportProgressStatusSink : public DSStatusSink {
    DECLARE_DYNAMIC(DSExportProgressStatusSink)
public:
    explicit DSExportProgressStatusSink(DSExportProgressTarget* dialog = nullptr) : m_dialog(dialog) {}

    void attachDialog(DSExportProgressTarget* dialog) { m_dialog = dialog; }

    void readingRecords(uint32_t current, uint32_t total, uint16_t converting, uint16_t fromSavedData) override;
    void setTotal(uint32_t total) override;
    void setProgress(uint32_t current, uint32_t total) override;

    // Called by the export supervisor directly.
    void setCurrentCount(uint32_t count);
    void setTotalCount(uint32_t count);
    void setPercent(int32_t percent);

    // The percentage shown for `current` of `total` (total not 0): counted
    // from 1, so the last record shows 100.
    static uint16_t percentOf(uint32_t current, uint32_t total);

private:
    ~DSExportProgressStatusSink() override = default;

    void show(DSExportProgressTarget::Field field, int32_t number);

    DSExportProgressTarget* m_dialog;
};
