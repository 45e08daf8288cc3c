/*
 * Draws a map of layered regions with a title, theme colours and a legend, and answers automation
 * calls by member number. Numbers 7, 8 and 9 hold the zoom and the centre; viewBounds turns them
 * into the map rectangle from which both draw and the conversion of member 34 work out their
 * scale. Putting member 10 replaces the layers and then resets those three numbers. The fire
 * methods call the one advised sink, and those that return an answer have a default when there is
 * none.
 */
#include "engines/mapcontrol/MCControl.h"

#include "engines/mapcontrol/MCMapDraw.h"
#include "engines/mapcontrol/MCText.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"

#include "platform/gdi/CairoLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapcontrol {

namespace {

// Red is in the low byte, then green, then blue, and cairo wants each from 0 to 1: 0x00FF8000
// gives red 0, green about 0.5 and blue 1.
void setColour(cairo_t* cr, uint32_t colour)
{
    Cairo().cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

// The theme's ranges as the drawing reads them: from the first range's
// colour to the last's.
MapTheme themeOf(const MCThemeProperties& properties)
{
    MapTheme theme;
    const MCRangeCategories& ranges = *properties.ranges();
    theme.rangeCount = static_cast<uint16_t>(ranges.count());
    theme.startColour = ranges.colourOf(0);
    theme.endColour = ranges.colourOf(ranges.count() - 1);
    return theme;
}

// Calls one event of the sink. The vector stays reversed afterwards, so the caller must count from
// the other end to clear an argument: of five, the first is then at index 4. Only the result is
// cleared here.
HRESULT invokeEvent(IDispatch* sink, DISPID event, std::vector<VARIANT>& arguments)
{
    // The arguments in reverse order, as Invoke takes them.
    std::reverse(arguments.begin(), arguments.end());
    DISPPARAMS parameters;
    parameters.rgvarg = arguments.data();
    parameters.cArgs = static_cast<UINT>(arguments.size());
    VARIANT result;
    VariantInit(&result);
    const HRESULT status = sink->Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
    VariantClear(&result);
    return status;
}

VARIANT textArgument(const std::u16string& text)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = SysAllocString(text.c_str());
    return variant;
}

VARIANT numberArgument(VARTYPE type, double value)
{
    VARIANT variant;
    VariantInit(&variant);
    SetNumberVariant(variant, type, value);
    return variant;
}

} // namespace

// The parts are created without an AddRef and released once each in the destructor, so the control
// owns the reference they start with. A zoom of 0 makes viewBounds show the whole extent.
MCControl::MCControl()
    : m_layers(new MCLayers(m_source)), m_datasets(new MCDatasets(*this)), m_title(new MCStyleHolder(2)),
      m_displaySystem(new MCCoordSys()), m_factory(new MCFeatureFactory())
{
    setDefaultNumber(7, VT_R8, 0);
    setDefaultNumber(8, VT_R8, 0);
    setDefaultNumber(9, VT_R8, 0);
    setDefaultText(24, u"");
    setDefaultNumber(-501, VT_I4, 0x00FFFFFF);
}

MCControl::~MCControl()
{
    m_datasets->Release();
    m_layers->Release();
    m_title->Release();
    m_displaySystem->Release();
    m_factory->Release();
    if (m_sink)
        m_sink->Release();
}

// Keeps one sink at a time; null disconnects it. The new reference is taken before the old one is
// released, so advising the same sink again cannot drop its last reference in between.
void MCControl::advise(IDispatch* sink)
{
    if (sink)
        sink->AddRef();
    if (m_sink)
        m_sink->Release();
    m_sink = sink;
}

// Sizes below 1 are raised to 1, because viewBounds divides by the width.
void MCControl::setViewSize(int32_t width, int32_t height)
{
    m_viewWidth = std::max(1, width);
    m_viewHeight = std::max(1, height);
}

// Bounds set through member 29 win over the layers. Otherwise this is the box round all layers
// that have bounds; empty ones are skipped so that their corners do not stretch it.
MapBounds MCControl::extent() const
{
    if (!m_bounds.empty)
        return m_bounds;
    MapBounds all;
    for (const MCLayer* layer : m_layers->items()) {
        const MapBounds bounds = layer->bounds();
        if (bounds.empty)
            continue;
        all.add(MapPoint{bounds.minX, bounds.minY});
        all.add(MapPoint{bounds.maxX, bounds.maxY});
    }
    return all;
}

