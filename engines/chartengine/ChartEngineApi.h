#pragma once
// The protocol between the chart bridge and our chart engine module: the
// word type every exported function takes and returns, the attribute codes
// the bridge uses with the layout of each attribute's record, and the
// engine's other records. Records are little-endian byte blocks laid out
// field by field at the offsets given here; the engine copies exactly
// AttributeRecordSize(code) bytes in or out of the caller's buffer.
#include <cstddef>
#include <cstdint>

namespace chartengine {

// One parameter or result of an exported function: wide enough for a
// pointer or handle; 16-bit statuses travel in its low half.
using ChartWord = intptr_t;

// Results of the engine's status functions. The bridge counts 0 and 2 as
// failure, so the engine answers 1 for success and 0 for failure.
constexpr ChartWord Done = 1;
constexpr ChartWord Failed = 0;

// "No series" / "no group" in an element address.
constexpr int16_t NoIndex = -3;
// "Every series" in an element address.
constexpr int16_t AllSeries = -11;
// The object id under which graph-level attributes are kept.
constexpr int16_t GraphLevelObject = -1;

// Object ids the engine lays out and draws (detail nodes carry them).
namespace objects {
constexpr int16_t Frame = 1;       // the graph's background
constexpr int16_t PlotArea = 2;    // our engine's: the axes' rectangle, where the data elements stand
constexpr int16_t Footnote = 3;
constexpr int16_t Subtitle = 4;
constexpr int16_t Title = 5;
constexpr int16_t DataText = 6;    // our engine's: a data element's label (series, group)
constexpr int16_t SeriesColours = 8; // series i, group i: the colour of series (or group) i
constexpr int16_t Legend = 9;
constexpr int16_t Riser = 257;     // a bar or a pie slice: series, group
constexpr int16_t SeriesLine = 258; // the line of one series
constexpr int16_t Marker = 259;    // a line chart's data point: series, group
constexpr int16_t GroupLabel = 272;  // a category name under the plot: group
constexpr int16_t GroupsTitle = 293; // the group axis's title, under the plot
constexpr int16_t Y1Label = 296;     // a number of the data axis, left of the plot: group is the tick
constexpr int16_t Y1Title = 299;     // the data axis's title, left of the plot, reading upwards
constexpr int16_t Y2Label = 302;     // a number of the second axis, right of the plot: group is the tick
constexpr int16_t Y2Title = 305;     // the second axis's title (a 3-D chart's series title), right of the plot
} // namespace objects

// Attribute codes. The record of each is described in AttributeRecordSize's
// table (ChartAttributes.cpp) and in docs/charts.md.
namespace attr {
constexpr int16_t Reset = 1;               // 16-bit, cleared after a graph is read
constexpr int16_t BarGap = 11;            // 16-bit: 100 minus the bar width percent
constexpr int16_t ColourByCompanion = 12; // 16-bit
constexpr int16_t TypeA = 16;             // 16-bit first type attribute
constexpr int16_t TypeB = 17;             // 16-bit second type attribute
constexpr int16_t ThreeDLook = 21;        // 16-bit flag
constexpr int16_t DataAxisScale = 26;     // two 32-bit: auto scale, fixed range
constexpr int16_t Data2AxisScale = 27;
constexpr int16_t DataAxis = 40;          // 12 bytes: +2 division method, +6 major grid, +8 minor grid, +10 division number
constexpr int16_t Data2Axis = 41;
constexpr int16_t MarkerShape = 60;       // element 16-bit
constexpr int16_t MarkerSize = 61;        // 16-bit
constexpr int16_t Direction = 62;         // 16-bit
constexpr int16_t DataAxisRange = 93;     // 24 bytes: +0 16-bit fixed, +8 maximum, +16 minimum (doubles)
constexpr int16_t Data2AxisRange = 94;
constexpr int16_t MarkerStyle = 96;       // element: two 16-bit; the second is 2 for "no marker"
constexpr int16_t DataLabelFlags = 113;   // element 16-bit: flags + 256
constexpr int16_t ShowLegend = 116;       // 16-bit
constexpr int16_t PieDepth = 192;         // 16-bit, above 0 gives a pie its 3-D look
constexpr int16_t PieSize = 200;          // four 16-bit values
constexpr int16_t SliceDetach = 209;      // element (341, slice): {slice, percent}; series -11 is every slice
constexpr int16_t PieLabels = 205;        // element: {-11, flags}
constexpr int16_t SeriesLabelOn = 247;    // element: {-11, flag}
constexpr int16_t ThreeDDivisions = 263;  // {method, number}
constexpr int16_t ThreeDGridA = 277;      // {axis, flag}
constexpr int16_t ThreeDGridB = 278;
constexpr int16_t ThreeDGridC = 280;
constexpr int16_t ThreeDMarkerShape = 290; // element 16-bit
constexpr int16_t ThreeDMarkerSize = 292; // {size, size}
constexpr int16_t ThreeDRange = 303;      // as DataAxisRange
constexpr int16_t ViewingAngle = 336;     // 16-bit
constexpr int16_t ColourBy = 549;         // 16-bit: 1 series, 2 groups
constexpr int16_t LegendMode = 554;       // 16-bit
constexpr int16_t PlotRect = 593;         // four 16-bit: left, top, right, bottom
constexpr int16_t LegendLayout = 555;     // 16-bit
constexpr int16_t SwapSeriesGroups = 560; // 16-bit
constexpr int16_t FrameSetting = 563;     // element 16-bit, carried for the style
constexpr int16_t FillColour = 564;       // element colour record
constexpr int16_t TextColour = 574;       // element colour record
constexpr int16_t Font = 576;             // element font record
constexpr int16_t FontSize = 583;         // element 16-bit, virtual units
constexpr int16_t FontStyle = 584;        // element 16-bit: 1 bold, 2 italic, 4 underline, 8 strike-out
constexpr int16_t GraphType = 585;        // two 16-bit: major, minor
constexpr int16_t LineColour = 588;       // element colour record
constexpr int16_t ColourMode = 602;       // 16-bit
constexpr int16_t LabelFormat = 614;      // number format record
constexpr int16_t DateFormatX = 618;      // number format record
constexpr int16_t DataAxisFormat = 619;   // number format record
constexpr int16_t Data2AxisFormat = 620;
constexpr int16_t PieLabelFormat = 623;
constexpr int16_t LegendPosition = 644;   // 16-bit: 1 right, 2 left, 3 bottom
constexpr int16_t MarkerSizeAll = 671;    // {-11, size}
constexpr int16_t MarkerShapeAll = 683;   // {-11, shape}
constexpr int16_t AxisKind = 684;         // 46 bytes (see the bridge's graph types)
constexpr int16_t Reserved873 = 873;      // 16-bit, carried
// Our engine's own: where a moved or resized element (object, -3, -3)
// stands, four 16-bit values, left, top, right, bottom, in ten-thousandths
// of the destination rectangle; an element without one stands where the
// layout puts it.
constexpr int16_t Placement = 901;
// Our engine's own: a flat axis chart's gridline setting along the group
// axis (0 none, 1 minor, 2 major, 3 both), 16-bit, carried for the style.
constexpr int16_t GroupAxisGrid = 902;
} // namespace attr

// The elements PlaceDefaultElements puts back where the layout puts them.
namespace placed {
constexpr ChartWord Title = 0x1;
constexpr ChartWord Subtitle = 0x2;
constexpr ChartWord Footnote = 0x4;
constexpr ChartWord Legend = 0x8;
constexpr ChartWord PlotArea = 0x100;
} // namespace placed

// The selection handles of an item: 0 top-left, 1 top-right, 2
// bottom-left, 3 bottom-right, 4 top, 5 right, 6 left, 7 bottom; each a
// square of twice this half-size in device units around its point.
constexpr int32_t HandleCount = 8;
constexpr int32_t HandleHalf = 3;
// The units of a placement across the destination rectangle.
constexpr int32_t PlacementUnits = 10000;
// The height a legend takes per entry, and its border, in device units.
constexpr double LegendEntryHeight = 14.0;
constexpr double LegendMargin = 3.0;

// Whether an attribute's record begins with a 16-bit selector (an axis
// number, or -11 for every series) under which the engine keeps it: 3-D
// gridlines (277, 278, 280) and the 3-D marker size (292).
inline bool IsSelectorAttribute(int16_t code)
{
    return code == attr::ThreeDGridA || code == attr::ThreeDGridB || code == attr::ThreeDGridC
        || code == attr::ThreeDMarkerSize;
}

// Record size in bytes of an attribute; 2 for a code the engine does not
// describe otherwise.
size_t AttributeRecordSize(int16_t code);

// The colour record: red, green, blue, each the 8-bit component times 256.
constexpr size_t ColourRecordSize = 6;

// The font record: face (32 UTF-16 units), pitch and family, character
// set, a zero byte, padding to 68 bytes.
constexpr size_t FontRecordSize = 68;
constexpr size_t FontFaceOffset = 0;
constexpr size_t FontPitchOffset = 64;
constexpr size_t FontCharSetOffset = 65;

// The number format record (InitAdvFormat):
//   +0 kind (16-bit), +2 decimals, +4 currency decimals, +8 scale (double),
//   +16 suffix (21 UTF-16 units, zero-terminated), +58 currency text (8 units).
constexpr size_t NumberFormatSize = 76;
constexpr size_t NumberFormatKind = 0;
constexpr size_t NumberFormatDecimals = 2;
constexpr size_t NumberFormatCurrencyDecimals = 4;
constexpr size_t NumberFormatScale = 8;
constexpr size_t NumberFormatSuffix = 16;
constexpr size_t NumberFormatSuffixUnits = 21;
constexpr size_t NumberFormatCurrency = 58;
constexpr size_t NumberFormatCurrencyUnits = 8;

// The data description (GetGraphDataInfo / SetGraphDataInfo):
//   +0 two 32-bit leading words, +8 16-bit before (1), +10 rows, +12 groups,
//   +14 16-bit after (1), +16 user word (a ChartWord).
constexpr size_t DataInfoSize = 24;
constexpr size_t DataInfoRows = 10;
constexpr size_t DataInfoGroups = 12;
constexpr size_t DataInfoUser = 16;
// The most rows or groups a graph's data sheet holds.
constexpr int32_t MaxSheetSize = 32000;

// The rectangle record: left, top, right, bottom, 32-bit each.
struct ChartRect {
    int32_t left, top, right, bottom;
};

// The point record (dvPoint): x, y, 32-bit each.
struct ChartPoint {
    int32_t x, y;
};

// The virtual space that the engine lays a graph out in, and the document
// size (hundredths of a millimetre) that its font sizes relate to.
constexpr int32_t VirtualWidth = 16384;
constexpr int32_t VirtualHeight = 16384;
constexpr double DocumentWidth = 25400.0;
constexpr double DocumentHeight = 19050.0;

// A pointer as a word.
inline ChartWord WordOf(const void* pointer)
{
    return reinterpret_cast<ChartWord>(pointer);
}

// Little-endian 16-bit fields of records, for the engine's callers.
inline int16_t ReadWordLE(const void* record, size_t offset)
{
    const auto* bytes = static_cast<const uint8_t*>(record) + offset;
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}
inline void WriteWordLE(void* record, size_t offset, int16_t value)
{
    auto* bytes = static_cast<uint8_t*>(record) + offset;
    bytes[0] = static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF);
    bytes[1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

// A detail node handle (GetDetNode, FindDetNode) points at the element's
// object id, series and group: three 16-bit values.

// A selection list item (Select_GetFirstItem, Select_GetNextItem): the
// element and its bounds in device units.
struct SelectionItem {
    int16_t object;
    int16_t series;
    int16_t group;
    int16_t reserved;
    ChartRect bounds;
};

// Select_GetListBounds answers 0 when the list's bounds were written.
constexpr ChartWord BoundsGiven = 0;
constexpr ChartWord NoBounds = 1;

// Select_GetListInfo query: 1 when the list's first item is a text object.
constexpr int16_t ListInfoIsText = 11;

} // namespace chartengine
