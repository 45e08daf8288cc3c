#pragma once
// Editing steps run on an open report through its command history, one
// script line each, as the designer's menus and dialogs would run them:
// each step builds its command and executes it (or undoes or redoes), and
// a listener attached to the document, as a designer host attaches one,
// hears every change the report reports meanwhile.
//
//     HistoryScriptRunner runner(*document);
//     HistoryStepOutcome outcome;
//     std::string problem;
//     if (uint32_t status = runner.runLine("margins 1440 720 1440 720", outcome, problem)) ...
//
// A line names its step first, then the step's words. Blank lines and lines
// starting with '#' are no steps. A new step is one entry of HistorySteps.
#include "platform/mfc/documents/CView.h"

#include <cstdint>
#include <string>
#include <vector>

class CSCommand;
class RDReportDocument;

// Step lines longer than this are refused before they are cut into words.
constexpr size_t MaximumHistoryLineLength = 4096;

// A change the listener heard: the hint and the class of its record.
struct HistoryHint {
    int32_t hint = 0;
    std::string recordClass;
};

// What a step left: the hints heard while it ran, the names of the commands
// that undo and redo would run next (empty for none), and whether the user
// declined what it asked.
struct HistoryStepOutcome {
    std::vector<HistoryHint> hints;
    std::string undoName;
    std::string redoName;
    bool declined = false;
};

// A step's words after its name, for the step to check and run on the
// document. A status; for words it refuses, `problem` says why (the
// status then is 14596).
using HistoryStepRun = uint32_t (*)(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);

struct HistoryStep {
    const char* name;
    // The words after the name, as the help shows them.
    std::string operands;
    HistoryStepRun run;
};

// Every step, in the order the help lists them.
const std::vector<HistoryStep>& HistorySteps();

// What steps share: a newly made command (none: memory ran out) executed
// as the designer's automation does, asking first for one that cannot be
// undone; and the refusal of a step's words, `problem` saying why (14596).
[[nodiscard]] uint32_t ExecuteHistoryCommand(RDReportDocument& document, CSCommand* command,
    HistoryStepOutcome& outcome);
[[nodiscard]] uint32_t RefuseHistoryStep(std::string& problem, std::string text);
// "margins LEFT TOP RIGHT BOTTOM; print-date ...; ..." for the command's
// help.
std::string HistoryStepsHelp();

// Hears the document's changes while it is attached.
class HistoryListener : public CView {
public:
    void OnUpdate(CView* sender, LPARAM hint, CObject* record) override;
    std::vector<HistoryHint> heard;
};

class HistoryScriptRunner {
public:
    // Attaches the listener to `document`, which must outlive the runner;
    // the document is not deleted when the listener leaves it.
    explicit HistoryScriptRunner(RDReportDocument& document);
    ~HistoryScriptRunner();
    HistoryScriptRunner(const HistoryScriptRunner&) = delete;
    HistoryScriptRunner& operator=(const HistoryScriptRunner&) = delete;

    // Runs one line; false in `isStep` for a line that is no step (nothing
    // runs). A status: the step's, or 14596 with `problem` set for a line
    // the runner refuses (an unknown step, wrong words).
    [[nodiscard]] uint32_t runLine(const std::string& line, HistoryStepOutcome& outcome, std::string& problem,
        bool* isStep = nullptr);
    // Detaches the listener, as before the report is saved.
    void detach();

private:
    RDReportDocument& m_document;
    HistoryListener m_listener;
};
