// `lumora explorer --dataset NAME`: the handed-over data sets under
// "Project Data" > "ADO.NET DataSets", one per name and sorted, with
// ".NET Objects" closed beside them; nothing of them without the option.
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ExplorerDataSetsTest : public ::testing::Test {
protected:
    int run(const std::string& arguments, std::string& output) const
    {
        const std::string line = "XDG_CONFIG_HOME='" + m_home.path().string() + "' LUMORA_REGISTRY_DIR='" +
                                 (m_home.path() / "registry").string() + "' '" +
                                 (testpaths::programFolder() / "lumora").string() + "' " + arguments + " 2>&1";
        return RunForOutput(line, output);
    }

    TemporaryFolder m_home;
};

TEST_F(ExplorerDataSetsTest, HandedOverDataSetsAreListedOncePerNameUnderProjectData)
{
    std::string output;
    ASSERT_EQ(run("explorer --dataset Orders --dataset 'Customer List' --dataset Orders", output), 0) << output;
    EXPECT_EQ(output,
        "Project Data\n  ADO.NET DataSets\n    Customer List\n    Orders\n  .NET Objects\nCurrent Connections\n"
        "Favorites\nHistory\nCreate New Connection\n");
    ASSERT_EQ(run("explorer --dataset Orders --expand 'Project Data/ADO.NET DataSets/Orders'", output), 0) << output;
    EXPECT_NE(output.find("  ADO.NET DataSets\n    Orders\n"), std::string::npos) << output;
    ASSERT_EQ(run("explorer", output), 0) << output;
    EXPECT_EQ(output.find("Project Data"), std::string::npos) << output;
}

} // namespace
