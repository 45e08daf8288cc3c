// The guideline commands run through the document's command history: undo
// gives back the guidelines, their connections, the objects and the
// section heights as they were, redo the state after the command.
#include "commands/sections/RDGuidelineCommands.h"
#include "commands/sections/RDSectionGuidelinesCommands.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

using namespace reporttest;

namespace {

// One run of the undo and redo test: the name labels its failures, and make brings a fresh report
// into its starting state and returns the command not yet executed. The tests hand such commands
// to executeCommand and never delete them afterwards.
struct GuidelineCommandsCase {
    const char* name;
    // Prepares the report and makes the command.
    std::function<CSCommand*(EditedReport&)> make;
};

// Positions come out in the section's own index order and aren't sorted, so comparisons against
// this list also check the order the guidelines are kept in.
std::vector<int32_t> guidelineCommandsPositions(const RDSection* section)
{
    std::vector<int32_t> result;
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i)
        result.push_back(section->getGuidelineAt(i)->getPosition());
    return result;
}

// An array can be compared whole by EXPECT_EQ, and a mismatch shows left, top, right and bottom in
// that order.
std::array<int32_t, 4> guidelineCommandsEdges(const RECT& bounds)
{
    return {bounds.left, bounds.top, bounds.right, bounds.bottom};
}

// The guideline the object is connected to with the vertical anchor, or none.
const RDGuideline* guidelineCommandsHeldBy(const RDReportObject* object, int32_t verticalAnchor)
{
    // Takes the first connection with the wanted anchor. In these tests 0 stands for the object's
    // top, 1 for its bottom and 3 for its baseline. An object without connections gives none.
    for (int32_t i = 0; i < object->getConnections().getSize(); ++i) {
        RDGuidelineConnection* connection = object->getConnections().connection(i);
        if (connection->getVerticalAttachment() == verticalAnchor)
            return connection->getGuideline();
    }
    return nullptr;
}

// A detail section 1500 high with guidelines at 300 and 900: a plain
// object held at its top by the first and its bottom by the second, and a
// text object resting on the first by its baseline.
struct GuidelineCommandsTwoLines {
    // The checks here are EXPECT because GoogleTest's ASSERT macros return from the function and
    // can't be used in a constructor. A failed attach therefore shows up, but the test goes on.
    explicit GuidelineCommandsTwoLines(EditedReport& r)
    {
        // The height comes first so that both guidelines, the lower one at 900, lie inside the
        // section when they are added.
        r.definition().changeSectionHeight(r.detail(), 1500, true);
        upper = r.detail()->addGuideline(300);
        lower = r.detail()->addGuideline(900);
        // Top 300 and bottom 900 fall exactly on the two guidelines, so attaching to the upper one
        // gives the top anchor and attaching to the lower one the bottom anchor.
        spanning = place(r.detail(), RECT{0, 300, 500, 900});
        EXPECT_TRUE(spanning->attachToGuideline(upper));
        EXPECT_TRUE(spanning->attachToGuideline(lower));
        // The last argument is the baseline's distance from the top: 150 + 150 = 300, the upper
        // guideline. Neither the top at 150 nor the bottom at 400 touches a line, so the baseline
        // is the anchor left to hold by.
        resting = place(r.detail(), RECT{1000, 150, 1500, 400}, TestObject::Kind::text, 150);
        EXPECT_TRUE(resting->attachToGuideline(upper));
    }
    // These are plain pointers that own nothing. The cases below let the struct go out of scope
    // before their command runs, which leaves the report as it was set up.
    RDGuideline* upper;
    RDGuideline* lower;
    TestObject* spanning;
    TestObject* resting;
};

