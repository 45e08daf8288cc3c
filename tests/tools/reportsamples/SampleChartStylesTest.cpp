// The sample reports' charts reopen with the styles they were saved with,
// and a style follows its stored graph where the two were saved apart.
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "engines/chartengine/ChartEngineApi.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every setting of a style that its record or its graph carries, a line each.
std::string chartStyleFields(const RDChartStyle& style)
{
    // The settings become labelled text rather than one yes or no, so a failed comparison of two
    // styles shows which line differs. A setting left out here is not compared by the tests below.
    std::ostringstream out;
    out << "type " << style.graphType << '/' << style.graphSubtype << "\nlegend " << style.enableShowLegend << ' '
        << style.legendPosition << ' ' << style.legendLayout << "\ndirection " << style.graphDirection
        << "\nslice " << style.sliceDetachment << "\nmarker " << style.markerShape << ' ' << style.getMarkerSize()
        << ' ' << style.getMarkerSizeValue() << "\nbar " << style.getBarSize() << ' ' << style.getBarSizePercent()
        << "\npie " << style.getPieSize() << ' ' << style.getPieSizeWord() << "\ngridlines "
        << style.groupAxisGridline << ' ' << style.seriesAxisGridline << ' ' << style.dataAxisGridline << ' '
        << style.data2AxisGridline << "\nranges " << style.minDataAxisValue << ' ' << style.maxDataAxisValue << ' '
        << style.minData2AxisValue << ' ' << style.maxData2AxisValue << ' ' << style.autoRangeDataAxis << ' '
        << style.autoRangeData2Axis << "\nautoscale " << style.enableAutoScaleDataAxis << ' '
        << style.enableAutoScaleData2Axis << "\nformats " << style.dataAxisNumberFormat << ' '
        << style.data2AxisNumberFormat << ' ' << style.dataValueNumberFormat << "\ndivisions "
        << style.dataAxisDivisionMethod << ' ' << style.dataAxisDivisionNumber << ' '
        << style.data2AxisDivisionMethod << ' ' << style.data2AxisDivisionNumber << "\ncolour " << style.graphColour
        << "\ndata point " << style.dataPoint << "\nangle " << style.viewingAngle << "\nengine option "
        << style.engineOptionWord << "\ngroup name " << style.appendGroupName << '\n';
    // The loop counts through the enumeration, which works as long as its values run from 0 up to
    // TitleCount without gaps.
    for (int32_t n = 0; n < RDChartStyle::TitleCount; ++n) {
        const auto which = static_cast<RDChartStyle::Title>(n);
        out << "title " << n << ' ' << style.getTitle(which).ToUtf8() << " by default " << style.isTitleByDefault(which)
            << '\n';
    }
    for (int32_t n = 0; n < RDChartStyle::FontCount; ++n) {
        // The flags, the character set and the pitch are byte-sized, and a stream would print them
        // as characters without the casts to int. The three flags stand together: an italic font
        // with a flag of 1 and no other reads 100.
        const LOGFONTW& font = style.getFont(static_cast<RDChartStyle::Font>(n));
        out << "font " << n << ' ' << CString(font.lfFaceName).ToUtf8() << ' ' << font.lfHeight << ' '
            << font.lfWeight << ' ' << int(font.lfItalic) << int(font.lfUnderline) << int(font.lfStrikeOut) << ' '
            << int(font.lfCharSet) << ' ' << int(font.lfPitchAndFamily) << '\n';
    }
    return out.str();
}

// The styles stay with their charts; the vector holds pointers to them, in the order of the
// definition's chart objects.
std::vector<RDChartStyle*> chartStylesOf(RDReportDefinition& definition)
{
    std::vector<RDChartStyle*> styles;
    for (int32_t i = 0; i < definition.getChartObjectCount(); ++i) {
        if (auto* chart = dynamic_cast<RDChartObject*>(definition.getChartObjectAt(i)))
            styles.push_back(chart->getStyle());
    }
    return styles;
}

