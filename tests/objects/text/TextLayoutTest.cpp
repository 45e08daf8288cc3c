// Laying a text object's text out through the complex-script formatter on
// the report's printer.
#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "objects/text/RDTextLayout.h"
#include "tests/objects/text/TextObjectTestSupport.h"

using namespace texttest;

namespace {

// Latin words with Hebrew and Arabic between them.
const char16_t* const mixedText = u"Total \u05E1\u05DA \u05D4\u05DB\u05DC and \u0627\u0644\u0645\u062C\u0645\u0648\u0639 "
                                  u"\u0627\u0644\u0643\u0644\u064A 1234 units \u05E9\u05DC\u05D5\u05DD end";

class TextLayoutTest : public TextObjectTest {
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        if (!m_report.definition->getPrinter() || !m_report.definition->getPrinter()->isReady())
            GTEST_SKIP() << "the report's printer has no device to measure on";
    }
    // Lays the object out at `width` twips and a height of 14400, ten inches, so that height does
    // not limit the result. Returns -1 when no layout is cached, which matches none of the counts
    // the tests expect.
    int32_t linesAt(RDTextObject& object, int32_t width)
    {
        object.setSize(SIZE{width, 14400});
        EXPECT_EQ(object.updateLayout(false), 0u);
        return object.getCachedLayout() ? object.getCachedLayout()->getLineCount() : -1;
    }
};

TEST_F(TextLayoutTest, MixedScriptsBreakIntoAStableNumberOfLines)
{
    RDTextObject* object = textObject(mixedText, font(u"DejaVu Sans", 200));
    const int32_t wide = linesAt(*object, 14400);
    const int32_t narrow = linesAt(*object, 1800);
    EXPECT_EQ(wide, 1) << "ten inches hold the whole text";
    EXPECT_GT(narrow, 2) << "an inch and a quarter does not";
    // The layout was just made for this width; asking again must not drift, whether it is reused
    // or built anew.
    EXPECT_EQ(linesAt(*object, 1800), narrow) << "the same width gives the same lines";
    EXPECT_EQ(linesAt(*object, 1800), narrow);
    // The paragraphs, lines and runs are read from the concrete class; a layout of another kind
    // gives null and ends the test below.
    const auto* layout = dynamic_cast<const RDUniscribeTextLayout*>(object->getCachedLayout());
    ASSERT_NE(layout, nullptr);
    int32_t characters = 0;
    for (const auto& paragraph : layout->paragraphs)
        for (const auto& line : paragraph->lines) {
            EXPECT_GT(line->width, 0);
            EXPECT_LE(line->width, 1800) << "no line is wider than the object";
            EXPECT_GT(line->height, 0);
            // lastRun is inclusive and indexes the paragraph's runs. Summing the lengths line by
            // line catches a run that is left out as well as one that two lines claim.
            for (size_t r = line->firstRun; r <= line->lastRun; ++r)
                characters += paragraph->runs[r]->length;
        }
    EXPECT_EQ(characters, CString(mixedText).GetLength()) << "every character is on a line";
}

TEST_F(TextLayoutTest, ARightToLeftParagraphLaysOutAsWell)
{
    RDTextObject* object = textObject(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
                                      u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
        font(u"DejaVu Sans", 240));
    // 1 stands for right to left, the same value that \rtlpar gives an imported paragraph.
    object->setReadingOrder(1);
    const int32_t narrow = linesAt(*object, 1440);
    EXPECT_GE(narrow, 2);
    EXPECT_EQ(linesAt(*object, 1440), narrow);
}

TEST_F(TextLayoutTest, FittingKeepsTheLinesThatFitTheHeight)
{
    RDTextObject* object = textObject(mixedText, font(u"DejaVu Sans", 200));
    object->setSize(SIZE{1800, 14400});
    ASSERT_EQ(object->updateLayout(true), 0u);
    const int32_t all = object->getCachedLayout()->getLineCount();
    // 0 means that nothing had to be cut, not that no line fits.
    EXPECT_EQ(object->getCachedLayout()->getFittedLines(), 0) << "all lines fit";
    ASSERT_GT(all, 2);
    int32_t baseline = 0;
    ASSERT_TRUE(object->getBaseline(baseline));
    EXPECT_GT(baseline, 0);
    // Two lines and a half of height: the text stays laid out whole, two
    // lines of it are kept for drawing.
    const auto* layout = dynamic_cast<const RDUniscribeTextLayout*>(object->getCachedLayout());
    ASSERT_NE(layout, nullptr);
    const int32_t lineHeight = layout->paragraphs.front()->lines.front()->height;
    // Multiplies before dividing, so the half line is not lost: a line height of 233 gives 582,
    // which holds two lines (466) but not three (699).
    object->setSize(SIZE{1800, lineHeight * 5 / 2});
    ASSERT_EQ(object->updateLayout(true), 0u);
    // The layout is fetched again after the update instead of being read through the earlier
    // pointer.
    EXPECT_EQ(object->getCachedLayout()->getLineCount(), all);
    EXPECT_EQ(object->getCachedLayout()->getFittedLines(), 2);
}

TEST_F(TextLayoutTest, EveryParagraphStartsALineAndExactSpacingSetsTheHeight)
{
    RDTextObject* object = textObject(u"x");
    // Two line ends in a row make an empty paragraph in the middle, which still takes up a line;
    // hence three lines.
    ASSERT_EQ(object->setPlainText(CString(u"one\r\n\r\nthree")), 0u);
    // The height is in twips and replaces the one the font would give, for the empty line too.
    object->setLineSpacing(500, RDParagraph::ExactSpacing);
    EXPECT_EQ(linesAt(*object, 14400), 3);
    const auto* layout = dynamic_cast<const RDUniscribeTextLayout*>(object->getCachedLayout());
    ASSERT_NE(layout, nullptr);
    for (const auto& paragraph : layout->paragraphs)
        for (const auto& line : paragraph->lines)
            EXPECT_EQ(line->height, 500);
    int32_t paragraph = -1;
    int32_t line = -1;
    ASSERT_EQ(layout->getParagraphLine(2, paragraph, line), 0u);
    EXPECT_EQ(paragraph, 2);
    EXPECT_EQ(line, 0);
}

TEST_F(TextLayoutTest, WithoutAReportThereIsNothingToLayOutFor)
{
    // Stands alone, in no section and with no report, so there is no printer to measure on. The
    // update reports this by its status, and getLayout answers null.
    RDTextObject object;
    EXPECT_EQ(object.updateLayout(true), Status::NotSupported);
    EXPECT_EQ(object.getLayout(), nullptr);
}

} // namespace
