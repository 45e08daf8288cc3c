/*
 * Fills a command history with two undoable commands, then runs the command that cannot be undone
 * and checks that both the count and the name of the next undo are gone.
 */
#include "database/lists/RDNotUndoableCommand.h"

#include "foundation/commands/CSCommandHistory.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

class CountingCommand : public CSCommand {
public:
    CountingCommand() : CSCommand(nullptr) {}
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return 0; }
    uint32_t undo() override { return 0; }
};

TEST(RDNotUndoableCommandTest, RunningItEmptiesTheUndoHistory)
{
    TestModule module;
    CSCommandHistory history;
    // A result of 0 is success, and both commands have to be counted first, or the later zero
    // would prove nothing.
    ASSERT_EQ(history.executeCommand(new CountingCommand), 0u);
    ASSERT_EQ(history.executeCommand(new CountingCommand), 0u);
    ASSERT_EQ(history.getCommandCount(), 2);

    ASSERT_EQ(history.executeCommand(new RDNotUndoableCommand(nullptr)), 0u);
    EXPECT_EQ(history.getCommandCount(), 0);
    CString name;
    EXPECT_FALSE(history.getUndoCommandName(name));
}

} // namespace
