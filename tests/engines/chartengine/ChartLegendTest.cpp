// Legends of many entries: their names keep room beside their swatches, in
// columns and a smaller font down to a floor, and what does not fit ends
// in "…".
#include "engines/chartengine/CEDraw.h"
#include "engines/chartengine/CELegend.h"
#include "engines/chartengine/CEText.h"
#include "tests/engines/chartengine/ChartFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace chartengine;

namespace {

// Twelve series, "Customer A" to "Customer L".
CEGraph twelveCustomers(int16_t legendPosition)
{
    CEGraph graph;
    EXPECT_TRUE(graph.resize(12, 3));
    for (int32_t row = 0; row < 12; ++row) {
        for (int32_t group = 0; group < 3; ++group)
            EXPECT_TRUE(graph.setValue(row, group, 10.0 + row + 4 * group));
        graph.setSeriesLabel(row, u"Customer " + std::u16string(1, static_cast<char16_t>(u'A' + row)));
    }
    graph.setGraphWord(attr::LegendPosition, legendPosition);
    return graph;
}

bool overlap(const LegendEntry& a, const LegendEntry& b)
{
    return a.nameLeft < b.nameRight - 1e-9 && b.nameLeft < a.nameRight - 1e-9 && a.nameTop < b.nameBottom - 1e-9
        && b.nameTop < a.nameBottom - 1e-9;
}

struct LegendCase {
    const char* name;
    int16_t position; // 1 right, 2 left, 3 bottom
    int32_t width, height;
    // Whether all twelve fit (else the last cell is "…").
    bool all;
};

class ManyEntries : public ::testing::TestWithParam<LegendCase> {};

// Every entry shown is named, inside the legend, clear of every other
// name; the font never goes under the floor; entries that do not fit end
// in one "…".
TEST_P(ManyEntries, NameEveryEntryShownWithoutOverlap)
{
    const LegendCase& c = GetParam();
    const CEGraph graph = twelveCustomers(c.position);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, c.width, c.height});
    const DetailNode* box = layout.find(objects::Legend, NoIndex, NoIndex);
    ASSERT_NE(box, nullptr);
    const std::vector<LegendEntry>& entries = layout.legendEntries;
    ASSERT_FALSE(entries.empty()) << c.name;
    EXPECT_EQ(entries.back().index == -1, !c.all) << c.name;
    EXPECT_EQ(entries.size(), c.all ? 12u : entries.size()) << c.name;
    EXPECT_LT(static_cast<int32_t>(entries.size()), c.all ? 13 : 12) << c.name;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& entry = entries[i];
        EXPECT_GE(entry.fontSize, LegendFontFloor) << c.name;
        EXPECT_GE(entry.nameLeft, box->left) << c.name << " " << i;
        EXPECT_LE(entry.nameRight, box->right + 1e-9) << c.name << " " << i;
        EXPECT_GE(entry.nameTop, box->top) << c.name << " " << i;
        EXPECT_LE(entry.nameBottom, box->bottom + 1e-9) << c.name << " " << i;
        if (entry.index < 0) {
            EXPECT_EQ(entry.name, u"\u2026");
            EXPECT_EQ(i, entries.size() - 1);
            continue;
        }
        EXPECT_EQ(entry.index, static_cast<int32_t>(i));
        // The name, or its start cut with "…".
        const std::u16string& whole = graph.seriesLabels().at(entry.index);
        ASSERT_FALSE(entry.name.empty()) << c.name << " " << i;
        if (entry.name != whole) {
            EXPECT_EQ(entry.name.back(), u'\u2026');
            EXPECT_EQ(whole.compare(0, entry.name.size() - 1, entry.name, 0, entry.name.size() - 1), 0);
        }
        EXPECT_GE(entry.nameLeft, entry.swatchLeft + entry.swatchSize);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(entries[j], entry)) << c.name << " " << j << "/" << i;
    }
    // The legend stays clear of the plot.
    const bool under = c.position == 3;
    if (under) {
        EXPECT_GE(box->top, layout.plotBottom);
    } else if (c.position == 2) {
        EXPECT_LE(box->right, layout.plotLeft);
    } else {
        EXPECT_GE(box->left, layout.plotRight);
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, ManyEntries,
    ::testing::Values(LegendCase{"large", 1, 640, 480, true}, LegendCase{"picture", 1, 300, 200, true},
        LegendCase{"pictureLeft", 2, 300, 200, true}, LegendCase{"pictureUnder", 3, 300, 200, true},
        LegendCase{"thumbnail", 1, 200, 100, false}, LegendCase{"thumbnailUnder", 3, 200, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

// In a 96-dpi picture of 300 by 200 pixels each of the twelve names puts
// ink beside its swatch.
TEST(ManyEntriesDrawn, EachNameInksBesideItsSwatch)
{
    const CEGraph graph = twelveCustomers(1);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, 300, 200});
    TemporaryFolder folder;
    const std::string path = (folder.path() / "legend.png").string();
    ASSERT_TRUE(DrawGraphToPng(graph, 300, 200, path));
    ASSERT_EQ(layout.legendEntries.size(), 12u);
    for (const LegendEntry& entry : layout.legendEntries) {
        const charttest::Ink ink
            = charttest::inkIn(path, entry.nameLeft, entry.nameTop, entry.nameRight, entry.nameBottom, 0xA0);
        EXPECT_GT(ink.count, 8) << entry.index;
        EXPECT_GT(ink.width, 2 * ink.height) << entry.index;
    }
}

// A bar chart coloured by group lists its groups, each swatch in its
// group's colour, not one entry a series.
TEST(LegendByGroup, ListsTheGroups)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    graph.setGraphWord(attr::ColourBy, 2);
    const char16_t* names[] = {u"Alpha", u"Beta", u"Gamma", u"Delta"};
    for (int32_t group = 0; group < 4; ++group)
        graph.setGroupLabel(group, names[group]);
    graph.setSeriesLabel(0, u"North");
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, 640, 480});
    ASSERT_EQ(layout.legendEntries.size(), 4u);
    for (int32_t group = 0; group < 4; ++group) {
        EXPECT_EQ(layout.legendEntries[static_cast<size_t>(group)].index, group);
        EXPECT_EQ(layout.legendEntries[static_cast<size_t>(group)].name, names[group]);
    }
}

// The fitting alone: few entries keep the starting font in one column; the
// font shrinks before entries are left out.
TEST(LegendFit, ShrinksBeforeLeavingOut)
{
    const std::vector<std::u16string> three{u"North", u"South", u"West"};
    const LegendGrid roomy = FitLegend(three, 100, 200, 8.4, u"");
    EXPECT_EQ(roomy.shown, 3);
    EXPECT_EQ(roomy.columns, 1);
    EXPECT_DOUBLE_EQ(roomy.fontSize, 8.4);
    std::vector<std::u16string> twelve;
    for (int32_t i = 0; i < 12; ++i)
        twelve.push_back(u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    // Room for twelve rows in a 7-pixel font.
    const LegendGrid tight = FitLegend(twelve, 60, 12 * 7.0 * TextBoxPerFont + 2 * LegendMargin, 8.4, u"");
    EXPECT_EQ(tight.shown, 12);
    EXPECT_LT(tight.fontSize, 8.4);
    const LegendGrid cut = FitLegend(twelve, 60, 40, 8.4, u"");
    EXPECT_DOUBLE_EQ(cut.fontSize, LegendFontFloor);
    EXPECT_LT(cut.shown, 12);
    EXPECT_EQ(cut.shown + 1, cut.rows * cut.columns);
}

} // namespace
