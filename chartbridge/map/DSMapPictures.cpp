// The map and legend pictures of a built map, drawn beside each other into
// a port; the sample picture for a map that cannot be shown; and what the
// control answers about points of a map object: tooltips, regions, panning
// and zooming.
#include "chartbridge/map/DSMapXControl.h"

#include "chartbridge/map/DSMapUnits.h"
#include "engines/mapcontrol/MCControl.h"
#include "foundation/drawing/CSPort.h"
#include "platform/base/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Regions.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/nls/Locale.h"
#include "report/datasources/IDSValueGrid.h"
#include "totals/instances/DSMapInstance.h"

#include <cmath>
#include <cstdio>

namespace {

using namespace dsmap;

constexpr LANGID JapaneseLanguage = 0x11;

bool isChartTheme(const CMapXTheme& theme)
{
    // An empty theme wrapper has no object to ask for its type, so this test must come first.
    if (theme.empty())
        return false;
    const int16_t type = theme.GetType();
    return type == BarChartTheme || type == PieChartTheme;
}

// Plays a picture into its target, clipped to `clip`, keeping the context's state.
void playClipped(HDC dc, HENHMETAFILE picture, const RECT& target, const RECT& clip)
{
    // Saving and restoring the context removes the clip again; without it, the next picture would
    // be cut to the intersection of both clips. The target may be larger than the clip, which is
    // how a covering map gets cropped.
    const int32_t saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    PlayEnhMetaFile(dc, picture, &target);
    RestoreDC(dc, saved);
}

// "name : value" with the value's trailing zeros (and a bare point) dropped.
CString tooltipOf(const CString& key, double value)
{
    char number[64];
    std::snprintf(number, sizeof number, "%f", value);
    std::string digits(number);
    // Only text with a point is trimmed, so zeros of a whole number survive: 12.500000 becomes
    // 12.5, and 100.000000 loses its decimals and then the point, leaving 100.
    if (digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (!digits.empty() && digits.back() == '.')
            digits.pop_back();
    }
    CString text = key;
    text += u" : ";
    text += CString(FromUtf8(digits).c_str());
    return text;
}

} // namespace

// Fonts are set before the rendering so that the pictures are recorded with them. The size is
// noted last because renderMapPicture compares the request with the previously noted size to
// decide whether its picture can be kept.
void DSMapXControl::renderPictures(int32_t width, int32_t height)
{
    if (!m_currentInstance || !m_currentGrid)
        return;
    setJapaneseFonts(true);
    renderMapPicture(width, height);
    renderLegendPicture(width, height);
    std::array<int32_t, 2>& rendered = m_currentInstance->wrapperValues;
    if (width > rendered[0] || height > rendered[1])
        rendered = {width, height};
}

