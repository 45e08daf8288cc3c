// The PDF library's page reader on pages built here byte by byte, as the
// record layout gives them: what it keeps of a page, where it places
// texts, lines and boxes, pictures and their bitmaps, in-place subreports'
// pages, tabbed line parts, on-demand subreports' captions, metafiles
// recorded by the engine's own recording context and what the player draws
// of them, the row and line numbers in both widths, and the damaged pages,
// pictures and metafiles it refuses.
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "engines/exportlibs/pdf/PdfMetafilePlayer.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using lmxfpdf::EpfAlign::Centred;
using lmxfpdf::EpfAlign::Right;

// Field writers of the page's encodings.
struct Fields {
    // Every writer appends here and returns the same object, so the order of a chained call is the
    // order of the fields in the record.
    Bytes bytes;
    Fields& byte(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    // High byte first: 0x1234 becomes 12 34. The lengths in record() run the same way, but the
    // numbers inside bitmaps and metafiles run low byte first, so those are not built with this
    // struct.
    Fields& word(uint16_t value)
    {
        return byte(static_cast<uint8_t>(value >> 8)).byte(static_cast<uint8_t>(value));
    }
    Fields& dword(uint32_t value)
    {
        return word(static_cast<uint16_t>(value >> 16)).word(static_cast<uint16_t>(value));
    }
    // Values under 128 take one byte; larger ones take two, with the top bit set to mark the long
    // form, so 300 (0x012C) becomes 81 2C. The marker takes the place of bit 15, so a value must
    // stay below 0x8000 to be told apart from its lower 15 bits.
    Fields& packedWord(uint16_t value)
    {
        return value < 128 ? byte(static_cast<uint8_t>(value)) : word(static_cast<uint16_t>(value | 0x8000));
    }
    // The same idea one size up: two bytes below 0x8000, otherwise four with the top bit set.
    // 14400 becomes 38 40 and 0x7FFFFFF0 becomes FF FF FF F0. A small number therefore differs
    // from its packed word: 2 is 00 02 here and 02 there, which is the difference between the wide
    // and narrow line numbers in the tests below.
    Fields& packedValue(uint32_t value)
    {
        return value < 0x8000 ? word(static_cast<uint16_t>(value)) : dword(value | 0x80000000u);
    }
    // The text ends at its zero byte and has no length in front, so an empty string still takes
    // one byte. Leaving out an empty string in a chain would shift the fields behind it.
    Fields& string(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return byte(0);
    }
    Fields& raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// A record: flags for the length size, the 10-bit tag, the length, the
// content (fields, then nested records).
Bytes record(uint16_t tag, const Bytes& content = {}, int lengthSize = -1)
{
    // Without a given size the shortest length field that holds the content is taken, and empty
    // content gets none, so record(7) is just two bytes. A caller may ask for a wider field than
    // the content needs; the reader has to accept both.
    if (lengthSize < 0)
        lengthSize = content.empty() ? 0 : content.size() < 256 ? 1 : content.size() < 65536 ? 2 : 4;
    // The top two bits of the first byte tell how many length bytes follow the tag: 00 none, 01
    // one, 10 two, 11 four.
    const uint8_t flags = lengthSize == 4 ? 0xC0 : lengthSize == 2 ? 0x80 : lengthSize == 1 ? 0x40 : 0;
    Fields out;
    // The two high bits of the tag share the first byte with the size flags. Tag 106 with a
    // four-byte length starts C0 6A. The four bits between the flags and the tag stay zero, and
    // the damaged-page test sets one of them to get a page refused.
    out.byte(static_cast<uint8_t>(flags | (tag >> 8))).byte(static_cast<uint8_t>(tag));
    // The length is written high byte first and counts the content alone, without the header: 500
    // bytes in a two-byte field give 01 F4. Nested records are part of the content and so of the
    // length.
    for (int i = lengthSize - 1; i >= 0; --i)
        out.byte(static_cast<uint8_t>(content.size() >> (8 * i)));
    return out.raw(content).bytes;
}

// Empty parts add nothing, which lets a caller put Bytes() where an optional record is left out.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Fonts carry no number of their own. A run names one by its place among the records 13 of the
// page, so the order of the font() calls in a page matters. Size, weight and colour are the values
// the tests read back from page.fonts.
Bytes font(const std::string& face, uint32_t size, uint32_t weight, uint32_t colour)
{
    return record(13, Fields()
                          .dword(0xA800000F)
                          .string(face)
                          .string("")
                          .byte(1)
                          .byte(0)
                          .dword(0)
                          .packedValue(size)
                          .packedValue(size + 40)
                          .dword(0)
                          .dword(weight)
                          .dword(colour)
                          .byte(0)
                          .dword(0)
                          .bytes);
}

// Formats are also found by their place. In samplePage the number field's record starts its
// indexes with 1 and so takes the second format, the centred one.
Bytes objectFormat(uint16_t alignment)
{
    return record(14, Fields().byte(1).packedWord(alignment).packedWord(0).word(0xFFFF).dword(0).bytes);
}

// The first of the two dwords is the colour that comes back as borderColour. The four packed words
// in front of it are the same for all sides.
Bytes border(uint32_t colour)
{
    return record(15, Fields().packedWord(1).packedWord(1).packedWord(1).packedWord(1).byte(0).dword(colour)
                          .dword(0xFFFFFFFF).bytes);
}

// Gives the head shared by the definitions of fields and texts: the design place inside the
// section, then four zero values. It returns the Fields rather than the bytes so that the caller
// can chain the strings that differ between the kinds.
Fields objectPart(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    Fields part;
    part.packedValue(x).packedValue(y).packedValue(width).packedValue(height);
    for (int i = 0; i < 4; ++i)
        part.packedValue(0);
    return part;
}

// The width and height here are those inside the margins. The margins are 240 across and 720 down,
// so the full page is 11760 + 480 by 14400 + 1440, and every expected position on the page below
// starts from 240 or 720. The low bit of the flag byte is set for page 3 alone; page 2 must read
// as not the last.
Bytes geometry(uint32_t page)
{
    return record(9, Fields()
                         .packedValue(11760)
                         .packedValue(14400)
                         .packedValue(240)
                         .packedValue(720)
                         .packedValue(240)
                         .packedValue(720)
                         .packedValue(page)
                         .packedValue(3)
                         .byte(page == 3 ? 0x03 : 0x02)
                         .packedWord(0)
                         .packedValue(11760)
                         .packedValue(14400)
                         .bytes);
}

// The text layout of one paragraph of single-spaced lines, each a run in
// font 0.
Bytes layout(uint16_t alignment, const std::vector<std::pair<uint32_t, std::string>>& lines)
{
    // The spacing is a kind followed by an amount. Kind 0 counts in 65536ths of the line's own
    // height, so 0x10000 is single spacing.
    Bytes out = record(30, Fields().packedWord(alignment).packedValue(0).packedValue(0).packedValue(0).packedWord(0)
                               .dword(0x10000).dword(0).byte(0).bytes, 2);
    for (const auto& [baseline, text] : lines) {
        const Bytes line = Fields().packedValue(baseline).packedValue(180).packedValue(40).packedValue(900).bytes;
        const Bytes run = Fields().packedWord(0).string(text).packedValue(0).byte(0).packedWord(1).byte(1).byte(0).bytes;
        // Record 32 opens a line and 33 closes it; the run has to stand between them to belong to
        // that line. The run has a four-byte length although its content is short.
        out = join({out, record(32, line), record(35, run, 4), record(33)});
    }
    return join({out, record(31)});
}

struct PageParts {
    // Chooses how the first and last line numbers of the text are written: as packed values when
    // true, as packed words when false. A reader made without arguments expects the wide form.
    bool wide = true;
    // Put the definition's layout inside its record (as the engine's
    // writer does) or after it up to record 29.
    bool nestedLayout = true;
};

// A page of one section at (0, 600) holding a number field and a text of
// three lines of which lines 2 to 3 are on this page, with a line and a box.
Bytes samplePage(const PageParts& parts)
{
    const Bytes text = layout(Right, {{200, "first"}, {440, "second"}, {680, "third"}});
    // The text's top is the top of its section, and its left side is 1440, where the number field
    // of width 1440 ends.
    Fields textDefinition = objectPart(1440, 0, 4320, 720);
    textDefinition.string("").string("Text1");
    if (parts.nestedLayout)
        textDefinition.raw(text);
    // The order between records 7 and 8 gives the object numbers: the field is object 0 and the
    // text is object 1. The records in the section refer to them by these numbers, so a definition
    // put in front would move both.
    const Bytes definitions = join({record(7),
        record(26,
            objectPart(0, 60, 1440, 240).string("{orders.amount}").packedWord(6).byte(1).string("").string("Amount1").bytes),
        record(28, textDefinition.bytes, 2), parts.nestedLayout ? Bytes() : join({text, record(29)}), record(8)});
    // The third packed word is the object's number, here 1 for the text. The flag byte lacks the
    // bit 0x04 that the subreport records below set when a frame of their own follows, so the text
    // stands at its design place.
    Fields plainText;
    plainText.byte(0x08).packedWord(0).packedWord(0).packedWord(1);
    // The first and last line shown, counted from 1. Wide gives 00 02 00 03 and narrow gives 02
    // 03; nothing in the record tells which form it holds, so the reader must be told.
    if (parts.wide)
        plainText.packedValue(2).packedValue(3);
    else
        plainText.packedWord(2).packedWord(3);
    plainText.string("").string("").packedValue(240).byte(0);
    // The objects here follow the section's record as its neighbours up to record 47, while
    // plainSection() below nests them inside the record. The reader has to take both forms.
    const Bytes section = join({record(46, Fields().packedValue(0).packedValue(600).packedValue(11760).packedValue(960)
                                               .dword(0x00FFEEDD).byte(0x40).packedWord(0).packedWord(0).packedWord(2)
                                               .byte(1).packedWord(0).bytes, 2),
        record(48, Fields().byte(0x08).packedWord(1).packedWord(0).packedWord(0).packedWord(0).packedWord(0).word(1)
                       .byte(0x04).string("").string("").string("").string("").string("").string("").string("")
                       .string("").string("").string("").string("1,234.50").string("").string("").bytes, 2),
        record(51, plainText.bytes, 2), record(47)});
    // The order is part of the layout: record 1 has to come first, fonts and formats stand before
    // the definitions, and record 0 ends the page. A page without its record 1 or 0 is refused, as
    // the test of damaged pages shows.
    return join({record(1), font("Noto Sans", 200, 700, 0x000000FF), objectFormat(0), objectFormat(Centred),
        border(0x00112233), record(2), definitions, geometry(2),
        record(67, Fields().packedValue(0).packedValue(100).packedValue(5000).packedValue(100).packedWord(0)
                       .packedWord(0).packedWord(0).bytes),
        record(68, Fields().packedValue(100).packedValue(200).packedValue(50).packedValue(20).packedWord(0)
                       .packedWord(0).packedWord(0).byte(0x01).bytes),
        section, record(10), record(4), record(0)});
}

// Both places of the text layout must give the same page, so the checks do not depend on which
// form was built; the trace tells which one failed.
TEST(EpfPageReaderTest, APageGivesItsGeometryFontsTextsLinesAndBoxesInPageTwips)
{
    for (const bool nested : {true, false}) {
        SCOPED_TRACE(nested ? "layout inside its definition" : "layout after its definition");
        const Bytes bytes = samplePage({true, nested});
        lmxfpdf::EpfPageReader reader;
        lmxfpdf::EpfPage page;
        // Stops the test on a refused page, as the checks below index into lists that would be
        // empty.
        ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
        EXPECT_EQ(page.pageNumber, 2u);
        EXPECT_FALSE(page.lastPage);
        EXPECT_EQ(page.pageWidth(), 240 + 11760 + 240);
        EXPECT_EQ(page.pageHeight(), 720 + 14400 + 720);
        ASSERT_EQ(page.fonts.size(), 1u);
        EXPECT_EQ(page.fonts[0].face, "Noto Sans");
        EXPECT_EQ(page.fonts[0].size, 200);
        EXPECT_EQ(page.fonts[0].weight, 700u);
        EXPECT_EQ(page.fonts[0].colour, 0x000000FFu);
        // Lines and boxes are placed inside the margins.
        ASSERT_EQ(page.lines.size(), 1u);
        // Record 67 holds (0, 100) and (5000, 100). The margins are added to both ends: 0 + 240,
        // 100 + 720 and 5000 + 240.
        EXPECT_EQ(page.lines[0].x1, 240);
        EXPECT_EQ(page.lines[0].y1, 820);
        EXPECT_EQ(page.lines[0].x2, 5240);
        ASSERT_EQ(page.boxes.size(), 1u);
        // Record 68 gives the right and bottom sides, 100 and 200, before the left and top, 50 and
        // 20. The frame is therefore 100 - 50 = 50 wide and 200 - 20 = 180 high.
        EXPECT_EQ(page.boxes[0].frame.x, 240 + 50);
        EXPECT_EQ(page.boxes[0].frame.y, 720 + 20);
        EXPECT_EQ(page.boxes[0].frame.width, 50);
        EXPECT_EQ(page.boxes[0].frame.height, 180);
        EXPECT_EQ(page.boxes[0].edges, 0x01);
        ASSERT_EQ(page.borders.size(), 1u);
        EXPECT_EQ(page.borders[0].borderColour, 0x00112233u);
        // The section's background.
        ASSERT_EQ(page.fills.size(), 1u);
        EXPECT_EQ(page.fills[0].frame.y, 720 + 600);
        EXPECT_EQ(page.fills[0].colour, 0x00FFEEDDu);
        // The field at its design place in the section, aligned as its
        // format says; then lines 2 and 3 of the text, their baselines
        // counted from the top of line 2.
        ASSERT_EQ(page.texts.size(), 3u);
        // Texts keep the order of the records in the section: the field is entry 0 and the two
        // text lines are 1 and 2. The loop below relies on this.
        const lmxfpdf::EpfTextLine& field = page.texts[0];
        ASSERT_EQ(field.segments.size(), 1u);
        EXPECT_EQ(field.segments[0].text, "1,234.50");
        EXPECT_EQ(field.alignment, Centred);
        EXPECT_EQ(field.x, 240);
        // Margin, section and object add up: 720 + 600 + 60 = 1380.
        EXPECT_EQ(field.top, 720 + 600 + 60);
        EXPECT_EQ(field.width, 1440);
        // A field's record brings a value without layout records, so the page gives no baseline
        // for it and the flag stays off. The text lines below have one from their records 32.
        EXPECT_FALSE(field.baselineKnown);
        // A value is cut at its object.
        EXPECT_EQ(field.clip.x, 240);
        EXPECT_EQ(field.clip.y, 720 + 600 + 60);
        EXPECT_EQ(field.clip.width, 1440);
        EXPECT_EQ(field.clip.height, 240);
        const std::pair<std::string, int32_t> expected[] = {{"second", 440 - 240}, {"third", 680 - 240}};
        for (size_t i = 0; i < 2; ++i) {
            const lmxfpdf::EpfTextLine& line = page.texts[1 + i];
            ASSERT_EQ(line.segments.size(), 1u);
            EXPECT_EQ(line.segments[0].text, expected[i].first);
            EXPECT_TRUE(line.baselineKnown);
            EXPECT_EQ(line.baseline, 720 + 600 + expected[i].second);
            // The x of a line is the left side of its object, also for a right-aligned line. The
            // alignment is kept beside it and has to be applied by whoever draws the line.
            EXPECT_EQ(line.x, 240 + 1440);
            EXPECT_EQ(line.alignment, Right);
        }
    }
}

// Writes and reads the page in all four combinations of widths; the two that agree must show the
// right lines. Written wide, 2 and 3 are 00 02 00 03; read narrow, these give 0 and 2 and leave 00
// 03 to be taken for strings. Written narrow, 02 03 read wide is the single number 515.
TEST(EpfPageReaderTest, LineNumbersAreReadInTheWidthTheReaderIsMadeFor)
{
    struct Case {
        // The width in which samplePage writes the line numbers.
        bool written;
        // The width given to the reader's constructor.
        bool read;
        // Whether the two lines expected on the page come out.
        bool lines;
    };
    // Numbers of the other width put the text's lines out of step: the
    // record's strings are taken for numbers and the page is refused or
    // shows other lines.
    const Case cases[] = {{true, true, true}, {false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.written) + " " + std::to_string(c.read));
        const Bytes bytes = samplePage({c.written, true});
        lmxfpdf::EpfPageReader reader(c.read);
        lmxfpdf::EpfPage page;
        const bool read = reader.read(bytes.data(), bytes.size(), page);
        // A wrong width need not make the read fail, so success alone proves nothing. The count is
        // tested before the entries are indexed, and the texts themselves decide.
        const bool rightLines = read && page.texts.size() == 3 && page.texts[1].segments[0].text == "second"
            && page.texts[2].segments[0].text == "third";
        EXPECT_EQ(rightLines, c.lines);
    }
}

// A page of one section at (0, 600) holding a grid's text (record 59) of
// object `objectIndex`: 0 a string field, 1 a text object. A string field
// gives its line number and character count as packed words whatever the
// page's numbers, a text object its first and last line as the page's
// numbers; the table row and column follow as the page's numbers.
Bytes gridTextPage(bool wide, uint16_t objectIndex)
{
    Fields textDefinition = objectPart(1440, 120, 2880, 480);
    textDefinition.string("").string("Label1");
    // Object 0 is the field at (0, 60) and object 1 the text at (1440, 120). The different places
    // show in the result which definition was used.
    const Bytes definitions = join({record(7),
        record(26, objectPart(0, 60, 1440, 480).string("{customers.country}").packedWord(11).byte(1).string("")
                       .string("Country1").bytes),
        record(28, textDefinition.bytes, 2), record(8)});
    Fields text;
    text.byte(0x08).packedWord(0).packedWord(0).packedWord(objectIndex);
    // Writes one number in the page's width. It appends to the record being built, so the calls
    // have to stand in the order of the fields.
    const auto number = [&text, wide](uint32_t value) {
        if (wide)
            text.packedValue(value);
        else
            text.packedWord(static_cast<uint16_t>(value));
    };
    // The first label of a heading: line 1, table row 0 and column 0.
    if (objectIndex == 0) {
        text.packedWord(1).packedWord(9);
    } else {
        // The first and the last line are both 1, as the label has a single line.
        number(1);
        number(1);
    }
    // The table row, then the column. They follow the page's width for both kinds of object.
    number(0);
    number(0);
    // The zero value after the strings is the offset of the first shown line, so the baseline of
    // the layout is used unchanged.
    text.string("a tool tip").string("").packedValue(0).byte(0);
    // The layout of a grid's text comes with the text, between records 59 and 60, and not from the
    // definition as for record 51. The closing record 60 is empty but still has a four-byte length
    // of zero.
    const Bytes section = join({record(46, Fields().packedValue(0).packedValue(600).packedValue(11760).packedValue(960)
                                               .dword(0x00FFEEDD).byte(0x40).packedWord(0).packedWord(0).packedWord(2)
                                               .byte(1).packedWord(0).bytes, 2),
        record(59, text.bytes, 2), layout(Right, {{200, "Beverages"}}), record(60, {}, 4), record(47)});
    return join({record(1), font("Noto Sans", 200, 400, 0), objectFormat(0), record(2), definitions, geometry(2),
        section, record(10), record(4), record(0)});
}

// Goes through both widths and both kinds of object. If the numbers were read in the wrong width,
// the strings and the offset behind them would be misread as well, so the text and its place check
// the whole record.
TEST(EpfPageReaderTest, AGridTextsLineNumbersAreReadAsItsObjectWritesThem)
{
    for (const bool wide : {true, false})
        for (const uint16_t object : {uint16_t(0), uint16_t(1)}) {
            SCOPED_TRACE(std::string(wide ? "wide" : "narrow") + (object == 0 ? " string field" : " text object"));
            const Bytes bytes = gridTextPage(wide, object);
            lmxfpdf::EpfPageReader reader(wide);
            lmxfpdf::EpfPage page;
            ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
            ASSERT_EQ(page.texts.size(), 1u);
            const lmxfpdf::EpfTextLine& line = page.texts[0];
            ASSERT_EQ(line.segments.size(), 1u);
            EXPECT_EQ(line.segments[0].text, "Beverages");
            // The section's top (the page's top margin, 720, and 600), the
            // object's top in it, the line's baseline in the object.
            const int32_t objectTop = object == 0 ? 60 : 120;
            EXPECT_TRUE(line.baselineKnown);
            EXPECT_EQ(line.baseline, 720 + 600 + objectTop + 200);
            // The field starts at the left margin, 240, and the text object at 240 + 1440 = 1680.
            EXPECT_EQ(line.x, 240 + (object == 0 ? 0 : 1440));
        }
}

TEST(EpfPageReaderTest, DamagedPagesAreRefusedWithAReason)
{
    // The page ends with records 10, 4 and 0 of two bytes each. Cutting off three bytes takes
    // record 0 and the second byte of record 4.
    const Bytes good = samplePage({});
    // One byte of the last record's header is left.
    const Bytes cut(good.begin(), good.end() - 3);
    Bytes scrambled = good;
    // Sets a bit of the first record's header that record() leaves zero; the size flags and the
    // tag stay as they were.
    scrambled[0] |= 0x08;
    // Written by hand because record() would give the true length. The header announces 500 bytes
    // for tag 9 and a single one follows.
    const Bytes tooLong = join({record(1), Fields().byte(0x80).byte(9).word(500).byte(1).bytes});
    // The innermost of 41 nested sections. The lengths are all correct, so the depth is the one
    // thing the reader can object to.
    Bytes deep = record(46, Fields().packedValue(0).packedValue(0).packedValue(10).packedValue(10).dword(0).byte(0)
                                .packedWord(0).packedWord(0).packedWord(0).byte(0).bytes, 4);
    for (int i = 0; i < 40; ++i)
        deep = record(46, join({Fields().packedValue(0).packedValue(0).packedValue(10).packedValue(10).dword(0xFFFFFFFF)
                                   .byte(0).packedWord(0).packedWord(0).packedWord(0).byte(0).bytes, deep}), 4);
    // 40 fonts against the limit of 32 set below. The page has no end record, but the limit has to
    // stop the read before that is noticed.
    Bytes manyFonts = record(1);
    for (int i = 0; i < 40; ++i)
        manyFonts = join({manyFonts, font("F", 200, 400, 0)});
    // The record ends after "Fx" without a zero byte. The search for the end of the string must
    // stop at the end of the record.
    const Bytes unendedString = join({record(1), record(13, Fields().dword(0xA800000F).byte('F').byte('x').bytes)});
    const Bytes noEnd = join({record(1), geometry(1)});
    // The third value of the page's geometry is a margin. 0x7FFFFFF0 is 16 below the first number
    // a signed 32-bit value cannot hold, so adding positions to it would overflow; the page is
    // refused instead.
    const Bytes beyond = join(
        {record(1), record(9, Fields().packedValue(1).packedValue(1).packedValue(0x7FFFFFF0).bytes), record(0)});
    const Bytes notAPage = join({record(2), geometry(1), record(0)});
    // A start and an end record are not enough: without record 9 the page has no width or height.
    const Bytes noSize = join({record(1), record(0)});
    struct Case {
        const char* name;
        Bytes bytes;
        // Part of the reader's message, not the whole. Each case must fail for its own reason, so
        // changing the wording of a message in the reader needs a change here.
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"cut in half", cut, "past"},
        {"scrambled", scrambled, "scrambled"},
        {"a length past the page", tooLong, "longer than"},
        {"nested too deep", join({record(1), deep, record(0)}), "deeper"},
        {"too many items", manyFonts, "more items"},
        {"a string without its end", unendedString, "no end"},
        {"no end record", noEnd, "no end record"},
        {"a position beyond any page", beyond, "beyond any page"},
        {"no start record", notAPage, "not an encapsulated page"},
        {"no size", noSize, "no size"},
    };
    lmxfpdf::EpfReadLimits limits;
    // The limit holds for all cases and for the good page at the end, which shows that a normal
    // page stays below it.
    limits.maxItems = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lmxfpdf::EpfPageReader reader(true, limits);
        lmxfpdf::EpfPage page;
        EXPECT_FALSE(reader.read(c.bytes.data(), c.bytes.size(), page));
        EXPECT_NE(reader.error().find(c.reason), std::string::npos) << reader.error();
    }
    // The good page within the same limits reads.
    lmxfpdf::EpfPageReader reader(true, limits);
    lmxfpdf::EpfPage page;
    EXPECT_TRUE(reader.read(good.data(), good.size(), page)) << reader.error();
}

