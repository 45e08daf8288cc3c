// Moving, resizing, reordering and renaming objects through the document's
// history, with what follows them: section heights, line and box ends,
// headings, indents, the charts of a moved cross-tab, the lines of a section
// laid out in lines.
#include "commands/framework/RDMoveMultipleObjectsCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "commands/objects/RDChangeObjectNameCommand.h"
#include "commands/objects/RDMoveObjectOrderCommand.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

using namespace objectcommandstest;

namespace {

// The helpers only build commands. Nothing changes in the report until a test passes one to
// executeCommand, and a test can then step that same change back and forth with undoCommand and
// redoCommand.
class MoveCommandsTest : public ObjectCommandsTest {
protected:
    // x and y are the new place of the object's start in the target section. Boxes and lines also
    // need the end section and end point, since their second corner is placed separately; the
    // text, field, chart and cross-tab moves leave them out.
    RDMoveObjectCommand* moveTo(RDReportObject* object, RDSection* target, int32_t x, int32_t y,
        RDSection* endSection = nullptr, int32_t endX = 0, int32_t endY = 0)
    {
        return new RDMoveObjectCommand(document, object, target, x, y, endSection, endX, endY, 0, 0, 0);
    }
    // The rectangle holds the complete new bounds, not an offset, so passing one of the same size
    // at another place amounts to a move.
    RDChangeObjectBoundsCommand* resize(RDReportObject* object, const RECT& bounds)
    {
        // The guideline values are all 0 here. The test of a field resized on its line builds this
        // command itself, because it has to pass baseline offsets and the old height.
        return new RDChangeObjectBoundsCommand(document, object, bounds, nullptr, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    }
    // A short section to move into.
    RDSection* lowFooter(int32_t height)
    {
        // The same report footer is used on each call, so calling this again in a loop sets the
        // height back for the next case.
        report.definition().changeSectionHeight(reportFooter(), height, true);
        return reportFooter();
    }
};

// The box is moved to the top of a footer 10 high with its end asked for at y 5. Its frame needs
// top 0 + line width 20 = 20, so the footer must grow from 10 to 20 and the end must go from 5 to
// 20. Undo has to bring back three things: the footer's height, the box's section and its old end
// at 100.
TEST_F(MoveCommandsTest, ABoxGrowsItsNewSectionToItsTopAndLineWidthAndRaisesItsEnd)
{
    RDBoxObject* box = placeBox(report.detail(), RECT{0, 0, 1000, 100});
    // The expected 20s below come from this thickness. Checking it first makes a changed default
    // fail here and not as a puzzling height.
    ASSERT_EQ(box->getLineThickness(), 20);
    RDSection* footer = lowFooter(10);
    ASSERT_EQ(document->executeCommand(moveTo(box, footer, 0, 0, footer, 1000, 5)), Status::Ok);
    EXPECT_EQ(footer->getHeight(), 20) << "frame top + 20, not the box's bottom";
    EXPECT_EQ(box->getEndPoint().y, 20);
    EXPECT_EQ(box->getSection(), footer);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(footer->getHeight(), 10);
    EXPECT_EQ(box->getSection(), report.detail());
    EXPECT_EQ(box->getEndPoint().y, 100);
}

// The case gives the line's place in the detail and whether the footer is expected to follow the
// line's bottom after the move.
struct MoveCommandsLineCase {
    const char* name;
    RECT line;
    bool grows;
};

// Both lines go to y 300 in a footer that is only 10 high, so each ends outside it. The horizontal
// one must pull the height along, while the vertical one must leave it at 10.
TEST_F(MoveCommandsTest, AVerticalLineNeverGrowsItsSectionAndAHorizontalOneDoes)
{
    const MoveCommandsLineCase cases[] = {
        {"vertical", RECT{500, 0, 500, 800}, false},
        {"horizontal", RECT{0, 100, 1000, 100}, true},
    };
    for (const MoveCommandsLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        RDLineObject* line = placeLine(report.detail(), c.line);
        RDSection* footer = lowFooter(10);
        // The end keeps the line's own length: the vertical line ends at 300 + 800 - 0 = 1100, the
        // horizontal one at 300 + 100 - 100 = 300.
        ASSERT_EQ(document->executeCommand(moveTo(line, footer, c.line.left, 300, footer, c.line.right,
                      300 + c.line.bottom - c.line.top)),
            Status::Ok);
        // The expected height is read from the line after the move, so the case does not depend on
        // how the line's bottom follows from its thickness.
        if (c.grows)
            EXPECT_EQ(footer->getHeight(), line->getBounds().bottom);
        else
            EXPECT_EQ(footer->getHeight(), 10);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(footer->getHeight(), 10);
        EXPECT_EQ(line->getSection(), report.detail());
    }
}

// This is the same rule reached through a change of bounds. The vertical line is stretched to 900
// in a section 400 high, which stays at 400; the horizontal line moved to end at 720 makes it 720.
TEST_F(MoveCommandsTest, NewBoundsGrowTheSectionForAHorizontalLineAndNeverForAVerticalOne)
{
    RDSection* footer = lowFooter(400);
    RDLineObject* vertical = placeLine(footer, RECT{500, 0, 500, 300});
    RDLineObject* horizontal = placeLine(footer, RECT{0, 100, 1000, 100});
    // The new rectangle is 20 wide, yet the line still counts as vertical.
    ASSERT_EQ(document->executeCommand(resize(vertical, RECT{500, 0, 520, 900})), Status::Ok);
    EXPECT_EQ(footer->getHeight(), 400);
    ASSERT_EQ(document->executeCommand(resize(horizontal, RECT{0, 700, 1000, 720})), Status::Ok);
    EXPECT_EQ(footer->getHeight(), 720);
    // One undo takes back the horizontal line's change alone. The vertical line keeps its new
    // bounds, and the height is still expected to be 400.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(footer->getHeight(), 400);
    EXPECT_EQ(horizontal->getBounds().top, 100);
}

// One column step is the detail width plus the gap, 2000 + 100 = 2100. A field at 300 moved to
// 2400 lands at the same place in the second column, and the command must turn that back into 2400
// - 2100 = 300.
TEST_F(MoveCommandsTest, AFieldMovedByAWholeColumnStaysInTheFirstColumn)
{
    report.definition().setReportKind(2);
    report.definition().getMultiColumnInfo().detailWidth = 2000;
    report.definition().getMultiColumnInfo().horizontalGap = 100;
    // Without columns there would be no step to take off, so the test would prove nothing.
    ASSERT_TRUE(report.detail()->isInMultipleColumns());
    RDFieldObject* object = field(report.detail(), RECT{300, 0, 800, 200}, u"Column");
    ASSERT_EQ(document->executeCommand(moveTo(object, report.detail(), 300 + 2100, 0)), Status::Ok);
    EXPECT_EQ(object->getBounds().left, 300);
}

// The moved text stands between two other objects. If undo merely appended it, its index would be
// 2 and not 1, which would change the drawing order.
TEST_F(MoveCommandsTest, UndoOfAMovePutsTheObjectBackAtItsIndex)
{
    place(report.detail(), RECT{0, 0, 100, 100});
    RDTextObject* moved = placeText(report.detail(), RECT{200, 0, 600, 200}, u"Moved");
    place(report.detail(), RECT{700, 0, 800, 100});
    ASSERT_EQ(document->executeCommand(moveTo(moved, reportFooter(), 0, 0)), Status::Ok);
    EXPECT_EQ(report.detail()->getObjectCount(), 2);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getReportObjectIndex(moved), 1);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(moved->getSection(), reportFooter());
    // A second undo after the redo shows that the index survives a full round and is not used up
    // by the first undo.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getReportObjectIndex(moved), 1);
}

// Both moves are built while the section still holds three objects, but the second one runs after
// the first object has gone.
TEST_F(MoveCommandsTest, ASelectionsMovesFindEachObjectAfterTheMovesBeforeIt)
{
    RDTextObject* first = placeText(report.detail(), RECT{0, 0, 400, 200}, u"First");
    RDTextObject* second = placeText(report.detail(), RECT{500, 0, 900, 200}, u"Second");
    // This object takes index 1 once the first has left. A move that looked for the second by its
    // old index would hit this one, so its top is checked after the perform and after the redo.
    RDTextObject* third = placeText(report.detail(), RECT{1000, 0, 1400, 200}, u"Third");
    auto* composite = new RDMoveMultipleObjectsCommand(document, RDMoveMultipleObjectsCommand::Move);
    // The first leaves the section, so the second is found one place lower.
    ASSERT_TRUE(composite->addCommand(
        new RDMoveObjectForMultiSelectionCommand(document, first, reportFooter(), 0, 0, nullptr, 0, 0)));
    ASSERT_TRUE(composite->addCommand(new RDMoveObjectInSectionForMultiSelectionCommand(document, second,
        RECT{500, 100, 900, 300}, nullptr, 0, 0, 0, 0, 0, 0)));
    // The two moves form one step in the history, so the single undo below takes both back.
    ASSERT_EQ(document->executeCommand(composite), Status::Ok);
    EXPECT_EQ(first->getSection(), reportFooter());
    EXPECT_EQ(second->getBounds().top, 100);
    EXPECT_EQ(third->getBounds().top, 0);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getReportObjectIndex(first), 0);
    EXPECT_EQ(second->getBounds().top, 0);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(second->getBounds().top, 100);
    EXPECT_EQ(third->getBounds().top, 0);
}