// Without a zoom the view is the extent itself. Otherwise its height follows the shape of the
// view: zoom 10 in a view of 200 by 100 gives 5, so a centre of 3, 4 gives x from -2 to 8 and y
// from 1.5 to 6.5.
void MCControl::viewBounds(double& minX, double& minY, double& maxX, double& maxY) const
{
    const MapBounds all = extent();
    const double zoom = number(7);
    if (zoom <= 0 || all.empty) {
        minX = all.minX;
        minY = all.minY;
        maxX = all.maxX;
        maxY = all.maxY;
        return;
    }
    // The zoom is the width of the view in map units.
    const double height = zoom * m_viewHeight / m_viewWidth;
    minX = number(8) - zoom / 2;
    maxX = number(8) + zoom / 2;
    minY = number(9) - height / 2;
    maxY = number(9) + height / 2;
}

// Shared by draw and member 34, so that both leave the same room for the title at the same height;
// an empty title takes none.
void MCControl::regionsBand(double height, double& top, double& regionsHeight) const
{
    const double band = text(24).empty() ? 0.0 : TitleBandHeight(height);
    top = band;
    regionsHeight = height - band;
}

void MCControl::draw(cairo_t* cr, double x, double y, double width, double height) const
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    viewBounds(minX, minY, maxX, maxY);
    double band = 0, regionsHeight = 0;
    regionsBand(height, band, regionsHeight);
    if (width <= 0 || regionsHeight <= 0 || maxX <= minX || maxY <= minY)
        return;
    // One scale for both axes keeps the map's shape, and the spare room is halved. A map of 100 by
    // 50 in a space of 200 by 200 gets min(2, 4) = 2, which fills the width and leaves 50 above
    // and 50 below.
    const double scale = std::min(width / (maxX - minX), regionsHeight / (maxY - minY));
    const double offsetX = x + (width - (maxX - minX) * scale) / 2;
    const double offsetY = y + band + (regionsHeight - (maxY - minY) * scale) / 2;
    Cairo().cairo_save(cr);
    Cairo().cairo_rectangle(cr, x, y, width, height);
    Cairo().cairo_clip(cr);
    setColour(cr, static_cast<uint32_t>(number(-501)));
    Cairo().cairo_paint(cr);
    DrawTextLine(cr, text(24), x, y, width, band, true);
    // This clip narrows the first one, so regions cannot run into the title; cairo_restore lifts
    // both.
    Cairo().cairo_rectangle(cr, x, y + band, width, regionsHeight);
    Cairo().cairo_clip(cr);
    Cairo().cairo_set_line_width(cr, 1.0);
    const MCDataset* dataset = m_datasets->first();
    const MCTheme* theme = dataset && dataset->themes() ? dataset->themes()->first() : nullptr;
    // The limits start crossed over, so the first row sets both. They span the values of all rows,
    // whether or not a feature has the row's name.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (size_t row = 1; dataset && row <= dataset->names().size(); ++row) {
        low = std::min(low, dataset->valueOf(row, 2));
        high = std::max(high, dataset->valueOf(row, 2));
    }
    for (const MCLayer* layer : m_layers->items()) {
        const bool themed = theme && dataset->boundLayer() == layer && theme->number(2) == 0;
        for (const MCFeature* feature : layer->features()) {
            Cairo().cairo_new_path(cr);
            for (const std::vector<MapPoint>& ring : feature->rings()) {
                for (size_t n = 0; n < ring.size(); ++n) {
                    const double px = offsetX + (ring[n].x - minX) * scale;
                    // Map y grows upwards and the drawing's y downwards, so y is measured from
                    // maxY.
                    const double py = offsetY + (maxY - ring[n].y) * scale;
                    if (n == 0)
                        Cairo().cairo_move_to(cr, px, py);
                    else
                        Cairo().cairo_line_to(cr, px, py);
                }
                Cairo().cairo_close_path(cr);
            }
            uint32_t colour = layer->style()->regionColour();
            if (themed) {
                const std::u16string key = FromUtf8(feature->key());
                // Names must equal the key exactly. Without a match the layer's own colour stays;
                // if several rows share the name, the last one decides.
                for (size_t row = 1; row <= dataset->names().size(); ++row)
                    if (dataset->names()[row - 1] == key)
                        colour = RangeColour(themeOf(*theme->properties()), dataset->valueOf(row, 2), low, high);
            }
            setColour(cr, colour);
            // All rings of a feature form one path, and under the even-odd rule a ring inside
            // another cuts a hole, whichever way it runs. The fill keeps the path for the black
            // outline.
            Cairo().cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            Cairo().cairo_fill_preserve(cr);
            setColour(cr, 0);
            Cairo().cairo_stroke(cr);
        }
    }
    Cairo().cairo_restore(cr);
}

