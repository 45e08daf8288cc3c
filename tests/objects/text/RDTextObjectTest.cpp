/*
 * Exercises how a text object cuts strings into paragraphs and runs, edits fonts, formats and
 * embedded fields, and lays instance values over its design. The tests mostly build an object with
 * the fixture's textObject, change it through its own methods and read it back. paragraphTexts
 * shows the design paragraphs, while getText answers the instance text when one is in effect, so
 * comparing the two tells which side a call changed. Formula fields come from m_report and count
 * the elements that use them. Tests of instance values switch modes on m_section, and design
 * values have to be set before enterInstanceMode, because the same setters leave the design alone
 * afterwards.
 */
#include "objects/text/RDTextObject.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDParagraphFormat.h"
#include "objects/text/RDTextLayout.h"
#include "tests/objects/text/TextObjectTestSupport.h"

using namespace texttest;

namespace {

TEST_F(TextObjectTest, PlainTextIsCutIntoParagraphs)
{
    RDTextObject* object = textObject(u"old");
    // All three break styles occur here: a pair, two single line feeds and a lone carriage return.
    // The two line feeds enclose an empty paragraph, and the break at the very end adds none, so
    // the result is four paragraphs.
    ASSERT_EQ(object->setPlainText(CString(u"a\r\nb\n\nc\r")), 0u);
    EXPECT_EQ(paragraphTexts(*object), (std::vector<std::u16string>{u"a", u"b", u"", u"c"}));
    CString plain;
    // With true, paragraphs are joined by a carriage return and line feed whatever break the input
    // used, and none follows the last. With false they run together, so the empty paragraph leaves
    // no trace.
    object->getText(plain, true);
    EXPECT_EQ(text(plain), u"a\r\nb\r\n\r\nc");
    object->getText(plain, false);
    EXPECT_EQ(text(plain), u"abc");
    // The empty paragraph at index 2 is included: it too needs an element to hold the font.
    for (int32_t p = 0; p < object->getParagraphCount(); ++p)
        EXPECT_EQ(object->getParagraph(p)->getElement(0)->getFontColour().getFont(), font()) << p;
}

TEST_F(TextObjectTest, PlainTextEdgeCases)
{
    struct Case {
        const char* name;
        std::u16string in;
        std::vector<std::u16string> paragraphs;
    };
    // Even an empty string makes one paragraph, and a break at the start puts an empty one in
    // front of "x". A no-break space neither breaks the text nor changes inside the paragraph.
    const Case cases[] = {
        {"empty", u"", {u""}},
        {"a break first", u"\nx", {u"", u"x"}},
        {"a no-break space", u"a\u00A0b", {u"a\u00A0b"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh object in a font and colour other than the defaults, so a
        // fall back to default attributes would show.
        RDTextObject* object = textObject(u"before", font(u"Liberation Mono"), 0x00AA00);
        ASSERT_EQ(object->setPlainText(CString(c.in)), 0u) << c.name;
        EXPECT_EQ(paragraphTexts(*object), c.paragraphs) << c.name;
        const RDParagraphElement* first = object->getParagraph(0)->getElement(0);
        EXPECT_EQ(first->getFontColour().getFont(), font(u"Liberation Mono")) << c.name << ": the font stays";
        EXPECT_EQ(first->getFontColour().getColour(), 0x00AA00u) << c.name;
    }
    // The paragraph keeps the no-break space, as the table above shows; the change to a plain
    // space happens when getText builds its result.
    RDTextObject* spaced = textObject(u"x");
    ASSERT_EQ(spaced->setPlainText(CString(u"a\u00A0b")), 0u);
    CString plain;
    spaced->getText(plain, true);
    EXPECT_EQ(text(plain), u"a b") << "a no-break space comes out as a space";
}

TEST_F(TextObjectTest, WithoutASectionPlainTextIsRefused)
{
    // An object constructed directly belongs to no section, and setPlainText answers that with a
    // status instead of building paragraphs.
    RDTextObject object;
    EXPECT_EQ(object.setPlainText(CString(u"x")), Status::NotSupported);
}

TEST_F(TextObjectTest, InstanceValuesOverrideTheDesignWhileTheSectionFormats)
{
    RDTextObject* object = textObject(u"design");
    // The design value is set first and differs from the later instance value, so each read below
    // shows which of the two it came from.
    object->setHorAlignment(RDParagraph::AlignCentre);
    m_section->enterInstanceMode();
    object->setHorAlignment(RDParagraph::AlignRight);
    object->setSuppressIfDuplicated(true);
    object->setMaxNumberOfLines(3);
    // In instance mode this sets only the instance text; "design" remains in the paragraph and
    // comes back once the values are frozen.
    ASSERT_EQ(object->setPlainText(CString(u"instance")), 0u);
    EXPECT_EQ(object->getHorAlignment(), RDParagraph::AlignRight);
    EXPECT_EQ(object->getParagraph(0)->getHorAlignment(), RDParagraph::AlignCentre) << "the design stays";
    CString value;
    object->getText(value, true);
    EXPECT_EQ(text(value), u"instance");
    // Freezing splits the values in two groups. Alignment and text fall back to the design, while
    // duplicate suppression and the line limit keep answering their instance values until instance
    // mode is left.
    m_section->freezeInstanceValues();
    EXPECT_EQ(object->getHorAlignment(), RDParagraph::AlignCentre) << "alignment asks for instance mode";
    EXPECT_EQ(object->getSuppressIfDuplicated(), 1) << "the others honour their bits in any mode";
    EXPECT_EQ(object->getMaxNumberOfLines(), 3);
    object->getText(value, true);
    EXPECT_EQ(text(value), u"design");
    // Leaving clears the instance flags, so the line limit drops from 3 to the design's 0.
    m_section->leaveInstanceMode();
    EXPECT_EQ(object->getInstanceFlags(), 0u);
    EXPECT_EQ(object->getMaxNumberOfLines(), 0);
}

TEST_F(TextObjectTest, AFirstParagraphWithAlignmentZeroAnswersLeft)
{
    RDTextObject* object = textObject(u"x");
    // Zero can be stored in a paragraph, but the object's getter answers AlignLeft for it, so its
    // callers do not have to handle zero.
    object->getParagraph(0)->setHorAlignment(0);
    EXPECT_EQ(object->getHorAlignment(), RDParagraph::AlignLeft);
}

TEST_F(TextObjectTest, TextFormatOptionsApplyWhatTheirMaskSays)
{
    RDTextObject* object = textObject(u"x");
    RDTextObject::TextFormatOptions options;
    // All three values below are filled in, but the mask names only two. suppressIfDuplicated is
    // set to 1 without its bit and must therefore still read 0 afterwards.
    options.mask = RDTextObject::MaxLinesOption | RDTextObject::SuppressBlankLinesOption;
    options.maxNumberOfLines = 4;
    options.suppressIfDuplicated = 1;
    options.suppressBlankLines = 1;
    object->setTextFormatOptions(options);
    RDTextObject::TextFormatOptions read;
    object->getTextFormatOptions(read);
    EXPECT_EQ(read.mask, 7);
    EXPECT_EQ(read.maxNumberOfLines, 4);
    EXPECT_EQ(read.suppressIfDuplicated, 0) << "its bit was not in the mask";
    EXPECT_EQ(read.suppressBlankLines, 1);
}

TEST_F(TextObjectTest, CommonFontAndColourMarksWhatDiffers)
{
    RDTextObject* object = textObject(u"a", font(), 0x10);
    // The second run repeats the first one's font but differs in colour and in spacing, here 5.
    ASSERT_EQ(object->getTextDefinition()->appendTextWithFont(CString(u"b"), font(), 0x20, 5, true), 0u);
    CSFontDescription description;
    uint32_t colour = 0;
    int32_t spacing = 0;
    ASSERT_TRUE(object->getCommonFontAndColour(description, colour, spacing));
    // Where runs disagree, the result is a marker and not the value of either run. setFontColour
    // accepts the same markers as a request to leave the attribute alone.
    EXPECT_EQ(colour, RDTextObject::MixedColour);
    EXPECT_EQ(spacing, RDTextObject::MixedSpacing);
    EXPECT_TRUE(description.has(CSFontDescription::Face)) << "both runs share the face";
    EXPECT_EQ(text(description.faceName), u"Liberation Sans");
}

TEST_F(TextObjectTest, EmbeddedFieldsCountTwoCharacterPositions)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* object = textObject(u"abcd");
    // A field fills two positions. Inserted at 2 in "abcd" it covers 2 to 4, which moves "cd" to 4
    // to 6 and the end of the text to 6.
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 2), 0u);
    // Position 99 lies past the end and is not refused: the field is appended, and so covers 6 to
    // 8.
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 99), 0u);
    EXPECT_EQ(object->countFieldElements(), 2);
    EXPECT_TRUE(object->hasEmbeddedFields());
    int32_t start = 0;
    int32_t end = 0;
    ASSERT_TRUE(object->getFieldElementRangeAt(0, start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    ASSERT_TRUE(object->getFieldElementRangeAt(1, start, end));
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 8);
    // The index counts fields, not elements or characters, so with two fields 2 is the first one
    // out of range.
    EXPECT_FALSE(object->getFieldElementRangeAt(2, start, end));
    // The count goes up per element, not per text object: one object that embeds the field twice
    // counts as two uses, and removing one element gives back one.
    EXPECT_EQ(field->getUseCount(), 2);
    EXPECT_TRUE(object->removeFieldElementAt(0));
    EXPECT_EQ(object->countFieldElements(), 1);
    EXPECT_EQ(field->getUseCount(), 1);
}

