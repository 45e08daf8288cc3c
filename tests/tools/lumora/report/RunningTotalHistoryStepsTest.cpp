// The running-total and link steps of `lumora history` on copies of the
// samples: a running total placed in the details prints the running sum of
// what it sums, a changed link changes the orders each customer's subreport
// reads, and undone, each leaves the report's pages as they were.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Where the sample's details show the quantity, and where the steps place
// the running total (section 4 is the details).
constexpr const char* RunningTotalQuantityPlace = "field x 5400 y 0 ";
constexpr const char* RunningTotalPlace = "field x 9360 y 0 ";

std::string RunningTotalPagesOf(const fs::path& report)
{
    const ProgramRun run = RunLumoraOutputOnly("pages " + Quoted(report.string()) + " --all");
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

// The quoted text of a field line, as a number in hundredths ("1,234.50").
long RunningTotalHundredths(const std::string& line)
{
    const size_t open = line.find('"');
    std::string digits;
    for (size_t i = open + 1; open != std::string::npos && i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != ',')
            digits += line[i];
    }
    return std::lround(std::stod(digits.empty() ? "0" : digits) * 100);
}

struct RunningTotalRow {
    std::string group;
    long quantity;
    long total;
};

// The details' quantities and running totals in printing order, with the
// customer group of each.
std::vector<RunningTotalRow> RunningTotalRows(const std::string& pages)
{
    std::vector<RunningTotalRow> rows;
    std::istringstream lines(pages);
    std::string line;
    // Only the details' own fields: the group footers show counts in the
    // quantity's column.
    bool inDetails = false;
    while (std::getline(lines, line)) {
        if (line.rfind("section ", 0) == 0) {
            inDetails = line.rfind("section Da ", 0) == 0;
            if (inDetails)
                rows.push_back({line.substr(line.find(" group ")), 0, -1});
        } else if (inDetails && line.find(RunningTotalQuantityPlace) != std::string::npos) {
            rows.back().quantity = RunningTotalHundredths(line);
        } else if (inDetails && line.find(RunningTotalPlace) != std::string::npos) {
            rows.back().total = RunningTotalHundredths(line);
        }
    }
    return rows;
}

struct RunningTotalCase {
    const char* name;
    const char* reset;
    // Whether the sum starts again with each customer.
    bool perCustomer;
};

class RunningTotalHistoryStepsTest : public HistorySampleTest,
                                     public ::testing::WithParamInterface<RunningTotalCase> {};

TEST_P(RunningTotalHistoryStepsTest, APlacedRunningTotalPrintsTheRunningSumAndUndoLeavesThePagesAsTheyWere)
{
    const std::string step = std::string("running-total new Balance {order_lines.quantity} sum none ")
        + GetParam().reset + " 4 9360 0 1440 240\n";
    const fs::path edited = m_folder.path() / "edited.rpt";
    const ProgramRun run = runHistoryScript(step, edited);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  hint 1069 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: Insert Field\n"), std::string::npos);

    const std::vector<RunningTotalRow> rows = RunningTotalRows(RunningTotalPagesOf(edited));
    ASSERT_GT(rows.size(), 100u);
    long sum = 0;
    std::string group;
    size_t groups = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (GetParam().perCustomer && rows[i].group != group) {
            sum = 0;
            ++groups;
        }
        group = rows[i].group;
        sum += rows[i].quantity;
        ASSERT_EQ(rows[i].total, sum) << "row " << i << " of " << rows[i].group;
    }
    EXPECT_TRUE(!GetParam().perCustomer || groups > 1);

    const fs::path undone = m_folder.path() / "undone.rpt";
    ASSERT_EQ(runHistoryScript(step + "undo\n", undone).status, 0);
    EXPECT_EQ(RunningTotalPagesOf(undone), RunningTotalPagesOf(m_report));
}

