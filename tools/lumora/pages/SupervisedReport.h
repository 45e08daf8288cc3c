#pragma once
// A report run once in this process and then served through its document's
// printing supervisor (ServeRunThroughSupervisor), its pages and searches
// requests of the supervisor, with the cross-tab grids its pages show.
#include "tools/lumora/analysis/CrossTabPageGrids.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/HostCommand.h"

#include <memory>

class CMPrintingSupervisor;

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

};
