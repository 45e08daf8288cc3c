#include "database/connections/DBLogonHost.h"

#include "database/connections/DBDatabaseConnection.h"

namespace {
// Used only on the library's apartment thread.
IDBLogonHost* installedHost = nullptr;
} // namespace

int HeadlessLogonHost::runLogonDialog(DBDatabaseConnection& connection, const CString&, CString& chosenFile)
{
    m_asked.push_back(connection.getServerText());
    chosenFile.Empty();
    if (!m_credentials)
        return DBLogonCancel;
    const Credentials credentials = std::move(*m_credentials);
    m_credentials.reset();
    if (connection.setLogonInfo(CString(), CString(), credentials.user, credentials.password, true))
        return DBLogonCancel;
    return DBLogonOk;
}

void HeadlessLogonHost::supplyCredentials(const CString& user, const CString& password)
{
    m_credentials = Credentials{user, password};
}

void HeadlessLogonHost::clear()
{
    m_credentials.reset();
    m_asked.clear();
}

IDBLogonHost* SetLogonHost(IDBLogonHost* host)
{
    IDBLogonHost* previous = installedHost;
    installedHost = host;
    return previous;
}

HeadlessLogonHost& GetHeadlessLogonHost()
{
    static HeadlessLogonHost host;
    return host;
}

IDBLogonHost& GetLogonHost()
{
    return installedHost ? *installedHost : GetHeadlessLogonHost();
}