TEST_F(TextObjectTest, DeletingTheEmbeddedFieldRemovesItsElement)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Doomed");
    RDTextObject* object = textObject(u"Total ");
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 6), 0u);
    ASSERT_EQ(object->countFieldElements(), 1);
    // The field is removed through the report, not through the text object, so the object has to
    // drop its element in response. The text around it stays, including the trailing space.
    ASSERT_TRUE(m_report.fields->removeFormulaField(field));
    EXPECT_EQ(object->countFieldElements(), 0);
    EXPECT_EQ(paragraphTexts(*object), std::vector<std::u16string>{u"Total "});
}

TEST_F(TextObjectTest, ADescriptionChangeLaysTheTextOutAgain)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* object = textObject(u"x");
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 1), 0u);
    // The layout has to exist before the field changes, or there would be nothing to lay out
    // again.
    ASSERT_EQ(object->updateLayout(true), 0u);
    const RDTextLayout* before = object->getCachedLayout();
    // Laying out needs a printer device. Without one the test is skipped, since a missing layout
    // then says nothing about the field change.
    if (!before)
        GTEST_SKIP() << "the report's printer has no device to lay out on";
    // Changing the value type reaches the text object just as removing the field does, but here
    // the element must survive and a layout must be present afterwards.
    field->setValueType(RDFieldDefinition::NumberType);
    EXPECT_NE(object->getCachedLayout(), nullptr);
    EXPECT_EQ(object->countFieldElements(), 1) << "only a going field takes its element along";
}

} // namespace

