#pragma once
// Renames a report object; a field heading that named the field object by
// its old name follows it to the new one.
#include "commands/framework/RDChangeObjectCommand.h"

class RDChangeObjectNameCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeObjectNameCommand)
public:
    static constexpr int32_t ChangeObjectFormatNameId = 17201;

    RDChangeObjectNameCommand(RDReportDocument* document, RDReportObject* object, const CString& newName);
    // The rename from `oldName`, the name the object will have when the
    // command runs (a step after another rename).
    RDChangeObjectNameCommand(RDReportDocument* document, RDReportObject* object, const CString& oldName,
        const CString& newName);
    BOOL isUndoable() const override { return TRUE; }
    // 14596 when the object is gone or the name is refused.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t rename(const CString& from, const CString& to);

    CString m_newName;
    CString m_oldName;
};
