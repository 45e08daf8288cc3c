/*
 * Translates the chart options between the style's stored codes and the list indexes and flags the
 * page shows. load copies the style in and keeps a pointer to it, the page edits the fields, and
 * save writes them back to that same style. The chart type is not copied: the questions about what
 * applies read it from the style each time, so they follow a type change at once. The label and
 * value ticks are derived from dataPoints by activate, and dataPoints is derived from the ticks
 * again when one is set.
 */
#include "designer/experts/VChartExpertOptionsPageModel.h"

#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ChartExpertTables.h"

namespace {

// A stored value's entry, or `current` when no entry holds it.
template <std::size_t N>
int32_t entryOf(const std::array<ChartExpertTables::CodedEntry, N>& entries, uint32_t code, int32_t current)
{
    const int32_t index = ChartExpertTables::indexOfCode(entries, code);
    return index < 0 ? current : index;
}

// Guards each subscript in save. It rejects both -1 (no entry) and N, the position of "Custom"
// behind a table of N entries.
template <std::size_t N>
bool inList(const std::array<ChartExpertTables::CodedEntry, N>&, int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(N);
}

} // namespace

void VChartExpertOptionsPageModel::load(RDChartStyle& style)
{
    using namespace ChartExpertTables;
    // The style is borrowed, not owned, so it has to outlive the model or be replaced by another
    // load.
    m_style = &style;
    transparentBackground = style.transparentBackground;
    showLegend = style.enableShowLegend;
    legendLayoutIndex = static_cast<int32_t>(style.legendLayout);
    colourMode = static_cast<int32_t>(style.graphColour);
    dataPoints = static_cast<int32_t>(style.dataPoint);
    // A position serves as its own list index. Anything above CustomLegendPlacement is shown as
    // "Custom", and save then stores it as CustomLegendPlacement.
    legendPlacementIndex = style.legendPosition <= CustomLegendPlacement
        ? static_cast<int32_t>(style.legendPosition)
        : static_cast<int32_t>(CustomLegendPlacement);
    // One stored number covers a check and two radios: 0 is no detachment, 1 the smallest slice, 2
    // the largest. A stored 2 gives detachSlice 1 and largestSlice 1, which save turns back into
    // 2.
    detachSlice = style.sliceDetachment == 0 ? 0 : 1;
    largestSlice = style.sliceDetachment == 2 ? 1 : 0;
    numberFormatIndex = numberFormatIndexOfCode(style.dataValueNumberFormat);
    // The custom code has no table entry, so it gets the index just past the last shape; save maps
    // that index back to the code.
    markerShapeIndex = style.markerShape == CustomMarkerShape
        ? static_cast<int32_t>(MarkerShapes.size())
        : entryOf(MarkerShapes, style.markerShape, markerShapeIndex);
    markerSizeIndex = entryOf(MarkerSizes, style.getMarkerSize(), markerSizeIndex);
    viewingAngleIndex = entryOf(ViewingAngles, style.viewingAngle, viewingAngleIndex);
    pieSizeIndex = entryOf(PieSizes, style.getPieSize(), pieSizeIndex);
    barSizeIndex = entryOf(BarSizes, style.getBarSize(), barSizeIndex);
}

void VChartExpertOptionsPageModel::save()
{
    using namespace ChartExpertTables;
    if (!m_style)
        return;
    RDChartStyle& style = *m_style;
    style.transparentBackground = transparentBackground ? 1 : 0;
    style.enableShowLegend = showLegend ? 1 : 0;
    style.legendPosition = static_cast<uint32_t>(legendPlacementIndex);
    style.graphColour = static_cast<uint32_t>(colourMode);
    // Choosing black and white discards the style's highlighting, so switching back to colour
    // later does not bring it back.
    if (colourMode == 1)
        style.setHighlightingItems(nullptr);
    style.dataPoint = static_cast<uint32_t>(dataPoints);
    style.dataValueNumberFormat = numberFormatCodeOfIndex(numberFormatIndex);
    if (inList(MarkerShapes, markerShapeIndex))
        style.markerShape = MarkerShapes[static_cast<size_t>(markerShapeIndex)].code;
    else if (markerShapeIndex == static_cast<int32_t>(MarkerShapes.size()))
        style.markerShape = CustomMarkerShape;
    // With no matching entry the style keeps its own marker size, so a size the list doesn't offer
    // survives opening and saving the page.
    if (inList(MarkerSizes, markerSizeIndex))
        style.setMarkerSize(MarkerSizes[static_cast<size_t>(markerSizeIndex)].code);
    // For 3D charts only the viewing angle is written, or 0 when no entry is selected. The early
    // return leaves the style's pie size, legend layout, slice detachment and bar size as they
    // were.
    if (isThreeD()) {
        style.viewingAngle = inList(ViewingAngles, viewingAngleIndex)
            ? ViewingAngles[static_cast<size_t>(viewingAngleIndex)].code
            : 0;
        return;
    }
    if (inList(PieSizes, pieSizeIndex))
        style.setPieSize(PieSizes[static_cast<size_t>(pieSizeIndex)].code);
    style.legendLayout = static_cast<uint32_t>(legendLayoutIndex);
    style.setSliceDetachment(detachSlice == 0 ? 0 : (largestSlice ? 2 : 1));
    if (inList(BarSizes, barSizeIndex))
        style.setBarSize(BarSizes[static_cast<size_t>(barSizeIndex)].code);
}