const std::vector<GuidelineCommandsCase>& guidelineCommandsCases()
{
    // Built once and shared. The lambdas capture nothing and work only on the report passed in, so
    // a case can be made again for another report.
    static const std::vector<GuidelineCommandsCase> cases = {
        {"add vertical guideline",
            [](EditedReport& r) -> CSCommand* {
                (void)r.definition().addVerticalGuideline(100);
                // A guideline at 100 exists already, so undo has to take off the right one of two
                // and not simply empty the list.
                return new RDAddVertGuidelineCommand(r.report.document, 1440);
            }},
        {"add vertical guideline onto objects",
            [](EditedReport& r) -> CSCommand* {
                (void)r.definition().addVerticalGuideline(100);
                // The text object has its left edge on 1440 and the next one, in another section,
                // its right edge, so the command has connections to make at both kinds of edge and
                // in more than one section.
                place(r.detail(), RECT{1440, 0, 2000, 200}, TestObject::Kind::text);
                place(r.section(RDAreaPairCode::ReportKind, true), RECT{400, 0, 1440, 200});
                (void)r.definition().addVerticalGuideline(3000);
                // The new position falls between the existing guidelines at 100 and 3000.
                return new RDAddVertGuidelineCommand(r.report.document, 1440);
            }},
        {"move a horizontal guideline, stretching and carrying",
            [](EditedReport& r) -> CSCommand* {
                GuidelineCommandsTwoLines lines(r);
                // The last two arguments are the mode and a switch for adjusting the lines. Mode 0
                // stretches an object whose other edge is held and carries the others: here the
                // spanning object shrinks to 500 to 900 while the resting one goes down by 200.
                return new RDMoveHorzGuidelineCommand(r.report.document, r.detail(), lines.upper, 500, 0, 0);
            }},
        {"move a horizontal guideline alone",
            [](EditedReport& r) -> CSCommand* {
                GuidelineCommandsTwoLines lines(r);
                // Mode 1 moves the line only. Both objects stay where they are and lose their hold
                // on it, so undo has connections to restore but no bounds.
                return new RDMoveHorzGuidelineCommand(r.report.document, r.detail(), lines.upper, 500, 1, 0);
            }},
        {"move a horizontal guideline carrying, past the section's end",
            [](EditedReport& r) -> CSCommand* {
                GuidelineCommandsTwoLines lines(r);
                return new RDMoveHorzGuidelineCommand(r.report.document, r.detail(), lines.lower, 1400, 2, 0);
            }},
        {"move a horizontal guideline onto an object, adjusting the lines",
            [](EditedReport& r) -> CSCommand* {
                GuidelineCommandsTwoLines lines(r);
                // Its baseline lies at 700 + 100 = 800, exactly where the lower guideline is about
                // to go, so the move meets an object that wasn't connected before.
                place(r.detail(), RECT{2000, 700, 2500, 1000}, TestObject::Kind::field, 100);
                // The only case with the last argument set to 1, which makes the command adjust
                // the lines after the move as well.
                return new RDMoveHorzGuidelineCommand(r.report.document, r.detail(), lines.lower, 800, 0, 1);
            }},
        {"add section guidelines",
            [](EditedReport& r) -> CSCommand* {
                r.definition().changeSectionHeight(r.detail(), 2000, true);
                (void)r.detail()->addGuideline(300);
                // Starts from the existing guideline at 300 in a section 2000 high, which leaves
                // room for several new lines, so that undo has more than one to take away.
                return new RDAddSectionGuidelinesCommand(r.report.document, r.detail(), 300);
            }},
        {"remove section guidelines",
            [](EditedReport& r) -> CSCommand* {
                GuidelineCommandsTwoLines lines(r);
                (void)r.detail()->addGuideline(1200);
                // With lines at 300, 900 and 1200 the limit of 800 takes off the last two. The one
                // at 900 holds the bottom of the spanning object, so undo must bring back a
                // connection along with the guidelines.
                return new RDRemoveSectionGuidelinesCommand(r.report.document, r.detail(), 800);
            }},
        {"clear section guidelines",
            [](EditedReport& r) -> CSCommand* {
                GuidelineCommandsTwoLines lines(r);
                // Clearing breaks three connections at once: the spanning object's top and bottom
                // and the resting object's baseline.
                return new RDClearSectionGuidelinesCommand(r.report.document, -1, r.detail());
            }},
        {"init section guidelines",
            [](EditedReport& r) -> CSCommand* {
                r.definition().changeSectionHeight(r.detail(), 1500, true);
                (void)r.detail()->addGuideline(1000);
                // None of the objects is attached to anything beforehand. The baselines lie at 130
                // + 150 = 280 and 600 + 150 = 750, two separate lines of text.
                place(r.detail(), RECT{0, 130, 500, 330}, TestObject::Kind::text, 150);
                place(r.detail(), RECT{900, 600, 1400, 800}, TestObject::Kind::field, 150);
                // A flat line object exactly on the guideline at 1000, so the section also holds
                // something that has no height of its own.
                place(r.detail(), RECT{0, 1000, 2000, 1000}, TestObject::Kind::line);
                return new RDInitSectionGuidelinesCommand(r.report.document, r.detail());
            }},
    };
    return cases;
}

