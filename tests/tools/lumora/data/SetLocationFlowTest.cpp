// `lumora set-location` as the set datasource location dialog moves a
// report: every connection of the report and its subreport to a copy of
// the sample database, the pages staying as they were; with --table one
// table alone; an alias the report lacks is refused with nothing saved.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using storagetest::Quoted;

class SetLocationFlowTest : public ::testing::Test {
protected:
    // A copy of the sample report `name` and of the sample database.
    void copySamples(const char* name)
    {
        m_report = (m_folder.path() / name).string();
        m_copy = (m_folder.path() / "copy.sqlite").string();
        std::filesystem::copy_file(std::filesystem::path(LUMORA_SAMPLE_REPORTS) / name, m_report);
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_copy);
    }
    // The connections `lumora tables` lists, one a line.
    std::string connections() const
    {
        const ProgramRun tables = RunLumora("tables " + Quoted(m_report));
        EXPECT_EQ(tables.status, 0) << tables.output;
        const size_t start = tables.output.find("connections:\n");
        const size_t end = tables.output.find("tables:\n");
        return start == std::string::npos || end == std::string::npos ? tables.output
                                                                        : tables.output.substr(start, end - start);
    }

    TemporaryFolder m_folder;
    std::string m_report;
    std::string m_copy;
};

TEST_F(SetLocationFlowTest, TheReportAndItsSubreportMoveToTheCopyAndPrintTheSamePages)
{
    copySamples("customer-orders.rpt");
    const ProgramRun before = RunLumora("pages --all " + Quoted(m_report));
    ASSERT_EQ(before.status, 0) << before.output;
    const ProgramRun moved = RunLumora("set-location " + Quoted(m_report) + " " + Quoted(m_copy));
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_EQ(moved.output, "customers: in the new database\nsaved " + m_report + "\n");
    EXPECT_EQ(connections(), "connections:\n  " + m_copy + "\n");
    const ProgramRun after = RunLumora("pages --all " + Quoted(m_report));
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(after.output, before.output);
    // The subreport's orders are read from the copy too: without them there
    // the pages change.
    ChangeSqliteDatabase(m_copy, "DELETE FROM order_lines; DELETE FROM orders;");
    const ProgramRun emptied = RunLumora("pages --all " + Quoted(m_report));
    ASSERT_EQ(emptied.status, 0) << emptied.output;
    EXPECT_NE(emptied.output, before.output);
}

TEST_F(SetLocationFlowTest, OneTableMovesAloneAndAnUnknownAliasIsRefused)
{
    copySamples("orders-by-country.rpt");
    const ProgramRun moved = RunLumora("set-location " + Quoted(m_report) + " " + Quoted(m_copy) + " --table orders");
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_EQ(moved.output,
        "orders: in the new database\n"
        "order_lines: not found there, left where it was\n"
        "customers: not found there, left where it was\n"
        "products: not found there, left where it was\n"
        "saved "
            + m_report + "\n");
    EXPECT_EQ(connections(), "connections:\n  " + m_copy + "\n  " + std::string(LUMORA_SAMPLE_DATABASE) + "\n");

    const ProgramRun unknown =
        RunLumora("set-location " + Quoted(m_report) + " " + Quoted(m_copy) + " --table shipments");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("31812"), std::string::npos) << unknown.output;
    EXPECT_EQ(connections(), "connections:\n  " + m_copy + "\n  " + std::string(LUMORA_SAMPLE_DATABASE) + "\n");
}

} // namespace
