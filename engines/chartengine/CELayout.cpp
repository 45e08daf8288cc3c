#include "engines/chartengine/CELayout.h"

#include <algorithm>
#include <cmath>

namespace chartengine {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The series and groups that hold at least one value bound the chart.
void usedExtent(const CEGraph& graph, int32_t& series, int32_t& groups)
{
    series = 0;
    groups = 0;
    for (int32_t row = 0; row < graph.rows(); ++row) {
        for (int32_t group = 0; group < graph.groups(); ++group) {
            if (graph.value(row, group)) {
                series = std::max(series, row + 1);
                groups = std::max(groups, group + 1);
            }
        }
    }
}

void valueRange(const CEGraph& graph, int32_t series, int32_t groups, double& minimum, double& maximum)
{
    minimum = 0.0;
    maximum = 0.0;
    for (int32_t row = 0; row < series; ++row) {
        for (int32_t group = 0; group < groups; ++group) {
            if (auto value = graph.value(row, group)) {
                minimum = std::min(minimum, *value);
                maximum = std::max(maximum, *value);
            }
        }
    }
    // A fixed range (attribute 93, first word set) replaces the data's.
    const auto range = graph.getAttribute({attr::DataAxisRange, GraphLevelObject, NoIndex, NoIndex});
    if (range && ReadWord(range->data(), 0) != 0) {
        const double fixedMaximum = ReadDouble(range->data(), 8);
        const double fixedMinimum = ReadDouble(range->data(), 16);
        if (std::isfinite(fixedMaximum) && std::isfinite(fixedMinimum) && fixedMaximum > fixedMinimum) {
            minimum = fixedMinimum;
            maximum = fixedMaximum;
        }
    }
    if (!std::isfinite(maximum - minimum)) {
        // A span too wide for a double: the data alone would overflow the scale.
        minimum = 0.0;
        maximum = 1.0;
    }
    if (maximum <= minimum)
        maximum = minimum + 1.0;
}

double valueY(const GraphLayout& layout, double value)
{
    const double clamped = std::clamp(value, layout.axisMinimum, layout.axisMaximum);
    const double share = (clamped - layout.axisMinimum) / (layout.axisMaximum - layout.axisMinimum);
    return layout.plotBottom - share * (layout.plotBottom - layout.plotTop);
}

// A box's bounds, probed at its middle.
void setBox(DetailNode& node, double left, double top, double right, double bottom)
{
    node.left = left;
    node.top = top;
    node.right = right;
    node.bottom = bottom;
    node.probeX = (left + right) / 2;
    node.probeY = (top + bottom) / 2;
}

void addBox(GraphLayout& layout, int16_t object, double left, double top, double right, double bottom)
{
    DetailNode node;
    node.object = object;
    setBox(node, left, top, right, bottom);
    layout.nodes.push_back(node);
}

void layoutBars(const CEGraph& graph, GraphLayout& layout, int32_t series, int32_t groups)
{
    const double groupWidth = (layout.plotRight - layout.plotLeft) / groups;
    const int16_t gap = std::clamp<int16_t>(graph.graphWord(attr::BarGap), 0, 95);
    const double barsWidth = groupWidth * (100 - gap) / 100.0;
    const double barWidth = barsWidth / series;
    const double zero = valueY(layout, 0.0);
    for (int32_t group = 0; group < groups; ++group) {
        const double start = layout.plotLeft + group * groupWidth + (groupWidth - barsWidth) / 2;
        for (int32_t row = 0; row < series; ++row) {
            auto value = graph.value(row, group);
            if (!value)
                continue;
            const double y = valueY(layout, *value);
            DetailNode node;
            node.object = objects::Riser;
            node.series = static_cast<int16_t>(row);
            node.group = static_cast<int16_t>(group);
            node.left = start + row * barWidth;
            node.right = node.left + barWidth;
            node.top = std::min(y, zero);
            node.bottom = std::max(y, zero);
            node.probeX = (node.left + node.right) / 2;
            node.probeY = (node.top + node.bottom) / 2;
            layout.nodes.push_back(node);
        }
    }
}

void layoutLines(const CEGraph& graph, GraphLayout& layout, int32_t series, int32_t groups)
{
    const double groupWidth = (layout.plotRight - layout.plotLeft) / groups;
    for (int32_t row = 0; row < series; ++row) {
        for (int32_t group = 0; group < groups; ++group) {
            auto value = graph.value(row, group);
            if (!value)
                continue;
            DetailNode node;
            node.object = objects::Marker;
            node.series = static_cast<int16_t>(row);
            node.group = static_cast<int16_t>(group);
            node.shape = NodeShape::Point;
            node.probeX = layout.plotLeft + (group + 0.5) * groupWidth;
            node.probeY = valueY(layout, *value);
            node.left = node.probeX - MarkerHalf;
            node.right = node.probeX + MarkerHalf;
            node.top = node.probeY - MarkerHalf;
            node.bottom = node.probeY + MarkerHalf;
            layout.nodes.push_back(node);
        }
    }
}

// One pie of the first series: each group's share, clockwise from 12 o'clock.
void layoutPie(const CEGraph& graph, GraphLayout& layout, int32_t groups)
{
    double total = 0.0;
    for (int32_t group = 0; group < groups; ++group) {
        if (auto value = graph.value(0, group); value && *value > 0)
            total += *value;
    }
    if (total <= 0.0)
        return;
    const double centreX = (layout.plotLeft + layout.plotRight) / 2;
    const double centreY = (layout.plotTop + layout.plotBottom) / 2;
    const double radius = std::min(layout.plotRight - layout.plotLeft, layout.plotBottom - layout.plotTop) / 2;
    double angle = 0.0;
    for (int32_t group = 0; group < groups; ++group) {
        auto value = graph.value(0, group);
        if (!value || *value <= 0)
            continue;
        DetailNode node;
        node.object = objects::Riser;
        node.series = 0;
        node.group = static_cast<int16_t>(group);
        node.shape = NodeShape::Slice;
        node.centreX = centreX;
        node.centreY = centreY;
        node.radius = radius;
        node.startAngle = angle;
        angle += 2 * Pi * *value / total;
        node.endAngle = angle;
        const double middle = (node.startAngle + node.endAngle) / 2;
        node.probeX = centreX + std::sin(middle) * radius * 0.6;
        node.probeY = centreY - std::cos(middle) * radius * 0.6;
        node.left = centreX - radius;
        node.right = centreX + radius;
        node.top = centreY - radius;
        node.bottom = centreY + radius;
        layout.nodes.push_back(node);
    }
}

// A placed element's node stands where it was placed.
void applyPlacement(const CEGraph& graph, GraphLayout& layout, int16_t object)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!PlacedRect(graph, object, layout.bounds, left, top, right, bottom))
        return;
    for (DetailNode& node : layout.nodes) {
        if (node.object == object)
            setBox(node, left, top, right, bottom);
    }
}

