#pragma once
// The select expert's edit of the whole formula text: an edit control that,
// when it takes the focus, posts FormulaEditFocusMessage to its parent after
// the edit's own handling, so that the dialog leaves the field tabs.
#include "platform/mfc/windows/CWnd.h"

constexpr UINT FormulaEditFocusMessage = 0x612;

class TFormulaEdit : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
