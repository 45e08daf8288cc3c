#pragma once
// Composite commands: a list of child commands run as one step of the
// history. The code that builds a composite appends its children
// (addCommand) before the composite is executed; the composite owns them
// and destroys them, last first, with itself. The children never enter the
// history.
//
// Every loop over the children stops at the first failing child and
// returns its status; before it does, the children it already ran in that
// loop are taken back, last first (undone after a failing perform or redo,
// redone after a failing undo), so that the report is as the loop found
// it. When one of them cannot be taken back the document is marked
// modified, since the report then differs from what was saved.
//
// The composite can be undone when every child can (an empty one can), and
// asks for confirmation when any child cannot be undone.
#include "commands/framework/RDReportCommand.h"
#include "foundation/commands/CSCommandList.h"

class RDMultipleCommandCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDMultipleCommandCommand)
public:
    RDMultipleCommandCommand(RDReportDocument* document, int32_t nameId);
    ~RDMultipleCommandCommand() override;
    RDMultipleCommandCommand(const RDMultipleCommandCommand&) = delete;
    RDMultipleCommandCommand& operator=(const RDMultipleCommandCommand&) = delete;

    // Appends a child and takes it over; false (the child destroyed) when
    // the list cannot grow or past 65,535 children.
    bool addCommand(CSCommand* command);
    int32_t getCommandCount() const { return m_commands.getSize(); }
    CSCommand* getCommand(int32_t index) const;
    // Destroys every child, last first: a composite whose setup builds its
    // children and fails part way leaves none behind.
    void deleteCommands();

    // Each child's setup, in order.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override;
    BOOL isNotUndoable() const override;
    // Each child's perform, in order.
    [[nodiscard]] uint32_t perform() override;
    // Each child's undo, in order.
    [[nodiscard]] uint32_t undo() override;
    // Each child's redo, in order.
    [[nodiscard]] uint32_t redo() override;

    static constexpr int32_t MaximumCommands = 0xFFFF;

protected:
    using Step = uint32_t (CSCommand::*)();
    enum class Order { FirstToLast, LastToFirst };
    // Runs `step` on every child in `order`; at a failure takes back, with
    // `reverse`, the children it ran, and returns the failure.
    [[nodiscard]] uint32_t runChildren(Step step, Step reverse, Order order);
    // Takes back the children at positions `count` - 1 down to 0 of `order`
    // from position `first` on, with `reverse`.
    void takeBack(Step reverse, Order order, int32_t first, int32_t count);
    // For each child from `first` on: its setup, then its perform; a
    // failure takes back the children this call performed.
    [[nodiscard]] uint32_t setupAndPerformFrom(int32_t first);

private:
    int32_t childIndex(Order order, int32_t position) const;

    CSCommandList m_commands;
};

// Undoes its children last first.
class RDMultipleCommandReverseUndoCommand : public RDMultipleCommandCommand {
    DECLARE_DYNAMIC(RDMultipleCommandReverseUndoCommand)
public:
    RDMultipleCommandReverseUndoCommand(RDReportDocument* document, int32_t nameId);
    [[nodiscard]] uint32_t undo() override;
};

// Sets each child up just before performing it, so that a child may read
// what the children before it changed. The base of the commands that
// change several objects as one step.
class RDMultipleCommandSetupPerformTogetherCommand : public RDMultipleCommandReverseUndoCommand {
    DECLARE_DYNAMIC(RDMultipleCommandSetupPerformTogetherCommand)
public:
    RDMultipleCommandSetupPerformTogetherCommand(RDReportDocument* document, int32_t nameId);
    // Nothing: each child is set up in perform.
    [[nodiscard]] uint32_t setup() override;
    // For each child in order: its setup, then its perform.
    [[nodiscard]] uint32_t perform() override;
};
