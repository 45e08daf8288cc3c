// `lumora design REPORT --dialog field-values --field NAME`: the values it
// lists are exactly the distinct values sqlite3 finds in the sample
// database, a value picked with Paste Data is printed, and a field it
// cannot browse is refused with the report left as it was.
#include "platform/mfc/core/CString.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using FieldValueLines = std::vector<std::string>;

// The distinct countries sqlite3 gives, ordered, as "value: " lines.
FieldValueLines fieldValuesFromSqlite()
{
    FieldValueLines lines;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "SELECT DISTINCT country FROM customers ORDER BY country", -1, &statement,
                nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                lines.push_back(std::string("value: ") + (text ? text : ""));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return lines;
}

FieldValueLines fieldValueLinesOf(const std::string& output)
{
    FieldValueLines lines;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

class FieldValuesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }
    std::string script(const std::string& text)
    {
        const fs::path path = m_folder.path() / "steps.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    CommandLineRun design(std::vector<std::string> words)
    {
        words.insert(words.begin(), {"lumora", "design", m_report.string(), "--dialog", "field-values"});
        ReleaseHostEngine();
        CommandLineRun run = RunCommandLineCaptured(std::move(words));
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        return run;
    }
    TemporaryFolder m_folder;
    fs::path m_report = m_folder.path() / "report.rpt";
};

TEST_F(FieldValuesDialogTest, TheCountriesListedAreTheDistinctOnesSqliteFinds)
{
    const FieldValueLines expected = fieldValuesFromSqlite();
    ASSERT_GT(expected.size(), 1u);
    const CommandLineRun run = design({"--field", "{customers.country}", "--script", script("pick 1410 France\n"
                                                                                          "click 1\n")});
    ASSERT_EQ(run.status, 0) << run.errors;
    const FieldValueLines lines = fieldValueLinesOf(run.output);
    ASSERT_EQ(lines.size(), expected.size() + 4) << run.output;
    EXPECT_EQ(lines.front(), "IDOK");
    EXPECT_EQ(lines[1], "values: " + std::to_string(expected.size()));
    EXPECT_EQ(FieldValueLines(lines.begin() + 2, lines.end() - 2), expected);
    EXPECT_EQ(lines[lines.size() - 2], "pasted: France");
    EXPECT_EQ(lines.back(), "unchanged, not saved");
}

TEST_F(FieldValuesDialogTest, FieldsItCannotBrowseAreRefusedAndTheReportStaysAsItWas)
{
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{}, 1, "the dialog field-values needs --field NAME"},
        {{"--field", "{customers.nickname}"}, 1, "the report has no database field, formula or SQL expression"},
        {{"--field", ""}, 2, "--field needs NAME"},
    };
    const std::string before = contentsOf(m_report).value_or("");
    ASSERT_FALSE(before.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandLineRun run = design(c.words);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    ReleaseHostEngine();
    const CommandLineRun sample = RunCommandLineCaptured({"lumora", "design", "--dialog", "sample", "--field", "x"});
    ReleaseHostEngine();
    InstallSqliteQueryEngine();
    EXPECT_EQ(sample.status, 2);
    EXPECT_NE(sample.errors.find("the dialog sample takes no --field"), std::string::npos) << sample.errors;
    EXPECT_EQ(contentsOf(m_report).value_or(""), before);
}

} // namespace
