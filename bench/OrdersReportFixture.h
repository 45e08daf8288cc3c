#pragma once
// The fixture of the benchmarks on the orders-by-country sample over a
// grown copy of the sample database: every order moved into the report's
// year and the order lines copied as further lines of their orders until
// the year selects the rows asked for (10,000 by default), the host's
// engine installed as the program installs it, and ReportLab's peer run
// (pages_reportlab.py) one round at a time, timing itself.
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/mfc/core/CString.h"
#include "tools/lumora/CommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace ordersbench {

namespace fs = std::filesystem;

// Every order moved into the report's year and the order lines copied as
// further lines of their orders until the year holds `lines` of them (all
// the sample's when it holds more already).
inline bool growDatabase(const fs::path& path, long lines)
{
    sqlite3* database = nullptr;
    if (sqlite3_open(path.c_str(), &database) != SQLITE_OK)
        return false;
    // CROSS JOIN keeps the copies the outer loop: the first copy of every
    // line comes before any second one.
    const std::string sql = "UPDATE orders SET order_date = '" + std::to_string(SampleDefaultYear)
        + "' || substr(order_date, 5);"
          " CREATE TEMP TABLE base AS SELECT * FROM order_lines;"
          " WITH RECURSIVE copies(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copies WHERE n < 2000)"
          " INSERT INTO order_lines SELECT order_id, line_number + 1000 * n, product_id, quantity, unit_price,"
          " discount FROM copies CROSS JOIN base LIMIT max(0, "
        + std::to_string(lines) + " - (SELECT count(*) FROM base));";
    char* message = nullptr;
    const bool done = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!done)
        std::fprintf(stderr, "bench: %s\n", message ? message : "the fixture failed");
    sqlite3_free(message);
    sqlite3_close(database);
    return done;
}

// The host's engine installed as the program installs it (by a command
// that makes a blank report), its output dropped.
inline bool installHost(const fs::path& blank)
{
    std::vector<std::string> words = {"lumora", "new", blank.string()};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    const int status = RunCommandLine(static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    dup2(saved, 1);
    close(null);
    close(saved);
    return status == 0;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct PeerRound {
    uint32_t pages = 0;
    double seconds = 0;
};

// One round of the peer; its own clock around layout and PDF.
inline bool runPeer(const char* script, const fs::path& database, PeerRound& round)
{
    const std::string line = std::string("/usr/bin/python3 '") + script + "' '" + database.string()
        + "' " + std::to_string(SampleDefaultYear) + " 1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return false;
    unsigned pages = 0;
    double seconds = 0;
    const bool read = std::fscanf(pipe, "pages %u seconds %lf", &pages, &seconds) == 2;
    char rest[256];
    while (std::fgets(rest, sizeof rest, pipe)) {
    }
    const int status = pclose(pipe);
    round.pages = pages;
    round.seconds = seconds;
    return read && status == 0;
}

// The query engine afresh, as a new process's.
inline void restartEngine()
{
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
}

// What the benchmarks set up: the process on the core it runs on (the
// peers inherit it), a scratch folder /tmp/PREFIX-XXXXXX holding the
// database grown to `lines` order lines of the year and the sample report
// written over it, the host's engine installed with its registry there.
// The folder goes with the fixture.
class OrdersReportFixture {
public:
    explicit OrdersReportFixture(const char* prefix, long lines = 10000)
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
        sched_setaffinity(0, sizeof one, &one);
        std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
        if (!mkdtemp(name.data()))
            return;
        folder = name;
        database = folder / "grown.sqlite";
        report = folder / "orders.rpt";
        fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
        if (!growDatabase(database, lines))
            return;
        setenv("LUMORA_REGISTRY_DIR", (folder / "registry").c_str(), 1);
        const bool installed = installHost(folder / "blank.rpt");
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(database.string());
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        const uint32_t written = sample ? WriteSampleReport(*sample, CString::FromUtf8(report.string())) : 1;
        restartEngine();
        m_ready = installed && written == 0;
    }
    ~OrdersReportFixture()
    {
        if (!folder.empty())
            fs::remove_all(folder);
    }
    OrdersReportFixture(const OrdersReportFixture&) = delete;
    OrdersReportFixture& operator=(const OrdersReportFixture&) = delete;

    // The database grown, the report written and the host installed.
    bool ready() const { return m_ready; }

    fs::path folder;
    fs::path database;
    fs::path report;

private:
    bool m_ready = false;
};

} // namespace ordersbench