bool VChartExpertOptionsPageModel::labelApplies() const
{
    // Without a style the type counts as 0, which takes labels and values. Type 5 takes values but
    // no labels, type 7 labels but no values, types 6 and 12 neither.
    const uint32_t type = m_style ? m_style->graphType : 0;
    return type != 5 && type != 6 && type != 10 && type != 12 && type != 13;
}

bool VChartExpertOptionsPageModel::valueApplies() const
{
    const uint32_t type = m_style ? m_style->graphType : 0;
    return type != 6 && type != 12 && type != 7;
}

bool VChartExpertOptionsPageModel::isThreeD() const
{
    return m_style && m_style->isGraphTypeCode5or6();
}

VChartExpertOptionsPageModel::SizeList VChartExpertOptionsPageModel::firstSizeList() const
{
    if (isThreeD())
        return SizeList::ViewingAngle;
    if (m_style && m_style->isGraphTypeCode3or4())
        return SizeList::PieSize;
    return SizeList::None;
}

VChartExpertOptionsPageModel::SizeList VChartExpertOptionsPageModel::secondSizeList() const
{
    return m_style && m_style->graphType == 0 ? SizeList::BarSize : SizeList::None;
}

bool VChartExpertOptionsPageModel::showsSliceDetachment() const
{
    return m_style && m_style->isSinglePieType();
}

bool VChartExpertOptionsPageModel::showsLegendLayout() const
{
    return m_style && (m_style->isSinglePieType() || m_style->isFunnelType());
}

bool VChartExpertOptionsPageModel::colourRadiosEnabled() const
{
    return !m_style || m_style->graphType != RDChartStyle::KeepEngineGraph;
}

// Depends on valueTicked, so it is meaningful only once that flag is up to date; activate and
// setValueTicked both set it first.
bool VChartExpertOptionsPageModel::labelLocked() const
{
    return m_style && m_style->isBubbleType() && valueTicked;
}

bool VChartExpertOptionsPageModel::showsCustomNumberFormat() const
{
    return numberFormatIndex == ChartExpertTables::CustomNumberFormatIndex;
}

bool VChartExpertOptionsPageModel::showsCustomMarkerShape() const
{
    return markerShapeIndex == static_cast<int32_t>(ChartExpertTables::MarkerShapes.size());
}

bool VChartExpertOptionsPageModel::showsCustomLegendPlacement() const
{
    return legendPlacementIndex == static_cast<int32_t>(ChartExpertTables::CustomLegendPlacement);
}

void VChartExpertOptionsPageModel::activate()
{
    // A tick the type can't show is cleared, but dataPoints keeps it. With dataPoints 4 on type 5
    // only the value is ticked, and going back to a type with labels ticks both again.
    labelTicked = labelApplies() && (dataPoints == 1 || dataPoints == 4);
    valueTicked = valueApplies() && (dataPoints == 2 || dataPoints == 4);
    if (labelLocked()) {
        labelTicked = true;
        // A bubble chart stored with values only (2) becomes 4 here, since its label has to go
        // along.
        dataPoints = 4;
    }
}

void VChartExpertOptionsPageModel::setLabelTicked(bool ticked)
{
    // A request to clear the label is overruled while the value holds it.
    labelTicked = ticked || labelLocked();
    updateDataPoints();
}

void VChartExpertOptionsPageModel::setValueTicked(bool ticked)
{
    valueTicked = ticked;
    if (labelLocked())
        labelTicked = true;
    updateDataPoints();
}

void VChartExpertOptionsPageModel::chooseFirstSize(int32_t entry)
{
    if (isThreeD())
        viewingAngleIndex = entry;
    else
        pieSizeIndex = entry;
}

void VChartExpertOptionsPageModel::chooseSecondSize(int32_t entry)
{
    if (!isThreeD())
        barSizeIndex = entry;
}

void VChartExpertOptionsPageModel::updateDataPoints()
{
    // Packs the two ticks into the stored code: 4 for both, 1 for the label, 2 for the value, 0
    // for none. 3 is never produced.
    dataPoints = labelTicked && valueTicked ? 4 : labelTicked ? 1 : valueTicked ? 2 : 0;
}

