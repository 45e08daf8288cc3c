// The value axis's scale and numbers, and the category names under the
// plot: where they stand, what they say, and their ink in a drawn chart.
#include "engines/chartengine/CEAxes.h"
#include "engines/chartengine/CEDraw.h"
#include "engines/chartengine/CENumberFormat.h"
#include "engines/chartengine/CEText.h"
#include "tests/engines/chartengine/ChartFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace chartengine;

namespace {

constexpr int32_t AxisWidth = 640;
constexpr int32_t AxisHeight = 480;

std::vector<const DetailNode*> nodesOf(const GraphLayout& layout, int16_t object)
{
    std::vector<const DetailNode*> found;
    for (const DetailNode& node : layout.nodes)
        if (node.object == object)
            found.push_back(&node);
    return found;
}

struct ScaleCase {
    const char* name;
    double minimum, maximum;
    bool fixed;
    int32_t divisions;
    double step, first, last, axisMaximum;
};

class AxisScales : public ::testing::TestWithParam<ScaleCase> {};

// The ticks are whole steps of 1, 2 or 5 times a power of ten; a range of
// the data widens to the ticks around it, a fixed one stays.
TEST_P(AxisScales, TicksAreRoundStepsAroundTheRange)
{
    const ScaleCase& c = GetParam();
    const AxisScale scale = ScaleAxis(c.minimum, c.maximum, c.fixed, c.divisions);
    EXPECT_DOUBLE_EQ(scale.step, c.step) << c.name;
    ASSERT_FALSE(scale.ticks.empty()) << c.name;
    EXPECT_NEAR(scale.ticks.front(), c.first, 1e-9) << c.name;
    EXPECT_NEAR(scale.ticks.back(), c.last, 1e-9) << c.name;
    EXPECT_NEAR(scale.maximum, c.axisMaximum, 1e-9) << c.name;
    EXPECT_LE(static_cast<int32_t>(scale.ticks.size()), c.divisions + 1) << c.name;
    for (size_t i = 1; i < scale.ticks.size(); ++i)
        EXPECT_NEAR(scale.ticks[i] - scale.ticks[i - 1], scale.step, 1e-9) << c.name;
    EXPECT_LE(scale.minimum, c.minimum) << c.name;
    EXPECT_GE(scale.maximum, c.maximum) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Charts, AxisScales,
    ::testing::Values(ScaleCase{"sheet", 0, 45, false, 5, 10, 0, 50, 50},
        ScaleCase{"amounts", 0, 2327.07, false, 5, 500, 0, 2500, 2500},
        ScaleCase{"negative", -12, 37, false, 5, 20, -20, 40, 40},
        ScaleCase{"fixed", 0, 90, true, 5, 20, 0, 80, 90}, ScaleCase{"fractions", 0, 0.9, false, 5, 0.2, 0, 1, 1},
        ScaleCase{"short", 0, 45, false, 2, 50, 0, 50, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// A range no double can span, or none at all, gives the range back with
// at most its ends as ticks, never a run of millions.
TEST(AxisScalesBounded, DamagedRangesGiveFewTicks)
{
    EXPECT_LE(ScaleAxis(-1e308, 1e308, false, 5).ticks.size(), 51u);
    EXPECT_TRUE(ScaleAxis(5, 5, false, 5).ticks.empty());
    EXPECT_LE(ScaleAxis(0, 1e300, true, 500).ticks.size(), 51u);
}

struct NumberCase {
    const char* name;
    int16_t kind;
    int16_t decimals;
    double value, step;
    const char16_t* expected;
};

class AxisNumbers : public ::testing::TestWithParam<NumberCase> {};

// A format that asks for a kind of number writes it; otherwise the number
// has the decimals its step needs.
TEST_P(AxisNumbers, FollowTheFormatOrTheStep)
{
    const NumberCase& c = GetParam();
    uint8_t format[NumberFormatSize];
    InitNumberFormat(format);
    WriteWord(format, NumberFormatKind, c.kind);
    WriteWord(format, NumberFormatDecimals, c.decimals);
    WriteWord(format, NumberFormatCurrencyDecimals, c.decimals);
    EXPECT_EQ(AxisNumber(c.value, c.step, format), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Charts, AxisNumbers,
    ::testing::Values(NumberCase{"generalWhole", 0, 3, 40, 10, u"40"},
        NumberCase{"generalTenths", 0, 0, 0.6000000000000001, 0.2, u"0.6"},
        NumberCase{"generalQuarters", 1, 0, 0.75, 0.25, u"0.75"},
        NumberCase{"generalThousands", 0, 0, 1250000, 250000, u"1,250,000"},
        NumberCase{"generalNegative", 0, 0, -4000, 2000, u"-4,000"},
        NumberCase{"generalShort", 0, 0, 999.5, 0.5, u"999.5"}, NumberCase{"decimals", 2, 2, 500, 500, u"500.00"},
        NumberCase{"currency", 6, 0, 2500, 500, u"$2500"}, NumberCase{"percent", 4, 0, 0.5, 0.1, u"50%"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
    const char* name;
    int16_t major;
    int32_t groups;
    const char16_t* stem; // each group's name is the stem and its number
    int32_t width;
    // Whether the names are too long for their bands.
    bool crowded;
};

class CategoryNames : public ::testing::TestWithParam<LabelCase> {};

// Each shown name stands under the middle of its group's band, below the
// plot; names that would run into each other are thinned to every k-th,
// and none overlaps the next.
TEST_P(CategoryNames, StandUnderTheirBandsAndNeverOverlap)
{
    const LabelCase& c = GetParam();
    CEGraph graph;
    ASSERT_TRUE(graph.resize(2, c.groups));
    charttest::setType(graph, c.major, 0);
    for (int32_t group = 0; group < c.groups; ++group) {
        ASSERT_TRUE(graph.setValue(0, group, 10.0 + group));
        ASSERT_TRUE(graph.setValue(1, group, 5.0 + group));
        const auto letter = static_cast<char16_t>(u'A' + group % 26);
        graph.setGroupLabel(group, std::u16string(c.stem) + std::u16string(1, letter));
    }
    const GraphLayout plain = [&] {
        CEGraph unnamed = graph;
        for (int32_t group = 0; group < c.groups; ++group)
            unnamed.setGroupLabel(group, u"");
        return LayoutGraph(unnamed, ChartRect{0, 0, c.width, AxisHeight});
    }();
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, c.width, AxisHeight});
    const std::vector<const DetailNode*> names = nodesOf(layout, objects::GroupLabel);
    ASSERT_FALSE(names.empty()) << c.name;
    const double band = (layout.plotRight - layout.plotLeft) / c.groups;
    // Every k-th name, the first included, with the least k that keeps the
    // longest name clear of the next shown one.
    const int32_t every = names.size() > 1 ? names[1]->group - names[0]->group : c.groups;
    EXPECT_EQ(names[0]->group, 0);
    EXPECT_EQ(every > 1, c.crowded) << c.name;
    double longest = 0;
    for (const auto& [group, whole] : graph.groupLabels())
        longest = std::max(longest, TextLength(whole, (names[0]->bottom - names[0]->top) * 0.6));
    if (every > 1) {
        EXPECT_GT(longest + AxisLabelGap, (every - 1) * band) << c.name;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const DetailNode& name = *names[i];
        EXPECT_EQ(name.group % every, 0) << c.name << " " << name.group;
        EXPECT_NEAR((name.left + name.right) / 2, layout.plotLeft + (name.group + 0.5) * band, 1e-6) << c.name;
        EXPECT_GE(name.top, layout.plotBottom) << c.name;
        EXPECT_FALSE(name.vertical);
        const std::u16string& whole = graph.groupLabels().at(name.group);
        const bool cut = name.text != whole;
        if (cut) {
            ASSERT_GE(name.text.size(), 2u);
            EXPECT_EQ(name.text.back(), u'\u2026');
            EXPECT_EQ(whole.compare(0, name.text.size() - 1, name.text, 0, name.text.size() - 1), 0);
        }
        if (i > 0) {
            EXPECT_LT(names[i - 1]->right, name.left) << c.name << " " << name.group;
        }
    }
    EXPECT_EQ(static_cast<int32_t>(names.size()), (c.groups + every - 1) / every) << c.name;
    // The names take room from the plot, which still stands above them.
    EXPECT_LT(layout.plotBottom, plain.plotBottom) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Charts, CategoryNames,
    ::testing::Values(LabelCase{"fourBars", 2, 4, u"Region ", AxisWidth, false},
        LabelCase{"fourLines", 3, 4, u"Region ", AxisWidth, false},
        LabelCase{"manyBars", 2, 40, u"Customer ", AxisWidth, true},
        LabelCase{"narrowChart", 2, 12, u"Customer ", 240, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A value so large that its axis numbers are wider than a small chart
// leaves the plot standing the right way round, and each bar is found at
// its own middle.
TEST(ValueAxisNumbers, TooWideForTheChartLeaveThePlotStanding)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 1, 0);
    ASSERT_TRUE(graph.setValue(0, 0, 4.0e47));
    for (const ChartRect bounds : {ChartRect{0, 0, 96, 64}, ChartRect{0, 0, 40, 20}}) {
        const GraphLayout layout = LayoutGraph(graph, bounds);
        EXPECT_LT(layout.plotLeft, layout.plotRight);
        EXPECT_LT(layout.plotTop, layout.plotBottom);
        EXPECT_GE(layout.plotLeft, bounds.left);
        EXPECT_LE(layout.plotRight, bounds.right);
        int risers = 0;
        for (const DetailNode& node : layout.nodes) {
            if (node.object == objects::Riser) {
                ++risers;
                EXPECT_NE(layout.hitTest(node.probeX, node.probeY), nullptr) << node.series << " " << node.group;
            }
        }
        EXPECT_GT(risers, 0);
    }
}

// A pie has no axes: no names under it and no numbers.
TEST(CategoryNamesOfAPie, AreNotDrawn)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 4, 0);
    graph.setGroupLabel(0, u"Alpha");
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, AxisWidth, AxisHeight});
    EXPECT_TRUE(nodesOf(layout, objects::GroupLabel).empty());
    EXPECT_TRUE(nodesOf(layout, objects::Y1Label).empty());
    EXPECT_TRUE(layout.ticks.empty());
}

// The numbers are the scale's ticks in the axis's format, each at its
// tick's height left of the plot; a second axis repeats them right of it in
// its own format.
TEST(ValueAxisNumbers, StandAtTheirTicksInTheAxisFormat)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 3, 1);
    graph.setTitle(TitleKind::Y2Axis, u"Margin");
    uint8_t format[NumberFormatSize];
    InitNumberFormat(format);
    WriteWord(format, NumberFormatKind, 6);
    graph.setAttribute({attr::DataAxisFormat, GraphLevelObject, NoIndex, NoIndex}, format);
    WriteWord(format, NumberFormatKind, 4);
    graph.setAttribute({attr::Data2AxisFormat, GraphLevelObject, NoIndex, NoIndex}, format);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, AxisWidth, AxisHeight});
    const AxisScale scale = ScaleAxis(0, 45, false, 5);
    ASSERT_EQ(layout.ticks, scale.ticks);
    const std::vector<const DetailNode*> left = nodesOf(layout, objects::Y1Label);
    const std::vector<const DetailNode*> right = nodesOf(layout, objects::Y2Label);
    ASSERT_EQ(left.size(), scale.ticks.size());
    ASSERT_EQ(right.size(), scale.ticks.size());
    for (size_t tick = 0; tick < scale.ticks.size(); ++tick) {
        const double y = layout.plotBottom - scale.ticks[tick] / 50.0 * (layout.plotBottom - layout.plotTop);
        EXPECT_EQ(left[tick]->text, u"$" + AxisNumber(scale.ticks[tick], scale.step, nullptr) + u".00");
        EXPECT_NEAR((left[tick]->top + left[tick]->bottom) / 2, y, 1e-9);
        EXPECT_LE(left[tick]->right, layout.plotLeft);
        EXPECT_GE(left[tick]->left, 0.0);
        EXPECT_EQ(right[tick]->text, FormatChartNumber(scale.ticks[tick], format));
        EXPECT_GE(right[tick]->left, layout.plotRight);
        EXPECT_NEAR((right[tick]->top + right[tick]->bottom) / 2, y, 1e-9);
    }
    // The second axis's title stands right of its numbers.
    const DetailNode* title = layout.find(objects::Y2Title, NoIndex, NoIndex);
    ASSERT_NE(title, nullptr);
    for (const DetailNode* number : right)
        EXPECT_LE(number->right, title->left);
}

