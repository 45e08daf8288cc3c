#pragma once
// The modeless form of the resizable dialog, with the lifecycle of
// CSModelessDialog: made with create, it can hold its parent's top-level
// frame in its modal state while it exists, obey WM_MODELESS_SHOW, and
// delete itself once its window is gone. It always has the grip and keeps
// its rectangle under "ResizableDialogs" and its caption. The rectangle is
// saved before the owner is told the dialog closed, so an owner that opens
// it again at once finds the new one.
#include "widgets/dialogs/CSModelessDialog.h"
#include "widgets/resize/CSResizeDialog.h"

class CSResizeModelessDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(CSResizeModelessDialog)
public:
    // The owner, when given, is also the window's owner; modal-to-parent
    // turns show-hide-by-message off.
    CSResizeModelessDialog(UINT templateId, CWnd* owner, BOOL showHideByMessage, BOOL autoDelete,
                           BOOL modalToParent);
    // Destroys a window still open (without deleting the object again).
    ~CSResizeModelessDialog() override;

    // Makes the window under the parent (else the application's main
    // window), holding the parent's top-level frame in its modal state with
    // modal-to-parent; FALSE, with that state ended again, when the window
    // cannot be made (the object is then not deleted) or is open already.
    BOOL create();
    // Ends the frame's modal state (modal-to-parent), then destroys the window.
    BOOL DestroyWindow() override;

    UINT getTemplateId() const { return m_templateId; }

protected:
    // Saves the data and destroys the window; stays open when the data is refused.
    void OnOK() override;
    void OnCancel() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;
    // As CSModelessDialog's: FALSE puts the parent's top-level frame into
    // its modal state and remembers it; TRUE ends the state of the
    // remembered frame (else of `parent`'s, else of the dialog parent's).
    void enableParent(CWnd* parent, BOOL enable);

private:
    UINT m_templateId;
    int16_t m_autoDelete;
    int16_t m_showHideByMessage;
    int16_t m_modalToParent;
    HWND m_frameWindow = nullptr;
};