// A packed bitmap as the engine's image records hold it: the 40-byte
// header (little-endian), the colour table, rows bottom-up padded to 4.
Bytes bitmap(int32_t width, int32_t height, uint16_t bits, const Bytes& table, const Bytes& rows)
{
    // Fields that are not set below stay zero; for the compression at offset 16 that means plain,
    // uncompressed pixels.
    Bytes out(40, 0);
    // Writes a number low byte first, against the order used by Fields, because a bitmap keeps the
    // byte order of its own format inside the page record.
    auto put = [&out](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(0, 40, 4);
    put(4, static_cast<uint32_t>(width), 4);
    put(8, static_cast<uint32_t>(height), 4);
    put(12, 1, 2);
    put(14, bits, 2);
    // The number of colours. A table entry is four bytes, blue, green, red and one unused, so the
    // two-colour table below gives 8 / 4 = 2.
    put(32, static_cast<uint32_t>(table.size() / 4), 4);
    // The rows are taken as they are and are not checked against the width and height, which lets
    // the tests of damaged pictures give fewer bytes than the header asks for.
    return join({out, table, rows});
}

// The slot number stands in front of the bitmap. Pictures are matched to images by this number and
// not by the order of the records.
Bytes imageRecord(uint16_t index, const Bytes& dib)
{
    return record(72, join({Fields().packedWord(index).bytes, dib}), 4);
}

// The objects go inside the section's record, so the caller ends them with record 47. The y counts
// from the top margin: 600 here is 1320 on the page.
Bytes plainSection(uint32_t y, const Bytes& objects)
{
    return record(46, join({Fields().packedValue(0).packedValue(y).packedValue(11760).packedValue(2000)
                                .dword(0xFFFFFFFF).byte(0x40).packedWord(0).packedWord(0).packedWord(0).byte(0).bytes,
                          objects}), 2);
}

// Everything of a page up to record 4, without the end record 0, so that callers can still add
// images or subreport pages and then have to end the page themselves. It has one font and one
// format, so index 0 is the one to use for either.
Bytes pageOf(const Bytes& definitions, const Bytes& body)
{
    return join({record(1), font("Noto Sans", 200, 400, 0), objectFormat(0), border(0), record(2), record(7),
        definitions, record(8), geometry(1), body, record(10), record(4)});
}

// Two 2 × 2 pictures: a picture object, which takes the next image slot,
// and a BLOB field naming slot 1; the second image is 8-bit with a table.
Bytes picturePage(const Bytes& images)
{
    // A picture object has a frame and no slot number. Standing first, it takes slot 0.
    const Bytes picture = record(62, Fields().packedValue(100).packedValue(50).packedValue(1440).packedValue(720)
                                         .string("").string("").bytes, 2);
    const Bytes blob = record(64, Fields().packedValue(2000).packedValue(60).packedValue(720).packedValue(720)
                                      .packedWord(1).string("").string("").bytes, 2);
    // The images come after the page's contents, between records 70 and 71. The reader meets the
    // pictures first and can join them to their pixels only once the images are read.
    return join({pageOf({}, plainSection(600, join({picture, blob, record(47)}))), record(70, Fields().packedWord(0)
        .bytes), images, record(71), record(0)});
}

// Rows are stored bottom first with the bytes of a pixel in the order blue, green, red. Two 24-bit
// pixels take 6 bytes and are padded to 8; two 8-bit pixels take 2 and are padded to 4. In the
// colour table 0, 0xFF, 0xFF, 0 is yellow.
Bytes twoImages()
{
    // 24 bits: bottom row blue, green; top row red, white.
    const Bytes rgb = bitmap(2, 2, 24, {}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
    // 8 bits: indexes into black and yellow.
    const Bytes indexed = bitmap(2, 2, 8, {0, 0, 0, 0, 0, 0xFF, 0xFF, 0}, {1, 0, 0, 0, 0, 1, 0, 0});
    return join({imageRecord(0, rgb), imageRecord(1, indexed)});
}

TEST(EpfPageReaderTest, PicturesTakeTheirImagesPixelsAndFramesInPageTwips)
{
    const Bytes bytes = picturePage(twoImages());
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
    ASSERT_EQ(page.pictures.size(), 2u);
    ASSERT_EQ(page.images.size(), 2u);
    const lmxfpdf::EpfPicture& picture = page.pictures[0];
    EXPECT_EQ(picture.frame.x, 240 + 100);
    EXPECT_EQ(picture.frame.y, 720 + 600 + 50);
    EXPECT_EQ(picture.frame.width, 1440);
    EXPECT_EQ(picture.frame.height, 720);
    // The picture's image is an index into page.images. It is not the slot number, which may be
    // higher when a slot got no image.
    const lmxfpdf::EpfImage& rgb = page.images[picture.image];
    ASSERT_EQ(rgb.width, 2);
    ASSERT_EQ(rgb.height, 2);
    // Top row first.
    EXPECT_EQ(rgb.pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF00FF00u}));
    const lmxfpdf::EpfPicture& blob = page.pictures[1];
    EXPECT_EQ(blob.frame.x, 240 + 2000);
    const lmxfpdf::EpfImage& indexed = page.images[blob.image];
    // The stored rows are 1 0 at the bottom and 0 1 at the top. Turned over and looked up in the
    // table they give black, yellow, then yellow, black, with full alpha.
    EXPECT_EQ(indexed.pixels, (std::vector<uint32_t>{0xFF000000u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFF000000u}));
    // A picture whose image never comes is not drawn.
    const Bytes oneImage = picturePage(imageRecord(1, bitmap(1, 1, 32, {}, {1, 2, 3, 4})));
    // The same reader and page are used again. The page had two pictures, so the count of one
    // below also shows that a read replaces what the page held before.
    ASSERT_TRUE(reader.read(oneImage.data(), oneImage.size(), page)) << reader.error();
    ASSERT_EQ(page.pictures.size(), 1u);
    EXPECT_EQ(page.pictures[0].frame.x, 240 + 2000);
    // The bytes 1, 2, 3, 4 are blue, green, red and a fourth byte that is not used: the alpha
    // becomes 0xFF, not 4.
    EXPECT_EQ(page.images[page.pictures[0].image].pixels, std::vector<uint32_t>{0xFF030201u});
}

