#pragma once
// The drawing port of a print or page-export job: it owns an empty device
// context that the job attaches its own to, and measures on the report
// printer's port when the report has a printer.
#include "foundation/drawing/CSPort.h"
#include "platform/mfc/gdi/CDC.h"

class RDReportDefinition;

class RFReportPrinterPort : public CSPort {
public:
    // `definition` may be null: no parent port.
    explicit RFReportPrinterPort(RDReportDefinition* definition);
    // Detaches the device context before the port goes.
    ~RFReportPrinterPort() override;
    RFReportPrinterPort(const RFReportPrinterPort&) = delete;
    RFReportPrinterPort& operator=(const RFReportPrinterPort&) = delete;

    CDC& getContext() { return m_context; }

private:
    CDC m_context;
};