void DSMapXControl::setJapaneseFonts(bool includeLegend)
{
    // The low ten bits of a language identifier are the primary language, so the test ignores the
    // sublanguage: 0x411 & 0x3FF gives 0x11.
    if ((GetUserDefaultLangID() & 0x3FF) != JapaneseLanguage)
        return;
    const CString font(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
    // An error from the control ends the work at that point; texts handled earlier keep the new
    // font.
    try {
        if (includeLegend && !m_theme.empty()) {
            const CMapXLegend legend = m_theme.GetLegend();
            for (DISPID style = 3; style <= 6; ++style)
                legend.GetTextStyle(style).GetTextFont().SetName(font);
        }
        const CMapXLayers layers = m_control.GetLayers();
        for (int32_t n = 1; n <= layers.GetCount(); ++n)
            layers.Item(n).GetLabelProperties().GetStyle().GetTextFont().SetName(font);
        m_control.GetTitle().GetTextStyle().GetTextFont().SetName(font);
    } catch (const MapXException&) {
        // The fonts stay.
    }
}

void DSMapXControl::renderMapPicture(int32_t width, int32_t height)
{
    DSMapInstance* instance = m_currentInstance;
    if (!instance)
        return;
    // The existing picture is reused when flags[0] is clear and the request is no larger than the
    // noted size in both directions. A nonzero flags[0] forces a new picture at any size.
    if (instance->getFirstMetafile() && !instance->flags[0] && width <= instance->wrapperValues[0]
        && height <= instance->wrapperValues[1])
        return;
    const DSMapInstanceStyle* style = instance->getMapSettings();
    int32_t mapWidth = width;
    // The band's share of the width is left out of the map. With a width of 10000 and a
    // bandFraction of 0.25, the map gets 7500.
    if (style && style->showsBand())
        mapWidth -= static_cast<int32_t>(instance->bandFraction * width);
    try {
        // The legend has a picture of its own, so it is hidden before the map is printed.
        if (!m_theme.empty())
            m_theme.GetLegend().SetVisible(false);
        int32_t w = twipsToHimetric(mapWidth);
        int32_t h = twipsToHimetric(height);
        if (h > 0 && w / h < instance->viewFactor)
            w = static_cast<int32_t>(instance->viewFactor * h);
        else if (instance->viewFactor > 0)
            h = static_cast<int32_t>(w / instance->viewFactor);
        // Without a file name the metafile is kept in memory, and without a rectangle GDI derives
        // the frame from what is drawn.
        HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        if (!dc)
            return;
        try {
            // Both sides are doubled, which leaves the proportions as they are; the picture is
            // scaled to its target when it is played.
            m_control.PrintMap(dc, 0, 0, himetricToUnits(dc, 2 * w, LOGPIXELSX), himetricToUnits(dc, 2 * h, LOGPIXELSY));
        } catch (const MapXException&) {
            // The context has to be closed to obtain a handle that can be deleted. After the
            // rethrow the outer handler ends the method with flags[0] untouched, so a pending
            // redraw is tried again on the next call.
            DeleteEnhMetaFile(CloseEnhMetaFile(dc));
            throw;
        }
        instance->setFirstMetafile(CloseEnhMetaFile(dc));
        // Cleared only once the new picture has been handed to the instance, so a failed attempt
        // does not count as done.
        instance->flags[0] = 0;
    } catch (const MapXException&) {
        // The previous map picture stays.
    }
}

// An instance passed in takes precedence over the current one. Until its viewTaken is set, the
// sample picture is drawn instead; drawMapPicture and drawLegendPicture have no such substitute.
void DSMapXControl::drawMapAndLegend(CSPort& port, const RECT& rect, DSMapInstance* instance)
{
    DSMapInstance* shown = instance ? instance : m_currentInstance;
    if (!shown || !shown->viewTaken) {
        drawSamplePicture(port, rect);
        return;
    }
    const DSMapInstanceStyle* style = shown->getMapSettings();
    const double fraction = style && style->showsBand() ? shown->bandFraction : 0.0;
    drawPictures(port, rect, shown->viewFactor, fraction, shown->thirdValue, shown->getFirstMetafile(),
        shown->getSecondMetafile());
}

void DSMapXControl::drawMapPicture(CSPort& port, const RECT& rect, DSMapInstance* instance)
{
    DSMapInstance* shown = instance ? instance : m_currentInstance;
    if (!shown)
        return;
    const DSMapInstanceStyle* style = shown->getMapSettings();
    // The legend's share is still taken off although no legend is drawn, so the map lands in the
    // same place as in drawMapAndLegend.
    const double fraction = style && style->showsBand() ? shown->bandFraction : 0.0;
    drawPictures(port, rect, shown->viewFactor, fraction, shown->thirdValue, shown->getFirstMetafile(), nullptr);
}

void DSMapXControl::drawLegendPicture(CSPort& port, const RECT& rect, DSMapInstance* instance)
{
    DSMapInstance* shown = instance ? instance : m_currentInstance;
    if (!shown)
        return;
    const DSMapInstanceStyle* style = shown->getMapSettings();
    const double fraction = style && style->showsBand() ? shown->bandFraction : 0.0;
    // The null map picture leaves the map's part of the rectangle untouched; only the legend strip
    // is filled and drawn.
    drawPictures(port, rect, shown->viewFactor, fraction, shown->thirdValue, nullptr, shown->getSecondMetafile());
}

void DSMapXControl::drawPictures(CSPort& port, const RECT& rect, double mapAspect, double legendFraction,
    double legendAspect, HENHMETAFILE mapPicture, HENHMETAFILE legendPicture)
{
    CDC* cdc = port.getDC();
    if (!cdc)
        return;
    // A legend without an aspect gets no strip, and the map takes the whole width.
    if (legendAspect == 0)
        legendFraction = 0;
    // The strip lies at the right edge. A rectangle from 0 to 1000 with a fraction of 0.25 gives
    // the map 0 to 750 and the legend 750 to 1000.
    const auto legendWidth = static_cast<int32_t>((rect.right - rect.left) * legendFraction);
    const RECT mapRect{rect.left, rect.top, rect.right - legendWidth, rect.bottom};
    const RECT legendRect{rect.right - legendWidth, rect.top, rect.right, rect.bottom};
    const RECT legendTarget = legendFraction > 0 ? fitTopLeft(legendRect, legendAspect) : legendRect;
    const RECT mapTarget = coverCentred(mapRect, mapAspect);
    if (legendPicture) {
        CBrush white;
        white.CreateSolidBrush(0xFFFFFF);
        // The whole strip is painted white because the legend, fitted to its top left corner, may
        // leave part of it uncovered.
        port.fillRect(legendRect, &white);
    }
    HDC dc = cdc->GetSafeHdc();
    // Later systems than the first family draw the legend first, then the map.
    if (legendPicture)
        playClipped(dc, legendPicture, port.mapRect(legendTarget, false), port.mapRect(legendRect, false));
    if (mapPicture)
        playClipped(dc, mapPicture, port.mapRect(mapTarget, false), port.mapRect(mapRect, false));
}

// Gives the largest rectangle of the aspect, width over height, that fits inside rect. For an
// aspect of 2, 400 by 100 becomes 200 by 100, and 400 by 300 becomes 400 by 200. An aspect of zero
// or less returns rect unchanged.
RECT DSMapXControl::fitTopLeft(const RECT& rect, double aspect)
{
    if (aspect <= 0)
        return rect;
    const int32_t w = rect.right - rect.left;
    const int32_t h = rect.bottom - rect.top;
    RECT fitted = rect;
    if (w >= h * aspect)
        fitted.right = rect.left + static_cast<int32_t>(h * aspect);
    else
        fitted.bottom = rect.top + static_cast<int32_t>(w / aspect);
    return fitted;
}

// Gives the smallest rectangle of the aspect that covers rect, with the excess split between two
// opposite sides. For an aspect of 2, 300 by 200 at the origin becomes 400 wide from -50 to 350,
// and 500 by 200 becomes 250 high from -25 to 225.
RECT DSMapXControl::coverCentred(const RECT& rect, double aspect)
{
    if (aspect <= 0)
        return rect;
    const int32_t w = rect.right - rect.left;
    const int32_t h = rect.bottom - rect.top;
    RECT covered = rect;
    if (w <= h * aspect) {
        const auto width = static_cast<int32_t>(h * aspect);
        covered.left = rect.left - (width - w) / 2;
        covered.right = covered.left + width;
    } else {
        const auto height = static_cast<int32_t>(w / aspect);
        covered.top = rect.top - (height - h) / 2;
        covered.bottom = covered.top + height;
    }
    return covered;
}

void DSMapXControl::drawSamplePicture(CSPort& port, const RECT& rect)
{
    CDC* dc = port.getDC();
    if (!dc)
        return;
    const RECT mapped = port.mapRect(rect, false);
    // The inset is applied after the mapping, so the margin is measured in mapped units and does
    // not scale with the object.
    const RECT inset{mapped.left + SampleInset, mapped.top + SampleInset, mapped.right - SampleInset,
        mapped.bottom - SampleInset};
    if (m_samplePicture)
        playClipped(dc->GetSafeHdc(), m_samplePicture, inset, mapped);
}

// Undoes the cropping of coverCentred: a point relative to the object's top left corner becomes a
// point in the control's own rectangle. It must follow the same layout as drawPictures, or hits
// and drags would miss what is shown.
void DSMapXControl::objectPointToControl(POINT point, const RECT& objectRect, double& x, double& y) const
{
    const double objectWidth = objectRect.right - objectRect.left;
    const double objectHeight = objectRect.bottom - objectRect.top;
    const DSMapInstanceStyle* style = m_currentInstance ? m_currentInstance->getMapSettings() : nullptr;
    const double share = style && style->showsBand() ? 1.0 - m_currentInstance->bandFraction : 1.0;
    const double mapWidth = objectWidth * share;
    const double controlWidth = m_controlRect.right - m_controlRect.left;
    const double controlHeight = m_controlRect.bottom - m_controlRect.top;
    // Without an instance the control's own proportions are used.
    const double aspect = m_currentInstance ? m_currentInstance->viewFactor : controlWidth / controlHeight;
    double scale = 0;
    double offsetX = 0;
    double offsetY = 0;
    // An object without height or map width has no usable scale; the answer is the origin, and the
    // divisions below are avoided.
    if (objectHeight <= 0 || mapWidth <= 0) {
        x = 0;
        y = 0;
        return;
    }
    // Here the map fills the height and loses its sides. With a 1000 by 500 control, an aspect of
    // 2 and a 400 by 400 map, the scale is 500 / 400 = 1.25 and the offset (1000 - 500) / 2 = 250,
    // so x from 0 to 400 becomes 250 to 750.
    if (mapWidth / objectHeight < aspect) {
        scale = controlHeight / objectHeight;
        offsetX = static_cast<int32_t>((controlWidth - mapWidth * scale) / 2);
    } else {
        scale = controlWidth / mapWidth;
        offsetY = static_cast<int32_t>((controlHeight - objectHeight * scale) / 2);
    }
    x = point.x * scale + offsetX;
    y = point.y * scale + offsetY;
}

void DSMapXControl::objectPointToMap(POINT point, const RECT& objectRect, double& x, double& y) const
{
    double pixelX = 0;
    double pixelY = 0;
    objectPointToControl(point, objectRect, pixelX, pixelY);
    // ConvertCoord works with float screen coordinates, so the doubles are narrowed into variables
    // of their own; the map coordinates come back in x and y.
    auto screenX = static_cast<float>(pixelX);
    auto screenY = static_cast<float>(pixelY);
    m_control.ConvertCoord(screenX, screenY, x, y, 1);
}

// Takes x and y in the same coordinates as objectRect and makes them relative itself. feature is
// set only when true is returned. Control errors pass through, and both callers catch them.
bool DSMapXControl::regionAt(int32_t x, int32_t y, const RECT& objectRect, CMapXFeature& feature)
{
    double mapX = 0;
    double mapY = 0;
    objectPointToMap(POINT{x - objectRect.left, y - objectRect.top}, objectRect, mapX, mapY);
    CMapXPoint point;
    if (m_layer.empty() || !point.createDispatch(mapcontrol::CLSID_MapPoint))
        return false;
    point.Set(mapX, mapY);
    const CMapXFeatures found = m_layer.SearchAtPoint(point);
    if (found.GetCount() == 0)
        return false;
    // Where several regions lie under the point, the first one found is the answer.
    feature = found.Item(1);
    return true;
}

int16_t DSMapXControl::getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text)
{
    // Maps with bar or pie charts give no tooltip.
    if (!m_currentInstance || !m_currentGrid || !m_currentInstance->viewTaken || isChartTheme(m_theme))
        return 0;
    try {
        CMapXFeature feature;
        if (!regionAt(x, y, objectRect, feature))
            return 0;
        text = feature.GetKeyValue();
        // With exactly two fields, the first is read as the name and the second as the value. Any
        // other count leaves the region's key alone as the tooltip.
        if (m_dataset.GetFields().GetCount() == 2) {
            VARIANT name = m_dataset.GetFeatureValue(feature, 1);
            const bool named = name.vt == VT_BSTR;
            VariantClear(&name);
            if (named) {
                VARIANT value = m_dataset.GetFeatureValue(feature, 2);
                // The by-reference bit is masked off for the test only, so numbers held by
                // reference are accepted too. Other types, such as an empty value, leave the key
                // as the text.
                const VARTYPE type = static_cast<VARTYPE>(value.vt & ~VT_BYREF);
                if (type == VT_I2 || type == VT_I4 || type == VT_R8)
                    text = tooltipOf(text, mapcontrol::VariantNumber(&value));
                VariantClear(&value);
            }
        }
        return 1;
    } catch (const MapXException&) {
        // The key may already have been stored in text when the error came, so text means
        // something only if 1 is returned.
        return 0;
    }
}

