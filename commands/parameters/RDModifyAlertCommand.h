#pragma once
// Changes an alert's name, message, enabled flag and formulas; undo gives
// back the old ones. The alert is found by its name each time, the old
// name for perform and the new one for undo. A rename carries the alert's
// formulas (their texts kept) and every reference to the alert in the
// report's formulas.
#include "commands/framework/RDReportCommand.h"
#include "commands/parameters/RDAlertEditing.h"

class RDModifyAlertCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDModifyAlertCommand)
public:
    static constexpr int32_t NameId = 17140;

    // The alert's values now become the old ones; a formula counts as
    // changed when its new text or syntax differs from the alert's.
    RDModifyAlertCommand(RDReportDocument* document, RDReportAlert* alert, const RDAlertSettings& settings);

    BOOL isUndoable() const override { return TRUE; }
    // 14594 without an alert; 31410 for a bad or taken new name, the
    // compiler's status for a changed formula that does not compile;
    // nothing changed.
    [[nodiscard]] uint32_t setup() override;
    // 14594 when no alert has the name it looks for.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t apply(const RDAlertSettings& from, const RDAlertSettings& to);

    uint32_t m_captureStatus = 0;
    RDAlertSettings m_old;
    RDAlertSettings m_new;
    uint16_t m_conditionChanged = 0;
    uint16_t m_messageChanged = 0;
};
