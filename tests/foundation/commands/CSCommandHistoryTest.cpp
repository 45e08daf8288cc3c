/*
 * Runs CSCommandHistory with commands that log each perform, undo, redo and deletion, then
 * compares the log, the names offered and the index with what is expected. The history takes over
 * a command passed to executeCommand and deletes it when it is dropped or fails. The current index
 * is that of the last command in effect, counted from 0, and -1 means there is nothing to undo.
 * Commands after the index wait for redo until a new command replaces them.
 */
#include "foundation/commands/CSCommandHistory.h"

#include "foundation/commands/CSCommand.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A command that records what happens to it in a shared log.
class LoggedCommand : public CSCommand {
public:
    // The log is kept by reference, so it must outlive the command, whose destructor still writes
    // to it.
    LoggedCommand(std::vector<std::string>& log, std::string name, bool undoable = true)
        : CSCommand(nullptr, -1), m_log(log), m_name(std::move(name)), m_undoable(undoable) {}
    // Deletion is logged because the tests hold no other proof of when the history lets go of a
    // command.
    ~LoggedCommand() override { m_log.push_back("delete " + m_name); }

    BOOL isUndoable() const override { return m_undoable; }
    void getName(CString& name) const override { name = CString::FromUtf8(m_name); }
    uint32_t setup() override { return failSetup ? Status::NotSupported : Status::Ok; }
    // Logs before it answers, so a failing call leaves a trace too. undo and redo do the same,
    // while setup logs nothing.
    uint32_t perform() override
    {
        m_log.push_back("perform " + m_name);
        return failPerform ? Status::MemoryFull : Status::Ok;
    }
    uint32_t undo() override
    {
        m_log.push_back("undo " + m_name);
        return failUndo ? Status::NotSupported : Status::Ok;
    }
    uint32_t redo() override
    {
        m_log.push_back("redo " + m_name);
        return failRedo ? Status::NotSupported : Status::Ok;
    }

    // Set these after make and before the call that should fail. All are off by default, so a
    // plain command succeeds at everything.
    bool failSetup = false;
    bool failPerform = false;
    bool failUndo = false;
    bool failRedo = false;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_undoable;
};

class CSCommandHistoryTest : public ::testing::Test {
protected:
    // Returns a bare pointer for executeCommand to take over. A test that does not pass it on must
    // delete it.
    LoggedCommand* make(const char* name, bool undoable = true) { return new LoggedCommand(log, name, undoable); }

    // Newest first, in the order in which undo would take the commands. redoNames likewise starts
    // with the command that redo would take next.
    std::vector<std::string> undoNames() const
    {
        CSStringArray names;
        history.getUndoNames(names);
        return texts(names);
    }

    std::vector<std::string> redoNames() const
    {
        CSStringArray names;
        history.getRedoNames(names);
        return texts(names);
    }

    static std::vector<std::string> texts(const CSStringArray& names)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < names.getSize(); ++i)
            out.push_back(names.getAt(i).ToUtf8());
        return out;
    }

    // Members are destroyed in reverse order, so the history goes first. Commands deleted along
    // with it can still write to the log, which would be gone if it were declared after the
    // history.
    TestModule module;
    std::vector<std::string> log;
    CSCommandHistory history;
};

TEST_F(CSCommandHistoryTest, ExecutingAfterAnUndoDropsTheUndoneCommand)
{
    ASSERT_EQ(history.executeCommand(make("first")), Status::Ok);
    ASSERT_EQ(history.executeCommand(make("second")), Status::Ok);
    ASSERT_EQ(history.undoCommand(), Status::Ok);
    EXPECT_EQ(redoNames(), (std::vector<std::string>{"second"}));
    // The index is back at "first", so "third" takes the place of "second", and the count stays 2
    // instead of growing to 3.
    ASSERT_EQ(history.executeCommand(make("third")), Status::Ok);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"third", "first"}));
    EXPECT_TRUE(redoNames().empty());
    EXPECT_EQ(history.getCommandCount(), 2);
    EXPECT_NE(std::find(log.begin(), log.end(), "delete second"), log.end());
}

TEST_F(CSCommandHistoryTest, ACommandThatCannotBeUndoneEmptiesTheHistory)
{
    ASSERT_EQ(history.executeCommand(make("first")), Status::Ok);
    ASSERT_EQ(history.executeCommand(make("second")), Status::Ok);
    ASSERT_EQ(history.undoCommand(), Status::Ok);
    // Neither "first", which is still in effect, nor the undone "second" survives, and "final"
    // itself is not kept either.
    ASSERT_EQ(history.executeCommand(make("final", false)), Status::Ok);
    EXPECT_EQ(history.getCommandCount(), 0);
    EXPECT_EQ(history.getCurrentIndex(), -1);
    // With the log emptied, any call into a command would show. Undoing with nothing to undo
    // answers Ok and touches nothing.
    log.clear();
    EXPECT_EQ(history.undoCommand(), Status::Ok);
    EXPECT_TRUE(log.empty());
}