class GuidelineCommandsTest : public ReportTest {};

TEST_F(GuidelineCommandsTest, UndoGivesBackTheRecordsBeforeAndRedoThoseAfter)
{
    // A failed ASSERT returns from the whole test, so the cases after it don't run, while a failed
    // EXPECT lets the loop go on.
    for (const GuidelineCommandsCase& entry : guidelineCommandsCases()) {
        SCOPED_TRACE(entry.name);
        // A new report for each case keeps its records and command history apart from those of the
        // cases before it.
        EditedReport report;
        CSCommand* command = entry.make(report);
        ASSERT_NE(command, nullptr);
        // Taken after make, so everything the case set up belongs to the state that undo must
        // return to. A snapshot taken any earlier would make each comparison after undo fail.
        Bytes before = report.records();
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(report.report.document->executeCommand(command), Status::Ok);
        Bytes after = report.records();
        // A command that changed nothing would pass all the undo and redo checks below, so the
        // change itself is checked first.
        EXPECT_NE(after, before);
        // Index 0 means that the command is the first in the history, and so that the set-up calls
        // left no entries there which undo could hit instead.
        ASSERT_EQ(report.report.document->getCommandHistory().getCurrentIndex(), 0);
        ASSERT_EQ(report.report.document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        ASSERT_EQ(report.report.document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), after);
        // The second undo runs on what redo left behind. A command that saved its state twice, or
        // used it up in the first undo, would only be caught here.
        ASSERT_EQ(report.report.document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        // The section list is in the report's order again.
        std::vector<RDSection*> listed;
        // The order is copied before the rebuild, because rebuildSectionList works on the same
        // list that is being checked.
        for (int32_t i = 0; i < report.definition().getSections().getSize(); ++i)
            listed.push_back(report.definition().getSections().section(i));
        report.definition().rebuildSectionList();
        // Equal sizes are required first, since the loop below uses the same index for the copied
        // list.
        ASSERT_EQ(report.definition().getSections().getSize(), static_cast<int32_t>(listed.size()));
        for (int32_t i = 0; i < report.definition().getSections().getSize(); ++i)
            EXPECT_EQ(report.definition().getSections().section(i), listed[i]);
    }
}

TEST_F(GuidelineCommandsTest, AddingAVerticalGuidelineConnectsTheObjectsWhoseEdgeLiesOnIt)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    // The left edge lies on 1440, the right edge of the next object does too, and the third, from
    // 0 to 1000, doesn't reach it.
    TestObject* left = place(report.detail(), RECT{1440, 0, 2000, 200});
    TestObject* right = place(report.section(RDAreaPairCode::ReportKind, true), RECT{400, 0, 1440, 200});
    TestObject* apart = place(report.detail(), RECT{0, 0, 1000, 200});
    auto* command = new RDAddVertGuidelineCommand(document, 1440);
    CString name;
    command->getName(name);
    EXPECT_EQ(name, CString(u"Add Guideline"));
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    // The first pass checks the state after the command, then undoes and redoes it. The second
    // checks the redone state in the same way and ends with the undo.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "perform" : "redo");
        // Looked up anew in each pass, because the undo in between takes the guideline out of the
        // definition and an older pointer may not be the one that redo puts there.
        RDGuideline* guideline = report.definition().getVerticalGuidelineAt(0);
        ASSERT_NE(guideline, nullptr);
        EXPECT_EQ(guideline->getPosition(), 1440);
        ASSERT_NE(left->findGuidelineConnection(guideline), nullptr);
        // Horizontal attachment 0 is the left edge and 1 the right edge. Both objects were placed
        // so that just one of their edges can match.
        EXPECT_EQ(left->findGuidelineConnection(guideline)->getHorizontalAttachment(), 0);
        ASSERT_NE(right->findGuidelineConnection(guideline), nullptr);
        EXPECT_EQ(right->findGuidelineConnection(guideline)->getHorizontalAttachment(), 1);
        EXPECT_EQ(apart->getConnections().getSize(), 0);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        // The report had no vertical guideline before the command, so after undo even index 0
        // gives null.
        EXPECT_EQ(report.definition().getVerticalGuidelineAt(0), nullptr);
        EXPECT_EQ(left->getConnections().getSize(), 0);
        EXPECT_EQ(right->getConnections().getSize(), 0);
        if (pass == 0) {
            ASSERT_EQ(document->redoCommand(), Status::Ok);
        }
    }
}

