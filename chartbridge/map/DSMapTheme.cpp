// The theme a map shows, made from its map style, and the legend picture.
#include "chartbridge/map/DSMapXControl.h"

#include "chartbridge/map/DSMapUnits.h"
#include "engines/mapcontrol/MCControl.h"
#include "platform/base/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EnhMetaFile.h"
#include "totals/instances/DSMapInstance.h"

#include <algorithm>
#include <string>

namespace {

using namespace dsmap;

// The grid kind that buildTheme compares with the definition's before it gives up a pie or bar
// chart.
constexpr int16_t GroupKind = 1;
// A layer of symbols.
constexpr int16_t SymbolLayer = 2;
// Legend pictures show small charts.
constexpr double LegendChartSize = 0.25;

// Stored theme codes and the engine's theme types are numbered differently, so a code must pass
// through here before it reaches the engine: code 3 gives PieChartTheme, which is 2. Code 0 and
// unknown codes fall back to ranges.
int16_t themeTypeOf(int16_t code)
{
    switch (code) {
    case 1:
        return DotDensityTheme;
    case 2:
        return GraduatedSymbolsTheme;
    case 3:
        return PieChartTheme;
    case 4:
        return BarChartTheme;
    default:
        return RangesTheme;
    }
}

// Stored codes count from 0 and the engine's methods from 1, so 0 to 3 become 1 to 4. A code
// outside that range, such as -1 or 4, gives 0.
int16_t distributionOf(int16_t code)
{
    return code >= 0 && code <= 3 ? static_cast<int16_t>(code + 1) : 0;
}

// The three sizes go in order to text styles 3, 4 and 6; the numbers are not consecutive, hence
// the table.
void setTextStylePoints(const CMapXLegend& legend, const double (&points)[3])
{
    const DISPID styles[3] = {3, 4, 6};
    for (size_t n = 0; n < 3; ++n)
        legend.GetTextStyle(styles[n]).GetTextFont().SetSize(points[n]);
}

} // namespace

// Replaces the dataset's themes by one new theme made from the current instance's style, then
// hands it to applyThemeProperties. Without an instance, a dataset or a field list it returns
// early and leaves m_theme as it was.
void DSMapXControl::buildTheme()
{
    DSMapInstance* instance = m_currentInstance;
    if (!instance)
        return;
    DSMapInstanceStyle* style = instance->getMapSettings();
    try {
        // The theme hangs on a dataset, so one is built first when the control has none. The
        // argument is true when the instance has no geoset or its geoset has no layers; a nonzero
        // status ends the work.
        if (m_control.GetDatasets().GetCount() == 0) {
            const DSGeoset* geoset = instance->getGeoset();
            if (buildDataset(!geoset || geoset->getLayerCount() == 0))
                return;
        }
        CMapXFields fields;
        if (!fields.createDispatch(mapcontrol::CLSID_MapFields))
            return;
        // Field 1 is left out and at most 20 fields follow it. With 5 fields the loop adds 2 to 5;
        // with 30 it stops at 21.
        const int32_t last = std::min(m_dataset.GetFields().GetCount(), MostThemeFields + 1);
        // Fields are named by their position written as text, so the third one is added as "3".
        for (int32_t field = 2; field <= last; ++field)
            static_cast<void>(fields.Add(CString(FromUtf8(std::to_string(field)).c_str()), CString(), 5, -1));
        DSMapThemeSettings settings = style ? style->getThemeSettings() : DSMapThemeSettings();
        const DSMapInstanceDefinition* definition = instance->getDefinition();
        // A group grid with a single condition gets no pie or bar chart and falls back to ranges.
        if (definition && definition->getGridKind() == GroupKind && definition->getConditionCount() == 1
            && (settings.themeCode == 3 || settings.themeCode == 4) && style) {
            // The code is changed in the style as well as in the local copy, so later readers of
            // the style, applyThemeProperties among them, see the same choice.
            style->setThemeCode(0);
            settings.themeCode = 0;
        }
        int16_t type = themeTypeOf(settings.themeCode);
        // A symbol layer gets graduated symbols whatever code is stored. The stored code is not
        // changed, so the style and the theme can differ in type from here on.
        if (m_layer.GetType() == SymbolLayer) {
            type = GraduatedSymbolsTheme;
            m_layer.SetFlag(7, false);
            m_layer.SetFlag(2, false);
        }
        const CMapXThemes themes = m_dataset.GetThemes();
        // Clearing first keeps themes from piling up when the map is built again.
        themes.RemoveAll();
        CMapXTheme theme;
        theme.attach(themes.Add(type, fields));
        m_theme = theme;
    } catch (const MapXException&) {
        // The previous theme stays.
    }
    applyThemeProperties(m_theme);
}

