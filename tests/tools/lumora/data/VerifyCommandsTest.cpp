// `lumora verify` and `lumora set-location` on a small SQLite database the
// test changes between the runs: what each prints, and what the saved
// report holds afterwards.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/PseudoTerminal.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using storagetest::Quoted;

// The two tables are joined by orders.customer_id alone, so renaming that column or dropping
// customers touches the link as well as the table. The column order matters too: the terminal test
// that maps a field expects the columns of orders listed in this order.
constexpr const char* ShopSql =
    "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30));"
    "CREATE TABLE orders (order_id INTEGER PRIMARY KEY,"
    " customer_id INTEGER REFERENCES customers (customer_id), freight CURRENCY);";

// Reads the whole file in binary mode, so that no line end is translated and two results can be
// compared byte for byte. A file that cannot be opened reads as an empty string.
std::string fileBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The output without its last line, which says whether it was saved.
std::string withoutLastLine(const std::string& output)
{
    // The search starts at the character before the final newline, so it finds the end of the line
    // before the last. For "a\nb\n" it starts at index 2, finds index 1 and keeps "a\n"; a single
    // line leaves nothing. The size check keeps the subtraction from wrapping round on output
    // shorter than two characters.
    const size_t end = output.rfind('\n', output.size() < 2 ? 0 : output.size() - 2);
    return end == std::string::npos ? std::string() : output.substr(0, end + 1);
}

// Runs the lumora program itself against files in a temporary folder and judges it by its exit
// status, its output and the report it leaves. Every test gets a fresh database and report in
// m_shop and m_report; tests that go through several cases make a further pair for each with
// shopReport, because a saved run changes the report for good.
class VerifyCommandsTest : public ::testing::Test {
protected:
    // A fatal failure inside shopReport ends the set-up here, and the test body is then skipped.
    // The EXPECT checks in shopReport are not fatal: they are recorded and the test goes on.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_report = shopReport("shop", m_shop)); }

    // A new report on the orders and customers of a new shop database,
    // both named after `name`.
    std::string shopReport(const std::string& name, std::string& shop)
    {
        // The database path goes back through `shop`, so that a test can alter the database after
        // the report has been made from it.
        shop = database((name + ".sqlite").c_str(), ShopSql);
        const std::string report = (m_folder.path() / (name + ".rpt")).string();
        EXPECT_EQ(RunLumora("new " + Quoted(report)).status, 0);
        // The tables are named with orders first; the set-location test expects its lines in the
        // same order.
        const ProgramRun added = RunLumora("add-table " + Quoted(report) + " " + Quoted(shop) + " orders customers");
        EXPECT_EQ(added.status, 0) << added.output;
        return report;
    }
    std::string database(const char* name, const char* sql) const
    {
        const std::string path = (m_folder.path() / name).string();
        // The path is new to the test's folder, as each name is used once per test, so CREATE
        // TABLE meets no older table of that name.
        ChangeSqliteDatabase(path, sql);
        return path;
    }

    TemporaryFolder m_folder;
    // Built from m_folder's path, so m_folder has to stay declared above it: members are
    // initialised in the order of their declaration.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    std::string m_shop;
    std::string m_report;
};

TEST_F(VerifyCommandsTest, AnUnchangedDatabaseLeavesTheReportUnsaved)
{
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report));
    ASSERT_EQ(verified.status, 0) << verified.output;
    // The whole output is compared, so one extra line would fail the test as well.
    EXPECT_EQ(verified.output, "Verify Database: The database is up to date.\nunchanged, not saved\n");
}

TEST_F(VerifyCommandsTest, ARenamedLinkColumnIsDroppedWithItsLinkAndTheReportSaved)
{
    // The column keeps its place and type and only its name changes. Without a terminal nobody can
    // say that client_id is the old customer_id, so the expected result is a dropped field, not a
    // mapped one.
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
    // The new name is listed because the table's columns were read again from the database.
    EXPECT_NE(tables.output.find("    client_id type 4 length 4\n"), std::string::npos) << tables.output;
    // The heading stays even when no link is left; " -> " stands in each link's line, so its
    // absence shows that the link went with the column.
    EXPECT_NE(tables.output.find("links:\n"), std::string::npos);
    EXPECT_EQ(tables.output.find(" -> "), std::string::npos) << tables.output;
    // Verified again, the saved report is up to date.
    EXPECT_EQ(RunLumora("verify " + Quoted(m_report)).output,
        "Verify Database: The database is up to date.\nunchanged, not saved\n");
}

