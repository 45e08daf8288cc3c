// The line-height commands of a section laid out in lines run as the
// follow-ups of other commands; here they go through the document's
// command history on their own, and undo must give back every object top,
// guideline position and the section height.
#include "commands/sections/RDAdjustObjectHeightCommand.h"
#include "commands/sections/RDSectionAdjustLinesCommand.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <functional>
#include <memory>

using namespace reporttest;

namespace {

// Index order, not sorted, so the expected lists below name the upper guideline first.
std::vector<int32_t> lineHeightPositions(const RDSection* section)
{
    std::vector<int32_t> result;
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i)
        result.push_back(section->getGuidelineAt(i)->getPosition());
    return result;
}

// A detail section 2000 high laid out in two lines, at 300 and 800, with a
// text object resting on each by its baseline and a box below.
struct LineHeightTwoLines {
    // Uses EXPECT, as GoogleTest doesn't allow ASSERT in a constructor.
    explicit LineHeightTwoLines(EditedReport& r)
    {
        r.definition().changeSectionHeight(r.detail(), 2000, true);
        upper = r.detail()->addGuideline(300);
        lower = r.detail()->addGuideline(800);
        // The baseline is 150 below the top, so 150 + 150 = 300 puts it on the upper guideline.
        // The object ends at 350, and the 50 below the line count towards the next line's height
        // later on.
        first = place(r.detail(), RECT{0, 150, 500, 350}, TestObject::Kind::text, 150);
        EXPECT_TRUE(first->attachToGuideline(upper));
        // Built in the same way: 650 + 150 = 800, the lower guideline, with 50 below it.
        second = place(r.detail(), RECT{0, 650, 500, 850}, TestObject::Kind::field, 150);
        EXPECT_TRUE(second->attachToGuideline(lower));
        // Attached to no guideline, so changes to the lines don't carry it, but its bottom at 1500
        // still limits how far the section can shrink.
        box = place(r.detail(), RECT{0, 1200, 800, 1500}, TestObject::Kind::box);
    }
    RDGuideline* upper;
    RDGuideline* lower;
    TestObject* first;
    TestObject* second;
    TestObject* box;
};

// As in the guideline tests, make sets up the report and returns a command that hasn't run; the
// history is given the command by the test.
struct LineHeightCase {
    const char* name;
    std::function<CSCommand*(EditedReport&)> make;
};

const std::vector<LineHeightCase>& lineHeightCases()
{
    // The lambdas hold no state of their own, so one table serves for any number of reports.
    static const std::vector<LineHeightCase> cases = {
        {"all lines of an empty section",
            [](EditedReport& r) -> CSCommand* {
                r.definition().changeSectionHeight(r.detail(), 3000, true);
                return new RDAdjustAllLinesHeightCommand(r.report.document, r.detail());
            }},
        {"all lines of two lines",
            [](EditedReport& r) -> CSCommand* {
                LineHeightTwoLines lines(r);
                return new RDAdjustAllLinesHeightCommand(r.report.document, r.detail());
            }},
        {"a line grows",
            [](EditedReport& r) -> CSCommand* {
                LineHeightTwoLines lines(r);
                // Asks for 900 above the lower guideline. The line now has 450 there, since its
                // 500 include the 50 that hang below the upper guideline, so the line must grow.
                // The side passed as NotSet gives no new value.
                return new RDAdjustLineHeightCommand(r.report.document, 0xFFFF, r.detail(), lines.lower, 900,
                    RDGuidelinePositions::NotSet, lines.second, 150, 0);
            }},
        {"a line shrinks",
            [](EditedReport& r) -> CSCommand* {
                LineHeightTwoLines lines(r);
                // Asks for 200 above the lower guideline, less than the 450 it has now, and names
                // no object, so the command must also manage with a null one.
                return new RDAdjustLineHeightCommand(r.report.document, 0xFFFF, r.detail(), lines.lower, 200, 0,
                    nullptr, RDGuidelinePositions::NotSet, 0);
            }},
        {"an object's baseline deepens",
            [](EditedReport& r) -> CSCommand* {
                LineHeightTwoLines lines(r);
                // The object grows from 200 to 400 and its baseline goes from 150 to 350. New
                // baseline comes before old in the arguments, and both rectangles are equal
                // because this object has no border set.
                return new RDAdjustObjectHeightCommand(r.report.document, 0xFFFF, r.detail(), lines.first,
                    lines.upper, RECT{0, 150, 500, 550}, RECT{0, 150, 500, 550}, 350, 150, 0);
            }},
        {"the lowest object grows",
            [](EditedReport& r) -> CSCommand* {
                LineHeightTwoLines lines(r);
                // Only the height changes, from 200 to 1300, while the baseline stays at 150. The
                // new bottom at 1950 is still just inside the section's 2000.
                return new RDAdjustObjectHeightCommand(r.report.document, 0xFFFF, r.detail(), lines.second,
                    lines.lower, RECT{0, 650, 500, 1950}, RECT{0, 650, 500, 1950}, 150, 150, 0);
            }},
    };
    return cases;
}

