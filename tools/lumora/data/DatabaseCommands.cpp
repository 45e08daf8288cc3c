/*
 * Reads and changes the database side of a report: adding tables or a query file, listing tables
 * and links, and running the first pass's query. The commands that change a report open it for
 * writing, make all changes in memory and save once at the end, so an earlier failure leaves the
 * file as it was. RunReportQuery prepares the report as a run does, opens the query of its reading
 * and sends statements and records to a QueryOutput. Most engine calls return a status where zero
 * is success, and the failure helpers turn it into a message and exit code 1.
 */
#include "tools/lumora/data/DatabaseCommands.h"

#include "data/query/DSQueryCheckServices.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/reading/DSQueryRowset.h"
#include "data/sources/reading/DSReportReading.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBLogonHost.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/query/DBRowset.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/com/Variant.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/ConnectionPropertiesListing.h"
#include "tools/lumora/data/QueryExplain.h"
#include "tools/lumora/data/QueryValueText.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/ReportTables.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/StorageCommands.h"
#include "tools/lumora/host/TerminalText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The report's document opened for the command, and its data interface.
struct OpenedReport {
    // Owns everything else in use here: data below points into this document and is valid only as
    // long as it is.
    std::unique_ptr<RDReportDocument> document;
    DBDataInterface* data = nullptr;
};

// Reports its own failure, so a caller just returns 1. The mode decides whether the report may be
// saved later.
bool openReport(const std::string& file, UINT mode, OpenedReport& opened)
{
    opened.document = MakeHostDocument();
    if (const uint32_t status = opened.document->openDocument(CString::FromUtf8(file), mode, FALSE)) {
        ReportOpenFailure(file, status);
        return false;
    }
    const RDReportDefinition* definition = opened.document->getReportDefinition();
    RDDataInterfaceBase* data = definition ? definition->getDataInterface() : nullptr;
    // The class is checked first, which makes the static_cast below valid.
    if (!data || !data->IsKindOf(RUNTIME_CLASS(DBDataInterface))) {
        ReportCommandError("%s: the report has no database side", TerminalSafe(file).c_str());
        return false;
    }
    opened.data = static_cast<DBDataInterface*>(data);
    return true;
}

std::string utf8(const CString& text)
{
    return text.ToUtf8();
}

// The credentials the host installed for the command (--logon, the
// environment's LUMORA_LOGON); none without them.
const LogonPairs& commandCredentials()
{
    static const LogonPairs none;
    // The installed log-on host may be of another class; then there are no credentials to give,
    // and the empty list stands in for them.
    const auto* host = dynamic_cast<const TerminalLogonHost*>(&GetLogonHost());
    return host ? host->credentials() : none;
}

} // namespace

// A table on the SQLite driver names the path of its file as its
// connection text; a server's database is no file to look for.
std::string MissingDatabaseFile(const DBDataInterface& data)
{
    const DBDatabaseTableList& tables = data.getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        const DBDatabaseTable& table = *tables.getTable(index);
        // A fresh connection for each table, so nothing carries over from the table before.
        DBDatabaseConnection connection(table.getOwner());
        // A table whose connection cannot be read is passed over, and its error is cleared because
        // this search is not meant to report it.
        if (table.getConnection(connection) != Status::Ok) {
            (void)ClearCurrentError();
            continue;
        }
        // Looking from position 0 makes this a prefix test: a driver name that begins with the
        // SQLite base name counts, whatever follows.
        if (utf8(connection.getDLLName()).rfind(ToUtf8(SqliteDriverBaseName), 0) != 0)
            continue;
        const std::string path = utf8(table.getConnectionText());
        struct stat info = {};
        // Text with "=" is taken as a connection text and not as a path. Only "not found" and "a
        // part of the path is no folder" count as missing; a file that exists but may not be read
        // does not.
        if (!path.empty() && path.find('=') == std::string::npos && ::stat(path.c_str(), &info) != 0 &&
            (errno == ENOENT || errno == ENOTDIR))
            return path;
    }
    return {};
}