TEST_F(VerifyCommandsTest, ADroppedTableIsRemovedAfterTheDefaultAnswer)
{
    // Only customers goes; the orders table and its customer_id column stay in the database.
    ChangeSqliteDatabase(m_shop, "DROP TABLE customers;");
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report));
    ASSERT_EQ(verified.status, 0) << verified.output;
    // The question is printed together with the answer taken for it, yes. The closing message is
    // the one for an unchanged database, yet the report is saved, since a table was removed from
    // it.
    EXPECT_EQ(verified.output,
        "Remove Table: The database table \"customers\" cannot be found. Proceed to remove this table from the "
        "report? yes\n"
        "Verify Database: The database is up to date.\n"
        "saved "
            + m_report + "\n");
    const ProgramRun tables = RunLumora("tables " + Quoted(m_report));
    // The table's own line reads "customers (customers)", so the name is looked for with its
    // bracket.
    EXPECT_EQ(tables.output.find("customers ("), std::string::npos) << tables.output;
}

TEST_F(VerifyCommandsTest, SetLocationMovesTheMatchedTablesAndSaysWhichStayed)
{
    // This database has customers with the same columns but no orders, so just one of the report's
    // two tables finds a match.
    const std::string other = database("other.sqlite",
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30));");
    const ProgramRun moved = RunLumora("set-location " + Quoted(m_report) + " " + Quoted(other));
    // A move that leaves a table behind still counts as a success and is saved.
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_EQ(moved.output,
        "orders: not found there, left where it was\n"
        "customers: in the new database\n"
        "some tables could not be replaced, as no match was found in the new database\n"
        "saved "
            + m_report + "\n");
    const ProgramRun tables = RunLumora("tables " + Quoted(m_report));
    // Both databases are listed, since orders still reads from the old one.
    EXPECT_NE(tables.output.find("connections:\n  " + m_shop + "\n  " + other + "\n"), std::string::npos)
        << tables.output;
    // The link survives although its two tables now lie in different databases.
    EXPECT_NE(tables.output.find("orders.customer_id -> customers.customer_id"), std::string::npos)
        << tables.output;
}

TEST_F(VerifyCommandsTest, ADatabaseThatCannotBeOpenedLeavesTheReportAlone)
{
    // The report was made while the file was there, so what fails below is the later opening and
    // not the set-up.
    ASSERT_EQ(std::remove(m_shop.c_str()), 0);
    const ProgramRun verified = RunLumora("verify " + Quoted(m_report));
    EXPECT_EQ(verified.status, 1);
    EXPECT_NE(verified.output.find(m_shop + " (31816); nothing was saved"), std::string::npos) << verified.output;
    // The newline put in front lets the search find a "saved" line even at the very start of the
    // output. The words "nothing was saved" do not match, as no newline stands right before
    // "saved".
    EXPECT_EQ(("\n" + verified.output).find("\nsaved "), std::string::npos) << verified.output;
    // The same missing file as the new location is refused with the same number but a text of its
    // own.
    const ProgramRun moved = RunLumora("set-location " + Quoted(m_report) + " " + Quoted(m_shop));
    EXPECT_EQ(moved.status, 1);
    EXPECT_NE(moved.output.find(m_shop + ": no such database file (31816)"), std::string::npos) << moved.output;
}

