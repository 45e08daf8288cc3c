#pragma once
// A role of the private server that logs on only with its password (the
// server trusts the tests' own role alone), made for one test and dropped
// after it, allowed to read the tables it is given.
#include "platform/base/Utf.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"

#include <unistd.h>

#include <string>

namespace odbctest {

class ServerPasswordRole {
public:
    ServerPasswordRole() = default;
    ServerPasswordRole(const ServerPasswordRole&) = delete;
    ServerPasswordRole& operator=(const ServerPasswordRole&) = delete;
    ~ServerPasswordRole()
    {
        if (!m_made)
            return;
        (void)runs("REVOKE ALL ON " + m_tables + " FROM " + m_name);
        (void)runs("DROP ROLE " + m_name);
    }

    // Makes the role, named from `prefix` and unique to this process and
    // test, with `password` and SELECT on `tables` ("orders, customers"),
    // on the server of the tests' connection text `server`. False when the
    // server refused either.
    bool make(const std::string& server, const std::string& prefix, const std::string& password,
        const std::string& tables)
    {
        // Roles are the server's, not the database's: each test its own.
        static int made = 0;
        m_server = server;
        m_name = prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(++made);
        m_password = password;
        m_tables = tables;
        if (!runs("CREATE ROLE " + m_name + " LOGIN PASSWORD '" + m_password + "'"))
            return false;
        m_made = true;
        return runs("GRANT SELECT ON " + m_tables + " TO " + m_name);
    }

    const std::string& name() const { return m_name; }
    const std::string& password() const { return m_password; }
    // The user of the tests' own connection text.
    std::string serverUser() const
    {
        const size_t user = m_server.find("Username=") + std::string("Username=").size();
        return m_server.substr(user, m_server.find(';', user) - user);
    }
    // The tests' connection text with this role as its user.
    std::string connectionText() const
    {
        const size_t user = m_server.find("Username=");
        const size_t end = m_server.find(';', user);
        return m_server.substr(0, user) + "Username=" + m_name
            + (end == std::string::npos ? std::string() : m_server.substr(end));
    }
    // Whether the server ran `sql` as the tests' own role.
    bool runs(const std::string& sql) const
    {
        std::u16string failure;
        (void)rawRows(FromUtf8(m_server), FromUtf8(sql), {}, &failure);
        return failure.empty();
    }

private:
    std::string m_server;
    std::string m_name;
    std::string m_password;
    std::string m_tables;
    bool m_made = false;
};

} // namespace odbctest
