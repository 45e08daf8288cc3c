// The query of a report grouped on two levels (product, then line number)
// over a million order lines, set up by the data engine's query set-up and
// run through our engine with grouping on the server off (every order line
// read, sorted by the groups) and on (one record per group of the second
// level, its quantity summed by the database), on SQLite and on the
// private PostgreSQL server through ODBC. Every row is read and every
// value fetched; both ways must arrive at the same total quantity.
//
// query_grouping_bench [ROWS [ROUNDS]]: 1,000,000 rows, 3 rounds by
// default. The PostgreSQL half runs when LUMORA_TEST_ODBC names the server
// (scripts/private-postgres query_grouping_bench); otherwise it says why
// it is skipped.
#include "data/query/DSQuerySetUp.h"
#include "data/query/DatabaseQueryDefinition.h"
#include "data/ranges/DataInterfaceSelections.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "database/query/DBRowset.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/Variant.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/host/ReportHost.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs one command of the command line inside this process and tells whether it ended with status
// 0. The arguments come by value because the program name is put in front of them and argv needs
// characters that can be written to.
bool runHost(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "lumora");
    std::vector<char*> argv;
    // The pointers lead into the strings themselves, so the vector must not grow or change from
    // here until the command has returned.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    if (RunCommandLine(static_cast<int>(argv.size()), argv.data()) == 0)
        return true;
    // Index 1 is the caller's first word, such as "new", now that the program name stands at 0;
    // callers therefore pass at least one argument.
    std::fprintf(stderr, "query_grouping_bench: lumora %s failed\n", arguments[1].c_str());
    return false;
}

// What one way read.
struct Reading {
    // Covers query set-up, execution and the fetching of every row, but not the opening of the
    // report.
    double seconds = 0;
    int64_t rows = 0;
    double quantity = 0;
    std::string sql;
    // Once set, the other members may be partial, so compare drops the whole reading.
    bool failed = false;
};

