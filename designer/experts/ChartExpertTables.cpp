/*
 * Defines the constant tables and the lookups that turn stored style codes into list positions and
 * back. Row order is the list order, so moving a row moves its entry or, for the graph types,
 * changes the type number it describes.
 */
#include "designer/experts/ChartExpertTables.h"

namespace ChartExpertTables {

const std::array<GraphTypeEntry, GraphTypeCount> GraphTypes = {{
    {6, 22200, 6}, // bar
    {6, 22210, 6}, // line
    {4, 22220, 4}, // area
    {4, 22230, 4}, // pie
    {3, 22240, 3}, // doughnut
    {4, 22250, 4}, // 3D riser
    {3, 22255, 3}, // 3D surface
    {1, 22260, 2}, // XY scatter: its dual-axis text has no button
    {2, 22265, 2}, // radar
    {1, 22270, 1}, // bubble
    {2, 22275, 2}, // stock
    {6, 22550, 6}, // numeric axis
    {1, 22556, 1}, // gauge
    {1, 22557, 1}, // Gantt
    {1, 22558, 1}, // funnel
}};

int32_t subtypeImageIndex(uint32_t graphType, bool horizontal)
{
    // Types 0 to 2 own two pictures each: type 1 gives 2, or 3 when horizontal.
    if (graphType <= 2)
        return static_cast<int32_t>(graphType) * 2 + (horizontal ? 1 : 0);
    // One picture per type from here on, following index 5: type 3 gives 6.
    return static_cast<int32_t>(graphType) + 3;
}

const std::array<NumberFormatSample, NumberFormatSampleCount> NumberFormatSamples = {{
    {u"1", 0}, {u"1.0", 1}, {u"1.00", 2}, {u"1K", 9}, {u"1M", 10}, {u"$1", 3}, {u"$1.00", 4}, {u"$1K", 11},
    {u"$1M", 12}, {u"1%", 5}, {u"1.0%", 6}, {u"1.00%", 7},
}};

int32_t numberFormatIndexOfCode(uint32_t code)
{
    for (int32_t i = 0; i < NumberFormatSampleCount; ++i) {
        // Codes do not follow list order: code 9, the sample 1K, is found at index 3.
        if (NumberFormatSamples[static_cast<size_t>(i)].code == code)
            return i;
    }
    return CustomNumberFormatIndex;
}

uint32_t numberFormatCodeOfIndex(int32_t index)
{
    // Tested before the range check, which would turn index 12 into 0.
    if (index == CustomNumberFormatIndex)
        return 8;
    if (index < 0 || index >= NumberFormatSampleCount)
        return 0;
    return NumberFormatSamples[static_cast<size_t>(index)].code;
}

const std::array<CodedEntry, 4> MarkerShapes = {{{22538, 1}, {22539, 4}, {22540, 5}, {22541, 8}}};
const std::array<CodedEntry, 5> MarkerSizes = {{{22520, 0}, {22521, 1}, {22522, 2}, {22523, 3}, {22524, 4}}};
// Shares its five strings with the bar sizes, though the codes differ: string 22510 stands for 64
// here and for 0 there.
const std::array<CodedEntry, 5> PieSizes = {{{22510, 64}, {22511, 48}, {22512, 32}, {22513, 16}, {22514, 0}}};
const std::array<CodedEntry, 5> BarSizes = {{{22510, 0}, {22511, 1}, {22512, 2}, {22513, 3}, {22514, 4}}};
const std::array<CodedEntry, 3> LegendPlacements = {{{22528, 0}, {22529, 1}, {22530, 2}}};
const std::array<CodedEntry, 4> LegendLayouts = {{{22534, 0}, {22535, 1}, {22536, 2}, {22537, 3}}};
const std::array<CodedEntry, 16> ViewingAngles = {{
    {22680, 1}, {22681, 3}, {22682, 4}, {22683, 10}, {22684, 2}, {22685, 5}, {22686, 12}, {22687, 6},
    {22688, 7}, {22689, 8}, {22690, 9}, {22691, 11}, {22692, 13}, {22693, 14}, {22694, 15}, {22695, 16},
}};

// Slots differ from positions: entry 3 edits slot 6.
const std::array<FontEntry, FontEntryCount> FontEntries = {{
    {22285, 0}, {22286, 1}, {22287, 2}, {22288, 6}, {22289, 3}, {22290, 4}, {22296, 5}, {22292, 7}, {22293, 8},
    {22297, 9},
}};

} // namespace ChartExpertTables
