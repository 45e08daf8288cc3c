/*
 * Holds the layout against what is painted: LayoutGraph says where each element stands, and
 * DrawGraphToPng draws the same graph to a file whose pixels are read back at those points. Both
 * are given the same width and height, since only then are layout coordinates also pixel
 * coordinates. The ChartLayout tests draw nothing and check the geometry by numbers worked out
 * from the fixed sheet.
 */
#include "engines/chartengine/CEDraw.h"
#include "tests/engines/chartengine/ChartFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace chartengine;

namespace {

constexpr int32_t Width = 640;
constexpr int32_t Height = 480;

// Owns the cairo surface and destroys it once, which is why copying is ruled out. Cairo returns an
// error surface, not null, when a file can't be read, so ok() has to be checked before pixel()
// touches the data.
class PngImage {
public:
    explicit PngImage(const std::string& path) : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~PngImage() { cairo_surface_destroy(m_surface); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    bool ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    // The pixel as 0x00BBGGRR, the engine's colour order.
    uint32_t pixel(double x, double y) const
    {
        // Rounds down to the pixel that contains the point, so x = 10.7 reads column 10. There is
        // no range check; the point must lie inside the image.
        const int32_t column = static_cast<int32_t>(std::floor(x));
        const int32_t row = static_cast<int32_t>(std::floor(y));
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        // Rows are stepped by stride because cairo may pad them beyond four bytes a pixel.
        const int stride = cairo_image_surface_get_stride(m_surface);
        uint32_t argb;
        std::memcpy(&argb, data + row * stride + column * 4, 4);
        // Cairo keeps red in bits 16 to 23 and blue in the lowest byte, so the two change places
        // and alpha is dropped: 0xFF112233 becomes 0x00332211.
        return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
    }

private:
    cairo_surface_t* m_surface;
};

// The object is what stands for one value: a riser for bars and slices, a marker for lines. Three
// series of four groups give 12 elements; a pie shows series 0 alone and gives 4.
struct ChartCase {
    const char* name;
    int16_t major;
    int16_t minor;
    int16_t object;
    size_t nodes; // data elements the fixed sheet gives
};

class DrawnChart : public ::testing::TestWithParam<ChartCase> {};

// Each data element's probe point carries its own colour in the PNG, and
// the hit test at that point finds that element.
TEST_P(DrawnChart, ElementsArePaintedWhereTheLayoutPutsThem)
{
    const ChartCase& chart = GetParam();
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, chart.major, chart.minor);
    // Group 2 of series 1 gets a colour of its own, which must win over the palette.
    uint8_t colour[ColourRecordSize] = {0x00, 0x11, 0x00, 0x22, 0x00, 0x33};
    // The pie has only series 0 to colour, so the record goes there instead of to series 1.
    graph.setAttribute({attr::FillColour, chart.object, chart.major == 4 ? int16_t{0} : int16_t{1}, 2}, colour);

    TemporaryFolder folder;
    const std::string path = (folder.path() / "chart.png").string();
    ASSERT_TRUE(DrawGraphToPng(graph, Width, Height, path));
    PngImage image(path);
    ASSERT_TRUE(image.ok());

    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, Width, Height});
    size_t data = 0;
    for (const DetailNode& node : layout.nodes) {
        if (node.object != chart.object)
            continue;
        ++data;
        EXPECT_GE(node.probeX, layout.plotLeft);
        EXPECT_LE(node.probeX, layout.plotRight);
        // The match is exact, so a probe point has to fall on a pixel its element covers fully,
        // clear of smoothed edges and of anything drawn on top.
        EXPECT_EQ(image.pixel(node.probeX, node.probeY), graph.elementColour(node.object, node.series, node.group))
            << chart.name << " series " << node.series << " group " << node.group;
        const DetailNode* hit = layout.hitTest(node.probeX, node.probeY);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->series, node.series);
        EXPECT_EQ(hit->group, node.group);
    }
    // Without this count, a layout with no such elements would skip the loop's checks and pass.
    EXPECT_EQ(data, chart.nodes) << chart.name;
    const int16_t colouredSeries = chart.major == 4 ? 0 : 1;
    const DetailNode* coloured = layout.find(chart.object, colouredSeries, 2);
    ASSERT_NE(coloured, nullptr);
    // The loop compares with elementColour, which could itself miss the record; this compares with
    // the fixed colour. The second byte of each pair is the one that shows: red 0x11, green 0x22,
    // blue 0x33.
    EXPECT_EQ(image.pixel(coloured->probeX, coloured->probeY), 0x00332211u);
}

