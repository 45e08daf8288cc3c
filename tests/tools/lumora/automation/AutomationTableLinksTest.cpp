// lumora automation reads the links of the orders-by-country sample as
// lumora tables lists them: one link object per pair of linked tables, each
// with the fields it joins and its join type.
#include "platform/mfc/core/CString.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

class AutomationTableLinksTest : public ::testing::Test {
protected:
    AutomationTableLinksTest()
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        if (sample)
            m_written = WriteSampleReport(*sample, CString::FromUtf8(m_report)) == 0;
    }

    void SetUp() override { ASSERT_TRUE(m_written); }

    const TestModule m_module;
    const TemporaryFolder m_folder;
    const ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    const std::string m_report = (m_folder.path() / "orders.rpt").string();
    bool m_written = false;
};

// The pairs of tables the "links:" lines of lumora tables join ("  a.x ->
// b.y"), each pair once whichever way its links run.
std::set<std::pair<std::string, std::string>> linkedTablePairsOf(const std::string& listing)
{
    std::set<std::pair<std::string, std::string>> pairs;
    std::istringstream lines(listing);
    bool inLinks = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "links:") {
            inLinks = true;
            continue;
        }
        if (!inLinks || !line.starts_with("  "))
            inLinks = false;
        const size_t arrow = line.find(" -> ");
        if (!inLinks || arrow == std::string::npos)
            continue;
        const std::string from = line.substr(2, line.find('.') - 2);
        const std::string to = line.substr(arrow + 4, line.find('.', arrow) - arrow - 4);
        pairs.insert(from < to ? std::make_pair(from, to) : std::make_pair(to, from));
    }
    return pairs;
}

TEST_F(AutomationTableLinksTest, TheLinkCountIsTheNumberOfLinkedTablePairsLumoraTablesShows)
{
    const ProgramRun tables = RunLumora("tables " + storagetest::Quoted(m_report));
    ASSERT_EQ(tables.status, 0) << tables.output;
    const size_t linked = linkedTablePairsOf(tables.output).size();
    ASSERT_GT(linked, 0u) << tables.output;

    const ProgramRun run = RunLumora("automation " + storagetest::Quoted(m_report)
        + " --get Database.Links.Count --get 'Database.Links.Item(1).JoinType'"
          " --get 'Database.Links.Item(1).SourceFields.Count' --get 'Database.Links.Item(0)'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "Database.Links.Count\t0x00000000\t" + std::to_string(linked) + "\n"
        "Database.Links.Item(1).JoinType\t0x00000000\t4\n"
        "Database.Links.Item(1).SourceFields.Count\t0x00000000\t1\n"
        "Database.Links.Item(0)\t0x8002000B\tDISP_E_BADINDEX\n");
}

} // namespace
