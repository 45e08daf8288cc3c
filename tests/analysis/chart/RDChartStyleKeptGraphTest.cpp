// A chart style read from a report makes its graph only when something
// needs it, and stores back unchanged as it was read.
#include "analysis/chart/RDChartStyle.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/analysis/chart/ChartTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using charttest::ChartReport;

constexpr LONG GraphTitleHeight = -33;

class ChartStyleKeptGraph : public ChartReport {
public:
    reporttest::Bytes stored(RDChartStyle& style)
    {
        return write([&](CSRecordArchive& archive) { return style.store(archive); });
    }
    std::unique_ptr<RDChartStyle> readBack(const reporttest::Bytes& bytes)
    {
        auto archive = reader(bytes);
        RDChartStyle* read = nullptr;
        EXPECT_EQ(RDChartStyle::loadStyleRecord(*archive, read), Status::Ok);
        return std::unique_ptr<RDChartStyle>(read);
    }
    size_t count(const std::string& call) { return std::count(bridge().calls.begin(), bridge().calls.end(), call); }
    // A line chart titled "Orders" stored once, the graph keeping a subtype
    // and a title size of its own.
    reporttest::Bytes storedChart()
    {
        RDChartStyle style(report.definition);
        style.graphType = 1;
        style.graphSubtype = 11;
        style.setTitle(u"Orders");
        style.setTitleByDefault(RDChartStyle::TitleText, 0);
        bridge().graphSettings = [](RDChartStyle& read) {
            read.graphSubtype = 12;
            LOGFONTW font = read.getFont(RDChartStyle::TitleFont);
            font.lfHeight = GraphTitleHeight;
            read.setFont(RDChartStyle::TitleFont, font);
        };
        return stored(style);
    }
};

// The graph is made on the first request for it, whichever asks, and once.
TEST_F(ChartStyleKeptGraph, ReadingMakesNoGraphUntilOneIsAskedFor)
{
    const reporttest::Bytes bytes = storedChart();
    const std::function<void(RDChartStyle&)> asks[] = {
        [](RDChartStyle& style) { EXPECT_NE(style.getGraphHandle(), 0u); },
        [](RDChartStyle& style) { EXPECT_NE(style.getGraphHolder(), nullptr); },
        [](RDChartStyle& style) { RDChartStyle copy(style); EXPECT_EQ(copy.getGraphHolder(), style.getGraphHolder()); },
        [](RDChartStyle& style) {
            ChartGraphHandle graph = 0;
            EXPECT_EQ(static_cast<IChartStyle&>(style).getGraphHandle(&graph), S_OK);
            EXPECT_NE(graph, 0u);
        },
    };
    for (size_t n = 0; n < std::size(asks); ++n) {
        SCOPED_TRACE(n);
        bridge().calls.clear();
        std::unique_ptr<RDChartStyle> read = readBack(bytes);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->isGraphPending());
        EXPECT_EQ(count("allocateGraph"), 0u);
        EXPECT_EQ(count("readStyle"), 0u);
        EXPECT_EQ(read->graphSubtype, 11u) << "the record's fields stand until the graph is read";
        asks[n](*read);
        EXPECT_FALSE(read->isGraphPending());
        EXPECT_EQ(count("allocateGraph"), 1u);
        EXPECT_EQ(count("loadGraphBytes"), 1u);
        EXPECT_EQ(count("readStyle"), 1u);
        EXPECT_EQ(read->graphSubtype, 12u) << "the stored graph has the last word";
        EXPECT_EQ(read->getFont(RDChartStyle::TitleFont).lfHeight, GraphTitleHeight);
        (void)read->getGraphHandle();
        EXPECT_EQ(count("allocateGraph"), 1u) << "made once";
    }
}

// Stored unchanged, a read style writes the same record and graph under the
// number it was read with, without making its graph; changed, it makes the
// graph, takes a new number and keeps the change over the graph's settings.
TEST_F(ChartStyleKeptGraph, AnUnchangedStyleStoresBackAsRead)
{
    const reporttest::Bytes bytes = storedChart();
    struct Case {
        const char* name;
        std::function<void(RDChartStyle&)> change;
        bool asRead;
    };
    const Case cases[] = {
        {"unchanged", nullptr, true},
        {"title changed", [](RDChartStyle& style) { style.setTitle(u"Sales"); }, false},
        {"legend moved", [](RDChartStyle& style) { style.legendPosition = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RDChartStyle> read = readBack(bytes);
        ASSERT_TRUE(read);
        const uint32_t number = read->getObjectNumber();
        const std::vector<uint8_t> graph = bridge().graphs[number];
        ASSERT_FALSE(graph.empty());
        if (c.change)
            c.change(*read);
        bridge().calls.clear();
        const reporttest::Bytes again = stored(*read);
        EXPECT_EQ(again == bytes, c.asRead);
        EXPECT_EQ(read->getObjectNumber() == number, c.asRead);
        EXPECT_EQ(read->isGraphPending(), c.asRead);
        EXPECT_EQ(count("saveGraphStreamBytes"), c.asRead ? 1u : 0u);
        EXPECT_EQ(count("saveGraphStream"), c.asRead ? 0u : 1u);
        EXPECT_EQ(count("allocateGraph"), c.asRead ? 0u : 1u);
        EXPECT_EQ(bridge().graphs[read->getObjectNumber()] == graph, c.asRead);
        if (!c.asRead) {
            std::unique_ptr<RDChartStyle> changed = readBack(again);
            ASSERT_TRUE(changed);
            EXPECT_EQ(changed->getTitle(RDChartStyle::TitleText), read->getTitle(RDChartStyle::TitleText));
            EXPECT_EQ(changed->legendPosition, read->legendPosition);
            EXPECT_EQ(read->graphSubtype, 11u) << "a style changed before its graph is made keeps its settings over the graph's";
            EXPECT_EQ(read->getFont(RDChartStyle::TitleFont).lfHeight, GraphTitleHeight) << "but the graph's font sizes";
        }
    }
}

// A stored graph that cannot be read leaves the chart drawn from its
// family's template, found when the graph is made; such a style is stored
// through a made graph, never with bytes it does not have.
TEST_F(ChartStyleKeptGraph, AnUnreadableGraphIsReplacedByTheTemplateWhenMade)
{
    const reporttest::Bytes bytes = storedChart();
    bridge().graphs.clear();
    std::unique_ptr<RDChartStyle> read = readBack(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(count("loadTemplateForType 1/11"), 0u);
    bridge().calls.clear();
    (void)stored(*read);
    EXPECT_EQ(count("loadTemplateForType 1/11"), 1u);
    EXPECT_EQ(count("saveGraphStream"), 1u);
    EXPECT_EQ(count("saveGraphStreamBytes"), 0u);
}

} // namespace
