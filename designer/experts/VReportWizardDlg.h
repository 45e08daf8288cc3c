#pragma once
// The report creation wizard: a Wizard97 sheet whose pages (those of the
// wizard's kind, made through VReportWizardPageRegistry) fill a
// ReportWizardInfo. RunReportWizard runs it modally on the caller's info;
// RunReportWizardAndBuild also makes the info and builds the report when
// the user finished.
#include "designer/experts/VWizardSheet.h"

#include <cstdint>

class CString;
class VMailingLabelList;
struct ChartWizardInfo;

class VReportWizardDlg : public VWizardSheet {
    DECLARE_DYNAMIC(VReportWizardDlg)
public:
    // The control that shows the page's header icon at the sheet's top right.
    static constexpr int HeaderIconControl = 58776;
    // The message the wizard's parent is posted when the sheet has closed
    // (WM_USER + 0x205): wParam 0, lParam the ReportWizardInfo.
    static constexpr UINT ClosedMessage = 0x605;

    VReportWizardDlg(UINT captionId, CWnd* parent, HBITMAP watermark, HBITMAP header);
    ~VReportWizardDlg() override;

    // The caption of the wizard of `kind`; 0 for a kind it does not run.
    static UINT captionOf(int32_t kind);
    // Clears the chart's style reference and deletes its definition.
    static void dropChart(ChartWizardInfo& chart);
    // The default sheet of a mailing-label run: the first definition of
    // margins 404, 404, 720, 720 and layout 2520 x 720 with a gap of 450
    // across; the first definition when none matches; those values with
    // empty names when the list is empty.
    static void chooseDefaultLabel(const VMailingLabelList& labels, ReportWizardInfo& info);

    void setHeaderIcon(UINT bitmapId) override;
    // The pages of the info's kind in page order; 14596 for another kind.
    uint32_t addPages() override;
    // Kinds 4 and 6 keep the chart only when it can be drawn and is
    // wanted (kind 4 without fields also loses its groups); kind 16 keeps
    // a wanted chart; any other is dropped.
    void finishHook() override;

    BOOL OnInitDialog() override;

private:
    HBITMAP m_iconBitmap = nullptr;
};

// Runs the wizard of `kind` (4, 6 or 7) on `info`: the info's accepted
// flag tells whether it was finished. 0 when it ran or its setup failed;
// `kind` itself, with nothing shown, for any other kind. When `parent` is
// given it is posted VReportWizardDlg::ClosedMessage.
int16_t RunReportWizard(HWND parent, int32_t kind, ReportWizardInfo& info, RDReportDocument* parentDocument);
// RunReportWizard opened on the page `startPageId` of the kind's pages, as
// a host that shows one page asks (the first page when the kind has none).
int16_t RunReportWizardOnPage(HWND parent, int32_t kind, ReportWizardInfo& info, RDReportDocument* parentDocument,
    UINT startPageId);
// Makes the info for `document` (with the caller-document flag when one is
// given, the name and the caller value), runs the wizard and, when it was
// finished, builds the report, showing a failure. A status: 14594 (shown)
// when the info cannot be made, 14596 for a kind the wizard does not run,
// 14597 when it was cancelled, else the build's.
uint32_t RunReportWizardAndBuild(HWND parent, int32_t kind, RDReportDocument* document,
    RDReportDocument* parentDocument, const CString* name, int32_t callerValue);