// Needs neither a grid nor a particular theme, unlike the tooltip. The text is the bound name from
// field 1 if there is one, otherwise the region's key.
int16_t DSMapXControl::hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text)
{
    if (!m_currentInstance || !m_currentInstance->viewTaken)
        return 0;
    try {
        CMapXFeature feature;
        if (!regionAt(x, y, objectRect, feature))
            return 0;
        text = feature.GetKeyValue();
        if (m_dataset.GetFields().GetCount() == 2) {
            VARIANT name = m_dataset.GetFeatureValue(feature, 1);
            if (name.vt == VT_BSTR)
                text = CString(name.bstrVal ? name.bstrVal : u"");
            VariantClear(&name);
        }
        return 1;
    } catch (const MapXException&) {
        return 0;
    }
}

void DSMapXControl::panBy(POINT point, const RECT& objectRect)
{
    try {
        double toX = 0, toY = 0, fromX = 0, fromY = 0;
        objectPointToMap(point, objectRect, toX, toY);
        // The point is a distance, not a position. Converting the origin as well and subtracting
        // cancels the offset that objectPointToControl adds.
        objectPointToMap(POINT{0, 0}, objectRect, fromX, fromY);
        // Both ends are cut to whole map units before the subtraction: 105.7 and 100.2 give 105 -
        // 100 = 5.
        const double dx = std::trunc(toX) - std::trunc(fromX);
        const double dy = std::trunc(toY) - std::trunc(fromY);
        const double zoom = m_control.GetZoom();
        // The centre moves against the drag so that the map follows it: a dx of 5 takes a centre
        // of 50 to 45.
        m_control.ZoomTo(zoom, m_control.GetCenterX() - dx, m_control.GetCenterY() - dy);
        if (DSGeoset* geoset = m_currentInstance ? m_currentInstance->getGeoset() : nullptr) {
            geoset->zoom = zoom;
            // The centre is read back from the control after the move. The geoset keeps it in
            // whole units, and restoreView later returns to it.
            geoset->pointX = static_cast<int32_t>(m_control.GetCenterX());
            geoset->pointY = static_cast<int32_t>(m_control.GetCenterY());
        }
    } catch (const MapXException&) {
        // The view stays as it was.
    }
}

