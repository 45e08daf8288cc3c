// `lumora verify` and `lumora set-location` on a small SQLite database the
// test changes between the runs: what each prints, and what the saved
// report holds afterwards.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using storagetest::Quoted;

// Gives each test a new report on two linked SQLite tables, then lets it alter or delete the
// database and run commands on the report. Every command is a process of its own, so one run hands
// its result to the next only through the files in m_folder. That is why the tests compare the
// printed text first and then run `tables` to see what was really saved.
class VerifyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: add-table needs both the database and the report made before it. The
        // REFERENCES clause names the pair of columns, orders.customer_id and
        // customers.customer_id, that the later tests look for as the link.
        m_shop = database("shop.sqlite",
            "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30));"
            "CREATE TABLE orders (order_id INTEGER PRIMARY KEY,"
            " customer_id INTEGER REFERENCES customers (customer_id), freight CURRENCY);");
        m_report = (m_folder.path() / "shop.rpt").string();
        ASSERT_EQ(RunLumora("new " + Quoted(m_report)).status, 0);
        const ProgramRun added =
            RunLumora("add-table " + Quoted(m_report) + " " + Quoted(m_shop) + " orders customers");
        ASSERT_EQ(added.status, 0) << added.output;
    }
    std::string database(const char* name, const char* sql) const
    {
        const std::string path = (m_folder.path() / name).string();
        ChangeSqliteDatabase(path, sql);
        return path;
    }

    TemporaryFolder m_folder;
    // Initialised from m_folder, so it must stay declared after it. The programs the tests start
    // inherit the variable.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::string m_shop;
    std::string m_report;
};

TEST_F(VerifyCommandsTest, AnUnchangedDatabaseLeavesTheReportUnsaved)
{
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report));
    ASSERT_EQ(verified.status, 0) << verified.output;
    // The whole output is compared, and RunLumora joins standard error to it, so a stray warning
    // fails the test too.
    EXPECT_EQ(verified.output, "Verify Database: The database is up to date.\nunchanged, not saved\n");
}

TEST_F(VerifyCommandsTest, ARenamedLinkColumnIsDroppedWithItsLinkAndTheReportSaved)
{
    ChangeSqliteDatabase(m_shop, "ALTER TABLE orders RENAME COLUMN customer_id TO client_id;");
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report));
    ASSERT_EQ(verified.status, 0) << verified.output;
    EXPECT_EQ(verified.output,
        "Verify Database: The database file \"orders\" has changed.  Proceeding to fix up the report!\n"
        "orders.customer_id: dropped\n"
        "Verify Database: The database is now up to date.\n"
        "saved "
            + m_report + "\n");
    const ProgramRun tables = RunLumora("tables " + Quoted(m_report));
    ASSERT_EQ(tables.status, 0) << tables.output;
    // The renamed column counts as a new field: customer_id is dropped and client_id is read in
    // its place.
    EXPECT_NE(tables.output.find("    client_id type 4 length 4\n"), std::string::npos) << tables.output;
    // The heading is printed even with no link under it; the missing arrow is what shows that the
    // link went.
    EXPECT_NE(tables.output.find("links:\n"), std::string::npos);
    EXPECT_EQ(tables.output.find(" -> "), std::string::npos) << tables.output;
    // Verified again, the saved report is up to date.
    EXPECT_EQ(RunLumora("verify " + Quoted(m_report)).output,
        "Verify Database: The database is up to date.\nunchanged, not saved\n");
}

TEST_F(VerifyCommandsTest, ADroppedTableIsRemovedAfterTheDefaultAnswer)
{
    ChangeSqliteDatabase(m_shop, "DROP TABLE customers;");
    // RunForOutput leaves standard input empty, so nobody answers the question and the "yes" in
    // the output is the default.
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report));
    ASSERT_EQ(verified.status, 0) << verified.output;
    EXPECT_EQ(verified.output,
        "Remove Table: The database table \"customers\" cannot be found. Proceed to remove this table from the "
        "report? yes\n"
        "Verify Database: The database is up to date.\n"
        "saved "
            + m_report + "\n");
    const ProgramRun tables = RunLumora("tables " + Quoted(m_report));
    EXPECT_EQ(tables.output.find("customers ("), std::string::npos) << tables.output;
}

TEST_F(VerifyCommandsTest, SetLocationMovesTheMatchedTablesAndSaysWhichStayed)
{
    // This database has no orders table, so one of the report's two tables finds no match. The
    // command still ends with 0 and saves the half it could move.
    const std::string other = database("other.sqlite",
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30));");
    const ProgramRun moved = RunLumora("set-location " + Quoted(m_report) + " " + Quoted(other));
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_EQ(moved.output,
        "orders: not found there, left where it was\n"
        "customers: in the new database\n"
        "some tables could not be replaced, as no match was found in the new database\n"
        "saved "
            + m_report + "\n");
    const ProgramRun tables = RunLumora("tables " + Quoted(m_report));
    // The old connection stays because orders still uses it, and the link now joins tables of two
    // databases.
    EXPECT_NE(tables.output.find("connections:\n  " + m_shop + "\n  " + other + "\n"), std::string::npos)
        << tables.output;
    EXPECT_NE(tables.output.find("orders.customer_id -> customers.customer_id"), std::string::npos)
        << tables.output;
}

TEST_F(VerifyCommandsTest, ADatabaseThatCannotBeOpenedLeavesTheReportAlone)
{
    ASSERT_EQ(std::remove(m_shop.c_str()), 0);
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report));
    EXPECT_EQ(verified.status, 1);
    EXPECT_NE(verified.output.find(m_shop + " (31816); nothing was saved"), std::string::npos) << verified.output;
    // The line feed put in front lets the search also catch "saved " on the very first line, while
    // "nothing was saved" within the message does not match.
    EXPECT_EQ(("\n" + verified.output).find("\nsaved "), std::string::npos) << verified.output;
    // The path is the deleted file's own. Opening it with sqlite3_open, as ChangeSqliteDatabase
    // does, would make an empty database there; the command must report it missing instead.
    const ProgramRun moved = RunLumora("set-location " + Quoted(m_report) + " " + Quoted(m_shop));
    EXPECT_EQ(moved.status, 1);
    EXPECT_NE(moved.output.find(m_shop + ": no such database file (31816)"), std::string::npos) << moved.output;
}

TEST_F(VerifyCommandsTest, WrongArgumentsAndMissingFilesAreRefused)
{
    // A wrong count of arguments ends with 2, while a well-formed command that fails on its files,
    // like the one below, ends with 1.
    EXPECT_EQ(RunLumora("verify").status, 2);
    EXPECT_EQ(RunLumora("set-location " + Quoted(m_report)).status, 2);
    const ProgramRun missing = RunLumora("verify " + Quoted((m_folder.path() / "none.rpt").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("lumora: "), std::string::npos);
    const ProgramRun help = RunLumora("help");
    EXPECT_NE(help.output.find("  verify REPORT"), std::string::npos);
    EXPECT_NE(help.output.find("  set-location REPORT DATABASE"), std::string::npos);
}

} // namespace
