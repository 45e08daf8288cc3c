// Drawing, layout, element hits, tooltips and dragging over the engine.
#include "tests/chartbridge/chart/ChartFeedSupport.h"

#include <tuple>
#include <utility>

using namespace chartengine;
using charttest::FeedFixture;
using charttest::LaidOutBarChart;

namespace {

// Helpers that read the geometry through the selection. boundsOf and centreOf therefore leave
// their element selected, and the drag and cursor tests rely on that.
class ChartDrawingSelection : public LaidOutBarChart {
protected:
    std::vector<int16_t> plotRect()
    {
        int16_t rect[4] = {};
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void.
        EXPECT_TRUE(bridge->getGraphAttribute(attr::PlotRect, rect));
        return {rect[0], rect[1], rect[2], rect[3]};
    }
    // The laid-out element's bounds, from the selection's item (which stays
    // selected).
    ChartRect boundsOf(ChartElement element)
    {
        // selectElement takes pointers and may rewrite what they point to; `element` is passed by
        // value, so the caller's copy keeps its indices.
        EXPECT_EQ(bridge->selectElement(&element.object, &element.series, &element.group), S_OK);
        const auto items = bridge->selectedItems();
        EXPECT_EQ(items.size(), 1u);
        // The failed EXPECT above does not stop the function, so front() must be kept from an
        // empty list.
        return items.empty() ? ChartRect{0, 0, 0, 0} : items.front()->bounds;
    }
    // Drags from `from` by (dx, dy) and drops, as the designer does.
    void drag(POINT from, int32_t dx, int32_t dy)
    {
        // Acts on the current selection: the caller must have selected the element last, usually
        // through centreOf or boundsOf. A failing ASSERT leaves this helper but not the test that
        // called it.
        int16_t started = 0;
        ASSERT_EQ(bridge->beginDrag(from.x, from.y, &started), S_OK);
        ASSERT_EQ(started, 1);
        ASSERT_EQ(bridge->trackDrag(nullptr, from.x + dx, from.y + dy), S_OK);
        int16_t moved = 0;
        // The feedback call reports whether the drag moved and comes before endDrag. An offset
        // under five pixels would fail here, so callers pass a larger one.
        ASSERT_EQ(bridge->drawDragFeedback(nullptr, 0, 0, &moved), S_OK);
        ASSERT_EQ(moved, 1);
        ASSERT_EQ(bridge->endDrag(), S_OK);
        // The new place shows in the bounds only after another layout. It uses the 400 by 300
        // rectangle, so callers have to measure their earlier bounds in the same one.
        bridge->layoutOnce(nullptr, 0, 0, 400, 300, true);
    }
    // The centre of the laid-out element, from the selection's item.
    POINT centreOf(ChartElement element)
    {
        EXPECT_EQ(bridge->selectElement(&element.object, &element.series, &element.group), S_OK);
        const auto items = bridge->selectedItems();
        EXPECT_EQ(items.size(), 1u);
        if (items.empty())
            return POINT{-1, -1};
        const ChartRect& bounds = items.front()->bounds;
        return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }
};

TEST_F(ChartDrawingSelection, TheTooManyPointsMessageNamesTheLimitAndTheRequest)
{
    struct Case {
        // The message gives the sum of the two, up to 60000. 32000 + 8000 reads 40000 and 32000 +
        // 28000 reads 60000, but one point more, or 16000 + 100000, reads "60000+".
        int32_t limit, truncated;
        const char16_t* limitText;
        const char16_t* requestText;
    } cases[] = {
        {32000, 8000, u"at most 32000 data", u"but 40000 are"},
        {32000, 28000, u"at most 32000 data", u"but 60000 are"},
        {32000, 28001, u"at most 32000 data", u"but 60000+ are"},
        {16000, 100000, u"at most 16000 data", u"but 60000+ are"},
    };
    for (const Case& c : cases) {
        const std::u16string text = DSChartBridge::tooManyPointsMessage(c.limit, c.truncated);
        EXPECT_NE(text.find(c.limitText), std::u16string::npos) << c.truncated;
        EXPECT_NE(text.find(c.requestText), std::u16string::npos) << c.truncated;
        EXPECT_EQ(text.find(u"99999999"), std::u16string::npos);
    }
}

TEST_F(ChartDrawingSelection, APlotRectangleMovedByTheEngineStaysAndAResizeIsUndone)
{
    const std::vector<int16_t> first = plotRect();
    // The same 400 by 300 size, shifted by (50, 20): the stored rectangle follows the shift and
    // keeps its width.
    bridge->layoutOnce(nullptr, 50, 20, 450, 320, true);
    const std::vector<int16_t> moved = plotRect();
    EXPECT_EQ(moved[0], first[0] + 50);
    EXPECT_EQ(moved[1], first[1] + 20);
    EXPECT_EQ(moved[2] - moved[0], first[2] - first[0]);
    bridge->layoutOnce(nullptr, 0, 0, 800, 600, true);
    // The comparison is with `moved`, not `first`: a layout at another size leaves the graph's
    // rectangle as it stood just before.
    EXPECT_EQ(plotRect(), moved);
}

TEST_F(ChartDrawingSelection, ColourByAndItsCompanionAreWrittenBackAfterADraw)
{
    bridge->setGraphWord(attr::ColourBy, 2);
    // 7 is not one of the companion values the bridge sets itself in the dialog tests (0 and 1),
    // so finding it after the draw shows that the caller's own word is back.
    bridge->setGraphWord(attr::ColourByCompanion, 7);
    bridge->setGraphWord(attr::LegendMode, 3);
    EXPECT_EQ(bridge->drawChart(nullptr, 0, 0, 400, 300), S_OK);
    EXPECT_EQ(word(attr::ColourBy), 2);
    EXPECT_EQ(word(attr::ColourByCompanion), 7);
    EXPECT_EQ(word(attr::LegendMode), 3);
}

TEST_F(ChartDrawingSelection, TooltipsNameTheCellOrTheChart)
{
    // Series 1, group 2; the tooltip names them in that order.
    const POINT bar = centreOf(ChartElement{objects::Riser, 1, 2});
    BSTR text = nullptr;
    int16_t found = 0;
    ASSERT_EQ(bridge->getTooltipText(nullptr, 0, 0, 400, 300, bar.x, bar.y, &text, &found), S_OK);
    EXPECT_EQ(found, 1);
    // A std::u16string must not be built from a null pointer, so a null BSTR is read as an empty
    // text.
    EXPECT_EQ(std::u16string(text ? text : u""), u"cell 1,2");
    // The caller owns the returned string, and the next call overwrites the pointer.
    SysFreeString(text);
    // The background: the frame's corner.
    ASSERT_EQ(bridge->getTooltipText(nullptr, 0, 0, 400, 300, 1, 298, &text, &found), S_OK);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(std::u16string(text ? text : u""), u"Chart");
    SysFreeString(text);
    // An empty rectangle answers nothing.
    ASSERT_EQ(bridge->getTooltipText(nullptr, 0, 0, 0, 300, bar.x, bar.y, &text, &found), S_OK);
    // `text` still held the address freed above, so null proves that the call wrote to it.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(found, 0);
}

TEST_F(ChartDrawingSelection, ElementLabelsAreTheGridsRowOrColumnLabel)
{
    // A riser is named by its series, looked up among the row labels: series 1 gives "2002",
    // whatever its group. A legend entry is named by its group among the column labels, so group 1
    // gives "ON". A series without a label, such as 5, and a title give an empty text.
    key.grid.rowLabels = {{0, u"2001"}, {1, u"2002"}};
    key.grid.columnLabels = {{0, u"BC"}, {1, u"ON"}, {2, u"QC"}};
    struct Case {
        int16_t object, series, group;
        const char16_t* label;
    } cases[] = {{objects::Riser, 1, 2, u"2002"}, {objects::Legend, NoIndex, 1, u"ON"}, {objects::Riser, 5, 0, u""},
        {objects::Title, 0, 0, u""}};
    for (const Case& c : cases) {
        BSTR label = nullptr;
        ASSERT_EQ(bridge->getElementLabel(c.object, c.series, c.group, &label), S_OK);
        EXPECT_EQ(std::u16string(label ? label : u""), c.label) << c.object << "/" << c.series;
        SysFreeString(label);
    }
    EXPECT_EQ(bridge->getElementLabel(1, 0, 0, nullptr), E_POINTER);
}

TEST_F(ChartDrawingSelection, ADragStartsOnlyFivePixelsFromItsOrigin)
{
    // centreOf also selects the title, without which beginDrag would have nothing to start.
    const POINT title = centreOf(ChartElement{objects::Title, NoIndex, NoIndex});
    int16_t started = 0;
    ASSERT_EQ(bridge->beginDrag(title.x, title.y, &started), S_OK);
    ASSERT_EQ(started, 1);
    const RECT start = bridge->dragRects().front();
    // All cases run within one drag, and the distance counts from where it began, not from the
    // last point: going from (4, 0) to (-4, 4) covers eight pixels across and still does not count
    // as a move. Once five is reached, the rectangle shifts by the full 5, not by the excess over
    // the threshold.
    struct Case {
        int32_t dx, dy;
        bool moved;
        int32_t shift;
    } cases[] = {{4, 0, false, 0}, {-4, 4, false, 0}, {0, -4, false, 0}, {5, 0, true, 5}};
    for (const Case& c : cases) {
        ASSERT_EQ(bridge->trackDrag(nullptr, title.x + c.dx, title.y + c.dy), S_OK);
        EXPECT_EQ(bridge->dragMoved(), c.moved) << c.dx << "," << c.dy;
        EXPECT_EQ(bridge->dragRects().front().left, start.left + c.shift);
        EXPECT_EQ(bridge->dragRects().front().top, start.top);
    }
    int16_t moved = 0;
    ASSERT_EQ(bridge->drawDragFeedback(nullptr, 0, 0, &moved), S_OK);
    EXPECT_EQ(moved, 1);
    // The feedback call also ends the tracking; endDrag has not been called here.
    EXPECT_FALSE(bridge->dragTracking());
}

TEST_F(ChartDrawingSelection, ADragAcrossTheBorderKeepsItsHorizontalEdgesButMovesVertically)
{
    const POINT title = centreOf(ChartElement{objects::Title, NoIndex, NoIndex});
    int16_t started = 0;
    ASSERT_EQ(bridge->beginDrag(title.x, title.y, &started), S_OK);
    ASSERT_EQ(started, 1);
    const RECT start = bridge->dragRects().front();
    // The two axes are judged apart. The -300 is dropped whole rather than cut short at the
    // border, since left and right stay exactly where they were, while the 20 downwards applies in
    // full.
    ASSERT_EQ(bridge->trackDrag(nullptr, title.x - 300, title.y + 20), S_OK);
    const RECT after = bridge->dragRects().front();
    EXPECT_EQ(after.left, start.left);
    EXPECT_EQ(after.right, start.right);
    EXPECT_EQ(after.top, start.top + 20);
    EXPECT_EQ(after.bottom, start.bottom + 20);
}

TEST_F(ChartDrawingSelection, NothingToDragWithoutAMovableSelection)
{
    (void)centreOf(ChartElement{objects::Riser, 0, 0});
    // A riser is selected, and data elements cannot be dragged. Starting at 1 shows that the call
    // writes the 0.
    int16_t started = 1;
    ASSERT_EQ(bridge->beginDrag(10, 10, &started), S_OK);
    EXPECT_EQ(started, 0);
    // Tracking without a drag is accepted with S_OK and changes nothing.
    ASSERT_EQ(bridge->trackDrag(nullptr, 100, 100), S_OK);
    EXPECT_FALSE(bridge->dragMoved());
    int16_t moved = 1;
    ASSERT_EQ(bridge->drawDragFeedback(nullptr, 0, 0, &moved), S_OK);
    EXPECT_EQ(moved, 0);
}

TEST_F(ChartDrawingSelection, AMovedTitleIsLaidOutAndHitWhereItWasDropped)
{
    const ChartElement title{objects::Title, NoIndex, NoIndex};
    const ChartRect before = boundsOf(title);
    // Called after boundsOf, it leaves the title selected for the drag.
    const POINT centre = centreOf(title);
    drag(centre, -30, 50);
    const ChartRect after = boundsOf(title);
    // Each tuple holds the new edge, the old edge and the expected shift. Opposite edges shift
    // alike, so the title keeps its size to within the tolerance.
    for (const auto& [moved, was, by] : {std::tuple{after.left, before.left, -30}, {after.right, before.right, -30},
             {after.top, before.top, 50}, {after.bottom, before.bottom, 50}})
        EXPECT_NEAR(moved, was + by, 1);
    int16_t object = 0, series = 0, group = 0;
    (void)bridge->clearSelection();
    // The selection has been cleared, so the hit has to come from where the title is laid out.
    ASSERT_EQ(bridge->hitTest(centre.x - 30, centre.y + 50, &object, &series, &group), S_OK);
    EXPECT_EQ(object, objects::Title);
    ASSERT_EQ(bridge->hitTest(centre.x, centre.y, &object, &series, &group), S_OK);
    EXPECT_NE(object, objects::Title) << "the title left its place";
    // The placement is the graph's: a larger rectangle keeps it in step.
    bridge->layoutOnce(nullptr, 0, 0, 800, 600, true);
    // 800 by 600 doubles both sides, so the dropped position doubles too. The tolerance is 2
    // because a rounding error of one pixel in `after` is doubled with it.
    const ChartRect doubled = boundsOf(title);
    EXPECT_NEAR(doubled.left, 2 * after.left, 2);
    EXPECT_NEAR(doubled.top, 2 * after.top, 2);
}

TEST_F(ChartDrawingSelection, AHandleMovesOnlyTheEdgesItLiesOnAndShowsItsSizingCursor)
{
    const ChartElement title{objects::Title, NoIndex, NoIndex};
    struct Case {
        // Handles 0 to 3 are the corners top left, top right, bottom left and bottom right; 4 to 7
        // are the middles of the top, right, left and bottom edges.
        int16_t handle;
        // The edges that follow: left, top, right, bottom.
        bool left, top, right, bottom;
        uint16_t cursor;
    } cases[] = {
        {0, true, true, false, false, DSChartBridge::SizeNwSeCursor},
        {1, false, true, true, false, DSChartBridge::SizeNeSwCursor},
        {2, true, false, false, true, DSChartBridge::SizeNeSwCursor},
        {3, false, false, true, true, DSChartBridge::SizeNwSeCursor},
        {4, false, true, false, false, DSChartBridge::SizeNsCursor},
        {5, false, false, true, false, DSChartBridge::SizeWeCursor},
        {6, true, false, false, false, DSChartBridge::SizeWeCursor},
        {7, false, false, false, true, DSChartBridge::SizeNsCursor},
    };
    for (const Case& c : cases) {
        (void)bridge->layoutWithDefaults(nullptr, 0, 0, 400, 300);
        // The title was resized in the pass before. Defaults followed by a layout give each handle
        // the same starting bounds.
        bridge->layoutOnce(nullptr, 0, 0, 400, 300, true);
        const ChartRect before = boundsOf(title);
        const int32_t midX = before.left + (before.right - before.left) / 2;
        const int32_t midY = before.top + (before.bottom - before.top) / 2;
        // The order must match the handle numbers, because `c.handle` is the index.
        const POINT points[] = {{before.left, before.top}, {before.right, before.top}, {before.left, before.bottom},
            {before.right, before.bottom}, {midX, before.top}, {before.right, midY}, {before.left, midY},
            {midX, before.bottom}};
        const POINT at = points[c.handle];
        int16_t object = 0, series = 0, group = 0;
        ASSERT_EQ(bridge->hitTest(at.x, at.y, &object, &series, &group), S_OK);
        EXPECT_EQ(object, objects::Title) << c.handle;
        void* cursor = nullptr;
        ASSERT_EQ(bridge->getCursor(at.x, at.y, &cursor), S_OK);
        // The cursor comes back as a resource number stored in the pointer, so it is compared as
        // an integer and never dereferenced.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(cursor), c.cursor) << c.handle;
        // Both offsets pass the five-pixel threshold, and they differ so that mixed-up axes would
        // show.
        drag(at, 12, 8);
        // The dragged element can still be asked for after endDrag.
        EXPECT_EQ(bridge->dragElement().object, objects::Title);
        const ChartRect after = boundsOf(title);
        // With handle 1, the top right corner, right grows by 12 and top by 8, while left and
        // bottom stay; the title gets wider and lower.
        EXPECT_NEAR(after.left, before.left + (c.left ? 12 : 0), 1) << c.handle;
        EXPECT_NEAR(after.top, before.top + (c.top ? 8 : 0), 1) << c.handle;
        EXPECT_NEAR(after.right, before.right + (c.right ? 12 : 0), 1) << c.handle;
        EXPECT_NEAR(after.bottom, before.bottom + (c.bottom ? 8 : 0), 1) << c.handle;
    }
}

TEST_F(ChartDrawingSelection, AMovedLegendFitsItsEntriesAndDefaultsPutEverythingBack)
{
    const ChartElement legend{objects::Legend, NoIndex, NoIndex};
    const ChartElement title{objects::Title, NoIndex, NoIndex};
    const ChartRect legendBefore = boundsOf(legend);
    const ChartRect titleBefore = boundsOf(title);
    drag(centreOf(title), 0, 40);
    // The argument is evaluated before the drag starts, so the selection passes from the title to
    // the legend in time.
    drag(centreOf(legend), -150, 20);
    const ChartRect moved = boundsOf(legend);
    EXPECT_NEAR(moved.left, legendBefore.left - 150, 1);
    EXPECT_NEAR(moved.top, legendBefore.top + 20, 1);
    // Two series: two lines and the margins.
    EXPECT_NEAR(moved.bottom - moved.top, 2 * LegendEntryHeight + 2 * LegendMargin, 1);
    // Drops both dragged placements at once. The layout after it is what brings the bounds back,
    // and they are compared exactly, without a tolerance.
    ASSERT_EQ(bridge->layoutWithDefaults(nullptr, 0, 0, 400, 300), S_OK);
    bridge->layoutOnce(nullptr, 0, 0, 400, 300, true);
    for (const auto& [element, was] : {std::pair{legend, legendBefore}, std::pair{title, titleBefore}}) {
        const ChartRect now = boundsOf(element);
        EXPECT_EQ(std::tuple(now.left, now.top, now.right, now.bottom),
            std::tuple(was.left, was.top, was.right, was.bottom))
            << element.object;
    }
}

TEST_F(ChartDrawingSelection, ThePlotAreaMovesAndResizesAndItsBarsStandInIt)
{
    const ChartElement plot{objects::PlotArea, NoIndex, NoIndex};
    const ChartElement bar{objects::Riser, 1, 2};
    struct Case {
        int16_t handle; // -1: the area itself
        int32_t dx, dy;
        // How far each edge follows: left, top, right, bottom.
        int32_t left, top, right, bottom;
    } cases[] = {
        {-1, -20, 15, -20, 15, -20, 15},
        {3, 12, 8, 0, 0, 12, 8},
        {0, 30, -10, 30, -10, 0, 0},
        {7, 5, 15, 0, 0, 0, 15},
    };
    // Taken before any drag, as the reference each pass must return to.
    const ChartRect defaults = boundsOf(plot);
    for (const Case& c : cases) {
        // The defaults put the area back where the layout puts it.
        ASSERT_EQ(bridge->layoutWithDefaults(nullptr, 0, 0, 400, 300), S_OK);
        bridge->layoutOnce(nullptr, 0, 0, 400, 300, true);
        // Measured before the plot area: boundsOf selects what it measures, and the area has to be
        // selected last for the drag.
        const ChartRect barBefore = boundsOf(bar);
        // The area is the selection that is dragged.
        const ChartRect before = boundsOf(plot);
        // Proves that the defaults undid the previous pass's drag, so the offsets do not add up
        // from case to case.
        EXPECT_EQ(std::tuple(before.left, before.top, before.right, before.bottom),
            std::tuple(defaults.left, defaults.top, defaults.right, defaults.bottom));
        const POINT points[] = {{before.left, before.top}, {before.right, before.top}, {before.left, before.bottom},
            {before.right, before.bottom}, {(before.left + before.right) / 2, before.top},
            {before.right, (before.top + before.bottom) / 2}, {before.left, (before.top + before.bottom) / 2},
            {(before.left + before.right) / 2, before.bottom}};
        // A point of the area away from its handles.
        const POINT body{before.left + 10, before.top + 10};
        drag(c.handle < 0 ? body : points[c.handle], c.dx, c.dy);
        const ChartRect after = boundsOf(plot);
        EXPECT_NEAR(after.left, before.left + c.left, 1) << c.handle;
        EXPECT_NEAR(after.top, before.top + c.top, 1) << c.handle;
        EXPECT_NEAR(after.right, before.right + c.right, 1) << c.handle;
        EXPECT_NEAR(after.bottom, before.bottom + c.bottom, 1) << c.handle;
        // The graph keeps a moved plot rectangle; a resized one is put back.
        const bool resized = c.left != c.right || c.top != c.bottom;
        const ChartRect kept = resized ? before : after;
        // Read from the graph and not from the layout: after a resize it holds the old rectangle
        // although the area is already laid out at its new size.
        const std::vector<int16_t> stored = plotRect();
        EXPECT_EQ(std::tuple(stored[0], stored[1], stored[2], stored[3]),
            std::tuple(kept.left, kept.top, kept.right, kept.bottom))
            << c.handle;
        // The bar keeps its share of the area: its height scales with the
        // area's, and its offsets from the area's edges scale with them.
        const ChartRect barAfter = boundsOf(bar);
        // The cast prevents an integer division, which would cut the scale down to a whole number.
        // Were the area 200 high, handle 3 with its 8 pixels would give 208 / 200 = 1.04, and a
        // bar of 100 would become 104.
        const double heightScale = double(after.bottom - after.top) / (before.bottom - before.top);
        const double widthScale = double(after.right - after.left) / (before.right - before.left);
        EXPECT_NEAR(barAfter.bottom - barAfter.top, (barBefore.bottom - barBefore.top) * heightScale, 2) << c.handle;
        EXPECT_NEAR(barAfter.left - after.left, (barBefore.left - before.left) * widthScale, 2) << c.handle;
        // Measured upwards from the area's lower edge, so it holds also when that edge itself was
        // dragged.
        EXPECT_NEAR(after.bottom - barAfter.bottom, (before.bottom - barBefore.bottom) * heightScale, 2) << c.handle;
    }
}

TEST_F(ChartDrawingSelection, TheMoveCursorShowsInsideAMovableSelection)
{
    const ChartElement title{objects::Title, NoIndex, NoIndex};
    const ChartElement plot{objects::PlotArea, NoIndex, NoIndex};
    const ChartElement bar{objects::Riser, 0, 1};
    const uintptr_t move = DSChartBridge::MoveCursorResource;
    struct Case {
        ChartElement selected;
        int32_t dx, dy; // from the element's centre
        uintptr_t cursor;
    } cases[] = {
        {title, 0, 0, move},
        {plot, 0, 0, move},
        {bar, 0, 0, 0},        // data elements do not move
        {title, 0, 40, 0},     // below the title
        {plot, 0, -200, 0},    // above the plot
    };
    for (const Case& c : cases) {
        // Selects the element as well; the cursor depends on what is selected, not just on what
        // lies under the point.
        const POINT centre = centreOf(c.selected);
        // Starts non-null, so a null answer for "no cursor of its own" is seen to be written.
        void* cursor = reinterpret_cast<void*>(1);
        ASSERT_EQ(bridge->getCursor(centre.x + c.dx, centre.y + c.dy, &cursor), S_OK);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(cursor), c.cursor) << c.selected.object << " " << c.dy;
    }
    // Twice the rectangle: the bounds follow the layout.
    bridge->layoutOnce(nullptr, 0, 0, 800, 600, true);
    const POINT centre = centreOf(title);
    void* cursor = nullptr;
    ASSERT_EQ(bridge->getCursor(centre.x, centre.y, &cursor), S_OK);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cursor), move);
}

