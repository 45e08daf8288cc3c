#pragma once
// What a command's update handler sets on the thing that stands for the
// command: a menu item (by its menu and position) or a control such as a
// toolbar button. The updater fills m_nID and one of the two targets and
// asks the handlers; a handler that calls Enable or SetCheck has answered.
#include "platform/mfc/windows/CWnd.h"

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    // Greys the item or disables the control (FALSE), or enables it.
    virtual void Enable(BOOL on = TRUE);
    // 0 clears the check mark, 1 sets it; a control gets BM_SETCHECK.
    virtual void SetCheck(int check = 1);

    UINT m_nID = 0;
    HMENU m_pMenu = nullptr;
    UINT m_nIndex = 0;
    CWnd* m_pOther = nullptr;
    // Set by Enable and SetCheck.
    BOOL m_bHandled = FALSE;
};
