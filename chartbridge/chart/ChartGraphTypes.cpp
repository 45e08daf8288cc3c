// Graph types between the report model's family and code and the engine's
// major and minor type with a variant, the type tests, colouring by series
// or by group, and element colours.
#include "chartbridge/chart/DSChartBridge.h"

#include "chartbridge/exports/ChartExports.h"

#include <cstring>

using namespace chartengine;

// Each row reads family, code, major, minor, variant. The variant tells apart rows that share an
// engine type: codes 0 and 3 are both 2/8, with variants 0 and 1. Rows may not be moved freely, as
// setGraphType refers to row 34, code 100, by its number.
const ChartTypeRow ChartTypeTable[ChartTypeRowCount] = {
    {0, 0, 2, 8, 0}, {0, 1, 2, 4, 0}, {0, 2, 2, 12, 0}, {0, 3, 2, 8, 1}, {0, 4, 2, 4, 1}, {0, 5, 2, 12, 1},
    {1, 10, 3, 0, 0}, {1, 11, 3, 4, 0}, {1, 12, 3, 12, 0}, {1, 13, 3, 0, 3}, {1, 14, 3, 4, 3}, {1, 15, 3, 12, 3},
    {2, 20, 1, 4, 0}, {2, 21, 1, 12, 0}, {2, 22, 1, 4, 1}, {2, 23, 1, 12, 1},
    {3, 30, 4, 0, 0}, {3, 31, 4, 0, 1}, {3, 32, 4, 2, 0}, {3, 33, 4, 3, 0},
    {4, 40, 4, 1, 0}, {4, 41, 4, 4, 0}, {4, 42, 4, 5, 0},
    {5, 50, 0, 0, 0}, {5, 51, 0, 5, 0}, {5, 52, 0, 4, 0}, {5, 53, 0, 2, 0},
    {6, 60, 0, 15, 0}, {6, 61, 0, 14, 0}, {6, 62, 0, 13, 0},
    {7, 70, 5, 3, 0}, {8, 80, 5, 12, 0}, {8, 81, 5, 13, 0}, {9, 90, 5, 17, 0},
    {10, 100, 5, 5, 0}, {10, 101, 5, 5, 2},
    {11, 110, 2, 0, 4}, {11, 111, 3, 0, 4}, {11, 112, 1, 0, 4}, {11, 113, 2, 0, 5}, {11, 114, 3, 0, 5}, {11, 115, 1, 0, 5},
    {12, 120, 5, 31, 0}, {13, 130, 5, 19, 0}, {14, 140, 5, 32, 0},
};

namespace {

// In bytes; the last field used is the word at offset 44.
constexpr size_t AxisKindSize = 46;

// The major types for which the ThreeDLook attribute is written and read. Types 0 and 4 are left
// out; type 4 uses PieDepth to mark its variant.
bool isAxisMajor(int16_t major)
{
    return major == 1 || major == 2 || major == 3 || major == 5;
}

// The marker attribute of a line chart's first series: its second field is
// 2 when the series has no markers.
const ChartElement LineMarkers{NoIndex, 0, NoIndex};

} // namespace

// Returns -1 for a pair not in the table, which callers must test before using it as an index.
int32_t DSChartBridge::lookupTypeRow(int32_t family, int32_t code)
{
    for (int32_t row = 0; row < ChartTypeRowCount; ++row) {
        if (ChartTypeTable[row].family == family && ChartTypeTable[row].code == code)
            return row;
    }
    return -1;
}

