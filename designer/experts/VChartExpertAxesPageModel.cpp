/*
 * Moves gridline and data axis settings between a chart style and two sets of choices, one for
 * two-dimensional and one for 3D charts. Loading fills both sets from the same style and remembers
 * its address; saving writes back just the set that fits the style's type at that moment. Both
 * directions reach an axis's style members through one bundle of references, so the first and
 * second data axis share the same load and save code. The small methods on the choices keep the
 * minimum at or below the maximum and limit the division count.
 */
#include "designer/experts/VChartExpertAxesPageModel.h"

#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ChartExpertTables.h"

#include <algorithm>

namespace {

// References to one axis's members in the style, usable only while the style lives. Writing
// through a const AxisFields works, because const does not extend to what a reference refers to.
struct AxisFields {
    uint16_t& autoScale;
    uint16_t& autoRange;
    double& minimum;
    double& maximum;
    uint32_t& numberFormat;
    uint32_t& divisionMethod;
    uint32_t& divisionNumber;
};

AxisFields dataAxisFields(RDChartStyle& style)
{
    // The order must match AxisFields. Neighbours such as the two automatic flags share a type, so
    // the compiler would not notice a swap.
    return {style.enableAutoScaleDataAxis, style.autoRangeDataAxis, style.minDataAxisValue, style.maxDataAxisValue,
        style.dataAxisNumberFormat, style.dataAxisDivisionMethod, style.dataAxisDivisionNumber};
}

AxisFields data2AxisFields(RDChartStyle& style)
{
    return {style.enableAutoScaleData2Axis, style.autoRangeData2Axis, style.minData2AxisValue,
        style.maxData2AxisValue, style.data2AxisNumberFormat, style.data2AxisDivisionMethod,
        style.data2AxisDivisionNumber};
}

ChartAxisValueChoices loadAxis(const AxisFields& fields)
{
    ChartAxisValueChoices axis;
    axis.autoScale = fields.autoScale;
    axis.autoRange = fields.autoRange;
    axis.minimum = fields.minimum;
    axis.maximum = fields.maximum;
    // The style stores a format code and the page a list index; saveAxis converts back.
    axis.numberFormatIndex = ChartExpertTables::numberFormatIndexOfCode(fields.numberFormat);
    axis.divisionMethod = static_cast<int32_t>(fields.divisionMethod);
    axis.divisionCount = fields.divisionNumber;
    return axis;
}

void saveAxis(const ChartAxisValueChoices& axis, const AxisFields& fields)
{
    // Any nonzero flag is written back as 1.
    fields.autoScale = axis.autoScale ? 1 : 0;
    fields.autoRange = axis.autoRange ? 1 : 0;
    fields.minimum = axis.minimum;
    fields.maximum = axis.maximum;
    fields.numberFormat = ChartExpertTables::numberFormatCodeOfIndex(axis.numberFormatIndex);
    fields.divisionMethod = static_cast<uint32_t>(axis.divisionMethod);
    fields.divisionNumber = axis.divisionCount;
}

} // namespace

ChartGridlineChecks ChartGridlineChecks::fromCode(uint32_t code)
{
    // Code 3 sets both checks, 2 only the major and 1 only the minor. Higher bits are ignored, so
    // 6 reads like 2.
    return {(code & 2) ? 1 : 0, (code & 1) ? 1 : 0};
}

void ChartAxisValueChoices::changeMinimum(double value)
{
    minimum = value;
    // With a range of 0 to 10, a new minimum of 25 gives 25 to 25, while 5 gives 5 to 10.
    maximum = std::max(maximum, minimum);
}

void ChartAxisValueChoices::leaveMaximum(double value)
{
    maximum = value;
    // With a range of 5 to 10, a new maximum of 3 gives 3 to 3.
    minimum = std::min(minimum, maximum);
}

void ChartAxisValueChoices::leaveDivisionCount(uint32_t value)
{
    divisionCount = std::min(value, MostDivisions);
}

void VChartExpertAxesPageModel::load(RDChartStyle& style)
{
    // Only the address is kept, so the style must outlive later calls to save, isThreeD and
    // showsData2Axis.
    m_style = &style;
    twoD.groupGridlines = ChartGridlineChecks::fromCode(style.groupAxisGridline);
    twoD.dataGridlines = ChartGridlineChecks::fromCode(style.dataAxisGridline);
    twoD.data2Gridlines = ChartGridlineChecks::fromCode(style.data2AxisGridline);
    twoD.dataAxis = loadAxis(dataAxisFields(style));
    twoD.data2Axis = loadAxis(data2AxisFields(style));
    // The group and data settings are loaded into both sets, which then change independently.
    threeD.groupGridlines = ChartGridlineChecks::fromCode(style.groupAxisGridline);
    threeD.seriesGridlines = ChartGridlineChecks::fromCode(style.seriesAxisGridline);
    threeD.dataGridlines = ChartGridlineChecks::fromCode(style.dataAxisGridline);
    threeD.dataAxis = loadAxis(dataAxisFields(style));
}

void VChartExpertAxesPageModel::save()
{
    if (!m_style)
        return;
    RDChartStyle& style = *m_style;
    // The Data2 members of the style stay untouched for a 3D chart, as the series gridlines do for
    // a two-dimensional one.
    if (isThreeD()) {
        style.groupAxisGridline = threeD.groupGridlines.code();
        style.seriesAxisGridline = threeD.seriesGridlines.code();
        style.dataAxisGridline = threeD.dataGridlines.code();
        saveAxis(threeD.dataAxis, dataAxisFields(style));
        return;
    }
    style.groupAxisGridline = twoD.groupGridlines.code();
    style.dataAxisGridline = twoD.dataGridlines.code();
    style.data2AxisGridline = twoD.data2Gridlines.code();
    saveAxis(twoD.dataAxis, dataAxisFields(style));
    saveAxis(twoD.data2Axis, data2AxisFields(style));
}

bool VChartExpertAxesPageModel::isThreeD() const
{
    // Before a style is loaded the answer is false, which counts as two-dimensional.
    return m_style && m_style->isGraphTypeCode5or6();
}

bool VChartExpertAxesPageModel::showsData2Axis() const
{
    return m_style && m_style->isUnknownBarOrLineType();
}
