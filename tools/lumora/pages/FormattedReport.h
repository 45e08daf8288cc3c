#pragma once
// A report formatted for a command: its first pass, then its pages over a
// device that measures in twips. The page commands and the export share it.
#include "formatting/adapters/PFReportPages.h"
#include "foundation/drawing/CSPort.h"
#include "platform/mfc/gdi/CDC.h"
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/HostCommand.h"

#include <memory>

class ProgressLines;

// Screen geometry the commands put back after drawing at their own.
constexpr int32_t ScreenResolution = 96;

// The measuring device and its port, for as long as a command runs.
class MeasuringDevice {
public:
    MeasuringDevice();
    ~MeasuringDevice();
    MeasuringDevice(const MeasuringDevice&) = delete;
    MeasuringDevice& operator=(const MeasuringDevice&) = delete;
    CSPort* port() const { return m_port.get(); }

private:
    CDC m_dc;
    bool m_ready = false;
    std::unique_ptr<CSPort> m_port;
};

// The report's first pass, then its pages over a measuring device.
struct FormattedReport {
    ReportRun run;
    MeasuringDevice device;
    // Before the pages, which format on demand and so need the grids for
    // as long as they live.
    std::unique_ptr<CrossTabPageGrids> crossTabGrids;
    std::unique_ptr<PFReportPages> pages;

    // REPORT (operand 0) run with its --param values, the reading shown on
    // `progress` when given; with --saved, the data REPORT was saved with,
    // reading no database (ReportRun::runSaved). 0, or the command's exit
    // code after the error was reported.
    int open(const CommandArguments& arguments, ProgressLines* progress = nullptr);
};
