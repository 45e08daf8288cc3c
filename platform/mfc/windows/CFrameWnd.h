#pragma once
// The framework's frame window, as far as dialogs need it: a frame can be
// put into a modal state while a modeless dialog works for it, which
// disables the frame and the enabled top-level windows it owns, and enables
// them again when the state ends. The states nest: only the outermost end
// enables.
#include "platform/mfc/windows/CWnd.h"

#include <vector>

struct HACCEL__;

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd() = default;

    void BeginModalState();
    void EndModalState();
    BOOL InModalState() const { return m_modalCount > 0; }

    // The frame's accelerator table (not owned), which menus name shortcuts from; null for none.
    HACCEL__* GetDefaultAccelerator() const { return m_hAccelTable; }
    HACCEL__* m_hAccelTable = nullptr;

private:
    int m_modalCount = 0;
    // What BeginModalState disabled, enabled again by the last EndModalState.
    std::vector<HWND> m_disabled;
};
