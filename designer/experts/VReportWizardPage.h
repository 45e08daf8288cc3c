#pragma once
// The base of the report wizard's pages: a wizard page on the report
// wizard's sheet that moves by the wizard's page flow (VReportWizardFlow)
// and shows the buttons the flow gives it. Cancel (unless it ends a drag)
// drops the chart the run has made, stores the page and lets the wizard
// close.
#include "designer/experts/VWizardPage.h"

class VReportWizardDlg;
struct ReportWizardInfo;

class VReportWizardPage : public VWizardPage {
    DECLARE_DYNAMIC(VReportWizardPage)
public:
    // A page of its own template: the page identifier is the template id;
    // header texts and icon are the flow's for that page.
    VReportWizardPage(VReportWizardDlg& sheet, UINT pageId);
    // A page shown from another template than the identifier it stands for.
    VReportWizardPage(VReportWizardDlg& sheet, UINT templateId, UINT pageId);
    ~VReportWizardPage() override;

    VReportWizardDlg& getWizard() const { return m_wizard; }
    ReportWizardInfo& getInfo() const;

    UINT wizardNext() override;
    UINT wizardBack() override;
    DWORD activeButtons() const override;
    BOOL OnQueryCancel() override;

private:
    VReportWizardDlg& m_wizard;
};
