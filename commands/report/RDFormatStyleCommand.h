#pragma once
// The command under giving the report a format style. It changes nothing
// itself: a style rewrites lines, boxes, fields and formats all over the
// report, which cannot be undone, so the command exists to be confirmed by
// the user and then, being not undoable, to clear the command history
// before its builder applies the style.
#include "commands/framework/RDReportCommand.h"

class RDFormatStyleCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDFormatStyleCommand)
public:
    RDFormatStyleCommand(RDReportDocument* document, int32_t style);

    BOOL isUndoable() const override;
    [[nodiscard]] uint32_t perform() override;

    int32_t getStyle() const { return m_style; }

private:
    int32_t m_style;
};
