// lumora automation reads the links of the orders-by-country sample as
// lumora tables lists them: one link object per pair of linked tables, each
// with the fields it joins and its join type.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

class AutomationTableLinksTest : public SampleReportAutomationTest {};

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

    const ProgramRun run = automation("--get Database.Links.Count --get 'Database.Links.Item(1).JoinType'"
                                      " --get 'Database.Links.Item(1).SourceFields.Count'"
                                      " --get 'Database.Links.Item(0)'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "Database.Links.Count\t0x00000000\t" + std::to_string(linked) + "\n"
        "Database.Links.Item(1).JoinType\t0x00000000\t4\n"
        "Database.Links.Item(1).SourceFields.Count\t0x00000000\t1\n"
        "Database.Links.Item(0)\t0x8002000B\tDISP_E_BADINDEX\n");
}

} // namespace
