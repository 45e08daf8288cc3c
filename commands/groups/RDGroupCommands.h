#pragma once
// Commands on group area pairs.
#include "commands/framework/RDReportCommand.h"

#include <vector>

class RDGroupAreaPair;

// Places a new group pair innermost; the command owns the pair while it is
// out of the report.
class RDInsertGroupCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertGroupCommand)
public:
    RDInsertGroupCommand(RDReportDocument* document, RDGroupAreaPair* pair);
    ~RDInsertGroupCommand() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDGroupAreaPair* m_pair;
    bool m_inReport = false;
};

// Takes a group pair with its sections and objects out; undo puts it back
// at its group number and renumbers the others as they were.
class RDDeleteGroupCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeleteGroupCommand)
public:
    RDDeleteGroupCommand(RDReportDocument* document, RDGroupAreaPair* pair);
    ~RDDeleteGroupCommand() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDGroupAreaPair* m_pair;
    int32_t m_groupIndex = -1;
    bool m_inReport = true;
};

// Puts the groups in a new order (outermost first); undo restores the old.
class RDReorderGroupsCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDReorderGroupsCommand)
public:
    RDReorderGroupsCommand(RDReportDocument* document, std::vector<RDGroupAreaPair*> newOrder);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    std::vector<RDGroupAreaPair*> m_newOrder;
    std::vector<RDGroupAreaPair*> m_oldOrder;
};