// Sets the engine type and the attributes from which typeRowOfGraph later recovers the variant.
// The two must change together, or a type would read back as another. Returns 0, with nothing
// written, for an unknown pair.
int16_t DSChartBridge::setGraphType(int32_t family, int32_t code)
{
    // Family 50 is what readGraphType reports for a type it doesn't know. Setting it back leaves
    // the graph alone and counts as success.
    if (family == 50)
        return 1;
    int32_t row = lookupTypeRow(family, code);
    int16_t typeA = 0;
    int16_t typeB = 0;
    switch (family) {
    case 7: typeA = 1; typeB = 1; break;
    case 9: typeA = 2; typeB = 1; break;
    case 13: typeA = 1; typeB = 1; break;
    case 10:
        typeB = 1;
        // Codes 100 and 101 are both engine type 5/5, so one row serves for both and TypeA tells
        // them apart. Code 101 sets 3, which reads back as variant 2 and so as row 35; code 100
        // sets 1, which gives variant 0 and row 34.
        row = 34;
        if (code == 100)
            typeA = 1;
        else if (code == 101)
            typeA = 3;
        else
            return 0;
        break;
    default:
        break;
    }
    if (row < 0)
        return 0;
    const ChartTypeRow& type = ChartTypeTable[row];
    int16_t current[2] = {};
    // The type is written when it differs from the current one or when the current one can't be
    // read.
    if (!getGraphAttribute(attr::GraphType, current) || current[0] != type.major || current[1] != type.minor) {
        const int16_t wanted[2] = {type.major, type.minor};
        (void)setGraphAttribute(attr::GraphType, wanted);
    }

    uint8_t axis[AxisKindSize] = {};
    // This word and the one at 44 mark family 11. Code 113 sets both and reads back as variant 5;
    // code 110 sets just the one at 44 and reads back as variant 4.
    WriteWordLE(axis, 0, (family == 13 || (family == 11 && code >= 113)) ? 1 : 0);
    const double zero = 0.0;
    // Copied as bytes because the array has no alignment fit for a double.
    std::memcpy(axis + 8, &zero, sizeof zero);
    std::memcpy(axis + 16, &zero, sizeof zero);
    for (size_t offset = 34; offset <= 42; offset += 2)
        WriteWordLE(axis, offset, 1);
    WriteWordLE(axis, 44, family == 11 ? 1 : 0);
    (void)setGraphAttribute(attr::AxisKind, axis);
    setGraphWord(attr::TypeA, typeA);
    setGraphWord(attr::TypeB, typeB);

    // The attributes that tell the variants of one engine type apart, so
    // that the type reads back as it was set.
    const int16_t variant = ChartTypeTable[lookupTypeRow(family, code) < 0 ? row : lookupTypeRow(family, code)].variant;
    // Written for the plain variants too, so that a 1 left by an earlier type is cleared.
    if (isAxisMajor(type.major))
        setGraphWord(attr::ThreeDLook, variant == 1 ? 1 : 0);
    if (type.major == 4 && type.minor == 0)
        setGraphWord(attr::PieDepth, variant == 1 ? 1 : 0);
    if (type.major == 3) {
        // Read first so that the first word goes back as it was. Variant 3, as in code 13, stores
        // 0 in the second word; the other line types store 2, no markers.
        int16_t markers[2] = {0, 0};
        (void)getElementAttribute(LineMarkers, attr::MarkerStyle, markers);
        markers[1] = variant == 3 ? 0 : 2;
        (void)setElementAttribute(LineMarkers, attr::MarkerStyle, markers);
    }
    return 1;
}

// The reverse of setGraphType: derives the variant from the attributes and finds the row with that
// major, minor and variant. The order of the tests matters, since several marks can be set at
// once. Returns -1 when nothing fits.
int32_t DSChartBridge::typeRowOfGraph(int16_t major, int16_t minor)
{
    int16_t variant = 0;
    uint8_t axis[AxisKindSize] = {};
    const bool axisRead = getGraphAttribute(attr::AxisKind, axis);
    const int16_t typeA = graphWord(attr::TypeA);
    const int16_t typeB = graphWord(attr::TypeB);
    int16_t markers[2] = {0, 0};
    // Has to come before the word at 44, because codes 113 to 115 set both words and would
    // otherwise be taken for 110 to 112.
    if (axisRead && ReadWordLE(axis, 0) != 0) {
        variant = 5;
    } else if (axisRead && ReadWordLE(axis, 44) != 0) {
        variant = 4;
    } else if ((isAxisMajor(major) && graphWord(attr::ThreeDLook) != 0)
        || (major == 4 && graphWord(attr::PieDepth) > 0)) {
        variant = 1;
    } else if (typeB != 0 && (typeA == 3 || typeA == 4)) {
        variant = 2;
    } else if (typeB != 0 && typeA == 1) {
        variant = 0;
    } else if (typeB != 0) {
        // TypeB is set with a TypeA that stands for no variant in the table. The caller then keeps
        // the family it had.
        return -1;
    } else if (major == 3 && getElementAttribute(LineMarkers, attr::MarkerStyle, markers) && markers[1] != 2) {
        // Markers are read for line types alone and as the last test. If they can't be read, the
        // variant stays 0.
        variant = 3;
    }
    for (int32_t row = 0; row < ChartTypeRowCount; ++row) {
        const ChartTypeRow& type = ChartTypeTable[row];
        if (type.major == major && type.minor == minor && type.variant == variant)
            return row;
    }
    return -1;
}

