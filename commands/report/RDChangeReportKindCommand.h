#pragma once
// Changes the report kind word (0 columnar, 1 mailing label, 2 multi-
// column). It tells nobody and marks nothing: the section format command
// that builds it as a child does both.
#include "commands/framework/RDReportCommand.h"

class RDChangeReportKindCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeReportKindCommand)
public:
    // The old kind is the definition's as the command is built.
    RDChangeReportKindCommand(RDReportDocument* document, int32_t newKind);

    BOOL isUndoable() const override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint32_t apply(int32_t kind);

    int32_t m_oldKind;
    int32_t m_newKind;
};
