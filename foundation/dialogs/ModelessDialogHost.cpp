/*
 * Routes modeless dialogs to the installed host, or to a shared headless one that appends each
 * step to a list of events.
 */
#include "foundation/dialogs/ModelessDialogHost.h"

#include "foundation/dialogs/CSHostedDialog.h"

namespace {

IModelessDialogHost* installedHost = nullptr;

} // namespace

bool HeadlessModelessDialogHost::openDialog(CSHostedDialog& dialog)
{
    m_events.push_back({Step::Open, dialog.getTemplateId(), 0, CString()});
    return true;
}

void HeadlessModelessDialogHost::controlTextChanged(CSHostedDialog& dialog, int32_t id)
{
    // Reads the text back from the dialog, so the dialog must store it before it notifies.
    m_events.push_back({Step::Text, dialog.getTemplateId(), id, dialog.getControlText(id)});
}

void HeadlessModelessDialogHost::closeDialog(CSHostedDialog& dialog)
{
    m_events.push_back({Step::Close, dialog.getTemplateId(), 0, CString()});
}

IModelessDialogHost* SetModelessDialogHost(IModelessDialogHost* host)
{
    // Never null: with nothing installed this is the headless host, so the result can be passed
    // back later.
    IModelessDialogHost* previous = GetModelessDialogHost();
    installedHost = host;
    return previous;
}

IModelessDialogHost* GetModelessDialogHost()
{
    return installedHost ? installedHost : &GetHeadlessModelessDialogHost();
}

HeadlessModelessDialogHost& GetHeadlessModelessDialogHost()
{
    static HeadlessModelessDialogHost host;
    return host;
}
