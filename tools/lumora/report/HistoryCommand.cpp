/*
 * Opens a report read-only, runs a script on it line by line through HistoryScriptRunner and
 * prints what each step did. runHistory checks the options and reads the script before it opens
 * the report, and stops at the first failing line with exit code 1. It saves only after the last
 * line has succeeded and the printed output has been flushed without error.
 */
#include "tools/lumora/report/HistoryCommand.h"

#include "automation/shared/DesignerOptionGroups.h"
#include "automation/shared/NewObjectDefaults.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/ScriptFiles.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/HistoryScript.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {

const CommandOption ScriptOption{"--script", "FILE", false, true};
const CommandOption SaveOption{"--save", "OUT"};

// Called only after a step returned 0, so `declined` here marks a step that ended without error
// but did not execute its command. An empty undo or redo name means there is nothing to run and
// prints as `-`.
void printOutcome(size_t number, const std::string& line, const HistoryStepOutcome& outcome)
{
    std::printf("step %zu: %s\n", number, TerminalSafe(line).c_str());
    if (outcome.declined)
        std::printf("  declined\n");
    for (const HistoryHint& hint : outcome.hints)
        std::printf("  hint %d %s\n", hint.hint, hint.recordClass.c_str());
    std::printf("  undo: %s\n", outcome.undoName.empty() ? "-" : TerminalSafe(outcome.undoName).c_str());
    std::printf("  redo: %s\n", outcome.redoName.empty() ? "-" : TerminalSafe(outcome.redoName).c_str());
}

// Strips the carriage return too, which std::getline leaves on lines ending in CR LF: `  undo \r`
// becomes `undo`. A line of blanks has no first character to cut from and gives an empty string.
std::string trimmed(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

int runHistory(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    const std::string script = arguments.value(ScriptOption.name);
    const std::string output = arguments.value(SaveOption.name);
    if (script.empty())
        return ReportUsageError("--script needs a file name");
    // Leaving --save out is allowed and means no file is written; only an empty name after it is
    // refused.
    if (arguments.has(SaveOption.name) && output.empty())
        return ReportUsageError("--save needs a file name");
    std::string text;
    if (!ReadScriptFile(script, text))
        return 1;

    // The order of declaration matters: host, document and runner are destroyed in reverse, so the
    // runner detaches its listener while the document still exists.
    ReportHost host;
    // New objects the steps insert start as the designer's do: with the
    // user's new object fonts and formats from the registry folder.
    InstallDesignerOptionGroups();
    InstallNewObjectDefaults();
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    // The edited report is only ever written as another file.
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    // Nor over the data the report reads.
    if (!CheckOutputIsNoDatabaseOf(*document))
        return 1;
    HistoryScriptRunner runner(*document);
    std::istringstream lines(text);
    size_t number = 0;
    size_t steps = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        HistoryStepOutcome outcome;
        std::string problem;
        bool isStep = false;
        const uint32_t status = runner.runLine(line, outcome, problem, &isStep);
        if (status != 0) {
            const std::string where = "line " + std::to_string(number);
            // A refused step brings its own message; other failures can leave `problem` empty and
            // are then told by their status.
            if (problem.empty())
                ReportHostFailure(where, status);
            else
                ReportFailureText(where + ": " + TerminalSafe(problem), status);
            return 1;
        }
        if (isStep)
            printOutcome(++steps, trimmed(line), outcome);
    }
    if (std::fflush(stdout) != 0)
        return 1;
    if (output.empty())
        return 0;
    // Takes the listener off before saving, so it records nothing from the save; the runner's
    // destructor then finds nothing left to remove.
    runner.detach();
    if (!document->OnSaveDocument(CString::FromUtf8(output))) {
        ReportWriteFailure(output, document->getLastOpenOrSaveStatus());
        return 1;
    }
    // Written without allocating: the report is saved already.
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, output);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The step list comes from HistoryStepsHelp, so a step added to the table shows up here, while the
// sentences on single steps have to be kept in line by hand.
const std::string& historyDescription()
{
    static const std::string description
        = "Runs the editing steps of the script FILE on REPORT through its command history, one step a line "
          "(blank lines and lines starting with # are skipped). The steps: " + HistoryStepsHelp()
        + ". Margins, sizes and gaps are whole twips; sort + sorts ascending and sort - descending on the field, "
          "after the record sort fields it already has; print-date none lets the report print the date of its "
          "first use; style asks first, as it cannot be undone, and empties the history. select names a selection "
          "that copy (without words), delete, font-size and align MODE then change through the report's designer "
          "interface, as a designer host does; paste places such a copy with its objects as they stood, their "
          "top-left corner at X, Y. After each step it "
          "prints the step, the changes the report reported to a designer listening to it (hint and record "
          "class), and the names of what undo and redo would run next (- for none). A step that fails stops "
          "the script with \"line N: message (status)\" and exit 1. With --save the edited report is written "
          "to OUT, never to REPORT, once every step succeeded; REPORT itself is never changed.";
    return description;
}

} // namespace

const std::vector<HostCommand>& HistoryCommands()
{
    // The description is passed as a function, so its text is built only when it is called for.
    // --save is declared as what the command writes, operand 0 and --script as what it reads.
    static const std::vector<HostCommand> commands = {
        {"history", "REPORT", {ScriptOption, SaveOption}, nullptr, runHistory,
            CommandOutput{.option = "--save", .inputs = {0}, .inputOptions = {"--script"}}, CommandDatabases::None,
            historyDescription},
    };
    return commands;
}
