/*
 * Carries out two commands that change a report's database side, verify and set-location. Both
 * open the report, install one object that answers the engine's message boxes and one that answers
 * its field mapping questions, let the engine work, print the result and save if something
 * changed. The dry run flag reaches each of these stages: it picks the open mode, keeps questions
 * from the user and stops the save. The two answering objects are registered process-wide for as
 * long as they live, so they must exist before the engine is called and go away afterwards.
 */
#include "tools/lumora/data/VerifyCommands.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/verify/DBFieldMappingHost.h"
#include "database/verify/DBFieldTypeRules.h"
#include "designer/experts/VMapFieldDialogModel.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/base/Utf.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDatabaseVerification.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/DatabaseCommands.h"
#include "tools/lumora/data/SetLocationFlow.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalQuestions.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Named once so that the command tables and the lambdas that look the options up cannot drift
// apart.
const CommandOption DryRunOption{"--dry-run"};
const CommandOption TableOption{"--table", "ALIAS"};

std::string utf8(const std::u16string& text)
{
    return ToUtf8(text);
}

// Whether the engine's questions are put to the user: on a terminal, and
// not in a dry run, which shows what the default answers would change.
bool asksUser(bool dryRun)
{
    // Both answering classes decide through this one test, so boxes and field mappings are either
    // both put to the user or both answered by default.
    return !dryRun && UserAnswersOnTerminal();
}

// Every box on the standard output. A box that asks is answered by a user
// at a terminal, else with its default button, which is printed too.
class PrintingMessageSink : public IHostMessageSink {
public:
    // Registers itself and remembers the sink it displaces, which the destructor puts back. Nested
    // sinks therefore have to be destroyed in the reverse order of their making, as local
    // variables are.
    explicit PrintingMessageSink(bool dryRun) : m_previous(SetHostMessageSink(this)), m_dryRun(dryRun) {}
    ~PrintingMessageSink() override { SetHostMessageSink(m_previous); }
    // A copy would put the previous sink back when it died, while the original was still meant to
    // be registered.
    PrintingMessageSink(const PrintingMessageSink&) = delete;
    PrintingMessageSink& operator=(const PrintingMessageSink&) = delete;

    int showMessageBox(const MessageBoxRequest& request) override
    {
        const int answer = DefaultButtonOf(request.style);
        // The style also carries the icon and the default button, so the button set is masked out
        // before it is compared.
        const UINT buttons = request.style & MB_TYPEMASK;
        // Caption and text can contain names taken from the report or its database, so control
        // characters in them must not reach the terminal.
        std::string line = TerminalSafeMessage(utf8(request.caption)) + ": " + TerminalSafeMessage(utf8(request.text));
        // A box with just an OK button leaves nothing to choose and is printed without waiting,
        // even at a terminal.
        if (asksUser(m_dryRun) && buttons != MB_OK) {
            // No line break is written, so the choice follows the question on its line.
            std::fputs(line.c_str(), stdout);
            return AskButton(stdout, request.style);
        }
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            line += answer == IDYES ? " yes" : " no";
        std::printf("%s\n", line.c_str());
        return answer;
    }

private:
    IHostMessageSink* m_previous;
    bool m_dryRun;
};

// The map fields dialog's automatic mapping for every question, unless a
// user at a terminal chooses a column for each field it left unmapped; each
// field dropped or remapped is printed.
class PrintingMappingHost : public IDBFieldMappingHost {
public:
    // Works as the message sink does: registered while it lives, the previous host put back at the
    // end.
    explicit PrintingMappingHost(bool dryRun) : m_previous(SetFieldMappingHost(this)), m_dryRun(dryRun) {}
    ~PrintingMappingHost() override { SetFieldMappingHost(m_previous); }
    PrintingMappingHost(const PrintingMappingHost&) = delete;
    PrintingMappingHost& operator=(const PrintingMappingHost&) = delete;

    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion& question) override
    {
        // The map fields dialog's automatic mapping first: the user is asked
        // only for the fields it leaves.
        if (VMapFieldDialogModel::autoMapQuestion(question) || !asksUser(m_dryRun))
            return DBFieldMappingAnswer::Chosen;
        for (DBMappingEntry& field : question.fields) {
            // A negative mappedTo marks a field without a column; those mapped automatically are
            // not asked about.
            if (field.mappedTo < 0)
                chooseColumn(question, field);
        }
        return DBFieldMappingAnswer::Chosen;
    }
    void fieldsMapped(const DBFieldMappingOutcome& outcome) override
    {
        // The lines read like "Orders.Total: dropped" or "Orders.Total: now Amount by position",
        // the last two words appearing when the outcome says the columns were matched by position.
        const std::string table = TerminalSafe(outcome.tableAlias.view());
        const char* how = outcome.byPosition ? " by position" : "";
        for (const CString& name : outcome.dropped)
            std::printf("%s.%s: dropped\n", table.c_str(), TerminalSafe(name.view()).c_str());
        for (const auto& [from, to] : outcome.remapped)
            std::printf("%s.%s: now %s%s\n", table.c_str(), TerminalSafe(from.view()).c_str(),
                TerminalSafe(to.view()).c_str(), how);
    }

