#pragma once
// The base of the designer's modeless dialogs (progress dialogs, wizard
// child pages): a CSDialog made with create, which can hold its parent's
// top-level frame in its modal state while it exists, obey show and hide
// requests by message, and delete itself once its window is gone. OK saves
// the data and destroys the window, Cancel and the close box destroy it.
//
// The owner (the window given to SetOwner, else the parent) is told once
// that the dialog closed: WM_MODELESS_CLOSED is sent from WM_DESTROY, with
// the template id and no pointer to the dialog, which may be deleted right
// after.
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

// Dialog to owner, sent: the dialog of template wParam is being destroyed; lParam 0.
constexpr UINT WM_MODELESS_CLOSED = 0x0502;
// Anyone to the dialog: wParam nonzero shows it without activating it, zero
// hides it; obeyed only with the show-hide-by-message flag; the answer is 0.
constexpr UINT WM_MODELESS_SHOW = 0x0503;

class CSModelessDialog : public CSDialog {
    DECLARE_DYNAMIC(CSModelessDialog)
public:
    // The owner, when given, is also the window's owner; modal-to-parent
    // turns show-hide-by-message off.
    CSModelessDialog(UINT templateId, CWnd* owner, BOOL showHideByMessage, BOOL autoDelete, BOOL modalToParent);
    // Destroys a window still open (without deleting the object again).
    ~CSModelessDialog() override;

    // Makes the window under the parent (CDialog's, else the application's
    // main window), holding the parent's top-level frame in its modal state
    // with modal-to-parent; FALSE, with the frame's state ended again, when
    // the window cannot be made (the object is then not deleted) or the
    // dialog is open already.
    BOOL create();
    // Ends the frame's modal state (modal-to-parent), then destroys the window.
    BOOL DestroyWindow() override;

    UINT getTemplateId() const { return m_templateId; }

protected:
    // Saves the data (UpdateData TRUE) and destroys the window; the dialog
    // stays open when the data is refused.
    void OnOK() override;
    // Destroys the window without data exchange.
    void OnCancel() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // With the auto-delete flag: deletes the object.
    void PostNcDestroy() override;

    // With `enable` FALSE: the parent's top-level frame enters its modal state
    // and is remembered. With TRUE: the remembered frame (else the top-level
    // frame of `parent`, else of the dialog's parent) leaves it.
    void enableParent(CWnd* parent, BOOL enable);

private:
    UINT m_templateId;
    int16_t m_autoDelete;
    int16_t m_showHideByMessage;
    int16_t m_modalToParent;
    HWND m_frameWindow = nullptr;
};