TEST_F(CSCommandHistoryTest, AnEmptyHistoryNamesNothing)
{
    CString name;
    EXPECT_FALSE(history.getUndoCommandName(name));
    EXPECT_FALSE(history.getRedoCommandName(name));
    EXPECT_TRUE(undoNames().empty());
    EXPECT_EQ(history.redoCommand(), Status::Ok);
    // A null command counts as nothing to do, not as an error.
    EXPECT_EQ(history.executeCommand(nullptr), Status::Ok);
}

TEST_F(CSCommandHistoryTest, FailingSetupOrPerformLeavesTheHistory)
{
    ASSERT_EQ(history.executeCommand(make("kept")), Status::Ok);
    LoggedCommand* badSetup = make("bad setup");
    // The flag has to be set before executeCommand, and the pointer must not be used after it,
    // because a failing command is already deleted when the call returns.
    badSetup->failSetup = true;
    EXPECT_EQ(history.executeCommand(badSetup), Status::NotSupported);
    LoggedCommand* badPerform = make("bad perform");
    badPerform->failPerform = true;
    EXPECT_EQ(history.executeCommand(badPerform), Status::MemoryFull);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"kept"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "delete bad setup"), log.end());
    // A failing setup stops the command before perform, yet it is deleted just like one whose
    // perform failed.
    EXPECT_EQ(std::find(log.begin(), log.end(), "perform bad setup"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "delete bad perform"), log.end());
}

TEST_F(CSCommandHistoryTest, AFailingUndoClearsEverything)
{
    ASSERT_EQ(history.executeCommand(make("first")), Status::Ok);
    LoggedCommand* second = make("second");
    second->failUndo = true;
    ASSERT_EQ(history.executeCommand(second), Status::Ok);
    // The status of the failed undo is passed on. Unlike a failing perform, it also costs the
    // commands before it: "first" goes as well as "second".
    EXPECT_EQ(history.undoCommand(), Status::NotSupported);
    EXPECT_EQ(history.getCommandCount(), 0);
    EXPECT_EQ(history.getCurrentIndex(), -1);
}

TEST_F(CSCommandHistoryTest, AFailingRedoDropsTheTailFromItOn)
{
    LoggedCommand* first = make("first");
    first->failRedo = true;
    ASSERT_EQ(history.executeCommand(first), Status::Ok);
    ASSERT_EQ(history.executeCommand(make("second")), Status::Ok);
    ASSERT_EQ(history.executeCommand(make("third")), Status::Ok);
    // Three undos bring the index from 2 to -1, so the whole history waits for redo and "first" is
    // next.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(history.undoCommand(), Status::Ok);
    EXPECT_EQ(redoNames(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(history.redoCommand(), Status::NotSupported);
    EXPECT_EQ(history.getCommandCount(), 0);
    EXPECT_EQ(history.getCurrentIndex(), -1);
    // The tail is deleted from its end back to the command that failed. The log already holds
    // three performs and three undos, so stepping back three entries stays inside it.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"delete third", "delete second", "delete first"}));
}

TEST_F(CSCommandHistoryTest, UndoAndRedoWalkTheHistory)
{
    ASSERT_EQ(history.executeCommand(make("a")), Status::Ok);
    ASSERT_EQ(history.executeCommand(make("b")), Status::Ok);
    CString name;
    ASSERT_TRUE(history.getUndoCommandName(name));
    EXPECT_EQ(name, u"b");
    ASSERT_EQ(history.undoCommand(), Status::Ok);
    ASSERT_TRUE(history.getRedoCommandName(name));
    EXPECT_EQ(name, u"b");
    ASSERT_EQ(history.redoCommand(), Status::Ok);
    // "a" has index 0 and "b" index 1, so after the redo the index is on "b" again.
    EXPECT_EQ(history.getCurrentIndex(), 1);
    // No deletion appears in the log: undo keeps the object, and redo calls the same one again.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.end()),
              (std::vector<std::string>{"perform a", "perform b", "undo b", "redo b"}));
}

TEST_F(CSCommandHistoryTest, TheHistoryStopsAtItsIndexRange)
{
    // Goes two past the limit. The extra commands still answer Ok, but the count stays at the
    // limit and the index at the last place within it.
    for (int32_t i = 0; i < CSCommandHistory::MaximumCommands + 2; ++i)
        ASSERT_EQ(history.executeCommand(make("c")), Status::Ok);
    EXPECT_EQ(history.getCommandCount(), CSCommandHistory::MaximumCommands);
    EXPECT_EQ(history.getCurrentIndex(), CSCommandHistory::MaximumCommands - 1);
}

// Overrides nothing but perform, so the other answers come from the base class.
class UnnamedCommand : public CSCommand {
public:
    UnnamedCommand() : CSCommand(nullptr) {}
    uint32_t perform() override { return Status::Ok; }
};

TEST(CSCommandTest, DefaultsOfTheBase)
{
    TestModule module;
    UnnamedCommand command;
    CString name;
    command.getName(name);
    EXPECT_EQ(name, u"Command");
    EXPECT_FALSE(command.isUndoable());
    EXPECT_TRUE(command.isNotUndoable());
    EXPECT_EQ(command.setup(), Status::Ok);
    // The base refuses undo, in line with isUndoable being false, while its redo answers Ok.
    EXPECT_EQ(command.undo(), Status::NotImplemented);
    EXPECT_EQ(command.redo(), Status::Ok);
}

} // namespace
