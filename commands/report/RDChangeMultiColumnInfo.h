#pragma once
// Replaces the multi-column (and mailing-label) layout. Both layouts are
// copied as the command is built. Its builder reports the change.
#include "commands/framework/RDReportCommand.h"
#include "report/definition/RDReportDefinition.h"

class RDChangeMultiColumnInfo : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeMultiColumnInfo)
public:
    RDChangeMultiColumnInfo(RDReportDocument* document, const RDMultiColumnInfo& newLayout);

    BOOL isUndoable() const override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint32_t apply(const RDMultiColumnInfo& layout);

    RDMultiColumnInfo m_newLayout;
    RDMultiColumnInfo m_oldLayout;
};
