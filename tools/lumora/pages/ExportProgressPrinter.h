#pragma once
// The export's progress as --progress prints it, through the command's
// progress lines: the pages formatted before a page export ("Determining
// Total Page Count", "page N"), then the export's progress dialog, its
// status line when it changes ("Exporting Records") and its counts each
// time the job writes the percentage ("records CURRENT of TOTAL, PERCENT %
// complete"), as often as the lines ask.
#include "export/dialogs/RXExpProgDlg.h"
#include "formatting/formatter/PFPageFormatter.h"

class ProgressLines;

class ExportProgressPrinter : public RXExpProgDlg {
public:
    // `lines` must outlive the printer.
    ExportProgressPrinter(RFReportRouter* router, ProgressLines& lines) : RXExpProgDlg(router), m_lines(lines) {}

    uint32_t countInterval() const override;

protected:
    void controlChanged(int32_t id) override;

private:
    ProgressLines& m_lines;
};

// The pages as the formatter makes them, each shown as its count.
class PageFormattingProgress final : public PFFormatterProgressSink {
public:
    // `lines` must outlive the sink.
    explicit PageFormattingProgress(ProgressLines& lines) : m_lines(lines) {}

    void generatingPage(uint32_t pageNumber) override { showPage(pageNumber); }
    void formattingPage(uint32_t pageNumber) override { showPage(pageNumber); }
    void determiningTotalPageCount() override {}
    void done() override {}

private:
    void showPage(uint32_t pageNumber);

    ProgressLines& m_lines;
};
