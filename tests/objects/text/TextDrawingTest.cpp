// A text object drawn in the designer: its lines land inside its bounds,
// where its paragraph alignment puts them.
#include "foundation/drawing/CSPort.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/objects/text/TextObjectTestSupport.h"

using namespace texttest;

namespace {

class TextDrawingTest : public TextObjectTest {
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        Printer* printer = m_report.definition->getPrinter();
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (!printer || !printer->isReady())
            GTEST_SKIP() << "the report's printer has no device to measure on";
        ASSERT_TRUE(m_canvas.ready());
        m_screen.setParentPort(&printer->getPort());
    }
    void TearDown() override
    {
        // Unhooks the printer's port before the base class tears the report down, so the screen
        // port does not keep pointing at it.
        m_screen.setParentPort(nullptr);
        TextObjectTest::TearDown();
    }
    // The ink of `object` drawn at the canvas's origin, in pixels.
    RECT drawn(RDTextObject& object)
    {
        object.drawContent(m_screen, 0, 0, 0);
        // Searches the whole canvas, so ink outside the object's bounds shows up as well.
        return m_canvas.inkBounds(RECT{0, 0, m_canvas.width(), m_canvas.height()});
    }

    // 96 pixels an inch: 15 twips a pixel.
    porttest::Canvas m_canvas{400, 120};
    // Built on the canvas's device context, so it must stay declared after the canvas.
    CSPort m_screen{&m_canvas.dc()};
};

TEST_F(TextDrawingTest, TheTextLandsInsideTheObjectWhereItsAlignmentSays)
{
    RDTextObject* object = textObject(u"Left", font(u"Liberation Sans", 240));
    // At 15 twips a pixel these bounds run from 300 / 15 = 20 to 4800 / 15 = 320 across, and from
    // 20 to 900 / 15 = 60 down.
    object->setBounds(RECT{300, 300, 4800, 900});
    const RECT left = drawn(*object);
    ASSERT_LT(left.left, left.right) << "something was drawn";
    EXPECT_GE(left.left, 20);
    EXPECT_LE(left.right, 320);
    EXPECT_GE(left.top, 20);
    EXPECT_LE(left.bottom, 60);
    EXPECT_LT(left.left, 30) << "left aligned text starts at the object's left edge";

    RDTextObject* right = textObject(u"Left", font(u"Liberation Sans", 240));
    right->setBounds(RECT{300, 300, 4800, 900});
    right->setHorAlignment(RDParagraph::AlignRight);
    // A second canvas, because the ink of the first text would widen the bounds measured here.
    porttest::Canvas fresh{400, 120};
    CSPort screen{&fresh.dc()};
    screen.setParentPort(&m_report.definition->getPrinter()->getPort());
    right->drawContent(screen, 0, 0, 0);
    const RECT ink = fresh.inkBounds(RECT{0, 0, fresh.width(), fresh.height()});
    screen.setParentPort(nullptr);
    EXPECT_GT(ink.right, 300) << "right aligned text ends at the object's right edge";
    EXPECT_LE(ink.right, 320);
    // Text and font are the same, so alignment may move the ink but not change its width.
    EXPECT_EQ(ink.right - ink.left, left.right - left.left) << "the same text is as wide";
}

} // namespace
