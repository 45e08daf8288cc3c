// A chart's axes through IGraphObject: ranges, gridlines, number formats,
// automatic range and scale, division; the series axis keeps nothing of its
// own but still changes the chart.
#include "tests/automation/reportobjects/ChartLookFixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Puts each axis property of a chart through IGraphObject, reads it back and compares it with the
// RDChartStyle behind it. Whole-number settings run from a table of ChartAxesSetting entries, in
// which put and get go through the interface and stored reads the style directly, so a mistake
// shared by put and get still shows. After a put the tests ask whether the chart changed and how
// often the engine was given a style. settleCharts and a reset of stylePushes then have to come
// before the next step, or the earlier change would be counted again.
struct ChartAxesSetting {
    const char* name;
    std::function<HRESULT(IGraphObject&, int32_t)> put;
    std::function<int32_t(IGraphObject&)> get;
    std::function<uint32_t(const RDChartStyle&)> stored;
    int32_t accepted;
    std::vector<int32_t> refused;
};

// Enum and LONG properties are both narrowed to int32_t here, which lets one table hold them all.
// A failed get is reported but still returns the zero it started with.
template <typename Value> int32_t chartAxesRead(HRESULT (IGraphObject::*get)(Value*), IGraphObject& chart)
{
    Value value{};
    EXPECT_EQ((chart.*get)(&value), S_OK);
    return static_cast<int32_t>(value);
}

// Value is deduced from the put and from the get, so an entry whose two members differ in type
// does not compile. The number is cast to that type unchecked, which is how out-of-range enum
// values reach the interface.
template <typename Value> auto chartAxesEntry(const char* name, HRESULT (IGraphObject::*put)(Value),
    HRESULT (IGraphObject::*get)(Value*), uint32_t RDChartStyle::*field, int32_t accepted,
    std::vector<int32_t> refused)
{
    // The lambdas copy the member pointers, so an entry stays usable after this function has
    // returned.
    return ChartAxesSetting{name,
        [put](IGraphObject& chart, int32_t value) { return (chart.*put)(static_cast<Value>(value)); },
        [get](IGraphObject& chart) { return chartAxesRead(get, chart); },
        [field](const RDChartStyle& style) { return style.*field; }, accepted, std::move(refused)};
}

const std::vector<ChartAxesSetting>& chartAxesSettings()
{
    using G = IGraphObject;
    using S = RDChartStyle;
    // Built on the first call and kept for the rest of the run; the reference returned below
    // therefore stays valid.
    static const std::vector<ChartAxesSetting> settings = {
        chartAxesEntry("GroupAxisGridline", &G::put_GroupAxisGridline, &G::get_GroupAxisGridline,
            &S::groupAxisGridline, 3, {4, -1}),
        chartAxesEntry("SeriesAxisGridline", &G::put_SeriesAxisGridline, &G::get_SeriesAxisGridline,
            &S::seriesAxisGridline, 2, {4, -1}),
        chartAxesEntry("DataAxisGridline", &G::put_DataAxisGridline, &G::get_DataAxisGridline, &S::dataAxisGridline,
            1, {4, -1}),
        chartAxesEntry("Data2AxisGridline", &G::put_Data2AxisGridline, &G::get_Data2AxisGridline,
            &S::data2AxisGridline, 3, {4}),
        chartAxesEntry("DataAxisNumberFormat", &G::put_DataAxisNumberFormat, &G::get_DataAxisNumberFormat,
            &S::dataAxisNumberFormat, 12, {-1, 13}),
        chartAxesEntry("Data2AxisNumberFormat", &G::put_Data2AxisNumberFormat, &G::get_Data2AxisNumberFormat,
            &S::data2AxisNumberFormat, 5, {-1, 13}),
        chartAxesEntry("DataValueNumberFormat", &G::put_DataValueNumberFormat, &G::get_DataValueNumberFormat,
            &S::dataValueNumberFormat, 8, {-1, 13}),
        chartAxesEntry("DataAxisDivisionMethod", &G::put_DataAxisDivisionMethod, &G::get_DataAxisDivisionMethod,
            &S::dataAxisDivisionMethod, 1, {2, -1}),
        chartAxesEntry("Data2AxisDivisionMethod", &G::put_Data2AxisDivisionMethod, &G::get_Data2AxisDivisionMethod,
            &S::data2AxisDivisionMethod, 1, {2}),
        chartAxesEntry("DataAxisDivisionNumber", &G::put_DataAxisDivisionNumber, &G::get_DataAxisDivisionNumber,
            &S::dataAxisDivisionNumber, 100, {0, 101, -5}),
        chartAxesEntry("Data2AxisDivisionNumber", &G::put_Data2AxisDivisionNumber,
            &G::get_Data2AxisDivisionNumber, &S::data2AxisDivisionNumber, 7, {0, 101}),
    };
    return settings;
}

