// The speed table of the orders-by-country sample beside its peers, at
// 10,000, 100,000 and 1,000,000 order lines of the year (the fixture's
// grown database, every line selected), in one run: each row's two sides
// in turn round after round (SideBySide.h), their results checked against
// each other every round (the same group totals, pages or rows; a round
// whose results differ ends the run), then the table of our time, the
// peer's, the ratio (ours / peer's, lower is faster) and the target.
//
// - first pass: `lumora run`'s pass (ReportRun: the query, the selection,
//   the totals) in this process, as first_pass_bench runs it, its group
//   totals (WriteGroupTree) read untimed; against SQLite's GROUP BY of the
//   same totals through the C API in this process, and against Python's
//   sqlite3 module with itertools.groupby (first_pass_groupby.py, its own
//   clock from the connection to the last total). Every core, as
//   first_pass_bench runs.
// - first pass over ODBC: the same pass of a copy of the report pointed at
//   the PostgreSQL server of LUMORA_TEST_ODBC (`lumora set-location REPORT
//   odbc:TEXT`, as a user points it), the size's grown orders and order
//   lines loaded into the server first (PostgresServer.h); against psql -c
//   running the same GROUP BY there, a whole program that prints its rows.
//   Every core. Both sides wait for the server, which neither side's
//   processor time counts (SIDEBYSIDE_CLOCK=cpu): this row is fair in wall
//   time. Skipped, saying why, where LUMORA_TEST_ODBC is not set
//   (scripts/bench starts the private server of scripts/private-postgres).
// - PDF export: `lumora export REPORT OUT.pdf` run as a user runs it (its
//   start, first pass, pages and PDF); against pycairo drawing the same
//   pages (pages_pycairo.py) and ReportLab building them
//   (pages_reportlab.py), each a whole program too, reading the rows and
//   writing its file. The same page count on every side.
// - print --output: `lumora print REPORT --output OUT.pdf`, its pages a
//   second against the target, beside ReportLab's program.
// - CSV export: `lumora export REPORT OUT.csv --format csv` against Python's
//   csv module writing the same rows (csv_python.py); the same line count.
// - start-up: `lumora info` of the blank sample report, and of the chart
//   sample orders-country-charts.rpt (whose charts load no chart engine
//   until drawn), against `sqlite3 :memory: 'select 1'`, every core, as
//   start_bench runs.
// The programs' peak memory is their own (ChildLauncher.h). The exports and
// print run on one core (the fixture's), as pdf_export_bench and
// csv_export_bench run, their peers on the same one.
//
// peer_table_bench [--first-pass] [ROWS[:ROUNDS]...]: 10000:3 100000:3
// 1000000:2 by default (3 rounds where a size has none); --first-pass
// measures the first-pass rows alone. At a million rows and more
// each side's untimed first round is left out (one run of a side there
// takes up to two minutes, and the first pass has just read the database
// into the page cache).
#include "bench/ChildLauncher.h"
#include "bench/OrderTotals.h"
#include "bench/OrdersReportFixture.h"
#include "bench/PostgresServer.h"
#include "data/sources/source/DSDataSource.h"
#include "tools/lumora/data/GroupsCommand.h"
#include "tools/lumora/data/ReportRun.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ordersbench;
using childlauncher::ChildRun;
using childlauncher::Launcher;
using postgrespeer::PostgresServer;
using sidebyside::Stopwatch;

constexpr const char* Python = "/usr/bin/python3";
constexpr int StartRounds = 100;
// From this many order lines on, the sides run no untimed round first.
constexpr long NoWarmUpFrom = 1000000;

enum class Goal { RatioAtMost, PagesPerSecondAtLeast };

struct Row {
    const char* work;
    const char* peer;
    Goal goal;
    double target;
};

enum RowIndex {
    PassBySqlite,
    PassByPython,
    PassByPostgres,
    PdfByCairo,
    PdfByReportLab,
    PrintByReportLab,
    CsvByPython,
    Start,
    StartCharts
};

