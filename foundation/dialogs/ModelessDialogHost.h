#pragma once
// Where the modeless dialogs (the progress dialogs) appear: the host's user
// interface shows each one from its template, follows the texts of its
// controls and takes it away. Without a host installed, the headless
// default records what it was asked, so tests and the command line see
// every dialog.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSHostedDialog;

class IModelessDialogHost {
public:
    virtual ~IModelessDialogHost() = default;
    // Shows the dialog its template describes, with the texts the dialog's
    // controls hold now; false when the host cannot show it.
    virtual bool openDialog(CSHostedDialog& dialog) = 0;
    // The text of the control `id` of an open dialog changed.
    virtual void controlTextChanged(CSHostedDialog& dialog, int32_t id) = 0;
    // Takes the dialog away; it is not told about again.
    virtual void closeDialog(CSHostedDialog& dialog) = 0;
};

// The host used when none is installed: every dialog opens, and each step
// is kept with the dialog's template id and the text a control took.
class HeadlessModelessDialogHost : public IModelessDialogHost {
public:
    enum class Step { Open, Text, Close };
    struct Event {
        Step step;
        uint32_t templateId;
        // The control of a Text step, else 0.
        int32_t control;
        CString text;
    };

    bool openDialog(CSHostedDialog& dialog) override;
    void controlTextChanged(CSHostedDialog& dialog, int32_t id) override;
    void closeDialog(CSHostedDialog& dialog) override;

    const std::vector<Event>& events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    std::vector<Event> m_events;
};

// Installs the host's dialogs (null restores the headless default) and
// returns the previous ones; they must stay alive while installed.
IModelessDialogHost* SetModelessDialogHost(IModelessDialogHost* host);
IModelessDialogHost* GetModelessDialogHost();
HeadlessModelessDialogHost& GetHeadlessModelessDialogHost();