// Each broken bitmap is put in slot 0 of an otherwise good page, so the refusal must come from the
// picture and must take the whole page with it.
TEST(EpfPageReaderTest, DamagedPicturesAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        Bytes dib;
        const char* reason;
    };
    Bytes hugeHeader = bitmap(1, 1, 24, {}, {0, 0, 0, 0});
    // The first byte of the header's own size goes from 40 to 255, while the whole bitmap is 44
    // bytes long.
    hugeHeader[0] = 0xFF;
    // In the case of missing pixels a row of four 24-bit pixels is 12 bytes, so four rows need 48
    // and 3 are given. In the case of too many, 65536 × 65536 is 2 to the power of 32, which would
    // become 0 in a 32-bit product and pass a size check.
    const Case cases[] = {
        {"header cut", Bytes(20, 0), "header runs past"},
        {"header size past the record", hugeHeader, "wrong size"},
        {"pixels past the record", bitmap(4, 4, 24, {}, {0, 0, 0}), "pixels run past"},
        // 65536 × 65536 pixels: counted in 64 bits, refused before any allocation.
        {"too many pixels", bitmap(65536, 65536, 32, {}, {}), "larger than a page allows"},
        {"no size", bitmap(0, 3, 24, {}, {}), "no size"},
        {"unknown pixel size", bitmap(1, 1, 16, {}, {0, 0, 0, 0}), "unknown pixel size"},
        {"compressed", [] {
             Bytes dib = bitmap(1, 1, 8, {0, 0, 0, 0}, {0, 0, 0, 0});
             // Offset 16 is the compression field; a value other than 0 is refused here even
             // though the pixel bytes are there.
             dib[16] = 1;
             return dib;
         }(), "compressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = picturePage(imageRecord(0, c.dib));
        lmxfpdf::EpfPageReader reader;
        lmxfpdf::EpfPage page;
        EXPECT_FALSE(reader.read(bytes.data(), bytes.size(), page));
        EXPECT_NE(reader.error().find(c.reason), std::string::npos) << reader.error();
    }
}

