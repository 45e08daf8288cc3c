#pragma once
// Gives the report a format style (0 to 9) and rebuilds its decoration.
// The style rewrites lines, boxes, fields and formats all over the report,
// so the command cannot be undone: running it clears the history.
#include "commands/framework/RDReportCommand.h"

class RDApplyReportStyleCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDApplyReportStyleCommand)
public:
    RDApplyReportStyleCommand(RDReportDocument* document, int32_t style);
    BOOL isUndoable() const override;
    // 14596 for a style outside 0 to 9.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;

private:
    int32_t m_style;
};