void DSMapXControl::zoomAt(POINT point, const RECT& objectRect, double factor)
{
    if (factor == 0)
        return;
    try {
        double x = 0;
        double y = 0;
        objectPointToMap(point, objectRect, x, y);
        // The control's zoom is the width of map shown, so a factor of 2 turns 1000 into 500 and
        // enlarges the map. Factors below 1 show more of it.
        const double zoom = m_control.GetZoom() / factor;
        m_control.ZoomTo(zoom, x, y);
        DSMapInstance* instance = m_currentInstance;
        // Without an instance the control has still been zoomed, but nothing is remembered for it.
        if (!instance)
            return;
        if (DSGeoset* geoset = instance->getGeoset()) {
            geoset->zoom = zoom;
            geoset->pointX = static_cast<int32_t>(x);
            geoset->pointY = static_cast<int32_t>(y);
        }
        if (!isChartTheme(m_theme))
            return;
        const DSMapInstanceStyle* style = instance->getMapSettings();
        const DSMapThemeSettings settings = style ? style->getThemeSettings() : DSMapThemeSettings();
        const bool bars = m_theme.GetType() == BarChartTheme;
        const int16_t code = bars ? settings.barSizeCode : settings.pieSizeCode;
        if (code < 0 || code > 2)
            return;
        const CMapXThemeProperties properties = m_theme.GetProperties();
        // Stores the chart size as a multiple of a quarter of the size code's factor, so that the
        // code can be applied again separately. If MapSizeFactor gave 1.5, a size of 3 would be
        // stored as 3 / 0.375 = 8. The code was checked above to be 0 to 2.
        instance->storedFactors[0] = properties.GetSize(ThemeFirstSize) / (MapSizeFactor(code) * 0.25);
        // The second size applies to bars only and is scaled by the quarter alone, without the
        // size code.
        if (bars)
            instance->storedFactors[1] = 4 * properties.GetSize(ThemeSecondSize);
    } catch (const MapXException&) {
        // The view stays as it was.
    }
}

