#pragma once
// "Create Alerts" (template 16866): the window of
// VReportAlertListDialogModel. New and Edit open "Create Alert" and run its
// command at once; Delete deletes the selected alerts; Close only closes,
// every change being in the report's history already.
#include "designer/experts/VReportAlertListDialogModel.h"
#include "platform/mfc/windows/CListBox.h"
#include "widgets/resize/CSResizeDialog.h"

class VReportAlertListDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VReportAlertListDialog)
public:
    static constexpr UINT TemplateId = 16866;
    static constexpr int TextId = 17700;
    static constexpr int ListId = 17716;
    static constexpr int NewButton = 45470;
    static constexpr int EditButton = 17719;
    static constexpr int DeleteButton = 17709;
    static constexpr int SeparatorId = 17607;
    static constexpr int HelpButton = 57670;

    VReportAlertListDialog(CWnd* parent, RDReportDocument& document);

    BOOL OnInitDialog() override;
    // Close: nothing to save.
    void OnOK() override;

    const VReportAlertListDialogModel& getModel() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillList();
    void readSelection();
    void updateButtons();
    void createAlert();
    void editAlert();
    void deleteAlerts();
    void showFailure(uint32_t status);

    VReportAlertListDialogModel m_model;
    CListBox m_list;
};