// In the drawn chart each category's band carries ink under the plot, and
// the numbers' ink stands left of the plot at the tick heights, where a
// chart without names or data has none.
TEST(AxisLabelsDrawn, InkUnderEachBandAndAtEachTick)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 2, 8);
    const char16_t* names[] = {u"North", u"South", u"East", u"West"};
    for (int32_t group = 0; group < 4; ++group)
        graph.setGroupLabel(group, names[group]);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, AxisWidth, AxisHeight});
    TemporaryFolder folder;
    const std::string path = (folder.path() / "axes.png").string();
    ASSERT_TRUE(DrawGraphToPng(graph, AxisWidth, AxisHeight, path));
    const double band = (layout.plotRight - layout.plotLeft) / 4;
    const double under = layout.plotBottom + AxisTickLength + 1;
    const double thickness = (layout.plotBottom - layout.plotTop) / 10;
    for (int32_t group = 0; group < 4; ++group) {
        const double left = layout.plotLeft + group * band;
        const charttest::Ink ink = charttest::inkIn(path, left + 1, under, left + band - 1, under + thickness);
        EXPECT_GT(ink.count, 20) << group;
        EXPECT_GT(ink.width, ink.height) << group;
    }
    for (double tick : layout.ticks) {
        const double y = layout.valueY(tick);
        const charttest::Ink ink = charttest::inkIn(path, 0, y - 5, layout.plotLeft - AxisTickLength - 1, y + 6);
        EXPECT_GT(ink.count, 10) << tick;
    }
    // Between two ticks there is no number.
    const double between = layout.valueY((layout.ticks[1] + layout.ticks[2]) / 2);
    EXPECT_EQ(charttest::inkIn(path, 0, between - 3, layout.plotLeft - AxisTickLength - 1, between + 3).count, 0);
}

} // namespace
