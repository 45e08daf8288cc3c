#pragma once
// The cross-tab wizard's "Grid Style" page (template 19312): the built-in
// grid styles and the preview of the one selected, "Custom Style" for the
// custom one. Back and Finish; Back goes to the Cross-Tab page when the
// cross-tab has no rows or columns. What it edits is
// VRptWizCrossTabStylePageModel.
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizCrossTabStylePageModel.h"
#include "designer/experts/VSampleStyleWnd.h"

class VRptWizCrossTabStylePage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizCrossTabStylePage)
public:
    static constexpr UINT TemplateId = 19312;
    static constexpr int StyleList = 1056;
    static constexpr int Preview = 1057;
    static constexpr int CustomText = 17698;

    explicit VRptWizCrossTabStylePage(VReportWizardDlg& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    DWORD activeButtons() const override;
    void store() override;

    const VRptWizCrossTabStylePageModel& model() const { return m_model; }
    const VSampleStyleWnd& preview() const { return m_preview; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showStyle();

    VRptWizCrossTabStylePageModel m_model;
    VSampleStyleWnd m_preview;
};