TEST_F(ChartDrawingSelection, ARectangleOverBarsGivesTheirSeriesAndGroups)
{
    struct Case {
        ChartElement from, to;
        int32_t firstSeries, firstGroup, lastSeries, lastGroup;
    } cases[] = {
        {{objects::Riser, 0, 1}, {objects::Riser, 1, 2}, 0, 1, 1, 2},
        {{objects::Riser, 0, 0}, {objects::Riser, 1, 0}, 0, 0, 1, 0},
        {{objects::Riser, 1, 1}, {objects::Riser, 1, 1}, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The two bars are opposite corners of the range. The rectangle around both also takes in
        // the bars between them: from (0, 1) to (1, 2) it covers series 0 to 1 and groups 1 to 2.
        const ChartRect a = boundsOf(c.from);
        const ChartRect b = boundsOf(c.to);
        (void)bridge->clearSelection();
        int32_t s0 = -1, g0 = -1, s1 = -1, g1 = -1, result = -1;
        // Drawn in by one pixel on each side, so that it does not touch a neighbouring bar.
        ASSERT_EQ(bridge->selectDataRange(std::min(a.left, b.left) + 1, std::min(a.top, b.top) + 1,
                      std::max(a.right, b.right) - 1, std::max(a.bottom, b.bottom) - 1, &s0, &g0, &s1, &g1, &result),
            S_OK);
        EXPECT_EQ(result, 1) << c.firstGroup;
        EXPECT_EQ(std::tuple(s0, g0, s1, g1), std::tuple(c.firstSeries, c.firstGroup, c.lastSeries, c.lastGroup));
    }
}

TEST_F(ChartDrawingSelection, AnUnknownElementBecomesNoElementWhenSelected)
{
    // All three are read and written. Indices that fit no element are not an error: the call
    // returns S_OK, rewrites them to object 1 without series or group, and selects nothing.
    int16_t object = 257, series = 40, group = 40;
    ASSERT_EQ(bridge->selectElement(&object, &series, &group), S_OK);
    EXPECT_EQ(object, 1);
    EXPECT_EQ(series, NoIndex);
    EXPECT_EQ(group, NoIndex);
    EXPECT_TRUE(bridge->selectedItems().empty());
}

} // namespace

