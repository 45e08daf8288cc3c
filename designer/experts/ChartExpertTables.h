#pragma once
// The chart expert's fixed tables, shared by its pages and their tests: the
// graph types with their subtype buttons and descriptions, the number
// formats of axes and data values, and the list entries of the options and
// text pages with the style codes they stand for.
#include <array>
#include <cstddef>
#include <cstdint>

namespace ChartExpertTables {

inline constexpr int32_t GraphTypeCount = 15;
inline constexpr int32_t MostSubtypeButtons = 6;
inline constexpr uint32_t GraphTypeNameString = 22180;
// "Custom": the extra list entry of a stored value no other entry stands for.
inline constexpr uint32_t CustomString = 22179;

struct GraphTypeEntry {
    int32_t subtypeButtons;
    uint32_t firstDescriptionString;
    int32_t descriptionCount;
};
// Indexed by graph type 0 to 14; description k of a type is string
// firstDescriptionString + k.
extern const std::array<GraphTypeEntry, GraphTypeCount> GraphTypes;
// The subtype pictures' image index for a type and orientation.
int32_t subtypeImageIndex(uint32_t graphType, bool horizontal);

// The twelve number-format samples, in list order, with the style code of each.
inline constexpr int32_t NumberFormatSampleCount = 12;
struct NumberFormatSample {
    const char16_t* text;
    uint32_t code;
};
extern const std::array<NumberFormatSample, NumberFormatSampleCount> NumberFormatSamples;
// The list index of a style code: code 8 (custom) and codes outside the
// table give index 12, the "Custom" entry after the samples.
int32_t numberFormatIndexOfCode(uint32_t code);
// The style code of a list index; index 12 gives 8 and one outside the list 0.
uint32_t numberFormatCodeOfIndex(int32_t index);
inline constexpr int32_t CustomNumberFormatIndex = 12;

// A list entry: its text's string and the style value it stands for.
struct CodedEntry {
    uint32_t string;
    uint32_t code;
};
extern const std::array<CodedEntry, 4> MarkerShapes;
extern const std::array<CodedEntry, 5> MarkerSizes;
extern const std::array<CodedEntry, 5> PieSizes;
extern const std::array<CodedEntry, 5> BarSizes;
extern const std::array<CodedEntry, 3> LegendPlacements;
extern const std::array<CodedEntry, 4> LegendLayouts;
extern const std::array<CodedEntry, 16> ViewingAngles;
// The stored marker shape a fifth, "Custom", entry stands for.
inline constexpr uint32_t CustomMarkerShape = 9;
// The stored legend placement of the fourth, "Custom", entry.
inline constexpr uint32_t CustomLegendPlacement = 3;

// The index of `code` among the entries; -1 when no entry holds it.
template <std::size_t N>
int32_t indexOfCode(const std::array<CodedEntry, N>& entries, uint32_t code)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i].code == code)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The text page's font list: entry number i shows `string` and edits the
// style's font slot `slot`.
struct FontEntry {
    uint32_t string;
    int32_t slot;
};
inline constexpr int32_t FontEntryCount = 10;
extern const std::array<FontEntry, FontEntryCount> FontEntries;

} // namespace ChartExpertTables
