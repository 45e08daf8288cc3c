/*
 * Decodes the layout items and works out geometry and area numbers from the results. The readers
 * check lengths and bring older or shorter forms to one shape, so later code sees a single layout.
 * The border styles and line values they yield are the inputs of elementInsets and lineGeometry,
 * which work in twips. oldAreaOf reads nothing itself and depends on a header that has already
 * been filled.
 */
#include "report/convert4x/Convert4xLayoutItems.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xHeader.h"

#include <algorithm>

namespace convert4x {

namespace {

constexpr size_t AreaLength = 20;
constexpr uint16_t LineLength = 8;
constexpr uint16_t ShortLineLength = 4;
constexpr uint16_t BorderLength = 22;
constexpr uint32_t NoColourBefore2 = 0xFFFFFF;
constexpr int32_t DropShadowInset = 60;
constexpr size_t FontLength = 43;
constexpr size_t FaceNameLength = 32;
constexpr size_t ColourLength = 4;
constexpr int32_t TwipsPerPoint = 20;

// Stores the low byte first, the order wordAt expects. There is no bounds check, unlike in wordAt,
// so offset + 1 must lie inside the vector.
void putWord(Bytes& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

uint32_t Read4xArea(TLVDescriptor& items, Convert4xArea& area)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Area, value))
        return status;
    // The stored size has to be kept before padding, since afterwards a 14-byte item looks like a
    // 20-byte one.
    const size_t stored = value.size();
    value.resize(AreaLength, 0);
    area.lineCount = wordAt(value, 0);
    area.areaCode = wordAt(value, 2);
    area.shown = wordAt(value, 4);
    area.newPageBefore = wordAt(value, 6);
    area.newPageAfter = wordAt(value, 8);
    area.keepTogether = wordAt(value, 10);
    area.suppressBlankLines = wordAt(value, 12);
    area.resetPageNumberAfter = wordAt(value, 14);
    area.printAtBottomOfPage = wordAt(value, 16);
    area.graphicObjectCount = wordAt(value, 18);
    // The stored word at offset 10 is overridden in this form. Area code 7000 gives keepTogether 1
    // and printAtBottomOfPage 1, 2000 gives 1 and 0, and a details area gives 0 and 0.
    if (stored == 14) {
        const bool pageArea = area.areaCode == AreaCode::PageHeader || area.areaCode == AreaCode::PageFooter;
        area.keepTogether = pageArea ? 1 : 0;
        area.resetPageNumberAfter = 0;
        area.printAtBottomOfPage = area.areaCode == AreaCode::PageFooter ? 1 : 0;
        area.graphicObjectCount = 0;
    }
    return Status::Ok;
}

uint32_t Read4xLine(TLVDescriptor& items, Convert4xLine& line)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Line, value))
        return status;
    if (value.size() != LineLength && value.size() != ShortLineLength)
        return ReportError(Status::InvalidTlvRecord);
    line.runCount = wordAt(value, 0);
    line.elementCount = wordAt(value, 2);
    // In the 4-byte form this and the next word read as 0, which makes lineGeometry measure the
    // line instead of using a stored height.
    line.fixedHeight = wordAt(value, 4);
    line.baselineOffset = wordAt(value, 6);
    return Status::Ok;
}

// Yields codes that roundingTypeOf understands: 1 decimal place gives 1 and then type 10, 2 gives
// 9 and type 9, 3 gives 10 and type 8, and 10 gives 17 and type 1. No decimal places, or more than
// 10, give code 2, which is type 11, the unit.
uint16_t roundingCodeForDecimals(uint8_t decimalPlaces)
{
    if (decimalPlaces == 1)
        return 1;
    if (decimalPlaces == 2)
        return 9;
    if (decimalPlaces >= 3 && decimalPlaces <= 10)
        return static_cast<uint16_t>(decimalPlaces + 7);
    return 2;
}

// The old codes are not in order of size: 1 to 8 climb from tenth to million as types 10 to 17,
// while 10 to 16 descend from type 8 to type 2. Whatever is left, including 0 and 17, becomes type
// 1.
uint16_t roundingTypeOf(uint16_t oldCode)
{
    if (oldCode >= 1 && oldCode <= 8)
        return static_cast<uint16_t>(oldCode + 9);
    if (oldCode == 9)
        return 9;
    if (oldCode >= 10 && oldCode <= 16)
        return static_cast<uint16_t>(18 - oldCode);
    return 1;
}