TEST_F(VerifyCommandsTest, WrongArgumentsAndMissingFilesAreRefused)
{
    // Status 2 answers a command line with arguments missing; status 1, below, a command that was
    // complete but could not do its work.
    EXPECT_EQ(RunLumora("verify").status, 2);
    EXPECT_EQ(RunLumora("set-location " + Quoted(m_report)).status, 2);
    const ProgramRun missing = RunLumora("verify " + Quoted((m_folder.path() / "none.rpt").string()));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("lumora: "), std::string::npos);
    const ProgramRun help = RunLumora("help");
    EXPECT_NE(help.output.find("  verify REPORT"), std::string::npos);
    EXPECT_NE(help.output.find("  set-location REPORT DATABASE"), std::string::npos);
}

TEST_F(VerifyCommandsTest, ADryRunPrintsWhatTheRunWouldChangeAndLeavesTheReportToTheByte)
{
    const std::string other = database("other.sqlite",
        "CREATE TABLE customers (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(30));");
    // An empty `change` leaves the database as it was made. `listed` is a text that both the dry
    // run and the real run have to print, and the test also tells from it whether the case changes
    // anything.
    const struct {
        const char* what;
        // The change to the report's database, and the command after
        // REPORT.
        const char* change;
        std::string command;
        const char* listed;
    } cases[] = {
        {"a dropped table", "DROP TABLE customers;", "verify",
            "Remove Table: The database table \"customers\" cannot be found. Proceed to remove this table from the "
            "report? yes\n"},
        {"a renamed link column", "ALTER TABLE orders RENAME COLUMN customer_id TO client_id;", "verify",
            "orders.customer_id: dropped\n"},
        {"another location", "", "set-location", "customers: in the new database\n"},
        {"nothing to change", "", "verify", "The database is up to date.\n"},
    };
    int made = 0;
    for (const auto& [what, change, command, listed] : cases) {
        std::string shop;
        // The count gives every case its own files, dry-1.rpt, dry-2.rpt and so on, because the
        // real run at the end of a case saves its report.
        const std::string report = shopReport("dry-" + std::to_string(++made), shop);
        if (*change)
            ChangeSqliteDatabase(shop, change);
        // Only set-location takes a database after the report.
        const std::string arguments =
            Quoted(report) + (command == "set-location" ? " " + Quoted(other) : std::string());
        // Taken after the database has changed and before either run, so a difference later on can
        // only come from a run.
        const std::string before = fileBytes(report);
        const ProgramRun dry = RunLumora(command + " --dry-run " + arguments);
        EXPECT_EQ(dry.status, 0) << what << ": " << dry.output;
        EXPECT_NE(dry.output.find(listed), std::string::npos) << what << ": " << dry.output;
        EXPECT_EQ(fileBytes(report), before) << what << ": the dry run changed the report";
        // The text is compared with the last row of the table, so the two have to be kept the
        // same.
        const bool changes = std::string(listed) != "The database is up to date.\n";
        // The newline in front makes the ending a whole line of its own.
        EXPECT_TRUE(dry.output.ends_with(changes ? "\nchanged, not saved (dry run)\n" : "\nunchanged, not saved\n"))
            << what << ": " << dry.output;

        // The run itself prints the same, then saves what it changed.
        const ProgramRun done = RunLumora(command + " " + arguments);
        EXPECT_EQ(done.status, 0) << what << ": " << done.output;
        // The last lines are left out because they differ by design: "changed, not saved (dry
        // run)" against "saved" and the path.
        EXPECT_EQ(withoutLastLine(done.output), withoutLastLine(dry.output)) << what;
        // Checks both ways: a case that changes something has to alter the file, and the case with
        // nothing to change has to leave its bytes alone.
        EXPECT_EQ(fileBytes(report) != before, changes) << what;
    }
}

