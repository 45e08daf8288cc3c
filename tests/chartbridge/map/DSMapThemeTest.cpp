/*
 * Checks how the style's settings become the engine's theme and legend. Tests write codes, colours
 * and sizes into the style, let prepareMap or buildTheme turn them into a theme, and read the
 * result through the control's theme object or the engine's own. The legend tests go on to render
 * the legend from that theme and look at the picture, the flags and the fonts it leaves.
 */
#include "tests/chartbridge/map/MapInstanceDoubles.h"

#include "engines/mapcontrol/MCData.h"

#include <gtest/gtest.h>

namespace {

using maptest::FillGrid;
using maptest::MapInstanceTest;

// Reaches the engine's object behind the control's theme, for properties the wrapper doesn't show.
// The pointer is borrowed, and null if the object behind it isn't a theme of this engine.
mapcontrol::MCTheme* engineTheme(const DSMapXControl& control)
{
    return dynamic_cast<mapcontrol::MCTheme*>(control.currentTheme().dispatch());
}

TEST_F(MapInstanceTest, ThemeCodesBecomeTheControlsThemeTypes)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}, {u"Spain", {20}}});
    // Code → type: ranges 0, dot density 4, graduated symbols 3, pies 2, bars 1.
    const int16_t types[] = {0, 4, 3, 2, 1, 0};
    for (int16_t code = 0; code <= 5; ++code) {
        style.settings.themeCode = code;
        // The control is detached and the instance's cache dropped in each round, so the next
        // prepareMap builds the theme anew from the changed code.
        ASSERT_EQ(control.prepareMap(nullptr, 0), 0u);
        instance.releaseCache();
        ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
        ASSERT_NE(engineTheme(control), nullptr);
        EXPECT_EQ(control.currentTheme().GetType(), types[code]) << code;
    }
}

TEST_F(MapInstanceTest, APieOrBarMapOfOneGroupingShowsRanges)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}});
    struct Case {
        int32_t conditions;
        int16_t code;
        int16_t type;
    };
    // With one condition, codes 3 and 4 both fall back to type 0. Two conditions let the pies
    // through, and code 2 keeps its symbols even with one, so the fallback concerns pies and bars
    // only.
    for (const Case c : {Case{1, 3, 0}, Case{1, 4, 0}, Case{2, 3, 2}, Case{1, 2, 3}}) {
        definition->conditions = c.conditions;
        style.settings.themeCode = c.code;
        ASSERT_EQ(control.prepareMap(nullptr, 0), 0u);
        instance.releaseCache();
        ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
        EXPECT_EQ(control.currentTheme().GetType(), c.type) << c.conditions << "," << c.code;
    }
}

TEST_F(MapInstanceTest, ASymbolLayerAlwaysShowsGraduatedSymbols)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}});
    style.settings.themeCode = 0;
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    const CMapXLayer& layer = control.currentLayer();
    // This value makes the layer a symbol layer, which outweighs the style's code 0. Both flags
    // are switched on first, so finding them off shows that buildTheme cleared them.
    layer.putNumber(13, VT_I2, 2);
    layer.SetFlag(7, true);
    layer.SetFlag(2, true);
    control.buildTheme();
    EXPECT_EQ(control.currentTheme().GetType(), 3);
    EXPECT_FALSE(layer.GetFlag(7));
    EXPECT_FALSE(layer.GetFlag(2));
}

TEST_F(MapInstanceTest, AThemeTakesAtMostTwentyValueFields)
{
    std::vector<CString> columns;
    std::vector<double> values;
    for (int32_t n = 0; n < 30; ++n) {
        // Only two names are used for thirty columns, so repeated names must not merge fields.
        columns.emplace_back(n % 2 ? u"Odd" : u"Even");
        values.push_back(n);
    }
    FillGrid(grid, columns, {{u"France", values}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    // The limit is the theme's alone: the dataset keeps all thirty columns and the name, and the
    // theme takes 20 of them.
    EXPECT_EQ(engineDataset()->fields()->count(), 31u);
    EXPECT_EQ(engineTheme(control)->fields()->count(), 20u);
}

TEST_F(MapInstanceTest, RangesTakeTheStylesCountColoursAndMethod)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}, {u"Spain", {20}}});
    style.settings.rangeCount = 4;
    style.settings.lowColour = 0x0000FF;
    style.settings.highColour = 0x00FF00;
    style.settings.distributionCode = 2;
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    const mapcontrol::MCThemeProperties* properties = engineTheme(control)->properties();
    EXPECT_EQ(properties->ranges()->count(), 4u);
    EXPECT_EQ(properties->ranges()->colourOf(0), 0x0000FFu);
    // The low colour goes to the first range and the high one to the last, index 3 of 4.
    EXPECT_EQ(properties->ranges()->colourOf(3), 0x00FF00u);
    // The style's code isn't passed on as it is: code 2 becomes 3 in the engine.
    EXPECT_EQ(properties->number(1), 3.0);
}

