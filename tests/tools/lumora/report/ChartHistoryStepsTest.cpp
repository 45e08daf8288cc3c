// The chart steps of `lumora history` on a copy of the country charts
// sample: a chart's type changed shows in its pages and, undone, leaves
// them drawn as they were; an inserted chart goes into a section of its
// own above a taken one and is laid out from the group's totals.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

class ChartHistoryStepsTest : public HistorySampleTest {
protected:
    void SetUp() override
    {
        HistorySampleTest::SetUp();
        const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }
    // Page `page` of the report drawn; the picture's bytes.
    std::string pictureOf(const fs::path& report, int page)
    {
        const fs::path picture = m_folder.path() / (report.stem().string() + "-" + std::to_string(page) + ".png");
        const ProgramRun run = RunLumora("render " + Quoted(report.string()) + " " + Quoted(picture.string())
            + " --page " + std::to_string(page));
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(picture, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string infoOf(const fs::path& report)
    {
        const ProgramRun run = RunLumoraOutputOnly("info " + Quoted(report.string()));
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
};

TEST_F(ChartHistoryStepsTest, AChartTypeUndoneDrawsThePagesAsTheyWere)
{
    // Page 5 shows Austria's two charts, Graph2 first.
    const fs::path typed = m_folder.path() / "typed.rpt";
    const ProgramRun typing = runHistoryScript("chart type Graph2 3,30\n", typed);
    ASSERT_EQ(typing.status, 0) << typing.output;
    EXPECT_NE(typing.output.find("step 1: chart type Graph2 3,30\n  hint 1004 RDChangeObjectContentsData\n"
                                 "  undo: Edit Chart\n"),
        std::string::npos)
        << typing.output;
    EXPECT_NE(infoOf(typed).find("Graph2, in section 1, Pie (type 3, subtype 30)"), std::string::npos);
    const fs::path undone = m_folder.path() / "undone.rpt";
    ASSERT_EQ(runHistoryScript("chart type Graph2 3,30\nundo\n", undone).status, 0);
    for (int page : {1, 5}) {
        SCOPED_TRACE(page);
        const std::string original = pictureOf(m_report, page);
        ASSERT_FALSE(original.empty());
        EXPECT_EQ(pictureOf(undone, page), original);
    }
    EXPECT_NE(pictureOf(typed, 5), pictureOf(m_report, 5)) << "a pie where the bars were";
}

TEST_F(ChartHistoryStepsTest, AnInsertedChartGoesAboveATakenSectionAndChartsTheGroups)
{
    // Section 0 is the report header, which holds nothing: the chart goes
    // into it; the group header (section 3) holds the country's name.
    const fs::path inserted = m_folder.path() / "inserted.rpt";
    const ProgramRun run = runHistoryScript("chart insert 0 0 0 group 1 @Amount\n"
                                            "chart insert 3 0 0 group 2 @Amount\nundo\nredo\n",
        inserted);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("  hint 1028 CSChangeData\n"), std::string::npos) << "a section made:\n" << run.output;
    EXPECT_NE(run.output.find("  hint 1029 RDRemoveSectionData\n"), std::string::npos) << "and taken out";
    const std::string info = infoOf(inserted);
    EXPECT_NE(info.find("        section 0: height 2880 twips, name ReportHeaderSection1, 1 object\n"
                        "          object 0: Chart "),
        std::string::npos)
        << info;
    EXPECT_NE(info.find("      header area: 4 sections\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Number of Chart Objects: 5"), std::string::npos);
}

TEST_F(ChartHistoryStepsTest, ChartStepsWithBadWordsStopTheScript)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"chart type Nothing 3,30", "line 1: the report has no chart Nothing (14596)"},
        {"chart type Graph2 3", "line 1: chart takes type NAME FAMILY,CODE"},
        {"chart insert 0 0 0 group 9 @Amount", "line 1: chart insert: GROUP is a group of the report"},
        {"chart insert 0 0 0 crosstab Graph2", "line 1: the report has no cross-tab Graph2"},
        {"chart spin Graph2", "line 1: chart takes type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        expectScriptRefused(std::string(c.line) + "\n", c.message);
    }
}

} // namespace
