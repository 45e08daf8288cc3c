#pragma once
// A tool tip that its owner drives without registering tools in advance:
// the owner passes every message of its PreTranslateMessage to relayEvent,
// which asks the owner's OnToolHitTest for the tool under the mouse and
// keeps just that one tool registered. Tips wrap at 2000 pixels. Narrow
// text requests are answered from the owner's answer to a wide one.
#include "platform/controls/ToolTipControl.h"
#include "platform/mfc/controls/CToolTipCtrl.h"

#include <memory>

class CSToolTipCtrl : public CToolTipCtrl {
    DECLARE_DYNAMIC(CSToolTipCtrl)
public:
    CSToolTipCtrl();

    // Relays a mouse message of the owner's to the control when the tool
    // under the mouse stays, changes the registered tool when it changes,
    // and deactivates the control on keys and button presses. The current
    // hit (no meaning for a message that is no mouse message).
    int relayEvent(CWnd* owner, MSG* msg);

    // The registered tool (cbSize 0: none) and the owner's last answer.
    TOOLINFOW m_currentTool;
    int m_currentHit = -1;
    // The converted answer to the last narrow text request.
    std::unique_ptr<char[]> m_narrowText;

protected:
    // The reflected text requests TTN_NEEDTEXTW and TTN_NEEDTEXTA.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void answerNarrowRequest(NMTTDISPINFOA& request);
};

// The widest a tip grows before its lines wrap.
constexpr int CSToolTipMaxWidth = 2000;
