#pragma once
// The legend's entries: in as many columns as leave their names room, in a
// smaller font down to a floor, and when they still do not fit, as many
// named entries as fit and "…" for the rest. Names never run into each
// other: one longer than its column is cut.
#include "engines/chartengine/CELayout.h"

#include <string>
#include <vector>

namespace chartengine {

// The smallest font a legend name is written in.
constexpr double LegendFontFloor = 6.0;

struct LegendGrid {
    double fontSize = 0;
    int32_t columns = 1;
    int32_t rows = 0;
    // The entries shown with their names; when fewer than all, the last
    // cell holds "…".
    int32_t shown = 0;
    double step() const;
};

// The grid for `names` (one per entry, empty for an entry without a name)
// in a box `width` wide and at most `height` tall, starting from `fontSize`,
// the names measured in `face`.
LegendGrid FitLegend(const std::vector<std::u16string>& names, double width, double height, double fontSize,
    const std::u16string& face);

// The width a one-column legend takes to show every name whole.
double LegendWidthFor(const std::vector<std::u16string>& names, double fontSize, const std::u16string& face);

// The names the legend of `graph` shows, in entry order: a pie's (or a
// graph coloured by group's) groups, else its series.
std::vector<std::u16string> LegendNames(const CEGraph& graph);

// Lays out the entries of the legend box `box` into `layout.legendEntries`.
void LayoutLegendEntries(const CEGraph& graph, GraphLayout& layout, const DetailNode& box, double fontSize);

} // namespace chartengine
