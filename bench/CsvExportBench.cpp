// The orders-by-country sample over 1,000,000 order lines exported to
// separated values, beside sqlite3 -csv on the same query in the same run
// (what a user would pick to get the rows out): the order lines of the
// year with their order number, date, product, quantity and amount, in the
// order of the report's groups. Ours is the whole export as `lumora export
// --format csv` runs it: the records read and grouped, each handed to
// lmxf_csv.so, its values formatted as the report shows them and written
// through the disk destination. Everything runs on one core, round after
// round; the ratio of the medians is printed with the 2x aim.
//
// csv_export_bench [ROWS [ROUNDS]]: at least 1,000,000 rows and 3 rounds by
// default (the year holds all the sample's order lines when ROWS is fewer).
#include "bench/OrdersReportFixture.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/mfc/core/CString.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/ExportCommands.h"

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace ordersbench;
constexpr double AimRatio = 2.0;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The same rows from sqlite3 -csv under a heading line, as ours come, its
// output to a file as ours goes.
std::string peerCommand(const fs::path& database, const fs::path& out)
{
    const std::string query = "SELECT o.order_id, o.order_date, p.product_name, l.quantity,"
                              " l.quantity * l.unit_price * (1 - l.discount)"
                              " FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id"
                              " JOIN customers AS c ON o.customer_id = c.customer_id"
                              " JOIN products AS p ON l.product_id = p.product_id"
                              " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
        + std::to_string(SampleDefaultYear) + " ORDER BY c.country, c.company";
    return "sqlite3 -batch -csv -header '" + database.string() + "' \"" + query + "\" > '" + out.string() + "'";
}

bool exportOnce(const fs::path& report, const fs::path& out, double& seconds)
{
    const Clock::time_point start = Clock::now();
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
    ReportRun run;
    if (run.run(report.string(), ReportRunOptions{}) != 0 || !run.dataSource())
        return false;
    std::string problem;
    const RecordExportOptions options;
    if (ExportRecordsToFile(run, report.string(), out, options, problem) != 0) {
        std::fprintf(stderr, "csv_export_bench: the export failed %s\n", problem.c_str());
        return false;
    }
    seconds = since(start);
    return true;
}

long linesOf(const fs::path& file)
{
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return -1;
    long lines = 0;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in))
        lines += c == '\n';
    std::fclose(in);
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    const long rows = argc > 1 ? std::max(1L, std::atol(argv[1])) : 1000000L;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
    sched_setaffinity(0, sizeof one, &one);

    char folderName[] = "/tmp/csv-bench-XXXXXX";
    if (!mkdtemp(folderName))
        return 1;
    const fs::path folder = folderName;
    const fs::path database = folder / "grown.sqlite";
    const fs::path report = folder / "orders.rpt";
    const fs::path ours = folder / "orders.csv";
    const fs::path theirs = folder / "peer.csv";
    fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
    setenv("LUMORA_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    bool ready = growDatabase(database, rows) && installHost(folder / "blank.rpt");
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(database.string());
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ready = ready && sample && WriteSampleReport(*sample, CString::FromUtf8(report.string())) == 0;
    if (!ready) {
        std::fprintf(stderr, "csv_export_bench: the fixture cannot be made\n");
        fs::remove_all(folder);
        return 1;
    }

    int status = 0;
    std::vector<double> oursSeconds, peerSeconds;
    long counted = 0;
    for (int round = 0; round < rounds && status == 0; ++round) {
        double seconds = 0;
        if (!exportOnce(report, ours, seconds)) {
            status = 1;
            break;
        }
        oursSeconds.push_back(seconds);
        const Clock::time_point start = Clock::now();
        if (std::system(peerCommand(database, theirs).c_str()) != 0) {
            std::fprintf(stderr, "csv_export_bench: sqlite3 -csv failed (Debian package sqlite3)\n");
            status = 1;
            break;
        }
        peerSeconds.push_back(since(start));
        const long ourLines = linesOf(ours);
        const long peerLines = linesOf(theirs);
        std::printf("round %d: ours %.3f s (%ld lines), sqlite3 -csv %.3f s (%ld lines)\n", round + 1,
            oursSeconds.back(), ourLines, peerSeconds.back(), peerLines);
        counted = ourLines;
        if (ourLines != peerLines) {
            std::fprintf(stderr, "csv_export_bench: the two files do not hold the same rows\n");
            status = 1;
        }
    }
    if (status == 0) {
        const double mine = median(oursSeconds);
        const double peer = median(peerSeconds);
        const double ratio = peer > 0 ? mine / peer : 0;
        std::printf("SUMMARY csv export of %ld rows: ours %.0f rows/s, sqlite3 -csv %.0f rows/s, ratio %.2f "
                    "(aim at most %.1f): %s\n",
            counted, mine > 0 ? counted / mine : 0, peer > 0 ? counted / peer : 0, ratio, AimRatio,
            ratio <= AimRatio ? "met" : "not met");
    }
    fs::remove_all(folder);
    return status;
}
