#include "foundation/dialogs/ModelessDialogHost.h"

#include "foundation/dialogs/CSModelessDialog.h"

namespace {

IModelessDialogHost* installedHost = nullptr;

} // namespace

bool HeadlessModelessDialogHost::openDialog(CSModelessDialog& dialog)
{
    m_events.push_back({Step::Open, dialog.getTemplateId(), 0, CString()});
    return true;
}

void HeadlessModelessDialogHost::controlTextChanged(CSModelessDialog& dialog, int32_t id)
{
    m_events.push_back({Step::Text, dialog.getTemplateId(), id, dialog.getControlText(id)});
}

void HeadlessModelessDialogHost::closeDialog(CSModelessDialog& dialog)
{
    m_events.push_back({Step::Close, dialog.getTemplateId(), 0, CString()});
}

IModelessDialogHost* SetModelessDialogHost(IModelessDialogHost* host)
{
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
