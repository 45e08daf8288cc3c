/*
 * Runs a report, or loads its saved data, and then puts the printing supervisor and cross-tab
 * grids in place for page requests.
 */
#include "tools/lumora/pages/SupervisedReport.h"

#include "tools/lumora/data/SupervisedRun.h"

int SupervisedReport::open(const CommandArguments& arguments)
{
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    const bool saved = arguments.has("--saved");
    // Refused before anything runs, because parameter values could not change data that is already
    // saved.
    if (saved && !options.parameters.empty())
        return ReportUsageError("--saved formats the saved data, which takes no --param");
    if (const int code = saved ? run.runSaved(arguments.operand(0)) : run.run(arguments.operand(0), options))
        return code;
    return serve(arguments.operand(0));
}

int SupervisedReport::serve(const std::string& file)
{
    supervisor = ServeRunThroughSupervisor(run, file);
    if (!supervisor)
        return 1;
    crossTabGrids = std::make_unique<CrossTabPageGrids>(run);
    return 0;
}
