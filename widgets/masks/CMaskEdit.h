#pragma once
// A single-line edit run by the mask engine: its keys, characters, clicks
// and dialog code go to the engine, which answers with the edit's own
// messages. It shows no context menu, so clipboard actions reach the text
// only through the engine's keys, which keep the mask; with a password
// mask it refuses copy and cut. The text it holds when it gains the focus
// is what Escape restores.
#include "platform/mfc/controls/CEdit.h"
#include "widgets/masks/CMaskBase.h"

class CMaskEdit : public CEdit, public CMaskBase {
    DECLARE_DYNAMIC(CMaskEdit)
public:
    CMaskEdit() = default;

    void setPasswordStyle(BOOL on) override;
    void defaultOnChar(UINT, UINT, UINT) override { Default(); }
    void defaultOnKeyUp(UINT, UINT, UINT) override { Default(); }
    void defaultOnKeyDown(UINT, UINT, UINT) override { Default(); }
    UINT defaultOnGetDlgCode() override { return static_cast<UINT>(Default()); }
    void defaultOnLButtonUp(UINT, int, int) override { Default(); }
    void defaultOnLButtonDown(UINT, int, int) override { Default(); }
    // The process's clipboard is always open to its callers.
    BOOL openClipboard() override { return m_hWnd != nullptr; }
    void cut() override { Cut(); }
    void copy() override { Copy(); }
    void paste() override { Paste(); }
    WCHAR getPasswordChar() override { return GetPasswordChar(); }
    void setPasswordChar(WCHAR mark) override { SetPasswordChar(mark); }
    void getWindowText(CString& text) override { text = GetWindowText(); }
    void setWindowText(LPCWSTR text) override { SetWindowText(text); }
    BOOL getModify() override { return GetModify(); }
    void setModify(BOOL modified) override { SetModify(modified); }
    BOOL setLimitText(int32_t n) override;
    void getSel(int& start, int& end) override { GetSel(start, end); }
    void setSel(int start, int end, BOOL noScroll) override { SetSel(start, end, noScroll); }
    CWnd* getOwnerWnd() override { return GetOwner(); }
    HWND getSafeHwnd() override { return GetSafeHwnd(); }
    DWORD getStyle() override { return GetStyle(); }
    void setFocus() override { SetFocus(); }
    LRESULT sendMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return SendMessage(message, wParam, lParam);
    }
    CWnd* getWnd() override { return this; }
    int messageBox(LPCWSTR text, LPCWSTR caption, UINT type) override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Routes a masked field's window message to its engine; FALSE for a
// message the engine does not take. Shared by the masked edit and the
// masked combo's edit child.
BOOL RouteMaskMessage(CMaskBase& engine, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