TEST(EpfPageReaderTest, AnInPlaceSubreportsPageIsPlacedAndClippedInItsObject)
{
    // The subreport object at (1000, 100) of a section at y 600, moved to
    // its own frame; its page: a section at (0, 30) with a field at (20, 10).
    const Bytes subreport = record(66, Fields().byte(0x0C).packedWord(0).packedWord(0).packedWord(0)
                                           .packedValue(1000).packedValue(100).packedValue(3000).packedValue(400)
                                           .packedWord(0).packedWord(0).string("").string("").string("Orders")
                                           .bytes, 2);
    // The field names object 0. Which definition that is depends on the run it stands in, the main
    // report's or the subreport's.
    const Bytes field = record(48, Fields().byte(0x08).packedWord(0).packedWord(0).packedWord(0).packedWord(0)
                                       .packedWord(0).word(1).byte(0).string("10248").bytes, 2);
    // The section lies at (0, 30) of the subreport's own page, so its position has to be added to
    // that of the subreport object.
    const Bytes subSection = record(46, join({Fields().packedValue(0).packedValue(30).packedValue(3000)
                                                  .packedValue(300).dword(0xFFFFFFFF).byte(0x40).packedWord(0)
                                                  .packedWord(0).packedWord(0).byte(0).bytes, field, record(47)}), 2);
    // The field is object 0 of the subreport, whose definitions come with
    // its run; object 0 of the main report lies elsewhere.
    const Bytes definitions = record(26, objectPart(500, 500, 900, 240).string("{customers.id}").packedWord(3)
                                             .byte(1).string("").string("Customer1").bytes);
    // Both reports have an object 0, at (500, 500) and at (20, 10). If the main report's
    // definition were used, the text would stand 480 twips too far right and 490 too far down.
    const Bytes subDefinitions = record(26, objectPart(20, 10, 900, 240).string("{orders.id}").packedWord(3)
                                                .byte(1).string("").string("Id1").bytes);
    // Record 5 opens the subreport's run and 6 closes it, with the definitions first. Records 11
    // and 12 enclose one instance; its number joins it to the subreport object on the page, here
    // 0.
    const Bytes nested = join({record(5, Fields().packedWord(1).packedWord(0).packedWord(0).bytes), record(7),
        subDefinitions, record(8), record(11, Fields().packedWord(0).bytes), subSection, record(12),
        // An instance the page never placed is read and left out.
        record(11, Fields().packedWord(4).bytes), subSection, record(12), record(6)});
    const Bytes bytes = join({pageOf(definitions, plainSection(600, join({subreport, record(47)}))), nested,
        record(0)});
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
    // The value belongs to the sub-page and must not appear among the main page's own texts too.
    EXPECT_TRUE(page.texts.empty());
    ASSERT_EQ(page.subPages.size(), 1u);
    const lmxfpdf::EpfSubPage& sub = page.subPages[0];
    EXPECT_EQ(sub.clip.x, 240 + 1000);
    EXPECT_EQ(sub.clip.y, 720 + 600 + 100);
    EXPECT_EQ(sub.clip.width, 3000);
    EXPECT_EQ(sub.clip.height, 400);
    ASSERT_EQ(sub.content.texts.size(), 1u);
    EXPECT_EQ(sub.content.texts[0].segments[0].text, "10248");
    // Positions in a sub-page are already those of the whole page: 240 + 1000 + 20 = 1260 across,
    // and 720 + 600 + 100 + 30 + 10 = 1460 down. Whoever draws the sub-page must not add the
    // object's place again.
    EXPECT_EQ(sub.content.texts[0].x, 240 + 1000 + 20);
    EXPECT_EQ(sub.content.texts[0].top, 720 + 600 + 100 + 30 + 10);
    // A sub-page left open or closed twice is refused.
    const Bytes open = join({pageOf({}, plainSection(600, join({subreport, record(47)}))),
        record(11, Fields().packedWord(0).bytes), record(0)});
    EXPECT_FALSE(reader.read(open.data(), open.size(), page));
    EXPECT_NE(reader.error().find("no end"), std::string::npos) << reader.error();
    // Record 12 comes without a record 11 before it, so there is no open sub-page to close.
    const Bytes closedTwice = join({pageOf({}, {}), record(12), record(0)});
    EXPECT_FALSE(reader.read(closedTwice.data(), closedTwice.size(), page));
    EXPECT_NE(reader.error().find("did not start"), std::string::npos) << reader.error();
}

