#pragma once
// The framework's dialog: a window object made from an RT_DIALOG template
// of the resource handle, run modally by DoModal or made modeless by
// Create. OnInitDialog loads the controls from the members (UpdateData
// FALSE), OnOK saves and checks them (UpdateData TRUE) before ending with
// IDOK, OnCancel ends with IDCANCEL; WM_KICKIDLE reaches OnKickIdle.
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/mfc/windows/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
    CDialog(UINT templateId, CWnd* parent = nullptr);

    // The dialog's result: IDOK, IDCANCEL or EndDialog's; IDCANCEL at once
    // when no event source is installed; -1 when the template is missing or
    // damaged.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless; FALSE when the template is missing or damaged.
    BOOL Create();
    void EndDialog(int result);

    // Moves the values between the members and the controls; FALSE when a
    // value being saved was refused (the control then has the focus).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Called while the modal loop is idle; TRUE asks for more calls.
    virtual BOOL OnKickIdle(LONG idleCount);

protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static INT_PTR dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // The template's bytes from the resource handle; false when missing.
    bool templateBytes(const void*& bytes, size_t& size) const;

    LPCWSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;
};
