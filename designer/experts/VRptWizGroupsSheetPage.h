#pragma once
// The report wizard's "Grouping" step (template 19204): the groups page
// (VRptWizGroupsPage, which the group expert shows too) filling a wizard
// page, on the wizard's groups. Coming to front it shows the groups as
// earlier pages left them; stored, it puts the group fields first in the
// wizard's field list. Cancel during a drag on the groups page ends the
// drag, not the wizard.
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizGroupsPage.h"

#include <memory>

class VRptWizGroupsSheetPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizGroupsSheetPage)
public:
    static constexpr UINT TemplateId = 19204;

    explicit VRptWizGroupsSheetPage(VReportWizardDlg& sheet);
    ~VRptWizGroupsSheetPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void store() override;
    BOOL OnQueryCancel() override;

    // None when the wizard's report has no definition.
    VRptWizGroupsPage* getGroupsPage() const { return m_page.get(); }

private:
    std::unique_ptr<VRptWizGroupsPage> m_page;
};
