// `lumora select` on a copy of the orders-by-country sample: the field's
// condition joins the record selection's other term, the query of the
// saved copy sends it to the database and reads only the rows it keeps, a
// second run replaces it, and refused conditions write nothing.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The one number `sql` selects from the sample database.
size_t selectCountOf(const char* sql)
{
    // Each failure on the way leaves the count at 0. The caller therefore also checks that its own
    // count is above 0, or a query that failed could agree with an empty result.
    sqlite3* database = nullptr;
    size_t count = 0;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = static_cast<size_t>(sqlite3_column_int64(statement, 0));
        // The statement has to be finalized before the connection is closed. Finalizing a null
        // statement, as after a failed prepare, does nothing.
        sqlite3_finalize(statement);
    }
    // The close stands outside the condition because sqlite3_open_v2 normally hands out a
    // connection even when it fails, and that has to be released too.
    sqlite3_close(database);
    return count;
}

class SelectCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a report
        // that was not written.
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }

    TestModule m_module;
    // Both paths below are built from m_folder.path() in their initializers, so the folder has to
    // be declared before them.
    TemporaryFolder m_folder;
    const fs::path m_report = m_folder.path() / "orders-by-country.rpt";
    const fs::path m_copy = m_folder.path() / "selected.rpt";
};

TEST_F(SelectCommandTest, TheConditionReachesTheDatabaseFromTheSavedCopy)
{
    const ProgramRun run = RunLumora("select " + Quoted(m_report.string())
        + " --field '{orders.freight}' --between 100 200 --output " + Quoted(m_copy.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    // The line break inside the selection is printed as the visible characters \r\n, hence the
    // doubled backslashes, while the break before "saved" is a real one.
    EXPECT_EQ(run.output, "record selection: Year({orders.order_date}) = {?Year} and\\r\\n"
                          "{orders.freight} in 100 to 200\nsaved "
            + m_copy.string() + "\n");

    const ProgramRun query = RunLumoraOutputOnly("query " + Quoted(m_copy.string()));
    ASSERT_EQ(query.status, 0) << query.output;
    // The bounds 100 and 200 reach the SQL as placeholders and not as text, and both ends are
    // included, as in the formula's "in 100 to 200".
    EXPECT_NE(query.output.find(R"(("orders"."freight" >= ?3 AND "orders"."freight" <= ?4))"), std::string::npos)
        << query.output;

    // Given again on the copy, the field's condition is replaced, the other
    // term kept; the rows read are the year's orders of that freight.
    const fs::path second = m_folder.path() / "again.rpt";
    const ProgramRun again = RunLumora("select " + Quoted(m_copy.string())
        + " --field '{orders.freight}' --between 10 20 --output " + Quoted(second.string()));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output, "record selection: Year({orders.order_date}) = {?Year} and\\r\\n"
                            "{orders.freight} in 10 to 20\nsaved "
            + second.string() + "\n");
    // The output is read as the SQL on its first line, then one row per line with tabs between the
    // columns, up to an empty line or the end.
    const ProgramRun rows = RunLumoraOutputOnly("query " + Quoted(second.string()) + " --param Year=2021");
    ASSERT_EQ(rows.status, 0) << rows.output;
    std::istringstream lines(rows.output);
    std::string sql;
    std::getline(lines, sql);
    std::set<std::string> orders;
    for (std::string row; std::getline(lines, row) && !row.empty();) {
        // Freight is the last column the query reads, the order number the fourth.
        const double freight = std::stod(row.substr(row.rfind('\t') + 1));
        EXPECT_GE(freight, 10) << row;
        EXPECT_LE(freight, 20) << row;
        std::istringstream columns(row);
        std::string column;
        // Each pass overwrites column, so after four passes it holds the fourth one.
        for (int at = 0; at < 4; ++at)
            std::getline(columns, column, '\t');
        // The set counts an order once even if it comes back on several rows.
        orders.insert(column);
    }
    // The expected number is taken straight from the database. BETWEEN includes both ends like the
    // condition, the LIKE picks the year by its leading digits, and the last term leaves out
    // orders without order lines.
    EXPECT_EQ(orders.size(),
        selectCountOf("SELECT count(*) FROM orders WHERE freight BETWEEN 10 AND 20 AND order_date LIKE '2021%' "
                      "AND order_id IN (SELECT order_id FROM order_lines)"));
    // Without this, a query that reads nothing would pass the loop unchecked.
    EXPECT_GT(orders.size(), 0u);
}

TEST_F(SelectCommandTest, ARefusedConditionExitsOneAndWritesNothing)
{
    // The messages are fragments of the output. The value {?Year}} differs from an existing
    // parameter by one extra brace and still has to be refused, not trimmed to fit.
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--field '{orders.freight}' --equal ten", "ten is no value of {orders.freight}"},
        {"--field '{orders.freight}' --equal '{?Nowhere}'", "{?Nowhere} names no parameter of the report"},
        {"--field '{orders.freight}' --equal '{?Year}}'", "names no parameter of the report"},
        {"--field '{orders.freight}' --less 1 --greater 2", "give one condition"},
        {"--field '{orders.freight}' --between 1", "--between takes LOW HIGH"},
        {"--field '{orders.freight}'", "give a condition"},
        {"--field '{orders.nothing}' --equal 1", "the report has no field {orders.nothing}"},
    };
    for (const auto& example : cases) {
        const ProgramRun run = RunLumora("select " + Quoted(m_report.string()) + " " + example.options + " --output "
            + Quoted(m_copy.string()));
        EXPECT_EQ(run.status, 1) << example.options << "\n" << run.output;
        EXPECT_NE(run.output.find(example.message), std::string::npos) << example.options << "\n" << run.output;
        // The cases share one output path, so a file left by one of them would fail the later ones
        // as well; the first failure is the one to look at.
        EXPECT_FALSE(fs::exists(m_copy)) << example.options;
    }
}

} // namespace
