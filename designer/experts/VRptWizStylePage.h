#pragma once
// The report wizard's "Report Style" page (template 19213): the ten report
// styles in a list and the preview picture of the one selected. The
// selection becomes the wizard's style when the page is stored (Next and
// Finish; Back leaves it).
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizStylePageModel.h"

class VRptWizStylePage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizStylePage)
public:
    static constexpr UINT TemplateId = 19213;
    static constexpr int StyleList = 1026;
    static constexpr int Preview = 1112;

    explicit VRptWizStylePage(VReportWizardDlg& sheet);
    ~VRptWizStylePage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void store() override;
    // Back leaves the wizard's style as it was.
    UINT wizardBack() override;

    const VRptWizStylePageModel& model() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showSelection();

    VRptWizStylePageModel m_model;
    HBITMAP m_preview = nullptr;
};
