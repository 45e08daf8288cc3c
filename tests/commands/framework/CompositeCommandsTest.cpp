// The composite commands: the order in which each kind runs its children
// through execution, undo and redo (one table of the cases that matter),
// a composite whose third child fails leaving the report as it was, and
// the grid composite's layout step.
#include "commands/framework/RDChangeGridMultipleCommand.h"
#include "commands/framework/RDMoveMultipleObjectsCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "tests/analysis/gridobject/GridObjectTestSupport.h"
#include "tests/commands/framework/CommandTestSupport.h"
#include "tests/commands/objects/ObjectCommandMakersInstalled.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <memory>

using namespace commandtest;
using namespace reporttest;

namespace {

// The orders under test. For children a, b, c, InOrder sets up all three, performs a, b, c and
// also undoes a, b, c; ReverseUndo differs in undoing c, b, a; SetupWithPerform sets up each child
// just before performing it and undoes in reverse.
enum class Kind { InOrder, ReverseUndo, SetupWithPerform };

// Returns a raw pointer that the tests fill with children and then hand to executeCommand, which
// takes it over.
RDMultipleCommandCommand* makeComposite(Kind kind, RDReportDocument* document)
{
    switch (kind) {
    case Kind::InOrder:
        return new RDMultipleCommandCommand(document, -1);
    case Kind::ReverseUndo:
        return new RDMultipleCommandReverseUndoCommand(document, -1);
    case Kind::SetupWithPerform:
        return new RDMoveMultipleObjectsCommand(document, RDMoveMultipleObjectsCommand::Move);
    }
    // Each enumerator has returned by now; this only gives the function a result for a value
    // outside the enum.
    return nullptr;
}

// One operation on the composite, with the status and the exact child calls it must produce.
struct Step {
    enum What { Execute, Undo, Redo } what;
    uint32_t status = Status::Ok;
    // What the children logged during the step.
    Log log;
};

// A row of the table. The children are Behaviour masks that receive the labels a, b, c by
// position, so a row can hold at most three.
struct CompositeCase {
    const char* what;
    Kind kind;
    std::vector<uint32_t> children;
    std::vector<Step> steps;
    // The composite's answers before it runs.
    bool undoable;
    // Asked separately from isUndoable because the composite has two queries; the rows expect
    // opposite answers, and an empty composite counts as undoable.
    bool notUndoable;
    // Commands in the history at the end.
    int32_t recorded;
};

// Kinds that set up everything first log these three lines before any perform line.
const Log InOrderSetup = {"setup a", "setup b", "setup c"};

// Joins the shared setup lines with those of one case, in argument order, so the rows need not
// repeat them.
Log concat(std::initializer_list<Log> parts)
{
    Log out;
    for (const Log& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

const std::vector<CompositeCase>& compositeCases()
{
    const uint32_t U = Undoable;
    // In the failing-undo row three performed children stand at 300: undoing c gives 200, b
    // refuses and changes nothing, and redoing c returns to 300, so the report is as it was before
    // the undo while the history is empty. In the failing-perform row a adds 100, b fails, undoing
    // a returns to 0, and c is not performed at all.
    static const std::vector<CompositeCase> cases = {
        {"an empty composite performs, undoes and redoes", Kind::InOrder, {},
            {{Step::Execute, 0, {}}, {Step::Undo, 0, {}}, {Step::Redo, 0, {}}}, true, false, 1},
        {"children run first to last", Kind::InOrder, {U, U, U},
            {{Step::Execute, 0, concat({InOrderSetup, {"perform a", "perform b", "perform c"}})},
                {Step::Undo, 0, {"undo a", "undo b", "undo c"}}, {Step::Redo, 0, {"redo a", "redo b", "redo c"}}},
            true, false, 1},
        {"the reverse-undo composite undoes last first and redoes first to last", Kind::ReverseUndo, {U, U, U},
            {{Step::Execute, 0, concat({InOrderSetup, {"perform a", "perform b", "perform c"}})},
                {Step::Undo, 0, {"undo c", "undo b", "undo a"}}, {Step::Redo, 0, {"redo a", "redo b", "redo c"}}},
            true, false, 1},
        {"each child is set up right before it is performed", Kind::SetupWithPerform, {U, U, U},
            {{Step::Execute, 0,
                 {"setup a", "perform a", "setup b", "perform b", "setup c", "perform c"}},
                {Step::Undo, 0, {"undo c", "undo b", "undo a"}}, {Step::Redo, 0, {"redo a", "redo b", "redo c"}}},
            true, false, 1},
        {"a second child failing in perform stops the run, the first is taken back", Kind::InOrder,
            {U, U | FailPerform, U},
            {{Step::Execute, Failed, concat({InOrderSetup, {"perform a", "perform b", "undo a"}})}}, true, false, 0},
        {"a failing setup of a child runs nothing", Kind::InOrder, {U, U | FailSetup, U},
            {{Step::Execute, Failed, {"setup a", "setup b"}}}, true, false, 0},
        {"a failing setup in the run takes back the children performed", Kind::SetupWithPerform,
            {U, U, U | FailSetup},
            {{Step::Execute, Failed,
                {"setup a", "perform a", "setup b", "perform b", "setup c", "undo b", "undo a"}}},
            true, false, 0},
        {"a failing undo redoes the children it undid, and the history goes", Kind::ReverseUndo,
            {U, U | FailUndo, U},
            {{Step::Execute, 0, concat({InOrderSetup, {"perform a", "perform b", "perform c"}})},
                {Step::Undo, Failed, {"undo c", "undo b", "redo c"}}},
            true, false, 0},
        {"a failing redo undoes the children it redid", Kind::InOrder, {U, U | FailRedo, U},
            {{Step::Execute, 0, concat({InOrderSetup, {"perform a", "perform b", "perform c"}})},
                {Step::Undo, 0, {"undo a", "undo b", "undo c"}},
                {Step::Redo, Failed, {"redo a", "redo b", "undo a"}}},
            true, false, 0},
        {"a child that cannot be undone makes the composite one that cannot", Kind::InOrder, {U, 0},
            {{Step::Execute, 0, {"setup a", "setup b", "perform a", "perform b"}}}, false, true, 0},
    };
    return cases;
}

class CompositeCommandsTest : public ReportTest {};

TEST_F(CompositeCommandsTest, EachKindRunsItsChildrenInItsOrder)
{
    const char* labels[] = {"a", "b", "c"};
    for (const CompositeCase& c : compositeCases()) {
        SCOPED_TRACE(c.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        Log log;
        RDMultipleCommandCommand* composite = makeComposite(c.kind, document);
        for (size_t i = 0; i < c.children.size(); ++i)
            ASSERT_TRUE(composite->addCommand(new RecordingCommand(document, log, labels[i], c.children[i])));
        // Both queries come before the steps because execution may destroy the composite: a
        // failing or non-undoable one is not kept in the history, so this pointer must not be used
        // after executeCommand.
        EXPECT_EQ(composite->isUndoable(), c.undoable);
        EXPECT_EQ(composite->isNotUndoable(), c.notUndoable);
        const int32_t depth = report.detail()->getHeight();
        // How many children are in effect. It changes only after a successful step: executing
        // three gives 3, a failed undo leaves 3, a successful undo gives 0.
        int32_t performed = 0;
        for (const Step& step : c.steps) {
            // Emptied so that the comparison sees this step alone.
            log.clear();
            uint32_t status = Status::Ok;
            switch (step.what) {
            case Step::Execute:
                status = document->executeCommand(composite);
                break;
            case Step::Undo:
                status = document->undoCommand();
                break;
            case Step::Redo:
                status = document->redoCommand();
                break;
            }
            EXPECT_EQ(status, step.status);
            // Only the children's own lines: destroying them logs too.
            Log ran;
            // Searching backwards from position 0 can only match at the start, so this tests for
            // the prefix "delete".
            for (const std::string& line : log) {
                if (line.rfind("delete", 0) != 0)
                    ran.push_back(line);
            }
            EXPECT_EQ(ran, step.log);
            // A step either fully happened or left the report as it found it.
            if (status == Status::Ok)
                performed = step.what == Step::Undo ? 0 : static_cast<int32_t>(c.children.size());
            // Each child in the table deepens the section by one step, so three performed children
            // mean depth + 300, and a failed first execution means the starting depth.
            EXPECT_EQ(report.detail()->getHeight(), depth + performed * DepthStep);
        }
        // The composite counts as one command however many children it has.
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), c.recorded);
        // Must come before the end of the loop body: the log is declared after the report and so
        // is destroyed first, and commands still in the history would write their "delete" lines
        // into it.
        document->clearCommandHistory();
    }
}

TEST_F(CompositeCommandsTest, TheMultipleObjectMoveIsListedAfterItsKind)
{
    EditedReport report;
    RDReportDocument* document = report.report.document;
    using Move = RDMoveMultipleObjectsCommand;
    for (Move::Kind kind : {Move::Move, Move::Resize}) {
        auto* composite = new Move(document, kind);
        // The kind is worked into the height so that the two commands ask for different depths.
        ASSERT_TRUE(composite->addCommand(new RDChangeSectionHeightCommand(document, report.detail(),
            3000 + 200 * kind, true)));
        ASSERT_EQ(document->executeCommand(composite), Status::Ok);
    }
    CString name;
    // The newest command is named first, so Resize shows until it is undone and Move after that.
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, u"Resize Objects");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, u"Move Objects");
}