private:
    // Asks which column of its type `field` maps to; none for an empty
    // answer and at the end of the input.
    static void chooseColumn(const DBFieldMappingQuestion& question, DBMappingEntry& field)
    {
        // Holds the column index behind each line offered. If columns 0, 2 and 5 fit the field's
        // type they are listed as 1, 2 and 3, and picking the second line takes offered[1], which
        // is column 2.
        std::vector<int32_t> offered;
        for (size_t at = 0; at < question.columns.size(); ++at)
            if (FieldTypesCompatible(false, field.valueType, question.columns[at].valueType))
                offered.push_back(static_cast<int32_t>(at));
        std::printf("%s.%s is not in the table as it was; map it to:\n",
            TerminalSafe(question.tableAlias.view()).c_str(), TerminalSafe(field.name.view()).c_str());
        for (size_t at = 0; at < offered.size(); ++at)
            std::printf("  %zu %s\n", at + 1, TerminalSafe(question.columns[offered[at]].name.view()).c_str());
        // The question is still asked when no column fits, so that the user learns the field will
        // be dropped.
        std::string prompt = offered.empty() ? "no column fits; Enter drops it: " : "number, or Enter to drop it: ";
        for (;;) {
            std::string answer;
            // At the end of the input the field keeps the negative mappedTo it came with, so it
            // stays unmapped.
            if (!ReadAnswer(stdout, prompt, false, answer))
                return;
            const int chosen = ChoiceOfAnswer(answer, offered.size());
            // -2 is an answer that could not be used and leads to another round with a shorter
            // prompt, without listing the columns again. Other negative results drop the field,
            // and the rest are positions in `offered`.
            if (chosen != -2) {
                field.mappedTo = chosen < 0 ? -1 : offered[static_cast<size_t>(chosen)];
                return;
            }
            prompt = "a number from the list, or Enter to drop it: ";
        }
    }

    IDBFieldMappingHost* m_previous;
    bool m_dryRun;
};

// `data` points into the document's definition and is usable only as long as `document` lives, so
// the two are kept together.
struct OpenedReport {
    std::unique_ptr<RDReportDocument> document;
    DBDataInterface* data = nullptr;
};

// A dry run opens the report only to read it, so that the file stays as it
// is to the byte.
bool openReport(const std::string& file, bool dryRun, OpenedReport& opened)
{
    opened.document = MakeHostDocument();
    // A dry run also denies others writing while it reads. A real run opens for writing from the
    // start, so a file that cannot be opened that way fails here and not after the work is done.
    const UINT mode = dryRun ? CSDoc::OpenReadOnlyDenyWrite : CSDoc::OpenReadWrite;
    if (const uint32_t status = opened.document->openDocument(CString::FromUtf8(file), mode, FALSE)) {
        ReportOpenFailure(file, status);
        return false;
    }
    const RDReportDefinition* definition = opened.document->getReportDefinition();
    // The cast gives null for a data interface of another kind, which is reported like a missing
    // one. Callers can rely on `data` and the definition being there once this returns true.
    opened.data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    if (!opened.data) {
        ReportCommandError("%s: the report has no database side", TerminalSafe(file).c_str());
        return false;
    }
    return true;
}

