#pragma once
// The host's database commands: tables of a SQLite file added to a report
// with their links, a report's connections, tables, fields and links, and
// the records its query reads.
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "foundation/errors/CSErrorInfo.h"
#include "platform/com/ComPtr.h"
#include "tools/lumora/data/ReportTables.h"
#include "tools/lumora/host/HostCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class DBDataInterface;

const std::vector<HostCommand>& DatabaseCommands();

// Where `lumora query` writes what it reads, as it is printed: the SQL
// texts first, then one line per record (tab-separated values and the line
// end), the line of column names first when it is asked for, names and
// values escaped as TerminalSafe shows them. False when the
// writing fails, which ends the query.
class QueryOutput {
public:
    virtual ~QueryOutput() = default;
    virtual bool writeSql(const std::string& sql) = 0;
    virtual bool writeRecord(const std::string& line) = 0;
    // A line of --explain, before the SQL; by default as the SQL is.
    virtual bool writeExplanation(const std::string& line) { return writeSql(line); }
};

// How `lumora query` runs: at most `limit` records (negative: all), the
// names line first with `header`; with `explain` the grouping analysis
// and the selection's tree first, and the SQL with its bound values
// written in; `selection` (none: the report's own) the record selection
// formula of this run.
struct QueryRun {
    long limit = -1;
    bool header = false;
    bool explain = false;
    const std::string* selection = nullptr;
    // "NAME=VALUE" (or LOW..HIGH), each as `--param` of `lumora run`: the
    // statement compares with the values.
    std::vector<std::string> parameters;
};

// The SQLite file a table of the report names that is not there; empty
// when each is there.
std::string MissingDatabaseFile(const DBDataInterface& data);
// A logon that the command line's dialog gave up on (it cannot help a
// connection that takes no logon, such as a file the driver will not
// open): writes the cancel's cause in `chain`, why the connection failed,
// as ReportHostFailure does for `file`, with `note`. False, and nothing
// written, when `chain` holds no cancel with a cause.
bool ReportCancelledLogon(const std::string& file, const CSErrorInfoRef& chain, const char* note = "");

// What `lumora query FILE [--limit N] [--header]` runs (a negative limit
// reads every record): the statement the report's first pass sends (as
// ReportRun prepares it: the columns the report uses, or every column of
// its tables when it uses none, joined by its links, with its record
// selection and parameter values as the server's condition where the
// server takes it), read record by record into `output`, after a line of
// the column names with `header`. The exit code as above; failures are
// written to the standard error.
int RunReportQuery(const std::string& file, long limit, QueryOutput& output, bool header = false);
int RunReportQuery(const std::string& file, const QueryRun& run, QueryOutput& output);
// Writes the failure `status` of ConnectToDatabase for `database` as
// ReportHostFailure does for `label`; where DATABASE names a SQLite file
// that is not there, "LABEL: no such database file", where it names a
// folder, a FIFO or a device, what it is, and where it is a "file:" URI,
// that the file's path is wanted. `note` ends the line.
void ReportConnectFailure(const std::string& database, const std::string& label, uint32_t status,
    const char* note = "");