void DSMapXControl::restoreView()
{
    const DSGeoset* geoset = m_currentInstance ? m_currentInstance->getGeoset() : nullptr;
    if (!geoset)
        return;
    try {
        // The stored centre is in whole map units, so the restored view may be off by a fraction
        // of a unit from the one that was saved.
        m_control.SetCenterX(geoset->pointX);
        m_control.SetCenterY(geoset->pointY);
        m_control.SetZoom(geoset->zoom);
    } catch (const MapXException&) {
        // The control keeps its view.
    }
}

uint32_t DSMapXControl::applyCoordinateSystem()
{
    try {
        CMapXCoordSys system;
        if (!system.createDispatch(mapcontrol::CLSID_MapCoordSys))
            return 0;
        // The system is written from a default record, not from the geoset's own values. The
        // method returns 0 on each path, also when the object cannot be created or the control
        // refuses the system.
        writeCoordSys(DSMapCoordinateSystem(), system);
        m_control.SetDisplayCoordSys(system);
    } catch (const MapXException&) {
        // The control keeps the system it had.
    }
    return 0;
}

uint32_t DSMapXControl::showThemeDialogs()
{
    try {
        const CMapXDataset dataset = m_dataset;
        CMapXTheme theme;
        // The dialogs work on the dataset's first theme. If the control raises an error on the
        // way, the result is NotSupported.
        theme.attach(dataset.GetThemes().Item(1));
        static_cast<void>(theme.ThemeDlg());
        static_cast<void>(theme.GetLegend().ShowDialog());
        // Runs after both dialogs have closed, so that it sees the settings they left; its own
        // status is dropped.
        static_cast<void>(captureMapState());
        return 0;
    } catch (const MapXException&) {
        return NotSupported;
    }
}
