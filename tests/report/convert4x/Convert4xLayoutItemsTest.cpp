// The layout items of a 4.x report read as plain values: the area item's
// short forms and their defaults, the line item's lengths, the 64-byte
// format widened to the 80-byte layout with the old rounding codes, borders
// and the insets they give, a line's height and guideline, and the old
// area numbering.
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xHeader.h"
#include "report/convert4x/Convert4xLayoutItems.h"
#include "tests/report/convert4x/Read4xItems.h"
#include "tests/report/convert4x/Report4xWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace convert4x {
namespace {

// Every byte set, so that a word taken from past the stored length shows.
report4x::Bytes layout4xPattern(size_t length, uint8_t first)
{
    // Consecutive bytes differ, so a value read from the wrong offset shows up. The cast wraps
    // past 255, but the calls here stay below that: 64 bytes from 0x30 end at 0x6F.
    report4x::Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

uint16_t layout4xWord(const report4x::Bytes& bytes, size_t offset)
{
    // Words are stored low byte first: bytes 0x21, 0x22 give 0x2221. The caller must make sure
    // that offset + 1 is still inside the buffer.
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

TEST(Report4xArea, ShortFormsTakeTheirDefaultsAndLongerOnesAreCut)
{
    struct Case {
        uint16_t length;
        uint16_t code;
        uint16_t keepTogether;   // expected; 0xFFFF: the stored word
        uint16_t resetPage;      // expected; 0xFFFF: the stored word
        uint16_t printAtBottom;  // expected; 0xFFFF: the stored word
        uint16_t graphicObjects; // expected; 0xFFFF: the stored word
    };
    // This marker cannot clash with a real expectation, because the largest byte in the pattern is
    // 0x3A and no stored word tested against it reaches 0xFFFF.
    constexpr uint16_t Stored = 0xFFFF;
    // At 14 bytes the keep-together word is present but overruled by the area code: 7000 and 2000
    // give 1, 1000 and 4000 give 0. Code 7000 also turns on printing at the bottom. At 12 bytes
    // the stored keep-together word counts again, and the words past the end read as 0.
    const Case cases[] = {
        {14, 7000, 1, 0, 1, 0},
        {14, 2000, 1, 0, 0, 0},
        {14, 1000, 0, 0, 0, 0},
        {14, 4000, 0, 0, 0, 0},
        {18, 7000, Stored, Stored, Stored, 0},
        {20, 4000, Stored, Stored, Stored, Stored},
        {26, 5000, Stored, Stored, Stored, Stored},
        {12, 3000, Stored, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes, code " << c.code);
        report4x::Bytes value = layout4xPattern(c.length, 0x21);
        // The area code overwrites the pattern at offset 2, low byte first: 7000 is 0x1B58, stored
        // as 0x58, 0x1B.
        value[2] = static_cast<uint8_t>(c.code);
        value[3] = static_cast<uint8_t>(c.code >> 8);
        report4x::ItemWriter items;
        items.item(0x1002, value);
        Convert4xArea area;
        ASSERT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xArea(d, area); }), Status::Ok);
        report4x::Bytes full = value;
        // This is the 20-byte view the area is expected to match. Shorter items gain zeros, so a
        // missing word is expected as 0, and the 26-byte item loses its last six bytes, which the
        // reader must ignore.
        full.resize(20, 0);
        // Picks the word at the offset for a marked column and the literal default otherwise, so
        // one comparison serves both short and full items.
        auto expect = [&](uint16_t expected, size_t offset) {
            return expected == Stored ? layout4xWord(full, offset) : expected;
        };
        EXPECT_EQ(area.lineCount, layout4xWord(full, 0));
        EXPECT_EQ(area.areaCode, c.code);
        EXPECT_EQ(area.shown, layout4xWord(full, 4));
        EXPECT_EQ(area.newPageBefore, layout4xWord(full, 6));
        EXPECT_EQ(area.newPageAfter, layout4xWord(full, 8));
        EXPECT_EQ(area.keepTogether, expect(c.keepTogether, 10));
        EXPECT_EQ(area.suppressBlankLines, layout4xWord(full, 12));
        EXPECT_EQ(area.resetPageNumberAfter, expect(c.resetPage, 14));
        EXPECT_EQ(area.printAtBottomOfPage, expect(c.printAtBottom, 16));
        EXPECT_EQ(area.graphicObjectCount, expect(c.graphicObjects, 18));
    }
}

TEST(Report4xLine, OnlyTheEightAndFourByteFormsAreRead)
{
    struct Case {
        std::vector<uint16_t> words;
        uint16_t tag;
        uint32_t status;
        Convert4xLine expected;
    };
    // Four words fill the whole line; two words set only the counts and leave height and baseline
    // 0, which makes the line a measured one for `lineGeometry`. One, three and five words are
    // refused, and so is a good length under the area tag.
    const Case cases[] = {
        {{2, 3, 300, 200}, 0x1003, Status::Ok, {2, 3, 300, 200}},
        {{1, 4}, 0x1003, Status::Ok, {1, 4, 0, 0}},
        {{1, 4, 5}, 0x1003, Status::InvalidTlvRecord, {}},
        {{1, 4, 5, 6, 7}, 0x1003, Status::InvalidTlvRecord, {}},
        {{1}, 0x1003, Status::InvalidTlvRecord, {}},
        {{2, 3, 300, 200}, 0x1002, Status::InvalidTlvRecord, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words.size() << " words, tag " << c.tag);
        report4x::ItemWriter items;
        items.words(c.tag, c.words);
        Convert4xLine line;
        EXPECT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xLine(d, line); }), c.status);
        if (c.status != Status::Ok)
            continue;
        EXPECT_EQ(line.runCount, c.expected.runCount);
        EXPECT_EQ(line.elementCount, c.expected.elementCount);
        EXPECT_EQ(line.fixedHeight, c.expected.fixedHeight);
        EXPECT_EQ(line.baselineOffset, c.expected.baselineOffset);
    }
}

