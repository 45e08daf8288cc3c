#pragma once
// Renames a running total through the definition, which renames every
// reference to it in the report's formulas and fires the change record;
// undo renames it back. The new name is checked before anything changes.
#include "commands/groups/RDRunningTotalCommand.h"

class RDChangeRunningTotalNameCommand : public RDRunningTotalCommand {
    DECLARE_DYNAMIC(RDChangeRunningTotalNameCommand)
public:
    // "Rename Running Total"
    static constexpr int32_t NameId = 17345;

    RDChangeRunningTotalNameCommand(RDReportDocument* document, const CString& oldName, const CString& newName);

    // 14596 without a running total of the old name; the name check's
    // failure for the new one.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    CString m_oldName;
    CString m_newName;
};
