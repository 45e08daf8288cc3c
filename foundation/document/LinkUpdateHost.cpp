/*
 * Keeps the installed link dialog host in an atomic pointer and falls back to a shared headless
 * host, which notes each request before answering it without a user.
 */
#include "foundation/document/LinkUpdateHost.h"

#include "foundation/document/CSDoc.h"
#include "foundation/ole/CSOleUpdateDialog.h"
#include "platform/user/MessageBox.h"

#include <atomic>

namespace {
std::atomic<ILinkUpdateHost*> installedHost{nullptr};
}

int HeadlessLinkUpdateHost::runUpdateLinksDialog(CSDoc& document)
{
    m_asked.push_back(Asked::UpdateLinks);
    CSOleUpdateDialog dialog(&document, false, true, false);
    return dialog.DoModal();
}

int HeadlessLinkUpdateHost::promptLinkNotUpdated(const CString&)
{
    m_asked.push_back(Asked::LinkNotUpdated);
    return IDOK;
}

void HeadlessLinkUpdateHost::runEditLinksDialog(CSDoc&)
{
    m_asked.push_back(Asked::EditLinks);
}

ILinkUpdateHost* SetLinkUpdateHost(ILinkUpdateHost* host)
{
    return installedHost.exchange(host);
}

HeadlessLinkUpdateHost& GetHeadlessLinkUpdateHost()
{
    // One object serves the whole process, so its record of requests grows until clear() is
    // called.
    static HeadlessLinkUpdateHost host;
    return host;
}

ILinkUpdateHost* GetLinkUpdateHost()
{
    ILinkUpdateHost* host = installedHost.load();
    return host ? host : &GetHeadlessLinkUpdateHost();
}