TEST_F(MapInstanceTest, ChartSizesAreScaledByTheStylesSizeAndTheInstancesScales)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}});
    style.settings.themeCode = 4;
    style.settings.barSizeCode = 2;
    instance.storedFactors = {1.5, 3.0};
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    const mapcontrol::MCThemeProperties* properties = engineTheme(control)->properties();
    // Property 11 takes the first stored factor and the size code: 1.5 * 2.0 = 3. Property 12
    // takes only the second factor, 3.0, so the two are equal here though they are reached
    // differently.
    EXPECT_DOUBLE_EQ(properties->number(11), 1.0 * 1.5 * 2.0);
    EXPECT_DOUBLE_EQ(properties->number(12), 1.0 * 3.0);
    EXPECT_DOUBLE_EQ(MapSizeFactor(0), 0.5);
    EXPECT_DOUBLE_EQ(MapSizeFactor(1), 1.0);
    // A size code outside the known ones counts as 1.0, so it leaves the size as it is.
    EXPECT_DOUBLE_EQ(MapSizeFactor(7), 1.0);
}

TEST_F(MapInstanceTest, TheLegendKindDecidesWhatIsRendered)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}});
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    struct Case {
        uint16_t shown;
        int16_t kind;
        bool picture;
        bool visible;
        bool compact;
    };
    // A legend that isn't shown gives no picture, and neither does the unknown kind 5. Kind 2
    // gives a picture although the control's own legend stays invisible; kind 1 differs from kind
    // 0 by the compact flag.
    const Case cases[] = {
        {1, 0, true, true, false},
        {1, 1, true, true, true},
        {1, 2, true, false, false},
        {0, 0, false, false, false},
        {1, 5, false, false, false},
    };
    for (const Case& c : cases) {
        // Picture, dirty flag and legend flags are reset for each case, so what is checked below
        // comes from this one call.
        instance.setSecondMetafile(nullptr);
        instance.flags[1] = 1;
        style.settings.legendShown = c.shown;
        style.settings.legendKind = c.kind;
        control.currentTheme().GetLegend().SetVisible(false);
        control.currentTheme().GetLegend().SetCompact(false);
        control.renderLegendPicture(2880, 1440);
        EXPECT_EQ(instance.getSecondMetafile() != nullptr, c.picture) << c.kind;
        const CMapXLegend legend = control.currentTheme().GetLegend();
        EXPECT_EQ(legend.getFlag(2), c.visible) << c.kind;
        EXPECT_EQ(legend.getFlag(1), c.compact) << c.kind;
        // An unknown kind leaves the picture dirty.
        EXPECT_EQ(instance.flags[1], c.kind == 5 ? 1 : 0) << c.kind;
    }
}

TEST_F(MapInstanceTest, APieLegendShowsSmallPiesAndKeepsTheMapsSize)
{
    FillGrid(grid, {u"Sum"}, {{u"France", {10}}});
    style.settings.themeCode = 3;
    style.settings.pieSizeCode = 2;
    ASSERT_EQ(control.prepareMap(&instance, 0), 0u);
    // The size is read before the legend is rendered, to compare it afterwards. Size code 2
    // doubles it to 2.0.
    const double size = engineTheme(control)->properties()->number(11);
    EXPECT_DOUBLE_EQ(size, 2.0);
    control.renderLegendPicture(2880, 1440);
    EXPECT_NE(instance.getSecondMetafile(), nullptr);
    // Small pies are for the legend's picture only; a size left behind in the theme would shrink
    // the pies on the map.
    EXPECT_DOUBLE_EQ(engineTheme(control)->properties()->number(11), size);
    // The legend's fonts are read after rendering, which doesn't put them back as it does the pie
    // size.
    EXPECT_DOUBLE_EQ(control.currentTheme().GetLegend().GetTextStyle(3).GetTextFont().GetSize(), 13.2);
    EXPECT_DOUBLE_EQ(control.currentTheme().GetLegend().GetTextStyle(6).GetTextFont().GetSize(), 12.2);
}

} // namespace