// The helpers check with EXPECT because ASSERT returns without a value and cannot be used in a
// function that returns a document. They hand the document back even after a failure, so the tests
// check its definition before using it.
class SampleChartStylesTest : public ::testing::Test {
protected:
    static CString text(const fs::path& path) { return CString::FromUtf8(path.string()); }

    // The sample built in a new document that is kept open.
    std::unique_ptr<RDReportDocument> built(const SampleReport& sample)
    {
        // Writing a sample once installs what its building needs.
        EXPECT_EQ(WriteSampleReport(sample, text(folder.path() / "installs.rpt")), 0u);
        auto document = std::make_unique<RDReportDocument>();
        document->setReportErrors(false);
        EXPECT_TRUE(document->OnNewDocument());
        EXPECT_EQ(sample.build(*document), 0u);
        return document;
    }
    // The document passed in stays open and can be changed and saved again. The result is a
    // second, separate document.
    std::unique_ptr<RDReportDocument> savedAndReopened(RDReportDocument& document, const char* name)
    {
        const fs::path path = folder.path() / name;
        EXPECT_TRUE(document.OnSaveDocument(text(path)));
        // The saving document keeps its file; a copy is opened.
        const fs::path copy = folder.path() / (std::string("reopened-") + name);
        // Overwriting is needed because a test may save under the same name several times, as the
        // graph change test does in its loop.
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        auto reopened = std::make_unique<RDReportDocument>();
        EXPECT_TRUE(reopened->OnOpenDocument(text(copy)));
        return reopened;
    }

    TestModule module;
    TemporaryFolder folder;
};

// The first document is built in memory and not read from a file, so the comparison covers one
// full trip through saving and loading.
TEST_F(SampleChartStylesTest, EverySampleChartReopensWithTheStyleItWasSavedWith)
{
    size_t charts = 0;
    for (const SampleReport& sample : GetSampleReports()) {
        SCOPED_TRACE(sample.fileName);
        std::unique_ptr<RDReportDocument> document = built(sample);
        ASSERT_NE(document->getReportDefinition(), nullptr);
        std::vector<std::string> saved;
        // The texts are taken before the save. Should saving itself alter a style, that would show
        // as a difference as well.
        for (const RDChartStyle* style : chartStylesOf(*document->getReportDefinition()))
            saved.push_back(chartStyleFields(*style));
        std::unique_ptr<RDReportDocument> reopened = savedAndReopened(*document, sample.fileName);
        ASSERT_NE(reopened->getReportDefinition(), nullptr);
        const std::vector<RDChartStyle*> loaded = chartStylesOf(*reopened->getReportDefinition());
        // Equal sizes must hold before the loop below uses one index for both lists.
        ASSERT_EQ(loaded.size(), saved.size());
        for (size_t i = 0; i < loaded.size(); ++i)
            EXPECT_EQ(chartStyleFields(*loaded[i]), saved[i]) << "chart " << i;
        charts += loaded.size();
    }
    // The comparison is empty unless some sample holds charts.
    EXPECT_GT(charts, 0u);
}

// What another writer of report files may store: a chart stream whose
// graph differs from the record of its style. The bridge changes the graph
// it is about to write.
struct GraphChange {
    // The family and code go to setGraphType, and the engine option is written to the graph's
    // frame setting as two bytes.
    uint32_t family, code;
    uint16_t engineOption;
};

