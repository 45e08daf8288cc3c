// A chart's legend (shown, placed, laid out for pies), the labels of its
// data points and the size and shape of its pies, slices, bars and
// markers. The legend position has automation numbers of its own; the
// sizes of bars and markers become the engine's units through the style's
// setters. Markers are told to the engine alone, not with the whole style.
#include "automation/reportobjects/RDChartObjectProxy.h"

#include "analysis/chart/RDChartStyle.h"
#include "automation/reportobjects/ChartStyleSettingPuts.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"

namespace {

// Reads and writes a chart's legend, data point, pie, bar and marker settings, which live in the
// chart's RDChartStyle. Most getters and putters only tell a shared helper how to reach the
// style's value; a putter adds its dispid and the outcome of a test on the number given. The
// legend position is translated here by hand, because its automation numbers differ from the
// style's 0 to 2. The two marker putters also call the chart engine themselves, after making this
// chart's graph the current one.
constexpr DISPID enableShowLegendMember = 0x16E;
constexpr DISPID legendPositionMember = 0x19C;
constexpr DISPID legendLayoutMember = 0x213;
constexpr DISPID dataPointMember = 0x16C;
constexpr DISPID pieSizeMember = 0x1A3;
constexpr DISPID sliceDetachmentMember = 0x1A4;
constexpr DISPID barSizeMember = 0x1A5;
constexpr DISPID markerSizeMember = 0x1A6;
constexpr DISPID markerShapeMember = 0x1A7;

// The style's legend places.
constexpr uint32_t chartLegendRight = 0;
// The same number can mean different places on the two sides: 1 is left in the style, while an
// automation position of 1 asks for the bottom.
constexpr uint32_t chartLegendLeft = 1;
constexpr uint32_t chartLegendBottom = 2;

// The style's place of an accepted automation position; none for 2 and 7,
// which are taken and ignored.
bool chartLegendPlaceOf(LMLegendPosition position, uint32_t& place)
{
    // The cast lets plain numbers stand as cases beside the enumerators. 0 and 1 are second
    // spellings of right and bottom, so an automation 1 gives place 2.
    switch (static_cast<int32_t>(position)) {
    case 0:
    case lmPlaceRight:
        place = chartLegendRight;
        return true;
    case lmPlaceLeft:
        place = chartLegendLeft;
        return true;
    case 1:
    case lmPlaceBottom:
        place = chartLegendBottom;
        return true;
    // `place` is left untouched here, so a caller must look at the result before it uses the
    // place.
    default:
        return false;
    }
}

// Accepts two runs, 0 to 2 and lmPlaceRight to 7, which is wider than what chartLegendPlaceOf can
// map. A put of 2 therefore succeeds without effect, while -1 or 8 is refused.
bool isChartLegendPosition(LMLegendPosition position)
{
    const int32_t value = position;
    return (value >= 0 && value <= 2) || (value >= lmPlaceRight && value <= 7);
}

// Compares with the named sizes one by one instead of testing a range, so a number lying between
// two of them is refused.
bool isChartPieSize(LMPieSize size)
{
    switch (size) {
    case lmMaximumPieSize:
    case lmLargePieSize:
    case lmAveragePieSize:
    case lmSmallPieSize:
    case lmMinimumPieSize:
        return true;
    default:
        return false;
    }
}

// A shape must be one of the four listed; a new enumerator is refused by put_MarkerShape until it
// gets a case here.
bool isChartMarkerShape(LMMarkerShape shape)
{
    switch (shape) {
    case lmRectangleShape:
    case lmCircleShape:
    case lmDiamondShape:
    case lmTriangleShape:
        return true;
    default:
        return false;
    }
}

// The report's chart engine on this chart's graph; none without one.
DSChartInterface* chartEngineOf(const RDChartObjectProxy::ChartParts& parts)
{
    DSChartInterface* engine = parts.document->getChartInterface();
    // The marker calls name no graph, so the graph has to be selected before the engine is handed
    // to a caller.
    if (engine)
        engine->setCurrentGraph(parts.style->getGraphHandle());
    return engine;
}

} // namespace

