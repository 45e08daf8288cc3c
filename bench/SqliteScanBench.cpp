// Reading every order line of the sample database, grown to a million rows,
// two ways against SQLite's C API, the sides in turn (SideBySide.h):
//
//   lines of text: the code of `lumora query` (the report opened, its query
//   built and run through DBDatabaseQuery, each record turned into its
//   line) against the same SQL stepped through the C API, each value read
//   with sqlite3_column_int64 or sqlite3_column_double and turned into its
//   text by the formatter lumora query prints with, so that both sides
//   write the same bytes; a sqlite3 program printing these lines has that
//   work to do too.
//   values: the SQLite engine's query and rowset alone, every value read as
//   a VARIANT, against the C API reading each value as its number.
//
// Each side hands its lines to the same output, which keeps a hash of them,
// or folds its values into one hash, so a round whose sides read anything
// different ends the run. The growth of the peak memory over the rounds of
// the lines is printed after the table.
//
// sqlite_scan_bench [ROUNDS [COPIES]]: 15 rounds by default, over the order
// lines repeated 112 times (fewer make a run that callgrind profiles in
// minutes).
#include "SideBySide.h"

#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/data/DatabaseCommands.h"
#include "tools/lumora/data/QueryValueText.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What a side read, compared between the sides: how many records (or
// values) and bytes, and a hash of them in their order.
struct Digest {
    int64_t records = 0;
    int64_t bytes = 0;
    uint64_t hash = 0;

    void add(std::string_view line)
    {
        ++records;
        bytes += static_cast<int64_t>(line.size());
        mix(std::hash<std::string_view>{}(line));
    }
    void mix(uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull + (hash >> 29); }
    bool operator==(const Digest&) const = default;
};

// Where both sides' lines go: `lumora query`'s output, hashing each line
// instead of printing it.
class DigestOutput : public QueryOutput {
public:
    bool writeSql(const std::string& text) override
    {
        sql = text;
        return true;
    }
    bool writeRecord(const std::string& line) override
    {
        digest.add(line);
        return true;
    }
    std::string sql;
    Digest digest;
};

// A copy of the sample database whose order lines are repeated for
// `copies` blocks of order numbers: 112 make about a million rows.
struct GrownDatabase {
    std::filesystem::path folder;
    std::filesystem::path path;
    // A report whose one table is the grown order lines, made by the
    // host's own commands.
    std::filesystem::path report;
    // The SQL lumora query sends for the report, and the rows it reads.
    std::string sql;
    int64_t rows = 0;

    explicit GrownDatabase(int copies)
    {
        folder = std::filesystem::temp_directory_path() / ("lumora-scan-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = folder / "grown.sqlite";
        report = folder / "lines.rpt";
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, path, std::filesystem::copy_options::overwrite_existing);
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        const std::string grow = "WITH RECURSIVE k(n) AS (SELECT 1 WHERE 1 < " + std::to_string(copies)
            + " UNION ALL SELECT n + 1 FROM k WHERE n + 1 < " + std::to_string(copies)
            + ") INSERT INTO order_lines SELECT order_id + n * 3000, line_number, product_id, quantity, unit_price, "
              "discount FROM order_lines CROSS JOIN k";
        sqlite3_exec(database, grow.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(database);
        // The host's settings stay in the bench's folder.
        setenv("LUMORA_REGISTRY_DIR", (folder / "registry").c_str(), 1);
        runHost({"new", report.string()});
        runHost({"add-table", report.string(), path.string(), "order_lines"});
        DigestOutput output;
        if (RunReportQuery(report.string(), -1, output) == 0) {
            sql = output.sql;
            rows = output.digest.records;
        }
    }
    ~GrownDatabase()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    GrownDatabase(const GrownDatabase&) = delete;
    GrownDatabase& operator=(const GrownDatabase&) = delete;

    static void runHost(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "lumora");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        if (RunCommandLine(static_cast<int>(argv.size()), argv.data()) != 0)
            std::fprintf(stderr, "sqlite_scan_bench: lumora %s failed\n", arguments[1].c_str());
    }
};

// A value as one number for the hash of values, in ten-thousandths so that
// the engine's currency and SQLite's real compare exactly.
int64_t tenThousandths(double number)
{
    return std::llround(number * 10000.0);
}

Digest queryLines(const GrownDatabase& database, sidebyside::Stopwatch& watch)
{
    DigestOutput output;
    if (RunReportQuery(database.report.string(), -1, output) != 0)
        output.digest = {};
    watch.stop();
    return output.digest;
}

// How the C API side turns the value of a column into the VARIANT it
// formats: its declared type says which columns hold money, which SQLite
// keeps as reals.
enum class ColumnKind { Whole, Money, Real };

ColumnKind kindOf(sqlite3_stmt* statement, int column)
{
    const char* declared = sqlite3_column_decltype(statement, column);
    if (declared && std::strstr(declared, "CURRENCY"))
        return ColumnKind::Money;
    return declared && std::strstr(declared, "INT") ? ColumnKind::Whole : ColumnKind::Real;
}

VARIANT columnValue(sqlite3_stmt* statement, int column, ColumnKind kind)
{
    VARIANT value;
    VariantInit(&value);
    const int stored = sqlite3_column_type(statement, column);
    if (stored == SQLITE_NULL) {
        value.vt = VT_NULL;
    } else if (kind == ColumnKind::Money) {
        value.vt = VT_CY;
        value.cyVal.int64 = tenThousandths(sqlite3_column_double(statement, column));
    } else if (kind == ColumnKind::Whole && stored == SQLITE_INTEGER) {
        value.vt = VT_I8;
        value.llVal = sqlite3_column_int64(statement, column);
    } else {
        value.vt = VT_R8;
        value.dblVal = sqlite3_column_double(statement, column);
    }
    return value;
}

