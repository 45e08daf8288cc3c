/*
 * Turns a graph and a bounding rectangle into a flat list of nodes in device coordinates, y
 * growing downward, together with the plot rectangle, axis range and ticks. LayoutGraph takes room
 * from the outside in, for title, legend, axis titles and axis numbers, and fixes the plot from
 * what is left. Only then does it place axis labels, data elements and data labels, because these
 * read the plot fields and the nodes made before them. Node order matters as well: hitTest
 * searches from the end, so later nodes cover earlier ones. Stored placements are kept in units
 * relative to the chart and override the computed boxes.
 */
#include "engines/chartengine/CELayout.h"

#include "engines/chartengine/CEAxes.h"
#include "engines/chartengine/CELegend.h"
#include "engines/chartengine/CENumberFormat.h"
#include "engines/chartengine/CEText.h"

#include <algorithm>
#include <cmath>

namespace chartengine {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The series and groups that hold at least one value bound the chart.
void usedExtent(const CEGraph& graph, int32_t& series, int32_t& groups)
{
    // The results are counts, one past the last used index, so empty rows in between still count.
    // A single value at row 2, group 0 gives 3 series and 1 group.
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

// The data's range, or the fixed range when the graph holds one (true).
bool valueRange(const CEGraph& graph, int32_t series, int32_t groups, double& minimum, double& maximum)
{
    // Starting both ends at zero keeps zero inside the data's range, which gives bars their base
    // line: values 5 to 8 give 0 to 8, and -3 to -1 give -3 to 0.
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
    bool fixed = false;
    const auto range = graph.getAttribute({attr::DataAxisRange, GraphLevelObject, NoIndex, NoIndex});
    // The maximum is stored before the minimum. A record with a non-finite end or an empty or
    // reversed range is ignored and the data's range stays.
    if (range && ReadWord(range->data(), 0) != 0) {
        const double fixedMaximum = ReadDouble(range->data(), 8);
        const double fixedMinimum = ReadDouble(range->data(), 16);
        if (std::isfinite(fixedMaximum) && std::isfinite(fixedMinimum) && fixedMaximum > fixedMinimum) {
            minimum = fixedMinimum;
            maximum = fixedMaximum;
            fixed = true;
        }
    }
    if (!std::isfinite(maximum - minimum)) {
        // A span too wide for a double: the data alone would overflow the scale.
        minimum = 0.0;
        maximum = 1.0;
    }
    // When all the data is zero the range becomes 0 to 1. GraphLayout::valueY divides by the span,
    // so it must not be zero.
    if (maximum <= minimum)
        maximum = minimum + 1.0;
    return fixed;
}

double valueY(const GraphLayout& layout, double value)
{
    return layout.valueY(value);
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

// Series, group and shape stay at the DetailNode defaults, as the box belongs to the chart and not
// to a data value.
void addBox(GraphLayout& layout, int16_t object, double left, double top, double right, double bottom)
{
    DetailNode node;
    node.object = object;
    setBox(node, left, top, right, bottom);
    layout.nodes.push_back(node);
}

// Places the bars of a group side by side, centred in the group's band. With a plot 400 wide, 4
// groups, 2 series and a gap of 50, a band is 100 wide and its bars take 50 of it, 25 for each;
// the first group's bars span 25 to 50 and 75 when measured from the plot's left.
void layoutBars(const CEGraph& graph, GraphLayout& layout, int32_t series, int32_t groups)
{
    const double groupWidth = (layout.plotRight - layout.plotLeft) / groups;
    // The upper limit of 95 leaves the bars at least a twentieth of the band, so their width can't
    // reach zero or turn negative.
    const int16_t gap = std::clamp<int16_t>(graph.graphWord(attr::BarGap), 0, 95);
    const double barsWidth = groupWidth * (100 - gap) / 100.0;
    const double barWidth = barsWidth / series;
    // GraphLayout::valueY clamps, so when zero lies outside a fixed range the bars grow from the
    // nearest edge of the plot.
    const double zero = valueY(layout, 0.0);
    for (int32_t group = 0; group < groups; ++group) {
        const double start = layout.plotLeft + group * groupWidth + (groupWidth - barsWidth) / 2;
        for (int32_t row = 0; row < series; ++row) {
            auto value = graph.value(row, group);
            // A missing value leaves its slot empty; the other bars of the group don't move up.
            if (!value)
                continue;
            const double y = valueY(layout, *value);
            DetailNode node;
            node.object = objects::Riser;
            node.series = static_cast<int16_t>(row);
            node.group = static_cast<int16_t>(group);
            node.left = start + row * barWidth;
            node.right = node.left + barWidth;
            // Device y grows downward, so a negative bar has zero as its top and its value as its
            // bottom.
            node.top = std::min(y, zero);
            node.bottom = std::max(y, zero);
            node.probeX = (node.left + node.right) / 2;
            node.probeY = (node.top + node.bottom) / 2;
            layout.nodes.push_back(node);
        }
    }
}

// Goes through series first, so a later series' markers come later in the node list and win in
// hitTest where markers overlap.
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
            // Points stand at the middle of their group's band, the same x at which
            // layoutAxisLabels centres the group's name.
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
    // Only positive values make up the whole; negative and zero ones get no slice in the loop
    // below, so the shares of the drawn slices add up to a full turn.
    double total = 0.0;
    for (int32_t group = 0; group < groups; ++group) {
        if (auto value = graph.value(0, group); value && *value > 0)
            total += *value;
    }
    // Without a positive value there is nothing to share out, and the division by total below must
    // not happen.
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
        // The running angle ends one slice where the next begins. Values 1 and 3 give a first
        // slice from 0 to Pi/2 and a second from Pi/2 to 2 Pi.
        angle += 2 * Pi * *value / total;
        node.endAngle = angle;
        const double middle = (node.startAngle + node.endAngle) / 2;
        // The probe lies on the slice's middle angle, six tenths of the way out. Angles start at
        // 12 o'clock, so sine gives x and cosine is subtracted for y. layoutPieLabels centres its
        // text here.
        node.probeX = centreX + std::sin(middle) * radius * 0.6;
        node.probeY = centreY - std::cos(middle) * radius * 0.6;
        // The box is the whole circle's, the same for all slices; DetailNode::contains tells them
        // apart by angle.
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
    // Goes over all nodes of that object, since it is matched by object number alone. setBox also
    // moves the probe point to the middle of the new box.
    for (DetailNode& node : layout.nodes) {
        if (node.object == object)
            setBox(node, left, top, right, bottom);
    }
}

// The inverse of the conversion in PlacedRect, rounded to the nearest unit. The extent must not be
// zero; SetPlacement checks that first.
int16_t placementUnit(double device, double origin, double extent)
{
    const double unit = std::round((device - origin) * PlacementUnits / extent);
    // Clamped before the cast, because converting a double outside the range of int16_t is
    // undefined.
    return static_cast<int16_t>(std::clamp(unit, -32768.0, 32767.0));
}

// Room between a data element and its label.
constexpr double LabelGap = 2.0;


// The text a data label shows for flags 1 (the value), 2 (the group's
// label) or both; empty when the flags show neither.
std::u16string labelText(const CEGraph& graph, int32_t group, double value, int16_t flags, const uint8_t* format)
{
    // With both flags, label "Q1" and number "12" give "Q1 12". A group without a label gives the
    // number alone.
    std::u16string label;
    if (flags & 2) {
        const auto found = graph.groupLabels().find(group);
        if (found != graph.groupLabels().end())
            label = found->second;
    }
    if (!(flags & 1))
        return label;
    const std::u16string number = FormatChartNumber(value, format);
    return label.empty() ? number : label + u" " + number;
}

// The number format of data labels (attribute 614; a pie's 623 first).
std::vector<uint8_t> labelFormat(const CEGraph& graph, bool pie)
{
    // A pie tries its own format and then the general one; other charts have just the general one
    // to try. A record too short to be a number format is passed over.
    for (int16_t code : {pie ? attr::PieLabelFormat : attr::LabelFormat, attr::LabelFormat}) {
        const auto record = graph.getAttribute({code, GraphLevelObject, NoIndex, NoIndex});
        if (record && record->size() >= NumberFormatSize)
            return *record;
    }
    // With no usable record, the caller still gets a complete default format, so the data pointer
    // it passes on is valid.
    std::vector<uint8_t> record(NumberFormatSize);
    InitNumberFormat(record.data());
    return record;
}

// A series' data label flags: attribute 113 while 247 turns its labels on.
int16_t seriesLabelFlags(const CEGraph& graph, int32_t series)
{
    // Both attributes are keyed by series with no object or group. Zero, meaning no labels, is
    // returned when the switch is missing, too short or off, whatever flags are stored.
    const auto row = static_cast<int16_t>(series);
    const auto on = graph.getAttribute({attr::SeriesLabelOn, NoIndex, row, NoIndex});
    if (!on || on->size() < 4 || ReadWord(on->data(), 2) == 0)
        return 0;
    const auto flags = graph.getAttribute({attr::DataLabelFlags, NoIndex, row, NoIndex});
    return flags && flags->size() >= 2 ? static_cast<int16_t>(ReadWord(flags->data(), 0) & 0xFF) : 0;
}

// A pie's data label flags (attribute 205 of object 338): 1 value, 2 label,
// 32 the slice's share.
int16_t pieLabelFlags(const CEGraph& graph)
{
    const auto labels = graph.getAttribute({attr::PieLabels, 338, NoIndex, NoIndex});
    return labels && labels->size() >= 4 ? ReadWord(labels->data(), 2) : 0;
}

// Each bar's or point's label, above it (below a negative bar), inside the
// bar's end when the plot has no room above; up the bar when it would take
// nearly all of the bar's width.
void layoutDataLabels(const CEGraph& graph, GraphLayout& layout, int32_t groups, double fontSize)
{
    // Runs after the bars or points are in layout.nodes, as it takes their boxes and probe points
    // from there.
    const std::vector<uint8_t> format = labelFormat(graph, false);
    const std::u16string face = TextFace(graph, objects::DataText);
    const double groupWidth = (layout.plotRight - layout.plotLeft) / std::max(groups, 1);
    const double thickness = fontSize * TextBoxPerFont;
    // The count is taken before PlaceText is called, so the loop covers the data elements and not
    // text added during it.
    const size_t elements = layout.nodes.size();
    for (size_t n = 0; n < elements; ++n) {
        // A copy, since a reference into the vector would dangle if adding text made it grow.
        const DetailNode element = layout.nodes[n];
        if (element.object != objects::Riser && element.object != objects::Marker)
            continue;
        const int16_t flags = seriesLabelFlags(graph, element.series);
        const auto value = graph.value(element.series, element.group);
        // A missing value gives an empty text and the loop moves on, so *value can be read further
        // down.
        std::u16string text = value ? labelText(graph, element.group, *value, flags, format.data()) : u"";
        if (text.empty())
            continue;
        const double length = TextLength(text, fontSize, face);
        // Labels side by side keep a little room between them: a bar's
        // label has the bar's width, a point's its group's.
        const double room = element.object == objects::Riser ? element.right - element.left : groupWidth;
        // With a room of 40 the limit is 34: a text 35 long is turned upright, and its length then
        // counts as its height in along.
        const bool vertical = length > room * 0.85;
        const double along = vertical ? length : thickness;
        const bool below = element.object == objects::Riser && *value < 0;
        const double edge = element.object == objects::Marker ? element.top : below ? element.bottom : element.top;
        // With a bar top at 100, a thickness of 12 and the gap of 2, the label's top is 86.
        double top = below ? edge + LabelGap : edge - LabelGap - along;
        // No room above the element: a bar's label moves down into the bar, below its top edge,
        // while a point's label is held at the top of the plot and may cover the marker.
        if (!below && top < layout.plotTop)
            top = element.object == objects::Riser ? edge + LabelGap : layout.plotTop;
        // The mirror case for negative bars. With a bar bottom at 200 and a plot bottom at 210, a
        // label 12 high would run from 202 to 214, so it goes inside the bar at 186.
        if (below && top + along > layout.plotBottom)
            top = element.bottom - LabelGap - along;
        PlaceText(graph, layout, objects::DataText, element.series, element.group, std::move(text), fontSize, vertical,
            TextAnchor::Top, element.probeX, top);
    }
}

// Each slice's label at its probe point.
void layoutPieLabels(const CEGraph& graph, GraphLayout& layout, double fontSize)
{
    const int16_t flags = pieLabelFlags(graph);
    // Flag 32 only changes which number is shown; without the value or label flag there is no text
    // to place.
    if (!(flags & 3))
        return;
    const std::vector<uint8_t> format = labelFormat(graph, true);
    // The nodes exist only for positive values, so this is the same total that layoutPie divided
    // by.
    double total = 0.0;
    for (const DetailNode& node : layout.nodes)
        if (node.object == objects::Riser)
            total += graph.value(0, node.group).value_or(0.0);
    const size_t elements = layout.nodes.size();
    for (size_t n = 0; n < elements; ++n) {
        const DetailNode slice = layout.nodes[n];
        if (slice.object != objects::Riser)
            continue;
        const double value = graph.value(0, slice.group).value_or(0.0);
        // The share goes to the formatter as a fraction: a value of 1 out of 4 is passed as 0.25.
        std::u16string text
            = labelText(graph, slice.group, (flags & 32) && total > 0 ? value / total : value, flags, format.data());
        if (text.empty())
            continue;
        PlaceText(graph, layout, objects::DataText, 0, slice.group, std::move(text), fontSize, false,
            TextAnchor::Centre, slice.probeX, slice.probeY);
    }
}

// The category names under their bands, every k-th one when they would run
// into each other (each cut to the room of k bands), and the numbers at the
// ticks left of the plot (and right of it for a second axis).
void layoutAxisLabels(const CEGraph& graph, GraphLayout& layout, int32_t groups, double fontSize,
    const std::vector<std::u16string>& numbers, const std::vector<std::u16string>& secondNumbers)
{
    // LayoutGraph returns before this call when there are no groups, so the division is sound.
    const double band = (layout.plotRight - layout.plotLeft) / groups;
    const std::u16string face = TextFace(graph, objects::GroupLabel);
    double widest = 0;
    for (const auto& [group, name] : graph.groupLabels())
        if (group >= 0 && group < groups)
            widest = std::max(widest, TextLength(name, fontSize, face));
    if (widest > 0 && band > 0) {
        // If the widest name and its gap need 90 and a band is 40, every third name is shown:
        // groups 0, 3, 6 and so on. All names are measured, including those that end up skipped,
        // so the step is the same across the axis.
        const int32_t every = std::max(1, static_cast<int32_t>(std::ceil((widest + AxisLabelGap) / band)));
        for (int32_t group = 0; group < groups; group += every) {
            const auto found = graph.groupLabels().find(group);
            if (found == graph.groupLabels().end())
                continue;
            std::u16string name = FittedText(found->second, fontSize, every * band - AxisLabelGap, face);
            if (!name.empty())
                PlaceText(graph, layout, objects::GroupLabel, NoIndex, static_cast<int16_t>(group), std::move(name),
                    fontSize, false, TextAnchor::Top, layout.plotLeft + (group + 0.5) * band,
                    layout.plotBottom + AxisTickLength);
        }
    }
    // The tick's index is stored as the node's group, which lets GraphLayout::find pick out a
    // single number.
    for (size_t tick = 0; tick < layout.ticks.size() && tick < numbers.size(); ++tick) {
        const double y = layout.valueY(layout.ticks[tick]);
        PlaceText(graph, layout, objects::Y1Label, NoIndex, static_cast<int16_t>(tick), numbers[tick], fontSize, false,
            TextAnchor::Right, layout.plotLeft - AxisTickLength, y);
        // The second axis shares the ticks and heights of the first; only its number format can
        // differ. The list is empty when there is no second axis.
        if (tick < secondNumbers.size())
            PlaceText(graph, layout, objects::Y2Label, NoIndex, static_cast<int16_t>(tick), secondNumbers[tick],
                fontSize, false, TextAnchor::Left, layout.plotRight + AxisTickLength, y);
    }
}

} // namespace

// An average of 0.62 of the font size per UTF-16 unit, without looking at the text: 10 units at
// size 10 give 62.
double EstimatedTextWidth(size_t units, double fontSize)
{
    return static_cast<double>(units) * fontSize * 0.62;
}

int32_t LegendEntryCount(const CEGraph& graph)
{
    int32_t series = 0, groups = 0;
    usedExtent(graph, series, groups);
    // A pie's entries are its groups, as its slices are; other charts list their series.
    return graph.majorType() == 4 ? groups : series;
}

// Returns false and leaves the four outputs untouched when there is no usable placement, so
// callers can keep the computed box. Units are fractions of the chart's size, which makes a placed
// element scale with the bounds.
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
    // The words are left, top, right, bottom. A box without width or height counts as not placed.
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
    // Without an area there is no scale to convert with, so the graph's stored placement is left
    // as it is.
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
    // The bounding box is tested first and includes its edges; for anything but a slice that is
    // the whole test.
    if (x < left || x > right || y < top || y > bottom)
        return false;
    if (shape != NodeShape::Slice)
        return true;
    const double dx = x - centreX;
    const double dy = y - centreY;
    if (dx * dx + dy * dy > radius * radius)
        return false;
    // Swapping the usual arguments measures clockwise from 12 o'clock, as layoutPie does: a point
    // straight right of the centre gives Pi/2. The left half comes out negative and is shifted by
    // a full turn, so straight left gives 3 Pi/2.
    double angle = std::atan2(dx, -dy);
    if (angle < 0)
        angle += 2 * Pi;
    // The end angle is left out, so a point on the line between two slices belongs to the later
    // one alone.
    return angle >= startAngle && angle < endAngle;
}

