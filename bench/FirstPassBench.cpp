// The first pass of the sample report orders-by-country.rpt over the
// sample database grown to about a million order lines (each order and its
// lines repeated under new order numbers), against SQLite's C API stepping
// the SQL that pass sent, every column of every row read as its number or
// text, the sides in turn (SideBySide.h).
//
// The pass is `lumora run`'s (ReportRun.h): the report opened, its
// parameter taking its default year, the report state checked, the query
// of the four linked tables sorted by the report's groups, each record's
// Amount formula and the year's selection evaluated, the selected records
// totalled and saved. Both sides read the same rows: a round whose counts
// differ ends the run.
//
// The peak memory (getrusage) is printed after a pass over a quarter of
// the rows and after the passes over all of them: saved records spill to
// their streams, so the second should not be four times the first.
//
// first_pass_bench [ROUNDS [COPIES]]: 3 rounds by default, over 112 copies
// of the orders.
#include "SideBySide.h"

#include "data/sources/reading/DSReportReading.h"
#include "data/sources/source/DSDataSource.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What a side read: the rows, and their bytes' count where the side has
// them.
struct Counts {
    int64_t rows = 0;
    bool operator==(const Counts&) const = default;
};

void runHost(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "lumora");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    if (RunCommandLine(static_cast<int>(argv.size()), argv.data()) != 0)
        std::fprintf(stderr, "first_pass_bench: lumora %s failed\n", arguments[1].c_str());
}

// A copy of the sample database whose orders and their lines are repeated
// `copies` times under new order numbers, and a copy of the sample report
// pointed at it.
struct GrownDatabase {
    std::filesystem::path folder;
    std::filesystem::path path;
    std::filesystem::path report;
    int64_t lines = 0;

