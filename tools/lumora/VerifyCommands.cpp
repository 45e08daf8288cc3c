/*
 * Checks a report's tables against their databases or moves them to another SQLite file, and saves
 * the report only when that altered it. Both commands open the report through one helper, then
 * install two printing hosts that answer the engine's questions without a user and write each
 * answer or mapping to the standard output. The work itself goes through the report's definition
 * or data interface, with its outcome reduced to one changed flag. A shared last step turns that
 * flag into a save or a note, and into the exit code.
 */
#include "tools/lumora/VerifyCommands.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/verify/DBFieldMappingHost.h"
#include "foundation/document/CSDoc.h"
#include "platform/base/Utf.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDatabaseVerification.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/DatabaseCommands.h"
#include "tools/lumora/HostCommand.h"
#include "tools/lumora/ReportHost.h"
#include "tools/lumora/TerminalText.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::u16string& text)
{
    return ToUtf8(text);
}

// Every box on the standard output, answered with its default button, which
// is printed too when the box asks.
class PrintingMessageSink : public IHostMessageSink {
public:
    // Installs itself and keeps the sink it replaced, which the destructor puts back. Nested sinks
    // must therefore end in the reverse order of their creation, as locals do; a copy would
    // restore the old sink twice.
    PrintingMessageSink() : m_previous(SetHostMessageSink(this)) {}
    ~PrintingMessageSink() override { SetHostMessageSink(m_previous); }
    PrintingMessageSink(const PrintingMessageSink&) = delete;
    PrintingMessageSink& operator=(const PrintingMessageSink&) = delete;

    int showMessageBox(const MessageBoxRequest& request) override
    {
        const int answer = DefaultButtonOf(request.style);
        // Only the button bits are compared, so icon and default-button flags in the same style do
        // not hide a yes/no box.
        const UINT buttons = request.style & MB_TYPEMASK;
        // Caption and text are escaped separately, so the ": " between them is the sink's own.
        std::string line = TerminalSafeMessage(utf8(request.caption)) + ": " + TerminalSafeMessage(utf8(request.text));
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            line += answer == IDYES ? " yes" : " no";
        std::printf("%s\n", line.c_str());
        return answer;
    }

private:
    IHostMessageSink* m_previous;
};

// The automatic mapping for every question; each field it dropped or
// remapped is printed.
class PrintingMappingHost : public IDBFieldMappingHost {
public:
    // The same swap and restore as PrintingMessageSink, for the process's field mapping host.
    PrintingMappingHost() : m_previous(SetFieldMappingHost(this)) {}
    ~PrintingMappingHost() override { SetFieldMappingHost(m_previous); }
    PrintingMappingHost(const PrintingMappingHost&) = delete;
    PrintingMappingHost& operator=(const PrintingMappingHost&) = delete;

    // The question is left untouched; the answer alone hands the mapping to the engine, and
    // fieldsMapped later hears what came of it.
    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion&) override { return DBFieldMappingAnswer::Automatic; }
    void fieldsMapped(const DBFieldMappingOutcome& outcome) override
    {
        const std::string table = TerminalSafe(outcome.tableAlias.view());
        const char* how = outcome.byPosition ? " by position" : "";
        for (const CString& name : outcome.dropped)
            std::printf("%s.%s: dropped\n", table.c_str(), TerminalSafe(name.view()).c_str());
        // A field City of the table Orders matched to Town prints "Orders.City: now Town", with "
        // by position" added when the outcome was matched that way.
        for (const auto& [from, to] : outcome.remapped)
            std::printf("%s.%s: now %s%s\n", table.c_str(), TerminalSafe(from.view()).c_str(),
                TerminalSafe(to.view()).c_str(), how);
    }

private:
    IDBFieldMappingHost* m_previous;
};

// The document is owned here; `data` is borrowed from its report definition and must not be used
// once the document is gone.
struct OpenedReport {
    std::unique_ptr<RDReportDocument> document;
    DBDataInterface* data = nullptr;
};

// Each false return has already been reported, so callers only turn it into exit code 1.
bool openReport(const std::string& file, OpenedReport& opened)
{
    opened.document = MakeHostDocument();
    if (const uint32_t status = opened.document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return false;
    }
    const RDReportDefinition* definition = opened.document->getReportDefinition();
    // A missing definition and a data interface of another type both end as null, so the one check
    // below covers both.
    opened.data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    if (!opened.data) {
        ReportCommandError("%s: the report has no database side", TerminalSafe(file).c_str());
        return false;
    }
    return true;
}

