/*
 * Runs commands and keeps the undoable ones in a single array split by m_currentIndex: entries up
 * to it are done, entries above it can be redone. Executing drops the redo part and appends, undo
 * moves the index down and redo moves it up. The history owns its entries, so each path that drops
 * a command also deletes it.
 */
#include "foundation/commands/CSCommandHistory.h"

#include "foundation/commands/CSCommand.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/StatusCodes.h"

CSCommandHistory::~CSCommandHistory()
{
    clearCommandHistory();
}

CSCommand* CSCommandHistory::commandAt(int32_t index) const
{
    return static_cast<CSCommand*>(m_commands.getAt(index));
}

void CSCommandHistory::deleteFrom(int32_t first)
{
    // Runs from the end so that a removal never shifts an entry still to be visited.
    // m_currentIndex is left alone; callers keep it valid.
    for (int32_t index = m_commands.getSize() - 1; index >= first; --index) {
        CSCommand* command = commandAt(index);
        m_commands.removeAt(index);
        delete command;
    }
}

uint32_t CSCommandHistory::executeCommand(CSCommand* command)
{
    if (!command)
        return Status::Ok;
    uint32_t status = command->setup();
    if (status == Status::Ok)
        status = command->perform();
    if (status != Status::Ok) {
        delete command;
        return status;
    }
    // Asked only after perform has succeeded, so the answer may depend on what the run did.
    if (!command->isUndoable()) {
        // After a change that cannot be undone, nothing before it can be.
        clearCommandHistory();
        delete command;
        return Status::Ok;
    }
    // The new command changes the state the undone ones were to be redone on. With five entries
    // and index 2, entries 4 and 3 are deleted and the new one becomes entry 3.
    truncateRedoTail();
    if (m_commands.getSize() >= MaximumCommands) {
        CSCommand* oldest = commandAt(0);
        m_commands.removeAt(0);
        delete oldest;
    }
    if (!m_commands.add(command)) {
        // The command ran but cannot be recorded: the earlier ones no longer
        // match the model either, so the history goes with it.
        clearCommandHistory();
        delete command;
        return Status::Ok;
    }
    // Set from the size, which also corrects the index after the oldest entry was dropped. At most
    // 32767 entries give an index of 32766, which fits 16 bits.
    m_currentIndex = static_cast<int16_t>(m_commands.getSize() - 1);
    return Status::Ok;
}

uint32_t CSCommandHistory::undoCommand()
{
    if (m_currentIndex < 0)
        return Status::Ok;
    // The command is undone while the index still points at it; the index moves only on success.
    uint32_t status = commandAt(m_currentIndex)->undo();
    if (status == Status::Ok)
        --m_currentIndex;
    else
        clearCommandHistory();
    return status;
}

uint32_t CSCommandHistory::redoCommand()
{
    // An index of -1 gives entry 0, so redo also works after everything has been undone.
    int32_t next = m_currentIndex + 1;
    if (next >= m_commands.getSize())
        return Status::Ok;
    uint32_t status = commandAt(next)->redo();
    if (status == Status::Ok)
        m_currentIndex = static_cast<int16_t>(next);
    else
        deleteFrom(next);
    return status;
}

bool CSCommandHistory::getUndoCommandName(CString& name) const
{
    if (m_currentIndex < 0)
        return false;
    commandAt(m_currentIndex)->getName(name);
    return true;
}

bool CSCommandHistory::getRedoCommandName(CString& name) const
{
    int32_t next = m_currentIndex + 1;
    if (next >= m_commands.getSize())
        return false;
    commandAt(next)->getName(name);
    return true;
}

int32_t CSCommandHistory::getUndoNames(CSStringArray& names) const
{
    names.removeAll();
    for (int32_t index = m_currentIndex; index >= 0; --index) {
        CString name;
        commandAt(index)->getName(name);
        (void)names.add(name);
    }
    return names.getSize();
}

int32_t CSCommandHistory::getRedoNames(CSStringArray& names) const
{
    names.removeAll();
    for (int32_t index = m_currentIndex + 1; index < m_commands.getSize(); ++index) {
        CString name;
        commandAt(index)->getName(name);
        (void)names.add(name);
    }
    return names.getSize();
}

void CSCommandHistory::clearCommandHistory()
{
    deleteFrom(0);
    m_commands.setSize(0);
    m_currentIndex = -1;
}

void CSCommandHistory::truncateRedoTail()
{
    // When nothing is done the index is -1 and this deletes from entry 0, the whole array.
    deleteFrom(m_currentIndex + 1);
}