TEST(EpfPageReaderTest, TabbedPartsOfALineKeepTheirStops)
{
    // "Name", a tab to a right stop at 3000, "12.50", a tab to a centred
    // stop at 5000, "x"; the first unit opens at the line start.
    auto unit = [](uint16_t mode, uint32_t anchor) {
        // A unit gives the kind of stop and its position. In this test 1 is the line start, 2 a
        // centred stop and 3 a right stop.
        return record(95, Fields().packedWord(mode).packedValue(anchor).packedWord(0).packedValue(0).packedWord(1)
                              .packedWord(0).bytes);
    };
    auto run = [](const std::string& text) {
        return record(35, Fields().packedWord(0).string(text).packedValue(0).byte(0).packedWord(1).byte(1).byte(0)
                              .bytes, 4);
    };
    // The tab itself comes after its unit, so the unit says where the following run goes and the
    // tab marks that it was reached by tabbing.
    const Bytes tab = record(36, Fields().packedWord(0).bytes);
    const Bytes text = join({record(30, Fields().packedWord(1).packedValue(0).packedValue(0).packedValue(0)
                                            .packedWord(0).dword(0).dword(0).byte(0).bytes, 2),
        record(32, Fields().packedValue(200).packedValue(180).packedValue(40).packedValue(6000).bytes),
        unit(1, 0), run("Name"), unit(3, 3000), tab, run("12.50"), unit(2, 5000), tab, run("x"), record(33),
        record(31)});
    const Bytes definitions = record(28, join({objectPart(0, 0, 6000, 240).string("").string("Text1").bytes, text}), 2);
    const Bytes plain = record(51, Fields().byte(0x08).packedWord(0).packedWord(0).packedWord(0).packedValue(1)
                                       .packedValue(1).string("").string("").packedValue(0).byte(0).bytes, 2);
    const Bytes bytes = join({pageOf(definitions, plainSection(0, join({plain, record(47)}))), record(0)});
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
    ASSERT_EQ(page.texts.size(), 1u);
    struct Expected {
        std::string text;
        bool tabbed;
        uint16_t mode;
        int32_t anchor;
    };
    // A unit becomes an empty segment of its own in front of the run it places, so three units and
    // three runs give six segments. The opening unit has no tab behind it and stays untabbed; the
    // runs have mode 0.
    const Expected expected[] = {
        {"", false, 1, 0}, {"Name", false, 0, 0}, {"", true, 3, 3000}, {"12.50", false, 0, 0}, {"", true, 2, 5000},
        {"x", false, 0, 0}};
    const std::vector<lmxfpdf::EpfTextSegment>& segments = page.texts[0].segments;
    // Must stop the test on a different count, as the loop indexes both lists together.
    ASSERT_EQ(segments.size(), std::size(expected));
    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segments[i].text, expected[i].text);
        EXPECT_EQ(segments[i].tabbed, expected[i].tabbed);
        EXPECT_EQ(segments[i].tabMode, expected[i].mode);
        EXPECT_EQ(segments[i].anchor, expected[i].anchor);
    }
}

// Each line of a laid-out text stands and is cut where the page's own
// drawing puts it: between its object's sides, over the line's height under
// its paragraph's spacing from the line's top, the baseline below the top
// by the ascent or, under exact spacing, by what the height leaves above
// the descent. A line that starts below its object is not drawn.
TEST(EpfPageReaderTest, EachLaidOutLineIsCutAtItsObjectsSidesAndItsOwnHeight)
{
    struct Case {
        const char* name;
        uint16_t spacingKind;
        // With kind 0 the spacing is in 65536ths of the line height: 0x18000 is 1.5, and 1.5 ×
        // (180 + 40) = 330 twips. With kind 1 it is the height itself in twips.
        uint32_t spacing;
        // In the last case the object is 200 high. The first line starts inside it and keeps its
        // full height of 220; the second starts at 220, below the object, and is not drawn.
        int32_t objectHeight;
        // Each line's top in the object (as the layout counts it), its
        // baseline there and the height it is cut at; 0 for a line not drawn.
        int32_t tops[2];
        // Under a multiple the baseline is the top plus the ascent: 330 + 180 = 510. Under exact
        // spacing it is the top plus the height less the descent: 0 + 300 - 40 = 260.
        int32_t baselines[2];
        int32_t heights[2];
    };
    // Lines of ascent 180 and descent 40.
    const Case cases[] = {
        {"single spacing", 0, 0x10000, 480, {0, 220}, {180, 400}, {220, 220}},
        {"one and a half", 0, 0x18000, 720, {0, 330}, {180, 510}, {330, 330}},
        {"exactly 300 twips", 1, 300, 720, {0, 300}, {260, 560}, {300, 300}},
        {"the second line below the object", 0, 0x10000, 200, {0, 220}, {180, 400}, {220, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes text = record(30, Fields().packedWord(1).packedValue(0).packedValue(0).packedValue(0)
                                    .packedWord(c.spacingKind).dword(c.spacing).dword(0).byte(0).bytes, 2);
        for (const int32_t top : c.tops) {
            // The written baseline is the line's top plus the ascent in all cases, also under
            // exact spacing. There 180 is written and 260 is expected, so the reader has to work
            // out the place from the spacing.
            const Bytes line = Fields().packedValue(static_cast<uint32_t>(top + 180)).packedValue(180).packedValue(40)
                                   .packedValue(900).bytes;
            const Bytes run = Fields().packedWord(0).string("line").packedValue(0).byte(0).packedWord(1).byte(1)
                                  .byte(0).bytes;
            text = join({text, record(32, line), record(35, run, 4), record(33)});
        }
        text = join({text, record(31)});
        const Bytes definitions = record(28, join({objectPart(1000, 100, 3000, static_cast<uint32_t>(c.objectHeight))
                                                       .string("").string("Text1").bytes, text}), 2);
        const Bytes plain = record(51, Fields().byte(0x08).packedWord(0).packedWord(0).packedWord(0).packedValue(1)
                                           .packedValue(2).string("").string("").packedValue(0).byte(0).bytes, 2);
        const Bytes bytes = join({pageOf(definitions, plainSection(600, join({plain, record(47)}))), record(0)});
        lmxfpdf::EpfPageReader reader;
        lmxfpdf::EpfPage page;
        ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
        ASSERT_EQ(page.texts.size(), 2u);
        const int32_t objectTop = 720 + 600 + 100;
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const lmxfpdf::EpfTextLine& line = page.texts[i];
            EXPECT_EQ(line.baseline, objectTop + c.baselines[i]);
            if (c.heights[i] == 0) {
                // A line that is not drawn stays in page.texts with an empty clip, and its
                // baseline is still right. Code that draws the texts must check the clip.
                EXPECT_TRUE(line.clip.width <= 0 || line.clip.height <= 0) << "not drawn";
                continue;
            }
            EXPECT_EQ(line.clip.x, 240 + 1000);
            EXPECT_EQ(line.clip.width, 3000);
            EXPECT_EQ(line.clip.y, objectTop + c.tops[i]);
            EXPECT_EQ(line.clip.height, c.heights[i]);
        }
    }
}

} // namespace