TEST(Report4xFormat, OldRoundingCodesTranslate)
{
    // Old code → `RoundingType` (1 ten-billionth … 9 hundredth, 10 tenth,
    // 11 unit, 12 ten … 17 million).
    const std::pair<uint16_t, uint16_t> translations[] = {{0, 1}, {1, 10}, {2, 11}, {3, 12}, {8, 17}, {9, 9},
        {10, 8}, {11, 7}, {13, 5}, {16, 2}, {17, 1}, {0x8000, 1}};
    // The pairs follow two runs: codes 1 to 8 add 9, so 3 gives 12, and codes 9 to 17 count down
    // from 18, so 13 gives 5. Code 0 and the out-of-range 0x8000 both end at 1.
    for (const auto& [old, rounding] : translations)
        EXPECT_EQ(roundingTypeOf(old), rounding) << old;
    // Decimal places → the old code a zero code stands for.
    const std::pair<uint8_t, uint16_t> derived[] = {
        {0, 2}, {1, 1}, {2, 9}, {3, 10}, {6, 13}, {10, 17}, {11, 2}, {255, 2}};
    // From 2 to 10 places the code is places + 7, so 3 places give 10, which translates to type 8.
    // Zero places, and counts above 10 such as 11 and 255, give code 2, rounding to a unit.
    for (const auto& [places, code] : derived)
        EXPECT_EQ(roundingCodeForDecimals(places), code) << int(places);
    // Two decimals and no code: to a hundredth.
    EXPECT_EQ(roundingTypeOf(roundingCodeForDecimals(2)), 9);
}