// The common end of both commands: writes over the file the report was opened from and returns the
// exit code.
int saveWhenChanged(const std::string& file, OpenedReport& report, bool changed)
{
    if (!changed) {
        std::printf("unchanged, not saved\n");
        // Printed lines may still sit in the buffer, so a full disk or closed pipe can show up
        // only at the flush; it then turns the exit code into 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!report.document->OnSaveDocument(CString::FromUtf8(file))) {
        ReportWriteFailure(file, report.document->getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    // Written without allocating: the report is saved already.
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, file);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int verifyReport(const std::string& file)
{
    // Declared before the report so that it is destroyed after it: the document needs the module
    // object for its whole life.
    ReportHost host;
    OpenedReport report;
    if (!openReport(file, report))
        return 1;
    // Installed after the report is open and destroyed before it closes, so only the
    // verification's boxes and mappings are printed.
    PrintingMessageSink boxes;
    PrintingMappingHost mapping;
    RDDatabaseVerifyRequest request;
    const RDDatabaseVerifyResult result = VerifyReportDatabase(*report.document->getReportDefinition(), request);
    // A failure is handled before a cancellation, and both return before the save, so the file
    // keeps its old content.
    if (result.failure) {
        ReportHostFailure(file, result.failure, NothingSaved);
        return 1;
    }
    if (const std::string missing = result.cancelled ? MissingDatabaseFile(*report.data) : ""; !missing.empty()) {
        // The logon to it failed before the headless logon cancelled.
        ReportFailureText(TerminalSafe(file) + ": no such database file " + TerminalSafe(missing),
            Status::LogonFailed, NothingSaved);
        return 1;
    }
    if (result.cancelled) {
        // The headless logon cancels a logon it has no credentials for.
        ReportCommandError("%s: the verification was cancelled (a database needs a logon, or a question was "
                           "cancelled)%s", TerminalSafe(file).c_str(), NothingSaved);
        return 1;
    }
    return saveWhenChanged(file, report, result.changed);
}

// The engine connections of the report's tables, each once.
std::vector<QERef<IQEConnection>> connectionsOf(const DBDataInterface& data)
{
    std::vector<QERef<IQEConnection>> connections;
    DBDatabaseConnectionList list;
    if (data.collectConnections(list) != 0)
        return connections;
    // The connections are copied out before the first move, so the caller's loop does not walk a
    // list that setLocation may change.
    for (int32_t index = 0; index < list.getSize(); ++index)
        connections.emplace_back(list.getConnection(index)->get());
    return connections;
}

int setLocation(const std::string& file, const std::string& database)
{
    ReportHost host;
    OpenedReport report;
    if (!openReport(file, report))
        return 1;
    PrintingMessageSink boxes;
    PrintingMappingHost mapping;
    QERef<IQEEngine> engine;
    report.data->getEngineSession(engine);
    QERef<IQEConnection> target;
    // Starts as the operand, so the failure line has a name to show even when there is no engine
    // to connect with.
    std::string label = database;
    if (const uint32_t status = engine ? ConnectToDatabase(engine.get(), database, target, label) : 14596) {
        ReportConnectFailure(database, label, status);
        return 1;
    }
    bool changed = false;
    bool allDone = true;
    for (const QERef<IQEConnection>& source : connectionsOf(*report.data)) {
        // A connection that is already the target has nothing to move. If it is the only one,
        // `changed` stays false and the report is not saved.
        if (source.get() == target.get())
            continue;
        uint16_t done = 1;
        uint16_t moved = 0;
        // Returning in mid-loop drops the moves made for earlier connections too, as they exist
        // only in the open document until the save at the end.
        if (const uint32_t status = report.data->setLocation(source.get(), target.get(), true, done, moved)) {
            ReportHostFailure(file, status, NothingSaved);
            return 1;
        }
        // One move is enough to save, while one incomplete connection is enough for the notice.
        // With moved 3 and 0 and done 1 and 0, the report is saved and the notice printed.
        changed = changed || moved;
        allDone = allDone && done;
    }
    const DBDatabaseConnection targetConnection(report.data, target.get());
    const DBDatabaseTableList& tables = report.data->getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        DBDatabaseConnection connection;
        // Asked of each table after the moves; a table whose connection cannot be read counts as
        // not moved.
        const bool there = tables.getTable(index)->getConnection(connection) == 0
            && connection.isSame(targetConnection);
        std::printf("%s: %s\n", TerminalSafe(tables.getTable(index)->getAlias().view()).c_str(),
            there ? "in the new database" : "not found there, left where it was");
    }
    if (!allDone)
        std::printf("some tables could not be replaced, as no match was found in the new database\n");
    return saveWhenChanged(file, report, changed);
}

} // namespace

const std::vector<HostCommand>& VerifyCommands()
{
    static const std::vector<HostCommand> commands = {
        {"verify", "REPORT", {},
            "Compare the report's tables with their databases, fix the report up (fields mapped again, gone tables "
            "removed), print what changed and save it when it did.",
            [](const CommandArguments& arguments) { return verifyReport(arguments.operand(0)); }},
        {"set-location", "REPORT DATABASE", {},
            "Point the report's tables (and its subreports') at the tables of the same name in the SQLite file "
            "DATABASE; print which moved and save it when any did.",
            [](const CommandArguments& arguments) { return setLocation(arguments.operand(0), arguments.operand(1)); }},
    };
    return commands;
}
