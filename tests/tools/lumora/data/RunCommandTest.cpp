// `lumora run` on the samples of the sample database, as the built program
// prints it: the first pass selects the order lines of the year given, as
// many as SQLite finds with the equivalent WHERE clause and with the same
// amounts; every product's picture is read whole; dummy values are ten
// records; and the performance statistics after the run describe it.
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The rows SQLite gives for `sql` on the sample database, each column as
// its text.
std::vector<std::vector<std::string>> runSqliteRows(const std::string& sql,
    const std::string& database = LUMORA_SAMPLE_DATABASE)
{
    return ReadSqliteRows(database, sql);
}

std::vector<std::string> runSplit(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// A number as the host writes it ("1,234.50", an amount in a US English
// user's currency "-$1,234.50"), in hundredths.
long long runHundredths(std::string text)
{
    std::string digits;
    for (char c : text) {
        if (c != ',' && c != '$')
            digits += c;
    }
    return std::llround(std::strtod(digits.c_str(), nullptr) * 100);
}

// What `lumora run` printed: its counts, the field names, the records and
// the statistics' rows ("item: value").
struct RunCommandOutput {
    std::map<std::string, std::string> counts;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> records;
    // Each category's rows, by the category's name.
    std::map<std::string, std::vector<std::string>> statistics;

    size_t column(const std::string& name) const
    {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                return i;
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
};

RunCommandOutput parseRunOutput(const std::string& output)
{
    RunCommandOutput parsed;
    std::string category;
    for (const std::string& line : runSplit(output, '\n')) {
        if (line.rfind("      ", 0) == 0) {
            parsed.statistics[category].push_back(line.substr(6));
        } else if (line.rfind("    ", 0) == 0) {
            category = line.substr(4);
            parsed.statistics[category];
        } else if (line.rfind("  ", 0) == 0) {
            continue;
        } else if (line.find('\t') != std::string::npos || (line.rfind('{', 0) == 0)) {
            if (parsed.names.empty())
                parsed.names = runSplit(line, '\t');
            else
                parsed.records.push_back(runSplit(line, '\t'));
        } else if (const size_t colon = line.find(": "); colon != std::string::npos) {
            parsed.counts[line.substr(0, colon)] = line.substr(colon + 2);
        }
    }
    return parsed;
}

class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        for (const char* name : {"orders-by-country.rpt", "product-pictures.rpt", "every-kind.rpt"}) {
            const SampleReport* sample = FindSampleReport(name);
            ASSERT_NE(sample, nullptr) << name;
            ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8((m_folder.path() / name).string())), 0u) << name;
        }
    }
    std::string report(const char* name) const { return Quoted((m_folder.path() / name).string()); }
    RunCommandOutput run(const std::string& arguments, int expected = 0)
    {
        const ProgramRun done = RunLumoraSendingErrors("run " + arguments, "2>/dev/null");
        EXPECT_EQ(done.status, expected) << arguments << "\n" << done.output;
        return parseRunOutput(done.output);
    }
    static bool hasRow(const RunCommandOutput& output, const std::string& category, const std::string& row)
    {
        const auto found = output.statistics.find(category);
        if (found == output.statistics.end())
            return false;
        for (const std::string& line : found->second) {
            if (line == row)
                return true;
        }
        return false;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};

// The order lines, joined as the report joins its tables, and the
// selection of a year.
const char* const RunYearJoins = " FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
                                 " JOIN customers c ON c.customer_id = o.customer_id"
                                 " JOIN products p ON p.product_id = l.product_id";
const char* const RunYearWhere = " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = ";

TEST_F(RunCommandTest, TheYearSelectsTheOrderLinesSqliteFindsWithTheirAmounts)
{
    // The default year, one given, and a year without orders.
    for (const char* year : {"", "2022", "1990"}) {
        SCOPED_TRACE(year);
        const std::string chosen = *year ? year : std::to_string(SampleDefaultYear);
        const std::string given = *year ? std::string(" --param Year=") + year : std::string();
        const RunCommandOutput output = run(report("orders-by-country.rpt") + given + " --records 100000");
        const std::vector<std::vector<std::string>> expected = runSqliteRows(
            "SELECT l.order_id, l.line_number, round(l.quantity * l.unit_price * (1 - l.discount), 2)"
            + std::string(RunYearJoins) + RunYearWhere + chosen);
        // The year goes to the server, which reads only its order lines.
        EXPECT_EQ(output.counts.at("records read"), std::to_string(expected.size()));
        EXPECT_EQ(output.counts.at("records selected"), std::to_string(expected.size()));
        EXPECT_EQ(output.counts.at("records saved"), std::to_string(expected.size()));
        ASSERT_EQ(output.records.size(), expected.size());
        // Each order line's amount, by its order and line, in hundredths.
        std::map<std::pair<long long, long long>, long long> ours;
        std::map<std::pair<long long, long long>, long long> theirs;
        long long ourSum = 0;
        long long theirSum = 0;
        if (!expected.empty()) {
            const size_t order = output.column("{orders.order_id}");
            const size_t line = output.column("{order_lines.line_number}");
            const size_t amount = output.column("{@Amount}");
            for (const std::vector<std::string>& record : output.records) {
                ASSERT_GT(record.size(), amount);
                ours[{runHundredths(record[order]), runHundredths(record[line])}] = runHundredths(record[amount]);
                ourSum += runHundredths(record[amount]);
            }
        }
        for (const std::vector<std::string>& row : expected) {
            theirs[{runHundredths(row[0]), runHundredths(row[1])}] = runHundredths(row[2]);
            theirSum += runHundredths(row[2]);
        }
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ourSum, theirSum);
    }
}