// The order starts as box, text, box. Moving the first box forward puts it behind the next box,
// giving text, second, first; the text in between is passed over and does not count as a step.
TEST_F(MoveCommandsTest, MoveForwardPassesOnlyObjectsOfItsDrawingClass)
{
    TestObject* first = place(report.detail(), RECT{0, 0, 100, 100}, TestObject::Kind::box);
    TestObject* text = place(report.detail(), RECT{200, 0, 300, 100}, TestObject::Kind::text);
    TestObject* second = place(report.detail(), RECT{400, 0, 500, 100}, TestObject::Kind::box);
    using Order = RDMoveObjectOrderCommand;
    auto* command = new Order(document, first, Order::MoveForwardNameId);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(report.detail()->getObject(0), text);
    EXPECT_EQ(report.detail()->getObject(1), second);
    EXPECT_EQ(report.detail()->getObject(2), first);
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, u"Move Forward");

    // The box is now the last of its class, so the command is refused. A refused command must
    // leave no entry in the history, or a later undo would have nothing to take back.
    EXPECT_EQ(document->executeCommand(new Order(document, first, Order::MoveForwardNameId)), Status::NotSupported)
        << "no later box";
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 1);
    EXPECT_EQ(report.detail()->getObject(2), first);
    EXPECT_EQ(document->executeCommand(new Order(document, first, 4131)), Status::NotSupported) << "no order name";

    // This undo reaches the one successful move, as neither refused command stands in front of it.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getObject(0), first);
    EXPECT_EQ(report.detail()->getObject(1), text);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getObject(2), first);
}

