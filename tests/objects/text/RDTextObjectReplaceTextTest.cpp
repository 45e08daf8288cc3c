// Replacing a text object's whole text by a string: the new text is built
// before the old one goes, the first paragraph's attributes carry over, and
// a first paragraph without a text run still gives the new runs a font.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "tests/objects/text/TextObjectTestSupport.h"

namespace texttest {
namespace {

using ReplaceTextTest = TextObjectTest;

// The alias reuses the TextObjectTest fixture unchanged while listing these tests under a suite
// name of their own.
TEST_F(ReplaceTextTest, TheNewTextDropsTheEmbeddedFieldsAndKeepsTheFirstParagraphsAttributes)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* object = textObject(u"abcd", font(u"Liberation Mono"), 0x0000AA);
    // The field goes in at position 0 with its own font and colour 0, so the checks below can tell
    // whether the new runs took their look from the field or from the text run.
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 0), 0u);
    object->getParagraph(0)->setHorAlignment(RDParagraph::AlignCentre);
    object->getParagraph(0)->setLeftIndent(144);
    // A carriage return with its line feed is one break, so this gives two paragraphs, not three.
    // The second has no old counterpart and must still get the alignment and indent set on
    // paragraph 0.
    ASSERT_EQ(object->replaceText(CString(u"one\r\ntwo")), 0u);
    EXPECT_EQ(paragraphTexts(*object), (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(object->countFieldElements(), 0);
    EXPECT_EQ(field->getUseCount(), 0) << "the field is no longer used by the text";
    for (int32_t p = 0; p < object->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = object->getParagraph(p);
        EXPECT_EQ(paragraph->getHorAlignment(), RDParagraph::AlignCentre) << p;
        EXPECT_EQ(paragraph->getLeftIndent(), 144) << p;
        const RDParagraphElement* run = paragraph->getElement(0);
        EXPECT_EQ(run->getFontColour().getFont(), font(u"Liberation Mono")) << p << ": the text run's font, not the field's";
        EXPECT_EQ(run->getFontColour().getColour(), 0x0000AAu) << p;
    }
}

TEST_F(ReplaceTextTest, AFirstParagraphWithoutATextRunTakesAFontFromElsewhere)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* onlyField = textObject(u"");
    ASSERT_EQ(onlyField->insertFieldElement(field, font(), 0, 0), 0u);
    RDParagraph* first = onlyField->getParagraph(0);
    // Going from the last element to the first keeps the remaining indices valid, since a removal
    // moves later elements down.
    for (int32_t e = first->getElementCount() - 1; e >= 0; --e) {
        if (first->getElement(e)->isTextElement())
            first->removeElementAt(e);
    }
    ASSERT_EQ(first->getElementCount(), 1);
    ASSERT_TRUE(first->getElement(0)->isFieldElement());
    // No text run is left anywhere in the object, so there is no font to carry over. The test asks
    // only for some font, not a particular one.
    ASSERT_EQ(onlyField->replaceText(CString(u"x")), 0u);
    EXPECT_EQ(paragraphTexts(*onlyField), (std::vector<std::u16string>{u"x"}));
    EXPECT_NE(onlyField->getParagraph(0)->getElement(0)->getFontColour().getFont(), nullptr)
        << "a new text object's font";

    RDTextObject* empty = textObject(u"second", font(u"Liberation Mono"), 0x00AA00);
    // The new paragraph has no elements and pushes "second" to index 1. getFont then answers null
    // although the second paragraph has a font, so the replacement has to search past the first
    // paragraph.
    ASSERT_TRUE(empty->insertParagraph(new RDParagraph(m_report.definition), 0));
    ASSERT_EQ(empty->getParagraph(0)->getElementCount(), 0);
    EXPECT_EQ(empty->getFont(), nullptr);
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
    // Taken after the field is inserted and before instance mode starts, so it is the design that
    // must come through unchanged.
    const std::vector<std::u16string> design = paragraphTexts(*object);
    m_section->enterInstanceMode();
    ASSERT_EQ(object->replaceText(CString(u"instance")), 0u);
    CString value;
    // In instance mode getText answers the instance text, while paragraphTexts still reads the
    // design paragraphs.
    object->getText(value, true);
    EXPECT_EQ(text(value), u"instance");
    EXPECT_EQ(object->countFieldElements(), 1) << "the design keeps its field";
    EXPECT_EQ(paragraphTexts(*object), design);
}

} // namespace
} // namespace texttest
