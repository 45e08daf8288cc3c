// Text definitions written into the editor's rich-text control and read
// back: what survives the trip, and what the conversion loses on purpose.
#include "designer/format/RVRichEditCtrl.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/TypeFace.h"
#include "tests/designer/format/RichTextTestSupport.h"

namespace {

using richtexttest::text;

class RVTextConverterStoryTest : public richtexttest::RichTextTest {
protected:
    // The definition loaded into a new control and read back from it.
    std::unique_ptr<RDTextDefinition> roundTrip(const RDTextDefinition& source, uint32_t readStatus = 0)
    {
        RVTextConverter converter(m_report.definition);
        EXPECT_EQ(converter.loadTextDefinition(source, m_control), 0u);
        auto read = std::make_unique<RDTextDefinition>();
        EXPECT_EQ(converter.readTextDefinition(*read, m_control), readStatus);
        return read;
    }
    const std::u16string& story() const { return m_control.story().text(); }

    RVRichEditCtrl m_control;
};

const RDTextElement& converterTextAt(const RDParagraph& paragraph, int32_t index)
{
    const RDParagraphElement* element = paragraph.getElement(index);
    EXPECT_TRUE(element && element->isTextElement());
    return *static_cast<const RDTextElement*>(element);
}

TEST_F(RVTextConverterStoryTest, ParagraphsRunsFieldsAndFormatsComeBackAsTheyWent)
{
    RDTextDefinition source;
    RDParagraph& first = addParagraph(source);
    addText(first, u"Sans ", font(u"Liberation Sans", 200), 0x0000FF, -20);
    addText(first, u"Serif ", font(u"Liberation Serif", 240, 700), 0x00FF00, 40);
    addField(first, m_total, font(u"Liberation Mono", 180), 0xFF0000);
    first.setLeftIndent(360);
    first.setFirstLineIndent(180);
    first.setRightIndent(90);
    first.setHorAlignment(RDParagraph::AlignCentre);
    first.setLineSpacing(0x18000, RDParagraph::MultipleSpacing);
    for (const auto& [alignment, position] : {std::pair{1, 720}, {2, 1440}, {3, 2160}, {5, 2880}})
        EXPECT_TRUE(first.insertTabStop(alignment, position));
    RDParagraph& second = addParagraph(source);
    addText(second, u"Exact", font(), 0);
    second.setLineSpacing(300, RDParagraph::ExactSpacing);
    second.setReadingOrder(1);
    second.setHorAlignment(RDParagraph::AlignRight);
    RDParagraph& third = addParagraph(source);
    addText(third, u"Justified", font(), 0);
    third.setHorAlignment(RDParagraph::AlignJustified);

    const std::unique_ptr<RDTextDefinition> read = roundTrip(source);
    EXPECT_EQ(std::count(story().begin(), story().end(), u'\r'), 3) << "two breaks and the story's own mark";
    ASSERT_EQ(read->getParagraphCount(), 3);

    const RDParagraph& back = *read->getParagraph(0);
    ASSERT_EQ(back.getElementCount(), 3);
    const RDTextElement& sans = converterTextAt(back, 0);
    EXPECT_EQ(text(sans.getText()), u"Sans ");
    EXPECT_EQ(sans.getFontColour().getFont(), font(u"Liberation Sans", 200)) << "the manager's shared font";
    EXPECT_EQ(sans.getFontColour().getColour(), 0x0000FFu);
    EXPECT_EQ(sans.getCharacterSpacing(), -20);
    const RDTextElement& serif = converterTextAt(back, 1);
    EXPECT_EQ(serif.getFontColour().getFont(), font(u"Liberation Serif", 240, 700));
    EXPECT_EQ(serif.getFontColour().getColour(), 0x00FF00u);
    EXPECT_EQ(serif.getCharacterSpacing(), 40);
    ASSERT_TRUE(back.getElement(2)->isFieldElement());
    const auto* field = static_cast<const RDFieldElement*>(back.getElement(2));
    EXPECT_EQ(field->getFieldDefinition(), m_total);
    EXPECT_EQ(field->getFontColour().getFont(), font(u"Liberation Mono", 180));
    EXPECT_EQ(field->getFontColour().getColour(), 0xFF0000u);
    EXPECT_EQ(back.getLeftIndent(), 360);
    EXPECT_EQ(back.getFirstLineIndent(), 180);
    EXPECT_EQ(back.getRightIndent(), 90);
    EXPECT_EQ(back.getHorAlignment(), RDParagraph::AlignCentre);
    EXPECT_EQ(back.getLineSpacing(), 0x18000u);
    EXPECT_EQ(back.getLineSpacingKind(), RDParagraph::MultipleSpacing);
    ASSERT_EQ(back.getTabStopCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back.getTabStop(i)->getPosition(), first.getTabStop(i)->getPosition());
        EXPECT_EQ(back.getTabStop(i)->getAlignment(), first.getTabStop(i)->getAlignment());
    }
    const RDParagraph& exact = *read->getParagraph(1);
    EXPECT_EQ(exact.getLineSpacing(), 300u);
    EXPECT_EQ(exact.getLineSpacingKind(), RDParagraph::ExactSpacing);
    EXPECT_EQ(exact.getReadingOrder(), 1);
    EXPECT_EQ(exact.getHorAlignment(), RDParagraph::AlignRight);
    EXPECT_EQ(read->getParagraph(2)->getHorAlignment(), RDParagraph::AlignJustified);
    EXPECT_EQ(text(converterTextAt(*read->getParagraph(2), 0).getText()), u"Justified");
}