int16_t placementUnit(double device, double origin, double extent)
{
    const double unit = std::round((device - origin) * PlacementUnits / extent);
    return static_cast<int16_t>(std::clamp(unit, -32768.0, 32767.0));
}

} // namespace

int32_t LegendEntryCount(const CEGraph& graph)
{
    int32_t series = 0, groups = 0;
    usedExtent(graph, series, groups);
    return graph.majorType() == 4 ? groups : series;
}

bool PlacedRect(const CEGraph& graph, int16_t object, const ChartRect& bounds, double& left, double& top,
    double& right, double& bottom)
{
    const auto placement = graph.getAttribute({attr::Placement, object, NoIndex, NoIndex});
    const double width = static_cast<double>(bounds.right) - bounds.left;
    const double height = static_cast<double>(bounds.bottom) - bounds.top;
    if (!placement || placement->size() < 8 || width <= 0 || height <= 0)
        return false;
    const int16_t units[4] = {ReadWord(placement->data(), 0), ReadWord(placement->data(), 2),
        ReadWord(placement->data(), 4), ReadWord(placement->data(), 6)};
    if (units[2] <= units[0] || units[3] <= units[1])
        return false;
    left = bounds.left + units[0] * width / PlacementUnits;
    top = bounds.top + units[1] * height / PlacementUnits;
    right = bounds.left + units[2] * width / PlacementUnits;
    bottom = bounds.top + units[3] * height / PlacementUnits;
    return true;
}

