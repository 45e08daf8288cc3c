/*
 * Checks the reader and writer of binary dialog templates against bytes built by a separate test
 * encoder. Most tests run over four layouts, classic and extended, each with and without a font,
 * because these decide which fields exist and where the items start. Reading is compared field by
 * field, then written back and compared byte for byte, so an error made alike in reader and writer
 * still shows. The remaining tests cut, damage or lengthen the bytes, or describe more than the
 * format's 16-bit counts can hold, and expect a plain refusal.
 */
#include "platform/user/DialogTemplateLayout.h"

#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

namespace {

struct DialogLayout {
    bool extended;
    bool hasFont;
};
constexpr DialogLayout dialogLayouts[] = {{false, false}, {false, true}, {true, false}, {true, true}};

std::string nameOf(const DialogLayout& layout)
{
    return std::string(layout.extended ? "extended" : "classic") + (layout.hasFont ? " with font" : " without font");
}

TEST(DialogTemplateLayoutTest, ReadsEveryFieldOfBothLayouts)
{
    for (const DialogLayout& layout : dialogLayouts) {
        SCOPED_TRACE(nameOf(layout));
        dialogbytes::Dialog dialog = dialogbytes::sample(layout.extended, layout.hasFont);
        // Only the extended header has a help id, so for the classic one the expected value has to
        // be 0.
        dialog.helpId = layout.extended ? 77 : 0;
        std::vector<uint8_t> bytes = dialogbytes::encode(dialog);

        DialogTemplateDescription read;
        size_t size = 0;
        ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), read, &size));
        // The reported size covers the whole template, down to the last item's creation data.
        EXPECT_EQ(size, bytes.size());
        EXPECT_EQ(read.extended, layout.extended);
        EXPECT_EQ(read.helpId, dialog.helpId);
        // This style bit is what tells a reader that a font block follows the title, so it must
        // agree with the layout.
        EXPECT_EQ((read.style & DS_SETFONT) != 0, layout.hasFont);
        EXPECT_EQ(read.cx, dialog.cx);
        EXPECT_EQ(read.cy, dialog.cy);
        EXPECT_EQ(read.title, dialog.title);
        EXPECT_EQ(read.menu, DialogName());
        if (layout.hasFont) {
            EXPECT_EQ(read.font.face, dialog.face);
            EXPECT_EQ(read.font.pointSize, dialog.pointSize);
            // The classic block has no weight, italic or character set.
            EXPECT_EQ(read.font.weight, layout.extended ? dialog.weight : 0);
            EXPECT_EQ(read.font.italic, layout.extended ? dialog.italic : 0);
            EXPECT_EQ(read.font.charSet, layout.extended ? dialog.charSet : 0);
        } else {
            // Without a font block the description keeps its default font and no leftover values.
            EXPECT_EQ(read.font, DialogFont());
        }
        ASSERT_EQ(read.items.size(), dialog.items.size());
        for (size_t i = 0; i < dialog.items.size(); ++i) {
            SCOPED_TRACE(i);
            const dialogbytes::Item& expected = dialog.items[i];
            const DialogItem& item = read.items[i];
            EXPECT_EQ(item.style, expected.style);
            EXPECT_EQ(item.y, expected.y);
            EXPECT_EQ(item.cx, expected.cx);
            EXPECT_EQ(item.id, expected.id);
            // An ordinal of 0 in the test item means that its class is given by name; a template
            // holds one or the other.
            EXPECT_EQ(item.windowClass, expected.classOrdinal ? DialogName::fromOrdinal(expected.classOrdinal)
                                                              : DialogName::fromText(expected.className));
            EXPECT_EQ(item.title, DialogName::fromText(expected.title));
            EXPECT_EQ(item.creationData, expected.creationData);
        }
    }
}

TEST(DialogTemplateLayoutTest, WritingWhatWasReadGivesTheSameBytes)
{
    for (const DialogLayout& layout : dialogLayouts) {
        SCOPED_TRACE(nameOf(layout));
        std::vector<uint8_t> bytes = dialogbytes::encode(dialogbytes::sample(layout.extended, layout.hasFont));
        DialogTemplateDescription read;
        ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), read));
        std::vector<BYTE> written;
        // The padding between items is compared too, so the writer has to fill it with the same
        // bytes as the encoder.
        ASSERT_TRUE(WriteDialogTemplate(read, written));
        EXPECT_EQ(written, bytes);
    }
}

TEST(DialogTemplateLayoutTest, ItemsStayAlignedWhenTheHeaderChangesLength)
{
    // Faces of every length modulo 4 move the first item by 2 bytes at a
    // time; the writer must pad it back onto a 4-byte boundary each time.
    for (const DialogLayout& layout : dialogLayouts) {
        if (!layout.hasFont)
            continue;
        // Each added character is one 2-byte unit, so the padding before the first item switches
        // between 0 and 2 bytes from one face to the next.
        for (const char16_t* face : {u"A", u"AB", u"ABC", u"ABCD", u"ABCDE"}) {
            SCOPED_TRACE(nameOf(layout));
            dialogbytes::Dialog dialog = dialogbytes::sample(layout.extended, true);
            dialog.face = face;
            std::vector<uint8_t> expected = dialogbytes::encode(dialog);
            DialogTemplateDescription read;
            ASSERT_TRUE(ReadDialogTemplate(expected.data(), expected.size(), read));
            EXPECT_EQ(read.font.face, face);
            ASSERT_EQ(read.items.size(), dialog.items.size());
            // The last item's class comes out right only if every item before it was found at its
            // aligned start; two bytes off would shift all the fields that follow.
            EXPECT_EQ(read.items.back().windowClass, DialogName::fromOrdinal(0x0082));
            std::vector<BYTE> written;
            ASSERT_TRUE(WriteDialogTemplate(read, written));
            EXPECT_EQ(written, expected);
        }
    }
}

