/*
 * Works on its own copy of the style's type, subtype, direction and automatic-options values.
 * load() must come first: it keeps a pointer to the style, which has to outlive the model's use of
 * it, and save() does nothing without one. Type, button and orientation changes stay in the model
 * until save(), while setAutoOptions() also writes straight through.
 */
#include "designer/experts/VChartExpertTypePageModel.h"

#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ChartExpertTables.h"

void VChartExpertTypePageModel::load(RDChartStyle& style)
{
    m_style = &style;
    m_autoOptions = style.autoOptions;
    m_graphType = static_cast<int32_t>(style.graphType);
    m_graphSubtype = style.graphSubtype;
    // A style with a family but no subtype has no pressed button; otherwise the last digit is the
    // button, so 23 gives 3. A style without a family takes the second branch even for 1000, which
    // gives button 0.
    m_subtypeIndex = m_graphSubtype == RDChartStyle::NoSubtype && style.graphType != RDChartStyle::NoFamily
        ? NoSubtypeIndex
        : static_cast<int32_t>(m_graphSubtype % 10);
    if (style.graphType == RDChartStyle::NoFamily) {
        // A new chart starts as a side-by-side bar chart with its options set.
        m_graphType = 0;
        m_graphSubtype = 0;
        style.graphType = 0;
        style.graphSubtype = 0;
        style.applyTypeDefaults();
        style.autoOptions = 1;
        m_autoOptions = 1;
    } else if (m_graphType >= ChartExpertTables::GraphTypeCount) {
        m_graphType = CustomType;
    }
    // Read after applyTypeDefaults(), so that a direction set there is picked up. Direction 0
    // means horizontal.
    m_horizontal = style.graphDirection == 0 ? 1 : 0;
    clampSubtype();
}

void VChartExpertTypePageModel::save()
{
    if (!m_style)
        return;
    m_style->autoOptions = m_autoOptions;
    // A custom chart keeps its stored graphType, and m_graphSubtype still holds the loaded value.
    // For a listed type, type 2 with button 3 gives 23.
    if (m_graphType != CustomType) {
        m_graphSubtype = m_subtypeIndex == NoSubtypeIndex
            ? RDChartStyle::NoSubtype
            : static_cast<uint32_t>(m_graphType * 10 + m_subtypeIndex);
        m_style->graphType = static_cast<uint32_t>(m_graphType);
    }
    m_style->graphSubtype = m_graphSubtype;
    // Types 11 and 13 are saved with direction 1, whatever orientation the model held.
    if (m_graphType == 11 || m_graphType == 13)
        m_horizontal = 0;
    m_style->graphDirection = m_horizontal == 0 ? 1 : 0;
}

bool VChartExpertTypePageModel::selectType(int32_t item)
{
    if (item < 0 || item >= ChartExpertTables::GraphTypeCount || item == m_graphType)
        return false;
    m_graphType = item;
    // Choosing a type from the list with no button pressed presses the first one.
    if (m_subtypeIndex == NoSubtypeIndex)
        m_subtypeIndex = 0;
    clampSubtype();
    return true;
}

bool VChartExpertTypePageModel::pressSubtype(int32_t index)
{
    if (index == m_subtypeIndex || index < 0 || index >= visibleSubtypeButtons())
        return false;
    m_subtypeIndex = index;
    return true;
}

void VChartExpertTypePageModel::setAutoOptions(bool on)
{
    m_autoOptions = on ? 1 : 0;
    if (m_style)
        m_style->autoOptions = m_autoOptions;
}

int32_t VChartExpertTypePageModel::visibleSubtypeButtons() const
{
    if (m_graphType < 0 || m_graphType >= ChartExpertTables::GraphTypeCount)
        return 0;
    return ChartExpertTables::GraphTypes[static_cast<size_t>(m_graphType)].subtypeButtons;
}

int32_t VChartExpertTypePageModel::subtypeImageIndex() const
{
    return ChartExpertTables::subtypeImageIndex(static_cast<uint32_t>(m_graphType), m_horizontal != 0);
}

uint32_t VChartExpertTypePageModel::descriptionString() const
{
    if (m_subtypeIndex == NoSubtypeIndex || m_graphType < 0 || m_graphType >= ChartExpertTables::GraphTypeCount)
        return 0;
    const auto& entry = ChartExpertTables::GraphTypes[static_cast<size_t>(m_graphType)];
    if (m_subtypeIndex >= entry.descriptionCount)
        return 0;
    return entry.firstDescriptionString + static_cast<uint32_t>(m_subtypeIndex);
}

void VChartExpertTypePageModel::clampSubtype()
{
    const int32_t buttons = visibleSubtypeButtons();
    // With no buttons, as for a custom chart, the index is left alone.
    if (buttons > 0 && m_subtypeIndex >= buttons)
        m_subtypeIndex = 0;
}