// Runs `perRow` on every row of `sql` over a new read-only connection,
// opened, prepared and closed inside the timed run as lumora query's are,
// and without SQLite's mutex, which the engine's connections go without
// too.
template <class PerRow> bool scanDirectly(const GrownDatabase& database, const std::string& sql, PerRow perRow)
{
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    bool done = sqlite3_open_v2(database.path.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK;
    if (done) {
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW)
            perRow(statement);
        done = result == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return done;
}

Digest directLines(const GrownDatabase& database)
{
    DigestOutput output;
    std::vector<ColumnKind> kinds;
    std::string line;
    const bool done = scanDirectly(database, database.sql, [&](sqlite3_stmt* statement) {
        const int columns = sqlite3_column_count(statement);
        for (int column = static_cast<int>(kinds.size()); column < columns; ++column)
            kinds.push_back(kindOf(statement, column));
        line.clear();
        for (int column = 0; column < columns; ++column) {
            if (column)
                line += '\t';
            AppendQueryValueText(line, columnValue(statement, column, kinds[static_cast<size_t>(column)]));
        }
        line += '\n';
        output.writeRecord(line);
    });
    return done ? output.digest : Digest{};
}

// The SQLite engine's query over every field of the order lines, opened
// anew for each run.
class EngineScan {
public:
    explicit EngineScan(const GrownDatabase& database)
    {
        engine_ = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
        engine_->newConnection(connection_.out());
        const std::u16string text = u"Database={" + FromUtf8(database.path.string()) + u"}";
        connection_->putConnectionText(text.c_str());
        if (FAILED(connection_->connect(0)))
            return;
        connection_->addTable(nullptr, nullptr, u"order_lines", u"", 1, 0, table_.out());
        engine_->newQuery(query_.out());
        ComPtr<IQECollection> fields;
        ComPtr<IQECollection> results;
        table_->getFields(fields.out());
        query_->getResultFields(results.out());
        fields->getCount(&count_);
        for (LONG index = 0; index < count_; ++index) {
            VARIANT key;
            VariantInit(&key);
            key.vt = VT_I4;
            key.lVal = index;
            ComPtr<IDispatch> field;
            fields->getItem(key, field.out());
            results->add(field.get());
        }
    }

    Digest values() const
    {
        Digest digest;
        ComPtr<IQERowset> rowset;
        if (!query_ || FAILED(query_->open(4, rowset.out())))
            return digest;
        auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        while (SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd) {
            for (LONG index = 0; index < count_; ++index) {
                VARIANT value;
                cursor->getValue(index, &value);
                digest.mix(static_cast<uint64_t>(number(value)));
                VariantClear(&value);
            }
            ++digest.records;
        }
        return digest;
    }

private:
    static int64_t number(const VARIANT& value)
    {
        switch (value.vt) {
        case VT_I4:
            return int64_t{value.lVal} * 10000;
        case VT_CY:
            return value.cyVal.int64;
        case VT_R8:
            return tenThousandths(value.dblVal);
        default:
            return -1;
        }
    }

    ComPtr<SqliteEngine> engine_;
    ComPtr<IQEConnection> connection_;
    // Kept for as long as the query reads its fields.
    ComPtr<IQETable> table_;
    ComPtr<IQEQuery> query_;
    LONG count_ = 0;
};

Digest directValues(const GrownDatabase& database)
{
    Digest digest;
    const bool done = scanDirectly(database, database.sql, [&](sqlite3_stmt* statement) {
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            const int stored = sqlite3_column_type(statement, column);
            const int64_t number = stored == SQLITE_INTEGER ? sqlite3_column_int64(statement, column) * 10000
                : stored == SQLITE_FLOAT                    ? tenThousandths(sqlite3_column_double(statement, column))
                                                            : -1;
            digest.mix(static_cast<uint64_t>(number));
        }
        ++digest.records;
    });
    return done ? digest : Digest{};
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // Static, so that its folder goes also when the harness ends the run.
    static const GrownDatabase database(argc > 2 ? std::max(1, std::atoi(argv[2])) : 112);
    if (database.rows == 0) {
        std::fprintf(stderr, "sqlite_scan_bench: lumora query read nothing from the grown database's report\n");
        return 1;
    }
    const auto rows = static_cast<double>(database.rows);
    sidebyside::Comparison comparison("order lines, " + std::to_string(database.rows) + " rows", "lumora",
        "SQLite C API");

    const long before = peakKilobytes();
    comparison.run({"lines of text (lumora query)", rounds, rows},
        [&](sidebyside::Stopwatch& watch) { return queryLines(database, watch); },
        [&](sidebyside::Stopwatch&) { return directLines(database); });
    const long growth = peakKilobytes() - before;

    const EngineScan engine(database);
    comparison.run({"values (engine rowset)", rounds, rows},
        [&](sidebyside::Stopwatch&) { return engine.values(); },
        [&](sidebyside::Stopwatch&) { return directValues(database); });

    comparison.print();
    std::printf("peak memory grew by %ld KiB over the lines' rounds\n", growth);
    return 0;
}