INSTANTIATE_TEST_SUITE_P(Resets, RunningTotalHistoryStepsTest,
    ::testing::Values(RunningTotalCase{"never", "none", false}, RunningTotalCase{"by customer", "group:2", true}),
    [](const ::testing::TestParamInfo<RunningTotalCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = c == ' ' ? '_' : c;
        return name;
    });

class RunningTotalStepWordsTest : public HistorySampleTest {};

TEST_F(RunningTotalStepWordsTest, StepsWithWordsThatNameNothingStopTheScript)
{
    const char* const refused[] = {
        "running-total new Balance {order_lines.nowhere} sum none none",
        "running-total new Balance {order_lines.quantity} product none none",
        "running-total new Balance {order_lines.quantity} sum group:9 none",
        "running-total new Balance {order_lines.quantity} sum none none 99 0 0 10 10",
        "running-total delete Nothing",
        "link Subreport1 Pm-customers.customer_id {customers.customer_id}",
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        const ProgramRun run = runHistoryScript(std::string(line) + "\n", m_folder.path() / "refused.rpt");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_FALSE(fs::exists(m_folder.path() / "refused.rpt"));
    }
}

// The first order number each customer's subreport shows, by the
// customer's record number; a subreport that goes on over a page break
// shows its first order once.
std::map<int, std::string> LinkFirstOrders(const std::string& pages)
{
    std::map<int, std::string> orders;
    std::istringstream lines(pages);
    std::string line;
    int record = 0;
    bool waiting = false;
    while (std::getline(lines, line)) {
        if (line.rfind("section Da record ", 0) == 0) {
            record = std::stoi(line.substr(18));
            waiting = false;
        } else if (line.rfind("  subreport ", 0) == 0) {
            waiting = record != 0 && orders.count(record) == 0;
        } else if (waiting && line.rfind("      field x 0 y 0 ", 0) == 0) {
            orders[record] = line.substr(line.find('"'));
            waiting = false;
        }
    }
    return orders;
}

class LinkHistoryStepTest : public HistorySampleTest {
protected:
    void SetUp() override
    {
        HistorySampleTest::SetUp();
        const SampleReport* sample = FindSampleReport("customer-orders.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_customers.string())), 0u);
    }

    ProgramRun runOnCustomers(const std::string& text, const fs::path& saved)
    {
        const fs::path file = m_folder.path() / "link-steps.txt";
        std::ofstream(file, std::ios::binary) << text;
        return RunLumora("history " + Quoted(m_customers.string()) + " --script " + Quoted(file.string())
            + " --save " + Quoted(saved.string()));
    }

    const fs::path m_customers = m_folder.path() / "customer-orders.rpt";
};

TEST_F(LinkHistoryStepTest, ALinkToTheNextCustomerShowsItsOrdersAndUndoRestoresTheLink)
{
    const std::string steps = "formula new NextCustomer {customers.customer_id} + 1\n"
                              "link Subreport1 Pm-customers.customer_id {@NextCustomer}\n";
    const fs::path linked = m_folder.path() / "linked.rpt";
    const ProgramRun run = runOnCustomers(steps, linked);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  hint 1033 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  undo: Change Subreport Link\n"), std::string::npos);

    const std::string original = RunningTotalPagesOf(m_customers);
    std::map<int, std::string> before = LinkFirstOrders(original);
    std::map<int, std::string> after = LinkFirstOrders(RunningTotalPagesOf(linked));
    ASSERT_GT(before.size(), 3u);
    ASSERT_GT(after.size(), 3u);
    // Each customer's subreport reads the orders the next customer's read.
    for (int customer = 1; customer <= 3; ++customer)
        EXPECT_EQ(after[customer], before[customer + 1]) << "customer " << customer;

    const fs::path undone = m_folder.path() / "undone.rpt";
    ASSERT_EQ(runOnCustomers(steps + "undo\nundo\n", undone).status, 0);
    EXPECT_EQ(RunningTotalPagesOf(undone), original);
}

} // namespace
