#pragma once
// The eighteen predefined looks of a grid as one table: for each, its name
// (string 22781 + index; 22799 is "Custom", which has no entry), its
// options and colours, the grid lines it draws after switching the others
// off, and the label and cell formats it gives. RDGridStyleBuilder runs an
// entry; nothing else reads the table.
#include <cstdint>
#include <span>

namespace BuiltInGridStyles {

constexpr uint32_t StyleCount = 18;
constexpr uint32_t CustomStyle = 18;
constexpr uint32_t FirstNameId = 22781;
constexpr uint32_t NoColour = 0xFFFFFFFF;
// The styles 1 to 7 share one program and differ in their colours.
constexpr uint32_t FirstBasicStyle = 1;
constexpr uint32_t LastBasicStyle = 7;

struct Options {
    uint16_t showCellMargins;
    uint16_t indentRowLabels;
    uint32_t rowLabelIndent;
    uint16_t columnTotalsOnTop;
    uint16_t rowTotalsOnLeft;
    uint32_t rowGrandTotal;
    uint32_t columnGrandTotal;
    uint32_t rowLevel0;
    uint32_t rowLevel1;
    uint32_t columnLevel0;
    uint32_t columnLevel1;
};

// A single line of `width` twips.
struct Line {
    uint16_t line;
    uint16_t draw;
    uint32_t colour;
    int32_t width;
};

// Which format an entry writes: a label entry's text part, field part or
// both, on the rows or the columns, or a cell entry.
enum class Target : uint8_t { RowText, RowField, RowBoth, ColumnText, ColumnField, ColumnBoth, Cell };
enum class Lines : uint8_t { None, ShadowedSingle, BottomSingle, DottedAll };

struct Font {
    // None keeps the font the label or cell starts with.
    const char16_t* face = nullptr;
    uint16_t points = 0;
    uint16_t weight = 400;
    uint16_t italic = 0;
};

struct Format {
    Target target;
    // The label entry (0 to 2) or the cell entry (0 to 8).
    uint8_t entry;
    Font font{};
    uint32_t colour = 0;
    // 0 default, 1 left, 2 centred, 3 right.
    int32_t alignment = 0;
    Lines lines = Lines::None;
    uint32_t borderColour = 0;
    uint32_t background = NoColour;
    // The background is the style's grand-total colour (the "Basic" looks).
    bool grandTotalBackground = false;
};

struct Style {
    Options options;
    // Applied after the grid lines have been switched off: lines as they
    // are after "Original" (all drawn) for the "Basic" styles, all off for
    // the others.
    bool linesOffFirst;
    std::span<const Line> lines;
    std::span<const Format> formats;
};

// Styles 0 to 17.
const Style& styleAt(uint32_t index);

} // namespace BuiltInGridStyles
