// The texts a graph draws besides its title: the axis titles around the
// plot and the data labels of its elements.
#include "engines/chartengine/CEDraw.h"
#include "engines/chartengine/CENumberFormat.h"
#include "tests/engines/chartengine/ChartFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace chartengine;
using charttest::Ink;
using charttest::inkIn;

namespace {

constexpr int32_t TextsWidth = 640;
constexpr int32_t TextsHeight = 480;

const DetailNode* nodeOf(const GraphLayout& layout, int16_t object)
{
    for (const DetailNode& node : layout.nodes)
        if (node.object == object)
            return &node;
    return nullptr;
}

void setLabels(CEGraph& graph, int16_t flags, int16_t on)
{
    uint8_t value[2];
    WriteWord(value, 0, static_cast<int16_t>(flags + 256));
    graph.setAttribute({attr::DataLabelFlags, NoIndex, NoIndex, NoIndex}, value);
    uint8_t labels[4];
    WriteWord(labels, 0, AllSeries);
    WriteWord(labels, 2, on);
    graph.setAttribute({attr::SeriesLabelOn, NoIndex, NoIndex, NoIndex}, labels);
}

void setLabelDecimals(CEGraph& graph, int16_t code, int16_t kind, int16_t decimals)
{
    uint8_t format[NumberFormatSize];
    InitNumberFormat(format);
    WriteWord(format, NumberFormatKind, kind);
    WriteWord(format, NumberFormatDecimals, decimals);
    graph.setAttribute({code, GraphLevelObject, NoIndex, NoIndex}, format);
}

struct AxisTitleCase {
    const char* name;
    int16_t major;
    const char16_t* groups;
    const char16_t* data;
    const char16_t* second;
    const char16_t* series;
    // The titles drawn: under the plot, left of it, right of it.
    const char16_t* under;
    const char16_t* left;
    const char16_t* right;
};

class AxisTitles : public ::testing::TestWithParam<AxisTitleCase> {};

// Each title stands beside the plot on its own side, and the plot gives up
// the room it takes; a pie has no axes to title.
TEST_P(AxisTitles, StandBesideThePlotWhichGivesThemRoom)
{
    const AxisTitleCase& c = GetParam();
    CEGraph plain;
    charttest::fillSheet(plain);
    charttest::setType(plain, c.major, 0);
    CEGraph graph = plain;
    graph.setTitle(TitleKind::Groups, c.groups);
    graph.setTitle(TitleKind::Y1Axis, c.data);
    graph.setTitle(TitleKind::Y2Axis, c.second);
    graph.setTitle(TitleKind::Series, c.series);
    const ChartRect bounds{0, 0, TextsWidth, TextsHeight};
    const GraphLayout before = LayoutGraph(plain, bounds);
    const GraphLayout layout = LayoutGraph(graph, bounds);

    const DetailNode* under = nodeOf(layout, objects::GroupsTitle);
    const DetailNode* left = nodeOf(layout, objects::Y1Title);
    const DetailNode* right = nodeOf(layout, objects::Y2Title);
    ASSERT_EQ(under != nullptr, *c.under != 0) << c.name;
    ASSERT_EQ(left != nullptr, *c.left != 0) << c.name;
    ASSERT_EQ(right != nullptr, *c.right != 0) << c.name;
    if (under) {
        EXPECT_EQ(under->text, c.under);
        EXPECT_FALSE(under->vertical);
        EXPECT_GE(under->top, layout.plotBottom);
        EXPECT_LE(under->bottom, static_cast<double>(TextsHeight));
        EXPECT_LT(layout.plotBottom, before.plotBottom);
    } else {
        EXPECT_EQ(layout.plotBottom, before.plotBottom);
    }
    if (left) {
        EXPECT_EQ(left->text, c.left);
        EXPECT_TRUE(left->vertical);
        EXPECT_LE(left->right, layout.plotLeft);
        EXPECT_GE(left->left, 0.0);
    }
    if (right) {
        EXPECT_EQ(right->text, c.right);
        EXPECT_TRUE(right->vertical);
        EXPECT_GE(right->left, layout.plotRight);
        EXPECT_LT(layout.plotRight, before.plotRight);
    } else {
        EXPECT_EQ(layout.plotRight, before.plotRight);
    }
    // The data elements still stand in the plot.
    for (const DetailNode& node : layout.nodes) {
        if (node.object == objects::Riser && c.major != 4) {
            EXPECT_GE(node.left, layout.plotLeft);
            EXPECT_LE(node.bottom, layout.plotBottom + 0.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, AxisTitles,
    ::testing::Values(AxisTitleCase{"bars", 2, u"Customer", u"Amount", u"", u"", u"Customer", u"Amount", u""},
        AxisTitleCase{"barsGroupsOnly", 2, u"Year", u"", u"", u"", u"Year", u"", u""},
        AxisTitleCase{"linesWithSecondAxis", 3, u"Month", u"Sales", u"Margin", u"", u"Month", u"Sales", u"Margin"},
        // A 3-D chart titles its series where a flat one has its second axis.
        AxisTitleCase{"threeD", 0, u"Region", u"Units", u"Units", u"Product", u"Region", u"Units", u"Product"},
        AxisTitleCase{"pie", 4, u"Customer", u"Amount", u"", u"", u"", u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

// The titles' text runs are painted in their boxes, left of and under the
// plot, which are blank without them.
TEST(AxisTitlesDrawn, TextRunsLeftOfAndUnderThePlot)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 2, 8);
    graph.setTitle(TitleKind::Groups, u"Customer");
    graph.setTitle(TitleKind::Y1Axis, u"Amount");
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, TextsWidth, TextsHeight});
    const DetailNode* underBox = nodeOf(layout, objects::GroupsTitle);
    const DetailNode* leftBox = nodeOf(layout, objects::Y1Title);
    ASSERT_TRUE(underBox && leftBox);

    TemporaryFolder folder;
    const std::string path = (folder.path() / "texts.png").string();
    const auto inkOf = [&](const CEGraph& drawn, const DetailNode& box) {
        EXPECT_TRUE(DrawGraphToPng(drawn, TextsWidth, TextsHeight, path));
        return inkIn(path, box.left, box.top, box.right, box.bottom);
    };
    const Ink under = inkOf(graph, *underBox);
    const Ink left = inkOf(graph, *leftBox);
    // "Customer" runs across under the plot, "Amount" up its left side.
    EXPECT_GT(under.count, 40);
    EXPECT_GT(under.width, 3 * under.height);
    EXPECT_GT(left.count, 30);
    EXPECT_GT(left.height, 3 * left.width);
    // Without the titles, only the value axis's numbers reach that box.
    CEGraph plain;
    charttest::fillSheet(plain);
    charttest::setType(plain, 2, 8);
    EXPECT_GT(left.count, inkOf(plain, *leftBox).count + 30);
}

// The legend names each series beside its swatch; without names only the
// swatches stand there.
TEST(LegendNames, StandBesideTheSwatches)
{
    TemporaryFolder folder;
    int inked[2] = {0, 0};
    for (const bool named : {true, false}) {
        CEGraph graph;
        charttest::fillSheet(graph);
        charttest::setType(graph, 2, 8);
        if (named) {
            graph.setSeriesLabel(0, u"North");
            graph.setSeriesLabel(1, u"South");
            graph.setSeriesLabel(2, u"West");
        }
        const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, TextsWidth, TextsHeight});
        const DetailNode* legend = nodeOf(layout, objects::Legend);
        ASSERT_NE(legend, nullptr);
        const std::string path = (folder.path() / "legend.png").string();
        ASSERT_TRUE(DrawGraphToPng(graph, TextsWidth, TextsHeight, path));
        // Right of the swatches (3 + 14 * 0.7 pixels in), inside the frame.
        inked[named ? 0 : 1]
            = inkIn(path, legend->left + 16, legend->top + 2, legend->right - 2, legend->top + 3 + 3 * 14).count;
    }
    EXPECT_GT(inked[0], 15);
    EXPECT_EQ(inked[1], 0);
}

struct DataLabelCase {
    const char* name;
    int16_t major;
    int16_t flags;
    int16_t on;
    int16_t decimals;
    // The label of series 1, group 2 (value 35; its group "Gamma").
    const char16_t* expected;
};

class DataLabels : public ::testing::TestWithParam<DataLabelCase> {};

// Every element gets the label its series' flags ask for, in the labels'
// number format, just above it (or inside the top of a bar that reaches
// the plot's top).
TEST_P(DataLabels, ShowWhatTheFlagsAskAboveTheirElements)
{
    const DataLabelCase& c = GetParam();
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, c.major, 0);
    const char16_t* names[] = {u"Alpha", u"Beta", u"Gamma", u"Delta"};
    for (int32_t group = 0; group < 4; ++group)
        graph.setGroupLabel(group, names[group]);
    setLabels(graph, c.flags, c.on);
    setLabelDecimals(graph, attr::LabelFormat, 2, c.decimals);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, TextsWidth, TextsHeight});
    const int16_t element = c.major == 3 ? objects::Marker : objects::Riser;
    size_t labels = 0;
    for (const DetailNode& node : layout.nodes) {
        if (node.object != objects::DataText)
            continue;
        ++labels;
        const DetailNode* owner = layout.find(element, node.series, node.group);
        ASSERT_NE(owner, nullptr);
        uint8_t format[NumberFormatSize];
        InitNumberFormat(format);
        WriteWord(format, NumberFormatDecimals, c.decimals);
        const std::u16string value = FormatChartNumber(charttest::SheetValues[node.series][node.group], format);
        std::u16string expected = (c.flags & 2) ? std::u16string(names[node.group]) : std::u16string();
        if (c.flags & 1)
            expected = expected.empty() ? value : expected + u" " + value;
        EXPECT_EQ(node.text, expected);
        EXPECT_NEAR((node.left + node.right) / 2, owner->probeX, 0.01);
        EXPECT_GE(node.top, layout.plotTop);
        const double along = node.bottom - node.top;
        if (owner->top - 2 - along >= layout.plotTop) {
            EXPECT_LE(node.bottom, owner->top) << node.series << "/" << node.group;
        }
    }
    EXPECT_EQ(labels, *c.expected ? 12u : 0u) << c.name;
    const DetailNode* one = layout.find(objects::DataText, 1, 2);
    if (*c.expected) {
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->text, c.expected);
        // A label that would take nearly all of its bar's width reads up
        // the bar (a point's: its group's).
        const DetailNode* owner = layout.find(c.major == 3 ? objects::Marker : objects::Riser, 1, 2);
        ASSERT_NE(owner, nullptr);
        const double room = c.major == 3 ? (layout.plotRight - layout.plotLeft) / 4 : owner->right - owner->left;
        const double length = one->vertical ? one->bottom - one->top : one->right - one->left;
        EXPECT_EQ(one->vertical, length > room * 0.85) << c.name;
    } else {
        EXPECT_EQ(one, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, DataLabels,
    ::testing::Values(DataLabelCase{"values", 2, 1, 1, 2, u"35.00"}, DataLabelCase{"wholeValues", 2, 1, 1, 0, u"35"},
        DataLabelCase{"groupLabels", 2, 2, 1, 0, u"Gamma"}, DataLabelCase{"both", 2, 3, 1, 1, u"Gamma 35.0"},
        DataLabelCase{"switchedOff", 2, 1, 0, 2, u""}, DataLabelCase{"noFlags", 2, 0, 1, 2, u""},
        DataLabelCase{"lineValues", 3, 1, 1, 2, u"35.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pie's slices show their value, or their share of the pie in the pie
// labels' percent format.
TEST(PieLabels, ShowValuesOrSharesAtTheirSlices)
{
    const struct {
        int16_t flags;
        int16_t kind;
        int16_t decimals;
        const char16_t* first; // group 0: 10 of 80
    } cases[] = {{1, 2, 0, u"10"}, {1 | 32, 4, 1, u"12.5%"}, {2, 2, 0, u"Alpha"}, {0, 2, 0, u""}};
    for (const auto& c : cases) {
        CEGraph graph;
        charttest::fillSheet(graph);
        charttest::setType(graph, 4, 0);
        graph.setGroupLabel(0, u"Alpha");
        uint8_t labels[4];
        WriteWord(labels, 0, AllSeries);
        WriteWord(labels, 2, c.flags);
        graph.setAttribute({attr::PieLabels, 338, NoIndex, NoIndex}, labels);
        setLabelDecimals(graph, attr::PieLabelFormat, c.kind, c.decimals);
        const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, TextsWidth, TextsHeight});
        const DetailNode* label = layout.find(objects::DataText, 0, 0);
        if (!*c.first) {
            EXPECT_EQ(label, nullptr);
            continue;
        }
        ASSERT_NE(label, nullptr) << c.flags;
        EXPECT_EQ(label->text, c.first);
        const DetailNode* slice = layout.find(objects::Riser, 0, 0);
        ASSERT_NE(slice, nullptr);
        EXPECT_TRUE(slice->contains((label->left + label->right) / 2, (label->top + label->bottom) / 2));
    }
}

// The number format record writes decimals, percent, currency, scale and
// suffix as the exported StdFormat always has.
TEST(ChartNumberFormat, WritesWhatTheRecordAsks)
{
    const struct {
        int16_t kind;
        int16_t decimals;
        double scale;
        const char16_t* suffix;
        double value;
        const char16_t* expected;
    } cases[] = {
        {2, 2, 1.0, u"", 2327.071, u"2327.07"},
        {2, 0, 1.0, u"", -12.5, u"-12"},
        {4, 1, 1.0, u"", 0.125, u"12.5%"},
        {6, 0, 1.0, u"", 1999.5, u"$1999.50"},
        {2, 0, 1000.0, u"K", 45000.0, u"45K"},
    };
    for (const auto& c : cases) {
        uint8_t format[NumberFormatSize];
        InitNumberFormat(format);
        WriteWord(format, NumberFormatKind, c.kind);
        WriteWord(format, NumberFormatDecimals, c.decimals);
        WriteDouble(format, NumberFormatScale, c.scale);
        for (size_t i = 0; c.suffix[i]; ++i)
            WriteWord(format, NumberFormatSuffix + 2 * i, static_cast<int16_t>(c.suffix[i]));
        EXPECT_EQ(FormatChartNumber(c.value, format), c.expected);
    }
    uint8_t format[NumberFormatSize];
    InitNumberFormat(format);
    EXPECT_EQ(FormatChartNumber(std::nan(""), format), u"");
    EXPECT_EQ(FormatChartNumber(1.0, nullptr), u"");
}

} // namespace