// Each mode runs on a new report with the same upper guideline moved from 300 to 500, so the
// differences in the expected bounds come from the mode alone.
TEST_F(GuidelineCommandsTest, MovingAHorizontalGuidelineStretchesCarriesOrLeavesItsObjectsByMode)
{
    struct Case {
        const char* what;
        int32_t mode;
        RECT spanning;
        RECT resting;
        bool stillConnected;
    };
    // In mode 0 the spanning object keeps its held bottom at 900 and only its top goes to 500. In
    // mode 2 the whole object moves by 200, to 500 and 1100. The resting object is held by one
    // line only, so modes 0 and 2 both shift it from 150 to 350.
    const Case cases[] = {
        {"carry or stretch", 0, RECT{0, 500, 500, 900}, RECT{1000, 350, 1500, 600}, true},
        {"guideline alone", 1, RECT{0, 300, 500, 900}, RECT{1000, 150, 1500, 400}, false},
        {"carry", 2, RECT{0, 500, 500, 1100}, RECT{1000, 350, 1500, 600}, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        GuidelineCommandsTwoLines lines(report);
        auto* command = new RDMoveHorzGuidelineCommand(document, report.detail(), lines.upper, 500, entry.mode, 0);
        CString name;
        command->getName(name);
        EXPECT_EQ(name, CString(u"Move Guideline"));
        // Forgets what the views were told during the set-up, so that the hint found below can
        // only come from the command.
        report.view.heard.clear();
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        std::vector<int32_t> hints = report.view.hints();
        // Only asks that the guidelines hint is among those sent; other hints may come with it.
        EXPECT_NE(std::find(hints.begin(), hints.end(), RDReportDefinition::GuidelinesHint), hints.end());
        EXPECT_EQ(guidelineCommandsPositions(report.detail()), (std::vector<int32_t>{500, 900}));
        EXPECT_EQ(guidelineCommandsEdges(lines.spanning->getBounds()), guidelineCommandsEdges(entry.spanning));
        EXPECT_EQ(guidelineCommandsEdges(lines.resting->getBounds()), guidelineCommandsEdges(entry.resting));
        // In mode 1 neither object touches the line at its new place, so both must have let go of
        // it. In the other modes they keep the connection they had.
        EXPECT_EQ(lines.spanning->findGuidelineConnection(lines.upper) != nullptr, entry.stillConnected);
        EXPECT_EQ(lines.resting->findGuidelineConnection(lines.upper) != nullptr, entry.stillConnected);
        // The hold on the lower guideline lasts in all three modes, even in mode 2, where the
        // object's bottom goes to 1100 and the lower guideline stays at 900.
        EXPECT_EQ(guidelineCommandsHeldBy(lines.spanning, 1), lines.lower);

        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(guidelineCommandsPositions(report.detail()), (std::vector<int32_t>{300, 900}));
        EXPECT_EQ(guidelineCommandsEdges(lines.spanning->getBounds()), guidelineCommandsEdges(RECT{0, 300, 500, 900}));
        EXPECT_EQ(guidelineCommandsEdges(lines.resting->getBounds()), guidelineCommandsEdges(RECT{1000, 150, 1500, 400}));
        // Undo must restore the anchors as well as the connections: top for the spanning object,
        // baseline for the resting one. Mode 1 tests this hardest, since there the connections
        // were gone.
        EXPECT_EQ(guidelineCommandsHeldBy(lines.spanning, 0), lines.upper);
        EXPECT_EQ(guidelineCommandsHeldBy(lines.resting, 3), lines.upper);
        EXPECT_EQ(report.detail()->getHeight(), 1500);
    }
}

// Stretching needs the moved edge to stay on its side of the opposite one. Meeting it already
// counts as too far, as the object would be left with no height, so it's moved whole and keeps its
// 200.
TEST_F(GuidelineCommandsTest, AStretchThatWouldTurnAnObjectInsideOutCarriesItInstead)
{
    struct Case {
        const char* what;
        bool upper;
        int32_t position;
        RECT expected;
    };
    // The object lies from 700 to 900, held at its top by the upper and at
    // its bottom by the lower guideline.
    const Case cases[] = {
        {"top short of the bottom: stretched", true, 800, RECT{0, 800, 500, 900}},
        {"top onto the bottom: carried", true, 900, RECT{0, 900, 500, 1100}},
        {"top past the bottom: carried", true, 1000, RECT{0, 1000, 500, 1200}},
        {"bottom short of the top: stretched", false, 750, RECT{0, 700, 500, 750}},
        {"bottom onto the top: carried", false, 700, RECT{0, 500, 500, 700}},
        {"bottom past the top: carried", false, 600, RECT{0, 400, 500, 600}},
    };
    // For example, the top sent to 1000 would pass the bottom at 900, so the object goes down by
    // 300 to 1000 and 1200. The bottom sent to 600 would pass the top at 700, so it goes up by 300
    // to 400 and 600.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        report.definition().changeSectionHeight(report.detail(), 1500, true);
        RDGuideline* upper = report.detail()->addGuideline(700);
        RDGuideline* lower = report.detail()->addGuideline(900);
        TestObject* object = place(report.detail(), RECT{0, 700, 500, 900});
        ASSERT_TRUE(object->attachToGuideline(upper));
        ASSERT_TRUE(object->attachToGuideline(lower));
        // Makes sure that the two attach calls chose top and bottom. With other anchors the object
        // wouldn't be held at both ends and the expected bounds would mean nothing.
        ASSERT_EQ(guidelineCommandsHeldBy(object, 0), upper);
        ASSERT_EQ(guidelineCommandsHeldBy(object, 1), lower);

        ASSERT_EQ(document->executeCommand(new RDMoveHorzGuidelineCommand(document, report.detail(),
                      c.upper ? upper : lower, c.position, 0, 0)),
            Status::Ok);
        EXPECT_EQ(guidelineCommandsEdges(object->getBounds()), guidelineCommandsEdges(c.expected));
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(guidelineCommandsEdges(object->getBounds()), guidelineCommandsEdges(RECT{0, 700, 500, 900}));
        EXPECT_EQ(guidelineCommandsPositions(report.detail()), (std::vector<int32_t>{700, 900}));
        // Redo has to come to the same choice between stretching and carrying as the first run
        // did.
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(guidelineCommandsEdges(object->getBounds()), guidelineCommandsEdges(c.expected));
    }
}

