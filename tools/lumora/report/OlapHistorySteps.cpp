/*
 * Turns the words `pivot NAME` into one change command on that OLAP grid and hands it to the
 * history to execute, refusing wrong words or names first.
 */
#include "tools/lumora/report/OlapHistorySteps.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "commands/analysis/RDChangeOlapGridObjectCommand.h"
#include "tools/lumora/report/HistoryStepWords.h"

uint32_t RunOlapStep(RDReportDocument& document, const std::vector<std::string>& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    // The size test comes first, so an empty list never reaches words[0].
    if (words.size() != 2 || words[0] != "pivot")
        return RefuseHistoryStep(problem, std::string("olap takes ") + OlapStepOperands);
    // An object of another kind also casts to null, so it is refused like a missing name.
    auto* grid = dynamic_cast<RDOlapGridObject*>(FindHistoryObject(document, words[1]));
    if (!grid)
        return RefuseHistoryStep(problem, "the report has no OLAP grid " + words[1]);
    // The grid reads its view from its cube, as the designer's grids do.
    InstallOlapReportGridRefresh();
    RDChangeOlapGridObjectCommand* command = nullptr;
    // A nonzero status ends the step with nothing executed and outcome untouched.
    if (const uint32_t status = RDChangeOlapGridObjectCommand::makePivot(&document, *grid, command))
        return status;
    return ExecuteHistoryCommand(document, command, outcome);
}
