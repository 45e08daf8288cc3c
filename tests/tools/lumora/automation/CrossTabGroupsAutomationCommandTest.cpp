// lumora automation on a copy of the orders-crosstab sample reaches the
// cross-tab's row groupings by member names; a row grouping added there
// and saved shows in `lumora crosstab` of the saved copy as a further
// heading level inside the countries.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs lumora automation on a fresh orders-crosstab report, reads and extends the row groupings of
// its cross-tab, then reopens the saved copy with a new command to see what was kept. The fixture
// writes the report, and each test builds one command line whose steps run in order on one loaded
// report. This path opens a single quote that it never closes: each use appends its member and the
// closing quote, so the shell passes the inner double quotes and parentheses through untouched.
const std::string crossTabRows = "'Sections.Item(\"RH\").ReportObjects.Item(\"CrossTab1\").RowGroups";

class CrossTabGroupsAutomationCommandTest : public SampleReportAutomationTest {
protected:
    CrossTabGroupsAutomationCommandTest() : SampleReportAutomationTest("crosstab.rpt")
    {
        // A sample that isn't found leaves m_written false, because the && stops before the null
        // pointer is dereferenced.
        const SampleReport* sample = FindSampleReport("orders-crosstab.rpt");
        m_written = sample && WriteSampleReport(*sample, CString::FromUtf8(m_report)) == 0;
    }
    std::string inFolder(const char* name) const { return (m_folder.path() / name).string(); }
    // Line `line` of the row labels `lumora crosstab` prints: the text before
    // the first tab.
    static std::string rowLabel(const std::string& output, size_t line)
    {
        size_t start = 0;
        for (size_t i = 0; i < line && start != std::string::npos; ++i)
            start = output.find('\n', start) == std::string::npos ? std::string::npos : output.find('\n', start) + 1;
        // Output with too few lines gives an empty label, so a comparison fails instead of substr
        // throwing on npos.
        if (start == std::string::npos)
            return {};
        return output.substr(start, output.find('\t', start) - start);
    }
};

TEST_F(CrossTabGroupsAutomationCommandTest, TheRowGroupingsAreCountedByMemberNames)
{
    const ProgramRun run = automation("--get " + crossTabRows + ".Count' --get " + crossTabRows
        + ".Item(1).Field.Name' --get " + crossTabRows + ".Item(2).Field.Name'");
    EXPECT_EQ(run.status, 1) << "the second grouping is none";
    // The command prints the path as the shell handed it over, so the expected text drops the
    // leading quote.
    const std::string rows = crossTabRows.substr(1);
    EXPECT_EQ(run.output, rows + ".Count\t0x00000000\t1\n" + rows + ".Item(1).Field.Name\t0x00000000\t{customers.country}\n"
        + rows + ".Item(2).Field.Name\t0x8002000B\tDISP_E_BADINDEX\n");
}

TEST_F(CrossTabGroupsAutomationCommandTest, TheCrossTabIsReachedAsAnObjectOfItsSection)
{
    const std::string copy = inFolder("called.rpt");
    // After --object the member names start at the cross-tab itself. The shell strips the single
    // quotes only, so the double quotes reach the method's argument and show again in the printed
    // line.
    const ProgramRun run = automation("--object RH/CrossTab1 --get RowGroups.Count --call RowGroups.Add "
        "'\"{customers.city}\"' --get RowGroups.Count --get 'RowGroups.Item(2).Field.Name' --save "
        + storagetest::Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "RowGroups.Count\t0x00000000\t1\nRowGroups.Add \"{customers.city}\"\t0x00000000\tICrossTabGroup\n"
                          "RowGroups.Count\t0x00000000\t2\nRowGroups.Item(2).Field.Name\t0x00000000\t{customers.city}\n"
                          "saved " + copy + "\n");
    const ProgramRun reopened = automationOf(copy, "--object RH/CrossTab1 --get RowGroups.Count");
    EXPECT_EQ(reopened.output, "RowGroups.Count\t0x00000000\t2\n") << "the grouping was saved";
}

TEST_F(CrossTabGroupsAutomationCommandTest, AnAddedRowGroupingShowsAsAFurtherHeadingLevel)
{
    const ProgramRun before = RunLumora("crosstab " + storagetest::Quoted(m_report));
    ASSERT_EQ(before.status, 0) << before.output;
    EXPECT_EQ(rowLabel(before.output, 1), "Austria");
    const std::string copy = inFolder("with-cities.rpt");
    // Add runs inside a --get here, and the path goes on from the grouping it returns. The Count
    // step must follow it to read 2.
    const ProgramRun added = automation("--get " + crossTabRows + ".Add(\"{customers.city}\").Field.Name' --get "
        + crossTabRows + ".Count' --save " + storagetest::Quoted(copy));
    ASSERT_EQ(added.status, 0) << added.output;
    EXPECT_NE(added.output.find("\t0x00000000\t{customers.city}\n"), std::string::npos) << added.output;
    EXPECT_NE(added.output.find(".Count\t0x00000000\t2\n"), std::string::npos) << added.output;
    const ProgramRun after = RunLumora("crosstab " + storagetest::Quoted(copy));
    ASSERT_EQ(after.status, 0) << after.output;
    // Each country's city comes first, then the country's own total row.
    EXPECT_EQ(rowLabel(after.output, 1), "Graz");
    EXPECT_EQ(rowLabel(after.output, 2), "Austria");
    EXPECT_EQ(rowLabel(after.output, 3), "Ghent");
    EXPECT_EQ(rowLabel(after.output, 4), "Belgium");
    // The report itself is never written.
    const ProgramRun unchanged = RunLumora("crosstab " + storagetest::Quoted(m_report));
    EXPECT_EQ(unchanged.output, before.output);
}

} // namespace
