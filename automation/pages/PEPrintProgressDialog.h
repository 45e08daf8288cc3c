#pragma once
// The print progress dialog, "Printing Records": while a printer or export
// router formats and prints with its progress shown, the print progress
// status sink writes the page being generated, formatted or printed into
// its page line and the copy being printed into its copy line. Cancel
// Printing asks the job's router to stop; the dialog stays until the job
// takes it away.
//
//     PEPrintProgressDialog dialog(&router);
//     router.progressDialog = &dialog;
//     if (dialog.create()) ... PrintReportJob(router, options, device) ... dialog.DestroyWindow();
#include "data/status/DSProgressTargets.h"
#include "foundation/dialogs/CSHostedDialog.h"

#include <cstdint>

class RFReportRouter;

class PEPrintProgressDialog : public CSHostedDialog, public DSPrintProgressTarget {
public:
    static constexpr uint32_t TemplateId = 16497;
    // The controls of the template.
    static constexpr int32_t CopyLine = 17154;
    static constexpr int32_t PageLine = 17057;
    static constexpr int32_t CancelButton = 2;

    // `router`, not owned, is the job Cancel Printing stops; none: Cancel
    // does nothing.
    explicit PEPrintProgressDialog(RFReportRouter* router = nullptr);

    // The page line.
    void setStatusText(const CString& text) override;
    // The copy line.
    void setStatusText2(const CString& text) override;

    // Asks the router to cancel; the dialog stays open.
    void OnCancel() override;

    // The template: caption, font, size, styles and the three controls.
    static const DialogTemplateDescription& dialogTemplate();

private:
    RFReportRouter* m_router;
};