int saveWhenChanged(const std::string& file, OpenedReport& report, bool changed, bool dryRun)
{
    // With neither a change nor a real run, "unchanged" is what gets printed, so a dry run tells
    // whether a real one would have saved. Both cases count as success.
    if (!changed || dryRun) {
        std::printf("%s\n", !changed ? "unchanged, not saved" : "changed, not saved (dry run)");
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Saves over the file that was opened. The failure's text adds that nothing was saved, and the
    // exit code is 1.
    if (!report.document->OnSaveDocument(CString::FromUtf8(file))) {
        ReportWriteFailure(file, report.document->getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    // Written without allocating: the report is saved already.
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, file);
    std::fputc('\n', stdout);
    // Exit code 1 here means the output could not be written; the report itself is already saved
    // at this point.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int verifyReport(const std::string& file, bool dryRun)
{
    // The order of these locals matters at the end: the mapping host and the message sink are
    // removed first, then the report is closed, and the host goes last.
    ReportHost host;
    OpenedReport report;
    if (!openReport(file, dryRun, report))
        return 1;
    // Both have to be in place before the verification starts, because it asks its questions while
    // it runs.
    PrintingMessageSink boxes(dryRun);
    PrintingMappingHost mapping(dryRun);
    RDDatabaseVerifyRequest request;
    const RDDatabaseVerifyResult result = VerifyReportDatabase(*report.document->getReportDefinition(), request);
    // A failure is looked at before a cancellation, and both before `changed`, so a report
    // verified halfway is not saved.
    if (result.failure) {
        (void)SetCurrentError(result.failureReason);
        ReportHostFailure(file, result.failure, NothingSaved);
        return 1;
    }
    // A missing database file shows up as a cancelled logon. The explanations are tried from the
    // most precise to the most general: the missing file, the logon's own reason, then the plain
    // message that it was cancelled.
    if (const std::string missing = result.cancelled ? MissingDatabaseFile(*report.data) : ""; !missing.empty()) {
        // The logon to it failed before the headless logon cancelled.
        ReportFailureText(TerminalSafe(file) + ": no such database file " + TerminalSafe(missing),
            Status::LogonFailed, NothingSaved);
        return 1;
    }
    // A false result means that no cause was reported for the logon, and the general message below
    // takes over.
    if (result.cancelled && ReportCancelledLogon(file, result.cancellation, NothingSaved))
        return 1;
    if (result.cancelled) {
        // The headless logon cancels a logon it has no credentials for.
        ReportCommandError("%s: the verification was cancelled (a database needs a logon, or a question was "
                           "cancelled)%s", TerminalSafe(file).c_str(), NothingSaved);
        return 1;
    }
    return saveWhenChanged(file, report, result.changed, dryRun);
}

int setLocation(const std::string& file, const std::string& database, const std::string& onlyTable, bool dryRun)
{
    ReportHost host;
    OpenedReport report;
    if (!openReport(file, dryRun, report))
        return 1;
    PrintingMessageSink boxes(dryRun);
    PrintingMappingHost mapping(dryRun);
    // The target is opened through the engine of the report's own session, the same one the
    // relocation later asks to wrap it.
    ComPtr<IQEEngine> engine;
    report.data->getEngineSession(engine);
    ComPtr<IQEConnection> target;
    std::string label = database;
    // Without an engine no connection is tried, and the fixed status sends it down the same path
    // as a failed one.
    if (const uint32_t status = engine ? ConnectToDatabase(engine.get(), database, target, label) : 14596) {
        ReportConnectFailure(database, label, status);
        return 1;
    }
    RelocationOutcome outcome;
    // An empty `onlyTable` becomes an empty alias, which means the connections are replaced as a
    // whole instead of one table being moved.
    if (const uint32_t status = RelocateReportTables(*report.document->getReportDefinition(), target.get(),
            CString::FromUtf8(onlyTable), outcome)) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    const bool changed = outcome.changed;
    const bool allDone = !outcome.someUnmatched;
    // Wrapped like the tables' connections so that isSame can compare them in the loop below.
    const DBDatabaseConnection targetConnection(report.data, target.get());
    const DBDatabaseTableList& tables = report.data->getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        DBDatabaseConnection connection;
        // The result is read back from the tables themselves after the move. A table whose
        // connection cannot be fetched counts as not moved.
        const bool there = tables.getTable(index)->getConnection(connection) == 0
            && connection.isSame(targetConnection);
        std::printf("%s: %s\n", TerminalSafe(tables.getTable(index)->getAlias().view()).c_str(),
            there ? "in the new database" : "not found there, left where it was");
    }
    // Unmatched tables are no failure: the message is printed, the tables that did move are still
    // saved, and the exit code can be 0.
    if (!allDone)
        std::printf("some tables could not be replaced, as no match was found in the new database\n");
    return saveWhenChanged(file, report, changed, dryRun);
}

} // namespace

const std::vector<HostCommand>& VerifyCommands()
{
    // Made once, on the first call. The lambdas translate the operands and options into plain
    // arguments, so the functions above know nothing of the command line.
    static const std::vector<HostCommand> commands = {
        {"verify", "REPORT", {DryRunOption},
            "Compare the report's tables with their databases, fix the report up (fields mapped again, gone tables "
            "removed), print what changed and save it when it did. On a terminal it asks before it removes a table "
            "and which column a field it cannot map goes to; without one it takes the default answers, which it "
            "prints. With --dry-run it asks nothing, prints what the default answers would change and saves "
            "nothing.",
            [](const CommandArguments& arguments) {
                return verifyReport(arguments.operand(0), arguments.has(DryRunOption.name));
            },
            CommandOutput{.operand = 0, .inputs = {0}}, CommandDatabases::Connects},
        {"set-location", "REPORT DATABASE", {DryRunOption, TableOption},
            "Point the report's tables (and its subreports') at the tables of the same name in the SQLite file "
            "DATABASE (a file's path: a file: URI is refused); print which moved and save it when any did. Questions are asked and answered as for verify; "
            "with --dry-run it prints which would move and saves nothing. With --table ALIAS only the main report's table "
            "ALIAS moves.",
            [](const CommandArguments& arguments) {
                // The first operand is the report and the second the database, in the order the
                // usage text gives them; swapped, the database would be opened as a report.
                return setLocation(arguments.operand(0), arguments.operand(1), arguments.value(TableOption.name),
                    arguments.has(DryRunOption.name));
            },
            CommandOutput{.operand = 0, .inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}
