#pragma once
// A combo box whose edit part is masked while its list offers ready-made
// values. attachWindow subclasses the edit child (the first child, or the
// window after it when the first is not an "Edit"); the owner calls it
// once, right after subclassing the combo box and before setting the mask.
// WM_USER + 100 lays the combo box's text out under the mask again (a value
// copied in from the list), unless the reformat approval refuses (-1).
#include "platform/mfc/controls/CComboBox.h"
#include "widgets/masks/CComboEdit.h"
#include "widgets/masks/CMaskBase.h"

// The reformat request: both parameters are ignored.
constexpr UINT WM_MASK_REFORMAT = WM_USER + 100;

class CMaskCombo : public CComboBox, public CMaskBase {
    DECLARE_DYNAMIC(CMaskCombo)
public:
    CMaskCombo();

    // EM_SETREADONLY on the edit child.
    virtual void setReadOnly(BOOL readOnly);

    BOOL attachWindow() override;
    void setPasswordStyle(BOOL on) override;
    void defaultOnChar(UINT, UINT, UINT) override { m_edit.defaultHandling(); }
    void defaultOnKeyUp(UINT, UINT, UINT) override { m_edit.defaultHandling(); }
    void defaultOnKeyDown(UINT, UINT, UINT) override { m_edit.defaultHandling(); }
    UINT defaultOnGetDlgCode() override;
    void defaultOnLButtonUp(UINT, int, int) override { m_edit.defaultHandling(); }
    void defaultOnLButtonDown(UINT, int, int) override { m_edit.defaultHandling(); }
    BOOL openClipboard() override { return m_hWnd != nullptr; }
    void cut() override;
    void copy() override;
    void paste() override;
    WCHAR getPasswordChar() override { return m_edit.GetPasswordChar(); }
    void setPasswordChar(WCHAR mark) override { m_edit.SetPasswordChar(mark); }
    void getWindowText(CString& text) override { text = GetWindowText(); }
    // Selects the list entry the text starts, then sets the text.
    void setWindowText(LPCWSTR text) override;
    BOOL getModify() override { return m_edit.GetModify(); }
    void setModify(BOOL modified) override { m_edit.SetModify(modified); }
    BOOL setLimitText(int32_t n) override;
    void getSel(int& start, int& end) override;
    void setSel(int start, int end, BOOL noScroll) override;
    CWnd* getOwnerWnd() override { return GetOwner(); }
    HWND getSafeHwnd() override { return GetSafeHwnd(); }
    DWORD getStyle() override { return GetStyle(); }
    void setFocus() override { SetFocus(); }
    LRESULT sendMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return m_edit.SendMessage(message, wParam, lParam);
    }
    CWnd* getWnd() override { return this; }
    int messageBox(LPCWSTR text, LPCWSTR caption, UINT type) override;
    // Whether the edit child may be written.
    BOOL canEdit() override;

    CComboEdit m_edit;
    BOOL (*m_reformatApproval)(void* context1, void* context2) = nullptr;
    void* m_approvalContext1 = nullptr;
    void* m_approvalContext2 = nullptr;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
