/*
 * Runs a list of child commands as one step; perform, undo and redo share the loop in runChildren,
 * which is told the step, its opposite and the order. When a child fails, takeBack applies the
 * opposite to the children that already ran. The failing child is not taken back itself, so a
 * child has to leave the report unchanged when its own step fails. The derived classes alter only
 * the order of undo and the moment of setup.
 */
#include "commands/framework/RDMultipleCommandCommand.h"

#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDMultipleCommandCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDMultipleCommandReverseUndoCommand, RDMultipleCommandCommand)
IMPLEMENT_DYNAMIC(RDMultipleCommandSetupPerformTogetherCommand, RDMultipleCommandReverseUndoCommand)

RDMultipleCommandCommand::RDMultipleCommandCommand(RDReportDocument* document, int32_t nameId)
    : RDReportCommand(document, nameId)
{
}

RDMultipleCommandCommand::~RDMultipleCommandCommand()
{
    deleteCommands();
}

void RDMultipleCommandCommand::deleteCommands()
{
    m_commands.deleteAll();
}

// At the limit, or when the list cannot grow, the command is deleted here, so a caller that passed
// one and gets false must not use its pointer again.
bool RDMultipleCommandCommand::addCommand(CSCommand* command)
{
    if (!command)
        return false;
    if (m_commands.getSize() >= MaximumCommands || !m_commands.add(command)) {
        delete command;
        return false;
    }
    return true;
}

CSCommand* RDMultipleCommandCommand::getCommand(int32_t index) const
{
    return static_cast<CSCommand*>(m_commands.getAt(index));
}

int32_t RDMultipleCommandCommand::childIndex(Order order, int32_t position) const
{
    // With five children and LastToFirst, position 1 is child 5 - 1 - 1 = 3.
    return order == Order::FirstToLast ? position : getCommandCount() - 1 - position;
}

void RDMultipleCommandCommand::takeBack(Step reverse, Order order, int32_t first, int32_t count)
{
    // Walks positions, not child indexes, so either order is reversed by the same loop. If five
    // children run last to first and position 2 fails, count is 2, and positions 1 and 0 take back
    // children 3 and 4.
    for (int32_t position = first + count - 1; position >= first; --position) {
        if ((getCommand(childIndex(order, position))->*reverse)() != Status::Ok) {
            // The children before it would be taken back onto a state they
            // never saw: the report stays as it is, changed.
            markModified();
            return;
        }
    }
}

uint32_t RDMultipleCommandCommand::runChildren(Step step, Step reverse, Order order)
{
    for (int32_t position = 0; position < getCommandCount(); ++position) {
        if (uint32_t status = (getCommand(childIndex(order, position))->*step)()) {
            // The positions below this one succeeded, so position is also their count.
            takeBack(reverse, order, 0, position);
            return status;
        }
    }
    return Status::Ok;
}

uint32_t RDMultipleCommandCommand::setupAndPerformFrom(int32_t first)
{
    for (int32_t index = first; index < getCommandCount(); ++index) {
        CSCommand* child = getCommand(index);
        uint32_t status = child->setup();
        if (status == Status::Ok)
            status = child->perform();
        if (status != Status::Ok) {
            // Also reached when only the setup failed; index - first counts the children performed
            // before this one and leaves it out.
            takeBack(&CSCommand::undo, Order::FirstToLast, first, index - first);
            return status;
        }
    }
    return Status::Ok;
}

uint32_t RDMultipleCommandCommand::setup()
{
    // Setting up captures and checks; it changes nothing to take back.
    for (int32_t index = 0; index < getCommandCount(); ++index) {
        if (uint32_t status = getCommand(index)->setup())
            return status;
    }
    return Status::Ok;
}

BOOL RDMultipleCommandCommand::isUndoable() const
{
    for (int32_t index = 0; index < getCommandCount(); ++index) {
        if (!getCommand(index)->isUndoable())
            return FALSE;
    }
    return TRUE;
}

BOOL RDMultipleCommandCommand::isNotUndoable() const
{
    for (int32_t index = 0; index < getCommandCount(); ++index) {
        if (getCommand(index)->isNotUndoable())
            return TRUE;
    }
    return FALSE;
}

uint32_t RDMultipleCommandCommand::perform()
{
    return runChildren(&CSCommand::perform, &CSCommand::undo, Order::FirstToLast);
}

uint32_t RDMultipleCommandCommand::undo()
{
    // The order is that of perform, so no child may depend on a later one having been undone
    // first; children that build on each other need the reverse-undo class.
    return runChildren(&CSCommand::undo, &CSCommand::redo, Order::FirstToLast);
}

uint32_t RDMultipleCommandCommand::redo()
{
    return runChildren(&CSCommand::redo, &CSCommand::undo, Order::FirstToLast);
}

RDMultipleCommandReverseUndoCommand::RDMultipleCommandReverseUndoCommand(RDReportDocument* document, int32_t nameId)
    : RDMultipleCommandCommand(document, nameId)
{
}

uint32_t RDMultipleCommandReverseUndoCommand::undo()
{
    return runChildren(&CSCommand::undo, &CSCommand::redo, Order::LastToFirst);
}

RDMultipleCommandSetupPerformTogetherCommand::RDMultipleCommandSetupPerformTogetherCommand(
    RDReportDocument* document, int32_t nameId)
    : RDMultipleCommandReverseUndoCommand(document, nameId)
{
}

uint32_t RDMultipleCommandSetupPerformTogetherCommand::setup()
{
    return Status::Ok;
}

uint32_t RDMultipleCommandSetupPerformTogetherCommand::perform()
{
    // Redo stays the inherited one, which calls each child's redo without setting it up again.
    return setupAndPerformFrom(0);
}