// Stacks title, subtitle and ranges from the top. At height 100 with both titles, they take 12 and
// 10 and leave 78, so three ranges get steps of 26. The check for no ranges must come before
// themeOf, which reads the last range.
void DrawLegend(cairo_t* cr, const MCThemeProperties& properties, const std::u16string& title,
    const std::u16string& subtitle, double x, double y, double width, double height)
{
    const MCRangeCategories& ranges = *properties.ranges();
    if (ranges.count() == 0 || width <= 0 || height <= 0)
        return;
    // The titles over the ranges, the subtitle smaller.
    const double titleBand = title.empty() ? 0.0 : height * 0.12;
    const double subtitleBand = subtitle.empty() ? 0.0 : height * 0.1;
    DrawTextLine(cr, title, x + 2, y, width - 4, titleBand, false);
    DrawTextLine(cr, subtitle, x + 2, y + titleBand, width - 4, subtitleBand, false);
    const double top = y + titleBand + subtitleBand;
    const double rest = height - titleBand - subtitleBand;
    if (rest <= 0)
        return;
    const MapTheme theme = themeOf(properties);
    const double step = rest / static_cast<double>(ranges.count());
    const double swatch = std::max(1.0, width / 4);
    const double low = properties.lowValue();
    const double span = properties.highValue() - low;
    Cairo().cairo_save(cr);
    Cairo().cairo_set_line_width(cr, 1.0);
    for (size_t n = 0; n < ranges.count(); ++n) {
        // Each range's swatch in its colour, first range on top, and the
        // values it takes beside it.
        const double middle = ranges.count() > 1 ? static_cast<double>(n) / (ranges.count() - 1) : 0;
        Cairo().cairo_rectangle(cr, x + 2, top + step * n + 2, swatch, std::max(1.0, step - 4));
        setColour(cr, RangeColour(theme, middle, 0, 1));
        Cairo().cairo_fill_preserve(cr);
        setColour(cr, 0);
        Cairo().cairo_stroke(cr);
        if (!properties.hasValueRange())
            continue;
        // The span is cut into equal parts: 0 to 90 over three ranges reads 0 to 30, 30 to 60 and
        // 60 to 90.
        const double count = static_cast<double>(ranges.count());
        const double textHeight = std::min(step * 0.8, height * 0.1);
        DrawTextLine(cr, RangeText(low + span * n / count, low + span * (n + 1) / count), x + swatch + 6,
            top + step * n + (step - textHeight) / 2, width - swatch - 8, textHeight, false);
    }
    Cairo().cairo_restore(cr);
}

// Asks the sink for one value, which it writes into the caller's variant by reference. The result
// says whether to stop: true without a sink, when the call returns anything but S_OK, or unless
// the sink sets done to false.
bool MCControl::fireRequestData(const std::u16string& dataset, int32_t row, int16_t field, VARIANT& value)
{
    if (!m_sink)
        return true;
    VARIANT_BOOL done = VARIANT_TRUE;
    std::vector<VARIANT> arguments{textArgument(dataset), numberArgument(VT_I4, row), numberArgument(VT_I2, field)};
    VARIANT byValue;
    VariantInit(&byValue);
    byValue.vt = VT_BYREF | VT_VARIANT;
    byValue.pvarVal = &value;
    VARIANT byDone;
    VariantInit(&byDone);
    byDone.vt = VT_BYREF | VT_BOOL;
    byDone.pboolVal = &done;
    arguments.push_back(byValue);
    arguments.push_back(byDone);
    const HRESULT status = invokeEvent(m_sink, 4, arguments);
    // After the reversal index 4 is the dataset's name, the one argument that owns memory here.
    VariantClear(&arguments[4]);
    return status != S_OK || done != 0;
}