// Translates the engine's type into family and code. The major type gives the family, the minor
// type gives the code where it suffices, and typeRowOfGraph settles the rest. Code 1000 means that
// the family is known but not the code; 50 with 1000 means neither. False is returned if the type
// can't be read.
bool DSChartBridge::readGraphType(int32_t& family, int32_t& code)
{
    family = 50;
    code = 1000;
    int16_t type[2] = {};
    if (!getGraphAttribute(attr::GraphType, type))
        return false;
    const int16_t major = type[0];
    const int16_t minor = type[1];
    struct Mapping {
        int16_t minor;
        int16_t family;
        int16_t code;
    };
    // With keepUnknown a minor type not listed keeps the family already set: major 0 with minor 7
    // gives family 5, code 1000. Without it the result is 50 and 1000.
    const auto pick = [&](std::initializer_list<Mapping> mappings, bool keepUnknown) {
        for (const Mapping& mapping : mappings) {
            if (mapping.minor == minor) {
                family = mapping.family;
                code = mapping.code;
                return;
            }
        }
        if (!keepUnknown) {
            family = 50;
            code = 1000;
        }
    };
    switch (major) {
    case 0:
        family = 5;
        pick({{0, 5, 50}, {2, 5, 53}, {4, 5, 52}, {5, 5, 51}, {13, 6, 62}, {14, 6, 61}, {15, 6, 60}}, true);
        break;
    case 1: family = 2; break;
    case 2: family = 0; break;
    case 3: family = 1; break;
    case 4:
        pick({{0, 3, 30}, {1, 4, 40}, {2, 3, 32}, {3, 3, 33}, {4, 4, 41}, {5, 4, 42}, {6, 4, 42}}, false);
        // Codes 30 and 31 share engine type 4/0; the depth alone separates them.
        if (family == 3 && code == 30 && graphWord(attr::PieDepth) > 0)
            code = 31;
        break;
    case 5:
        pick({{3, 7, 70}, {4, 7, 1000}, {5, 10, 1000}, {6, 10, 1000}, {12, 8, 80}, {13, 8, 81}, {14, 8, 1000},
                 {15, 8, 1000}, {17, 9, 90}, {18, 9, 1000}, {19, 13, 130}, {31, 12, 120}, {32, 14, 140}},
            false);
        break;
    default:
        break;
    }
    // The minor type isn't enough for these families. Type 2/0 starts as family 0, and with the
    // word at 44 set it becomes family 11, code 110. If no row is found, the family stays with
    // code 1000.
    if (family == 0 || family == 1 || family == 2 || family == 10) {
        const int32_t row = typeRowOfGraph(major, minor);
        if (row >= 0) {
            family = ChartTypeTable[row].family;
            code = ChartTypeTable[row].code;
        }
    }
    return true;
}

namespace {

struct EngineType {
    bool read = false;
    int16_t major = -1;
    int16_t minor = -1;
};

} // namespace

// Declares a local `type` in the function that uses it, hence once per function. After a failed
// read the major type may still be 0, which is also the value isThreeDChart looks for, so
// `type.read` has to be tested first.
#define LUMORA_CHART_TYPE(bridge)                                                                              \
    EngineType type;                                                                                           \
    {                                                                                                          \
        int16_t words[2] = {};                                                                                 \
        type.read = (bridge).getGraphAttribute(attr::GraphType, words);                                        \
        type.major = words[0];                                                                                 \
        type.minor = words[1];                                                                                 \
    }

bool DSChartBridge::isAxisChart()
{
    LUMORA_CHART_TYPE(*this)
    return type.read && isAxisMajor(type.major);
}

bool DSChartBridge::isThreeDChart()
{
    LUMORA_CHART_TYPE(*this)
    return type.read && type.major == 0;
}

bool DSChartBridge::isPieChart()
{
    LUMORA_CHART_TYPE(*this)
    return type.read && type.major == 4;
}

bool DSChartBridge::isFunnelChart()
{
    LUMORA_CHART_TYPE(*this)
    return type.read && type.major == 5 && type.minor == 32;
}

bool DSChartBridge::isBubbleChart()
{
    LUMORA_CHART_TYPE(*this)
    return type.read && type.major == 5 && (type.minor == 17 || type.minor == 18);
}

bool DSChartBridge::isXYScatterChart()
{
    LUMORA_CHART_TYPE(*this)
    return type.read && type.major == 5 && (type.minor == 3 || type.minor == 4);
}

// Major type 2, and major type 0 as far as minor type 15, which takes in all rows of families 5
// and 6.
bool DSChartBridge::isBarLikeChart()
{
    LUMORA_CHART_TYPE(*this)
    return type.read && (type.major == 2 || (type.major == 0 && type.minor < 16));
}

bool DSChartBridge::hasSecondDataAxis()
{
    LUMORA_CHART_TYPE(*this)
    if (!type.read)
        return false;
    const int16_t minor = type.minor;
    switch (type.major) {
    case 1:
    case 3:
        // In ChartTypeTable none of the rows with major type 1, 2, 3 or 5 has a minor type listed
        // in this switch. A graph of those types answers true only if its type came from
        // elsewhere, such as a loaded graph file.
        return minor == 1 || minor == 3 || minor == 5 || minor == 7;
    case 2:
        return minor == 5 || minor == 7 || minor == 9 || minor == 11;
    case 5:
        return minor == 4 || minor == 6;
    default:
        return true;
    }
}
#undef LUMORA_CHART_TYPE

