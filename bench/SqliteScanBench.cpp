// Reading every order line of the sample database, grown to a million rows,
// through the code of `lumora query` (the report opened, its query built
// and run through DBDatabaseQuery, each record turned into its line and
// handed to an output that only counts), through the SQLite engine's query
// and rowset alone, and straight through SQLite, side by side in one run.
// The ratios of the per-row times to SQLite's and how much the peak memory
// grew during each scan are printed when the run ends.
#include "database/connections/DBConnectionRegistry.h"
#include "database/engine/QEEngineComponent.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/DatabaseCommands.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int copies = 112;

// Each run of the host's code starts with a new engine, as a new process of
// the host would: a connection an earlier run left in the engine would
// otherwise be matched at logon in place of the report's own, which then
// stays closed.
void forgetConnections()
{
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A copy of the sample database whose order lines are repeated for
// `copies` blocks of order numbers: about a million rows.
struct GrownDatabase {
    std::filesystem::path folder;
    std::filesystem::path path;
    // A report whose one table is the grown order lines, made by the
    // host's own commands.
    std::filesystem::path report;

    GrownDatabase()
    {
        folder = std::filesystem::temp_directory_path() / ("lumora-scan-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = folder / "grown.sqlite";
        report = folder / "lines.rpt";
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, path, std::filesystem::copy_options::overwrite_existing);
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        const std::string grow = "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < "
            + std::to_string(copies - 1)
            + ") INSERT INTO order_lines SELECT order_id + n * 3000, line_number, product_id, quantity, unit_price, "
              "discount FROM order_lines CROSS JOIN k";
        sqlite3_exec(database, grow.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(database);
        // The host's settings stay in the bench's folder.
        setenv("LUMORA_REGISTRY_DIR", (folder / "registry").c_str(), 1);
        runHost({"new", report.string()});
        runHost({"add-table", report.string(), path.string(), "order_lines"});
    }
    ~GrownDatabase()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static void runHost(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "lumora");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        if (RunCommandLine(static_cast<int>(argv.size()), argv.data()) != 0)
            std::fprintf(stderr, "sqlite_scan_bench: lumora %s failed\n", arguments[1].c_str());
        forgetConnections();
    }
};

const GrownDatabase& grown()
{
    static const GrownDatabase database;
    return database;
}

struct Timings {
    double host = 0;
    double engine = 0;
    double direct = 0;
    long hostGrowth = 0;
    long engineGrowth = 0;

    ~Timings()
    {
        if (host > 0 && direct > 0)
            std::printf("order lines, fastest scans: lumora query's path %.1f ns per row, SQLite %.1f ns per row, "
                        "ratio %.2f; peak memory grew by %ld KiB during its scans\n",
                host, direct, host / direct, hostGrowth);
        if (engine > 0 && direct > 0)
            std::printf("order lines, fastest scans: engine %.1f ns per row, SQLite %.1f ns per row, ratio %.2f; peak memory grew "
                        "by %ld KiB during the engine's scans\n",
                engine, direct, engine / direct, engineGrowth);
    }
};

Timings timings;

// The time per row of the fastest scan: on a machine shared with other
// work the fastest one is the least disturbed, for each of the three alike.
template <typename Scan> void run(benchmark::State& state, double& nanosecondsPerRow, Scan scan)
{
    int64_t rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int64_t scanned = scan();
        const auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
        rows += scanned;
        if (scanned > 0) {
            const double perRow = elapsed.count() / static_cast<double>(scanned);
            if (nanosecondsPerRow == 0 || perRow < nanosecondsPerRow)
                nanosecondsPerRow = perRow;
        }
    }
    state.SetItemsProcessed(rows);
}

// Counts the records and bytes `lumora query` would print.
class CountingOutput : public QueryOutput {
public:
    bool writeSql(const std::string&) override { return true; }
    bool writeRecord(const std::string& line) override
    {
        ++records;
        bytes += static_cast<int64_t>(line.size());
        return true;
    }
    int64_t records = 0;
    int64_t bytes = 0;
};

void HostQueryScanBench(benchmark::State& state)
{
    const GrownDatabase& database = grown();
    const long before = peakKilobytes();
    bool failed = false;
    run(state, timings.host, [&] {
        CountingOutput output;
        failed = failed || RunReportQuery(database.report.string(), -1, output) != 0;
        forgetConnections();
        benchmark::DoNotOptimize(output.bytes);
        return output.records;
    });
    if (failed)
        state.SkipWithError("lumora query failed on the grown database's report");
    timings.hostGrowth = peakKilobytes() - before;
}

void EngineScanBench(benchmark::State& state)
{
    auto engine = QERef<SqliteEngine>::adopt(SqliteEngine::create());
    QERef<IQEConnection> connection;
    engine->newConnection(connection.out());
    const std::u16string text = u"Database={" + FromUtf8(grown().path.string()) + u"}";
    connection->putConnectionText(text.c_str());
    if (FAILED(connection->connect(0))) {
        state.SkipWithError("cannot open the grown database");
        return;
    }
    QERef<IQETable> lines;
    connection->addTable(nullptr, nullptr, u"order_lines", u"", 1, 0, lines.out());
    QERef<IQEQuery> query;
    engine->newQuery(query.out());
    QERef<IQECollection> fields;
    QERef<IQECollection> results;
    lines->getFields(fields.out());
    query->getResultFields(results.out());
    LONG count = 0;
    fields->getCount(&count);
    for (LONG index = 0; index < count; ++index) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = index;
        QERef<IDispatch> field;
        fields->getItem(key, field.out());
        results->add(field.get());
    }
    const long before = peakKilobytes();
    run(state, timings.engine, [&] {
        int64_t rows = 0;
        QERef<IQERowset> rowset;
        if (FAILED(query->open(4, rowset.out())))
            return rows;
        auto cursor = QERef<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        while (SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd) {
            for (LONG index = 0; index < count; ++index) {
                VARIANT value;
                cursor->getValue(index, &value);
                benchmark::DoNotOptimize(value);
                VariantClear(&value);
            }
            ++rows;
        }
        return rows;
    });
    timings.engineGrowth = peakKilobytes() - before;
}

void DirectScanBench(benchmark::State& state)
{
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(grown().path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the grown database");
        sqlite3_close(database);
        return;
    }
    run(state, timings.direct, [&] {
        int64_t rows = 0;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database,
            "SELECT order_id, line_number, product_id, quantity, unit_price, discount FROM order_lines", -1,
            &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 4; ++column)
                benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 4));
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 5));
            ++rows;
        }
        sqlite3_finalize(statement);
        return rows;
    });
    sqlite3_close(database);
}

} // namespace

BENCHMARK(HostQueryScanBench)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(EngineScanBench)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(DirectScanBench)->Unit(benchmark::kMillisecond)->MinTime(3);
