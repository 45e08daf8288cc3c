// `lumora connections`: the saved connections of a user's own folder, the
// favorites by name and the history in its order, secrets masked.
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs `lumora connections` with its configuration folder and registry pointed into a temporary
// folder, so the user's own saved connections neither affect the result nor are touched. Favorites
// are written as files before the command starts, and its output and exit status are then
// compared.
class ConnectionCommandsTest : public ::testing::Test {
protected:
    // The folder must exist before a favorite is written, because an ofstream creates the file but
    // not its parent folders.
    ConnectionCommandsTest() { std::filesystem::create_directories(m_home.path() / "lumora" / "connections"); }

    int run(const std::string& arguments, std::string& output) const
    {
        // The variables are set for this one command, and `2>&1` puts error messages into the same
        // output.
        const std::string line = "XDG_CONFIG_HOME='" + m_home.path().string() + "' LUMORA_REGISTRY_DIR='" +
                                 (m_home.path() / "registry").string() + "' '" +
                                 (testpaths::programFolder() / "lumora").string() + "' connections " + arguments +
                                 " 2>&1";
        return RunForOutput(line, output);
    }
    void writeFavorite(const char* file, const std::string& text) const
    {
        std::ofstream(m_home.path() / "lumora" / "connections" / file) << text;
    }

    TemporaryFolder m_home;
};

TEST_F(ConnectionCommandsTest, ListsTheFavoritesByNameWithSecretsMasked)
{
    // Beta is written first, in the file b.sds, yet Alpha must be listed first.
    writeFavorite("b.sds", "[DelvaroSoftwareDataSource]\n\nBeta\n\nServer=db2;PWD=hidden\n");
    writeFavorite("a.xml", "<?xml version=\"1.0\"?>\n<connection><property name=\"Database\">/data/a.sqlite</property>"
                           "<property name=\"Description\">Alpha</property></connection>\n");
    std::string output;
    ASSERT_EQ(run("--favorites", output), 0) << output;
    EXPECT_EQ(output, "Alpha\tDatabase=/data/a.sqlite\nBeta\tServer=db2\tPWD=********\n");
}

TEST_F(ConnectionCommandsTest, AnEmptyHistoryListsNothing)
{
    std::string output;
    ASSERT_EQ(run("", output), 0) << output;
    EXPECT_EQ(output, "");
    // A stray argument exits with 2.
    EXPECT_EQ(run("extra", output), 2);
}

} // namespace
