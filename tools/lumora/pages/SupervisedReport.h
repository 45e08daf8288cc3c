#pragma once
// A report run once in this process and then served through its document's
// printing supervisor, as an automation host is served: the run's
// parameter values and data source become the main report's view state,
// and pages, searches and drill-downs are requests of the supervisor.
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/HostCommand.h"

#include <memory>

class CMPrintingSupervisor;
class CMViewState;
class PFFormattedPage;

struct SupervisedReport {
    ReportRun run;
    // Before the requests, which format on demand and so need the grids for
    // as long as they run.
    std::unique_ptr<CrossTabPageGrids> crossTabGrids;
    // The document's; none before open.
    CMPrintingSupervisor* supervisor = nullptr;

    // REPORT (operand 0) run with its --param values; with --saved, the
    // data REPORT was saved with (ReportRun::runSaved). 0, or the command's
    // exit code after the error was reported.
    int open(const CommandArguments& arguments);
    // An already prepared run (run() or runSaved() succeeded) served
    // through the supervisor; 0, or 1 after the error was reported.
    int serve(const std::string& file);

    // The status behind a request's failing HRESULT, whose record the
    // thread's error chain still holds.
    static uint32_t statusOf(HRESULT result);
};