// Children that change the report, the third failing in perform.
class FailingPerform : public RDReportCommand {
public:
    // Claims to be undoable so that the composite stays undoable and its failure is met while
    // running, not because of what kind of command it is.
    explicit FailingPerform(RDReportDocument* document) : RDReportCommand(document) {}
    BOOL isUndoable() const override { return TRUE; }
    // The status differs from the one recording commands fail with, so the test can see that the
    // child's own status comes out of the composite.
    uint32_t perform() override { return ReportError(Status::MemoryFull); }
};

TEST_F(CompositeCommandsTest, ACompositeWhoseThirdChildFailsLeavesTheReportAsItWas)
{
    for (Kind kind : {Kind::InOrder, Kind::ReverseUndo, Kind::SetupWithPerform}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The move grows its section through the section commands.
        commandstest::ObjectCommandMakersInstalled makers;
        drawingtest::RealFormatsInstalled formats;
        EditedReport report;
        RDReportDocument* document = report.report.document;
        TestObject* object = place(report.detail(), RECT{0, 0, 500, 200}, TestObject::Kind::text);
        // Puts one command in the history first, to show that the failing composite neither
        // removes it nor adds itself.
        ASSERT_EQ(document->executeCommand(new RDChangeSectionHeightCommand(document, report.detail(), 2000, true)),
            Status::Ok);
        // Taken after the height change, so it is the state the failed composite must return to.
        const Bytes before = report.records();
        RDMultipleCommandCommand* composite = makeComposite(kind, document);
        RDReportObjectFormat format;
        format.setToolTipTextValue(CString(u"changed"));
        ASSERT_TRUE(composite->addCommand(new RDChangeObjectFormatCommand(document, object, format)));
        // Moves the object into another section at a vertical position of 3000, so taking it back
        // must restore the object's place as well as the section growth.
        ASSERT_TRUE(composite->addCommand(new RDMoveObjectCommand(document, object,
            report.section(RDAreaPairCode::ReportKind, false), 100, 3000, nullptr, 0, 0, 0, 0, 0)));
        ASSERT_TRUE(composite->addCommand(new FailingPerform(document)));
        EXPECT_EQ(document->executeCommand(composite), Status::MemoryFull);
        // Comparing the complete records catches leftovers from either successful child, whichever
        // order the composite undoes them in.
        EXPECT_EQ(report.records(), before);
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), 1) << "the earlier command stays";
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        // Undoing the height change must alter the records, which proves that the equality above
        // could have failed.
        EXPECT_NE(report.records(), before);
    }
}