TEST(DialogTemplateLayoutTest, NamesAreOrdinalsTextsOrNone)
{
    // Mixes the forms a name can take: the menu and the item's title are numbers, both classes are
    // texts. The whole description is compared at the end, so a number that came back as text, or
    // the reverse, would fail.
    for (bool extended : {false, true}) {
        DialogTemplateDescription description;
        description.extended = extended;
        description.menu = DialogName::fromOrdinal(300);
        description.windowClass = DialogName::fromText(u"MyDialogClass");
        description.title = u"Caption";
        DialogItem item;
        item.windowClass = DialogName::fromText(u"SysTreeView32");
        item.title = DialogName::fromOrdinal(501);
        description.items.push_back(item);
        std::vector<BYTE> bytes;
        ASSERT_TRUE(WriteDialogTemplate(description, bytes));
        DialogTemplateDescription read;
        ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), read));
        EXPECT_EQ(read, description);
    }
}

TEST(DialogTemplateLayoutTest, EveryTruncationIsRefused)
{
    for (const DialogLayout& layout : dialogLayouts) {
        SCOPED_TRACE(nameOf(layout));
        std::vector<uint8_t> bytes = dialogbytes::encode(dialogbytes::sample(layout.extended, layout.hasFont));
        // Every length from 0 to one byte short of the whole is tried, so a cut falls inside each
        // field, string and padding at least once.
        for (size_t size = 0; size < bytes.size(); ++size) {
            // A copy of exactly that size, so that the sanitizer sees any
            // read beyond it.
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            DialogTemplateDescription read;
            EXPECT_FALSE(ReadDialogTemplate(cut.data(), cut.size(), read)) << size;
        }
    }
}

TEST(DialogTemplateLayoutTest, DamagedCountsAndStringsAreRefused)
{
    struct Case {
        const char* what;
        bool extended;
        size_t offset; // of a little-endian word to overwrite
        uint16_t value;
    };
    // Offset 8 is the classic item count, after the two 4-byte style fields. In the extended
    // header the count is at 16, after version, signature, help id and both styles. A count above
    // the real number of items sends the reader past the end.
    const Case cases[] = {
        {"classic item count beyond the items", false, 8, 0xFFFF},
        {"extended item count beyond the items", true, 16, 4},
        {"creation data beyond the end", false, 0, 0}, // offset filled in below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogbytes::Dialog dialog = dialogbytes::sample(c.extended, true);
        std::vector<uint8_t> bytes = dialogbytes::encode(dialog);
        size_t offset = c.offset;
        uint16_t value = c.value;
        // A value of 0 marks the row whose offset depends on the encoded length and so cannot
        // stand in the table.
        if (c.value == 0) {
            // The last item's creation-data count is the template's last word.
            offset = bytes.size() - 2;
            // Nine bytes of creation data are promised where the template has already ended.
            value = 9;
        }
        // The low byte goes first, as the template stores its words.
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
        DialogTemplateDescription read;
        EXPECT_FALSE(ReadDialogTemplate(bytes.data(), bytes.size(), read));
    }

    // A title without its terminator.
    std::vector<uint8_t> open = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'T', 0, 'x', 0};
    DialogTemplateDescription read;
    // The 18-byte classic header and the empty menu and class words use up the zeros, so the title
    // starts at 'T'. The bytes end after "Tx", and the search for a terminator must stop there.
    EXPECT_FALSE(ReadDialogTemplate(open.data(), open.size(), read));
    // A null pointer is refused even though the size claims 40 bytes.
    EXPECT_FALSE(ReadDialogTemplate(nullptr, 40, read));
}

TEST(DialogTemplateLayoutTest, TheReportedSizeIgnoresBytesAfterTheTemplate)
{
    std::vector<uint8_t> bytes = dialogbytes::encode(dialogbytes::sample(true, true));
    size_t exact = bytes.size();
    // Seven bytes are more than alignment could explain, so a size that merely ran to the end of
    // the buffer would differ from the exact one.
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7});
    DialogTemplateDescription read;
    size_t size = 0;
    ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), read, &size));
    EXPECT_EQ(size, exact);
}

TEST(DialogTemplateLayoutTest, OversizedDescriptionsAreNotWritten)
{
    DialogTemplateDescription many;
    // The item count is a 16-bit word: 65535 is the most it can hold, and 65536 would be stored as
    // 0.
    many.items.resize(65536);
    std::vector<BYTE> bytes;
    EXPECT_FALSE(WriteDialogTemplate(many, bytes));

    DialogTemplateDescription bigData;
    bigData.items.resize(1);
    bigData.items[0].creationData.resize(65536);
    EXPECT_FALSE(WriteDialogTemplate(bigData, bytes));
    // The creation data's length is a 16-bit word as well, so 65535 bytes is the largest block
    // that can be written and one more has to fail.
    bigData.items[0].creationData.resize(65535);
    EXPECT_TRUE(WriteDialogTemplate(bigData, bytes));
}

} // namespace
