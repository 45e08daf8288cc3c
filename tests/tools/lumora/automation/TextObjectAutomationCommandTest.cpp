// lumora automation calls a text object's SetText on a copy of the
// every-kind sample, and the pages of the saved report show the new text
// as two lines where the object stands.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <string>

namespace {

class TextObjectAutomationCommandTest : public SampleReportAutomationTest {
protected:
    TextObjectAutomationCommandTest() : SampleReportAutomationTest("every-kind.rpt", "every-kind.rpt") {}

    // The first page of `report` as lumora pages prints it.
    static std::string firstPageOf(const std::string& report)
    {
        const ProgramRun run = RunLumora("pages " + storagetest::Quoted(report) + " --param Region=West --page 1");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
};

TEST_F(TextObjectAutomationCommandTest, SetTextGivesThePageHeadersTextTwoLines)
{
    const std::string saved = (m_folder.path() / "two-lines.rpt").string();
    // The shell's printf makes the carriage return and the line feed.
    const ProgramRun run
        = automation(R"cmd(--object PHa/Text1 --call SetText "$(printf 'A\r\nB')" --get Text --save )cmd"
            + storagetest::Quoted(saved));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Text\t0x00000000\tA\\r\\nB"), std::string::npos) << run.output;

    const std::string page = firstPageOf(saved);
    const size_t header = page.find("section PHa ");
    ASSERT_NE(header, std::string::npos) << page;
    // Two paragraphs print as their lines joined by two spaces.
    EXPECT_EQ(page.find("  text x 0 y 0 width 1440 height 240 \"A  B\"", header), page.find("\n", header) + 1)
        << page;
    EXPECT_NE(firstPageOf(m_report).find("\"Greeting\""), std::string::npos) << "the copy itself is not changed";
}

} // namespace
