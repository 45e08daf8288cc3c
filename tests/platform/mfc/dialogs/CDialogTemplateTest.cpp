/*
 * Checks that CDialogTemplate parses, edits and hands over binary dialog templates, by comparing
 * its bytes with ones encoded independently from a described dialog. The usual path is encode,
 * construct or Load, change the font, then Detach into takeBytes, which copies and frees the
 * block. Failed operations are checked as closely as successful ones, since they must leave the
 * held template as it was. The last test pins the base units of fonts so that pixel sizes don't
 * depend on the fonts installed.
 */
#include "platform/mfc/dialogs/CDialogTemplate.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/SystemMetrics.h"
#include "tests/support/DialogTemplateBytes.h"

#include <gtest/gtest.h>

namespace {

// The bytes of a detached block; the block is freed.
std::vector<uint8_t> takeBytes(HGLOBAL block)
{
    // Detach on an empty template gives null, which becomes an empty vector, so a failed load can
    // be compared like any other result.
    if (!block)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    // The copy is as long as GlobalSize says, so the comparisons also fail if the block is larger
    // than the template. It must be made before the unlock and free end the pointer's validity.
    std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return copy;
}

struct TemplateLayout {
    bool extended;
    bool hasFont;
};
// All four pairings are needed, because the extended format has a longer header and font block,
// and adding a block moves the items differently from replacing one.
constexpr TemplateLayout templateLayouts[] = {{false, false}, {false, true}, {true, false}, {true, true}};

TEST(CDialogTemplateTest, SetFontAddsOrReplacesTheBlockAndKeepsTheItemsAligned)
{
    for (const TemplateLayout& layout : templateLayouts) {
        // With their terminators these faces take 24, 14 and 46 bytes in UTF-16. They leave
        // different remainders modulo 4, so the padding before the first item has to be worked out
        // anew for each.
        for (const char16_t* face : {u"DejaVu Sans", u"Tahoma", u"Liberation Sans Narrow"}) {
            SCOPED_TRACE(::testing::Message() << layout.extended << layout.hasFont);
            dialogbytes::Dialog dialog = dialogbytes::sample(layout.extended, layout.hasFont);
            std::vector<uint8_t> original = dialogbytes::encode(dialog);
            CDialogTemplate dialogTemplate(original.data(), original.size());
            ASSERT_FALSE(dialogTemplate.IsEmpty());
            ASSERT_TRUE(dialogTemplate.SetFont(face, 11));

            dialogbytes::Dialog expected = dialog;
            expected.hasFont = true;
            expected.face = face;
            expected.pointSize = 11;
            // A template that already has a font block skips this branch: expected keeps the
            // sample's weight, italic and character set, so SetFont may change only the face and
            // the size.
            if (!layout.hasFont) {
                // A new extended block: any weight, upright, default character set.
                expected.weight = 0;
                expected.italic = 0;
                expected.charSet = 1;
            }
            CString readFace;
            WORD readSize = 0;
            ASSERT_TRUE(dialogTemplate.GetFont(readFace, readSize));
            EXPECT_EQ(readFace, face);
            EXPECT_EQ(readSize, 11);
            // Encoding the expected dialog from scratch compares the padding and the items after
            // the font block too, which GetFont can't show.
            std::vector<uint8_t> expectedBytes = dialogbytes::encode(expected);
            EXPECT_EQ(dialogTemplate.GetTemplateSize(), expectedBytes.size());
            EXPECT_EQ(takeBytes(dialogTemplate.Detach()), expectedBytes);
            // Detach passes the block to the caller, who must free it, and leaves the object
            // without a template.
            EXPECT_TRUE(dialogTemplate.IsEmpty());
        }
    }
}

TEST(CDialogTemplateTest, FacesOf32UnitsOrMoreAreRefused)
{
    struct Case {
        size_t length;
        bool accepted;
    };
    // The limit is 31 units, which with the terminator fill a buffer of 32. An empty face is still
    // a face and is accepted, unlike the null one at the end of the test.
    const Case cases[] = {{0, true}, {31, true}, {32, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> original = dialogbytes::encode(dialogbytes::sample(true, true));
        CDialogTemplate dialogTemplate(original.data(), original.size());
        std::u16string face(c.length, u'F');
        EXPECT_EQ(dialogTemplate.SetFont(face.c_str(), 9) != FALSE, c.accepted);
        CString readFace;
        WORD readSize = 0;
        ASSERT_TRUE(dialogTemplate.GetFont(readFace, readSize));
        // After a refusal the sample's own face is still there, and the byte comparison below
        // shows that the size and the items weren't touched either.
        EXPECT_EQ(readFace, c.accepted ? CString(face) : CString(u"MS Shell Dlg"));
        if (!c.accepted) {
            EXPECT_EQ(takeBytes(dialogTemplate.Detach()), original);
        }
    }
    std::vector<uint8_t> original = dialogbytes::encode(dialogbytes::sample(false, false));
    CDialogTemplate dialogTemplate(original.data(), original.size());
    EXPECT_FALSE(dialogTemplate.SetFont(nullptr, 8));
}

TEST(CDialogTemplateTest, TheSystemFontHasTheSystemFaceAndItsSizeForZero)
{
    SystemDialogFont system = GetSystemDialogFont();
    struct Case {
        WORD asked;
        WORD expected;
    };
    // Zero asks for the system's own size and any other value is taken as given. The expected size
    // is read from the system font, so the test holds whatever that font is.
    const Case cases[] = {{0, system.pointSize}, {12, 12}, {8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        std::vector<uint8_t> original = dialogbytes::encode(dialogbytes::sample(false, true));
        CDialogTemplate dialogTemplate(original.data(), original.size());
        ASSERT_TRUE(dialogTemplate.SetSystemFont(c.asked));
        CString face;
        WORD size = 0;
        ASSERT_TRUE(dialogTemplate.GetFont(face, size));
        EXPECT_EQ(face, CString(system.face));
        EXPECT_EQ(size, c.expected);
    }
}

TEST(CDialogTemplateTest, DamagedTemplatesLeaveItEmptyOrAsItWas)
{
    std::vector<uint8_t> whole = dialogbytes::encode(dialogbytes::sample(true, true));
    // Three missing bytes at the very end leave the header and font block intact, so the damage is
    // found only if the items are walked to the end.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    CDialogTemplate fromCut(cut.data(), cut.size());
    EXPECT_TRUE(fromCut.IsEmpty());
    CString face;
    WORD size = 0;
    EXPECT_FALSE(fromCut.GetFont(face, size));
    EXPECT_FALSE(fromCut.SetFont(u"Tahoma", 8));
    EXPECT_FALSE(fromCut.SetSystemFont());
    EXPECT_EQ(fromCut.Detach(), nullptr);

    CDialogTemplate kept(whole.data(), whole.size());
    // The new bytes must be checked before the old template is given up: the failed call leaves
    // the first one in place, byte for byte.
    EXPECT_FALSE(kept.SetTemplate(cut.data(), cut.size()));
    EXPECT_EQ(takeBytes(kept.Detach()), whole);

    std::vector<uint8_t> noFont = dialogbytes::encode(dialogbytes::sample(false, false));
    CDialogTemplate plain(noFont.data(), noFont.size());
    // A valid template without a font block also makes GetFont fail, so FALSE doesn't mean that
    // the object is empty.
    EXPECT_FALSE(plain.GetFont(face, size));
}

TEST(CDialogTemplateTest, TrailingBytesAreNotCopied)
{
    std::vector<uint8_t> whole = dialogbytes::encode(dialogbytes::sample(false, true));
    std::vector<uint8_t> padded = whole;
    // The buffer length is only an upper bound. The template's real end comes from parsing it, and
    // the 16 filler bytes after it must not reach the detached block.
    padded.insert(padded.end(), 16, 0xEE);
    CDialogTemplate dialogTemplate(padded.data(), padded.size());
    EXPECT_EQ(takeBytes(dialogTemplate.Detach()), whole);
}

// Supplies the module in which the test registers its resources. Load is given only a name, so it
// relies on this set-up for where to look.
class CDialogTemplateLoadTest : public dialogbytes::ResourceModuleTest {
protected:
    CDialogTemplateLoadTest() : ResourceModuleTest(u"/dialog-template-test") {}
};

TEST_F(CDialogTemplateLoadTest, LoadsDialogResourcesOfTheCurrentResourceHandle)
{
    std::vector<uint8_t> byId = dialogbytes::encode(dialogbytes::sample(false, true));
    std::vector<uint8_t> byName = dialogbytes::encode(dialogbytes::sample(true, false));
    std::vector<uint8_t> damaged(byId.begin(), byId.begin() + 20);
    ASSERT_TRUE(RegisterBinaryResource(module, RT_DIALOG, MAKEINTRESOURCEW(4104), byId.data(),
                                       static_cast<DWORD>(byId.size())));
    ASSERT_TRUE(RegisterBinaryResource(module, RT_DIALOG, u"PAGE", byName.data(), static_cast<DWORD>(byName.size())));
    ASSERT_TRUE(RegisterBinaryResource(module, RT_DIALOG, MAKEINTRESOURCEW(7), damaged.data(),
                                       static_cast<DWORD>(damaged.size())));
    // These are the bytes of a good dialog under another resource type, so only the type can make
    // Load refuse them.
    ASSERT_TRUE(RegisterBinaryResource(module, RT_RCDATA, MAKEINTRESOURCEW(9), byId.data(),
                                       static_cast<DWORD>(byId.size())));

    struct Case {
        LPCWSTR name;
        const std::vector<uint8_t>* expected; // null: not loaded
    };
    // The name "page" finds the resource registered as "PAGE", so names match without regard to
    // case. Id 7 is cut short, id 9 has the wrong type and id 4105 was never registered.
    const Case cases[] = {
        {MAKEINTRESOURCEW(4104), &byId}, {u"page", &byName},           {MAKEINTRESOURCEW(7), nullptr},
        {MAKEINTRESOURCEW(9), nullptr},  {MAKEINTRESOURCEW(4105), nullptr},
    };
    for (const Case& c : cases) {
        CDialogTemplate dialogTemplate;
        EXPECT_EQ(dialogTemplate.Load(c.name) != FALSE, c.expected != nullptr);
        EXPECT_EQ(takeBytes(dialogTemplate.Detach()), c.expected ? *c.expected : std::vector<uint8_t>());
    }
}

} // namespace

// Width is dialog units times the horizontal base unit over 4, height is units times the vertical
// one over 8. The results fit a sample of 200 by 100 units: with 6 by 13 that gives 300 and 162.5,
// rounded up to 163; with 9 by 20 it gives 450 and 250.
TEST(CDialogTemplateTest, TheSizeInPixelsIsInTheBaseUnitsOfTheTemplatesOwnFont)
{
    PinDialogFontBaseUnits(u"CDialogTemplate Pixels Wide", 10, DialogBaseUnits{9, 20});
    PinDialogFontBaseUnits(u"CDialogTemplate Pixels Narrow", 10, DialogBaseUnits{5, 10});
    SystemDialogFont system = GetSystemDialogFont();
    // The system font is pinned as well, because a template without a font block is measured with
    // it.
    PinDialogFontBaseUnits(system.face, system.pointSize, DialogBaseUnits{6, 13});
    SIZE size;
    CDialogTemplate empty;
    EXPECT_FALSE(empty.GetSizeInPixels(&size));
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        dialogbytes::Dialog dialog = dialogbytes::sample(extended, false);
        std::vector<uint8_t> bytes = dialogbytes::encode(dialog);
        CDialogTemplate held(bytes.data(), bytes.size());
        ASSERT_TRUE(held.GetSizeInPixels(&size));
        EXPECT_EQ(size, (SIZE{300, 163})) << "no font block: the system's dialog font";
        // The same object is measured again after each font change, so a size kept from the
        // earlier font would show.
        ASSERT_TRUE(held.SetFont(u"CDialogTemplate Pixels Wide", 10));
        ASSERT_TRUE(held.GetSizeInPixels(&size));
        EXPECT_EQ(size, (SIZE{450, 250}));
        ASSERT_TRUE(held.SetFont(u"CDialogTemplate Pixels Narrow", 10));
        ASSERT_TRUE(held.GetSizeInPixels(&size));
        EXPECT_EQ(size, (SIZE{250, 125}));
        EXPECT_FALSE(held.GetSizeInPixels(nullptr));
    }
}