namespace {

// Runs the range selection on a chart with markers in place of bars. The set-up goes in order:
// attach the key, set the type, push the data, then lay out, since the markers have bounds only
// after that.
class ChartDataRangeSelection : public FeedFixture {
protected:
    void SetUp() override
    {
        FeedFixture::SetUp();
        key.style.graphType = 1;
        attach();
        ASSERT_EQ(bridge->setGraphType(1, 10), 1);
        ASSERT_EQ(bridge->pushData(), 1);
        bridge->layoutOnce(nullptr, 0, 0, 400, 300, true);
    }
    // The markers' bounds of a series and group.
    RECT markerOf(int16_t series, int16_t group)
    {
        ChartElement element{objects::Marker, series, group};
        EXPECT_EQ(bridge->selectElement(&element.object, &element.series, &element.group), S_OK);
        // `auto` makes this a container of its own, so it keeps its entry after the selection is
        // cleared below.
        const auto items = bridge->selectedItems();
        EXPECT_EQ(items.size(), 1u);
        (void)bridge->clearSelection();
        if (items.empty())
            return RECT{};
        const ChartRect& b = items.front()->bounds;
        return RECT{b.left, b.top, b.right, b.bottom};
    }
};

TEST_F(ChartDataRangeSelection, ARectangleOverSomeMarkersGivesTheirRangeAndOverAllKeepsTheSelection)
{
    // markerOf clears the selection after measuring, so the range call starts with nothing
    // selected.
    const RECT first = markerOf(0, 0);
    const RECT second = markerOf(1, 1);
    int32_t s0 = -1, g0 = -1, s1 = -1, g1 = -1, result = -1;
    ASSERT_EQ(bridge->selectDataRange(std::min(first.left, second.left), std::min(first.top, second.top),
                  std::max(first.right, second.right), std::max(first.bottom, second.bottom), &s0, &g0, &s1, &g1,
                  &result),
        S_OK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(s0, 0);
    EXPECT_EQ(g0, 0);
    EXPECT_EQ(s1, 1);
    // An upper bound, not an exact value: the rectangle reaches no further than group 1.
    EXPECT_LE(g1, 1);
    // A partial range is reported through the four numbers and leaves nothing selected.
    EXPECT_TRUE(bridge->selectedItems().empty());

    ASSERT_EQ(bridge->selectDataRange(0, 0, 400, 300, &s0, &g0, &s1, &g1, &result), S_OK);
    // Over the whole chart the result is 0 and the selection carries the answer instead.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(bridge->selectedItems().empty());
    (void)bridge->clearSelection();

    ASSERT_EQ(bridge->selectDataRange(-50, -50, -40, -40, &s0, &g0, &s1, &g1, &result), S_OK);
    // Outside the chart the result is 0 as well; the empty selection is what tells this case from
    // the one above.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(bridge->selectedItems().empty());
}

} // namespace

namespace {

TEST_F(ChartDrawingSelection, ACloneWithoutTheSelectionLosesOnlyTheSelectedElements)
{
    (void)centreOf(ChartElement{objects::Title, NoIndex, NoIndex});
    ChartElement bar{objects::Riser, 1, 2};
    // Adds to the title that centreOf selected; selectElement would have replaced it.
    ASSERT_EQ(bridge->addElementToSelection(&bar.object, &bar.series, &bar.group), S_OK);
    ChartWord clone = 0;
    // The clone belongs to the caller, who frees it once the checks are done.
    ASSERT_EQ(bridge->cloneWithoutSelection(&clone), S_OK);
    ASSERT_NE(clone, 0);
    char16_t title[300] = {};
    ASSERT_EQ(GetGraphTitle(clone, WordOf(title)), 1);
    EXPECT_EQ(std::u16string(title), u"");
    // The buffer was left empty by the clone's title, so "Sales" can come only from the original
    // graph.
    ASSERT_EQ(GetGraphTitle(graph, WordOf(title)), 1);
    EXPECT_EQ(std::u16string(title), u"Sales");
    // readBack works on the fixture's `graph`, so the clone is put there for one call and the
    // original restored right after.
    const ChartWord original = graph;
    graph = clone;
    auto copied = readBack();
    graph = original;
    auto kept = readBack();
    EXPECT_FALSE(copied->value(1, 2).has_value());
    EXPECT_TRUE(kept->value(1, 2).has_value());
    // The other series in the same group keeps its value: the selected cell is emptied, not its
    // whole group.
    EXPECT_EQ(copied->value(0, 2), kept->value(0, 2));
    (void)bridge->freeGraph(clone);
    EXPECT_EQ(bridge->cloneWithoutSelection(nullptr), E_POINTER);
}

} // namespace
