// The items of a 4.x line's runs and elements read as plain values: the font
// item with its style bits and pitch, the optional colour item, and an
// element's text made one line.
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xLayoutItems.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "tests/report/convert4x/Read4xItems.h"
#include "tests/report/convert4x/Report4xWriter.h"

#include <gtest/gtest.h>

namespace convert4x {
namespace {

// Checks how font items, colour items and element text come out as plain values. The item tests
// encode a table row with an ItemWriter, run the reader over it through a TLVDescriptor, and
// compare the status before the values. Font rows start from a ready-made item with family, pitch
// and style patched in by offset, and the length is changed last. Outputs are declared inside each
// loop, so no row sees another row's result.
report4x::Bytes element4xFont(uint16_t pitch, uint8_t style, size_t length)
{
    report4x::Bytes bytes = report4x::fontBytes("Serif Face", 12);
    bytes[32] = 2;
    bytes[34] = static_cast<uint8_t>(pitch);
    bytes[40] = style;
    // Resizing last cuts or pads an otherwise complete item. At 60 bytes the tail is 0x55, which
    // would show if the reader took a value from it.
    bytes.resize(length, 0x55);
    return bytes;
}

TEST(Report4xFont, FontItemsGiveFaceSizeStylesAndPitch)
{
    struct Case {
        const char* name;
        uint16_t pitch;
        uint8_t style;
        size_t length;
        uint32_t status;
        uint16_t expectedPitch;
        bool italic;
        bool underline;
        bool strikeOut;
    };
    // Style is a set of bits: 1 is italic and 6 gives underline with strike-out, so 7 sets all
    // three.
    const Case cases[] = {
        {"plain", 1, 0, 43, Status::Ok, 1, false, false, false},
        {"italic", 2, 1, 43, Status::Ok, 2, true, false, false},
        {"underline and strike-out", 0, 6, 43, Status::Ok, 0, false, true, true},
        {"pitch above 2 becomes 0", 3, 0, 43, Status::Ok, 0, false, false, false},
        {"longer item, first 43 bytes used", 1, 7, 60, Status::Ok, 1, true, true, true},
        {"too short", 1, 0, 42, Status::InvalidTlvRecord, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report4x::ItemWriter items;
        items.item(Tag::Font, element4xFont(c.pitch, c.style, c.length));
        Convert4xFont font;
        EXPECT_EQ(report4x::readItems(items, [&](TLVDescriptor& d) { return Read4xFont(d, font); }), c.status);
        if (c.status != Status::Ok)
            continue;
        EXPECT_EQ(font.faceName, CString(u"Serif Face"));
        EXPECT_EQ(font.family, 2);
        EXPECT_EQ(font.size, 12 * 20);
        EXPECT_EQ(font.pitch, c.expectedPitch);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
        EXPECT_EQ(font.strikeOut, c.strikeOut);
        EXPECT_EQ(font.weight, 400);
    }
}

TEST(Report4xColour, TheColourItemIsOptionalAndExactlyFourBytes)
{
    struct Case {
        const char* name;
        report4x::Bytes items;
        uint32_t status;
        uint32_t colour;
    };
    // Colour bytes come least significant first, so 0x10, 0x20, 0x30, 0x00 give 0x00302010. A
    // missing item succeeds with colour 0, while a present one of three or five bytes is refused.
    const Case cases[] = {
        {"colour", report4x::ItemWriter().item(Tag::Colour, {0x10, 0x20, 0x30, 0x00}).bytes(), Status::Ok,
            0x00302010},
        {"absent: another item follows", report4x::ItemWriter().words(Tag::Line, {0, 0}).bytes(), Status::Ok, 0},
        {"absent: the items end", {}, Status::Ok, 0},
        {"three bytes", report4x::ItemWriter().item(Tag::Colour, {1, 2, 3}).bytes(), Status::InvalidTlvRecord, 0},
        {"five bytes", report4x::ItemWriter().item(Tag::Colour, {1, 2, 3, 4, 5}).bytes(), Status::InvalidTlvRecord,
            0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A nonzero start value proves that an absent item writes 0 instead of leaving the
        // variable alone.
        uint32_t colour = 0xDEADBEEF;
        EXPECT_EQ(report4x::readItems(c.items, [&](TLVDescriptor& d) { return Read4xColour(d, colour); }), c.status);
        if (c.status == Status::Ok) {
            EXPECT_EQ(colour, c.colour);
        }
    }
}

TEST(Report4xElementText, LineBreaksAndTabsBecomeSingleBlanks)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // Adjacent CR and LF, in either order, count as one break, but the same character twice counts
    // as two: \n\r gives one blank, \n\n gives two.
    const Case cases[] = {
        {u"a\r\nb\tc", u"a b c"},
        {u"a\n\rb", u"a b"},
        {u"a\r\rb", u"a  b"},
        {u"a\n\nb", u"a  b"},
        {u"\r\n", u" "},
        {u"a\rb\nc", u"a b c"},
        {u"plain", u"plain"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        EXPECT_EQ(elementText(CString(c.text)), CString(c.expected));
    }
}

} // namespace
} // namespace convert4x
