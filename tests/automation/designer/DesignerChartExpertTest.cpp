// The chart expert run for an existing chart and for a new one: what the
// expert is opened with, and what a confirmed, cancelled or failing run
// leaves of the chart and its style's graph.
#include "automation/designer/DesignerChartExpert.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSChartInterface.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace objectcommandstest;

// A chart bridge that records the graph types pushed into it.
class ChartExpertRecordingBridge final : public DSChartInterface {
public:
    using DSChartInterface::DSChartInterface;
    // Reports success without loading anything and ignores the third argument; only the type and
    // subtype are kept.
    bool loadTemplateForType(uint32_t type, uint32_t subtype, uint32_t) override
    {
        loaded.push_back({type, subtype});
        return true;
    }
    std::vector<std::pair<uint32_t, uint32_t>> loaded;
    // A borrowed pointer to the bridge made most recently. It is usable only while that bridge's
    // owner keeps it alive.
    static inline ChartExpertRecordingBridge* last = nullptr;
};

class ChartExpertBridgeInstalled {
public:
    // Swaps in a maker that builds recording bridges and keeps the earlier maker for the
    // destructor.
    ChartExpertBridgeInstalled()
        : m_previous(DSChartInterface::setMaker(
              [](RDReportDefinition* definition) -> std::unique_ptr<DSChartInterface> {
                  auto made = std::make_unique<ChartExpertRecordingBridge>(definition);
                  // Noted before the return, which moves ownership out of `made` and leaves it
                  // null.
                  ChartExpertRecordingBridge::last = made.get();
                  return made;
              }))
    {
    }
    ~ChartExpertBridgeInstalled() { DSChartInterface::setMaker(m_previous); }
    ChartExpertBridgeInstalled(const ChartExpertBridgeInstalled&) = delete;
    ChartExpertBridgeInstalled& operator=(const ChartExpertBridgeInstalled&) = delete;

private:
    DSChartInterface::Maker m_previous;
};

// The expert: it answers `answer`; applying, it retitles an existing chart's
// style or gives a new chart its data, and sets the style's graph type.
class ChartExpertDouble final : public IDesignerReportExperts {
public:
    ChartExpertDouble() : m_previous(SetDesignerReportExperts(this)) {}
    ~ChartExpertDouble() override { SetDesignerReportExperts(m_previous); }
    ChartExpertDouble(const ChartExpertDouble&) = delete;
    ChartExpertDouble& operator=(const ChartExpertDouble&) = delete;

    int runChartExpert(ChartExpertRequest& request) override
    {
        // Copies the request as it arrived, before anything is applied, so tests can check what
        // the expert was opened with.
        opened = request;
        return answer;
    }
    uint32_t applyChartExpert(ChartExpertRequest& request, ChartExpertAnswers& answers) override
    {
        // Counted before the status is looked at, so a failing call counts as well. A failure then
        // returns without touching the style or the answers.
        ++applied;
        if (applyStatus)
            return applyStatus;
        // A request without a chart stands for a new one. Its grid is handed out as a raw pointer
        // that the receiver has to free.
        if (request.chart)
            request.style->setTitle(u"Sales by region");
        else
            answers.grid = new RDGroupValueGridDefinition(request.definition);
        // The comparison must come before the assignment, or it would find no change every time.
        // From type 0 to newType 1 it gives true; a second run compares 1 with 1 and gives false.
        answers.graphTypeChanged = request.style->graphType != newType;
        request.style->graphType = newType;
        answers.groupNumber = 1;
        answers.inHeader = 0;
        return 0;
    }

    int answer = IDOK;
    uint32_t applyStatus = 0;
    uint32_t newType = 1;
    int applied = 0;
    ChartExpertRequest opened;

private:
    IDesignerReportExperts* m_previous;
};