HRESULT RDChartObjectProxy::XGraphObject::get_EnableShowLegend(VARIANT_BOOL* value)
{
    return ReadChartStyleFlag(*outer(), value, &RDChartStyle::enableShowLegend);
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableShowLegend(VARIANT_BOOL value)
{
    // No range test is needed for a flag, so only the dispid, the value and the style's field are
    // passed.
    return PutChartStyleFlag(*outer(), enableShowLegendMember, value, &RDChartStyle::enableShowLegend);
}

HRESULT RDChartObjectProxy::XGraphObject::get_LegendPosition(LMLegendPosition* position)
{
    return outer()->readChart(position, [&](const ChartParts& parts) {
        // The way back from the style's places yields only the named positions: a client that put
        // 0 reads lmPlaceRight, and one that put 1 reads lmPlaceBottom.
        switch (parts.style->legendPosition) {
        case chartLegendRight:
            *position = lmPlaceRight;
            break;
        case chartLegendLeft:
            *position = lmPlaceLeft;
            break;
        case chartLegendBottom:
            *position = lmPlaceBottom;
            break;
        // A stored place outside 0 to 2 writes nothing to `position`, and the call still succeeds.
        default:
            break;
        }
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_LegendPosition(LMLegendPosition position)
{
    return outer()->runSettingChange(legendPositionMember, [&](const ChartParts& parts) {
        // This test has to come first: chartLegendPlaceOf answers false both for a wrong number
        // and for the ignored 2 and 7, and only the wrong number may fail the call.
        if (!isChartLegendPosition(position))
            return E_INVALIDARG;
        uint32_t place = 0;
        // An ignored position or the place already in use ends here, before the style is written
        // and the change is finished. With the legend at the bottom (2), a put of 1 maps to 2 and
        // stops.
        if (!chartLegendPlaceOf(position, place) || parts.style->legendPosition == place)
            return S_OK;
        parts.style->legendPosition = place;
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_LegendLayout(LMPieLegendLayout* layout)
{
    return ReadChartStyleSetting(*outer(), layout, [](const RDChartStyle& style) { return style.legendLayout; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_LegendLayout(LMPieLegendLayout layout)
{
    // The range test relies on the layouts being numbered without gaps from lmPercentLayout to
    // lmNoneLayout; the same holds for the data point test below.
    return PutChartStyleField(*outer(), legendLayoutMember, layout >= lmPercentLayout && layout <= lmNoneLayout,
        layout, &RDChartStyle::legendLayout);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataPoint(LMGraphDataPoint* point)
{
    return ReadChartStyleSetting(*outer(), point, [](const RDChartStyle& style) { return style.dataPoint; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataPoint(LMGraphDataPoint point)
{
    return PutChartStyleField(*outer(), dataPointMember, point >= lmNone && point <= lmShowValue, point,
        &RDChartStyle::dataPoint);
}

HRESULT RDChartObjectProxy::XGraphObject::get_PieSize(LMPieSize* size)
{
    return ReadChartStyleSetting(*outer(), size, [](const RDChartStyle& style) { return style.getPieSize(); });
}

HRESULT RDChartObjectProxy::XGraphObject::put_PieSize(LMPieSize size)
{
    // The size is read and stored through the style's own methods, not as a plain field, so both
    // lambdas must stay on that pair.
    return PutChartStyleSetting(*outer(), pieSizeMember, isChartPieSize(size), static_cast<uint32_t>(size),
        [](const RDChartStyle& style) { return style.getPieSize(); },
        [](const ChartParts& parts, uint32_t taken) { parts.style->setPieSize(taken); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_SliceDetachment(LMSliceDetachment* detachment)
{
    return ReadChartStyleSetting(*outer(), detachment, [](const RDChartStyle& style) { return style.sliceDetachment; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_SliceDetachment(LMSliceDetachment detachment)
{
    // The current value is read straight from the field, but a new one goes through
    // setSliceDetachment.
    return PutChartStyleSetting(*outer(), sliceDetachmentMember,
        detachment >= lmNoDetachment && detachment <= lmLargestSlice, static_cast<uint32_t>(detachment),
        [](const RDChartStyle& style) { return style.sliceDetachment; },
        [](const ChartParts& parts, uint32_t taken) { parts.style->setSliceDetachment(taken); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_BarSize(LMBarSize* size)
{
    return ReadChartStyleSetting(*outer(), size, [](const RDChartStyle& style) { return style.getBarSize(); });
}

HRESULT RDChartObjectProxy::XGraphObject::put_BarSize(LMBarSize size)
{
    return PutChartStyleSetting(*outer(), barSizeMember, size >= lmMinimumBarSize && size <= lmMaximumBarSize,
        static_cast<uint32_t>(size), [](const RDChartStyle& style) { return style.getBarSize(); },
        [](const ChartParts& parts, uint32_t taken) { parts.style->setBarSize(taken); });
}

HRESULT RDChartObjectProxy::XGraphObject::get_MarkerSize(LMMarkerSize* size)
{
    return ReadChartStyleSetting(*outer(), size, [](const RDChartStyle& style) { return style.getMarkerSize(); });
}

HRESULT RDChartObjectProxy::XGraphObject::put_MarkerSize(LMMarkerSize size)
{
    return PutChartStyleSetting(*outer(), markerSizeMember, size >= lmSmallMarkers && size <= lmLargeMarkers,
        static_cast<uint32_t>(size), [](const RDChartStyle& style) { return style.getMarkerSize(); },
        [](const ChartParts& parts, uint32_t taken) {
            // The style has to take the new size first, because the engine is then given
            // getMarkerSizeValue, the size as the style converts it, and not the automation number
            // in `taken`.
            parts.style->setMarkerSize(taken);
            // Without an engine the style still keeps the new size.
            if (DSChartInterface* engine = chartEngineOf(parts))
                engine->setMarkerSize(static_cast<int16_t>(parts.style->getMarkerSizeValue()));
        },
        false);
}

HRESULT RDChartObjectProxy::XGraphObject::get_MarkerShape(LMMarkerShape* shape)
{
    return ReadChartStyleSetting(*outer(), shape, [](const RDChartStyle& style) { return style.markerShape; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_MarkerShape(LMMarkerShape shape)
{
    return PutChartStyleSetting(*outer(), markerShapeMember, isChartMarkerShape(shape), static_cast<uint32_t>(shape),
        [](const RDChartStyle& style) { return style.markerShape; },
        [](const ChartParts& parts, uint32_t taken) {
            parts.style->markerShape = taken;
            // Unlike the marker size, the shape needs no conversion: the engine gets the same
            // number that the style stores, narrowed to 16 bits.
            if (DSChartInterface* engine = chartEngineOf(parts))
                engine->setMarkerShape(static_cast<int16_t>(taken));
        },
        false);
}
