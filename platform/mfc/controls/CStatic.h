#pragma once
// The framework's static control: a window object over a window of the
// system's "Static" class, made by Create or attached to a dialog's item
// with SubclassDlgItem. Its text is the window text (SetWindowText,
// GetWindowText of CWnd).
#include "platform/mfc/windows/CWnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;

    // Makes the static control as a child of `parent` (WS_CHILD is added)
    // with the id and attaches this object to it; FALSE when the parent is
    // none or the window cannot be made.
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};
