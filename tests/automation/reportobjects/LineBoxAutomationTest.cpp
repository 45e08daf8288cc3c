// Lines and boxes as a host moves and styles them through ILineObject and
// IBoxObject: which end a put moves, the least extents, sections that grow
// to hold them, line styles and thickness, and a box's rounded corners.
#include "automation/reportobjects/DrawingObjectMembers.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "tests/automation/reportobjects/ReportObjectKindsFixture.h"

namespace {

// An interface-specific failure code: 31431 plus 0x200 is 0x7CC7, which gives 0x80047CC7. COM
// keeps the codes below 0x200 of this facility for itself, hence the offset. The shadow error that
// follows is one higher, 0x80047CC8.
constexpr HRESULT roundedMustCloseError = static_cast<HRESULT>(0x80040000 | (31431 + 0x200));
constexpr HRESULT roundedHasNoShadowError = static_cast<HRESULT>(0x80040000 | (31432 + 0x200));

// Each test adds a line or box at known coordinates, puts one edge or style through the interface,
// and reads the outcome from the interface, the model or the section's height. The details are
// 1500 high at the start, so a put beyond that shows as growth and one within it leaves the height
// alone.
class LineBoxAutomationTest : public ReportObjectKindsFixture {
protected:
    void SetUp() override
    {
        initialise(0);
        detailSection()->setHeight(1500);
    }
    // Without a model it gives a point at -1, -1, which matches no end the tests expect, so a
    // missing model shows as a failed comparison and not as a null access.
    template <typename Object> static POINT endOf(Object* object)
    {
        const RDDrawingObject* model = modelOf<RDDrawingObject>(object);
        return model ? model->getEndPoint() : POINT{-1, -1};
    }
};

TEST_F(LineBoxAutomationTest, AHorizontalLineKeepsSixtyTwipsBetweenItsEnds)
{
    struct Case {
        const char* name;
        bool right;
        LONG value;
        HRESULT expected;
    };
    // The line runs from 1000 to 3000. A left end of 2940 leaves exactly 60 and is taken, 2941
    // leaves 59 and is refused; from the other side 1060 and 1059 do the same.
    const Case cases[] = {
        {"left at 60 short of the end", false, 2940, S_OK},
        {"left closer than 60", false, 2941, E_INVALIDARG},
        {"right 60 from the start", true, 1060, S_OK},
        {"right closer than 60", true, 1059, E_INVALIDARG},
        {"negative left", false, -1, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        // A new line for each case, so an accepted put does not shift the ends the next case
        // starts from.
        ComPtr<ILineObject> line = addLine(detailSection(), 1000, 100, 3000, 100);
        ASSERT_TRUE(line) << c.name;
        ASSERT_TRUE(modelOf<RDLineObject>(line.get())->isHorizontal()) << c.name;
        const HRESULT result = c.right ? line->put_Right(c.value) : line->put_Left(c.value);
        EXPECT_EQ(result, c.expected) << c.name;
        LONG right = 0;
        ASSERT_EQ(line->get_Right(&right), S_OK);
        // The right end takes the new value after an accepted put of the right. In the other
        // cases, accepted left puts included, it must still be 3000.
        EXPECT_EQ(right, c.right && c.expected == S_OK ? c.value : 3000) << c.name << ": the end point";
        if (c.right && c.expected == S_OK) {
            LONG left = 0;
            ASSERT_EQ(line->get_Left(&left), S_OK);
            EXPECT_EQ(left, 1000) << c.name << ": the left end stays";
        }
    }
}

TEST_F(LineBoxAutomationTest, AVerticalLineMovesWholeAndGrowsTheSectionItEndsIn)
{
    RDSection* footer = pageFooterSection();
    // The line below starts in the details and ends in this footer, so the footer has to come
    // later in the report for the case to hold.
    ASSERT_EQ(definition->getSectionIndex(footer) > definition->getSectionIndex(detailSection()), true);
    footer->setHeight(3000);
    // The bottom of 1000 is measured within the footer, not from the top of the details where the
    // line starts.
    ComPtr<ILineObject> line = addLine(detailSection(), 500, 200, 500, 1000, footer);
    ASSERT_TRUE(line);
    ASSERT_FALSE(modelOf<RDLineObject>(line.get())->isHorizontal());
    // Moving one side of a vertical line moves the whole line, so the left reads 800 too and the
    // line stays vertical.
    EXPECT_EQ(line->put_Right(800), S_OK);
    LONG left = 0;
    LONG right = 0;
    ASSERT_EQ(line->get_Left(&left), S_OK);
    ASSERT_EQ(line->get_Right(&right), S_OK);
    EXPECT_EQ(left, 800);
    EXPECT_EQ(right, 800);

    // 100 is less than the start at 200, but the two are measured in different sections, so the
    // least length does not apply.
    EXPECT_EQ(line->put_Bottom(100), S_OK) << "above its start, in a later section";
    EXPECT_EQ(footer->getHeight(), 3000) << "nothing grows for a bottom inside the end section";
    // Emptied so that the hint looked for below can come from the next put alone.
    view.changes.clear();
    EXPECT_EQ(line->put_Bottom(5000), S_OK);
    EXPECT_EQ(footer->getHeight(), 5000) << "the end section grows, not the line's own";
    EXPECT_EQ(detailSection()->getHeight(), 1500);
    EXPECT_NE(std::find(view.hints().begin(), view.hints().end(), 1000), view.hints().end());
    ComPtr<ISection> end;
    ASSERT_EQ(line->get_EndSection(end.out()), S_OK);
    EXPECT_EQ(SectionOfInterface(end.get()), footer);

    // The same line with both ends in one section, where the least bottom is 200 + 60 = 260. 259
    // is refused and the end stays at 1000.
    ComPtr<ILineObject> within = addLine(detailSection(), 500, 200, 500, 1000);
    EXPECT_EQ(within->put_Bottom(259), E_INVALIDARG) << "within one section a line keeps 60 twips";
    EXPECT_EQ(endOf(within.get()).y, 1000);
}

TEST_F(LineBoxAutomationTest, AHorizontalLinesTopMovesItsEndPointAndGrowsItsSection)
{
    ComPtr<ILineObject> line = addLine(detailSection(), 1000, 100, 3000, 100);
    view.changes.clear();
    // For a horizontal line the top carries the end point with it, so the bottom reads 2000 as
    // well, and the details grow from 1500 to 2000 to hold the line.
    EXPECT_EQ(line->put_Top(2000), S_OK);
    LONG bottom = 0;
    ASSERT_EQ(line->get_Bottom(&bottom), S_OK);
    EXPECT_EQ(bottom, 2000);
    EXPECT_EQ(detailSection()->getHeight(), 2000);
    EXPECT_NE(std::find(view.hints().begin(), view.hints().end(), 1000), view.hints().end());
}

TEST_F(LineBoxAutomationTest, LineStylesAndThickness)
{
    ComPtr<ILineObject> line = addLine(detailSection(), 1000, 100, 3000, 100);
    // Given a thickness first, so that the zero read after the dotted style is known to come from
    // the style change.
    ASSERT_EQ(line->put_LineThickness(20), S_OK);
    EXPECT_EQ(line->put_LineStyle(lmLSDoubleLine), E_INVALIDARG);
    EXPECT_EQ(line->put_LineStyle(lmLSNoLine), E_INVALIDARG);
    // A value outside the enumeration gets an error of its own, 0x8004790E, while a known style
    // that a line does not take gets E_INVALIDARG.
    EXPECT_EQ(line->put_LineStyle(static_cast<LMLineStyle>(7)), static_cast<HRESULT>(0x80040000 | (30478 + 0x200)));
    ASSERT_EQ(line->put_LineStyle(lmLSDotLine), S_OK);
    // Both start at values the gets are not expected to return, so a get that writes nothing is
    // caught.
    LONG thickness = -1;
    LMLineStyle style = lmLSNoLine;
    ASSERT_EQ(line->get_LineThickness(&thickness), S_OK);
    ASSERT_EQ(line->get_LineStyle(&style), S_OK);
    EXPECT_EQ(thickness, 0) << "a dotted line has no thickness";
    EXPECT_EQ(style, lmLSDotLine);
    // While the line is dotted a thickness of 20 is refused, though 20 was accepted at the start;
    // zero still passes.
    EXPECT_EQ(line->put_LineThickness(20), E_INVALIDARG);
    EXPECT_EQ(line->put_LineThickness(0), S_OK);
    // Back on a single line the thickness can be put again, from 0 up to and including 70.
    ASSERT_EQ(line->put_LineStyle(lmLSSingleLine), S_OK);
    EXPECT_EQ(line->put_LineThickness(70), S_OK);
    EXPECT_EQ(line->put_LineThickness(71), E_INVALIDARG);
    EXPECT_EQ(line->put_LineThickness(-1), E_INVALIDARG);
    LMObjectKind kind = lmFieldObject;
    ASSERT_EQ(line->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmLineObject);
}

TEST_F(LineBoxAutomationTest, LinePutsNeedTheDesign)
{
    ComPtr<ILineObject> line = addLine(detailSection(), 1000, 100, 3000, 100);
    // The mode is set on the section that holds the line, and the line's own puts are refused
    // because of it. It is left again before the test ends, and the end point must still be at
    // 3000.
    detailSection()->enterInstanceMode();
    EXPECT_EQ(line->put_Right(2500), E_ACCESSDENIED);
    EXPECT_EQ(line->put_Bottom(200), E_ACCESSDENIED);
    EXPECT_EQ(line->put_LineThickness(10), E_ACCESSDENIED);
    detailSection()->leaveInstanceMode();
    EXPECT_EQ(endOf(line.get()).x, 3000);
}

TEST_F(LineBoxAutomationTest, ABoxsEdgesMoveApartFromEachOther)
{
    struct Case {
        const char* name;
        bool right;
        LONG value;
        HRESULT expected;
        LONG left;
        LONG endX;
    };
    // The two edges follow different rules. The left may move up to the right edge itself, 3000,
    // leaving no width at all, while the right must stay 60 away from the left, so 1060 passes and
    // 1059 does not.
    const Case cases[] = {
        {"left onto the right edge", false, 3000, S_OK, 3000, 3000},
        {"left past the right edge", false, 3001, E_INVALIDARG, 1000, 3000},
        {"right closer than 60", true, 1059, E_INVALIDARG, 1000, 3000},
        {"right 60 from the left", true, 1060, S_OK, 1000, 1060},
    };
    for (const Case& c : cases) {
        ComPtr<IBoxObject> box = addBox(detailSection(), 1000, 100, 3000, 900);
        ASSERT_TRUE(box) << c.name;
        const HRESULT result = c.right ? box->put_Right(c.value) : box->put_Left(c.value);
        EXPECT_EQ(result, c.expected) << c.name;
        LONG left = 0;
        LONG right = 0;
        ASSERT_EQ(box->get_Left(&left), S_OK);
        ASSERT_EQ(box->get_Right(&right), S_OK);
        // Both edges are checked in each case: an accepted put moves its own edge and leaves the
        // other, and a refused one moves neither.
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(right, c.endX) << c.name;
    }
}

TEST_F(LineBoxAutomationTest, RoundedCornersRuleOutADropShadowAndKeepTheBoxClosed)
{
    ComPtr<IBoxObject> box = addBox(detailSection(), 1000, 100, 3000, 900);
    // The shadow goes on while the corners are still square, the one order in which it is
    // accepted. A corner width alone, with no height yet, is then enough to take it away.
    ASSERT_EQ(box->put_HasDropShadow(VARIANT_TRUE), S_OK);
    ASSERT_EQ(box->put_CornerEllipseWidth(100), S_OK);
    // Starts as true, so the get has to write the false that is expected.
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(box->get_HasDropShadow(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE) << "a rounded corner takes the shadow away";
    ASSERT_EQ(box->put_CornerEllipseHeight(100), S_OK);
    EXPECT_EQ(box->put_HasDropShadow(VARIANT_TRUE), roundedHasNoShadowError);
    // The text is read straight after the failing call, before the next failure puts its own in
    // place.
    EXPECT_EQ(lastErrorText(), u"DropShadow cannot set to be true for rounded corner box object.");
    EXPECT_EQ(box->put_CloseAtPageBreak(VARIANT_FALSE), roundedMustCloseError);
    EXPECT_EQ(lastErrorText(), u"CloseAtPageBreak cannot set to be false for rounded corner box object.");
    // The flag was left false by the shadow check above, so true here has to come from this get.
    ASSERT_EQ(box->get_CloseAtPageBreak(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    EXPECT_EQ(box->put_CornerEllipseHeight(-1), E_INVALIDARG);
    EXPECT_EQ(box->put_CornerEllipseWidth(-1), E_INVALIDARG) << "a negative width is refused as well";
    LONG width = 0;
    ASSERT_EQ(box->get_CornerEllipseWidth(&width), S_OK);
    // The refused -1 must not have replaced the width of 100 put earlier.
    EXPECT_EQ(width, 100);
    LMObjectKind kind = lmFieldObject;
    ASSERT_EQ(box->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmBoxObject);
}

TEST_F(LineBoxAutomationTest, ABoxsLineStyleGoesToAllFourSides)
{
    ComPtr<IBoxObject> box = addBox(detailSection(), 1000, 100, 3000, 900);
    // As with a line, the thickness of 20 is there so that the dashed style can be seen to bring
    // it down to 0.
    ASSERT_EQ(box->put_LineThickness(20), S_OK);
    ASSERT_EQ(box->put_LineStyle(lmLSDashLine), S_OK);
    // The box hands out its adornment as a more general type, and the four side styles are read
    // from the border type. The cast gives null for another kind of adornment, which the next
    // check stops on.
    const RDAdornmentType* border
        = dynamic_cast<const RDAdornmentType*>(modelOf<RDBoxObject>(box.get())->getAdornmentType());
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getLeftLineStyle(), lmLSDashLine);
    EXPECT_EQ(border->getRightLineStyle(), lmLSDashLine);
    EXPECT_EQ(border->getTopLineStyle(), lmLSDashLine);
    EXPECT_EQ(border->getBottomLineStyle(), lmLSDashLine);
    LONG thickness = -1;
    ASSERT_EQ(box->get_LineThickness(&thickness), S_OK);
    EXPECT_EQ(thickness, 0);
    EXPECT_EQ(box->put_LineStyle(lmLSDoubleLine), E_INVALIDARG);
    // A box accepts having no line, which a line object refuses; a double line is refused by both.
    EXPECT_EQ(box->put_LineStyle(lmLSNoLine), S_OK);
}

} // namespace

namespace {

TEST_F(LineBoxAutomationTest, AnEndPointGoesBackWhenThePutAfterItFails)
{
    ComPtr<ILineObject> line = addLine(detailSection(), 500, 200, 500, 1000);
    RDDrawingObject* model = modelOf<RDDrawingObject>(line.get());
    // The helper moves the end point first and then runs the function it is given. When that
    // function fails, its error is passed on and the old end point is put back, so x reads 500
    // again and not 800.
    EXPECT_EQ(DrawingObjectMembers::withEndPoint(*model, POINT{800, 1000}, [] { return E_ACCESSDENIED; }),
        E_ACCESSDENIED);
    EXPECT_EQ(model->getEndPoint().x, 500) << "a refused move leaves the line as it was";
    // The same move with a function that succeeds stays in place, which shows that the step back
    // depends on the result.
    EXPECT_EQ(DrawingObjectMembers::withEndPoint(*model, POINT{800, 1000}, [] { return S_OK; }), S_OK);
    EXPECT_EQ(model->getEndPoint().x, 800);
}

} // namespace
