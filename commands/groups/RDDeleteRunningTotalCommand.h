#pragma once
// Deletes a running total, keeping it as its field image; undo makes it
// again from the image.
#include "commands/groups/RDRunningTotalCommand.h"

class RDDeleteRunningTotalCommand : public RDRunningTotalCommand {
    DECLARE_DYNAMIC(RDDeleteRunningTotalCommand)
public:
    // "Delete Running Total"
    static constexpr int32_t NameId = 18034;

    RDDeleteRunningTotalCommand(RDReportDocument* document, const CString& name);

    // 14596 when the report has no running total of that name.
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    CString m_name;
    RDStoredImage m_fieldImage;
};
