// `lumora export --progress` of a report over a database of its own, with
// every count asked for (LUMORA_PROGRESS_INTERVAL=0, as a run that short
// would otherwise show only its last): the records read are shown as the
// first pass reads them, before the export's first line, then each
// record format shows the records as they are written (a PDF export the
// pages formatted before); on a terminal the progress is one line drawn
// again in place. `lumora run --progress` shows the same reading.
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/DetailFieldsReport.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/PseudoTerminal.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using storagetest::Quoted;

constexpr uint32_t ProgressRows = 1500;

// The counts of `lines` from `from` on while they match `count` (its first
// group the number), each with the rest of its groups.
struct CountedLines {
    std::vector<uint32_t> numbers;
    std::vector<std::smatch> matches;
    size_t end = 0;
};

CountedLines countedLines(const std::vector<std::string>& lines, size_t from, const std::regex& count)
{
    CountedLines found;
    for (found.end = from; found.end < lines.size(); ++found.end) {
        std::smatch match;
        if (!std::regex_match(lines[found.end], match, count))
            break;
        found.numbers.push_back(static_cast<uint32_t>(std::stoul(match[1].str())));
        found.matches.push_back(match);
    }
    return found;
}

// 1 to n.
std::vector<uint32_t> numbersUpTo(uint32_t n)
{
    std::vector<uint32_t> numbers;
    for (uint32_t number = 1; number <= n; ++number)
        numbers.push_back(number);
    return numbers;
}

class ExportProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSqliteQueryEngine();
        DBDataInterface::installMaker();
        ASSERT_NO_FATAL_FAILURE(makeReport());
    }

    // A table of `ProgressRows` numbered names and a report showing both
    // columns in its details.
    void makeReport()
    {
        ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(m_database,
            "CREATE TABLE numbers (id INTEGER PRIMARY KEY, name VARCHAR(20));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                + std::to_string(ProgressRows) + ") INSERT INTO numbers SELECT i, 'name ' || i FROM n;"));
        ASSERT_EQ(RunLumora("new " + Quoted(m_report)).status, 0);
        const ProgramRun added = RunLumora("add-table " + Quoted(m_report) + " " + Quoted(m_database) + " numbers");
        ASSERT_EQ(added.status, 0) << added.output;
        ASSERT_NO_FATAL_FAILURE(AddDetailFieldObjects(m_report, {"numbers.id", "numbers.name"}));
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedEnvironment m_everyCount{"LUMORA_PROGRESS_INTERVAL", "0"};
    std::string m_database = (m_folder.path() / "numbers.sqlite").string();
    std::string m_report = (m_folder.path() / "numbers.rpt").string();
};

TEST_F(ExportProgressTest, TheRecordsReadComeBeforeTheExportAndEachFormatShowsTheRecordsWritten)
{
    const std::regex read("records read (\\d+)");
    const std::regex written("records (\\d+) of (\\d+), (\\d+) % complete");
    for (const char* format : {"csv", "text", "xlsx"}) {
        SCOPED_TRACE(format);
        const std::string out = (m_folder.path() / (std::string("numbers.") + format)).string();
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess(
                      {"lumora", "export", m_report, out, "--format", format, "--progress"}, printed),
            0)
            << printed;
        const std::vector<std::string> lines = linesOf(printed);
        ASSERT_GE(lines.size(), 2u) << printed;
        EXPECT_EQ(lines[0], "Reading Records");
        const CountedLines reading = countedLines(lines, 1, read);
        EXPECT_EQ(reading.numbers, numbersUpTo(ProgressRows)) << "every record read is told, as it is read";
        ASSERT_LT(reading.end, lines.size());
        EXPECT_EQ(lines[reading.end], "Exporting Records") << "the reading ends before the export's first line";
        const CountedLines writing = countedLines(lines, reading.end + 1, written);
        EXPECT_EQ(writing.numbers, numbersUpTo(ProgressRows)) << "every record written is told, as it is written";
        for (const std::smatch& match : writing.matches)
            EXPECT_EQ(match[2].str(), std::to_string(ProgressRows));
        ASSERT_FALSE(writing.matches.empty());
        EXPECT_EQ(writing.matches.back()[3].str(), "100");
        ASSERT_EQ(writing.end + 1, lines.size()) << printed;
        EXPECT_EQ(lines.back(), std::to_string(ProgressRows) + " records exported to " + out);
    }
}

