// A chart's legend, data points and shapes through IGraphObject: the legend
// position's own numbers, the sizes in the engine's units, and markers told
// to the engine alone, on the chart's own graph.
#include "tests/automation/reportobjects/ChartLookFixture.h"

namespace {

using ChartLegendTest = ChartLookFixture;

// Runs one table of positions through put, get and the style's stored number. Numbers 0 to 2 and 7
// are accepted and turned into a known place, while 3, 8 and -1 are refused and leave the legend
// at the right.
TEST_F(ChartLegendTest, LegendPositionsMapToTheStylesPlaces)
{
    // The put value is a plain number so that values without an enumerator can be tried too. As an
    // example, a put of 1 answers S_OK, reads back as lmPlaceBottom and is stored as 2, so the
    // three numbers of a row need not agree.
    struct PositionCase {
        int32_t put;
        HRESULT answer;
        int32_t reads;
        uint32_t stored;
    };
    // Each from a legend at the right (stored 0).
    const PositionCase cases[] = {
        {lmPlaceLeft, S_OK, lmPlaceLeft, 1},
        {0, S_OK, lmPlaceRight, 0},
        {1, S_OK, lmPlaceBottom, 2},
        {lmPlaceBottom, S_OK, lmPlaceBottom, 2},
        {lmPlaceRight, S_OK, lmPlaceRight, 0},
        {7, S_OK, lmPlaceRight, 0},
        {2, S_OK, lmPlaceRight, 0},
        {3, E_INVALIDARG, lmPlaceRight, 0},
        {8, E_INVALIDARG, lmPlaceRight, 0},
        {-1, E_INVALIDARG, lmPlaceRight, 0},
    };
    for (const PositionCase& c : cases) {
        // Written straight into the style, past the put, so every case starts from the right-hand
        // legend without a recorded change.
        style().legendPosition = 0;
        EXPECT_EQ(chart->put_LegendPosition(static_cast<LMLegendPosition>(c.put)), c.answer) << c.put;
        LMLegendPosition position = static_cast<LMLegendPosition>(0);
        ASSERT_EQ(chart->get_LegendPosition(&position), S_OK);
        EXPECT_EQ(position, c.reads) << c.put;
        EXPECT_EQ(style().legendPosition, c.stored) << c.put;
        // A put that ends at the right has changed nothing, whether it was refused (3) or accepted
        // (7), so the report must show no trace of it.
        if (c.stored != 0)
            expectChartChanged(*model);
        else
            expectChartUntouched(*model);
        // Drops what this case recorded; otherwise an untouched chart could not be told from a
        // changed one in the next case.
        settleCharts();
    }
    // The number goes in directly, and -7 marks the caller's variable. The get answers S_OK
    // without writing to it, so a caller has to initialise the variable itself.
    style().legendPosition = 9;
    LMLegendPosition untouched = static_cast<LMLegendPosition>(-7);
    ASSERT_EQ(chart->get_LegendPosition(&untouched), S_OK);
    EXPECT_EQ(untouched, -7) << "a place the style does not know leaves the answer alone";
}

// For each of the three sizes a number outside the enumeration is refused first, then a valid one
// is put and looked up in the style. The refused puts must not reach the engine, which the count
// at the end proves.
TEST_F(ChartLegendTest, SizesReachTheEnginesUnits)
{
    EXPECT_EQ(chart->put_PieSize(static_cast<LMPieSize>(8)), E_INVALIDARG);
    ASSERT_EQ(chart->put_PieSize(lmMinimumPieSize), S_OK);
    // Starts at the opposite end of the scale, so a get that wrote nothing would fail the
    // comparison.
    LMPieSize pie = lmMaximumPieSize;
    ASSERT_EQ(chart->get_PieSize(&pie), S_OK);
    EXPECT_EQ(pie, lmMinimumPieSize);
    // The style keeps the engine's number, not the enumerator: the minimum pie is 64, and the get
    // has to turn 64 back into lmMinimumPieSize.
    EXPECT_EQ(style().getPieSizeWord(), 64);
    expectChartChanged(*model);
    settleCharts();

    EXPECT_EQ(chart->put_BarSize(static_cast<LMBarSize>(5)), E_INVALIDARG);
    ASSERT_EQ(chart->put_BarSize(lmMaximumBarSize), S_OK);
    EXPECT_EQ(style().getBarSizePercent(), 99);
    LMBarSize bar = lmMinimumBarSize;
    ASSERT_EQ(chart->get_BarSize(&bar), S_OK);
    EXPECT_EQ(bar, lmMaximumBarSize);
    expectChartChanged(*model);
    settleCharts();

    EXPECT_EQ(chart->put_SliceDetachment(static_cast<LMSliceDetachment>(3)), E_INVALIDARG);
    ASSERT_EQ(chart->put_SliceDetachment(lmLargestSlice), S_OK);
    EXPECT_EQ(style().sliceDetachment, 2u);
    // The counter runs through the whole test and settleCharts leaves it alone: pie, bar and slice
    // give one push each, the three refused puts none.
    EXPECT_EQ(engine().stylePushes, 3);
}

// Marker puts take another way than the sizes: the style stores the value, and the engine gets a
// separate call with the graph handle and the new value.
TEST_F(ChartLegendTest, MarkersAreToldToTheEngineAlone)
{
    EXPECT_EQ(chart->put_MarkerSize(static_cast<LMMarkerSize>(5)), E_INVALIDARG);
    ASSERT_EQ(chart->put_MarkerSize(lmLargeMarkers), S_OK);
    // Settled between the two sizes so that the later check for a change speaks of the second put
    // alone. The engine's list of marker sizes outlives it and holds both.
    settleCharts();
    ASSERT_EQ(chart->put_MarkerSize(lmMediumMarkers), S_OK);
    EXPECT_EQ(style().getMarkerSizeValue(), 750);
    LMMarkerSize size = lmSmallMarkers;
    ASSERT_EQ(chart->get_MarkerSize(&size), S_OK);
    EXPECT_EQ(size, lmMediumMarkers);
    ASSERT_EQ(engine().markerSizes.size(), 2u);
    EXPECT_EQ(engine().markerSizes[1].value, 750);
    EXPECT_EQ(engine().markerSizes[1].graph, style().getGraphHandle());
    EXPECT_EQ(engine().stylePushes, 0) << "the style is not pushed as a whole";
    expectChartChanged(*model);
    settleCharts();

    RDChartObject* otherModel = nullptr;
    // A second chart in the report shows that the call is addressed to one graph: its shape must
    // stay, and its handle must differ from the one told.
    const ComPtr<IGraphObject> other = addChart(lmGroupGraph, otherModel);
    ASSERT_TRUE(other);
    const uint32_t otherShape = styleOf(*otherModel).markerShape;
    EXPECT_EQ(chart->put_MarkerShape(static_cast<LMMarkerShape>(2)), E_INVALIDARG);
    ASSERT_EQ(chart->put_MarkerShape(lmTriangleShape), S_OK);
    LMMarkerShape shape = lmRectangleShape;
    ASSERT_EQ(chart->get_MarkerShape(&shape), S_OK);
    EXPECT_EQ(shape, lmTriangleShape);
    EXPECT_EQ(styleOf(*otherModel).markerShape, otherShape);
    ASSERT_EQ(engine().markerShapes.size(), 1u);
    EXPECT_EQ(engine().markerShapes[0].value, lmTriangleShape);
    EXPECT_EQ(engine().markerShapes[0].graph, style().getGraphHandle());
    EXPECT_NE(engine().markerShapes[0].graph, styleOf(*otherModel).getGraphHandle());
    expectChartChanged(*model);
    settleCharts();

    // The shape is already a triangle, so the put succeeds without another call to the engine and
    // without a change in the report.
    ASSERT_EQ(chart->put_MarkerShape(lmTriangleShape), S_OK);
    EXPECT_EQ(engine().markerShapes.size(), 1u);
    expectChartUntouched(*model);
}

TEST_F(ChartLegendTest, ShownLegendLayoutAndDataPoints)
{
    ASSERT_EQ(chart->put_EnableShowLegend(VARIANT_FALSE), S_OK);
    settleCharts();
    // Any non-zero value counts as true: 5 is stored as 1 and read back as VARIANT_TRUE. The
    // legend was switched off before, so this put is a real change.
    ASSERT_EQ(chart->put_EnableShowLegend(5), S_OK);
    VARIANT_BOOL shown = VARIANT_FALSE;
    ASSERT_EQ(chart->get_EnableShowLegend(&shown), S_OK);
    EXPECT_EQ(shown, VARIANT_TRUE);
    EXPECT_EQ(style().enableShowLegend, 1);
    expectChartChanged(*model);
    settleCharts();
    ASSERT_EQ(chart->put_EnableShowLegend(VARIANT_TRUE), S_OK);
    expectChartUntouched(*model);

    EXPECT_EQ(chart->put_LegendLayout(static_cast<LMPieLegendLayout>(4)), E_INVALIDARG);
    ASSERT_EQ(chart->put_LegendLayout(lmNoneLayout), S_OK);
    LMPieLegendLayout layout = lmPercentLayout;
    ASSERT_EQ(chart->get_LegendLayout(&layout), S_OK);
    EXPECT_EQ(layout, lmNoneLayout);
    // Clears the change left by the layout, since the refused data points below must leave the
    // chart untouched.
    settleCharts();

    EXPECT_EQ(chart->put_DataPoint(static_cast<LMGraphDataPoint>(3)), E_INVALIDARG);
    EXPECT_EQ(chart->put_DataPoint(static_cast<LMGraphDataPoint>(-1)), E_INVALIDARG);
    expectChartUntouched(*model);
    ASSERT_EQ(chart->put_DataPoint(lmShowValue), S_OK);
    LMGraphDataPoint point = lmNone;
    ASSERT_EQ(chart->get_DataPoint(&point), S_OK);
    EXPECT_EQ(point, lmShowValue);
    expectChartChanged(*model);
}

// The order of the tests inside a put is the point here: the section's state comes first, the
// sinks after it.
TEST_F(ChartLegendTest, AClosedSectionRefusesBeforeTheSinksAreAsked)
{
    // The sink would agree to the edit, so the refusal can only come from the section, and the
    // empty list shows it was not even asked.
    SectionEditSink asking(S_OK);
    const auto advice = adviseSectionSink(chart.get(), IID_IPropertyNotifySink, &asking);
    {
        const ChartInstanceSection instances(chartSection());
        EXPECT_EQ(chart->put_LegendPosition(lmPlaceRight), E_ACCESSDENIED);
        EXPECT_EQ(chart->put_MarkerShape(lmCircleShape), E_ACCESSDENIED);
    }
    EXPECT_TRUE(asking.asked.empty());
    expectChartUntouched(*model);
    // The model is checked before this call; afterwards only the interface is used, and both get
    // and put answer E_POINTER.
    orphanChart();
    VARIANT_BOOL shown = VARIANT_FALSE;
    EXPECT_EQ(chart->get_EnableShowLegend(&shown), E_POINTER);
    EXPECT_EQ(chart->put_MarkerSize(lmSmallMarkers), E_POINTER);
}

} // namespace
