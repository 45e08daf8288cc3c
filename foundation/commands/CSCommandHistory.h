#pragma once
// The one command history of a document tree, kept by its top-level
// document: the recorded commands, oldest first, which it owns, and the
// index of the last command that is done (-1 when none is). Entries above
// the index are the redo tail.
#include "foundation/commands/CSCommandList.h"

class CSCommand;
class CSStringArray;
class CString;

class CSCommandHistory {
public:
    CSCommandHistory() = default;
    ~CSCommandHistory();
    CSCommandHistory(const CSCommandHistory&) = delete;
    CSCommandHistory& operator=(const CSCommandHistory&) = delete;

    // Runs a newly made command and takes it over: it is recorded when it is
    // undoable, else deleted together with the whole history. A failing
    // setup or perform deletes the command, leaves the history and returns
    // the failure. The caller must not use the command afterwards.
    [[nodiscard]] uint32_t executeCommand(CSCommand* command);
    // 0 when nothing is done; else the undo's status. A failing undo
    // deletes the whole history.
    [[nodiscard]] uint32_t undoCommand();
    // 0 when there is nothing to redo; else the redo's status. A failing
    // redo deletes the redo tail from the failing command on.
    [[nodiscard]] uint32_t redoCommand();

    // The name of the command undo (redo) would run; false when there is none.
    bool getUndoCommandName(CString& name) const;
    bool getRedoCommandName(CString& name) const;
    // The names from the most recent done command down to the oldest (from
    // the next redoable one up to the last); the number of names.
    int32_t getUndoNames(CSStringArray& names) const;
    int32_t getRedoNames(CSStringArray& names) const;

    void clearCommandHistory();
    // Deletes the redo tail, last entry first.
    void truncateRedoTail();

    int16_t getCurrentIndex() const { return m_currentIndex; }
    int32_t getCommandCount() const { return m_commands.getSize(); }

    // The index is 16-bit signed: past this many commands the oldest goes.
    static constexpr int32_t MaximumCommands = 32767;

private:
    CSCommand* commandAt(int32_t index) const;
    void deleteFrom(int32_t first);

    CSCommandList m_commands{0, 0};
    int16_t m_currentIndex = -1;
};
