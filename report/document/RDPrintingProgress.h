#pragma once
// Whether a report is being printed, as page production announces it for
// the top-level document while it prints (LMPrintingProgress 2,
// lmPrintingInProgress), and the automation state word derived from it:
// automation members refuse to change a report that prints.
#include <cstdint>

class RDReportDocument;

// Marks the top-level document of `document` as printing for the scope's
// life; scopes of one document nest.
class RDPrintingInProgress {
public:
    explicit RDPrintingInProgress(RDReportDocument& document);
    ~RDPrintingInProgress();
    RDPrintingInProgress(const RDPrintingInProgress&) = delete;
    RDPrintingInProgress& operator=(const RDPrintingInProgress&) = delete;

private:
    const RDReportDocument* m_topLevel;
};

bool IsReportPrinting(const RDReportDocument& document);
// 4 while the report prints, else 1; a change is allowed while bit 0 is set.
uint16_t GetAutomationState(const RDReportDocument& document);