namespace {

TEST_F(TextObjectTest, FontColourChangesOnlyWhatTheDescriptionSets)
{
    RDTextObject* object = textObject(u"a", font(u"Liberation Sans", 200), 0x10);
    // This run differs from the first in face, size, colour and spacing, so an attribute wrongly
    // copied from one run to the other would show.
    ASSERT_EQ(object->getTextDefinition()->appendTextWithFont(CString(u"b"), font(u"Liberation Serif", 240), 0x20, 5,
                  true),
        0u);
    CSFontDescription bold;
    // Only the weight is masked in. Face and size are left unset in the description and must be
    // kept from each run's own font.
    bold.mask = CSFontDescription::Weight;
    bold.weight = 700;
    object->setFontColour(bold, RDTextObject::MixedColour, RDTextObject::MixedSpacing, true);
    const RDParagraph* paragraph = object->getParagraph(0);
    ASSERT_EQ(paragraph->getElementCount(), 2);
    const LogicalFont* first = paragraph->getElement(0)->getFontColour().getFont();
    const LogicalFont* second = paragraph->getElement(1)->getFontColour().getFont();
    EXPECT_EQ(first->getWeight(), 700);
    EXPECT_EQ(first->getSize(), 200) << "the size stays";
    EXPECT_EQ(text(second->getFace()->getName()), u"Liberation Serif") << "the face stays";
    EXPECT_EQ(second->getWeight(), 700);
    EXPECT_EQ(paragraph->getElement(0)->getFontColour().getColour(), 0x10u) << "a mixed colour changes none";
    EXPECT_EQ(paragraph->getElement(1)->getCharacterSpacing(), 5) << "a mixed spacing changes none";
    // A description with nothing masked leaves the fonts alone, while a real colour and spacing
    // are applied to both runs: 0xFF replaces 0x10 and 0x20, and 3 replaces the 5 that the mixed
    // marker had kept.
    object->setFontColour(CSFontDescription(), 0xFF, 3, false);
    EXPECT_EQ(paragraph->getElement(1)->getFontColour().getColour(), 0xFFu);
    EXPECT_EQ(paragraph->getElement(0)->getCharacterSpacing(), 3);
}

TEST_F(TextObjectTest, FontAttributesBuildOnTheCurrentFont)
{
    RDTextObject* object = textObject(u"a", font(u"Liberation Sans", 200));
    // Values that mean no change are an empty face name, size 0 and -1 for a style. This call
    // therefore sets the size to 320 and turns bold on, which reads back as weight 700, and keeps
    // the face.
    EXPECT_TRUE(object->setFontAttributes(CString(), 0, 0, 320, 1, -1, -1, 0));
    const LogicalFont* changed = object->getFont();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getSize(), 320);
    EXPECT_EQ(changed->getWeight(), 700);
    EXPECT_EQ(changed->getItalic(), 0);
    EXPECT_EQ(text(changed->getFace()->getName()), u"Liberation Sans");
    // The second call builds on the result of the first: it changes face and italic, and its size
    // 0 keeps 320 rather than going back to 200.
    EXPECT_TRUE(object->setFontAttributes(CString(u"Liberation Mono"), 0, 0, 0, -1, 1, -1, 0));
    EXPECT_EQ(text(object->getFont()->getFace()->getName()), u"Liberation Mono");
    EXPECT_EQ(object->getFont()->getItalic(), 1);
    EXPECT_EQ(object->getFont()->getSize(), 320);
}

