#pragma once
// A print job's device over a report printer: the printer's sheet and
// unprintable edges, its copies and collation, and a printing context with
// a port over it, whose documents the spooler receives as PDF.
#include "export/RFPrintJob.h"
#include "platform/mfc/gdi/CDC.h"

#include <memory>

class CSPort;
class Printer;

class RFPrinterDevice : public RFPrintDevice {
public:
    // Not owned; it outlives the device.
    explicit RFPrinterDevice(Printer& printer);
    // Ends a document still open and lets the port go before the context.
    ~RFPrinterDevice() override;
    RFPrinterDevice(const RFPrinterDevice&) = delete;
    RFPrinterDevice& operator=(const RFPrinterDevice&) = delete;

    SIZE getPageSize() override;
    void getUnprintableMargins(std::array<int32_t, 4>& margins) override;
    bool open() override;
    CSPort* getPort() override { return m_port.get(); }
    POINT toDevice(POINT twips) override;
    bool supportsCollation() override;
    int32_t getMaxCopies() override;
    bool setCopies(int32_t copies, bool collate) override;
    bool startDoc(const CString& jobName, const CString& outputFile) override;
    bool startPage() override;
    bool drawPage(PFFormattedPage& page, POINT origin, int32_t shift, const RECT& printable) override;
    bool endPage() override;
    bool endDoc(bool abort) override;

private:
    Printer& m_printer;
    CDC m_context;
    std::unique_ptr<CSPort> m_port;
    bool m_inDocument = false;
};