// expectedLeft serves two checks: it is the heading's left edge after the resize, and the value
// 2000 also means that the command should carry a heading command.
struct MoveCommandsHeadingCase {
    const char* name;
    RECT heading;
    int32_t expectedLeft;
};

// The field goes from 1000 to 2000. A heading with the same edges, 1000 to 1500, follows it to
// 2000, while one from 1100 to 1400 is taken as placed by hand and stays at 1100.
TEST_F(MoveCommandsTest, AHeadingWithTheFieldsEdgesMovesWithItAndANarrowerOneStays)
{
    const MoveCommandsHeadingCase cases[] = {
        {"same edges", RECT{1000, 0, 1500, 200}, 2000},
        {"narrower", RECT{1100, 0, 1400, 200}, 1100},
    };
    for (const MoveCommandsHeadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first letter of the case name picks the formula name, so each round's field gets a
        // name of its own in the shared report.
        RDFieldObject* object = field(report.detail(), RECT{1000, 0, 1500, 200}, c.name[0] == 's' ? u"Same" : u"Narrow");
        RDFieldHeadingObject* heading = headingOf(object, pageHeader(), c.heading);
        auto* command = resize(object, RECT{2000, 0, 2500, 200});
        // This is checked before the command runs, so the choice to take the heading along must
        // already be made when the command is built.
        EXPECT_EQ(command->hasHeadingCommand(), c.expectedLeft == 2000);
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        EXPECT_EQ(object->getBounds().left, 2000);
        EXPECT_EQ(heading->getBounds().left, c.expectedLeft);
        EXPECT_EQ(heading->getBounds().top, c.heading.top);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(object->getBounds().left, 1000);
        EXPECT_EQ(heading->getBounds().left, c.heading.left);
    }
}