void SetPlacement(CEGraph& graph, int16_t object, const ChartRect& bounds, double left, double top, double right,
    double bottom)
{
    const double width = static_cast<double>(bounds.right) - bounds.left;
    const double height = static_cast<double>(bounds.bottom) - bounds.top;
    if (width <= 0 || height <= 0)
        return;
    uint8_t record[8];
    WriteWord(record, 0, placementUnit(left, bounds.left, width));
    WriteWord(record, 2, placementUnit(top, bounds.top, height));
    WriteWord(record, 4, placementUnit(right, bounds.left, width));
    WriteWord(record, 6, placementUnit(bottom, bounds.top, height));
    graph.setAttribute({attr::Placement, object, NoIndex, NoIndex}, record);
}

bool DetailNode::contains(double x, double y) const
{
    if (x < left || x > right || y < top || y > bottom)
        return false;
    if (shape != NodeShape::Slice)
        return true;
    const double dx = x - centreX;
    const double dy = y - centreY;
    if (dx * dx + dy * dy > radius * radius)
        return false;
    double angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += 2 * Pi;
    return angle >= startAngle && angle < endAngle;
}

const DetailNode* GraphLayout::hitTest(double x, double y) const
{
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (node->contains(x, y))
            return &*node;
    }
    return nullptr;
}

const DetailNode* GraphLayout::find(int16_t object, int16_t series, int16_t group) const
{
    for (const DetailNode& node : nodes) {
        if (node.object == object && node.series == series && node.group == group)
            return &node;
    }
    return nullptr;
}

GraphLayout LayoutGraph(const CEGraph& graph, const ChartRect& bounds)
{
    GraphLayout layout;
    layout.bounds = bounds;
    const double width = static_cast<double>(bounds.right) - bounds.left;
    const double height = static_cast<double>(bounds.bottom) - bounds.top;
    if (width <= 0 || height <= 0)
        return layout;
    addBox(layout, objects::Frame, bounds.left, bounds.top, bounds.right, bounds.bottom);

    // Title band on top, legend on the chosen side, the plot in what remains.
    double top = bounds.top + height * 0.05;
    if (!graph.title(TitleKind::Title).empty()) {
        addBox(layout, objects::Title, bounds.left + width * 0.1, bounds.top + height * 0.02, bounds.right - width * 0.1,
            bounds.top + height * 0.1);
        top = bounds.top + height * 0.12;
    }
    double left = bounds.left + width * 0.08;
    double right = bounds.right - width * 0.05;
    double bottom = bounds.bottom - height * 0.08;
    if (graph.graphWord(attr::ShowLegend) != 0) {
        switch (graph.graphWord(attr::LegendPosition)) {
        case 2:
            addBox(layout, objects::Legend, bounds.left + width * 0.02, top, bounds.left + width * 0.18, top + height * 0.3);
            left = bounds.left + width * 0.22;
            break;
        case 3:
            addBox(layout, objects::Legend, bounds.left + width * 0.2, bounds.bottom - height * 0.1, bounds.right - width * 0.2,
                bounds.bottom - height * 0.02);
            bottom = bounds.bottom - height * 0.14;
            break;
        default:
            addBox(layout, objects::Legend, bounds.right - width * 0.18, top, bounds.right - width * 0.02, top + height * 0.3);
            right = bounds.right - width * 0.22;
            break;
        }
    }
    applyPlacement(graph, layout, objects::Title);
    applyPlacement(graph, layout, objects::Legend);
    // The plot area lies under the title and legend (they are hit first),
    // and the data elements stand in it wherever it was placed.
    DetailNode plot;
    plot.object = objects::PlotArea;
    setBox(plot, left, top, right, bottom);
    const DetailNode& placedPlot = *layout.nodes.insert(layout.nodes.begin() + 1, plot);
    applyPlacement(graph, layout, objects::PlotArea);
    layout.plotLeft = placedPlot.left;
    layout.plotTop = placedPlot.top;
    layout.plotRight = placedPlot.right;
    layout.plotBottom = placedPlot.bottom;

    int32_t series, groups;
    usedExtent(graph, series, groups);
    if (series == 0 || groups == 0)
        return layout;
    valueRange(graph, series, groups, layout.axisMinimum, layout.axisMaximum);
    switch (graph.majorType()) {
    case 3:
        layoutLines(graph, layout, series, groups);
        break;
    case 4:
        layoutPie(graph, layout, groups);
        break;
    default:
        layoutBars(graph, layout, series, groups);
        break;
    }
    return layout;
}

} // namespace chartengine