const Row Rows[] = {
    {"first pass (in process)", "SQLite GROUP BY, C API", Goal::RatioAtMost, 1.0},
    {"first pass (in process)", "Python sqlite3 + itertools.groupby", Goal::RatioAtMost, 0.6},
    {"first pass, ODBC (in process)", "PostgreSQL GROUP BY, psql -c", Goal::RatioAtMost, 1.0},
    {"PDF export (lumora export)", "pycairo, the same pages", Goal::RatioAtMost, 1.1},
    {"PDF export (lumora export)", "ReportLab (pages_reportlab.py)", Goal::RatioAtMost, 0.75},
    {"print --output (lumora print)", "ReportLab (pages_reportlab.py)", Goal::PagesPerSecondAtLeast, 300},
    {"CSV export (lumora export)", "Python csv module", Goal::RatioAtMost, 1.0},
    {"info start-up (blank report)", "sqlite3 :memory: 'select 1'", Goal::RatioAtMost, 2.0},
    {"info start-up (chart report)", "sqlite3 :memory: 'select 1'", Goal::RatioAtMost, 2.0},
};

// What a program left: its output file's size, its pages or lines, and its
// peak memory, the largest over the rounds.
struct Output {
    uintmax_t bytes = 0;
    long count = 0;
    long peakKilobytes = 0;
    long take(const fs::path& file, long counted, const ChildRun& run)
    {
        std::error_code ignored;
        bytes = fs::file_size(file, ignored);
        count = counted;
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
        return count;
    }
};

// One row measured at one size.
struct Measured {
    RowIndex row;
    long lines = 0;
    std::vector<double> ours;
    std::vector<double> peer;
    // The pages of a PDF row, for its pages a second.
    long pages = 0;
    // Why the row was not measured ("skipped: ..."); empty when it was.
    std::string skipped;

    double oursMedian() const { return sidebyside::percentile(ours, 0.5); }
    double ratio() const
    {
        const double theirs = sidebyside::percentile(peer, 0.5);
        return theirs > 0 ? oursMedian() / theirs : 0;
    }
    double pagesPerSecond() const { return oursMedian() > 0 ? pages / oursMedian() : 0; }
    double peerPagesPerSecond() const
    {
        const double theirs = sidebyside::percentile(peer, 0.5);
        return theirs > 0 ? pages / theirs : 0;
    }
    // The figure the target is for, and whether it is met.
    double figure() const { return Rows[row].goal == Goal::RatioAtMost ? ratio() : pagesPerSecond(); }
    bool met() const
    {
        return Rows[row].goal == Goal::RatioAtMost ? figure() <= Rows[row].target : figure() >= Rows[row].target;
    }
};

// The pages of a PDF file: its page objects ("/Type /Page", not "/Pages").
long pagesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long pages = 0;
    for (size_t at = bytes.find("/Type"); at != std::string::npos; at = bytes.find("/Type", at + 1)) {
        size_t next = at + 5;
        while (next < bytes.size() && (bytes[next] == ' ' || bytes[next] == '\n' || bytes[next] == '\r'))
            ++next;
        const size_t after = next + 5;
        if (bytes.compare(next, 5, "/Page") == 0 && after < bytes.size()
            && !std::isalnum(static_cast<unsigned char>(bytes[after])))
            ++pages;
    }
    return pages;
}

long linesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return static_cast<long>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

std::string textOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

cpu_set_t currentCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    sched_getaffinity(0, sizeof cores, &cores);
    return cores;
}

std::string scriptPath(const char* name)
{
    return (fs::path(LUMORA_BENCH_SCRIPTS) / name).string();
}

std::string sizeName(long lines)
{
    long power = 1;
    int exponent = 0;
    while (power < lines) {
        power *= 10;
        ++exponent;
    }
    return power == lines && exponent > 0 ? "10^" + std::to_string(exponent) : std::to_string(lines);
}

std::string mebibytes(long kilobytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", kilobytes / 1024.0);
    return text;
}

// `lumora run`'s pass in this process, the engine afresh as a new
// process's; its totals read untimed. The run's document goes with its
// saved records, timed: that is part of the pass as a host pays for it.
ordertotals::Totals ourPass(const fs::path& report, Stopwatch& watch)
{
    restartEngine();
    watch.restart();
    ordertotals::Totals totals;
    {
        ReportRun run;
        if (run.run(report.string(), ReportRunOptions{}) == 0 && run.dataSource()) {
            watch.stop();
            std::string tree;
            if (WriteGroupTree(*run.dataSource(), -1, tree) == 0)
                totals = ordertotals::fromGroupTree(tree);
            watch.resume();
        } else {
            std::fprintf(stderr, "peer_table_bench: the first pass failed\n");
        }
    }
    watch.stop();
    return totals;
}