// Answers none, as the indent command is not built, and keeps what it was
// asked.
struct MoveCommandsIndentsProbe {
    // The list is static because make is a plain function without an object to hold it. It
    // outlives a single test, so a test has to clear it first.
    static std::vector<SIZE>& asked()
    {
        static std::vector<SIZE> sizes;
        return sizes;
    }
    static RDReportCommand* make(RDReportDocument*, RDReportObject*, const SIZE& size)
    {
        asked().push_back(size);
        return nullptr;
    }
};

// Three changes are made: the field shrinks from 1000 to 100 wide, then shifts at the same size,
// then the text shrinks. Only the first may ask for indents, with the new size of 100 by 200.
TEST_F(MoveCommandsTest, ResizingAFieldAsksForItsIndentsAndResizingATextDoesNot)
{
    RDObjectCommandMakers makers = GetObjectCommandMakers();
    makers.changeIndents = MoveCommandsIndentsProbe::make;
    // The makers are shared by all commands, so the previous set is kept and put back. Until then
    // the checks are EXPECT, because a failing ASSERT would leave the test with the probe still
    // installed.
    const RDObjectCommandMakers previous = SetObjectCommandMakers(makers);
    MoveCommandsIndentsProbe::asked().clear();
    RDFieldObject* object = field(report.detail(), RECT{0, 0, 1000, 200}, u"Indented");
    RDTextObject* text = placeText(report.detail(), RECT{0, 300, 1000, 500}, u"Text");
    EXPECT_EQ(document->executeCommand(resize(object, RECT{0, 0, 100, 200})), Status::Ok);
    EXPECT_EQ(document->executeCommand(resize(object, RECT{500, 0, 600, 200})), Status::Ok) << "a move keeps the size";
    EXPECT_EQ(document->executeCommand(resize(text, RECT{0, 300, 100, 500})), Status::Ok);
    (void)SetObjectCommandMakers(previous);
    ASSERT_EQ(MoveCommandsIndentsProbe::asked().size(), 1u);
    EXPECT_EQ(MoveCommandsIndentsProbe::asked()[0].cx, 100);
    EXPECT_EQ(MoveCommandsIndentsProbe::asked()[0].cy, 200);
}

struct MoveCommandsLayoutCase {
    const char* name;
    bool onLines;
};