namespace {

// A caption page: record 96 naming the first line shown, then record 80 of
// the on-demand subreport moved to (1000, 100) in a section at y 600.
Bytes captionPage(int32_t firstLine, const std::string& caption)
{
    // The first line counts from 0, so it equals the number of caption lines shown on earlier
    // pages. The record stands before the subreport's record that it applies to.
    const Bytes start = record(96, Fields().packedWord(0).packedValue(static_cast<uint32_t>(firstLine)).bytes, 2);
    // The flag 0x0C has the bit 0x04 set, which the texts above lack, and the object's own frame
    // follows the three indexes.
    const Bytes onDemand = record(80, Fields().byte(0x0C).packedWord(0).packedWord(0).packedWord(0).packedValue(1000)
                                          .packedValue(100).packedValue(3000).packedValue(400).packedWord(0)
                                          .string(caption).string("Orders").string("").string("").bytes, 2);
    return join({pageOf({}, plainSection(600, join({start, onDemand, record(47)}))), record(0)});
}

} // namespace

TEST(EpfPageReaderTest, AnOnDemandSubreportShowsItsCaptionLinesFromTheLineItsPageStartsWith)
{
    struct Case {
        const char* name;
        int32_t firstLine;
        // The lines of a caption are parted by a carriage return and a line feed, neither of which
        // may appear in the shown text.
        std::string caption;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"one line", 0, "Orders of ALFKI", {"Orders of ALFKI"}},
        {"all lines", 0, "Orders\r\nof\nALFKI", {"Orders", "of", "ALFKI"}},
        {"going on from the last page", 1, "Orders\r\nof\nALFKI", {"of", "ALFKI"}},
        {"every line shown before", 3, "Orders\r\nof\nALFKI", {}},
    };
    // One reader serves all cases, so a first line left over from one page would show as lost
    // lines in a later case.
    lmxfpdf::EpfPageReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = captionPage(c.firstLine, c.caption);
        lmxfpdf::EpfPage page;
        ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
        ASSERT_EQ(page.texts.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            const lmxfpdf::EpfTextLine& line = page.texts[i];
            ASSERT_EQ(line.segments.size(), 1u);
            EXPECT_EQ(line.segments[0].text, c.shown[i]);
            EXPECT_EQ(line.line, i);
            EXPECT_EQ(line.x, 240 + 1000);
            // All lines of a caption have the top of the object. Their distance down has to come
            // from the line number, as the page holds no baselines for them.
            EXPECT_EQ(line.top, 720 + 600 + 100);
            EXPECT_EQ(line.width, 3000);
            EXPECT_EQ(line.alignment, lmxfpdf::EpfAlign::Left);
        }
    }
    // A caption cut in its record is refused.
    Bytes cut = record(80, Fields().byte(0x0C).packedWord(0).packedWord(0).packedWord(0).packedValue(1000).bytes, 2);
    // The record stops after the left side of its frame, before the caption is reached.
    const Bytes page = join({pageOf({}, plainSection(600, join({cut, record(47)}))), record(0)});
    lmxfpdf::EpfPage read;
    EXPECT_FALSE(reader.read(page.data(), page.size(), read));
    EXPECT_NE(reader.error().find("runs past its record"), std::string::npos) << reader.error();
}