// Fills in the theme's properties from the style. Without an instance or a style, default settings
// and factors of 1.0 are used, so the theme still gets defined values.
void DSMapXControl::applyThemeProperties(const CMapXTheme& theme)
{
    const DSMapInstanceStyle* style = m_currentInstance ? m_currentInstance->getMapSettings() : nullptr;
    const DSMapThemeSettings settings = style ? style->getThemeSettings() : DSMapThemeSettings();
    const std::array<double, 2> scales = m_currentInstance ? m_currentInstance->storedFactors
                                                           : std::array<double, 2>{1.0, 1.0};
    try {
        const CMapXThemeProperties properties = theme.GetProperties();
        // The choice goes by the engine's type and not by the stored code, because buildTheme may
        // have forced graduated symbols.
        switch (theme.GetType()) {
        case RangesTheme: {
            // The number of ranges must be set before the categories are read, as the last
            // category is found through it.
            properties.SetNumRanges(settings.rangeCount);
            properties.SetAllowEmptyRanges(settings.allowEmptyRanges != 0);
            theme.GetLegend().SetShowEmptyRanges(settings.allowEmptyRanges != 0);
            properties.SetRangeSetting(1);
            const CMapXRangeCategories ranges = properties.GetRangeCategories();
            // Just the two end colours are stored. With five ranges, items 1 and 5 are coloured
            // here and 2 to 4 are left to the engine.
            ranges.Item(1).GetStyle().SetRegionColor(settings.lowColour);
            ranges.Item(properties.GetNumRanges()).GetStyle().SetRegionColor(settings.highColour);
            properties.SetDistMethod(distributionOf(settings.distributionCode));
            break;
        }
        case BarChartTheme:
            // The new size is a multiple of the present one, so this expects a theme fresh from
            // the engine; a second call scales it again. A size of 0.5 with a stored factor of 2
            // and a size factor of 1 becomes 1.0.
            properties.SetSize(ThemeFirstSize,
                properties.GetSize(ThemeFirstSize) * scales[0] * MapSizeFactor(settings.barSizeCode));
            // The size code acts on the first size alone; the second follows its stored factor.
            properties.SetSize(ThemeSecondSize, properties.GetSize(ThemeSecondSize) * scales[1]);
            break;
        case PieChartTheme:
            properties.SetSize(ThemeFirstSize,
                properties.GetSize(ThemeFirstSize) * scales[0] * MapSizeFactor(settings.pieSizeCode));
            properties.SetGraduated(settings.pieGraduated != 0);
            break;
        case GraduatedSymbolsTheme:
            applySymbolStyle(settings.symbol, properties.GetSymbolStyle());
            break;
        case DotDensityTheme:
            properties.SetDotSize(settings.dotSizeCode == 1 ? 1 : 0);
            break;
        default:
            break;
        }
    } catch (const MapXException&) {
        // The theme keeps the engine's properties.
    }
}

// Copies a stored symbol record into an engine style, one numbered setting at a time. The order of
// the record's fields is not that of the numbers, so a new setting needs its number checked
// against its field.
void DSMapXControl::applySymbolStyle(const DSMapSymbolSettings& record, const CMapXStyle& style)
{
    style.SetSymbolSetting(35, record.firstValue);
    style.SetSymbolText(record.text);
    style.SetSymbolSetting(34, record.firstFlag);
    style.SetSymbolSetting(38, record.secondValue);
    style.SetSymbolSetting(33, record.secondFlag);
    style.SetSymbolSetting(1, record.character);
    style.SetSymbolSetting(16, record.firstColour);
    style.SetSymbolSetting(15, record.secondColour);
    style.SetSymbolSetting(19, record.thirdFlag);
    style.SetSymbolSetting(17, record.fourthFlag);
    style.SetSymbolSetting(40, record.shortValue);
    style.SetSymbolSetting(20, record.fifthFlag);
    const COleFont font = style.GetSymbolFont();
    font.SetName(record.fontName);
    font.SetSize(record.fontPoints);
    font.SetBold(record.bold);
    font.SetItalic(record.italic);
    font.SetUnderline(record.underline);
    font.SetStrikethrough(record.strikethrough);
    // Weight follows bold, so where a font ties the two together the record's weight has the last
    // word.
    font.SetWeight(record.weight);
    font.SetCharset(record.charset);
}