class LineHeightCommandsTest : public ReportTest {};

TEST_F(LineHeightCommandsTest, UndoGivesBackTheRecordsBeforeAndRedoThoseAfter)
{
    for (const LineHeightCase& entry : lineHeightCases()) {
        SCOPED_TRACE(entry.name);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        CSCommand* command = entry.make(report);
        ASSERT_NE(command, nullptr);
        // The snapshot follows make, so the case's own set-up counts as part of the state to
        // return to.
        Bytes before = report.records();
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        Bytes after = report.records();
        // Rules out a command that does nothing, for which the undo and redo comparisons would
        // hold anyway.
        EXPECT_NE(after, before);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), after);
        // Undoing once more shows that redo left the command able to be reversed again.
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
    }
}

// With no objects and no guidelines there is nothing to measure, so the section falls back to the
// height of one line, 220, and undo must still find the old 3000.
TEST_F(LineHeightCommandsTest, AllLinesOfASectionWithNothingInItFitItTo220)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    report.definition().changeSectionHeight(report.detail(), 3000, true);
    ASSERT_EQ(document->executeCommand(new RDAdjustAllLinesHeightCommand(document, report.detail())), Status::Ok);
    EXPECT_EQ(report.detail()->getHeight(), 220);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getHeight(), 3000);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getHeight(), 220);
}

TEST_F(LineHeightCommandsTest, AllLinesTakeTheirObjectsHeightsAndTheSectionFitsAroundThem)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    LineHeightTwoLines lines(report);
    ASSERT_EQ(document->executeCommand(new RDAdjustAllLinesHeightCommand(document, report.detail())), Status::Ok);
    // The first line holds the text's 150 above its baseline; the second
    // the field's 150 and the text's 50 below the first line.
    EXPECT_EQ(lineHeightPositions(report.detail()), (std::vector<int32_t>{150, 350}));
    // Each object follows its baseline: 150 - 150 = 0 for the first and 350 - 150 = 200 for the
    // second.
    EXPECT_EQ(lines.first->getTopLeft().y, 0);
    EXPECT_EQ(lines.second->getTopLeft().y, 200);
    // The lines with their objects need only 350 + 50 = 400. The box stays at 1200 to 1500, so its
    // bottom sets the height.
    EXPECT_EQ(report.detail()->getHeight(), 1500);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(lineHeightPositions(report.detail()), (std::vector<int32_t>{300, 800}));
    EXPECT_EQ(lines.first->getTopLeft().y, 150);
    EXPECT_EQ(lines.second->getTopLeft().y, 650);
    EXPECT_EQ(lines.box->getTopLeft().y, 1200);
    EXPECT_EQ(report.detail()->getHeight(), 2000);
}

TEST_F(LineHeightCommandsTest, UndoOfALineChangeTellsTheViewsOnlyOfGuidelinesWhenTheHeightStayed)
{
    struct Case {
        const char* what;
        int32_t above;
        int32_t lowerAfter;
        int32_t secondTopAfter;
        bool heightChanges;
    };
    // The line ending at the lower guideline is the wanted height above it
    // plus the 50 below the upper one.
    const Case cases[] = {
        {"unchanged", 450, 800, 650, false},
        {"grows past what the section holds", 1800, 2150, 2000, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        LineHeightTwoLines lines(report);
        ASSERT_EQ(document->executeCommand(new RDAdjustLineHeightCommand(document, 0xFFFF, report.detail(),
                      lines.lower, entry.above, RDGuidelinePositions::NotSet, lines.second, 150, 0)),
            Status::Ok);
        EXPECT_EQ(lines.lower->getPosition(), entry.lowerAfter);
        EXPECT_EQ(lines.second->getTopLeft().y, entry.secondTopAfter);
        EXPECT_EQ(report.detail()->getHeight() != 2000, entry.heightChanges);
        // Cleared after the command has run, so that the hints compared below come from the undo
        // alone.
        report.view.heard.clear();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        // The whole list is compared, so undo must send exactly one hint. A changed height sends
        // the section height hint and no guidelines hint beside it; a height that stayed sends the
        // guidelines hint, even if no line moved.
        if (entry.heightChanges)
            EXPECT_EQ(report.view.hints(), (std::vector<int32_t>{RDReportDefinition::SectionHeightHint}));
        else
            EXPECT_EQ(report.view.hints(), (std::vector<int32_t>{RDReportDefinition::GuidelinesHint}));
        EXPECT_EQ(lineHeightPositions(report.detail()), (std::vector<int32_t>{300, 800}));
        EXPECT_EQ(lines.second->getTopLeft().y, 650);
        EXPECT_EQ(report.detail()->getHeight(), 2000);
    }
}

TEST_F(LineHeightCommandsTest, AnObjectWhoseBaselineDeepensKeepsItOnItsGuidelineAndTheLineMakesRoom)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    LineHeightTwoLines lines(report);
    // Set before the command is made, as the second rectangle passed to it is the first one
    // widened by these 20 on each side.
    lines.first->setBorder(20);
    // The baseline goes 200 deeper and the object 200 taller.
    ASSERT_EQ(document->executeCommand(new RDAdjustObjectHeightCommand(document, 0xFFFF, report.detail(),
                  lines.first, lines.upper, RECT{0, 150, 500, 550}, RECT{-20, 130, 520, 570}, 350, 150, 0)),
        Status::Ok);
    // The line above the guideline holds the 350 above the baseline and the
    // 20 of the border.
    EXPECT_EQ(lines.upper->getDistanceFromPrevious(), 370);
    // The top sits 350 above the guideline, the new baseline's distance, so the text stays on its
    // line although the line itself has moved.
    EXPECT_EQ(lines.first->getTopLeft().y + 350, lines.upper->getPosition());
    EXPECT_EQ(lines.first->getHeight(), 400);
    EXPECT_NE(lines.first->findGuidelineConnection(lines.upper), nullptr);
    // The line below is pushed along by the growth. Only its object's place on the guideline is
    // checked, not the position itself.
    EXPECT_EQ(lines.second->getTopLeft().y + 150, lines.lower->getPosition());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(lineHeightPositions(report.detail()), (std::vector<int32_t>{300, 800}));
    EXPECT_EQ(lines.first->getTopLeft().y, 150);
    // Undo must give back the object's size as well as its place: 400 returns to 200.
    EXPECT_EQ(lines.first->getHeight(), 200);
    EXPECT_EQ(lines.second->getTopLeft().y, 650);
    EXPECT_EQ(report.detail()->getHeight(), 2000);
}