// Expects the full 64-byte form, as the copies index older without checks. Bytes up to 35 keep
// their offsets apart from the two adjusted words; later ones move apart to fit the wider layout.
// Target bytes not written here stay zero from the vector's construction, so wrapCode and maxLines
// are 0.
Convert4xFormat widenFormat(const Bytes& older)
{
    Convert4xFormat format;
    Bytes& wide = format.bytes;
    std::copy_n(older.begin(), 21, wide.begin());
    const uint16_t rounding = wordAt(older, 21);
    putWord(wide, 21, rounding ? rounding : roundingCodeForDecimals(older[20]));
    putWord(wide, 23, static_cast<uint16_t>(wordAt(older, 23) | 0x8000));
    std::copy_n(older.begin() + 25, 8, wide.begin() + 25);
    wide[33] = older[33];
    wide[34] = older[34];
    wide[35] = older[35];
    wide[36] = 0;
    // Moves five words up by 4 bytes, from 36 to 40 through 44 to 48.
    for (size_t offset = 36; offset <= 44; offset += 2)
        putWord(wide, offset + 4, wordAt(older, offset));
    // A single byte in the older form becomes the low half of a word here, and likewise at 56.
    wide[50] = older[46];
    wide[51] = 0;
    wide[56] = older[47];
    wide[57] = 0;
    std::copy_n(older.begin() + 48, 12, wide.begin() + 64);
    return format;
}

uint32_t Read4xFormat(TLVDescriptor& items, bool beforeVersion2, Convert4xFormat& format)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Format, value))
        return status;
    // The older form gets its zero rounding code replaced inside widenFormat whatever
    // beforeVersion2 says; the flag affects only the 80-byte form.
    if (value.size() == Convert4xFormat::OlderLength) {
        format = widenFormat(value);
        return Status::Ok;
    }
    if (value.size() != Convert4xFormat::Length)
        return ReportError(Status::InvalidTlvRecord);
    format.bytes = std::move(value);
    // The line limit is cleared together with an unknown wrap code, so neither is used without the
    // other.
    if (format.wrapCode() > 2) {
        putWord(format.bytes, 76, 0);
        putWord(format.bytes, 78, 0);
    }
    if (beforeVersion2 && format.roundingCode() == 0)
        putWord(format.bytes, 21, roundingCodeForDecimals(format.decimalPlaces()));
    return Status::Ok;
}

uint32_t Read4xBorder(TLVDescriptor& items, bool beforeVersion2, std::optional<Convert4xBorder>& border)
{
    border.reset();
    // A damaged item header also makes nextIs false; the element then has no border and the next
    // reader meets the error.
    if (!nextIs(items, Tag::Border))
        return Status::Ok;
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Border, value))
        return status;
    if (value.size() != BorderLength)
        return ReportError(Status::InvalidTlvRecord);
    Convert4xBorder read;
    read.left = wordAt(value, 0);
    read.right = wordAt(value, 2);
    read.top = wordAt(value, 4);
    read.bottom = wordAt(value, 6);
    read.tightHorizontal = wordAt(value, 8);
    read.dropShadow = wordAt(value, 12);
    read.borderColour = dwordAt(value, 14);
    const uint32_t back = dwordAt(value, 18);
    // The signed 64-bit type leaves room for -1 beside every 32-bit colour. From version 2 on,
    // 0xFFFFFF is kept as an ordinary colour.
    read.backColour = beforeVersion2 && back == NoColourBefore2 ? -1 : static_cast<int64_t>(back);
    border = read;
    return Status::Ok;
}

uint32_t Read4xFont(TLVDescriptor& items, Convert4xFont& font)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Font, value))
        return status;
    if (value.size() < FontLength)
        return ReportError(Status::InvalidTlvRecord);
    // The limit of 32 bytes stops a name that fills its field without a NUL from running into the
    // family word.
    font.faceName = textAt(value, 0, FaceNameLength);
    font.family = wordAt(value, 32);
    const uint16_t pitch = wordAt(value, 34);
    font.pitch = pitch > 2 ? 0 : pitch;
    // A stored size of 12 points becomes 240 twips.
    font.size = static_cast<int32_t>(wordAt(value, 38)) * TwipsPerPoint;
    // This direct index relies on the length check above, which guarantees 43 bytes.
    const uint8_t style = value[40];
    font.italic = (style & 1) != 0;
    font.underline = (style & 2) != 0;
    font.strikeOut = (style & 4) != 0;
    font.weight = wordAt(value, 41);
    return Status::Ok;
}