// The document gets its bridge through the maker, so the test has no chance to pass values to the
// constructor. The graph to change and the change itself are therefore static, shared by all
// bridges of this class.
class GraphChangingBridge : public DSChartBridge {
public:
    using DSChartBridge::DSChartBridge;
    // Zero stands for no graph, and saveGraphStream then writes the stream unchanged.
    static ChartGraphHandle& changedGraph()
    {
        static ChartGraphHandle graph = 0;
        return graph;
    }
    static GraphChange& change()
    {
        static GraphChange held{};
        return held;
    }
    // The signature fits DSChartInterface::Maker, so the function can be given to setMaker.
    static std::unique_ptr<DSChartInterface> make(RDReportDefinition* definition)
    {
        return std::make_unique<GraphChangingBridge>(definition);
    }
    // This runs for the graph that is current during a save, and other graphs go straight to the
    // base class. The change must come before the base call, which writes the stream.
    bool saveGraphStream(RDReportDocument* document, uint32_t objectNumber, const uint8_t* initialVector) override
    {
        if (changedGraph() && getCurrentGraph() == changedGraph()) {
            (void)setGraphType(static_cast<int32_t>(change().family), static_cast<int32_t>(change().code));
            // The option is stored low byte first: 0x002A becomes 2A 00, and 0x0101 becomes 01 01.
            const uint8_t option[2] = {static_cast<uint8_t>(change().engineOption & 0xFF),
                static_cast<uint8_t>(change().engineOption >> 8)};
            (void)setElementAttribute(ChartElement{1}, chartengine::attr::FrameSetting, option);
        }
        return DSChartBridge::saveGraphStream(document, objectNumber, initialVector);
    }
};

TEST_F(SampleChartStylesTest, AStyleReopensWithTheTypeAndEngineOptionItsStreamsGraphHolds)
{
    const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
    ASSERT_NE(sample, nullptr);
    // The sample is written once before the maker is replaced, so this first run uses the usual
    // bridge.
    EXPECT_EQ(WriteSampleReport(*sample, text(folder.path() / "installs.rpt")), 0u);
    // The maker must be in place before the document is created, or its charts would get the usual
    // bridge. The old maker is kept to be put back at the end.
    const DSChartInterface::Maker previous = DSChartInterface::setMaker(&GraphChangingBridge::make);
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(sample->build(*document), 0u);
    const std::vector<RDChartStyle*> styles = chartStylesOf(*document->getReportDefinition());
    // One chart is changed and at least one more is needed to show that the others are left alone.
    ASSERT_GE(styles.size(), 2u);
    const RDChartStyle& style = *styles.front();
    // This proves that the new maker was used; otherwise no graph would be changed.
    ASSERT_NE(dynamic_cast<GraphChangingBridge*>(document->getChartInterface()), nullptr);
    GraphChangingBridge::changedGraph() = style.getGraphHandle();

    // The second change keeps family 0 and alters the code alone, and its option has both bytes
    // set, which tests the high byte too.
    const GraphChange changes[] = {{1, 11, 0x2A}, {0, 4, 0x0101}, {3, 30, 7}};
    for (const GraphChange& change : changes) {
        SCOPED_TRACE(change.family);
        // The same document is saved in each round, and the new values replace those the round
        // before left in the graph.
        GraphChangingBridge::change() = change;
        std::unique_ptr<RDReportDocument> reopened = savedAndReopened(*document, "changed.rpt");
        ASSERT_NE(reopened->getReportDefinition(), nullptr);
        const std::vector<RDChartStyle*> loaded = chartStylesOf(*reopened->getReportDefinition());
        ASSERT_EQ(loaded.size(), styles.size());
        // The stream's graph is read into the style when the graph is made.
        for (RDChartStyle* reread : loaded)
            EXPECT_NE(reread->getGraphHandle(), 0u);
        // The record said a plain bar chart without the option.
        EXPECT_EQ(style.graphType, 0u);
        EXPECT_EQ(style.graphSubtype, 0u);
        EXPECT_EQ(style.engineOptionWord, 0);
        EXPECT_EQ(loaded.front()->graphType, change.family);
        EXPECT_EQ(loaded.front()->graphSubtype, change.code);
        EXPECT_EQ(loaded.front()->engineOptionWord, change.engineOption);
        // The other charts, whose streams hold what their records say, keep
        // their styles.
        for (size_t i = 1; i < styles.size(); ++i)
            EXPECT_EQ(chartStyleFields(*loaded[i]), chartStyleFields(*styles[i])) << "chart " << i;
    }
    // Zero switches the change off. The document made with this bridge is destroyed before the
    // previous maker returns.
    GraphChangingBridge::changedGraph() = 0;
    document.reset();
    DSChartInterface::setMaker(previous);
}

} // namespace
