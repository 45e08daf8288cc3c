#pragma once
// Runs the report expert again on a report it made (expert kind 16). The
// expert replaces the whole definition on completion, so the command asks
// first in words of its own and is neither undoable nor confirmed by the
// history's general question; executing it clears the history.
#include "commands/framework/RDReportCommand.h"

struct IUnknown;

class RDReportExpertCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDReportExpertCommand)
public:
    // The expert kind the command re-enters.
    static constexpr int32_t ReportExpertKind = 16;
    static constexpr UINT ConfirmCaptionId = 16970;
    static constexpr UINT ConfirmTextId = 17258;

    // `interface` (none allowed) is handed on to the wizard and held until
    // the command goes.
    RDReportExpertCommand(RDReportDocument* document, HWND owner, IUnknown* interface);
    ~RDReportExpertCommand() override;
    RDReportExpertCommand(const RDReportExpertCommand&) = delete;
    RDReportExpertCommand& operator=(const RDReportExpertCommand&) = delete;

    BOOL isUndoable() const override;
    BOOL isNotUndoable() const override;
    // 14597 for a report the expert did not make or when the user declines;
    // 14596 without an installed wizard; else 0 once the wizard ran.
    [[nodiscard]] uint32_t perform() override;

private:
    HWND m_owner;
    IUnknown* m_interface;
};