TEST_F(VerifyCommandsTest, OnATerminalTheUserDecidesWhetherAGoneTableIsRemoved)
{
    // On a terminal the question ends with the choices, where a run without one prints the answer
    // "yes".
    const std::string question = "Remove Table: The database table \"customers\" cannot be found. Proceed to "
                                 "remove this table from the report? [Y/n] ";
    const struct {
        const char* typed;
        bool stays;
    } cases[] = {
        {"n\n", true},
        {"no\n", true},
        {"y\n", false},
        // The default, as without a terminal.
        {"\n", false},
        // Asked again until the answer is one of the buttons.
        {"maybe\n", true},
    };
    int made = 0;
    for (const auto& [typed, stays] : cases) {
        std::string shop;
        const std::string report = shopReport("asked-" + std::to_string(++made), shop);
        ChangeSqliteDatabase(shop, "DROP TABLE customers;");
        // Each entry pairs the text of a prompt with what is typed in reply to it.
        std::vector<TerminalAnswer> answers{{question, typed}};
        // "maybe" is no valid answer and brings a second, shorter prompt, which needs a reply of
        // its own. That reply is no, so the table stays in this case.
        if (std::string(typed) == "maybe\n")
            answers.push_back({"answer [Y/n] ", "n\n"});
        const ProgramRun verified = RunLumoraOnTerminal({"verify", report}, answers);
        EXPECT_EQ(verified.status, 0) << typed << verified.output;
        EXPECT_NE(verified.output.find(question), std::string::npos) << typed << verified.output;
        const ProgramRun tables = RunLumora("tables " + Quoted(report));
        // The report is read back with a separate command, so the check covers what was saved and
        // not just what was printed.
        EXPECT_EQ(tables.output.find("  customers (customers)\n") != std::string::npos, stays)
            << typed << tables.output;
    }
}

TEST_F(VerifyCommandsTest, OnATerminalTheUserChoosesTheColumnAFieldMapsTo)
{
    // The choices are the columns of orders as they are after the renaming, in table order, so
    // client_id stands second where customer_id was.
    const std::string question = "orders.customer_id is not in the table as it was; map it to:\n"
                                 "  1 order_id\n  2 client_id\n  3 freight\n"
                                 "number, or Enter to drop it: ";
    // The list has three columns, so 7 is outside it and brings a second prompt, where 2 is
    // accepted. Choosing 2 keeps the link under the column's new name.
    const struct {
        std::vector<TerminalAnswer> answers;
        bool linked;
    } cases[] = {
        {{{question, "2\n"}}, true},
        // The default drops the field with its link.
        {{{question, "\n"}}, false},
        {{{question, "7\n"}, {"a number from the list, or Enter to drop it: ", "2\n"}}, true},
    };
    int made = 0;
    for (const auto& [answers, linked] : cases) {
        std::string shop;
        const std::string report = shopReport("mapped-" + std::to_string(++made), shop);
        ChangeSqliteDatabase(shop, "ALTER TABLE orders RENAME COLUMN customer_id TO client_id;");
        const ProgramRun verified = RunLumoraOnTerminal({"verify", report}, answers);
        EXPECT_EQ(verified.status, 0) << answers[0].typed << verified.output;
        EXPECT_NE(verified.output.find(question), std::string::npos) << verified.output;
        const ProgramRun tables = RunLumora("tables " + Quoted(report));
        // The link has to name client_id now; a dropped field leaves no such line.
        EXPECT_EQ(tables.output.find("  orders.client_id -> customers.customer_id\n") != std::string::npos, linked)
            << answers.back().typed << tables.output;
    }
}

TEST_F(VerifyCommandsTest, ADryRunOnATerminalAsksNothing)
{
    // Both changes together would raise both kinds of question, the table's and the column's, if
    // the dry run asked any. The empty list of answers below has a reply to neither.
    ChangeSqliteDatabase(m_shop, "DROP TABLE customers; ALTER TABLE orders RENAME COLUMN customer_id TO client_id;");
    const std::string before = fileBytes(m_report);
    const ProgramRun dry = RunLumoraOnTerminal({"verify", "--dry-run", m_report}, {});
    EXPECT_EQ(dry.status, 0) << dry.output;
    // The defaults are taken and printed as in a run without a terminal: the table removed and the
    // field dropped.
    EXPECT_NE(dry.output.find("report? yes\n"), std::string::npos) << dry.output;
    EXPECT_NE(dry.output.find("orders.customer_id: dropped\n"), std::string::npos) << dry.output;
    EXPECT_EQ(fileBytes(m_report), before);
}

} // namespace
