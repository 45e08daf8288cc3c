#pragma once
// The mask engine without a window, for validating values that are not
// typed into a masked control: every window operation does nothing, so
// only setMask, setFieldValueType, the limits and validate matter. Making
// one installs the designer's message table for every masked control.
#include "widgets/masks/CMaskBase.h"

class VMaskValidate : public CMaskBase {
public:
    VMaskValidate() { CMaskBase::setMessageIds(StandardMaskMessageIds()); }

    void setPasswordStyle(BOOL) override {}
    void defaultOnChar(UINT, UINT, UINT) override {}
    void defaultOnKeyUp(UINT, UINT, UINT) override {}
    void defaultOnKeyDown(UINT, UINT, UINT) override {}
    UINT defaultOnGetDlgCode() override { return 0; }
    void defaultOnLButtonUp(UINT, int, int) override {}
    void defaultOnLButtonDown(UINT, int, int) override {}
    BOOL openClipboard() override { return FALSE; }
    void cut() override {}
    void copy() override {}
    void paste() override {}
    WCHAR getPasswordChar() override { return u'*'; }
    void setPasswordChar(WCHAR) override {}
    void getWindowText(CString& text) override { text.Empty(); }
    void setWindowText(LPCWSTR) override {}
    BOOL getModify() override { return FALSE; }
    void setModify(BOOL) override {}
    void getSel(int& start, int& end) override { start = end = 0; }
    void setSel(int, int, BOOL) override {}
    CWnd* getOwnerWnd() override { return nullptr; }
    HWND getSafeHwnd() override { return nullptr; }
    DWORD getStyle() override { return 0; }
    void setFocus() override {}
    LRESULT sendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    CWnd* getWnd() override { return nullptr; }
    int messageBox(LPCWSTR, LPCWSTR, UINT) override { return 0; }
};