uint32_t Read4xColour(TLVDescriptor& items, uint32_t& colour)
{
    colour = 0;
    if (!nextIs(items, Tag::Colour))
        return Status::Ok;
    Bytes value;
    if (const uint32_t status = readItemOf(items, Tag::Colour, value))
        return status;
    if (value.size() != ColourLength)
        return ReportError(Status::InvalidTlvRecord);
    colour = dwordAt(value, 0);
    return Status::Ok;
}

int32_t lineStyleInset(uint16_t style)
{
    switch (style) {
    case LineStyle::Single:
        return 40;
    case LineStyle::Double:
        return 80;
    default:
        return 0;
    }
}

ElementInsets elementInsets(const std::optional<Convert4xBorder>& border)
{
    if (!border)
        return {};
    // The shadow takes room only on the right: single lines on both sides with a shadow give 40 on
    // the left and 100 on the right.
    return {lineStyleInset(border->left), lineStyleInset(border->right) + (border->dropShadow ? DropShadowInset : 0)};
}

// Tries three sources in order: a stored height, the remembered size of dropped runs, then the
// measurements. Only the last adds room for borders and considers objects.
LineGeometry lineGeometry(const Convert4xLine& line, const LineMeasure& measure)
{
    LineGeometry geometry;
    if (line.fixedHeight >= 1) {
        geometry.height = line.fixedHeight;
        geometry.guideline = line.baselineOffset;
        return geometry;
    }
    if (measure.maxAscent == 0 && measure.maxDescentPlusLeading == 0) {
        geometry.height = measure.runsHeight;
        geometry.guideline = measure.runsAscent;
        return geometry;
    }
    const int32_t topInset = lineStyleInset(measure.topStyle);
    const int32_t borders
        = lineStyleInset(measure.bottomStyle) + topInset + (measure.dropShadow ? DropShadowInset : 0);
    // With ascent 200, descent and leading 60, single lines above and below and a shadow, the
    // height is 260 + 140 = 400. An object 300 high raises the 260 to 300 and the total to 440.
    int32_t height = measure.maxAscent + measure.maxDescentPlusLeading;
    if (measure.hasObjects) {
        // The guideline is counted from the line's top, so the top border is added to the ascent;
        // the object baseline is compared as given.
        geometry.guideline = std::max(topInset + measure.maxAscent, measure.largestObjectBaseline);
        height = std::max(height, measure.tallestObject);
    }
    geometry.height = height + borders;
    return geometry;
}

// The order of the tests matters because ranges can meet. With two groups and five areas in the
// newer numbering, 2 and 3 are group headers, 4 is details, 5 and 6 are group footers, and 7 fits
// both the page and the report footer, so the page footer wins. With six areas 7 is the report
// footer and 8 the page footer.
OldArea oldAreaOf(uint32_t number, const Convert4xHeader& header)
{
    using Kind = OldArea::Kind;
    const uint32_t g = header.groupCount;
    const uint32_t a = header.areaCount;
    const auto group = [](Kind kind, uint32_t index) { return OldArea {kind, static_cast<uint16_t>(index)}; };
    if (header.versionMajor() >= 4 && a >= 5) {
        if (number == 0)
            return {Kind::ReportHeader};
        if (number == 1)
            return {Kind::PageHeader};
        if (number >= 2 && number <= g + 1)
            return group(Kind::GroupHeader, number - 2);
        if (number == g + 2)
            return {Kind::Details};
        // Footers run from the innermost group outwards: with two groups, 5 gives index 1 and 6
        // gives index 0.
        if (number >= g + 3 && number <= 2 * g + 2)
            return group(Kind::GroupFooter, 2 * g + 2 - number);
        if (number == a + 2 * g - 2)
            return {Kind::PageFooter};
        if (number == a + 2 * g - 1)
            return {Kind::RememberedReportFooter};
        if (number == 2 * g + 3)
            return {Kind::ReportFooter};
        return {};
    }
    if (number == 0)
        return {Kind::PageHeader};
    if (number >= 1 && number <= g)
        return group(Kind::GroupHeader, number - 1);
    if (number == g + 1)
        return {Kind::Details};
    if (number >= g + 2 && number <= 2 * g + 1)
        return group(Kind::GroupFooter, 2 * g + 1 - number);
    // With no areas and no groups the unsigned subtraction would wrap to the largest number, which
    // the first condition keeps from matching.
    if (a + 2 * g >= 1 && number == a + 2 * g - 1)
        return {Kind::PageFooter};
    if (number == 2 * g + 2)
        return {Kind::ReportFooter};
    return {};
}

} // namespace convert4x
