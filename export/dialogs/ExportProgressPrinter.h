#pragma once
// The export progress as lines of text, for a host without windows: the
// status line when it changes, and the counts with the percentage each time
// the percentage is written.
#include "export/dialogs/RXExpProgDlg.h"

#include <cstdio>

class ExportProgressPrinter : public RXExpProgDlg {
public:
    ExportProgressPrinter(RFReportRouter* router, std::FILE* output) : RXExpProgDlg(router), m_output(output) {}

protected:
    void controlChanged(int32_t id) override;

private:
    std::FILE* m_output;
};
