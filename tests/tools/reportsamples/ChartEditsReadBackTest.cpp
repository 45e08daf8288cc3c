// What a chart engine dialog or a template changes in a chart's graph is
// kept when the report is saved and reopened: the chart's style reads the
// graph back.
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/ChartDialogs.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "engines/chartengine/ChartEngineApi.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using chartengine::ChartWord;
using chartengine::WordOf;

// Stands in for the user: the dialog changes the graph as a case says and
// ends with the case's answer.
class ScriptedChartDialogHost : public IChartDialogHost {
public:
    // The third word of the call is taken as the address of a graph handle, not as the handle
    // itself, so it is cast to a pointer and read through. The run is counted even if no change is
    // set, and the answer goes back to the bridge as the dialog's result.
    ChartWord runChartDialog(const ChartDialogCall& call) override
    {
        ++runs;
        if (change)
            change(*reinterpret_cast<ChartWord*>(call.words[2]));
        return answer;
    }
    std::function<void(ChartWord graph)> change;
    // 1 stands for a confirmed dialog; the cancelled case below answers 2.
    ChartWord answer = 1;
    // The count is not reset between cases, so callers compare it with its value before the call.
    int runs = 0;
};

// Walks the chart objects in order and returns the first that is an RDChartObject. A document
// without a definition ends the loop at once and gives null, as does one without such a chart. The
// pointer refers into the document, so callers keep the document alive while they use it.
RDChartObject* firstChartOf(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    for (int32_t i = 0; definition && i < definition->getChartObjectCount(); ++i) {
        if (auto* chart = dynamic_cast<RDChartObject*>(definition->getChartObjectAt(i)))
            return chart;
    }
    return nullptr;
}