    GrownDatabase(const std::filesystem::path& under, int copies)
    {
        folder = under;
        std::filesystem::create_directories(folder);
        path = folder / "grown.sqlite";
        report = folder / "orders.rpt";
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, path, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(LUMORA_SAMPLE_REPORT, report, std::filesystem::copy_options::overwrite_existing);
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        const std::string copiesText = std::to_string(copies);
        const std::string grow = "CREATE TEMP TABLE k AS WITH RECURSIVE k(n) AS (SELECT 1 WHERE 1 < " + copiesText
            + " UNION ALL SELECT n + 1 FROM k WHERE n + 1 < " + copiesText
            + ") SELECT n FROM k;"
              "CREATE TEMP TABLE span AS SELECT max(order_id) AS width FROM orders;"
              "INSERT INTO orders SELECT order_id + n * width, customer_id, employee_id, order_date, shipped_date, "
              "freight FROM orders CROSS JOIN k CROSS JOIN span;"
              "INSERT INTO order_lines SELECT order_id + n * width, line_number, product_id, quantity, unit_price, "
              "discount FROM order_lines CROSS JOIN k CROSS JOIN span "
              "WHERE order_id <= (SELECT width FROM span);";
        char* error = nullptr;
        if (sqlite3_exec(database, grow.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            std::fprintf(stderr, "first_pass_bench: growing the database failed: %s\n", error ? error : "?");
        sqlite3_free(error);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "SELECT count(*) FROM order_lines", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            lines = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(database);
        runHost({"set-location", report.string(), path.string()});
    }
    ~GrownDatabase()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    GrownDatabase(const GrownDatabase&) = delete;
    GrownDatabase& operator=(const GrownDatabase&) = delete;
};

// One first pass; `sql` gets the SQL it sent, `selected` what it selected.
Counts firstPass(const GrownDatabase& database, sidebyside::Stopwatch& watch, std::string* sql = nullptr,
    int64_t* selected = nullptr)
{
    Counts counts;
    {
        ReportRun run;
        if (run.run(database.report.string(), ReportRunOptions{}) == 0) {
            counts.rows = run.counts().read;
            if (selected)
                *selected = run.counts().selected;
            const auto* reading = dynamic_cast<const DSReportReading*>(run.dataSource()->getReading());
            if (sql && reading)
                *sql = reading->getLastSqlText().ToUtf8();
        }
        // The run's document goes with its saved records: that is part of
        // the pass as a host pays for it.
    }
    watch.stop();
    return counts;
}

// The SQL stepped over a new read-only connection, every column read as
// the type SQLite holds it in, opened and closed inside the timed run as
// the pass's are. The pass sends the year's selection as the range of its
// dates, two values bound as the engine binds dates: their ISO text.
Counts scanDirectly(const GrownDatabase& database, const std::string& sql)
{
    Counts counts;
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    uint64_t folded = 0;
    const std::string yearStart = std::to_string(SampleDefaultYear) + "-01-01";
    const std::string yearEnd = std::to_string(SampleDefaultYear + 1) + "-01-01";
    if (sqlite3_open_v2(database.path.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        if (sqlite3_bind_parameter_count(statement) == 2) {
            sqlite3_bind_text(statement, 1, yearStart.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, yearEnd.c_str(), -1, SQLITE_TRANSIENT);
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    folded += static_cast<uint64_t>(sqlite3_column_int64(statement, column));
                    break;
                case SQLITE_FLOAT:
                    folded += static_cast<uint64_t>(sqlite3_column_double(statement, column));
                    break;
                case SQLITE_TEXT:
                    folded += static_cast<uint64_t>(sqlite3_column_bytes16(statement, column));
                    folded += sqlite3_column_text16(statement, column) ? 1 : 0;
                    break;
                default:
                    break;
                }
            }
            ++counts.rows;
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    // Kept, so that the reads are not left out.
    static volatile uint64_t sink = 0;
    sink = sink + folded;
    return counts;
}

// The order lines of the default year, as the report's selection takes
// them.
int64_t selectedBySqlite(const GrownDatabase& database)
{
    int64_t count = -1;
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT count(*) FROM order_lines l JOIN orders o ON o.order_id = l.order_id "
                            "JOIN customers c ON c.customer_id = o.customer_id "
                            "JOIN products p ON p.product_id = l.product_id "
                            "WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
        + std::to_string(SampleDefaultYear);
    if (sqlite3_open_v2(database.path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int copies = argc > 2 ? std::max(4, std::atoi(argv[2])) : 112;
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("lumora-first-pass-" + std::to_string(getpid()));
    // The host's settings stay in the bench's folder.
    setenv("LUMORA_REGISTRY_DIR", (folder / "registry").c_str(), 1);

    // A quarter of the rows first: the peak memory after it is the mark
    // the passes over all of them are measured against.
    long quarterPeak = 0;
    int64_t quarterRows = 0;
    {
        const GrownDatabase quarter(folder / "quarter", copies / 4);
        sidebyside::Stopwatch watch;
        const long before = peakKilobytes();
        quarterRows = firstPass(quarter, watch).rows;
        quarterPeak = peakKilobytes();
        std::printf("a pass over %lld rows: peak memory %ld KiB (%ld KiB before it)\n",
            static_cast<long long>(quarterRows), quarterPeak, before);
    }

    static const GrownDatabase database(folder / "all", copies);
    std::string sql;
    int64_t selected = 0;
    sidebyside::Stopwatch first;
    const Counts read = firstPass(database, first, &sql, &selected);
    if (read.rows == 0 || sql.empty()) {
        std::fprintf(stderr, "first_pass_bench: the first pass read nothing from the grown database\n");
        return 1;
    }
    const int64_t expected = selectedBySqlite(database);
    if (selected != expected) {
        std::fprintf(stderr, "first_pass_bench: the pass selected %lld order lines, SQLite finds %lld\n",
            static_cast<long long>(selected), static_cast<long long>(expected));
        return 1;
    }
    std::printf("the pass's SQL: %s\n", sql.c_str());
    std::printf("%lld order lines read, %lld selected\n", static_cast<long long>(read.rows),
        static_cast<long long>(selected));

    sidebyside::Comparison comparison("first pass, " + std::to_string(read.rows) + " order lines", "lumora",
        "SQLite C API");
    comparison.run({"orders-by-country.rpt (its SQL)", rounds, static_cast<double>(read.rows)},
        [&](sidebyside::Stopwatch& watch) { return firstPass(database, watch); },
        [&](sidebyside::Stopwatch&) { return scanDirectly(database, sql); });
    const long peak = peakKilobytes();
    comparison.print();
    std::printf("peak memory: %ld KiB after the passes over %lld rows, %ld KiB after one over %lld\n", peak,
        static_cast<long long>(read.rows), quarterPeak, static_cast<long long>(quarterRows));
    return 0;
}