// The upper field grows by 600, from 200 to 800 high, so its bottom comes to 1200 - baseline while
// the next field starts at 900 - baseline. In a section laid out in lines the lower line must give
// way; in a freely placed one the guidelines stay at 400 and 900 and the fields may overlap.
TEST_F(MoveCommandsTest, AFieldResizedOnItsLineKeepsItAndUndoGivesBackBoundsGuidelinesAndHeight)
{
    const MoveCommandsLayoutCase cases[] = {
        {"laid out in lines", true},
        {"placed freely", false},
    };
    for (const MoveCommandsLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a report of its own, so the guidelines and the line layout of the first
        // do not reach the second.
        EditedReport edited;
        RDReportDocument* doc = edited.report.document;
        RDSection* detail = edited.detail();
        if (c.onLines)
            snapToGuidelines(detail);
        edited.definition().changeSectionHeight(detail, 2000, true);
        RDGuideline* upper = detail->addGuideline(400);
        RDGuideline* lower = detail->addGuideline(900);
        // The field is first placed at the top, because its baseline offset can only be read from
        // an existing object; it is then moved onto the guideline.
        RDFieldObject* grown = placeField(detail, RECT{0, 0, 1000, 200}, edited.report.addFormula(u"Grown", u"1"));
        int32_t baseline = 0;
        ASSERT_TRUE(grown->getBaseline(baseline));
        // Each field hangs on its guideline by its baseline.
        grown->setBounds(RECT{0, 400 - baseline, 1000, 600 - baseline});
        ASSERT_TRUE(grown->attachToGuideline(upper));
        RDFieldObject* next =
            placeField(detail, RECT{0, 900 - baseline, 1000, 1100 - baseline}, edited.report.addFormula(u"Next", u"1"));
        ASSERT_TRUE(next->attachToGuideline(lower));
        const RECT grownBefore = grown->getBounds();
        const RECT nextBefore = next->getBounds();
        const int32_t heightBefore = detail->getHeight();
        const Bytes before = edited.records();

        // Dragging the bottom edge down keeps the baseline offset; the
        // guideline values are the new and old offsets and the old height.
        RECT taller = grownBefore;
        taller.bottom += 600;
        ASSERT_EQ(doc->executeCommand(new RDChangeObjectBoundsCommand(doc, grown, taller, nullptr, 0, 0, 1, 0, 1,
                      baseline, baseline, grownBefore.bottom - grownBefore.top, 0)),
            Status::Ok);
        EXPECT_EQ(grown->getHeight(), 800);
        EXPECT_NE(grown->findGuidelineConnection(upper), nullptr);
        // On lines, the fields are compared with where the guidelines are now and not with 400 and
        // 900, since the layout may move the guidelines themselves.
        if (c.onLines) {
            EXPECT_EQ(grown->getBounds().top + baseline, upper->getPosition()) << "still on its line";
            EXPECT_EQ(next->getBounds().top + baseline, lower->getPosition());
            EXPECT_GE(next->getOuterBounds().top, grown->getOuterBounds().bottom) << "the line below makes room";
        } else {
            EXPECT_EQ(upper->getPosition(), 400);
            EXPECT_EQ(lower->getPosition(), 900);
            EXPECT_EQ(next->getBounds().top, nextBefore.top);
        }
        const Bytes after = edited.records();

        ASSERT_EQ(doc->undoCommand(), Status::Ok);
        EXPECT_EQ(grown->getBounds().top, grownBefore.top);
        EXPECT_EQ(grown->getBounds().bottom, grownBefore.bottom);
        EXPECT_EQ(next->getBounds().top, nextBefore.top);
        EXPECT_EQ(upper->getPosition(), 400);
        EXPECT_EQ(lower->getPosition(), 900);
        EXPECT_EQ(detail->getHeight(), heightBefore);
        EXPECT_NE(grown->findGuidelineConnection(upper), nullptr);
        // The records cover what the single checks above do not, so a leftover of the layout pass
        // would show here.
        EXPECT_EQ(edited.records(), before);
        ASSERT_EQ(doc->redoCommand(), Status::Ok);
        EXPECT_EQ(edited.records(), after);
    }
}

// A heading refers to its field by name. If the rename left that reference behind, the heading
// would no longer be found for its field.
TEST_F(MoveCommandsTest, RenamingAFieldRenamesItsHeadingsReferenceAndUndoRestoresBoth)
{
    RDFieldObject* object = field(report.detail(), RECT{0, 0, 500, 200}, u"Amount");
    RDFieldHeadingObject* heading = headingOf(object, pageHeader(), RECT{0, 0, 500, 200});
    const CString oldName(object->getName());
    ASSERT_EQ(document->executeCommand(new RDChangeObjectNameCommand(document, object, u"Renamed")), Status::Ok);
    EXPECT_EQ(CString(object->getName()), u"Renamed");
    EXPECT_EQ(heading->getFieldObjectName(), u"Renamed");
    EXPECT_TRUE(report.definition().findFieldHeadingFor(u"Renamed") == heading);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(CString(object->getName()), oldName);
    EXPECT_EQ(heading->getFieldObjectName(), oldName);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(heading->getFieldObjectName(), u"Renamed");

    // This comes after the redo, while the field holds the name "Renamed". After an undo the name
    // would be free and the command would not be refused.
    RDTextObject* other = placeText(report.detail(), RECT{600, 0, 900, 200}, u"Other");
    EXPECT_EQ(document->executeCommand(new RDChangeObjectNameCommand(document, other, u"Renamed")),
        Status::NotSupported)
        << "the name is taken";
}

