// Reading every order line of the sample database, grown to a million rows,
// through the SQLite engine's query and rowset (as a report's first pass
// reads them) and straight through SQLite, side by side in one run. The
// ratio of the per-row times and how much the peak memory grew during the
// engine's scans are printed when the run ends.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int copies = 112;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A copy of the sample database whose order lines are repeated for
// `copies` blocks of order numbers: about a million rows.
struct GrownDatabase {
    std::filesystem::path path;

    GrownDatabase()
    {
        path = std::filesystem::temp_directory_path() / ("lumora-scan-" + std::to_string(getpid()) + ".sqlite");
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, path, std::filesystem::copy_options::overwrite_existing);
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        const std::string grow = "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < "
            + std::to_string(copies - 1)
            + ") INSERT INTO order_lines SELECT order_id + n * 3000, line_number, product_id, quantity, unit_price, "
              "discount FROM order_lines CROSS JOIN k";
        sqlite3_exec(database, grow.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
    ~GrownDatabase()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const GrownDatabase& grown()
{
    static const GrownDatabase database;
    return database;
}

struct Timings {
    double engine = 0;
    double direct = 0;
    long engineGrowth = 0;

    ~Timings()
    {
        if (engine > 0 && direct > 0)
            std::printf("order lines: engine %.1f ns per row, SQLite %.1f ns per row, ratio %.2f; peak memory grew "
                        "by %ld KiB during the engine's scans\n",
                engine, direct, engine / direct, engineGrowth);
    }
};

Timings timings;

template <typename Scan> void run(benchmark::State& state, double& nanosecondsPerRow, Scan scan)
{
    int64_t rows = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        rows += scan();
    const auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
    state.SetItemsProcessed(rows);
    if (rows)
        nanosecondsPerRow = elapsed.count() / static_cast<double>(rows);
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

BENCHMARK(EngineScanBench)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectScanBench)->Unit(benchmark::kMillisecond);
