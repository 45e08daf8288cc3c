// The engine's virtual coordinates, selection handles, list bounds and the
// inverted handle drawing, over a laid-out bar chart.
#include "engines/chartengine/CELayout.h"
#include "tests/chartbridge/chart/ChartSelectionListFixture.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

using namespace chartengine;
using charttest::SelectionListChart;

namespace {

using ChartSelectionCoordinates = SelectionListChart;

// Virtual units: the destination spans 16384 each way.
TEST_F(ChartSelectionCoordinates, DevicePointsAndRectanglesBecomeVirtualUnitsAndBack)
{
    // Each axis scales on its own by 16384 over its extent, rounded to the nearest unit: y 75 in a
    // height of 600 is 75 * 16384 / 600 = 2048. Points outside the destination are scaled too, not
    // clamped.
    struct Case {
        int32_t width, height, x, y, virtualX, virtualY;
    } cases[] = {
        {400, 300, 0, 0, 0, 0},
        {400, 300, 100, 150, 4096, 8192},
        {400, 300, 400, 300, 16384, 16384},
        {400, 300, 1, 1, 41, 55},          // 40.96 and 54.61
        {800, 600, 200, 75, 4096, 2048},
        {800, 600, -8, 612, -164, 16712},  // outside the destination: -163.84 and 16711.68
    };
    for (const Case& c : cases) {
        layOut(c.width, c.height);
        ChartPoint point{c.x, c.y};
        dvPoint(environment(), WordOf(&point));
        EXPECT_EQ(std::tuple(point.x, point.y), std::tuple(c.virtualX, c.virtualY)) << c.x << "," << c.y;
        // The right and bottom edges are checked only through the round trip; the left and top
        // edges also against the table.
        ChartRect rect{c.x, c.y, c.x + 10, c.y + 20};
        const ChartRect given = rect;
        dvRect(environment(), WordOf(&rect));
        EXPECT_EQ(std::tuple(rect.left, rect.top), std::tuple(c.virtualX, c.virtualY));
        // The way back is exact because a pixel is many units wide. At a width of 800 it is 20.48
        // units, so a rounding error of half a unit is far less than half a pixel.
        vdRect(environment(), WordOf(&rect));
        EXPECT_EQ(std::tuple(rect.left, rect.top, rect.right, rect.bottom),
            std::tuple(given.left, given.top, given.right, given.bottom));
    }
}

TEST_F(ChartSelectionCoordinates, HandlesFollowTheLayoutAndTheBoundsSpanEveryItem)
{
    add(objects::Title, NoIndex, NoIndex);
    add(objects::Riser, 1, 2);
    ASSERT_EQ(Select_CalcHandlesList(environment(), list), 1);
    // These are copies of the items, so they keep the first layout's bounds when the list is
    // calculated again below.
    const std::vector<SelectionItem> small = items();
    ASSERT_EQ(small.size(), 2u);
    // The items' bounds are the elements' own: the title above the bar.
    EXPECT_LT(small[0].bounds.bottom, small[1].bounds.top);

    ChartRect bounds{};
    ASSERT_EQ(Select_GetListBounds(list, WordOf(&bounds)), BoundsGiven);
    // The list's bounds come in virtual units while the items' bounds are in pixels, so they are
    // converted before the comparison.
    vdRect(environment(), WordOf(&bounds));
    EXPECT_EQ(std::tuple(bounds.left, bounds.top, bounds.right, bounds.bottom),
        std::tuple(std::min(small[0].bounds.left, small[1].bounds.left), small[0].bounds.top,
            std::max(small[0].bounds.right, small[1].bounds.right), small[1].bounds.bottom));

    // Twice the destination: the handles move with the elements.
    layOut(800, 600);
    // Items store their bounds, so a new layout shows in them only after the handles are
    // calculated again.
    ASSERT_EQ(Select_CalcHandlesList(environment(), list), 1);
    const std::vector<SelectionItem> large = items();
    ASSERT_EQ(large.size(), 2u);
    for (size_t i = 0; i < large.size(); ++i) {
        // Both layouts round to whole pixels and doubling enlarges the first one's error, hence a
        // tolerance of 3.
        EXPECT_NEAR(large[i].bounds.left, 2 * small[i].bounds.left, 3) << i;
        // The tick marks under the plot keep their length.
        EXPECT_NEAR(large[i].bounds.bottom, 2 * small[i].bounds.bottom, 3 + chartengine::AxisTickLength) << i;
    }
    // Starts at a value that is no handle. The point tested is the bar's bottom right corner,
    // which is handle 3.
    int16_t handle = -1;
    ChartWord hit = 0;
    ASSERT_EQ(Select_HandleHitTest(list, large[1].bounds.right, large[1].bounds.bottom, WordOf(&hit), WordOf(&handle)),
        1);
    EXPECT_EQ(handle, 3);
}

TEST_F(ChartSelectionCoordinates, NoBoundsWithoutItemsOrHandles)
{
    // Recognisable values, so the check below can tell that a refused call wrote nothing.
    ChartRect bounds{1, 2, 3, 4};
    EXPECT_EQ(Select_GetListBounds(list, WordOf(&bounds)), NoBounds);
    add(objects::Legend, NoIndex, NoIndex);
    EXPECT_EQ(Select_GetListBounds(list, WordOf(&bounds)), NoBounds) << "handles never calculated";
    EXPECT_EQ(std::tuple(bounds.left, bounds.top, bounds.right, bounds.bottom), std::tuple(1, 2, 3, 4));
    // An element the layout does not have gives no handles.
    SelectionItem missing{objects::Riser, 40, 40, 0, ChartRect{0, 0, 0, 0}};
    // Series 40 and group 40 lie outside the chart, so the engine finds no element to measure.
    EXPECT_EQ(Select_CalcHandlesItem(environment(), WordOf(&missing)), 0);
    EXPECT_EQ(Select_GetListBounds(0, WordOf(&bounds)), NoBounds);
}

TEST_F(ChartSelectionCoordinates, TheHandlesAreInvertedAndASecondDrawingRestoresThePort)
{
    add(objects::Riser, 1, 2);
    ASSERT_EQ(Select_CalcHandlesList(environment(), list), 1);
    const ChartRect b = items().front().bounds;
    // A bar inside the port, with room between its handles.
    ASSERT_GT(b.right - b.left, 4 * HandleHalf + 2);
    ASSERT_GT(b.bottom - b.top, 4 * HandleHalf + 2);
    // Every handle, and the pixel probed just right of one, must lie on the 400 by 300 surface;
    // otherwise the count would miss pixels or the probe would read outside the image.
    ASSERT_TRUE(b.left > HandleHalf && b.top > HandleHalf && b.right + HandleHalf + 1 < 400 && b.bottom + HandleHalf < 300);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
    cairo_t* port = cairo_create(surface);
    // On white, an inverted pixel is black, so anything not white counts as drawn.
    cairo_set_source_rgb(port, 1, 1, 1);
    cairo_paint(port);
    // Cairo requires a flush before the image's bytes are read directly; the same holds after each
    // drawing below.
    cairo_surface_flush(surface);
    // Rows may be padded, so their distance comes from cairo rather than from the width times 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const auto pixel = [&](int32_t x, int32_t y) {
        uint32_t value = 0;
        std::memcpy(&value, cairo_image_surface_get_data(surface) + y * stride + x * 4, 4);
        // The upper 8 bits of an RGB24 pixel are unused and may hold anything, so they are masked
        // off.
        return value & 0xFFFFFF;
    };
    const auto inverted = [&] {
        int32_t count = 0;
        for (int32_t y = 0; y < 300; ++y) {
            for (int32_t x = 0; x < 400; ++x)
                count += pixel(x, y) != 0xFFFFFFu ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(DESetPortInfo(environment(), WordOf(port), 0), 1);
    ASSERT_EQ(Select_DrawXorList(environment(), list), 1);
    cairo_surface_flush(surface);
    const int32_t midX = b.left + (b.right - b.left) / 2, midY = b.top + (b.bottom - b.top) / 2;
    // The last case works out its own answer: the pixel just below the top left handle is inverted
    // only when the left middle handle reaches up to it. At a height of 15 the middle is 7 down
    // and its handle starts at 4, exactly that pixel; on a taller bar it stays white.
    struct Case {
        int32_t x, y;
        bool inverted;
    } cases[] = {
        {b.left, b.top, true}, {b.right, b.bottom, true}, {midX, b.top, true}, {b.left, midY, true},
        {b.right + HandleHalf, b.top - HandleHalf, true}, {b.right + HandleHalf + 1, b.top, false},
        {midX, midY, false}, {b.left, b.top + HandleHalf + 1, b.top + HandleHalf + 1 >= midY - HandleHalf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.inverted ? 0u : 0xFFFFFFu) << c.x << "," << c.y;
    // Eight handles of 7 by 7 pixels, apart on a bar this large, and nothing else.
    const int32_t side = 2 * HandleHalf + 1;
    // 8 * 7 * 7 = 392 pixels.
    EXPECT_EQ(inverted(), HandleCount * side * side);
    // The list has a single item, so drawing that item inverts the same pixels the list drawing
    // did and brings the port back to white.
    ASSERT_EQ(Select_DrawXorItem(environment(), Select_GetFirstItem(list, 0)), 1);
    cairo_surface_flush(surface);
    EXPECT_EQ(inverted(), 0);
    (void)DESetPortInfo(environment(), 0, 0);
    // The environment was given port 0 just before, so it no longer refers to the context
    // destroyed here.
    cairo_destroy(port);
    cairo_surface_destroy(surface);
}

} // namespace
