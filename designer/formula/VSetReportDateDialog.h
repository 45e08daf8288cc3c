#pragma once
// The "Set Print Date and Time" dialog (template 16573): the window of
// VSetReportDateDialogModel. The radios choose today's date and time or
// another; the date picker and the time picker show the date part and the
// time part of one value, between 1 January 1753 and 31 December 9999, in
// the user's default date and time pictures.
#include "platform/gdi/GdiTypes.h"
#include "widgets/dialogs/CSDialog.h"

class VSetReportDateDialogModel;

class VSetReportDateDialog : public CSDialog {
    DECLARE_DYNAMIC(VSetReportDateDialog)
public:
    static constexpr UINT TemplateId = 16573;
    static constexpr int DateLabel = 1100;
    static constexpr int TimeLabel = 1101;
    // The month calendar's title: grey behind black text.
    static constexpr COLORREF CalendarTitleBack = 0xC0C0C0;
    static constexpr COLORREF CalendarTitleText = 0x000000;

    // The model must have had its onInitDialog and outlive the dialog.
    VSetReportDateDialog(VSetReportDateDialogModel& model, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The radios, the pickers' enables and values from the model.
    void showModel();
    void showPicker(int id);

    VSetReportDateDialogModel& m_model;
    // Values set by the dialog are not the user's changes.
    bool m_showing = false;
};
