#pragma once
// Adds an alert with its condition and message formulas; undo removes it
// again. The command keeps the alert's name and texts, never the alert, so
// it survives the alert being deleted and made anew by other commands.
#include "commands/framework/RDReportCommand.h"
#include "commands/parameters/RDAlertEditing.h"

class RDAddAlertCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDAddAlertCommand)
public:
    static constexpr int32_t NameId = 17142;

    // The formulas (none allowed) give their texts and syntaxes; an absent
    // one is an empty text.
    RDAddAlertCommand(RDReportDocument* document, const CString& name, const CString& message, uint16_t enabled,
        const RDFieldDefinitionInterface* condition, const RDFieldDefinitionInterface* messageFormula);
    RDAddAlertCommand(RDReportDocument* document, const RDAlertSettings& settings);

    BOOL isUndoable() const override { return TRUE; }
    // 31410 for a bad or taken name, the compiler's status for a formula
    // that does not compile; nothing changed.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    // 14594 when no alert has the name; 14597 while the alert is in use.
    [[nodiscard]] uint32_t undo() override;

private:
    RDAlertSettings m_settings;
};