TEST(Report4xFormat, TheOlderFormIsWidenedToTheLongLayout)
{
    report4x::Bytes older = layout4xPattern(64, 0x30);
    // Byte 20 holds the decimal places and the word at 21 the rounding code. Two places with a
    // zero code make the reader derive code 9. The word at 23 is set to 0x0001 so that bit 15
    // starts clear.
    older[20] = 2;
    older[21] = older[22] = 0;
    older[23] = 0x01;
    older[24] = 0x00;
    report4x::ItemWriter items;
    items.item(0x1006, older);
    Convert4xFormat format;
    ASSERT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xFormat(d, false, format); }), Status::Ok);
    // The checks below index up to byte 79, so a wrong size has to end the test here.
    ASSERT_EQ(format.bytes.size(), 80u);
    EXPECT_TRUE(std::equal(older.begin(), older.begin() + 21, format.bytes.begin()));
    EXPECT_EQ(format.roundingCode(), 9);
    // Code 9 and type 9 happen to be equal, so this line checks the translation and the one before
    // it checks the derived code.
    EXPECT_EQ(roundingTypeOf(format.roundingCode()), 9);
    // Bit 15 keeps the symbol for currency fields only.
    EXPECT_EQ(format.word(23), 0x8001);
    for (size_t offset = 25; offset <= 31; offset += 2)
        EXPECT_EQ(format.word(offset), layout4xWord(older, offset)) << offset;
    EXPECT_EQ(format.bytes[33], older[33]);
    EXPECT_EQ(format.bytes[34], older[34]);
    // The single character at 35 becomes a text. Both sides go through `textAt`, and the zero
    // added here ends the expected one; in the widened layout the next moved word starts only at
    // 40.
    EXPECT_EQ(textAt(format.bytes, 35), textAt(report4x::Bytes {older[35], 0}, 0));
    // The one-byte text at 35 now has a five-byte slot, 35 to 39, so these five words all move up
    // by 4.
    const std::pair<size_t, size_t> moved[] = {{36, 40}, {38, 42}, {40, 44}, {42, 46}, {44, 48}};
    for (const auto& [from, to] : moved)
        EXPECT_EQ(format.word(to), layout4xWord(older, from)) << to;
    EXPECT_EQ(textAt(format.bytes, 50), textAt(report4x::Bytes {older[46], 0}, 0));
    EXPECT_EQ(textAt(format.bytes, 56), textAt(report4x::Bytes {older[47], 0}, 0));
    // The texts at 46 and 47 have moved to 50 and 56, so the twelve bytes from 48 on land at 64
    // and end at 75. The wrap code and line limit that follow have no source in the older form and
    // must be 0.
    EXPECT_TRUE(std::equal(older.begin() + 48, older.begin() + 60, format.bytes.begin() + 64));
    EXPECT_EQ(format.wrapCode(), 0);
    EXPECT_EQ(format.maxLines(), 0);

    // A stored rounding code is kept.
    older[21] = 3;
    // The same `format` is read into again, so this also shows that a second read replaces the
    // code 9 left by the first.
    report4x::ItemWriter coded;
    coded.item(0x1006, older);
    ASSERT_EQ(report4x::readItems(coded, [&](TLVDescriptor& d) { return Read4xFormat(d, false, format); }), Status::Ok);
    EXPECT_EQ(format.roundingCode(), 3);
}

