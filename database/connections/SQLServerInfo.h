#pragma once
// The logon of a database server as older report definitions and query
// files describe it: server type, server name, database name, user id and
// password, tagged with the thread it was made for. Each text may be absent,
// which is not the same as empty: comparisons tell them apart.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <optional>

class SQLServerInfo : public CSObject {
    DECLARE_DYNAMIC(SQLServerInfo)
public:
    using Text = std::optional<CString>;

    SQLServerInfo(const Text& serverType, const Text& serverName, const Text& databaseName, const Text& userId,
        uint32_t threadId, const Text& password = std::nullopt);
    SQLServerInfo(const SQLServerInfo& other);
    SQLServerInfo& operator=(const SQLServerInfo&) = delete;

    // The observer callback keeps its name beside the logon update.
    using CSObject::update;

    // Takes what is given: a server type or name replaces the record's when
    // it is not empty, or when it is empty and the record is still the
    // placeholder "New"/"New"; a database name or user id replaces it when
    // not empty, "NULL" and "LMWNull" (any case) storing an empty text; a
    // password always replaces. Always true.
    bool update(const Text& serverType, const Text& serverName, const Text& databaseName, const Text& userId,
        const Text& password);
    // Same thread and server name; then, when either switch is set, the
    // database name; then, with compareUser, the user id.
    bool matchesLogon(const Text& serverName, const Text& databaseName, const Text& userId, bool compareUser,
        bool compareDatabase, uint32_t threadId) const;
    // Same server type, then matchesLogon with the other's texts.
    bool matches(const SQLServerInfo& other, bool compareUser, bool compareDatabase) const;

    uint32_t getThreadId() const { return m_threadId; }
    const Text& getServerType() const { return m_serverType; }
    const Text& getServerName() const { return m_serverName; }
    const Text& getDatabaseName() const { return m_databaseName; }
    const Text& getUserId() const { return m_userId; }
    const Text& getPassword() const { return m_password; }

private:
    uint32_t m_threadId;
    Text m_serverType;
    Text m_serverName;
    Text m_databaseName;
    Text m_userId;
    Text m_password;
};

// 0 when the two texts are equal once trimmed of white space at both ends
// and compared ignoring case.
int CompareLogonText(const CString& first, const CString& second);
