// `lumora explorer`: the explorer's top folders, a driver's path that
// connects to the sample database and lists its tables as the database and
// `lumora tables` name them, the picture of the tree, and a path that names
// nothing.
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the program as a separate process, with its settings and its registry in a temporary home,
// so the user's own configuration cannot add anything to the tree.
class ExplorerCommandTest : public ::testing::Test {
protected:
    // Error output is joined to the rest by 2>&1, so messages can be looked for in the same text.
    // The arguments go to the shell as they are, and a caller must quote names that hold blanks.
    int run(const std::string& arguments, std::string& output) const
    {
        const std::string line = "XDG_CONFIG_HOME='" + m_home.path().string() + "' LUMORA_REGISTRY_DIR='" +
                                 (m_home.path() / "registry").string() + "' '" +
                                 (testpaths::programFolder() / "lumora").string() + "' " + arguments + " 2>&1";
        return RunForOutput(line, output);
    }
    // Splits at line ends without keeping them. The indent stays, since it alone tells how deep an
    // item lies in the tree.
    static std::vector<std::string> explorerLines(const std::string& output)
    {
        std::vector<std::string> lines;
        std::istringstream text(output);
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    TemporaryFolder m_home;
};

TEST_F(ExplorerCommandTest, TheTopFoldersShowClosed)
{
    std::string output;
    ASSERT_EQ(run("explorer", output), 0) << output;
    EXPECT_EQ(output, "Current Connections\nFavorites\nHistory\nCreate New Connection\n");
    // The path is given from the top folder down, with slashes between the steps. Its first step
    // exists, so the refusal is about the second.
    EXPECT_EQ(run("explorer --expand 'Create New Connection/NoSuchDriver'", output), 1);
    EXPECT_NE(output.find("NoSuchDriver: no such item in the explorer"), std::string::npos) << output;
}

TEST_F(ExplorerCommandTest, TheSqliteDriverListsTheSampleTablesAsTheDatabaseAndTheTablesCommandNameThem)
{
    const std::filesystem::path picture = m_home.path() / "explorer.png";
    std::string output;
    ASSERT_EQ(run("explorer --expand 'Create New Connection/lmdb_sqlite' --render '" + picture.string() + "'", output),
        0)
        << output;
    const std::vector<std::string> lines = explorerLines(output);
    // The minimum keeps the range inside the list when the output is shorter than eight lines. The
    // comparison then fails with the lines shown.
    const std::vector<std::string> head(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 8));
    EXPECT_EQ(head, (std::vector<std::string>{"Current Connections", "Favorites", "History", "Create New Connection",
                        "  Database Files", "  ODBC", "  SQLite", "    sample.sqlite"}));
    EXPECT_EQ(lines.back(), "  More Data Sources");
    std::set<std::string> listed;
    // Six blanks are the level below sample.sqlite, which has four, so the line "      orders"
    // adds orders to the set.
    for (const std::string& line : lines)
        if (line.rfind("      ", 0) == 0)
            listed.insert(line.substr(6));

    // Read straight from SQLite's own catalog and limited to tables, so indexes and views do not
    // count. Being sets, the two are compared without regard to order.
    std::set<std::string> catalog;
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "select name from sqlite_master where type = 'table'", -1, &statement,
                  nullptr),
        SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        catalog.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    EXPECT_EQ(listed, catalog);

    std::string tables;
    ASSERT_EQ(run("tables '" + std::string(LUMORA_SAMPLE_REPORTS) + "/orders-by-country.rpt'", tables), 0) << tables;
    size_t named = 0;
    bool inTables = false;
    for (const std::string& line : explorerLines(tables)) {
        if (line == "tables:" || line == "links:") {
            // A heading switches the mode: lines after "tables:" are examined and those after
            // "links:" are passed over.
            inTables = line == "tables:";
            continue;
        }
        // A table has two blanks before its name and a field four, so a third blank marks a field.
        // The length is tested before line[2] is read.
        if (!inTables || line.size() < 3 || line[2] == ' ' || line.rfind("  ", 0) != 0)
            continue;
        // For "  orders (orders)" the next blank is at 8, and 8 - 2 = 6 letters from position 2
        // give orders.
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        EXPECT_EQ(listed.count(name), 1u) << name;
        ++named;
    }
    // Without this the loop could match no line at all and the test would still pass.
    EXPECT_GT(named, 0u);
    EXPECT_GT(std::filesystem::file_size(picture), 0u);
    std::ifstream png(picture, std::ios::binary);
    // A PNG file starts with the byte 0x89 and then the letters PNG, so the first byte is skipped.
    // The zeros make a file that is too short fail the comparison.
    char signature[4] = {};
    png.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

} // namespace
