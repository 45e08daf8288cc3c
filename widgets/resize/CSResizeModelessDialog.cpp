/*
 * Runs a resizable dialog without a modal loop, from create to the end of its window. OnOK,
 * OnCancel and the destructor go through DestroyWindow, which first ends the frame's modal state.
 * WM_DESTROY then saves the rectangle and notifies the owner, and PostNcDestroy deletes the object
 * if asked to. m_frameWindow ties the two uses of enableParent together: disabling sets it,
 * enabling uses it up.
 */
#include "widgets/resize/CSResizeModelessDialog.h"

#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CSResizeModelessDialog, CSResizeDialog)

CSResizeModelessDialog::CSResizeModelessDialog(UINT templateId, CWnd* owner, BOOL showHideByMessage,
                                               BOOL autoDelete, BOOL modalToParent)
    : CSResizeDialog(templateId, owner, TRUE, TRUE, nullptr, nullptr)
    , m_templateId(templateId)
    , m_autoDelete(autoDelete ? TRUE : FALSE)
    , m_showHideByMessage(showHideByMessage && !modalToParent ? TRUE : FALSE)
    , m_modalToParent(modalToParent ? TRUE : FALSE)
{
    if (owner)
        SetOwner(owner);
}

CSResizeModelessDialog::~CSResizeModelessDialog()
{
    if (m_hWnd && IsWindow(m_hWnd)) {
        // Destroying the window leads to PostNcDestroy, which would otherwise delete an object
        // already being destroyed. It is done in this destructor because in the base one this
        // class's overrides no longer run, and the closing notice would be lost.
        m_autoDelete = FALSE;
        DestroyWindow();
    }
}

BOOL CSResizeModelessDialog::create()
{
    // One window an object: a second one would be left without it.
    if (m_hWnd)
        return FALSE;
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (m_modalToParent)
        enableParent(parent, FALSE);
    if (CSDialog::Create(m_templateId, parent))
        return TRUE;
    if (m_modalToParent)
        enableParent(parent, TRUE);
    return FALSE;
}

BOOL CSResizeModelessDialog::DestroyWindow()
{
    // The frame is enabled while the dialog still exists, since a disabled window cannot take the
    // activation when the dialog goes.
    if (m_modalToParent)
        enableParent(nullptr, TRUE);
    // With auto-delete the object is gone once this returns, so callers must not touch members
    // afterwards.
    return CWnd::DestroyWindow();
}

void CSResizeModelessDialog::OnOK()
{
    if (UpdateData(TRUE))
        DestroyWindow();
}

void CSResizeModelessDialog::OnCancel()
{
    DestroyWindow();
}

BOOL CSResizeModelessDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    // A nonzero wParam shows the dialog without activating it, zero hides it. With the flag off
    // the message is still consumed.
    case WM_MODELESS_SHOW:
        if (m_showHideByMessage)
            ShowWindow(wParam ? SW_SHOWNOACTIVATE : SW_HIDE);
        *result = 0;
        return TRUE;
    case WM_DESTROY:
        // This case does not reach CSResizeDialog::OnWndMsg, so the rectangle has to be saved
        // here, while the window still has one.
        saveRect();
        *result = Default();
        // The one notice, as CSModelessDialog gives it: the object may be deleted right after.
        if (CWnd* owner = GetOwner(); owner && owner->m_hWnd)
            ::SendMessageW(owner->m_hWnd, WM_MODELESS_CLOSED, m_templateId, 0);
        return TRUE;
    default:
        return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

void CSResizeModelessDialog::PostNcDestroy()
{
    if (m_autoDelete)
        delete this;
}

void CSResizeModelessDialog::enableParent(CWnd* parent, BOOL enable)
{
    if (!enable) {
        if (CFrameWnd* frame = parent ? parent->GetTopLevelFrame() : nullptr) {
            frame->BeginModalState();
            m_frameWindow = frame->m_hWnd;
        }
        return;
    }
    CFrameWnd* frame = nullptr;
    if (m_frameWindow) {
        // A handle is remembered rather than a pointer: if the frame has been destroyed meanwhile,
        // the lookup finds no object and nothing is ended.
        CWnd* remembered = CWnd::FromHandlePermanent(m_frameWindow);
        if (remembered && remembered->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            frame = static_cast<CFrameWnd*>(remembered);
    } else if (parent) {
        frame = parent->GetTopLevelFrame();
    } else if (CWnd* above = GetParent()) {
        frame = above->GetTopLevelFrame();
    }
    m_frameWindow = nullptr;
    if (frame)
        frame->EndModalState();
}