void MCControl::fireDataMismatch(const std::u16string& dataset, int32_t row, const std::u16string& name)
{
    if (!m_sink)
        return;
    BSTR geoValue = SysAllocString(name.c_str());
    VARIANT byText;
    VariantInit(&byText);
    byText.vt = VT_BYREF | VT_BSTR;
    byText.pbstrVal = &geoValue;
    std::vector<VARIANT> arguments{textArgument(dataset), numberArgument(VT_I4, row), byText};
    static_cast<void>(invokeEvent(m_sink, 5, arguments));
    VariantClear(&arguments[2]);
    // The sink may have replaced the string through the reference, so this frees whatever geoValue
    // holds now.
    SysFreeString(geoValue);
}

// Lets the sink pick among the matches. Choice 1 stands when there is no sink or the sink leaves
// it alone; 0 means cancelled.
int16_t MCControl::fireResolveDataBind(int16_t count, MCFindMatches* matches)
{
    if (!m_sink)
        return 1;
    SHORT choice = 1;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_DISPATCH;
    list.pdispVal = matches;
    // The list argument owns a reference of its own, given back by VariantClear below. The
    // by-reference arguments point at locals and are skipped there.
    matches->AddRef();
    VARIANT byChoice;
    VariantInit(&byChoice);
    byChoice.vt = VT_BYREF | VT_I2;
    byChoice.piVal = &choice;
    VARIANT byCancel;
    VariantInit(&byCancel);
    byCancel.vt = VT_BYREF | VT_BOOL;
    byCancel.pboolVal = &cancel;
    std::vector<VARIANT> arguments{numberArgument(VT_I2, 0), numberArgument(VT_I2, count), list, byChoice, byCancel};
    static_cast<void>(invokeEvent(m_sink, 14, arguments));
    for (VARIANT& argument : arguments)
        if (!(argument.vt & VT_BYREF))
            VariantClear(&argument);
    return cancel ? 0 : choice;
}

