#pragma once
// Shows the system's wait cursor for as long as the scope lasts, around a
// step that keeps the user waiting, and puts back the cursor shown before.
#include "platform/user/Cursors.h"

class WaitCursorScope {
public:
    WaitCursorScope() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    // The previous cursor again, when there was one.
    ~WaitCursorScope()
    {
        if (m_previous)
            SetCursor(m_previous);
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    HCURSOR m_previous;
};