// A grid composite on a grid of the detail section; child 0 and each
// follow-up record themselves.
class TestGridComposite : public RDChangeGridMultipleCommand {
public:
    // Keeps the grid's location rather than the pointer; getGridObject looks it up at each call
    // and gives null when the place holds no grid.
    TestGridComposite(RDReportDocument* document, RDReportObject* grid, Log& log, int32_t followUps)
        : RDChangeGridMultipleCommand(document, -1), m_log(log), m_followUps(followUps)
    {
        (void)getObjectLocation(grid, m_grid);
    }
    RDGridObject* getGridObject() override { return dynamic_cast<RDGridObject*>(getObjectAtLocation(m_grid)); }
    // Called once the first child has been performed, as the expected logs show; commands added
    // here are then set up and performed in the same execution. They leave the report alone, so a
    // size change can only come from the layout step.
    uint32_t addFollowUpCommands() override
    {
        m_log.push_back("follow-ups made");
        for (int32_t i = 0; i < m_followUps; ++i) {
            if (!addCommand(new RecordingCommand(getDocument(), m_log, "follow-up", Undoable | LeavesReport)))
                return ReportError(Status::MemoryFull);
        }
        return Status::Ok;
    }

private:
    RDObjectIdentity m_grid;
    // A reference, so the log must outlive the composite and its children.
    Log& m_log;
    int32_t m_followUps;
};