TEST(Report4xFormat, TheLongFormChecksItsWrapCodeAndOlderFilesDeriveTheirRounding)
{
    struct Case {
        uint16_t length;
        uint16_t wrapCode;
        uint16_t rounding;
        bool beforeVersion2;
        uint32_t status;
        uint16_t expectedWrap;
        uint16_t expectedMaxLines;
        uint16_t expectedRounding;
    };
    // A zero code in the long form is replaced only when the version flag is set: 3 places then
    // give code 10, while a stored 5 stays. The 64-byte form derives its code even with the flag
    // off. Wrap codes 1 and 2 are kept; 3 and 0xFFFF are reset to 0, and the line limit of 7 is
    // dropped with them.
    const Case cases[] = {
        {80, 2, 0, false, Status::Ok, 2, 7, 0},
        {80, 1, 0, true, Status::Ok, 1, 7, 10},
        {80, 3, 5, true, Status::Ok, 0, 0, 5},
        {80, 0xFFFF, 0, false, Status::Ok, 0, 0, 0},
        {79, 0, 0, false, Status::InvalidTlvRecord, 0, 0, 0},
        {81, 0, 0, false, Status::InvalidTlvRecord, 0, 0, 0},
        {63, 0, 0, false, Status::InvalidTlvRecord, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes, wrap " << c.wrapCode << " rounding " << c.rounding);
        report4x::Bytes value(c.length, 0);
        value[20] = 3;
        value[21] = static_cast<uint8_t>(c.rounding);
        // The wrap code and line limit sit at 76 and 78, beyond the end of the 63-byte buffer, so
        // shorter rows must skip these writes.
        if (c.length >= 80) {
            value[76] = static_cast<uint8_t>(c.wrapCode);
            value[77] = static_cast<uint8_t>(c.wrapCode >> 8);
            value[78] = 7;
        }
        report4x::ItemWriter items;
        items.item(0x1006, value);
        Convert4xFormat format;
        const auto read = [&](TLVDescriptor& d) { return Read4xFormat(d, c.beforeVersion2, format); };
        ASSERT_EQ(report4x::readItems(items, read), c.status);
        if (c.status != Status::Ok)
            continue;
        EXPECT_EQ(format.wrapCode(), c.expectedWrap);
        EXPECT_EQ(format.maxLines(), c.expectedMaxLines);
        EXPECT_EQ(format.roundingCode(), c.expectedRounding);
    }
}

TEST(Report4xBorder, BordersGiveTheElementsInsets)
{
    struct Case {
        std::vector<uint16_t> words; // left, right, top, bottom, tight, unused, shadow
        bool present;
        int32_t left;
        int32_t right;
    };
    // A single border is worth 40, a double 80, and a drop shadow adds 60 on the right only. The
    // first row gives 80 on the left and 40 + 60 = 100 on the right. Top and bottom borders leave
    // both insets alone, as the third row shows with 0 and 60.
    const Case cases[] = {
        {{2, 1, 0, 0, 0, 0, 1}, true, 80, 100},
        {{1, 2, 0, 0, 0, 0, 0}, true, 40, 80},
        {{0, 0, 2, 2, 0, 0, 1}, true, 0, 60},
        {{}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "/" << c.right);
        report4x::ItemWriter items;
        if (c.present) {
            report4x::Bytes value;
            for (uint16_t word : c.words)
                report4x::ItemWriter::word(value, word);
            // Seven words and two colours make 14 + 4 + 4 = 22 bytes, the length the reader
            // accepts.
            report4x::ItemWriter::dword(value, 0x123456);
            report4x::ItemWriter::dword(value, 0xFFFFFF);
            items.item(0x1017, value);
        }
        // An item always follows, so without a border the reader meets another tag and must report
        // success with nothing set.
        items.words(0x100A, {0});
        std::optional<Convert4xBorder> border;
        ASSERT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xBorder(d, false, border); }),
            Status::Ok);
        // The insets are taken from the optional itself, but the checks below dereference it and
        // need this to hold.
        ASSERT_EQ(border.has_value(), c.present);
        const ElementInsets insets = elementInsets(border);
        EXPECT_EQ(insets.left, c.left);
        EXPECT_EQ(insets.right, c.right);
        if (c.present) {
            EXPECT_EQ(border->top, c.words[2]);
            EXPECT_EQ(border->bottom, c.words[3]);
            EXPECT_EQ(border->borderColour, 0x123456u);
            EXPECT_EQ(border->backColour, 0xFFFFFF);
        }
    }
}

TEST(Report4xBorder, OlderFilesReadWhiteBackAsNoColourAndOtherLengthsAreRefused)
{
    report4x::Bytes value(22, 0);
    report4x::Bytes back = value;
    // The back colour is the dword at 18, after seven words and the border colour. Setting its
    // three low bytes gives 0xFFFFFF, which becomes -1 because the read passes the older-file
    // flag.
    back[18] = back[19] = back[20] = 0xFF;
    std::optional<Convert4xBorder> border;
    report4x::ItemWriter items;
    items.item(0x1017, back);
    ASSERT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xBorder(d, true, border); }), Status::Ok);
    ASSERT_TRUE(border);
    EXPECT_EQ(border->backColour, -1);
    // One length on each side of 22 bytes. `border` still holds the earlier result, so only the
    // status is checked.
    for (size_t length : {20u, 24u}) {
        report4x::ItemWriter wrong;
        wrong.item(0x1017, report4x::Bytes(length, 0));
        EXPECT_EQ(report4x::readItems(wrong, [&](TLVDescriptor& d) { return Read4xBorder(d, false, border); }),
            Status::InvalidTlvRecord)
            << length;
    }
}