TEST_F(GuidelineCommandsTest, UndoingAMoveTakesOffTheConnectionsTheNewPlaceGave)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    GuidelineCommandsTwoLines lines(report);
    // Its top lies at 500, where the upper guideline will land. Mode 1 moves no objects, so the
    // line comes to the object and takes hold of it there.
    TestObject* below = place(report.detail(), RECT{2000, 500, 2500, 700});
    ASSERT_EQ(document->executeCommand(
                  new RDMoveHorzGuidelineCommand(document, report.detail(), lines.upper, 500, 1, 0)),
        Status::Ok);
    EXPECT_EQ(guidelineCommandsHeldBy(below, 0), lines.upper);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // The object had no connection before the move. Putting the old connections back isn't enough
    // for undo; the one gained at 500 has to go too.
    EXPECT_EQ(below->getConnections().getSize(), 0);
}

TEST_F(GuidelineCommandsTest, SavedConnectionsComeBackWithTheirAnchorsOnceEach)
{
    EditedReport report;
    GuidelineCommandsTwoLines lines(report);
    // Held by a unique_ptr because this command is never executed and so never reaches the
    // history. The test calls its saving and restoring steps directly.
    std::unique_ptr<RDMoveHorzGuidelineCommand> command(
        new RDMoveHorzGuidelineCommand(report.report.document, report.detail(), lines.lower, 1000, 0, 0));
    // Index 0 is the upper guideline, which holds the top of one object and the baseline of the
    // other, hence two references.
    EXPECT_EQ(command->saveConnections(0), 0u);
    ASSERT_EQ(command->getConnectionReferences().getSize(), 2);
    EXPECT_EQ(command->getConnectionReferences().reference(1)->getVerticalAnchor(), 3);
    // Horizontal anchor 2 is neither the left edge, 0, nor the right edge, 1: a horizontal
    // guideline holds the object by its height only.
    EXPECT_EQ(command->getConnectionReferences().reference(1)->getHorizontalAnchor(), 2);
    // Both objects are taken off the line first, so that the restore has something to bring back.
    EXPECT_TRUE(lines.spanning->detachFromGuideline(lines.upper));
    EXPECT_TRUE(lines.resting->detachFromGuideline(lines.upper));
    // Moved off the line, the text keeps its recorded baseline anchor.
    lines.resting->setTop(0);
    // With its top at 0 the text's baseline is at 150 and no longer on 300, so the anchor must
    // come from the saved reference. The second pass restores over connections that already exist,
    // and the count must stay 2 and not become 4.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(command->restoreConnections(0), 0u);
        EXPECT_EQ(lines.upper->getConnectionCount(), 2);
        EXPECT_EQ(guidelineCommandsHeldBy(lines.spanning, 0), lines.upper);
        EXPECT_EQ(guidelineCommandsHeldBy(lines.resting, 3), lines.upper);
    }
    // A negative index is the command's own guideline, the lower one.
    EXPECT_EQ(command->saveConnections(-1), 0u);
    // Saving again replaces the earlier references: only the spanning object's bottom is on the
    // lower guideline, so one is left and not three.
    ASSERT_EQ(command->getConnectionReferences().getSize(), 1);
    EXPECT_EQ(command->getConnectionReferences().reference(0)->getVerticalAnchor(), 1);
}

