#pragma once
// Whether a report is being printed, as page production announces it for
// the top-level document while it prints (LMPrintingProgress 2,
// lmPrintingInProgress): the document's edit-mode word is 4 for the time,
// on the document and its sub-documents, so automation members refuse to
// change the report.
#include <cstdint>

class RDReportDocument;

// Sets the edit-mode word of `document`'s top-level document to 4 for the
// scope's life and gives the word it had back at the end; scopes nest.
class RDPrintingInProgress {
public:
    static constexpr uint16_t PrintingEditMode = 4;

    explicit RDPrintingInProgress(RDReportDocument& document);
    ~RDPrintingInProgress();
    RDPrintingInProgress(const RDPrintingInProgress&) = delete;
    RDPrintingInProgress& operator=(const RDPrintingInProgress&) = delete;

private:
    RDReportDocument* m_topLevel;
    uint16_t m_previousWord;
};

bool IsReportPrinting(const RDReportDocument& document);
