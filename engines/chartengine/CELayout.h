#pragma once
// Layout of a graph in a device rectangle: where the titles, the axis
// titles, the legend, the plot area, every data element and its label go. The result is a list of detail
// nodes, which drawing paints and hit tests search. Bars (major type 2, and
// every type the engine does not draw otherwise), lines (major 3) and pies
// (major 4) are laid out; see docs/charts.md.
#include "engines/chartengine/CEGraph.h"

#include <string>
#include <vector>

namespace chartengine {

enum class NodeShape : uint8_t { Box, Point, Slice };

struct DetailNode {
    int16_t object = 0;
    int16_t series = NoIndex;
    int16_t group = NoIndex;
    NodeShape shape = NodeShape::Box;
    // Bounds in device units (for a point: the marker square).
    double left = 0, top = 0, right = 0, bottom = 0;
    // A point inside the element that only it covers (the probe point).
    double probeX = 0, probeY = 0;
    // Slices: centre, radius and angles in radians, clockwise from 12 o'clock.
    double centreX = 0, centreY = 0, radius = 0, startAngle = 0, endAngle = 0;
    // A text element's text (axis titles and data labels), drawn across its
    // box, or up it when vertical; its font is 0.6 of the box's thickness.
    std::u16string text;
    // The face its font record names (empty: the default face).
    std::u16string face;
    bool vertical = false;
    bool contains(double x, double y) const;
};

// One entry of the legend: its swatch and the name beside it (cut to its
// column); index -1 is the "…" that stands for the entries left out.
struct LegendEntry {
    int32_t index = -1;
    double fontSize = 0;
    double swatchLeft = 0, swatchTop = 0, swatchSize = 0;
    std::u16string name;
    std::u16string face;
    double nameLeft = 0, nameTop = 0, nameRight = 0, nameBottom = 0;
};

struct GraphLayout {
    ChartRect bounds{0, 0, 0, 0};
    double plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
    // The value range of the data axis (bars and lines).
    double axisMinimum = 0, axisMaximum = 1;
    // The value axis's ticks (none for a pie), where its numbers and
    // gridlines stand.
    std::vector<double> ticks;
    std::vector<LegendEntry> legendEntries;
    // The height in the plot of a value of the data axis.
    double valueY(double value) const;
    std::vector<DetailNode> nodes;
    // The last node covering the point (later nodes are drawn on top), or null.
    const DetailNode* hitTest(double x, double y) const;
    const DetailNode* find(int16_t object, int16_t series, int16_t group) const;
};

// The layout of `graph` in `bounds`. An empty rectangle gives no nodes.
// An element the graph holds a placement for (attr::Placement) stands
// there instead of where the layout would put it.
GraphLayout LayoutGraph(const CEGraph& graph, const ChartRect& bounds);

// The width a text of `units` characters takes at `fontSize`, as the
// layout reckons it before anything is drawn.
double EstimatedTextWidth(size_t units, double fontSize);

// The entries the legend shows: a pie's groups, else the series that hold
// a value.
int32_t LegendEntryCount(const CEGraph& graph);
// The placement of `object` turned into `bounds`' device units; false when
// the element has none (or an empty one).
bool PlacedRect(const CEGraph& graph, int16_t object, const ChartRect& bounds, double& left, double& top,
    double& right, double& bottom);
// Places `object` at the device rectangle given in `bounds`' units.
void SetPlacement(CEGraph& graph, int16_t object, const ChartRect& bounds, double left, double top, double right,
    double bottom);

// The length of a tick mark outside the plot, and the least room between
// two category names, in device units.
constexpr double AxisTickLength = 4.0;
constexpr double AxisLabelGap = 4.0;

// Marker half-size in device units.
constexpr double MarkerHalf = 4.0;

} // namespace chartengine