TEST_F(GuidelineCommandsTest, AMoveOfAGuidelineThatIsGoneFailsAndLeavesTheHistory)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    GuidelineCommandsTwoLines lines(report);
    // The command is made while its guideline still exists and run after the section has been
    // cleared, so it must notice during execution that the guideline is gone.
    auto* command = new RDMoveHorzGuidelineCommand(document, report.detail(), lines.upper, 500, 0, 0);
    (void)report.detail()->clearGuidelines(true);
    // Taken after the clearing, so that the comparison at the end shows only what the failed
    // command did to the report.
    Bytes before = report.records();
    EXPECT_EQ(document->executeCommand(command), Status::NotSupported);
    // A command that fails must not be entered in the history, or a later undo would try to
    // reverse something that never happened.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
    EXPECT_EQ(report.records(), before);
}

TEST_F(GuidelineCommandsTest, AddingSectionGuidelinesLeavesTheLast80TwipsFreeAndGivesEachNewLineTheDefaultHeight)
{
    struct Case {
        const char* what;
        int32_t from;
        int32_t height;
        // While more than 80 twips are left below the last one, at the
        // standard spacing.
        size_t added;
    };
    // The number of lines is counted from the starting position, not from the guideline at 300.
    // From 0 in a height of 900 the steps are 220, 440, 660 and 880; then 20 are left and it stops
    // at four.
    const Case cases[] = {
        {"ends exactly 80 below", 500, 580, 0},
        {"ends 81 below", 500, 581, 1},
        {"a tall section", 300, 2000, 8},
        {"from above the top guideline", 0, 900, 4},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        RDSection* detail = report.detail();
        report.definition().changeSectionHeight(detail, entry.height, true);
        (void)detail->addGuideline(300);
        // The expected counts and distances all rest on a default line height of 220. Another
        // value would make the table meaningless, so the test stops here.
        ASSERT_EQ(GetDefaultLineHeight(&report.definition()), 220);
        ASSERT_EQ(document->executeCommand(new RDAddSectionGuidelinesCommand(document, detail, entry.from)),
            Status::Ok);
        std::vector<int32_t> after = guidelineCommandsPositions(detail);
        ASSERT_EQ(after.size(), entry.added + 1);
        EXPECT_EQ(after[0], 300);
        // Begins at 1 because the first guideline is the one placed before the command. Each new
        // one is measured from its predecessor, so the first of them comes 220 below 300, wherever
        // the count started.
        for (size_t i = 1; i < after.size(); ++i)
            EXPECT_EQ(detail->getGuidelineAt(static_cast<int32_t>(i))->getDistanceFromPrevious(), 220) << i;
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(guidelineCommandsPositions(detail), (std::vector<int32_t>{300}));
        EXPECT_EQ(detail->getHeight(), entry.height);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(guidelineCommandsPositions(detail), after);
    }
}

