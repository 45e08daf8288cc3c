/*
 * Runs a modal frame with a toolbar of two buttons over a plain edit control and returns the text
 * typed. A button's click goes as WM_COMMAND to the toolbar, which passes it to the frame, which
 * offers it to the edit. The edit's own change notices reach the same frame handler, and there the
 * text is copied into m_text, so that the caller can read it after the modal run.
 */
#include "tools/lumora/design/PlainEditorDialog.h"

#include "platform/mfc/core/CString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/WindowState.h"
#include "widgets/editor/CSMFCEditCtrlInterface.h"
#include "widgets/frames/CSECDialogFrame.h"

namespace {

constexpr LPCWSTR plainEditorToolbarClass = u"LumoraPlainEditorToolbar";
constexpr int plainEditorToolbarHeight = 28;
constexpr SIZE plainEditorButtonSize{64, 22};
// The toolbar's commands with the string ids of their captions.
constexpr struct {
    UINT command;
    UINT caption;
} plainEditorButtons[] = {{ID_EDIT_CUT, 17604}, {ID_EDIT_PASTE, 17526}};

// The toolbar hands its buttons' clicks to the frame.
class PlainEditorToolbar : public CWnd {
protected:
    // Buttons report to their parent, here the toolbar; without this forwarding the click would
    // not reach the frame. The frame's answer is passed back as the result.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_COMMAND)
            return CWnd::OnWndMsg(message, wParam, lParam, result);
        *result = ::SendMessageW(::GetParent(m_hWnd), message, wParam, lParam);
        return TRUE;
    }
};

class PlainEditorFrame : public CSECDialogFrame {
public:
    PlainEditorFrame() = default;
    ~PlainEditorFrame() override
    {
        UnregisterClassW(plainEditorToolbarClass, nullptr);
    }
    CSMFCEditCtrlInterface m_editor;
    // The text as it was last changed, kept past the window.
    CString m_text;

    BOOL onUpdateCmdUI(CCmdUI* cmdUI) override
    {
        return edit().m_hWnd && edit().OnUpdateCmdUI(cmdUI);
    }

protected:
    BOOL onCreateClient() override
    {
        WNDCLASSEXW toolbarClass;
        toolbarClass.lpfnWndProc = DefWindowProcW;
        toolbarClass.lpszClassName = plainEditorToolbarClass;
        RegisterClassExW(&toolbarClass);
        HWND toolbar = CreateWindowExW(0, plainEditorToolbarClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10,
                                       plainEditorToolbarHeight, m_hWnd, nullptr, nullptr, nullptr);
        if (!toolbar || !m_toolbar.SubclassWindow(toolbar))
            return FALSE;
        // With buttons 64 wide and gaps of 3, the two start at 3 and 70.
        int left = 3;
        for (const auto& button : plainEditorButtons) {
            CString caption;
            caption.LoadString(button.caption);
            // For a child window the menu argument is its control id, so the command comes back in
            // the low word of WM_COMMAND's wParam.
            CreateWindowExW(0, u"Button", caption.GetString(), WS_CHILD | WS_VISIBLE, left, 3,
                            plainEditorButtonSize.cx, plainEditorButtonSize.cy, toolbar,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(button.command)), nullptr, nullptr);
            left += plainEditorButtonSize.cx + 3;
        }
        dockControlBar(&m_toolbar, AFX_IDW_DOCKBAR_TOP);
        RECT client;
        GetClientRect(&client);
        return m_editor.create(WS_CHILD | WS_VISIBLE | WS_BORDER, client, this, AFX_IDW_PANE_FIRST);
    }
    LRESULT onKickIdle(WPARAM wParam, LPARAM idleCount) override
    {
        // Focus is given once, at the first idle call; later idles leave it where the user put it.
        if (!m_focused) {
            m_focused = true;
            m_editor.getWnd()->SetFocus();
        }
        return CSECDialogFrame::onKickIdle(wParam, idleCount);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // For a control's notice lParam is the control's window and the high word of wParam the
        // code. This test stands before the command routing so that the edit's own control id is
        // not taken for a command.
        if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == edit().m_hWnd) {
            if (HIWORD(static_cast<DWORD>(wParam)) == EN_CHANGE)
                m_editor.getText(m_text);
            *result = 0;
            return TRUE;
        }
        // A toolbar button's click is its command, carried out by the edit.
        if (message == WM_COMMAND && edit().m_hWnd &&
            edit().OnCmdMsg(LOWORD(static_cast<DWORD>(wParam)), 0)) {
            *result = 0;
            return TRUE;
        }
        return CSECDialogFrame::OnWndMsg(message, wParam, lParam, result);
    }

private:
    CSMFCEditCtrl& edit() { return *static_cast<CSMFCEditCtrl*>(m_editor.getWnd()); }

    PlainEditorToolbar m_toolbar;
    bool m_focused = false;
};

} // namespace

// The frame's m_text is filled on EN_CHANGE alone, so with no change made the text is empty.
PlainEditorOutcome RunPlainEditorDialog()
{
    PlainEditorFrame frame;
    PlainEditorOutcome outcome;
    outcome.result = frame.doModal();
    outcome.text = frame.m_text.ToUtf8();
    return outcome;
}
