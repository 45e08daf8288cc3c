#pragma once
// The layout items of a 4.x report as plain values: the area item with the
// defaults of its short forms, the line item, the element's format item
// (the older 64-byte form widened to the 80-byte layout, the old rounding
// codes), the border item with the insets it gives, a line's height and
// guideline, and the numbering by which old items name areas.
#include "report/convert4x/Convert4xItems.h"

#include <cstdint>
#include <optional>

struct Convert4xHeader;
class TLVDescriptor;

namespace convert4x {

namespace Tag {
constexpr uint16_t Area = 0x1002;
constexpr uint16_t Line = 0x1003;
constexpr uint16_t Format = 0x1006;
constexpr uint16_t Border = 0x1017;
constexpr uint16_t TextRun = 0x1004;
constexpr uint16_t RunText = 0x1005;
constexpr uint16_t Font = 0x100A;
constexpr uint16_t TabRun = 0x1013;
constexpr uint16_t Colour = 0x102A;
constexpr uint16_t CrossTabArea = 0x102D;
} // namespace Tag

// Area codes of the area item's second word.
namespace AreaCode {
constexpr uint16_t ReportHeader = 1000;
constexpr uint16_t PageHeader = 2000;
constexpr uint16_t GroupHeader = 3000;
constexpr uint16_t Details = 4000;
constexpr uint16_t GroupFooter = 5000;
constexpr uint16_t ReportFooter = 6000;
constexpr uint16_t PageFooter = 7000;
constexpr uint16_t SecondReportFooter = 8000;
} // namespace AreaCode

struct Convert4xArea {
    uint16_t lineCount = 0;
    uint16_t areaCode = 0;
    uint16_t shown = 0;
    uint16_t newPageBefore = 0;
    uint16_t newPageAfter = 0;
    uint16_t keepTogether = 0;
    uint16_t suppressBlankLines = 0;
    uint16_t resetPageNumberAfter = 0;
    uint16_t printAtBottomOfPage = 0;
    uint16_t graphicObjectCount = 0;
};

// The area item: 20 bytes; the 14-byte form takes keep together for the
// page areas and print at bottom for the page footer, the 18-byte form has
// no graphic objects; any other length is read as far as it goes.
[[nodiscard]] uint32_t Read4xArea(TLVDescriptor& items, Convert4xArea& area);

struct Convert4xLine {
    uint16_t runCount = 0;
    uint16_t elementCount = 0;
    // 0: the height is measured.
    uint16_t fixedHeight = 0;
    uint16_t baselineOffset = 0;
};

// The line item: 8 bytes, or 4 without fixed height; else 14563.
[[nodiscard]] uint32_t Read4xLine(TLVDescriptor& items, Convert4xLine& line);

// The element's format item in its 80-byte layout.
struct Convert4xFormat {
    static constexpr uint16_t Length = 80;
    static constexpr uint16_t OlderLength = 64;
    Bytes bytes = Bytes(Length);

    uint16_t word(size_t offset) const { return wordAt(bytes, offset); }
    uint8_t decimalPlaces() const { return bytes[20]; }
    uint16_t roundingCode() const { return word(21); }
    uint16_t wrapCode() const { return word(76); }
    uint16_t maxLines() const { return word(78); }
};

// The old rounding code a zero code stands for, from the decimal places.
uint16_t roundingCodeForDecimals(uint8_t decimalPlaces);
// The old rounding code as a `RoundingType` (0 none, 1 ten-billionth up to
// 10 tenth, 11 unit, 12 ten up to 17 million).
uint16_t roundingTypeOf(uint16_t oldCode);
// The 64-byte form in the 80-byte layout.
Convert4xFormat widenFormat(const Bytes& older);

// The format item, 80 or 64 bytes (else 14563); `beforeVersion2` derives a
// zero rounding code of the 80-byte form from its decimal places.
[[nodiscard]] uint32_t Read4xFormat(TLVDescriptor& items, bool beforeVersion2, Convert4xFormat& format);

namespace LineStyle {
constexpr uint16_t None = 0;
constexpr uint16_t Single = 1;
constexpr uint16_t Double = 2;
} // namespace LineStyle

struct Convert4xBorder {
    uint16_t left = 0;
    uint16_t right = 0;
    uint16_t top = 0;
    uint16_t bottom = 0;
    uint16_t tightHorizontal = 0;
    uint16_t dropShadow = 0;
    uint32_t borderColour = 0;
    // -1: no colour.
    int64_t backColour = 0;
};

// The border item, exactly 22 bytes; without it (another next item) the
// element has no border.
[[nodiscard]] uint32_t Read4xBorder(TLVDescriptor& items, bool beforeVersion2, std::optional<Convert4xBorder>& border);

struct Convert4xFont {
    CString faceName;
    uint16_t family = 0;
    // Values above 2 are 0.
    uint16_t pitch = 0;
    // In twips.
    int32_t size = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint16_t weight = 0;
};

// The font item, at least 43 bytes (else 14563).
[[nodiscard]] uint32_t Read4xFont(TLVDescriptor& items, Convert4xFont& font);
// The optional colour item, exactly 4 bytes (else 14563); absent: 0.
[[nodiscard]] uint32_t Read4xColour(TLVDescriptor& items, uint32_t& colour);

// The room a line style takes inside the element, in twips.
int32_t lineStyleInset(uint16_t style);

struct ElementInsets {
    int32_t left = 0;
    int32_t right = 0;
};
ElementInsets elementInsets(const std::optional<Convert4xBorder>& border);

// What a line's height and guideline are made of.
struct LineMeasure {
    int32_t maxAscent = 0;
    int32_t maxDescentPlusLeading = 0;
    // The runs' height and ascent remembered when their text was dropped.
    int32_t runsHeight = 0;
    int32_t runsAscent = 0;
    // The strongest top and bottom styles of the elements' borders, and
    // whether one has a drop shadow.
    uint16_t topStyle = LineStyle::None;
    uint16_t bottomStyle = LineStyle::None;
    bool dropShadow = false;
    bool hasObjects = false;
    // The largest baseline offset of the line's objects (an object without
    // one counts its height), and the tallest object's height.
    int32_t largestObjectBaseline = 0;
    int32_t tallestObject = 0;
};

struct LineGeometry {
    int32_t height = 0;
    // Offset of the line's guideline from its top; none for a measured line
    // without objects.
    std::optional<int32_t> guideline;
};

LineGeometry lineGeometry(const Convert4xLine& line, const LineMeasure& measure);

// What an old area number names.
struct OldArea {
    enum class Kind { None, ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, ReportFooter, PageFooter,
        RememberedReportFooter };
    Kind kind = Kind::None;
    // For group headers and footers: the group's index, outermost 0.
    uint16_t groupIndex = 0;
    bool operator==(const OldArea&) const = default;
};

OldArea oldAreaOf(uint32_t number, const Convert4xHeader& header);

} // namespace convert4x