TEST(Report4xLineGeometry, FixedLinesKeepTheirHeightAndMeasuredOnesAddTheirBorders)
{
    struct Case {
        const char* name;
        Convert4xLine line;
        LineMeasure measure;
        int32_t height;
        std::optional<int32_t> guideline;
    };
    // Text needs 250 + 90 = 340, less than the tallest object's 500, so the object sets the
    // height. The ascent of 250 in turn exceeds the object baseline of 240.
    LineMeasure tall;
    tall.maxAscent = 250;
    tall.maxDescentPlusLeading = 90;
    tall.hasObjects = true;
    tall.largestObjectBaseline = 240;
    tall.tallestObject = 500;
    tall.topStyle = LineStyle::Double;
    tall.bottomStyle = LineStyle::Single;
    tall.dropShadow = true;
    // Copying after `tall` is filled keeps its ascent and descent. The changed values reverse both
    // contests: text at 340 beats the object's 200, and the object baseline of 400 beats the
    // ascent of 250.
    LineMeasure plain = tall;
    plain.topStyle = plain.bottomStyle = LineStyle::None;
    plain.dropShadow = false;
    plain.tallestObject = 200;
    plain.largestObjectBaseline = 400;
    LineMeasure empty = tall;
    empty.hasObjects = false;
    // The object sizes copied from `tall` remain set, so this row proves that the flag decides
    // whether they count.
    LineMeasure unmeasured;
    unmeasured.runsHeight = 330;
    unmeasured.runsAscent = 260;
    // A line with a stored height ignores the measure. Otherwise borders add to the content: 500 +
    // 40 + 80 + 60 = 680, with the guideline at 80 + 250 = 330 because only the top border lies
    // above it. Without objects a measured line has no guideline, yet with nothing measured the
    // runs' own height and ascent are used.
    const Case cases[] = {
        {"fixed", {1, 2, 300, 200}, tall, 300, 200},
        {"fixed, nothing measured", {0, 0, 300, 200}, unmeasured, 300, 200},
        {"measured, borders", {1, 2, 0, 0}, tall, 500 + 40 + 80 + 60, 80 + 250},
        {"measured, an object's baseline", {1, 2, 0, 0}, plain, 340, 400},
        {"measured, no objects", {1, 0, 0, 0}, empty, 340 + 40 + 80 + 60, std::nullopt},
        {"nothing measured", {1, 0, 0, 0}, unmeasured, 330, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineGeometry geometry = lineGeometry(c.line, c.measure);
        EXPECT_EQ(geometry.height, c.height);
        EXPECT_EQ(geometry.guideline, c.guideline);
    }
}

TEST(Report4xOldAreas, NumbersNameTheAreasOfTheirVersion)
{
    using Kind = OldArea::Kind;
    // An `expected` of {} means that the number names no area. Group footers mirror the headers:
    // with 7 areas in version 4, headers 2 and 3 are groups 0 and 1, while footers 5 and 6 are
    // groups 1 and 0.
    struct Case {
        uint16_t major;
        uint16_t areas;
        uint32_t number;
        OldArea expected;
    };
    // Two groups throughout.
    const Case cases[] = {
        {4, 7, 0, {Kind::ReportHeader}},
        {4, 7, 1, {Kind::PageHeader}},
        {4, 7, 2, {Kind::GroupHeader, 0}},
        {4, 7, 3, {Kind::GroupHeader, 1}},
        {4, 7, 4, {Kind::Details}},
        {4, 7, 5, {Kind::GroupFooter, 1}},
        {4, 7, 6, {Kind::GroupFooter, 0}},
        {4, 7, 7, {Kind::ReportFooter}},
        {4, 7, 9, {Kind::PageFooter}},
        {4, 7, 10, {Kind::RememberedReportFooter}},
        {4, 7, 8, {}},
        {4, 7, 11, {}},
        // Five areas: the page footer takes the report footer's number.
        {4, 5, 7, {Kind::PageFooter}},
        {4, 5, 8, {Kind::RememberedReportFooter}},
        {3, 7, 0, {Kind::PageHeader}},
        {3, 7, 1, {Kind::GroupHeader, 0}},
        {3, 7, 2, {Kind::GroupHeader, 1}},
        {3, 7, 3, {Kind::Details}},
        {3, 7, 4, {Kind::GroupFooter, 1}},
        {3, 7, 5, {Kind::GroupFooter, 0}},
        {3, 7, 6, {Kind::ReportFooter}},
        {3, 7, 10, {Kind::PageFooter}},
        {3, 7, 7, {}},
        {4, 4, 0, {Kind::PageHeader}},
        {4, 4, 7, {Kind::PageFooter}},
        {4, 4, 6, {Kind::ReportFooter}},
        {3, 3, 6, {Kind::PageFooter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.major << ", " << c.areas << " areas, number " << c.number);
        Convert4xHeader header;
        header.fileVersion = {static_cast<uint8_t>(c.major), 0, 0, 0, 0};
        // The table depends on this count. With two groups, Details falls at 4 when a report
        // header comes first and at 3 when numbering starts at the page header, so another count
        // would shift the rows after the group headers.
        header.groupCount = 2;
        header.areaCount = c.areas;
        EXPECT_EQ(oldAreaOf(c.number, header), c.expected);
    }
}

TEST(Report4xLayoutRun, TheWritersLayoutItemsReadInTheirOrder)
{
    Convert4xArea area;
    Convert4xLine line;
    Convert4xFormat older;
    std::optional<Convert4xBorder> border;
    Convert4xFormat format;
    // All five reads share one descriptor, so their order must match the order `writeLayoutItems`
    // writes. The first failing status is carried through and skips the later reads, which works
    // only while `Status::Ok` is zero.
    ASSERT_EQ(report4x::readItems(report4x::writeLayoutItems(),
                  [&](TLVDescriptor& d) {
                      uint32_t status = Read4xArea(d, area);
                      status = status ? status : Read4xLine(d, line);
                      status = status ? status : Read4xFormat(d, false, older);
                      status = status ? status : Read4xBorder(d, false, border);
                      return status ? status : Read4xFormat(d, false, format);
                  }),
        Status::Ok);
    // The 14-byte page footer gets its defaults.
    EXPECT_EQ(area.areaCode, 7000);
    EXPECT_EQ(area.keepTogether, 1);
    EXPECT_EQ(area.printAtBottomOfPage, 1);
    // The fixed line: guideline at its top + 200, height 300.
    const LineGeometry geometry = lineGeometry(line, LineMeasure {});
    // The measure is empty, so both values can come only from the stored line.
    EXPECT_EQ(geometry.height, 300);
    EXPECT_EQ(geometry.guideline, 200);
    // The older format: width kept, two decimals round to a hundredth.
    EXPECT_EQ(older.word(2), 0x40);
    EXPECT_EQ(roundingTypeOf(older.roundingCode()), 9);
    EXPECT_EQ(textAt(older.bytes, 35), textAt(report4x::Bytes {'$', 0}, 0));
    // Double left, single right and a drop shadow: insets 80 and 100.
    ASSERT_TRUE(border);
    const ElementInsets insets = elementInsets(border);
    EXPECT_EQ(insets.left, 80);
    EXPECT_EQ(insets.right, 100);
    // White stays 0xFFFFFF here because the border was read without the older-file flag.
    EXPECT_EQ(border->backColour, 0xFFFFFF);
    // The second format has its own width, 0x20 against 0x40 in the older one, so swapped reads
    // would show. Its wrap code 2 is valid, which is why the line limit of 4 survives.
    EXPECT_EQ(format.word(2), 0x20);
    EXPECT_EQ(format.wrapCode(), 2);
    EXPECT_EQ(format.maxLines(), 4);
}

} // namespace
} // namespace convert4x
