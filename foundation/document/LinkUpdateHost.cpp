#include "foundation/document/LinkUpdateHost.h"

#include "platform/user/MessageBox.h"

#include <atomic>

namespace {
std::atomic<ILinkUpdateHost*> installedHost{nullptr};
}

int HeadlessLinkUpdateHost::runUpdateLinksDialog(CSDoc&)
{
    m_asked.push_back(Asked::UpdateLinks);
    return IDOK;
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
    static HeadlessLinkUpdateHost host;
    return host;
}

ILinkUpdateHost* GetLinkUpdateHost()
{
    ILinkUpdateHost* host = installedHost.load();
    return host ? host : &GetHeadlessLinkUpdateHost();
}