// Chooses between colouring by series (mode 0) and by group (other modes). For some types this is
// done by swapping series and groups, for others by the ColourBy pair. An unknown type is left
// unchanged and S_OK returned.
HRESULT DSChartBridge::setColourBy(int32_t mode)
{
    int32_t family, code;
    (void)readGraphType(family, code);
    if (family == 50)
        return S_OK;
    // Family 13 is coloured by group whatever was asked for.
    if (family == 13)
        mode = 1;
    const bool pieOrFunnel = isPieChart() || isFunnelChart();
    // The two halves work in opposite directions: bubble and scatter charts swap for mode 0, pie
    // and funnel charts for the other modes. Mode 1 on a pie therefore gives swap 1 and ColourBy
    // 1, while on a bar chart of family 0 it gives swap 0 and ColourBy 2.
    const bool swap = ((isBubbleChart() || isXYScatterChart()) && mode == 0) || (pieOrFunnel && mode != 0);
    setGraphWord(attr::SwapSeriesGroups, swap ? 1 : 0);
    setGraphWord(attr::ColourMode, 0);
    int16_t colourBy = 1;
    int16_t companion = 1;
    // Families 1, 2 and 8 keep the pair at 1 and 1 in each mode.
    if (mode != 0 && !pieOrFunnel && family != 1 && family != 2 && family != 8) {
        colourBy = 2;
        companion = 0;
    }
    setGraphWord(attr::ColourBy, colourBy);
    setGraphWord(attr::ColourByCompanion, companion);
    return S_OK;
}

// Tells whether an element takes a text colour. The listed objects are answered without the
// engine; for the rest its node is put in a temporary selection list and the list is asked.
// Without the engine, unlisted objects count as not text.
bool DSChartBridge::isTextObject(int16_t object, int16_t series, int16_t group)
{
    static constexpr int16_t TextObjects[] = {3, 4, 5, 9, 272, 276, 290, 293, 296, 299, 302, 305, 338, 339, 512, 515,
        531, 534, 552, 555, 558, 561};
    for (int16_t text : TextObjects) {
        if (text == object)
            return true;
    }
    if (object == 8 || !engineAvailable())
        return false;
    const ChartWord node = GetDetNode(drawEnvironment(), graph(), object, series, group, NoIndex);
    const ChartWord list = Select_AllocList();
    if (!list)
        return false;
    // If no node was found the list stays empty and is queried as such.
    if (node)
        (void)Select_AddItem(list, node, 0);
    // Read before the list is freed.
    const bool text = Select_GetListInfo(list, ListInfoIsText) == 1;
    (void)Select_FreeList(list);
    return text;
}

namespace {

// Used by both setElementColour and elementColour, so a colour is read from the attribute it was
// written to.
int16_t colourAttributeOf(DSChartBridge& bridge, const ChartElement& element)
{
    if (element.object == 258)
        return attr::LineColour;
    return bridge.isTextObject(element.object, element.series, element.group) ? attr::TextColour : attr::FillColour;
}

} // namespace

void DSChartBridge::setElementColour(const ChartElement& element, COLORREF colour)
{
    uint8_t record[ColourRecordSize];
    // Each 8-bit channel goes into the high byte of a 16-bit word, red first. RGB(99, 125, 165) is
    // stored as 25344, 32000 and 42240.
    WriteWordLE(record, 0, static_cast<int16_t>((colour & 0xFF) << 8));
    WriteWordLE(record, 2, static_cast<int16_t>(((colour >> 8) & 0xFF) << 8));
    WriteWordLE(record, 4, static_cast<int16_t>(((colour >> 16) & 0xFF) << 8));
    (void)setElementAttribute(element, colourAttributeOf(*this, element), record);
}

COLORREF DSChartBridge::elementColour(const ChartElement& element)
{
    uint8_t record[ColourRecordSize] = {};
    // A failed read gives 0, the same as black; callers can't tell the two apart.
    if (!getElementAttribute(element, colourAttributeOf(*this, element), record))
        return 0;
    // The unsigned cast must come before the shift. A stored 42240 comes back from a signed word
    // as -23296, and shifting that would smear the sign into the other channels; as unsigned it
    // gives 165.
    const auto high = [&](size_t offset) { return static_cast<COLORREF>(static_cast<uint16_t>(ReadWordLE(record, offset)) >> 8); };
    return high(0) | (high(2) << 8) | (high(4) << 16);
}
