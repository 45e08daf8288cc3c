#pragma once
// The page that stands in for one not built into this designer: its
// header, an empty page, and the flow of the page it stands for.
#include "designer/experts/VReportWizardPage.h"

class VRptWizStandInPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizStandInPage)
public:
    static constexpr UINT TemplateId = 19299;

    VRptWizStandInPage(VReportWizardDlg& sheet, UINT pageId);
};
