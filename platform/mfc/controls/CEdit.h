#pragma once
// The framework's edit control: a window object over an Edit control,
// each member one of the control's messages. Selections are in UTF-16
// units.
#include "platform/mfc/windows/CWnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;

    void GetSel(int& start, int& end) const;
    // Selects from start to end (-1: the text's end) and shows the caret
    // unless told not to scroll.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
    // At most `limit` units may be typed (0: as many as the control takes).
    void LimitText(int limit = 0);
    UINT GetLimitText() const;
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    WCHAR GetPasswordChar() const;
    void SetPasswordChar(WCHAR mark);
    void Cut();
    void Copy();
    void Paste();
    void Clear();
};
