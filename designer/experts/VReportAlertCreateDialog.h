#pragma once
// "Create Alert" (template 16867), or "Edit Alert" on an existing alert:
// the window of VReportAlertCreateDialogModel. On OK it hands the list the
// command that adds or changes the alert; it changes nothing itself.
#include "designer/experts/VReportAlertCreateDialogModel.h"
#include "widgets/dialogs/CSDialog.h"

#include <memory>

class VReportAlertCreateDialog : public CSDialog {
    DECLARE_DYNAMIC(VReportAlertCreateDialog)
public:
    static constexpr UINT TemplateId = 16867;
    static constexpr int NameEdit = 17706;
    static constexpr int MessageEdit = 17707;
    static constexpr int MessageFormulaButton = 16712;
    static constexpr int ConditionButton = 17710;
    static constexpr int EnabledBox = 17273;
    static constexpr int HelpButton = 57670;

    // `alert` null: a new alert.
    VReportAlertCreateDialog(CWnd* parent, VReportAlertListDialogModel& list, RDReportDocument& document,
        RDReportAlert* alert);
    ~VReportAlertCreateDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The command OK built, handed over (none after Cancel).
    CSCommand* getResultCommand();
    const VReportAlertCreateDialogModel& getModel() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void readTexts();
    void updateOk();
    // "An alert with this name already exists." and the name selected.
    void refuseName();

    VReportAlertCreateDialogModel m_model;
    std::unique_ptr<CSCommand> m_command;
};
