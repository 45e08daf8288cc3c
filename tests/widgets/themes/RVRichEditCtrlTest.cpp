/*
 * Drives a rich edit control through its wrapper class and reads the result back through the same
 * wrapper. The tests cover how a zoom ratio is rescaled, what creation does with the parent and
 * style, how format masks limit what is stored, and how undo and redo move through named steps.
 * Each test builds its own control, and apart from the creation test they use it without calling
 * createRichEdit.
 */
#include "widgets/themes/RVRichEditCtrl.h"

#include "platform/user/Windows.h"

#include <gtest/gtest.h>

namespace {

TEST(RVRichEditCtrlTest, ZoomIsScaledToABaseOf64)
{
    // The larger term becomes 64 and the other is scaled with the fraction cut off: 3/2 gives 64 *
    // 2 / 3 = 42, and 1/3 gives 21. A ratio as steep as 500/1 leaves a denominator of 0.
    const struct {
        WORD numerator, denominator;
        WORD sentNumerator, sentDenominator;
    } cases[] = {{1, 2, 32, 64}, {3, 2, 64, 42}, {1, 1, 64, 64}, {4, 1, 64, 16}, {1, 3, 21, 64}, {500, 1, 64, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numerator << "/" << c.denominator);
        RVRichEditCtrl edit;
        ASSERT_TRUE(edit.setZoom(c.numerator, c.denominator));
        WORD numerator = 0, denominator = 0;
        edit.getZoom(numerator, denominator);
        EXPECT_EQ(numerator, c.sentNumerator);
        EXPECT_EQ(denominator, c.sentDenominator);
    }
    RVRichEditCtrl edit;
    ASSERT_TRUE(edit.setZoom(1, 2));
    // A zero in either term is refused and the earlier zoom stays, so 1/2 still reads as 32/64
    // below.
    EXPECT_FALSE(edit.setZoom(0, 2));
    EXPECT_FALSE(edit.setZoom(2, 0));
    WORD numerator = 0, denominator = 0;
    edit.getZoom(numerator, denominator);
    EXPECT_EQ(numerator, 32);
    EXPECT_EQ(denominator, 64);
}

TEST(RVRichEditCtrlTest, CreationKeepsAChildStyleAndAnEmptyText)
{
    RVRichEditCtrl edit;
    // A null parent makes creation fail, and the same object can still be created afterwards.
    EXPECT_FALSE(edit.createRichEdit(nullptr, RECT{0, 0, 10, 10}, WS_VISIBLE, 7));
    const HWND parent = reinterpret_cast<HWND>(0x1000);
    ASSERT_TRUE(edit.createRichEdit(parent, RECT{1, 2, 30, 40}, WS_VISIBLE, 7));
    EXPECT_EQ(edit.getParent(), parent);
    // WS_CHILD is added by the wrapper; the caller passed WS_VISIBLE alone.
    EXPECT_EQ(edit.getStyle(), WS_VISIBLE | WS_CHILD);
    EXPECT_EQ(edit.getId(), 7u);
    EXPECT_EQ(edit.getRect().right, 30);
    EXPECT_TRUE(edit.getText().empty());
}

TEST(RVRichEditCtrlTest, FormatsCarryTheirSizesAndOnlyTheMaskedFields)
{
    RVRichEditCtrl edit;
    PARAFORMAT2 paragraph;
    // The mask names the alignment alone, so the indent of 720 is ignored and reads back as 0.
    paragraph.dwMask = PFM_ALIGNMENT;
    paragraph.wAlignment = PFA_CENTER;
    paragraph.dxStartIndent = 720;
    edit.setParaFormat(paragraph);
    PARAFORMAT2 read;
    edit.getParaFormat(read);
    EXPECT_EQ(read.cbSize, 188u);
    EXPECT_EQ(read.wAlignment, PFA_CENTER);
    EXPECT_EQ(read.dxStartIndent, 0);

    CHARFORMAT2 character;
    // Italic and the text colour are set in the structure but have no mask bit, so neither may
    // reach the control.
    character.dwMask = CFM_BOLD | CFM_SIZE;
    character.dwEffects = CFE_BOLD | CFE_ITALIC;
    character.yHeight = 240;
    character.crTextColor = 0xFF;
    edit.setSelectionCharFormat(character);
    CHARFORMAT2 readCharacter;
    edit.getSelectionCharFormat(readCharacter);
    EXPECT_EQ(readCharacter.cbSize, 116u);
    EXPECT_EQ(readCharacter.dwEffects, CFE_BOLD);
    EXPECT_EQ(readCharacter.yHeight, 240);
    EXPECT_EQ(readCharacter.crTextColor, 0u);

    // Bold is in the mask with its effect bit clear, which turns it off. The height is outside the
    // mask this time and keeps its 240.
    character.dwMask = CFM_BOLD;
    character.dwEffects = 0;
    edit.setSelectionCharFormat(character);
    edit.getSelectionCharFormat(readCharacter);
    EXPECT_EQ(readCharacter.dwEffects, 0u);
    EXPECT_EQ(readCharacter.yHeight, 240);
}

TEST(RVRichEditCtrlTest, TypingUndoesAndRedoesWithItsName)
{
    RVRichEditCtrl edit;
    edit.setText(u"Hello world");
    // Setting the whole text is not a step that can be undone.
    EXPECT_FALSE(edit.canUndo());
    EXPECT_EQ(edit.getUndoName(), UID_UNKNOWN);
    // Characters 6 to 11 are "world". The next selection, 0 to 5, is "Hello", and cutting it
    // leaves the leading space.
    edit.setSel(6, 11);
    edit.replaceSel(u"there");
    edit.setSel(0, 5);
    edit.replaceSel(u"", UID_CUT);
    EXPECT_EQ(edit.getText(), u" there");
    EXPECT_EQ(edit.getUndoName(), UID_CUT);
    EXPECT_FALSE(edit.canRedo());

    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(edit.getText(), u"Hello there");
    EXPECT_TRUE(edit.canRedo());
    EXPECT_EQ(edit.getRedoName(), UID_CUT);
    // A replaceSel without a name counts as typing.
    EXPECT_EQ(edit.getUndoName(), UID_TYPING);
    ASSERT_TRUE(edit.redo());
    EXPECT_EQ(edit.getText(), u" there");
    EXPECT_FALSE(edit.redo());

    // The cut was redone, so two steps lie before the original text and a third undo has nothing
    // left.
    ASSERT_TRUE(edit.undo());
    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(edit.getText(), u"Hello world");
    EXPECT_FALSE(edit.undo());
    // New typing drops what could be redone.
    edit.setSel(100, 100);
    // Position 100 is beyond the 11 characters and is brought back to the end, so the mark lands
    // at 11 and the caret after it at 12.
    edit.replaceSel(u"!");
    EXPECT_EQ(edit.getText(), u"Hello world!");
    EXPECT_FALSE(edit.canRedo());
    int32_t start = 0, end = 0;
    edit.getSel(start, end);
    EXPECT_EQ(start, 12);
    EXPECT_EQ(end, 12);
}

} // namespace
