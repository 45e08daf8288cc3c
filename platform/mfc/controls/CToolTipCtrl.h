#pragma once
// The framework's tool tip control: a window object over a tool tip window
// (TOOLTIPS_CLASSW) that its owner makes with Create and destroys with
// itself.
#include "platform/mfc/windows/CWnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() override;

    // Makes the tip window, owned by `owner`, hidden, and attaches the object; FALSE when that fails.
    BOOL Create(CWnd* owner, DWORD style = 0);
    void Activate(BOOL active);
    // The width past which tips wrap; the earlier width.
    int SetMaxTipWidth(int width);
    void RelayEvent(MSG* msg);
};