// The pages are formatted for their count before the first goes out: they
// are shown between the records read and the export's lines.
TEST_F(ExportProgressTest, APdfExportShowsThePagesFormattedBetweenTheReadingAndTheExport)
{
    const std::string out = (m_folder.path() / "numbers.pdf").string();
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "export", m_report, out, "--progress"}, printed), 0) << printed;
    const std::vector<std::string> lines = linesOf(printed);
    std::smatch exported;
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(std::regex_match(lines.back(), exported, std::regex("pages 1 to (\\d+) of (\\d+) exported to (.*)")))
        << printed;
    const uint32_t pages = static_cast<uint32_t>(std::stoul(exported[2].str()));
    EXPECT_GT(pages, 1u);
    EXPECT_EQ(lines[0], "Reading Records");
    const CountedLines reading = countedLines(lines, 1, std::regex("records read (\\d+)"));
    EXPECT_EQ(reading.numbers, numbersUpTo(ProgressRows));
    ASSERT_LT(reading.end, lines.size());
    EXPECT_EQ(lines[reading.end], "Determining Total Page Count");
    const CountedLines formatting = countedLines(lines, reading.end + 1, std::regex("page (\\d+)"));
    EXPECT_EQ(formatting.numbers, numbersUpTo(pages)) << "every page formatted is told";
    ASSERT_LT(formatting.end, lines.size());
    EXPECT_EQ(lines[formatting.end], "Exporting Records");
    const CountedLines writing
        = countedLines(lines, formatting.end + 1, std::regex("records (\\d+) of (\\d+), (\\d+) % complete"));
    EXPECT_GT(writing.numbers.size(), 1u) << "the pages' records are told as they go out";
    EXPECT_TRUE(std::is_sorted(writing.numbers.begin(), writing.numbers.end()));
    ASSERT_FALSE(writing.matches.empty());
    EXPECT_EQ(writing.matches.back()[0].str(),
        "records " + std::to_string(ProgressRows) + " of " + std::to_string(ProgressRows) + ", 100 % complete");
    EXPECT_EQ(writing.end + 1, lines.size()) << printed;
}

// `lumora run --progress` shows the same reading before the counts of its
// pass.
TEST_F(ExportProgressTest, RunShowsTheRecordsReadBeforeItsCounts)
{
    std::string printed;
    ASSERT_EQ(RunCommandLineInProcess({"lumora", "run", m_report, "--progress"}, printed), 0) << printed;
    const std::vector<std::string> lines = linesOf(printed);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Reading Records");
    const CountedLines reading = countedLines(lines, 1, std::regex("records read (\\d+)"));
    EXPECT_EQ(reading.numbers, numbersUpTo(ProgressRows));
    ASSERT_LT(reading.end, lines.size());
    EXPECT_EQ(lines[reading.end], "records read: " + std::to_string(ProgressRows));
}

TEST_F(ExportProgressTest, OnATerminalTheProgressIsOneLineDrawnAgainInPlace)
{
    const std::string rows = std::to_string(ProgressRows);
    const std::string out = (m_folder.path() / "numbers.csv").string();
    const ProgramRun run = RunLumoraOnTerminal({"export", m_report, out, "--format", "csv", "--progress"}, {});
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t lineEnd = run.output.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(lineEnd + 1), rows + " records exported to " + out + "\n");
    // Each drawing: a carriage return, the text, the rest of the line
    // cleared.
    const std::string line = run.output.substr(0, lineEnd);
    std::vector<std::string> drawings;
    const std::string clear = "\x1b[K";
    for (size_t at = 0; at < line.size();) {
        ASSERT_EQ(line[at], '\r') << "at " << at;
        const size_t cleared = line.find(clear, at);
        ASSERT_NE(cleared, std::string::npos) << "at " << at;
        drawings.push_back(line.substr(at + 1, cleared - at - 1));
        at = cleared + clear.size();
    }
    ASSERT_FALSE(drawings.empty());
    EXPECT_EQ(drawings.front(), "Reading Records");
    const auto exporting = std::find(drawings.begin(), drawings.end(), "Exporting Records");
    ASSERT_NE(exporting, drawings.end());
    EXPECT_EQ(std::count(drawings.begin(), exporting, "Reading Records: records read " + rows), 1);
    const auto writtenSoFar = std::count_if(exporting, drawings.end(), [](const std::string& drawing) {
        return drawing.rfind("Exporting Records: records ", 0) == 0 && drawing.find(", 100 % complete") == drawing.npos;
    });
    EXPECT_GT(writtenSoFar, 1) << "the records written are drawn as they go";
    EXPECT_EQ(drawings.back(), "Exporting Records: records " + rows + " of " + rows + ", 100 % complete");
}

} // namespace