using ChartAxesTest = ChartLookFixture;

TEST_F(ChartAxesTest, StoredSettingsTakeTheirRangeAndReadBack)
{
    for (const ChartAxesSetting& setting : chartAxesSettings()) {
        // Refused values come first, while the chart is still settled, so any trace they left
        // would show at once.
        for (const int32_t value : setting.refused) {
            EXPECT_EQ(setting.put(*chart, value), E_INVALIDARG) << setting.name << " " << value;
            expectChartUntouched(*model);
        }
        ASSERT_EQ(setting.put(*chart, setting.accepted), S_OK) << setting.name;
        EXPECT_EQ(setting.get(*chart), setting.accepted) << setting.name;
        EXPECT_EQ(setting.stored(style()), static_cast<uint32_t>(setting.accepted)) << setting.name;
        // A single put must push the style to the engine exactly once. The refused puts before it
        // are included in this count and must have added nothing.
        EXPECT_EQ(engine().stylePushes, 1) << setting.name;
        expectChartChanged(*model);
        settleCharts();
        // The counter is reset by hand so that the repeated put below can be checked against zero.
        engine().stylePushes = 0;

        // Storing the value already held must succeed without a push and without marking the chart
        // as changed.
        ASSERT_EQ(setting.put(*chart, setting.accepted), S_OK) << setting.name;
        EXPECT_EQ(engine().stylePushes, 0) << setting.name << ": unchanged";
        expectChartUntouched(*model);
    }
}

TEST_F(ChartAxesTest, RangesAreComparedExactly)
{
    // 1000.5 and -3.25 have exact binary forms, so plain equality is a fair comparison for them.
    ASSERT_EQ(chart->put_MaxDataAxisValue(1000.5), S_OK);
    double value = 0;
    ASSERT_EQ(chart->get_MaxDataAxisValue(&value), S_OK);
    EXPECT_EQ(value, 1000.5);
    expectChartChanged(*model);
    settleCharts();
    ASSERT_EQ(chart->put_MaxDataAxisValue(1000.5), S_OK);
    expectChartUntouched(*model);

    // Data axis and second data axis, minimum and maximum, get different values, so a put that
    // wrote to its neighbour's field would be caught.
    ASSERT_EQ(chart->put_MinData2AxisValue(-3.25), S_OK);
    EXPECT_EQ(style().minData2AxisValue, -3.25);
    ASSERT_EQ(chart->put_MaxData2AxisValue(7), S_OK);
    ASSERT_EQ(chart->put_MinDataAxisValue(1), S_OK);
    EXPECT_EQ(style().maxData2AxisValue, 7.0);
    EXPECT_EQ(style().minDataAxisValue, 1.0);
    settleCharts();

    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(chart->put_MinDataAxisValue(nan), S_OK);
    expectChartChanged(*model);
    settleCharts();
    // The same put that was silent for 1000.5 announces a change again here, because the
    // comparison with the stored value is never true for a NaN.
    ASSERT_EQ(chart->put_MinDataAxisValue(nan), S_OK);
    expectChartChanged(*model); // a NaN never equals the stored one
}