// makeAdjustObjectHeightCommand returns null when there is nothing to adjust. The refused rows
// each differ in one respect from the first row, so a wrong answer points to one condition.
TEST_F(LineHeightCommandsTest, OnlyAFieldOrTextObjectOnExactlyOneLineThatChangesGetsAnObjectHeightCommand)
{
    struct Case {
        const char* what;
        TestObject::Kind kind;
        int guidelines; // 0 none, 1 the upper, 2 the upper by its baseline and the lower by its bottom
        bool otherSection;
        int32_t newBaseline;
        int32_t oldHeight;
        bool made;
    };
    // The object is 200 high with its baseline at 150. A new baseline of 170 is a change, and so
    // is an old height of 180, as it has grown by 20; 150 together with 200 means no change and
    // gives no command.
    const Case cases[] = {
        {"text whose baseline changes", TestObject::Kind::text, 1, false, 170, 200, true},
        {"field that grows", TestObject::Kind::field, 1, false, 150, 180, true},
        {"field heading that grows", TestObject::Kind::fieldHeading, 1, false, 150, 180, true},
        {"nothing changes", TestObject::Kind::text, 1, false, 150, 200, false},
        {"a plain object", TestObject::Kind::plain, 1, false, 170, 200, false},
        {"on no guideline", TestObject::Kind::text, 0, false, 170, 200, false},
        {"on two guidelines", TestObject::Kind::text, 2, false, 170, 200, false},
        {"asked for another section", TestObject::Kind::text, 1, true, 170, 200, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EditedReport report;
        RDSection* detail = report.detail();
        report.definition().changeSectionHeight(detail, 2000, true);
        RDGuideline* upper = detail->addGuideline(300);
        // 350 is the object's bottom, while its baseline at 150 + 150 = 300 lies on the upper
        // guideline, so it can rest on both at once.
        RDGuideline* lower = detail->addGuideline(350);
        TestObject* object = place(detail, RECT{0, 150, 500, 350}, entry.kind, 150);
        // Connected through the constructor, which fixes the anchors: 3 is the baseline here and 1
        // the bottom below. A value of 2 passes both conditions and so gives two connections.
        if (entry.guidelines >= 1)
            (void)new RDGuidelineConnection(object, 2, 3, upper, 0, 0);
        if (entry.guidelines == 2)
            (void)new RDGuidelineConnection(object, 2, 1, lower, 0, 0);
        // The other section doesn't contain the object, so the request must be refused although
        // the object itself would qualify.
        RDSection* asked = entry.otherSection ? report.section(RDAreaPairCode::ReportKind, true) : detail;
        // The command is never executed, so the unique_ptr deletes it at the end of each round, or
        // holds null when none was made.
        std::unique_ptr<RDAdjustObjectHeightCommand> command(makeAdjustObjectHeightCommand(report.report.document,
            0xFFFF, asked, RECT{0, 150, 500, 350}, RECT{0, 150, 500, 350}, object, entry.newBaseline, 150,
            entry.oldHeight, 0));
        EXPECT_EQ(command != nullptr, entry.made);
    }
}

} // namespace
