#pragma once
// Feeds the print progress dialog with the page and copy being produced:
// the pages on its page line, the copies on its copy line.
#include "data/status/DSProgressTargets.h"
#include "data/status/DSStatusSink.h"

class DSPrintProgressStatusSink : public DSStatusSink {
    DECLARE_DYNAMIC(DSPrintProgressStatusSink)
public:
    explicit DSPrintProgressStatusSink(DSPrintProgressTarget* dialog = nullptr) : m_dialog(dialog) {}

    void attachDialog(DSPrintProgressTarget* dialog) { m_dialog = dialog; }

    void generatingPage(uint32_t page) override;
    void formattingPage(uint32_t page) override;
    // Called by the printer router directly.
    void printingPage(uint32_t page);
    void printingCopy(uint32_t copy);

    const CString& getMessage() const { return m_message; }

private:
    ~DSPrintProgressStatusSink() override = default;

    // The message of string `id` with the number, on the page line or the
    // copy line.
    void show(uint32_t id, uint32_t number, bool copyLine);

    DSPrintProgressTarget* m_dialog;
    CString m_message;
};