INSTANTIATE_TEST_SUITE_P(Charts, DrawnChart,
    ::testing::Values(ChartCase{"bar", 2, 8, objects::Riser, 12}, ChartCase{"line", 3, 0, objects::Marker, 12},
        ChartCase{"pie", 4, 0, objects::Riser, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartLayout, BarsStandOnTheZeroLineWithHeightsInProportion)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, Width, Height});
    // The axis ends at the first gridline above the largest value, 45.
    EXPECT_DOUBLE_EQ(layout.axisMaximum, 50.0);
    // Series 2, group 1 holds the largest value, 45, and reaches 45 / 50 = 0.9 of the plot's
    // height. Series 0, group 3 holds 5, a ninth of that.
    const DetailNode* tallest = layout.find(objects::Riser, 2, 1);
    const DetailNode* small = layout.find(objects::Riser, 0, 3);
    ASSERT_TRUE(tallest && small);
    EXPECT_DOUBLE_EQ(tallest->bottom, layout.plotBottom);
    EXPECT_NEAR(tallest->top, layout.plotBottom - 0.9 * (layout.plotBottom - layout.plotTop), 1e-9);
    EXPECT_NEAR((small->bottom - small->top) / (tallest->bottom - tallest->top), 5.0 / 45.0, 1e-9);
    // Side by side: series 0, 1, 2 left to right inside each group.
    EXPECT_LT(layout.find(objects::Riser, 0, 1)->right, layout.find(objects::Riser, 1, 1)->left + 1e-9);
    EXPECT_LT(layout.find(objects::Riser, 1, 1)->right, layout.find(objects::Riser, 2, 1)->left + 1e-9);
}

TEST(ChartLayout, PieSlicesShareTheCircleByValue)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    charttest::setType(graph, 4, 0);
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, Width, Height});
    // The total is 80, so group 0 with its 10 takes an eighth of the circle, from 0 to pi/4. Each
    // later slice must begin where the one before ended, and the last must close the circle.
    const double total = 10 + 40 + 25 + 5;
    double previous = 0;
    for (int16_t group = 0; group < 4; ++group) {
        const DetailNode* slice = layout.find(objects::Riser, 0, group);
        ASSERT_NE(slice, nullptr);
        EXPECT_NEAR(slice->startAngle, previous, 1e-9);
        EXPECT_NEAR(slice->endAngle - slice->startAngle, 2 * M_PI * charttest::SheetValues[0][group] / total, 1e-9);
        previous = slice->endAngle;
    }
    EXPECT_NEAR(previous, 2 * M_PI, 1e-9);
}

TEST(ChartLayout, FixedRangeAndLegendPositionMoveThePlot)
{
    CEGraph graph;
    charttest::fillSheet(graph);
    // The double at offset 8 becomes the end of the axis, 90 in place of the 50 worked out from
    // the data, so the bar of 45 fills exactly half the plot.
    uint8_t range[24] = {};
    WriteWord(range, 0, 1);
    WriteDouble(range, 8, 90.0);
    WriteDouble(range, 16, 0.0);
    graph.setAttribute({attr::DataAxisRange, GraphLevelObject, NoIndex, NoIndex}, range);
    const GraphLayout right = LayoutGraph(graph, ChartRect{0, 0, Width, Height});
    EXPECT_DOUBLE_EQ(right.axisMaximum, 90.0);
    const DetailNode* tallest = right.find(objects::Riser, 2, 1);
    EXPECT_NEAR((tallest->bottom - tallest->top) / (right.plotBottom - right.plotTop), 0.5, 1e-9);
    // The same graph is changed step by step, so the fixed range still holds here. With the legend
    // on the left, the plot's left edge has to move right to make room.
    graph.setGraphWord(attr::LegendPosition, 2);
    const GraphLayout left = LayoutGraph(graph, ChartRect{0, 0, Width, Height});
    EXPECT_GT(left.plotLeft, right.plotLeft);
    EXPECT_LT(left.find(objects::Legend, NoIndex, NoIndex)->right, left.plotLeft);
    graph.setGraphWord(attr::ShowLegend, 0);
    EXPECT_EQ(LayoutGraph(graph, ChartRect{0, 0, Width, Height}).find(objects::Legend, NoIndex, NoIndex), nullptr);
}

TEST(ChartLayout, EmptyRectangleOrSheetGivesNoDataNodes)
{
    CEGraph graph;
    // A rectangle with no width gives no nodes of any kind. With room but no values, other nodes
    // may remain, so the loop below rules out only the risers.
    EXPECT_TRUE(LayoutGraph(graph, ChartRect{0, 0, 0, 100}).nodes.empty());
    const GraphLayout layout = LayoutGraph(graph, ChartRect{0, 0, 100, 100});
    for (const DetailNode& node : layout.nodes)
        EXPECT_NE(node.object, objects::Riser);
}

} // namespace