// Searches backwards because later nodes lie on top. The pointer goes into nodes and is good only
// until that vector changes; null means nothing was hit.
const DetailNode* GraphLayout::hitTest(double x, double y) const
{
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (node->contains(x, y))
            return &*node;
    }
    return nullptr;
}

// Gives the first node in list order that matches all three numbers, or null. The pointer lasts
// only while nodes is unchanged.
const DetailNode* GraphLayout::find(int16_t object, int16_t series, int16_t group) const
{
    for (const DetailNode& node : nodes) {
        if (node.object == object && node.series == series && node.group == group)
            return &node;
    }
    return nullptr;
}

double GraphLayout::valueY(double value) const
{
    // Values outside the axis stop at the plot's edge, so elements never leave the plot. On an
    // axis from 10 to 20, the value 15 lands halfway up and 0 lands on the bottom.
    const double clamped = std::clamp(value, axisMinimum, axisMaximum);
    const double share = (clamped - axisMinimum) / (axisMaximum - axisMinimum);
    return plotBottom - share * (plotBottom - plotTop);
}

// Empty bounds give a layout with no nodes. Otherwise the frame and the plot area are there even
// for a graph without data.
GraphLayout LayoutGraph(const CEGraph& graph, const ChartRect& bounds)
{
    GraphLayout layout;
    layout.bounds = bounds;
    const double width = static_cast<double>(bounds.right) - bounds.left;
    const double height = static_cast<double>(bounds.bottom) - bounds.top;
    if (width <= 0 || height <= 0)
        return layout;
    // The frame has to be the first node: the plot area is later inserted right behind it, and
    // hitTest reaches the frame last.
    addBox(layout, objects::Frame, bounds.left, bounds.top, bounds.right, bounds.bottom);
    const bool pie = graph.majorType() == 4;
    // Font sizes follow the chart's height, with a floor of 6 for the axis titles; a height of 500
    // gives 20 for them and 17 for the labels.
    const double axisFont = std::max(6.0, height * 0.04);
    const double axisBand = axisFont * TextBoxPerFont;
    const double labelFont = axisFont * 0.85;
    const double labelBand = labelFont * TextBoxPerFont;

    // Title band on top, legend on the chosen side, the plot in what remains.
    double top = bounds.top + height * 0.05;
    if (!graph.title(TitleKind::Title).empty()) {
        addBox(layout, objects::Title, bounds.left + width * 0.1, bounds.top + height * 0.02, bounds.right - width * 0.1,
            bounds.top + height * 0.1);
        // For a height of 500 the title box spans 10 to 50 and the content starts at 60. Without a
        // title it starts at 25.
        top = bounds.top + height * 0.12;
    }
    double left = bounds.left + width * 0.02;
    double right = bounds.right - width * 0.05;
    double bottom = bounds.bottom - (pie ? height * 0.08 : height * 0.03);
    const double legendFont = std::min(LegendEntryHeight / TextBoxPerFont, std::max(LegendFontFloor, height * 0.035));
    if (graph.graphWord(attr::ShowLegend) != 0) {
        // The legend is as tall as its entries need, up to the room beside
        // (or under) the plot.
        const std::vector<std::u16string> names = LegendNames(graph);
        // Measures the legend for a given width and room. At least one row is counted, so a legend
        // without names still gets a box.
        const auto legendHeight = [&](double boxWidth, double room) {
            const LegendGrid grid = FitLegend(names, boxWidth, room, legendFont, TextFace(graph, objects::Legend));
            return std::max(1, grid.rows) * grid.step() + 2 * LegendMargin;
        };
        const double sideBottom = bounds.bottom - height * 0.02;
        // A side legend widens for its names, up to three tenths of the chart.
        const double side = std::clamp(
            LegendWidthFor(names, legendFont, TextFace(graph, objects::Legend)), width * 0.16, width * 0.3);
        // 2 puts the legend on the left, 3 under the plot and any other value on the right. The
        // matching side of the plot moves in by the legend's size and a gap of four hundredths.
        switch (graph.graphWord(attr::LegendPosition)) {
        case 2:
            addBox(layout, objects::Legend, bounds.left + width * 0.02, top, bounds.left + width * 0.02 + side,
                top + legendHeight(side, sideBottom - top));
            left = bounds.left + width * 0.06 + side;
            break;
        case 3: {
            // This legend grows upward from the bottom margin, to at most three tenths of the
            // height as the room offered, and the plot ends above it.
            const double legendTop = sideBottom - legendHeight(width * 0.6, height * 0.3);
            addBox(
                layout, objects::Legend, bounds.left + width * 0.2, legendTop, bounds.right - width * 0.2, sideBottom);
            bottom = legendTop - height * 0.04;
            break;
        }
        default:
            addBox(layout, objects::Legend, bounds.right - width * 0.02 - side, top, bounds.right - width * 0.02,
                top + legendHeight(side, sideBottom - top));
            right = bounds.right - width * 0.06 - side;
            break;
        }
    }

    // A pie keeps its margin; an axis chart's left side holds its numbers.
    if (pie)
        left = std::max(left, bounds.left + width * 0.08);
    int32_t series, groups;
    usedExtent(graph, series, groups);
    const bool fixedRange
        = series > 0 && groups > 0 && valueRange(graph, series, groups, layout.axisMinimum, layout.axisMaximum);
    // Axis charts title their axes: the groups under the plot, the data axis
    // up its left side, the second axis (a 3-D chart's series) up its right;
    // the category names stand under the plot and the value axis's numbers
    // beside it.
    const std::u16string& groupsTitle = graph.title(TitleKind::Groups);
    const std::u16string& leftTitle = graph.title(TitleKind::Y1Axis);
    const std::u16string& rightTitle = graph.title(graph.majorType() == 0 ? TitleKind::Series : TitleKind::Y2Axis);
    // With major type 0 the right title names the series, so it gets no numbers of its own.
    const bool secondAxis = graph.majorType() != 0 && !rightTitle.empty();
    AxisScale scale;
    std::vector<std::u16string> numbers, secondNumbers;
    if (!pie) {
        const double gap = width * 0.02;
        if (!groupsTitle.empty())
            bottom -= axisBand + 2;
        // The title's row is taken from the bottom first and the category names' band after it, so
        // the title ends up below the names.
        const double groupsTitleTop = bottom + 2;
        const bool named = std::any_of(graph.groupLabels().begin(), graph.groupLabels().end(),
            [&](const auto& label) { return label.first >= 0 && label.first < groups && !label.second.empty(); });
        if (named)
            bottom -= labelBand + AxisTickLength;
        // Remembered before the titles and numbers push the plot's left side in, so the title
        // stands outside the numbers.
        const double titleLeft = left;
        if (!leftTitle.empty())
            left += axisBand + gap;
        if (!rightTitle.empty())
            right -= axisBand + gap;
        const double titleRight = right + gap;
        if (series > 0 && groups > 0) {
            // One division for each 2.5 label heights, between 1 and 5: a plot 200 high with
            // labels 16 high gets 5.
            const auto divisions = static_cast<int32_t>((bottom - top) / (2.5 * labelBand));
            scale = ScaleAxis(layout.axisMinimum, layout.axisMaximum, fixedRange, std::clamp(divisions, 1, 5));
            // The axis takes over the scale's ends, so GraphLayout::valueY places ticks and data
            // on the same range.
            layout.axisMinimum = scale.minimum;
            layout.axisMaximum = scale.maximum;
            layout.ticks = scale.ticks;
            const auto format = graph.getAttribute({attr::DataAxisFormat, GraphLevelObject, NoIndex, NoIndex});
            const auto format2 = graph.getAttribute({attr::Data2AxisFormat, GraphLevelObject, NoIndex, NoIndex});
            double widest = 0, widest2 = 0;
            for (double tick : scale.ticks) {
                // A missing or short format record is passed as null.
                numbers.push_back(AxisNumber(
                    tick, scale.step, format && format->size() >= NumberFormatSize ? format->data() : nullptr));
                widest = std::max(widest, TextLength(numbers.back(), labelFont, TextFace(graph, objects::Y1Label)));
                if (secondAxis) {
                    secondNumbers.push_back(AxisNumber(
                        tick, scale.step, format2 && format2->size() >= NumberFormatSize ? format2->data() : nullptr));
                    widest2 = std::max(
                        widest2, TextLength(secondNumbers.back(), labelFont, TextFace(graph, objects::Y2Label)));
                }
            }
            // The plot moves in by the widest number, which is why the numbers are made before the
            // plot is fixed.
            left += widest + AxisTickLength;
            if (secondAxis)
                right -= widest2 + AxisTickLength;
        }
        left = std::max(left, bounds.left + width * 0.08);
        // Numbers and titles too long for a small chart leave the plot a
        // quarter of each side (what they lack is cut at the edges): the
        // plot never turns over and its elements stay inside it.
        if (right - left < width * 0.25) {
            // The left side gives way first and stops at the chart's edge; only then does the
            // right side move out. In a chart 400 wide with left 250 and right 300, left becomes
            // 200 and right stays.
            left = std::max<double>(bounds.left, std::min(left, right - width * 0.25));
            right = std::max(right, left + width * 0.25);
        }
        if (bottom - top < height * 0.25) {
            top = std::max<double>(bounds.top, std::min(top, bottom - height * 0.25));
            bottom = std::max(bottom, top + height * 0.25);
        }
        // Taken after the plot's final size is known, so the side titles are centred on it. Their
        // text is cut to the plot's height, as they run upward.
        const double middle = (top + bottom) / 2;
        const auto title = [&](int16_t object, const std::u16string& text, double room, bool vertical,
                               TextAnchor anchor, double x, double y) {
            if (!text.empty())
                PlaceText(graph, layout, object, NoIndex, NoIndex,
                    FittedText(text, axisFont, room, TextFace(graph, object)), axisFont, vertical, anchor, x, y);
        };
        title(objects::Y1Title, leftTitle, bottom - top, true, TextAnchor::Left, titleLeft, middle);
        title(objects::Y2Title, rightTitle, bottom - top, true, TextAnchor::Left, titleRight, middle);
        title(objects::GroupsTitle, groupsTitle, right - left, false, TextAnchor::Top, (left + right) / 2,
            groupsTitleTop);
    }
    // Placed boxes are applied after the room was shared out, so moving the title or legend
    // doesn't resize the plot.
    applyPlacement(graph, layout, objects::Title);
    applyPlacement(graph, layout, objects::Legend);
    // The plot area lies under the title and legend (they are hit first),
    // and the data elements stand in it wherever it was placed.
    // On whole device pixels: the axes draw crisp, and the plot rectangle
    // the graph keeps is the one laid out.
    DetailNode plot;
    plot.object = objects::PlotArea;
    setBox(plot, std::round(left), std::round(top), std::round(right), std::round(bottom));
    // Inserting directly after the frame puts the plot under the title and legend in hitTest. The
    // reference stays valid because applyPlacement only changes nodes in place, and its values are
    // copied out before more nodes can be added.
    const DetailNode& placedPlot = *layout.nodes.insert(layout.nodes.begin() + 1, plot);
    applyPlacement(graph, layout, objects::PlotArea);
    layout.plotLeft = placedPlot.left;
    layout.plotTop = placedPlot.top;
    layout.plotRight = placedPlot.right;
    layout.plotBottom = placedPlot.bottom;
    if (const DetailNode* legend = layout.find(objects::Legend, NoIndex, NoIndex)) {
        // Copied for the same reason: the legend entries are laid out into the same layout, and a
        // growing vector would leave the pointer dangling.
        const DetailNode box = *legend;
        LayoutLegendEntries(graph, layout, box, legendFont);
    }

    // The chart's frame, titles and legend remain when there is no data. Returning here also
    // protects the divisions by groups and series in the functions below.
    if (series == 0 || groups == 0)
        return layout;
    if (!pie)
        layoutAxisLabels(graph, layout, groups, labelFont, numbers, secondNumbers);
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
    // Data labels come last because they are positioned from the bars, points or slices just
    // added.
    if (pie)
        layoutPieLabels(graph, layout, labelFont);
    else
        layoutDataLabels(graph, layout, groups, labelFont);
    return layout;
}

} // namespace chartengine
