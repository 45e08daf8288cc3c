// The rich-text story: ranges kept over edits, paragraphs and runs of one
// format, and undo of whole edits by kind.
#include "widgets/richtext/RichTextStory.h"

#include <gtest/gtest.h>

namespace {

// The whole text including the final paragraph mark, so expected strings here end in "\r".
std::u16string storyText(const RichTextStory& story)
{
    return story.text();
}

// Only Weight is in the mask, so applying this leaves the face and the other attributes as they
// were.
RichCharFormat storyBold()
{
    RichCharFormat format;
    format.mask = RichCharFormat::Weight;
    format.weight = 700;
    return format;
}

TEST(RichTextStoryTest, KeptRangesFollowEditsAndCollapseWhenTheirTextGoes)
{
    struct Case {
        const char* name;
        // Start and end of the text to replace; equal values insert. The range is what 3 to 6 must
        // become: "xx" put in at 3 moves it to 5 to 8, and deleting 4 to 5 shortens it to 3 to 5.
        // Replacing everything leaves it empty at 0, before the new text and not after it.
        int32_t start;
        int32_t end;
        const char16_t* text;
        std::pair<int32_t, int32_t> range;
    };
    // The range covers "def" of "abcdefgh".
    const Case cases[] = {
        {"typed at its start stays outside", 3, 3, u"xx", {5, 8}},
        {"typed at its end stays outside", 6, 6, u"xx", {3, 6}},
        {"typed inside widens it", 4, 4, u"xx", {3, 8}},
        {"its text deleted collapses it", 2, 7, u"", {2, 2}},
        {"part of it deleted", 4, 5, u"", {3, 5}},
        {"replaced around it", 0, 8, u"new", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextStory story;
        ASSERT_TRUE(story.replaceText(0, 0, CString(u"abcdefgh"), nullptr));
        const int32_t id = story.addTrackedRange(3, 6);
        ASSERT_TRUE(story.replaceText(c.start, c.end, CString(c.text), nullptr));
        // No case expects -1, so values left unset by getTrackedRange would show up as a failure.
        int32_t start = -1;
        int32_t end = -1;
        ASSERT_TRUE(story.getTrackedRange(id, start, end));
        EXPECT_EQ(std::pair(start, end), c.range);
    }
}

TEST(RichTextStoryTest, ParagraphsEndAtTheirMarkAndAMarkBelongsToTheRunBeforeIt)
{
    RichTextStory story;
    EXPECT_EQ(storyText(story), u"\r") << "the story's own paragraph mark";
    // The range 0 to 1 covers the final mark itself. The mark is kept and "x" goes in before it.
    ASSERT_TRUE(story.replaceText(0, 1, CString(u"x"), nullptr));
    EXPECT_EQ(storyText(story), u"x\r") << "the final mark cannot be taken";
    ASSERT_TRUE(story.replaceText(0, 1, CString(u"ab\rcd"), nullptr));
    EXPECT_EQ(storyText(story), u"ab\rcd\r");
    EXPECT_EQ(story.paragraphCount(), 2);
    // A paragraph's end is the position after its mark: "ab\r" runs from 0 to 3 and "cd\r" from 3
    // to 6.
    EXPECT_EQ(story.paragraphEnd(0), 3);
    EXPECT_EQ(story.paragraphEnd(3), 6);
    EXPECT_EQ(story.paragraphEnd(6), 6) << "past the last paragraph the end stays";
    // Only the "b" at 1 is formatted, yet its run reaches 3 because the mark at 2 joins it.
    story.setCharFormat(1, 2, storyBold());
    EXPECT_EQ(story.charFormatRunEnd(0), 1);
    EXPECT_EQ(story.charFormatRunEnd(1), 3) << "the bold b takes the mark after it";
    EXPECT_EQ(story.find(CString(u"cd"), 0, 6), 3);
    EXPECT_EQ(story.find(CString(u"CD"), 0, 6), -1) << "case-sensitive";
    // "cd" takes 3 to 5, so a search that ends at 4 cuts it off.
    EXPECT_EQ(story.find(CString(u"cd"), 0, 4), -1) << "wholly within the range";

    RichParaFormat centred;
    centred.mask = RichParaFormat::Alignment;
    centred.alignment = RichText::AlignCenter;
    // An empty range formats the paragraph it lies in, here "cd".
    story.setParaFormat(4, 4, centred);
    // Splits "cd" between its letters, giving "ab\rc\rd\r".
    ASSERT_TRUE(story.replaceText(4, 4, CString(u"\r"), nullptr));
    EXPECT_EQ(story.paragraphCount(), 3);
    EXPECT_EQ(story.paraFormatOf(1).alignment, RichText::AlignCenter) << "a split paragraph keeps its format";
    EXPECT_EQ(story.paraFormatOf(2).alignment, RichText::AlignCenter);
    // Takes out the mark after "ab", which leaves "abc\rd\r". The joined paragraph now ends with
    // the mark that stood after "c", and that one was centred.
    ASSERT_TRUE(story.replaceText(2, 3, CString(), nullptr));
    EXPECT_EQ(story.paragraphCount(), 2);
    EXPECT_EQ(story.paraFormatOf(0).alignment, RichText::AlignCenter) << "the mark that stays gives the format";
}

TEST(RichTextStoryTest, FormatsReadMixedWhereTheyDiffer)
{
    RichTextStory story;
    ASSERT_TRUE(story.replaceText(0, 0, CString(u"abcd"), nullptr));
    story.setCharFormat(0, 2, storyBold());
    RichCharFormat read;
    story.getCharFormat(0, 4, read);
    // Half of the range is bold and half is not, so the weight is dropped from the mask. The face
    // is the same throughout and stays in it.
    EXPECT_FALSE(read.has(RichCharFormat::Weight));
    EXPECT_TRUE(read.has(RichCharFormat::Face));
    // An empty range reads the format of the character before it, here the bold "b".
    story.getCharFormat(2, 2, read);
    EXPECT_EQ(read.weight, 700) << "typing after the b goes on in bold";
    RichParaFormat tabs;
    tabs.mask = RichParaFormat::Tabs;
    // 40 tabs are given and 32 are kept, the most a paragraph holds.
    tabs.tabs.assign(40, RichTab{12.0, RichText::AlignLeft, RichText::LeaderSpaces});
    story.setParaFormat(0, 0, tabs);
    EXPECT_EQ(story.paraFormatOf(0).tabs.size(), 32u);
}

TEST(RichTextStoryTest, UndoTakesWholeEditsBackByKind)
{
    RichTextStory story;
    story.beginEdit(RichTextStory::UndoTyping);
    ASSERT_TRUE(story.replaceText(0, 0, CString(u"a"), nullptr));
    // A second edit of the typing kind joins the step already open, so "a" and "b" are undone
    // together.
    story.beginEdit(RichTextStory::UndoTyping);
    ASSERT_TRUE(story.replaceText(1, 1, CString(u"b"), nullptr));
    const int32_t id = story.addTrackedRange(0, 2);
    // Another kind of edit starts a step of its own, so the first undo brings back "ab" and goes
    // no further.
    story.beginEdit(RichTextStory::UndoDelete);
    ASSERT_TRUE(story.replaceText(0, 2, CString(), nullptr));
    EXPECT_EQ(story.undoType(), RichTextStory::UndoDelete);
    ASSERT_TRUE(story.undo());
    EXPECT_EQ(storyText(story), u"ab\r");
    int32_t start = 0;
    int32_t end = 0;
    ASSERT_TRUE(story.getTrackedRange(id, start, end));
    EXPECT_EQ(start, end) << "a range whose text went stays collapsed when it comes back";
    EXPECT_EQ(story.undoType(), RichTextStory::UndoTyping);
    EXPECT_EQ(story.redoType(), RichTextStory::UndoDelete);
    ASSERT_TRUE(story.undo());
    EXPECT_EQ(storyText(story), u"\r") << "typed characters are one step";
    EXPECT_FALSE(story.canUndo());
    // The first redo types "ab" again and the second deletes it again, which leaves just the final
    // mark.
    ASSERT_TRUE(story.redo());
    ASSERT_TRUE(story.redo());
    EXPECT_EQ(storyText(story), u"\r");
    story.emptyUndoBuffer();
    EXPECT_FALSE(story.canUndo());
    EXPECT_FALSE(story.canRedo());
}

} // namespace
