/*
 * Checks how single settings of a chart style are stored in the engine's graph and translated
 * back. Unlike a plain round trip, many tests also look at the engine's own attribute words,
 * because style and engine number or scale the same setting differently. Values reach the graph
 * through applyChartStyle or the bridge's setters, and readChartStyle then fills a second style,
 * often seeded with other values. Several tests pin down cases where a setting is deliberately not
 * written, or reads back as something other than what was set.
 */
#include "analysis/chart/RDChartStyle.h"
#include "tests/chartbridge/chart/ChartBridgeFixture.h"

#include <cstring>

using namespace chartengine;

namespace {

using ChartStyleTransfer = charttest::BridgeOverEngine;

LOGFONTW font(const char16_t* face, LONG height, LONG weight)
{
    LOGFONTW made{};
    made.lfHeight = height;
    made.lfWeight = weight;
    made.lfPitchAndFamily = 34;
    // Stops at 31 characters so that the 32nd element of the zeroed face name stays null.
    for (size_t i = 0; face[i] && i < 31; ++i)
        made.lfFaceName[i] = face[i];
    return made;
}

TEST_F(ChartStyleTransfer, NumberFormatsBothWays)
{
    // A -1 in either decimals column means that the field is not checked for that row. The scale
    // and the suffix go together: index 9 divides by 1000 and adds K.
    struct Case {
        int32_t index;
        int16_t kind, decimals, currencyDecimals;
        double scale;
        const char16_t* suffix;
    };
    // Index 8 is left out because it has no record: it is the answer for custom formats.
    const Case cases[] = {
        {0, 2, 0, -1, 1, u""}, {1, 2, 1, -1, 1, u""}, {2, 2, 2, -1, 1, u""}, {3, 6, -1, 0, 1, u""},
        {4, 6, -1, 2, 1, u""}, {5, 4, 0, -1, 1, u""}, {6, 4, 1, -1, 1, u""}, {7, 4, 2, -1, 1, u""},
        {9, 2, 0, -1, 1000, u"K"}, {10, 2, 0, -1, 1000000, u"M"}, {11, 6, -1, 0, 1000, u"K"},
        {12, 6, -1, 0, 1000000, u"M"},
    };
    for (const Case& test : cases) {
        uint8_t record[NumberFormatSize] = {};
        ASSERT_TRUE(bridge->numberFormatRecord(test.index, record)) << test.index;
        EXPECT_EQ(ReadWordLE(record, NumberFormatKind), test.kind) << test.index;
        if (test.decimals >= 0) {
            EXPECT_EQ(ReadWordLE(record, NumberFormatDecimals), test.decimals) << test.index;
        }
        if (test.currencyDecimals >= 0) {
            EXPECT_EQ(ReadWordLE(record, NumberFormatCurrencyDecimals), test.currencyDecimals) << test.index;
        }
        double scale;
        // The scale lies at a byte offset inside a plain byte record, so it is copied out instead
        // of being read through a double pointer.
        std::memcpy(&scale, record + NumberFormatScale, sizeof scale);
        EXPECT_EQ(scale, test.scale) << test.index;
        // Only the suffix's first character is compared; for an empty suffix that is the null
        // character.
        EXPECT_EQ(ReadWordLE(record, NumberFormatSuffix), test.suffix[0]) << test.index;
        // The same record has to lead back to the index it was made from.
        EXPECT_EQ(bridge->numberFormatIndex(record), test.index);
    }
    uint8_t record[NumberFormatSize] = {};
    // 8 stands for custom and 13 is past the last entry, so neither has a record to give.
    EXPECT_FALSE(bridge->numberFormatRecord(8, record));
    EXPECT_FALSE(bridge->numberFormatRecord(13, record));

    // Records the table has no index for read as custom.
    const auto variant = [&](auto change) {
        uint8_t changed[NumberFormatSize] = {};
        EXPECT_TRUE(bridge->numberFormatRecord(3, changed));
        change(changed);
        return bridge->numberFormatIndex(changed);
    };
    EXPECT_EQ(variant([](uint8_t* r) { WriteWordLE(r, NumberFormatKind, -1); }), 8);
    // Kind 1 is not in the table, yet it reads as index 0 and not as custom.
    EXPECT_EQ(variant([](uint8_t* r) { WriteWordLE(r, NumberFormatKind, 1); }), 0);
    EXPECT_EQ(variant([](uint8_t* r) { WriteWordLE(r, NumberFormatCurrency, u'E'); }), 8);
    // Currency exists with 0 or 2 decimals only, so 1 has no index.
    EXPECT_EQ(variant([](uint8_t* r) { WriteWordLE(r, NumberFormatCurrencyDecimals, 1); }), 8);
    EXPECT_EQ(variant([](uint8_t* r) { WriteWordLE(r, NumberFormatKind, 2); WriteWordLE(r, NumberFormatDecimals, 3); }), 8);
    // A scale of 1000 exists only without decimals, so one decimal makes the record custom.
    EXPECT_EQ(variant([](uint8_t* r) {
        WriteWordLE(r, NumberFormatKind, 2);
        const double scale = 1000.0;
        std::memcpy(r + NumberFormatScale, &scale, sizeof scale);
        WriteWordLE(r, NumberFormatDecimals, 1);
    }), 8);
    // Eight zero bytes are the double 0.0. A scale of 0 counts as no scaling, so the record reads
    // as the plain index 0.
    EXPECT_EQ(variant([](uint8_t* r) { WriteWordLE(r, NumberFormatKind, 2); std::memset(r + NumberFormatScale, 0, 8); }), 0);
}

TEST_F(ChartStyleTransfer, FormatSamples)
{
    struct Case {
        int32_t index;
        const char16_t* text;
    };
    // The sample is one of the format's own unit, so index 9 shows 1K and a percent format shows
    // 100.0%.
    const Case cases[] = {{0, u"1"}, {2, u"1.00"}, {4, u"$1.00"}, {6, u"100.0%"}, {9, u"1K"}, {12, u"$1M"}};
    for (const Case& test : cases) {
        char16_t buffer[32] = {};
        ASSERT_TRUE(bridge->formatSample(test.index, buffer, 32)) << test.index;
        EXPECT_EQ(std::u16string(buffer), test.text);
    }
    // The text $1.00 needs five characters and a null, so a buffer of two must be refused.
    char16_t tiny[2] = {};
    EXPECT_FALSE(bridge->formatSample(4, tiny, 2));
}

TEST_F(ChartStyleTransfer, FontsKeepFaceStyleAndSize)
{
    struct Case {
        LONG weight;
        BYTE italic;
        int16_t bits;
        LONG readWeight;
    };
    // Bit 1 is bold and bit 2 italic. Weight 700 sets the bold bit, but 800 does not and reads
    // back as 400, as does 300.
    const Case cases[] = {{700, 0, 1, 700}, {800, 0, 0, 400}, {400, 1, 2, 400}, {300, 0, 0, 400}};
    for (const Case& test : cases) {
        LOGFONTW given = font(u"Liberation Sans", 240, test.weight);
        given.lfItalic = test.italic;
        bridge->setObjectFont(5, given);
        const ChartElement title{5, NoIndex, NoIndex};
        EXPECT_EQ(elementWord(title, attr::FontStyle), test.bits) << test.weight;
        // 240 twips are 120 tenths of a point, kept in virtual units.
        const int16_t size = elementWord(title, attr::FontSize);
        // Turns the virtual size back into tenths of a point. The part of the virtual height is
        // taken of the document height, which at 2540 to the inch is in hundredths of a
        // millimetre; 72 * 100 makes it hundredths of a point, and adding 5 before dividing by 10
        // rounds. So 1196 gives 120, while 1194 would give 119.
        const int32_t tenths = (static_cast<int32_t>(DocumentHeight * 72.0 * size * 100.0 / (VirtualHeight * 2540.0)) + 5) / 10;
        EXPECT_EQ(tenths, 120);
        LOGFONTW read = font(u"x", 0, 0);
        ASSERT_TRUE(bridge->getObjectFont(5, read));
        EXPECT_EQ(std::u16string(read.lfFaceName), u"Liberation Sans");
        EXPECT_EQ(read.lfWeight, test.readWeight);
        EXPECT_EQ(read.lfItalic, test.italic);
        EXPECT_EQ(read.lfPitchAndFamily, 34);
        // The font was given with character set 0 and comes back as 1.
        EXPECT_EQ(read.lfCharSet, 1);
        // The height goes in as positive twips but comes back negative, as the character height in
        // screen pixels; setObjectFont takes both forms.
        EXPECT_LT(read.lfHeight, 0);
        // The screen height read back gives the same tenths again.
        bridge->setObjectFont(5, read);
        EXPECT_EQ(elementWord(title, attr::FontSize), size);
    }
}

TEST_F(ChartStyleTransfer, WithoutAVirtualRectangleTheFontIsLeftAlone)
{
    // The object gets a font while the environment still exists, so the later refusal is not for
    // want of a font.
    bridge->setObjectFont(4, font(u"Liberation Serif", 200, 400));
    // Frees the environment under the bridge, which takes away the rectangle needed to turn
    // virtual sizes into pixels.
    ASSERT_TRUE(FreeDrawEnvPtr(bridge->drawEnvironment()) == 1);
    // Values that no real read would give, to show that the failed call changed nothing.
    LOGFONTW read = font(u"Untouched", -7, 123);
    EXPECT_FALSE(bridge->getObjectFont(4, read));
    EXPECT_EQ(std::u16string(read.lfFaceName), u"Untouched");
    EXPECT_EQ(read.lfHeight, -7);
    // The bridge's destructor frees the environment again: harmless, the engine refuses it.
}

TEST_F(ChartStyleTransfer, DataPointThreeLeavesTheLabelsAsTheyAre)
{
    fill(2, 3);
    RDChartStyle style;
    style.graphType = 0;
    style.graphSubtype = 0;
    style.dataPoint = 4;
    style.dataValueNumberFormat = 6;
    bridge->applyChartStyle(style);
    // With no object, series or group given, the element stands for the graph as a whole.
    const ChartElement all{NoIndex, NoIndex, NoIndex};
    const int16_t flags = elementWord(all, attr::DataLabelFlags);
    EXPECT_EQ(flags, 256 + 3);
    uint8_t format[NumberFormatSize] = {};
    ASSERT_TRUE(bridge->getGraphAttribute(attr::LabelFormat, format));
    EXPECT_EQ(bridge->numberFormatIndex(format), 6);

    // The format changes along with the data point, so the checks show that 3 holds back both the
    // flags and the label format.
    style.dataPoint = 3;
    style.dataValueNumberFormat = 1;
    bridge->applyChartStyle(style);
    EXPECT_EQ(elementWord(all, attr::DataLabelFlags), flags);
    ASSERT_TRUE(bridge->getGraphAttribute(attr::LabelFormat, format));
    EXPECT_EQ(bridge->numberFormatIndex(format), 6);
    // Reading gives the 4 and 6 from the first application, as the graph has no trace of the
    // second.
    RDChartStyle read;
    bridge->readChartStyle(read);
    EXPECT_EQ(read.dataPoint, 4u);
    EXPECT_EQ(read.dataValueNumberFormat, 6u);
}

TEST_F(ChartStyleTransfer, DataLabelsReadBackByKind)
{
    fill(2, 3);
    struct Case {
        uint32_t family, code, dataPoint, format;
        uint32_t readPoint;
    };
    // Every row reads back as it was applied except the last: for family 7 a data point of 1 comes
    // back as 2. All rows use the same graph, so each application also has to clear what the one
    // before it left.
    const Case cases[] = {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, {0, 0, 2, 1, 2}, {0, 0, 4, 0, 4}, {3, 30, 2, 5, 2},
        {3, 30, 4, 0, 4}, {3, 30, 1, 0, 1}, {9, 90, 2, 0, 2}, {7, 70, 1, 0, 2}};
    for (const Case& test : cases) {
        RDChartStyle style;
        style.graphType = test.family;
        style.graphSubtype = test.code;
        style.dataPoint = test.dataPoint;
        style.dataValueNumberFormat = test.format;
        bridge->applyChartStyle(style);
        RDChartStyle read;
        bridge->readChartStyle(read);
        EXPECT_EQ(read.dataPoint, test.readPoint) << test.family << " " << test.dataPoint;
        // The number format is compared only for data points 2 and 4.
        if (test.dataPoint == 2 || test.dataPoint == 4) {
            EXPECT_EQ(read.dataValueNumberFormat, test.format) << test.family;
        }
    }
    // A percent format on a pie adds bit 32 to the pie's label flags, and
    // its record goes to the pie's label format too.
    RDChartStyle pie;
    pie.graphType = 3;
    pie.graphSubtype = 30;
    pie.dataPoint = 2;
    pie.dataValueNumberFormat = 5;
    bridge->applyChartStyle(pie);
    // Format 5 is a percent format, so the flags are 1 for the label plus 32 for the percent, 33
    // in all.
    EXPECT_EQ(elementWord(ChartElement{338, NoIndex, NoIndex}, attr::PieLabels, 1), 1 | 32);
    uint8_t format[NumberFormatSize] = {};
    ASSERT_TRUE(bridge->getGraphAttribute(attr::PieLabelFormat, format));
    EXPECT_EQ(bridge->numberFormatIndex(format), 5);
}

TEST_F(ChartStyleTransfer, ViewingAngleAboveSixteenReadsAsSixteen)
{
    ASSERT_EQ(bridge->setGraphType(5, 50), 1);
    struct Case {
        int16_t held;
        uint32_t read;
    };
    // The limit applies on reading: the graph is given 20 and the style gets 16, while 16 and 7
    // pass unchanged.
    for (const Case& test : {Case{20, 16}, Case{16, 16}, Case{7, 7}}) {
        bridge->setGraphWord(attr::ViewingAngle, test.held);
        RDChartStyle read;
        bridge->readChartStyle(read);
        EXPECT_EQ(read.graphType, 5u);
        EXPECT_EQ(read.viewingAngle, test.read) << test.held;
    }
    RDChartStyle style;
    style.graphType = 5;
    style.graphSubtype = 52;
    // An angle of 0 in the style means not set, so the graph keeps its 11; the 4 further down is
    // written.
    style.viewingAngle = 0;
    bridge->setGraphWord(attr::ViewingAngle, 11);
    bridge->applyChartStyle(style);
    EXPECT_EQ(word(attr::ViewingAngle), 11);
    style.viewingAngle = 4;
    bridge->applyChartStyle(style);
    EXPECT_EQ(word(attr::ViewingAngle), 4);
}

TEST_F(ChartStyleTransfer, AnAutomaticRangeDoesNotWriteTheAxisFormat)
{
    fill(2, 2);
    RDChartStyle style;
    style.graphType = 0;
    style.graphSubtype = 0;
    style.autoRangeDataAxis = 1;
    style.dataAxisNumberFormat = 1;
    bridge->applyChartStyle(style);
    uint8_t format[NumberFormatSize] = {};
    // The attribute was never written, so the engine has none to give; this is how the test sees
    // that the format was skipped.
    EXPECT_FALSE(bridge->getGraphAttribute(attr::DataAxisFormat, format));

    // With a fixed range the same format is written together with the two limits.
    style.autoRangeDataAxis = 0;
    style.minDataAxisValue = -5;
    style.maxDataAxisValue = 50;
    bridge->applyChartStyle(style);
    ASSERT_TRUE(bridge->getGraphAttribute(attr::DataAxisFormat, format));
    EXPECT_EQ(bridge->numberFormatIndex(format), 1);
    RDChartStyle read;
    bridge->readChartStyle(read);
    EXPECT_EQ(read.autoRangeDataAxis, 0);
    EXPECT_EQ(read.minDataAxisValue, -5);
    EXPECT_EQ(read.maxDataAxisValue, 50);
    EXPECT_EQ(read.dataAxisNumberFormat, 1u);
    // Only the first data axis was given a fixed range, so the second still reads as automatic.
    EXPECT_EQ(read.autoRangeData2Axis, 1);
}

TEST_F(ChartStyleTransfer, SettingsRoundTripThroughTheGraph)
{
    fill(3, 4);
    RDChartStyle style;
    style.graphType = 0;
    style.graphSubtype = 4;
    style.legendPosition = 2;
    style.graphDirection = 1;
    style.setBarSizePercent(85);
    style.dataAxisGridline = 3;
    style.data2AxisGridline = 1;
    style.dataAxisDivisionMethod = 1;
    style.dataAxisDivisionNumber = 6;
    style.data2AxisDivisionNumber = 3;
    style.engineOptionWord = 42;
    style.enableShowLegend = 1;
    bridge->applyChartStyle(style);
    EXPECT_EQ(word(attr::ThreeDLook), 1);
    // The engine numbers the legend positions differently: the style's 2 is held as 3.
    EXPECT_EQ(word(attr::LegendPosition), 3);
    // The engine keeps the gap and not the bar: 100 - 85 = 15.
    EXPECT_EQ(word(attr::BarGap), 15);
    EXPECT_EQ(word(attr::ShowLegend), 1);

    // The style read into holds other values than the graph, so that each
    // one has to come from the graph.
    RDChartStyle read;
    read.graphDirection = 0;
    read.setBarSizePercent(11);
    read.groupAxisGridline = 2;
    bridge->readChartStyle(read);
    EXPECT_EQ(read.graphType, 0u);
    EXPECT_EQ(read.graphSubtype, 4u);
    EXPECT_EQ(read.legendPosition, 2u);
    EXPECT_EQ(read.graphDirection, 1);
    EXPECT_EQ(read.getBarSizePercent(), 85);
    // 85 percent also reads as step 3 of the coarser bar size.
    EXPECT_EQ(read.getBarSize(), 3u);
    EXPECT_EQ(read.dataAxisGridline, 3u);
    EXPECT_EQ(read.data2AxisGridline, 1u);
    EXPECT_EQ(read.groupAxisGridline, 0u);
    EXPECT_EQ(read.dataAxisDivisionMethod, 1u);
    EXPECT_EQ(read.dataAxisDivisionNumber, 6u);
    EXPECT_EQ(read.data2AxisDivisionNumber, 3u);
    EXPECT_EQ(read.engineOptionWord, 42);

    style.legendPosition = 3; // not set: 644 stays
    bridge->applyChartStyle(style);
    EXPECT_EQ(word(attr::LegendPosition), 3);
}

TEST_F(ChartStyleTransfer, PieSizeLegendLayoutAndThreeDLegend)
{
    RDChartStyle style;
    style.graphType = 3;
    style.graphSubtype = 30;
    style.setPieSize(64);
    style.legendLayout = 1;
    bridge->applyChartStyle(style);
    // The attribute is four words long, so the array must have room for all of them.
    int16_t sizes[4] = {};
    ASSERT_TRUE(bridge->getGraphAttribute(attr::PieSize, sizes));
    for (int16_t size : sizes)
        EXPECT_EQ(size, 32);
    // Layout 1 of the style is 4 in the engine.
    EXPECT_EQ(word(attr::LegendLayout), 4);
    RDChartStyle read;
    read.graphType = 3;
    read.graphSubtype = 30;
    bridge->readChartStyle(read);
    EXPECT_EQ(read.getPieSizeWord(), 64);
    EXPECT_EQ(read.getPieSize(), 64u);
    EXPECT_EQ(read.legendLayout, 1u);

    style.graphType = 5;
    style.graphSubtype = 50;
    // The legend is asked for, but this 3D type does not get one: the attribute is 0 afterwards.
    style.enableShowLegend = 1;
    bridge->applyChartStyle(style);
    EXPECT_EQ(word(attr::ShowLegend), 0);
}

TEST_F(ChartStyleTransfer, SinglePieCodesFollowTheGraph)
{
    // The graph is set to code 32, yet a style that comes in with 30 keeps 30 and one with 32
    // keeps 32. Between these two codes the style's own value decides, so a caller has to set it
    // before reading.
    ASSERT_EQ(bridge->setGraphType(3, 32), 1);
    RDChartStyle single;
    single.graphType = 3;
    single.graphSubtype = 30;
    bridge->readChartStyle(single);
    EXPECT_EQ(single.graphSubtype, 30u);
    RDChartStyle multiple;
    multiple.graphType = 3;
    multiple.graphSubtype = 32;
    bridge->readChartStyle(multiple);
    EXPECT_EQ(multiple.graphSubtype, 32u);
}

TEST_F(ChartStyleTransfer, ThreeDGridlinesAndDivisions)
{
    RDChartStyle style;
    style.graphType = 6;
    style.graphSubtype = 60;
    // For this type a gridline setting survives only as on or off: 1 and 2 both read back as 3,
    // and 0 stays 0.
    style.seriesAxisGridline = 1;
    style.dataAxisGridline = 0;
    style.groupAxisGridline = 2;
    style.dataAxisDivisionMethod = 2;
    // A division number of 0 is not kept; it reads back as 1.
    style.dataAxisDivisionNumber = 0;
    bridge->applyChartStyle(style);
    RDChartStyle read;
    // Both seeds are above 0, so the zeros expected below must have been written by the read.
    read.dataAxisGridline = 2;
    read.data2AxisGridline = 1;
    bridge->readChartStyle(read);
    EXPECT_EQ(read.seriesAxisGridline, 3u);
    EXPECT_EQ(read.dataAxisGridline, 0u);
    EXPECT_EQ(read.groupAxisGridline, 3u);
    EXPECT_EQ(read.data2AxisGridline, 0u);
    EXPECT_EQ(read.dataAxisDivisionMethod, 2u);
    // The second axis was given no method of its own, yet it reads the same 2 as the first.
    EXPECT_EQ(read.data2AxisDivisionMethod, 2u);
    EXPECT_EQ(read.dataAxisDivisionNumber, 1u);
}

TEST_F(ChartStyleTransfer, MarkersByChartKind)
{
    fill(3, 2);
    ASSERT_EQ(bridge->setGraphType(1, 13), 1);
    bridge->setMarkerSize(750);
    EXPECT_EQ(word(attr::MarkerSize), 750);
    EXPECT_EQ(bridge->getMarkerSize(), 750);
    // Setting the shape writes it to every series, which the loop checks one by one.
    bridge->setMarkerShape(4);
    for (int16_t series = 0; series < 3; ++series)
        EXPECT_EQ(elementWord(ChartElement{259, series, NoIndex}, attr::MarkerShape), 4);
    EXPECT_EQ(bridge->getMarkerShape(), 4);
    // Shapes do not always read back under the number they were set with: 9 comes back as 4, and 3
    // comes back as 9.
    bridge->setMarkerShape(9);
    EXPECT_EQ(bridge->getMarkerShape(), 4);
    bridge->setMarkerShape(3);
    EXPECT_EQ(bridge->getMarkerShape(), 9);
    RDChartStyle read;
    read.setMarkerSizeValue(500);
    bridge->readChartStyle(read);
    EXPECT_EQ(read.getMarkerSizeValue(), 750);
    // A size of 750 reads as step 2 of the coarser marker size.
    EXPECT_EQ(read.getMarkerSize(), 2u);

    // A 3D type keeps its marker shape in another attribute on another element, but the same
    // setters and getters reach it.
    ASSERT_EQ(bridge->setGraphType(5, 51), 1);
    bridge->setMarkerSize(1250);
    EXPECT_EQ(bridge->getMarkerSize(), 1250);
    bridge->setMarkerShape(5);
    EXPECT_EQ(elementWord(ChartElement{520, 2, NoIndex}, attr::ThreeDMarkerShape), 5);
    EXPECT_EQ(bridge->getMarkerShape(), 5);
}

TEST_F(ChartStyleTransfer, TitlesThatDifferFromTheStyleLoseTheirDefault)
{
    // The titles are set in the engine directly, so the style cannot know them before the read.
    ASSERT_EQ(SetGraphTitle(graph, WordOf(u"Revenue")), 1);
    ASSERT_EQ(SetGraphSubTitle(graph, WordOf(u"From the key")), 1);
    ASSERT_EQ(SetGraphY2AxisTitle(graph, WordOf(u"Second")), 1);
    // A bar type outside the type table reads as family 0 with code 1000,
    // whose series title is the second axis title.
    const int16_t openBar[2] = {2, 5};
    ASSERT_TRUE(bridge->setGraphAttribute(attr::GraphType, openBar));
    RDChartStyle style;
    // Family and code already match what the graph will read as, so the style has the chart kind
    // that decides where the series title comes from.
    style.graphType = 0;
    style.graphSubtype = 1000;
    // The style's own subtitle differs from the graph's, and the graph's wins.
    style.setSubTitle(u"Style subtitle");
    bridge->readChartStyle(style);
    EXPECT_EQ(style.getTitle(RDChartStyle::TitleText).str(), u"Revenue");
    EXPECT_EQ(style.isTitleByDefault(RDChartStyle::TitleText), 0);
    EXPECT_EQ(style.getTitle(RDChartStyle::SubTitleText).str(), u"From the key");
    EXPECT_EQ(style.isTitleByDefault(RDChartStyle::SubTitleText), 0);
    // The graph has no footnote, so nothing differs and the default flag stays on.
    EXPECT_EQ(style.isTitleByDefault(RDChartStyle::FootnoteText), 1);
    EXPECT_EQ(style.getTitle(RDChartStyle::SeriesTitleText).str(), u"Second");
    EXPECT_EQ(bridge->getGraphSubTitleText(), u"From the key");
}

TEST_F(ChartStyleTransfer, SmallSettings)
{
    // Only the low 16 bits reach the attribute: 65537 becomes 1, and 65536 becomes 0 although the
    // number itself is not zero.
    bridge->setShowLegendAttribute(65536 + 1);
    EXPECT_EQ(word(attr::ShowLegend), 1);
    bridge->setShowLegendAttribute(65536);
    EXPECT_EQ(word(attr::ShowLegend), 0);
    bridge->setColourByGroupAttribute();
    EXPECT_EQ(word(attr::ColourBy), 2);
    // Written as a raw word so that the getter is checked by itself, without a setter of the
    // bridge.
    bridge->setGraphWord(attr::Reserved873, 77);
    EXPECT_EQ(bridge->getAttribute873(), 77);
}

} // namespace
