// The text objects a grid makes for its labels: with the grid's format
// they take its font, colour, alignment and border values; without one the
// designer's font for new text.
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObjectInCrossTab.h"
#include "tests/objects/text/TextObjectTestSupport.h"

#include <memory>

using namespace texttest;

namespace {

// The labels take the real border format, whose values can be read back.
class TextObjectInCrossTabTest : public TextObjectTest {
protected:
    // The order matters: setMakers hands back the makers in force, which are saved, and the real
    // ones are installed before the base fixture sets up, so that objects made from then on get
    // real borders.
    void SetUp() override
    {
        m_borders = RDAdornmentTypeInterface::setMakers(nullptr);
        RDAdornmentType::installMakers();
        TextObjectTest::SetUp();
    }
    // In reverse: the base fixture is torn down first, while the makers its objects were built
    // with are still installed, and then the former ones return.
    void TearDown() override
    {
        TextObjectTest::TearDown();
        RDAdornmentTypeInterface::setMakers(m_borders);
    }
    const RDAdornmentTypeInterface::Makers* m_borders = nullptr;
};

// Makes the same label three times with the alignment as the one difference; text, font and border
// have to come out equal each time.
TEST_F(TextObjectInCrossTabTest, ATotalLabelTakesTheGridFormat)
{
    RDTextObject* grid = textObject(u"the grid");
    // Left, right and top get different styles, so a mix-up of these sides shows when the values
    // are read back.
    BorderAttributes border;
    border.leftLineStyle = 1;
    border.rightLineStyle = 2;
    border.topLineStyle = 3;
    border.bottomLineStyle = 1;
    border.tightHorizontal = 1;
    border.hasDropShadow = 1;
    border.borderColor = 0x00112233;
    border.backColor = 0x00445566;
    border.lineWidth = 40;
    border.fillStyle = 2;
    border.gapEnabled = 0;
    border.borderMode = 1;
    border.cornerWidth = 30;
    border.cornerHeight = 50;
    struct Case {
        const char* what;
        int32_t alignment;
        int32_t expectedAlignment;
    };
    // A grid format may leave the alignment at 0; the label's paragraph then has to report
    // AlignLeft.
    const Case cases[] = {
        {"no alignment given", 0, RDParagraph::AlignLeft},
        {"centred", RDParagraph::AlignCentre, RDParagraph::AlignCentre},
        {"right", RDParagraph::AlignRight, RDParagraph::AlignRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextObjectInGridFormat format;
        format.fontName = CString(u"Liberation Serif");
        format.fontSize = 240;
        format.fontWeight = 700;
        format.colour = 0x000000FF;
        format.alignment = c.alignment;
        format.border = border;
        RDTextObjectInCrossTab* made = nullptr;
        ASSERT_EQ(CreateTextObjectInCrossTab(made, m_section, CString(u"Total"), grid, &format), 0u);
        // The label is returned without being added to the section by the test, so the test has to
        // delete it.
        std::unique_ptr<RDTextObjectInCrossTab> label(made);
        EXPECT_EQ(label->getGridObject(), grid);
        EXPECT_EQ(paragraphTexts(*label), std::vector<std::u16string>{u"Total"});
        const RDParagraph* first = label->getParagraph(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getHorAlignment(), c.expectedAlignment);
        ASSERT_GT(first->getElementCount(), 0);
        const RDFontColour& fontColour = first->getElement(0)->getFontColour();
        EXPECT_EQ(fontColour.getColour(), 0x000000FFu);
        ASSERT_NE(fontColour.getFont(), nullptr);
        // Compared by pointer: name, size and weight of the format have to lead to the same shared
        // font.
        EXPECT_EQ(fontColour.getFont(), font(u"Liberation Serif", 240, 700));

        // The cast relies on the makers installed in SetUp; the border values are read back
        // through this concrete class.
        const auto* taken = dynamic_cast<const RDAdornmentTypeInstance*>(label->getAdornmentType());
        ASSERT_NE(taken, nullptr);
        BorderAttributes values;
        taken->toBorderAttributes(values);
        EXPECT_EQ(values.leftLineStyle, 1);
        EXPECT_EQ(values.rightLineStyle, 2);
        EXPECT_EQ(values.topLineStyle, 3);
        EXPECT_EQ(values.bottomLineStyle, 1);
        EXPECT_EQ(values.tightHorizontal, 1);
        EXPECT_EQ(values.borderColor, 0x00112233u);
        EXPECT_EQ(values.backColor, 0x00445566u);
        EXPECT_EQ(values.lineWidth, 40);
        EXPECT_EQ(values.fillStyle, 2);
        EXPECT_EQ(values.gapEnabled, 0);
        EXPECT_EQ(values.borderMode, 1);
        EXPECT_EQ(values.cornerWidth, 30);
        EXPECT_EQ(values.cornerHeight, 50);
        // Rounded corners with one style all round clear the shadow; these
        // styles differ, so it stays.
        EXPECT_EQ(values.hasDropShadow, 1);
    }
}

TEST_F(TextObjectInCrossTabTest, WithoutAGridFormatTheLabelTakesTheNewTextFont)
{
    RDTextObject* grid = textObject(u"the grid");
    RDTextObjectInCrossTab* made = nullptr;
    ASSERT_EQ(CreateTextObjectInCrossTab(made, m_section, CString(u"Total"), grid, nullptr), 0u);
    std::unique_ptr<RDTextObjectInCrossTab> label(made);
    // No format was given, so the label falls back to colour 0 and a font of size 200.
    const RDFontColour& fontColour = label->getParagraph(0)->getElement(0)->getFontColour();
    EXPECT_EQ(fontColour.getColour(), 0u);
    ASSERT_NE(fontColour.getFont(), nullptr);
    EXPECT_EQ(fontColour.getFont()->getSize(), 200);
}

TEST_F(TextObjectInCrossTabTest, ALabelOfAReportWithoutFontsIsNotMade)
{
    TextObjectInGridFormat format;
    format.fontName = CString(u"Liberation Sans");
    format.fontSize = 200;
    RDTextObjectInCrossTab* made = nullptr;
    // The null section leaves no report to take a font from, so a filled format does not help: the
    // call fails with MemoryFull and leaves made null for the caller.
    EXPECT_EQ(CreateTextObjectInCrossTab(made, nullptr, CString(u"Total"), nullptr, &format), Status::MemoryFull);
    EXPECT_EQ(made, nullptr);
}

} // namespace