TEST_F(GuidelineCommandsTest, RemovingSectionGuidelinesKeepsTheOneAtTheLimitAndUndoKeepsTheListOrder)
{
    struct Case {
        const char* what;
        int32_t limit;
        std::vector<int32_t> left;
    };
    // Deliberately out of order: index and position disagree, which makes a changed list order
    // visible.
    const std::vector<int32_t> start{300, 900, 600, 1200};
    // A guideline is removed only when it lies beyond the limit. With 600 the lines at 900 and
    // 1200 go and 600 stays; with 1200 nothing goes, and the command still has to run and be
    // undone without error.
    const Case cases[] = {
        {"one exactly at the limit", 600, {300, 600}},
        {"above all", 1200, start},
        {"below all", 100, {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        RDSection* detail = report.detail();
        report.definition().changeSectionHeight(detail, 1500, true);
        for (int32_t position : start)
            (void)detail->addGuideline(position);
        ASSERT_EQ(document->executeCommand(new RDRemoveSectionGuidelinesCommand(document, detail, entry.limit)),
            Status::Ok);
        EXPECT_EQ(guidelineCommandsPositions(detail), entry.left);
        // When the last guideline goes, the section's vertical ruler goes too, and as long as one
        // is left the ruler stays.
        EXPECT_EQ(detail->getVerticalRuler() != nullptr, !entry.left.empty());
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        // For the limit of 600, undo must put 900 back at index 1 and 1200 at index 3. Adding them
        // at the end would give 300, 600, 900, 1200 and fail here.
        EXPECT_EQ(guidelineCommandsPositions(detail), start);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(guidelineCommandsPositions(detail), entry.left);
    }
}

TEST_F(GuidelineCommandsTest, ClearingSectionGuidelinesIsUndoneWithTheObjectsConnectedAgain)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    GuidelineCommandsTwoLines lines(report);
    ASSERT_EQ(document->executeCommand(new RDClearSectionGuidelinesCommand(document, -1, report.detail())),
        Status::Ok);
    EXPECT_EQ(report.detail()->getVerticalRuler(), nullptr);
    EXPECT_EQ(lines.spanning->getConnections().getSize(), 0);
    EXPECT_EQ(lines.resting->getConnections().getSize(), 0);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(guidelineCommandsPositions(report.detail()), (std::vector<int32_t>{300, 900}));
    // Asked from the section again after the undo, instead of using the pointers in lines, which
    // were taken before the guidelines were cleared.
    RDGuideline* upper = report.detail()->getGuidelineAt(0);
    RDGuideline* lower = report.detail()->getGuidelineAt(1);
    EXPECT_EQ(guidelineCommandsHeldBy(lines.spanning, 0), upper);
    EXPECT_EQ(guidelineCommandsHeldBy(lines.spanning, 1), lower);
    EXPECT_EQ(guidelineCommandsHeldBy(lines.resting, 3), upper);
}

TEST_F(GuidelineCommandsTest, InitialisingSectionGuidelinesHangsTheObjectsOnLinesAndUndoPutsThemBack)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    RDSection* detail = report.detail();
    report.definition().changeSectionHeight(detail, 1500, true);
    (void)detail->addGuideline(1000);
    // The two baselines lie at 280 and 750, and neither is on the guideline at 1000 that the
    // section already has.
    TestObject* first = place(detail, RECT{0, 130, 500, 330}, TestObject::Kind::text, 150);
    TestObject* second = place(detail, RECT{900, 600, 1400, 800}, TestObject::Kind::field, 150);
    ASSERT_EQ(document->executeCommand(new RDInitSectionGuidelinesCommand(document, detail)), Status::Ok);
    ASSERT_NE(guidelineCommandsHeldBy(first, 3), nullptr);
    ASSERT_NE(guidelineCommandsHeldBy(second, 3), nullptr);
    // Baselines that far apart belong to different lines, so the command must not gather both
    // objects on one guideline.
    EXPECT_NE(guidelineCommandsHeldBy(first, 3), guidelineCommandsHeldBy(second, 3));
    // Checks the relation and not a fixed position: wherever the command puts the line, the text's
    // baseline, 150 below its top, must lie on it.
    EXPECT_EQ(first->getTopLeft().y + 150, guidelineCommandsHeldBy(first, 3)->getPosition());
    // Only a lower bound, the default height of one line; the exact height is left open.
    EXPECT_GE(detail->getHeight(), 220);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(guidelineCommandsPositions(detail), (std::vector<int32_t>{1000}));
    EXPECT_EQ(first->getTopLeft().y, 130);
    EXPECT_EQ(second->getTopLeft().y, 600);
    // The object was placed without being attached, so undo must also remove the connection that
    // the command made.
    EXPECT_EQ(first->getConnections().getSize(), 0);
    EXPECT_EQ(detail->getHeight(), 1500);
}

} // namespace