// Prints the theme's legend into a metafile kept by the instance. The height sets the picture's
// size and the width follows from the legend's own shape; the width passed in serves just for the
// reuse test below.
void DSMapXControl::renderLegendPicture(int32_t width, int32_t height)
{
    DSMapInstance* instance = m_currentInstance;
    if (!instance)
        return;
    // The present picture is kept while flags[1] is clear and the request is no larger than the
    // stored measures in either direction.
    if (instance->getSecondMetafile() && !instance->flags[1] && width <= instance->wrapperValues[0]
        && height <= instance->wrapperValues[1])
        return;
    const DSMapInstanceStyle* style = instance->getMapSettings();
    const DSMapThemeSettings settings = style ? style->getThemeSettings() : DSMapThemeSettings();
    // A hidden legend drops its old picture, so a stale one is not drawn after the setting
    // changes.
    if (!settings.legendShown) {
        instance->setSecondMetafile(nullptr);
        instance->flags[1] = 0;
        return;
    }
    try {
        const CMapXLegend legend = m_theme.GetLegend();
        if (settings.useLegendTitles) {
            legend.SetTitle(settings.legendTitle);
            legend.SetSubTitle(settings.legendSubtitle);
        }
        switch (settings.legendKind) {
        case 0:
            legend.SetVisible(true);
            legend.SetCompact(false);
            break;
        case 1:
            legend.SetVisible(true);
            legend.SetCompact(true);
            break;
        case 2:
            legend.SetVisible(false);
            break;
        default:
            return;
        }
        // Measured after the titles and the compact setting, which can change the legend's size. A
        // legend 200 wide and 100 high gives 2.0; a zero height gives 0.0 instead of a division by
        // zero.
        const double legendHeight = legend.GetHeight();
        instance->thirdValue = legendHeight != 0 ? legend.GetWidth() / legendHeight : 0.0;
        // With a ratio of 2.0 and a height of 1440 twips, the picture is 5080 by 2540 hundredths
        // of a millimetre, which at 96 dpi makes 192 by 96 units.
        const int32_t pictureWidth = twipsToHimetric(static_cast<int32_t>(instance->thirdValue * height));
        const int32_t pictureHeight = twipsToHimetric(height);
        // Without a file name the metafile is held in memory, and without a reference device it
        // takes the display's resolution.
        HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        if (!dc)
            return;
        const int32_t unitsWide = himetricToUnits(dc, pictureWidth, LOGPIXELSX);
        const int32_t unitsHigh = himetricToUnits(dc, pictureHeight, LOGPIXELSY);
        const CMapXThemeProperties properties = m_theme.GetProperties();
        try {
            if (m_theme.GetType() == PieChartTheme) {
                // The size belongs to the theme and not to the legend, so it is kept, replaced by
                // the small legend size for the printing, and put back afterwards.
                const double size = properties.GetSize(ThemeFirstSize);
                properties.SetSize(ThemeFirstSize, LegendChartSize);
                setTextStylePoints(legend, {13.2, 12.2, 12.2});
                legend.PrintLegend(dc, 0, 0, unitsWide, unitsHigh);
                properties.SetSize(ThemeFirstSize, size);
            } else if (m_theme.GetType() == BarChartTheme) {
                // Bars have two sizes, and both are kept and put back.
                const double first = properties.GetSize(ThemeFirstSize);
                const double second = properties.GetSize(ThemeSecondSize);
                properties.SetSize(ThemeFirstSize, LegendChartSize);
                properties.SetSize(ThemeSecondSize, LegendChartSize);
                setTextStylePoints(legend, {12.0, 10.2, 10.2});
                legend.PrintLegend(dc, 0, 0, unitsWide, unitsHigh);
                properties.SetSize(ThemeFirstSize, first);
                properties.SetSize(ThemeSecondSize, second);
            } else {
                legend.PrintLegend(dc, 0, 0, unitsWide, unitsHigh);
            }
        } catch (const MapXException&) {
            // A metafile still being recorded has to be closed before there is a handle to delete.
            // The error then goes on to the outer handler, which leaves the instance's picture and
            // flag alone.
            DeleteEnhMetaFile(CloseEnhMetaFile(dc));
            throw;
        }
        // Closing ends the recording and yields the handle, which passes to the instance. The flag
        // is cleared after that, so a failed attempt leaves a raised flag raised and the next call
        // tries again.
        instance->setSecondMetafile(CloseEnhMetaFile(dc));
        instance->flags[1] = 0;
    } catch (const MapXException&) {
        // The previous legend picture stays.
    }
}