// The order of the bases matters: the bridge maker is installed before ObjectCommandsTest is
// constructed and withdrawn only after it is destroyed, so charts made in between get the
// recording bridge.
class DesignerChartExpertTest : public ChartExpertBridgeInstalled, public ObjectCommandsTest {
protected:
    ChartExpertRecordingBridge& bridge()
    {
        // `last` means something only once the maker has run, so the document is first checked to
        // have a chart interface.
        EXPECT_NE(document->getChartInterface(), nullptr);
        return *ChartExpertRecordingBridge::last;
    }
    ChartExpertDouble experts;
};

TEST_F(DesignerChartExpertTest, AnExistingChartIsChangedInPlaceAndANewGraphTypeReachesTheEngine)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 3000, 1000});
    RDChartObject* chart = chartOf(grid, reportHeader(), RECT{0, 1200, 3000, 3000});
    RDChartStyle& style = *chart->getStyle();
    // Set to differ from the double's newType of 1, so that the first run counts as a change of
    // type.
    style.graphType = 0;
    // Drops whatever was pushed while the chart was being set up, leaving only the expert's own
    // push to count.
    bridge().loaded.clear();
    ChartExpertAnswers answers;
    ASSERT_TRUE(RunChartExpert(*document, chart, style, chart->getChartDefinition(), answers, 0));
    EXPECT_EQ(experts.opened.forObject, chart);
    EXPECT_EQ(experts.opened.chart, chart->getChartDefinition());
    EXPECT_EQ(experts.opened.style, &style);
    EXPECT_EQ(experts.opened.definition, &report.definition());
    // The chart keeps the data it has, so no new grid may come back.
    EXPECT_EQ(answers.grid, nullptr);
    EXPECT_EQ(answers.groupNumber, 1);
    EXPECT_EQ(answers.inHeader, 0);
    EXPECT_EQ(style.getTitle(RDChartStyle::TitleText), u"Sales by region");
    ASSERT_EQ(bridge().loaded.size(), 1u);
    EXPECT_EQ(bridge().loaded[0].first, 1u);

    // The same type again pushes nothing.
    bridge().loaded.clear();
    // The style already has type 1 from the first run, so graphTypeChanged is false and the bridge
    // must hear nothing.
    ASSERT_TRUE(RunChartExpert(*document, chart, style, chart->getChartDefinition(), answers, 0));
    EXPECT_TRUE(bridge().loaded.empty());
}

TEST_F(DesignerChartExpertTest, ACancelledOrFailingExpertAnswersFalseAndLeavesNoData)
{
    auto* style = new RDChartStyle(&report.definition());
    // The test's own reference keeps the style alive through all three runs; the release at the
    // end gives it up.
    style->addReference();
    const uint32_t type = style->graphType;
    ChartExpertAnswers answers;
    experts.answer = IDCANCEL;
    EXPECT_FALSE(RunChartExpert(*document, nullptr, *style, nullptr, answers, 0));
    // Cancel ends the run before the apply step, so the double's count stays at 0.
    EXPECT_EQ(experts.applied, 0);
    experts.answer = IDOK;
    // Now the expert is confirmed but applying fails. The run still answers false, the count of 1
    // proves that the step was reached, and neither a grid nor a new type is left behind.
    experts.applyStatus = 14596;
    EXPECT_FALSE(RunChartExpert(*document, nullptr, *style, nullptr, answers, 0));
    EXPECT_EQ(experts.applied, 1);
    EXPECT_EQ(answers.grid, nullptr);
    EXPECT_EQ(style->graphType, type);
    // The same style and answers are used once more, showing that the two failed runs do not stand
    // in the way of a good one.
    experts.applyStatus = 0;
    ASSERT_TRUE(RunChartExpert(*document, nullptr, *style, nullptr, answers, 0));
    // Takes ownership of the grid that the confirmed run handed out, so it is freed when the test
    // ends.
    std::unique_ptr<RDValueGridDefinitionBase> grid(answers.grid);
    EXPECT_NE(grid, nullptr);
    style->release();
}

} // namespace
