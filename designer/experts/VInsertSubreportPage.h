#pragma once
// The Subreport page of the insert-subreport sheet (template 16589): the
// window over a VInsertSubreportPageModel. Its three radios choose where
// the subreport comes from; the controls of the other choices are
// disabled. Refusals are message boxes with the exclamation icon, the
// focus then on the control at fault.
#include "designer/experts/VInsertSubreportPageModel.h"
#include "designer/format/VWizardPageDialog.h"

class VInsertSubreportPage : public VWizardPageDialog {
    DECLARE_DYNAMIC(VInsertSubreportPage)
public:
    static constexpr UINT TemplateId = 16589;
    static constexpr int ProjectRadio = 17165;
    static constexpr int ProjectLabel = 17169;
    static constexpr int ProjectList = 17166;
    static constexpr int FileRadio = 17121;
    static constexpr int FileLabel = 17128;
    static constexpr int FileEdit = 17124;
    static constexpr int BrowseButton = 17125;
    static constexpr int WizardRadio = 17122;
    static constexpr int NameLabel = 17129;
    static constexpr int NameEdit = 17123;
    static constexpr int WizardButton = 17126;
    static constexpr int OnDemandBox = 17273;
    static constexpr int MaxNameLength = 256;
    // "Choose a Lumora Report in &project" and "Report &Name:".
    static constexpr UINT ProjectRadioTextId = 16708;
    static constexpr UINT ProjectLabelTextId = 16712;

    VInsertSubreportPage(VInsertSubreportPageModel& model, CWnd* host);

    BOOL OnInitDialog() override;
    // The controls read into the model.
    void readControls();
    // Shows the refusal and puts the focus on its control; false when refused.
    bool accept(const VInsertSubreportPageModel::Refusal& refusal);
    // Tells the sheet when its OK may be pressed.
    std::function<void()> onChanged;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void enableForChoice();
    void showChoice();

    VInsertSubreportPageModel& m_model;
    bool m_filling = false;
};