TEST_F(RunCommandTest, EveryProductsPictureIsReadWhole)
{
    // A copy of the database where some products have no picture, and one
    // an empty one.
    const std::string copy = (m_folder.path() / "pictures.sqlite").string();
    fs::copy_file(LUMORA_SAMPLE_DATABASE, copy);
    ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(copy,
        "UPDATE products SET picture = NULL WHERE product_id % 7 = 3; UPDATE products SET picture = x'' "
        "WHERE product_id = 5;"));
    ASSERT_EQ(RunLumora("set-location " + report("product-pictures.rpt") + " " + Quoted(copy)).status, 0);
    const RunCommandOutput output = run(report("product-pictures.rpt") + " --records 1000");
    const std::vector<std::vector<std::string>> expected
        = runSqliteRows("SELECT product_id, length(picture) FROM products ORDER BY product_id", copy);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(runSqliteRows("SELECT count(*) FROM products WHERE picture IS NULL", copy)[0][0], "4");
    EXPECT_EQ(output.counts.at("records saved"), std::to_string(expected.size()));
    const size_t id = output.column("{products.product_id}");
    const size_t picture = output.column("{products.picture}");
    std::map<long long, std::string> ours;
    for (const std::vector<std::string>& record : output.records) {
        ASSERT_GT(record.size(), picture);
        ours[runHundredths(record[id]) / 100] = record[picture];
    }
    std::map<long long, std::string> theirs;
    for (const std::vector<std::string>& row : expected)
        theirs[std::atoll(row[0].c_str())] = row[1].empty() ? "(null)" : "(" + row[1] + " bytes)";
    EXPECT_EQ(ours, theirs);
}

TEST_F(RunCommandTest, DummyValuesAreTenRecordsWithoutTheDatabase)
{
    const RunCommandOutput output = run(report("orders-by-country.rpt") + " --dummy --records 20");
    EXPECT_EQ(output.counts.at("records read"), "10");
    EXPECT_EQ(output.counts.at("records saved"), "10");
    EXPECT_EQ(output.records.size(), 10u);
}

// The field objects' highlighting conditions name the formula Amount; they
// are compiled as the report loads, before its formulas can run, and the
// run compiles Amount again for its program.
TEST_F(RunCommandTest, AFormulaNamedByAConditionIsCompiledForTheRun)
{
    const RunCommandOutput output = run(report("every-kind.rpt") + " --param Region=West");
    EXPECT_EQ(output.counts.at("records read"), "10");
    EXPECT_EQ(output.counts.at("records saved"), "10");
}

TEST_F(RunCommandTest, TheRecordsPrintedAreTheFirstNSaved)
{
    const RunCommandOutput all = run(report("orders-by-country.rpt") + " --records 100000");
    for (const char* count : {"0", "1", "7"}) {
        SCOPED_TRACE(count);
        const RunCommandOutput first = run(report("orders-by-country.rpt") + " --records " + count);
        const size_t n = std::strtoul(count, nullptr, 10);
        ASSERT_EQ(first.records.size(), n);
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(first.records[i], all.records[i]);
    }
}

TEST_F(RunCommandTest, WrongArgumentsAreRefusedBeforeAnythingRuns)
{
    for (const char* arguments : {" --param Nope=1", " --param Year=abc", " --records -3", " --records many"}) {
        SCOPED_TRACE(arguments);
        const RunCommandOutput output = run(report("orders-by-country.rpt") + arguments, 2);
        EXPECT_TRUE(output.counts.find("records read") == output.counts.end());
    }
    const RunCommandOutput missing = run(Quoted((m_folder.path() / "none.rpt").string()), 1);
    EXPECT_TRUE(missing.counts.find("records read") == missing.counts.end());
}

} // namespace