LOGFONTW dialogFont(const char16_t* face, LONG height, LONG weight)
{
    // The braces zero the whole structure. As the copy below stops after 31 of the 32 characters
    // of lfFaceName, a longer name is cut and still ends in a zero.
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfPitchAndFamily = 34;
    for (size_t i = 0; face[i] && i < 31; ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

class ChartEditsReadBackTest : public ::testing::Test {
protected:
    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }

    // The registered host is a member of this fixture, so TearDown puts the previous one back
    // before the member is destroyed; otherwise the registration would point to a dead object.
    void SetUp() override { m_previous = SetChartDialogHost(&host); }
    void TearDown() override { SetChartDialogHost(m_previous); }

    // Each call builds a new document in memory, so changes made for one case do not reach the
    // next.
    std::unique_ptr<RDReportDocument> sampleWithCharts()
    {
        const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
        // ASSERT cannot be used in a function that returns a value, so the null check is made by
        // hand and the callers assert on the returned document.
        EXPECT_NE(sample, nullptr);
        if (!sample)
            return nullptr;
        EXPECT_EQ(WriteSampleReport(*sample, text(folder.path() / "installs.rpt")), 0u);
        auto document = std::make_unique<RDReportDocument>();
        document->setReportErrors(false);
        EXPECT_TRUE(document->OnNewDocument());
        EXPECT_EQ(sample->build(*document), 0u);
        return document;
    }
    // The saved file is copied and the copy opened, which leaves the original document open on its
    // own path. Cases reuse one name within a test, so the copy has to overwrite the one before.
    std::unique_ptr<RDReportDocument> savedAndReopened(RDReportDocument& document, const std::string& name)
    {
        const fs::path path = folder.path() / name;
        EXPECT_TRUE(document.OnSaveDocument(text(path)));
        const fs::path copy = folder.path() / ("reopened-" + name);
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        auto reopened = std::make_unique<RDReportDocument>();
        EXPECT_TRUE(reopened->OnOpenDocument(text(copy)));
        return reopened;
    }

    TestModule module;
    TemporaryFolder folder;
    ScriptedChartDialogHost host;
    IChartDialogHost* m_previous = nullptr;
};

TEST_F(ChartEditsReadBackTest, WhatADialogChangedSurvivesSavingAndReopening)
{
    const std::u16string dialogTitle = u"Orders seen in the dialog";
    // A negative lfHeight asks for a character height rather than a cell height, so the sign has
    // to survive the saving along with the value.
    const LOGFONTW titleFont = dialogFont(u"Liberation Mono", -24, 700);
    // A case gives the dialog kind to open, the user's answer, what the dialog does to the graph,
    // and what the reopened style must then show.
    struct Case {
        const char* name;
        int16_t kind;
        ChartWord answer;
        std::function<void(DSChartBridge&, ChartWord)> change;
        // Checks the reopened style; the title is the one before the dialog.
        std::function<void(const RDChartStyle& reopened, const std::u16string& titleBefore)> check;
    };
    // The cancelled case makes the same title change as the second case but answers 2. The graph
    // has been changed by then, and the reopened report must still have the title from before the
    // dialog.
    const Case cases[] = {
        {"chart types: a line chart", 2, 1,
            [](DSChartBridge& bridge, ChartWord) { (void)bridge.setGraphType(1, 10); },
            [](const RDChartStyle& reopened, const std::u16string&) {
                EXPECT_EQ(reopened.graphType, 1u);
                EXPECT_EQ(reopened.graphSubtype, 10u);
            }},
        {"titles: a new title", 8, 1,
            [&](DSChartBridge&, ChartWord graph) { (void)SetGraphTitle(graph, WordOf(dialogTitle.c_str())); },
            [&](const RDChartStyle& reopened, const std::u16string&) {
                EXPECT_EQ(reopened.getTitle(RDChartStyle::TitleText).str(), dialogTitle);
                EXPECT_EQ(reopened.isTitleByDefault(RDChartStyle::TitleText), 0);
            }},
        {"formatting: the title's font", 4, 1,
            [&](DSChartBridge& bridge, ChartWord) { bridge.setObjectFont(chartengine::objects::Title, titleFont); },
            [&](const RDChartStyle& reopened, const std::u16string&) {
                const LOGFONTW& font = reopened.getFont(RDChartStyle::TitleFont);
                EXPECT_EQ(CString(font.lfFaceName).str(), u"Liberation Mono");
                EXPECT_EQ(font.lfHeight, titleFont.lfHeight);
                EXPECT_EQ(font.lfWeight, titleFont.lfWeight);
            }},
        {"titles, cancelled", 8, 2,
            [&](DSChartBridge&, ChartWord graph) { (void)SetGraphTitle(graph, WordOf(dialogTitle.c_str())); },
            [&](const RDChartStyle& reopened, const std::u16string& titleBefore) {
                EXPECT_EQ(reopened.getTitle(RDChartStyle::TitleText).str(), titleBefore);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RDReportDocument> document = sampleWithCharts();
        ASSERT_NE(document, nullptr);
        RDChartObject* chart = firstChartOf(*document);
        ASSERT_NE(chart, nullptr);
        RDChartStyle* style = chart->getStyle();
        ASSERT_NE(style, nullptr);
        auto* bridge = dynamic_cast<DSChartBridge*>(document->getChartInterface());
        ASSERT_NE(bridge, nullptr);
        ASSERT_TRUE(bridge->engineAvailable());
        // The sample must not already have what the dialogs set. If it did, the checks on the
        // reopened chart would pass although nothing had been kept.
        ASSERT_NE(style->getTitle(RDChartStyle::TitleText).str(), dialogTitle);
        ASSERT_NE(CString(style->getFont(RDChartStyle::TitleFont).lfFaceName).str(), u"Liberation Mono");
        ASSERT_NE(style->graphType, 1u);
        const std::u16string titleBefore = style->getTitle(RDChartStyle::TitleText).str();

        // The designer attaches the chart and opens the dialog on its graph.
        bridge->setCurrentGraph(style->getGraphHandle());
        (void)bridge->setChartKey(chart->getKey());
        host.answer = c.answer;
        // The lambda refers to this iteration's case and bridge, so it may not be called after the
        // iteration; the host's change is emptied at the end of the loop body for that reason.
        host.change = [&](ChartWord graph) { c.change(*bridge, graph); };
        ChartWord graph = style->getGraphHandle();
        int32_t result = 0;
        const int runsBefore = host.runs;
        ASSERT_EQ(bridge->showChartDialog(c.kind, nullptr, &graph, &result), S_OK);
        // The run count shows that the call really reached the scripted host; S_OK alone would not
        // tell.
        ASSERT_EQ(host.runs, runsBefore + 1) << "the dialog module is there";
        // The bridge reduces the dialog's answer to 1 for confirmed and 0 otherwise, so the 2 of
        // the cancelled case gives 0.
        EXPECT_EQ(result, c.answer == 1 ? 1 : 0);
        (void)bridge->setChartKey(nullptr);

        std::unique_ptr<RDReportDocument> reopened = savedAndReopened(*document, "dialog.rpt");
        RDChartObject* loaded = firstChartOf(*reopened);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->getStyle(), nullptr);
        // The check works on the style loaded from the copy, not on the one the dialog edited, so
        // only what went through the file counts.
        c.check(*loaded->getStyle(), titleBefore);
        host.change = nullptr;
    }
}

// The expected values are first measured on a scratch graph, then the chart is given other ones,
// and applying the type has to replace these in a way that lasts through the file.
TEST_F(ChartEditsReadBackTest, ATemplatesSettingsSurviveSavingAndReopening)
{
    std::unique_ptr<RDReportDocument> document = sampleWithCharts();
    ASSERT_NE(document, nullptr);
    RDChartObject* chart = firstChartOf(*document);
    ASSERT_NE(chart, nullptr);
    RDChartStyle* style = chart->getStyle();
    ASSERT_NE(style, nullptr);
    auto* bridge = dynamic_cast<DSChartBridge*>(document->getChartInterface());
    ASSERT_NE(bridge, nullptr);

    // What the line chart template gives a graph of its own.
    const ChartWord scratch = bridge->newGraph();
    ASSERT_NE(scratch, 0);
    // This call and the two readings after it name no graph, so they depend on the scratch graph
    // being the bridge's current one, and they have to come before it is freed.
    bridge->applyGraphType(1, 10, static_cast<int32_t>(style->graphColour));
    const int16_t templateMarker = bridge->getMarkerShape();
    const int16_t templateLegend = bridge->graphWord(chartengine::attr::LegendPosition);
    (void)bridge->freeGraph(scratch);
    // The engine counts legend positions from 1 while the style counts from 0, so engine values 1
    // to 3 match style values 0 to 2. The bounds also make sure the formula below gives a
    // differing value.
    ASSERT_GE(templateLegend, 1);
    ASSERT_LE(templateLegend, 3);

    // Settings of the bar chart before that no template holds.
    style->markerShape = static_cast<uint32_t>(templateMarker) + 1;
    // The style value matching the template is templateLegend - 1, and the remainder differs from
    // it each time: 1 gives 1 against 0, 2 gives 2 against 1, and 3 gives 0 against 2.
    style->legendPosition = static_cast<uint32_t>(templateLegend) % 3;
    const std::u16string title = style->getTitle(RDChartStyle::TitleText).str();
    const uint16_t titleByDefault = style->isTitleByDefault(RDChartStyle::TitleText);
    // Type and subtype are the pair applied to the scratch graph and have to be set before
    // applyGraphType, which takes no arguments.
    style->graphType = 1;
    style->graphSubtype = 10;
    style->applyGraphType();

    std::unique_ptr<RDReportDocument> reopened = savedAndReopened(*document, "template.rpt");
    RDChartObject* loaded = firstChartOf(*reopened);
    ASSERT_NE(loaded, nullptr);
    const RDChartStyle* read = loaded->getStyle();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->graphType, 1u);
    EXPECT_EQ(read->graphSubtype, 10u);
    EXPECT_EQ(read->markerShape, static_cast<uint32_t>(templateMarker));
    // The engine's position is turned into the style's count by taking off 1.
    EXPECT_EQ(read->legendPosition, static_cast<uint32_t>(templateLegend - 1));
    // The chart's own title is no part of the template.
    EXPECT_EQ(read->getTitle(RDChartStyle::TitleText).str(), title);
    // Besides the title's text, the mark for whether it is the default title must also come
    // through unchanged.
    EXPECT_EQ(read->isTitleByDefault(RDChartStyle::TitleText), titleByDefault);
}

// A 2-D chart's gridlines along the group axis draw nothing of the data's,
// yet the user chose them: they come back with the chart.
TEST_F(ChartEditsReadBackTest, TheGroupAxisGridlinesOfAFlatChartSurviveSavingAndReopening)
{
    // Every setting starts from a fresh document, and 0 is included so that turning the gridlines
    // off is seen to be kept as well.
    const uint32_t settings[] = {1, 2, 3, 0};
    for (const uint32_t setting : settings) {
        SCOPED_TRACE(setting);
        std::unique_ptr<RDReportDocument> document = sampleWithCharts();
        ASSERT_NE(document, nullptr);
        RDChartObject* chart = firstChartOf(*document);
        ASSERT_NE(chart, nullptr);
        RDChartStyle* style = chart->getStyle();
        ASSERT_NE(style, nullptr);
        auto* bridge = dynamic_cast<DSChartBridge*>(document->getChartInterface());
        ASSERT_NE(bridge, nullptr);
        // isAxisChart takes no graph, so the chart's graph has to be made current before it is
        // asked.
        bridge->setCurrentGraph(style->getGraphHandle());
        ASSERT_TRUE(bridge->isAxisChart()) << "a flat chart with axes";
        style->groupAxisGridline = setting;
        // The data axis keeps the value 2 throughout. With settings 1, 3 and 0 the two axes
        // differ, so values swapped between them would be noticed.
        style->dataAxisGridline = 2;
        // The two assignments change only the style's fields; this call passes them on to the
        // graph, and it comes before saving because the style reads the graph back.
        style->pushToEngine();

        std::unique_ptr<RDReportDocument> reopened = savedAndReopened(*document, "gridlines.rpt");
        RDChartObject* loaded = firstChartOf(*reopened);
        ASSERT_NE(loaded, nullptr);
        const RDChartStyle* read = loaded->getStyle();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->groupAxisGridline, setting);
        EXPECT_EQ(read->dataAxisGridline, 2u);
    }
}

} // namespace