TEST_F(TextObjectTest, ANewDefaultTextObjectIsEmptyInTheDefaultFont)
{
    RDTextObject* object = nullptr;
    ASSERT_EQ(CreateDefaultTextObject(object, m_section), 0u);
    // The new object is handed back through the reference argument and belongs to the caller, so
    // it is wrapped at once and freed even if a later assertion ends the test.
    std::unique_ptr<RDTextObject> owned(object);
    // Empty means one paragraph with no text, not zero paragraphs; that leaves a place for the
    // font checked below.
    EXPECT_EQ(paragraphTexts(*object), std::vector<std::u16string>{u""});
    ASSERT_NE(object->getFont(), nullptr);
    EXPECT_EQ(object->getFont()->getSize(), 200);
}

} // namespace


namespace {

TEST_F(TextObjectTest, ParagraphFormatsAreReadSharedAndAppliedByPart)
{
    RDTextObject* object = textObject(u"x");
    ASSERT_EQ(object->setPlainText(CString(u"one\ntwo\nthree")), 0u);
    ASSERT_EQ(object->getParagraphCount(), 3);
    // One paragraph gets another alignment and a different one gets a tab stop, so exactly these
    // two parts stop being common to all three.
    object->getParagraph(1)->setHorAlignment(RDParagraph::AlignRight);
    ASSERT_TRUE(object->getParagraph(2)->insertTabStop(2, 720));

    RDParagraphFormat common;
    // A part on which the paragraphs disagree loses its mask bit, so only the parts named in the
    // mask may be used.
    ASSERT_TRUE(object->getCommonParagraphFormat(common));
    EXPECT_EQ(common.mask, RDParagraphFormat::LineSpacingPart | RDParagraphFormat::IndentsPart)
        << "alignment and tab stops differ";

    RDParagraphFormat indents;
    indents.mask = RDParagraphFormat::IndentsPart;
    indents.leftIndent = 144;
    // The result tells whether any paragraph changed. The same call again finds the indent already
    // at 144 and answers false.
    EXPECT_TRUE(object->setParagraphFormatAll(indents, true));
    EXPECT_FALSE(object->setParagraphFormatAll(indents, true)) << "nothing changes a second time";
    for (int32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(object->getParagraph(p)->getLeftIndent(), 144) << p;
        EXPECT_EQ(object->getParagraph(p)->getHorAlignment(), p == 1 ? RDParagraph::AlignRight : RDParagraph::AlignLeft)
            << p << ": an unmasked part stays";
    }
    RDParagraphFormat read;
    ASSERT_TRUE(object->getParagraphFormat(read, 2));
    EXPECT_EQ(read.mask, RDParagraphFormat::AllParts);
    EXPECT_EQ(read.tabStops, (std::vector<std::pair<int32_t, int32_t>>{{2, 720}}));
    // The format just read has every part masked in, so an emptied list is an instruction to
    // remove the tab stops. Without that mask bit the list would be ignored and the stop at 720
    // would stay.
    read.tabStops.clear();
    EXPECT_TRUE(object->setParagraphFormat(read, 2, false));
    EXPECT_EQ(object->getParagraph(2)->getTabStopCount(), 0);
    EXPECT_FALSE(object->getParagraphFormat(read, 7));
}

} // namespace