HRESULT MCControl::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (flags & DISPATCH_PROPERTYGET) {
        switch (member) {
        case 5:
            return giveObject(m_layers, result);
        case 22:
            return giveObject(m_datasets, result);
        case 23:
            return giveObject(m_title, result);
        case 30:
            return giveObject(m_displaySystem, result);
        case 49:
            return giveObject(m_factory, result);
        default:
            break;
        }
    }
    if (member == 34 && (flags & DISPATCH_METHOD)) {
        // Screen (floats) and map (doubles) by reference, then the direction:
        // 1 screen to map, 2 map to screen, in the control's own pixels.
        if (arguments.size() != 5 || arguments[0]->vt != (VT_BYREF | VT_R4) || arguments[1]->vt != (VT_BYREF | VT_R4)
            || arguments[2]->vt != (VT_BYREF | VT_R8) || arguments[3]->vt != (VT_BYREF | VT_R8))
            return DISP_E_TYPEMISMATCH;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        viewBounds(minX, minY, maxX, maxY);
        if (maxX <= minX || maxY <= minY)
            return E_FAIL;
        // The regions stand where draw puts them: below the title.
        double band = 0, regionsHeight = 0;
        regionsBand(m_viewHeight, band, regionsHeight);
        if (regionsHeight <= 0)
            return E_FAIL;
        // The same fit as in draw, for a rectangle at 0, 0 of the view's size; change both
        // together, or converted points no longer match the picture.
        const double scale = std::min(m_viewWidth / (maxX - minX), regionsHeight / (maxY - minY));
        const double offsetX = (m_viewWidth - (maxX - minX) * scale) / 2;
        const double offsetY = band + (regionsHeight - (maxY - minY) * scale) / 2;
        if (VariantNumber(arguments[4]) == 1) {
            *arguments[2]->pdblVal = minX + (*arguments[0]->pfltVal - offsetX) / scale;
            *arguments[3]->pdblVal = maxY - (*arguments[1]->pfltVal - offsetY) / scale;
        } else {
            *arguments[0]->pfltVal = static_cast<float>(offsetX + (*arguments[2]->pdblVal - minX) * scale);
            *arguments[1]->pfltVal = static_cast<float>(offsetY + (maxY - *arguments[3]->pdblVal) * scale);
        }
        return S_OK;
    }
    if (member == 35 && (flags & DISPATCH_METHOD)) {
        if (arguments.size() != 3)
            return DISP_E_BADPARAMCOUNT;
        setNumber(7, VT_R8, VariantNumber(arguments[0]));
        setNumber(8, VT_R8, VariantNumber(arguments[1]));
        setNumber(9, VT_R8, VariantNumber(arguments[2]));
        return S_OK;
    }
    if (member == 38 && (flags & DISPATCH_METHOD)) {
        if (arguments.size() != 5)
            return DISP_E_BADPARAMCOUNT;
        // The number is the address of a cairo context, which must be alive in this process; zero
        // is refused.
        auto* cr = reinterpret_cast<cairo_t*>(static_cast<intptr_t>(VariantNumberWord(arguments[0])));
        if (!cr)
            return E_INVALIDARG;
        draw(cr, VariantNumber(arguments[1]), VariantNumber(arguments[2]), VariantNumber(arguments[3]),
            VariantNumber(arguments[4]));
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

HRESULT MCControl::put(DISPID member, const VARIANT& value)
{
    if (member == 10) {
        // A new geoset replaces the layers; the empty name leaves none.
        m_layers->removeAll();
        m_bounds = MapBounds();
        const std::u16string name = VariantText(&value);
        if (!name.empty() && !m_layers->addFromFile(name))
            return E_FAIL;
        // m_bounds was emptied above, so this is the extent of the new layers. For x from 0 to 100
        // and y from 0 to 40 the zoom becomes 100 and the centre 50, 20. The name is stored last,
        // once loading has succeeded.
        const MapBounds all = extent();
        setNumber(7, VT_R8, all.empty ? 0 : static_cast<double>(all.maxX) - all.minX);
        setNumber(8, VT_R8, all.empty ? 0 : (static_cast<double>(all.minX) + all.maxX) / 2.0);
        setNumber(9, VT_R8, all.empty ? 0 : (static_cast<double>(all.minY) + all.maxY) / 2.0);
        return MCObject::put(member, value);
    }
    if (member == 29) {
        auto* given = value.vt == VT_DISPATCH ? dynamic_cast<MCRectangle*>(value.pdispVal) : nullptr;
        if (!given)
            return DISP_E_TYPEMISMATCH;
        // These bounds, cut to whole units, replace the layers' own in extent until member 10 is
        // put again. The zoom and centre stay as they are.
        m_bounds = MapBounds();
        m_bounds.add(MapPoint{static_cast<int32_t>(given->minX()), static_cast<int32_t>(given->minY())});
        m_bounds.add(MapPoint{static_cast<int32_t>(given->maxX()), static_cast<int32_t>(given->maxY())});
        return S_OK;
    }
    if (member == 30 || member == 31) {
        auto* given = value.vt == VT_DISPATCH ? dynamic_cast<MCCoordSys*>(value.pdispVal) : nullptr;
        if (!given)
            return DISP_E_TYPEMISMATCH;
        if (member == 30 && given != m_displaySystem) {
            // The display system is the one given from now on.
            given->AddRef();
            m_displaySystem->Release();
            m_displaySystem = given;
        }
        return S_OK;
    }
    return MCObject::put(member, value);
}

// Makes an object by class id and hands the reference it starts with to the caller. An unknown id
// leaves null and gives E_NOINTERFACE.
HRESULT CreateMapObject(const CLSID& classId, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (classId == CLSID_MapControl)
        *object = new MCControl();
    else if (classId == CLSID_MapFields)
        *object = new MCFields();
    else if (classId == CLSID_MapRectangle)
        *object = new MCRectangle();
    else if (classId == CLSID_MapPoint)
        *object = new MCPoint();
    else if (classId == CLSID_MapCoordSys)
        *object = new MCCoordSys();
    else if (classId == CLSID_MapDatum)
        *object = new MCNumberSet(14, 1, 9);
    else if (classId == CLSID_MapAffineTransform)
        *object = new MCNumberSet(8, 1, 7);
    return *object ? S_OK : E_NOINTERFACE;
}

} // namespace mapcontrol