bool ReportCancelledLogon(const std::string& file, const CSErrorInfoRef& chain, const char* note)
{
    // Walks from the outermost error towards its causes and stops at the first cancellation. With
    // a cause under it, the cause is what gets reported: a cancellation caused by a failed logon
    // is shown as the failed logon. False means nothing was printed and the caller must report the
    // failure itself.
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        if (record->getCode() != Status::UserCancelled)
            continue;
        // Nothing lies under the cancellation, so the user simply gave up and there is no better
        // reason to show.
        if (!record->getCause())
            return false;
        // The cause becomes the current error before the report, so its message and its code
        // belong together.
        const CSErrorInfoRef reason(record->getCause());
        (void)SetCurrentError(reason);
        ReportHostFailure(file, reason.getCode(), note);
        return true;
    }
    return false;
}

void ReportConnectFailure(const std::string& database, const std::string& label, uint32_t status, const char* note)
{
    // Decides whether the text can be a path at all: "sales.db" can, "odbc:DSN=sales" and
    // "Server=a;Database=b" cannot and go straight to the general message.
    const bool namesFile = !NamesOdbcSource(database) && database.find('=') == std::string::npos;
    // The checks run from the most telling reason to the least: a refused URI, a missing file,
    // something that is no regular file, and last the engine's own status. Each returns, so one
    // message is printed.
    if (const std::u16string refusal = namesFile ? SqliteUriRefusal(FromUtf8(database)) : u""; !refusal.empty()) {
        ReportFailureText(TerminalSafe(label) + ": " + ToUtf8(refusal), status, note);
        return;
    }
    struct stat info = {};
    // Other reasons for stat to fail, such as a folder that may not be searched, are not called a
    // missing file.
    if (namesFile && ::stat(database.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        ReportFailureText(TerminalSafe(label) + ": no such database file", status, note);
        return;
    }
    if (const std::string kind = namesFile ? NonRegularFileText(database) : std::string(); !kind.empty()) {
        ReportFailureText(TerminalSafe(label) + ": " + kind, status, note);
        return;
    }
    ReportHostFailure(label, status, note);
}

namespace {

// Every table or none: the report is saved once all of them were added,
// and what was added is printed only once it is saved.
int addTables(const std::string& file, const std::string& database, const std::vector<std::string>& names)
{
    ReportHost host;
    // Opened for writing at once, so a report that cannot be written fails before any database
    // work.
    OpenedReport report;
    if (!openReport(file, CSDoc::OpenReadWrite, report))
        return 1;
    ComPtr<IQEEngine> engine;
    report.data->getEngineSession(engine);
    if (!engine) {
        ReportCommandError("%s: no query engine", TerminalSafe(file).c_str());
        return 1;
    }
    ComPtr<IQEConnection> connection;
    // Filled by ConnectToDatabase and used in messages from here on, the failed connection's
    // included.
    std::string label;
    if (const uint32_t status = ConnectToDatabase(engine.get(), database, connection, label)) {
        ReportConnectFailure(database, label, status);
        return 1;
    }
    // Collected and not printed, since a later table may still fail and then nothing was added.
    std::string added;
    for (const std::string& name : names) {
        AddedReportTable table;
        // Adds the table in memory only. A return from this loop drops the document unsaved,
        // together with the tables added before.
        const uint32_t status = AddLinkedReportTable(*report.data, connection.get(), FromUtf8(name), table);
        // Tested ahead of the status so that a wrong name gets a message naming both the table and
        // the database.
        if (table.missing) {
            ReportFailureText(TerminalSafe(file) + ": no table " + TerminalSafe(name) + " in " + TerminalSafe(label),
                status, NothingSaved);
            return 1;
        }
        if (status) {
            ReportHostFailure(name, status, NothingSaved);
            return 1;
        }
        const int32_t linked = table.links;
        // Two tables might read "added customers as customers, 0 links" and "added orders as
        // orders, 1 link".
        added += "added " + TerminalSafe(name) + " as " + TerminalSafe(report.data->getTableAlias(table.index).view()) +
                 ", " + std::to_string(linked) + (linked == 1 ? " link\n" : " links\n");
    }
    if (!report.document->OnSaveDocument(CString::FromUtf8(file))) {
        ReportWriteFailure(file, report.document->getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    // Written without allocating: the report is saved already.
    std::fputs(added.c_str(), stdout);
    // The report is saved by now; a failure here means only that the lines could not be written.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The command tables of the query file `query` (in the engine's text form
// or a binary query file of the older query tool), added to the report and
// saved, or nothing saved.
int addQuery(const std::string& file, const std::string& query)
{
    ReportHost host;
    OpenedReport report;
    if (!openReport(file, CSDoc::OpenReadWrite, report))
        return 1;
    // The tables are counted before and after, as the call can succeed without adding one.
    const int32_t before = report.data->getTables().getSize();
    if (const uint32_t status = report.data->addQueryFile(CString::FromUtf8(query), false, nullptr)) {
        ReportHostFailure(query, status, NothingSaved);
        return 1;
    }
    const int32_t after = report.data->getTables().getSize();
    // No growth is treated as a failure, and the report is not saved.
    if (after == before) {
        ReportCommandError("%s: no such query file beside the report, or it gives no table%s", TerminalSafe(query).c_str(),
            NothingSaved);
        return 1;
    }
    if (!report.document->OnSaveDocument(CString::FromUtf8(file))) {
        ReportWriteFailure(file, report.document->getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    std::string added;
    // Relies on new tables going to the end of the list: with 3 before and 5 after, the new ones
    // are at 3 and 4.
    for (int32_t index = before; index < after; ++index)
        added += "added " + TerminalSafe(report.data->getTableAlias(index).view()) + "\n";
    std::fputs(added.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// As the listing shows it.
std::string fieldName(const DBDatabaseField& field)
{
    return TerminalSafe(field.getTableAlias().view()) + "." + TerminalSafe(field.getName().view());
}

int listTables(const std::string& file)
{
    ReportHost host;
    OpenedReport report;
    if (!openReport(file, CSDoc::OpenReadOnlyDenyWrite, report))
        return 1;
    const DBDatabaseTableList& tables = report.data->getTables();
    // The distinct connection texts in the order the tables first use them; tables that share a
    // connection give one line.
    std::vector<std::string> connections;
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        const std::string text = utf8(tables.getTable(index)->getConnectionText());
        bool known = false;
        for (const std::string& seen : connections)
            known = known || seen == text;
        if (!known)
            connections.push_back(text);
    }
    std::printf("connections:\n");
    for (const std::string& text : connections)
        std::printf("  %s\n", TerminalSafe(text).c_str());
    std::printf("tables:\n");
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        const DBDatabaseTable& table = *tables.getTable(index);
        std::printf("  %s (%s)\n", TerminalSafe(table.getAlias().view()).c_str(),
            TerminalSafe(table.getName().view()).c_str());
        DBDatabaseFieldList fields;
        if (const uint32_t status = table.getFields(fields)) {
            // The list does not free its fields by itself, so what was read before the failure is
            // freed here, as on the normal path below.
            fields.deleteAll();
            ReportHostFailure(file, status);
            return 1;
        }
        for (int32_t at = 0; at < fields.getSize(); ++at) {
            const DBDatabaseField& field = *fields.getField(at);
            std::printf("    %s type %d length %d\n", TerminalSafe(field.getName().view()).c_str(),
                field.getValueType(), field.getLength());
        }
        fields.deleteAll();
    }
    // Shared by the report's own links and the ordered ones further down. It reports its failure,
    // so a caller only has to stop.
    const auto printLink = [&](const DBDatabaseLink& link) {
        DBDatabaseField from;
        DBDatabaseField to;
        uint32_t status = link.getFromField(from);
        if (!status)
            status = link.getToField(to);
        if (status) {
            ReportHostFailure(file, status);
            return false;
        }
        std::printf("  %s -> %s\n", fieldName(from).c_str(), fieldName(to).c_str());
        return true;
    };
    std::printf("links:\n");
    const DBDatabaseLinkList& links = report.data->getLinks();
    for (int32_t index = 0; index < links.getSize(); ++index) {
        if (!printLink(*links.getLink(index)))
            return 1;
    }
    uint32_t groups = 0;
    if (const uint32_t status = report.data->getLinkGroupCount(groups)) {
        ReportHostFailure(file, status);
        return 1;
    }
    std::printf("link groups: %u\n", groups);
    // As the engine gets them, under the options of the tables' drivers.
    DBDataInterface::LinkOrderingOptions options;
    std::vector<ComPtr<IQELink>> ordered;
    // The options are read first because the order depends on them; they are printed with it
    // below.
    uint32_t status = report.data->readLinkOrderingOptions(options);
    if (!status)
        status = report.data->getOrderedLinks(options, ordered);
    if (status) {
        ReportHostFailure(file, status);
        return 1;
    }
    // The options in force follow the heading, as in "join order: (inner joins first) (by level)";
    // with none set it stands alone.
    std::printf("join order:%s%s%s\n", options.applyInnerJoinsFirst ? " (inner joins first)" : "",
        options.sortByJoinType ? " (by join type)" : "", options.sortByLevel ? " (by level)" : "");
    for (const ComPtr<IQELink>& link : ordered) {
        // The ordered links are the engine's objects; a temporary wrapper lets the same printer
        // show them.
        if (!printLink(DBDatabaseLink(report.data, link.get())))
            return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Every field of every table, in report order, as the reading fields of a
// listing, each with its report definition, in use from now on.
uint32_t everyTableField(const DBDataInterface& data, RDReportDefinition& definition,
    std::vector<DSReadingField>& listed)
{
    // Definitions can be found or made only through this manager class, so another kind of manager
    // ends the listing.
    auto* manager = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!manager)
        return ReportError(Status::NotSupported);
    const DBDatabaseTableList& tables = data.getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        DBDatabaseFieldList fields;
        uint32_t status = tables.getTable(index)->getFields(fields);
        const CString alias = tables.getTable(index)->getAlias();
        // The status is part of the condition, so the first failure leaves the loop and still
        // reaches deleteAll below.
        for (int32_t at = 0; status == Status::Ok && at < fields.getSize(); ++at) {
            const DBDatabaseField& column = *fields.getField(at);
            RDFieldDefinition* made = nullptr;
            // May make a definition the report did not have. This changes the document in memory
            // only, and the query command does not save it.
            status = manager->findOrCreateDatabaseField(alias, column.getName(), column.getValueType(), made);
            if (status == Status::Ok) {
                // In use for the listing (the report is not saved): the
                // query set-up asks for it and joins its table by the
                // report's links.
                made->addUse();
                // Type and length come from the definition and not from the column, as the
                // definition is what the reading uses.
                DSReadingField field;
                field.definition = made;
                field.valueType = made->getValueType();
                field.valueLength = made->getValueLength();
                listed.push_back(field);
            }
        }
        // Frees the table's columns before the status is looked at, so neither way out leaks them;
        // the definitions in listed belong to the manager.
        fields.deleteAll();
        if (status)
            return status;
    }
    return Status::Ok;
}

// A column's name, "alias.field", escaped as the values are.
std::string columnName(const RDFieldDefinition& field)
{
    // A database field gives "customers.country" from its table and field names; another kind of
    // field falls back to its formula form.
    const auto* column = dynamic_cast<const RDDatabaseFieldDefinition*>(&field);
    std::string name;
    if (column)
        name = utf8(column->getTableName()) + "." + utf8(column->getFieldName());
    else
        name = utf8(field.getFormulaForm());
    std::string escaped;
    AppendTerminalSafe(escaped, name, Backslash::Doubled);
    return escaped;
}

// Gives the caller its exit code, so that reporting and leaving fit in one statement.
int queryFailure(const std::string& file, uint32_t status)
{
    ReportHostFailure(file, status);
    return 1;
}

// The standard output, written as the records arrive.
class StandardQueryOutput : public QueryOutput {
public:
    // False on a failed write makes RunReportQuery stop reading. The newline is added here for a
    // statement, while a record brings its own.
    bool writeSql(const std::string& sql) override { return std::printf("%s\n", sql.c_str()) >= 0; }
    bool writeRecord(const std::string& line) override { return std::fputs(line.c_str(), stdout) >= 0; }
};

int runQuery(const std::string& file, const QueryRun& run)
{
    StandardQueryOutput output;
    const int code = RunReportQuery(file, run, output);
    // Buffered output may fail only when flushed, so a query that ran well still ends with 1 when
    // its last records could not be written.
    return std::fflush(stdout) == 0 ? code : 1;
}
// A whole number of at least 0; -1 for anything else.
long parseLimit(const char* text)
{
    // end shows how much was read: "25" gives 25, while "10x" stops early, "x" reads nothing and
    // "-3" is negative, so these give -1.
    char* end = nullptr;
    const long limit = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && limit >= 0 ? limit : -1;
}

} // namespace

// The short form for callers that want neither parameters nor a selection; the other settings keep
// the defaults of QueryRun.
int RunReportQuery(const std::string& file, long limit, QueryOutput& output, bool header)
{
    QueryRun run;
    run.limit = limit;
    run.header = header;
    return RunReportQuery(file, run, output);
}

int RunReportQuery(const std::string& file, const QueryRun& run, QueryOutput& output)
{
    const long limit = run.limit;
    // The statement is the first pass's: the report set up as `lumora run`
    // sets it up, with the same parameter values, and its reading's query
    // opened as the pass opens it.
    ReportRun report;
    ReportRunOptions options;
    options.parameters = run.parameters;
    // Handed to prepare with the options, so that the selection is in place before the query is
    // built. It captures run by reference, which holds because run outlives this call. The
    // selection pointer is passed on as it is, null when none was given.
    options.beforePass = [&run](RDReportDocument& document) -> uint32_t {
        RDReportDefinition* definition = document.getReportDefinition();
        return definition ? GiveReportSelection(*definition, run.selection) : ReportError(Status::NotSupported);
    };
    if (const int code = report.prepare(file, options))
        return code;
    RDReportDefinition& definition = *report.document()->getReportDefinition();
    DBDataInterface* data = DSQueryCheckServices::databaseInterfaceOf(&definition);
    if (!data) {
        ReportCommandError("%s: the report has no database side", TerminalSafe(file).c_str());
        return 1;
    }
    // Without a table there is no statement to build, so this is said plainly before the reading
    // is touched.
    if (data->getNumberOfTables() == 0) {
        ReportCommandError("%s: the report has no tables", TerminalSafe(file).c_str());
        return 1;
    }
    // Only this kind of reading can list fields and open the query on its own.
    auto* reading = dynamic_cast<DSReportReading*>(report.dataSource()->getReading());
    if (!reading)
        return queryFailure(file, ReportError(Status::NotSupported));
    // A report that reads no column itself is listed whole.
    if (reading->getLayout().databaseFields.empty()) {
        std::vector<DSReadingField> listed;
        if (const uint32_t status = everyTableField(*data, definition, listed))
            return queryFailure(file, status);
        // Must come before openQuery, which builds the statement from the fields the reading has
        // by then.
        reading->setListedFields(std::move(listed));
    }
    // The explanation is made now but written after the query has opened, so a failed opening
    // prints no part of it.
    std::vector<std::string> explanation;
    uint32_t status = run.explain
        ? ExplainReportQuery(definition, *data, report.dataSource()->getParameters(), explanation)
        : Status::Ok;
    // Owns the rowset; rows and the engine's rows below are only views into it and end with it.
    std::unique_ptr<DSDataSourceRowset> opened;
    if (!status)
        status = reading->openQuery(opened);
    // Of a statement the database refused to open, the engine's text of it
    // says why.
    if (status == Status::FailedToOpenRowset) {
        std::vector<CString> statements;
        if (const uint32_t built = reading->getSqlStatements(statements))
            status = built;
    }
    auto* rows = dynamic_cast<DSQueryRowset*>(opened.get());
    // The cast also gives null when nothing was opened, so the status is tested first and an
    // earlier failure is not overwritten.
    if (!status && !rows)
        status = ReportError(Status::NotSupported);
    CStringArray sql;
    if (!status)
        status = rows->getSqlTexts(sql, run.explain);
    // The logon dialog gives up on a SQLite file it cannot open, so a file
    // that has gone ends the logon as failed or as cancelled: either way
    // the logon failed.
    if (status == Status::LogonFailed || status == Status::UserCancelled) {
        if (const std::string missing = MissingDatabaseFile(*data); !missing.empty()) {
            ReportFailureText(TerminalSafe(file) + ": no such database file " + TerminalSafe(missing),
                Status::LogonFailed);
            return 1;
        }
        if (ReportCancelledLogon(file, GetCurrentError()))
            return 1;
    }
    if (status)
        return queryFailure(file, status);
    // The order is fixed: explanation, statements, column names, records. A writer that returns
    // false ends the command with 1 and no further message.
    for (const std::string& line : explanation) {
        if (!output.writeExplanation(TerminalSafe(line)))
            return 1;
    }
    for (int32_t index = 0; index < sql.GetSize(); ++index) {
        if (!output.writeSql(TerminalSafe(sql.GetAt(index).view())))
            return 1;
    }
    if (run.header) {
        std::string names;
        const DSReadingLayout& layout = reading->getLayout();
        // Makes the same choice as above, the listed fields when the layout has none, so that the
        // names match the columns of the records.
        for (const DSReadingField& field : layout.databaseFields.empty() ? reading->getListedFields()
                                                                         : layout.databaseFields)
            names += (names.empty() ? "" : "\t") + columnName(*field.definition);
        if (!output.writeRecord(names + '\n'))
            return 1;
    }
    DBRowset& rowset = rows->getEngineRows();
    // Taken once, as the number of columns is the same for all records of the statement.
    const int32_t count = rowset.getValueCount();
    std::string line;
    // A negative limit means no limit. With 2, moveNext runs twice and a third record is not asked
    // for; with 0 no record is read, though the statement was opened and printed.
    for (long read = 0; !status && (limit < 0 || read < limit); ++read) {
        // Starts as true, so the loop ends rather than printing a record should the call leave it
        // unset.
        bool atEnd = true;
        status = rowset.moveNext(atEnd);
        if (status || atEnd)
            break;
        line.clear();
        for (int32_t at = 0; !status && at < count; ++at) {
            VARIANT value;
            status = rowset.getValue(at, value);
            // The tab goes before each value but the first, so three columns have two tabs and an
            // empty value still keeps its place.
            if (at)
                line += '\t';
            AppendQueryValueText(line, value);
            // Each value is released before the next is read, so a long listing does not pile up
            // strings.
            VariantClear(&value);
        }
        line += '\n';
        // A record whose values could not all be read is not written; the loop then ends on its
        // status.
        if (!status && !output.writeRecord(line))
            return 1;
    }
    if (status) {
        // Flushed first so that the records already printed come out ahead of the failure message.
        std::fflush(stdout);
        return queryFailure(file, status);
    }
    return 0;
}

const std::vector<HostCommand>& DatabaseCommands()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid. The handlers capture nothing and take all they need from the arguments.
    static const std::vector<HostCommand> commands = {
        {"add-table", "REPORT DATABASE TABLE...", {},
            "Add the tables of the SQLite file DATABASE (or the connection text DATABASE, NAME=VALUE;...) to the "
            "report REPORT, linked by their foreign keys, and save it. DATABASE odbc:TEXT takes the tables of an "
            "ODBC data source, TEXT its ODBC connection text (for example odbc:DSN=sales;UID=reader or "
            "odbc:Driver={PostgreSQL Unicode};Servername=...;Database=...); only its data source, driver name, "
            "server, port, database, user and a few options are saved: a password or any other key serves this run "
            "only; FILEDSN, SAVEFILE and a driver named by a file are refused. A SQLite DATABASE is a file's path: a "
            "file: URI, a FIFO or a device is refused, saying so.",
            [](const CommandArguments& arguments) {
                const std::vector<std::string>& operands = arguments.operands();
                // The first two operands are the report and the database and the rest are tables:
                // "add-table r.rpt s.db a b" passes a and b.
                return addTables(operands[0], operands[1], std::vector<std::string>(operands.begin() + 2, operands.end()));
            },
            CommandOutput{.operand = 0, .inputs = {0}}, CommandDatabases::Connects},
        {"add-query", "REPORT FILE", {},
            "Add the command table of the query file FILE to the report REPORT and save it. FILE is either a query "
            "file in the engine's text form (its first line \"#lumora-query 1\" or \"#lumora-dictionary 1\") or a "
            "binary query file (.qry) of the older query tool, whose SQL text, or tables, links, fields and sorts, "
            "run on the SQLite file it names; a relative FILE or database is taken from the report's folder.",
            [](const CommandArguments& arguments) { return addQuery(arguments.operand(0), arguments.operand(1)); },
            CommandOutput{.operand = 0, .inputs = {0}}, CommandDatabases::Connects},
        {"tables", "REPORT", {{"--properties"}},
            "Print the report's connections, tables with their fields, links, link groups, and the links in the "
            "order they go to the engine. --properties prints instead each table's connection properties, NAME = "
            "VALUE a line, child properties indented under their parent, as an automation host reads them; a secret "
            "one (a password, or any name a saved connection may not hold) shows as (hidden). The credentials of "
            "--logon are put into them first, each pair as one property: a name ending in Password is made a "
            "secret property.",
            [](const CommandArguments& arguments) {
                // A separate listing that replaces the usual one and opens the report itself; the
                // credentials are used only here.
                if (arguments.has("--properties"))
                    return ListConnectionProperties(arguments.operand(0), commandCredentials());
                return listTables(arguments.operand(0));
            },
            {}, CommandDatabases::Connects},
        {"query", "REPORT",
            {{"--limit", "N"}, {"--header"}, {"--explain"}, {"--selection", "FORMULA"}, {"--param", "NAME=VALUE", true}},
            "Print the SQL statement the report's first pass (lumora run) sends, then the records it reads, one a "
            "line, tab-separated (at most N with --limit); --header puts a line of the column names (TABLE.FIELD) "
            "first. The statement reads the columns the report uses (every column of its tables when it uses "
            "none), sorted and joined as the pass reads them; the report's record selection (FORMULA with "
            "--selection, for this run) goes to the server as the query's condition as far as the server can apply "
            "it, the parameters' values (each --param as lumora run takes it, the others their remembered or "
            "default values) bound as its values are, as are the ranges of dates a condition on a date's year or "
            "month holds. --explain first prints the grouping analysis (its log lines, each rule that raised the "
            "level with its reason, the data-set and formatting ranges) and the selection's field-range tree (and "
            "the tree its compiled form gives, unless it names parameters), then the SQL with its bound values "
            "written in. Each value is printed in its type's own text: integers with "
            "every digit, currency with two decimals (up to four when it has them), dates as YYYY-MM-DD (and "
            "hh:mm:ss), other numbers to 15 digits. A selection (FORMULA, or the report's own) that does not "
            "compile fails with the compiler's message.",
            [](const CommandArguments& arguments) {
                // -1 stands for no limit inside the program, but it cannot be asked for:
                // parseLimit gives -1 for bad input, which is refused below.
                long limit = -1;
                if (arguments.has("--limit")) {
                    limit = parseLimit(arguments.value("--limit").c_str());
                    if (limit < 0)
                        return ReportUsageError("the limit '" + TerminalSafe(arguments.value("--limit")) +
                                                "' is no count of records");
                }
                QueryRun run;
                run.limit = limit;
                run.header = arguments.has("--header");
                run.explain = arguments.has("--explain");
                run.parameters = arguments.values("--param");
                // Kept in a local variable because run holds only a pointer to it; it must live
                // until runQuery returns.
                const std::string selection = arguments.has("--selection") ? arguments.value("--selection") : "";
                if (arguments.has("--selection"))
                    run.selection = &selection;
                return runQuery(arguments.operand(0), run);
            },
            {}, CommandDatabases::Connects},
    };
    return commands;
}