// The rows measured at one size, with what the programs left.
class SizeRun {
public:
    SizeRun(Launcher& launcher, const cpu_set_t& everyCore, long lines, int rounds, bool firstPassOnly)
        : m_launcher(launcher), m_everyCore(everyCore), m_lines(lines), m_rounds(rounds),
          m_firstPassOnly(firstPassOnly), m_fixture("peer-table", lines)
    {
    }

    bool ready() const { return m_fixture.ready(); }

    void run(std::vector<Measured>& measured)
    {
        const cpu_set_t one = currentCores();
        sched_setaffinity(0, sizeof m_everyCore, &m_everyCore);
        firstPass(measured);
        firstPassOverOdbc(measured);
        sched_setaffinity(0, sizeof one, &one);
        if (m_firstPassOnly)
            return;
        pdf(measured, one);
        csv(measured, one);
        struct Shown {
            const char* side;
            const char* label;
        };
        static const Shown shown[] = {{"export", "lumora export, PDF"}, {"print", "lumora print --output"},
            {"pycairo", "pycairo"}, {"reportlab", "ReportLab"}, {"csv", "lumora export, CSV"},
            {"python csv", "Python csv"}};
        std::printf("what the programs wrote at %s (pages, or lines with the heading; bytes; peak memory):",
            sizeName(m_lines).c_str());
        for (const Shown& side : shown) {
            const Output& output = m_outputs[side.side];
            std::printf("%s %s %ld, %ju, %s", &side == shown ? "" : ";", side.label, output.count, output.bytes,
                mebibytes(output.peakKilobytes).c_str());
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    const Output& output(const std::string& side) { return m_outputs[side]; }

    // A row could not be set up where it should have been (its reason
    // printed).
    bool failed() const { return m_failed; }

private:
    sidebyside::Case spec(RowIndex row) const
    {
        return {std::string(Rows[row].work) + " / " + Rows[row].peer, m_rounds, 1, m_lines < NoWarmUpFrom};
    }

    template <class Ours, class Peer>
    Measured& compare(std::vector<Measured>& measured, RowIndex row, Ours&& ours, Peer&& peer)
    {
        sidebyside::Comparison comparison(Rows[row].work, "lumora", Rows[row].peer);
        comparison.run(spec(row), ours, peer);
        const auto& samples = comparison.cases().front();
        return measured.emplace_back(Measured{row, m_lines, samples.ours, samples.peer, 0});
    }

    ChildRun launch(const std::vector<std::string>& words, const cpu_set_t& cores, const fs::path& output = {})
    {
        return m_launcher.run(words, cores, output.string());
    }

    void firstPass(std::vector<Measured>& measured)
    {
        const fs::path report = m_fixture.report;
        const fs::path database = m_fixture.database;
        auto ours = [&](Stopwatch& watch) { return ourPass(report, watch); };
        compare(measured, PassBySqlite, ours, [&](Stopwatch& watch) {
            ordertotals::Totals totals = ordertotals::byGroupBy(database);
            watch.stop();
            return totals;
        });
        const fs::path lines = m_fixture.folder / "groupby.txt";
        compare(measured, PassByPython, ours, [&](Stopwatch& watch) {
            const ChildRun run = launch({Python, scriptPath("first_pass_groupby.py"), database.string(),
                                            std::to_string(SampleDefaultYear),
                                            sidebyside::countsProcessorTime() ? "cpu" : "wall"},
                m_everyCore, lines);
            const std::string text = textOf(lines);
            double seconds = 0;
            if (!run.succeeded || std::sscanf(text.c_str(), "seconds %lf", &seconds) != 1)
                std::fprintf(stderr, "peer_table_bench: first_pass_groupby.py failed\n");
            watch.take(seconds);
            return ordertotals::fromPeerLines(text);
        });
    }

    // The first pass over the PostgreSQL server of LUMORA_TEST_ODBC, holding
    // this size's rows, against psql's GROUP BY there.
    void firstPassOverOdbc(std::vector<Measured>& measured)
    {
        const char* text = std::getenv("LUMORA_TEST_ODBC");
        if (!text || !*text) {
            skip(measured, PassByPostgres, "LUMORA_TEST_ODBC is not set (scripts/private-postgres)", false);
            return;
        }
        const std::optional<PostgresServer> server = PostgresServer::fromConnectionText(text);
        if (!server) {
            skip(measured, PassByPostgres, "LUMORA_TEST_ODBC names no socket folder, database and user", true);
            return;
        }
        const fs::path report = m_fixture.folder / "postgres.rpt";
        std::error_code copied;
        fs::copy_file(m_fixture.report, report, copied);
        if (copied || !server->loadGrownRows(m_launcher, m_everyCore, m_fixture.database, m_fixture.folder)) {
            skip(measured, PassByPostgres, "the grown rows could not be loaded through psql", true);
            return;
        }
        if (!launch({LUMORA_PROGRAM, "set-location", report.string(), std::string("odbc:") + text}, m_everyCore)
                 .succeeded) {
            skip(measured, PassByPostgres, "lumora set-location could not point the report at the server", true);
            return;
        }
        const fs::path rows = m_fixture.folder / "psql.txt";
        compare(measured, PassByPostgres, [&](Stopwatch& watch) { return ourPass(report, watch); },
            [&](Stopwatch& watch) {
                const ChildRun run = launch(server->groupBy(), m_everyCore, rows);
                watch.take(run.seconds);
                if (!run.succeeded)
                    std::fprintf(stderr, "peer_table_bench: psql's GROUP BY failed\n");
                return ordertotals::fromCustomerRows(textOf(rows));
            });
    }

    // The row left unmeasured at this size for `reason`, a failure of its
    // set-up when `failure`.
    void skip(std::vector<Measured>& measured, RowIndex row, const std::string& reason, bool failure)
    {
        if (failure)
            std::fprintf(stderr, "peer_table_bench: %s / %s: %s\n", Rows[row].work, Rows[row].peer, reason.c_str());
        m_failed = m_failed || failure;
        measured.push_back(Measured{row, m_lines, {}, {}, 0, "skipped: " + reason});
    }

    // The pages of the PDF `file` that `words` write (the lines of any
    // other), as `side` left it; -1 when the program failed.
    long countBy(const std::string& side, const std::vector<std::string>& words, const fs::path& file,
        const cpu_set_t& cores, Stopwatch& watch)
    {
        const ChildRun run = launch(words, cores);
        watch.take(run.seconds);
        if (!run.succeeded) {
            std::fprintf(stderr, "peer_table_bench: %s failed\n", side.c_str());
            return -1;
        }
        return m_outputs[side].take(file, file.extension() == ".pdf" ? pagesOf(file) : linesOf(file), run);
    }

    void pdf(std::vector<Measured>& measured, const cpu_set_t& one)
    {
        const std::string report = m_fixture.report.string();
        const std::string database = m_fixture.database.string();
        const std::string year = std::to_string(SampleDefaultYear);
        const fs::path exported = m_fixture.folder / "export.pdf";
        const fs::path printed = m_fixture.folder / "print.pdf";
        const fs::path cairo = m_fixture.folder / "pycairo.pdf";
        const fs::path reportLab = m_fixture.folder / "reportlab.pdf";
        auto exportPdf = [&](Stopwatch& watch) {
            return countBy("export", {LUMORA_PROGRAM, "export", report, exported.string(), "--format", "pdf"},
                exported, one, watch);
        };
        auto byReportLab = [&](Stopwatch& watch) {
            return countBy("reportlab",
                {Python, scriptPath("pages_reportlab.py"), database, year, "1", reportLab.string()}, reportLab, one,
                watch);
        };
        Measured& byCairo = compare(measured, PdfByCairo, exportPdf, [&](Stopwatch& watch) {
            return countBy("pycairo", {Python, scriptPath("pages_pycairo.py"), database, year, cairo.string()}, cairo,
                one, watch);
        });
        byCairo.pages = m_outputs["export"].count;
        Measured& byReportLabToo = compare(measured, PdfByReportLab, exportPdf, byReportLab);
        byReportLabToo.pages = m_outputs["export"].count;
        Measured& print = compare(measured, PrintByReportLab, [&](Stopwatch& watch) {
            return countBy("print", {LUMORA_PROGRAM, "print", report, "--output", printed.string()}, printed, one,
                watch);
        }, byReportLab);
        print.pages = m_outputs["print"].count;
    }

    void csv(std::vector<Measured>& measured, const cpu_set_t& one)
    {
        const fs::path ours = m_fixture.folder / "export.csv";
        const fs::path theirs = m_fixture.folder / "python.csv";
        compare(measured, CsvByPython, [&](Stopwatch& watch) {
            return countBy("csv", {LUMORA_PROGRAM, "export", m_fixture.report.string(), ours.string(), "--format",
                "csv"}, ours, one, watch);
        }, [&](Stopwatch& watch) {
            return countBy("python csv", {Python, scriptPath("csv_python.py"), m_fixture.database.string(),
                std::to_string(SampleDefaultYear), theirs.string()}, theirs, one, watch);
        });
    }

    Launcher& m_launcher;
    const cpu_set_t m_everyCore;
    const long m_lines;
    const int m_rounds;
    const bool m_firstPassOnly;
    OrdersReportFixture m_fixture;
    std::map<std::string, Output> m_outputs;
    bool m_failed = false;
};

// `lumora info` of `report` against sqlite3's shortest run, as the row.
Measured startUp(Launcher& launcher, const cpu_set_t& everyCore, RowIndex row, const char* report)
{
    sidebyside::Comparison comparison(Rows[row].work, "lumora", Rows[row].peer);
    auto side = [&](std::vector<std::string> words) {
        return [&launcher, &everyCore, words](Stopwatch& watch) {
            const ChildRun run = launcher.run(words, everyCore);
            watch.take(run.seconds);
            return run.succeeded;
        };
    };
    comparison.run({Rows[row].work, StartRounds, 1, true}, side({LUMORA_PROGRAM, "info", report}),
        side({"sqlite3", ":memory:", "select 1"}));
    const auto& samples = comparison.cases().front();
    return Measured{row, 0, samples.ours, samples.peer, 0};
}

std::string targetText(const Row& row)
{
    char text[48];
    if (row.goal == Goal::RatioAtMost)
        std::snprintf(text, sizeof text, "ratio <= %.2g", row.target);
    else
        std::snprintf(text, sizeof text, ">= %.0f pages/s", row.target);
    return text;
}

void printTable(const std::vector<Measured>& measured)
{
    std::printf("\n%-30s %-35s %5s %24s %24s %7s %13s  %-16s %s\n", "work", "peer", "rows", "ours", "peer's", "ratio",
        "pages/s", "target", "");
    for (const Measured& entry : measured) {
        const Row& row = Rows[entry.row];
        if (!entry.skipped.empty()) {
            std::printf("%-30s %-35s %5s %s\n", row.work, row.peer, sizeName(entry.lines).c_str(),
                entry.skipped.c_str());
            continue;
        }
        char pagesPerSecond[32] = "";
        if (entry.pages > 0)
            std::snprintf(pagesPerSecond, sizeof pagesPerSecond, "%ld | %ld", std::lround(entry.pagesPerSecond()),
                std::lround(entry.peerPagesPerSecond()));
        std::printf("%-30s %-35s %5s %24s %24s %7.3f %13s  %-16s %s\n", row.work, row.peer,
            entry.lines > 0 ? sizeName(entry.lines).c_str() : "-",
            sidebyside::Comparison::timeWithSpread(entry.ours, 1).c_str(),
            sidebyside::Comparison::timeWithSpread(entry.peer, 1).c_str(), entry.ratio(), pagesPerSecond,
            targetText(row).c_str(), entry.met() ? "met" : "NOT met");
    }
    std::fflush(stdout);
}

struct Size {
    long lines;
    int rounds;
};

std::vector<Size> sizesFrom(int argc, char** argv)
{
    std::vector<Size> sizes;
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        if (word.rfind("--", 0) == 0)
            continue;
        const size_t colon = word.find(':');
        const long lines = std::atol(word.substr(0, colon).c_str());
        const int rounds = colon == std::string::npos ? 3 : std::atoi(word.c_str() + colon + 1);
        if (lines > 0)
            sizes.push_back({lines, std::max(1, rounds)});
    }
    if (sizes.empty())
        sizes = {{10000, 3}, {100000, 3}, {1000000, 2}};
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    // First, while the bench is small.
    Launcher launcher;
    const std::vector<Size> sizes = sizesFrom(argc, argv);
    const bool firstPassOnly = std::find(argv + 1, argv + argc, std::string("--first-pass")) != argv + argc;
    const cpu_set_t everyCore = currentCores();
    std::printf("peer table: ratio ours / peer's (lower is faster), median %s over the rounds (10th-90th "
                "percentile), the sides in turn; a child's peak memory counts at least %s (the launcher's)\n",
        sidebyside::countsProcessorTime() ? "processor time" : "wall time",
        mebibytes(launcher.floorKilobytes(everyCore)).c_str());

    std::vector<Measured> measured;
    if (!firstPassOnly) {
        measured.push_back(startUp(launcher, everyCore, Start, LUMORA_SMALL_REPORT));
        measured.push_back(startUp(launcher, everyCore, StartCharts, LUMORA_CHART_REPORT));
    }
    bool failed = false;
    std::map<std::string, std::vector<long>> peaks;
    const std::pair<const char*, const char*> peaked[] = {
        {"export", "PDF export"}, {"print", "print --output"}, {"csv", "CSV export"}};
    for (const Size& size : sizes) {
        std::printf("\n%s order lines, %d round%s%s\n", sizeName(size.lines).c_str(), size.rounds,
            size.rounds == 1 ? "" : "s", size.lines < NoWarmUpFrom ? " after an untimed one" : "");
        std::fflush(stdout);
        SizeRun run(launcher, everyCore, size.lines, size.rounds, firstPassOnly);
        if (!run.ready()) {
            std::fprintf(stderr, "peer_table_bench: the fixture of %ld order lines cannot be made\n", size.lines);
            return 1;
        }
        const size_t first = measured.size();
        run.run(measured);
        failed = failed || run.failed();
        printTable(std::vector<Measured>(measured.begin() + static_cast<long>(first), measured.end()));
        for (const auto& [side, label] : peaked)
            peaks[side].push_back(run.output(side).peakKilobytes);
    }

    std::vector<Measured> table = measured;
    std::stable_sort(table.begin(), table.end(), [](const Measured& a, const Measured& b) { return a.row < b.row; });
    std::printf("\nthe whole table (the machine is shared: other builds load it alike on both sides)");
    printTable(table);

    // A row's figures at every size after its target: "ROW, TARGET: SIZE
    // FIGURE met, ...".
    std::string summary;
    for (size_t index = 0; index < table.size(); ++index) {
        const Measured& entry = table[index];
        const Row& row = Rows[entry.row];
        const bool first = index == 0 || table[index - 1].row != entry.row;
        if (first)
            summary += std::string(index == 0 ? "" : "; ") + row.work + " / " + row.peer + ", " + targetText(row) + ":";
        char part[96];
        if (!entry.skipped.empty())
            std::snprintf(part, sizeof part, "%s %s skipped", first ? "" : ",", sizeName(entry.lines).c_str());
        else
            std::snprintf(part, sizeof part, "%s%s%s %.3g %s", first ? "" : ",", entry.lines > 0 ? " " : "",
                entry.lines > 0 ? sizeName(entry.lines).c_str() : "", entry.figure(), entry.met() ? "met" : "not met");
        summary += part;
    }
    // Flat: the largest peak over the sizes at most half as big again as the
    // smallest.
    for (const auto& [side, label] : peaked) {
        if (firstPassOnly)
            break;
        const std::vector<long>& values = peaks[side];
        std::string list;
        for (long value : values)
            list += (list.empty() ? "" : "/") + mebibytes(value);
        const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
        const bool flat = *largest <= *smallest * 3 / 2;
        std::printf("peak memory of %s: %s over %zu sizes, %s\n", label, list.c_str(), values.size(),
            flat ? "flat" : "growing with the rows");
        summary += std::string("; ") + label + " peak memory, flat: " + list + (flat ? " met" : " not met");
    }
    std::printf("SUMMARY peer_table_bench (ours / peer's, lower is faster): %s\n", summary.c_str());
    return failed ? 1 : 0;
}
