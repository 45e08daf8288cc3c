// `lumora query --explain` on every sample report the build writes that
// has a record selection: the server's tree is never looser than the tree
// of the parsed selection alone. The statement the server is sent and the
// one the parsed tree would send run in sqlite3 on the sample file: the
// rows of the first are among those of the second, and the same rows where
// the two trees are the same.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Each row of `sql` on the sample file as its column texts, sorted.
std::vector<std::string> sampleSelectionRows(const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(database);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row += (text ? std::string(text) : std::string("\x01null")) + '\x02';
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rest of the first line that starts with `prefix`; false when none.
bool sampleSelectionLine(const std::vector<std::string>& lines, const std::string& prefix, std::string& rest)
{
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) {
            rest = line.substr(prefix.size());
            return true;
        }
    return false;
}

TEST(SampleSelectionTreesTest, TheServersTreeIsNeverLooserThanTheParsedSelectionsOnTheSampleReports)
{
    TemporaryFolder folder;
    ScopedEnvironment registry{"LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str()};
    std::vector<fs::path> reports;
    for (const fs::directory_entry& entry : fs::directory_iterator(LUMORA_SAMPLE_REPORTS))
        if (entry.path().extension() == ".rpt")
            reports.push_back(entry.path());
    std::sort(reports.begin(), reports.end());
    int compared = 0;
    for (const fs::path& report : reports) {
        const ProgramRun run = RunLumora("query " + Quoted(report.string()) + " --explain --limit 0");
        if (run.status != 0) {
            // Only a report that reads no database, or asks for a value first, has no query to explain.
            EXPECT_TRUE(run.output.find("the report has no tables") != std::string::npos
                || run.output.find("has no value given") != std::string::npos)
                << report << ": " << run.output;
            continue;
        }
        const std::vector<std::string> lines = linesOf(run.output);
        std::string compiled;
        // The compiled selection is shown for a report with a record selection.
        if (!sampleSelectionLine(lines, "from the compiled selection: ", compiled))
            continue;
        ++compared;
        std::string chosen;
        std::string parsed;
        std::string sent;
        std::string parsedStatement;
        ASSERT_TRUE(sampleSelectionLine(lines, "selection on the server: ", chosen)) << run.output;
        ASSERT_TRUE(sampleSelectionLine(lines, "from the parsed selection: ", parsed)) << run.output;
        ASSERT_TRUE(sampleSelectionLine(lines, "SELECT ", sent)) << run.output;
        ASSERT_TRUE(sampleSelectionLine(lines, "  its statement: ", parsedStatement)) << run.output;
        const std::vector<std::string> sentRows = sampleSelectionRows("SELECT " + sent);
        const std::vector<std::string> parsedRows = sampleSelectionRows(parsedStatement);
        EXPECT_FALSE(sentRows.empty()) << report;
        EXPECT_TRUE(std::includes(parsedRows.begin(), parsedRows.end(), sentRows.begin(), sentRows.end()))
            << report << "\n  server: " << chosen << "\n  parsed: " << parsed;
        if (chosen == parsed) {
            EXPECT_EQ(sentRows, parsedRows) << report << ": " << chosen;
        }
    }
    // The sample reports with a selection over their tables were all read.
    EXPECT_GE(compared, 2);
}

} // namespace