// The report opened with its two groups and the summed quantity of the
// inner group, as the designer would make them.
class GroupedReport {
public:
    // Each failure returns early and leaves m_ready false. Callers must ask ready() before read(),
    // which uses the definition and the data interface without checking them.
    explicit GroupedReport(const std::string& file)
    {
        m_document = MakeHostDocument();
        if (m_document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE) != 0) {
            std::fprintf(stderr, "query_grouping_bench: %s does not open\n", file.c_str());
            return;
        }
        m_definition = m_document->getReportDefinition();
        auto* data = m_definition ? m_definition->getDataInterface() : nullptr;
        // The cast gives null both for a missing interface and for one of another kind, so the
        // single test below covers the two cases.
        m_data = dynamic_cast<DBDataInterface*>(data);
        auto* fields = m_definition ? dynamic_cast<RDFieldManager*>(m_definition->getFieldManager()) : nullptr;
        if (!m_data || !fields) {
            std::fprintf(stderr, "query_grouping_bench: the report has no data interface or fields\n");
            return;
        }
        // The columns the groups and the summary take, as the designer makes
        // them when they are first used.
        const auto column = [&](const char16_t* name) -> RDFieldDefinition* {
            if (RDDatabaseFieldDefinition* found = fields->findDatabaseField(u"order_lines", name))
                return found;
            auto* made = new RDDatabaseFieldDefinition(fields, u"order_lines", name, 4);
            made->setValueLength(4);
            // A field the manager refuses still belongs to this code and is deleted here; the null
            // then stops the constructor.
            if (!fields->addField(made)) {
                delete made;
                return nullptr;
            }
            made->addHold();
            return made;
        };
        RDFieldDefinition* product = column(u"product_id");
        RDFieldDefinition* line = column(u"line_number");
        RDFieldDefinition* quantity = column(u"quantity");
        if (!product || !line || !quantity) {
            std::fprintf(stderr, "query_grouping_bench: the report has no order line columns\n");
            return;
        }
        RDGroupAreaPair* inner = nullptr;
        // The order of the list is the order of the groups: product outside, line number inside.
        // After the loop `inner` is the line number group, the one the summary below is made for.
        for (RDFieldDefinition* condition : {product, line}) {
            auto* group =
                new RDGroupAreaPair(static_cast<uint16_t>(m_definition->getNGroups()), m_definition);
            if (!m_definition->insertGroupAreaPair(group))
                return;
            group->setGroupOptions(RDGroupOptions(condition, 0, RDGroupOptions::Ascending));
            inner = group;
        }
        auto* summary = new RDSummaryFieldDefinition(fields, u"quantity", quantity, inner);
        summary->setKey(0, nullptr, 0, -1, 0);
        if (!fields->addField(summary))
            return;
        summary->addUse();
        quantity->addUse();
        // Set last, so that it holds only when both groups and the summary are in the report.
        m_ready = true;
    }

    bool ready() const { return m_ready; }

    // The query of the data set that reads levels 0 to `last`.
    Reading read(bool groupingOnServer)
    {
        Reading reading;
        m_definition->setPerformGroupingOnServer(groupingOnServer, false);
        // With grouping on, the query stops at level 2, the inner group; with it off, it goes one
        // level further, to the order lines themselves.
        const uint16_t last = groupingOnServer ? 2 : 3;
        // Started before the query objects are made, so the cost of building the SQL counts in
        // both ways.
        const auto start = Clock::now();
        DBDatabaseQuery query(m_data);
        DatabaseQueryDefinition definition(*m_data, query);
        DataInterfaceCapabilities server(*m_data);
        DataInterfaceSelectionFactory factory(*m_data);
        DSQuerySetUp setUp(*m_definition, 0, last, groupingOnServer ? 3 : 1, server, factory);
        bool nothing = false;
        bool never = false;
        DBRowset rowset;
        CStringArray sql;
        // The order matters, and the first failure stops the chain: the server lists are refreshed
        // before the query is set up, and the SQL text is taken before it is executed. A set-up
        // that finds nothing to read counts as a failure too, as there would be no rows to time.
        if (setUp.refreshServerLists() != 0 || setUp.setUpQuery(definition, nothing, never) != 0 || nothing
            || query.getSqlTexts(sql) != 0 || query.execute(rowset, false, false) != 0) {
            reading.failed = true;
            // The failure is reported through the reading, so the error left behind is cleared and
            // does not linger into later work.
            ClearCurrentError();
            return reading;
        }
        reading.sql = sql.GetSize() ? sql.GetAt(0).ToUtf8() : std::string();
        // The quantity is the last column either way: the detail's third
        // field, the group's summary.
        const int32_t columns = rowset.getValueCount();
        // With grouping off, the place is looked up among the requested fields. If the lookup
        // gives -1, no column matches and the total stays 0, which compare then sees as a
        // difference from any other total.
        const int32_t quantityColumn = groupingOnServer ? columns - 1 : indexOfQuantity(setUp);
        for (;;) {
            // Starts as true, so a moveNext that leaves it untouched ends the loop instead of
            // repeating it for ever.
            bool atEnd = true;
            if (rowset.moveNext(atEnd) != 0 || atEnd)
                break;
            ++reading.rows;
            // All columns are fetched, not just the quantity, so that the time includes what
            // handing over a full record costs.
            for (int32_t column = 0; column < columns; ++column) {
                VARIANT value;
                if (rowset.getValue(column, value) != 0) {
                    reading.failed = true;
                    break;
                }
                if (column == quantityColumn) {
                    // The column and its sum may arrive as different number types, so both are
                    // turned into a double before adding. The target must be initialised because
                    // the conversion clears what it held before. A value that does not convert
                    // adds nothing. A double owns no memory, so `number` needs no clearing
                    // afterwards.
                    VARIANT number;
                    VariantInit(&number);
                    if (SUCCEEDED(VariantChangeType(&number, &value, 0, VT_R8)))
                        reading.quantity += number.dblVal;
                }
                // A value may own memory, such as a string, and would otherwise leak once per
                // column and row.
                VariantClear(&value);
            }
        }
        reading.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return reading;
    }

private:
    // Takes the place of a field among the requested fields as its column in the rowset. The match
    // is on part of the name, and the first one wins.
    static int32_t indexOfQuantity(const DSQuerySetUp& setUp)
    {
        const auto& fields = setUp.getRequestedFields();
        for (size_t at = 0; at < fields.size(); ++at)
            if (fields[at]->getName().ToUtf8().find("quantity") != std::string::npos)
                return static_cast<int32_t>(at);
        return -1;
    }

    // Declared before the document, so it is made first and destroyed last.
    ReportHost m_host;
    std::unique_ptr<RDReportDocument> m_document;
    // This and m_data are borrowed from the open document and are never deleted here.
    RDReportDefinition* m_definition = nullptr;
    DBDataInterface* m_data = nullptr;
    bool m_ready = false;
};