TEST_F(RVTextConverterStoryTest, TheFieldShowsItsHiddenKeyAndFormulaNameInBraces)
{
    RDTextDefinition source;
    RDParagraph& paragraph = addParagraph(source);
    addText(paragraph, u"Sum: ", font(), 0);
    addField(paragraph, m_total, font(), 0);
    (void)roundTrip(source);
    EXPECT_EQ(story(), u"Sum: {1@Total}\r");
    RichCharFormat key;
    m_control.story().getCharFormat(6, 7, key);
    EXPECT_TRUE(key.hidden);
    RichCharFormat name;
    m_control.story().getCharFormat(7, 13, name);
    EXPECT_FALSE(name.hidden);
    EXPECT_EQ(m_control.getEmbeddedFieldCount(), 1);
}

TEST_F(RVTextConverterStoryTest, TheDocumentedLossesHappenExactly)
{
    RDTextDefinition source;
    RDParagraph& paragraph = addParagraph(source);
    addText(paragraph, u"wide", font(), 0, 40000);
    paragraph.setHorAlignment(0);
    EXPECT_TRUE(paragraph.insertTabStop(4, 720));
    const std::unique_ptr<RDTextDefinition> read = roundTrip(source);
    const RDParagraph& back = *read->getParagraph(0);
    EXPECT_EQ(back.getHorAlignment(), RDParagraph::AlignLeft) << "the default alignment is written as left";
    ASSERT_EQ(back.getTabStopCount(), 1);
    EXPECT_EQ(back.getTabStop(0)->getAlignment(), 1) << "tab alignment 4 is written as left";
    EXPECT_NE(converterTextAt(back, 0).getCharacterSpacing(), 40000) << "the style number holds 16 bits";
}

TEST_F(RVTextConverterStoryTest, AutomaticColourReadsBlack)
{
    RichTextStory& story = m_control.story();
    ASSERT_TRUE(story.replaceText(0, 0, CString(u"auto"), nullptr));
    RichCharFormat colour;
    colour.mask = RichCharFormat::Colour;
    colour.autoColour = true;
    colour.colour = 0x123456;
    story.setCharFormat(0, 4, colour);
    RVTextConverter converter(m_report.definition);
    RDTextDefinition read;
    ASSERT_EQ(converter.readTextDefinition(read, m_control), 0u);
    EXPECT_EQ(converterTextAt(*read.getParagraph(0), 0).getFontColour().getColour(), 0u);
}

TEST_F(RVTextConverterStoryTest, AnEmptyStoryReadsAsOneParagraphWithOneEmptyRun)
{
    RDTextDefinition empty;
    const std::unique_ptr<RDTextDefinition> read = roundTrip(empty);
    EXPECT_EQ(story(), u"\r") << "an empty definition leaves the control empty";
    ASSERT_EQ(read->getParagraphCount(), 1);
    ASSERT_EQ(read->getParagraph(0)->getElementCount(), 1);
    EXPECT_EQ(text(converterTextAt(*read->getParagraph(0), 0).getText()), u"");
}

TEST_F(RVTextConverterStoryTest, TextBetweenAKeyAndItsBraceIsDropped)
{
    RDTextDefinition source;
    RDParagraph& paragraph = addParagraph(source);
    addField(paragraph, m_total, font(), 0);
    addText(paragraph, u" after", font(), 0);
    RVTextConverter converter(m_report.definition);
    ASSERT_EQ(converter.loadTextDefinition(source, m_control), 0u);
    const int32_t brace = static_cast<int32_t>(story().find(u'}'));
    ASSERT_TRUE(m_control.story().replaceText(brace, brace, CString(u"typed"), nullptr));
    RDTextDefinition read;
    ASSERT_EQ(converter.readTextDefinition(read, m_control), 0u);
    const RDParagraph& back = *read.getParagraph(0);
    ASSERT_EQ(back.getElementCount(), 2);
    EXPECT_TRUE(back.getElement(0)->isFieldElement());
    EXPECT_EQ(text(back.getElement(1)->getText()), u" after");
}

TEST_F(RVTextConverterStoryTest, ABraceBeforeVisibleTextIsOrdinaryAndAnUnknownKeyFailsKeepingWhatWasRead)
{
    RichTextStory& story = m_control.story();
    ASSERT_TRUE(story.replaceText(0, 0, CString(u"a{b}\r{9x}"), nullptr));
    RichCharFormat hidden;
    hidden.mask = RichCharFormat::Hidden;
    hidden.hidden = true;
    story.setCharFormat(6, 7, hidden);
    RVTextConverter converter(m_report.definition);
    RDTextDefinition read;
    EXPECT_EQ(converter.readTextDefinition(read, m_control), Status::NotSupported);
    ASSERT_EQ(read.getParagraphCount(), 2) << "the failing paragraph stays, so does the one before";
    EXPECT_EQ(text(read.getParagraph(0)->getElement(0)->getText()), u"a{b}");
}

} // namespace