TEST_F(CompositeCommandsTest, TheGridLaysItselfOutOnlyAfterFollowUps)
{
    struct Case {
        const char* what;
        int32_t followUps;
        bool laidOut;
        Log log;
    };
    const Case cases[] = {
        {"only the first child", 0, false, {"setup first", "perform first", "follow-ups made"}},
        {"a follow-up", 1,
            true, {"setup first", "perform first", "follow-ups made", "setup follow-up", "perform follow-up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditedReport report;
        RDReportDocument* document = report.report.document;
        auto* grid = new gridobjecttest::TestGridObject(report.detail(), true);
        gridobjecttest::buildGrid(*grid, 0);
        // Inserted at a width of 100, smaller than the grid's own layout, so a width above 100
        // afterwards shows that the layout ran.
        ASSERT_EQ(report.definition().insertReportObject(grid, report.detail(), RECT{0, 0, 100, 100}, 0xFFFF),
            Status::Ok);
        Log log;
        auto* composite = new TestGridComposite(document, grid, log, c.followUps);
        ASSERT_TRUE(composite->addCommand(new RecordingCommand(document, log, "first", Undoable | LeavesReport)));
        // Forgets the hints caused by inserting the grid, so only those of the execution are
        // counted.
        report.view.heard.clear();
        ASSERT_EQ(document->executeCommand(composite), Status::Ok);
        EXPECT_EQ(log, c.log);
        const std::vector<int32_t> hints = report.view.hints();
        // The grid grows its section, or announces its new bounds.
        const bool announced = std::count(hints.begin(), hints.end(), RDGridObject::ObjectBoundsChangedHint) > 0
            || std::count(hints.begin(), hints.end(), RDGridObject::SectionHeightChangedHint) > 0;
        EXPECT_EQ(announced, c.laidOut);
        EXPECT_EQ(grid->getWidth() > 100, c.laidOut) << "the layout gives the grid its own size";
        log.clear();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        // Undo runs last to first, and "follow-ups made" is absent: the follow-ups are created on
        // execution and only undone here.
        const Log undone = c.followUps ? Log{"undo follow-up", "undo first"} : Log{"undo first"};
        EXPECT_EQ(log, undone);
        // The log is destroyed before the report, so the commands that write to it have to go now.
        document->clearCommandHistory();
    }
}

} // namespace
