/*
 * Turns a graph's series or group labels into positioned legend entries inside a given box.
 * LayoutLegendEntries drives the work: it takes the names from LegendNames, has FitLegend choose
 * one font size and grid for them all, then walks the cells and appends an entry for each to the
 * layout. Fitting and placing reckon with the same row step, swatch share and name gap, so a
 * change to one side must reach the other or names no longer fit their columns.
 */
#include "engines/chartengine/CELegend.h"

#include "engines/chartengine/CEText.h"

#include <algorithm>
#include <cmath>

namespace chartengine {

namespace {

// A swatch is this share of an entry's height; its name starts this far
// after it.
constexpr double SwatchShare = 0.7;
constexpr double NameGap = 3.0;
// The shortest run of a cut name worth showing, in characters.
constexpr size_t ShortestName = 4;

bool byGroup(const CEGraph& graph)
{
    return graph.majorType() == 4 || graph.graphWord(attr::ColourBy) == 2;
}

} // namespace

double LegendGrid::step() const
{
    // A row is as tall as the box of its text: a font size of 12 gives a step of 20.
    return fontSize * TextBoxPerFont;
}

LegendGrid FitLegend(const std::vector<std::u16string>& names, double width, double height, double fontSize,
    const std::u16string& face)
{
    LegendGrid grid;
    const auto count = static_cast<int32_t>(names.size());
    const double inner = width - 2 * LegendMargin;
    const double tall = height - 2 * LegendMargin;
    const double start = std::max(fontSize, LegendFontFloor);
    // The size drops by 0.5 a pass and is clamped to exactly LegendFontFloor, so the floor test
    // below ends the loop. A starting size under the floor is raised to it.
    for (double size = start;; size = std::max(LegendFontFloor, size - 0.5)) {
        grid.fontSize = size;
        const double step = grid.step();
        // The room a column needs: its swatch and its longest name, or at
        // least the first few characters of it.
        double longest = 0;
        for (const std::u16string& name : names) {
            const double whole = TextLength(name, size, face);
            const double least = TextLength(name.substr(0, ShortestName), size, face);
            // One name too long for the box brings the room down to a single column; FittedText
            // cuts it when the entries are laid out.
            longest = std::max(longest, std::min(whole, std::max(least, inner - step * SwatchShare - NameGap)));
        }
        const double column = step * SwatchShare + NameGap + longest;
        const int32_t columnsRoom = std::max(1, static_cast<int32_t>(inner / std::max(column, 1.0)));
        // The 1e-9 keeps rounding from losing a row that fits exactly, such as the fifth step of
        // 20 in a height of 100.
        const int32_t rowsRoom = std::max(0, static_cast<int32_t>(std::floor(tall / step + 1e-9)));
        // As few columns as the rows leave room for: the names keep the
        // width of the box.
        grid.columns = rowsRoom > 0 ? std::max(1, (count + rowsRoom - 1) / rowsRoom) : 1;
        // Ten names with room for 5 rows need (10 + 4) / 5 = 2 columns, and then (10 + 1) / 2 = 5
        // rows. An empty list ends here with 0 rows, which LayoutLegendEntries takes as nothing to
        // lay out.
        if (rowsRoom > 0 && grid.columns <= columnsRoom) {
            grid.rows = (count + grid.columns - 1) / grid.columns;
            grid.shown = count;
            return grid;
        }
        grid.columns = columnsRoom;
        if (size <= LegendFontFloor) {
            grid.rows = rowsRoom;
            // One cell is kept for the ellipsis, so 4 rows in 2 columns show 7 names. Without room
            // for a row the result is 0, not -1.
            grid.shown = std::max(0, rowsRoom * grid.columns - 1);
            return grid;
        }
    }
}

double LegendWidthFor(const std::vector<std::u16string>& names, double fontSize, const std::u16string& face)
{
    double longest = 0;
    for (const std::u16string& name : names)
        longest = std::max(longest, TextLength(name, fontSize, face));
    return fontSize * TextBoxPerFont * SwatchShare + NameGap + longest + 2 * LegendMargin;
}

std::vector<std::u16string> LegendNames(const CEGraph& graph)
{
    const bool groups = byGroup(graph);
    const std::map<int32_t, std::u16string>& labels = groups ? graph.groupLabels() : graph.seriesLabels();
    int32_t count = LegendEntryCount(graph);
    if (groups && graph.majorType() != 4) {
        // Coloured by group, the entries are the groups that hold a value.
        count = 0;
        // The count runs to the highest group with a value, so that an entry's index stays its
        // group number: values in groups 0 and 3 alone give 4 entries.
        for (int32_t series = 0; series < graph.rows(); ++series)
            for (int32_t group = 0; group < graph.groups(); ++group)
                if (graph.value(series, group))
                    count = std::max(count, group + 1);
    }
    std::vector<std::u16string> names(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        const auto found = labels.find(i);
        // An entry without a label keeps its place with an empty name.
        if (found != labels.end())
            names[static_cast<size_t>(i)] = found->second;
    }
    return names;
}

void LayoutLegendEntries(const CEGraph& graph, GraphLayout& layout, const DetailNode& box, double fontSize)
{
    const std::vector<std::u16string> names = LegendNames(graph);
    const std::u16string face = TextFace(graph, objects::Legend);
    const LegendGrid grid = FitLegend(names, box.right - box.left, box.bottom - box.top, fontSize, face);
    if (grid.rows <= 0)
        return;
    const double step = grid.step();
    const double columnWidth = (box.right - box.left - 2 * LegendMargin) / grid.columns;
    const bool cut = grid.shown < static_cast<int32_t>(names.size());
    const int32_t cells = cut ? grid.shown + 1 : grid.shown;
    for (int32_t cell = 0; cell < cells; ++cell) {
        // Cells fill a column downwards before the next begins: with 4 rows, cell 5 stands in
        // column 1, row 1.
        const int32_t column = cell / grid.rows;
        const int32_t row = cell % grid.rows;
        LegendEntry entry;
        entry.index = cut && cell == grid.shown ? -1 : cell;
        entry.fontSize = grid.fontSize;
        entry.swatchLeft = box.left + LegendMargin + column * columnWidth;
        entry.swatchTop = box.top + LegendMargin + row * step + step * (1 - SwatchShare) / 2;
        entry.swatchSize = entry.index < 0 ? 0 : step * SwatchShare;
        // The ellipsis has no swatch, so its text starts where the swatch would.
        const double nameLeft = entry.index < 0 ? entry.swatchLeft : entry.swatchLeft + step * SwatchShare + NameGap;
        const double room = entry.swatchLeft + columnWidth - nameLeft;
        entry.name = entry.index < 0 ? std::u16string(u"\u2026")
                                     : FittedText(names[static_cast<size_t>(cell)], grid.fontSize, room, face);
        entry.nameLeft = nameLeft;
        entry.nameTop = box.top + LegendMargin + row * step;
        entry.nameRight = nameLeft + std::min(room, TextLength(entry.name, grid.fontSize, face));
        entry.face = face;
        entry.nameBottom = entry.nameTop + step;
        layout.legendEntries.push_back(std::move(entry));
    }
}

} // namespace chartengine
