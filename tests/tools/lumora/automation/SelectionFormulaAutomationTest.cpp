// lumora automation changes the orders-by-country sample's record
// selection through IReport: a narrower formula saved in a copy makes
// lumora run select fewer records; a formula that does not compile exits 1,
// saves nothing and leaves the old text.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class SelectionFormulaAutomationTest : public SampleReportAutomationTest {
protected:
    // The count of the "records selected" line of lumora run; -1 without one.
    static long selectedByRun(const std::string& report)
    {
        const ProgramRun run = RunLumora("run " + storagetest::Quoted(report));
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string label = "records selected: ";
        const size_t at = run.output.find(label);
        return at == std::string::npos ? -1 : std::stol(run.output.substr(at + label.size()));
    }
};

TEST_F(SelectionFormulaAutomationTest, ANarrowerSelectionSavedInACopySelectsFewerRecords)
{
    const std::string copy = (m_folder.path() / "narrower.rpt").string();
    const std::string narrower = "Year({orders.order_date}) = {?Year} and {orders.freight} > 20";
    const ProgramRun run = automation("--put 'RecordSelectionFormula=\"" + narrower
        + "\"' --get RecordSelectionFormula --save " + storagetest::Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("RecordSelectionFormula\t0x00000000\t" + narrower + "\n"), std::string::npos)
        << run.output;
    const long before = selectedByRun(m_report);
    const long after = selectedByRun(copy);
    EXPECT_GT(after, 0);
    EXPECT_LT(after, before);
}

TEST_F(SelectionFormulaAutomationTest, ASelectionThatDoesNotCompileExitsOneAndKeepsTheOldText)
{
    const ProgramRun before = automation("--get RecordSelectionFormula");
    ASSERT_EQ(before.status, 0) << before.output;
    const std::string copy = (m_folder.path() / "refused.rpt").string();
    const ProgramRun refused = automation("--put 'RecordSelectionFormula=\"Year(({orders.order_date}\"' "
                                          "--get RecordSelectionFormula --save " + storagetest::Quoted(copy));
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find(before.output), std::string::npos) << refused.output;
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(automation("--get RecordSelectionFormula").output, before.output);
}

} // namespace