TEST_F(ChartAxesTest, TheSeriesAxisChangesTheChartWithoutStoring)
{
    // fixedPut passes the value that the property reads as anyway, changingPut passes another one
    // and refusedPut one out of range. An empty function means that the property has no such case,
    // and the loop skips that step.
    struct SeriesCase {
        const char* name;
        std::function<HRESULT()> fixedPut;
        std::function<HRESULT()> changingPut;
        std::function<HRESULT()> refusedPut;
        std::function<bool()> readsFixed;
    };
    // These start unlike the fixed answers, for example 1 against 0.0 and VARIANT_TRUE against
    // VARIANT_FALSE, so the first get into each variable must really write it. The lambdas capture
    // them by reference.
    double number = 1;
    LMNumberFormat format = lmCurrencyMillions;
    LMDivisionMethod method = lmManualDivision;
    LONG divisions = 1;
    VARIANT_BOOL flag = VARIANT_TRUE;
    const SeriesCase cases[] = {
        {"MaxSeriesAxisValue", [&] { return chart->put_MaxSeriesAxisValue(0.0); },
            [&] { return chart->put_MaxSeriesAxisValue(50); }, nullptr,
            [&] { return chart->get_MaxSeriesAxisValue(&number) == S_OK && number == 0.0; }},
        {"MinSeriesAxisValue", [&] { return chart->put_MinSeriesAxisValue(0.0); },
            [&] { return chart->put_MinSeriesAxisValue(-2); }, nullptr,
            [&] { return chart->get_MinSeriesAxisValue(&number) == S_OK && number == 0.0; }},
        {"SeriesAxisNumberFormat", [&] { return chart->put_SeriesAxisNumberFormat(static_cast<LMNumberFormat>(0)); },
            [&] { return chart->put_SeriesAxisNumberFormat(lmCurrencyMillions); },
            [&] { return chart->put_SeriesAxisNumberFormat(static_cast<LMNumberFormat>(13)); },
            [&] { return chart->get_SeriesAxisNumberFormat(&format) == S_OK && format == 0; }},
        {"SeriesAxisDivisionMethod", [&] { return chart->put_SeriesAxisDivisionMethod(lmAutomaticDivision); },
            [&] { return chart->put_SeriesAxisDivisionMethod(lmManualDivision); },
            [&] { return chart->put_SeriesAxisDivisionMethod(static_cast<LMDivisionMethod>(2)); },
            [&] { return chart->get_SeriesAxisDivisionMethod(&method) == S_OK && method == 0; }},
        {"SeriesAxisDivisionNumber", nullptr, [&] { return chart->put_SeriesAxisDivisionNumber(10); },
            [&] { return chart->put_SeriesAxisDivisionNumber(101); },
            [&] { return chart->get_SeriesAxisDivisionNumber(&divisions) == S_OK && divisions == 0; }},
        {"AutoRangeSeriesAxis", [&] { return chart->put_AutoRangeSeriesAxis(VARIANT_FALSE); },
            [&] { return chart->put_AutoRangeSeriesAxis(VARIANT_TRUE); }, nullptr,
            [&] { return chart->get_AutoRangeSeriesAxis(&flag) == S_OK && flag == VARIANT_FALSE; }},
        {"EnableAutoScaleSeriesAxis", [&] { return chart->put_EnableAutoScaleSeriesAxis(VARIANT_FALSE); },
            [&] { return chart->put_EnableAutoScaleSeriesAxis(VARIANT_TRUE); }, nullptr,
            [&] { return chart->get_EnableAutoScaleSeriesAxis(&flag) == S_OK && flag == VARIANT_FALSE; }},
    };
    // The fixed and refused puts run before the changing one and must not touch the chart, which
    // is why exactly one push is expected after it.
    for (const SeriesCase& c : cases) {
        if (c.fixedPut) {
            ASSERT_EQ(c.fixedPut(), S_OK) << c.name;
            expectChartUntouched(*model);
        }
        if (c.refusedPut) {
            EXPECT_EQ(c.refusedPut(), E_INVALIDARG) << c.name;
            expectChartUntouched(*model);
        }
        ASSERT_EQ(c.changingPut(), S_OK) << c.name;
        EXPECT_EQ(engine().stylePushes, 1) << c.name;
        expectChartChanged(*model);
        // The value just put is not what comes back: after a put of 50 the maximum still reads
        // 0.0.
        EXPECT_TRUE(c.readsFixed()) << c.name;
        settleCharts();
        engine().stylePushes = 0;
        ASSERT_EQ(c.changingPut(), S_OK) << c.name;
        expectChartChanged(*model); // nothing stored to compare with
        settleCharts();
        engine().stylePushes = 0;
    }
    // The division number reads as 0, yet 0 is outside its range. This is why its row above has no
    // fixedPut.
    EXPECT_EQ(chart->put_SeriesAxisDivisionNumber(0), E_INVALIDARG);
}

