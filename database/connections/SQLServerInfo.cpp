#include "database/connections/SQLServerInfo.h"

#include <new>

IMPLEMENT_DYNAMIC(SQLServerInfo, CSObject)

namespace {

bool isPlaceholderText(const SQLServerInfo::Text& text)
{
    return text && *text == CString(u"New");
}

bool isNoValueText(const CString& text)
{
    return text.CompareNoCase(u"NULL") == 0 || text.CompareNoCase(u"LMWNull") == 0;
}

// Both absent is equal, one absent differs, two texts compare as logon
// texts.
bool sameLogonText(const SQLServerInfo::Text& first, const SQLServerInfo::Text& second)
{
    if (!first || !second)
        return !first && !second;
    return CompareLogonText(*first, *second) == 0;
}

// Replaces `stored` by `given`; a copy that cannot be made leaves the text
// absent.
void replaceText(SQLServerInfo::Text& stored, const CString& given)
{
    try {
        stored = given;
    } catch (const std::bad_alloc&) {
        stored.reset();
    }
}

} // namespace

int CompareLogonText(const CString& first, const CString& second)
{
    CString left = first;
    CString right = second;
    left.TrimLeft();
    left.TrimRight();
    right.TrimLeft();
    right.TrimRight();
    return left.CompareNoCase(right);
}

SQLServerInfo::SQLServerInfo(const Text& serverType, const Text& serverName, const Text& databaseName,
    const Text& userId, uint32_t threadId, const Text& password)
    : m_threadId(threadId), m_serverType(serverType), m_serverName(serverName), m_databaseName(databaseName),
      m_userId(userId), m_password(password)
{
}

SQLServerInfo::SQLServerInfo(const SQLServerInfo& other)
    : CSObject(), m_threadId(other.m_threadId), m_serverType(other.m_serverType), m_serverName(other.m_serverName),
      m_databaseName(other.m_databaseName), m_userId(other.m_userId), m_password(other.m_password)
{
}

bool SQLServerInfo::update(const Text& serverType, const Text& serverName, const Text& databaseName,
    const Text& userId, const Text& password)
{
    const bool placeholder = isPlaceholderText(m_serverType) && isPlaceholderText(m_serverName);
    if (serverType && (!serverType->IsEmpty() || placeholder))
        replaceText(m_serverType, *serverType);
    if (serverName && (!serverName->IsEmpty() || placeholder))
        replaceText(m_serverName, *serverName);
    if (databaseName && !databaseName->IsEmpty())
        replaceText(m_databaseName, isNoValueText(*databaseName) ? CString() : *databaseName);
    if (userId && !userId->IsEmpty())
        replaceText(m_userId, isNoValueText(*userId) ? CString() : *userId);
    if (password)
        replaceText(m_password, *password);
    return true;
}

bool SQLServerInfo::matchesLogon(const Text& serverName, const Text& databaseName, const Text& userId,
    bool compareUser, bool compareDatabase, uint32_t threadId) const
{
    if (threadId != m_threadId || !sameLogonText(m_serverName, serverName))
        return false;
    if (!compareUser && !compareDatabase)
        return true;
    if (!sameLogonText(m_databaseName, databaseName))
        return false;
    return !compareUser || sameLogonText(m_userId, userId);
}

bool SQLServerInfo::matches(const SQLServerInfo& other, bool compareUser, bool compareDatabase) const
{
    return sameLogonText(m_serverType, other.m_serverType)
        && matchesLogon(other.m_serverName, other.m_databaseName, other.m_userId, compareUser, compareDatabase,
            other.m_threadId);
}
