#pragma once
// The base of the modeless dialogs shown through a host (the progress dialogs
// of the page engine, below the widget library): a dialog that stays open while the
// work it reports on goes on. Its layout is its template (caption, font,
// size, styles and controls with their first texts); the window is the
// host's, reached through the modeless dialog host, which is shown the
// dialog when it is created, each text a control takes while it is open,
// and its end. The dialog keeps its controls' texts itself, so they can be
// read whether a host shows them or not.
//
//     PEPrintProgressDialog dialog(&router);
//     if (dialog.create()) ... dialog.setStatusText(text); ... dialog.DestroyWindow();
#include "platform/mfc/core/CString.h"
#include "platform/user/DialogTemplateLayout.h"

#include <cstdint>
#include <map>

class IModelessDialogHost;

class CSHostedDialog {
public:
    // The dialog of template `templateId`, laid out as `dialogTemplate`
    // says; its controls start with the template's texts.
    CSHostedDialog(uint32_t templateId, const DialogTemplateDescription& dialogTemplate);
    // Takes the window away when it is still open.
    virtual ~CSHostedDialog();
    CSHostedDialog(const CSHostedDialog&) = delete;
    CSHostedDialog& operator=(const CSHostedDialog&) = delete;

    // Shows the dialog through the installed host; false, and the dialog
    // not open, when the host cannot show it. True at once when it is open.
    bool create();
    // Takes the window away; nothing when it is not open.
    void DestroyWindow();
    bool isOpen() const { return m_host != nullptr; }

    uint32_t getTemplateId() const { return m_templateId; }
    const DialogTemplateDescription& getTemplate() const { return m_template; }
    // The control's text; empty for an id the template does not have.
    CString getControlText(int32_t id) const;
    // The host's Cancel (the Cancel button or the closing box): the base
    // takes the window away.
    virtual void OnCancel();

protected:
    // Sets the text of control `id`, shown at once while the dialog is
    // open; false for an id the template does not have.
    bool setControlText(int32_t id, const CString& text);

private:
    uint32_t m_templateId;
    DialogTemplateDescription m_template;
    std::map<int32_t, CString> m_texts;
    // The host that shows the dialog; none while it is not open.
    IModelessDialogHost* m_host = nullptr;
};