// Both ways, `rounds` times each in turn; the best time of each.
bool compare(const char* label, const std::string& report, int rounds)
{
    // Index 0 is grouping off, index 1 grouping on.
    Reading best[2];
    for (int round = 0; round < rounds; ++round) {
        // Alternating the two ways within a round spreads any slow change in the machine's load
        // over both.
        for (const bool onServer : {false, true}) {
            // Opened anew for each reading, so no setting or cached state of the report passes
            // from one way to the other.
            GroupedReport grouped(report);
            if (!grouped.ready()) {
                std::printf("%-10s the report could not be set up\n", label);
                return false;
            }
            const Reading reading = grouped.read(onServer);
            if (reading.failed) {
                std::printf("%-10s the query failed (grouping on the server %s)\n", label, onServer ? "on" : "off");
                return false;
            }
            Reading& kept = best[onServer ? 1 : 0];
            // The first round is always kept: the initial time of 0 could never be beaten.
            if (round == 0 || reading.seconds < kept.seconds)
                kept = reading;
        }
    }
    std::printf("%-10s %-4s %10.3f s %10lld rows  quantity %.0f\n", label, "off", best[0].seconds,
        static_cast<long long>(best[0].rows), best[0].quantity);
    std::printf("%-10s %-4s %10.3f s %10lld rows  quantity %.0f\n", label, "on", best[1].seconds,
        static_cast<long long>(best[1].rows), best[1].quantity);
    // A zero divisor prints 0.0 instead of dividing. With 3.0 s off and 0.5 s on, the line says
    // 6.0 times the time.
    std::printf("%-10s off / on: %.1f times the time, %.0f times the rows\n", label,
        best[1].seconds > 0 ? best[0].seconds / best[1].seconds : 0.0,
        best[1].rows > 0 ? static_cast<double>(best[0].rows) / static_cast<double>(best[1].rows) : 0.0);
    std::printf("%-10s on:  %s\n", label, best[1].sql.c_str());
    std::printf("SUMMARY query_grouping_bench %s: grouping on the server %.1fx the speed, %lld rows read against %lld\n",
        label, best[1].seconds > 0 ? best[0].seconds / best[1].seconds : 0.0, static_cast<long long>(best[1].rows),
        static_cast<long long>(best[0].rows));
    // An exact comparison works for whole quantities: a double adds them without rounding up to
    // 2^53, in whatever order the rows arrive.
    if (best[0].quantity != best[1].quantity) {
        std::printf("%-10s the two ways read different quantities\n", label);
        return false;
    }
    return true;
}

// The order lines of the sample database repeated under new order numbers
// until there are `rows`.
bool growSqlite(const std::filesystem::path& path, int64_t rows)
{
    sqlite3* database = nullptr;
    if (sqlite3_open(path.c_str(), &database) != SQLITE_OK)
        return false;
    int64_t lines = 0;
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT COUNT(*) FROM order_lines", -1, &count, nullptr) == SQLITE_OK
        && sqlite3_step(count) == SQLITE_ROW)
        lines = sqlite3_column_int64(count, 0);
    // Finalizing a null statement does nothing, so this also serves when the prepare failed.
    sqlite3_finalize(count);
    // Copies needed beyond the rows already there, rounded up. For 1,000,000 rows from 3,000
    // lines: 1,002,999 / 3,000 gives 334, less 1 is 333 copies, making 1,002,000 rows; the DELETE
    // then trims those with a rowid above 1,000,000. If there are enough lines already, the result
    // is 0, the WHERE leaves k empty and only the trimming remains.
    const int64_t copies = lines > 0 ? (rows + lines - 1) / lines - 1 : 0;
    const std::string grow = "BEGIN; WITH RECURSIVE k(n) AS (SELECT 1 WHERE 1 <= " + std::to_string(copies)
        + " UNION ALL SELECT n + 1 FROM k WHERE n < " + std::to_string(copies)
        + ") INSERT INTO order_lines SELECT order_id + n * 100000, line_number, product_id, quantity, unit_price, "
          "discount FROM order_lines CROSS JOIN k; DELETE FROM order_lines WHERE rowid > "
        + std::to_string(rows) + "; COMMIT;";
    // An empty table, or a count that failed, leaves `lines` at 0 and nothing is run, as there is
    // nothing to repeat.
    const bool grown = lines > 0 && sqlite3_exec(database, grow.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    return grown;
}

