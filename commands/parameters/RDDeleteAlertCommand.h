#pragma once
// Deletes an alert with its formulas; undo makes it again from the image
// the command took of it. The command works on the alert's own report, a
// subreport's for a subreport's alert, and asks nothing before it runs.
#include "commands/framework/RDReportCommand.h"
#include "commands/framework/FieldDefinitionImage.h"
#include "platform/mfc/core/CString.h"

class RDReportAlert;

class RDDeleteAlertCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeleteAlertCommand)
public:
    static constexpr int32_t NameId = 17141;

    // Takes the alert's name and image; `document` serves only for an
    // alert of no document.
    RDDeleteAlertCommand(RDReportDocument* document, RDReportAlert* alert);

    BOOL isUndoable() const override { return TRUE; }
    BOOL isNotUndoable() const override { return FALSE; }
    // 14594 when the image could not be taken.
    [[nodiscard]] uint32_t setup() override { return m_captureStatus; }
    // 14594 when no alert has the name; 14597 while the alert is in use.
    [[nodiscard]] uint32_t perform() override;
    // The image's reading status; 14594 when it cannot be added back.
    [[nodiscard]] uint32_t undo() override;

private:
    uint32_t m_captureStatus = 0;
    CString m_name;
    RDStoredImage m_image;
};
