// Every transition of the command history, as the designer drives it
// through the report document: each case runs a script of executions,
// confirmations, undos and redos and checks each status, the undo and redo
// lists, the boxes the user was shown and the report (the depth of the
// detail sections of the main report and of a subreport).
#include "foundation/containers/CSStringArray.h"
#include "foundation/printers/UnPrinter.h"
#include "tests/commands/framework/CommandTestSupport.h"
#include "tests/report/ReportTestSupport.h"

using namespace commandtest;
using namespace reporttest;

namespace {

// One scripted call and the status it must return. The helpers below fill the fields by position,
// so a field added or moved here has to be added or moved in their braces too. For an undo or redo
// only kind and status are read, because the command is whichever one the history offers next;
// label then stays empty.
struct Action {
    enum Kind { Execute, Confirm, ExecuteOnSubreport, Undo, Redo } kind;
    const char* label = "";
    uint32_t behaviour = Undoable;
    int32_t nameId = -1;
    // The button the user presses when asked.
    int answer = IDYES;
    uint32_t status = Status::Ok;
};

// The behaviour is a mask of Behaviour bits. Passing 0 leaves out Undoable, which is how the table
// writes a command that cannot be undone.
Action execute(const char* label, uint32_t behaviour = Undoable, int32_t nameId = -1, uint32_t status = Status::Ok)
{
    return {Action::Execute, label, behaviour, nameId, IDYES, status};
}
// The expected status is Ok whatever the answer: declining is a normal outcome, so the IDNO case
// shows in the log and the depth, not in the status.
Action confirm(const char* label, uint32_t behaviour, int answer)
{
    return {Action::Confirm, label, behaviour, -1, answer, Status::Ok};
}
Action onSubreport(const char* label)
{
    return {Action::ExecuteOnSubreport, label, Undoable, -1, IDYES, Status::Ok};
}
Action undo(uint32_t status = Status::Ok)
{
    return {Action::Undo, "", 0, -1, IDYES, status};
}
Action redo(uint32_t status = Status::Ok)
{
    return {Action::Redo, "", 0, -1, IDYES, status};
}

using Names = std::vector<std::string>;

// A script with the state expected once it has run. The names are listed in the order the next
// undo or redo would take them, and the step counts are multiples of DepthStep relative to the
// depth before the script.
struct HistoryCase {
    const char* what;
    std::vector<Action> script;
    Names undoNames;
    Names redoNames;
    // Detail depth steps of the main report and of the subreport at the end.
    int32_t mainSteps;
    int32_t subreportSteps;
    // Boxes shown.
    size_t asked;
    // Lines the log must hold, and lines it must not.
    Log logged;
    // These lines are looked up before the final clearing of the history, so a "delete" line here
    // means that the command must still be alive at the end of the script.
    Log notLogged;
};

// "Move Objects", "Resize Objects", "Confirm Command".
constexpr int32_t MoveName = 16966;
// Distinct name ids let a case tell from the lists which command sits where; commands without one
// all read "Command".
constexpr int32_t ResizeName = 17129;
constexpr int32_t ConfirmName = 16970;

const std::vector<HistoryCase>& historyCases()
{
    // Two traces. Failing redo: a, b and c give 3 steps, two undos leave 1, redoing b fails and
    // changes nothing, b and c are destroyed, and the last redo finds nothing yet returns Ok, so 1
    // step remains. Failing undo: b refuses, the history is emptied with a still applied, and the
    // next undo does nothing, so 2 steps remain.
    static const std::vector<HistoryCase> cases = {
        {"undoable commands are recorded, newest first",
            {execute("a", Undoable, MoveName), execute("b", Undoable, ResizeName)}, {"Resize Objects", "Move Objects"},
            {}, 2, 0, 0, {"setup a", "perform a", "setup b", "perform b"}, {"delete a", "delete b"}},
        {"undo and redo walk the history",
            {execute("a", Undoable, MoveName), execute("b", Undoable, ResizeName), undo(), undo(), redo()},
            {"Move Objects"}, {"Resize Objects"}, 1, 0, 0, {"undo b", "undo a", "redo a"}, {"redo b"}},
        {"undo with nothing done and redo with nothing undone do nothing", {undo(), redo(), execute("a"), redo()},
            {"Command"}, {}, 1, 0, 0, {}, {"redo a"}},
        {"a command that cannot be undone empties the history",
            {execute("a"), execute("b"), execute("n", 0), undo()}, {}, {}, 3, 0, 0,
            {"perform n", "delete a", "delete b", "delete n"}, {"undo b"}},
        {"a command that cannot be undone runs when the user confirms it",
            {execute("a"), confirm("n", 0, IDYES)}, {}, {}, 2, 0, 1, {"perform n", "delete a", "delete n"}, {}},
        {"declining the confirmation destroys the command unrun", {execute("a"), confirm("n", 0, IDNO)}, {"Command"},
            {}, 1, 0, 1, {"delete n"}, {"setup n", "perform n", "delete a"}},
        {"an undoable command is not confirmed", {confirm("a", Undoable, IDNO)}, {"Command"}, {}, 1, 0, 0,
            {"perform a"}, {}},
        {"a failing setup leaves the history and the report",
            {execute("a"), execute("bad", Undoable | FailSetup, -1, Failed)}, {"Command"}, {}, 1, 0, 0,
            {"setup bad", "delete bad"}, {"perform bad", "delete a"}},
        {"a failing perform leaves the history and the report",
            {execute("a"), execute("bad", Undoable | FailPerform, -1, Failed)}, {"Command"}, {}, 1, 0, 0,
            {"perform bad", "delete bad"}, {"delete a"}},
        {"a failing undo clears the history", {execute("a"), execute("b", Undoable | FailUndo), undo(Failed), undo()},
            {}, {}, 2, 0, 0, {"undo b", "delete a", "delete b"}, {"undo a"}},
        {"a failing redo drops the redo tail",
            {execute("a"), execute("b", Undoable | FailRedo), execute("c"), undo(), undo(), redo(Failed), redo()},
            {"Command"}, {}, 1, 0, 0, {"redo b", "delete c", "delete b"}, {"redo c"}},
        {"a new command after undos drops the undone ones",
            {execute("a", Undoable, MoveName), execute("b"), execute("c"), undo(), undo(),
                execute("d", Undoable, ResizeName), redo()},
            {"Resize Objects", "Move Objects"}, {}, 2, 0, 0, {"delete c", "delete b"}, {"redo b", "redo c"}},
        {"a subreport's command is kept in the main report's history and undone there",
            {execute("a", Undoable, ConfirmName), onSubreport("s"), undo()}, {"Confirm Command"}, {"Command"}, 1, 0, 0,
            {"perform s", "undo s"}, {"delete s"}},
        {"a subreport's command changes the subreport", {onSubreport("s"), undo(), redo()}, {"Command"}, {}, 0, 1, 0,
            {"redo s"}, {}},
        {"name ids -1 and 0xFFFF both show as Command", {execute("a", Undoable, -1), execute("b", Undoable, 0xFFFF)},
            {"Command", "Command"}, {}, 2, 0, 0, {}, {}},
    };
    return cases;
}

// Converts to std::string so that a whole list can be compared with the table in one expectation,
// order included.
Names texts(const CSStringArray& names)
{
    Names out;
    for (int32_t i = 0; i < names.getSize(); ++i)
        out.push_back(names.getAt(i).ToUtf8());
    return out;
}

// Matches a complete line anywhere in the log; neither position nor repetition is checked.
bool contains(const Log& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

class CommandHistoryTransitionsTest : public ReportTest {};

TEST_F(CommandHistoryTransitionsTest, EachScriptEndsWithItsHistoryAndReport)
{
    for (const HistoryCase& c : historyCases()) {
        SCOPED_TRACE(c.what);
        // Declared outside the inner block so that it outlives the report: the commands hold a
        // reference to it and write their "delete" line from their destructors.
        Log log;
        {
            TestReport report;
            RDReportDocument* document = report.document;
            ASSERT_EQ(report.definition->initNew(std::make_unique<UnPrinter>(), true, true), Status::Ok);
            auto* child = new RDReportDocument(document, 0);
            auto* subreport = new RDReportDefinition(child);
            child->setReportDefinition(subreport);
            ASSERT_EQ(subreport->initNew(std::make_unique<UnPrinter>(), true, true), Status::Ok);
            // Both depths are read before the script, so the expectations do not depend on the
            // height a new report starts with.
            const int32_t mainDepth = detailOf(document)->getHeight();
            const int32_t subreportDepth = detailOf(child)->getHeight();
            ScriptedMessageSink sink;
            // Declared after the sink and therefore destroyed first, which puts the previous sink
            // back while this one still exists.
            InstalledSink installed(sink);

            for (const Action& action : c.script) {
                SCOPED_TRACE(action.label);
                uint32_t status = Status::Ok;
                switch (action.kind) {
                case Action::Execute:
                    // The document takes over the command even when the call fails; the "delete
                    // bad" lines in the table rely on that, so the test must not delete it.
                    status = document->executeCommand(
                        new RecordingCommand(document, log, action.label, action.behaviour, action.nameId));
                    break;
                case Action::ExecuteOnSubreport:
                    // The command is built on the child, so it deepens the subreport's detail
                    // section, while the undo that follows is asked of the main document.
                    status = child->executeCommand(
                        new RecordingCommand(child, log, action.label, action.behaviour, action.nameId));
                    break;
                case Action::Confirm: {
                    // The answer has to be queued before the call, because the box is shown and
                    // answered inside it.
                    sink.answers.push_back(action.answer);
                    bool executed = false;
                    status = document->executeCommandWithConfirmation(
                        new RecordingCommand(document, log, action.label, action.behaviour, action.nameId),
                        executed);
                    // An undoable command shows no box and leaves its answer unused; without
                    // clearing, a later box would receive it.
                    sink.answers.clear();
                    break;
                }
                case Action::Undo:
                    status = document->undoCommand();
                    break;
                case Action::Redo:
                    status = document->redoCommand();
                    break;
                }
                EXPECT_EQ(status, action.status);
            }

            // One array serves all three queries, so the comparisons also need each getter to
            // replace the previous contents.
            CSStringArray names;
            document->getUndoNames(names);
            EXPECT_EQ(texts(names), c.undoNames);
            document->getRedoNames(names);
            EXPECT_EQ(texts(names), c.redoNames);
            child->getUndoNames(names);
            EXPECT_EQ(texts(names), c.undoNames) << "the subreport shows the main report's history";
            // For example, two executions, two undos and one redo leave one step, so the depth
            // must be mainDepth + 100.
            EXPECT_EQ(detailOf(document)->getHeight(), mainDepth + c.mainSteps * DepthStep);
            EXPECT_EQ(detailOf(child)->getHeight(), subreportDepth + c.subreportSteps * DepthStep);
            // Also catches a box that should not have appeared: most cases expect 0, and the loop
            // below would then check nothing.
            ASSERT_EQ(sink.shown.size(), c.asked);
            for (const MessageBoxRequest& box : sink.shown) {
                EXPECT_EQ(box.caption, u"Confirm Command");
                EXPECT_EQ(box.text,
                    u"Warning: It is not possible to undo this command. Would you like to perform the command anyway?");
                // Only the button and icon bits are compared, so other style bits may vary.
                EXPECT_EQ(box.style & MB_TYPEMASK, MB_YESNO);
                EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONEXCLAMATION);
            }
            for (const std::string& line : c.logged)
                EXPECT_TRUE(contains(log, line)) << line;
            for (const std::string& line : c.notLogged)
                EXPECT_FALSE(contains(log, line)) << line;
            // Done after the log checks, since destroying the remaining commands adds "delete"
            // lines that would break the notLogged expectations.
            document->clearCommandHistory();
        }
    }
}

} // namespace