// Replacing the whole text by a string: the new text is built before the
// old one goes, the first paragraph's attributes carry over, and a first
// paragraph without a text run still gives the new runs a font.
namespace {

using ReplaceTextTest = TextObjectTest;

TEST_F(ReplaceTextTest, TheNewTextDropsTheEmbeddedFieldsAndKeepsTheFirstParagraphsAttributes)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* object = textObject(u"abcd", font(u"Liberation Mono"), 0x0000AA);
    // Field and text run differ in font and colour, which makes the source of the new runs'
    // attributes visible in the loop below.
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 0), 0u);
    object->getParagraph(0)->setHorAlignment(RDParagraph::AlignCentre);
    // Alignment and indent are set on the only paragraph there is, yet both paragraphs of the new
    // text must have them.
    object->getParagraph(0)->setLeftIndent(144);
    ASSERT_EQ(object->replaceText(CString(u"one\r\ntwo")), 0u);
    EXPECT_EQ(paragraphTexts(*object), (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(object->countFieldElements(), 0);
    EXPECT_EQ(field->getUseCount(), 0) << "the field is no longer used by the text";
    for (int32_t p = 0; p < object->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = object->getParagraph(p);
        EXPECT_EQ(paragraph->getHorAlignment(), RDParagraph::AlignCentre) << p;
        EXPECT_EQ(paragraph->getLeftIndent(), 144) << p;
        const RDParagraphElement* run = paragraph->getElement(0);
        EXPECT_EQ(run->getFontColour().getFont(), font(u"Liberation Mono"))
            << p << ": the text run's font, not the field's";
        EXPECT_EQ(run->getFontColour().getColour(), 0x0000AAu) << p;
    }
}

TEST_F(ReplaceTextTest, AFirstParagraphWithoutATextRunTakesAFontFromElsewhere)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* onlyField = textObject(u"");
    ASSERT_EQ(onlyField->insertFieldElement(field, font(), 0, 0), 0u);
    RDParagraph* first = onlyField->getParagraph(0);
    // Removal shifts the following elements down, so the loop runs backwards to avoid skipping
    // any. Only the field is meant to remain, which the two assertions after it confirm.
    for (int32_t e = first->getElementCount() - 1; e >= 0; --e) {
        if (first->getElement(e)->isTextElement())
            first->removeElementAt(e);
    }
    ASSERT_EQ(first->getElementCount(), 1);
    ASSERT_TRUE(first->getElement(0)->isFieldElement());
    // With no text run to copy from, the new run must still end up with a font that is not null.
    ASSERT_EQ(onlyField->replaceText(CString(u"x")), 0u);
    EXPECT_EQ(paragraphTexts(*onlyField), (std::vector<std::u16string>{u"x"}));
    EXPECT_NE(onlyField->getParagraph(0)->getElement(0)->getFontColour().getFont(), nullptr)
        << "a new text object's font";

    RDTextObject* empty = textObject(u"second", font(u"Liberation Mono"), 0x00AA00);
    // An element-free paragraph now comes first and "second" moves to index 1, so getFont finds
    // nothing although the object does contain a text run.
    ASSERT_TRUE(empty->insertParagraph(new RDParagraph(m_report.definition), 0));
    ASSERT_EQ(empty->getParagraph(0)->getElementCount(), 0);
    EXPECT_EQ(empty->getFont(), nullptr);
    // The doubled line feed gives an empty middle paragraph. Font and colour come from the old run
    // at index 1, which has to be read before the old paragraphs are dropped.
    ASSERT_EQ(empty->replaceText(CString(u"a\n\nb")), 0u);
    EXPECT_EQ(paragraphTexts(*empty), (std::vector<std::u16string>{u"a", u"", u"b"}));
    EXPECT_EQ(empty->getFont(), font(u"Liberation Mono")) << "the first text run's font, from the second paragraph";
    EXPECT_EQ(empty->getTextColour(), 0x00AA00u);
}

TEST_F(ReplaceTextTest, InInstanceModeOnlyTheInstanceTextIsSet)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* object = textObject(u"design");
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 0), 0u);
    // The snapshot includes the embedded field's effect on the text, so the last comparison would
    // notice a lost field as well as changed characters.
    const std::vector<std::u16string> design = paragraphTexts(*object);
    m_section->enterInstanceMode();
    // The same call that dropped the field in the design test above must leave it in place here,
    // because in instance mode it sets a value on top of the design.
    ASSERT_EQ(object->replaceText(CString(u"instance")), 0u);
    CString value;
    object->getText(value, true);
    EXPECT_EQ(text(value), u"instance");
    EXPECT_EQ(object->countFieldElements(), 1) << "the design keeps its field";
    EXPECT_EQ(paragraphTexts(*object), design);
}

} // namespace