TEST_F(ChartAxesTest, FlagsTakeAnyNonZeroAsTrue)
{
    // The flag is a VARIANT_BOOL at the interface but a uint16_t holding 0 or 1 in the style, so
    // the two sides are checked with different numbers.
    struct FlagCase {
        const char* name;
        HRESULT (IGraphObject::*put)(VARIANT_BOOL);
        HRESULT (IGraphObject::*get)(VARIANT_BOOL*);
        uint16_t RDChartStyle::*stored;
    };
    const FlagCase cases[] = {
        {"AutoRangeDataAxis", &IGraphObject::put_AutoRangeDataAxis, &IGraphObject::get_AutoRangeDataAxis,
            &RDChartStyle::autoRangeDataAxis},
        {"AutoRangeData2Axis", &IGraphObject::put_AutoRangeData2Axis, &IGraphObject::get_AutoRangeData2Axis,
            &RDChartStyle::autoRangeData2Axis},
        {"EnableAutoScaleDataAxis", &IGraphObject::put_EnableAutoScaleDataAxis,
            &IGraphObject::get_EnableAutoScaleDataAxis, &RDChartStyle::enableAutoScaleDataAxis},
        {"EnableAutoScaleData2Axis", &IGraphObject::put_EnableAutoScaleData2Axis,
            &IGraphObject::get_EnableAutoScaleData2Axis, &RDChartStyle::enableAutoScaleData2Axis},
    };
    for (const FlagCase& c : cases) {
        // Whatever the flag was, it is now false, and settling hides whether this put changed
        // anything.
        ASSERT_EQ((chart.get()->*c.put)(VARIANT_FALSE), S_OK) << c.name;
        settleCharts();
        // 5 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE. It is stored as 1 and reads
        // back as VARIANT_TRUE.
        ASSERT_EQ((chart.get()->*c.put)(5), S_OK) << c.name;
        EXPECT_EQ(style().*c.stored, 1) << c.name;
        VARIANT_BOOL value = VARIANT_FALSE;
        ASSERT_EQ((chart.get()->*c.get)(&value), S_OK);
        EXPECT_EQ(value, VARIANT_TRUE) << c.name;
        expectChartChanged(*model);
        settleCharts();
        // No change, because 5 had already been reduced to the same stored 1. Comparing the raw
        // arguments, 5 and -1, would have announced one.
        ASSERT_EQ((chart.get()->*c.put)(VARIANT_TRUE), S_OK) << c.name;
        expectChartUntouched(*model);
    }
}

TEST_F(ChartAxesTest, AClosedSectionRefusesAndAVetoComesBeforeTheRange)
{
    {
        // Holds the chart's section in instance mode until the block ends; the veto part below
        // needs it open again.
        const ChartInstanceSection instances(chartSection());
        // The access check precedes the comparison with the stored value, which would otherwise
        // have returned S_OK.
        EXPECT_EQ(chart->put_DataAxisDivisionNumber(1), E_ACCESSDENIED) << "even the value it has";
        EXPECT_EQ(chart->put_MaxSeriesAxisValue(0.0), E_ACCESSDENIED) << "even one that is ignored";
        LONG number = 0;
        EXPECT_EQ(chart->get_DataAxisDivisionNumber(&number), S_OK);
    }
    // S_FALSE from a sink's OnRequestEdit forbids the change. The sink is declared before the
    // advice and so is destroyed after it.
    SectionEditSink veto(S_FALSE);
    const auto advice = adviseSectionSink(chart.get(), IID_IPropertyNotifySink, &veto);
    // 101 and gridline 9 are both out of range, yet the answer is S_OK and not E_INVALIDARG: the
    // sinks are asked first, and a veto ends the put quietly.
    EXPECT_EQ(chart->put_DataAxisDivisionNumber(101), S_OK);
    EXPECT_EQ(chart->put_Data2AxisGridline(static_cast<LMGridlineType>(9)), S_OK);
    // Each put asks about its own property, in the order of the calls: 0x1B1 for the division
    // number, then 0x1A2 for the gridline.
    EXPECT_EQ(veto.asked, (std::vector<DISPID>{0x1B1, 0x1A2}));
    expectChartUntouched(*model);
}

TEST_F(ChartAxesTest, AnOrphanAnswersEPointer)
{
    orphanChart();
    double value = 0;
    LONG number = 0;
    EXPECT_EQ(chart->get_MaxDataAxisValue(&value), E_POINTER);
    EXPECT_EQ(chart->put_MaxDataAxisValue(1), E_POINTER);
    // Even the series axis, whose answer is a constant, needs a living chart behind the interface.
    EXPECT_EQ(chart->get_SeriesAxisDivisionNumber(&number), E_POINTER);
    EXPECT_EQ(chart->put_SeriesAxisDivisionNumber(10), E_POINTER);
}

} // namespace
