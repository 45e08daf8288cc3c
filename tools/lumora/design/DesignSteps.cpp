#include "tools/lumora/design/DesignSteps.h"

#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/HistoryScript.h"

#include <sstream>

int ApplyDesignSteps(RDReportDocument& document, const std::string& steps)
{
    HistoryScriptRunner runner(document);
    std::istringstream lines(steps);
    size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        HistoryStepOutcome stepOutcome;
        std::string problem;
        if (const uint32_t status = runner.runLine(line, stepOutcome, problem)) {
            const std::string where = "--steps line " + std::to_string(number);
            if (problem.empty())
                ReportHostFailure(where, status, NothingSaved);
            else
                ReportFailureText(where + ": " + TerminalSafe(problem), status, NothingSaved);
            return 1;
        }
    }
    runner.detach();
    return 0;
}