// The server's socket folder from the ODBC text of the private server.
std::string serverFolder(const std::string& odbc)
{
    const size_t at = odbc.find("Servername=");
    if (at == std::string::npos)
        return "";
    // 11 is the length of "Servername=".
    const size_t start = at + 11;
    // In "Servername=/tmp/pg;Port=5432" the value starts at 11 and the semicolon is at 18, which
    // gives the 7 characters "/tmp/pg". Without a semicolon the count becomes huge and substr
    // stops at the end of the text.
    return odbc.substr(start, odbc.find(';', start) - start);
}

} // namespace

// Exits with 1 when the SQLite half cannot be prepared or a comparison fails. A skipped PostgreSQL
// half leaves the result as it was.
int main(int argc, char** argv)
{
    const int64_t rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    // At least one round, since compare prints from readings that only a round fills in; text that
    // is no number reads as 0 and becomes 1.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The process id keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumora-grouping-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Must come before the first command or report, so that they find the private registry folder.
    setenv("LUMORA_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    std::printf("a report grouped by product and line number over %lld order lines, best of %d\n",
        static_cast<long long>(rows), rounds);
    bool good = true;

    const std::filesystem::path sqlite = folder / "lines.sqlite";
    const std::filesystem::path sqliteReport = folder / "sqlite.rpt";
    // The copy is what grows; the sample database stays as it is.
    std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, sqlite);
    if (growSqlite(sqlite, rows) && runHost({"new", sqliteReport.string()})
        && runHost({"add-table", sqliteReport.string(), sqlite.string(), "order_lines"}))
        good = compare("SQLite", sqliteReport.string(), rounds) && good;
    else
        good = false;

    const char* odbc = std::getenv("LUMORA_TEST_ODBC");
    const std::string socket = odbc ? serverFolder(odbc) : "";
    if (!odbc || socket.empty()) {
        std::printf("PostgreSQL skipped: LUMORA_TEST_ODBC does not name the private server "
                    "(run as scripts/private-postgres query_grouping_bench)\n");
    } else {
        // The foreign key goes first because the new order numbers have no matching orders. The
        // LIMIT adds just what is missing: with 3,000 lines and 1,000,000 wanted it is 997,000,
        // and on a table already that size it is 0. A table with more rows makes it negative,
        // which the server rejects, so the half is skipped. ANALYZE gives the planner statistics
        // for the grown table.
        const std::string grow = "psql -X -q -v ON_ERROR_STOP=1 -h '" + socket
            + "' -p 5432 -U lumora -d lumora_sample -c \"ALTER TABLE order_lines DROP CONSTRAINT IF EXISTS "
              "order_lines_order_id_fkey; INSERT INTO order_lines SELECT order_id + n * 100000, "
              "line_number, product_id, quantity, unit_price, discount FROM order_lines CROSS JOIN "
              "generate_series(1, 1000) AS n LIMIT "
            + std::to_string(rows) + " - (SELECT COUNT(*) FROM order_lines); ANALYZE order_lines;\"";
        const std::filesystem::path pgReport = folder / "postgres.rpt";
        if (std::system(grow.c_str()) != 0) {
            std::printf("PostgreSQL skipped: the order lines could not be grown through psql\n");
        } else if (runHost({"new", pgReport.string()})
            && runHost({"add-table", pgReport.string(), std::string("odbc:") + odbc, "order_lines"})) {
            // compare stands on the left so that it runs even when the SQLite half has failed.
            good = compare("PostgreSQL", pgReport.string(), rounds) && good;
        } else {
            std::printf("PostgreSQL skipped: the report could not take the server's table\n");
        }
    }
    std::error_code ignored;
    // With an error code the removal does not throw, so a folder that cannot be removed does not
    // change the exit status.
    std::filesystem::remove_all(folder, ignored);
    return good ? 0 : 1;
}