namespace {

// A metafile recorded by the engine's recording context: the drawing made
// in its device units, the frame its drawing's own.
Bytes recordedMetafile(const std::function<void(HDC)>& draw)
{
    // No file name keeps the metafile in memory, and without a frame rectangle the bounds of what
    // is drawn become the frame. The drawings below therefore fix the size of their pictures by
    // the area they fill.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!dc)
        return {};
    draw(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // The first call, without a buffer, gives the size and the second fills the bytes. Both need
    // the handle, so it is deleted after them. A failed recording gives empty bytes, which the
    // callers catch by their check of the size.
    Bytes bytes(metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0);
    if (!bytes.empty())
        GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

// The outline uses whichever pen is selected, so callers select the null pen first to get the fill
// alone. The old brush goes back before the new one is deleted, because a brush still selected in
// a context must not be deleted.
void filled(HDC dc, COLORREF colour, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(dc, brush);
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, old);
    DeleteObject(brush);
}

// A red left half and a blue right half of 100 × 100 device units.
void halves(HDC dc)
{
    SelectObject(dc, GetStockObject(NULL_PEN));
    filled(dc, RGB(255, 0, 0), 0, 0, 50, 100);
    filled(dc, RGB(0, 0, 255), 50, 0, 100, 100);
}

// Uses the same slot numbers as imageRecord(), so a slot can have a metafile, a bitmap or both.
Bytes metafileRecord(uint16_t index, const Bytes& metafile)
{
    return record(106, join({Fields().packedWord(index).bytes, metafile}), 4);
}

// 0x00RRGGBB of a pixel of a 32-bit image surface.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y)
{
    // Cairo may still hold drawing back; flushing is required before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The length of a row in bytes comes from cairo, as rows may be padded beyond four bytes a
    // pixel.
    const int stride = cairo_image_surface_get_stride(surface);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}

// `metafile` played over (x, y, width, height) of a white 200 × 100 surface.
cairo_surface_t* played(const Bytes& metafile, double x, double y, double width, double height)
{
    // White ground makes the places the player does not touch recognisable. The caller gets the
    // surface and has to destroy it; the context is released here.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    lmxfpdf::PdfMetafilePlayer player(nullptr);
    EXPECT_TRUE(player.play(cr, lmxfpdf::EpfMetafile{metafile}, x, y, width, height));
    cairo_destroy(cr);
    return surface;
}

} // namespace

TEST(EpfPageReaderTest, MetafilesAreKeptWholeBesideOrInsteadOfTheirBitmaps)
{
    const Bytes metafile = recordedMetafile(halves);
    // 88 bytes is the length of the basic metafile header, so a longer result shows that something
    // was recorded.
    ASSERT_GT(metafile.size(), 88u);
    const Bytes dib = bitmap(1, 1, 32, {}, {1, 2, 3, 4});
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    // The picture object (slot 0) has a metafile only; the BLOB (slot 1) both.
    const Bytes bytes = picturePage(join({metafileRecord(0, metafile), metafileRecord(1, metafile), imageRecord(1, dib)}));
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
    ASSERT_EQ(page.pictures.size(), 2u);
    ASSERT_EQ(page.metafiles.size(), 2u);
    // None marks the absent form. It has to be tested before the value is used as an index, as the
    // assertions below do.
    EXPECT_EQ(page.pictures[0].image, lmxfpdf::EpfPicture::None);
    ASSERT_NE(page.pictures[0].metafile, lmxfpdf::EpfPicture::None);
    // The bytes must be the same as those recorded: the reader checks a metafile but does not
    // change it.
    EXPECT_EQ(page.metafiles[page.pictures[0].metafile].bytes, metafile);
    ASSERT_NE(page.pictures[1].metafile, lmxfpdf::EpfPicture::None);
    ASSERT_NE(page.pictures[1].image, lmxfpdf::EpfPicture::None);
    EXPECT_EQ(page.images[page.pictures[1].image].pixels, std::vector<uint32_t>{0xFF030201u});
}

TEST(EpfPageReaderTest, DamagedMetafilesAreRefusedWithAReason)
{
    const Bytes metafile = recordedMetafile(halves);
    ASSERT_GT(metafile.size(), 88u);
    // Gives a copy with one 32-bit number replaced, low byte first as metafiles store it, and
    // leaves the original for the other cases.
    auto with = [&metafile](size_t at, uint32_t value) {
        Bytes changed = metafile;
        for (int i = 0; i < 4; ++i)
            changed[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return changed;
    };
    // The header's size stands at offset 4; two of its bytes are enough for a header this short.
    // The next record starts at that size, and its own length is 4 bytes further on.
    const uint32_t headerSize = metafile[4] | metafile[5] << 8;
    struct Case {
        const char* name;
        Bytes bytes;
        size_t maxRecords;
        const char* reason;
    };
    // Offset 0 holds the type of the first record and offset 40 the signature. A record needs 8
    // bytes for its type and size, so 6 is too few. Cutting 20 bytes takes off exactly the end
    // record, and a limit of 2 is passed by any drawing that has a header, an end and something
    // between.
    const Case cases[] = {
        {"not a header first", with(0, 14), 1u << 20, "no header"},
        {"no signature", with(40, 0), 1u << 20, "no header"},
        {"a header larger than the bytes", with(4, 0x100000), 1u << 20, "no header"},
        {"a record of 6 bytes", with(headerSize + 4, 6), 1u << 20, "runs past its bytes"},
        {"a record past the end", with(headerSize + 4, 0x10000), 1u << 20, "runs past its bytes"},
        {"no end record", Bytes(metafile.begin(), metafile.end() - 20), 1u << 20, "no end record"},
        {"more records than allowed", metafile, 2, "more records"},
        {"given twice", join({metafile}), 1u << 20, "given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lmxfpdf::EpfReadLimits limits;
        limits.maxMetafileRecords = c.maxRecords;
        lmxfpdf::EpfPageReader reader(true, limits);
        // Two good metafiles for the same slot. Neither is damaged; the reader refuses the second
        // because the slot is taken.
        const bool twice = std::string(c.reason) == "given twice";
        const Bytes bytes = picturePage(twice ? join({metafileRecord(0, c.bytes), metafileRecord(0, c.bytes)})
                                              : metafileRecord(0, c.bytes));
        lmxfpdf::EpfPage page;
        EXPECT_FALSE(reader.read(bytes.data(), bytes.size(), page));
        EXPECT_NE(reader.error().find(c.reason), std::string::npos) << reader.error();
    }
}

TEST(PdfMetafilePlayerTest, TheRecordedDrawingFillsThePictureFrameWhateverItsMapping)
{
    // The cases record the same picture, red on the left and blue on the right, by different
    // mappings, so one set of pixel checks serves them all.
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
    };
    const Case cases[] = {
        {"device units", halves},
        {"a window of 1000 over a viewport of 100",
            [](HDC dc) {
                // The mode must be set before the extents, which are ignored under the fixed
                // mapping modes. Ten window units are then one device unit, and the edge at 500
                // falls on 50.
                SetMapMode(dc, MM_ANISOTROPIC);
                SetWindowExtEx(dc, 1000, 1000, nullptr);
                SetViewportExtEx(dc, 100, 100, nullptr);
                SelectObject(dc, GetStockObject(NULL_PEN));
                filled(dc, RGB(255, 0, 0), 0, 0, 500, 1000);
                filled(dc, RGB(0, 0, 255), 500, 0, 1000, 1000);
            }},
        {"a state saved and restored",
            [](HDC dc) {
                // The pen is chosen before the state is saved, so it is still the null pen after
                // the restore.
                SelectObject(dc, GetStockObject(NULL_PEN));
                const int32_t saved = SaveDC(dc);
                SetMapMode(dc, MM_ANISOTROPIC);
                // Two units cover 100 device units, so the rectangle from (0, 0) to (1, 2) is the
                // left half, 50 by 100.
                SetWindowExtEx(dc, 2, 2, nullptr);
                SetViewportExtEx(dc, 100, 100, nullptr);
                filled(dc, RGB(255, 0, 0), 0, 0, 1, 2);
                // Brings back device units for the blue half. If the player kept the mapping of
                // the saved state, x = 50 would land at 2500, outside the picture.
                RestoreDC(dc, saved);
                filled(dc, RGB(0, 0, 255), 50, 0, 100, 100);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes metafile = recordedMetafile(c.draw);
        ASSERT_GT(metafile.size(), 88u);
        // Stretched over the whole surface: twice as wide as high.
        cairo_surface_t* surface = played(metafile, 0, 0, 200, 100);
        // The 100 units of the drawing are stretched to 200 pixels, so the colours meet at x =
        // 100. The points at 90 and 110 show that the edge is not far off, and the others that the
        // halves reach the corners.
        EXPECT_EQ(pixelAt(surface, 10, 10), 0xFF0000u);
        EXPECT_EQ(pixelAt(surface, 90, 90), 0xFF0000u);
        EXPECT_EQ(pixelAt(surface, 110, 10), 0x0000FFu);
        EXPECT_EQ(pixelAt(surface, 190, 90), 0x0000FFu);
        cairo_surface_destroy(surface);
    }
}

TEST(PdfMetafilePlayerTest, DrawingStaysInsideThePictureFrameAndTextIsShown)
{
    // In the top left quarter only.
    cairo_surface_t* quarter = played(recordedMetafile(halves), 0, 0, 100, 50);
    // In a frame 100 pixels wide the colours meet at x = 50. The three points in the loop lie in
    // the other quarters and must still be white.
    EXPECT_EQ(pixelAt(quarter, 20, 25), 0xFF0000u);
    EXPECT_EQ(pixelAt(quarter, 80, 25), 0x0000FFu);
    for (const auto& [x, y] : {std::pair{150, 25}, {50, 75}, {150, 75}})
        EXPECT_EQ(pixelAt(quarter, x, y), 0xFFFFFFu) << x << ", " << y;
    cairo_surface_destroy(quarter);
    // A black text in a frame of white: dark pixels where it is written, none
    // in the part of the frame that the text leaves alone.
    const Bytes text = recordedMetafile([](HDC dc) {
        SelectObject(dc, GetStockObject(NULL_PEN));
        // This rectangle sets the bounds of the metafile to about 200 × 100. Without it the bounds
        // would be those of the text, which would then be stretched over the whole surface.
        filled(dc, RGB(255, 255, 255), 0, 0, 200, 100);
        // A negative height asks for the size of the characters themselves, 60 units, and 700 is
        // bold, which gives broad strokes to count.
        HFONT font = CreateFontW(-60, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Noto Sans");
        HGDIOBJ old = SelectObject(dc, font);
        ExtTextOutW(dc, 10, 10, 0, nullptr, u"HH", 2, nullptr);
        SelectObject(dc, old);
        DeleteObject(font);
    });
    cairo_surface_t* written = played(text, 0, 0, 200, 100);
    int dark = 0, strayed = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // On white, red and green follow blue for black text, so the lowest byte is enough to
            // tell dark from light, and softened edges count from half-way on.
            const bool isDark = (pixelAt(written, x, y) & 0xFF) < 0x80;
            if (x < 150)
                dark += isDark;
            else
                strayed += isDark;
        }
    }
    // The count is a low bound and not an exact one, because the faces and the smoothing of edges
    // may differ from one system to another.
    EXPECT_GT(dark, 200);
    EXPECT_EQ(strayed, 0);
    cairo_surface_destroy(written);
}

TEST(PdfMetafilePlayerTest, APieAndAChordGoCounterclockwiseFromTheirStartToTheirEnd)
{
    struct Case {
        const char* name;
        bool pie;
        // The radial points: the top and bottom of the box's middle, one way or the other.
        int32_t startY, endY;
        bool leftFilled;
    };
    // Counterclockwise from the top the curve runs down the left side; from the bottom it runs up
    // the right side. Swapping the two points therefore swaps the filled half. For a chord the
    // closing line is the same vertical line, so it fills the same half as the pie.
    const Case cases[] = {
        {"a pie from the top to the bottom", true, 0, 100, true},
        {"a pie from the bottom to the top", true, 100, 0, false},
        {"a chord from the top to the bottom", false, 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes metafile = recordedMetafile([&c](HDC dc) {
            SelectObject(dc, GetStockObject(NULL_PEN));
            // The frame: the whole 200 x 100 box, drawn white.
            filled(dc, RGB(255, 255, 255), 0, 0, 200, 100);
            HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
            HGDIOBJ old = SelectObject(dc, brush);
            if (c.pie)
                Pie(dc, 50, 0, 150, 100, 100, c.startY, 100, c.endY);
            else
                Chord(dc, 50, 0, 150, 100, 100, c.startY, 100, c.endY);
            SelectObject(dc, old);
            DeleteObject(brush);
        });
        cairo_surface_t* surface = played(metafile, 0, 0, 200, 100);
        // Both points lie at the height of the centre, 30 pixels to either side. One must be red
        // and the other white, so a full ellipse fails as well as a wrong direction.
        EXPECT_EQ(pixelAt(surface, 70, 50), c.leftFilled ? 0xFF0000u : 0xFFFFFFu);
        EXPECT_EQ(pixelAt(surface, 130, 50), c.leftFilled ? 0xFFFFFFu : 0xFF0000u);
        // Outside the ellipse, nothing.
        EXPECT_EQ(pixelAt(surface, 55, 5), 0xFFFFFFu);
        // The ellipse is a circle of radius 50 around (100, 50). This point is 45 away both ways,
        // about 64 in all, and so outside it although inside its box.
        EXPECT_EQ(pixelAt(surface, 145, 95), 0xFFFFFFu);
        cairo_surface_destroy(surface);
    }
}

namespace {

Bytes seedPage(const char* name)
{
    // The folder comes from the build as a string macro. A file that cannot be opened gives empty
    // bytes and not an error, so callers have to check the result.
    std::ifstream in(std::string(LUMORA_EPF_SEEDS) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(EpfPageReaderTest, AnEnginesPageGivesEachCustomerItsCaptionBesideIt)
{
    // Pages of customer-orders-on-demand.rpt: each customer's line has its
    // on-demand subreport 4800 twips right of the id and 20 below it.
    for (const char* name : {"metafile-and-captions-page-1", "captions-page-2"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = seedPage(name);
        ASSERT_FALSE(bytes.empty());
        lmxfpdf::EpfPageReader reader;
        lmxfpdf::EpfPage page;
        ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
        // The pointers go into page.texts and hold as long as the page is neither changed nor read
        // again.
        std::vector<const lmxfpdf::EpfTextLine*> ids, captions;
        for (const lmxfpdf::EpfTextLine& line : page.texts) {
            // The choice between a new string and an existing one gives a temporary copy, and the
            // reference keeps it alive to the end of the loop's body.
            const std::string& text = line.segments.empty() ? std::string() : line.segments[0].text;
            // Takes texts that are digits followed by ".00" from end to end; a number with a
            // thousands separator or a longer text is left out.
            if (std::regex_match(text, std::regex(R"(\d+\.00)")))
                ids.push_back(&line);
            else if (text == "Orders of the customer")
                captions.push_back(&line);
        }
        ASSERT_FALSE(ids.empty());
        // The two lists are compared entry by entry below, which needs as many captions as ids and
        // both in the order of the page.
        ASSERT_EQ(captions.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(captions[i]->x - ids[i]->x, 4800);
            EXPECT_EQ(captions[i]->top - ids[i]->top, 20);
        }
    }
}

TEST(PdfMetafilePlayerTest, AnEnginesMetafileDrawsAsTheEnginesBitmapOfTheSamePicture)
{
    // The report header's logo: a metafile picture, written both ways.
    const Bytes bytes = seedPage("metafile-and-captions-page-1");
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
    ASSERT_EQ(page.pictures.size(), 1u);
    const lmxfpdf::EpfPicture& logo = page.pictures[0];
    ASSERT_NE(logo.metafile, lmxfpdf::EpfPicture::None);
    ASSERT_NE(logo.image, lmxfpdf::EpfPicture::None);
    const lmxfpdf::EpfImage& bitmap = page.images[logo.image];
    // The surface has the size of the bitmap, so the same x and y mean the same point in both.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    lmxfpdf::PdfMetafilePlayer player(nullptr);
    ASSERT_TRUE(player.play(cr, page.metafiles[logo.metafile], 0, 0, bitmap.width, bitmap.height));
    cairo_destroy(cr);
    // Points of the fill, the frame's corner and the box's edge region, away
    // from the text whose faces may differ.
    for (const auto& [fx, fy] : {std::pair{0.9, 0.5}, {0.5, 0.15}, {0.15, 0.85}, {0.005, 0.01}, {0.95, 0.9}}) {
        // Scaling by the width less one keeps a fraction up to 1 inside the picture.
        const int x = static_cast<int>(fx * (bitmap.width - 1));
        const int y = static_cast<int>(fy * (bitmap.height - 1));
        const uint32_t played = pixelAt(surface, x, y);
        // The rows of an image run from the top without padding, so a point is found by y times
        // the width plus x, unlike in the surface, where the stride counts. The mask drops the
        // alpha.
        const uint32_t engines = bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width)
            + static_cast<size_t>(x)] & 0xFFFFFF;
        // The colours are compared one channel at a time with room for 24 of 255. A difference of
        // the whole numbers would weigh red far above blue.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((played >> shift) & 0xFF), static_cast<int>((engines >> shift) & 0xFF), 24)
                << "at " << x << ", " << y << std::hex << ": " << played << " against " << engines;
    }
    cairo_surface_destroy(surface);
}

TEST(EpfPageReaderTest, AChartIsAPictureOfTheImageItNames)
{
    // A chart naming slot 1 between a BLOB naming slot 0 and a picture
    // object, which takes the slot after the chart's.
    const Bytes blob = record(64, Fields().packedValue(100).packedValue(50).packedValue(720).packedValue(720)
                                      .packedWord(0).string("").string("").bytes, 2);
    const Bytes chart = record(63, Fields().packedValue(1000).packedValue(80).packedValue(4320).packedValue(2880)
                                       .packedWord(1).string("Chart").string("").bytes, 2);
    // Has no slot number; after the chart's slot 1 it takes slot 2.
    const Bytes picture = record(62, Fields().packedValue(6000).packedValue(90).packedValue(1440).packedValue(720)
                                         .string("").string("").bytes, 2);
    const Bytes metafile = recordedMetafile(halves);
    // The pixels 1, 2 and 3 tell the slots 0, 1 and 2 apart, so a picture joined to the wrong
    // image shows at once. Slot 1 alone has a metafile as well.
    const Bytes images = join({imageRecord(0, bitmap(1, 1, 32, {}, {1, 1, 1, 0})), metafileRecord(1, metafile),
        imageRecord(1, bitmap(1, 1, 32, {}, {2, 2, 2, 0})), imageRecord(2, bitmap(1, 1, 32, {}, {3, 3, 3, 0}))});
    const Bytes bytes = join({pageOf({}, plainSection(600, join({blob, chart, picture, record(47)}))),
        record(70, Fields().packedWord(0).bytes), images, record(71), record(0)});
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
    ASSERT_EQ(page.pictures.size(), 3u);
    struct Expected {
        int32_t x, y, width, height;
        // The slot named in the page, kept beside the index into page.images.
        uint32_t slot;
        uint32_t pixel;
        bool metafile;
    };
    const Expected expected[] = {
        {240 + 100, 720 + 600 + 50, 720, 720, 0, 0xFF010101u, false},
        {240 + 1000, 720 + 600 + 80, 4320, 2880, 1, 0xFF020202u, true},
        {240 + 6000, 720 + 600 + 90, 1440, 720, 2, 0xFF030303u, false},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const lmxfpdf::EpfPicture& got = page.pictures[i];
        EXPECT_EQ(got.frame.x, expected[i].x);
        EXPECT_EQ(got.frame.y, expected[i].y);
        EXPECT_EQ(got.frame.width, expected[i].width);
        EXPECT_EQ(got.frame.height, expected[i].height);
        EXPECT_EQ(got.imageIndex, expected[i].slot);
        ASSERT_NE(got.image, lmxfpdf::EpfPicture::None);
        EXPECT_EQ(page.images[got.image].pixels, std::vector<uint32_t>{expected[i].pixel});
        // The metafile in slot 1 must reach the chart and neither of its neighbours.
        EXPECT_EQ(got.metafile != lmxfpdf::EpfPicture::None, expected[i].metafile);
    }
    EXPECT_EQ(page.metafiles[page.pictures[1].metafile].bytes, metafile);
    // A chart cut before its image index is refused.
    const Bytes cut = join({pageOf({}, plainSection(600, join({record(63, Fields().packedValue(1000).packedValue(80)
                                                                       .packedValue(4320).packedValue(2880).bytes, 2),
                                                        record(47)}))), record(0)});
    EXPECT_FALSE(reader.read(cut.data(), cut.size(), page));
    EXPECT_FALSE(reader.error().empty());
}

TEST(EpfPageReaderTest, AnEnginesChartIsAPictureWithItsMetafileAndBitmap)
{
    // The last page of orders-by-country.rpt: the report footer's total
    // 313,242.99 and, in the next footer section 600 twips below it, the
    // bar chart at 120 twips, 5760 × 2880.
    const Bytes bytes = seedPage("chart-last-page");
    ASSERT_FALSE(bytes.empty());
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), page)) << reader.error();
    // The total serves as a fixed point: the chart's place is checked against it, so the test
    // needs no margins or section tops of the report.
    const lmxfpdf::EpfTextLine* total = nullptr;
    for (const lmxfpdf::EpfTextLine& line : page.texts)
        if (!line.segments.empty() && line.segments[0].text == "313,242.99")
            total = &line;
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(page.pictures.size(), 1u);
    const lmxfpdf::EpfPicture& chart = page.pictures[0];
    EXPECT_EQ(chart.frame.width, 5760);
    EXPECT_EQ(chart.frame.height, 2880);
    EXPECT_EQ(chart.frame.x, total->x - 7800);
    // From the top of the total, 600 down to the next section and 120 to the chart make 720 twips.
    EXPECT_EQ(chart.frame.y, total->top + 600 + 120);
    ASSERT_NE(chart.metafile, lmxfpdf::EpfPicture::None);
    ASSERT_NE(chart.image, lmxfpdf::EpfPicture::None);
    // The bitmap is the frame at 96 pixels an inch.
    EXPECT_EQ(page.images[chart.image].width, 5760 / 15);
    // An inch has 1440 twips, so a pixel at 96 to the inch is 15: the bitmap is 5760 / 15 = 384
    // wide and 2880 / 15 = 192 high.
    EXPECT_EQ(page.images[chart.image].height, 2880 / 15);
}
