#pragma once
// The command line's logon dialog, asked by the engine when a connection's
// logon fails for want of credentials. A connection through ODBC, the one
// driver here that takes a logon, is given the command's credentials the
// first time it is asked about; asked about it again (there were none, or
// they did not serve), a user at a terminal types its password with the
// echo off, at most MaxPasswordAsks times. When the credentials it gave
// did not serve and it has no others, the logon fails (31816, the
// database refused it), without a word of them. Otherwise, and for a
// connection of any other driver (a SQLite file takes no password), the
// logon is cancelled, as the headless host cancels it, saying what would
// log on when there was nothing to give. Whatever it gives is a secret
// logon property of the connection only: the report never saves it.
#include "database/connections/DBLogonHost.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct IQEConnection;

// NAME=VALUE pairs, as a connection text holds them.
using LogonPairs = std::vector<std::pair<std::u16string, std::u16string>>;

class TerminalLogonHost : public IDBLogonHost {
public:
    // Installs itself as the logon host while it lives.
    explicit TerminalLogonHost(LogonPairs credentials);
    ~TerminalLogonHost() override;
    TerminalLogonHost(const TerminalLogonHost&) = delete;
    TerminalLogonHost& operator=(const TerminalLogonHost&) = delete;

    int runLogonDialog(DBDatabaseConnection& connection, const CString& folder, CString& chosenFile) override;
    // The command's credentials, as given.
    const LogonPairs& credentials() const { return m_credentials; }

    static constexpr int MaxPasswordAsks = 3;

private:
    LogonPairs m_credentials;
    // How often each connection was asked about.
    std::map<const IQEConnection*, int> m_asked;
    IDBLogonHost* m_previous;
};

// The password prompt for a connection of `user` at `where`, either of
// which may be empty, names escaped as TerminalSafe shows them.
std::string PasswordPrompt(const std::string& user, const std::string& where);