// The old group header has two sections: the first holds one chart, the second the cross-tab and
// another chart. The target header has a single section, so the chart beside the cross-tab can
// follow into it, but the chart above needs a new section inserted before it.
TEST_F(MoveCommandsTest, ACrossTabMovedToAnotherGroupTakesItsChartsIntoSectionsAboveAndBeside)
{
    RDReportDefinition& definition = report.definition();
    RDGroupAreaPair* oldGroup = definition.getGroupAreaPair(0);
    RDSection* second = oldGroup->createSection(true, 1);
    ASSERT_EQ(definition.insertSection(second), Status::Ok);
    RDSection* first = report.section(RDAreaPairCode::GroupKind, true, 0, 0);
    RDSection* target = report.section(RDAreaPairCode::GroupKind, true, 1, 0);
    ASSERT_EQ(oldGroup->getHeaderArea()->getSectionCount(), 2);
    RDArea* targetArea = target->getArea();
    ASSERT_EQ(targetArea->getSectionCount(), 1);
    RDCrossTabObject* grid = crossTab(second, RECT{0, 0, 3000, 1000});
    RDChartObject* above = chartOf(grid, first, RECT{0, 0, 2880, 1440});
    RDChartObject* beside = chartOf(grid, second, RECT{3100, 0, 5980, 1440});
    const int32_t sectionsBefore = definition.getSections().getSize();

    ASSERT_EQ(document->executeCommand(moveTo(grid, target, 0, 0)), Status::Ok);
    ASSERT_EQ(targetArea->getSectionCount(), 2) << "a section is inserted above the cross-tab's";
    // The target is the same section as before, but the insertion has pushed it from index 0 to 1.
    EXPECT_EQ(targetArea->getSection(1), target);
    EXPECT_EQ(grid->getSection(), target);
    EXPECT_EQ(beside->getSection(), target);
    EXPECT_EQ(above->getSection(), targetArea->getSection(0));
    EXPECT_EQ(definition.getSections().getSize(), sectionsBefore + 1);

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Undo must remove the inserted section as well as move the three objects back; otherwise an
    // empty section would stay in the group header.
    EXPECT_EQ(targetArea->getSectionCount(), 1);
    EXPECT_EQ(definition.getSections().getSize(), sectionsBefore);
    EXPECT_EQ(grid->getSection(), second);
    EXPECT_EQ(beside->getSection(), second);
    EXPECT_EQ(above->getSection(), first);

    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(targetArea->getSectionCount(), 2);
    // The upper section is looked up again here, so the test does not require the redo to bring
    // back the same section object.
    EXPECT_EQ(above->getSection(), targetArea->getSection(0));
}

// A chart moved into a hidden section would vanish from view, so the move also turns the section
// visible. Both changes belong to one command, and one undo must take back both.
TEST_F(MoveCommandsTest, AChartMovedIntoASuppressedSectionShowsItAndUndoSuppressesItAgain)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 3000, 1000});
    RDChartObject* chart = chartOf(grid, reportHeader(), RECT{0, 1100, 2880, 2540});
    RDSection* hidden = report.section(RDAreaPairCode::GroupKind, true, 0, 0);
    // The call switches the section's state, so the check that follows makes sure it ended up
    // hidden.
    ASSERT_EQ(report.definition().showHideSection(hidden), Status::Ok);
    ASSERT_EQ(hidden->getSectionOptions().visible, 0);
    ASSERT_EQ(document->executeCommand(moveTo(chart, hidden, 0, 0)), Status::Ok);
    EXPECT_EQ(chart->getSection(), hidden);
    EXPECT_EQ(hidden->getSectionOptions().visible, 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(chart->getSection(), reportHeader());
    EXPECT_EQ(hidden->getSectionOptions().visible, 0);
}

} // namespace
